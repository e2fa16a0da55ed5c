/*
 * Checks conversion and comparison helpers against fixed inputs: network addresses, calendar time,
 * day-and-millisecond stamps, bit arrays, fonts and bounded text copies. Tests with many inputs
 * keep them in a local table and walk it in a loop that names the failing row. Two pieces of
 * process-wide state matter: the TZ variable, which the zone-dependent tests pin with a scope
 * guard, and the font conversion base, which the font test sets and puts back at its end. Null
 * pointers are ordinary inputs here, and the expected values fix what a helper gives for them.
 */
#include "core/ValueHelpers.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include <gtest/gtest.h>

#include "core/IniFile.h"

using namespace ovram;

namespace {

// Pins the time zone for one test and restores the previous one.
class ScopedTz {
public:
    explicit ScopedTz(const char* tz)
    {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not survive a change of the environment.
        if (const char* old = std::getenv("TZ"))
            old_ = old, hadOld_ = true;
        setenv("TZ", tz, 1);
        // localtime_r need not read TZ by itself, so tzset makes the new zone take effect at once.
        tzset();
    }
    // Runs on early exits too, so a failing ASSERT inside a test does not leave its zone behind
    // for the next one.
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
    // Tells an unset TZ from one set to an empty text; the first must be removed again, the second
    // written back.
    bool hadOld_ = false;
};

} // namespace

