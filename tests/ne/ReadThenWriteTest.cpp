// Every dialog whose contract writes, against a peer that refuses its read,
// leaves it unanswered, or answers without the record the dialog edits: the
// write control is greyed, or refuses with a message, and the peer's log of
// the requests it took shows nothing written. A write after a failed read
// would put the form's defaults over the peer's data (0.0.0.0 over the NE's
// DNS servers, an empty name over an alarm input, "off" over a security
// switch nobody read). A setting opened from a row its opener could not read
// carries that state and writes nothing either. A dialog file whose contract
// writes has a row here, or stands on the list of those still without one,
// which the table's own check holds against the sources.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/TextFields.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "fault_pm/NeAlarmIoDlgs.h"
#include "kit/KDialog.h"
#include "kit/KTabDialog.h"
#include "kit/MessageBoxDlg.h"
#include "ne/CascadedManagementDlgs.h"
#include "ne/CommandDlg.h"
#include "ne/NeAutoDiscoveryDlgs.h"
#include "ne/NeConfigurationBackupDlgs.h"
#include "ne/NeConfigurationBackupRestoreDlg.h"
#include "ne/NeDlg.h"
#include "ne/NeDnsServerSettingDlg.h"
#include "ne/NeFileSystemListDlg.h"
#include "ne/NeFirmwareBootPartitionDlg.h"
#include "ne/NeFirmwareUpgradeDlg.h"
#include "ne/NeListDlg.h"
#include "ne/NeMib2SystemPage.h"
#include "ne/NeSecuredHostDlgs.h"
#include "ne/NeShdslFirmwareUpgradeDlg.h"
#include "ne/NeSnmpCommunityListDlg.h"
#include "ne/NeSnmpCommunitySettingDlg.h"
#include "ne/NeSnmpManagerIpAddressListDlg.h"
#include "ne/NeSnmpManagerSettingDlg.h"
#include "ne/NeSwitchSettingDlgs.h"
#include "ne/NeSystemTimeDlg.h"
#include "ne/NeTimeServerSettingDlg.h"
#include "ne/NeTimeServerStatusDlg.h"
#include "ne/NeUserAccountDlgs.h"
#include "ne/TelnetTimeoutSettingDlg.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/AlarmSetup.h"
#include "res/ids/Diagnostics.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeAccounts.h"
#include "res/ids/NeCascade.h"
#include "res/ids/NeDiscovery.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/NeList.h"
#include "res/ids/NeLog.h"
#include "res/ids/NeSettings.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/Strings.h"
#include "tests/app/ClientFixture.h"
#include "tests/support/ReadThenWrite.h"

