#pragma once
// Shared vocabulary of the fixed-layout client records: every record is packed,
// little-endian, and states each field's byte offset next to its declaration so
// that a drifting layout fails the build instead of a peer.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

static_assert(std::endian::native == std::endian::little,
              "client records are stored in host order and must be little-endian");

// Checks that a field sits at the byte offset the wire layout gives it.
#define OVRAM_FIELD_AT(Record, field, offset) \
    static_assert(offsetof(Record, field) == (offset), #Record "::" #field " is misplaced")

// The FieldAt of a record's field, and of element i of an array field.
#define OVRAM_AT(Record, field)                                            \
    (::ovram::FieldAt{static_cast<std::uint16_t>(offsetof(Record, field)), \
                      static_cast<std::uint16_t>(sizeof(std::declval<Record&>().field))})
#define OVRAM_AT_ITEM(Record, field, i) \
    (OVRAM_AT(Record, field).Item((i), sizeof(std::declval<Record&>().field[0])))

// Checks a record's total size.
#define OVRAM_RECORD_SIZE(Record, size) \
    static_assert(sizeof(Record) == (size), #Record " has the wrong size")

namespace ovram {

// Where a field lies in its record and how many bytes it holds. The drivers'
// table rows name record fields through OVRAM_AT instead of writing offsets,
// so a field that moves or changes its width takes every row along.
struct FieldAt {
    std::uint16_t off = 0;
    std::uint16_t size = 0;

    constexpr std::size_t End() const { return std::size_t{off} + size; }
    // Element `i` of an array field whose elements are `itemSize` bytes.
    constexpr FieldAt Item(std::size_t i, std::size_t itemSize) const
    {
        return {static_cast<std::uint16_t>(off + i * itemSize), static_cast<std::uint16_t>(itemSize)};
    }
    // The same field in a record that lies `bytes` further on (two records in one slot).
    constexpr FieldAt Shifted(std::size_t bytes) const { return {static_cast<std::uint16_t>(off + bytes), size}; }
};

using Ipv4Bytes = std::uint8_t[4];
using MacBytes = std::uint8_t[6];

} // namespace ovram
