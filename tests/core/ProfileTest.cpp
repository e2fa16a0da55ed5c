#include "core/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace ovram::ini;
using ovram::test::ReadFile;
using ovram::test::TempDir;
using ovram::test::WriteFile;

namespace {

const char* kSample =
    "; settings\n"
    "orphan=before any section\n"
    "[System]\n"
    "ServerIp = 10.0.0.1 \n"
    "Empty=\n"
    "Quoted=\"a b \"\n"
    "Single='x'\n"
    "Half=\"open\n"
    "; Comment=3\n"
    "no equals sign\n"
    "Dup=first\n"
    "dup=second\n"
    "  [ Link ]  \n"
    "Port=19460\r\n"
    "Eq=a=b\n"
    "[system]\n"
    "Late=hidden by the first section of that name\n";

struct LookupCase {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

} // namespace

TEST(Profile, LookupFollowsProfileRules)
{
    TempDir dir;
    const std::string file = dir.File("a.ini");
    WriteFile(file, kSample);
    const LookupCase cases[] = {
        {"SYSTEM", "serverip", "10.0.0.1"},          // names match in any case, blanks trimmed
        {"System", "Empty", ""},                     // present but empty is not absent
        {"System", "Quoted", "a b "},                // one pair of quotes removed, inner blanks kept
        {"System", "Single", "x"},
        {"System", "Half", "\"open"},                // an unmatched quote stays
        {"System", "; Comment", std::nullopt},       // comment lines hold no keys
        {"System", "no equals sign", std::nullopt},
        {"System", "DUP", "first"},                  // first match wins
        {"Link", "Port", "19460"},                   // CR LF line end and a bracket line with blanks
        {"Link", "Eq", "a=b"},                       // the value starts after the first '='
        {"System", "Late", std::nullopt},            // only the first section of a name counts
        {"System", "orphan", std::nullopt},
        {"Missing", "Port", std::nullopt},
        {"System", "Missing", std::nullopt},
    };
    // The same rules for the file and for the text parsed in memory.
    const ProfileText text(kSample);
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileLookup(c.section, c.key, file), c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(text.Lookup(c.section, c.key), c.expected) << c.section << "/" << c.key << " in memory";
    }
    EXPECT_EQ(text.SectionNames(), ProfileSectionNames(file));
    EXPECT_EQ(text.KeyNames("system"), (std::vector<std::string>{"ServerIp", "Empty", "Quoted", "Single", "Half",
                                                                 "Dup", "dup"}));
}

TEST(Profile, MissingOrUnreadableFileReadsAsEmpty)
{
    TempDir dir;
    EXPECT_EQ(ProfileLookup("A", "B", dir.File("none.ini")), std::nullopt);
    EXPECT_EQ(ProfileLookup("A", "B", dir.Path()), std::nullopt); // a folder
    EXPECT_TRUE(ProfileSectionNames(dir.File("none.ini")).empty());
}

TEST(Profile, ClassicReaderCutsToBufferAndFallsBackToDefault)
{
    TempDir dir;
    const std::string file = dir.File("a.ini");
    WriteFile(file, "[S]\nK=abcdefghij\n");
    char buf[5];
    EXPECT_EQ(GetProfileString("S", "K", "def", buf, sizeof buf, file.c_str()), 4u);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(GetProfileString("S", "X", "def", buf, sizeof buf, file.c_str()), 3u);
    EXPECT_STREQ(buf, "def");
    EXPECT_EQ(GetProfileString("S", "X", nullptr, buf, sizeof buf, file.c_str()), 0u);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(GetProfileString(nullptr, "K", "d", buf, sizeof buf, file.c_str()), 1u);
    EXPECT_EQ(GetProfileString("S", "K", "d", buf, 0, file.c_str()), 0u); // no room, nothing written
}

TEST(Profile, ClassicIntegerReader)
{
    TempDir dir;
    const std::string file = dir.File("a.ini");
    WriteFile(file, "[S]\nA=42abc\nB=-7\nC=abc\nD=0x1F\nE=\n");
    EXPECT_EQ(GetProfileInt("S", "A", 9, file.c_str()), 42);
    EXPECT_EQ(GetProfileInt("S", "B", 9, file.c_str()), -7);
    EXPECT_EQ(GetProfileInt("S", "C", 9, file.c_str()), 0);
    EXPECT_EQ(GetProfileInt("S", "D", 9, file.c_str()), 31);
    EXPECT_EQ(GetProfileInt("S", "E", 9, file.c_str()), 0);
    EXPECT_EQ(GetProfileInt("S", "Z", 9, file.c_str()), 9);
}

