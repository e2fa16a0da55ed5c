// The settings of Ovram.ini as the application reads and writes them: the
// defaults of missing keys, the ranges each number is kept in, the alarm
// switches, the trap-log filter and the groups written back.
#include <gtest/gtest.h>

#include <string>

#include "app/ManagerApp.h"
#include "core/IniFile.h"
#include "platform/DeviceContext.h"
#include "tests/app/AppFixture.h"

namespace ovram {
namespace {

using test::AppFixture;

// Adds nothing of its own to AppFixture and only gives these tests their suite name; the temporary
// directory, the ini helpers and the application under test come from the base.
class ManagerAppSettings : public AppFixture {};

TEST_F(ManagerAppSettings, NumbersOutsideTheirRangeAreClampedOrFallBack)
{
    // Two rules meet in this table. A port that cannot be used goes back to its default: 0 gives
    // 19460 and 70000 gives 161, the same values a missing key gets. The times, counts and sizes
    // move to the nearer limit instead: 500 becomes 100, 10 becomes 3000. The row with 1162 is the
    // counter-check, a port in range that has to come through unchanged.
    struct Case {
        const char* section;
        const char* key;
        const char* written;
        // A lambda without captures converts to this pointer only if its return type is exactly
        // std::uint32_t, which is why the rows for the ports and the retry count name that type.
        std::uint32_t (*read)(const AppSettings&);
        std::uint32_t expected;
    } const cases[] = {
        {"SYSTEM", "FRAMEREFRESHTIME", "1", [](const AppSettings& s) { return s.frameRefreshTime; }, 2},
        {"SYSTEM", "FRAMEREFRESHTIME", "500", [](const AppSettings& s) { return s.frameRefreshTime; }, 100},
        {"LINK", "SERVERPORT", "0", [](const AppSettings& s) -> std::uint32_t { return s.serverPort; }, 19460},
        {"LINK", "SNMPPORT", "70000", [](const AppSettings& s) -> std::uint32_t { return s.snmpPort; }, 161},
        {"LINK", "SNMPTRAPPORT", "1162", [](const AppSettings& s) -> std::uint32_t { return s.snmpTrapPort; }, 1162},
        {"LINK", "SERVERWAIT", "10", [](const AppSettings& s) { return s.serverWaitMs; }, 3000},
        {"LINK", "PINGINTERVAL", "999999", [](const AppSettings& s) { return s.pingIntervalMs; }, 240000},
        {"LINK", "SNMPWAIT", "0", [](const AppSettings& s) { return s.snmpWaitMs; }, 1000},
        {"LINK", "SNMPRETRY", "50", [](const AppSettings& s) -> std::uint32_t { return s.snmpRetry; }, 20},
        {"ALARM", "FLASHCYCLE", "0", [](const AppSettings& s) { return s.flashCycle; }, 1},
        {"ALARM", "BEEPOFFINTERVAL", "5000", [](const AppSettings& s) { return s.beepOffInterval; }, 3600},
        {"ALARM", "HISALARMRECCNT", "3", [](const AppSettings& s) { return s.hisAlarmRecCnt; }, 10},
        {"ALARM", "TRAPLOGSIZE", "30000", [](const AppSettings& s) { return s.trapLogSize; }, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.written);
        SetIni(c.section, c.key, c.written);
        CManagerApp& a = MakeApp();
        // The argument 1 asks for the full read of the file; 0 is the re-read of a running
        // application, which takes far fewer keys (see ReReadTakesOnlyTheFourRunningKeys).
        ASSERT_EQ(a.LoadSettings(1), 1);
        EXPECT_EQ(c.read(a.GetSettings()), c.expected);
        // Ends this row's application before the next MakeApp; the reference a must not be used
        // from here on.
        app.reset();
        // Puts the shipped configuration back, so that the value written for this row does not
        // stay in the file while the following rows are read.
        dir.CopyFromSource("data/Ovram.ini");
    }
}

TEST_F(ManagerAppSettings, MissingKeysTakeTheirDefaults)
{
    // The file exists but holds a bare section header, so the values below come from the program's
    // own defaults and not from the shipped Ovram.ini.
    test::WriteFile(Ini(), "[SYSTEM]\n");
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.LoadSettings(1), 1);
    const AppSettings& s = a.GetSettings();
    EXPECT_EQ(s.frameRefreshTime, 10u);
    EXPECT_EQ(s.serverPort, 19460);
    EXPECT_EQ(s.serverTrapPort, 19461);
    EXPECT_EQ(s.snmpPort, 161);
    EXPECT_EQ(s.snmpTrapPort, 162);
    EXPECT_EQ(s.serverWaitMs, 35000u);
    EXPECT_EQ(s.pingIntervalMs, 30000u);
    EXPECT_EQ(s.snmpWaitMs, 3000u);
    EXPECT_EQ(s.snmpRetry, 3);
    EXPECT_EQ(s.serverAddress, (std::array<std::uint8_t, 4>{0, 0, 0, 0})) << "no SERVERIP reads as 0.0.0.0";
    EXPECT_EQ(s.trapLogSize, 1000u);
    EXPECT_EQ(s.trapLogFilter.severityMask, 0xFFu);
    EXPECT_EQ(s.beepOffInterval, 60u);
    EXPECT_EQ(s.flashCycle, 2u);
    EXPECT_EQ(s.company, "<Root>");
    EXPECT_EQ(s.opLog, 1);
    EXPECT_EQ(s.autoSelIfLocChange, 1);
    EXPECT_EQ(s.gradCoorSys, 1);
    // The colours are read through Settings() rather than GetSettings(); the company name is
    // checked through both in the re-read test.
    EXPECT_EQ(a.Settings().hintTextColor, 0x800000u);
    EXPECT_EQ(a.Settings().errorBackColor, 0xC0FFFFu);
    EXPECT_EQ(a.GetAppTitle(), "Ovram");
}

TEST_F(ManagerAppSettings, AlarmSwitchesReadAndWriteTheirWords)
{
    // Each word goes through ParseAlarmSwitch and back through FormatAlarmSwitch, with no
    // application needed. Severities 1 to 5 are CR, MJ, MN, WN and IF, while SA is severity 0 with
    // the service-affecting flag set. Case is ignored on reading and capitals are written: "mj"
    // gives {2, 0} and returns as "MJ". A word that is not known, or an empty one, reads as {0,
    // 0}, so writing it back replaces it with "NO".
    struct Case {
        const char* text;
        int severity;
        int serviceAffecting;
        const char* writtenBack;
    } const cases[] = {
        {"NO", 0, 0, "NO"}, {"SA", 0, 1, "SA"}, {"sa", 0, 1, "SA"}, {"CR", 1, 0, "CR"},
        {"mj", 2, 0, "MJ"}, {"Mn", 3, 0, "MN"}, {"WN", 4, 0, "WN"}, {"IF", 5, 0, "IF"},
        {"XX", 0, 0, "NO"}, {"", 0, 0, "NO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const AlarmSwitch s = ParseAlarmSwitch(c.text);
        EXPECT_EQ(s.severity, c.severity);
        EXPECT_EQ(s.serviceAffecting, c.serviceAffecting);
        EXPECT_EQ(FormatAlarmSwitch(s), c.writtenBack);
    }
    EXPECT_EQ(FormatAlarmSwitch({9, 0}), "NO") << "a severity outside 1..5 is written as none";
}

TEST_F(ManagerAppSettings, TrapLogFilterKeepsMissingPartsAndIsWrittenInItsForm)
{
    // Two of the four parts are given; the order is location, NE, entity, severity mask.
    SetIni("ALARM", "TRAPLOGFILTER", "12,34");
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.LoadSettings(1), 1);
    // The entity starts at 7 and the mask at 0, values that differ from the expected 0 and 0xFF,
    // so an output the call left untouched would fail the checks.
    std::uint32_t location = 0, ne = 0, entity = 7, mask = 0;
    EXPECT_EQ(a.GetTrapLogFilter(&location, &ne, &entity, &mask), 1);
    EXPECT_EQ(location, 12u);
    EXPECT_EQ(ne, 34u);
    EXPECT_EQ(entity, 0u);
    EXPECT_EQ(mask, 0xFFu) << "a missing part keeps the value before";

    std::uint32_t onlyMask = 0;
    // A null pointer skips that part, which lets a caller ask for the mask alone.
    EXPECT_EQ(a.GetTrapLogFilter(nullptr, nullptr, nullptr, &onlyMask), 1);
    EXPECT_EQ(onlyMask, 0xFFu);

    // The setter changes the filter in memory, and the file follows with SaveSettings. The first
    // three parts are written in decimal, the mask as 0x and eight capital hex digits: 0xFF
    // becomes 0x000000FF. The second filter sets the top bit to show that all 32 bits of the mask
    // survive.
    a.SetTrapLogFilter(0, 0, 0, 0xFF);
    EXPECT_EQ(a.SaveSettings("ALARM"), 1);
    EXPECT_EQ(IniValue("ALARM", "TRAPLOGFILTER"), "0,0,0,0x000000FF");
    a.SetTrapLogFilter(5, 6, 10312, 0x8000001E);
    EXPECT_EQ(a.SaveSettings("ALARM"), 1);
    EXPECT_EQ(IniValue("ALARM", "TRAPLOGFILTER"), "5,6,10312,0x8000001E");
}

TEST_F(ManagerAppSettings, EachGroupWritesItsOwnKeys)
{
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.LoadSettings(1), 1);
    // All three fields are changed before the first save, so each save shows by what it leaves
    // alone which keys belong to its group.
    AppSettings& s = a.MutableSettings();
    s.serverPort = 20001;
    s.serverWaitMs = 44000;
    s.userName = "manager";

