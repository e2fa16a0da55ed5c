/*
 * Orders C strings for sorted lists, giving -1, 0 or 1 with null first. The numeric order goes by
 * value when both texts are numbers and by bytes when neither is.
 */
#include "core/TextCompare.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ovram {

int CompareText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    const int c = std::strcmp(a, b); // compares as unsigned char
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareTextCallback(const void* a, const void* b)
{
    return CompareText(static_cast<const char*>(a), static_cast<const char*>(b));
}

namespace {
bool WholeNumber(const char* s, double& v)
{
    if (*s == '\0')
        return false;
    char* end = nullptr;
    v = std::strtod(s, &end);
    // The whole text must parse to a finite value: "12a", "nan" and an overflowing "1e999" all
    // count as text.
    return end != s && *end == '\0' && std::isfinite(v);
}
} // namespace

int CompareNumericText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    if (*a == '\0' || *b == '\0')
        return *a == *b ? 0 : (*a == '\0' ? -1 : 1);
    double x = 0, y = 0;
    const bool na = WholeNumber(a, x), nb = WholeNumber(b, y);
    if (na && nb)
        return x < y ? -1 : (x > y ? 1 : 0);
    // Ordering mixed pairs by kind keeps the sort consistent; by bytes, 10 < 1a < 9 would clash
    // with 9 < 10.
    if (na != nb)
        return na ? 1 : -1;
    return CompareText(a, b);
}

std::string UpperText(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace ovram
