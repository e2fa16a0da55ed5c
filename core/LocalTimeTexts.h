#pragma once
// Local date texts for long lists, written as FormatDateTime2 writes them
// ("%Y-%m-%d %H:%M:%S", "" for 0) without asking the C library for each one.
// A 5,000-record page of the alarm history holds 20,000 times, and a trap-log
// row two; the library's conversion (under the time-zone lock) and strftime
// cost more than the rest of a row. The zone's offset is taken once per hour
// of UTC and kept while the hour has one offset throughout; each time of an
// hour in which the offset changes (a daylight-saving change at a half hour)
// is converted as FormatDateTime2 converts it.
// One object serves one listing: a change of zone while it lives is not seen
// (a list that lives on renews its object when it lists its rows afresh).

#include <array>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>

#include "core/CivilDays.h"
#include "core/DateTime.h"

namespace ovram {

class CLocalTimeTexts {
public:
    // The text of t; it stays valid until the next call.
    std::string_view Format(std::time_t t)
    {
        if (t == 0)
            return {};
        const std::int64_t hour = FloorDiv(t, kHour);
        Hour& cached = hours_[static_cast<std::size_t>(hour) % hours_.size()];
        if (cached.hour != hour && !Learn(hour, cached))
            return Slow(t);
        const std::int64_t local = static_cast<std::int64_t>(t) + cached.offset;
        const std::int64_t days = FloorDiv(local, kDay);
        const auto seconds = static_cast<int>(local - days * kDay);
        const CivilDate date = CivilFromDays(days);
        if (date.year < 1000 || date.year > 9999)
            return Slow(t);
        Put4(0, static_cast<unsigned>(date.year));
        text_[4] = '-';
        Put2(5, date.month);
        text_[7] = '-';
        Put2(8, date.day);
        text_[10] = ' ';
        Put2(11, static_cast<unsigned>(seconds / 3600));
        text_[13] = ':';
        Put2(14, static_cast<unsigned>(seconds / 60 % 60));
        text_[16] = ':';
        Put2(17, static_cast<unsigned>(seconds % 60));
        return {text_.data(), kTextLength};
    }

private:
    static constexpr std::int64_t kHour = 3600;
    static constexpr std::int64_t kDay = 86400;
    static constexpr std::size_t kTextLength = 19;

    struct Hour {
        std::int64_t hour = std::numeric_limits<std::int64_t>::min();
        long offset = 0;
    };

    static std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

    // The zone's offset at t, read back from the program's own text of it
    // (the one conversion every date text of the program goes through).
    static bool OffsetAt(std::time_t t, long& offset)
    {
        const std::string text = FormatDateTime2(t);
        if (text.size() != kTextLength)
            return false;
        const auto number = [&](std::size_t at, std::size_t n) {
            unsigned v = 0;
            for (std::size_t i = at; i < at + n; ++i)
                v = v * 10 + static_cast<unsigned>(text[i] - '0');
            return v;
        };
        // The local date is the UTC date, the day before or the day after
        // (no zone is a day away); the offset is the difference.
        const std::int64_t days = FloorDiv(t, kDay);
        const CivilDate utc = CivilFromDays(days);
        const auto utcDate = std::tuple(static_cast<unsigned>(utc.year), utc.month, utc.day);
        const auto localDate = std::tuple(number(0, 4), number(5, 2), number(8, 2));
        const std::int64_t dayShift = localDate < utcDate ? -1 : localDate > utcDate ? 1 : 0;
        const std::int64_t localSeconds = number(11, 2) * 3600 + number(14, 2) * 60 + number(17, 2);
        offset = static_cast<long>(dayShift * kDay + localSeconds - (static_cast<std::int64_t>(t) - days * kDay));
        return true;
    }

    // The hour's offset when the first and the last second of it have the
    // same one (a zone changes its offset at most once an hour).
    static bool Learn(std::int64_t hour, Hour& cached)
    {
        long first = 0, last = 0;
        if (!OffsetAt(static_cast<std::time_t>(hour * kHour), first) ||
            !OffsetAt(static_cast<std::time_t>(hour * kHour + kHour - 1), last) || first != last)
            return false;
        cached.hour = hour;
        cached.offset = first;
        return true;
    }

    std::string_view Slow(std::time_t t)
    {
        slow_ = FormatDateTime2(t);
        return slow_;
    }

    void Put2(std::size_t at, unsigned v)
    {
        text_[at] = static_cast<char>('0' + v / 10 % 10);
        text_[at + 1] = static_cast<char>('0' + v % 10);
    }
    void Put4(std::size_t at, unsigned v)
    {
        Put2(at, v / 100);
        Put2(at + 2, v % 100);
    }

    std::array<Hour, 256> hours_{};
    std::array<char, kTextLength> text_{};
    std::string slow_;
};

} // namespace ovram
