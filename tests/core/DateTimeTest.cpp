/*
 * Checks conversions between text, calendar fields, seconds since 1970 and DayMsTime stamps, which
 * hold a day number and the milliseconds of that day. Results that depend on local time are
 * computed under a ScopedTz, so the expected numbers hold on any machine. LocalCalendarToTime is
 * compared with mktime over two years, and fixed cases cover the clock changes that comparison
 * leaves out. The time zone belongs to the whole process, so these tests must not share it with
 * other threads.
 */
#include "core/DateTime.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

using namespace ovram;

namespace {

// Pins the time zone for one test and restores the previous one.
class ScopedTz {
public:
    explicit ScopedTz(const char* tz)
    {
        // The old value is copied before setenv, which may make the pointer from getenv invalid.
        // hadOld_ tells an unset variable from an empty one, so that the destructor can remove it
        // again.
        if (const char* old = std::getenv("TZ"))
            old_ = old, hadOld_ = true;
        setenv("TZ", tz, 1);
        // localtime_r need not look at TZ by itself, so the new zone is loaded here, and the old
        // one again in the destructor.
        tzset();
    }
    ~ScopedTz()
    {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

} // namespace

TEST(DateTime, ParseInUtc)
{
    ScopedTz tz("UTC");
    struct {
        const char* text;
        // Both parsers give 0 for text they refuse. The loose one moves the year into 1971 to
        // 2037, so 2038-01-01 becomes 2037-01-01; the strict one refuses 1960 and takes 2038 as it
        // is.
        std::time_t loose, strict;
    } cases[] = {
        {"2024-02-29 12:34:56", 1709210096, 1709210096},
        {"2024/02/29,12:34:56", 1709210096, 1709210096},
        {"2024-02-29 12:34:56 trailing", 1709210096, 1709210096}, // only 19 characters count
        {"1960-01-01", 31536000, 0},                              // year clamped to 1971
        {"1971-01-01", 31536000, 0},
        {"2037-06-01", 2127427200, 2127427200},
        {"2038-01-01", 2114380800, 2145916800}, // loose: clamped to 2037
        {"2024-13-01", 0, 0},
        {"2024-00-01", 0, 0},
        {"2024-01-32", 0, 0},
        {"2024-01-01 24:00:00", 0, 0},
        {"2024-01-01 23:60:00", 0, 0},
        {"2024", 0, 0}, // month 0
        {"", 0, 0},
        {nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        const char* what = c.text ? c.text : "(null)";
        EXPECT_EQ(ParseDateTime(c.text), c.loose) << what;
        EXPECT_EQ(ParseDateTimeStrict(c.text), c.strict) << what;
    }
}

TEST(DateTime, FormatsInLocalTime)
{
    // In a TZ rule the number is what must be added to local time to get UTC, so the minus sign
    // means east.
    ScopedTz tz("CST-8"); // eight hours ahead of UTC
    const std::time_t t = 1709210096; // 2024-02-29 12:34:56 UTC
    EXPECT_EQ(FormatDateTime(t), "2024-02-29 20:34:56");
    EXPECT_EQ(FormatDateTime2(t), "2024-02-29 20:34:56");
    EXPECT_EQ(FormatDateTimeShort(t), "02-29 20:34");
    EXPECT_EQ(FormatDateHour(t), "2024-02-29 20hr.");
    // Time 0 gives an empty text and not a date in 1970, which fits the 0 the parsers return on
    // failure.
    for (auto f : {FormatDateTime, FormatDateTime2, FormatDateTimeShort, FormatDateHour})
        EXPECT_EQ(f(0), "");
    EXPECT_EQ(ParseDateTime("2024-02-29 20:34:56"), t);
    EXPECT_EQ(FormatTimeSpan(0), "0 days  00:00:00");
    EXPECT_EQ(FormatTimeSpan(3 * 86400 + 4 * 3600 + 5 * 60 + 6), "3 days  04:05:06");
}

// Zones written as rules, so that no zone file is needed: central Europe,
// the US east coast, a half-hour summer time, and zones without one.
constexpr const char* kRuleZones[] = {
    "UTC", "CST-8", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "LHST-10:30LHDT-11,M10.1.0,M4.1.0",
};

TEST(DateTime, LocalCalendarTimeGivesWhatMktimeGives)
{
    // Every half hour of two years, away from the days of a clock change
    // (where mktime's answer depends on the calls before it).
    for (const char* zone : kRuleZones) {
        ScopedTz tz(zone);
        int compared = 0;
        for (std::time_t day = 1609459200; day < 1609459200 + 2 * 365 * 86400; day += 86400) {
            struct tm dayBefore{}, dayAfter{};
            const std::time_t before = day - 2 * 86400, after = day + 2 * 86400;
            localtime_r(&before, &dayBefore);
            localtime_r(&after, &dayAfter);
            // The offset two days before differs from the one two days after, so a clock change is
            // near and the day is skipped.
            if (dayBefore.tm_gmtoff != dayAfter.tm_gmtoff)
                continue;
            struct tm date{};
            // Takes the local date at this moment. West of UTC that is the day before, which is
            // why the fields come from here and not from the loop count.
            localtime_r(&day, &date);
            for (int minutes = 0; minutes < 24 * 60; minutes += 30) {
                struct tm tm{};
                tm.tm_year = date.tm_year;
                tm.tm_mon = date.tm_mon;
                tm.tm_mday = date.tm_mday;
                tm.tm_hour = minutes / 60;
                tm.tm_min = minutes % 60;
                // With -1 mktime works out for itself whether summer time holds; 0 would claim
                // standard time for summer days too.
                tm.tm_isdst = -1;
                const std::time_t expected = mktime(&tm);
                ASSERT_EQ(LocalCalendarToTime(date.tm_year + 1900, date.tm_mon + 1, date.tm_mday, minutes / 60,
                                              minutes % 60, 0),
                          expected)
                    << zone << " " << date.tm_year + 1900 << "-" << date.tm_mon + 1 << "-" << date.tm_mday << " +"
                    << minutes << " min";
                ++compared;
            }
        }
        // Two years have 730 * 48 = 35040 half hours, and the skipped days take away a few
        // hundred. A count far below that would mean the loop compared almost nothing.
        EXPECT_GT(compared, 30000) << zone;
    }
}

TEST(DateTime, LocalCalendarTimeAtClockChangesAndCarries)
{
    constexpr const char* kCet = "CET-1CEST,M3.5.0,M10.5.0/3";
    constexpr const char* kEst = "EST5EDT,M3.2.0,M11.1.0";
    // In the first case 02:30 does not exist. Read in standard time, one hour ahead of UTC, it is
    // 01:30 UTC, which clocks show as 03:30 summer time. In the second, 02:30 comes twice, and the
    // first is still summer time, so 00:30 UTC.
    struct {
        const char* what;
        const char* zone;
        int year, month, day, hour, minute, second;
        std::time_t expected;
    } cases[] = {
        {"an hour skipped in spring is read in standard time", kCet, 2021, 3, 28, 2, 30, 0, 1616895000},
        {"an hour repeated in autumn is its first occurrence", kCet, 2021, 10, 31, 2, 30, 0, 1635640200},
        {"the same west of UTC, skipped", kEst, 2021, 3, 14, 2, 30, 0, 1615707000},
        {"the same west of UTC, repeated", kEst, 2021, 11, 7, 1, 30, 0, 1636263000},
        {"a summer day", kCet, 2021, 7, 1, 12, 0, 0, 1625133600},
        {"day 31 of February carries into March", kCet, 2021, 2, 31, 12, 0, 0, 1614769200},
        {"month 13 carries into the next year", "UTC", 2020, 13, 1, 0, 0, 0, 1609459200},
        {"second 60 carries into the next minute", "UTC", 2020, 12, 31, 23, 59, 60, 1609459200},
    };
    for (const auto& c : cases) {
        ScopedTz tz(c.zone);
        EXPECT_EQ(LocalCalendarToTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expected) << c.what;
    }
}

TEST(DayMs, StampsFromCalendarTime)
{
    SystemTime st;
    st.year = 2026, st.month = 12, st.day = 14, st.hour = 10, st.minute = 0, st.second = 1, st.milliseconds = 123;
    DayMsTime s;
    {
        ScopedTz tz("UTC");
        ASSERT_EQ(SystemTimeToDayMs(&st, &s), 1);
        EXPECT_EQ(s.days, 20801u);
        // 10:00:01.123 is 36000000 + 1000 + 123 ms. This comes from the time fields alone, so the
        // zone does not change it below.
        EXPECT_EQ(s.ms, 36001123u);
    }
    {
        // The day number is the UTC date taken as a local date: east of UTC it is one less.
        ScopedTz tz("CST-8");
        ASSERT_EQ(SystemTimeToDayMs(&st, &s), 1);
        EXPECT_EQ(s.days, 20800u);
        EXPECT_EQ(s.ms, 36001123u);
    }
    EXPECT_EQ(SystemTimeToDayMs(nullptr, &s), 0);
    EXPECT_EQ(SystemTimeToDayMs(&st, nullptr), 0);
}

TEST(DayMs, DifferencesAndAddition)
{
    // One second before midnight: adding 2000 ms gives 86401000, which is one full day and 1000
    // ms.
    const DayMsTime a{100, 86399000};
    DayMsTime b = a;
    ASSERT_EQ(DayMsAdd(&b, 2000), 1);
    EXPECT_EQ(b.days, 101u);
    EXPECT_EQ(b.ms, 1000u);
    // The difference is the second stamp minus the first.
    EXPECT_EQ(DayMsDiff(&a, &b), 2000);
    EXPECT_EQ(DayMsDiff(&b, &a), -2000);
    ASSERT_EQ(DayMsAdd(&b, -2000), 1);
    EXPECT_EQ(b.days, a.days);
    EXPECT_EQ(b.ms, a.ms);
    ASSERT_EQ(DayMsAdd(&b, -3 * 86400000 - 5), 1);
    EXPECT_EQ(b.days, 97u);
    EXPECT_EQ(b.ms, 86398995u);
    EXPECT_EQ(DayMsAdd(nullptr, 5), 0);

    // Stamps far apart keep the sign of the day difference.
    const DayMsTime early{10, 0}, late{1000, 5};
    EXPECT_GT(DayMsDiff(&early, &late), 0);
    EXPECT_LT(DayMsDiff(&late, &early), 0);
    // A null stamp counts as day 0, ms 0.
    const DayMsTime small{0, 250};
    EXPECT_EQ(DayMsDiff(nullptr, &small), 250);
    EXPECT_EQ(DayMsDiff(&small, nullptr), -250);

    // A stamp in the future has a negative elapsed time. The minute of margin keeps a slow run
    // from reaching it.
    DayMsTime future = GetDayMsNow();
    ASSERT_EQ(DayMsAdd(&future, 60000), 1);
    EXPECT_LT(DayMsElapsed(&future), 0);
    DayMsTime past = GetDayMsNow();
    ASSERT_EQ(DayMsAdd(&past, -60000), 1);
    EXPECT_GE(DayMsElapsed(&past), 60000);
}

TEST(DayMs, LogStampShowsLocalTimeEightHoursAheadOfUtc)
{
    // The communication logs print now + 115200000 ms; east of UTC by eight
    // hours that shows the local date and time of day.
    ScopedTz tz("CST-8");
    struct {
        std::uint16_t hour;
        const char* expected;
    } cases[] = {{10, "2026-12-14 18:00:01.123"}, {20, "2026-12-15 04:00:01.123"}};
    for (const auto& c : cases) {
        SystemTime st;
        st.year = 2026, st.month = 12, st.day = 14, st.hour = c.hour, st.second = 1, st.milliseconds = 123;
        DayMsTime s;
        ASSERT_EQ(SystemTimeToDayMs(&st, &s), 1);
        // 115200000 ms are 32 hours: 24 make up for the day number being one less in this zone,
        // and 8 are the zone itself. Hour 20 becomes 52, which is 04:00 on the 15th.
        DayMsAdd(&s, 115200000);
        EXPECT_EQ(FormatDayMs(&s), c.expected);
    }
    EXPECT_EQ(FormatDayMs(nullptr), "");
}
