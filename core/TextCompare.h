#pragma once
// Text comparisons for sorting lists, and the upper-case form for searches
// that ignore case.

#include <string>
#include <string_view>

namespace ovram {

// Unsigned byte order, -1/0/1, null first.
[[nodiscard]] int CompareText(const char* a, const char* b);
[[nodiscard]] int CompareTextCallback(const void* a, const void* b);
// Numbers as numbers, numbers after texts, empty first, null first.
[[nodiscard]] int CompareNumericText(const char* a, const char* b);
// The text with its ASCII letters in upper case (searches that ignore case).
[[nodiscard]] std::string UpperText(std::string_view text);

} // namespace ovram
