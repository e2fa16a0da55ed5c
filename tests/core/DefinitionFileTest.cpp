// The key readers of the model, alarm and map files, and the field splitter
// their lists go through.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DefinitionFile.h"
#include "core/TextParse.h"

using namespace ovram;

namespace {

// The values cover missing digits, trailing letters, signs, blanks after the equals sign, a 0x
// prefix, and numbers on and one past the 32-bit limits, such as umax 4294967295 beside ubig
// 4294967296.
constexpr char kValues[] =
    "[S]\n"
    "empty=\n"
    "trail=42abc\n"
    "neg=  -7\n"
    "plus=+5\n"
    "word=abc\n"
    "imax=2147483647\n"
    "imin=-2147483648\n"
    "ibig=2147483648\n"
    "umax=4294967295\n"
    "ubig=4294967296\n"
    "huge=99999999999999999999\n"
    "minus1=-1\n"
    "hex=0x1F\n"
    "hexbare=ff\n"
    "hexmax=FFFFFFFF\n"
    "hexbig=100000000\n";

} // namespace

TEST(DefinitionFileReaders, NumbersFromLeadingDigitsAndTheDefaultWhenAbsentOrTooLarge)
{
    CDefinitionFile f;
    f.SetText(kValues);
    struct Case {
        const char* key;
        int32_t asInt;
        uint32_t asULong;
        uint32_t asHex;
    };
    // The defaults: 77 for ReadDefInt, 88 for ReadDefULong, 0x99 for ReadDefHex.
    const Case cases[] = {
        {"absent", 77, 88, 0x99},
        {"empty", 0, 0, 0},
        {"trail", 42, 42, 0x42ABC},
        {"neg", -7, 88, 0},
        {"plus", 5, 5, 0},
        {"word", 0, 0, 0xABC},
        {"imax", 2147483647, 2147483647u, 0x99},
        {"imin", -2147483647 - 1, 88, 0},
        {"ibig", 77, 2147483648u, 0x99},
        {"umax", 77, 4294967295u, 0x99},
        {"ubig", 77, 88, 0x99},
        {"huge", 77, 88, 0x99},
        {"minus1", -1, 88, 0},
        {"hex", 0, 0, 0x1F},
        {"hexbare", 0, 0, 0xFF},
        {"hexmax", 0, 0, 0xFFFFFFFFu},
        {"hexbig", 100000000, 100000000u, 0x99},
    };
    // One text can give different results. trail=42abc is 42 to the decimal readers but 0x42ABC to
    // the hex reader, since a, b and c are hex digits. hexbig=100000000 fits both decimal readers,
    // but read as hex it is 2^32, one past the range, so the default comes back. A minus sign
    // gives the unsigned reader its default and the hex reader 0.
    for (const Case& c : cases) {
        EXPECT_EQ(ReadDefInt(f, "S", c.key, 77), c.asInt) << c.key;
        EXPECT_EQ(ReadDefULong(f, "S", c.key, 88), c.asULong) << c.key;
        EXPECT_EQ(ReadDefHex(f, "S", c.key, 0x99), c.asHex) << c.key;
    }
    EXPECT_EQ(ReadDefInt(f, "Nope", "trail", 77), 77) << "an absent section reads as an absent key";
}

TEST(DefinitionFileReaders, FieldsNeverComeOutEmpty)
{
    struct Case {
        const char* text;
        const char* separators;
        std::vector<std::string> fields;
    };
    // A run of separators makes one break and separators at the ends add nothing, so a,,b, gives
    // two fields. Each character of the separator string splits by itself.
    const Case cases[] = {
        {"", ",", {}},
        {",,,", ",", {}},
        {"a", ",", {"a"}},
        {"a,,b,", ",", {"a", "b"}},
        {",a, b", ",", {"a", " b"}},   // blanks belong to the field
        {"a\tb,c", ",\t", {"a", "b", "c"}},
        {"a\tb,c", ",", {"a\tb", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitFields(c.text, c.separators), c.fields) << '"' << c.text << '"';
}
