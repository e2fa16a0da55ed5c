// Edit controls: one line (QLineEdit) or several (QPlainTextEdit).

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

// A limit of zero or less restores 32767, QLineEdit's own default, which stands for no limit.
// Edits of several lines ignore the call.
void Edit::SetLimitText(int maxChars)
{
    if (auto* e = qobject_cast<QLineEdit*>(impl().widget.data()))
        e->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

// Answers 0 for no limit, so a limit set to exactly 32767 also reads back as 0.
int Edit::GetLimitText() const
{
    auto* e = qobject_cast<QLineEdit*>(impl().widget.data());
    return e != nullptr && e->maxLength() != 32767 ? e->maxLength() : 0;
}

void Edit::SetReadOnly(bool readOnly)
{
    QWidget* w = impl().widget;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(readOnly);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setReadOnly(readOnly);
}

bool Edit::IsReadOnly() const
{
    QWidget* w = impl().widget;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->isReadOnly();
    return false;
}

void Edit::SetPassword(bool password)
{
    if (auto* e = qobject_cast<QLineEdit*>(impl().widget.data()))
        e->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

bool Edit::IsPassword() const
{
    auto* e = qobject_cast<QLineEdit*>(impl().widget.data());
    return e != nullptr && e->echoMode() == QLineEdit::Password;
}

void Edit::SetDigitsOnly(bool digitsOnly)
{
    auto* e = qobject_cast<QLineEdit*>(impl().widget.data());
    if (e == nullptr)
        return;
    // The flag and the validator change together; an edit of several lines has returned above with
    // its flag untouched.
    impl().digitsOnly = digitsOnly;
    e->setValidator(digitsOnly ? detail::NewDigitsValidator(e) : nullptr);
}

// Both ends are clamped to the text, and a negative end means the end of the text: SetSel(0, -1)
// selects everything.
void Edit::SetSel(int start, int end)
{
    QWidget* w = impl().widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const int len = static_cast<int>(e->text().size());
        start = std::clamp(start, 0, len);
        end = end < 0 ? len : std::clamp(end, 0, len);
        // QLineEdit wants a length, which may be negative: start 5 and end 2 give -3, selecting
        // positions 2 to 5 with the caret at 2.
        e->setSelection(start, end - start);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor c = p->textCursor();
        const int len = static_cast<int>(p->toPlainText().size());
        c.setPosition(std::clamp(start, 0, len));
        // KeepAnchor leaves the anchor at start; without it this move would drop the selection.
        c.setPosition(end < 0 ? len : std::clamp(end, 0, len), QTextCursor::KeepAnchor);
        // textCursor() returned a copy, so the selection shows only once it is set back.
        p->setTextCursor(c);
    }
}

// Without a selection both values are the caret position. A selection made backwards comes back in
// ascending order: SetSel(5, 2) reads as 2 and 5.
void Edit::GetSel(int& start, int& end) const
{
    start = end = 0;
    QWidget* w = impl().widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->hasSelectedText()) {
            start = e->selectionStart();
            end = start + static_cast<int>(e->selectedText().size());
        } else {
            start = end = e->cursorPosition();
        }
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        start = p->textCursor().selectionStart();
        end = p->textCursor().selectionEnd();
    }
}

} // namespace ovram::ui
