// The [UPGRADE] settings: numbers clamped to their ranges, the per-model
// names trimmed, and the token rules of the multi-part values.

#include <gtest/gtest.h>

#include <string>

#include "ne/UpgradeSettings.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

// Feeds small [UPGRADE] sections and single values to the settings readers and checks what comes
// back, defaults included. The fixture's tests write an ini file and read it through the Read
// functions, which take a model number where the keys are per model; the plain tests hand one
// value straight to a Parse function and need no file. GoogleTest builds a new fixture for each
// test, so no test sees the settings another one wrote.
class UpgradeSettingsTest : public ::testing::Test {
protected:
    // Supplies the section header itself, so callers pass bare KEY=value lines. The path is the
    // same on every call: read one body before writing the next.
    std::string Ini(const std::string& body)
    {
        const std::string path = dir.File("Ovram.ini");
        test::WriteFile(path, "[UPGRADE]\n" + body);
        return path;
    }
    test::TempDir dir;
};

TEST_F(UpgradeSettingsTest, NumbersOutOfRangeTakeTheNearerBound)
{
    struct Case {
        const char* lines;
        std::uint32_t dataSize, rateLimit;
        std::int32_t maxSession;
    };
    // An absent key gives the default (1400, 0, 5), while a present one is clamped: 10 becomes 64,
    // 2000 becomes 1500, and a session count of 0 or -3 becomes 1. Values on a bound, such as 64
    // or 60000, stay.
    const Case cases[] = {
        {"", 1400, 0, 5},
        {"FTPDATASIZE=10\nFTPRATELIMIT=99999\nFTPMAXSESSION=0\n", 64, 60000, 1},
        {"FTPDATASIZE=2000\nFTPRATELIMIT=60000\nFTPMAXSESSION=101\n", 1500, 60000, 100},
        {"FTPDATASIZE=64\nFTPRATELIMIT=1\nFTPMAXSESSION=-3\n", 64, 1, 1},
        {"FTPDATASIZE=1500\nFTPMAXSESSION=3\n", 1500, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The string Ini returns lives until the end of this full expression, so its c_str() holds
        // for the read but must not be kept.
        const UpgradeSettings s = ReadUpgradeSettings(Ini(c.lines).c_str());
        EXPECT_EQ(s.dataSize, c.dataSize);
        EXPECT_EQ(s.rateLimitMs, c.rateLimit);
        EXPECT_EQ(s.maxSession, c.maxSession);
    }
}

TEST_F(UpgradeSettingsTest, ConfigurationNamesAreTrimmedAndAnEmptyDirectoryMeansNone)
{
    ConfigFileNames defaults = ReadConfigFileNames(2, Ini("").c_str());
    EXPECT_EQ(defaults.file, "default.cfg");
    EXPECT_EQ(defaults.digestFile, "default.md5");
    EXPECT_EQ(defaults.directory, "cfg:");

    // CFGFILE2 belongs to model 2 and must not leak into model 4. CFGDRV4 is present but empty,
    // unlike the absent key above, which gives "cfg:".
    ConfigFileNames own = ReadConfigFileNames(
        4, Ini("CFGFILE4=  running.cfg  \nMD5FILE4=\trunning.md5\nCFGDRV4=\nCFGFILE2=other.cfg\n").c_str());
    EXPECT_EQ(own.file, "running.cfg");
    EXPECT_EQ(own.digestFile, "running.md5");
    EXPECT_EQ(own.directory, "") << "an empty CFGDRV is no directory change";
}

TEST(UpgradeTokens, FirmwareKindNeedsBothTokensWithinTheirFields)
{
    struct Case {
        const char* value;
        const char* tag;
        const char* file;
    };
    // Runs of blanks and commas count as one separator, and a third token is ignored. A missing or
    // overlong token empties both fields, so a caller never gets half a kind.
    const Case cases[] = {
        {"KV6604,kv6604.enc", "KV6604", "kv6604.enc"},
        {"  KV6604 ,, ,kv6604.enc  extra", "KV6604", "kv6604.enc"},
        {"KV6604", "", ""},
        {"", "", ""},
        {"ABCDEFGHIJKLMNOP,file.enc", "", ""},                      // 16-character tag
        {"ABCDEFGHIJKLMNO,file.enc", "ABCDEFGHIJKLMNO", "file.enc"}, // 15 fits
        {"TAG,abcdefghijklmnopqrstuvwxyz012345", "", ""},            // 32-character file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const FirmwareKind k = ParseFirmwareKind(c.value);
        EXPECT_EQ(k.tag, c.tag);
        EXPECT_EQ(k.file, c.file);
    }
}

TEST(UpgradeTokens, BootPartitionNamesFallBackPerToken)
{
    const BootPartitionNames none = ParseBootPartitionNames("");
    EXPECT_EQ(none[0], "Partition 0");
    EXPECT_EQ(none[1], "Partition 1");
    EXPECT_EQ(none[2], "Partition 2");
    const BootPartitionNames three = ParseBootPartitionNames("flash0:, flash1:,flash2:");
    EXPECT_EQ(three[0], "flash0:");
    EXPECT_EQ(three[1], "flash1:");
    EXPECT_EQ(three[2], "flash2:");
    // A single token replaces only the first name; the others keep their defaults.
    const BootPartitionNames one = ParseBootPartitionNames("boot:");
    EXPECT_EQ(one[0], "boot:");
    EXPECT_EQ(one[2], "Partition 2");
}

TEST(UpgradeTokens, ShdslTargetFallsBackAsAPair)
{
    struct Case {
        const char* value;
        const char* directory;
        const char* file;
    };
    // One bad half discards the good one too: with the 16-character directory, "image.gz" is
    // dropped as well, since a file name is meaningful only with its directory.
    const Case cases[] = {
        {"TEImage.bin.gz", "shdsl:", "TEImage.bin.gz"}, // the default is one token
        {"card:,image.gz", "card:", "image.gz"},
        {"abcdefghijklmnop,image.gz", "shdsl:", "TEImage.bin.gz"}, // 16-character directory
        {"card:", "shdsl:", "TEImage.bin.gz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const ShdslFirmwareTarget t = ParseShdslFirmwareTarget(c.value);
        EXPECT_EQ(t.directory, c.directory);
        EXPECT_EQ(t.file, c.file);
    }
}

TEST_F(UpgradeSettingsTest, KindsReadPerModelWithTheirDefaults)
{
    // A key that is set but malformed gets no default: ADSLFW4 yields an empty kind, while the
    // third kind, not set at all, gets its default.
    const std::string ini = Ini("CWMFW4=NET4,net4.enc\nADSLFW4=ONLYONE\n");
    const FirmwareKinds kinds = ReadFirmwareKinds(4, ini.c_str());
    EXPECT_EQ(kinds[0].tag, "NET4");
    EXPECT_EQ(kinds[1].tag, "") << "one token gives an empty kind";
    EXPECT_EQ(kinds[2].tag, "TRX5917BR");
    EXPECT_EQ(kinds[2].file, "trx5917br.enc");
    const FirmwareKinds configured = ReadFirmwareKinds(4, ini.c_str(), false);
    EXPECT_EQ(configured[2].tag, "") << "without defaults only what the file says";
    EXPECT_EQ(ReadFirmwareKinds(2, ini.c_str())[0].tag, "KV6604");
}

TEST_F(UpgradeSettingsTest, ConfiguredTagsCountATagAloneAndHaveNoDefaults)
{
    // The same lone token that ReadFirmwareKinds turns into an empty kind is kept here, trimmed of
    // its leading blank.
    const std::string ini = Ini("CWMFW4=NET4,net4.enc\nADSLFW4= ONLYONE\nADSLBC4=\n");
    const FirmwareKindTags tags = ReadConfiguredFirmwareTags(4, ini.c_str());
    EXPECT_EQ(tags[0], "NET4");
    EXPECT_EQ(tags[1], "ONLYONE") << "a tag without a remote file still names the kind";
    EXPECT_EQ(tags[2], "") << "a blank setting configures nothing";
    EXPECT_EQ(ReadConfiguredFirmwareTags(2, ini.c_str()), FirmwareKindTags{}) << "no defaults for an unlisted model";
}

} // namespace
} // namespace ovram
