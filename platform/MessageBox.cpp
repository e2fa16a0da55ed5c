/*
 * Shows a modal Qt message box described by the classic type bits, or lets an installed answerer
 * decide in its place. MessageBoxButtons turns the low bits into button ids; the list of push
 * buttons is then built in the same order, and the clicked button is turned back into its id by
 * its position.
 */
#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

#include <mutex>

#include "platform/Window.h"
#include "platform/detail/QtBridge.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

namespace {

MessageBoxAnswerer& Answerer()
{
    static MessageBoxAnswerer answerer;
    return answerer;
}

const char* Label(int id)
{
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "?";
    }
}

} // namespace

// An unknown button set falls back to OK alone, so the list is never empty; MessageBox relies on
// that when it takes the first button.
std::vector<int> MessageBoxButtons(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

int MessageBox(Window* owner, std::string_view text, std::string_view caption, unsigned type)
{
    const std::vector<int> buttons = MessageBoxButtons(type);
    // Asked before any Qt object is made, so an answered box needs no GUI application. The answer
    // is returned as it is.
    if (Answerer())
        return Answerer()(std::string(text), std::string(caption), type);
    detail::EnsureGuiApplication();
    QWidget* parent = owner != nullptr ? owner->impl().widget.data() : nullptr;
    QMessageBox box(parent);
    box.setWindowTitle(detail::ToQString(caption));
    box.setText(detail::ToQString(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<QPushButton*> made;
    for (int id : buttons) {
        const auto role = id == IDCANCEL ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        made.push_back(box.addButton(QString::fromLatin1(Label(id)), role));
    }
    // MB_DEFBUTTON2 is 0x100, and 0x100 >> 8 gives index 1, the second button. An index past the
    // last button falls back to the first.
    const std::size_t def = ((type & MB_DEFMASK) >> 8);
    box.setDefaultButton(made[def < made.size() ? def : 0]);
    // Escape and the close box: Cancel when there is one, else the first button.
    int escape = buttons.front();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == IDCANCEL)
            escape = IDCANCEL;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == escape)
            box.setEscapeButton(made[i]);
    box.exec();
    for (std::size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return buttons[i];
    // Reached when the box reports none of its own buttons as clicked.
    return escape;
}

} // namespace ovram::ui
