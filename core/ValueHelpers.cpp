/*
 * Converts between the program's plain values and their text: IPv4 and MAC addresses, local times,
 * day-and-millisecond stamps, bit arrays, fixed-size text fields and font descriptions. Address
 * and date text is first cut into parts by SplitLimited, then read by number readers that wrap
 * instead of overflowing. LocalCalendarToTime turns calendar fields into a time for both the date
 * parsers and the stamps. Shared state is limited to the time-zone lock and the font base, which
 * has a lock of its own.
 */
#include "core/ValueHelpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/CivilDays.h"
#include "core/IniFile.h"

namespace ovram {
namespace {

// The C library's time-zone state is refreshed inside localtime_r without a
// lock the thread checker can see; one lock of our own keeps the driver
// threads' stamp and text conversions apart.
std::mutex g_tzMutex;

// LocalCalendarToTime holds the same mutex over several conversions and therefore calls
// localtime_r directly; calling this helper there would lock a non-recursive mutex twice.
bool LockedLocaltime(std::time_t t, struct tm* tm)
{
    std::lock_guard lock(g_tzMutex);
    return localtime_r(&t, tm) != nullptr;
}

// The first `limit` characters of text split at any of `seps`; consecutive
// separators count as one, as everywhere in the settings and definition files.
std::vector<std::string> SplitLimited(const char* text, std::size_t limit, std::string_view seps)
{
    if (text == nullptr)
        return {};
    // strnlen stops at the limit, so a longer text is never read past it. A part that straddles
    // the limit is shortened, not dropped.
    return SplitFields(std::string_view(text, strnlen(text, limit)), seps);
}

// atoi without its undefined behaviour for huge numbers: the value modulo 2^64.
long long AtoiWrap(const std::string& s)
{
    // Reading stops at the first character that is not a digit: "-12abc" gives -12, and a text
    // without digits gives 0.
    const char* p = s.c_str();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool neg = false;
    if (*p == '+' || *p == '-')
        neg = *p++ == '-';
    unsigned long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)))
        v = v * 10 + static_cast<unsigned>(*p++ - '0');
    // The negation is done on the unsigned value, where wrapping is defined; negating the signed
    // minimum would not be.
    return static_cast<long long>(neg ? 0ull - v : v);
}

// Reads hex digits with or without a 0x prefix up to the first other character: "0x1F" gives 1 *
// 16 + 15 = 31. With more than 16 digits only the low 64 bits remain.
unsigned long long HexWrap(const std::string& s)
{
    const char* p = s.c_str();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    unsigned long long v = 0;
    while (std::isxdigit(static_cast<unsigned char>(*p))) {
        const int c = std::tolower(static_cast<unsigned char>(*p++));
        v = v * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : c - 'a' + 10);
    }
    return v;
}

