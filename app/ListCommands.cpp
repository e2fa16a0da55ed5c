/*
 * Connects list dialogs to their handlers and pops their context menus. A button and its menu
 * command get the same callback, so the two cannot drift apart. Both menu functions go through
 * PopSubMenu and differ only in the resource they load.
 */
#include "app/ListCommands.h"

#include "app/BaseHost.h"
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
    // Two notifications need show, so it is copied into each handler; menu serves one and can be
    // moved.
    for (int code : {ui::NM_DBLCLK, ui::NM_RETURN})
        dialog.OnNotifyId(listId, code, [show](ui::NotifyInfo&) { show(); });
    dialog.OnNotifyId(listId, ui::NM_RCLICK, [menu = std::move(menu)](ui::NotifyInfo&) { menu(); });
}

namespace {

void PopSubMenu(int menuId, ui::Window& owner, int position, const std::vector<int>& greyed)
{
    ui::Menu menu = ui::Menu::Load(menuId).GetSubMenu(position);
    // An empty submenu pops nothing.
    if (menu.IsEmpty())
        return;
    for (int id : greyed)
        menu.EnableItem(id, false);
    menu.TrackPopup(ui::GetCursorPos(), &owner);
}

} // namespace

void PopListMenu(ui::Window& owner, int position, const std::vector<int>& greyed)
{
    PopSubMenu(IDR_LOCATION_LIST_MENUS, owner, position, greyed);
}

void TrackListMenu(ui::Window& owner, int position, const std::vector<int>& greyed)
{
    // Direct control and server operation have separate menu resources, so position must mean the
    // same submenu in both.
    PopSubMenu(BaseHost().IsDirectControl() != 0 ? IDR_LIST_CONTEXT_DIRECT : IDR_LIST_CONTEXT_SERVER, owner, position,
               greyed);
}

} // namespace ovram
