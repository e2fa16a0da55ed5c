// Colours of drawn list rows: the eight row-colour modes and the shading,
// computed and as a list on screen shows them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/SkinRender.h"
#include "kit/KDialog.h"
#include "kit/RowColors.h"
#include "platform/Messages.h"
#include "res/ids/Dialogs.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"

namespace ovram {
namespace {

using test::BaseHostFixture;
using ui::Color;
using ui::Dialog;
using ui::IDOK;

// White and green are also what a list cycles through when no colours are set: the first on-screen
// case sets none and expects rows 0 to 5 to alternate between them.
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kGreen = ui::Rgb(128, 255, 128);
constexpr Color kA = ui::Rgb(255, 200, 200);
constexpr Color kB = ui::Rgb(200, 255, 200);
constexpr Color kC = ui::Rgb(200, 200, 255);

// Builds a table whose unused entries are blank, since a default-made RowColorTable already has
// entries that take part in the cycle. The caller must pass no more entries than the table's array
// holds; nothing here checks it.
RowColorTable Table(std::uint8_t mode, std::vector<RowColorEntry> entries)
{
    RowColorTable t;
    t.mode = mode;
    t.count = static_cast<std::uint8_t>(entries.size());
    t.entries.fill(RowColorEntry{});
    for (std::size_t i = 0; i < entries.size(); ++i)
        t.entries[i] = entries[i];
    return t;
}

TEST(RowColorModes, EachModeChoosesItsEntry)
{
    struct Case {
        const char* what;
        RowColorTable table;
        RowFacts facts;
        // The position of the chosen entry in the table, or -1 when no entry applies and the row
        // keeps its plain colours.
        int entry;
    };
    // Three address parts are set, so this index stands at the third level, and the by-level case
    // expects entry 3.
    const EntityIndex slot = EntityAddressToIndexByValue(MakeEntityAddress(1, 1, 3, 0, 0));
    // In a cycle each entry's key is the number of rows it covers. Keys 2 and 1 make a cycle of 3:
    // row 2 lies past the first two rows and takes entry 1, while row 3 wraps to the start and
    // takes entry 0. Keys that add up to 0 leave no cycle to divide by, hence -1. Groups go by
    // position and wrap at the count: group 4 of 3 entries gives 4 - 3 = entry 1. An unknown mode
    // such as 9 falls back to the cycle.
    const Case cases[] = {
        {"off", Table(0, {{1, 0, kA}}), {}, -1},
        {"cycle, second row", RowColorTable{}, {.row = 1}, 1},
        {"cycle of 2 and 1, third row", Table(1, {{2, 0, kA}, {1, 0, kB}}), {.row = 2}, 1},
        {"cycle of 2 and 1, fourth row", Table(1, {{2, 0, kA}, {1, 0, kB}}), {.row = 3}, 0},
        {"cycle without keys", Table(1, {{0, 0, kA}}), {.row = 3}, -1},
        {"by image", Table(2, {{4, 0, kA}, {9, 0, kB}}), {.image = 9}, 1},
        {"by image, none matches", Table(2, {{4, 0, kA}}), {.image = 5}, -1},
        {"by level: a slot", Table(3, {{0, 0, 0}, {0, 0, kA}, {0, 0, kB}, {0, 0, kC}}), {.itemData = slot}, 3},
        {"groups", Table(4, {{0, 0, kA}, {0, 0, kB}, {0, 0, kC}}), {.group = 4}, 1},
        {"by item data", Table(5, {{3, 0, kA}, {5, 0, kB}}), {.itemData = 5}, 1},
        {"by column", Table(6, {{0, 0, kA}, {2, 0, kB}}), {.column = 2}, 1},
        {"by state: selected", Table(7, {{ui::CDIS_SELECTED, 0, kA}}), {.state = ui::CDIS_SELECTED}, 0},
        {"by state: not selected", Table(7, {{ui::CDIS_SELECTED, 0, kA}}), {.state = 0}, -1},
        {"unknown mode cycles", Table(9, {{1, 0, kA}, {1, 0, kB}}), {.row = 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseRowColorEntry(c.table, c.facts), c.entry);
    }
}

TEST(RowShading, RowsFadeTowardWhiteAndWhiteTextIsNotShaded)
{
    const ShadeSettings shade; // style 1, background, 32 columns
    // The arguments after the settings are the column, the number of visible columns, the text
    // colour and the background, so these are columns 0 and 2 of three.
    const CellColors first = ShadeCell(shade, 0, 3, 0, kGreen);
    const CellColors last = ShadeCell(shade, 2, 3, 0, kGreen);
    EXPECT_EQ(first.left, kGreen);
    EXPECT_NE(first.right, kGreen);
    EXPECT_EQ(ShadeCell(shade, 1, 3, 0, kGreen).left, first.right) << "each column ends where the next begins";
    EXPECT_EQ(last.right, kWhite) << "the last visible column ends in white";
    // White text would vanish in a background that fades to white, so the cell stays green from
    // edge to edge.
    const CellColors whiteText = ShadeCell(shade, 1, 3, kWhite, kGreen);
    EXPECT_EQ(whiteText.left, kGreen);
    EXPECT_EQ(whiteText.right, kGreen);
    // With this style a cell has one colour across its width; which shade it is isn't checked
    // here.
    const CellColors flat = ShadeCell(ShadeSettings{0xA1, 0, 32}, 1, 3, 0, kGreen);
    EXPECT_EQ(flat.left, flat.right);
    // Here the text is shaded and the background is not. Column 1 of three mixes green and black
    // in equal parts, and column 2 reaches black.
    const CellColors text = ShadeCell(ShadeSettings{0x41, 0, 32}, 1, 3, kGreen, kWhite);
    EXPECT_EQ(text.text, BlendColors(kGreen, 1, 0, 1)) << "text darkens one step per column";
    EXPECT_EQ(ShadeCell(ShadeSettings{0x41, 0, 32}, 2, 3, kGreen, kWhite).text, Color{0}) << "the last column black";
}

// A text lost in its background (a configured colour as dark as the text)
// is drawn in black or white, whichever stands out; a text that reads,
// dimmed or not, keeps its colour.
TEST(RowText, ATextLostInItsBackgroundIsDrawnInBlackOrWhite)
{
    constexpr Color kBlack = 0;
    constexpr Color kGrey = 0x808080;
    constexpr Color kSilver = 0xC0C0C0;
    constexpr Color kNavy = ui::Rgb(0, 0, 128);
    // Each cell lists its text colour, then the left and right ends of its background. A fade
    // loses the text only if neither end makes it stand out: black stays black when the right end
    // is white, but turns white when that end is merely 0x404040. By the WCAG ratio that pair has
    // a contrast of about 2.0 and the kept grey on silver about 2.2, so a small change of the
    // limit breaks one of the two rows.
    const struct {
        const char* what;
        CellColors cell;
        Color drawn;
    } cases[] = {
        {"black on black", {kBlack, kBlack, kBlack}, kWhite},
        {"black on navy", {kBlack, kNavy, kNavy}, kWhite},
        {"white on white", {kWhite, kWhite, kWhite}, kBlack},
        {"black on a fade from black to dark grey", {kBlack, kBlack, 0x404040}, kWhite},
        {"black on a fade from black to white", {kBlack, kBlack, kWhite}, kBlack},
        {"black on white", {kBlack, kWhite, kWhite}, kBlack},
        {"a disabled row: grey on white", {kGrey, kWhite, kWhite}, kGrey},
        {"a foreign row: grey on silver", {kGrey, kSilver, kSilver}, kGrey},
        {"white on navy", {kWhite, kNavy, kNavy}, kWhite},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadableText(c.cell), c.drawn) << c.what;
    // The ends of the contrast scale: (1 + 0.05) / (0 + 0.05) = 21 for black and white, and 1 for
    // two equal colours.
    EXPECT_DOUBLE_EQ(ColorContrast(kBlack, kWhite), 21.0);
    EXPECT_DOUBLE_EQ(ColorContrast(kNavy, kNavy), 1.0);
}

// The numbers must agree with the code: 9770 with the RowsDlg constructor, 1150 with IDC_LIST and
// 1 with IDOK.
constexpr const char* kTemplates = R"(
DIALOG 9770 260 130 "Rows"
  LIST 1150 "" 7 7 246 100
  BUTTON 1 "OK" 203 112 50 14 DEFAULT
END
)";

// A dialog with a list of three columns and one row per element of data. Set data and checkBoxes
// before DoModal, because OnInitDialog reads them once. Sorting is off since the expected colours
// go by row number.
class RowsDlg : public CKDialog {
public:
    RowsDlg() : CKDialog(9770) { SetSortDisabled(1); }
    // Three runs of equal values: rows 0-1, 2-4 and 5. The last run repeats the value 5 yet counts
    // as a group of its own, so grouping goes by neighbours and not by value.
    std::vector<std::intptr_t> data{5, 5, 7, 7, 7, 5};
    bool checkBoxes = false;

protected:
    bool OnInitDialog() override
    {
        if (!CKDialog::OnInitDialog())
            return false;
        SetListColumns("Port|#Name|State");
        if (checkBoxes)
            EnableCheckBoxes();
        auto* list = Item<ui::ListView>(IDC_LIST);
        for (std::size_t i = 0; i < data.size(); ++i) {
            const int row = list->InsertItem(static_cast<int>(i), "port " + std::to_string(i));
            list->SetItemText(row, 1, "x");
            list->SetItemData(row, data[i]);
        }
        return true;
    }
};

// Colours read from one picture of the list, kept after the dialog has closed.
struct Shot {
    std::vector<Color> rows;  // background of column 1 of each row
    Color firstColumnLeft = 0;
    Color lastColumnRight = 0;
    Color boxOfRow0 = 0;
    Color boxOfRow1 = 0;
    Color markOfSelected = 0;
};

// Shows the dialog and samples its list. The work happens in the router's handler, while DoModal
// is running, because the list exists only then. setUp comes after the selection is cleared and
// before the pump, so its changes are painted when the picture is taken.
Shot Draw(RowsDlg& dlg, const std::string& picture, const std::function<void(RowsDlg&)>& setUp)
{
    Shot out;
    test::ModalRouter router;
    router.On(dlg.GetTemplateId(), [&](Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        // Whatever the list selected when it took the focus is left out.
        d.GetDlgItem(IDOK)->SetFocus();
        // A state of 0 under the selected mask clears just that bit. A leftover selection would
        // change the by-state colours and the row that carries the mark.
        for (int r = 0; r < list->GetItemCount(); ++r)
            list->SetItemState(r, 0, ui::LVIS_SELECTED);
        setUp(dlg);
        test::Pump();
        const ui::Image shot = list->Grab();
        ui::test::SaveWindowPng(*list, test::PicturePath(picture));
        // Item rectangles start below the header and inside a one-pixel frame, so picture
        // positions add 1 to x and this offset to y.
        const int top = 1 + list->GetHeaderRect().Height();
        for (int r = 0; r < list->GetItemCount(); ++r) {
            const ui::Rect cell = list->GetItemRect(r, 1);
            // Near the right edge of column 1, clear of its short "x", so the pixel is background.
            out.rows.push_back(shot.Pixel(1 + cell.right - 4, top + cell.top + 3));
        }
        const ui::Rect c0 = list->GetItemRect(0, 0);
        const ui::Rect c2 = list->GetItemRect(0, 2);
        out.firstColumnLeft = shot.Pixel(1 + c0.left, top + c0.top + 3);
        out.lastColumnRight = shot.Pixel(1 + c2.right - 2, top + c2.top + 3);
        // The box pictures: the frame's left edge, and a pixel of the tick.
        const ui::Rect r1 = list->GetItemRect(1, 0);
        // Centres a 16-pixel box in the row: a row 20 high gives (20 - 16) / 2 = 2.
        const int boxTop = (c0.Height() - 16) / 2;
        out.boxOfRow0 = shot.Pixel(1 + c0.left + 4 + 2, top + c0.top + boxTop + 7);
        out.boxOfRow1 = shot.Pixel(1 + r1.left + 4 + 6, top + r1.top + boxTop + 8);
        // Column -1 asks for the whole row. With nothing selected row 0 stands in, and the value
        // read is then no mark.
        const ui::Rect row = list->GetItemRect(list->GetFirstSelected() < 0 ? 0 : list->GetFirstSelected(), -1);
        out.markOfSelected = shot.Pixel(1 + row.left, top + row.top + row.Height() / 2);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    return out;
}

class RowColorsOnScreen : public ::testing::Test {
protected:
    void SetUp() override { test::ParseTemplates(kTemplates); }
    BaseHostFixture host;
};

TEST_F(RowColorsOnScreen, ListsShowTheColoursTheirModeChose)
{
    struct Case {
        const char* picture;
        std::function<void(RowsDlg&)> setUp;
        std::vector<Color> rows;
    };
    // Rows that no entry matches are expected in white. With keys 2 and 1 rows 0-1 are white, row
    // 2 green, and row 3 starts the cycle again.
    const Case cases[] = {
        {"rows-cycle.png", [](RowsDlg&) {}, {kWhite, kGreen, kWhite, kGreen, kWhite, kGreen}},
        {"rows-cycle-2-1.png", [](RowsDlg& d) { d.SetRowColors({{2, 0, kWhite}, {1, 0, kGreen}}); },
         {kWhite, kWhite, kGreen, kWhite, kWhite, kGreen}},
        {"rows-groups.png",
         [](RowsDlg& d) {
             d.SetRowColorMode(kRowColorsGroups);
             d.SetRowColors({{0, 0, kA}, {0, 0, kB}, {0, 0, kC}});
         },
         {kA, kA, kB, kB, kB, kC}},
        {"rows-by-data.png",
         [](RowsDlg& d) {
             d.SetRowColorMode(kRowColorsByData);
             d.SetRowColors({{7, 0, kC}});
         },
         {kWhite, kWhite, kC, kC, kC, kWhite}},
        {"rows-by-state.png",
         [](RowsDlg& d) {
             d.SetRowColorMode(kRowColorsByState);
             d.SetRowColors({{ui::CDIS_SELECTED, 0, kA}});
             // Without the mark, the row's own colour is all that tells row 4 apart.
             d.SetDrawSelectionMark(0);
             d.Item<ui::ListView>(IDC_LIST)->SelectItem(4);
         },
         {kWhite, kWhite, kWhite, kWhite, kA, kWhite}},
        {"rows-off.png", [](RowsDlg& d) { d.SetRowColorMode(kRowColorsOff); },
         {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // A new dialog for each case, so that no mode or colour carries over.
        RowsDlg dlg;
        const Shot shot = Draw(dlg, c.picture, [&](RowsDlg& d) {
            d.SetShade(0, 0, 32); // solid cells: the mode's colours as they are
            c.setUp(d);
        });
        EXPECT_EQ(shot.rows, c.rows);
    }
}

// Keeps the default shading, unlike the cases above. Row 1 is checked and row 3 selected, which
// leaves row 0 to show an unchecked box and a fade that both starts and ends in white.
TEST_F(RowColorsOnScreen, ShadedRowsCheckBoxesAndTheSelectionMark)
{
    RowsDlg dlg;
    dlg.checkBoxes = true;
    const Shot shot = Draw(dlg, "rows-shaded.png", [](RowsDlg& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        list->SetCheck(1, true);
        list->SelectItem(3);
    });
    EXPECT_EQ(shot.firstColumnLeft, kWhite) << "row 0 starts in its own colour";
    EXPECT_EQ(shot.lastColumnRight, kWhite);
    EXPECT_EQ(shot.boxOfRow0, Color{0x808080}) << "an unchecked box";
    EXPECT_EQ(shot.boxOfRow1, Color{0x202020}) << "the tick of a checked box";
    EXPECT_EQ(shot.markOfSelected, Color{0x804040}) << "the mark around the selected row";
}

} // namespace
} // namespace ovram