// The first N parts of an address text (at most 31 characters), each read by
// `read` and cut to its low 8 bits; all zero when fewer than N parts.
template <std::size_t N, class Read>
std::array<std::uint8_t, N> ParseByteParts(const char* text, std::string_view seps, Read read)
{
    std::array<std::uint8_t, N> bytes{};
    const auto parts = SplitLimited(text, 31, seps);
    // Too few parts leave the whole address zero, so a caller never gets a half-filled one.
    // Surplus parts are ignored.
    if (parts.size() < N)
        return bytes;
    // Numbers are cut, not refused: a decimal part of 300 becomes 300 - 256 = 44.
    for (std::size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<std::uint8_t>(read(parts[i]) & 0xFF);
    return bytes;
}

std::string FormatLocal(std::time_t t, const char* fmt)
{
    // Zero is what the date parsers return for unusable text, so it prints as no text instead of
    // as 1970.
    if (t == 0)
        return {};
    struct tm tm{};
    if (!LockedLocaltime(t, &tm))
        return {};
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
    return std::string(buf, n);
}

std::time_t ParseDateTimeImpl(const char* text, bool strict)
{
    // Nineteen characters hold a full "YYYY-MM-DD HH:MM:SS"; whatever follows, such as a fraction,
    // is ignored.
    const auto parts = SplitLimited(text, 19, ":/-, ");
    // Missing fields stay 0. A date alone therefore means midnight, while a missing month or day
    // fails the range check below.
    long long v[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < parts.size() && i < 6; ++i)
        v[i] = AtoiWrap(parts[i]);
    long long year = v[0];
    if (strict) {
        if (year < 2000 || year > 2038)
            return 0;
    } else {
        // The lenient form moves the year into 1971..2037 and keeps the other fields, so
        // 1960-05-01 is read as 1971-05-01.
        year = year < 1971 ? 1971 : (year > 2037 ? 2037 : year);
    }
    // The day is checked against 31 for every month. 2024-02-31 passes and LocalCalendarToTime
    // carries it over to 2 March.
    if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] < 0 || v[3] > 23 || v[4] < 0 || v[4] > 59 ||
        v[5] < 0 || v[5] > 59)
        return 0;
    const std::time_t t = LocalCalendarToTime(static_cast<int>(year), static_cast<int>(v[1]), static_cast<int>(v[2]),
                                              static_cast<int>(v[3]), static_cast<int>(v[4]), static_cast<int>(v[5]));
    return t == static_cast<std::time_t>(-1) ? 0 : t;
}

constexpr std::int64_t kMsPerDay = 86400000;


// Guards the three values below together, so that a conversion never mixes the font of one
// SetFontConversionBase call with the resolution of another.
std::mutex g_fontMutex;
bool g_haveAppFont = false;
LogFont g_appFont;
int g_dpiY = 96;

} // namespace

// ---- IPv4 ----------------------------------------------------------------------

IpAddr ParseIpAddress(const char* text)
{
    // Parts are read as decimal even with leading zeros, so "010" is ten. Use IsValidIpAddressText
    // first where bad text must be told from 0.0.0.0.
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
    // A null address counts as zero, so callers need no null test of their own.
    return a == nullptr || (a[0] | a[1] | a[2] | a[3]) == 0 ? 1 : 0;
}

void CopyIpAddress(std::uint8_t* dst, const std::uint8_t* src)
{
    if (dst == nullptr)
        return;
    // A null source clears the destination instead of leaving the old address in it. memmove
    // allows both pointers to name the same bytes.
    if (src == nullptr)
        std::memset(dst, 0, 4);
    else
        std::memmove(dst, src, 4);
}

