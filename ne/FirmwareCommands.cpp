/*
 * Connects openers that other windows call to the firmware and backup dialogs of this folder. Each
 * opener builds its dialog on the stack, hands over the context before DoModal and returns once
 * the dialog is closed.
 */
#include "ne/FirmwareCommands.h"

#include "app/MainFrame.h"
#include "core/DataStore.h"
#include "kit/BaseHost.h"
#include "kit/DialogOpeners.h"
#include "ne/FirmwareFileInformationDlg.h"
#include "ne/NeConfigurationBackupDlgs.h"
#include "ne/NeFirmwareBootPartitionDlg.h"

namespace ovram {

namespace {

// The location a backup list opened from elsewhere hands over: the frame's,
// or the user's scope.
int CurrentLocation(CMainFrame* frame)
{
    if (frame != nullptr && frame->GetSelectedLocation() != 0)
        return static_cast<int>(frame->GetSelectedLocation());
    // Reached without a frame or with no location selected in it; the result is 0 for a user
    // without a scope.
    CDataStore& store = BaseHost().Store();
    return static_cast<int>(store.UserScope());
}

} // namespace

void OpenNeConfigBackupFileList(std::uint32_t neId)
{
    CMainFrame* frame = CMainFrame::Current();
    CNeConfigurationBackupFileListDlg dlg;
    dlg.SetLocationId(CurrentLocation(frame));
    const CEntityRef* entity = nullptr;
    // The selected entity is passed on only if it belongs to the NE asked for and has a nonzero
    // index; otherwise the dialog gets the NE alone.
    if (frame != nullptr && frame->GetSelectedNe() == neId && frame->GetSelectedEntity().Index() != 0)
        entity = &frame->GetSelectedEntity();
    dlg.SetNeEntity(static_cast<int>(neId), entity);
    dlg.DoModal();
}

void RegisterFirmwareOpeners()
{
    RegisterOpener<opens::ServerBackupFiles>(OpenNeConfigBackupFileList);
    RegisterOpener<opens::FirmwareFileInformation>([](const std::string& path) {
        CFirmwareFileInformationDlg dlg;
        dlg.SetFilePath(path);
        dlg.DoModal();
    });
    RegisterOpener<opens::BootPartition>([](std::uint32_t neId) {
        CNeFirmwareBootPartitionDlg dlg;
        dlg.SetNeEntity(static_cast<int>(neId));
        // The caller gets the chosen partition after OK, and 0 when the dialog ends any other way.
        return dlg.DoModal() == ui::IDOK ? static_cast<int>(dlg.GetNextPartition()) : 0;
    });
}

} // namespace ovram
