// The map setting dialog refuses a map definition at its first fault, with
// the hint on the field concerned, warns about bounds beyond the root map
// and then takes them as typed; its preview shows the picture file. The
// index viewer shows the caller's caption and text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/IndexDlg.h"
#include "app/MapSettingDlg.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"

namespace ovram {
namespace {

using test::ModalRouter;

// The dialog under test reads its root map from the host's data, so the host is filled before a
// test opens it. Map bounds are given in the order west, east, north, south here and in the SetMap
// calls: Region spans 100 to 140 in longitude and 10 to 50 in latitude.
class MapSetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(host.data.LoadMapsFromText("[SYSTEM]\nMAPDEF=Region,100,140,50,10,.\\Map\\World.bmp\n", false), 0);
        // Catches system message boxes so that none waits for a user; the preview test requires
        // that the list stays empty.
        ui::SetMessageBoxAnswerer([this](const std::string& text, const std::string&, unsigned) {
            systemBoxes.push_back(text);
            return ui::IDOK;
        });
    }
    // The answerer holds a pointer to this fixture and must be gone before the fixture is.
    void TearDown() override { ui::SetMessageBoxAnswerer(nullptr); }

    test::BaseHostFixture host;
    test::TempDir dir;
    ModalRouter router;
    std::vector<std::string> systemBoxes;
};

