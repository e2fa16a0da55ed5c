/*
 * Turns a command number into an opened dialog. The sorted table kRows gives each command a dialog
 * class name and the rule bits that say what to take from the frame's selection. RunCommandRow
 * lets Prepare collect those values in a CommandContext, then Construct finds the factory
 * registered under the class name and applies the values before the dialog is shown. Factories are
 * registered at run time, so a row can exist without a dialog behind it. IsCommandRowServed also
 * consults the limits of each mode; RunCommandRow does not, so that question has to be asked
 * before it is called.
 */
#include "app/CommandTable.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "app/LocationCommands.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "core/NeRecord.h"
#include "kit/DialogOpeners.h"
#include "kit/KDialog.h"
#include "core/StoreLock.h"
#include "res/ids/Menus.h"
#include "res/ids/Shell.h"

namespace ovram {

namespace {

// Short names for the rules, so that a row reads as one line: number,
// rules, classes, mode, family.
constexpr std::uint32_t E = kPrepE;
// N pins the entity to 1 whatever is selected inside the NE, while E keeps the selected entity and
// uses 1 only when the selected index is 0.
constexpr std::uint32_t N = kPrepN;
constexpr std::uint32_t E_ = kPrepEntityAsIs;
constexpr std::uint32_t L = kPrepL;
constexpr std::uint32_t U = kPrepU;
constexpr std::uint32_t M2 = kPrepModify;
constexpr std::uint32_t M4 = kPrepAdd;
// The port rule brings E with it, so the NE and the entity are filled both for the port dialog
// itself and for the selection dialog that may take its place.
constexpr std::uint32_t P = kPrepPort | kPrepE;
constexpr std::uint32_t IGMP = kPrepIgmpCheck | kPrepE;
// A row with no rule gets a dialog with no location, NE, user or access mode set by Construct.
constexpr std::uint32_t none = kPrepNothing;
using namespace cmd;

// clang-format off
constexpr CommandRow kRows[] = {
    // command                         prep                 dialog (server mode)                      direct control                        mode                  family
    {ID_COMMAND_DIALOG,                N,                   "CCommandDlg"},
    {ID_NE_CONFIG_BACKUP,              E,                   "CNeConfigurationBackupFileListDlg",      "CNeConfigurationBackupRestoreDlg"},
    {ID_SERVER_DB_BACKUP,              none,                "CDatabaseBackupFileListDlg"},
    {ID_EDIT_LOCATION,                 M2 | kPrepLocationAsIs, "CLocationDlg"},
    {ID_EDIT_NE,                       M2 | N,              "CNeDlg"},
    {ID_EDIT_MEMBER,                   M2 | U,              "CUserDataSettingDlg"},
    {ID_INVENTORY,                     E,                   "CInventoryManagementDlg"},
    {ID_XDSL_VC_VLAN,                  E,                   "CXdslVcVlanListDlg"},
    {ID_NE_ACTIVE_ALARM,               E,                   "CActiveAlarmEventDlg"},
    {ID_LOCATION_ACTIVE_ALARM,         L | kPrepHealthyNe,  "CAlarmEventCriteriaDlg",                 nullptr,                              kCriteriaActive},
    {ID_NE_ALARM_DEFINITION,           E_,                  "CAlarmDefinitionListDlg",                nullptr,                              kFromNe},
    {ID_NE_ALARM_INPUT,                E,                   "CNeAlarmInputListDlg"},
    {ID_NE_HISTORY_ALARM,              E,                   "CAlarmEventCriteriaDlg",                 "CNeAlarmEventLogDlg",                kCriteriaHistory},
    {ID_LOCATION_HISTORY_ALARM,        L | N,               "CAlarmEventCriteriaDlg",                 nullptr,                              kCriteriaHistory},
    {ID_HISTORY_ALARM_STATISTICS,      E,                   "CHistoryAlarmStatisticsCriteriaDlg"},
    {ID_ALARM_NOTIFICATION,            E,                   "CAlarmNotificationTriggerListDlg"},
    {ID_NE_FIRMWARE_UPGRADE,           L | N,               "CNeFirmwareUpgradeDlg",                  "CNeFirmwareUpgradeBackupDlg"},
    {ID_LOCATION_MANAGEMENT,           L,                   "CLocationListDlg"},
    {ID_LOCATION_NE_MANAGEMENT,        L,                   "CNeListDlg"},
    {ID_LOCATION_MEMBER_MANAGEMENT,    L,                   "CUserListDlg"},
    {ID_XDSL_IPOA_NEXT_HOP,            E,                   "CXdslIpoaNextHopListDlg"},
    {ID_ADD_SUB_LOCATION,              M4 | kPrepParentLocation, "CLocationDlg"},
    {ID_ADD_NE,                        M4 | L,              "CNeDlg"},
    {ID_ADD_MEMBER,                    M4 | L,              "CUserDataSettingDlg"},
    {ID_NE_AUTO_DISCOVERY,             none,                "CNeAutoDiscoveryDlg"},
    {ID_XDSL_IGMP_SNOOPING,            E | M2,              "CIgmpSnoopingSettingDlg"},
    {ID_NE_MANAGEMENT,                 L,                   "CNeListDlg"},
    {ID_NE_MAC_AGING,                  E,                   "CMacAgingDlg"},
    {ID_CLIENT_OPTIONS,                none,                "CClientOptionsDlg"},
    {ID_PING_NE_FROM_CLIENT,           N,                   "CPingNeFromClientDlg"},
    {ID_TRUNK_PORT_PM,                 E,                   "CTrunkPortPmDlg"},
    {ID_XDSL_CURRENT_PM,               P,                   "CAdslCurrentPmDlg",                      nullptr,                              kPortCurrentPm},
    {ID_XDSL_LONG_TERM_PM,             E,                   "CXdslLongTermPmListDlg"},
    {ID_XDSL_HISTORY_PM,               P,                   "CAdslHistoryPmDlg",                      nullptr,                              kPortHistoryPm},
    {ID_ADSL_PROFILE,                  N,                   "CProfileListDlg",                        nullptr,                              kFromNe,              kFamilyAdsl},
    {ID_SHDSL_PROFILE,                 N,                   "CProfileListDlg",                        nullptr,                              kFromNe,              kFamilyShdsl},
    {ID_SHOW_NE,                       N,                   "CNeDlg"},
    {ID_NE_SNMP_MANAGERS,              N,                   "CNeSnmpManagerIpAddressListDlg"},
    {ID_SUB_LOCATION_MANAGEMENT,       L,                   "CLocationListDlg"},
    {ID_XDSL_SUBSCRIBER,               E,                   "CSubscriberSelectionDlg"},
    {ID_SERVER_MANAGEMENT_OPTIONS,     none,                "CServerManagementDlg"},
    {ID_SERVER_SYSTEM_TIME,            none,                "CServerSystemDateTimeDlg"},
    {ID_VERIFY_CONFIGURATION,          E,                   "CConfigurationVerificationDlg"},
    {ID_NE_SYSTEM_TIME,                N,                   "CNeSystemTimeDlg"},
    {ID_CHECK_SNMP_CONNECTION,         N,                   "CCheckNeSnmpConnectionDlg"},
    {ID_USER_ACCESS_CONTROL,           none,                "CUserAccessControlListDlg"},
    {ID_ACCOUNT_MANAGEMENT,            L,                   "CUserListDlg"},
    {ID_USER_OPERATION_LOG,            E | U,               "CUserOperationLogCriteriaDlg"},
    {ID_ONLINE_USER,                   none,                "CUserOnlineListDlg"},
    {ID_XDSL_BITS_ALLOCATION,          P,                   "CXdslBitsAllocationDlg",                 nullptr,                              kPortBitsAllocation},
    {ID_XDSL_FAST_PROVISION,           E,                   "CXdslFastProvisionDlg"},
    {ID_XDSL_BRIDGE_FDB,               E,                   "CFdbEntryListDlg"},
    {ID_MULTICAST_CHANNEL_STATUS,      IGMP,                "CMulticastChannelStatusListDlg"},
    {ID_MULTICAST_GROUP_MEMBERSHIP,    IGMP,                "CMulticastGroupMembershipListDlg"},
    {ID_XDSL_LOOP_DIAGNOSIS,           P,                   "CXdslLoopDiagnosisDlg",                  nullptr,                              kPortLoopDiagnosis},
    {ID_XDSL_MULTICAST_CHANNEL,        E,                   "CXdslMulticastChannelListDlg"},
    {ID_MULTICAST_FAST_PROVISION,      E,                   "CXdslMulticastChannelFastProvisionDlg"},
    {ID_XDSL_RATE_STATUS,              P,                   "CAdslCurrentRateStatusDlg",              nullptr,                              kPortRateStatus},
    {ID_XDSL_VLAN_MEMBERSHIP,          E,                   "CVlanMembershipListDlg"},
    {ID_ADSL_PORT_SETTING,             E,                   "CAdslPortListDlg"},
    {ID_SHOW_LOCATION,                 kPrepLocationAsIs,   "CLocationDlg"},
    {ID_SHOW_MEMBER,                   U,                   "CUserDataSettingDlg"},
    {ID_ADSL_PROFILE_TEMPLATE,         L | N,               "CProfileListDlg",                        nullptr,                              kFromTemplates,       kFamilyAdsl},
    {ID_ALARM_DEFINITION_TEMPLATE,     L | E_,              "CAlarmDefinitionListDlg",                nullptr,                              kFromTemplates},
    {ID_SYNC_NE_PROFILES,              L | N,               "CSynchronizeNeProfilesDlg"},
    {ID_TRACEROUTE_NE_FROM_CLIENT,     N,                   "CTracerouteNeFromClientDlg"},
    {ID_NE_SNMP_COMMUNITY,             N | M2,              "CNeSnmpCommunityListDlg"},
    {ID_XDSL_LOOP_MONITORING,          P,                   "CXdslLoopMonitoringDlg",                 nullptr,                              kPortLoopMonitoring},
    {ID_PING_NE_FROM_SERVER,           N,                   "CPingNeFromServerDlg"},
    {ID_HARDWARE_MONITORING,           E,                   "CHardwareMonitoringListDlg"},
    {ID_SERVER_SYSTEM_MONITORING,      none,                "CServerSystemMonitoringDlg"},
    {ID_XDSL_IGMP_PROXY,               E | M2,              "CIgmpProxySettingDlg"},
    {ID_DHCP_SETTING,                  E | M2,              "CDhcpSettingDlg"},
    {ID_DHCP_RELAY_SERVERS,            E,                   "CDhcpRelayServerListDlg"},
    {ID_PORT_AGENT_ID,                 E,                   "CXdslPortAgentIdListDlg"},
    {ID_LINK_AGGREGATION,              M2 | E,              "CLinkAggregationSettingDlg"},
    {ID_BOARD_SETTING,                 E,                   "CBoardSettingListDlg"},
    {ID_LINK_AGGREGATION_STATUS,       E,                   "CLinkAggregationStatusDlg"},
    {ID_TRUNK_PORT,                    E | kPrepPortOnly,   "CTrunkPortDlg"},
    {ID_RSTP_STATUS,                   E,                   "CRstpStatusDlg"},
    {ID_RSTP_SETTING,                  M2 | E,              "CRstpTrunkPortDlg"},
    {ID_XDSL_ACCESS_CONTROL,           E,                   "CXdslAccessControlListDlg"},
    {ID_NE_USER_ACCOUNT,               N | M2,              "CNeUserAccountListDlg"},
    {ID_COS_MAPPING,                   E,                   "CUpstreamCosMappingDlg"},
    {ID_BOOT_PARTITION,                L | N,               "CNeFirmwareBootPartitionDlg"},
    {ID_IGMP_SNOOPING_PROXY,           E | M2,              "CIgmpSnoopingProxySettingDlg"},
    {ID_TRUNK_PORT_LIST,               E,                   "CTrunkPortListDlg"},
    {ID_VLAN_PROFILE_TEMPLATE,         L | N,               "CProfileListDlg",                        nullptr,                              kFromTemplates,       kFamilyVlan},
    {ID_VLAN_PROFILE,                  N,                   "CProfileListDlg",                        nullptr,                              kFromNe,              kFamilyVlan},
    {ID_SHDSL_PROFILE_TEMPLATE,        L | N,               "CProfileListDlg",                        nullptr,                              kFromTemplates,       kFamilyShdsl},
    {ID_SHDSL_PORT_SETTING,            E,                   "CShdslPortListDlg"},
    {ID_SHDSL_RATE_STATUS,             P,                   "CShdslCurrentRateStatusDlg",             nullptr,                              kPortRateStatus},
    {ID_SHDSL_CURRENT_PM,              P,                   "CShdslCurrentPmDlg",                     nullptr,                              kPortCurrentPm},
    {ID_SHDSL_HISTORY_PM,              P,                   "CShdslHistoryPmDlg",                     nullptr,                              kPortHistoryPm},
    {ID_VLAN_MAC_LIMIT,                N,                   "CVlanMacLimitListDlg"},
    {ID_DHCP_BROADCAST_CONTROL,        N | M2,              "CDhcpBroadcastControlDlg"},
    {ID_STATIC_LINK_AGGREGATION,       N,                   "CTrunkLinkAggregationDlg"},
    {ID_XDSL_SELT,                     P,                   "CXdslSingleEndedLoopTestingDlg",         nullptr,                              kPortSingleEndedLoopTest},
    {ID_PPPOE_SETTING,                 E | M2,              "CPppoeSettingDlg"},
    {ID_DNS_SERVERS,                   N,                   "CNeDnsServerSettingDlg"},
    {ID_TIME_SERVERS,                  N,                   "CNeTimeServerStatusDlg"},
    {ID_REDUNDANCY_CONTROL,            E,                   "CRedundancyControlDlg"},
    {ID_SECURED_HOSTS,                 N,                   "CNeSecuredHostListDlg"},
    {ID_PACKET_FILTER,                 E,                   "CPacketFilterDlg"},
    {ID_PROTOCOL_VLAN,                 E,                   "CProtocolVlanListDlg"},
    {ID_HARDWARE_MONITORING_THRESHOLD, E,                   "CHardwareMonitoringThresholdDlg"},
    {ID_BROADCAST_FILTER_STATUS,       E,                   "CXdslForwardingBroadcastVlansDlg"},
    {ID_MAC_SPOOFING_STATUS,           E,                   "CXdslMacSpoofingStatusListDlg"},
    {ID_NE_SHDSL_FIRMWARE_UPGRADE,     L | N,               "CNeFirmwareUpgradeDlg",                  "CNeShdslFirmwareUpgradeDlg"},
    {ID_SFP_INFORMATION,               E,                   "CSfpInformationStatusDlg"},
    {ID_MANUAL_VLAN_SETTING,           N,                   "CManualVlanSettingDlg"},
    {ID_UGE_VLAN_STATUS,               N,                   "CTrunkVlanListDlg"},
    {ID_CASCADED_MANAGEMENT,           E_,                  "CCascadedManagementDlg"},
    {ID_CASCADED_REMOTE_NE,            N,                   "CRemoteNeListDlg"},
    {ID_FILE_SYSTEM_FORMAT,            L | N,               "CNeFileSystemFormatDlg"},
    {ID_FILE_SYSTEM_LIST,              L | N,               "CNeFileSystemListDlg"},
    {ID_DHCP_SESSION_INFO,             E,                   "CDhcpSessionInfoListDlg"},
    {ID_PPPOE_SESSION_INFO,            E,                   "CPppoeSessionInfoListDlg"},
    {ID_XDSL_STATIC_FDB,               E,                   "CXdslConfiguredFdbListDlg"},
    {ID_NE_ALARM_OUTPUT,               E,                   "CNeAlarmOutputListDlg"},
    {ID_TELNET_TIMEOUT,                L | N,               "CTelnetTimeoutSettingDlg"},
};
// clang-format on

constexpr bool RowsAreInOrder()
{
    // Equal neighbours fail as well as falling ones, so a number listed twice is caught, not just
    // a misplaced row.
    for (std::size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].command >= kRows[i].command)
            return false;
    return true;
}
// FindCommandRow searches by halves and could miss a row in an unsorted table, so a misplaced row
// stops the build.
static_assert(RowsAreInOrder(), "one row per command number, in order");

// The map is built on first use, so a registration made during static initialisation in another
// source file finds it ready. The reference returned is to the one shared map, which has no lock
// of its own.
std::map<std::string, CommandDialogFactory>& Factories()
{
    static std::map<std::string, CommandDialogFactory> factories;
    return factories;
}

// Holds the one shared seam, built on first use like the factories. While it is empty,
// RunCommandRow shows the dialog modally.
CommandDialogSeam& Seam()
{
    static CommandDialogSeam seam;
    return seam;
}

// A null directDialog means that both modes share the class. ID_NE_HISTORY_ALARM opens
// CNeAlarmEventLogDlg under direct control and CAlarmEventCriteriaDlg otherwise, while
// ID_INVENTORY opens CInventoryManagementDlg in both.
const char* DialogOfMode(const CommandRow& row, bool direct)
{
    return direct && row.directDialog != nullptr ? row.directDialog : row.dialog;
}

// Whether the NE's alarms can be asked for: managed, in service and of the
// model it was planned as.
bool IsHealthyNe(std::uint32_t neId)
{
    CManagerApp& app = App();
    // The record pointer is looked up and read under this lock, which lasts until the return value
    // is worked out. A lock that was not obtained counts as an NE that is not healthy, as does an
    // unknown NE.
    const CStoreLock lock(app);
    const CNeRecord* ne = lock ? app.FindNe(neId) : nullptr;
    return ne != nullptr && ne->state == 0 && ne->root.IsManaged();
}

// Collects what the row's rules ask for from the frame's selection. The rules run in a fixed order
// and a later one overwrites an earlier one's field, so moving a block can change what a row with
// several rules gets. Fields no rule touches keep the defaults of CommandContext.
CommandContext Prepare(CMainFrame& frame, const CommandRow& row, bool direct)
{
    CommandContext c;
    c.command = row.command;
    c.dialog = DialogOfMode(row, direct);
    c.mode = row.mode;
    c.family = row.family;
    const std::uint32_t prep = row.prep;
    const CEntityRef current = frame.GetSelectedEntity();
    if ((prep & (kPrepE | kPrepN | kPrepEntityAsIs)) != 0)
        c.neId = static_cast<int>(frame.GetSelectedNe());
    if ((prep & kPrepE) != 0)
        c.entity = current.Index() != 0 ? current : CEntityRef(1);
    if ((prep & kPrepN) != 0)
        c.entity = CEntityRef(1);
    if ((prep & kPrepEntityAsIs) != 0)
        c.entity = current;
    // For ID_LOCATION_ACTIVE_ALARM the NE is optional: a healthy one is added to the location, and
    // any other leaves neId unset, so the dialog is opened for the location alone.
    if ((prep & kPrepHealthyNe) != 0 && IsHealthyNe(frame.GetSelectedNe())) {
        c.neId = static_cast<int>(frame.GetSelectedNe());
        c.entity = CEntityRef(1);
    }
    const std::uint32_t location = frame.GetSelectedLocation();
    if ((prep & kPrepL) != 0)
        c.locationId = static_cast<int>(LocationOrScope(frame));
    if ((prep & kPrepLocationAsIs) != 0)
        c.locationId = static_cast<int>(location);
    // With a location selected, the parent is filled and locationId is 0, so Construct sets no
    // location on the dialog. With none selected, both fields carry the LocationOrScope value: if
    // that is 3, the parent is 3 and the location is 3.
    if ((prep & kPrepParentLocation) != 0) {
        c.parentLocationId = static_cast<int>(LocationOrScope(frame));
        c.locationId = location != 0 ? 0 : c.parentLocationId;
    }
    if ((prep & kPrepU) != 0)
        c.userName = frame.GetUserName();
    if ((prep & kPrepModify) != 0)
        c.accessMode = kAccessModify;
    // Add comes after modify and would win if a row had both; Construct reads accessMode only when
    // one of the two bits is set.
    if ((prep & kPrepAdd) != 0)
        c.accessMode = kAccessAdd;
    // When the selection is not at port level, the port selection dialog takes the place of the
    // row's own. Command and mode stay the row's, so with ID_XDSL_CURRENT_PM the context still
    // carries kPortCurrentPm for the factory to read.
    if ((prep & kPrepPort) != 0 && frame.GetSelectedAddress().count != kLevelPort)
        c.dialog = kPortSelectionDialog;
    return c;
}

} // namespace

