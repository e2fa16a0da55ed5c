#pragma once
// Small constexpr helpers for writing request rows as data.

#include <array>
#include <span>

#include "snmp/SnmpFamilyBuild.h"
#include "snmp/SnmpDrvTemplates.h"

namespace ovram::snmp::drv::fam {

// Get bindings (value NULL) of the listed columns of one template.
template <size_t N>
constexpr std::array<Bind, N> Get(const OidTemplate& t, const uint32_t (&cols)[N], std::span<const IxPart> ix = {})
{
    std::array<Bind, N> a{};
    for (size_t k = 0; k < N; ++k)
        a[k] = Bind{&t, cols[k], Vk::Null, 0, 0, ix};
    return a;
}

// Get bindings of columns from..to.
template <uint32_t From, uint32_t To>
constexpr std::array<Bind, To - From + 1> Range(const OidTemplate& t, std::span<const IxPart> ix = {})
{
    std::array<Bind, To - From + 1> a{};
    for (uint32_t c = From; c <= To; ++c)
        a[c - From] = Bind{&t, c, Vk::Null, 0, 0, ix};
    return a;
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

} // namespace ovram::snmp::drv::fam