    // A group is not the same as a section of the file: saving SYSTEM also writes SERVERPORT,
    // which stands under LINK.
    EXPECT_EQ(a.SaveSettings("SYSTEM"), 1);
    EXPECT_EQ(IniValue("LINK", "SERVERPORT"), "20001") << "the SYSTEM group writes the ports";
    EXPECT_EQ(IniValue("LINK", "SERVERWAIT"), "35000") << "but not the time-outs";
    EXPECT_EQ(IniValue("SYSTEM", "USERNAME"), "manager");

    EXPECT_EQ(a.SaveSettings("LINK"), 1);
    EXPECT_EQ(IniValue("LINK", "SERVERWAIT"), "44000");

    s.flash = {2, 0};
    // The result is 1 for an unknown group as well, so it does not tell the caller that nothing
    // was written.
    EXPECT_EQ(a.SaveSettings("BOGUS"), 1);
    EXPECT_EQ(IniValue("ALARM", "FLASH"), "NO") << "an unknown group writes nothing";
    // A null name reaches the ALARM group without naming it. The severity 2 set above is still
    // pending in memory and is now written as its word, MJ.
    EXPECT_EQ(a.SaveSettings(nullptr), 1);
    EXPECT_EQ(IniValue("ALARM", "FLASH"), "MJ");
}

