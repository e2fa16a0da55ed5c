#pragma once
// Fixed-size text fields of records: texts copied in, cut to fit, and read out.

#include <cstddef>
#include <string>
#include <string_view>

namespace ovram {

// Copies a C text into a fixed field as PutFieldText does, reading the text
// no further than the field can take; a null text leaves the field empty.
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
// Copies a text into a fixed field of a record: at most size - 1
// characters, the rest of the field zeros, so a record carries no stale
// bytes. Every fixed-field copy comes down to this one.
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

} // namespace ovram