TEST(Profile, WriteReplacesInPlaceAndKeepsEverythingElse)
{
    TempDir dir;
    const std::string file = dir.File("a.ini");
    WriteFile(file, "; head\n[A]\nx=1\n; note\ny=2\n\n[B]\nz=3\n");
    ASSERT_TRUE(WriteProfileString("a", "Y", "20", file.c_str()));
    EXPECT_EQ(ReadFile(file), "; head\n[A]\nx=1\n; note\nY=20\n\n[B]\nz=3\n");
    // A new key goes after the section's last key, before the blank line.
    ASSERT_TRUE(WriteProfileString("A", "w", "9", file.c_str()));
    EXPECT_EQ(ReadFile(file), "; head\n[A]\nx=1\n; note\nY=20\nw=9\n\n[B]\nz=3\n");
    ASSERT_TRUE(WriteProfileString("C", "k", "", file.c_str()));
    EXPECT_EQ(ReadFile(file), "; head\n[A]\nx=1\n; note\nY=20\nw=9\n\n[B]\nz=3\n[C]\nk=\n");
    EXPECT_EQ(ProfileLookup("C", "k", file), "");
}

TEST(Profile, WriteRemovesKeysAndSections)
{
    TempDir dir;
    const std::string file = dir.File("a.ini");
    WriteFile(file, "[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nq=4\n");
    ASSERT_TRUE(WriteProfileString("A", "x", nullptr, file.c_str()));
    ASSERT_TRUE(WriteProfileString("B", nullptr, nullptr, file.c_str()));
    ASSERT_TRUE(WriteProfileString("Nope", "x", nullptr, file.c_str())); // nothing to remove
    EXPECT_EQ(ReadFile(file), "[A]\ny=2\n[C]\nq=4\n");
    EXPECT_EQ(ProfileSectionNames(file), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(ProfileKeyNames("c", file), (std::vector<std::string>{"q"}));
}

TEST(Profile, TextIsEditedAsTheFileIsWritten)
{
    const struct {
        const char* section;
        const char* key;
        const char* value;
        const char* after;   // nullptr: left as it was
    } cases[] = {
        {"a", "Y", "20", "[A]\r\nx=1\r\nY=20\r\n\r\n[B]\r\nz=3\r\n"},
        {"A", "w", "9", "[A]\r\nx=1\r\ny=2\r\nw=9\r\n\r\n[B]\r\nz=3\r\n"},
        {"B", nullptr, nullptr, "[A]\r\nx=1\r\ny=2\r\n\r\n"},
        {"Nope", "x", nullptr, nullptr},
        {"A", "nope", nullptr, nullptr},
    };
    const std::string before = "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";
    for (const auto& c : cases) {
        std::string text = before;
        EXPECT_EQ(EditProfileText(text, c.section, c.key, c.value), c.after != nullptr) << c.section;
        EXPECT_EQ(text, c.after != nullptr ? c.after : before) << c.section;
        // The file writer makes the same text of the same file.
        TempDir dir;
        const std::string file = dir.File("a.ini");
        WriteFile(file, before);
        ASSERT_TRUE(WriteProfileString(c.section, c.key, c.value, file.c_str()));
        EXPECT_EQ(ReadFile(file), text) << c.section;
    }
}

TEST(Profile, WriteKeepsTheByteOrderMark)
{
    // Only a leading mark is one; a second starts the first line, which is then
    // no section. Dropping the first would turn that line into a section that
    // hides the one written.
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        std::string before;
        std::vector<std::string> sections;   // after the write
    } cases[] = {
        {bom + "[A]\nx=1\n", {"A", "SYSTEM"}},
        {bom + bom + "[SYSTEM]\n", {"SYSTEM"}},
    };
    for (const auto& c : cases) {
        std::string text = c.before;
        ASSERT_TRUE(EditProfileText(text, "SYSTEM", "SERVERIP", "10.0.0.1"));
        EXPECT_EQ(text.rfind(c.before.substr(0, c.before.find('[')), 0), 0u) << text;
        EXPECT_EQ(ProfileText(text).Lookup("SYSTEM", "SERVERIP"), "10.0.0.1") << text;
        EXPECT_EQ(ProfileText(text).SectionNames(), c.sections) << text;
    }
}

