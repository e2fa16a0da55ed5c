/*
 * Splits text into non-empty fields and reads decimal or hexadecimal integers from the start of a
 * text. Number reading skips leading white space, stops at the first character that is not a
 * digit, and gives 0 when there are no digits.
 */
#include "core/TextParse.h"

#include <cctype>
#include <cstring>

namespace ovram {

std::vector<std::string> SplitLimited(const char* text, std::size_t limit, std::string_view seps)
{
    if (text == nullptr)
        return {};
    return SplitFields(std::string_view(text, strnlen(text, limit)), seps);
}

long long AtoiWrap(const std::string& s)
{
    const char* p = s.c_str();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool neg = false;
    if (*p == '+' || *p == '-')
        neg = *p++ == '-';
    unsigned long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)))
        v = v * 10 + static_cast<unsigned>(*p++ - '0');
    // Negating in unsigned arithmetic wraps instead of overflowing, so for "-1" the 1 becomes 2^64
    // - 1, which converts to -1.
    return static_cast<long long>(neg ? 0ull - v : v);
}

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

std::vector<std::string> SplitFields(std::string_view text, std::string_view separators)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t stop = text.find_first_of(separators, pos);
        if (stop == std::string_view::npos)
            stop = text.size();
        // Adjacent or leading separators leave stop equal to pos and add nothing: ",a,,b" gives a
        // and b.
        if (stop > pos)
            out.emplace_back(text.substr(pos, stop - pos));
        pos = stop + 1;
    }
    return out;
}

} // namespace ovram
