// The client options over the application's settings: what the pages show
// of Ovram.ini, what OK writes back (read again by a new application
// object), a refused value that keeps the dialog open on its page, the
// direct-control form, and the map page's working copy of the map file.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <strings.h>
#include <vector>

#include "app/ClientOptionsDlg.h"
#include "app/ManagerApp.h"
#include "core/IniFile.h"
#include "kit/MessageBoxDlg.h"
#include "platform/Menu.h"
#include "platform/Sound.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ListOrderCheck.h"

namespace ovram {
namespace {

using test::ModalRouter;

// A root map smaller than the world, and two maps inside it.
constexpr const char* kRegionMaps = R"([SYSTEM]
MAPDEF=Region,100.0000,140.0000,50.0000,10.0000,.\Map\World.bmp

[MAP]
MAPCNT=2
MAP1=1,East,110.0000,130.0000,40.0000,20.0000,.\Map\Asia.bmp
MAP2=2,West,101.0000,120.0000,45.0000,15.0000,.\Map\europe.bmp
)";

// Each case writes Ovram.ini first, has Loaded make an application object from it, queues its
// steps on a router and then calls DoModal, which runs those steps and returns once they close the
// dialog. Results are checked in the file, in the settings of the application object, or in locals
// the steps filled while the dialog was open.
class ClientOptions : public test::AppFixture {
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the working directory is there for as
        // long as the recorder is installed.
        test::AppFixture::SetUp();
        // Play hands its path to this recorder instead of the sound device, so a case can check
        // which file was asked for on a machine without audio.
        ui::SetSoundPlayer([this](const std::string& path) {
            played.push_back(path);
            return true;
        });
    }
    void TearDown() override
    {
        // The installed function holds this fixture's address, so it has to go before the fixture
        // and its list of paths do.
        ui::SetSoundPlayer(nullptr);
        test::AppFixture::TearDown();
    }
    // Makes a new application object and reads the settings file into it. Settings a case needs
    // must therefore be written before this call; a second call after app.reset() shows what a
    // fresh start would read.
    CManagerApp& Loaded()
    {
        CManagerApp& a = MakeApp();
        // An EXPECT, since an ASSERT returns without a value and cannot stand in a function that
        // returns a reference.
        EXPECT_EQ(a.LoadSettings(1), 1);
        return a;
    }
    // The pages lock their edit fields by making them read-only and their combos, spins and
    // buttons by disabling them, so the two states are asked separately.
    static bool Editable(ui::Dialog& page, int id) { return !page.Item<ui::Edit>(id)->IsReadOnly(); }
    static bool Enabled(ui::Dialog& page, int id) { return page.GetDlgItem(id)->IsEnabled(); }
    // The text of the selected row, not its index, so that the tables of expected values read as
    // severities. The combo must have a selection.
    static std::string Chosen(ui::Dialog& page, int id)
    {
        auto* combo = page.Item<ui::ComboBox>(id);
        return combo->GetLBText(combo->GetCurSel());
    }

    // The paths in the order Play was pressed; empty at the start of each case.
    std::vector<std::string> played;
};

