#pragma once
// The text of a name field of a record (a profile, a next hop): up to its
// first NUL, or the whole field when the NE filled it to the brim.

#include <cstddef>
#include <cstring>
#include <string>

namespace ovram {

template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

} // namespace ovram
