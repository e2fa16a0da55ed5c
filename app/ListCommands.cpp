#include "app/ListCommands.h"

#include "platform/Menu.h"
#include "res/ResourceIds.h"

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
    for (int code : {ui::NM_DBLCLK, ui::NM_RETURN})
        dialog.OnNotifyId(listId, code, [show](ui::NotifyInfo&) { show(); });
    dialog.OnNotifyId(listId, ui::NM_RCLICK, [menu = std::move(menu)](ui::NotifyInfo&) { menu(); });
}

void PopListMenu(ui::Window& owner, int position, const std::vector<int>& greyed)
{
    ui::Menu menu = ui::Menu::Load(IDR_LOCATION_LIST_MENUS).GetSubMenu(position);
    for (int id : greyed)
        menu.EnableItem(id, false);
    menu.TrackPopup(ui::GetCursorPos(), &owner);
}

} // namespace ovram
