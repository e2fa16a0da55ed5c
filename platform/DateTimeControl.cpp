// Date and time pickers.
//
// A picker of the APPCANPARSE style lets the person type any text, not only
// what its display format spells. Text the format reads becomes the value as
// the person types; other text goes to the owner as DTN_USERSTRING once the
// person finishes it (Enter, or the focus leaving the picker), and the picker
// then takes the date the owner gave back, or keeps the value it had.

#include <algorithm>
#include <string>

#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/Messages.h"
#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

using detail::ToQString;

static QDateTime ToQDateTime(const DateTime& t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

static DateTime FromQDateTime(const QDateTime& v)
{
    return DateTime{v.date().year(), v.date().month(), v.date().day(), v.time().hour(), v.time().minute(),
                    v.time().second()};
}

namespace {

class DateTimeEdit : public QDateTimeEdit {
public:
    DateTimeEdit(Window::Impl& d, bool appCanParse, QWidget* parent)
        : QDateTimeEdit(parent), d_(d), alive_(d.token), appCanParse_(appCanParse)
    {
        // The format follows the cursor from section to section and puts
        // its last good text back whenever the cursor leaves text it cannot
        // read: typed text would vanish at the first click into it.
        if (appCanParse_)
            QObject::disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
        // The value changes when the person is done, not with each key: a
        // text the owner refuses leaves the value the picker had before the
        // typing, not one read from the text half typed.
        if (appCanParse_)
            setKeyboardTracking(false);
    }

    QValidator::State validate(QString& text, int& pos) const override
    {
        if (!appCanParse_)
            return QDateTimeEdit::validate(text, pos);
        // The format's check puts a text of its own in the place of one it
        // cannot read yet; here the text stays as typed until the format
        // reads it whole, and otherwise goes to the owner once the person is
        // done.
        QString probe = text;
        int probePos = pos;
        if (QDateTimeEdit::validate(probe, probePos) != QValidator::Acceptable)
            return QValidator::Intermediate;
        text = probe;
        pos = probePos;
        return QValidator::Acceptable;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Enter finishes typed text here; it is not the dialog's default button.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && HandOverTypedText()) {
            e->accept();
            return;
        }
        // Typing and moving within the text work as in any edit field: the
        // format's typing section by section would scatter free text over
        // the sections. The arrows up and down still step the value.
        if (appCanParse_ && IsTextKey(*e)) {
            QAbstractSpinBox::keyPressEvent(e);
            return;
        }
        if (appCanParse_ && IsStepKey(*e))
            setCurrentSectionIndex(SectionAtCursor());
        QDateTimeEdit::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        (void)HandOverTypedText();
        QDateTimeEdit::focusOutEvent(e);
    }

private:
    static bool IsTextKey(const QKeyEvent& e)
    {
        switch (e.key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return !e.text().isEmpty() && e.text().at(0).isPrint();
        }
    }

    static bool IsStepKey(const QKeyEvent& e)
    {
        const int k = e.key();
        return k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
    }

    // The section of the display format at the cursor (the formats spell
    // every field in digits of fixed width), which the arrows step.
    int SectionAtCursor() const
    {
        const QString format = displayFormat();
        const int cursor = lineEdit()->cursorPosition();
        int section = -1;
        for (int i = 0; i < format.size() && i <= cursor; ++i)
            if (format.at(i).isLetter() && (i == 0 || format.at(i - 1) != format.at(i)))
                ++section;
        return std::max(section, 0);
    }

    // Text the format does not read goes to the owner; true when there was such text.
    bool HandOverTypedText()
    {
        if (!appCanParse_ || alive_.expired())
            return false;
        QString text = lineEdit()->text();
        int pos = 0;
        if (QDateTimeEdit::validate(text, pos) == QValidator::Acceptable)
            return false;
        NotifyInfo n;
        n.code = DTN_USERSTRING;
        n.text = lineEdit()->text().toStdString();
        n.dateTime = FromQDateTime(dateTime());
        (void)detail::SendNotify(d_, n);
        if (alive_.expired())
            return true;
        // Either way the text shows a value again: the owner's date, or the
        // value the picker had before the typing.
        setDateTime(n.dateValid ? ToQDateTime(n.dateTime) : dateTime());
        return true;
    }

    Window::Impl& d_;
    std::weak_ptr<int> alive_;
    bool appCanParse_;
};

} // namespace

QWidget* detail::MakeDateTimeWidget(Window::Impl& d, const ControlTemplate& t, QWidget* parent)
{
    auto* e = new DateTimeEdit(d, (t.style & style::kAppCanParse) != 0, parent);
    if (t.style & style::kTime) {
        e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    } else {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    e->setDateTime(QDateTime::currentDateTime());
    Window::Impl* dp = &d;
    std::weak_ptr<int> alive = d.token;
    QObject::connect(e, &QDateTimeEdit::dateTimeChanged, e, [dp, alive](const QDateTime&) {
        if (alive.expired())
            return;
        NotifyInfo n;
        n.code = DTN_DATETIMECHANGE;
        SendNotify(*dp, n);
    });
    return e;
}

DateTime DateTimeControl::GetTime() const
{
    auto* e = qobject_cast<QDateTimeEdit*>(impl().widget.data());
    return e != nullptr ? FromQDateTime(e->dateTime()) : DateTime{};
}

void DateTimeControl::SetTime(const DateTime& t)
{
    if (auto* e = qobject_cast<QDateTimeEdit*>(impl().widget.data())) {
        QuietScope quiet(impl());
        e->setDateTime(ToQDateTime(t));
    }
}

namespace {
// The picker formats the dialogs write spell the whole year "yyy" as well as
// "yyyy"; the widget knows only "yyyy" (and "yy"), and would show "yyy" as two
// digits and a stray "y". Quoted text stays as written.
std::string PickerDisplayFormat(std::string_view format)
{
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (quoted || c != 'y') {
            out += c;
            ++i;
            continue;
        }
        std::size_t run = 0;
        while (i + run < format.size() && format[i + run] == 'y')
            ++run;
        out.append(run == 3 ? 4 : run, 'y');
        i += run;
    }
    return out;
}
} // namespace

void DateTimeControl::SetFormat(std::string_view format)
{
    if (auto* e = qobject_cast<QDateTimeEdit*>(impl().widget.data()))
        e->setDisplayFormat(ToQString(PickerDisplayFormat(format)));
}

void DateTimeControl::SetRange(const DateTime& earliest, const DateTime& latest)
{
    if (auto* e = qobject_cast<QDateTimeEdit*>(impl().widget.data())) {
        QuietScope quiet(impl());
        e->setDateTimeRange(ToQDateTime(earliest), ToQDateTime(latest));
    }
}

} // namespace ovram::ui
