/*
 * Orders two cell texts by the kind their column declares, each comparison giving -1, 0 or 1. The
 * CellColumn overload settles Rank from the column's own texts and hands every other order to the
 * switch. No state is kept between calls, so numbers and times are parsed afresh for each pair.
 */
#include "kit/ListRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/DateTime.h"
#include "core/NeRecord.h"
#include "core/TextCompare.h"

namespace ovram::detail {

int CompareCaseless(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast keeps bytes above 127 from reaching tolower as negative values, which is
        // undefined.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With one text a prefix of the other, the shorter sorts first: "ne-1" before "NE-10".
    return CompareNumbers(a.size(), b.size());
}

int CompareText(const std::string& a, const std::string& b)
{
    const int caseless = CompareCaseless(a, b);
    if (caseless != 0)
        return caseless;
    // Only case differs here, so bytes decide: "NE-1" before "ne-1".
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

int CompareCells(const CellColumn& column, const std::string& a, const std::string& b)
{
    if (column.order != CellOrder::Rank)
        return CompareCells(column.order, a, b);
    const auto rankOf = [&column](const std::string& text) {
        // The match is exact, case included; unlisted texts all get -1 and tie.
        const auto at = std::find(column.ranks.begin(), column.ranks.end(), text);
        return at != column.ranks.end() ? at - column.ranks.begin() : -1;
    };
    return CompareNumbers(rankOf(a), rankOf(b));
}

int CompareCells(CellOrder order, const std::string& a, const std::string& b)
{
    switch (order) {
    case CellOrder::None:
        return 0;
    case CellOrder::Text:
        return CompareText(a, b);
    case CellOrder::Number:
        // strtod stops at the first unusable character: "12 dB" counts as 12, "abc" as 0.
        return CompareNumbers(std::strtod(a.c_str(), nullptr), std::strtod(b.c_str(), nullptr));
    case CellOrder::Address: {
        const int order3 = CompareIpText(a.c_str(), b.c_str());
        return order3 < 0 ? -1 : order3 > 0 ? 1 : 0;
    }
    case CellOrder::DateTime:
        return CompareNumbers(ParseDateTime(a.c_str()), ParseDateTime(b.c_str()));
    case CellOrder::NumericText: {
        const int order3 = CompareNumericText(a.c_str(), b.c_str());
        return order3 < 0 ? -1 : order3 > 0 ? 1 : 0;
    }
    case CellOrder::Rank:
        return 0; // the ranks are the column's
    }
    return 0;
}

std::string FormatDotted(const std::uint8_t* b)
{
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
           std::to_string(b[3]);
}

} // namespace ovram::detail
