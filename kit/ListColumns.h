#pragma once
// The list-column language: one text, usually a string-table entry, declares
// every column of a report list. Items are separated by "|"; each may start
// with one prefix ("#" stretch, "@" hidden, "`" text hidden), then the header
// alignment and the cell alignment ("<" left, ">" right, "^" centre; a cell
// alignment left out follows the header's), then the title:
//
//   ">No.|#^<Backup Files|^>File Sizes (bytes)"
//
// gives "No." right-aligned in header and cells, a stretching "Backup Files"
// with a centred header and left cells, and "File Sizes (bytes)" with a
// centred header and right cells.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ovram {

// Column flags (16 bits per column).
namespace colflag {
inline constexpr std::uint16_t kHeaderAlignMask = 0x0003;
inline constexpr std::uint16_t kHeaderLeft = 0x0001;
inline constexpr std::uint16_t kHeaderRight = 0x0002;
inline constexpr std::uint16_t kHeaderCenter = 0x0003;
inline constexpr std::uint16_t kCellAlignMask = 0x0030;
inline constexpr std::uint16_t kCellLeft = 0x0010;
inline constexpr std::uint16_t kCellRight = 0x0020;
inline constexpr std::uint16_t kCellCenter = 0x0030;
inline constexpr std::uint16_t kStretch = 0x0040;      // takes a share of the spare width
inline constexpr std::uint16_t kHidden = 0x0100;       // width 0, never drawn or sized
inline constexpr std::uint16_t kFixedWidth = 0x0200;   // never auto-sized or resized by the user
inline constexpr std::uint16_t kTextHidden = 0x0400;   // cells show no text
inline constexpr std::uint16_t kNoEllipsis = 0x1000;   // long cell texts are cut without "..."
inline constexpr std::uint16_t kImageRight = 0x2000;   // images at the right edge (never column 0)
inline constexpr std::uint16_t kDefault = kHeaderLeft | kCellLeft;
} // namespace colflag

// A list has at most this many columns that carry flags.
inline constexpr int kMaxListColumns = 32;
// A column text is read up to this many characters.
inline constexpr std::size_t kMaxColumnSpec = 255;

struct ColumnSpec {
    std::string title;
    std::uint16_t flags = colflag::kDefault;
    friend bool operator==(const ColumnSpec&, const ColumnSpec&) = default;
};

// The columns of a column text, in order; empty items make no column.
std::vector<ColumnSpec> ParseListColumns(std::string_view spec);

} // namespace ovram