TEST_F(ManagerAppSettings, ReReadTakesOnlyTheFourRunningKeys)
{
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.LoadSettings(1), 1);
    SetIni("SYSTEM", "COMPANY", "Acme");
    SetIni("SYSTEM", "OPLOG", "0");
    SetIni("PDULOG", "PDULOGWIN", "1");
    SetIni("VIEW", "AUTOSELIFLOCCHANGE", "0");
    // 50 lies within the 2 to 100 allowed for this key, so the 10 expected below shows that the
    // re-read passes the key over, not that the value was refused.
    SetIni("SYSTEM", "FRAMEREFRESHTIME", "50");
    // The file was edited after the full read, as it would be under a running application.
    EXPECT_EQ(a.LoadSettings(0), 1);
    const AppSettings& s = a.GetSettings();
    EXPECT_EQ(s.company, "Acme");
    EXPECT_EQ(a.Settings().company, "Acme") << "the bases see the root's name too";
    EXPECT_EQ(s.opLog, 0);
    EXPECT_EQ(s.pduLogWin, 1);
    EXPECT_EQ(s.autoSelIfLocChange, 0);
    EXPECT_EQ(s.frameRefreshTime, 10u) << "not a running key";
}

TEST_F(ManagerAppSettings, AppNameReplacesTheTitleEverywhere)
{
    SetIni("SYSTEM", "APPNAME", "Network Desk");
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.LoadSettings(1), 1);
    EXPECT_EQ(a.GetAppTitle(), "Network Desk");
    EXPECT_EQ(GetAppTitle(), "Network Desk") << "the message dialogs' caption";
}

