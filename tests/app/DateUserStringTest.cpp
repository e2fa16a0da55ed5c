// A date typed into a date picker: what becomes the picker's date, and what
// leaves the picker as it was.

#include <gtest/gtest.h>

#include <optional>

#include "kit/DateUserString.h"
#include "platform/Window.h"

namespace ovram {
namespace {

TEST(DateUserString, TypedTextsBecomeDatesOrNothing)
{
    struct Case {
        const char* typed;
        std::optional<ui::DateTime> date;
    };
    const Case cases[] = {
        {"2026/12/15", ui::DateTime{2026, 12, 15}},
        {"2026-1-5", ui::DateTime{2026, 1, 5}},
        {"2024.02.29", ui::DateTime{2024, 2, 29}},   // a leap day
        {" 1999 7 4 ", ui::DateTime{1999, 7, 4}},
        {"37/12/31", ui::DateTime{2037, 12, 31}},    // two digits: the pickers' century
        {"71/1/1", ui::DateTime{1971, 1, 1}},
        {"2023/02/29", std::nullopt},                // no such day
        {"2026/13/01", std::nullopt},
        {"2026/04/31", std::nullopt},
        {"1970/12/31", ui::DateTime{1971, 12, 31}},  // before the pickers' range: its first year
        {"2038/01/01", ui::DateTime{2037, 1, 1}},    // after it: its last
        {"2026,3,4 10:20:30", ui::DateTime{2026, 3, 4}}, // a time of day is read, not taken
        {"2026:3:4", ui::DateTime{2026, 3, 4}},
        {"2026/3/4 24:00", std::nullopt},            // no such time
        {"2026/12/15 1:2:3:4", std::nullopt},        // more than a date and a time
        {"2026/12", std::nullopt},
        {"tomorrow", std::nullopt},
        {"", std::nullopt},
        {"20261215", std::nullopt},
    };
    for (const Case& c : cases) {
        ui::DateTime value{1980, 6, 6, 12, 34, 56};
        const bool parsed = ParseUserDate(c.typed, value);
        EXPECT_EQ(parsed, c.date.has_value()) << '"' << c.typed << '"';
        const ui::DateTime expected =
            c.date ? ui::DateTime{c.date->year, c.date->month, c.date->day, 12, 34, 56} : ui::DateTime{1980, 6, 6, 12, 34, 56};
        EXPECT_EQ(value, expected) << '"' << c.typed << "\": the time of day stays, a refusal changes nothing";
    }
}

} // namespace
} // namespace ovram
