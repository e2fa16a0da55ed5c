/*
 * Opens three NE dialogs modally, either by NE number or from a frame command. Both ways end in
 * one template, so the NE is handed over alike.
 */
#include "ne/NeClockCommands.h"

#include "app/MainFrame.h"
#include "ne/NeDnsServerSettingDlg.h"
#include "ne/NeSystemTimeDlg.h"
#include "ne/NeTimeServerStatusDlg.h"
#include "res/ids/Menus.h"

namespace ovram {

namespace {

template <class Dialog>
void OpenForNe(std::uint32_t neId)
{
    Dialog dlg;
    // The NE has to be set before DoModal, which returns only when the dialog has closed.
    dlg.SetNeEntity(static_cast<int>(neId));
    dlg.DoModal();
}

} // namespace

void OpenNeSystemTimeDialog(std::uint32_t neId) { OpenForNe<CNeSystemTimeDlg>(neId); }
void OpenNeTimeServerStatusDialog(std::uint32_t neId) { OpenForNe<CNeTimeServerStatusDlg>(neId); }
void OpenNeDnsServerDialog(std::uint32_t neId) { OpenForNe<CNeDnsServerSettingDlg>(neId); }

std::vector<FrameCommand> NeClockCommands()
{
    // Each handler asks the frame for the selected NE when it runs, not when this table is built.
    return {
        {ID_NE_SYSTEM_TIME, [](CMainFrame& f) { OpenNeSystemTimeDialog(f.GetSelectedNe()); }},
        {ID_DNS_SERVERS, [](CMainFrame& f) { OpenNeDnsServerDialog(f.GetSelectedNe()); }},
        {ID_TIME_SERVERS, [](CMainFrame& f) { OpenNeTimeServerStatusDialog(f.GetSelectedNe()); }},
    };
}

} // namespace ovram
