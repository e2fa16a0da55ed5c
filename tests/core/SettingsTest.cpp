// The declared settings: each read gives the file's value as its kind reads
// it, the declared default when the key is absent or unreadable, and a
// range's nearest end outside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Settings.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

TEST(Settings, ReadsEachKindWithItsDeclaredDefaultAndLimits)
{
    struct Case {
        Setting setting;
        const char* line;        // "[SECTION]\nKEY=value", or "" for an absent key
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {Setting::IncludeSubNe, "", 1},
        {Setting::IncludeSubNe, "[DIALOG]\nINCLSUBNE=0", 0},
        {Setting::IncludeSubNe, "[DIALOG]\nINCLSUBNE=off", 0},
        {Setting::IncludeSubNe, "[DIALOG]\nINCLSUBNE=maybe", 1},
        {Setting::NeListIncludeSubNe, "[DIALOG]\nINCLSUBNE=0", 1},
        {Setting::DialogRefreshTime, "", 2},
        {Setting::DialogRefreshTime, "[DIALOG]\nDIALOGREFRESHTIME=0", 1},
        {Setting::DialogRefreshTime, "[DIALOG]\nDIALOGREFRESHTIME=600", 60},
        {Setting::ChartXdslCurrent15MinMaxPoints, "[CHART]\nXDSLCUR15MINPMMAXPOINT=5000", 900},
        {Setting::ChartMaxPoints, "[CHART]\nMAXPOINT=30001", 30000},
        {Setting::FtpDataSize, "[UPGRADE]\nFTPDATASIZE=10", 64},
        {Setting::FtpMaxSession, "[UPGRADE]\nFTPMAXSESSION=-3", 1},
        {Setting::FtpPort, "", 21},
        {Setting::ChartSeriesColorCount, "[CHART]\nSERIESCOLORCNT=3", 3},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SpecOf(c.setting).key) + " from \"" + c.line + "\"");
        const std::string file = dir.File("Ovram.ini");
        test::WriteFile(file, std::string(c.line) + "\n");
        EXPECT_EQ(ReadSetting(c.setting, file), c.expected);
    }
}

TEST(Settings, FamiliesTextsAndFontsFollowTheirDeclaration)
{
    test::TempDir dir;
    const std::string file = dir.File("Ovram.ini");
    test::WriteFile(file, "[CHART]\nSERIESCOLOR2=0x00FF00\nXDSLCUR15MIN=" + std::string(100, 'x') +
                              "\n[VIEW]\nTRAPLOGVIEWFONT=Courier,90,I\n");
    // A member of a key family by its suffix; the caller's fallback when absent.
    EXPECT_EQ(ReadSetting(Setting::ChartSeriesColor, file, "2"), 0x00FF00);
    EXPECT_EQ(ReadSetting(Setting::ChartSeriesColor, file, "3", 0x123456), 0x123456);
    // Texts are cut to their declared length; an absent one is its default.
    EXPECT_EQ(ReadSettingText(Setting::ChartXdslCurrent15Min, file), std::string(79, 'x'));
    EXPECT_EQ(ReadSettingText(Setting::ChartXdslCurrent1Day, file), "");
    const FontSpec set = ReadSettingFont(Setting::TrapLogViewFont, file);
    EXPECT_STREQ(set.faceName, "Courier");
    EXPECT_EQ(set.italic, 1);
    const FontSpec absent = ReadSettingFont(Setting::TrapSumViewFont, file);
    EXPECT_STREQ(absent.faceName, "Arial");
    EXPECT_EQ(absent.bold, 1);
}

TEST(Settings, AnAddressRangeIsReadInOrderAndItsDefaultStandsForAFamilyWithoutMembers)
{
    struct Case {
        const char* value; // null: the member is absent
        IpRange expected;
    };
    const Case cases[] = {
        {"230.1.0.1,230.1.0.9", {{230, 1, 0, 1}, {230, 1, 0, 9}}},
        {"230.1.0.9,230.1.0.1", {{230, 1, 0, 1}, {230, 1, 0, 9}}},
        {"230.1.0.1", {}},
        {nullptr, {}},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "absent");
        const std::string file = dir.File("Ovram.ini");
        test::WriteFile(file, c.value != nullptr ? "[DIALOG]\nMULTICASTIPRANGE2=" + std::string(c.value) + "\n" : "\n");
        const IpRange r = ReadSettingAddressRange(Setting::MulticastIpRange, file, "2");
        EXPECT_EQ(r.first, c.expected.first);
        EXPECT_EQ(r.last, c.expected.last);
    }
    const IpRange all = SettingDefaultAddressRange(Setting::MulticastIpRange);
    EXPECT_EQ(all.first, (IpAddr{224, 0, 1, 0}));
    EXPECT_EQ(all.last, (IpAddr{239, 255, 255, 255}));
}

} // namespace
} // namespace ovram
