// The main window's menus as they must be, written out by hand: which of
// the six main menus offers each command and under which text, which
// popups of the tree, map, equipment and list menus carry it, the prompt
// each shows in the status bar and as a tip, and the frame's keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/ShellMenuIds.h"

namespace ovram {
namespace {

// The main menus, one bit each.
constexpr int k904 = 1 << 0; // server, no NE
// The values are single bits so that one int can name a set of menus: rows join them with |, and
// the tests pick out one menu with &. For example k905 | k913 is 2 | 16 = 18, and 18 & k907 (8) is
// 0, so such a row demands that the command be absent from menu 907.
constexpr int k905 = 1 << 1; // server, NE in service as planned
constexpr int k906 = 1 << 2; // server, NE off line or of another model
constexpr int k907 = 1 << 3; // server, NE only planned
constexpr int k913 = 1 << 4; // direct control, NE
constexpr int k914 = 1 << 5; // direct control, no NE
// The four bits together are 1 + 2 + 4 + 8 = 15. A row marked kServer therefore also demands that
// neither direct-control menu offers the command.
constexpr int kServer = k904 | k905 | k906 | k907;
constexpr int kAll = kServer | k913 | k914;
// A row with this mask is still a check: the command must not stand in any of the six main menus,
// and its prompt is tested like that of the other rows.
constexpr int kNone = 0;

// Ties each bit to the resource that is loaded for it. The tests walk this array, so a menu whose
// bit is used in the rows but which has no entry here would go unchecked.
const struct {
    int bit;
    int id;
} kMainMenus[] = {{k904, IDR_MAIN_SERVER}, {k905, IDR_MENU_NE},        {k906, IDR_MENU_NE_OFFLINE},
                  {k907, IDR_MENU_NE_PLANNED}, {k913, IDR_MENU_DIRECT_NE}, {k914, IDR_MENU_DIRECT}};

// Replaces a row's usual text in some of its menus. The mask should name menus that the row itself
// holds, since a menu outside the row's mask is dealt with before these entries are read.
struct OtherText {
    int menus;
    const char* text;
};

// One row states what must be true of a command in all six menus at once: present under a text
// where its bit is set, absent where it is not. The fields from text on may be null or left out,
// each with its own meaning.
struct MainRow {
    // Serves two lookups: the command number of the menu item, and the number of the string
    // resource that holds the prompt.
    int command;
    int menus;          // the main menus holding an item for it
    // May be null only when menus is kNone. In a row with a bit set, a std::string is built from
    // this pointer, which must not be null.
    const char* text;   // the item's text where no other is given
    // Compared character for character with the part of the string before the line feed, so
    // spacing and capitals count.
    const char* prompt; // status-bar text; null when it has none
    // The entries are tried in order and a later match overrides an earlier one. The empty default
    // lets a row with one text for all its menus stop after the prompt.
    std::vector<OtherText> others = {};
};

// clang-format off
const MainRow kMainRows[] = {
    {ID_COMMAND_DIALOG,               kNone, nullptr, nullptr},
    {ID_SHOW_PDU_LOG,                 kNone, nullptr, nullptr},
    {ID_VIEW_FOCUS_FRAME,             kAll,  "&Focus Frame", "Hide or Show Focus Frame"},
    {ID_VIEW_LOCATION_INDICATOR,      kAll,  "&Location Indicator", "Hide or Show Location Indicator"},
    {ID_VIEW_PORT_TIP,                kAll,  "&Port Tip", "Hide or Show Port Tool Tip"},
    {ID_NE_CONFIG_BACKUP,             k905 | k913, "&Backup && Restore", "NE Configuration Backup  and Restore"},
    {ID_SERVER_DB_BACKUP,             kServer, "&DB Backup && Restore", "Server Database Backup and Restore"},
    {ID_DELETE_LOCATION,              kNone, nullptr, "Delete Location"},
    {ID_DELETE_NE,                    kNone, nullptr, "Delete NE"},
    {ID_DELETE_MEMBER,                kNone, nullptr, "Delete Member"},
    {ID_EDIT_LOCATION,                kNone, nullptr, "Edit Location Data"},
    {ID_EDIT_NE,                      kNone, nullptr, "Edit NE Data"},
    {ID_EDIT_MEMBER,                  kNone, nullptr, "Edit Member Data"},
    {ID_INVENTORY,                    k905 | k913, "&Inventory", "Inventory Management"},
    {ID_XDSL_VC_VLAN,                 k905 | k907 | k913, "&VC-to-VLAN", "xDSL VC-to-VLAN"},
    {ID_NE_ACTIVE_ALARM,              k905 | k906 | k913, "&Active Alarm", "NE Active Alarm"},
    {ID_LOCATION_ACTIVE_ALARM,        kServer, "&Active Alarm", "Location Active Alarm"},
    {ID_NE_ALARM_DEFINITION,          k905 | k907 | k913, "Alarm &Definition", "NE Alarm Definition"},
    {ID_NE_ALARM_INPUT,               k905 | k907 | k913, "Alarm &Input", "Relay Input", {{k907, "&Alarm Input"}}},
    {ID_NE_HISTORY_ALARM,             k905 | k906 | k907 | k913, "&History Alarm List", "NE History Alarm"},
    {ID_LOCATION_HISTORY_ALARM,       kServer, "&History Alarm", "Location History Alarm"},
    {ID_HISTORY_ALARM_STATISTICS,     k905 | k906 | k907, "History Alarm &Statistics", "History Alarm Statistics"},
    {ID_ALARM_NOTIFICATION,           k905 | k906 | k907, "Alarm &Notification", "Alarm Notification"},
    {ID_ALARM_SYNC,                   k905 | k913, "Alarm S&ync", "Alarm Synchronization"},
    {ID_NE_FIRMWARE_UPGRADE,          k904 | k905 | k906 | k913 | k914, "&NE && ADSL", "NE Firmware Upgrade",
                                      {{k904, "Firmware &Upgrade"}}},
    {ID_LOCATION_MANAGEMENT,          kServer, "&Location Management", "Location Management"},
    {ID_LOCATION_NE_MANAGEMENT,       kNone, nullptr, "Location NE Management"},
    {ID_LOCATION_MEMBER_MANAGEMENT,   kNone, nullptr, "Location Member Management"},
    {ID_HELP_CONTENTS,                k904 | k906 | k907 | k914, "&Help Contents\tF1", "Help Contents"},
    {ID_XDSL_IPOA_NEXT_HOP,           k905 | k907 | k913, "&Next-hop Info for IP over ATM", "xDSL ISP Information for IP over ATM"},
    {ID_SHOW_ENTITY_TYPE,             kNone, nullptr, "Show Entity Type"},
    {ID_BOARD_TYPE,                   kNone, nullptr, "Board Type"},
    {ID_ADD_SUB_LOCATION,             kNone, nullptr, "Add Sub-location"},
    {ID_ADD_NE,                       kNone, nullptr, "Add NE"},
    {ID_ADD_MEMBER,                   kNone, nullptr, "Add Member"},
    {ID_NE_AUTO_DISCOVERY,            kServer, "&NE Auto-discovery", "NE Auto-discovery"},
    {ID_XDSL_IGMP_SNOOPING,           kNone, nullptr, "xDSL IGMP Snooping"},
    {ID_NE_MANAGEMENT,                kAll,  "&All NEs", "NE Management"},
    {ID_NE_MAC_AGING,                 k905 | k907 | k913, "MAC A&ging", "NE MAC Aging", {{k907, "&MAC Aging"}}},
    {ID_CLIENT_OPTIONS,               kAll,  "Client &Options", "Client Options", {{k913 | k914, "&Options"}}},
    {ID_PING_NE_FROM_CLIENT,          kAll,  "&Ping NE from Client", "Ping NE from Client",
                                      {{k913, "&Ping NE"}, {k914, "&Ping"}}},
    {ID_TRUNK_PORT_PM,                k905 | k913, "&Trunk Port PM", "Trunk Port Performance"},
    {ID_XDSL_CURRENT_PM,              k905 | k913, "xDSL &Current PM", "xDSL Line Port Current PM"},
    {ID_XDSL_LONG_TERM_PM,            k905, "xDSL &Long-Term PM", "xDSL Line Port Long-Term PM"},
    {ID_XDSL_HISTORY_PM,              k905 | k913, "xDSL &History PM", "xDSL Line Port History PM"},
    {ID_ADSL_PROFILE,                 k905 | k907 | k913, "&ADSL Profile", "NE xDSL Configuration Profile"},
    {ID_SHDSL_PROFILE,                k905 | k907 | k913, "&SHDSL Profile", "NE xDSL Configuration Profile"},
    {ID_SHOW_NE,                      kNone, nullptr, "Show NE Data"},
    {ID_RESET,                        k905 | k913, "&Reset", "Reset NE, Board, or Port"},
    {ID_SAVE_CONFIGURATION,           k905 | k913, "&Save", "Save NE Configuration"},
    {ID_NE_SNMP_MANAGERS,             k905 | k907 | k913, "SNMP &Managers", "NE SNMP Managers"},
    {ID_STOP_TRANSACTION,             kNone, nullptr, "Stop transaction"},
    {ID_SUB_LOCATION_MANAGEMENT,      kNone, nullptr, "Sub-location Management"},
    {ID_XDSL_SUBSCRIBER,              kServer, "Su&bscriber", "xDSL Subscriber Data"},
    {ID_SERVER_MANAGEMENT_OPTIONS,    kServer, "Management &Options", "Server Management Options"},
    {ID_SERVER_SYSTEM_TIME,           kServer, "Server &System Time", "Server System Time"},
    {ID_VERIFY_CONFIGURATION,         kNone, nullptr, "Verify Configuration between Server and NE"},
    {ID_DOWNLOAD_CONFIGURATION,       kNone, nullptr, "Download Configuration to NE"},
    {ID_UPLOAD_CONFIGURATION,         kNone, nullptr, "Retrieve Configuration from NE"},
    {ID_NE_SYSTEM_TIME,               k905 | k913, "&System Time", "NE System Date/Time and UpTime"},
    {ID_TELNET,                       kAll,  "&Telnet from Client", "Telnet NE from Client", {{k913 | k914, "&Telnet"}}},
    {ID_CHECK_SNMP_CONNECTION,        kAll,  "&Check SNMP Connection", "Check NE's SNMP Connection from Server",
                                      {{k905, "&Check SNMP Connection from Server"}}},
    {ID_USER_ACCESS_CONTROL,          kServer, "Access &Control", "User Access Control"},
    {ID_ACCOUNT_MANAGEMENT,           kServer, "&Account Management", "Account Management"},
    {ID_USER_OPERATION_LOG,           kServer, "User Operation &Log", "User Operation Log"},
    {ID_ONLINE_USER,                  kServer, "&Online User", "Online User"},
    {ID_XDSL_BITS_ALLOCATION,         k905 | k913, "Bits &Allocation", "xDSL Bits Allocation"},
    {ID_XDSL_FAST_PROVISION,          k905 | k907 | k913, "&Port && VC-to-VLAN", "xDSL Port and VC-to-VLAN Fast Provision"},
    {ID_XDSL_BRIDGE_FDB,              k905 | k913, "&Bridge Filtering Database", "xDSL Bridge Filtering Database"},
    {ID_MULTICAST_CHANNEL_STATUS,     k905 | k913, "&Multicast Channel Status", "xDSL Multicast Channel Current Status"},
    {ID_MULTICAST_GROUP_MEMBERSHIP,   k905 | k913, "Multi&cast Group Membership", "xDSL Multicast Group Membership Current Status"},
    {ID_XDSL_LOOP_DIAGNOSIS,          k905 | k913, "Loop &Diagnosis (DELT)", "xDSL Loop Diagnosis (DELT)"},
    {ID_XDSL_MULTICAST_CHANNEL,       k905 | k907 | k913, "Multicast &Channel", "xDSL Multicast Channel"},
    {ID_MULTICAST_FAST_PROVISION,     k905 | k907 | k913, "&Multicast Channel", "xDSL Multicast Channel Fast Provision"},
    {ID_XDSL_RATE_STATUS,             k905 | k913, "&Port Rate Status", "xDSL Current Rate Status"},
    {ID_XDSL_VLAN_MEMBERSHIP,         k905 | k913, "&VLAN Membership", "xDSL VLAN Membership"},
    {ID_ADSL_PORT_SETTING,            k905 | k907 | k913, "&ADSL Port Setting", "xDSL Line Port Setting"},
    {ID_SHOW_LOCATION,                kNone, nullptr, "Show Location Data"},
    {ID_SHOW_MEMBER,                  kNone, nullptr, "Show User Data"},
    {ID_ADSL_PROFILE_TEMPLATE,        kServer, "&ADSL Profile Template", "xDSL Configuration Profile Template in Server"},
    {ID_ALARM_DEFINITION_TEMPLATE,    kServer, "Alarm &Definition Template", "Alarm Definition Template in Server",
                                      {{k904, "&Alarm Definition Template"}}},
    {ID_SYNC_NE_PROFILES,             kServer, "&Synchronize NE Profiles", "Synchronize NE Profiles by Server Templates"},
    {ID_TRACEROUTE_NE_FROM_CLIENT,    kAll,  "Trace&route NE from Client", "Traceroute NE from Client",
                                      {{k913 | k914, "Trace&route"}}},
    {ID_NE_SNMP_COMMUNITY,            k905 | k907 | k913, "SNMP &Community", "NE SNMP Community"},
    {ID_XDSL_LOOP_MONITORING,         k905 | k913, "&Loop Monitoring", "xDSL Loop Monitoring"},
    {ID_PING_NE_FROM_SERVER,          kAll,  "P&ing NE from Server", "Ping NE from Server"},
    {ID_HARDWARE_MONITORING,          k905 | k913, "Hardware &Monitoring", "Hardware Monitoring"},
    {ID_SERVER_SYSTEM_MONITORING,     kServer, "Server System &Monitoring", "Server System Monitoring"},
    {ID_XDSL_IGMP_PROXY,              kNone, nullptr, "xDSL IGMP Proxy"},
    {ID_DHCP_SETTING,                 k905 | k907 | k913, "&DHCP Setting", "DHCP Setting"},
    {ID_DHCP_RELAY_SERVERS,           k905 | k907 | k913, "DHCP &Server for DHCP Relay", "DHCP Server for DHCP Relay"},
    {ID_PORT_AGENT_ID,                k905 | k907 | k913, "Port A&gent ID", "Port Agent ID"},
    {ID_LINK_AGGREGATION,             k907 | k913, "&LACP", "Link Aggregation Setting", {{k913, "&Link Aggregation"}}},
    {ID_BOARD_SETTING,                k905 | k913, "&Board Setting", "Board Setting"},
    {ID_LINK_AGGREGATION_STATUS,      k905 | k913, "&Link Aggregation Status", "Link Aggregation Status"},
    {ID_TRUNK_PORT,                   kNone, nullptr, "Trunk Line Port Setting"},
    {ID_RSTP_STATUS,                  k905 | k913, "&RSTP Status", "RSTP Status"},
    {ID_RSTP_SETTING,                 k905 | k907 | k913, "&RSTP", "RSTP Setting"},
    {ID_XDSL_ACCESS_CONTROL,          k905 | k907 | k913, "Access Control &List", "Access Control List"},
    {ID_NE_USER_ACCOUNT,              k905 | k913, "&NE User Account", "NE User Account"},
    {ID_COS_MAPPING,                  k905 | k907 | k913, "&CoS Mapping", "CoS Priority-Queue Mapping"},
    {ID_BOOT_PARTITION,               k905 | k913, "Boot &Partition", "Boot Partition"},
    {ID_IGMP_SNOOPING_PROXY,          k905 | k907 | k913, "I&GMP Snooping / Proxy", "IGMP Snooping / Proxy"},
    {ID_TRUNK_PORT_LIST,              k905 | k913, "&Port Setting", "Trunk Line Port Setting"},
    {ID_VLAN_PROFILE_TEMPLATE,        kServer, "&VLAN Profile Template", "VLAN Configuration Profile Template in Server"},
    {ID_VLAN_PROFILE,                 k905 | k907 | k913, "&VLAN Profile", "NE VLAN Configuration Profile"},
    {ID_SHDSL_PROFILE_TEMPLATE,       kServer, "&SHDSL Profile Template", "xDSL Configuration Profile Template in Server"},
    {ID_SHDSL_PORT_SETTING,           k905 | k907 | k913, "&SHDSL Port Setting", "xDSL Line Port Setting"},
    {ID_SHDSL_RATE_STATUS,            kNone, nullptr, "xDSL Current Rate Status"},
    {ID_SHDSL_CURRENT_PM,             kNone, nullptr, "xDSL Line Port Current PM"},
    {ID_SHDSL_HISTORY_PM,             kNone, nullptr, "xDSL Line Port History PM"},
    {ID_VLAN_MAC_LIMIT,               k905 | k907 | k913, "VLA&N MAC Limit", "VLAN MAC Limit"},
    {ID_DHCP_BROADCAST_CONTROL,       k905 | k907 | k913, "DHCP &Broadcast Control", "DHCP Broadcast Control"},
    {ID_STATIC_LINK_AGGREGATION,      k905 | k907, "&Static Link Aggregation", "Static Link Aggregation"},
    {ID_XDSL_SELT,                    k905 | k913, "Loop &SELT Test", "xDSL Loop SELT Test"},
    {ID_PPPOE_SETTING,                k905 | k907 | k913, "&PPPoE Setting", "PPPoE Setting"},
    {ID_DNS_SERVERS,                  k905 | k907 | k913, "&DNS Servers", "DNS Servers"},
    {ID_TIME_SERVERS,                 k905 | k913, "&Time Servers", "Time Servers"},
    {ID_REDUNDANCY_CONTROL,           kNone, nullptr, "Redundancy Control"},
    {ID_SECURED_HOSTS,                k905 | k907 | k913, "Secured &Hosts", "Secured Hosts"},
    {ID_PACKET_FILTER,                k905 | k907 | k913, "Pac&ket Filter", "Packet Filter"},
    {ID_PROTOCOL_VLAN,                kNone, nullptr, "Protocol-based VLAN"},
    {ID_HARDWARE_MONITORING_THRESHOLD, k907, "Hardware Monitoring &Threshold", nullptr},
    {ID_BROADCAST_FILTER_STATUS,      k905 | k913, "Broadcast &Filter Status", "Broadcast Filter Status"},
    {ID_MAC_SPOOFING_STATUS,          k905 | k913, "MAC Spoofing Status", "xDSL MAC Spoofing Status"},
    {ID_NE_SHDSL_FIRMWARE_UPGRADE,    k904 | k905 | k906 | k913 | k914, "&SHDSL", "NE SHDSL Firmware Upgrade",
                                      {{k904, "NE SHDSL Firmware Upgrade"}}},
    {ID_SFP_INFORMATION,              k905 | k913, "&SFP Information", "Mini-GBIC Information"},
    {ID_MANUAL_VLAN_SETTING,          k905 | k907 | k913, "&Manual VLAN Setting", "Manual VLAN Setting List"},
    {ID_UGE_VLAN_STATUS,              k905 | k913, "&UGE VLAN Status", "UGE VLAN Status"},
    {ID_CASCADED_MANAGEMENT,          k905 | k906 | k907 | k913 | k914, "Cascaded Management &Setting", "Single IP Management"},
    {ID_CASCADED_REMOTE_NE,           k905 | k906 | k907 | k913 | k914, "Cascaded &Remote NE", "Cascaded Remote NE"},
    {ID_ERASE_CONFIGURATION,          k905 | k913, "&Erase", "Configuration data erase"},
    {ID_FILE_SYSTEM_FORMAT,           kNone, nullptr, "File System Format"},
    {ID_FILE_SYSTEM_LIST,             k905 | k913, "File System &List", "File System File List"},
    {ID_DHCP_SESSION_INFO,            k905 | k913, "DHCP Session &Information", "DHCP Session Information"},
    {ID_PPPOE_SESSION_INFO,           k905 | k913, "PPPo&E Session Information", "PPPoE Session Information"},
    {ID_XDSL_STATIC_FDB,              k905 | k907 | k913, "&Bridge Filtering Database", "Static FDB List"},
    {ID_SERVER_ALARM_OUTPUT,          k905, "Alarm &Output", nullptr},
    {ID_NE_ALARM_OUTPUT,              k907 | k913, "Alarm &Output", "Alarm Output", {{k907, "Alarm Output"}}},
    {ID_TELNET_TIMEOUT,               k905 | k906 | k907 | k913 | k914, "Telnet Time-&out", "Telnet Time-out"},
    {ID_LOGOUT,                       kAll,  "&Logout\tCtrl+L", nullptr},
    {ID_APP_EXIT,                     kAll,  "E&xit\tCtrl+Q", nullptr},
    {ID_APP_ABOUT,                    kAll,  "&About ...", nullptr},
    {ID_VIEW_TOOLBAR,                 kAll,  "&Tool Bar", nullptr},
    {ID_VIEW_STATUS_BAR,              kAll,  "&Status Bar", nullptr},
};
// clang-format on

// Every command item of a menu and its popups, with its text.
void CollectItems(const std::vector<ui::MenuItem>& items, std::multimap<int, std::string>& into)
{
    // The tree is flattened: a popup's own text is dropped and its children land in the same map
    // as their parents' neighbours. A caller can thus tell that a command is somewhere below, but
    // not at which depth.
    for (const ui::MenuItem& item : items) {
        // The popup test comes first, so whatever command number a popup carries is never
        // recorded. Plain entries with command 0 have nothing to send and are left out, which
        // keeps them from being reported as items the table does not list.
        if (item.IsPopup())
            CollectItems(item.children, into);
        else if (item.command != 0)
            into.emplace(item.command, item.text);
    }
}

// Gives all commands of one menu resource, popups included. A multimap is needed because a command
// may stand at several places in a menu, each with its own text.
std::multimap<int, std::string> ItemsOf(int menuId)
{
    std::multimap<int, std::string> items;
    const ui::MenuTemplate* menu = ui::Resources().FindMenu(menuId);
    // A menu that is not found gives the same empty result as one without commands. The caller has
    // to reject an empty map itself, or each check for an absent command would succeed on a
    // missing resource.
    if (menu != nullptr)
        CollectItems(menu->items, items);
    return items;
}

// Lists the texts of all items that send this command. An empty result means that the menu does
// not offer it, which is how the absence check reads it.
std::vector<std::string> TextsOf(const std::multimap<int, std::string>& items, int command)
{
    std::vector<std::string> texts;
    // equal_range returns two equal iterators when the command is missing, so the loop does not
    // run and no separate check is needed.
    for (auto [at, end] = items.equal_range(command); at != end; ++at)
        texts.push_back(at->second);
    return texts;
}

// Compares table and resources in both directions: first each row against the menu, then each item
// of the menu against the set of listed commands. A new menu item therefore needs a row here, and
// a new row needs its item in each menu it names.
TEST(MainMenus, EachMenuOffersItsCommandsUnderTheirTexts)
{
    // Filled again with the same numbers for each menu, which does no harm in a set. It is
    // complete when it is first read, because the loop over the rows ends before the loop over the
    // items begins.
    std::set<int> known;
    for (const auto& menu : kMainMenus) {
        const std::multimap<int, std::string> items = ItemsOf(menu.id);
        // Ends the whole test at a missing or empty menu. Going on would let rows that expect
        // absence succeed for the wrong reason.
        ASSERT_FALSE(items.empty()) << "menu " << menu.id;
        for (const MainRow& row : kMainRows) {
            // Has to come before the continue below. The set means "listed in the table", not
            // "allowed in this menu", so a command offered by the wrong menu is reported once, as
            // wrongly offered, and not a second time as unknown.
            known.insert(row.command);
            const std::vector<std::string> texts = TextsOf(items, row.command);
            // The mask lacks this menu's bit, so a single item for the command is already a
            // failure. The continue also keeps rows with a null text away from the string built
            // below.
            if ((row.menus & menu.bit) == 0) {
                EXPECT_TRUE(texts.empty()) << "menu " << menu.id << " offers command " << row.command;
                continue;
            }
            // Starts with the row's general text, which stands unless an entry for this menu
            // replaces it.
            std::string wanted = row.text;
            // For ID_PING_NE_FROM_CLIENT in menu 914 the text starts as "&Ping NE from Client";
            // the entry for k913 gives 16 & 32 = 0 and is passed over, and the entry for k914
            // matches, so "&Ping" is wanted. In menu 905 neither entry matches and the general
            // text stays.
            for (const OtherText& other : row.others)
                if ((other.menus & menu.bit) != 0)
                    wanted = other.text;
            // One item with the wanted text is enough. The same command may stand elsewhere in the
            // menu under another text without failing here.
            EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end())
                << "menu " << menu.id << " lacks \"" << wanted << "\" for command " << row.command;
        }
        // Nothing in a main menu that the table above does not list.
        for (const auto& [command, text] : items)
            EXPECT_TRUE(known.contains(command)) << "menu " << menu.id << ": \"" << text << "\" " << command;
    }
}

// Menu 905 keeps the alarm-output item of the NE menus under a number no
// handler serves: the list it would open reads a table the server does not
// serve, so the item shows greyed there (the frame test shows it greyed).
TEST(MainMenus, TheServersAlarmOutputItemHasNoHandler)
{
    // Null means that the command table has no row for the number. Adding a handler row for it
    // would make this fail, and the menu rows above, which give menu 905 this number and menus 907
    // and 913 the other, would have to be looked at together with it.
    EXPECT_EQ(FindCommandRow(ID_SERVER_ALARM_OUTPUT), nullptr);
    // The counterpart shows that the lookup does find rows, so the null above says something about
    // that one command and not about the whole table.
    EXPECT_NE(FindCommandRow(ID_NE_ALARM_OUTPUT), nullptr);
}

// A prompt is the status-bar text and the tip, separated by a line feed.
TEST(MainMenus, PromptsAreAStatusTextAndATip)
{
    // The menu masks play no part here. Commands that stand in no main menu need their prompts as
    // well, since context popups or keys may send them.
    for (const MainRow& row : kMainRows) {
        // The command number itself is the key of the string, so a prompt belongs to a command and
        // not to a menu item: one command has one prompt, whatever texts its items have.
        const std::string* prompt = ui::Resources().FindString(row.command);
        // A null in the table does not forbid a string. If one exists under that number, only its
        // form is checked: it must contain a line feed.
        if (row.prompt == nullptr) {
            if (prompt != nullptr) {
                EXPECT_NE(prompt->find('\n'), std::string::npos) << row.command;
            }
            continue;
        }
        // Stops the test here because the next line dereferences the pointer.
        ASSERT_NE(prompt, nullptr) << row.command;
        // Splits at the first line feed. For a string that starts with "Delete NE" and a line
        // feed, feed is 9: substr(0, 9) is the status text and the tip starts at position 10.
        const std::size_t feed = prompt->find('\n');
        // Must end the test and not merely note the failure. With npos, feed + 1 wraps round to 0,
        // and the whole string would be taken for the tip.
        ASSERT_NE(feed, std::string::npos) << row.command << ": " << *prompt;
        EXPECT_EQ(prompt->substr(0, feed), row.prompt) << row.command;
        const std::string tip = prompt->substr(feed + 1);
        EXPECT_FALSE(tip.empty()) << row.command;
        // Together with the split at the first feed, this demands exactly one line feed in the
        // string.
        EXPECT_EQ(tip.find('\n'), std::string::npos) << row.command;
        // Catches a slash typed where the escape for a line feed was meant. Those two characters
        // would be shown to the user as they stand and would not separate anything.
        EXPECT_EQ(prompt->find("/n"), std::string::npos) << row.command << ": " << *prompt;
    }
}

// ---- context menus ----------------------------------------------------------------------

constexpr int c909 = 1 << 0;
// These bits are counted from 1 again, apart from those of the main menus: c910 and k905 are both
// 2. A mask from one set used with the other would compile and select the wrong menus.
constexpr int c910 = 1 << 1;
constexpr int c911 = 1 << 2;
constexpr int c912 = 1 << 3;
// 1 + 2 + 4 = 7, the three menus used with a server. With c912, which is 8, cAll becomes 15.
constexpr int cServer = c909 | c910 | c911;
constexpr int cAll = cServer | c912;

// Plays the same part for the popup rows as kMainMenus does for the main rows, and the test of the
// keys walks it too.
const struct {
    int bit;
    int id;
} kContextMenus[] = {{c909, IDR_CONTEXT_NE},
                     {c910, IDR_MODEL_CONTEXT_NO_NE},
                     {c911, IDR_CONTEXT_NE_PLANNED},
                     {c912, IDR_MODEL_CONTEXT_DIRECT}};

// Says where a command must be and, by the bits left out, where it must not be. Unlike the main
// menus, the popups are not searched for commands missing from the table, so an unlisted item
// passes unnoticed.
struct PopupRow {
    // Matched exactly against the text of a top-level popup. Here that text is a name to look up
    // and not a caption, so it carries no '&'.
    const char* popup;
    int command;
    int menus; // the context menus whose popup of that name holds it; the others' does not
};

// clang-format off
const PopupRow kPopupRows[] = {
    {"Group",        ID_DELETE_LOCATION,            cAll},
    {"Group",        ID_EDIT_LOCATION,              cAll},
    {"Group",        ID_SHOW_LOCATION,              cAll},
    {"Group",        ID_LOCATION_NE_MANAGEMENT,     cAll},
    {"Group",        ID_LOCATION_MEMBER_MANAGEMENT, cServer},
    {"Group",        ID_ADD_SUB_LOCATION,           cAll},
    {"Group",        ID_SUB_LOCATION_MANAGEMENT,    cAll},
    // Server functions left on the direct-control location popup.
    {"Group",        ID_SERVER_DB_BACKUP,           c912},
    {"Group",        ID_LOCATION_ACTIVE_ALARM,      c912},
    {"Group",        ID_ADSL_PROFILE_TEMPLATE,      c912},
    {"Group",        ID_ALARM_DEFINITION_TEMPLATE,  c912},
    {"Group",        ID_SYNC_NE_PROFILES,           c912},
    {"Group",        ID_VLAN_PROFILE_TEMPLATE,      c912},
    {"Group",        ID_SHDSL_PROFILE_TEMPLATE,     c912},
    {"RootGroup",    ID_LOCATION_NE_MANAGEMENT,     cAll},
    {"RootGroup",    ID_LOCATION_MEMBER_MANAGEMENT, cServer},
    {"RootGroup",    ID_ADD_SUB_LOCATION,           cServer},
    {"RootGroup",    ID_SUB_LOCATION_MANAGEMENT,    cServer},
    {"GroupNEs",     ID_LOCATION_NE_MANAGEMENT,     cAll},
    {"GroupNEs",     ID_ADD_NE,                     cServer},
    {"GroupMembers", ID_LOCATION_MEMBER_MANAGEMENT, cServer},
    {"GroupMembers", ID_ADD_MEMBER,                 cServer},
    {"GroupNE",      ID_DELETE_NE,                  cServer},
    {"GroupNE",      ID_EDIT_NE,                    cAll},
    {"GroupNE",      ID_SHOW_NE,                    cAll},
    {"GroupMember",  ID_DELETE_MEMBER,              cServer},
    {"GroupMember",  ID_EDIT_MEMBER,                cServer},
    {"GroupMember",  ID_ADD_MEMBER,                 cServer},
    {"GroupMember",  ID_SHOW_MEMBER,                cServer},
    {"GroupMember",  ID_USER_OPERATION_LOG,         cAll},
    {"GroupDummy",   ID_ACCOUNT_MANAGEMENT,         cAll},
    {"Map",          ID_ADD_NE,                     cServer},
    {"MapNE",        ID_DELETE_NE,                  cServer},
    {"MapNE",        ID_EDIT_NE,                    cAll},
    {"MapNE",        ID_SHOW_NE,                    cAll},
    {"MapNE",        ID_ADD_NE,                     cServer},
    {"NEList",       ID_ADD_NE,                     cServer},
    {"NE",           ID_DELETE_NE,                  cServer},
    {"NE",           ID_EDIT_NE,                    cAll},
    {"NE",           ID_SHOW_NE,                    cAll},
    // IGMP proxy on the planned NE's equipment only.
    {"NE",           ID_XDSL_IGMP_PROXY,            c911},
    {"Rack",         ID_XDSL_IGMP_PROXY,            c911},
    {"Shelf",        ID_XDSL_IGMP_PROXY,            c911},
    {"ADSLModule",   ID_XDSL_IGMP_PROXY,            c911},
    {"ADSLPort",     ID_XDSL_IGMP_PROXY,            c911},
    {"SHDSLModule",  ID_SHDSL_RATE_STATUS,          c909 | c912},
    {"SHDSLModule",  ID_SHDSL_CURRENT_PM,           c909 | c912},
    {"SHDSLModule",  ID_SHDSL_HISTORY_PM,           c909 | c912},
    {"SHDSLPort",    ID_SHDSL_RATE_STATUS,          c909 | c912},
    {"SHDSLPort",    ID_SHDSL_CURRENT_PM,           c909 | c912},
    {"SHDSLPort",    ID_SHDSL_HISTORY_PM,           c909 | c912},
    {"Shelf",        ID_REDUNDANCY_CONTROL,         c909 | c911 | c912},
    {"ControllerModule", ID_REDUNDANCY_CONTROL,     c909 | c911 | c912},
    {"RelayOutput",  ID_HISTORY_ALARM_STATISTICS,   c912},
    {"RelayOutput",  ID_ALARM_NOTIFICATION,         c912},
};
// clang-format on

// The popups of that name at the top of a menu resource (a name may stand
// at two positions, for the views that pop up by position).
std::vector<const ui::MenuItem*> PopupsNamed(int menuId, const std::string& name)
{
    // Holds pointers into the menu template's own items and no copies. They are good only as long
    // as that template exists and its item list is not changed.
    std::vector<const ui::MenuItem*> popups;
    if (const ui::MenuTemplate* menu = ui::Resources().FindMenu(menuId))
        for (const ui::MenuItem& item : menu->items)
            if (item.IsPopup() && item.text == name)
                popups.push_back(&item);
    // Empty both for an unknown menu and for an unknown name, so callers check the result before
    // they use it.
    return popups;
}

// Looks through the popup at all depths, because CollectItems goes down into nested popups. A
// command in a submenu counts as held.
bool Holds(const ui::MenuItem& popup, int command)
{
    std::multimap<int, std::string> items;
    CollectItems(popup.children, items);
    return items.contains(command);
}

// Checks each row against all four context menus, not only those in its mask, so both a lost item
// and one that appears in the wrong mode fail.
TEST(MainMenus, ContextPopupsCarryTheirCommandsByModeAndNeState)
{
    for (const PopupRow& row : kPopupRows)
        for (const auto& menu : kContextMenus) {
            const std::vector<const ui::MenuItem*> popups = PopupsNamed(menu.id, row.popup);
            // Each named popup must exist in all four menus, even where the command must be
            // absent. Without this, a misspelt name would give an empty list, the loop below would
            // check nothing and the row would pass.
            ASSERT_FALSE(popups.empty()) << "menu " << menu.id << " has no popup " << row.popup;
            // Where a name stands twice, both popups must agree with the row. For "Shelf" with
            // ID_REDUNDANCY_CONTROL the mask is 1 + 4 + 8 = 13: with c910 it gives 13 & 2 = 0, so
            // the command must be missing there, and with the other three it must be found.
            for (const ui::MenuItem* popup : popups)
                EXPECT_EQ(Holds(*popup, row.command), (row.menus & menu.bit) != 0)
                    << "menu " << menu.id << ", popup " << row.popup << ", command " << row.command;
        }
}

// The list popups are expected to be the same in server and direct mode as far as these commands
// go, so the rows need no mask.
TEST(MainMenus, ListPopupsOfBothModes)
{
    const struct {
        const char* popup;
        int command;
    } rows[] = {{"TRAPLOGVIEW_LIST", ID_STOP_TRANSACTION},
                {"FWUPGRADE_LIST", ID_SHOW_NE},
                {"PROFDOWNLOAD_LIST", ID_SHOW_NE}};
    for (const auto& row : rows)
        for (int menuId : {IDR_LIST_CONTEXT_SERVER, IDR_LIST_CONTEXT_DIRECT}) {
            const std::vector<const ui::MenuItem*> popups = PopupsNamed(menuId, row.popup);
            // Exactly one popup of the name is allowed, unlike in the context menus above. It also
            // guards the front() that follows, which must not be called on an empty vector.
            ASSERT_EQ(popups.size(), 1u) << menuId << " " << row.popup;
            EXPECT_TRUE(Holds(*popups.front(), row.command)) << menuId << " " << row.popup;
        }
    // The trap log's own item keeps the text the view shows.
    std::multimap<int, std::string> items;
    // Calls front() without a check of its own. It relies on the loop above, which has ended the
    // test if the server menu does not have exactly one popup of this name.
    CollectItems(PopupsNamed(IDR_LIST_CONTEXT_SERVER, "TRAPLOGVIEW_LIST").front()->children, items);
    // Compares the whole list and not just one element, so a second item for the same command
    // would fail even if its text were right.
    EXPECT_EQ(TextsOf(items, ID_STOP_TRANSACTION), std::vector<std::string>{"&Pause"});
}

// ---- mnemonics ---------------------------------------------------------------------------

// The key of a text ('&' before it), lower case; 0 when it has none.
char Mnemonic(const std::string& text)
{
    // Written as i + 1 < size() so that an empty text ends the loop at once; size() - 1 would wrap
    // round to a huge number. It also means that an '&' at the very end, with no letter after it,
    // names no key.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // A doubled '&' stands for a literal one. Both characters must be skipped, one here and
        // one by the loop: in "R&&D &Log" i goes from 1 to 3 and the key found is 'l'. If only one
        // were skipped, the second '&' would be taken as marking 'd'.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        // The first single '&' decides and the rest of the text is not read. The cast is needed
        // because tolower has undefined behaviour for negative values, which a plain char can
        // hold. Lower case makes "&S" and "&s" count as the same key.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// Clashing keys of one menu level and below. onlyPopups: a clash counts
// only when a popup takes part in it (the main menus' item texts are the
// fixed texts, keys and all, and some of those share a key).
void FindClashes(const std::vector<ui::MenuItem>& items, const std::string& path, bool onlyPopups,
                 std::vector<std::string>& clashes)
{
    // Made anew for each call, and each call handles one level, so the same key in a popup and in
    // its parent is no clash. The ordered map also makes the report come out in a fixed order.
    std::map<char, std::vector<const ui::MenuItem*>> byKey;
    for (const ui::MenuItem& item : items) {
        if (item.IsPopup()) {
            // Demanded whatever onlyPopups says. An ordinary item may lack a key, as "MAC Spoofing
            // Status" does, but a popup may not.
            EXPECT_NE(Mnemonic(item.text), 0) << path << " / " << item.text << " has no key";
            // The popup is then also entered below with its own key, since it competes with its
            // neighbours on this level while its children compete among themselves.
            FindClashes(item.children, path + " / " + item.text, onlyPopups, clashes);
        }
        // Texts without a key are left out. Otherwise all of them would gather under 0 and be
        // reported as clashing with one another.
        if (const char key = Mnemonic(item.text); key != 0)
            byKey[key].push_back(&item);
    }
    for (const auto& [key, same] : byKey) {
        if (same.size() < 2)
            continue;
        // Looks at the whole group, so one popup among several plain items is enough to make the
        // clash count.
        const bool popupTakesPart =
            std::any_of(same.begin(), same.end(), [](const ui::MenuItem* i) { return i->IsPopup(); });
        // With onlyPopups set, two plain items that both use 's' pass, while a popup and an item
        // that both use 's' are reported.
        if (onlyPopups && !popupTakesPart)
            continue;
        std::string texts;
        for (const ui::MenuItem* i : same)
            texts += " \"" + i->text + "\"";
        // Gives the path, the key and all the texts that share it, so that a failure names the
        // place to change. std::string(1, key) turns the single char into a string of length one.
        clashes.push_back(path + ": '" + std::string(1, key) + "'" + texts);
    }
}

// A key opens the one popup it names, and an equipment or tree popup's key
// chooses its one item.
TEST(MainMenus, KeysOfOneLevelDoNotClash)
{
    // Collected over all the menus and compared once at the end, so that one run shows all clashes
    // and does not stop at the first.
    std::vector<std::string> clashes;
    for (const auto& menu : kMainMenus) {
        const ui::MenuTemplate* t = ui::Resources().FindMenu(menu.id);
        ASSERT_NE(t, nullptr);
        // Starts at the top level, which here is the visible menu bar, so the popups on the bar
        // are checked against each other too.
        FindClashes(t->items, std::to_string(menu.id), true, clashes);
    }
    // Called with onlyPopups false for these menus: two plain items of one popup may not share a
    // key either.
    for (const auto& menu : kContextMenus) {
        const ui::MenuTemplate* t = ui::Resources().FindMenu(menu.id);
        ASSERT_NE(t, nullptr);
        // The top level names the popups the views choose; it is never shown.
        for (const ui::MenuItem& popup : t->items)
            if (popup.IsPopup())
                FindClashes(popup.children, std::to_string(menu.id) + " / " + popup.text, false, clashes);
    }
    // Compared with an empty vector and not tested with empty(), so that a failure prints the
    // clashes themselves.
    EXPECT_EQ(clashes, std::vector<std::string>{});
}

// ---- keys -------------------------------------------------------------------------------

// The frame's own keys. F1 is not among them: the application takes its
// release anywhere in the program (the client's end-to-end test presses
// it). The clipboard keys are the edit controls' own.
TEST(MainMenus, TheFramesKeys)
{
    // The key table is stored under the same number as the main menu used without an NE. Menus and
    // key tables are looked up by separate functions, so the shared number causes no mix-up.
    const ui::AcceleratorTable* table = ui::Resources().FindAccelerators(IDR_MAIN_SERVER);
    ASSERT_NE(table, nullptr);
    std::map<std::string, int> keys;
    // emplace leaves an existing entry alone and returns false in second, which exposes a key
    // listed twice. Plain assignment would overwrite the first command and hide the duplicate.
    for (const ui::AcceleratorEntry& e : table->entries)
        EXPECT_TRUE(keys.emplace(e.keys, e.command).second) << "twice: " << e.keys;
    // The key is matched as text, so the order of the modifiers counts. A key need not send the
    // command of the item that shows it: Ctrl+Q sends ID_CLOSE here, while the item with Ctrl+Q in
    // its text is ID_APP_EXIT.
    const std::map<std::string, int> wanted = {
        {"Ctrl+Alt+Shift+T", ID_COMMAND_DIALOG},
        {"Ctrl+Alt+Shift+P", ID_SHOW_PDU_LOG},
        {"Ctrl+H", ID_HELP_CONTENTS},
        {"Ctrl+L", ID_LOGOUT},
        {"Ctrl+Q", ID_CLOSE},
        {"F3", ID_FIND_NEXT},
        {"Ctrl+F", ID_EDIT_FIND},
    };
    // Equality of the whole maps makes a missing key, an extra one and a changed command all fail,
    // so a new key has to be added to the list above.
    EXPECT_EQ(keys, wanted);
}

} // namespace
} // namespace ovram