TEST_F(ClientOptions, TheAlarmPageShowsTheSwitchesOfTheSettings)
{
    const std::string wave = dir.File("alarm.wav");
    // The content need not be real audio, as the player is replaced; Play asks for a file that can
    // be read.
    test::WriteFile(wave, "RIFF....WAVE");
    // SA and NO both mean off, as does a text that is no known code, and the severity combo then
    // shows Critical. Codes are taken without regard to case: "mn" turns the sound on at Minor.
    struct Case {
        const char* flash;
        const char* beep;
        bool flashOn;
        const char* flashSeverity;
        bool audioOn;
        const char* audioSeverity;
    } cases[] = {
        {"SA", "SA", false, "Critical", false, "Critical"},
        {"MJ", "NO", true, "Major", false, "Critical"},
        {"IF", "WN", true, "Info", true, "Warning"},
        {"NO", "CR", false, "Critical", true, "Critical"},
        {"bogus", "mn", false, "Critical", true, "Minor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("FLASH=") + c.flash + " BEEP=" + c.beep);
        SetIni("ALARM", "FLASH", c.flash);
        SetIni("ALARM", "BEEP", c.beep);
        SetIni("ALARM", "BEEPFILE", wave);
        Loaded();
        // A router for each round, so an action that was not used in one round cannot answer the
        // dialog of the next.
        ModalRouter router;
        router.On(IDD_CLIENT_OPTIONS, [&](ui::Dialog& d) {
            auto& page = static_cast<CClientOptionsDlg&>(d).alarmPage;
            EXPECT_EQ(page.IsDlgButtonChecked(IDC_FLASH_ON) != 0, c.flashOn);
            EXPECT_EQ(page.IsDlgButtonChecked(IDC_FLASH_NONE) != 0, !c.flashOn);
            EXPECT_EQ(Chosen(page, IDC_FLASH_SEVERITY), c.flashSeverity);
            EXPECT_EQ(Editable(page, IDC_FLASH_CYCLE), c.flashOn);
            EXPECT_EQ(Enabled(page, IDC_FLASH_SEVERITY), c.flashOn);
            EXPECT_EQ(Enabled(page, IDC_FLASH_CYCLE_SPIN), c.flashOn);
            EXPECT_EQ(page.IsDlgButtonChecked(IDC_AUDIO_ON) != 0, c.audioOn);
            EXPECT_EQ(Chosen(page, IDC_AUDIO_SEVERITY), c.audioSeverity);
            EXPECT_EQ(Editable(page, IDC_WAVE_FILE), c.audioOn);
            EXPECT_EQ(Enabled(page, IDC_BROWSE), c.audioOn);
            // Play needs the sound on and a file that can be read.
            EXPECT_EQ(Enabled(page, IDC_PLAY), c.audioOn);
            // DoModal below returns only once the dialog is ended; Cancel leaves the settings as
            // this round wrote them.
            d.EndDialog(ui::IDCANCEL);
        });
        CClientOptionsDlg dlg;
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
        // Each round reads its own settings from the file, so the object that read the earlier
        // ones is dropped first.
        app.reset();
    }
}

TEST_F(ClientOptions, OkWritesEveryPageToTheConfigurationAndANewStartReadsItBack)
{
    const std::string wave = dir.File("alarm.wav");
    test::WriteFile(wave, "RIFF....WAVE");
    SetIni("ALARM", "FLASH", "SA");
    SetIni("ALARM", "FLASHCYCLE", "4");
    SetIni("ALARM", "BEEP", "NO");
    SetIni("ALARM", "BEEPOFFINTERVAL", "120");
    // Deliberately no whole number of seconds: the page shows 35, and OK writes 35000 although
    // nobody types into the field.
    SetIni("LINK", "SERVERWAIT", "35500");
    SetIni("LINK", "PINGINTERVAL", "60000");
    // With this setting at 1 the case expects both port fields to take typing, while the spin
    // beside the server port stays hidden.
    SetIni("SYSTEM", "CHANGEPORT", "1");
    Loaded();
    ModalRouter router;
    std::vector<std::string> tabs;
    std::string waitShown, helloShown;
    bool portsEditable = false, portSpinsShown = true;
    // Each spin steps within its field's limits.
    std::vector<std::string> spinRanges;
    // Gives a range as text, such as "1..10", so that all six can be collected while the dialog is
    // open and compared in one go afterwards.
    const auto rangeOf = [](ui::Dialog& page, int spin) {
        int lower = 0, upper = 0;
        page.Item<ui::SpinControl>(spin)->GetRange(lower, upper);
        return std::to_string(lower) + ".." + std::to_string(upper);
    };
    // These steps run inside DoModal. What they read is copied into the locals above for checking
    // after the dialog has closed. A failed ASSERT in here leaves this function, not the whole
    // test.
    router.On(IDD_CLIENT_OPTIONS, [&](ui::Dialog& d) {
        auto& dlg = static_cast<CClientOptionsDlg&>(d);
        auto* tab = dlg.GetTabCtrl();
        for (int i = 0; i < tab->GetItemCount(); ++i)
            tabs.push_back(tab->GetItemText(i));
        CAlarmWarningPage& alarm = dlg.alarmPage;
        // The router waits for the first show of the dialog; the page is a window of its own and
        // is waited for separately.
        ASSERT_TRUE(test::WaitFirstShow(alarm));
        EXPECT_FALSE(Enabled(alarm, IDC_PLAY)) << "no audio effect: Play stays off, also for a file";
        ASSERT_TRUE(ui::test::Click(alarm, IDC_FLASH_ON));
        EXPECT_TRUE(Editable(alarm, IDC_FLASH_CYCLE));
        // The combo counts from 0 and starts at Critical, so index 2 is Minor, stored as MN with
        // severity 3. The audio choice below, index 1, is Major: MJ, severity 2.
        ASSERT_TRUE(ui::test::Choose(alarm, IDC_FLASH_SEVERITY, 2));
        ASSERT_TRUE(ui::test::Type(alarm, IDC_FLASH_CYCLE, "7"));
        ASSERT_TRUE(ui::test::Click(alarm, IDC_AUDIO_ON));
        ASSERT_TRUE(ui::test::Choose(alarm, IDC_AUDIO_SEVERITY, 1));
        EXPECT_FALSE(Enabled(alarm, IDC_PLAY)) << "no file yet";
        // Typing the path is enough to turn Play on: the page looks at the file again as the field
        // changes, without OK or a change of tab.
        ASSERT_TRUE(ui::test::Type(alarm, IDC_WAVE_FILE, wave));
        EXPECT_TRUE(Enabled(alarm, IDC_PLAY));
        ASSERT_TRUE(ui::test::Click(alarm, IDC_PLAY));
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("client-options-alarm.png"));

        CConnectionPage& link = dlg.connectionPage;
        // Read before the page is selected or typed into, so these are the values loaded from the
        // settings. The pages are filled even while their tab is not in front.
        waitShown = link.GetDlgItemText(IDC_SERVER_WAIT);
        helloShown = link.GetDlgItemText(IDC_HELLO_INTERVAL);
        portsEditable = Editable(link, IDC_SERVER_PORT) && Editable(link, IDC_TRAP_PORT);
        portSpinsShown = link.GetDlgItem(IDC_SERVER_PORT_SPIN)->IsShownFlag();
        // The order of this list is the order of the expected ranges after the dialog; a spin
        // added here needs its range at the same place there.
        for (const auto& [page, spin] : {std::pair<ui::Dialog*, int>{&alarm, IDC_FLASH_CYCLE_SPIN},
                                         {&alarm, IDC_SILENCE_SPIN},
                                         {&link, IDC_SERVER_PORT_SPIN},
                                         {&link, IDC_TRAP_PORT_SPIN},
                                         {&link, IDC_SERVER_WAIT_SPIN},
                                         {&link, IDC_HELLO_SPIN}})
            spinRanges.push_back(rangeOf(*page, spin));
        // Brings the page to the front for the picture; typing reaches a page behind another one
        // too.
        dlg.SelectPage(&link);
        ASSERT_TRUE(ui::test::Type(link, IDC_SERVER_PORT, "19470"));
        ASSERT_TRUE(ui::test::Type(link, IDC_HELLO_INTERVAL, "45"));
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("client-options-connection.png"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    // Taken before the dialog opens, to show at the end that OK on all three pages leaves an
    // unchanged map file alone.
    const std::string mapFile = test::ReadFile(dir.File("Map/Map.dat"));
    CClientOptionsDlg dlg;
    ASSERT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Alarm Warning", "Connection", "Map"}));
    EXPECT_EQ(waitShown, "35") << "milliseconds to whole seconds";
    EXPECT_EQ(helloShown, "60");
    EXPECT_TRUE(portsEditable);
    EXPECT_FALSE(portSpinsShown);
    EXPECT_EQ(spinRanges, (std::vector<std::string>{"1..10", "0..3600", "1..65535", "1..65535", "3..900", "10..240"}))
        << "flash cycle, silence, server port, trap port, server wait, hello";
    EXPECT_EQ(played, std::vector<std::string>{wave});

    EXPECT_EQ(IniValue("ALARM", "FLASH"), "MN");
    EXPECT_EQ(IniValue("ALARM", "FLASHCYCLE"), "7");
    EXPECT_EQ(IniValue("ALARM", "BEEP"), "MJ");
    EXPECT_EQ(IniValue("ALARM", "BEEPFILE"), wave);
    EXPECT_EQ(IniValue("ALARM", "BEEPOFFINTERVAL"), "120");
    EXPECT_EQ(IniValue("LINK", "SERVERPORT"), "19470");
    // The case neither sets nor types the trap port, so this checks that OK keeps a port nobody
    // touched.
    EXPECT_EQ(IniValue("LINK", "SERVERTRAPPORT"), "19461");
    EXPECT_EQ(IniValue("LINK", "SERVERWAIT"), "35000");
    EXPECT_EQ(IniValue("LINK", "PINGINTERVAL"), "45000");
    EXPECT_EQ(test::ReadFile(dir.File("Map/Map.dat")), mapFile) << "no map was changed";

    // A new application object has nothing but the file to go by, so the values below prove what
    // was written and not what the old object held in memory.
    app.reset();
    const AppSettings& s = Loaded().GetSettings();
    // Severities count from 1 at Critical, with 0 for off, so Minor is 3 and Major, below, is 2.
    EXPECT_EQ(s.flash.severity, 3);
    EXPECT_EQ(s.flashCycle, 7u);
    EXPECT_EQ(s.beep.severity, 2);
    EXPECT_EQ(s.beepFile, wave);
    EXPECT_EQ(s.serverPort, 19470);
    EXPECT_EQ(s.serverWaitMs, 35000u);
    EXPECT_EQ(s.pingIntervalMs, 45000u);
}

// Two values are refused one after the other, each on a different page, then both are corrected
// and OK is accepted.
TEST_F(ClientOptions, ARefusedValueKeepsTheDialogOpenOnItsPageAndStoresNothing)
{
    SetIni("ALARM", "FLASH", "CR");
    Loaded();
    // Read after loading, so that the comparison covers the time the dialog is open and nothing
    // before it.
    const std::string before = test::ReadFile(Ini());
    ModalRouter router;
    struct Step {
        int page; // the page typed into
        int control;
        const char* text;
        const char* hint;
    };
    // One value below its range, 5 under 10, and one above, 11 over 10, so both limits are tried.
    const Step steps[] = {
        {IDD_CONNECTION_PAGE, IDC_HELLO_INTERVAL, "5", "Please enter an integer between 10 and 240."},
        {IDD_ALARM_WARNING_PAGE, IDC_FLASH_CYCLE, "11", "Please enter an integer between 1 and 10."},
    };
    std::vector<int> openPages;
    std::vector<std::string> hints;
    std::vector<bool> stayed;
    std::string iniWhileOpen;
    router.On(IDD_CLIENT_OPTIONS, [&](ui::Dialog& d) {
        auto& dlg = static_cast<CClientOptionsDlg&>(d);
        // The alarm page is changed too: it must not be stored while
        // another page refuses.
        ASSERT_TRUE(ui::test::Choose(dlg.alarmPage, IDC_FLASH_SEVERITY, 4));
        for (const Step& s : steps) {
            CKDialog* page = dlg.GetPage(s.page);
            ASSERT_TRUE(ui::test::Type(*page, s.control, s.text));
            // Puts a third page in front before OK, so that finding the refused page current
            // afterwards proves the dialog turned to it by itself.
            dlg.SelectPageById(IDD_MAP_OPTIONS_PAGE);
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            // Recorded and not asserted at once, so that both steps are reported together after
            // the dialog.
            stayed.push_back(!d.IsEnded());
            openPages.push_back(dlg.GetCurrentPageId());
            hints.push_back(dlg.GetHintText());
            // Puts in a valid value before the next step; otherwise the next OK could be refused
            // by this page and not by the one under test. 20 seconds ends up as 20000
            // milliseconds.
            ASSERT_TRUE(ui::test::Type(*page, s.control, s.page == IDD_CONNECTION_PAGE ? "20" : "3"));
        }
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("client-options-refused.png"));
        // Read before the last OK, the one that is meant to write.
        iniWhileOpen = test::ReadFile(Ini());
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    CClientOptionsDlg dlg;
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(stayed, (std::vector<bool>{true, true}));
    EXPECT_EQ(openPages, (std::vector<int>{IDD_CONNECTION_PAGE, IDD_ALARM_WARNING_PAGE}));
    EXPECT_EQ(hints, (std::vector<std::string>{steps[0].hint, steps[1].hint}));
    EXPECT_EQ(iniWhileOpen, before) << "nothing is stored while a page refuses";
    EXPECT_EQ(IniValue("ALARM", "FLASH"), "IF");
    EXPECT_EQ(IniValue("ALARM", "FLASHCYCLE"), "3");
    EXPECT_EQ(IniValue("LINK", "PINGINTERVAL"), "20000");
}

TEST_F(ClientOptions, InDirectControlOnlyTheAlarmPageIsOfferedAndStored)
{
    SetIni("LINK", "SERVERWAIT", "35500");
    // Set before the dialog is made, as the tabs offered depend on the mode.
    Loaded().SetDirectControl(1);
    ModalRouter router;
    int tabs = 0;
    router.On(IDD_CLIENT_OPTIONS, [&](ui::Dialog& d) {
        auto& dlg = static_cast<CClientOptionsDlg&>(d);
        tabs = dlg.GetTabCtrl()->GetItemCount();
        // Only the switch is changed; the severity stays at Critical, which is why CR is expected.
        ASSERT_TRUE(ui::test::Click(dlg.alarmPage, IDC_FLASH_ON));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    CClientOptionsDlg dlg;
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(tabs, 1);
    EXPECT_EQ(IniValue("ALARM", "FLASH"), "CR");
    // A written connection page would have cut this to 35000, so the odd half second shows that
    // the group was skipped.
    EXPECT_EQ(IniValue("LINK", "SERVERWAIT"), "35500") << "the connection group is not written";
}

// Changes values on two pages, so a page that stored on its own before Cancel would show up in the
// file.
TEST_F(ClientOptions, CancelStoresNothing)
{
    Loaded();
    const std::string before = test::ReadFile(Ini());
    ModalRouter router;
    router.On(IDD_CLIENT_OPTIONS, [&](ui::Dialog& d) {
        auto& dlg = static_cast<CClientOptionsDlg&>(d);
        ASSERT_TRUE(ui::test::Click(dlg.alarmPage, IDC_FLASH_ON));
        ASSERT_TRUE(ui::test::Type(dlg.connectionPage, IDC_SERVER_WAIT, "60"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDCANCEL));
    });
    CClientOptionsDlg dlg;
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(test::ReadFile(Ini()), before);
    // The settings in memory are checked as well as the file: the flash stays off, severity 0.
    EXPECT_EQ(app->GetSettings().flash.severity, 0);
}

// The same fixture over a small map file of known content. The page edits a working copy, and the
// cases compare the table shown in the dialog with the file and the application's maps after OK.
class MapOptions : public ClientOptions {
protected:
    void SetUp() override
    {
        ClientOptions::SetUp();
        // Written over the map file once the base has set up the working directory, and before a
        // case calls Loaded, which must find these maps.
        test::WriteFile(MapFile(), kRegionMaps);
    }
    std::string MapFile() const { return dir.File("Map/Map.dat"); }
    std::string MapValue(const char* section, const char* key)
    {
        // The default text tells a key that is missing from one that is there but empty.
        return ReadIniString(section, key, "<absent>", MapFile().c_str()).value_or("");
    }
    // Opens the dialog on the map page, runs the steps, presses OK.
    void OnMapPage(const std::function<void(CClientOptionsDlg&, CMapOptionsPage&, ModalRouter&)>& steps)
    {
        // The steps queue the answers for inner dialogs on the same router before they press the
        // button that opens one, because that click does not return until the inner dialog has
        // closed.
        router.On(IDD_CLIENT_OPTIONS, [&](ui::Dialog& d) {
            auto& dlg = static_cast<CClientOptionsDlg&>(d);
            dlg.SelectPage(&dlg.mapPage);
            ASSERT_TRUE(test::WaitFirstShow(dlg.mapPage));
            steps(dlg, dlg.mapPage, router);
            // Still reached when an ASSERT inside the steps fails, as that leaves the steps alone;
            // the dialog is then closed and does not hold up the run.
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        });
        CClientOptionsDlg dlg;
        EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    }
    // The name column from top to bottom as displayed, so it follows the current sorting.
    static std::vector<std::string> Names(CMapOptionsPage& page)
    {
        std::vector<std::string> names;
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            names.push_back(row[1]);
        return names;
    }
    // Queues the answer for the next map dialog and returns at once. The pointers are copied and
    // used later, so pass string literals or text that lives until the dialog has run.
    static void Bounds(ModalRouter& router, const char* west, const char* east, const char* north, const char* south)
    {
        router.On(IDD_MAP_SETTING, [=](ui::Dialog& m) {
            // EXPECT and not ASSERT, so that OK is still pressed and the inner dialog does not
            // stay open after a failed field.
            EXPECT_TRUE(ui::test::Type(m, IDC_MAP_WEST, west));
            EXPECT_TRUE(ui::test::Type(m, IDC_MAP_EAST, east));
            EXPECT_TRUE(ui::test::Type(m, IDC_MAP_NORTH, north));
            EXPECT_TRUE(ui::test::Type(m, IDC_MAP_SOUTH, south));
            EXPECT_TRUE(ui::test::Click(m, ui::IDOK));
        });
    }
    ModalRouter router;
};

// The options dialog is closed with OK, so this also covers an OK with nothing modified: the file
// must keep its exact text and no change is signalled.
TEST_F(MapOptions, ShowingMapsChangesNothing)
{
    Loaded();
    const std::string before = test::ReadFile(MapFile());
    std::vector<std::vector<std::string>> rows;
    OnMapPage([&](CClientOptionsDlg& dlg, CMapOptionsPage& page, ModalRouter& r) {
        rows = ui::test::ListCells(page, IDC_LIST);
        // The root map's row and an ordinary map's row.
        for (int row : {0, 2}) {
            r.On(IDD_MAP_SETTING, [](ui::Dialog& m) {
                // Show opens the dialog of Modify with OK turned off, which leaves Cancel as the
                // way out.
                EXPECT_FALSE(m.GetDlgItem(ui::IDOK)->IsEnabled());
                m.EndDialog(ui::IDCANCEL);
            });
            ASSERT_TRUE(ui::test::ClickRow(page, IDC_LIST, row));
            ASSERT_TRUE(ui::test::Click(page, IDC_SHOW));
        }
    });
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(rows, (Rows{{"default", "Region", "100.0000", "140.0000", "50.0000", "10.0000", ".\\Map\\World.bmp"},
                          {"1", "East", "110.0000", "130.0000", "40.0000", "20.0000", ".\\Map\\Asia.bmp"},
                          {"2", "West", "101.0000", "120.0000", "45.0000", "15.0000", ".\\Map\\europe.bmp"}}));
    EXPECT_EQ(test::ReadFile(MapFile()), before);
    EXPECT_EQ(app->mapsChanged.load(), 0);
}

// The root map spans 100 to 140 west to east and 50 to 10 north to south. East is typed as 90,
// 120, 60, 40 and stored as 100, 120, 50, 40. West, typed as 139.95 to 145, has its east side cut
// to 140 and its west side moved to 139.9, so the map keeps a width of 0.1.
TEST_F(MapOptions, ModifiedMapsAreKeptInsideTheRootMapWhenStored)
{
    CManagerApp& a = Loaded();
    std::string warning;
    OnMapPage([&](CClientOptionsDlg& dlg, CMapOptionsPage& page, ModalRouter& r) {
        // Beyond the root map: a warning, and the values go in as typed.
        ASSERT_TRUE(ui::test::ClickRow(page, IDC_LIST, 1));
        Bounds(r, "90", "120", "60", "40");
        r.On(IDD_MESSAGE_BOX, [&](ui::Dialog& m) {
            warning = m.GetDlgItemText(IDC_INFO_TEXT);
            m.EndDialog(ui::IDOK);
        });
        ASSERT_TRUE(ui::test::Click(page, IDC_MODIFY));
        // The working copy holds the value as typed; fitting into the root map happens when OK
        // stores it.
        EXPECT_EQ(ui::test::ListCells(page, IDC_LIST)[1][2], "90.0000");
        ASSERT_TRUE(ui::test::ClickRow(page, IDC_LIST, 2));
        Bounds(r, "139.95", "145", "45", "15");
        r.On(IDD_MESSAGE_BOX, [](ui::Dialog& m) { m.EndDialog(ui::IDOK); });
        ASSERT_TRUE(ui::test::Click(page, IDC_MODIFY));
        // A Show afterwards does not undo the modifications.
        r.On(IDD_MAP_SETTING, [](ui::Dialog& m) { m.EndDialog(ui::IDCANCEL); });
        ASSERT_TRUE(ui::test::ClickRow(page, IDC_LIST, 0));
        ASSERT_TRUE(ui::test::Click(page, IDC_SHOW));
    });
    EXPECT_EQ(warning, "Boundary is over the default range.\nIt will be adjusted while saving configuration.");
    EXPECT_EQ(MapValue("MAP", "MAP1"), "1,East,100.0000,120.0000,50.0000,40.0000,.\\Map\\Asia.bmp");
    EXPECT_EQ(MapValue("MAP", "MAP2"), "2,West,139.9000,140.0000,45.0000,15.0000,.\\Map\\europe.bmp");
    // One OK leaves this at 1, although two maps were modified.
    EXPECT_EQ(a.mapsChanged.load(), 1);
    ASSERT_EQ(a.MapCount(), 2);
    // The running application has the fitted bounds too, without loading its settings again.
    EXPECT_FLOAT_EQ(a.FindMap(1)->west, 100.0f);
    EXPECT_FLOAT_EQ(a.FindMap(2)->west, 139.9f);
}

TEST_F(MapOptions, AddAndDeleteRebuildTheTableAndTheRootStays)
{
    CManagerApp& a = Loaded();
    std::vector<std::string> byFile, byNameDown, afterDelete;
    std::vector<std::string> refused;
    std::vector<std::vector<int>> greyed;
    // Stands in for a person at the popup menu: notes which commands are greyed and answers 0 in
    // place of a command. It runs once for each right click below, first on the root's row, then
    // on East's.
    ui::SetPopupMenuAnswerer([&](const ui::Menu& menu) {
        std::vector<int> off;
        for (int id : {ID_SHOW, ID_MODIFY, ID_ADD, ID_DELETE, ID_EXPORT})
            if (!menu.IsItemEnabled(id))
                off.push_back(id);
        greyed.push_back(off);
        return 0;
    });
    OnMapPage([&](CClientOptionsDlg& dlg, CMapOptionsPage& page, ModalRouter& r) {
        auto* list = page.Item<ui::ListView>(IDC_LIST);
        // The bounds lie inside the root map, so no warning box comes up and none is answered
        // here.
        r.On(IDD_MAP_SETTING, [](ui::Dialog& m) {
            EXPECT_TRUE(ui::test::Type(m, IDC_MAP_ID, "7"));
            EXPECT_TRUE(ui::test::Type(m, IDC_MAP_NAME, "North"));
            EXPECT_TRUE(ui::test::Type(m, IDC_MAP_FILE, ".\\Map\\north.bmp"));
            EXPECT_TRUE(ui::test::Type(m, IDC_MAP_WEST, "105"));
            EXPECT_TRUE(ui::test::Type(m, IDC_MAP_EAST, "125"));
            EXPECT_TRUE(ui::test::Type(m, IDC_MAP_NORTH, "48"));
            EXPECT_TRUE(ui::test::Type(m, IDC_MAP_SOUTH, "30"));
            EXPECT_TRUE(ui::test::Click(m, ui::IDOK));
        });
        ASSERT_TRUE(ui::test::Click(page, IDC_ADD));
        // File names sort without regard to case.
        ui::test::ClickHeader(*list, 6);
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            byFile.push_back(row[6]);
        // Name, descending: the root's row is no longer first.
        ui::test::ClickHeader(*list, 1);
        // A second click on the same header turns the order round to descending.
        ui::test::ClickHeader(*list, 1);
        byNameDown = Names(page);
        // Rows have moved with the sorting, so the row is looked up by its item data: the map's
        // ID, and 0 for the root.
        const int root = list->FindItemData(0);
        ASSERT_TRUE(ui::test::ClickRow(page, IDC_LIST, root));
        EXPECT_FALSE(page.GetDlgItem(IDC_DELETE)->IsEnabled());
        ui::test::ClickCell(*list, root, 0, true);
        // The button is greyed, so the command is sent directly: the page must refuse to delete
        // the root by itself and say so in the hint.
        page.SendCommand(ID_DELETE, ui::CMD_MENU);
        refused.push_back(dlg.GetHintText());
        const int east = list->FindItemData(1);
        ASSERT_TRUE(ui::test::ClickRow(page, IDC_LIST, east));
        ui::test::ClickCell(*list, east, 0, true);
        // Deleting asks for confirmation, so the first button of that box is pressed; the answer
        // has to be queued before the Delete click.
        r.On(IDD_MESSAGE_BOX, [](ui::Dialog& m) {
            ui::test::Click(*m.Item<ui::Button>(CMessageBoxDlg::kButtonIds[0]));
        });
        ASSERT_TRUE(ui::test::Click(page, IDC_DELETE));
        afterDelete = Names(page);
        test::Pump();
        ui::test::SaveWindowPng(dlg, test::PicturePath("client-options-map.png"));
    });
    // The answerer refers to locals of this test, so it is removed before they go out of scope.
    ui::SetPopupMenuAnswerer(nullptr);
    // Compared byte by byte, World.bmp would come before europe.bmp, as capitals sort ahead of
    // small letters.
    EXPECT_EQ(byFile, (std::vector<std::string>{".\\Map\\Asia.bmp", ".\\Map\\europe.bmp", ".\\Map\\north.bmp",
                                                 ".\\Map\\World.bmp"}));
    EXPECT_EQ(byNameDown, (std::vector<std::string>{"West", "Region", "North", "East"}));
    EXPECT_EQ(refused, std::vector<std::string>{"The data can't be deleted"});
    ASSERT_EQ(greyed.size(), 2u);
    EXPECT_EQ(greyed[0], std::vector<int>{ID_DELETE}) << "the root's row";
    EXPECT_EQ(greyed[1], std::vector<int>{});
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"West", "Region", "North"}));

    // The keys are numbered again from 1 without a gap, while the maps keep their own IDs: ID 2
    // moves to MAP1 and the new ID 7 becomes MAP2.
    EXPECT_EQ(MapValue("MAP", "MAPCNT"), "2");
    EXPECT_EQ(MapValue("MAP", "MAP1"), "2,West,101.0000,120.0000,45.0000,15.0000,.\\Map\\europe.bmp");
    EXPECT_EQ(MapValue("MAP", "MAP2"), "7,North,105.0000,125.0000,48.0000,30.0000,.\\Map\\north.bmp");
    EXPECT_EQ(MapValue("SYSTEM", "MAPDEF"), "Region,100.0000,140.0000,50.0000,10.0000,.\\Map\\World.bmp");
    // Looking up an ID that does not exist gives the root map and not null.
    EXPECT_EQ(a.FindMap(1), &a.RootMap()) << "map 1 is gone";
    ASSERT_NE(a.FindMap(7), nullptr);
    // Since an unknown ID gives the root, the name is what shows that map 7 itself was found.
    EXPECT_STREQ(a.FindMap(7)->name, "North");
}

// The file lists its IDs as 4, 2, 9, 3, so the order of the file cannot pass for a sorted one, and
// each column except the ID holds at least one tie.
TEST_F(MapOptions, EveryHeaderOrdersItsColumnBothWaysByTheWorkingCopy)
{
    // Names and files that tie without regard to case, bounds that tie.
    test::WriteFile(MapFile(), R"([SYSTEM]
MAPDEF=Region,100.0000,140.0000,50.0000,10.0000,.\Map\World.bmp

[MAP]
MAPCNT=4
MAP1=4,east,110.0000,130.0000,40.0000,20.0000,.\Map\Asia.bmp
MAP2=2,West,101.0000,120.0000,45.0000,15.0000,.\Map\europe.bmp
MAP3=9,East,110.0000,125.0000,45.0000,20.0000,.\Map\asia.bmp
MAP4=3,north,105.5000,130.0000,48.0000,30.0000,.\Map\North.bmp
)");
    Loaded();
    struct Map {
        std::intptr_t id;
        const char* name;
        double west, east, north, south;
        const char* file;
    };
    // Repeats the file above as values, with the root under ID 0. The expected orders are worked
    // out from this table, so a change to one needs the same change to the other.
    const Map maps[] = {
        {0, "Region", 100, 140, 50, 10, ".\\Map\\World.bmp"}, {4, "east", 110, 130, 40, 20, ".\\Map\\Asia.bmp"},
        {2, "West", 101, 120, 45, 15, ".\\Map\\europe.bmp"},   {9, "East", 110, 125, 45, 20, ".\\Map\\asia.bmp"},
        {3, "north", 105.5, 130, 48, 30, ".\\Map\\North.bmp"},
    };
    // Comparers are given item data, that is map IDs, and not row numbers. An unknown ID fails the
    // test but still returns a map, so the comparison can finish.
    const auto of = [&](std::intptr_t id) -> const Map& {
        for (const Map& m : maps)
            if (m.id == id)
                return m;
        ADD_FAILURE() << "no map " << id;
        return maps[0];
    };
    // Builds a comparer for one text column. The member pointer is captured by copy because it is
    // a parameter of the outer function, gone by the time the comparer runs; the lookup lives as
    // long as the test.
    const auto text = [&](const char* Map::*member) {
        return [&, member](std::intptr_t a, std::intptr_t b) { return strcasecmp(of(a).*member, of(b).*member); };
    };
    const auto number = [&](double Map::*member) {
        return [&, member](std::intptr_t a, std::intptr_t b) {
            // Compares both ways and gives only the sign, so fractions such as 105.5 count and
            // equal bounds give 0.
            return of(a).*member < of(b).*member ? -1 : of(b).*member < of(a).*member ? 1 : 0;
        };
    };
    std::size_t rows = 0;
    OnMapPage([&](CClientOptionsDlg&, CMapOptionsPage& page, ModalRouter&) {
        auto* list = page.Item<ui::ListView>(IDC_LIST);
        rows = static_cast<std::size_t>(list->GetItemCount());
        // The ID column is compared as numbers, with "default" as 0, so the root comes before 2 in
        // ascending order. The columns marked true are those with ties in this data.
        test::ExpectHeaderOrders(page, *list,
                                 {{"name", 1, text(&Map::name), true},
                                  {"ID (\"default\" is the root's 0)", 0,
                                   [](std::intptr_t a, std::intptr_t b) { return a < b ? -1 : a > b ? 1 : 0; }},
                                  {"west", 2, number(&Map::west), true},
                                  {"east", 3, number(&Map::east), true},
                                  {"north", 4, number(&Map::north), true},
                                  {"south", 5, number(&Map::south), true},
                                  {"file", 6, text(&Map::file), true}});
    });
    // The root and the four maps of the file: this guards against the order checks passing over a
    // table with rows missing.
    EXPECT_EQ(rows, std::size(maps));
}

} // namespace
} // namespace ovram
