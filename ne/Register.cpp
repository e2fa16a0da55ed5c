/*
 * Fills the look-ups through which windows elsewhere reach the NE dialogs. Dialog classes go in
 * under a string name, for the command table; plain functions and small lambdas go in under a tag
 * type from opens, for windows that ask for one particular dialog. RegisterNeCommands does both
 * and opens nothing itself. OpenNeListDialog is an ordinary function that can be called directly,
 * and the alarm summary's opener goes through it too.
 */
#include "ne/Register.h"

#include "app/CommandTable.h"
#include "fault_pm/TrapSumView.h"
#include "kit/DialogOpeners.h"
#include "kit/KDialog.h"
#include "ne/CascadedManagementDlgs.h"
#include "ne/CommandDlg.h"
#include "ne/FirmwareCommands.h"
#include "ne/NeAutoDiscoveryDlgs.h"
#include "ne/NeConfigurationBackupDlgs.h"
#include "ne/NeConfigurationBackupRestoreDlg.h"
#include "ne/NeDlg.h"
#include "ne/NeDnsServerSettingDlg.h"
#include "ne/NeFileSystemListDlg.h"
#include "ne/NeFirmwareBootPartitionDlg.h"
#include "ne/NeFirmwareUpgradeBackupDlg.h"
#include "ne/NeFirmwareUpgradeDlg.h"
#include "ne/NeListDlg.h"
#include "ne/NeSecuredHostDlgs.h"
#include "ne/NeShdslFirmwareUpgradeDlg.h"
#include "ne/NeSnmpCommunityListDlg.h"
#include "ne/NeSnmpManagerIpAddressListDlg.h"
#include "ne/NeSwitchSettingDlgs.h"
#include "ne/NeSystemTimeDlg.h"
#include "ne/NeTimeServerStatusDlg.h"
#include "ne/NeUserAccountDlgs.h"
#include "ne/PingNeFromClientDlg.h"
#include "ne/ServerCheckDlgs.h"
#include "ne/TelnetTimeoutSettingDlg.h"
#include "ne/TracerouteNeFromClientDlg.h"
#include "ne/TransferCommands.h"

namespace ovram {

// Runs the list modally: the dialog object lives on this function's stack, and the call comes back
// only when the dialog has closed, with DoModal's result.
int OpenNeListDialog(std::uint32_t locationId, std::uint8_t inServiceFilter)
{
    CNeListDlg dlg;
    // Location and filter have to be set before DoModal, which does not return until the person is
    // done with the list.
    dlg.SetLocationId(static_cast<int>(locationId));
    dlg.SetInServiceFilter(inServiceFilter);
    return dlg.DoModal();
}

namespace {

// The classes the command table names. Each takes no more than the table's
// rows hand it (location, NE and entity, access mode): the server-mode
// firmware upgrade of 33043 and 33210 offers its three firmware kinds alike
// for both, the first one chosen.
void RegisterNeDialogClasses()
{
    // The template argument picks the class and the string is the key it is found by. The compiler
    // does not compare the two, so after renaming a class check that its string still equals the
    // name in the command table.
    RegisterCommandDialog<CCascadedManagementDlg>("CCascadedManagementDlg");
    RegisterCommandDialog<CCheckNeSnmpConnectionDlg>("CCheckNeSnmpConnectionDlg");
    RegisterCommandDialog<CCommandDlg>("CCommandDlg");
    RegisterCommandDialog<CMacAgingDlg>("CMacAgingDlg");
    RegisterCommandDialog<CNeAutoDiscoveryDlg>("CNeAutoDiscoveryDlg");
    RegisterCommandDialog<CNeConfigurationBackupFileListDlg>("CNeConfigurationBackupFileListDlg");
    RegisterCommandDialog<CNeConfigurationBackupRestoreDlg>("CNeConfigurationBackupRestoreDlg");
    RegisterCommandDialog<CNeDlg>("CNeDlg");
    RegisterCommandDialog<CNeDnsServerSettingDlg>("CNeDnsServerSettingDlg");
    RegisterCommandDialog<CNeFileSystemFormatDlg>("CNeFileSystemFormatDlg");
    RegisterCommandDialog<CNeFileSystemListDlg>("CNeFileSystemListDlg");
    RegisterCommandDialog<CNeFirmwareBootPartitionDlg>("CNeFirmwareBootPartitionDlg");
    RegisterCommandDialog<CNeFirmwareUpgradeBackupDlg>("CNeFirmwareUpgradeBackupDlg");
    RegisterCommandDialog<CNeFirmwareUpgradeDlg>("CNeFirmwareUpgradeDlg");
    RegisterCommandDialog<CNeListDlg>("CNeListDlg");
    RegisterCommandDialog<CNeSecuredHostListDlg>("CNeSecuredHostListDlg");
    RegisterCommandDialog<CNeShdslFirmwareUpgradeDlg>("CNeShdslFirmwareUpgradeDlg");
    RegisterCommandDialog<CNeSnmpCommunityListDlg>("CNeSnmpCommunityListDlg");
    RegisterCommandDialog<CNeSnmpManagerIpAddressListDlg>("CNeSnmpManagerIpAddressListDlg");
    RegisterCommandDialog<CNeSystemTimeDlg>("CNeSystemTimeDlg");
    RegisterCommandDialog<CNeTimeServerStatusDlg>("CNeTimeServerStatusDlg");
    RegisterCommandDialog<CNeUserAccountListDlg>("CNeUserAccountListDlg");
    RegisterCommandDialog<CPacketFilterDlg>("CPacketFilterDlg");
    RegisterCommandDialog<CPingNeFromClientDlg>("CPingNeFromClientDlg");
    RegisterCommandDialog<CPingNeFromServerDlg>("CPingNeFromServerDlg");
    RegisterCommandDialog<CRedundancyControlDlg>("CRedundancyControlDlg");
    RegisterCommandDialog<CRemoteNeListDlg>("CRemoteNeListDlg");
    RegisterCommandDialog<CTelnetTimeoutSettingDlg>("CTelnetTimeoutSettingDlg");
    RegisterCommandDialog<CTracerouteNeFromClientDlg>("CTracerouteNeFromClientDlg");
}

} // namespace

void RegisterNeCommands()
{
    RegisterNeDialogClasses();
    // The NE list's buttons whose dialogs live in other files of this folder
    // or in the alarm windows.
    RegisterOpener<opens::NeBackupRestore>(OpenNeConfigBackupRestore);
    RegisterOpener<opens::ServerBackupFiles>(OpenNeConfigBackupFileList);
    // The caller hands over an NE number only, so the lambda adds the show mode and a 0 as the
    // last argument. The dialog's result is dropped.
    RegisterOpener<opens::NeShow>([](std::uint32_t neId) { (void)OpenNeDialog(kAccessShow, neId, 0); });
    // The summary's NE rows: every location, the NEs off line or on line.
    RegisterOpener<opens::AlarmSummaryDetail>([](int row) {
        // Clicks on the summary's other rows fall through and open nothing. Because the test
        // admits just these two rows, the conditional below may treat "not kNeOffline" as on line:
        // kNeOffline gives kOutOfServiceOnly, kNeOnline gives kInServiceOnly.
        if (row == CTrapSumView::kNeOffline || row == CTrapSumView::kNeOnline)
            (void)OpenNeListDialog(0, row == CTrapSumView::kNeOffline ? CNeListDlg::kOutOfServiceOnly
                                                                       : CNeListDlg::kInServiceOnly);
    });
}

} // namespace ovram
