// Date and time pickers.

#include <QDateTimeEdit>

#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

using detail::ToQString;

static QDateTime ToQDateTime(const DateTime& t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

DateTime DateTimeControl::GetTime() const
{
    auto* e = qobject_cast<QDateTimeEdit*>(impl().widget.data());
    if (e == nullptr)
        return {};
    const QDateTime v = e->dateTime();
    return DateTime{v.date().year(), v.date().month(), v.date().day(), v.time().hour(), v.time().minute(),
                    v.time().second()};
}

void DateTimeControl::SetTime(const DateTime& t)
{
    if (auto* e = qobject_cast<QDateTimeEdit*>(impl().widget.data())) {
        QuietScope quiet(impl());
        e->setDateTime(ToQDateTime(t));
    }
}

void DateTimeControl::SetFormat(std::string_view format)
{
    if (auto* e = qobject_cast<QDateTimeEdit*>(impl().widget.data()))
        e->setDisplayFormat(ToQString(format));
}

void DateTimeControl::SetRange(const DateTime& earliest, const DateTime& latest)
{
    if (auto* e = qobject_cast<QDateTimeEdit*>(impl().widget.data())) {
        QuietScope quiet(impl());
        e->setDateTimeRange(ToQDateTime(earliest), ToQDateTime(latest));
    }
}

} // namespace ovram::ui
