#pragma once
// IPv4 and MAC addresses as bytes and as texts, and the characters of a host
// name. Driver threads call these concurrently, so every result is returned
// by value; nothing lives in a shared buffer.

#include <array>
#include <cstdint>
#include <string>

namespace ovram {

// a.b.c.d stored as a, b, c, d.
using IpAddr = std::array<std::uint8_t, 4>;
using MacAddr = std::array<std::uint8_t, 6>;

// ---- IPv4 addresses -------------------------------------------------------
// At most 31 characters are looked at; "."-separated parts read with atoi,
// low 8 bits kept; fewer than four parts (or a null text) give 0.0.0.0.
[[nodiscard]] IpAddr ParseIpAddress(const char* text);
// "%u.%u.%u.%u"; "" for null.
[[nodiscard]] std::string FormatIpAddress(const std::uint8_t* addr);
// "%3u.%3u.%3u.%3u" for aligned lists and sorting; "" for null.
[[nodiscard]] std::string FormatIpAddressPadded(const std::uint8_t* addr);
void ClearIpAddress(std::uint8_t* addr);
[[nodiscard]] int IsIpAddressZero(const std::uint8_t* addr);
void CopyIpAddress(std::uint8_t* dst, const std::uint8_t* src);
// 1 when the text is 1..4 (allFour: exactly 4) blank- or dot-separated decimal
// numbers of at most 255, at most 31 characters long; else 0.
[[nodiscard]] int IsValidIpAddressText(const char* text, int allFour);
[[nodiscard]] std::uint32_t IpToUInt32(const std::uint8_t* addr);
[[nodiscard]] IpAddr UInt32ToIp(std::uint32_t value);
[[nodiscard]] int NetmaskPrefixLength(const std::uint8_t* mask);
[[nodiscard]] IpAddr PrefixLengthToNetmask(unsigned n);
[[nodiscard]] IpAddr ApplyNetmask(const std::uint8_t* addr, unsigned n);
// 1 when the address is NOT acceptable as an NE or host address (a zero
// network with a host part, a zero host part, multicast, broadcast host);
// 0 otherwise, also for 0.0.0.0 (callers test that first).
[[nodiscard]] int IsValidHostIpAddress(const std::uint8_t* addr);

// ---- MAC addresses ----------------------------------------------------------
// At most 31 characters; parts split at ':', ' ', '-' or '.', read as hex;
// fewer than six parts give all zero.
[[nodiscard]] MacAddr ParseMacAddress(const char* text);
// "%02x:%02x:%02x:%02x:%02x:%02x"; "" for null.
[[nodiscard]] std::string FormatMacAddress(const std::uint8_t* mac);
void ClearMacAddress(std::uint8_t* mac);
[[nodiscard]] int IsMacAddressZero(const std::uint8_t* mac);
void CopyMacAddress(std::uint8_t* dst, const std::uint8_t* src);
// -1, 0, 1 in byte order; null first.
[[nodiscard]] int CompareMacAddress(const std::uint8_t* a, const std::uint8_t* b);

// ---- Host names -------------------------------------------------------------
// 1 for a letter, digit, '-', '.', '@' or '_'.
[[nodiscard]] int IsHostNameChar(int c);
[[nodiscard]] int IsHostNameChar2(std::uint8_t c);

} // namespace ovram