TEST(IpAddress, Parse)
{
    struct {
        const char* text;
        // Text with fewer than four numeric parts gives all zeros, a fifth part is ignored, and a
        // part over 255 wraps: 300 = 256 + 44, so 44 is expected.
        IpAddr expected;
    } cases[] = {
        {"10.1.2.3", {10, 1, 2, 3}},
        {"10.0.0", {0, 0, 0, 0}},
        {"300.1.1.1", {44, 1, 1, 1}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {" 1.2.3.4", {1, 2, 3, 4}},
        {"a.b.c.d", {0, 0, 0, 0}},
        {"99999999999999999999.1.1.1", {255, 1, 1, 1}}, // huge parts keep their low 8 bits, no crash
        {"", {0, 0, 0, 0}},
        {nullptr, {0, 0, 0, 0}},
        // Only the first 31 characters count: the fourth part starts too late.
        {"1.2.3                          .4", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIpAddress(c.text), c.expected) << (c.text ? c.text : "(null)");
    }
}

TEST(IpAddress, FormatAndConvert)
{
    const IpAddr a{192, 168, 0, 7};
    EXPECT_EQ(FormatIpAddress(a.data()), "192.168.0.7");
    // The padded form fills each part to three characters with spaces, not zeros, so that
    // addresses line up in columns.
    EXPECT_EQ(FormatIpAddressPadded(a.data()), "192.168.  0.  7");
    EXPECT_EQ(FormatIpAddress(nullptr), "");
    EXPECT_EQ(FormatIpAddressPadded(nullptr), "");
    // The first byte is the most significant: 192, 168, 0, 7 are C0, A8, 00, 07, whatever the byte
    // order of the machine.
    EXPECT_EQ(IpToUInt32(a.data()), 0xC0A80007u);
    EXPECT_EQ(IpToUInt32(nullptr), 0u);
    EXPECT_EQ(UInt32ToIp(0xC0A80007u), a);

    IpAddr b{1, 2, 3, 4};
    CopyIpAddress(b.data(), a.data());
    EXPECT_EQ(b, a);
    CopyIpAddress(b.data(), nullptr);
    EXPECT_EQ(IsIpAddressZero(b.data()), 1);
    CopyIpAddress(nullptr, a.data()); // no crash
    EXPECT_EQ(IsIpAddressZero(nullptr), 1);
    EXPECT_EQ(IsIpAddressZero(a.data()), 0);
    ClearIpAddress(b.data());
    EXPECT_EQ(b, (IpAddr{}));
}

TEST(IpAddress, TextValidity)
{
    struct {
        const char* text;
        // Expected results for a second argument of 0 (one to four parts will do) and of 1
        // (exactly four are needed). Unlike the parser above, this check refuses 256 and a fifth
        // part rather than wrapping or ignoring them.
        int anyCount, allFour;
    } cases[] = {
        {"1.2.3.4", 1, 1},
        {"1.2.3", 1, 0},
        {"1", 1, 0},
        {"1.2.3.256", 0, 0},
        {"1.2.3.4.5", 0, 0},
        {"1.2.3.x", 0, 0},
        {"1.2.3.-4", 0, 0},
        {"1 2 3 4", 1, 1},
        {"", 0, 0},
        {nullptr, 0, 0},
        {"1.2.3.4                           ", 0, 0}, // longer than 31 characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidIpAddressText(c.text, 0), c.anyCount) << (c.text ? c.text : "(null)");
        EXPECT_EQ(IsValidIpAddressText(c.text, 1), c.allFour) << (c.text ? c.text : "(null)");
    }
}

TEST(IpAddress, HostAddressCheck)
{
    struct {
        IpAddr a;
        int rejected;
    } cases[] = {
        {{10, 0, 0, 0}, 1},   {{10, 1, 1, 255}, 1}, {{230, 1, 1, 1}, 1}, {{224, 0, 0, 1}, 1},
        {{239, 9, 9, 9}, 1},  {{0, 0, 0, 1}, 1},    {{10, 1, 1, 1}, 0},  {{0, 0, 0, 0}, 0},
        {{240, 1, 1, 1}, 0},  {{223, 1, 1, 1}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidHostIpAddress(c.a.data()), c.rejected) << FormatIpAddress(c.a.data());
    EXPECT_EQ(IsValidHostIpAddress(nullptr), 0);
}

TEST(IpAddress, Netmasks)
{
    const IpAddr m24{255, 255, 255, 0}, holey{255, 0, 255, 0}, all{255, 255, 255, 255}, none{0, 0, 0, 0};
    EXPECT_EQ(NetmaskPrefixLength(m24.data()), 24);
    EXPECT_EQ(NetmaskPrefixLength(holey.data()), 8);
    EXPECT_EQ(NetmaskPrefixLength(all.data()), 32);
    EXPECT_EQ(NetmaskPrefixLength(none.data()), 0);
    EXPECT_EQ(PrefixLengthToNetmask(24), m24);
    EXPECT_EQ(PrefixLengthToNetmask(0), none);
    // Lengths over 32 act as 32, so the mask is all ones here and ApplyNetmask with 33 below
    // returns the address unchanged.
    EXPECT_EQ(PrefixLengthToNetmask(40), all);
    EXPECT_EQ(PrefixLengthToNetmask(1), (IpAddr{128, 0, 0, 0}));
    const IpAddr a{10, 20, 30, 40};
    EXPECT_EQ(ApplyNetmask(a.data(), 16), (IpAddr{10, 20, 0, 0}));
    EXPECT_EQ(ApplyNetmask(a.data(), 33), a);
}

TEST(MacAddress, ParseFormatCompare)
{
    // Colons, dashes, dots and spaces all separate parts, even mixed in one text, and a part may
    // have a single digit. Too few parts or non-hex text give the all-zero address, while 1ff
    // keeps its low 8 bits, ff.
    struct {
        const char* text;
        MacAddr expected;
    } cases[] = {
        {"00:1a:2B:3c:4d:5e", {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}},
        {"0-1-2-3-4-5", {0, 1, 2, 3, 4, 5}},
        {"a.b c:d-e f", {0xa, 0xb, 0xc, 0xd, 0xe, 0xf}},
        {"11:22:33:44:55", {}},
        {"zz:zz:zz:zz:zz:zz", {}},
        {"1ff:2:3:4:5:6", {0xff, 2, 3, 4, 5, 6}},
        {nullptr, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMacAddress(c.text), c.expected) << (c.text ? c.text : "(null)");

    const MacAddr one{0, 0, 0, 0, 0, 1}, two{0, 0, 0, 0, 0, 2}, high{0x80, 0, 0, 0, 0, 0};
    EXPECT_EQ(FormatMacAddress(high.data()), "80:00:00:00:00:00");
    EXPECT_EQ(FormatMacAddress(nullptr), "");
    EXPECT_EQ(CompareMacAddress(one.data(), two.data()), -1);
    EXPECT_EQ(CompareMacAddress(two.data(), one.data()), 1);
    EXPECT_EQ(CompareMacAddress(one.data(), high.data()), -1); // bytes compare unsigned
    EXPECT_EQ(CompareMacAddress(one.data(), one.data()), 0);
    // Null sorts before a real address and equals another null, which keeps the order consistent
    // when some entries have no address.
    EXPECT_EQ(CompareMacAddress(nullptr, one.data()), -1);
    EXPECT_EQ(CompareMacAddress(one.data(), nullptr), 1);
    EXPECT_EQ(CompareMacAddress(nullptr, nullptr), 0);

    MacAddr m = two;
    EXPECT_EQ(IsMacAddressZero(m.data()), 0);
    // As with IP addresses, copying from null clears the destination.
    CopyMacAddress(m.data(), nullptr);
    EXPECT_EQ(IsMacAddressZero(m.data()), 1);
    CopyMacAddress(m.data(), one.data());
    EXPECT_EQ(m, one);
    ClearMacAddress(m.data());
    EXPECT_EQ(IsMacAddressZero(nullptr), 1);
}

TEST(DateTime, ParseInUtc)
{
    // The text is read as local time, so the zone must be fixed for the expected seconds to hold
    // on every machine.
    ScopedTz tz("UTC");
    struct {
        const char* text;
        // The loose parser pulls the year into 1971 to 2037 and keeps month and day: 2038-01-01
        // becomes 2037-01-01, 31536000 seconds (365 days) earlier. The strict one gives 0 for the
        // 1960 and 1971 rows but takes 2038 as it stands. Both return 0 for a month, day, hour or
        // minute out of range.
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
    // POSIX zone texts count the offset westward, so the minus sign puts this zone east of UTC:
    // 12:34 UTC shows as 20:34.
    ScopedTz tz("CST-8"); // eight hours ahead of UTC
    const std::time_t t = 1709210096; // 2024-02-29 12:34:56 UTC
    EXPECT_EQ(FormatDateTime(t), "2024-02-29 20:34:56");
    EXPECT_EQ(FormatDateTime2(t), "2024-02-29 20:34:56");
    EXPECT_EQ(FormatDateTimeShort(t), "02-29 20:34");
    EXPECT_EQ(FormatDateHour(t), "2024-02-29 20hr.");
    // Time 0 stands for "no time" and formats as empty text; a span of 0 further down is a real
    // value and is printed in full.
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

// Uses mktime as the reference for ordinary days; the next test covers the clock changes with
// fixed numbers.
TEST(DateTime, LocalCalendarTimeGivesWhatMktimeGives)
{
    // Every half hour of two years, away from the days of a clock change
    // (where mktime's answer depends on the calls before it).
    for (const char* zone : kRuleZones) {
        ScopedTz tz(zone);
        int compared = 0;
        // Starts at 2021-01-01 00:00 UTC. West of UTC that instant still belongs to 31 December,
        // which is why the date is taken from localtime_r below and not counted here.
        for (std::time_t day = 1609459200; day < 1609459200 + 2 * 365 * 86400; day += 86400) {
            struct tm dayBefore{}, dayAfter{};
            const std::time_t before = day - 2 * 86400, after = day + 2 * 86400;
            localtime_r(&before, &dayBefore);
            localtime_r(&after, &dayAfter);
            // Different offsets two days before and two days after mean that a clock change lies
            // between them. Each change therefore drops about four days from the comparison.
            if (dayBefore.tm_gmtoff != dayAfter.tm_gmtoff)
                continue;
            struct tm date{};
            localtime_r(&day, &date);
            for (int minutes = 0; minutes < 24 * 60; minutes += 30) {
                // Built afresh for each half hour because mktime normalizes the structure it is
                // given and would carry changes into the next round.
                struct tm tm{};
                tm.tm_year = date.tm_year;
                tm.tm_mon = date.tm_mon;
                tm.tm_mday = date.tm_mday;
                tm.tm_hour = minutes / 60;
                tm.tm_min = minutes % 60;
                // Minus one leaves it to mktime to find out whether summer time applies; 0 would
                // force standard time and shift summer results by the summer-time offset.
                tm.tm_isdst = -1;
                const std::time_t expected = mktime(&tm);
                // struct tm counts years from 1900 and months from 0, while LocalCalendarToTime
                // takes them as people write them.
                ASSERT_EQ(LocalCalendarToTime(date.tm_year + 1900, date.tm_mon + 1, date.tm_mday, minutes / 60,
                                              minutes % 60, 0),
                          expected)
                    << zone << " " << date.tm_year + 1900 << "-" << date.tm_mon + 1 << "-" << date.tm_mday << " +"
                    << minutes << " min";
                ++compared;
            }
        }
        // Guards against the skip above quietly dropping nearly everything. Two years give 730 *
        // 48 = 35040 half hours, and four clock changes cost about 16 * 48 = 768 of them.
        EXPECT_GT(compared, 30000) << zone;
    }
}

TEST(DateTime, LocalCalendarTimeAtClockChangesAndCarries)
{
    // M3.5.0 is the last Sunday of March, at 02:00 when no hour is given; /3 moves the October
    // change to 03:00. In 2021 these fall on 28 March and 31 October, the dates used in the table.
    constexpr const char* kCet = "CET-1CEST,M3.5.0,M10.5.0/3";
    constexpr const char* kEst = "EST5EDT,M3.2.0,M11.1.0";
    struct {
        const char* what;
        const char* zone;
        int year, month, day, hour, minute, second;
        // Worked for the first two rows: 02:30 on 28 March does not exist, and reading it at UTC+1
        // gives 01:30 UTC, which clocks show as 03:30. On 31 October 02:30 comes twice, and the
        // first one is still at UTC+2, so 00:30 UTC is expected and not 01:30.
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
        // Days are counted from 1970-01-01, and ms is the time of day: 10 h is 36000000, plus 1000
        // for the second, plus 123.
        EXPECT_EQ(s.days, 20801u);
        EXPECT_EQ(s.ms, 36001123u);
    }
    {
        // The day number is the UTC date taken as a local date: east of UTC it is one less.
        ScopedTz tz("CST-8");
        ASSERT_EQ(SystemTimeToDayMs(&st, &s), 1);
        // Midnight of 14 December at UTC+8 is 16:00 UTC on the 13th, so whole days since 1970 come
        // to 20800. The ms part comes straight from the clock fields and does not move.
        EXPECT_EQ(s.days, 20800u);
        EXPECT_EQ(s.ms, 36001123u);
    }
    EXPECT_EQ(SystemTimeToDayMs(nullptr, &s), 0);
    EXPECT_EQ(SystemTimeToDayMs(&st, nullptr), 0);
}

TEST(DayMs, DifferencesAndAddition)
{
    // One second before midnight, so adding 2000 ms has to carry into day 101 and leave 1000 ms.
    const DayMsTime a{100, 86399000};
    DayMsTime b = a;
    ASSERT_EQ(DayMsAdd(&b, 2000), 1);
    EXPECT_EQ(b.days, 101u);
    EXPECT_EQ(b.ms, 1000u);
    // The difference is the second stamp minus the first, so a later second argument gives a
    // positive result.
    EXPECT_EQ(DayMsDiff(&a, &b), 2000);
    EXPECT_EQ(DayMsDiff(&b, &a), -2000);
    ASSERT_EQ(DayMsAdd(&b, -2000), 1);
    EXPECT_EQ(b.days, a.days);
    EXPECT_EQ(b.ms, a.ms);
    // Borrows across days: three whole days back from day 100 is 97, and the remaining 5 ms come
    // off 86399000.
    ASSERT_EQ(DayMsAdd(&b, -3 * 86400000 - 5), 1);
    EXPECT_EQ(b.days, 97u);
    EXPECT_EQ(b.ms, 86398995u);
    EXPECT_EQ(DayMsAdd(nullptr, 5), 0);

    // Stamps far apart keep the sign of the day difference.
    const DayMsTime early{10, 0}, late{1000, 5};
    // 990 days are over 85 billion ms, more than 32 bits hold, so only the sign is checked here
    // and not the amount.
    EXPECT_GT(DayMsDiff(&early, &late), 0);
    EXPECT_LT(DayMsDiff(&late, &early), 0);
    // A null stamp counts as day 0, ms 0.
    const DayMsTime small{0, 250};
    EXPECT_EQ(DayMsDiff(nullptr, &small), 250);
    EXPECT_EQ(DayMsDiff(&small, nullptr), -250);

    DayMsTime future = GetDayMsNow();
    ASSERT_EQ(DayMsAdd(&future, 60000), 1);
    // Elapsed time is now minus the stamp, hence negative for a stamp in the future. For the past
    // stamp only a lower bound holds, since the clock moves on between the calls.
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
        // 115200000 ms is 32 hours: 8 for the zone and 24 to make up for the day number that is
        // one too low east of UTC. For hour 20, 72001123 + 115200000 is two days and 14401123 ms,
        // which is 04:00:01.123 on the 15th.
        DayMsAdd(&s, 115200000);
        EXPECT_EQ(FormatDayMs(&s), c.expected);
    }
    EXPECT_EQ(FormatDayMs(nullptr), "");
}

TEST(Compare, TextAndNumericText)
{
    EXPECT_EQ(CompareText("a", "b"), -1);
    EXPECT_EQ(CompareText("b", "a"), 1);
    EXPECT_EQ(CompareText("a", "a"), 0);
    EXPECT_EQ(CompareText("\xe9", "z"), 1); // unsigned bytes
    EXPECT_EQ(CompareText(nullptr, "a"), -1);
    EXPECT_EQ(CompareText(nullptr, nullptr), 0);
    EXPECT_EQ(CompareTextCallback("x", "y"), -1);

    struct {
        const char *a, *b;
        // Two numbers compare by value, so 9 sorts before 10 and 7 equals 7.0. A text that is not
        // wholly a number sorts before one that is, and two such texts compare as text: 10x comes
        // before 9x because '1' is below '9'.
        int expected;
    } cases[] = {
        {"9", "10", -1},   {"10", "9", 1},     {"abc", "5", -1}, {"5", "abc", 1},  {"", "a", -1},
        {"", "", 0},       {"a", "", 1},       {"1.5", "1.25", 1}, {"-3", "2", -1}, {"abc", "abd", -1},
        {"10x", "9x", -1}, {nullptr, "", -1},  {"7", "7.0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareNumericText(c.a, c.b), c.expected)
            << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
}

TEST(BitArray, MostSignificantBitFirst)
{
    // Bit numbers run to 65535, which takes 8192 bytes.
    std::uint8_t bits[8192 + 1] = {};
    EXPECT_EQ(SetBit(bits, 0), 0x80);
    // Bit 9 lies in byte 9 / 8 = 1 at place 1 from the top, hence 0x80 >> 1 = 0x40.
    EXPECT_EQ(SetBit(bits, 9), 0x40);
    EXPECT_EQ(bits[0], 0x80);
    EXPECT_EQ(bits[1], 0x40);
    EXPECT_EQ(GetBit(bits, 0), 1);
    EXPECT_EQ(GetBit(bits, 1), 0);
    EXPECT_EQ(GetBit(bits, 9), 1);
    EXPECT_EQ(GetBit(bits, 65536 + 9), 1); // taken modulo 65536
    EXPECT_EQ(GetBit(nullptr, 0), -1);
    EXPECT_EQ(SetBit(bits, 65535), 0x01);
    EXPECT_EQ(bits[8191], 0x01);
    ClearBitArray(bits, 16);
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], 0);
    EXPECT_EQ(bits[8191], 0x01);
    // All eight bits are set to show that clearing works on whole bytes: bits 17 to 23 go as well,
    // though only 17 bits were asked for.
    bits[2] = 0xFF;
    ClearBitArray(bits, 17); // (17 + 7) / 8 = 3 bytes
    EXPECT_EQ(bits[2], 0);
    // The length counts bytes, not bits: 8191 stops just before the last byte, which still holds
    // 0x01. Null or a length of 0 counts as all zero.
    EXPECT_EQ(IsAllZero(bits, 8191), 1);
    EXPECT_EQ(IsAllZero(bits, 8192), 0);
    EXPECT_EQ(IsAllZero(nullptr, 5), 1);
    EXPECT_EQ(IsAllZero(bits + 8191, 0), 1);
}

TEST(BitArray, Words)
{
    // Words number their bits from the least significant end, the opposite of the arrays above. A
    // zero word gives -1 for the bits asked here, a bit beyond the width reads as 0, and setting
    // one there leaves the word as it was.
    EXPECT_EQ(TestBit16(0, 3), -1);
    EXPECT_EQ(TestBit16(0x0008, 3), 1);
    EXPECT_EQ(TestBit16(0x0008, 2), 0);
    EXPECT_EQ(TestBit16(0x8000, 15), 1);
    EXPECT_EQ(TestBit16(0x8000, 16), 0);
    EXPECT_EQ(TestBit32(0, 0), -1);
    EXPECT_EQ(TestBit32(0x80000000u, 31), 1);
    EXPECT_EQ(TestBit32(0x80000000u, 40), 0);
    EXPECT_EQ(SetBit16(0, 15), 0x8000);
    EXPECT_EQ(SetBit16(1, 20), 1);
}

TEST(HostName, Characters)
{
    for (int c : {'a', 'Z', '0', '9', '-', '.', '@', '_'})
        EXPECT_EQ(IsHostNameChar(c), 1) << static_cast<char>(c);
    // The character literals are wrapped in int because a braced list in a range-for needs one
    // element type. The last three values lie outside ASCII, and -1 and 300 do not even fit a
    // byte; they must give 0 as well.
    for (int c : {int{' '}, int{'/'}, int{':'}, int{'\\'}, 0, 0xE9, -1, 300})
        EXPECT_EQ(IsHostNameChar(c), 0) << c;
    EXPECT_EQ(IsHostNameChar2('x'), 1);
    EXPECT_EQ(IsHostNameChar2(0xE9), 0);
}

TEST(Fonts, SpecToLogFontClampsSizeAndSetsStyle)
{
    // The base is shared state that lasts until the next call. With no application font, text that
    // is not bold gets weight 400.
    SetFontConversionBase(nullptr, 96);
    struct {
        float size;
        int bold;
        std::int32_t height;
        std::int32_t weight;
    } cases[] = {
        {2, 0, -(4 * 96 / 72), 400}, {80, 1, -(16 * 96 / 72), 700}, {10.9f, 0, -(10 * 96 / 72), 400},
        {-5, 0, -(4 * 96 / 72), 400},
    };
    for (const auto& c : cases) {
        FontSpec spec;
        std::strcpy(spec.faceName, "Tahoma");
        spec.size = c.size;
        spec.bold = c.bold;
        LogFont f;
        ASSERT_EQ(FontSpecToLogFont(&spec, &f), 1);
        EXPECT_EQ(f.height, c.height) << c.size;
        EXPECT_EQ(f.weight, c.weight) << c.size;
        EXPECT_EQ(f.width, 0);
        EXPECT_STREQ(f.faceName, "Tahoma");
    }
    // Everything the font description does not say comes from the application's font.
    LogFont app;
    app.weight = 300;
    app.italic = 1;
    std::strcpy(app.faceName, "Base");
    SetFontConversionBase(&app, 120);
    FontSpec spec;
    std::strcpy(spec.faceName, "X");
    spec.size = 12;
    spec.underline = 1;
    LogFont f;
    ASSERT_EQ(FontSpecToLogFont(&spec, &f), 1);
    EXPECT_EQ(f.height, -(12 * 120 / 72));
    // bold is not set in the description, so the base's 300 comes through instead of 400.
    EXPECT_EQ(f.weight, 300);
    EXPECT_EQ(f.italic, 1);
    EXPECT_EQ(f.underline, 1);
    EXPECT_EQ(FontSpecToLogFont(nullptr, &f), 0);
    EXPECT_EQ(FontSpecToLogFont(&spec, nullptr), 0);
    // Puts back the base without an application font, so later tests do not inherit the 120 dpi
    // setting or its font.
    SetFontConversionBase(nullptr, 96);
}

TEST(FixedText, CopiesAreCutToTheFieldAndANullTextIsTold)
{
    struct Case {
        const char* text;
        const char* cut;      // the field afterwards, starting from "old"
        int textFieldResult;  // CopyTextField: -1 and the field untouched for null
        const char* kept;     // the field after CopyTextField
    };
    const Case cases[] = {
        {"", "", 0, ""},
        {"abcd", "abcd", 0, "abcd"},
        {"abcde", "abcd", 0, "abcd"},   // five characters do not fit beside the NUL
        {"abcdefghij", "abcd", 0, "abcd"},
        {nullptr, "", -1, "old"},
    };
    for (const Case& c : cases) {
        const char* shown = c.text ? c.text : "(null)";
        // Starts with text in it, so a field that was emptied can be told from one that was never
        // touched.
        char field[5] = "old";
        CopyCut(field, c.text);
        EXPECT_STREQ(field, c.cut) << shown;
        char kept[5] = "old";
        EXPECT_EQ(CopyTextField(kept, c.text), c.textFieldResult) << shown;
        EXPECT_STREQ(kept, c.kept) << shown;
    }
    // The pointer form honours the capacity it is given.
    char buffer[8] = "xxxxxxx";
    // Capacity 3 leaves room for two characters and the NUL at index 2, so index 3 must still hold
    // its x.
    CopyCut(buffer, 3, "abcdef");
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(buffer[3], 'x') << "nothing is written past the capacity";
}