int IsValidIpAddressText(const char* text, int allFour)
{
    // Longer text is refused here, since SplitLimited would cut it and judge only the beginning.
    if (text == nullptr || std::strlen(text) > 31)
        return 0;
    const auto parts = SplitLimited(text, 31, " .");
    // Unless allFour is 1, one to four parts will do, which admits an address that is still
    // incomplete. Repeated separators count as one, so "10..0.1" has three parts.
    if (parts.empty() || parts.size() > 4 || (allFour == 1 && parts.size() != 4))
        return 0;
    for (const std::string& p : parts) {
        // The limit of three digits also keeps the later atoi within range.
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
    // Length 0 needs its own case because shifting a 32-bit value by 32 is undefined. For 20 the
    // shift is 12, giving 0xFFFFF000, or 255.255.240.0.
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
    // Six separated groups are required; twelve digits in one run form a single part and give the
    // zero address.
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
    // Null sorts before every address and two nulls are equal, which keeps the order consistent
    // for sorting.
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    const int c = std::memcmp(a, b, 6);
    // memcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- Date and time -------------------------------------------------------------

std::time_t ParseDateTime(const char* text) { return ParseDateTimeImpl(text, false); }
std::time_t ParseDateTimeStrict(const char* text) { return ParseDateTimeImpl(text, true); }
std::time_t LocalCalendarToTime(int year, int month, int day, int hour, int minute, int second)
{
    // Months out of range carry into the year, the other fields into the days.
    const int monthIndex = month - 1;
    // The -11 makes the division round down for negative months. Month 14 of 2023 has index 13 and
    // becomes February 2024; month 0 has index -1 and becomes December of the year before.
    const std::int64_t y = std::int64_t{year} + (monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12);
    const auto m = static_cast<unsigned>(monthIndex - (y - year) * 12 + 1);
    // This is the wall-clock time counted as if it were UTC. The true time is this value minus the
    // zone's offset, which is what the rest of the function looks for.
    const std::int64_t local = (DaysFromCivil(y, m, 1) + day - 1) * 86400 + std::int64_t{hour} * 3600 +
                               std::int64_t{minute} * 60 + second;
    // The offsets in force a day before and a day after: the same, except
    // within a day of a clock change (none changes twice in two days).
    constexpr std::int64_t kDay = 86400;
    struct tm before{}, after{}, atA{}, atB{};
    const std::time_t earlier = static_cast<std::time_t>(local - kDay);
    const std::time_t later = static_cast<std::time_t>(local + kDay);
    // Held until the return, so all four conversions below run under one lock.
    std::lock_guard lock(g_tzMutex);
    if (!localtime_r(&earlier, &before) || !localtime_r(&later, &after))
        return static_cast<std::time_t>(-1);
    // One candidate for each offset. A candidate counts only if the zone really uses that offset
    // at the resulting moment, which the reverse conversions check.
    const auto tA = static_cast<std::time_t>(local - before.tm_gmtoff);
    const auto tB = static_cast<std::time_t>(local - after.tm_gmtoff);
    const bool validA = localtime_r(&tA, &atA) && atA.tm_gmtoff == before.tm_gmtoff;
    if (before.tm_gmtoff == after.tm_gmtoff && validA)
        return tA;
    const bool validB = localtime_r(&tB, &atB) && atB.tm_gmtoff == after.tm_gmtoff;
    // The clock was set back and this wall time occurs twice; the earlier moment wins. If UTC+2
    // becomes UTC+1 at 03:00, then 02:30 fits both 00:30 and 01:30 UTC, and 00:30 is returned.
    if (validA && validB)
        return std::min(tA, tB);
    if (validA)
        return tA;
    if (validB)
        return tB;
    // Skipped by the change: standard time's offset, or the earlier one.
    if (before.tm_isdst != 0 && after.tm_isdst == 0)
        return tB;
    if (before.tm_isdst == after.tm_isdst)
        return std::min(tA, tB);
    // Clock set forward: if UTC+1 becomes UTC+2 at 02:00, the skipped 02:30 is read with the old
    // offset as 01:30 UTC, which shows as 03:30 local.
    return tA;
}

std::string FormatDateTime(std::time_t t) { return FormatLocal(t, "%Y-%m-%d %H:%M:%S"); }
std::string FormatDateTime2(std::time_t t) { return FormatLocal(t, "%Y-%m-%d %H:%M:%S"); }
std::string FormatDateTimeShort(std::time_t t) { return FormatLocal(t, "%m-%d %H:%M"); }
std::string FormatDateHour(std::time_t t) { return FormatLocal(t, "%Y-%m-%d %Hhr."); }

std::string FormatTimeSpan(std::uint32_t s)
{
    char buf[48];
    // For 93784 seconds this prints "1 days  02:03:04": each unit is divided out of the total,
    // then reduced by the size of the next larger unit.
    std::snprintf(buf, sizeof buf, "%u days  %02u:%02u:%02u", s / 86400, s / 3600 % 24, s / 60 % 60, s % 60);
    return buf;
}

// ---- Day-and-millisecond stamps ------------------------------------------------

int SystemTimeToDayMs(const SystemTime* st, DayMsTime* stamp)
{
    if (st == nullptr || stamp == nullptr)
        return 0;
    // The UTC calendar date taken as a local date at midnight: the day number
    // then moves with the time zone, and the log stamps rely on that.
    const std::time_t t = LocalCalendarToTime(st->year, st->month, st->day, 0, 0, 0);
    // Local midnight is divided by whole UTC days. For 2 January 1970 a zone at UTC+2 yields 79200
    // / 86400 = 0, one at UTC-5 yields 104400 / 86400 = 1.
    stamp->days = static_cast<std::uint32_t>(t / 86400);
    // The time of day is taken from the fields unchanged, so unlike the day number it does not
    // depend on the time zone.
    stamp->ms = ((st->hour * 60u + st->minute) * 60u + st->second) * 1000u + st->milliseconds;
    return 1;
}

void GetDayMsNow(DayMsTime* stamp)
{
    if (stamp == nullptr)
        return;
    struct timespec ts{};
    // This is the adjustable wall clock, so two successive stamps can run backwards when the
    // system time is set.
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm{};
    gmtime_r(&ts.tv_sec, &tm);
    SystemTime st;
    st.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    st.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
    st.dayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    st.day = static_cast<std::uint16_t>(tm.tm_mday);
    st.hour = static_cast<std::uint16_t>(tm.tm_hour);
    st.minute = static_cast<std::uint16_t>(tm.tm_min);
    st.second = static_cast<std::uint16_t>(tm.tm_sec);
    st.milliseconds = static_cast<std::uint16_t>(ts.tv_nsec / 1000000);
    SystemTimeToDayMs(&st, stamp);
}

DayMsTime GetDayMsNow()
{
    DayMsTime s;
    GetDayMsNow(&s);
    return s;
}

std::int32_t DayMsDiff(const DayMsTime* a, const DayMsTime* b)
{
    const DayMsTime zero;
    if (a == nullptr)
        a = &zero;
    if (b == nullptr)
        b = &zero;
    const std::int64_t days = static_cast<std::int64_t>(b->days) - static_cast<std::int64_t>(a->days);
    // The sum is kept in 64 bits because an int32 holds only about 24.8 days of milliseconds. From
    // day 10 at 86399000 to day 11 at 1000 it is 86400000 - 86398000 = 2000; the result is
    // positive when b is later.
    const std::int64_t d = days * kMsPerDay + (static_cast<std::int64_t>(b->ms) - static_cast<std::int64_t>(a->ms));
    // Far-apart stamps saturate, keeping the sign of the day difference.
    if (d > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (d < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(d);
}

std::int32_t DayMsElapsed(const DayMsTime* a)
{
    const DayMsTime now = GetDayMsNow();
    // Negative when the given stamp lies in the future, which a clock set back can also cause.
    return DayMsDiff(a, &now);
}

int DayMsAdd(DayMsTime* stamp, std::int32_t ms)
{
    if (stamp == nullptr)
        return 0;
    std::int64_t total = static_cast<std::int64_t>(stamp->ms) + ms;
    std::int64_t carry = total / kMsPerDay;
    total %= kMsPerDay;
    // The remainder takes the sign of the total, so a negative one borrows a day. Day 5 at 1000 ms
    // plus -3000 gives -2000, stored as day 4 at 86398000. The stored ms thus stays within
    // 0..86399999.
    if (total < 0) {
        total += kMsPerDay;
        --carry;
    }
    stamp->days = static_cast<std::uint32_t>(static_cast<std::int64_t>(stamp->days) + carry);
    stamp->ms = static_cast<std::uint32_t>(total);
    return 1;
}

std::string FormatDayMs(const DayMsTime* stamp)
{
    if (stamp == nullptr)
        return {};
    const std::time_t t = static_cast<std::time_t>(stamp->days) * 86400;
    struct tm tm{};
    LockedLocaltime(t, &tm);
    // Only the date above goes through the time zone. The time is split straight from the stamp:
    // 46805007 ms prints as 13:00:05.007.
    const std::uint32_t ms = stamp->ms;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%4u-%02u-%02u %02u:%02u:%02u.%03u", static_cast<unsigned>(tm.tm_year + 1900),
                  static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday), ms / 3600000,
                  ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    return buf;
}

// ---- Other helpers -------------------------------------------------------------

int IsHostNameChar(int c)
{
    // isalnum is defined only for unsigned char values and EOF, so a negative char must be turned
    // away before the call.
    if (c < 0 || c > 255)
        return 0;
    return std::isalnum(c) || c == '-' || c == '.' || c == '@' || c == '_' ? 1 : 0;
}

int IsHostNameChar2(std::uint8_t c) { return IsHostNameChar(c); }

int CompareText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    const int c = std::strcmp(a, b); // compares as unsigned char
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareTextCallback(const void* a, const void* b)
{
    // The arguments are the texts themselves, not pointers to array elements as qsort would pass
    // for an array of char pointers.
    return CompareText(static_cast<const char*>(a), static_cast<const char*>(b));
}

namespace {
bool WholeNumber(const char* s, double& v)
{
    if (*s == '\0')
        return false;
    char* end = nullptr;
    v = std::strtod(s, &end);
    // The number must reach the end of the text, so "12a" fails. Infinity, NaN and overflowing
    // values fail too; NaN in particular would compare equal to everything and upset a sort.
    return end != s && *end == '\0' && std::isfinite(v);
}
} // namespace

int CompareNumericText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    // The full order is null, empty text, other text, then numbers. Numbers compare by value, so
    // "9" comes before "10", and "1" equals "1.0".
    if (*a == '\0' || *b == '\0')
        return *a == *b ? 0 : (*a == '\0' ? -1 : 1);
    double x = 0, y = 0;
    const bool na = WholeNumber(a, x), nb = WholeNumber(b, y);
    if (na && nb)
        return x < y ? -1 : (x > y ? 1 : 0);
    if (na != nb)
        return na ? 1 : -1;
    return CompareText(a, b);
}

int GetBit(const std::uint8_t* array, unsigned n)
{
    if (array == nullptr)
        return -1;
    // Bit numbers wrap at 65536, and the array must be long enough for the remaining number; its
    // length is not known here.
    n &= 0xFFFF;
    // Bit 0 is the highest bit of the first byte. Bit 10 is in byte 1, shifted down by 7 - 2 = 5.
    return (array[n / 8] >> (7 - n % 8)) & 1;
}

std::uint8_t SetBit(std::uint8_t* array, unsigned n)
{
    if (array == nullptr)
        return 0;
    n &= 0xFFFF;
    // Same bit order as GetBit: bit 10 gives mask 0x20 in byte 1. The mask is returned, so 0 means
    // a null array.
    const auto mask = static_cast<std::uint8_t>(0x80u >> (n % 8));
    array[n / 8] |= mask;
    return mask;
}

int TestBit16(std::uint16_t word, unsigned n)
{
    // A word without any bit set gives -1, not 0. Callers must compare with 1, since -1 also
    // counts as true. Bits are numbered from the lowest here, opposite to GetBit.
    if (word == 0)
        return -1;
    return n < 16 ? (word >> n) & 1 : 0;
}

int TestBit32(std::uint32_t word, unsigned n)
{
    if (word == 0)
        return -1;
    return n < 32 ? static_cast<int>((word >> n) & 1u) : 0;
}

std::uint16_t SetBit16(std::uint16_t word, unsigned n)
{
    return n < 16 ? static_cast<std::uint16_t>(word | (1u << n)) : word;
}

void ClearBitArray(std::uint8_t* array, unsigned bits)
{
    if (array == nullptr)
        return;
    bits &= 0xFFFF;
    // Whole bytes are cleared: 10 bits round up to 2 bytes, so the six bits after them are cleared
    // as well.
    std::memset(array, 0, (bits + 7) / 8);
}

int IsAllZero(const void* buffer, std::size_t length)
{
    // An empty or null buffer has no byte that differs from zero and therefore counts as all zero.
    if (buffer == nullptr || length == 0)
        return 1;
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < length; ++i)
        if (p[i] != 0)
            return 0;
    return 1;
}

std::vector<std::string> SplitFields(std::string_view text, std::string_view separators)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t stop = text.find_first_of(separators, pos);
        if (stop == std::string_view::npos)
            stop = text.size();
        // Skipping empty pieces drops leading, doubled and trailing separators: ",a,,b," gives "a"
        // and "b". The pieces are copies and do not depend on the text afterwards.
        if (stop > pos)
            out.emplace_back(text.substr(pos, stop - pos));
        pos = stop + 1;
    }
    return out;
}

