/*
 * Ties a dialog's buttons, menu commands and row gestures to callbacks, and pops the context menu
 * of the mode in force. The mode is asked at each pop, not when the callbacks are bound.
 */
#include "kit/ListCommands.h"

#include "kit/BaseHost.h"
#include "platform/Menu.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/ShellMenuIds.h"

namespace ovram {

void BindListCommands(ui::Dialog& dialog, std::initializer_list<ListCommand> commands)
{
    for (const ListCommand& c : commands) {
        dialog.OnCommandId(c.button, c.run);
        dialog.OnCommandId(c.command, c.run);
    }
}

void BindListRows(ui::Dialog& dialog, int listId, std::function<void()> show, std::function<void()> menu)
{
    // Two handlers need show, so each gets a copy; menu has one handler and is moved into it.
    for (int code : {ui::NM_DBLCLK, ui::NM_RETURN})
        dialog.OnNotifyId(listId, code, [show](ui::NotifyInfo&) { show(); });
    dialog.OnNotifyId(listId, ui::NM_RCLICK, [menu = std::move(menu)](ui::NotifyInfo&) { menu(); });
}

void TrackListMenu(ui::Window& owner, ListMenu menu, const std::vector<int>& greyed)
{
    const int menuId = menu.locations                        ? IDR_LOCATION_LIST_MENUS
                       : BaseHost().IsDirectControl() != 0 ? IDR_LIST_CONTEXT_DIRECT
                                                           : IDR_LIST_CONTEXT_SERVER;
    ui::Menu sub = ui::Menu::Load(menuId).GetSubMenu(menu.position);
    // Without a submenu at that position there is nothing to grey or pop.
    if (sub.IsEmpty())
        return;
    for (int id : greyed)
        sub.EnableItem(id, false);
    sub.TrackPopup(ui::GetCursorPos(), &owner);
}

} // namespace ovram