namespace ovram {
namespace {

using test::FaultyAgent, test::FilesWhoseContractWrites, test::Make, test::Peer, test::ReadThenWrite,
    test::WritingDialog;

// The alarm card's ports of the simulated NE: inputs 10401.., outputs 10405, 10406.
constexpr EntityIndex kAlarmInput = 10402;
constexpr EntityIndex kAlarmOutput = 10405;
constexpr EntityIndex kAlarmOutputNotOnTheNe = 10407;

// The NE dialogs that write, and the peers each serves: in server mode a
// role carries the letters of functions 0 to 62 only, so a dialog whose
// function lies beyond them is direct control's alone, as is one whose
// table the server lacks. A setting whose values come from its opener's
// row is made as its opener makes it after a read that failed: the row
// holds its key alone, and the read state comes with it.
std::vector<WritingDialog> NeWritingDialogs()
{
    const std::vector<std::uint8_t> modify{kAccessModify};
    const std::vector<std::uint8_t> show{kAccessShow};
    const std::vector<std::uint8_t> showAndModify{kAccessShow, kAccessModify};
    return {
        {"ne/NeDnsServerSettingDlg.cpp", "DNS servers", IDD_NE_DNS_SERVER_SETTING, ui::IDOK, modify,
         Make<CNeDnsServerSettingDlg>(), Peer::Both},
        {"ne/NeTimeServerSettingDlg.cpp", "time servers", IDD_NE_TIME_SERVER_SETTING, ui::IDOK, modify,
         Make<CNeTimeServerSettingDlg>(), Peer::Both},
        // Adjust Time sends the protocol the status read: unread, none goes.
        {"ne/NeTimeServerStatusDlg.cpp", "time server status, Adjust Time", IDD_NE_TIME_SERVER_STATUS,
         IDC_ADJUST_TIME, show, Make<CNeTimeServerStatusDlg>(), Peer::Both},
        {"ne/NeFirmwareBootPartitionDlg.cpp", "boot partition", IDD_NE_BOOT_PARTITION, ui::IDOK, modify,
         Make<CNeFirmwareBootPartitionDlg>(), Peer::Both},
        {"ne/NeSystemTimeDlg.cpp", "system time", IDD_NE_SYSTEM_TIME, IDC_MODIFY, modify,
         Make<CNeSystemTimeDlg>(), Peer::Both},
        {"ne/TelnetTimeoutSettingDlg.cpp", "telnet time-out", IDD_TELNET_TIMEOUT_SETTING, ui::IDOK, modify,
         Make<CTelnetTimeoutSettingDlg>()},
        {"ne/CascadedManagementDlgs.cpp", "cascaded management", IDD_CASCADED_MANAGEMENT, ui::IDOK, modify,
         Make<CCascadedManagementDlg>()},
        // In direct control OK waits for the NE's MIB-2 group; to the server
        // it waits for the NE's record, which is what it writes back.
        {"ne/NeDlg.cpp", "NE", IDD_NE, ui::IDOK, modify, Make<CNeDlg>(), Peer::Both},
        {"ne/NeSwitchSettingDlgs.cpp", "packet filter", IDD_PACKET_FILTER, ui::IDOK, showAndModify,
         Make<CPacketFilterDlg>()},
        {"ne/NeSwitchSettingDlgs.cpp", "MAC aging", IDD_MAC_AGING, ui::IDOK, showAndModify, Make<CMacAgingDlg>(),
         Peer::Both},
        // Sync Now stands enabled with both controllers in place: pressed, it
        // tells why nothing goes out.
        {"ne/NeSwitchSettingDlgs.cpp", "redundancy, Sync Now", IDD_REDUNDANCY_CONTROL, IDC_SYNC_NOW, showAndModify,
         Make<CRedundancyControlDlg>(), Peer::Both},
        {"ne/NeSwitchSettingDlgs.cpp", "secured-host checks from a list that could not read them",
         IDD_SECURED_HOST_SETTING, ui::IDOK, modify,
         Make<CSecuredHostSettingDlg>(0, [](CSecuredHostSettingDlg& d) { d.CarryOpenerRead(false); }), Peer::Both},
        {"ne/NeSecuredHostDlgs.cpp", "secured-host range from a list that could not read it", IDD_NE_SECURED_HOST,
         ui::IDOK, modify, Make<CNeSecuredHostDlg>(0, [](CNeSecuredHostDlg& d) {
             SecuredHostRecord onlyTheKey{};
             onlyTheKey.index = 1;
             d.SetRecord(onlyTheKey);
             d.CarryOpenerRead(false);
         }),
         Peer::Both},
        // Delete takes the file from a row the list read: no read, no row.
        {"ne/NeFileSystemListDlg.cpp", "NE files, Delete", IDD_NE_FILE_SYSTEM_LIST, IDC_DELETE, show,
         Make<CNeFileSystemListDlg>()},
        // Delete and Restore take the file from a row the list read.
        {"ne/NeConfigurationBackupDlgs.cpp", "NE backups, Delete", IDD_NE_CONFIG_BACKUP_FILES, IDC_DELETE,
         show, Make<CNeConfigurationBackupFileListDlg>(), Peer::Server},
        {"ne/NeConfigurationBackupDlgs.cpp", "NE backups, Restore", IDD_NE_CONFIG_BACKUP_FILES, IDC_RESTORE,
         show, Make<CNeConfigurationBackupFileListDlg>(), Peer::Server},
        {"ne/NeSnmpCommunitySettingDlg.cpp", "SNMP community from a list that could not read it",
         IDD_NE_SNMP_COMMUNITY_SETTING, ui::IDOK, modify,
         Make<CNeSnmpCommunitySettingDlg>(0,
                                          [](CNeSnmpCommunitySettingDlg& d) {
                                              NeSnmpCommunityRecord onlyTheRow{};
                                              PutFieldText(onlyTheRow.community, "public");
                                              onlyTheRow.permission = kPermissionReadOnly;
                                              d.SetRecord(onlyTheRow);
                                              d.CarryOpenerRead(false);
                                          }),
         Peer::Both},
        {"ne/NeUserAccountDlgs.cpp", "NE account from a list that could not read it", IDD_NE_USER_ACCOUNT_SETTING,
         ui::IDOK, modify,
         Make<CNeUserAccountSettingDlg>(0,
                                        [](CNeUserAccountSettingDlg& d) {
                                            NeUserAccountRecord onlyTheRow{};
                                            PutFieldText(onlyTheRow.userName, "ops");
                                            onlyTheRow.level = kAccountGuest;
                                            d.SetAccount(onlyTheRow, true);
                                            d.CarryOpenerRead(false);
                                        }),
         Peer::Both},
        // A trap manager is typed whole: OK with nothing typed sends nothing.
        {"ne/NeSnmpManagerSettingDlg.cpp", "SNMP trap manager, nothing typed", IDD_NE_SNMP_MANAGER_SETTING, ui::IDOK,
         {kAccessAdd}, Make<CNeSnmpManagerSettingDlg>(), Peer::Both},
        // The command line sends what is typed, and nothing untyped.
        {"ne/CommandDlg.cpp", "command line, Send with nothing typed", IDD_COMMAND, IDC_COMMAND_SEND, show,
         [] { return std::make_unique<CCommandDlg>(); }, Peer::Both},
        {"fault_pm/NeAlarmIoDlgs.cpp", "alarm output", IDD_NE_ALARM_OUTPUT_SETTING, ui::IDOK, modify,
         Make<CNeAlarmOutputSettingDlg>(kAlarmOutput)},
        {"fault_pm/NeAlarmIoDlgs.cpp", "alarm input from a list that could not read it", IDD_NE_ALARM_INPUT_SETTING,
         ui::IDOK, modify,
         Make<CNeAlarmInputSettingDlg>(kAlarmInput,
                                       [](CNeAlarmInputSettingDlg& d) {
                                           DigitalInputRecord onlyTheKey{};
                                           onlyTheKey.inputNumber = kAlarmInput;
                                           d.SetRecord(onlyTheKey);
                                           d.CarryOpenerRead(false);
                                       }),
         Peer::Both},
        // A list whose read failed holds no row to delete.
        {"ne/NeSnmpCommunityListDlg.cpp", "SNMP communities, Delete", IDD_NE_SNMP_COMMUNITY_LIST, IDC_DELETE, modify,
         Make<CNeSnmpCommunityListDlg>()},
        {"ne/NeSnmpListDlg.cpp", "NE accounts, Delete", IDD_NE_USER_ACCOUNT_LIST, IDC_DELETE, modify,
         Make<CNeUserAccountListDlg>(), Peer::Both},
        {"ne/NeSnmpManagerIpAddressListDlg.cpp", "SNMP trap managers, Delete", IDD_NE_SNMP_MANAGER_LIST, IDC_DELETE,
         modify, Make<CNeSnmpManagerIpAddressListDlg>()},
        // The NE list shows the NEs the client keeps: Delete with none chosen sends nothing.
        {"ne/NeListDlg.cpp", "NE list, Delete with no NE chosen", IDD_NE_LIST, IDC_DELETE, modify,
         [] { return std::make_unique<CNeListDlg>(); }, Peer::Both},
        // Burn goes to the cards checked in a list whose read failed: none.
        {"ne/NeShdslFirmwareUpgradeDlg.cpp", "SHDSL firmware, Burn", IDD_NE_SHDSL_FIRMWARE_UPGRADE, IDC_BURN, modify,
         Make<CNeShdslFirmwareUpgradeDlg>()},
        // Backup with nothing typed: no flash write ahead of a transfer that cannot start.
        {"ne/NeConfigurationBackupRestoreDlg.cpp", "configuration backup, nothing typed", IDD_NE_CONFIG_BACKUP_RESTORE,
         IDC_ADD, modify, Make<CNeConfigurationBackupRestoreDlg>()},
        // A run started with nothing typed uploads nothing and has no result to write.
        {"ne/NeFirmwareUpgradeDlg.cpp", "firmware upgrade, Start with nothing typed", IDD_NE_FIRMWARE_UPGRADE,
         IDC_UPGRADE, modify, Make<CNeFirmwareUpgradeDlg>(), Peer::Both},
        // Restart deletes the chosen range and adds it again: a list of
        // ranges that could not be read offers none.
        {"ne/NeAutoDiscoveryDlgs.cpp", "discovery ranges, Restart", IDD_NE_AUTO_DISCOVERY, IDC_DISCOVERY_RESTART,
         modify, [] { return std::make_unique<CNeAutoDiscoveryDlg>(); }, Peer::Server},
    };
}

// ---- the untouched round trip

// The values a u32 setting takes at the edges: 0, one past what may be
// typed, a code none of the controls names, the largest the wire carries.
std::vector<test::Edge> SettingAt(TableCode table, std::initializer_list<std::uint32_t> values)
{
    std::vector<test::Edge> edges;
    for (const std::uint32_t v : values)
        edges.push_back({"the NE's value " + std::to_string(v), "", [table, v](test::EdgePeer& peer) {
                             peer.Change<NeSettingRecord>(table, [v](NeSettingRecord& r) { r.value = v; });
                         }});
    return edges;
}

template <class Record>
test::Edge EdgeOf(std::string what, TableCode table, std::function<void(Record&)> change)
{
    return {std::move(what), "", [table, change](test::EdgePeer& peer) { peer.Change<Record>(table, change); }};
}

constexpr std::uint32_t kLargest = 0xFFFFFFFFu;

// A record of several values, changed as one edge.
template <class Record>
test::Edge EdgeOf(std::string what, TableCode table, std::function<void(Record&)> change, Peer on)
{
    test::Edge e = EdgeOf<Record>(std::move(what), table, std::move(change));
    e.on = on;
    return e;
}

// The sample's own data, for a row whose values the edges of another row
// already reach, or that writes what is typed.
const std::vector<test::Edge> kAsTheSampleHoldsIt = {{"as the sample holds it", "", nullptr}};

void Address(std::uint8_t (&to)[4], std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    to[0] = a;
    to[1] = b;
    to[2] = c;
    to[3] = d;
}

// Every NE window class that writes, pressed with nothing touched against
// values at the edges; each row in each mode and on each peer it serves.
std::vector<test::RoundTripRow> NeRoundTripRows()
{
    const std::vector<std::uint8_t> modify{kAccessModify};
    const std::vector<std::uint8_t> show{kAccessShow};
    const std::vector<std::uint8_t> add{kAccessAdd};
    using test::Composed, test::Edge, test::ThroughRow;
    const auto securedHostServices = [](std::uint32_t services) {
        return [services](test::EdgePeer& peer) {
            peer.Change<SecuredHostRecord>(
                kTableSecuredHosts, SecuredHostRecord{}, [](const SecuredHostRecord&) { return true; },
                [services](SecuredHostRecord& r) { r.services = services; });
        };
    };
    return {
        {"ne/TelnetTimeoutSettingDlg.cpp", "CTelnetTimeoutSettingDlg", "telnet time-out", IDD_TELNET_TIMEOUT_SETTING,
         ui::IDOK, modify, Make<CTelnetTimeoutSettingDlg>(), Peer::Direct,
         SettingAt(kTableTelnetTimeout, {0, 1441, 5000, kLargest}), {}},
        {"ne/NeDnsServerSettingDlg.cpp", "CNeDnsServerSettingDlg", "DNS servers", IDD_NE_DNS_SERVER_SETTING, ui::IDOK,
         modify, Make<CNeDnsServerSettingDlg>(), Peer::Direct,
         {EdgeOf<DnsServerRecord>("no servers", kTableDnsServers,
                                  [](DnsServerRecord& r) {
                                      Address(r.first, 0, 0, 0, 0);
                                      Address(r.second, 0, 0, 0, 0);
                                      Address(r.third, 0, 0, 0, 0);
                                  }),
          EdgeOf<DnsServerRecord>("the broadcast, a host and a group", kTableDnsServers,
                                  [](DnsServerRecord& r) {
                                      Address(r.first, 255, 255, 255, 255);
                                      Address(r.second, 1, 2, 3, 4);
                                      Address(r.third, 224, 0, 0, 1);
                                  })},
         {}},
        {"ne/NeTimeServerSettingDlg.cpp", "CNeTimeServerSettingDlg", "time servers", IDD_NE_TIME_SERVER_SETTING,
         ui::IDOK, modify, Make<CNeTimeServerSettingDlg>(), Peer::Direct,
         {EdgeOf<TimeServerRecord>("a protocol the list names not, a period of 0", kTableTimeServers,
                                   [](TimeServerRecord& r) {
                                       r.protocol = 2;
                                       r.updatePeriod = 0;
                                   }),
          EdgeOf<TimeServerRecord>("one past a day, names as long as they go", kTableTimeServers,
                                   [](TimeServerRecord& r) {
                                       r.protocol = 1;
                                       r.updatePeriod = 1441;
                                       for (auto& name : r.serverName) {
                                           std::memset(name, 'n', sizeof name - 1);
                                           name[sizeof name - 1] = '\0';
                                       }
                                   }),
          EdgeOf<TimeServerRecord>("the largest period", kTableTimeServers,
                                   [](TimeServerRecord& r) { r.updatePeriod = 99999; })},
         {}},
        // Adjust Time sends the protocol the status read.
        {"ne/NeTimeServerStatusDlg.cpp", "CNeTimeServerStatusDlg", "time server status, Adjust Time",
         IDD_NE_TIME_SERVER_STATUS, IDC_ADJUST_TIME, show, Make<CNeTimeServerStatusDlg>(), Peer::Direct,
         kAsTheSampleHoldsIt, {}},
        {"ne/NeFirmwareBootPartitionDlg.cpp", "CNeFirmwareBootPartitionDlg", "boot partition", IDD_NE_BOOT_PARTITION,
         ui::IDOK, modify, Make<CNeFirmwareBootPartitionDlg>(), Peer::Both,
         {EdgeOf<BootDeviceRecord>("partition 0", kTableBootDevice, [](BootDeviceRecord& r) { r.bootPartition = 0; }),
          EdgeOf<BootDeviceRecord>("partition 3, which no entry names", kTableBootDevice,
                                   [](BootDeviceRecord& r) { r.bootPartition = 3; })},
         {}},
        // Set sends the NE's clock as the dialog runs it on, with its zone.
        {"ne/NeSystemTimeDlg.cpp", "CNeSystemTimeDlg", "system time", IDD_NE_SYSTEM_TIME, IDC_MODIFY, modify,
         Make<CNeSystemTimeDlg>(), Peer::Both,
         {EdgeOf<NeTimeRecord>(
              "a zone beyond what may be typed", kTableNeClock, [](NeTimeRecord& r) { r.timeZone = 99; }, Peer::Direct),
          EdgeOf<NeTimeRecord>(
              "a zone below it", kTableNeClock, [](NeTimeRecord& r) { r.timeZone = -99; }, Peer::Direct),
          {"the server's clock, which carries no zone", "", nullptr, Peer::Server}},
         {{"the NE's clock, run on from what was read", "ent.2.1.2.1"}}},
        {"ne/CascadedManagementDlgs.cpp", "CCascadedManagementDlg", "cascaded management", IDD_CASCADED_MANAGEMENT,
         ui::IDOK, modify, Make<CCascadedManagementDlg>(), Peer::Direct,
         {EdgeOf<CascadedManagementRecord>("a root with a mask no prefix shows", kTableCascade,
                                           [](CascadedManagementRecord& r) {
                                               r.adminState = 0;
                                               r.role = 1;
                                               Address(r.rootAddress, 10, 0, 0, 1);
                                               Address(r.subnetMask, 255, 0, 255, 0);
                                           }),
          EdgeOf<CascadedManagementRecord>("a state and a role no button names", kTableCascade,
                                           [](CascadedManagementRecord& r) {
                                               r.adminState = 7;
                                               r.role = 9;
                                               Address(r.rootAddress, 0, 0, 0, 0);
                                           })},
         {}},
        {"ne/NeDlg.cpp", "CNeDlg CNeMib2SystemPage", "NE", IDD_NE, ui::IDOK, modify, Make<CNeDlg>(), Peer::Both,
         kAsTheSampleHoldsIt, {}},
        // A new NE is typed whole: OK with nothing typed adds none.
        {"ne/NeDlg.cpp", "CNeDlg", "NE, added with nothing typed", IDD_NE, ui::IDOK, add, Make<CNeDlg>(), Peer::Both,
         kAsTheSampleHoldsIt, {}},
        {"ne/NeSwitchSettingDlgs.cpp", "CPacketFilterDlg", "packet filter", IDD_PACKET_FILTER, ui::IDOK, modify,
         Make<CPacketFilterDlg>(), Peer::Direct, SettingAt(kTablePacketFilter, {0, 3, kLargest}), {}},
        {"ne/NeSwitchSettingDlgs.cpp", "CMacAgingDlg", "MAC aging", IDD_MAC_AGING, ui::IDOK, modify,
         Make<CMacAgingDlg>(), Peer::Both,
         {EdgeOf<MacAgingRecord>("on, a time below the range", kTableMacAging,
                                 [](MacAgingRecord& r) {
                                     r.enabled = 1;
                                     r.agingTime = 9;
                                 }),
          EdgeOf<MacAgingRecord>(
              "a state of 7, the largest time", kTableMacAging,
              [](MacAgingRecord& r) {
                  r.enabled = 7;
                  r.agingTime = kLargest;
              },
              Peer::Direct),
          EdgeOf<MacAgingRecord>(
              "off, the largest time the server's text carries", kTableMacAging,
              [](MacAgingRecord& r) {
                  r.enabled = 0;
                  r.agingTime = 9999999;
              },
              Peer::Server),
          EdgeOf<MacAgingRecord>("off, a time of 0", kTableMacAging,
                                 [](MacAgingRecord& r) {
                                     r.enabled = 0;
                                     r.agingTime = 0;
                                 })},
         {}},
        {"ne/NeSwitchSettingDlgs.cpp", "CRedundancyControlDlg", "redundancy", IDD_REDUNDANCY_CONTROL, ui::IDOK, modify,
         Make<CRedundancyControlDlg>(), Peer::Direct,
         {EdgeOf<RedundancyRecord>("on, a period above the range", kTableRedundancy,
                                   [](RedundancyRecord& r) {
                                       r.enabled = 1;
                                       r.period = 3601;
                                   }),
          EdgeOf<RedundancyRecord>("off, a period of 0", kTableRedundancy,
                                   [](RedundancyRecord& r) {
                                       r.enabled = 2;
                                       r.period = 0;
                                   })},
         {}},
        // Sync Now is a command: the switch-over the Part composes, nothing read.
        {"ne/NeSwitchSettingDlgs.cpp", "CRedundancyControlDlg", "redundancy, Sync Now", IDD_REDUNDANCY_CONTROL,
         IDC_SYNC_NOW, modify, Make<CRedundancyControlDlg>(), Peer::Direct, kAsTheSampleHoldsIt,
         {{"the switch-over command", "ent.2.1.16.4.3"}}},
        {"ne/NeSecuredHostDlgs.cpp", "CNeSecuredHostListDlg CNeSecuredHostDlg", "secured-host range, from its list",
         IDD_NE_SECURED_HOST_LIST, ui::IDOK, modify, Make<CNeSecuredHostListDlg>(), Peer::Direct,
         {{"services no box names", "", securedHostServices(0x03)},
          {"every service bit", "", securedHostServices(kLargest)}},
         {}, ThroughRow(IDC_LIST, 0, IDC_MODIFY, IDD_NE_SECURED_HOST)},
        {"ne/NeSwitchSettingDlgs.cpp", "CNeSecuredHostListDlg CSecuredHostSettingDlg",
         "secured-host checks, from their list", IDD_NE_SECURED_HOST_LIST, ui::IDOK, modify,
         Make<CNeSecuredHostListDlg>(), Peer::Direct, SettingAt(kTableSecuredHostSwitch, {0, 7, kLargest}), {},
         ThroughRow(IDC_LIST, -1, IDC_SECURED_HOST_CHANGE_STATE, IDD_SECURED_HOST_SETTING)},
        // Format is a command whose device the dialog starts on.
        {"ne/NeSwitchSettingDlgs.cpp", "CNeFileSystemFormatDlg", "file-system format", IDD_NE_FILE_SYSTEM_FORMAT,
         ui::IDOK, modify, Make<CNeFileSystemFormatDlg>(), Peer::Direct, kAsTheSampleHoldsIt,
         {{"the format of the device the dialog starts on", "ent.2.1.24"}}},
        // Delete takes the file from a row chosen: none is.
        {"ne/NeFileSystemListDlg.cpp", "CNeFileSystemListDlg", "NE files, Delete with no row chosen",
         IDD_NE_FILE_SYSTEM_LIST, IDC_DELETE, modify, Make<CNeFileSystemListDlg>(), Peer::Direct, kAsTheSampleHoldsIt,
         {}},
        {"ne/NeConfigurationBackupDlgs.cpp", "CNeConfigurationBackupFileListDlg", "NE backups, Delete with none chosen",
         IDD_NE_CONFIG_BACKUP_FILES, IDC_DELETE, show, Make<CNeConfigurationBackupFileListDlg>(), Peer::Server,
         kAsTheSampleHoldsIt, {}},
        {"ne/NeConfigurationBackupDlgs.cpp", "CNeConfigurationBackupFileListDlg",
         "NE backups, Restore with none chosen", IDD_NE_CONFIG_BACKUP_FILES, IDC_RESTORE, show,
         Make<CNeConfigurationBackupFileListDlg>(), Peer::Server, kAsTheSampleHoldsIt, {}},
        // A backup's name is typed: nothing typed, nothing goes.
        {"ne/NeConfigurationBackupDlgs.cpp", "CNeConfigurationBackupDlg", "a new NE backup, nothing typed",
         IDD_NE_CONFIG_BACKUP, ui::IDOK, add, Make<CNeConfigurationBackupDlg>(), Peer::Server, kAsTheSampleHoldsIt,
         {}},
        {"ne/NeSnmpCommunityListDlg.cpp", "CNeSnmpCommunityListDlg", "SNMP communities, Delete with none chosen",
         IDD_NE_SNMP_COMMUNITY_LIST, IDC_DELETE, modify, Make<CNeSnmpCommunityListDlg>(), Peer::Both,
         kAsTheSampleHoldsIt, {}},
        {"ne/NeSnmpCommunitySettingDlg.cpp", "CNeSnmpCommunityListDlg CNeSnmpCommunitySettingDlg",
         "SNMP community, from its list", IDD_NE_SNMP_COMMUNITY_LIST, IDC_MODIFY, modify,
         Make<CNeSnmpCommunityListDlg>(), Peer::Both,
         {{"a permission no entry names", "",
           [](test::EdgePeer& peer) {
               peer.Change<NeSnmpCommunityRecord>(
                   kTableCommunities, std::uint8_t{0}, [](const NeSnmpCommunityRecord&) { return true; },
                   [](NeSnmpCommunityRecord& r) { r.permission = 7; });
           },
           Peer::Direct}},
         {}, ThroughRow(IDC_LIST, 0, IDC_MODIFY, IDD_NE_SNMP_COMMUNITY_SETTING)},
        // A new community starts as the one new NEs get, read-only.
        {"ne/NeSnmpCommunitySettingDlg.cpp", "CNeSnmpCommunityListDlg CNeSnmpCommunitySettingDlg",
         "SNMP community, added from its list", IDD_NE_SNMP_COMMUNITY_LIST, IDC_ADD, add,
         Make<CNeSnmpCommunityListDlg>(), Peer::Both, kAsTheSampleHoldsIt,
         {{"the community new NEs get, read-only, which a new one starts as", "ent.2.1.7.1.1", "table 111 "}},
         ThroughRow(IDC_LIST, -1, IDC_ADD, IDD_NE_SNMP_COMMUNITY_SETTING)},
        {"ne/NeUserAccountDlgs.cpp", "CNeUserAccountListDlg", "NE accounts, Delete with none chosen",
         IDD_NE_USER_ACCOUNT_LIST, IDC_DELETE, modify, Make<CNeUserAccountListDlg>(), Peer::Both,
         kAsTheSampleHoldsIt, {}},
        // The password is typed again: nothing typed, nothing goes.
        {"ne/NeUserAccountDlgs.cpp", "CNeUserAccountListDlg CNeUserAccountSettingDlg", "NE account, from its list",
         IDD_NE_USER_ACCOUNT_LIST, IDC_MODIFY, modify, Make<CNeUserAccountListDlg>(), Peer::Both,
         kAsTheSampleHoldsIt, {}, ThroughRow(IDC_LIST, 0, IDC_MODIFY, IDD_NE_USER_ACCOUNT_SETTING)},
        {"ne/NeUserAccountDlgs.cpp", "CNeUserAccountListDlg CNeUserAccountSettingDlg",
         "NE account, added with nothing typed", IDD_NE_USER_ACCOUNT_LIST, IDC_ADD, add,
         Make<CNeUserAccountListDlg>(), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughRow(IDC_LIST, -1, IDC_ADD, IDD_NE_USER_ACCOUNT_SETTING)},
        {"ne/NeSnmpManagerIpAddressListDlg.cpp", "CNeSnmpManagerIpAddressListDlg",
         "SNMP trap managers, Delete with none chosen", IDD_NE_SNMP_MANAGER_LIST, IDC_DELETE, modify,
         Make<CNeSnmpManagerIpAddressListDlg>(), Peer::Both, kAsTheSampleHoldsIt, {}},
        // A trap manager is typed whole: OK with nothing typed sends nothing.
        {"ne/NeSnmpManagerSettingDlg.cpp", "CNeSnmpManagerSettingDlg", "SNMP trap manager, nothing typed",
         IDD_NE_SNMP_MANAGER_SETTING, ui::IDOK, add, Make<CNeSnmpManagerSettingDlg>(), Peer::Both,
         kAsTheSampleHoldsIt, {}},
        {"ne/CascadedManagementDlgs.cpp", "CRemoteNeListDlg", "remote NEs, Delete with none chosen", IDD_REMOTE_NE_LIST,
         IDC_DELETE, modify, Make<CRemoteNeListDlg>(), Peer::Direct, kAsTheSampleHoldsIt, {}},
        {"ne/CascadedManagementDlgs.cpp", "CRemoteNeListDlg CRemoteNeSettingDlg", "remote NE, from its list",
         IDD_REMOTE_NE_LIST, IDC_MODIFY, modify, Make<CRemoteNeListDlg>(), Peer::Direct,
         {{"disabled, a note longer than the edit takes", "",
           [](test::EdgePeer& peer) {
               peer.Change<RemoteNeRecord>(
                   kTableRemoteNes, std::uint8_t{0}, [](const RemoteNeRecord&) { return true; },
                   [](RemoteNeRecord& r) {
                       r.adminState = 2;
                       std::memset(r.note, 'n', sizeof r.note - 1);
                       r.note[sizeof r.note - 1] = '\0';
                   });
           }}},
         {}, ThroughRow(IDC_LIST, 0, IDC_MODIFY, IDD_REMOTE_NE_SETTING)},
        {"ne/CascadedManagementDlgs.cpp", "CRemoteNeListDlg CRemoteNeSettingDlg", "remote NE, added, nothing typed",
         IDD_REMOTE_NE_LIST, IDC_ADD, add, Make<CRemoteNeListDlg>(), Peer::Direct, kAsTheSampleHoldsIt, {},
         ThroughRow(IDC_LIST, -1, IDC_ADD, IDD_REMOTE_NE_SETTING)},
        // The command line sends what is typed, and nothing untyped.
        {"ne/CommandDlg.cpp", "CCommandDlg", "command line, Send with nothing typed", IDD_COMMAND, IDC_COMMAND_SEND,
         show, [] { return std::make_unique<CCommandDlg>(); }, Peer::Both, kAsTheSampleHoldsIt, {}},
        // The NE list shows the NEs the client keeps: Delete with none chosen sends nothing.
        {"ne/NeListDlg.cpp", "CNeListDlg", "NE list, Delete with no NE chosen", IDD_NE_LIST, IDC_DELETE, modify,
         [] { return std::make_unique<CNeListDlg>(); }, Peer::Both, kAsTheSampleHoldsIt, {}},
        // Burn goes to the cards checked: none is.
        {"ne/NeShdslFirmwareUpgradeDlg.cpp", "CNeShdslFirmwareUpgradeDlg", "SHDSL firmware, Burn with none checked",
         IDD_NE_SHDSL_FIRMWARE_UPGRADE, IDC_BURN, modify, Make<CNeShdslFirmwareUpgradeDlg>(), Peer::Direct,
         kAsTheSampleHoldsIt, {}},
        {"ne/NeConfigurationBackupRestoreDlg.cpp", "CNeConfigurationBackupRestoreDlg",
         "configuration backup, nothing typed", IDD_NE_CONFIG_BACKUP_RESTORE, IDC_ADD, modify,
         Make<CNeConfigurationBackupRestoreDlg>(), Peer::Both, kAsTheSampleHoldsIt, {}},
        {"ne/NeFirmwareUpgradeDlg.cpp", "CNeFirmwareUpgradeDlg", "firmware upgrade, Start with nothing typed",
         IDD_NE_FIRMWARE_UPGRADE, IDC_UPGRADE, modify, Make<CNeFirmwareUpgradeDlg>(), Peer::Both,
         kAsTheSampleHoldsIt, {}},
        {"ne/NeAutoDiscoveryDlgs.cpp", "CNeAutoDiscoveryDlg", "discovery ranges, Restart with none chosen",
         IDD_NE_AUTO_DISCOVERY, IDC_DISCOVERY_RESTART, modify, [] { return std::make_unique<CNeAutoDiscoveryDlg>(); },
         Peer::Server, kAsTheSampleHoldsIt, {}},
    };
}

// The dialog files whose contract writes and that have no row yet: each
// still writes only through the base, which waits for what its contract
// says the values come from, but no case here shows it against a failing
// peer. A file leaves this list when it gets its row.
const std::set<std::string> kWithoutRowYet = {};

// The files whose failed-read case stands outside the tables: the rights
// editor whose rights were not read (tests/server/UserAdminDialogsTest.cpp).
const std::set<std::string> kRowsElsewhere = {"server/users/UserAccessControlListDlg.cpp"};

// A new dialog that writes cannot skip the table: its file has a row, or
// stands on the list of those without one.
TEST(ReadThenWriteTable, EveryDialogWhoseContractWritesHasARowOrIsListedWithoutOne)
{
    std::set<std::string> covered = test::FilesWithARow();
    covered.insert(kRowsElsewhere.begin(), kRowsElsewhere.end());
    const std::set<std::string> writing = FilesWhoseContractWrites();
    ASSERT_FALSE(writing.empty());
    for (const std::string& file : writing)
        EXPECT_TRUE(covered.count(file) != 0 || kWithoutRowYet.count(file) != 0)
            << file << " declares a contract that writes and has no row in the read-then-write table";
    for (const std::string& file : kWithoutRowYet) {
        EXPECT_EQ(covered.count(file), 0u) << file << " has a row: take it off the list of those without one";
        EXPECT_EQ(writing.count(file), 1u) << file << " writes through no contract any more";
    }
}

// Every window class that writes has a round-trip row, found in the code
// rather than listed: a new one fails here until it has its row. (The modes
// each row serves are held to the class's contract and code where its
// folder's table runs.)
TEST(ReadThenWriteTable, EveryWindowClassThatWritesHasARoundTripRow)
{
    const std::map<std::string, test::WritingClass>& writing = test::WritingWindowClasses();
    ASSERT_FALSE(writing.empty());
    const std::set<std::string> covered = test::ClassesWithARoundTripRow();
    std::string missing;
    for (const auto& [name, c] : writing)
        if (covered.count(name) == 0)
            missing += "\n  " + name + " (" + c.file + ")";
    EXPECT_EQ(missing, "") << "window classes that write and have no round-trip row";
}

TEST_F(ReadThenWrite, AFailedReadLeavesTheWriteGreyedOrRefusedAndSendsNothing)
{
    ExpectNoWriteAfterAFailedRead(NeWritingDialogs());
}

TEST_F(ReadThenWrite, AFailedServerReadLeavesTheWriteGreyedOrRefusedAndSendsNothing)
{
    ExpectNoWriteAfterAFailedRead(NeWritingDialogs(), Peer::Server);
}

TEST_F(ReadThenWrite, AnUntouchedWriteLeavesTheNeAsItWas)
{
    ExpectUntouchedRoundTrip(NeRoundTripRows());
}

TEST_F(ReadThenWrite, AnUntouchedWriteLeavesTheServerAsItWas)
{
    ExpectUntouchedRoundTrip(NeRoundTripRows(), Peer::Server);
}

// A reply that lacks the record the dialog edits is no read of it: the
// simulated NE holds no output 10407, and its answer of the outputs it has
// leaves OK greyed; pressed anyway, nothing is written and no box says the
// NE refused a record made of the form's defaults.
TEST_F(ReadThenWrite, AReplyWithoutTheEditedRecordIsAFailedRead)
{
    LogInDirect();
    bool okEnabled = true;
    std::string hint;
    router.On(IDD_NE_ALARM_OUTPUT_SETTING, [&](ui::Dialog& d) {
        okEnabled = dynamic_cast<CKDialog&>(d).IsControlEnabled(ui::IDOK) != 0;
        d.SendCommand(ui::IDOK);
        test::Pump(50);
        hint = dynamic_cast<CKDialog&>(d).GetHintText();
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    std::unique_ptr<CKDialog> dlg = Make<CNeAlarmOutputSettingDlg>(kAlarmOutputNotOnTheNe)();
    EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL);
    EXPECT_EQ(router.Pending(IDD_NE_ALARM_OUTPUT_SETTING), 0u) << "the dialog did not open";
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(hint, ui::LoadString(IDS_ERR_NOT_READ));
    EXPECT_TRUE(router.messages.empty()) << testing::PrintToString(router.messages);
    std::vector<NeAlarmOutputRecord> outputs;
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableAlarmOutputs, NeAlarmOutputRecord{}, outputs,
                          {.neId = kDirectNe}),
              0);
    EXPECT_TRUE(std::none_of(outputs.begin(), outputs.end(), [](const NeAlarmOutputRecord& r) {
        return r.outputNumber == kAlarmOutputNotOnTheNe;
    }));
}

// The secured-host list could not read the checks' switch: Change State
// opens with nothing read, and its OK switches nothing off.
TEST_F(ReadThenWrite, ASettingOpenedFromAListThatCouldNotReadItWritesNothing)
{
    FaultyNeAfterLogOn();
    agent.SetFault(FaultyAgent::Fault::Refuses);
    bool okEnabled = true, opened = false;
    router.On(IDD_NE_SECURED_HOST_LIST, [&](ui::Dialog& list) {
        router.On(IDD_SECURED_HOST_SETTING, [&](ui::Dialog& d) {
            opened = true;
            okEnabled = dynamic_cast<CKDialog&>(d).IsControlEnabled(ui::IDOK) != 0;
            (void)ui::test::Click(d, IDC_SETTING_DISABLE);
            d.SendCommand(ui::IDOK);
            test::Pump(50);
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        list.SendCommand(IDC_SECURED_HOST_CHANGE_STATE);
        test::Pump(50);
        list.EndDialog(ui::IDCANCEL);
    });
    CNeSecuredHostListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    (void)dlg.DoModal();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(agent.Requests(FaultyAgent::kSetRequest), 0u) << "a set reached the NE";
}

TEST_F(ReadThenWrite, ATabPageWhoseReadFailedWritesNothing)
{
    struct Page {
        const char* file;
        const char* what;
        int templateId;
        std::function<std::unique_ptr<CKTabDialog>()> make;
        std::function<CKDialog&(CKTabDialog&)> page;
        bool okEnabled; // what the page's contract leaves of the dialog's OK
    };
    const Page pages[] = {
        // In direct control the NE's MIB-2 group is all the dialog writes:
        // OK waits for the page's read.
        {"ne/NeMib2SystemPage.cpp", "NE, MIB-2 system page", IDD_NE,
         [] {
             auto dlg = std::make_unique<CNeDlg>();
             dlg->SetAccessMode(kAccessModify);
             return dlg;
         },
         [](CKTabDialog& d) -> CKDialog& { return static_cast<CNeDlg&>(d).Mib2SystemPage(); }, false},
    };
    FaultyNeAfterLogOn();
    for (FaultyAgent::Fault fault : {FaultyAgent::Fault::Refuses, FaultyAgent::Fault::Silent}) {
        SCOPED_TRACE(fault == FaultyAgent::Fault::Refuses ? "read refused" : "read timed out");
        agent.SetFault(fault);
        for (const Page& c : pages) {
            SCOPED_TRACE(c.what);
            bool okEnabled = true, pageRead = true;
            std::size_t readRequests = 0;
            std::unique_ptr<CKTabDialog> dlg = c.make();
            router.On(c.templateId, [&](ui::Dialog& d) {
                okEnabled = dlg->IsControlEnabled(ui::IDOK) != 0;
                pageRead = c.page(*dlg).ReadSucceeded();
                readRequests = agent.Requests();
                // However OK is reached while the button stands disabled.
                d.SendCommand(ui::IDOK);
                test::Pump(50);
                if (!d.IsEnded())
                    d.EndDialog(ui::IDCANCEL);
            });
            dlg->SetNeEntity(static_cast<int>(ReadThenWrite::kNe));
            (void)dlg->DoModal();
            EXPECT_EQ(router.Pending(c.templateId), 0u) << "the dialog did not open";
            EXPECT_GT(readRequests, 0u) << "the dialog asked the NE";
            EXPECT_FALSE(pageRead);
            EXPECT_EQ(okEnabled, c.okEnabled);
            EXPECT_EQ(agent.Requests(FaultyAgent::kSetRequest), 0u) << "a set reached the NE";
        }
    }
}

} // namespace
} // namespace ovram