std::span<const CommandRow> CommandTable() { return kRows; }

// Returns a pointer into the static table, or null for a number with no row.
const CommandRow* FindCommandRow(int command)
{
    const auto* it = std::lower_bound(std::begin(kRows), std::end(kRows), command,
                                      [](const CommandRow& row, int c) { return row.command < c; });
    // The search stops at the first row not below the number: a number between two rows lands on
    // the higher one, and one past the last row gives the end. Both mean no match, and the end has
    // to be ruled out before it is read.
    return it != std::end(kRows) && it->command == command ? it : nullptr;
}

// Registering a name again replaces its factory, and an empty factory removes the name.
void RegisterCommandDialog(const std::string& className, CommandDialogFactory factory)
{
    if (factory)
        Factories()[className] = std::move(factory);
    else
        Factories().erase(className);
    // What is registered decides which rows are served, so a frame that already exists has to bind
    // its rows again after each change; before there is a frame, the map alone is updated.
    if (CMainFrame* frame = CMainFrame::Current())
        frame->BindCommandRows();
}

bool IsCommandDialogRegistered(const std::string& className) { return Factories().count(className) != 0; }

// An empty seam brings back DoModal. A seam that is set is handed the finished dialog by reference
// and must not keep it, since RunCommandRow destroys the dialog on return.
void SetCommandDialogSeam(CommandDialogSeam seam) { Seam() = std::move(seam); }

