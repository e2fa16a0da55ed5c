/*
 * Carries a frame command from its contract to the current driver. Through puts the write gate
 * around a change, Run finds the driver and adds the wait dialog if asked, and Finish tells of
 * success. Reads call Run directly and so pass no check.
 */
#include "kit/CommandRunner.h"

#include "core/DataStore.h"
#include "core/wire/NetDrvError.h"
#include "kit/BaseHost.h"
#include "kit/CommWaitDlg.h"
#include "kit/MessageOps.h"
#include "res/ids/Strings.h"

namespace ovram {

WriteCheck CCommandRunner::Check() const
{
    WriteCheck check;
    check.right = contract_.right;
    // Left unset otherwise, so a command without an NE is checked for its right alone.
    if (contract_.needsNe)
        check.ne = neId_;
    return check;
}

bool CCommandRunner::May() const
{
    const int refusal = WriteRefusal(BaseHost().Store(), Check());
    if (refusal == 0)
        return true;
    (void)ShowErrorMessage(refusal);
    return false;
}

int CCommandRunner::Through(const WriteFn& write) const
{
    // Stays 0 unless the gate refuses, so a driver's failure code raises no box here.
    int refusal = 0;
    const int result = WriteGate::Through(BaseHost().Store(), Check(), refusal, write);
    if (refusal != 0)
        (void)ShowErrorMessage(refusal);
    return result;
}

bool CCommandRunner::Confirmed() const
{
    if (!May())
        return false;
    return contract_.confirm == 0 || AskMessage(contract_.confirm, kWarningQuestion) == ui::IDYES;
}

int CCommandRunner::Run(const RequestFn& request, comm::RequestOptions options, bool underWait) const
{
    comm::CNetDrv* driver = BaseHost().CurrentDriver();
    if (driver == nullptr)
        return kNetDrvNotInitialized;
    if (!underWait)
        return request(*driver, options);
    // options.wait points at this local, which must last until the request returns.
    CRequestWaitDialog wait;
    options.wait = &wait;
    return request(*driver, options);
}

int CCommandRunner::Finish(int result) const
{
    if (result == 0 && contract_.doneMessage != 0)
        (void)ShowErrorMessage(contract_.doneMessage);
    return result;
}

void CCommandRunner::CancelCurrent()
{
    if (comm::CNetDrv* driver = BaseHost().CurrentDriver())
        driver->CancelCurrent();
}

} // namespace ovram
