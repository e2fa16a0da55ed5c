#include "core/TextFields.h"

#include <algorithm>
#include <cstring>

namespace ovram {

void CopyCut(char* dst, std::size_t capacity, const char* src)
{
    std::size_t n = 0;
    if (src) {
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