namespace {

// Commands one mode cannot serve, whoever asks: in server mode the driver
// refuses a table the server does not serve before sending anything, and a
// role carries the letters of functions 0 to 62 only, so a function beyond
// them is refused to everyone; pinging from the server needs one. The
// dialogs' contracts say what they read and which rights they ask; the
// command table's tests hold every contract to this list.
struct ModeLimit {
    int command;
    bool direct; // the mode it cannot be served in
    // Must not be 0, because CommandUnservedWhy returns 0 for a command with no limit.
    int why;
};
// Searched from the top with no order required, and a command with no row in kRows may be listed
// too, as ID_ERASE_CONFIGURATION is. A command that neither mode could serve would need two
// entries, one per mode.
constexpr ModeLimit kModeLimits[] = {
    {ID_STATIC_LINK_AGGREGATION, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_PACKET_FILTER, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_DNS_SERVERS, false, IDS_WHY_SERVER_LACKS_TABLE},  // table 311
    {ID_TIME_SERVERS, false, IDS_WHY_SERVER_LACKS_TABLE}, // table 312
    {ID_MANUAL_VLAN_SETTING, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    {ID_UGE_VLAN_STATUS, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    {ID_XDSL_BRIDGE_FDB, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    {ID_XDSL_STATIC_FDB, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    {ID_SFP_INFORMATION, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    {ID_DHCP_SESSION_INFO, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    {ID_PPPOE_SESSION_INFO, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    // Tables the server's catalogue lacks, read as the dialog opens.
    {ID_XDSL_IGMP_PROXY, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_SHDSL_RATE_STATUS, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_VLAN_MAC_LIMIT, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_DHCP_BROADCAST_CONTROL, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_XDSL_SELT, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_PPPOE_SETTING, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_REDUNDANCY_CONTROL, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_PROTOCOL_VLAN, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_HARDWARE_MONITORING_THRESHOLD, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_BROADCAST_FILTER_STATUS, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_MAC_SPOOFING_STATUS, false, IDS_WHY_SERVER_LACKS_TABLE},
    // The SHDSL tables (800 to 811): the profiles of every page, the ports
    // and their counters.
    {ID_SHDSL_PROFILE, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_SHDSL_PROFILE_TEMPLATE, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_SHDSL_PORT_SETTING, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_SHDSL_CURRENT_PM, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_SHDSL_HISTORY_PM, false, IDS_WHY_SERVER_LACKS_TABLE},
    {ID_SECURED_HOSTS, false, IDS_WHY_SERVER_LACKS_TABLE}, // tables 319 and 320
    // Every PVC the fast provision adds passes the NE's PVC check (413).
    {ID_XDSL_FAST_PROVISION, false, IDS_WHY_SERVER_LACKS_CHECK},
    // Commands that act by themselves: the NE's configuration erased (347).
    {ID_ERASE_CONFIGURATION, false, IDS_WHY_SERVER_LACKS_TABLE},
    // Functions 65 to 73.
    {ID_CASCADED_MANAGEMENT, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    {ID_CASCADED_REMOTE_NE, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    {ID_FILE_SYSTEM_FORMAT, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    {ID_FILE_SYSTEM_LIST, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    {ID_NE_ALARM_OUTPUT, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    {ID_TELNET_TIMEOUT, false, IDS_WHY_BEYOND_ROLE_LETTERS},
    {ID_PING_NE_FROM_SERVER, true, IDS_WHY_NEEDS_SERVER},
};

} // namespace

// Gives the string id of the reason, or 0 when the current mode sets no limit.
// ID_PING_NE_FROM_SERVER gives IDS_WHY_NEEDS_SERVER under direct control and 0 in server mode. A
// result of 0 says nothing about whether a dialog is registered.
int CommandUnservedWhy(int command)
{
    const bool direct = App().IsDirectControl() != 0;
    for (const ModeLimit& limit : kModeLimits)
        if (limit.command == command && limit.direct == direct)
            return limit.why;
    return 0;
}

// The answer holds for the current mode and the current registrations only, so a stored copy goes
// stale when either changes. It does not look at the selection.
bool IsCommandRowServed(const CommandRow& row)
{
    if (CommandUnservedWhy(row.command) != 0)
        return false;
    const char* dialog = DialogOfMode(row, App().IsDirectControl() != 0);
    if (!IsCommandDialogRegistered(dialog))
        return false;
    // Which of the two dialogs a port row opens is known only when it runs, from the selection, so
    // both must be registered.
    return (row.prep & kPrepPort) == 0 || IsCommandDialogRegistered(kPortSelectionDialog);
}

namespace {

// Builds the dialog and hands it the context; null when no factory is registered or the factory
// makes nothing. ConstructCommandDialog's context ends before the dialog does, so a setter cannot
// rely on the entity or name pointer after its call.
std::unique_ptr<CKDialog> Construct(const CommandRow& row, const CommandContext& c)
{
    // The class comes from the context, not from the row, because Prepare may have put the port
    // selection dialog or the direct-control class there.
    const auto factory = Factories().find(c.dialog);
    if (factory == Factories().end())
        return nullptr;
    // The factory sees the whole context, which is how mode, family and parent location reach the
    // dialog: no setter below passes them.
    std::unique_ptr<CKDialog> dialog = factory->second(c);
    if (dialog == nullptr)
        return nullptr;
    if (c.locationId != 0)
        dialog->SetLocationId(c.locationId);
    // A row with an NE rule sets the NE even when its number is 0. The second test covers the
    // healthy-NE rule, whose bit is not in the mask: there the NE is set only when one was found.
    if ((row.prep & (kPrepE | kPrepN | kPrepEntityAsIs)) != 0 || c.neId != 0)
        dialog->SetNeEntity(c.neId, &c.entity);
    if ((row.prep & kPrepU) != 0)
        dialog->SetUserName(c.userName.c_str());
    // Show is the constructors' own default: a dialog built to modify (a
    // trunk port, the CoS mapping, a fast provision that adds) keeps its
    // mode unless the row asks for one.
    if ((row.prep & (kPrepModify | kPrepAdd)) != 0)
        dialog->SetAccessMode(c.accessMode);
    return dialog;
}

} // namespace

// Builds the dialog for the current selection without showing it. The port-only and multicast
// checks of RunCommandRow are not made here, so a dialog may be returned for a row that would open
// nothing.
std::unique_ptr<CKDialog> ConstructCommandDialog(CMainFrame& frame, const CommandRow& row)
{
    return Construct(row, Prepare(frame, row, App().IsDirectControl() != 0));
}

// Each check that fails returns without showing the row's dialog. The order matters: the checks
// that read the frame's selection come before the multicast check, which may change it.
void RunCommandRow(CMainFrame& frame, const CommandRow& row)
{
    // The selection as the command found it: the check below may refresh
    // the tree, which reports a selection of its own.
    const CommandContext c = Prepare(frame, row, App().IsDirectControl() != 0);
    if (!IsCommandDialogRegistered(c.dialog))
        return;
    // Unlike the port rule, this one offers no selection dialog: ID_TRUNK_PORT does nothing unless
    // a port is selected.
    if ((row.prep & kPrepPortOnly) != 0 && frame.GetSelectedAddress().count != kLevelPort)
        return;
    // Snooping or proxy must run for the multicast status to mean anything;
    // the check says why it opens nothing.
    if ((row.prep & kPrepIgmpCheck) != 0) {
        // The opener is a hook that may be empty, and while it is empty the multicast rows open
        // nothing.
        const auto& igmpRuns = Opener<opens::IgmpRuns>();
        if (!igmpRuns || !igmpRuns(static_cast<std::uint32_t>(c.neId)))
            return;
    }
    // Built from the context taken at the start, so a tree refresh during the check cannot
    // redirect the command to another NE.
    std::unique_ptr<CKDialog> dialog = Construct(row, c);
    if (dialog == nullptr)
        return;
    if (const CommandDialogSeam& seam = Seam()) {
        seam(*dialog, c);
        return;
    }
    dialog->DoModal();
}

} // namespace ovram
