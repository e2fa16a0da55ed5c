/*
 * Turns typed text into a picker's date, remembers when such a text was refused, and sets up and
 * reads pairs of date and time pickers. A typed text runs from the handler TypedDateGuard::Watch
 * installs through OnDateUserString to ParseUserDate, and the result lands in refused_, which
 * Check turns into a failed save. Watch must therefore run before Check can refuse anything. The
 * parser, the picker set-up and ToPickerTime share one range of years, so they agree on what a
 * picker can hold.
 */
#include "kit/DateUserString.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The pickers' range.
constexpr int kEarliestYear = 1971;
constexpr int kLatestYear = 2037;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12 because it indexes the table; ParseUserDate tests that earlier in
    // the same condition.
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool IsSeparator(char c)
{
    return c == '/' || c == '-' || c == '.' || c == ':' || c == ',' || c == ' ' || c == '\t';
}

} // namespace

bool ParseUserDate(std::string_view text, ui::DateTime& value)
{
    std::vector<std::string> parts;
    std::string digits;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            digits += c;
        } else if (IsSeparator(c)) {
            // A run of separators ends one part only, so "2024 - 5 - 1" gives three parts and
            // leading blanks give none.
            if (!digits.empty())
                parts.push_back(digits);
            digits.clear();
        } else {
            return false;
        }
    }
    if (!digits.empty())
        parts.push_back(digits);
    // Year, month and day, then an optional time of day that must be one
    // but is not taken (the picker keeps its own).
    if (parts.size() < 3 || parts.size() > 6)
        return false;
    // With four digits at most, no std::stoi below can overflow.
    for (const std::string& part : parts)
        if (part.size() > 4)
            return false;
    if (parts[1].size() > 2 || parts[2].size() > 2)
        return false;
    static constexpr int kTimeLimits[] = {23, 59, 59};
    // The fourth part is held to 23, the fifth and sixth to 59, so a time of 24:00 refuses the
    // whole text.
    for (std::size_t i = 3; i < parts.size(); ++i)
        if (parts[i].size() > 2 || std::stoi(parts[i]) > kTimeLimits[i - 3])
            return false;
    int year = std::stoi(parts[0]);
    const int month = std::stoi(parts[1]);
    const int day = std::stoi(parts[2]);
    // 71 to 99 become 1971 to 1999, and 0 to 70 become 2000 to 2070. The clamp below then brings
    // 45, first 2045, down to 2037.
    if (parts[0].size() <= 2)
        year += year >= kEarliestYear % 100 ? 1900 : 2000;
    // A year outside the pickers' range is taken as its nearest end.
    year = std::clamp(year, kEarliestYear, kLatestYear);
    // The day is checked against the clamped year: 2040/2/29 becomes 2037/2/29 and is refused, as
    // 2037 is no leap year.
    if (month < 1 || month > 12 || day < 1 || day > DaysIn(year, month))
        return false;
    value.year = year;
    value.month = month;
    value.day = day;
    return true;
}

bool OnDateUserString(ui::NotifyInfo& notification)
{
    notification.dateValid = ParseUserDate(notification.text, notification.dateTime);
    return notification.dateValid;
}

void TypedDateGuard::Watch(ui::Dialog& dialog, int picker, std::function<void()> onChange)
{
    picker_ = picker;
    // Both handlers capture this, so the guard must stay at its address for as long as the dialog
    // can call them.
    dialog.OnNotifyId(picker, ui::DTN_USERSTRING, [this](ui::NotifyInfo& n) { refused_ = !OnDateUserString(n); });
    dialog.OnNotifyId(picker, ui::DTN_DATETIMECHANGE, [this, onChange = std::move(onChange)](ui::NotifyInfo&) {
        refused_ = false;
        if (onChange)
            onChange();
    });
}

void TypedDateGuard::Check(ui::DataExchange& dx)
{
    // While loading, or after another field has failed, a refusal is left pending for a later
    // save.
    if (!dx.IsSaving() || dx.Failed() || !refused_)
        return;
    // Once: the picker shows its date again, which a second press means.
    refused_ = false;
    dx.Fail(picker_, ui::LoadString(IDS_ERR_DATE_RANGE));
}

void InitTimeWindowPickers(ui::Dialog& dialog, const TimeWindowPickers& ids, std::string_view dateFormat)
{
    // One reading of the clock serves all four pickers, so From and To start on the same day even
    // around midnight.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const ui::DateTime today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0};
    const ui::DateTime current{today.year, today.month, today.day, local.tm_hour, local.tm_min, local.tm_sec};
    const struct {
        int id;
        std::string_view format;
        ui::DateTime value;
    } pickers[] = {
        {ids.fromDate, dateFormat, today},
        {ids.fromTime, "HH:mm:ss", today},
        {ids.toDate, dateFormat, current},
        {ids.toTime, "HH:mm:ss", current},
    };
    for (const auto& p : pickers) {
        auto* picker = dialog.Item<ui::DateTimeControl>(p.id);
        if (picker == nullptr)
            continue;
        picker->SetRange({kEarliestYear, 1, 1, 0, 0, 0}, {kLatestYear, 12, 31, 23, 59, 59});
        picker->SetFormat(p.format);
        picker->SetTime(p.value);
    }
}

ui::DateTime ToPickerTime(std::time_t t)
{
    std::tm local{};
    ::localtime_r(&t, &local);
    ui::DateTime d;
    // Only the year is moved into the range: 1970-01-01 comes out as 1971-01-01.
    d.year = std::clamp(local.tm_year + 1900, kEarliestYear, kLatestYear);
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    return d;
}

std::time_t PickedLocalTime(const ui::Dialog& dialog, int datePicker, int timePicker)
{
    // The time of day in the date picker and the date in the time picker are ignored. Both ids
    // must name pickers of the dialog, as they are used untested.
    const ui::DateTime d = dialog.Item<ui::DateTimeControl>(datePicker)->GetTime();
    const ui::DateTime t = dialog.Item<ui::DateTimeControl>(timePicker)->GetTime();
    return LocalCalendarToTime(d.year, d.month, d.day, t.hour, t.minute, t.second);
}

void InitClockPickers(ui::Dialog& dialog, int datePicker, int timePicker, std::string_view dateFormat)
{
    // Range and formats only: the pickers' values are left for the caller to set.
    auto* date = dialog.Item<ui::DateTimeControl>(datePicker);
    date->SetRange({kEarliestYear, 1, 1, 0, 0, 0}, {kLatestYear, 12, 31, 23, 59, 59});
    date->SetFormat(dateFormat);
    dialog.Item<ui::DateTimeControl>(timePicker)->SetFormat("HH:mm:ss");
}

} // namespace ovram
