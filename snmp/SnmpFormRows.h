#pragma once
// Short constructors for writing reply forms as data. Every field is named
// by its record member (OVRAM_AT), which gives its place and width.

#include <array>
#include <span>

#include "snmp/SnmpDrvTemplates.h"
#include "snmp/SnmpReplyForms.h"

namespace ovram::snmp::drv {

// Integer field: column `col` of group `g`.
constexpr FieldSpec Fi(FieldAt at, uint8_t g, uint8_t col)
{
    return FieldSpec{.at = at, .kind = FieldKind::Int, .col = col, .group = g};
}
// Any other read of a column.
constexpr FieldSpec Fk(FieldKind kind, FieldAt at, uint8_t g, uint8_t col)
{
    return FieldSpec{.at = at, .kind = kind, .col = col, .group = g};
}
constexpr FieldSpec Text(FieldAt at, uint8_t g, uint8_t col) { return Fk(FieldKind::Text, at, g, col); }
constexpr FieldSpec Octets(FieldAt at, uint8_t g, uint8_t col) { return Fk(FieldKind::Octets, at, g, col); }
// Octets from byte `from` of the value.
constexpr FieldSpec OctetsFrom(FieldAt at, uint8_t g, uint8_t col, uint8_t from)
{
    return FieldSpec{.at = at, .kind = FieldKind::OctetsFrom, .col = col, .group = g, .sub = from};
}
constexpr FieldSpec Const(FieldAt at, uint32_t value)
{
    return FieldSpec{.at = at, .kind = FieldKind::Const, .value = value};
}
// Index text of group `g` from index sub-id `sub` on (a name index).
constexpr FieldSpec Name(FieldAt at, uint8_t g = 0, uint8_t sub = 0)
{
    return FieldSpec{.at = at, .kind = FieldKind::IndexText, .group = g, .sub = sub};
}
constexpr FieldSpec IndexNum(FieldAt at, uint8_t g, uint8_t sub)
{
    return FieldSpec{.at = at, .kind = FieldKind::IndexNum, .group = g, .sub = sub};
}
// Port key of index sub-id `sub` of group `g`.
constexpr FieldSpec IndexPort(FieldAt at, uint8_t g = 0, uint8_t sub = 0, uint32_t kind = kPortKindLine,
                              bool nonZero = false)
{
    return FieldSpec{.at = at, .kind = FieldKind::IndexPortKey, .group = g, .value = kind, .sub = sub,
                     .nonZero = nonZero};
}
// Port key of a column's value.
constexpr FieldSpec ValuePort(FieldAt at, uint8_t g, uint8_t col, uint32_t kind = kPortKindLine)
{
    return FieldSpec{.at = at, .kind = FieldKind::ValuePortKey, .col = col, .group = g, .value = kind};
}
constexpr FieldSpec IndexIp(FieldAt at, uint8_t g, uint8_t sub)
{
    return FieldSpec{.at = at, .kind = FieldKind::IndexIp, .group = g, .sub = sub};
}
constexpr FieldSpec IndexMac(FieldAt at, uint8_t g, uint8_t sub)
{
    return FieldSpec{.at = at, .kind = FieldKind::IndexMac, .group = g, .sub = sub};
}
// Index reads of their own kind (the uplink-or-line port key, the controller's port).
constexpr FieldSpec IndexK(FieldKind kind, FieldAt at, uint8_t g = 0, uint8_t sub = 0)
{
    return FieldSpec{.at = at, .kind = kind, .group = g, .sub = sub};
}
// End of the interval whose number is the record's u8 field `interval`.
constexpr FieldSpec IntervalEnd(FieldAt at, FieldAt interval)
{
    return FieldSpec{.at = at, .kind = FieldKind::IntervalEnd, .sub = interval.off};
}
// The request's first record copied into the whole record `at`.
constexpr FieldSpec RequestCopy(FieldAt at) { return FieldSpec{.at = at, .kind = FieldKind::RequestCopy}; }
// A record's size as a form's record size.
template <typename R>
constexpr uint16_t kRecordSize = sizeof(R);
// The whole of a record, as a field.
template <typename R>
constexpr FieldAt WholeRecord = FieldAt{0, sizeof(R)};

template <typename T, size_t N>
constexpr std::span<const T> S(const std::array<T, N>& a) { return {a.data(), N}; }

constexpr GroupSpec G(const OidTemplate& t, std::span<const uint8_t> cols) { return GroupSpec{&t, cols}; }
// A name-indexed group: prefix tests, names at least `minLen` long.
constexpr GroupSpec GName(const OidTemplate& t, std::span<const uint8_t> cols, uint8_t minLen)
{
    return GroupSpec{&t, cols, Match::Prefix, minLen};
}

} // namespace ovram::snmp::drv
