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
// Pops the submenu at that position of the location lists' menu resource at
// the cursor; its command goes to the owner.
void PopListMenu(ui::Window& owner, int position, const std::vector<int>& greyed);

} // namespace ovram
