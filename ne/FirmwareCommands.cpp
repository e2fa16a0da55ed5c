#include "ne/FirmwareCommands.h"

#include "app/BaseHost.h"
#include "app/DialogOpeners.h"
#include "app/MainFrame.h"
#include "core/DataStore.h"
#include "ne/FirmwareFileInformationDlg.h"
#include "ne/NeConfigurationBackupFileListDlg.h"
#include "ne/NeFirmwareBootPartitionDlg.h"
#include "ne/NeFirmwareUpgradeDlg.h"
#include "ne/NeFirmwareUpgradeBackupDlg.h"
#include "ne/NeShdslFirmwareUpgradeDlg.h"
#include "ne/TransferCommands.h"
#include "res/ids/Menus.h"

namespace ovram {

namespace {

constexpr int kCommands[] = {ID_BOOT_PARTITION, ID_NE_SHDSL_FIRMWARE_UPGRADE};

// The location a command hands over: the frame's, or the user's scope.
int CurrentLocation(CMainFrame* frame)
{
    if (frame != nullptr && frame->GetSelectedLocation() != 0)
        return static_cast<int>(frame->GetSelectedLocation());
    CDataStore* store = BaseHost().DataStore();
    return store != nullptr ? static_cast<int>(store->UserScope()) : 0;
}

template <class Dialog>
void OpenForNe(std::uint32_t neId, int locationId)
{
    Dialog dlg;
    dlg.SetLocationId(locationId);
    dlg.SetNeEntity(static_cast<int>(neId));
    dlg.DoModal();
}

} // namespace

std::span<const int> FirmwareCommands() { return kCommands; }

bool RunFirmwareCommand(int command)
{
    CMainFrame* frame = CMainFrame::Current();
    if (frame == nullptr)
        return false;
    const std::uint32_t ne = frame->GetSelectedNe();
    switch (command) {
    case ID_BOOT_PARTITION:
        OpenForNe<CNeFirmwareBootPartitionDlg>(ne, CurrentLocation(frame));
        return true;
    case ID_NE_SHDSL_FIRMWARE_UPGRADE:
        if (BaseHost().IsDirectControl() != 0)
            OpenForNe<CNeShdslFirmwareUpgradeDlg>(ne, CurrentLocation(frame));
        else
            OpenNeFirmwareUpgradeMany(ne);
        return true;
    default:
        return false;
    }
}

void OpenNeConfigBackupFileList(std::uint32_t neId)
{
    CMainFrame* frame = CMainFrame::Current();
    CNeConfigurationBackupFileListDlg dlg;
    dlg.SetLocationId(CurrentLocation(frame));
    const CEntityRef* entity = nullptr;
    if (frame != nullptr && frame->GetSelectedNe() == neId && frame->GetSelectedEntity().Index() != 0)
        entity = &frame->GetSelectedEntity();
    dlg.SetNeEntity(static_cast<int>(neId), entity);
    dlg.DoModal();
}

void OpenNeFirmwareUpgradeMany(std::uint32_t neId)
{
    OpenForNe<CNeFirmwareUpgradeDlg>(neId, CurrentLocation(CMainFrame::Current()));
}

void RegisterFirmwareOpeners()
{
    RegisterOpener<opens::ServerBackupFiles>(OpenNeConfigBackupFileList);
    RegisterOpener<opens::ServerFirmwareUpgrade>(OpenNeFirmwareUpgradeMany);
    RegisterOpener<opens::FirmwareFileInformation>([](const std::string& path) {
        CFirmwareFileInformationDlg dlg;
        dlg.SetFilePath(path);
        dlg.DoModal();
    });
    RegisterOpener<opens::BootPartition>([](std::uint32_t neId) {
        CNeFirmwareBootPartitionDlg dlg;
        dlg.SetNeEntity(static_cast<int>(neId));
        return dlg.DoModal() == ui::IDOK ? static_cast<int>(dlg.GetNextPartition()) : 0;
    });
}

} // namespace ovram
