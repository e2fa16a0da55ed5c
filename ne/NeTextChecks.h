#pragma once
// Small text rules the NE dialogs share: blanks trimmed from names, the
// characters a community, an FTP user or an FTP password may hold, and the
// services text of an NE's MIB-2 system group.

#include <cstdint>
#include <string>

#include "core/ValueHelpers.h" // FieldText, the reverse of PutFieldText

namespace ovram {

// The text without blanks (and tabs) at either end.
std::string TrimBlanks(const std::string& text);
// The position of the first character that is not a letter, a digit, '-',
// '.', '@' or '_'; -1 when every character may stand.
int FirstInvalidHostNameChar(const std::string& text);
// "Layer" followed by the layers the services byte names (bit j is layer
// j + 1), separated by commas: "Layer", "Layer 2, 3".
std::string ServicesText(std::uint8_t services);
// Copies at most N - 1 characters of text into a NUL-terminated field and
// clears the rest of it, so a record carries no stale bytes.
template <std::size_t N>
void PutFieldText(char (&field)[N], const std::string& text)
{
    std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (std::size_t i = 0; i < N; ++i)
        field[i] = i < n ? text[i] : '\0';
}

} // namespace ovram
