/*
 * Checks the bit helpers for byte arrays, where bit 0 is the top bit of byte 0, and for 16-bit and
 * 32-bit words, where bit 0 is the lowest.
 */
#include "core/BitArray.h"

#include <cstdint>

#include <gtest/gtest.h>

using namespace ovram;

TEST(BitArray, MostSignificantBitFirst)
{
    std::uint8_t bits[8192 + 1] = {};
    EXPECT_EQ(SetBit(bits, 0), 0x80);
    // Bit 9 is in byte 9 / 8 = 1, one place below the top: 0x80 >> 1 = 0x40.
    EXPECT_EQ(SetBit(bits, 9), 0x40);
    EXPECT_EQ(bits[0], 0x80);
    EXPECT_EQ(bits[1], 0x40);
    EXPECT_EQ(GetBit(bits, 0), 1);
    EXPECT_EQ(GetBit(bits, 1), 0);
    EXPECT_EQ(GetBit(bits, 9), 1);
    EXPECT_EQ(GetBit(bits, 65536 + 9), 1); // taken modulo 65536
    EXPECT_EQ(GetBit(nullptr, 0), -1);
    EXPECT_EQ(SetBit(bits, 65535), 0x01);
    EXPECT_EQ(bits[8191], 0x01);
    ClearBitArray(bits, 16);
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], 0);
    EXPECT_EQ(bits[8191], 0x01);
    bits[2] = 0xFF;
    ClearBitArray(bits, 17); // (17 + 7) / 8 = 3 bytes
    EXPECT_EQ(bits[2], 0);
    // The length counts bytes: 8191 stops just before the byte that still holds 0x01.
    EXPECT_EQ(IsAllZero(bits, 8191), 1);
    EXPECT_EQ(IsAllZero(bits, 8192), 0);
    EXPECT_EQ(IsAllZero(nullptr, 5), 1);
    EXPECT_EQ(IsAllZero(bits + 8191, 0), 1);
}

TEST(BitArray, Words)
{
    // A zero word answers -1 instead of 0, so callers can't treat the result as a plain yes or no.
    EXPECT_EQ(TestBit16(0, 3), -1);
    EXPECT_EQ(TestBit16(0x0008, 3), 1);
    EXPECT_EQ(TestBit16(0x0008, 2), 0);
    EXPECT_EQ(TestBit16(0x8000, 15), 1);
    EXPECT_EQ(TestBit16(0x8000, 16), 0);
    EXPECT_EQ(TestBit32(0, 0), -1);
    EXPECT_EQ(TestBit32(0x80000000u, 31), 1);
    EXPECT_EQ(TestBit32(0x80000000u, 40), 0);
    EXPECT_EQ(SetBit16(0, 15), 0x8000);
    EXPECT_EQ(SetBit16(1, 20), 1);
}
