#pragma once
// Answering the program's pop-up menus as a person would, noting what each
// offered.

#include <vector>

#include "platform/Menu.h"

namespace ovram::test {

// What a pop-up menu offered: every item's command with its state.
struct OfferedMenu {
    std::vector<int> enabled;
    std::vector<int> grayed;
};

// Answers the next pop-up menus with `choose` (0: dismissed) and records what they offered.
inline void AnswerMenus(OfferedMenu& offered, int choose = 0)
{
    ui::SetPopupMenuAnswerer([&offered, choose](const ui::Menu& menu) {
        offered = {};
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            const int command = menu.GetItemCommand(i);
            if (command != 0)
                (menu.IsItemEnabled(command) ? offered.enabled : offered.grayed).push_back(command);
        }
        return choose;
    });
}

} // namespace ovram::test
