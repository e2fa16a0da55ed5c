#pragma once
// Small constexpr helpers for writing request rows as data, and the check
// that every read of a row fits the record field it names.

#include <array>
#include <span>

#include "snmp/SnmpDrvTemplates.h"
#include "snmp/SnmpRequestBuild.h"

namespace ovram::snmp::drv {

// Get bindings (value NULL) of the listed columns of one template.
template <size_t N>
constexpr std::array<Bind, N> Get(const OidTemplate& t, const uint32_t (&cols)[N], std::span<const IxPart> ix = {})
{
    std::array<Bind, N> a{};
    for (size_t k = 0; k < N; ++k)
        a[k] = Bind{&t, cols[k], Vk::Null, {}, 0, ix};
    return a;
}

// Get bindings of columns from..to.
template <uint32_t From, uint32_t To>
constexpr std::array<Bind, To - From + 1> Range(const OidTemplate& t, std::span<const IxPart> ix = {})
{
    std::array<Bind, To - From + 1> a{};
    for (uint32_t c = From; c <= To; ++c)
        a[c - From] = Bind{&t, c, Vk::Null, {}, 0, ix};
    return a;
}

// A binding of a column set to the constant `value`.
constexpr Bind SetConst(const OidTemplate& t, uint32_t col, uint32_t value, std::span<const IxPart> ix = {})
{
    return Bind{&t, col, Vk::Const, {}, value, ix};
}

template <size_t A, size_t B>
constexpr std::array<Bind, A + B> Cat(const std::array<Bind, A>& a, const std::array<Bind, B>& b)
{
    std::array<Bind, A + B> r{};
    for (size_t k = 0; k < A; ++k)
        r[k] = a[k];
    for (size_t k = 0; k < B; ++k)
        r[A + k] = b[k];
    return r;
}

template <size_t A, size_t B, size_t... Rest>
constexpr auto Cat(const std::array<Bind, A>& a, const std::array<Bind, B>& b, const std::array<Bind, Rest>&... rest)
{
    return Cat(Cat(a, b), rest...);
}

// The same bindings with the first two swapped (the add form of a modify).
template <size_t N>
constexpr std::array<Bind, N> SwapFirstTwo(std::array<Bind, N> a)
{
    const Bind t = a[0];
    a[0] = a[1];
    a[1] = t;
    return a;
}

template <typename T, size_t N>
constexpr std::span<const T> S(const std::array<T, N>& a) { return {a.data(), N}; }

// The row indexes the records share by member name: a line port, a PVC (port,
// VPI, VCI) and a name.
template <typename R>
constexpr IxPart kIxPortOf[] = {{Ix::Port, OVRAM_AT(R, portIndex)}};
template <typename R>
constexpr IxPart kIxPvcOf[] = {{Ix::Port, OVRAM_AT(R, portIndex)}, {Ix::U8, OVRAM_AT(R, vpi)},
                               {Ix::U16, OVRAM_AT(R, vci)}};
template <typename R>
constexpr IxPart kIxNameOf[] = {{Ix::Name, OVRAM_AT(R, name)}};

// Bytes a read takes from its field: the numbers and addresses exactly their
// width, texts and octet strings the whole field (at least one byte), the
// first-octet read one byte of a wider field; 0 for reads that name no field.
constexpr bool ReadFits(Vk kind, FieldAt f)
{
    switch (kind) {
    case Vk::Null:
    case Vk::Const:
        return f.size == 0;
    case Vk::U8:
    case Vk::I8:
    case Vk::Hundredths:
        return f.size == 1;
    case Vk::U16:
    case Vk::I16:
    case Vk::GaugeU16:
        return f.size == 2;
    case Vk::Mac:
        return f.size == 6;
    case Vk::Text:
    case Vk::Octets:
    case Vk::OneOctet:
        return f.size >= 1;
    default:
        return f.size == 4;
    }
}

constexpr bool ReadFits(const IxPart& p)
{
    switch (p.kind) {
    case Ix::U8:
        return p.field.size == 1;
    case Ix::U16:
        return p.field.size == 2;
    case Ix::Mac:
        return p.field.size == 6;
    case Ix::Name:
        return p.field.size >= 2;
    case Ix::Const:
    case Ix::Uplink:
        return p.field.size == 0;
    default:
        return p.field.size == 4;
    }
}

// True when every read of these bindings (chosen by a row's hook) fits its field.
template <size_t N>
constexpr bool BindsFitFields(const std::array<Bind, N>& binds)
{
    for (const Bind& b : binds) {
        if (!ReadFits(b.kind, b.field))
            return false;
        for (const IxPart& p : b.ix)
            if (!ReadFits(p))
                return false;
    }
    return true;
}

// True when every read of every row fits the field it names, and the entity
// walks name a u32 entity.
template <size_t N>
constexpr bool RowsFitFields(const RequestSpec (&rows)[N])
{
    auto parts = [](std::span<const IxPart> ix) {
        for (const IxPart& p : ix)
            if (!ReadFits(p))
                return false;
        return true;
    };
    for (const RequestSpec& r : rows) {
        if (!parts(r.index))
            return false;
        const bool entityWalk = r.walk == Walk::Entity || r.walk == Walk::EntityDrop || r.walk == Walk::EntityRows;
        if (entityWalk && r.entity.size != 4)
            return false;
        for (const Bind& b : r.binds)
            if (!ReadFits(b.kind, b.field) || !parts(b.ix))
                return false;
    }
    return true;
}

} // namespace ovram::snmp::drv
