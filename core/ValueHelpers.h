#pragma once
// Small value helpers used all over the program: IPv4 and MAC addresses, date
// and time texts, the day-and-millisecond stamps of the communication layer,
// host-name characters, list-sorting comparisons, bit arrays and the font
// conversion. Driver threads call these concurrently, so every result is
// returned by value; nothing lives in a shared buffer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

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

// ---- Date and time (local time) --------------------------------------------
// The time value of a local calendar time, as mktime gives it (fields out of
// their range carry over: day 31 of February is 3 March or 2 March). The zone
// is the one the C library loaded at the first conversion, which follows the
// system's zone: with TZ unset mktime checks the zone file on every call, and
// this conversion does not, so a change of the system's zone is taken up at
// the next start. A time that a clock change skips is read in the offset of
// standard time; one that it repeats is its first occurrence.
[[nodiscard]] std::time_t LocalCalendarToTime(int year, int month, int day, int hour, int minute, int second);
// "Y-M-D h:m:s" with ':', '/', '-', ',' or ' ' between parts, at most 19
// characters; year clamped to 1971..2037; any other part out of range gives 0.
[[nodiscard]] std::time_t ParseDateTime(const char* text);
// The same, but a year outside 2000..2038 gives 0.
[[nodiscard]] std::time_t ParseDateTimeStrict(const char* text);
// "%Y-%m-%d %H:%M:%S"; "" for 0. FormatDateTime2 is the same (two times per message).
[[nodiscard]] std::string FormatDateTime(std::time_t t);
[[nodiscard]] std::string FormatDateTime2(std::time_t t);
// "%m-%d %H:%M"; "" for 0.
[[nodiscard]] std::string FormatDateTimeShort(std::time_t t);
// "%Y-%m-%d %Hhr."; "" for 0.
[[nodiscard]] std::string FormatDateHour(std::time_t t);
// "<days> days  HH:MM:SS".
[[nodiscard]] std::string FormatTimeSpan(std::uint32_t seconds);

// ---- Day-and-millisecond stamps -------------------------------------------
// days: the local-time value of the current UTC calendar date at 00:00:00,
// divided by 86400; ms: the UTC time of day. Differences are exact.
struct DayMsTime {
    std::uint32_t days = 0;
    std::uint32_t ms = 0;
};

// A UTC calendar time (month 1..12, day 1..31).
struct SystemTime {
    std::uint16_t year = 1970;
    std::uint16_t month = 1;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 1;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

// 0 when either pointer is null, else 1.
int SystemTimeToDayMs(const SystemTime* st, DayMsTime* stamp);
[[nodiscard]] DayMsTime GetDayMsNow();
void GetDayMsNow(DayMsTime* stamp);
// b - a in ms; when the days differ the sign follows the day difference even
// if the value overflows; a null stamp counts as 0.
[[nodiscard]] std::int32_t DayMsDiff(const DayMsTime* a, const DayMsTime* b);
// DayMsDiff(a, now): negative while a lies in the future.
[[nodiscard]] std::int32_t DayMsElapsed(const DayMsTime* a);
// Adds a signed number of ms, carrying whole days both ways; 0 for null, else 1.
int DayMsAdd(DayMsTime* stamp, std::int32_t ms);
// "%4u-%02u-%02u %02u:%02u:%02u.%03u": local date of days * 86400, time of day from ms.
[[nodiscard]] std::string FormatDayMs(const DayMsTime* stamp);

// ---- Other helpers -------------------------------------------------------------
// 1 for a letter, digit, '-', '.', '@' or '_'.
[[nodiscard]] int IsHostNameChar(int c);
[[nodiscard]] int IsHostNameChar2(std::uint8_t c);
// Unsigned byte order, -1/0/1, null first.
[[nodiscard]] int CompareText(const char* a, const char* b);
[[nodiscard]] int CompareTextCallback(const void* a, const void* b);
// Numbers as numbers, numbers after texts, empty first, null first.
[[nodiscard]] int CompareNumericText(const char* a, const char* b);
// The text with its ASCII letters in upper case (searches that ignore case).
[[nodiscard]] std::string UpperText(std::string_view text);

// Bit n of an array is bit 7 - (n mod 8) of byte n / 8; n is taken modulo 65536.
[[nodiscard]] int GetBit(const std::uint8_t* array, unsigned n);
// Sets bit n, returns its byte mask (0 for a null array).
std::uint8_t SetBit(std::uint8_t* array, unsigned n);
// -1 when the word is 0, else bit n (n >= width gives 0).
[[nodiscard]] int TestBit16(std::uint16_t word, unsigned n);
[[nodiscard]] int TestBit32(std::uint32_t word, unsigned n);
[[nodiscard]] std::uint16_t SetBit16(std::uint16_t word, unsigned n);
// Zeroes (bits + 7) / 8 bytes, bits taken modulo 65536.
void ClearBitArray(std::uint8_t* array, unsigned bits);
// 1 when null, empty or all zero.
[[nodiscard]] int IsAllZero(const void* buffer, std::size_t length);

// Splits at the separators; consecutive separators count as one, so no
// field is empty.
[[nodiscard]] std::vector<std::string> SplitFields(std::string_view text, std::string_view separators = ",");

// ---- Fixed text fields -------------------------------------------------------
// Copies a text into a fixed field, cut to fit before the terminating NUL; a
// null text leaves the field empty.
void CopyCut(char* dst, std::size_t capacity, const char* src);
template <std::size_t N>
void CopyCut(char (&dst)[N], const char* src)
{
    CopyCut(dst, N, src);
}
// The same, except that a null text leaves the field as it was and gives -1
// (else 0): the setters of the records that report a missing text.
template <std::size_t N>
int CopyTextField(char (&dst)[N], const char* src)
{
    if (!src)
        return -1;
    CopyCut(dst, N, src);
    return 0;
}
// Copies a text into a fixed field of a wire record: at most size - 1
// characters, the rest of the field zeros, so a record carries no stale
// bytes. Unlike CopyCut it takes the whole text, NULs included, and clears the
// field's tail (CopyCut leaves the bytes after its NUL as they were).
void PutFieldText(char* field, std::size_t size, std::string_view text);
template <std::size_t N>
void PutFieldText(char (&field)[N], std::string_view text)
{
    PutFieldText(field, N, text);
}
// The text of a fixed field: up to its first NUL, or the whole field when
// the peer filled it to the brim.
[[nodiscard]] std::string FieldText(const char* field, std::size_t size);
template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    return FieldText(field, N);
}

// ---- Fonts --------------------------------------------------------------------------
struct FontSpec; // core/IniFile.h

// A font description for the window layer (the platform turns it into a real font).
struct LogFont {
    std::int32_t height = 0; // negative: character height in pixels
    std::int32_t width = 0;
    std::int32_t weight = 400; // 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    char faceName[32] = {};
};

// The application's dialog font and the display's vertical resolution, set by
// the window layer at start-up; FontSpecToLogFont starts from them (without an
// application font: 8-point "Arial"; without a resolution: 96 pixels per inch).
void SetFontConversionBase(const LogFont* appFont, int displayPixelsPerInchY);

// Size clamped to 4..16 points, height -(size * dpi / 72), weight 700 when bold.
// 0 when either pointer is null, else 1.
int FontSpecToLogFont(const FontSpec* spec, LogFont* font);

} // namespace ovram
