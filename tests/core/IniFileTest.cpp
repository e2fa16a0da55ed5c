/*
 * Checks the typed readers and writers of INI settings by comparing what they return with small
 * files written for the tests. The fixture gives each of its tests a fresh file with one section,
 * S, and tests that need other keys overwrite that file before reading. Readers are mostly called
 * with a default that differs from the stored value, so a result shows whether the text was
 * converted, clamped or passed over. Two tests do without the fixture: one hands text straight to
 * the rectangle parser, the other sets a working directory and reads files below it.
 */
#include "core/IniFile.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/PathUtil.h"
#include "tests/support/TestSupport.h"

using namespace ovram;
using ovram::test::TempDir;
using ovram::test::WriteFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Runs before each fixture test, so a test may rewrite the file without affecting the others.
    void SetUp() override
    {
        // Several values sit on the edge of a type: lover is one above the largest signed 32-bit
        // number, huge one above the largest unsigned one, word1 one above the largest 16-bit one,
        // and color2 one above 0xFFFFFF.
        WriteFile(path_, "[S]\n"
                         "empty=\n"
                         "str=hello world\n"
                         "one=1\n"
                         "zero=0\n"
                         "two=2\n"
                         "neg=-5\n"
                         "big=70000\n"
                         "port=161\n"
                         "huge=4294967296\n"
                         "umax=4294967295\n"
                         "lmin=-2147483648\n"
                         "lover=2147483648\n"
                         "word=65535\n"
                         "word1=65536\n"
                         "text=abc\n"
                         "lead=12abc\n"
                         "hex=0x1F\n"
                         "hexbare=ff\n"
                         "color=0xC0FFFF\n"
                         "color2=0x1000000\n"
                         "sentinel=()@#VKY@#$MA!@#$%^&IRFHDWSC^!\n");
    }
    const char* F() const { return path_.c_str(); }

    // Must stay ahead of path_, whose initialiser calls it; members are initialised in the order
    // they are declared.
    TempDir dir_;
    std::string path_ = dir_.File("Ovram.ini");
};


TEST_F(IniFileTest, StringReadsTellAbsentFromEmpty)
{
    // A key that is there with no text counts as present, so the default is not used. Only a null
    // default lets the caller see absence, as nullopt.
    EXPECT_EQ(ReadIniString("S", "empty", "def", F()), "");
    EXPECT_EQ(ReadIniString("S", "str", "def", F()), "hello world");
    EXPECT_EQ(ReadIniString("S", "missing", "def", F()), "def");
    EXPECT_EQ(ReadIniString("S", "missing", nullptr, F()), std::nullopt);
    EXPECT_EQ(ReadIniString("S", "empty", nullptr, F()), "");
    // A value that spells the sentinel is indistinguishable from absence.
    EXPECT_EQ(ReadIniString("S", "sentinel", nullptr, F()), std::nullopt);
}

TEST_F(IniFileTest, NullArgumentsGiveTheDefault)
{
    EXPECT_EQ(CheckIniArgs("S", "k", F()), 1);
    EXPECT_EQ(CheckIniArgs(nullptr, "k", F()), 0);
    // The key str exists in the file, so \"d\" can come only from the null argument. The next two
    // calls do the same for a null key and a null path.
    EXPECT_EQ(ReadIniString(nullptr, "str", "d", F()), "d");
    EXPECT_EQ(ReadIniString("S", nullptr, "d", F()), "d");
    EXPECT_EQ(ReadIniString("S", "str", "d", nullptr), "d");
    EXPECT_EQ(ReadIniULong("S", nullptr, 7, F()), 7u);
    EXPECT_EQ(ReadIniBool(nullptr, "one", 5, F()), 5);
}

TEST_F(IniFileTest, StringsAreCutTo511AndN)
{
    // This replaces the fixture's file, so only the keys long and ten exist from here on.
    WriteFile(path_, "[S]\nlong=" + std::string(600, 'x') + "\nten=0123456789ABC\n");
    EXPECT_EQ(ReadIniString("S", "long", nullptr, F())->size(), 511u);
    // The default is cut to the same length as a stored value.
    EXPECT_EQ(ReadIniString("S", "none", std::string(600, 'd').c_str(), F())->size(), 511u);
    // The size counts a terminator: 11 leaves ten characters, 1 leaves none, and 3 cuts the
    // default \"abcdef\" to \"ab\".
    EXPECT_EQ(ReadIniStringN("S", "ten", nullptr, 11, F()), "0123456789");
    EXPECT_EQ(ReadIniStringN("S", "ten", nullptr, 1, F()), "");
    EXPECT_EQ(ReadIniStringN("S", "none", "abcdef", 3, F()), "ab");
    // A larger size does not lift the limit of 511.
    EXPECT_EQ(ReadIniStringN("S", "long", nullptr, 0xFFFF, F())->size(), 511u);
}

