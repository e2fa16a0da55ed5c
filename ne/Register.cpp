#include "ne/Register.h"

#include "app/DialogOpeners.h"
#include "app/KDialog.h"
#include "app/MainFrame.h"
#include "fault_pm/Register.h"
#include "fault_pm/TrapSumView.h"
#include "ne/CascadedManagementDlg.h"
#include "ne/FirmwareCommands.h"
#include "ne/NeAutoDiscoveryDlg.h"
#include "ne/NeFirmwareUpgradeDlg.h"
#include "ne/NeDlg.h"
#include "ne/NeFileSystemListDlg.h"
#include "ne/NeListDlg.h"
#include "ne/NeSecuredHostDlg.h"
#include "ne/NeSwitchSettingDlgs.h"
#include "ne/NeUserAccountDlg.h"
#include "ne/TransferCommands.h"
#include "res/ids/Menus.h"

namespace ovram {

int OpenNeListDialog(std::uint32_t locationId, std::uint8_t inServiceFilter)
{
    CNeListDlg dlg;
    dlg.SetLocationId(static_cast<int>(locationId));
    dlg.SetInServiceFilter(inServiceFilter);
    return dlg.DoModal();
}

std::vector<FrameCommand> NeCommands()
{
    return {
        {ID_EDIT_NE, [](CMainFrame& f) { (void)OpenNeDialog(kAccessModify, f.GetSelectedNe(), 0); }},
        {ID_SHOW_NE, [](CMainFrame& f) { (void)OpenNeDialog(kAccessShow, f.GetSelectedNe(), 0); }},
        {ID_ADD_NE, [](CMainFrame& f) { (void)OpenNeDialog(kAccessAdd, 0, LocationOrScope(f)); }},
        {ID_NE_MANAGEMENT, [](CMainFrame& f) { (void)OpenNeListDialog(LocationOrScope(f)); }},
        {ID_LOCATION_NE_MANAGEMENT, [](CMainFrame& f) { (void)OpenNeListDialog(LocationOrScope(f)); }},
        {ID_NE_SNMP_COMMUNITY, [](CMainFrame& f) { OpenNeSnmpCommunityList(f.GetSelectedNe(), kAccessModify); }},
        {ID_NE_SNMP_MANAGERS, [](CMainFrame& f) { OpenNeSnmpManagerList(f.GetSelectedNe()); }},
        {ID_NE_AUTO_DISCOVERY, [](CMainFrame&) { OpenNeAutoDiscovery(); }},
        {ID_NE_USER_ACCOUNT, [](CMainFrame& f) { OpenNeUserAccountList(f.GetSelectedNe(), kAccessModify); }},
        {ID_CASCADED_MANAGEMENT, [](CMainFrame& f) { OpenCascadedManagement(f.GetSelectedNe()); }},
        {ID_CASCADED_REMOTE_NE, [](CMainFrame& f) { OpenRemoteNeList(f.GetSelectedNe()); }},
        {ID_FILE_SYSTEM_LIST, [](CMainFrame& f) { OpenNeFileSystemList(f.GetSelectedNe()); }},
        {ID_FILE_SYSTEM_FORMAT, [](CMainFrame& f) { OpenFileSystemFormat(f.GetSelectedNe()); }},
        {ID_NE_MAC_AGING, [](CMainFrame& f) { OpenMacAging(f.GetSelectedNe()); }},
        {ID_PACKET_FILTER, [](CMainFrame& f) { OpenPacketFilter(f.GetSelectedNe()); }},
        {ID_REDUNDANCY_CONTROL, [](CMainFrame& f) { OpenRedundancyControl(f.GetSelectedNe()); }},
        {ID_SECURED_HOSTS, [](CMainFrame& f) { OpenNeSecuredHostList(f.GetSelectedNe()); }},
    };
}

void RegisterNeCommands()
{
    for (const FrameCommand& c : NeCommands())
        CMainFrame::RegisterCommand(c.id, c.run);
    // The NE list's buttons whose dialogs live in other files of this folder
    // or in the alarm windows.
    RegisterOpener<opens::NeBackupRestore>(OpenNeConfigBackupRestore);
    RegisterOpener<opens::ServerBackupFiles>(OpenNeConfigBackupFileList);
    RegisterOpener<opens::NeShow>([](std::uint32_t neId) { (void)OpenNeDialog(kAccessShow, neId, 0); });
    // The summary's NE rows: every location, the NEs off line or on line.
    RegisterOpener<opens::AlarmSummaryDetail>([](int row) {
        if (row == CTrapSumView::kNeOffline || row == CTrapSumView::kNeOnline)
            (void)OpenNeListDialog(0, row == CTrapSumView::kNeOffline ? CNeListDlg::kOutOfServiceOnly
                                                                       : CNeListDlg::kInServiceOnly);
    });
}

} // namespace ovram
