// The main frame's commands as a whole, in the running client of each mode:
// every command that opens a dialog constructs the class its row below
// names for that mode and hands it what its rule takes from the
// selection; every number of the table has exactly one handler; the
// commands that act by themselves are served.
//
// The rows below are written out by hand, not taken from the program's
// table: a row of the program's that says otherwise fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/KTabDialog.h"
#include "kit/ServedInMode.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "res/ids/Boards.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Shell.h"
#include "res/ids/ShellMenuIds.h"
#include "res/ids/TrunkLinks.h"
#include "tests/main/CommandFixture.h"

namespace ovram {
namespace {

// What a handler takes from the selection (combinable).
enum Rule : unsigned {
    kNothing = 0,
    kE = 1u << 0,       // the NE and the current entity, or the NE itself
    kN = 1u << 1,       // the NE itself
    kEAsIs = 1u << 2,   // the NE and the current entity unchanged (0 when none)
    kL = 1u << 3,       // the current location, or the user's scope
    kU = 1u << 4,       // the current user
    kM2 = 1u << 5,      // modify
    kM4 = 1u << 6,      // add
    kLocAsIs = 1u << 7, // the current location as it is, no parent
    kParent = 1u << 8,  // a new location under the current one (or the scope)
    kP = 1u << 9,       // port dispatch, with E
    kIgmp = 1u << 10,   // IGMP mode asked first, then E
    kHealthyN = 1u << 11, // N only for a healthy NE
    kShow = 1u << 12,     // the access mode left at show
    kPortOnly = 1u << 13, // nothing unless a port is selected, then E
};

struct Row {
    int command;
    unsigned rules;
    const char* server;
    const char* direct = nullptr; // when the class differs in direct control
    int mode = -1;                // port-selection mode, kind or template flag
    int family = -1;              // the profile family
};

constexpr const char* kPortSelection = "CXdslPortSelectionDlg";

// clang-format off
const Row kTable[] = {
    {1063,  kN,              "CCommandDlg"},
    {33001, kE,              "CNeConfigurationBackupFileListDlg", "CNeConfigurationBackupRestoreDlg"},
    {33002, kNothing,        "CDatabaseBackupFileListDlg"},
    {33016, kM2 | kLocAsIs,  "CLocationDlg"},
    {33017, kM2 | kN,        "CNeDlg"},
    {33018, kM2 | kU,        "CUserDataSettingDlg"},
    {33021, kE,              "CInventoryManagementDlg"},
    {33022, kE,              "CXdslVcVlanListDlg"},
    {33029, kE,              "CActiveAlarmEventDlg"},
    {33030, kL | kHealthyN,  "CAlarmEventCriteriaDlg", nullptr, 1},
    {33031, kEAsIs,          "CAlarmDefinitionListDlg", nullptr, 0},
    {33032, kE,              "CNeAlarmInputListDlg"},
    // The kind matters to the criteria dialog only.
    {33034, kE,              "CAlarmEventCriteriaDlg", "CNeAlarmEventLogDlg"},
    {33035, kL | kN,         "CAlarmEventCriteriaDlg", nullptr, 0},
    {33036, kE,              "CHistoryAlarmStatisticsCriteriaDlg"},
    {33040, kE,              "CAlarmNotificationTriggerListDlg"},
    {33043, kL | kN,         "CNeFirmwareUpgradeDlg", "CNeFirmwareUpgradeBackupDlg"},
    {33046, kL,              "CLocationListDlg"},
    {33047, kL,              "CNeListDlg"},
    {33048, kL,              "CUserListDlg"},
    {33052, kE,              "CXdslIpoaNextHopListDlg"},
    {33061, kM4 | kParent,   "CLocationDlg"},
    {33062, kM4 | kL,        "CNeDlg"},
    {33063, kM4 | kL,        "CUserDataSettingDlg"},
    {33066, kNothing,        "CNeAutoDiscoveryDlg"},
    {33069, kE | kM2,        "CIgmpSnoopingSettingDlg"},
    {33070, kL,              "CNeListDlg"},
    {33071, kE,              "CMacAgingDlg"},
    {33072, kNothing,        "CClientOptionsDlg"},
    {33073, kN,              "CPingNeFromClientDlg"},
    {33074, kE,              "CTrunkPortPmDlg"},
    {33075, kP,              "CAdslCurrentPmDlg", nullptr, 1},
    {33076, kE,              "CXdslLongTermPmListDlg"},
    {33077, kP,              "CAdslHistoryPmDlg", nullptr, 2},
    {33079, kN,              "CProfileListDlg", nullptr, 0, 0},
    {33080, kN,              "CProfileListDlg", nullptr, 0, 1},
    {33082, kN | kShow,      "CNeDlg"},
    {33091, kN,              "CNeSnmpManagerIpAddressListDlg"},
    {33094, kL,              "CLocationListDlg"},
    {33095, kE,              "CSubscriberSelectionDlg"},
    {33097, kNothing,        "CServerManagementDlg"},
    {33098, kNothing,        "CServerSystemDateTimeDlg"},
    {33099, kE,              "CConfigurationVerificationDlg"},
    {33102, kN,              "CNeSystemTimeDlg"},
    {33104, kN,              "CCheckNeSnmpConnectionDlg"},
    {33109, kNothing,        "CUserAccessControlListDlg"},
    {33110, kL,              "CUserListDlg"},
    {33111, kE | kU,         "CUserOperationLogCriteriaDlg"},
    {33112, kNothing,        "CUserOnlineListDlg"},
    {33114, kP,              "CXdslBitsAllocationDlg", nullptr, 4},
    {33115, kE,              "CXdslFastProvisionDlg"},
    {33116, kE,              "CFdbEntryListDlg"},
    {33117, kIgmp,           "CMulticastChannelStatusListDlg"},
    {33118, kIgmp,           "CMulticastGroupMembershipListDlg"},
    {33119, kP,              "CXdslLoopDiagnosisDlg", nullptr, 6},
    {33120, kE,              "CXdslMulticastChannelListDlg"},
    {33121, kE,              "CXdslMulticastChannelFastProvisionDlg"},
    {33123, kP,              "CAdslCurrentRateStatusDlg", nullptr, 3},
    {33126, kE,              "CVlanMembershipListDlg"},
    {33129, kE,              "CAdslPortListDlg"},
    {33135, kLocAsIs,        "CLocationDlg"},
    {33136, kU,              "CUserDataSettingDlg"},
    {33141, kL | kN,         "CProfileListDlg", nullptr, 1, 0},
    {33142, kL | kEAsIs,     "CAlarmDefinitionListDlg", nullptr, 1},
    {33143, kL | kN,         "CSynchronizeNeProfilesDlg"},
    {33144, kN,              "CTracerouteNeFromClientDlg"},
    {33145, kN | kM2,        "CNeSnmpCommunityListDlg"},
    {33146, kP,              "CXdslLoopMonitoringDlg", nullptr, 5},
    {33147, kN,              "CPingNeFromServerDlg"},
    {33151, kE,              "CHardwareMonitoringListDlg"},
    {33153, kNothing,        "CServerSystemMonitoringDlg"},
    {33158, kE | kM2,        "CIgmpProxySettingDlg"},
    {33162, kE | kM2,        "CDhcpSettingDlg"},
    {33164, kE,              "CDhcpRelayServerListDlg"},
    {33165, kE,              "CXdslPortAgentIdListDlg"},
    {33166, kM2 | kE,        "CLinkAggregationSettingDlg"},
    {33167, kE,              "CBoardSettingListDlg"},
    {33168, kE,              "CLinkAggregationStatusDlg"},
    {33169, kE | kPortOnly,  "CTrunkPortDlg"},
    {33170, kE,              "CRstpStatusDlg"},
    {33171, kM2 | kE,        "CRstpTrunkPortDlg"},
    {33173, kE,              "CXdslAccessControlListDlg"},
    {33174, kN | kM2,        "CNeUserAccountListDlg"},
    {33175, kE,              "CUpstreamCosMappingDlg"},
    {33176, kL | kN,         "CNeFirmwareBootPartitionDlg"},
    {33177, kE | kM2,        "CIgmpSnoopingProxySettingDlg"},
    {33179, kE,              "CTrunkPortListDlg"},
    {33181, kL | kN,         "CProfileListDlg", nullptr, 1, 2},
    {33182, kN,              "CProfileListDlg", nullptr, 0, 2},
    {33183, kL | kN,         "CProfileListDlg", nullptr, 1, 1},
    {33185, kE,              "CShdslPortListDlg"},
    {33187, kP,              "CShdslCurrentRateStatusDlg", nullptr, 3},
    {33188, kP,              "CShdslCurrentPmDlg", nullptr, 1},
    {33189, kP,              "CShdslHistoryPmDlg", nullptr, 2},
    {33191, kN,              "CVlanMacLimitListDlg"},
    {33192, kN | kM2,        "CDhcpBroadcastControlDlg"},
    {33193, kN,              "CTrunkLinkAggregationDlg"},
    {33194, kP,              "CXdslSingleEndedLoopTestingDlg", nullptr, 7},
    {33195, kE | kM2,        "CPppoeSettingDlg"},
    {33196, kN,              "CNeDnsServerSettingDlg"},
    {33197, kN,              "CNeTimeServerStatusDlg"},
    {33198, kE,              "CRedundancyControlDlg"},
    {33199, kN,              "CNeSecuredHostListDlg"},
    {33200, kE,              "CPacketFilterDlg"},
    {33201, kE,              "CProtocolVlanListDlg"},
    {33202, kE,              "CHardwareMonitoringThresholdDlg"},
    {33205, kE,              "CXdslForwardingBroadcastVlansDlg"},
    {33209, kE,              "CXdslMacSpoofingStatusListDlg"},
    {33210, kL | kN,         "CNeFirmwareUpgradeDlg", "CNeShdslFirmwareUpgradeDlg"},
    {33212, kE,              "CSfpInformationStatusDlg"},
    {33213, kN,              "CManualVlanSettingDlg"},
    {33214, kN,              "CTrunkVlanListDlg"},
    {33215, kEAsIs,          "CCascadedManagementDlg"},
    {33216, kN,              "CRemoteNeListDlg"},
    {33218, kL | kN,         "CNeFileSystemFormatDlg"},
    {33219, kL | kN,         "CNeFileSystemListDlg"},
    {33222, kE,              "CDhcpSessionInfoListDlg"},
    {33223, kE,              "CPppoeSessionInfoListDlg"},
    {33224, kE,              "CXdslConfiguredFdbListDlg"},
    {33227, kE,              "CNeAlarmOutputListDlg"},
    {33228, kL | kN,         "CTelnetTimeoutSettingDlg"},
};
// clang-format on

// The commands that act by themselves: requests, toggles, help, the PDU
// log, the stop of a transaction and the two that do nothing.
const int kSelfActing[] = {1203,  32769, 32770, 32773, 33009, 33010, 33011, 33041, 33049,
                           33057, 33058, 33084, 33087, 33093, 33100, 33101, 33103, 33217};

// Commands that one mode cannot serve for anyone, greyed there with the
// reason as their tip: tables the server does not serve (its driver refuses
// them before sending), functions beyond the 63 letters (0 to 62) a
// server's role carries, and pinging from a server direct control lacks.
struct Unserved {
    int command;
    bool direct;
    const char* why;
};
const char* const kServerLacksTable = "Not in server mode: the server does not serve this table";
const char* const kBeyondRoleLetters = "Not in server mode: the server's roles carry no right to this function";
const Unserved kUnserved[] = {
    {33193, false, kServerLacksTable},  // Static Link Aggregation (table 713)
    {33200, false, kServerLacksTable},  // Packet Filter
    {33196, false, kServerLacksTable},  // DNS Servers (table 311)
    {33197, false, kServerLacksTable},  // Time Servers (312)
    {33213, false, kBeyondRoleLetters}, // Manual VLAN Setting (function 64)
    {33214, false, kBeyondRoleLetters}, // UGE VLAN Status (64)
    {33116, false, kBeyondRoleLetters}, // filtering database entries (71)
    {33224, false, kBeyondRoleLetters}, // Bridge Filtering Database (71)
    {33212, false, kBeyondRoleLetters}, // SFP Information (63)
    {33222, false, kBeyondRoleLetters}, // DHCP sessions (69)
    {33223, false, kBeyondRoleLetters}, // PPPoE sessions (70)
    {33158, false, kServerLacksTable},  // IGMP Proxy (table 494)
    {33187, false, kServerLacksTable},  // SHDSL Rate Status (809)
    {33191, false, kServerLacksTable},  // VLAN MAC limits (530)
    {33192, false, kServerLacksTable},  // DHCP Broadcast Control (505)
    {33194, false, kServerLacksTable},  // single-ended loop test (667)
    {33195, false, kServerLacksTable},  // PPPoE Setting (510)
    {33198, false, kServerLacksTable},  // Redundancy Control (314)
    {33201, false, kServerLacksTable},  // Protocol VLAN (540)
    {33202, false, kServerLacksTable},  // hardware monitoring thresholds (338)
    {33205, false, kServerLacksTable},  // forwarding broadcast VLANs (670)
    {33209, false, kServerLacksTable},  // MAC spoofing status (485)
    {33080, false, kServerLacksTable},  // SHDSL Profile (800, 804)
    {33183, false, kServerLacksTable},  // SHDSL Profile Template (150, 154)
    {33185, false, kServerLacksTable},  // SHDSL Port Setting (808)
    {33188, false, kServerLacksTable},  // SHDSL current PM (810)
    {33189, false, kServerLacksTable},  // SHDSL history PM (811)
    {33199, false, kServerLacksTable},  // Secured Hosts (319, 320)
    {33217, false, kServerLacksTable},  // configuration erase (347)
    {33115, false, "Not in server mode: the server does not serve the check this change must pass"}, // PVC check (413)
    {33215, false, kBeyondRoleLetters}, // Cascaded Management Setting (65)
    {33216, false, kBeyondRoleLetters}, // Cascaded Remote NE (66)
    {33218, false, kBeyondRoleLetters}, // File System Format (67)
    {33219, false, kBeyondRoleLetters}, // File System List (68)
    {33227, false, kBeyondRoleLetters}, // NE alarm outputs (72)
    {33228, false, kBeyondRoleLetters}, // Telnet Time-out (73)
    {33147, true, "Needs a server: not in direct control"}, // Ping NE from Server
};

std::vector<int> UnservedIn(bool direct)
{
    std::vector<int> numbers;
    for (const Unserved& u : kUnserved)
        if (u.direct == direct)
            numbers.push_back(u.command);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Every command the items of a menu and its popups give.
std::set<int> MenuCommands(const std::vector<ui::MenuItem>& items)
{
    std::set<int> commands;
    for (const ui::MenuItem& item : items) {
        if (item.IsPopup()) {
            const std::set<int> inner = MenuCommands(item.children);
            commands.insert(inner.begin(), inner.end());
        } else if (item.command != 0) {
            commands.insert(item.command);
        }
    }
    return commands;
}

// The numbers, every one of them.
std::string Numbers(const std::vector<int>& numbers)
{
    std::string text;
    for (int n : numbers)
        text += (text.empty() ? "" : " ") + std::to_string(n);
    return text;
}

struct Selection {
    const char* what;
    std::uint32_t location;
    int level; // of the entity selected (0: none)
    const char* user;
};

// The cases share one log-on for each way they log on (the order below
// keeps the changes to two): the commands construct their dialogs without
// running them.
class MainCommands : public test::SuiteClientFixture<test::PeerData::Kept, test::CommandFixture> {
protected:
    // What the row's rule gives with that selection of the NE.
    static test::Opened Expected(const Row& r, const Selection& s, std::uint32_t ne, std::uint32_t scope,
                                 bool direct)
    {
        test::Opened e;
        e.type = direct && r.direct != nullptr ? r.direct : r.server;
        e.mode = r.mode;
        e.family = r.family;
        const int current = IndexOf(ne, s.level);
        if ((r.rules & (kE | kP | kIgmp)) != 0) {
            e.ne = static_cast<int>(ne);
            e.entity = current != 0 ? current : 1;
        }
        if ((r.rules & (kN | kHealthyN)) != 0) {
            e.ne = static_cast<int>(ne);
            e.entity = 1;
        }
        if ((r.rules & kEAsIs) != 0) {
            e.ne = static_cast<int>(ne);
            e.entity = current;
        }
        if ((r.rules & kL) != 0)
            e.location = static_cast<int>(s.location != 0 ? s.location : scope);
        if ((r.rules & kLocAsIs) != 0) {
            e.location = static_cast<int>(s.location);
            e.parent = 0;
        }
        if ((r.rules & kParent) != 0) {
            e.parent = static_cast<int>(s.location != 0 ? s.location : scope);
            e.location = s.location != 0 ? 0 : static_cast<int>(scope);
        }
        if ((r.rules & kU) != 0)
            e.user = s.user;
        // Without M2 or M4 a dialog keeps the mode its class starts in.
        if ((r.rules & kM2) != 0)
            e.access = kAccessModify;
        if ((r.rules & kM4) != 0)
            e.access = kAccessAdd;
        if ((r.rules & kShow) != 0)
            e.access = kAccessShow;
        if ((r.rules & kP) != 0) {
            // A port opens its dialog; anything else the port selection in
            // the row's mode.
            if (s.level == kLevelPort)
                e.mode = -1;
            else
                e.type = kPortSelection;
        }
        return e;
    }

    void RunTable(std::uint32_t ne, std::uint32_t location, std::uint32_t scope, bool direct)
    {
        ASSERT_TRUE(Healthy(ne)) << "the NE of the table must be one whose alarms can be asked for";
        const Selection selections[] = {
            {"a location, a slot and a user", location, kLevelSlot, "viewer"},
            {"nothing but the NE", 0, kLevelNone, ""},
            {"a port", 0, kLevelPort, ""},
        };
        for (const Selection& s : selections) {
            SCOPED_TRACE(s.what);
            // The commands that opened nothing (greyed, or their handler
            // gave up), named all at once.
            std::vector<int> unserved;
            for (const Row& r : kTable) {
                Select(s.location, ne, s.level, 3, 1, s.user);
                const std::vector<test::Opened> got = Run(r.command);
                if ((r.rules & kPortOnly) != 0 && s.level != kLevelPort) {
                    EXPECT_TRUE(got.empty()) << r.command << " opened a dialog without a port";
                    EXPECT_TRUE(router.messages.empty()) << r.command << ": " << router.messages.front();
                    continue;
                }
                if (got.empty()) {
                    unserved.push_back(r.command);
                    continue;
                }
                SCOPED_TRACE(r.command);
                EXPECT_TRUE(handled);
                ASSERT_TRUE(OpenedOne(got));
                const test::Opened expected = Expected(r, s, ne, scope, direct);
                EXPECT_EQ(got[0].As(expected), expected);
                EXPECT_EQ(named.at(0), got[0].type) << "the class registered under the name is another";
                EXPECT_TRUE(router.messages.empty()) << router.messages.front();
            }
            std::sort(unserved.begin(), unserved.end());
            std::vector<int> rowsUnserved = UnservedIn(direct);
            std::erase_if(rowsUnserved, [](int command) { return FindCommandRow(command) == nullptr; });
            EXPECT_EQ(Numbers(unserved), Numbers(rowsUnserved)) << "commands that opened no dialog";
        }
    }
};

TEST_F(MainCommands, EveryRowOpensItsServerClassWithWhatItsRuleTakes)
{
    // The manager sees North region (1) and below: with no location
    // selected, the scope stands in. NE 1 stands in Central office A (2).
    LogOnServer("manager", "manager1");
    RunTable(1, 2, 1, false);
}

// A dialog that works on one port says "Internal error" of anything else:
// no command hands it an NE, a shelf or a card. Such a command either
// dispatches to the port selection or does nothing without a port.
TEST_F(MainCommands, NoCommandHandsADialogOfOnePortAnythingElse)
{
    LogOnServer();
    std::string faults;
    SetCommandDialogSeam([&faults](CKDialog& dialog, const CommandContext& context) {
        const DialogContract& contract = dialog.Contract();
        const bool needsPort = contract.portClass != 0 ||
                               (contract.needs == Needs::NePortUnlessAdding && dialog.GetAccessMode() != kAccessAdd);
        if (needsPort && dialog.GetEntity().Address().count != kLevelPort)
            faults += "\n" + std::to_string(context.command) + " " + test::ClassOf(dialog) + " given level " +
                      std::to_string(dialog.GetEntity().Address().count);
    });
    for (const int level : {kLevelNone, kLevelShelf, kLevelSlot})
        for (const CommandRow& row : CommandTable()) {
            Select(0, 1, level);
            router.messages.clear();
            (void)frame->SendCommand(row.command, ui::CMD_MENU);
            for (const std::string& shown : router.messages)
                faults += "\n" + std::to_string(row.command) + " at level " + std::to_string(level) + ": " + shown;
        }
    EXPECT_EQ(faults, "");
}

TEST_F(MainCommands, EachNumberHasExactlyOneHandlerInEitherMode)
{
    // No folder still registers a handler of its own for a number the
    // table opens a dialog for: the frame would have refused it.
    EXPECT_TRUE(Refused().empty()) << "handlers refused: " << Numbers(Refused());

    // The program's table holds the rows above and no other.
    std::set<int> mine;
    for (const Row& r : kTable)
        mine.insert(r.command);
    std::set<int> program;
    for (const CommandRow& r : CommandTable())
        program.insert(r.command);
    std::vector<int> extra, missing;
    std::set_difference(program.begin(), program.end(), mine.begin(), mine.end(), std::back_inserter(extra));
    std::set_difference(mine.begin(), mine.end(), program.begin(), program.end(), std::back_inserter(missing));
    EXPECT_EQ(extra, std::vector<int>{}) << "rows of dialogs the table below does not open";
    EXPECT_EQ(missing, std::vector<int>{}) << "dialog commands without a row";
    for (int command : kSelfActing)
        EXPECT_EQ(FindCommandRow(command), nullptr) << command << " acts by itself, it opens no dialog";

    const auto servedIn = [this](bool direct) {
        SCOPED_TRACE(direct ? "direct control" : "server mode");
        std::vector<int> greyed;
        for (const Row& r : kTable)
            if (!frame->IsCommandAvailable(r.command))
                greyed.push_back(r.command);
        for (int command : kSelfActing)
            if (!frame->IsCommandAvailable(command))
                greyed.push_back(command);
        std::sort(greyed.begin(), greyed.end());
        EXPECT_EQ(Numbers(greyed), Numbers(UnservedIn(direct))) << "greyed";
        // Each says why where the menus offer it, and a key reaching it
        // opens nothing.
        ui::Menu menu = ui::Menu::Load(frame->GetMainMenuId());
        const std::set<int> offered = MenuCommands(menu.Items());
        frame->GreyUnavailable(menu);
        int said = 0;
        for (const Unserved& u : kUnserved) {
            if (u.direct != direct)
                continue;
            SCOPED_TRACE(u.command);
            if (offered.contains(u.command)) {
                EXPECT_FALSE(menu.IsItemEnabled(u.command));
                EXPECT_EQ(menu.GetItemTip(u.command), u.why);
                ++said;
            }
            EXPECT_TRUE(Run(u.command).empty());
        }
        EXPECT_GT(said, 0) << "the main menu offers none of them";
    };
    LogOnServer();
    Select(2, 1, kLevelNone);
    servedIn(false);
    app.reset();
    LogOnDirect();
    Select(0, kDirectNe, kLevelNone);
    servedIn(true);
}

// What a person met in server mode ending in "failed to parse EMS message",
// though nothing had been sent: the server's catalogue lacks the table, and
// the client knows it before sending. Each command, or the OK that would
// send the table, is greyed with the reason as its tip; an OK reached all
// the same says that the server does not serve it.
TEST_F(MainCommands, WhatTheServerCannotServeIsGreyedWithTheReasonAndNeverEndsInAParseFailure)
{
    SetCommandDialogSeam({}); // the dialogs run, as for a person
    LogOnServer();
    const std::string checkWhy = "Not in server mode: the server does not serve the check this change must pass";
    const std::string portModeWhy =
        "Not in server mode: enabling needs uplink port 2's mode, which the server does not serve";
    // What the person met: whether the command or the OK was offered, and
    // its tip.
    struct Met {
        bool offered = true;
        std::string tip;
    };
    // Opens the dialog, waits for its read, holds what the case reaches.
    const auto atFirstShow = [](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dynamic_cast<CKDialog&>(d)));
        test::Pump(50);
    };
    const auto okOf = [](ui::Dialog& d, Met& met) {
        met.offered = d.GetDlgItem(ui::IDOK)->IsEnabled();
        met.tip = d.GetDlgItem(ui::IDOK)->GetToolTip();
        // However OK is reached while it stands greyed.
        d.SendCommand(ui::IDOK);
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    };
    struct Case {
        const char* what;
        std::string tip;
        std::function<Met()> meet;
    };
    const auto commandItself = [this](int command) {
        return [this, command] {
            Met met;
            met.offered = frame->IsCommandAvailable(command);
            ui::Menu menu = ui::Menu::Load(frame->GetMainMenuId());
            frame->GreyUnavailable(menu);
            met.tip = menu.GetItemTip(command);
            (void)Run(command);
            return met;
        };
    };
    const Case cases[] = {
        {"DNS Servers", kServerLacksTable, commandItself(33196)},
        {"Time Servers", kServerLacksTable, commandItself(33197)},
        {"VLAN MAC limits", kServerLacksTable, commandItself(33191)},
        {"PPPoE Setting", kServerLacksTable, commandItself(33195)},
        {"Board Setting: a line card's OK", checkWhy,
         [&] {
             Met met;
             bool lineCard = false;
             router.On(IDD_BOARD_SETTING_LIST, [&](ui::Dialog& d) {
                 atFirstShow(d);
                 auto* list = d.Item<ui::ListView>(IDC_LIST);
                 // Hidden column 8 marks a line card.
                 for (int row = 0; row < list->GetItemCount() && !lineCard; ++row)
                     if (list->GetItemText(row, 8).starts_with("1")) {
                         lineCard = true;
                         ui::test::ClickCell(*list, row, 1);
                         EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
                     }
                 d.EndDialog(ui::IDCANCEL);
             });
             router.On(IDD_BOARD_SETTING, [&](ui::Dialog& d) {
                 atFirstShow(d);
                 okOf(d, met);
             });
             (void)Run(33167);
             EXPECT_TRUE(lineCard) << "the sample NE lists no line card";
             return met;
         }},
        {"RSTP Setting: OK with RSTP enabled", portModeWhy,
         [&] {
             Met met;
             router.On(IDD_RSTP_TRUNK_PORT, [&](ui::Dialog& d) {
                 atFirstShow(d);
                 EXPECT_TRUE(ui::test::Click(d, IDC_RSTP_ENABLE));
                 okOf(d, met);
             });
             (void)Run(33171);
             return met;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tree, which Select passes by, reports its own selection when
        // a read refreshes it: each case selects the NE again.
        Select(2, 1, kLevelNone);
        router.messages.clear();
        const Met met = c.meet();
        EXPECT_FALSE(met.offered);
        EXPECT_EQ(met.tip, c.tip);
        for (const std::string& shown : router.messages) {
            EXPECT_EQ(shown.find("failed to parse"), std::string::npos) << "nothing was sent: " << shown;
            EXPECT_NE(shown.find("the server does not serve"), std::string::npos) << shown;
        }
    }
}

// How a contract is judged against what the server carries: the last
// letter a role carries (62) against the first it does not (63), an open
// that any one of its functions allows, the write right and the tables
// read and written; direct control is asked none of it.
TEST_F(MainCommands, AContractIsJudgedByEveryRightAndTableItNames)
{
    static constexpr PrivilegeFunction kCarried[] = {PrivilegeFunction::SfpInformation,
                                                     PrivilegeFunction::MacSpoofing};
    static constexpr PrivilegeFunction kNoneCarried[] = {PrivilegeFunction::SfpInformation,
                                                         PrivilegeFunction::RemoteNes};
    const int beyond = IDS_WHY_BEYOND_ROLE_LETTERS;
    const int lacks = IDS_WHY_SERVER_LACKS_TABLE;
    const struct {
        const char* what;
        DialogContract contract;
        int why;
    } cases[] = {
        {"the last letter a role carries", {.open = ByMode(PrivilegeFunction::MacSpoofing)}, 0},
        {"the first it does not", {.open = ByMode(PrivilegeFunction::SfpInformation)}, beyond},
        {"no right asked at open", {.open = kNoRightAtOpen}, 0},
        {"any of the functions carried", {.open = kNoRightAtOpen, .openAnyOf = kCarried}, 0},
        {"none of them carried", {.open = kNoRightAtOpen, .openAnyOf = kNoneCarried}, beyond},
        {"a write right beyond",
         {.open = ByMode(PrivilegeFunction::TrunkPorts),
          .writes = kTableTrunkPorts,
          .writeFunction = PrivilegeFunction::NeFiles},
         beyond},
        {"served tables", {.open = ByMode(PrivilegeFunction::TrunkPorts), .reads = kTableTrunkPorts,
                           .writes = kTableTrunkPorts}, 0},
        {"a read not served", {.open = ByMode(PrivilegeFunction::TrunkPorts), .reads = kTableVlanMacLimits}, lacks},
        {"a write not served", {.open = ByMode(PrivilegeFunction::TrunkPorts), .writes = kTableVlanMacLimits}, lacks},
    };
    LogOnServer();
    for (const auto& c : cases)
        EXPECT_EQ(UnservedWhy(c.contract), c.why) << c.what;
    app.reset();
    LogOnDirect();
    for (const auto& c : cases)
        EXPECT_EQ(UnservedWhy(c.contract), 0) << c.what << ", in direct control";
}

// What a dialog declares it asks and touches, against what the server
// carries: a right past the letters of its roles is nobody's, a table
// without a codec never leaves the client. Every row offered in server mode
// is asked through its dialog's contract, constructed as the command would
// construct it but never run. What the dialog cannot open or read without
// must be greyed on the command, with that reason, before a person meets
// "No privilege" or a parse failure; a write the server cannot carry under a
// read it can is the dialog's to grey, and the dialogs that do are named
// here (their own folders' tests show it).
TEST_F(MainCommands, EveryContractTheServerCannotCarryIsGreyedWithItsReason)
{
    struct HeldByDialog {
        int command;
        const char* what;
    };
    const HeldByDialog heldByDialog[] = {
        {33123, "the power state commands of ADSL Rate Status"},
    };
    LogOnServer();
    // A port selected: a port's row constructs its own dialog, not the port
    // selection.
    Select(2, 1, kLevelPort);
    std::string faults;
    for (const CommandRow& row : CommandTable()) {
        const std::unique_ptr<CKDialog> dialog = ConstructCommandDialog(*frame, row);
        if (dialog == nullptr) {
            faults += "\n" + std::to_string(row.command) + ": constructs no dialog";
            continue;
        }
        DialogContract opening = dialog->Contract();
        opening.writes.reset();
        opening.writeFunction.reset();
        const int openWhy = UnservedWhy(opening);
        const int why = UnservedWhy(dialog->Contract());
        const int greyed = CommandUnservedWhy(row.command);
        const bool held =
            std::ranges::any_of(heldByDialog, [&](const HeldByDialog& h) { return h.command == row.command; });
        const std::string name = std::to_string(row.command) + " " + test::ClassOf(*dialog);
        if (openWhy != 0 && greyed != openWhy)
            faults += "\n" + name + ": \"" + ui::LoadString(openWhy) + "\" but " +
                      (greyed == 0 ? "offered" : ui::LoadString(greyed));
        else if (openWhy == 0 && why != 0 && greyed != why && !held)
            faults += "\n" + name + ": writes \"" + ui::LoadString(why) + "\" but offered with nothing to hold it";
        else if (held && why == 0)
            faults += "\n" + name + ": named as holding a write the server carries";
    }
    EXPECT_EQ(faults, "");
}

// The list's "No." column under a sort arrow whose numbers do not run the
// arrow's way, as "No. (arrow) 3 2 1"; empty when none does.
std::string ArrowOverNumbersDisagrees(const ui::ListView& list)
{
    constexpr int kArrowUp = 31;
    constexpr int kArrowDown = 32;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        const int arrow = list.GetColumnImage(column);
        if ((arrow != kArrowUp && arrow != kArrowDown) || list.GetColumnTitle(column) != "No.")
            continue;
        std::vector<long> numbers;
        std::string text;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            const std::string cell = list.GetItemText(row, column);
            numbers.push_back(std::strtol(cell.c_str(), nullptr, 10));
            text += " " + cell;
        }
        const bool up = arrow == kArrowUp;
        for (std::size_t i = 1; i < numbers.size(); ++i)
            if (up ? numbers[i] < numbers[i - 1] : numbers[i] > numbers[i - 1])
                return std::string("No. ") + (up ? "(up)" : "(down)") + text;
    }
    return {};
}

// What the contracts above cannot see: the reads a dialog makes outside its
// contract, the pages a tabbed dialog adds as it opens and the dialogs it
// opens itself at first show. Every command offered in server mode runs
// for real against the server simulator, with a port of the sample NE
// selected and with the NE: each dialog it opens is shown, each page of a tabbed one
// chosen in turn, and none of them meets a table the server's catalogue
// lacks, whether it sends it ("failed to parse") or refuses it itself
// ("does not serve"). A page whose own contract names such a table says so
// in the hint line of the dialog it lies in. On the way, a sort arrow over
// a list's "No." column is seen to say which way its numbers run.
TEST_F(MainCommands, EveryDialogOfferedInServerModeOpensOnWhatTheServerServes)
{
    LogOnServer();
    LogOnAfreshNextCase(); // the dialogs ran for real
    SetCommandDialogSeam({});
    std::string faults;
    std::string running;
    std::vector<std::string> shown;
    router.OnUnexpected([&](ui::Dialog& d) {
        if (d.GetTemplateId() == IDD_MESSAGE_BOX) {
            shown.push_back(running + ": " + d.GetDlgItemText(IDC_INFO_TEXT));
            EXPECT_TRUE(ui::test::Click(d, IDC_MESSAGE_BUTTON1));
            return;
        }
        if (auto* tabbed = dynamic_cast<CKTabDialog*>(&d); tabbed != nullptr && !d.IsEnded()) {
            if (ui::TabControl* tabs = tabbed->GetTabCtrl())
                for (int tab = 0; tab < tabs->GetItemCount() && !d.IsEnded(); ++tab) {
                    ui::test::ChooseTab(*tabs, tab);
                    test::Pump();
                    auto* page = tabbed->GetCurrentPage();
                    if (page == nullptr)
                        continue;
                    if (const int why = UnservedWhy(page->Contract());
                        why != 0 && tabbed->GetHintText().find(ui::LoadString(why)) == std::string::npos)
                        faults += "\n" + running + ": page \"" + tabbed->GetPageTitle(page) +
                                  "\" reads what the server does not serve and does not say so";
                }
        }
        // A sort arrow over a "No." column says which way its numbers run.
        if (!d.IsEnded())
            for (ui::Window* control : d.GetControls())
                if (const auto* list = dynamic_cast<const ui::ListView*>(control))
                    if (const std::string wrong = ArrowOverNumbersDisagrees(*list); !wrong.empty())
                        faults += "\n" + running + ": " + wrong;
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    // Port 1 of the ADSL card in slot 1 of CO-A-DSLAM-1, and the NE as a whole.
    for (const int level : {kLevelPort, kLevelNone})
        for (const CommandRow& row : CommandTable()) {
            if (CommandUnservedWhy(row.command) != 0 || !IsCommandRowServed(row))
                continue;
            Select(2, 1, level, 1, 1);
            running = std::to_string(row.command) + (level == kLevelNone ? " on the NE" : " on a port");
            (void)frame->SendCommand(row.command, ui::CMD_MENU);
        }
    for (const std::string& s : shown)
        if (s.find("failed to parse") != std::string::npos || s.find("does not serve") != std::string::npos)
            faults += "\n" + s;
    EXPECT_EQ(faults, "");
}

// A person finds every command of the table, and each that acts by
// itself, with the configuration the program is delivered with: on a main
// menu, a context menu, a key, or a button of the
// toolbar the sample working directory's settings name.
TEST_F(MainCommands, EveryCommandIsReachedWithTheDeliveredConfiguration)
{
    std::map<int, std::string> reached;
    const auto add = [&reached](int command, const std::string& where) { reached.emplace(command, where); };
    for (int id : {IDR_MAIN_SERVER, IDR_MENU_NE, IDR_MENU_NE_OFFLINE, IDR_MENU_NE_PLANNED, IDR_MENU_DIRECT_NE,
                   IDR_MENU_DIRECT, IDR_CONTEXT_NE, IDR_MODEL_CONTEXT_NO_NE, IDR_CONTEXT_NE_PLANNED,
                   IDR_MODEL_CONTEXT_DIRECT, IDR_LIST_CONTEXT_SERVER, IDR_LIST_CONTEXT_DIRECT}) {
        const ui::MenuTemplate* menu = ui::Resources().FindMenu(id);
        ASSERT_NE(menu, nullptr) << id;
        for (int command : MenuCommands(menu->items))
            add(command, "menu " + std::to_string(id));
    }
    const ui::AcceleratorTable* keys = ui::Resources().FindAccelerators(IDR_MAIN_SERVER);
    ASSERT_NE(keys, nullptr);
    for (const ui::AcceleratorEntry& key : keys->entries)
        add(key.command, key.keys);
    // The toolbar as the frame built it from the sample's settings, with an
    // NE selected and without, in each mode.
    const auto toolbar = [&](std::uint32_t ne) {
        for (std::uint32_t selected : {ne, 0u}) {
            Select(0, selected, kLevelNone);
            for (int command : frame->GetToolbarCommands())
                add(command, "toolbar");
        }
    };
    LogOnServer();
    toolbar(1);
    app.reset();
    LogOnDirect();
    toolbar(kDirectNe);

    // "Show Entity Type" does nothing by design and is offered nowhere.
    const int kOfferedNowhere = 33057;
    std::vector<int> unreached;
    for (const Row& r : kTable)
        if (!reached.contains(r.command))
            unreached.push_back(r.command);
    for (int command : kSelfActing)
        if (!reached.contains(command) && command != kOfferedNowhere)
            unreached.push_back(command);
    EXPECT_FALSE(reached.contains(kOfferedNowhere)) << reached[kOfferedNowhere];
    EXPECT_TRUE(unreached.empty()) << "commands no menu, key or delivered toolbar button offers: "
                                   << Numbers(unreached);
}

TEST_F(MainCommands, EveryRowOpensItsDirectClassWithWhatItsRuleTakes)
{
    LogOnDirect();
    const std::uint32_t scope = Client().UserScope();
    RunTable(kDirectNe, 1, scope, true);
}

} // namespace
} // namespace ovram