TEST(Profile, WriteKeepsWindowsLineEndsAndCreatesMissingFile)
{
    TempDir dir;
    const std::string crlf = dir.File("crlf.ini");
    WriteFile(crlf, "[A]\r\nx=1\r\n");
    ASSERT_TRUE(WriteProfileString("A", "y", "2", crlf.c_str()));
    EXPECT_EQ(ReadFile(crlf), "[A]\r\nx=1\r\ny=2\r\n");

    const std::string fresh = dir.File("fresh.ini");
    ASSERT_TRUE(WriteProfileString("S", "k", "v", fresh.c_str()));
    EXPECT_EQ(ReadFile(fresh), "[S]\nk=v\n");
}

TEST(Profile, WriteFailsCleanlyWhereNothingCanBeWritten)
{
    TempDir dir;
    EXPECT_FALSE(WriteProfileString("S", "k", "v", (dir.Path() + "/no/such/dir/a.ini").c_str()));
    EXPECT_FALSE(WriteProfileString(nullptr, "k", "v", dir.File("a.ini").c_str()));
    EXPECT_FALSE(WriteProfileString("S", "k", "v", nullptr));
    if (geteuid() != 0) { // root writes anywhere
        const std::string ro = dir.File("ro.ini");
        WriteFile(ro, "[S]\nk=1\n");
        chmod(ro.c_str(), 0444);
        EXPECT_FALSE(WriteProfileString("S", "k", "2", ro.c_str()));
        EXPECT_EQ(ReadFile(ro), "[S]\nk=1\n");
    }
}

TEST(Profile, ReadSeesAFileRewrittenBehindItsBack)
{
    // An old file is parsed once and remembered; a rewrite of the same size
    // must still be seen at the next read.
    TempDir dir;
    const std::string file = dir.File("a.ini");
    WriteFile(file, "[S]\nk=1\n");
    struct utimbuf old{1000000000, 1000000000};
    ASSERT_EQ(utime(file.c_str(), &old), 0);
    EXPECT_EQ(ProfileLookup("S", "k", file), "1");
    EXPECT_EQ(ProfileLookup("S", "k", file), "1");
    WriteFile(file, "[S]\nk=2\n");
    EXPECT_EQ(ProfileLookup("S", "k", file), "2");
    ASSERT_TRUE(WriteProfileString("S", "k", "3", file.c_str()));
    EXPECT_EQ(ProfileLookup("S", "k", file), "3");
}

TEST(Profile, AFileWrittenMomentsAgoIsSeenAsItNowReadsEvenWithItsTimeStampKept)
{
    // A fresh file's parse is reused only for the same bytes: a rewrite of
    // the same size that keeps the time stamp (within its granularity) is
    // still seen.
    TempDir dir;
    const std::string file = dir.File("a.ini");
    WriteFile(file, "[S]\nk=1\n");
    struct stat before{};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EXPECT_EQ(ProfileLookup("S", "k", file), "1");
    EXPECT_EQ(ProfileLookup("S", "k", file), "1");
    WriteFile(file, "[S]\nk=2\n");
    const struct timespec kept[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), kept, 0), 0);
    EXPECT_EQ(ProfileLookup("S", "k", file), "2");
    EXPECT_EQ(ProfileLookup("S", "j", file), std::nullopt);
}

TEST(Profile, LongLinesAndBinaryGarbageDoNotBreakReading)
{
    TempDir dir;
    const std::string file = dir.File("a.ini");
    std::string text = "[S]\nlong=" + std::string(100000, 'x') + "\n";
    text += std::string("\0\xff[\n=\n]]]\n", 10);
    text += "[T]\nk=v\n";
    WriteFile(file, text);
    EXPECT_EQ(ProfileLookup("S", "long", file)->size(), 100000u);
    EXPECT_EQ(ProfileLookup("T", "k", file), "v");
}
