#include "ne/TransferCommands.h"

#include "app/ManagerApp.h"
#include "ne/FtpTransfer.h"
#include "ne/NeConfigurationBackupRestoreDlg.h"

namespace ovram {

void OpenNeConfigBackupRestore(std::uint32_t neId)
{
    CNeConfigurationBackupRestoreDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), nullptr);
    dlg.DoModal();
}

bool EndRunningTransferWorkers()
{
    // The transfers running are cancelled first: each ends within a moment
    // and takes its partial file with it.
    CancelRunningTransferWorkers();
    return WaitForRunningTransferWorkers();
}

void RegisterTransferWorkerWait() { CManagerApp::SetWorkerWait(EndRunningTransferWorkers); }

} // namespace ovram