TEST_F(MapSetting, EachCheckRefusesWithItsHintOnItsField)
{
    // Each row types one wrong value into a map that is otherwise valid, so the hint comes from
    // the check that row is about. The bounds rows work against the map set below: east 120.05 is
    // 0.05 from west 120, and north 20.09 is 0.09 from south 20, both under the required 0.1.
    struct Case {
        const char* what;
        int control; // typed into
        const char* text;
        const char* hint;
        // The control expected to be outlined is the one typed into, except for the missing file,
        // where the Browse button is marked instead of the field.
        int outlined;
    } cases[] = {
        {"an id in use", IDC_MAP_ID, "7", "Map ID is used", IDC_MAP_ID},
        {"an id out of range", IDC_MAP_ID, "100000", "Please enter an integer between 1 and 99999.", IDC_MAP_ID},
        {"an id of 0", IDC_MAP_ID, "0", "Please enter an integer between 1 and 99999.", IDC_MAP_ID},
        {"a blank name", IDC_MAP_NAME, "   ", "Data is blank", IDC_MAP_NAME},
        {"a blank in the name", IDC_MAP_NAME, "two words",
         "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'", IDC_MAP_NAME},
        {"no file", IDC_MAP_FILE, " ", "Data is blank", IDC_BROWSE},
        {"west beyond 180", IDC_MAP_WEST, "200", "Please enter a number between -180 and 180.", IDC_MAP_WEST},
        {"south beyond 90", IDC_MAP_SOUTH, "-91", "Please enter a number between -90 and 90.", IDC_MAP_SOUTH},
        {"east too close to west", IDC_MAP_EAST, "120.05",
         "East longitude must be 0.1000 greater than West longitude", IDC_MAP_EAST},
        {"north too close to south", IDC_MAP_NORTH, "20.09",
         "North latitude must be 0.1000 greater than South latitude", IDC_MAP_NORTH},
    };
    // The list has no length of its own and ends at the 0. The map's id 12 is not in it, so the
    // rows about other fields pass the id check.
    const std::uint32_t used[] = {3, 7, 0, 9};
    for (const Case& c : cases) {
        std::string hint;
        int outlined = 0;
        int selStart = -1, selEnd = -1;
        bool stayed = false;
        router.On(IDD_MAP_SETTING, [&](ui::Dialog& d) {
            auto& dlg = static_cast<CMapSettingDlg&>(d);
            ASSERT_TRUE(ui::test::Type(d, c.control, c.text));
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            // Has to be read before EndDialog below. A refused OK leaves the dialog open, and the
            // handler must then close it itself, or DoModal would not return.
            stayed = !d.IsEnded();
            hint = dlg.GetHintText();
            outlined = dlg.GetFrameCtrlId(1);
            d.Item<ui::Edit>(IDC_MAP_NAME)->GetSel(selStart, selEnd);
            d.EndDialog(ui::IDCANCEL);
        });
        CMapSettingDlg dlg;
        // Add is the mode in which the id field can be edited, which the id rows need.
        dlg.SetAccessMode(kAccessAdd);
        dlg.SetMap({12, "Harbour", ".\\Map\\harbour.bmp", 120, 125, 30, 20});
        dlg.SetIdsInUse(used);
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL) << c.what;
        EXPECT_TRUE(stayed) << c.what;
        EXPECT_EQ(hint, c.hint) << c.what;
        EXPECT_EQ(outlined, c.outlined) << c.what;
        if (c.control == IDC_MAP_NAME && std::string(c.text) == "two words") {
            // In "two words" the characters 0 to 2 are letters and the blank has index 3, so the
            // selection runs from 3 to 4.
            EXPECT_EQ(selStart, 3) << "the first bad character is selected";
            EXPECT_EQ(selEnd, 4);
        }
    }
    // 9 follows the 0 that ends the ids in use: it is free.
    router.On(IDD_MAP_SETTING, [](ui::Dialog& d) {
        ASSERT_TRUE(ui::test::Type(d, IDC_MAP_ID, "9"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    CMapSettingDlg free;
    free.SetAccessMode(kAccessAdd);
    free.SetMap({12, "Harbour", ".\\Map\\harbour.bmp", 120, 125, 30, 20});
    free.SetIdsInUse(used);
    EXPECT_EQ(free.DoModal(), ui::IDOK);
    EXPECT_EQ(free.GetMap().id, 9u);
}

TEST_F(MapSetting, BoundsBeyondTheRootMapAreWarnedOfAndKeptAsTyped)
{
    std::string warning;
    router.On(IDD_MAP_SETTING, [](ui::Dialog& d) {
        // The name uses all four punctuation marks that are allowed. The blanks around it must be
        // trimmed before the characters are checked, since a blank inside a name is refused.
        ASSERT_TRUE(ui::test::Type(d, IDC_MAP_NAME, " Far-East_2@x.y "));
        ASSERT_TRUE(ui::test::Type(d, IDC_MAP_FILE, "far.bmp"));
        // All four bounds lie outside the root map: west 90 is below 100, east 150.5 above 140,
        // north 60 above 50 and south 5 below 10.
        ASSERT_TRUE(ui::test::Type(d, IDC_MAP_WEST, "90"));
        ASSERT_TRUE(ui::test::Type(d, IDC_MAP_EAST, "150.5"));
        ASSERT_TRUE(ui::test::Type(d, IDC_MAP_NORTH, "60"));
        ASSERT_TRUE(ui::test::Type(d, IDC_MAP_SOUTH, "5"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    // The warning is a second modal dialog that opens while the click on OK is still being
    // handled, so its answer must be registered before DoModal.
    router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& m) {
        warning = m.GetDlgItemText(IDC_INFO_TEXT);
        m.EndDialog(ui::IDOK);
    });
    CMapSettingDlg dlg;
    dlg.SetAccessMode(kAccessAdd);
    ASSERT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(warning, "Boundary is over the default range.\nIt will be adjusted while saving configuration.");
    const MapDefinition& m = dlg.GetMap();
    EXPECT_EQ(m.id, 1u) << "a new dialog proposes id 1";
    EXPECT_EQ(m.name, "Far-East_2@x.y") << "trimmed";
    EXPECT_EQ(m.file, "far.bmp");
    EXPECT_FLOAT_EQ(m.west, 90.0f);
    EXPECT_FLOAT_EQ(m.east, 150.5f);
    EXPECT_FLOAT_EQ(m.north, 60.0f);
    EXPECT_FLOAT_EQ(m.south, 5.0f);
}

TEST_F(MapSetting, TheModesDecideWhatMayBeChanged)
{
    // Show allows nothing but closing the dialog, Modify accepts changes but keeps the id fixed,
    // and Add also opens the id field and its spin control.
    struct Case {
        std::uint8_t mode;
        bool ok;
        bool idEditable;
        bool spin;
    } cases[] = {
        {kAccessShow, false, false, false},
        {kAccessModify, true, false, false},
        {kAccessAdd, true, true, true},
    };
    for (const Case& c : cases) {
        bool ok = false, idEditable = false, spin = false;
        int spinLower = 0, spinUpper = 0;
        std::string west;
        // The controls exist only while the dialog is open, so the handler copies their state and
        // the comparisons follow after DoModal.
        router.On(IDD_MAP_SETTING, [&](ui::Dialog& d) {
            d.Item<ui::SpinControl>(IDC_MAP_ID_SPIN)->GetRange(spinLower, spinUpper);
            ok = d.GetDlgItem(ui::IDOK)->IsEnabled();
            idEditable = !d.Item<ui::Edit>(IDC_MAP_ID)->IsReadOnly();
            spin = d.GetDlgItem(IDC_MAP_ID_SPIN)->IsEnabled();
            west = d.GetDlgItemText(IDC_MAP_WEST);
            ASSERT_TRUE(ui::test::Click(d, ui::IDCANCEL));
        });
        // A new dialog starts from the root map's bounds.
        CMapSettingDlg dlg;
        dlg.SetAccessMode(c.mode);
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
        EXPECT_EQ(ok, c.ok) << int(c.mode);
        EXPECT_EQ(idEditable, c.idEditable) << int(c.mode);
        EXPECT_EQ(spin, c.spin) << int(c.mode);
        EXPECT_EQ(spinLower, 1) << "the spin steps within the id's range";
        EXPECT_EQ(spinUpper, 99999);
        // Compared as a number, so that the count of decimals shown in the field does not matter;
        // 100 is the west bound of Region from SetUp.
        EXPECT_EQ(std::stod(west), 100.0) << int(c.mode);
    }
    // The root map (id 0) is modified with its id.
    router.On(IDD_MAP_SETTING, [](ui::Dialog& d) { ASSERT_TRUE(ui::test::Click(d, ui::IDOK)); });
    CMapSettingDlg root;
    root.SetAccessMode(kAccessModify);
    // An id of 0 typed in Add mode is refused as out of range, yet here it must be accepted,
    // because it marks the root map and was not typed.
    root.SetMap({0, "Region", "world.bmp", 100, 140, 50, 10});
    EXPECT_EQ(root.DoModal(), ui::IDOK);
    EXPECT_EQ(root.GetMap().id, 0u);
}

TEST_F(MapSetting, ThePreviewShowsThePictureOfTheFileField)
{
    const std::string picture = test::SourcePath("data/Map/Europe.bmp");
    const std::string notAPicture = dir.File("notes.bmp");
    test::WriteFile(notAPicture, "this is text, not a picture");
    std::vector<bool> shown;
    std::vector<ui::FileDialogRequest> asked;
    // Stands in for the user choosing a file: it keeps the request for the checks below and
    // returns the picture's path.
    ui::SetFileDialogAnswerer([&](const ui::FileDialogRequest& r) -> std::optional<std::string> {
        asked.push_back(r);
        return picture;
    });
    router.On(IDD_MAP_SETTING, [&](ui::Dialog& d) {
        auto* preview = d.Item<ui::PictureControl>(IDC_MAP_PREVIEW);
        shown.push_back(!preview->GetImage().IsNull());
        ASSERT_TRUE(ui::test::Type(d, IDC_MAP_FILE, notAPicture));
        // The text is typed by the test, so the field's loss of focus is sent by hand; after it
        // the preview must follow the new name.
        d.SendCommand(IDC_MAP_FILE, ui::EN_KILLFOCUS);
        shown.push_back(!preview->GetImage().IsNull());
        ASSERT_TRUE(ui::test::Click(d, IDC_BROWSE));
        shown.push_back(!preview->GetImage().IsNull());
        EXPECT_EQ(d.GetDlgItemText(IDC_MAP_FILE), picture);
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("map-setting.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    CMapSettingDlg dlg;
    dlg.SetAccessMode(kAccessModify);
    dlg.SetMap({1, "Europe", picture, 100, 120, 45, 30});
    dlg.DoModal();
    // The answerer refers to local variables of this test and must not outlive them.
    ui::SetFileDialogAnswerer(nullptr);
    // The three states are: on opening with the map's own picture, after naming the text file, and
    // after Browse has brought the picture back.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(systemBoxes.empty()) << "a file that is no picture is not reported";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].defaultExtension, "jpg");
    // The file dialog starts from what the field holds at that moment, not from the file the map
    // was opened with.
    EXPECT_EQ(asked[0].fileName, notAPicture);
    // The filter is a list of description and pattern pairs split by bars and closed by two bars;
    // this checks its last pairs and the ending.
    EXPECT_NE(asked[0].filter.find("EMF Files (*.emf)|*.emf|All Files (*.*)|*.*||"), std::string::npos);
}

// Needs no map data, so it makes its own host and router instead of using the MapSetting fixture.
TEST(IndexDlg, ShowsTheCallersCaptionAndText)
{
    test::BaseHostFixture host;
    ModalRouter router;
    std::string caption, text;
    bool readOnly = false;
    router.OnOpen(IDD_INDEX, [&](ui::Dialog& d) {
        // Copied out while the dialog is open; the click on Cancel ends it.
        caption = d.GetText();
        text = d.GetDlgItemText(IDC_INDEX_TEXT);
        readOnly = d.Item<ui::Edit>(IDC_INDEX_TEXT)->IsReadOnly();
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("index-viewer.png"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDCANCEL));
    });
    CIndexDlg dlg;
    dlg.SetContent("ADSL Current Performance Index", "ES: errored seconds\nSES: severely errored seconds");
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(caption, "ADSL Current Performance Index");
    EXPECT_EQ(text, "ES: errored seconds\nSES: severely errored seconds");
    EXPECT_TRUE(readOnly);
}

} // namespace
} // namespace ovram
