/*
 * Cuts a column text at each bar and turns every item that is not empty into a title with its
 * flags. ParseItem peels prefix, header alignment and cell alignment off the front in that order
 * and keeps the rest as title, so a sign out of order becomes part of the title. No text is
 * refused and nothing is kept between calls.
 */
#include "kit/ListColumns.h"

namespace ovram {

namespace {

// An alignment character: 1 left, 2 right, 3 centre; 0 for any other.
int AlignOf(char c)
{
    switch (c) {
    case '<': return 1;
    case '>': return 2;
    case '^': return 3;
    default: return 0;
    }
}

ColumnSpec ParseItem(std::string_view item)
{
    std::uint16_t flags = 0;
    if (!item.empty()) {
        switch (item.front()) {
        case '#': flags = colflag::kStretch; break;
        case '@': flags = colflag::kHidden; break;
        case '`': flags = colflag::kTextHidden; break;
        default: break;
        }
        if (flags != 0)
            item.remove_prefix(1);
    }
    int header = item.empty() ? 0 : AlignOf(item.front());
    if (header != 0)
        item.remove_prefix(1);
    else
        header = 1;
    int cell = item.empty() ? 0 : AlignOf(item.front());
    if (cell != 0)
        item.remove_prefix(1);
    else
        cell = header;
    // The numbers 1 to 3 are the header bits themselves, and shifted by four they are the cell
    // bits: "^>" gives 3 | (2 << 4) = 0x23.
    flags = static_cast<std::uint16_t>(flags | header | (cell << 4));
    return ColumnSpec{std::string(item), flags};
}

} // namespace

std::vector<ColumnSpec> ParseListColumns(std::string_view spec)
{
    spec = spec.substr(0, std::min(spec.size(), kMaxColumnSpec));
    std::vector<ColumnSpec> columns;
    while (!spec.empty()) {
        const std::size_t bar = spec.find('|');
        const std::string_view item = spec.substr(0, bar);
        if (!item.empty())
            columns.push_back(ParseItem(item));
        if (bar == std::string_view::npos)
            break;
        spec.remove_prefix(bar + 1);
    }
    return columns;
}

} // namespace ovram
