// The date texts of long lists against the program's own conversion, and the
// day-number arithmetic under them.
#include "core/LocalTimeTexts.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CivilDays.h"
#include "core/DateTime.h"

namespace ovram {
namespace {

// Every day from 1600 to 2400 (leap centuries and the days around them) and
// a span before 1970: the date of a day number is the C library's UTC date,
// and turns back into the same number.
TEST(CivilDays, DatesOfDayNumbersMatchTheLibrarysAndTurnBack)
{
    int wrong = 0;
    for (std::int64_t days = DaysFromCivil(1600, 1, 1); days <= DaysFromCivil(2400, 12, 31); ++days) {
        const CivilDate date = CivilFromDays(days);
        const std::time_t t = static_cast<std::time_t>(days * 86400);
        std::tm tm{};
        ASSERT_NE(gmtime_r(&t, &tm), nullptr);
        const bool same = date.year == tm.tm_year + 1900 && date.month == unsigned(tm.tm_mon + 1) &&
                          date.day == unsigned(tm.tm_mday) && DaysFromCivil(date.year, date.month, date.day) == days;
        if (!same && ++wrong <= 5)
            ADD_FAILURE() << "day " << days << ": " << date.year << "-" << date.month << "-" << date.day;
    }
    EXPECT_EQ(wrong, 0);
    static_assert(DaysFromCivil(1970, 1, 1) == 0);
    static_assert(CivilFromDays(-1).year == 1969 && CivilFromDays(-1).month == 12 && CivilFromDays(-1).day == 31);
    static_assert(CivilFromDays(DaysFromCivil(2000, 2, 29)).day == 29);
}

// The date texts against the program's own conversion, in zones with
// whole-hour and half-hour daylight-saving changes and none, over a year at
// an odd step and at each second around the changes.
TEST(LocalTimeTexts, WriteWhatTheProgramsConversionWritesInEveryZone)
{
    const char* savedZone = std::getenv("TZ");
    const std::string restore = savedZone != nullptr ? savedZone : "";
    const struct {
        const char* zone;
        std::vector<std::time_t> changes; // UTC seconds of offset changes
    } zones[] = {
        {"UTC0", {}},
        {"Europe/Berlin", {1774746000, 1792890000}},      // 2026-03-29 01:00Z, 2026-10-25 01:00Z
        {"Australia/Lord_Howe", {1775314800, 1791041400}}, // 2026-04-04 15:00Z, 2026-10-03 15:30Z
        {"Asia/Kolkata", {}},
        {"America/St_Johns", {1772947800, 1793507400}},    // 2026-03-08 05:30Z, 2026-11-01 04:30Z
    };
    for (const auto& z : zones) {
        SCOPED_TRACE(z.zone);
        ::setenv("TZ", z.zone, 1);
        ::tzset();
        CLocalTimeTexts texts;
        std::vector<std::time_t> times{0, 1, 86399, 951782400 /* 2000-02-29 */, 4102444799 /* 2099-12-31 */};
        for (std::time_t t = 1767225600; t < 1767225600 + 366 * 86400; t += 1777)
            times.push_back(t);
        for (std::time_t change : z.changes)
            for (std::time_t t = change - 3700; t <= change + 3700; ++t)
                times.push_back(t);
        int wrong = 0;
        for (std::time_t t : times)
            if (const std::string want = FormatDateTime2(t); texts.Format(t) != want && ++wrong <= 5)
                ADD_FAILURE() << t << ": " << texts.Format(t) << " instead of " << want;
        EXPECT_EQ(wrong, 0);
    }
    if (savedZone != nullptr)
        ::setenv("TZ", restore.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
} // namespace ovram
