#pragma once
// The typed date of the date pickers: a date the person types into a picker
// (DTN_USERSTRING) becomes the picker's year, month and day; its time of day
// stays. Every dialog with date pickers routes the notification here.

#include <string_view>

namespace ovram {

namespace ui {
class DateTimeControl;
struct DateTime;
} // namespace ui

// Year, month and day of a typed date: year, month and day as numbers
// separated by "/", "-", "." or blanks (a two-digit year is 1971..2037 as
// the pickers' range is); false for anything else, a day the month lacks
// included, and then the value is untouched.
bool ParseUserDate(std::string_view text, ui::DateTime& value);

// Sets the picker's date from the typed text; a text that is no date leaves
// the picker as it was. False when nothing was set.
bool OnDateUserString(ui::DateTimeControl& picker, std::string_view text);

} // namespace ovram
