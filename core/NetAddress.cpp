/*
 * Converts IPv4 and MAC addresses between text and bytes, and tests addresses and host-name
 * characters. Both parsers share one helper, differing only in separators and number reader. The
 * netmask functions compute on a 32-bit number whose top byte is the first address byte, then turn
 * it back into bytes. A non-null pointer must reach four bytes for IPv4 or six for MAC.
 */
#include "core/NetAddress.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/TextParse.h"

namespace ovram {
namespace {

// The first N parts of an address text (at most 31 characters), each read by
// `read` and cut to its low 8 bits; all zero when fewer than N parts.
template <std::size_t N, class Read>
std::array<std::uint8_t, N> ParseByteParts(const char* text, std::string_view seps, Read read)
{
    std::array<std::uint8_t, N> bytes{};
    const auto parts = SplitLimited(text, 31, seps);
    // Too few parts give all zeros, never a half-filled address; parts beyond N are ignored.
    if (parts.size() < N)
        return bytes;
    // Out-of-range numbers wrap instead of being rejected: a decimal part of 300 is stored as 44.
    for (std::size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<std::uint8_t>(read(parts[i]) & 0xFF);
    return bytes;
}

} // namespace

// ---- IPv4 ----------------------------------------------------------------------

IpAddr ParseIpAddress(const char* text)
{
    return ParseByteParts<4>(text, ".", AtoiWrap);
}

std::string FormatIpAddress(const std::uint8_t* a)
{
    if (a == nullptr)
        return {};
    char buf[20];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
    return buf;
}

std::string FormatIpAddressPadded(const std::uint8_t* a)
{
    if (a == nullptr)
        return {};
    char buf[20];
    std::snprintf(buf, sizeof buf, "%3u.%3u.%3u.%3u", a[0], a[1], a[2], a[3]);
    return buf;
}

void ClearIpAddress(std::uint8_t* a)
{
    if (a != nullptr)
        std::memset(a, 0, 4);
}

int IsIpAddressZero(const std::uint8_t* a)
{
    return a == nullptr || (a[0] | a[1] | a[2] | a[3]) == 0 ? 1 : 0;
}

void CopyIpAddress(std::uint8_t* dst, const std::uint8_t* src)
{
    if (dst == nullptr)
        return;
    if (src == nullptr)
        std::memset(dst, 0, 4);
    else
        std::memmove(dst, src, 4);
}

int IsValidIpAddressText(const char* text, int allFour)
{
    if (text == nullptr || std::strlen(text) > 31)
        return 0;
    const auto parts = SplitLimited(text, 31, " .");
    if (parts.empty() || parts.size() > 4 || (allFour == 1 && parts.size() != 4))
        return 0;
    for (const std::string& p : parts) {
        // At most three characters keep the number below 1000, so atoi cannot overflow.
        if (p.size() > 3)
            return 0;
        for (char c : p)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return 0;
        if (std::atoi(p.c_str()) > 255)
            return 0;
    }
    return 1;
}

std::uint32_t IpToUInt32(const std::uint8_t* a)
{
    if (a == nullptr)
        return 0;
    return (std::uint32_t{a[0]} << 24) | (std::uint32_t{a[1]} << 16) | (std::uint32_t{a[2]} << 8) | a[3];
}

IpAddr UInt32ToIp(std::uint32_t v)
{
    return IpAddr{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                  static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

int NetmaskPrefixLength(const std::uint8_t* mask)
{
    const std::uint32_t m = IpToUInt32(mask);
    int n = 0;
    while (n < 32 && (m & (0x80000000u >> n)) != 0)
        ++n;
    return n;
}

IpAddr PrefixLengthToNetmask(unsigned n)
{
    if (n > 32)
        n = 32;
    // Zero needs its own case, since shifting by 32 is undefined. For n = 20 the shift is 12,
    // giving 0xFFFFF000, or 255.255.240.0.
    const std::uint32_t m = n == 0 ? 0 : 0xFFFFFFFFu << (32 - n);
    return UInt32ToIp(m);
}

IpAddr ApplyNetmask(const std::uint8_t* addr, unsigned n)
{
    return UInt32ToIp(IpToUInt32(addr) & IpToUInt32(PrefixLengthToNetmask(n).data()));
}

int IsValidHostIpAddress(const std::uint8_t* a)
{
    if (a == nullptr)
        return 0;
    if (a[0] == 0)
        return (a[1] | a[2] | a[3]) != 0 ? 1 : 0;
    if (a[3] == 0 || a[3] == 255)
        return 1;
    if (a[0] >= 224 && a[0] <= 239)
        return 1;
    return 0;
}

// ---- MAC -----------------------------------------------------------------------

MacAddr ParseMacAddress(const char* text)
{
    return ParseByteParts<6>(text, ": -.", HexWrap);
}

std::string FormatMacAddress(const std::uint8_t* m)
{
    if (m == nullptr)
        return {};
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
    return buf;
}

void ClearMacAddress(std::uint8_t* m)
{
    if (m != nullptr)
        std::memset(m, 0, 6);
}

int IsMacAddressZero(const std::uint8_t* m)
{
    return m == nullptr || (m[0] | m[1] | m[2] | m[3] | m[4] | m[5]) == 0 ? 1 : 0;
}

void CopyMacAddress(std::uint8_t* dst, const std::uint8_t* src)
{
    if (dst == nullptr)
        return;
    if (src == nullptr)
        std::memset(dst, 0, 6);
    else
        std::memmove(dst, src, 6);
}

int CompareMacAddress(const std::uint8_t* a, const std::uint8_t* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    // memcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
    const int c = std::memcmp(a, b, 6);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- Host names ----------------------------------------------------------------

int IsHostNameChar(int c)
{
    // isalnum is undefined for most values outside 0..255, such as a negative plain char.
    if (c < 0 || c > 255)
        return 0;
    return std::isalnum(c) || c == '-' || c == '.' || c == '@' || c == '_' ? 1 : 0;
}

int IsHostNameChar2(std::uint8_t c) { return IsHostNameChar(c); }

} // namespace ovram