// ---- Fixed text fields -----------------------------------------------------------

void CopyCut(char* dst, std::size_t capacity, const char* src)
{
    std::size_t n = 0;
    if (src) {
        // One place is kept for the terminator, so "abcdef" with capacity 4 becomes "abc". The
        // capacity must be at least 1, because the terminator is written in every case.
        while (n + 1 < capacity && src[n] != '\0')
            ++n;
        std::memcpy(dst, src, n);
    }
    dst[n] = '\0';
}

void PutFieldText(char* field, std::size_t size, std::string_view text)
{
    if (size == 0)
        return;
    const std::size_t n = std::min(text.size(), size - 1);
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (n > 0)
        std::memcpy(field, text.data(), n);
    // Clears the whole rest of the field, so nothing of a longer earlier text stays behind;
    // CopyCut writes only one terminator.
    std::memset(field + n, 0, size - n);
}

std::string FieldText(const char* field, std::size_t size)
{
    const void* nul = std::memchr(field, '\0', size);
    // A field filled to its last byte has no terminator, and then all its bytes are the text.
    return std::string(field, nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : size);
}

// ---- Fonts -----------------------------------------------------------------------

void SetFontConversionBase(const LogFont* appFont, int displayPixelsPerInchY)
{
    std::lock_guard lock(g_fontMutex);
    g_haveAppFont = appFont != nullptr;
    if (appFont != nullptr)
        g_appFont = *appFont;
    g_dpiY = displayPixelsPerInchY > 0 ? displayPixelsPerInchY : 96;
}

