/*
 * Turns the text values of ini files into typed results and writes typed values back as text.
 * Every read from a file passes through RawValue, which separates an absent key from an empty
 * value; the typed readers then convert the text and choose between the result and the caller's
 * default. Numbers share one parser that records sign, magnitude and overflow, and each reader
 * applies its own range to them. The writers end in WriteIniString, and nothing is kept here
 * between calls, so each read asks the profile reader again.
 */
#include "core/IniFile.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/PathUtil.h"
#include "core/Profile.h"

namespace ovram {
namespace {

std::string Cut(std::string_view s, std::size_t n)
{
    return std::string(s.substr(0, std::min(s.size(), n)));
}

// The raw value, or nullopt when absent or the arguments are incomplete.
// Read through the classic reader with the absent-key sentinel as default, so
// that a value that happens to equal the sentinel also reads as absent.
std::optional<std::string> RawValue(const char* section, const char* key, const char* file)
{
    if (!CheckIniArgs(section, key, file))
        return std::nullopt;
    const std::string path = NativePath(file);
    // Room for the longest value and its terminator, 512 bytes together.
    char buf[kIniMaxValue + 1];
    buf[kIniMaxValue] = '\0';
    ini::GetProfileString(section, key, kIniAbsentSentinel, buf, sizeof buf, path.c_str());
    if (std::strcmp(buf, kIniAbsentSentinel) == 0)
        return std::nullopt;
    // An empty value comes back as an empty string, not nullopt, so callers do not replace it with
    // their default.
    return std::string(buf);
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// strtol-style reads over a value: leading blanks, optional sign, digits.
// ok = false when the number does not fit in 64 bits.
struct Number {
    bool neg = false;
    // Held without the sign, so that 2147483648, which is valid only as a negative 32-bit number,
    // can be judged together with neg.
    unsigned long long magnitude = 0;
    // Concerns 64 bits only; the callers check the narrower 32-bit limits themselves. Test it
    // before magnitude, which is not the number's value once this is set.
    bool overflow = false;
};

// Stops at the first character that is no digit of the base, so "12abc" gives 12 in base 10 and
// text without digits gives 0. No caller is told that text was left over.
Number ReadNumber(const std::string& v, int base)
{
    Number n;
    const char* p = v.c_str();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // One sign at most is taken: in "--5" the second minus ends the number at 0.
    if (*p == '+' || *p == '-')
        n.neg = *p++ == '-';
    // The prefix is skipped after the sign, so "-0x10" in base 16 reads as a negative 16.
    if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    for (; *p != '\0'; ++p) {
        int d;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isdigit(c))
            d = c - '0';
        else if (base == 16 && std::isxdigit(c))
            d = std::tolower(c) - 'a' + 10;
        else
            break;
        // Tests whether magnitude * base + d would pass the 64-bit maximum, rearranged so that the
        // test itself cannot wrap.
        if (n.magnitude > (~0ull - static_cast<unsigned>(d)) / static_cast<unsigned>(base))
            n.overflow = true;
        else
            n.magnitude = n.magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    return n;
}

// The signed decimal value; false when it leaves the signed 32-bit range.
bool SignedValue(const std::string& v, long long& out)
{
    const Number n = ReadNumber(v, 10);
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (n.overflow || n.magnitude > 0x80000000ull || (!n.neg && n.magnitude > 0x7FFFFFFFull))
        return false;
    out = n.neg ? -static_cast<long long>(n.magnitude) : static_cast<long long>(n.magnitude);
    return true;
}

} // namespace

int CheckIniArgs(const char* section, const char* key, const char* file)
{
    return section != nullptr && key != nullptr && file != nullptr ? 1 : 0;
}

std::optional<std::string> ReadIniString(const char* section, const char* key, const char* def, const char* file)
{
    // The default is used for null arguments as well, since RawValue reports those as absent.
    if (auto v = RawValue(section, key, file))
        return v;
    if (def == nullptr)
        return std::nullopt;
    return Cut(def, kIniMaxValue);
}

std::optional<std::string> ReadIniStringN(const char* section, const char* key, const char* def, std::uint16_t n,
                                          const char* file)
{
    auto v = ReadIniString(section, key, def, file);
    // The limit counts a terminator, as a buffer size would: n = 16 keeps 15 characters, and n = 0
    // or 1 leaves an empty string. A default text is cut the same way.
    const std::size_t limit = n == 0 ? 1 : std::min<std::size_t>(n, kIniMaxValue + 1);
    if (v && v->size() > limit - 1)
        v->resize(limit - 1);
    return v;
}

int ReadIniBool(const char* section, const char* key, int def, const char* file)
{
    auto v = RawValue(section, key, file);
    if (!v)
        return def;
    // The whole value has to match a word, so "2" or "ENABLED" falls through both lists to the
    // default.
    for (const char* t : {"1", "ON", "YES", "TRUE", "OK"})
        if (EqualsNoCase(*v, t))
            return 1;
    for (const char* f : {"0", "OFF", "NO", "FALSE"})
        if (EqualsNoCase(*v, f))
            return 0;
    return def;
}

std::int32_t ReadIniInt(const char* section, const char* key, std::int32_t def, const char* file)
{
    auto v = RawValue(section, key, file);
    if (!v)
        return def;
    // Like the C library's atoi, a number beyond the 32-bit range saturates.
    const Number n = ReadNumber(*v, 10);
    // A magnitude of exactly 0x80000000 is answered with INT32_MIN directly, because negating it
    // as a 32-bit int would overflow.
    if (n.neg)
        return n.overflow || n.magnitude >= 0x80000000ull ? INT32_MIN : -static_cast<std::int32_t>(n.magnitude);
    return n.overflow || n.magnitude > 0x7FFFFFFFull ? INT32_MAX : static_cast<std::int32_t>(n.magnitude);
}

std::int32_t ReadIniLong(const char* section, const char* key, std::int32_t def, const char* file)
{
    auto v = RawValue(section, key, file);
    long long out = 0;
    // Unlike ReadIniInt, "3000000000" gives the default here instead of INT32_MAX.
    if (!v || !SignedValue(*v, out))
        return def;
    return static_cast<std::int32_t>(out);
}

namespace {

// As strtoul in the given base: a minus sign negates in unsigned arithmetic;
// def when the key is absent or the number does not fit 32 bits.
std::uint32_t ReadIniUnsigned(const char* section, const char* key, std::uint32_t def, const char* file, int base)
{
    auto v = RawValue(section, key, file);
    if (!v)
        return def;
    const Number n = ReadNumber(*v, base);
    if (n.overflow || n.magnitude > 0xFFFFFFFFull)
        return def;
    const auto u = static_cast<std::uint32_t>(n.magnitude);
    // Negation wraps modulo 2^32: "-1" gives 0xFFFFFFFF. The size check above saw the magnitude
    // alone, so "-4294967295" is accepted and gives 1.
    return n.neg ? 0u - u : u;
}

} // namespace

std::uint32_t ReadIniULong(const char* section, const char* key, std::uint32_t def, const char* file)
{
    return ReadIniUnsigned(section, key, def, file, 10);
}

std::uint32_t ReadIniHex(const char* section, const char* key, std::uint32_t def, const char* file)
{
    return ReadIniUnsigned(section, key, def, file, 16);
}

std::uint16_t ReadIniWord(const char* section, const char* key, std::uint16_t def, const char* file)
{
    auto v = RawValue(section, key, file);
    long long out = 0;
    // Parsed as signed so that "-1" is recognised as out of range and gives the default, where an
    // unsigned read would have wrapped it.
    if (!v || !SignedValue(*v, out) || out < 0 || out > 65535)
        return def;
    return static_cast<std::uint16_t>(out);
}

std::uint8_t ReadIniByte(const char* section, const char* key, std::uint8_t def, const char* file)
{
    auto v = RawValue(section, key, file);
    long long out = 0;
    if (!v || !SignedValue(*v, out) || out < 0 || out > 255)
        return def;
    return static_cast<std::uint8_t>(out);
}

namespace {
// Both bounds are inclusive. The value may already be the default, from an absent key or an
// unreadable number, and it is tested like any other: with def 0, min 5 and clamp set, an absent
// key gives 5. Without clamp the default is returned even when it lies outside the bounds.
template <typename T>
T Range(T value, T def, T min, T max, int clamp)
{
    if (value < min)
        return clamp ? min : def;
    if (value > max)
        return clamp ? max : def;
    return value;
}
} // namespace

std::uint32_t ReadIniULongRange(const char* section, const char* key, std::uint32_t def, const char* file,
                                std::uint32_t min, std::uint32_t max, int clamp)
{
    // A number too big for 32 bits has become the default before the range is applied, so with
    // clamp set "5000000000" does not give max unless the default lies above it.
    return Range(ReadIniULong(section, key, def, file), def, min, max, clamp);
}

std::int32_t ReadIniLongRange(const char* section, const char* key, std::int32_t def, const char* file,
                              std::int32_t min, std::int32_t max, int clamp)
{
    return Range(ReadIniLong(section, key, def, file), def, min, max, clamp);
}

std::uint32_t ReadIniHexRange(const char* section, const char* key, std::uint32_t def, const char* file,
                              std::uint32_t min, std::uint32_t max, int clamp)
{
    return Range(ReadIniHex(section, key, def, file), def, min, max, clamp);
}

std::uint32_t ReadIniColor(const char* section, const char* key, std::uint32_t def, const char* file)
{
    // No clamping: 0x1000000 gives the default, not white.
    return ReadIniHexRange(section, key, def, file, 0, 0xFFFFFF, 0);
}

IpAddr ReadIniIpAddress(const char* section, const char* key, const char* file)
{
    auto v = RawValue(section, key, file);
    if (!v)
        return IpAddr{};
    return ParseIpAddress(v->c_str());
}

IpRange ParseIpRange(std::string_view text, int order)
{
    IpRange r;
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return r;
    std::string_view second = text.substr(comma + 1);
    // Text after a second comma is dropped, so "a,b,c" is read as "a,b".
    second = second.substr(0, second.find(','));
    r.first = ParseIpAddress(std::string(text.substr(0, comma)).c_str());
    r.last = ParseIpAddress(std::string(second).c_str());
    if (order == 1 && IpToUInt32(r.first.data()) > IpToUInt32(r.last.data()))
        std::swap(r.first, r.last);
    return r;
}

IpRange ReadIniIpRange(const char* section, const char* key, const char* file, int order)
{
    const auto v = RawValue(section, key, file);
    return v ? ParseIpRange(*v, order) : IpRange{};
}

GeoRect ParseGeoRect(const char* text, float d, int geographic)
{
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    GeoRect preset;
    if (geographic == 1) {
        // The one default serves both axes, each with its own limits: 120 gives west and east 120
        // but north and south 90.
        preset.west = preset.east = clamp(d, -180.0f, 180.0f);
        preset.north = preset.south = clamp(d, -90.0f, 90.0f);
    } else {
        preset.west = preset.east = preset.north = preset.south = d;
    }
    if (text == nullptr)
        return preset;
    float parts[4];
    std::string_view rest(text);
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = rest.find(',');
        // The first three parts must each end in a comma. If one does not, the whole preset is
        // returned and the parts already read are discarded.
        if (i < 3 && comma == std::string_view::npos)
            return preset;
        std::string part(rest.substr(0, comma));
        // An empty part still counts as present and reads as 0, as in "1,,3,4".
        parts[i] = std::strtof(part.c_str(), nullptr);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    GeoRect r{parts[0], parts[1], parts[2], parts[3]};
    if (geographic == 1) {
        r.west = clamp(r.west, -180.0f, 180.0f);
        r.east = clamp(r.east, -180.0f, 180.0f);
        r.north = clamp(r.north, -90.0f, 90.0f);
        r.south = clamp(r.south, -90.0f, 90.0f);
        // Ordered after clamping: "200,-10,95,-5" is first cut to 180,-10,90,-5 and then gives
        // west -10, east 180, north 90, south -5.
        if (r.west > r.east)
            std::swap(r.west, r.east);
        if (r.south > r.north)
            std::swap(r.south, r.north);
    }
    return r;
}

// Fills the spec from left to right and returns what it has when the text ends early: "Arial"
// alone leaves size 0 and no flags, and an empty face name leaves everything at its initial value.
FontSpec ReadIniFont(const char* section, const char* key, const char* def, const char* file)
{
    FontSpec spec;
    auto v = ReadIniString(section, key, def, file);
    if (!v)
        return spec;
    std::string_view rest(*v);
    const std::size_t c1 = rest.find(',');
    const std::string_view face = rest.substr(0, c1);
    if (face.empty())
        return spec;
    // At most 31 characters are copied; the array starts zeroed, so the last byte stays as the
    // terminator.
    std::memcpy(spec.faceName, face.data(), std::min(face.size(), sizeof spec.faceName - 1));
    if (c1 == std::string_view::npos)
        return spec;
    rest = rest.substr(c1 + 1);
    const std::size_t c2 = rest.find(',');
    spec.size = std::strtof(std::string(rest.substr(0, c2)).c_str(), nullptr);
    if (c2 == std::string_view::npos)
        return spec;
    for (char c : rest.substr(c2 + 1)) {
        // A blank ends the flags even at their start: "Arial,80,BI" sets bold and italic,
        // "Arial,80, B" sets nothing. Unknown letters are passed over.
        if (c == ',' || c == ' ' || c == '\t')
            break;
        switch (c) {
        case 'B': case 'b': spec.bold = 1; break;
        case 'I': case 'i': spec.italic = 1; break;
        case 'U': case 'u': spec.underline = 1; break;
        case 'S': case 's': spec.strikeOut = 1; break;
        default: break;
        }
    }
    return spec;
}

bool WriteIniString(const char* section, const char* key, const char* value, const char* file)
{
    // A null key or value is let through on purpose, since those are the requests to remove
    // something.
    if (section == nullptr || file == nullptr)
        return false;
    const std::string path = NativePath(file);
    return ini::WriteProfileString(section, key, value, path.c_str());
}

bool WriteIniInt(const char* section, const char* key, std::uint32_t value, const char* file)
{
    // The key is checked here because WriteIniString would take a null one as the request to
    // remove the whole section.
    if (!CheckIniArgs(section, key, file))
        return false;
    // The value is written unsigned: -1 converted by the caller is stored as 4294967295, which
    // ReadIniULong reads back but ReadIniLong answers with its default.
    return WriteIniString(section, key, std::to_string(value).c_str(), file);
}

bool WriteIniBool(const char* section, const char* key, int flag, const char* file)
{
    if (!CheckIniArgs(section, key, file))
        return false;
    return WriteIniString(section, key, flag ? "1" : "0", file);
}

bool WriteIniIpAddress(const char* section, const char* key, const std::uint8_t* addr, const char* file)
{
    if (!CheckIniArgs(section, key, file))
        return false;
    return WriteIniString(section, key, FormatIpAddress(addr).c_str(), file);
}

} // namespace ovram
