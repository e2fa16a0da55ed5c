#pragma once
// Date and time texts in local time, and the day-and-millisecond stamps of
// the communication layer. Driver threads call these concurrently, so every
// result is returned by value; nothing lives in a shared buffer.

#include <cstdint>
#include <ctime>
#include <string>

namespace ovram {

// ---- Date and time (local time) --------------------------------------------
// The time value of a local calendar time, as mktime gives it (fields out of
// their range carry over: day 31 of February is 3 March or 2 March). The zone
// is the one the C library loaded at the first conversion, which follows the
// system's zone: with TZ unset mktime checks the zone file on every call, and
// this conversion does not, so a change of the system's zone is taken up at
// the next start. A time that a clock change skips is read in the offset of
// standard time; one that it repeats is its first occurrence.
[[nodiscard]] std::time_t LocalCalendarToTime(int year, int month, int day, int hour, int minute, int second);
// "Y-M-D h:m:s" with ':', '/', '-', ',' or ' ' between parts, at most 19
// characters; year clamped to 1971..2037; any other part out of range gives 0.
[[nodiscard]] std::time_t ParseDateTime(const char* text);
// The same, but a year outside 2000..2038 gives 0.
[[nodiscard]] std::time_t ParseDateTimeStrict(const char* text);
// "%Y-%m-%d %H:%M:%S"; "" for 0. FormatDateTime2 is the same (two times per message).
[[nodiscard]] std::string FormatDateTime(std::time_t t);
[[nodiscard]] std::string FormatDateTime2(std::time_t t);
// "%m-%d %H:%M"; "" for 0.
[[nodiscard]] std::string FormatDateTimeShort(std::time_t t);
// "%Y-%m-%d %Hhr."; "" for 0.
[[nodiscard]] std::string FormatDateHour(std::time_t t);
// "<days> days  HH:MM:SS".
[[nodiscard]] std::string FormatTimeSpan(std::uint32_t seconds);

// ---- Day-and-millisecond stamps -------------------------------------------
// days: the local-time value of the current UTC calendar date at 00:00:00,
// divided by 86400; ms: the UTC time of day. Differences are exact.
struct DayMsTime {
    std::uint32_t days = 0;
    std::uint32_t ms = 0;
};

// A UTC calendar time (month 1..12, day 1..31).
struct SystemTime {
    std::uint16_t year = 1970;
    std::uint16_t month = 1;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 1;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

// 0 when either pointer is null, else 1.
int SystemTimeToDayMs(const SystemTime* st, DayMsTime* stamp);
[[nodiscard]] DayMsTime GetDayMsNow();
void GetDayMsNow(DayMsTime* stamp);
// b - a in ms; when the days differ the sign follows the day difference even
// if the value overflows; a null stamp counts as 0.
[[nodiscard]] std::int32_t DayMsDiff(const DayMsTime* a, const DayMsTime* b);
// DayMsDiff(a, now): negative while a lies in the future.
[[nodiscard]] std::int32_t DayMsElapsed(const DayMsTime* a);
// Adds a signed number of ms, carrying whole days both ways; 0 for null, else 1.
int DayMsAdd(DayMsTime* stamp, std::int32_t ms);
// "%4u-%02u-%02u %02u:%02u:%02u.%03u": local date of days * 86400, time of day from ms.
[[nodiscard]] std::string FormatDayMs(const DayMsTime* stamp);

} // namespace ovram
