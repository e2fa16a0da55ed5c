/*
 * Copies text into fixed-size record fields and reads it back. Copying in cuts the text to leave
 * room for a NUL, while reading out also accepts a field without one.
 */
#include "core/TextFields.h"

#include <algorithm>
#include <cstring>

namespace ovram {

void CopyCut(char* dst, std::size_t capacity, const char* src)
{
    // Reads no further into the text than the field can take.
    const std::size_t n = src != nullptr && capacity > 0 ? ::strnlen(src, capacity - 1) : 0;
    PutFieldText(dst, capacity, std::string_view(src != nullptr ? src : "", n));
}

void PutFieldText(char* field, std::size_t size, std::string_view text)
{
    if (size == 0)
        return;
    const std::size_t n = std::min(text.size(), size - 1);
    // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
    if (n > 0)
        std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

std::string FieldText(const char* field, std::size_t size)
{
    const void* nul = std::memchr(field, '\0', size);
    return std::string(field, nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : size);
}

} // namespace ovram