TEST_F(ManagerAppSettings, DialogFontScalesOnlyUpward)
{
    // The size in the setting is not in one unit throughout: 12 has to give a larger font than the
    // reference, although 60 and 80 do not.
    struct Case {
        const char* font;
        bool larger;
    } const cases[] = {{"Arial,160,B", true}, {"Arial,12", true}, {"Arial,60", false}, {"Arial,80", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        SetIni("DIALOG", "DIALOGFONT", c.font);
        CManagerApp& a = MakeApp();
        ASSERT_EQ(a.LoadSettings(1), 1);
        if (c.larger) {
            EXPECT_GT(a.Settings().fontScaleX, 1.0);
            EXPECT_GT(a.Settings().fontScaleY, 1.0);
        } else {
            // A smaller font leaves the scales at exactly 1.0 and does not shrink the dialogs; 1.0
            // is the floor, so an exact comparison is right.
            EXPECT_EQ(a.Settings().fontScaleX, 1.0);
            EXPECT_EQ(a.Settings().fontScaleY, 1.0);
        }
        // The ini file needs no restoring here, since each row overwrites the same key.
        app.reset();
    }
}

// The scales of each font setting, read one after another in one run (the
// reference measured once for all), are the ratios of the sample measured
// afresh in the reference font and in the dialog font, where larger.
TEST_F(ManagerAppSettings, DialogFontScalesAreTheSampleRatiosWhateverWasReadBefore)
{
    // A device context of one pixel is enough, because the text is measured and not drawn. The
    // sample has 63 characters, the last a blank, and must stay the one the program measures, or
    // the ratios may differ.
    const auto extent = [](const ui::FontSpec& font) {
        ui::MemoryDC dc(1, 1);
        dc.SelectFont(font);
        return dc.TextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ");
    };
    const ui::Size reference = extent(ui::FontSpec::Points("Arial", 8));
    // Guards the division in scale and shows that the font could be measured.
    ASSERT_GT(reference.cx, 0);
    // The extents are whole pixels and are turned into doubles before dividing: 90 after 60 gives
    // 1.5, 50 after 60 gives 1.0.
    const auto scale = [](int after, int before) { return after > before ? double(after) / double(before) : 1.0; };
    // "Arial,80,B" comes first and again after four other fonts; a reference that drifted with the
    // fonts read in between would give it different scales the second time.
    for (const char* setting : {"Arial,80,B", "Arial,80", "DejaVu Sans,100", "Arial,120,I", "Arial,80,B", "Arial,60"}) {
        SCOPED_TRACE(setting);
        SetIni("DIALOG", "DIALOGFONT", setting);
        CManagerApp& a = MakeApp();
        ASSERT_EQ(a.LoadSettings(1), 1);
        // Measures the font the application made of the setting, so this test checks the scales
        // and not the reading of the text.
        const ui::Size font = extent(a.Settings().dialogFont);
        EXPECT_EQ(a.Settings().fontScaleX, scale(font.cx, reference.cx));
        EXPECT_EQ(a.Settings().fontScaleY, scale(font.cy, reference.cy));
        app.reset();
    }
}

TEST_F(ManagerAppSettings, BeepFileIsCutToItsRoom)
{
    CManagerApp& a = MakeApp();
    a.SetBeepFile(std::string(200, 'b').c_str());
    EXPECT_EQ(a.BeepSettingsSnapshot().file.size(), 127u);
    // Null clears the name; the 127 characters kept from the call before must not remain.
    a.SetBeepFile(nullptr);
    EXPECT_TRUE(a.BeepSettingsSnapshot().file.empty());
}

} // namespace
} // namespace ovram
