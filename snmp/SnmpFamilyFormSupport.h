/*
 * Builds the field and group rows of a reply form at compile time, one call to a row. The field
 * constructors differ in where the value comes from, such as a column, an index sub-id or a
 * constant, and set only the XField members that this read needs. G and GName make the groups a
 * field's g refers to, and S passes finished arrays on as spans.
 */
#pragma once
// Short constructors for writing reply forms as data.

#include <array>
#include <span>

#include "snmp/SnmpFamilyForms.h"
#include "snmp/SnmpDrvTemplates.h"

namespace ovram::snmp::drv::fam {

// Integer field: column `col` of group `g`.
constexpr XField Fi(uint16_t off, uint8_t g, uint8_t col, uint16_t width = 4)
{
    // Designated initializers must follow the order in which XField declares its members, here and
    // in the constructors below.
    return XField{.off = off, .kind = Xk::Int, .col = col, .width = width, .group = g};
}
// Any other read of a column.
constexpr XField Fk(Xk kind, uint16_t off, uint8_t g, uint8_t col, uint16_t width = 4)
{
    return XField{.off = off, .kind = kind, .col = col, .width = width, .group = g};
}
constexpr XField Text(uint16_t off, uint8_t g, uint8_t col, uint16_t width = 33)
{
    return XField{.off = off, .kind = Xk::Text, .col = col, .width = width, .group = g};
}
constexpr XField Octets(uint16_t off, uint8_t g, uint8_t col, uint16_t width)
{
    return XField{.off = off, .kind = Xk::Octets, .col = col, .width = width, .group = g};
}
constexpr XField Const(uint16_t off, uint32_t value, uint16_t width = 4)
{
    // Names no group or column, because the value does not depend on the answer.
    return XField{.off = off, .kind = Xk::Const, .width = width, .value = value};
}
constexpr XField Name(uint16_t off, uint8_t g = 0) { return XField{.off = off, .kind = Xk::IndexText, .width = 33, .group = g}; }
constexpr XField IndexNum(uint16_t off, uint8_t g, uint8_t sub, uint16_t width = 4)
{
    return XField{.off = off, .kind = Xk::IndexNum, .width = width, .group = g, .sub = sub};
}
// Port key of index sub-id `sub` of group `g`.
constexpr XField IndexPort(uint16_t off, uint8_t g = 0, uint8_t sub = 0, uint32_t kind = kPortKindLine,
                           bool nonZero = false)
{
    // Here value carries the port kind, not a number to store as in Const.
    return XField{.off = off, .kind = Xk::IndexPortKey, .group = g, .value = kind, .sub = sub, .nonZero = nonZero};
}
// Port key of a column's value.
constexpr XField ValuePort(uint16_t off, uint8_t g, uint8_t col, uint32_t kind = kPortKindLine)
{
    return XField{.off = off, .kind = Xk::ValuePortKey, .col = col, .group = g, .value = kind};
}
constexpr XField IndexIp(uint16_t off, uint8_t g, uint8_t sub) { return XField{.off = off, .kind = Xk::IndexIp, .group = g, .sub = sub}; }
constexpr XField IndexMac(uint16_t off, uint8_t g, uint8_t sub) { return XField{.off = off, .kind = Xk::IndexMac, .width = 6, .group = g, .sub = sub}; }
constexpr XField IntervalEnd(uint16_t off, uint8_t intervalAt)
{
    // Here sub carries the place of the interval number, not an index position, and as a uint8_t
    // it can't go beyond 255.
    return XField{.off = off, .kind = Xk::IntervalEnd, .sub = intervalAt};
}

template <typename T, size_t N>
constexpr std::span<const T> S(const std::array<T, N>& a) { return {a.data(), N}; }

// Keeps the template's address and a view of the columns; neither may be a temporary.
constexpr GroupSpec G(const OidTemplate& t, std::span<const uint8_t> cols) { return GroupSpec{&t, cols}; }
// A name-indexed group: prefix tests, names at least `minLen` long.
constexpr GroupSpec GName(const OidTemplate& t, std::span<const uint8_t> cols, uint8_t minLen)
{
    return GroupSpec{&t, cols, Match::Prefix, minLen};
}

} // namespace ovram::snmp::drv::fam
