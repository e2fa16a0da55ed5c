/*
 * Turns the text values of definition files into 32-bit numbers. Each typed reader passes its own
 * prefix parser to ReadDefParsed, which fetches the text and falls back to the caller's default.
 * The parsers stop at the first character that is not a digit, so "12abc" is 12, and they report
 * only unusable numbers as nullopt.
 */
#include "core/DefinitionFile.h"

#include <cctype>
#include <limits>

namespace ovram {

namespace {

std::string_view SkipBlanks(std::string_view t)
{
    // isspace needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    return t;
}

} // namespace

std::optional<int64_t> ParseDecimalPrefix(std::string_view t)
{
    t = SkipBlanks(t);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int64_t v = 0;
    for (char c : t) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        v = v * 10 + (c - '0');
        // Stopping here keeps v far from 64-bit overflow however long the text is. The exact
        // limits are tested after the sign is applied, because -2147483648 fits and 2147483648
        // does not.
        if (v > int64_t{1} << 32)
            return std::nullopt;
    }
    v = negative ? -v : v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return v;
}

std::optional<uint32_t> ParseUnsignedPrefix(std::string_view t)
{
    t = SkipBlanks(t);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    // Tested after the plus sign is removed, so "+-5" is refused too.
    if (!t.empty() && t.front() == '-')
        return std::nullopt;
    uint64_t v = 0;
    for (char c : t) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
    }
    return static_cast<uint32_t>(v);
}

std::optional<uint32_t> ParseHexPrefix(std::string_view t)
{
    t = SkipBlanks(t);
    // Without this the loop would stop at the x and return 0; "0x1F" gives 1 * 16 + 15 = 31.
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        t.remove_prefix(2);
    uint64_t v = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        v = v * 16 + static_cast<uint64_t>(d);
        if (v > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
    }
    return static_cast<uint32_t>(v);
}

namespace {

// The value of section/key read by parse, or def when the key is absent or its
// value does not parse.
template <class T, class Parse>
T ReadDefParsed(const CDefinitionFile& f, std::string_view section, std::string_view key, T def, Parse parse)
{
    const auto v = f.Read(section, key);
    if (!v)
        return def;
    // A present value without digits parses as 0 and does not fall back to def.
    const auto n = parse(*v);
    return n ? static_cast<T>(*n) : def;
}

} // namespace

int32_t ReadDefInt(const CDefinitionFile& f, std::string_view section, std::string_view key,
                   int32_t def)
{
    return ReadDefParsed(f, section, key, def, ParseDecimalPrefix);
}

uint32_t ReadDefULong(const CDefinitionFile& f, std::string_view section, std::string_view key,
                      uint32_t def)
{
    return ReadDefParsed(f, section, key, def, ParseUnsignedPrefix);
}

uint32_t ReadDefHex(const CDefinitionFile& f, std::string_view section, std::string_view key,
                    uint32_t def)
{
    return ReadDefParsed(f, section, key, def, ParseHexPrefix);
}

} // namespace ovram