TEST_F(IniFileTest, Booleans)
{
    // Case does not matter, but the whole value must match: \"yes please\", 2 and an empty value
    // all give the default, not false. The default 7 is neither 0 nor 1, so it cannot be mistaken
    // for a parsed answer.
    WriteFile(path_, "[S]\na=1\nb=on\nc=Yes\nd=TRUE\ne=ok\nf=0\ng=Off\nh=no\ni=false\nj=2\nk=\nl=yes please\n");
    struct {
        const char* key;
        int expected;
    } cases[] = {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 0}, {"g", 0},
                 {"h", 0}, {"i", 0}, {"j", 7}, {"k", 7}, {"l", 7}, {"missing", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadIniBool("S", c.key, 7, F()), c.expected) << c.key;
}

TEST_F(IniFileTest, Numbers)
{
    // The readers differ when a value does not fit. Int clamps, so 4294967295 becomes INT32_MAX,
    // while Long, Word and Byte return the default. ULong takes a negative number modulo 2^32, so
    // -5 becomes 0xFFFFFFFB, but 4294967296 gives the default. Text without leading digits and an
    // empty value read as 0; only a missing key gives 99 in all five columns.
    struct {
        const char* key;
        std::int32_t integer, longValue;
        std::uint32_t ulong;
        std::uint16_t word;
        std::uint8_t byte;
    } cases[] = {
        // key       Int          Long         ULong        Word   Byte (defaults 99)
        {"one", 1, 1, 1, 1, 1},
        {"neg", -5, -5, 0xFFFFFFFBu, 99, 99},
        {"big", 70000, 70000, 70000, 99, 99},
        {"umax", INT32_MAX, 99, 0xFFFFFFFFu, 99, 99},
        {"huge", INT32_MAX, 99, 99, 99, 99},
        {"lmin", INT32_MIN, INT32_MIN, 0x80000000u, 99, 99},
        {"lover", INT32_MAX, 99, 0x80000000u, 99, 99},
        {"word", 65535, 65535, 65535, 65535, 99},
        {"word1", 65536, 65536, 65536, 99, 99},
        {"text", 0, 0, 0, 0, 0},
        {"lead", 12, 12, 12, 12, 12},
        {"empty", 0, 0, 0, 0, 0},
        {"missing", 99, 99, 99, 99, 99},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadIniInt("S", c.key, 99, F()), c.integer) << c.key;
        EXPECT_EQ(ReadIniLong("S", c.key, 99, F()), c.longValue) << c.key;
        EXPECT_EQ(ReadIniULong("S", c.key, 99, F()), c.ulong) << c.key;
        EXPECT_EQ(ReadIniWord("S", c.key, 99, F()), c.word) << c.key;
        EXPECT_EQ(ReadIniByte("S", c.key, 99, F()), c.byte) << c.key;
    }
}

TEST_F(IniFileTest, HexadecimalAndColours)
{
    EXPECT_EQ(ReadIniHex("S", "hex", 7, F()), 0x1Fu);
    // The 0x prefix is optional, so the plain text abc on the next line is also a valid number.
    EXPECT_EQ(ReadIniHex("S", "hexbare", 7, F()), 0xFFu);
    EXPECT_EQ(ReadIniHex("S", "text", 7, F()), 0xABCu);
    EXPECT_EQ(ReadIniHex("S", "huge", 7, F()), 7u); // 0x4294967296 does not fit
    EXPECT_EQ(ReadIniColor("S", "color", 5, F()), 0xC0FFFFu);
    // A colour has to fit in 24 bits; one above 0xFFFFFF gives the default and is not cut down.
    EXPECT_EQ(ReadIniColor("S", "color2", 5, F()), 5u);
    EXPECT_EQ(ReadIniColor("S", "missing", 0x800000, F()), 0x800000u);
}

