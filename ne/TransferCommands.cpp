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

void RegisterTransferWorkerWait()
{
    CManagerApp::SetWorkerWait([] { return WaitForRunningTransferWorkers(); });
}

} // namespace ovram
