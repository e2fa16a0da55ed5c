/*
 * Converts between time values and local-time text, and builds, compares and prints stamps of a
 * day number and a millisecond of the day. Text is split into numbers, range-checked and passed to
 * LocalCalendarToTime, which also supplies the stamps' day number, so both depend on the zone. The
 * shared state is g_tzMutex, held around each localtime_r call; it is not recursive, so a function
 * holding it must not call another that takes it.
 */
#include "core/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <mutex>

#include "core/CivilDays.h"
#include "core/TextParse.h"

namespace ovram {
namespace {

// The C library's time-zone state is refreshed inside localtime_r without a
// lock the thread checker can see; one lock of our own keeps the driver
// threads' stamp and text conversions apart.
std::mutex g_tzMutex;

bool LockedLocaltime(std::time_t t, struct tm* tm)
{
    std::lock_guard lock(g_tzMutex);
    return localtime_r(&t, tm) != nullptr;
}

std::string FormatLocal(std::time_t t, const char* fmt)
{
    if (t == 0)
        return {};
    struct tm tm{};
    if (!LockedLocaltime(t, &tm))
        return {};
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
    // When the text does not fit, strftime returns 0 and leaves buf unspecified, so the returned
    // length decides what is copied.
    return std::string(buf, n);
}

// Parts missing at the end stay 0: without a time of day the result is midnight, but without a
// month or day the range check gives 0.
std::time_t ParseDateTimeImpl(const char* text, bool strict)
{
    const auto parts = SplitLimited(text, 19, ":/-, ");
    long long v[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < parts.size() && i < 6; ++i)
        v[i] = AtoiWrap(parts[i]);
    long long year = v[0];
    if (strict) {
        if (year < 2000 || year > 2038)
            return 0;
    } else {
        year = year < 1971 ? 1971 : (year > 2037 ? 2037 : year);
    }
    // Day 31 passes for every month, so 2023-02-31 carries to 3 March in LocalCalendarToTime.
    // Checking before the casts keeps oversized numbers from being narrowed into range.
    if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] < 0 || v[3] > 23 || v[4] < 0 || v[4] > 59 ||
        v[5] < 0 || v[5] > 59)
        return 0;
    const std::time_t t = LocalCalendarToTime(static_cast<int>(year), static_cast<int>(v[1]), static_cast<int>(v[2]),
                                              static_cast<int>(v[3]), static_cast<int>(v[4]), static_cast<int>(v[5]));
    return t == static_cast<std::time_t>(-1) ? 0 : t;
}

constexpr std::int64_t kMsPerDay = 86400000;

} // namespace

// ---- Date and time -------------------------------------------------------------

std::time_t ParseDateTime(const char* text) { return ParseDateTimeImpl(text, false); }
std::time_t ParseDateTimeStrict(const char* text) { return ParseDateTimeImpl(text, true); }
std::time_t LocalCalendarToTime(int year, int month, int day, int hour, int minute, int second)
{
    // Months out of range carry into the year, the other fields into the days.
    const int monthIndex = month - 1;
    // The division rounds down: month 0 has index -1 and (-1 - 11) / 12 = -1, so it becomes
    // December of the year before; month 14 becomes February of the next year.
    const std::int64_t y = std::int64_t{year} + (monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12);
    const auto m = static_cast<unsigned>(monthIndex - (y - year) * 12 + 1);
    const std::int64_t local = (DaysFromCivil(y, m, 1) + day - 1) * 86400 + std::int64_t{hour} * 3600 +
                               std::int64_t{minute} * 60 + second;
    // The offsets in force a day before and a day after: the same, except
    // within a day of a clock change (none changes twice in two days).
    constexpr std::int64_t kDay = 86400;
    struct tm before{}, after{}, atA{}, atB{};
    const std::time_t earlier = static_cast<std::time_t>(local - kDay);
    const std::time_t later = static_cast<std::time_t>(local + kDay);
    // Held for all the lookups below, which call localtime_r directly because LockedLocaltime
    // would lock the same mutex again.
    std::lock_guard lock(g_tzMutex);
    if (!localtime_r(&earlier, &before) || !localtime_r(&later, &after))
        return static_cast<std::time_t>(-1);
    const auto tA = static_cast<std::time_t>(local - before.tm_gmtoff);
    const auto tB = static_cast<std::time_t>(local - after.tm_gmtoff);
    // A candidate counts only if the zone uses the assumed offset at that instant. With a change
    // from +1 to +2 hours at 02:00, local 02:30 gives 01:30 UTC (offset already +2) and 00:30 UTC
    // (offset still +1), so neither is valid.
    const bool validA = localtime_r(&tA, &atA) && atA.tm_gmtoff == before.tm_gmtoff;
    if (before.tm_gmtoff == after.tm_gmtoff && validA)
        return tA;
    const bool validB = localtime_r(&tB, &atB) && atB.tm_gmtoff == after.tm_gmtoff;
    // Both are valid when the clock goes back and the time repeats; the smaller is the first
    // occurrence.
    if (validA && validB)
        return std::min(tA, tB);
    if (validA)
        return tA;
    if (validB)
        return tB;
    // Skipped by the change: standard time's offset, or the earlier one.
    if (before.tm_isdst != 0 && after.tm_isdst == 0)
        return tB;
    if (before.tm_isdst == after.tm_isdst)
        return std::min(tA, tB);
    return tA;
}