TEST_F(IniFileTest, RangesClampOrFallBack)
{
    // Port numbers: 1..65535 without clamping.
    for (const char* key : {"zero", "neg", "big"})
        EXPECT_EQ(ReadIniLongRange("S", key, 19460, F(), 1, 65535, 0), 19460) << key;
    // The last argument chooses what happens outside the limits: 0 returns the default, 1 moves
    // the value to the nearer limit. So 70000 becomes 10 and -5 becomes 1 in the clamped calls
    // below.
    EXPECT_EQ(ReadIniLongRange("S", "port", 19460, F(), 1, 65535, 0), 161);
    EXPECT_EQ(ReadIniLongRange("S", "neg", 0, F(), -10, 10, 0), -5);
    EXPECT_EQ(ReadIniLongRange("S", "big", 0, F(), -10, 10, 1), 10);
    EXPECT_EQ(ReadIniLongRange("S", "neg", 0, F(), 1, 10, 1), 1);

    EXPECT_EQ(ReadIniULongRange("S", "big", 35000, F(), 3000, 60000, 1), 60000u);
    EXPECT_EQ(ReadIniULongRange("S", "port", 35000, F(), 3000, 60000, 1), 3000u);
    EXPECT_EQ(ReadIniULongRange("S", "port", 35000, F(), 3000, 60000, 0), 35000u);
    // An empty value reads as 0, then clamps or falls back.
    EXPECT_EQ(ReadIniULongRange("S", "empty", 10, F(), 2, 100, 1), 2u);
    EXPECT_EQ(ReadIniULongRange("S", "empty", 10, F(), 2, 100, 0), 10u);
    // With a lower limit of 0 the empty value is in range, so the result is 0 and not the default
    // 10.
    EXPECT_EQ(ReadIniULongRange("S", "empty", 10, F(), 0, 100, 0), 0u);

    // 0x1F is 31, above the limit of 16, so it clamps to 0x10; without clamping the default 3
    // comes back.
    EXPECT_EQ(ReadIniHexRange("S", "hex", 3, F(), 0, 0x10, 1), 0x10u);
    EXPECT_EQ(ReadIniHexRange("S", "hex", 3, F(), 0, 0x10, 0), 3u);
}

TEST_F(IniFileTest, AddressesAndPairs)
{
    WriteFile(path_, "[S]\nip=10.1.2.3\nbad=10.1.2\nrange=10.0.0.9,10.0.0.1\none=10.0.0.9\n"
                     "three=1.1.1.1,2.2.2.2,3.3.3.3\nempty=\n");
    EXPECT_EQ(ReadIniIpAddress("S", "ip", F()), (IpAddr{10, 1, 2, 3}));
    // An address with three parts gives the same result as a missing key, so a caller cannot tell
    // the two apart.
    EXPECT_EQ(ReadIniIpAddress("S", "bad", F()), (IpAddr{}));
    EXPECT_EQ(ReadIniIpAddress("S", "missing", F()), (IpAddr{}));

    // With a last argument of 1 the ends are put in ascending order, so .9,.1 comes back as .1 to
    // .9; with 0 they stay as written.
    IpRange r = ReadIniIpRange("S", "range", F(), 1);
    EXPECT_EQ(r.first, (IpAddr{10, 0, 0, 1}));
    EXPECT_EQ(r.last, (IpAddr{10, 0, 0, 9}));
    r = ReadIniIpRange("S", "range", F(), 0);
    EXPECT_EQ(r.first, (IpAddr{10, 0, 0, 9}));
    // One address does not make a range: both ends stay empty, although the address itself is
    // valid.
    r = ReadIniIpRange("S", "one", F(), 1);
    EXPECT_EQ(r.first, (IpAddr{}));
    EXPECT_EQ(r.last, (IpAddr{}));
    // Addresses after the second are ignored.
    r = ReadIniIpRange("S", "three", F(), 1);
    EXPECT_EQ(r.first, (IpAddr{1, 1, 1, 1}));
    EXPECT_EQ(r.last, (IpAddr{2, 2, 2, 2}));
    r = ReadIniIpRange("S", "empty", F(), 1);
    EXPECT_EQ(r.last, (IpAddr{}));
}

