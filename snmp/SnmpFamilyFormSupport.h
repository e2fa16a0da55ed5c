#pragma once
// Short constructors for writing reply forms as data.

#include <array>
#include <span>

#include "snmp/SnmpFamilyForms.h"
#include "snmp/SnmpFamilyTemplates.h"

namespace ovram::snmp::drv::fam {

// Integer field: column `col` of group `g`.
constexpr XField Fi(uint16_t off, uint8_t g, uint8_t col, uint16_t width = 4)
{
    return XField{off, Xk::Int, g, col, width};
}
// Any other read of a column.
constexpr XField Fk(Xk kind, uint16_t off, uint8_t g, uint8_t col, uint16_t width = 4)
{
    return XField{off, kind, g, col, width};
}
constexpr XField Text(uint16_t off, uint8_t g, uint8_t col, uint16_t width = 33)
{
    return XField{off, Xk::Text, g, col, width};
}
constexpr XField Octets(uint16_t off, uint8_t g, uint8_t col, uint16_t width)
{
    return XField{off, Xk::Octets, g, col, width};
}
constexpr XField Const(uint16_t off, uint32_t value, uint16_t width = 4)
{
    return XField{off, Xk::Const, 0, 0, width, 0, value};
}
constexpr XField Name(uint16_t off, uint8_t g = 0) { return XField{off, Xk::IndexText, g, 0, 33}; }
constexpr XField IndexNum(uint16_t off, uint8_t g, uint8_t sub, uint16_t width = 4)
{
    return XField{off, Xk::IndexNum, g, 0, width, sub};
}
// Port key of index sub-id `sub` of group `g`.
constexpr XField IndexPort(uint16_t off, uint8_t g = 0, uint8_t sub = 0, uint32_t kind = kPortKindLine,
                           bool nonZero = false)
{
    return XField{off, Xk::IndexPortKey, g, 0, 4, sub, kind, nonZero};
}
// Port key of a column's value.
constexpr XField ValuePort(uint16_t off, uint8_t g, uint8_t col, uint32_t kind = kPortKindLine)
{
    return XField{off, Xk::ValuePortKey, g, col, 4, 0, kind};
}
constexpr XField IndexIp(uint16_t off, uint8_t g, uint8_t sub) { return XField{off, Xk::IndexIp, g, 0, 4, sub}; }
constexpr XField IndexMac(uint16_t off, uint8_t g, uint8_t sub) { return XField{off, Xk::IndexMac, g, 0, 6, sub}; }
constexpr XField IntervalEnd(uint16_t off, uint8_t intervalAt)
{
    return XField{off, Xk::IntervalEnd, 0, 0, 4, intervalAt};
}

template <typename T, size_t N>
constexpr std::span<const T> S(const std::array<T, N>& a) { return {a.data(), N}; }

constexpr GroupSpec G(const OidTemplate& t, std::span<const uint8_t> cols) { return GroupSpec{&t, cols}; }
// A name-indexed group: prefix tests, names at least `minLen` long.
constexpr GroupSpec GName(const OidTemplate& t, std::span<const uint8_t> cols, uint8_t minLen)
{
    return GroupSpec{&t, cols, Match::Prefix, minLen};
}

} // namespace ovram::snmp::drv::fam
