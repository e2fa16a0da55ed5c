#pragma once
// Texts split into fields and numbers read from them, the way the settings
// and definition files and the address and date texts are read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ovram {

// Splits at the separators; consecutive separators count as one, so no
// field is empty.
[[nodiscard]] std::vector<std::string> SplitFields(std::string_view text, std::string_view separators = ",");

// The first `limit` characters of text split at any of `seps` as SplitFields
// splits them; a null text gives no fields.
[[nodiscard]] std::vector<std::string> SplitLimited(const char* text, std::size_t limit, std::string_view seps);

// atoi without its undefined behaviour for huge numbers: the value modulo 2^64.
[[nodiscard]] long long AtoiWrap(const std::string& s);
// The same for hexadecimal digits, with or without a leading "0x".
[[nodiscard]] unsigned long long HexWrap(const std::string& s);

} // namespace ovram
