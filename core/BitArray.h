#pragma once
// Bits of byte arrays (most significant bit first) and of words.

#include <cstddef>
#include <cstdint>

namespace ovram {

// Bit n of an array is bit 7 - (n mod 8) of byte n / 8; n is taken modulo 65536.
[[nodiscard]] int GetBit(const std::uint8_t* array, unsigned n);
// Sets bit n, returns its byte mask (0 for a null array).
std::uint8_t SetBit(std::uint8_t* array, unsigned n);
// -1 when the word is 0, else bit n (n >= width gives 0).
[[nodiscard]] int TestBit16(std::uint16_t word, unsigned n);
[[nodiscard]] int TestBit32(std::uint32_t word, unsigned n);
[[nodiscard]] std::uint16_t SetBit16(std::uint16_t word, unsigned n);
// Zeroes (bits + 7) / 8 bytes, bits taken modulo 65536.
void ClearBitArray(std::uint8_t* array, unsigned bits);
// 1 when null, empty or all zero.
[[nodiscard]] int IsAllZero(const void* buffer, std::size_t length);

} // namespace ovram
