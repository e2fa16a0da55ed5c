/*
 * Reads, sets and clears bits in byte arrays and words, and tests buffers for zero. Arrays count
 * bits from the top of each byte and words from the low end, so the same n means different
 * positions in the two.
 */
#include "core/BitArray.h"

#include <cstring>

namespace ovram {

int GetBit(const std::uint8_t* array, unsigned n)
{
    if (array == nullptr)
        return -1;
    n &= 0xFFFF;
    // Bit 10 is in byte 1, shifted down by 7 - 2 = 5; SetBit reaches it with mask 0x20.
    return (array[n / 8] >> (7 - n % 8)) & 1;
}

std::uint8_t SetBit(std::uint8_t* array, unsigned n)
{
    if (array == nullptr)
        return 0;
    n &= 0xFFFF;
    const auto mask = static_cast<std::uint8_t>(0x80u >> (n % 8));
    array[n / 8] |= mask;
    return mask;
}

int TestBit16(std::uint16_t word, unsigned n)
{
    if (word == 0)
        return -1;
    return n < 16 ? (word >> n) & 1 : 0;
}

int TestBit32(std::uint32_t word, unsigned n)
{
    if (word == 0)
        return -1;
    return n < 32 ? static_cast<int>((word >> n) & 1u) : 0;
}

std::uint16_t SetBit16(std::uint16_t word, unsigned n)
{
    return n < 16 ? static_cast<std::uint16_t>(word | (1u << n)) : word;
}

void ClearBitArray(std::uint8_t* array, unsigned bits)
{
    if (array == nullptr)
        return;
    bits &= 0xFFFF;
    // Rounds up to whole bytes: 9 bits clear 2 bytes, including the 7 bits left over.
    std::memset(array, 0, (bits + 7) / 8);
}

int IsAllZero(const void* buffer, std::size_t length)
{
    if (buffer == nullptr || length == 0)
        return 1;
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < length; ++i)
        if (p[i] != 0)
            return 0;
    return 1;
}

} // namespace ovram
