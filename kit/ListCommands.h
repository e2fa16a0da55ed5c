#pragma once
// What the list dialogs share: each button does what the same command of
// the list's context menu does; a double click or Enter on a row shows it;
// a right click pops the list's menu with the commands the row does not
// allow greyed.

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/Dialog.h"

namespace ovram {

struct ListCommand {
    int button;
    int command;
    std::function<void()> run;
};

void BindListCommands(ui::Dialog& dialog, std::initializer_list<ListCommand> commands);
// Double click and Enter on a row of the list run show; a right click runs menu.
void BindListRows(ui::Dialog& dialog, int listId, std::function<void()> show, std::function<void()> menu);

// Positions of the submenus of the dialogs' list context menu; the menu of
// either mode holds each at the same position.
namespace list_menu {
enum : int {
    kGeneric = 1,         // Export, Close
    kRefresh = 2,         // Refresh, Export, Close
    kEdit = 3,            // Modify, Export, Close
    kAddDelete = 4,       // Add, Delete, Export, Close
    kGenericAll = 5,      // Show, Modify, Add, Delete, Refresh, Export, Close
    kNeList = 7,
    kUserList = 8,        // Show, Modify, Add, Delete, Operation Log, Export, Close
    kUserOnlineList = 9,  // Refresh, Show, Operation Log, Send Message, Force Logout, Export, Close
    kShowAddDelete = 10,  // Show, Add, Delete, Export, Close
    kNeBackup = 11,       // the server's configuration backups of an NE
    kTrapLog = 12,
    kActiveAlarm = 13,
    kGraph = 14,          // Graph, Export, Close
    kFastProvision = 19,  // Go, Export, Close
    kVcVlanList = 20,     // the PVCs of a port, card or NE with their checks and tests
    kMulticastChannelList = 21,  // the multicast channels of a port with their checks and profiles
    kAlarmEvent = 23,
    kAddDeleteRefresh = 24,  // Add, Delete, Refresh, Export, Close
    kTrapSummary = 25,
    kFirmwareUpgrade = 26,
    kProfileDownload = 27,
    kAddDeleteEdit = 33,  // Modify, Add, Delete, Export, Close
    kDeleteRefresh = 34,  // Delete, Refresh, Export, Close
    kTrunkPortList = 35,  // Modify, PM, Export, Close
    kDelete = 37,         // Delete, Export, Close
    kShdslPortList = 39,  // the SHDSL ports of a card with their settings, profiles and PM
};
} // namespace list_menu

// A submenu a list pops: by its position in the list context menu of the
// logged-on mode (list_menu::k...), or in the location lists' own menus.
struct ListMenu {
    constexpr ListMenu(int position) : position(position) {}
    static constexpr ListMenu Locations(int position)
    {
        ListMenu m(position);
        m.locations = true;
        return m;
    }
    int position;
    bool locations = false;
};

// The one way a list pops its menu: that submenu at the cursor with the
// commands given greyed; the chosen command goes to the owner like its button.
void TrackListMenu(ui::Window& owner, ListMenu menu, const std::vector<int>& greyed);

} // namespace ovram
