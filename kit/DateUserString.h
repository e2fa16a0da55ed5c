#pragma once
// The typed date of the date pickers: a date the person types into a picker
// (DTN_USERSTRING, pickers of the APPCANPARSE style) becomes the picker's
// year, month and day; its time of day stays. Every dialog with such pickers
// routes the notification here:
//
//   OnNotifyId(IDC_FROM_DATE, ui::DTN_USERSTRING, [](ui::NotifyInfo& n) { (void)OnDateUserString(n); });

#include <ctime>
#include <functional>
#include <string_view>

namespace ovram {

namespace ui {
class DataExchange;
class Dialog;
struct DateTime;
struct NotifyInfo;
} // namespace ui

// Year, month and day of a typed date: year, month and day as numbers
// separated by "/", "-", ".", ":", "," or blanks, optionally followed by a
// time of day (checked, not taken). A two-digit year is 1971..2037 as the
// pickers' range is, and a year outside that range is taken as its nearest
// end. False for anything else, a day the month lacks included, and then
// the value is untouched.
bool ParseUserDate(std::string_view text, ui::DateTime& value);

// Reads the notification's text into its date (the picker's value on the
// way in) and marks it valid, for the picker to take; a text that is no date
// leaves it unmarked, and the picker keeps its value. False then.
bool OnDateUserString(ui::NotifyInfo& notification);

// A date picker whose typed text must be a date before the dialog writes:
// a text that is none leaves the picker on the date it had, which the
// person did not mean to send. Watch routes the picker's typed dates to
// OnDateUserString and its changes to onChange (the picker's one change
// handler); Check, in the dialog's saving exchange, fails it once on a
// refused text with the pickers' range, so nothing is written. A date the
// picker takes afterwards, typed or chosen, ends the refusal.
class TypedDateGuard {
public:
    void Watch(ui::Dialog& dialog, int picker, std::function<void()> onChange = {});
    void Check(ui::DataExchange& dx);
    bool Refused() const { return refused_; }

private:
    int picker_ = 0;
    bool refused_ = false;
};

// The From and To of a time window, a date and a time picker each, as the
// criteria dialogs start them: the pickers' range 1971-01-01 00:00:00 to
// 2037-12-31 23:59:59, the date format given and "HH:mm:ss", From today at
// 00:00:00 and To now (local time).
struct TimeWindowPickers {
    int fromDate;
    int fromTime;
    int toDate;
    int toTime;
};
// The date format of the criteria dialogs' pickers.
inline constexpr std::string_view kCriteriaDateFormat = "yyyy/MM/dd";
void InitTimeWindowPickers(ui::Dialog& dialog, const TimeWindowPickers& ids, std::string_view dateFormat);

// The clock dialogs' pickers: a moment as a date and a time picker show
// it (local time, the year kept inside the pickers' range), and the moment
// the two show together.
ui::DateTime ToPickerTime(std::time_t t);
std::time_t PickedLocalTime(const ui::Dialog& dialog, int datePicker, int timePicker);
// A date picker (the pickers' range, the format given) and a time picker
// ("HH:mm:ss") of a clock dialog.
void InitClockPickers(ui::Dialog& dialog, int datePicker, int timePicker, std::string_view dateFormat);

} // namespace ovram
