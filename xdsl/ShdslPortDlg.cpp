#include "xdsl/ShdslPortDlg.h"

#include <vector>

#include "core/TextFields.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "res/ids/ShdslPort.h"
#include "res/ids/Strings.h"
#include "xdsl/PortProfileChoice.h"
#include "xdsl/RecordNames.h"
#include "xdsl/ShdslLineProfileDlgs.h"
#include "xdsl/ShdslPmThresholdProfileDlgs.h"

namespace ovram {

namespace {

constexpr int kNoneEntry = 0;

} // namespace

CShdslPortDlg::CShdslPortDlg(ui::Window* parent)
    : CLinePortDlg(IDD_SHDSL_PORT, IDC_SHDSLPORT_NAME, parent),
      lists_{{IDC_SHDSLPORT_LINE, IDC_SHDSLPORT_LINE_SHOW, &values_.lineProfile},
             {IDC_SHDSLPORT_PM, IDC_SHDSLPORT_PM_SHOW, &values_.pmThresholdProfile}}
{
    // The port dialog only ever modifies: a user with 'q' alone cannot open it.
    SetAccessMode(kAccessModify);
    SetContract({.open = ByMode(PrivilegeFunction::AdslPorts),
                 .needs = Needs::Ne,
                 .writes = kTableShdslPorts,
                 .writesFrom = WritesFrom::OpenerRow});
    BindPort(values_, IDC_SHDSLPORT_ENABLE, lists_);
}

void CShdslPortDlg::OnFirstShowHook()
{
    const CPduTraceSuspend trace;
    // A failed query ends the filling: its list stays on " <none>", the
    // lists after it stay empty and OK writes for them the names the port had.
    // Every profile of the NE is offered, whatever it holds.
    const ShdslLineProfileRecord anyLine{};
    const ProfileNameKey anyName{};
    ProfileList* failed = nullptr;
    if (!FillNames<ShdslLineProfileRecord>(lists_[0], kTableShdslLineProfiles, anyLine))
        failed = &lists_[0];
    else if (!FillNames<ShdslPmThresholdProfileRecord>(lists_[1], kTableShdslPmThresholdProfiles, anyName))
        failed = &lists_[1];
    if (failed != nullptr)
        (void)Item<ui::ComboBox>(failed->combo)->SetCurSel(kNoneEntry);
}

void CShdslPortDlg::ShowProfile(const ProfileList& list, const std::string& name)
{
    if (list.combo == IDC_SHDSLPORT_LINE)
        ShowProfileByName<CShdslLineProfileDlg, ShdslLineProfileRecord>(this, GetNeId(), name);
    else
        ShowProfileByName<CShdslPmThresholdProfileDlg, ShdslPmThresholdProfileRecord>(this, GetNeId(), name);
}

void CShdslPortDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    ShdslPortValues chosen;
    chosen.lineProfile = NameToWrite(lists_[0]);
    chosen.pmThresholdProfile = NameToWrite(lists_[1]);
    // The radio group wrote the state into values_ (UpdateData).
    chosen.adminState = values_.adminState;

    ShdslPortRecord r{};
    WritePortAndClose(r, values_, chosen);
}

} // namespace ovram
