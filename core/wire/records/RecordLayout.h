#pragma once
// Shared vocabulary of the fixed-layout client records: every record is packed,
// little-endian, and states each field's byte offset next to its declaration so
// that a drifting layout fails the build instead of a peer.

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "client records are stored in host order and must be little-endian");

// Checks that a field sits at the byte offset the wire layout gives it.
#define OVRAM_FIELD_AT(Record, field, offset) \
    static_assert(offsetof(Record, field) == (offset), #Record "::" #field " is misplaced")

// Checks a record's total size.
#define OVRAM_RECORD_SIZE(Record, size) \
    static_assert(sizeof(Record) == (size), #Record " has the wrong size")

namespace ovram {

using Ipv4Bytes = std::uint8_t[4];
using MacBytes = std::uint8_t[6];

} // namespace ovram