std::string FormatDateTime(std::time_t t) { return FormatLocal(t, "%Y-%m-%d %H:%M:%S"); }
std::string FormatDateTime2(std::time_t t) { return FormatLocal(t, "%Y-%m-%d %H:%M:%S"); }
std::string FormatDateTimeShort(std::time_t t) { return FormatLocal(t, "%m-%d %H:%M"); }
std::string FormatDateHour(std::time_t t) { return FormatLocal(t, "%Y-%m-%d %Hhr."); }

std::string FormatTimeSpan(std::uint32_t s)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%u days  %02u:%02u:%02u", s / 86400, s / 3600 % 24, s / 60 % 60, s % 60);
    return buf;
}

// ---- Day-and-millisecond stamps ------------------------------------------------

int SystemTimeToDayMs(const SystemTime* st, DayMsTime* stamp)
{
    if (st == nullptr || stamp == nullptr)
        return 0;
    // The UTC calendar date taken as a local date at midnight: the day number
    // then moves with the time zone, and the log stamps rely on that.
    const std::time_t t = LocalCalendarToTime(st->year, st->month, st->day, 0, 0, 0);
    // Midnight of 1970-01-02 is 86400 in UTC, day 1, but 57600 at UTC+8, day 0.
    stamp->days = static_cast<std::uint32_t>(t / 86400);
    stamp->ms = ((st->hour * 60u + st->minute) * 60u + st->second) * 1000u + st->milliseconds;
    return 1;
}

void GetDayMsNow(DayMsTime* stamp)
{
    if (stamp == nullptr)
        return;
    struct timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm{};
    gmtime_r(&ts.tv_sec, &tm);
    // Date and milliseconds come from one clock reading, so a stamp taken around midnight cannot
    // pair the old day with the new time.
    SystemTime st;
    st.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    st.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
    st.dayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    st.day = static_cast<std::uint16_t>(tm.tm_mday);
    st.hour = static_cast<std::uint16_t>(tm.tm_hour);
    st.minute = static_cast<std::uint16_t>(tm.tm_min);
    st.second = static_cast<std::uint16_t>(tm.tm_sec);
    st.milliseconds = static_cast<std::uint16_t>(ts.tv_nsec / 1000000);
    SystemTimeToDayMs(&st, stamp);
}

DayMsTime GetDayMsNow()
{
    DayMsTime s;
    GetDayMsNow(&s);
    return s;
}

std::int32_t DayMsDiff(const DayMsTime* a, const DayMsTime* b)
{
    const DayMsTime zero;
    if (a == nullptr)
        a = &zero;
    if (b == nullptr)
        b = &zero;
    // Widened to signed 64 bits, since unsigned subtraction would wrap when b is the earlier
    // stamp. From day 10, ms 86399000 to day 11, ms 500 is 86400000 - 86398500 = 1500.
    const std::int64_t days = static_cast<std::int64_t>(b->days) - static_cast<std::int64_t>(a->days);
    const std::int64_t d = days * kMsPerDay + (static_cast<std::int64_t>(b->ms) - static_cast<std::int64_t>(a->ms));
    // Far-apart stamps saturate, keeping the sign of the day difference.
    if (d > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (d < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(d);
}

std::int32_t DayMsElapsed(const DayMsTime* a)
{
    const DayMsTime now = GetDayMsNow();
    return DayMsDiff(a, &now);
}

int DayMsAdd(DayMsTime* stamp, std::int32_t ms)
{
    if (stamp == nullptr)
        return 0;
    std::int64_t total = static_cast<std::int64_t>(stamp->ms) + ms;
    std::int64_t carry = total / kMsPerDay;
    total %= kMsPerDay;
    // The remainder keeps the sign of total, so a negative one borrows a day: ms 1000 plus -2000
    // gives -1000, stored as 86399000 with a carry of -1. This keeps ms within 0..86399999.
    if (total < 0) {
        total += kMsPerDay;
        --carry;
    }
    stamp->days = static_cast<std::uint32_t>(static_cast<std::int64_t>(stamp->days) + carry);
    stamp->ms = static_cast<std::uint32_t>(total);
    return 1;
}

std::string FormatDayMs(const DayMsTime* stamp)
{
    if (stamp == nullptr)
        return {};
    const std::time_t t = static_cast<std::time_t>(stamp->days) * 86400;
    struct tm tm{};
    LockedLocaltime(t, &tm);
    const std::uint32_t ms = stamp->ms;
    char buf[64];
    // Only the date comes from tm, whose hour would include the zone's offset; 3661001 ms prints
    // as 01:01:01.001.
    std::snprintf(buf, sizeof buf, "%4u-%02u-%02u %02u:%02u:%02u.%03u", static_cast<unsigned>(tm.tm_year + 1900),
                  static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday), ms / 3600000,
                  ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    return buf;
}

} // namespace ovram