TEST(IniGeoRect, ParsesClampsAndOrders)
{
    // With geographic set, values are clamped and each pair is then ordered: 200,0 becomes 180,0
    // and ends as west 0, east 180, while 5,30 becomes north 30, south 5. Without it the numbers
    // stay as given. If a part is missing, the preset fills all four sides, including those the
    // text did supply.
    struct {
        const char* text;
        float def;
        int geographic;
        GeoRect expected;
    } cases[] = {
        {"10,-20,5,30", 0, 1, {-20, 10, 30, 5}},
        {"200,0,0,0", 0, 1, {0, 180, 0, 0}},
        {"10,-20,5,30", 0, 0, {10, -20, 5, 30}},
        {"1.5,2.5,3.5,-4.5", 0, 0, {1.5f, 2.5f, 3.5f, -4.5f}},
        {"1,2,3", 500, 1, {180, 180, 90, 90}},     // a missing part: the preset, clamped
        {"1,2,3", -7, 0, {-7, -7, -7, -7}},
        {nullptr, 45, 1, {45, 45, 45, 45}},
        {"", 0, 1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const GeoRect r = ParseGeoRect(c.text, c.def, c.geographic);
        // A std::string cannot be built from a null pointer, so the null case gets a printable
        // name.
        const std::string what = c.text ? c.text : "(null)";
        EXPECT_FLOAT_EQ(r.west, c.expected.west) << what;
        EXPECT_FLOAT_EQ(r.east, c.expected.east) << what;
        EXPECT_FLOAT_EQ(r.north, c.expected.north) << what;
        EXPECT_FLOAT_EQ(r.south, c.expected.south) << what;
    }
}

TEST_F(IniFileTest, Fonts)
{
    WriteFile(path_, "[S]\nf1=Arial,80,B\nf2=Courier New,9\nf3=Tahoma,10,biusx\nf4=Tahoma,10,B I\n"
                     "f5=" + std::string(40, 'F') + ",12,u\nf6=\nf7=,8,B\n");
    // Style letters work in either case and an unknown one, the x in f3, is skipped. The long face
    // in f5 is cut, yet its size and style are still read. The default font serves only a missing
    // key; f6 is present but empty and gives an empty font.
    struct {
        const char* key;
        const char* face;
        float size;
        int bold, italic, underline, strike;
    } cases[] = {
        {"f1", "Arial", 80, 1, 0, 0, 0},
        {"f2", "Courier New", 9, 0, 0, 0, 0},
        {"f3", "Tahoma", 10, 1, 1, 1, 1},
        {"f4", "Tahoma", 10, 1, 0, 0, 0}, // flags end at a blank
        {"f5", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", 12, 0, 0, 1, 0},
        {"f6", "", 0, 0, 0, 0, 0},
        {"f7", "", 0, 0, 0, 0, 0}, // no face: the font description stays empty
        {"missing", "Arial", 8, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        const FontSpec s = ReadIniFont("S", c.key, "Arial,8,i", F());
        EXPECT_STREQ(s.faceName, c.face) << c.key;
        EXPECT_FLOAT_EQ(s.size, c.size) << c.key;
        EXPECT_EQ(s.bold, c.bold) << c.key;
        EXPECT_EQ(s.italic, c.italic) << c.key;
        EXPECT_EQ(s.underline, c.underline) << c.key;
        EXPECT_EQ(s.strikeOut, c.strike) << c.key;
    }
}

TEST_F(IniFileTest, WritersRoundTrip)
{
    // The number is above INT32_MAX, so this also shows that it is written as unsigned. Neither
    // LINK nor SYSTEM is in the fixture's file, so the writers have to add the sections.
    ASSERT_TRUE(WriteIniInt("LINK", "SERVERWAIT", 4000000000u, F()));
    EXPECT_EQ(ReadIniString("LINK", "SERVERWAIT", nullptr, F()), "4000000000");
    ASSERT_TRUE(WriteIniBool("SYSTEM", "OPLOG", 5, F()));
    // Any nonzero flag, here 5, is stored as 1.
    EXPECT_EQ(ReadIniString("SYSTEM", "OPLOG", nullptr, F()), "1");
    ASSERT_TRUE(WriteIniBool("SYSTEM", "OPLOG", 0, F()));
    // The default is 1, so a result of 0 must have come from the file.
    EXPECT_EQ(ReadIniBool("SYSTEM", "OPLOG", 1, F()), 0);
    const IpAddr ip{192, 168, 1, 254};
    ASSERT_TRUE(WriteIniIpAddress("SYSTEM", "SERVERIP", ip.data(), F()));
    EXPECT_EQ(ReadIniString("SYSTEM", "SERVERIP", nullptr, F()), "192.168.1.254");
    EXPECT_FALSE(WriteIniInt(nullptr, "k", 1, F()));
    EXPECT_FALSE(WriteIniBool("S", nullptr, 1, F()));
    EXPECT_EQ(ReadIniString("S", "str", nullptr, F()), "hello world"); // others untouched
}

TEST(IniPaths, BackslashPathsUnderTheWorkingDirectory)
{
    TempDir dir;
    WriteFile(dir.File("Map.dat"), "[MAP]\nCOUNT=3\n");
    std::filesystem::create_directories(dir.File("EntConf"));
    WriteFile(dir.File("EntConf/EntInfo.dat"), "[MODEL]\nNAME=x\n");
    SetWorkingDirectory(dir.Path());
    EXPECT_EQ(ReadIniInt("MAP", "COUNT", 0, ".\\Map.dat"), 3);
    EXPECT_EQ(ReadIniString("MODEL", "NAME", nullptr, ".\\EntConf\\EntInfo.dat"), "x");
    EXPECT_TRUE(WriteIniInt("MAP", "COUNT", 4, ".\\Map.dat"));
    // Reading through the full path shows that the write changed the same Map.dat and did not
    // create a file with a backslash in its name.
    EXPECT_EQ(ReadIniInt("MAP", "COUNT", 0, (dir.Path() + "/Map.dat").c_str()), 4);
    // The setting would outlast this test, so it is reset while the folder still exists.
    SetWorkingDirectory("");
}

} // namespace
