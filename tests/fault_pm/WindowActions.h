#pragma once
// What the alarm windows' tests do to windows as a person would: read and
// close the next message, keep a dialog open for a while, answer pop-up
// menus and note what they offered (tests/support/MenuAnswers.h).

#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "tests/app/AppFixture.h"
#include "tests/support/MenuAnswers.h"

namespace ovram::test {

// The text of the next message the program shows (which is then closed).
inline void ReadNextMessage(ModalRouter& router, std::string& text)
{
    router.On(IDD_MESSAGE_BOX, [&text](ui::Dialog& box) {
        text = box.GetDlgItemText(IDC_INFO_TEXT);
        box.EndDialog(ui::IDOK);
    });
}

// Runs what is given while a dialog of the program is open.
template <class Dialog, class Action>
void WhileDialogOpen(ModalRouter& router, Action act)
{
    Dialog open;
    router.OnOpen(open.GetTemplateId(), [act](ui::Dialog& d) {
        act();
        d.EndDialog(ui::IDCANCEL);
    });
    open.DoModal();
}

} // namespace ovram::test
