#pragma once
// What the alarm windows' tests do to windows as a person would: read and
// close the next message, keep a dialog open for a while, answer pop-up
// menus and note what they offered.

#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/TestDriver.h"
#include "res/ResourceIds.h"

namespace ovram::test {

// The text of the next message the program shows (which is then closed).
inline void ReadNextMessage(std::string& text)
{
    ui::test::OnNextModal([&text](ui::Dialog& box) {
        text = box.GetDlgItemText(IDC_INFO_TEXT);
        box.EndDialog(ui::IDOK);
    });
}

// Runs what is given while a dialog of the program is open.
template <class Dialog, class Action>
void WhileDialogOpen(Action act)
{
    ui::test::OnNextModal([act](ui::Dialog& d) {
        act();
        d.EndDialog(ui::IDCANCEL);
    });
    Dialog open;
    open.DoModal();
}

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
