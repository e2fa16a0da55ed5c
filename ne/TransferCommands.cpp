#include "ne/TransferCommands.h"

#include "app/BaseHost.h"
#include "app/DialogOpeners.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "ne/FtpTransfer.h"
#include "ne/NeConfigurationBackupRestoreDlg.h"
#include "ne/NeFirmwareUpgradeBackupDlg.h"
#include "res/ids/Menus.h"

namespace ovram {

namespace {

constexpr int kCommands[] = {ID_NE_CONFIG_BACKUP, ID_NE_FIRMWARE_UPGRADE};

void OpenFor(std::uint32_t neId, bool direct, void (*directOpener)(std::uint32_t),
             const std::function<void(std::uint32_t)>& server)
{
    if (direct)
        directOpener(neId);
    else if (server)
        server(neId);
}

} // namespace

std::span<const int> NeTransferCommands()
{
    return kCommands;
}

bool RunNeTransferCommand(int command)
{
    CMainFrame* frame = CMainFrame::Current();
    if (frame == nullptr)
        return false;
    const std::uint32_t ne = frame->GetSelectedNe();
    const bool direct = BaseHost().IsDirectControl() != 0;
    switch (command) {
    case ID_NE_CONFIG_BACKUP:
        OpenFor(ne, direct, OpenNeConfigBackupRestore, Opener<opens::ServerBackupFiles>());
        return true;
    case ID_NE_FIRMWARE_UPGRADE:
        OpenFor(ne, direct, OpenNeFirmwareUpgradeBackup, Opener<opens::ServerFirmwareUpgrade>());
        return true;
    default:
        return false;
    }
}

void OpenNeConfigBackupRestore(std::uint32_t neId)
{
    CNeConfigurationBackupRestoreDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), nullptr);
    dlg.DoModal();
}

void OpenNeFirmwareUpgradeBackup(std::uint32_t neId)
{
    CNeFirmwareUpgradeBackupDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), nullptr);
    dlg.DoModal();
}

void RegisterTransferWorkerWait()
{
    CManagerApp::SetWorkerWait([] { return WaitForRunningTransferWorkers(); });
}

} // namespace ovram
