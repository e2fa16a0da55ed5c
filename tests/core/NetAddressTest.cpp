/*
 * Covers the helpers that parse, format, compare and convert IPv4 and MAC addresses held as byte
 * arrays, and the test for characters of a host name. Most cases sit in tables of input and
 * expected result, with null and malformed input beside the ordinary ones. Parsing does not report
 * errors: text with too few parts comes back as an all-zero address, so the separate text check is
 * what tells bad input from a real zero address.
 */
#include "core/NetAddress.h"

#include <gtest/gtest.h>

using namespace ovram;

TEST(IpAddress, Parse)
{
    // A part keeps its low 8 bits, so 300 becomes 44, and parts after the fourth are ignored. The
    // huge part gives 255 because 10^20 is a multiple of 256 and the number is one less.
    struct {
        const char* text;
        IpAddr expected;
    } cases[] = {
        {"10.1.2.3", {10, 1, 2, 3}},
        {"10.0.0", {0, 0, 0, 0}},
        {"300.1.1.1", {44, 1, 1, 1}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {" 1.2.3.4", {1, 2, 3, 4}},
        {"a.b.c.d", {0, 0, 0, 0}},
        {"99999999999999999999.1.1.1", {255, 1, 1, 1}}, // huge parts keep their low 8 bits, no crash
        {"", {0, 0, 0, 0}},
        {nullptr, {0, 0, 0, 0}},
        // Only the first 31 characters count: the fourth part starts too late.
        {"1.2.3                          .4", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIpAddress(c.text), c.expected) << (c.text ? c.text : "(null)");
    }
}

TEST(IpAddress, FormatAndConvert)
{
    const IpAddr a{192, 168, 0, 7};
    EXPECT_EQ(FormatIpAddress(a.data()), "192.168.0.7");
    EXPECT_EQ(FormatIpAddressPadded(a.data()), "192.168.  0.  7");
    EXPECT_EQ(FormatIpAddress(nullptr), "");
    EXPECT_EQ(FormatIpAddressPadded(nullptr), "");
    // The first part lands in the highest byte: 192, 168, 0, 7 are C0, A8, 00, 07.
    EXPECT_EQ(IpToUInt32(a.data()), 0xC0A80007u);
    EXPECT_EQ(IpToUInt32(nullptr), 0u);
    EXPECT_EQ(UInt32ToIp(0xC0A80007u), a);

    IpAddr b{1, 2, 3, 4};
    CopyIpAddress(b.data(), a.data());
    EXPECT_EQ(b, a);
    // Copying from null clears the target instead of leaving the old address in it.
    CopyIpAddress(b.data(), nullptr);
    EXPECT_EQ(IsIpAddressZero(b.data()), 1);
    CopyIpAddress(nullptr, a.data()); // no crash
    EXPECT_EQ(IsIpAddressZero(nullptr), 1);
    EXPECT_EQ(IsIpAddressZero(a.data()), 0);
    ClearIpAddress(b.data());
    EXPECT_EQ(b, (IpAddr{}));
}

TEST(IpAddress, TextValidity)
{
    // The second argument chooses the rule: 0 accepts one to four parts, 1 insists on four. Unlike
    // parsing, this check refuses 256, a fifth part and overlong text rather than wrapping or
    // cutting them.
    struct {
        const char* text;
        int anyCount, allFour;
    } cases[] = {
        {"1.2.3.4", 1, 1},
        {"1.2.3", 1, 0},
        {"1", 1, 0},
        {"1.2.3.256", 0, 0},
        {"1.2.3.4.5", 0, 0},
        {"1.2.3.x", 0, 0},
        {"1.2.3.-4", 0, 0},
        {"1 2 3 4", 1, 1},
        {"", 0, 0},
        {nullptr, 0, 0},
        {"1.2.3.4                           ", 0, 0}, // longer than 31 characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidIpAddressText(c.text, 0), c.anyCount) << (c.text ? c.text : "(null)");
        EXPECT_EQ(IsValidIpAddressText(c.text, 1), c.allFour) << (c.text ? c.text : "(null)");
    }
}

TEST(IpAddress, HostAddressCheck)
{
    struct {
        IpAddr a;
        int rejected;
    } cases[] = {
        {{10, 0, 0, 0}, 1},   {{10, 1, 1, 255}, 1}, {{230, 1, 1, 1}, 1}, {{224, 0, 0, 1}, 1},
        {{239, 9, 9, 9}, 1},  {{0, 0, 0, 1}, 1},    {{10, 1, 1, 1}, 0},  {{0, 0, 0, 0}, 0},
        {{240, 1, 1, 1}, 0},  {{223, 1, 1, 1}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidHostIpAddress(c.a.data()), c.rejected) << FormatIpAddress(c.a.data());
    EXPECT_EQ(IsValidHostIpAddress(nullptr), 0);
}

TEST(IpAddress, Netmasks)
{
    const IpAddr m24{255, 255, 255, 0}, holey{255, 0, 255, 0}, all{255, 255, 255, 255}, none{0, 0, 0, 0};
    EXPECT_EQ(NetmaskPrefixLength(m24.data()), 24);
    // Counting stops at the first zero bit, so the second 255 adds nothing to the 8.
    EXPECT_EQ(NetmaskPrefixLength(holey.data()), 8);
    EXPECT_EQ(NetmaskPrefixLength(all.data()), 32);
    EXPECT_EQ(NetmaskPrefixLength(none.data()), 0);
    EXPECT_EQ(PrefixLengthToNetmask(24), m24);
    EXPECT_EQ(PrefixLengthToNetmask(0), none);
    // Lengths above 32 act as 32.
    EXPECT_EQ(PrefixLengthToNetmask(40), all);
    EXPECT_EQ(PrefixLengthToNetmask(1), (IpAddr{128, 0, 0, 0}));
    const IpAddr a{10, 20, 30, 40};
    EXPECT_EQ(ApplyNetmask(a.data(), 16), (IpAddr{10, 20, 0, 0}));
    EXPECT_EQ(ApplyNetmask(a.data(), 33), a);
}

TEST(MacAddress, ParseFormatCompare)
{
    // Parts are hexadecimal, and colon, dash, dot and space all separate them, even mixed. Too few
    // parts or no hex digits give the zero address; 1ff keeps its low byte, ff.
    struct {
        const char* text;
        MacAddr expected;
    } cases[] = {
        {"00:1a:2B:3c:4d:5e", {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}},
        {"0-1-2-3-4-5", {0, 1, 2, 3, 4, 5}},
        {"a.b c:d-e f", {0xa, 0xb, 0xc, 0xd, 0xe, 0xf}},
        {"11:22:33:44:55", {}},
        {"zz:zz:zz:zz:zz:zz", {}},
        {"1ff:2:3:4:5:6", {0xff, 2, 3, 4, 5, 6}},
        {nullptr, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMacAddress(c.text), c.expected) << (c.text ? c.text : "(null)");

    const MacAddr one{0, 0, 0, 0, 0, 1}, two{0, 0, 0, 0, 0, 2}, high{0x80, 0, 0, 0, 0, 0};
    EXPECT_EQ(FormatMacAddress(high.data()), "80:00:00:00:00:00");
    EXPECT_EQ(FormatMacAddress(nullptr), "");
    EXPECT_EQ(CompareMacAddress(one.data(), two.data()), -1);
    EXPECT_EQ(CompareMacAddress(two.data(), one.data()), 1);
    EXPECT_EQ(CompareMacAddress(one.data(), high.data()), -1); // bytes compare unsigned
    EXPECT_EQ(CompareMacAddress(one.data(), one.data()), 0);
    // Null sorts before any address and equals another null, so the order stays consistent for
    // sorting.
    EXPECT_EQ(CompareMacAddress(nullptr, one.data()), -1);
    EXPECT_EQ(CompareMacAddress(one.data(), nullptr), 1);
    EXPECT_EQ(CompareMacAddress(nullptr, nullptr), 0);

    MacAddr m = two;
    EXPECT_EQ(IsMacAddressZero(m.data()), 0);
    CopyMacAddress(m.data(), nullptr);
    EXPECT_EQ(IsMacAddressZero(m.data()), 1);
    CopyMacAddress(m.data(), one.data());
    EXPECT_EQ(m, one);
    ClearMacAddress(m.data());
    EXPECT_EQ(IsMacAddressZero(nullptr), 1);
}

TEST(HostName, Characters)
{
    for (int c : {'a', 'Z', '0', '9', '-', '.', '@', '_'})
        EXPECT_EQ(IsHostNameChar(c), 1) << static_cast<char>(c);
    // The argument is an int, so values no unsigned char can hold, such as -1 and 300, must be
    // refused without being used as an index. 0xE9 is a letter in some character sets but not
    // here.
    for (int c : {int{' '}, int{'/'}, int{':'}, int{'\\'}, 0, 0xE9, -1, 300})
        EXPECT_EQ(IsHostNameChar(c), 0) << c;
    EXPECT_EQ(IsHostNameChar2('x'), 1);
    EXPECT_EQ(IsHostNameChar2(0xE9), 0);
}