int FontSpecToLogFont(const FontSpec* spec, LogFont* font)
{
    if (spec == nullptr || font == nullptr)
        return 0;
    LogFont f;
    int dpi;
    {
        // The base is copied under the lock and the rest works on the copy.
        std::lock_guard lock(g_fontMutex);
        dpi = g_dpiY;
        if (g_haveAppFont) {
            f = g_appFont;
        } else {
            std::strcpy(f.faceName, "Arial");
            f.height = -(8 * dpi / 72);
        }
    }
    std::memcpy(f.faceName, spec->faceName, sizeof f.faceName);
    // The copied name may fill the array without a terminator, so the last byte is forced to zero.
    f.faceName[sizeof f.faceName - 1] = '\0';
    float size = spec->size;
    // The size is brought into 4..16 before the cast to int below, which is undefined for NaN and
    // for values out of range.
    if (!(size >= 4.0f)) // also NaN
        size = 4.0f;
    if (size > 16.0f)
        size = 16.0f;
    // Points become pixels at 72 points per inch, with fractions dropped: 10.7 at 96 dpi gives 10
    // * 96 / 72 = 13, stored as -13.
    f.height = -(static_cast<int>(size) * dpi / 72);
    f.width = 0;
    // Only the value 1 switches a style on; other values keep what the application font has, so a
    // spec can add bold but not remove it.
    if (spec->bold == 1)
        f.weight = 700;
    if (spec->italic == 1)
        f.italic = 1;
    if (spec->underline == 1)
        f.underline = 1;
    if (spec->strikeOut == 1)
        f.strikeOut = 1;
    *font = f;
    return 1;
}

std::string UpperText(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace ovram
