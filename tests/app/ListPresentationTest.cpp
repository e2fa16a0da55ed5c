// Lists of the window bases: the column language, column flags and widths,
// sorting by header clicks for every kind of column, and the comparison
// reached through the list's own window.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kit/KDialog.h"
#include "kit/ListColumns.h"
#include "kit/ListRecords.h"
#include "platform/Resources.h"
#include "res/ids/Strings.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"

namespace ovram {
namespace {

using test::BaseHostFixture;
using ui::Dialog;
using ui::IDOK;

// Most tests here open a real modal dialog from the template below: the router's handler runs
// while the dialog is open, drives the list, copies what it sees into locals and ends the dialog,
// and most checks follow once DoModal has returned. PortsDlg binds its columns to records, while
// OrderedDlg writes plain cells and so sorts through CompareItems; both count the calls to that
// method, which tells the two ways of sorting apart. The templates must be parsed before a dialog
// opens, which the fixture's SetUp does.
constexpr int kIdd = 9760;
constexpr int kList = 9761;
constexpr int kColumnsString = 9762;

// The numbers repeat the three constants above as literals, so both must change together. The
// string's four items line up with the four record columns PortsDlg binds.
constexpr const char* kTemplates = R"(
DIALOG 9760 300 150 "Ports"
  LIST 9761 "" 7 7 286 110
  BUTTON 1 "OK" 243 130 50 14 DEFAULT
END
STRING 9762 "<Name|>Rate|<Address|^State"
)";

TEST(ListColumnLanguage, ItemsGiveTitlesAndFlags)
{
    struct Case {
        const char* spec;
        std::vector<ColumnSpec> columns;
    };
    // The flags add up from the prefix and two alignments. Left, right and centre are 1, 2 and 3;
    // the first alignment sign fills the lowest hex digit and the second the next one, while a
    // single sign fills both and none means left. "#" adds 0x40, "@" 0x100 and "`" 0x400. So "#^<"
    // gives 0x40 + 0x10 + 0x3 = 0x53, and "^>" gives 0x23.
    const Case cases[] = {
        {">No.|#^<Backup Files|^>File Sizes (bytes)",
         {{"No.", 0x22}, {"Backup Files", 0x53}, {"File Sizes (bytes)", 0x23}}},
        {"#<Item|#<Data|@Hidden", {{"Item", 0x51}, {"Data", 0x51}, {"Hidden", 0x111}}},
        {"`Code|^Mid", {{"Code", 0x411}, {"Mid", 0x33}}},
        {"A||B|", {{"A", 0x11}, {"B", 0x11}}},      // empty items make no column
        {"#>", {{"", 0x62}}},                        // a prefix and alignments only
        {"@#Twice", {{"#Twice", 0x111}}},            // one prefix is read
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(ParseListColumns(c.spec), c.columns);
    }
    // A column text is read up to its 255th character.
    const std::string longSpec = std::string(250, 'x') + "|abcdefgh";
    // The 250 x's and the separator use up 251 characters, which leaves four of the second title
    // within the 255.
    const auto columns = ParseListColumns(longSpec);
    // Stops the test here if the count is wrong, since the next check indexes the second column.
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[1].title, "abcd");
}

struct PortRecord {
    char name[16] = {};
    std::uint32_t rate = 0;
    std::uint8_t ip[4] = {};
    int state = 0;
};

PortRecord Port(const char* name, std::uint32_t rate, std::uint8_t a, std::uint8_t d, int state)
{
    PortRecord p;
    // Copies at most 15 characters; the zero-filled array keeps its last byte as the terminator.
    std::strncpy(p.name, name, sizeof p.name - 1);
    p.rate = rate;
    // Only the outer two bytes are set and the middle ones stay 0, so 192 and 1 make 192.0.0.1.
    p.ip[0] = a;
    p.ip[3] = d;
    return p.state = state, p;
}

const char* StateName(int state) { return state == 1 ? "up" : state == 2 ? "down" : "testing"; }

// A dialog whose list shows records; sorting needs no code of its own.
class PortsDlg : public CKDialog {
public:
    PortsDlg() : CKDialog(kIdd)
    {
        rows = {Port("ne-2", 100, 192, 1, 3), Port("NE-10", 9, 10, 10, 1), Port("ne-1", 10, 10, 9, 2)};
    }
    std::vector<PortRecord> rows;
    int comparisons = 0;

    int CompareItems(std::intptr_t a, std::intptr_t b, unsigned key) override
    {
        // Counts calls only, and leaves the result to the base class. A test expects this to stay
        // 0 for bound columns.
        ++comparisons;
        return CKDialog::CompareItems(a, b, key);
    }

protected:
    bool OnInitDialog() override
    {
        if (!CKDialog::OnInitDialog())
            return false;
        // The columns are bound before the list is filled, because the fill below takes its cells
        // from this binding. The column order here must match the string's.
        BindListColumns(kList, kColumnsString,
                        RecordColumns(rows, {Column(&PortRecord::name), Column(&PortRecord::rate),
                                             AddressColumn(&PortRecord::ip), Column(&PortRecord::state, StateName)}));
        FillBoundList(kList);
        return true;
    }
};

// Reads one column from top to bottom as the list shows it now, so it must be called while the
// dialog is still open. A column the row lacks throws through at().
std::vector<std::string> ColumnTexts(Dialog& d, int column)
{
    std::vector<std::string> out;
    for (const auto& row : ui::test::ListCells(d, kList))
        out.push_back(row.at(static_cast<std::size_t>(column)));
    return out;
}

class ListPresentationTest : public ::testing::Test {
protected:
    void SetUp() override { test::ParseTemplates(kTemplates); }
    BaseHostFixture host;
    test::ModalRouter router;
};

TEST_F(ListPresentationTest, HeaderClicksSortEachKindOfColumnByItsValue)
{
    struct Case {
        int column;
        std::vector<std::string> ascending;
    };
    const Case cases[] = {
        {0, {"ne-1", "NE-10", "ne-2"}},                    // texts without regard to case
        {1, {"9", "10", "100"}},                           // numbers by value
        {2, {"10.0.0.9", "10.0.0.10", "192.0.0.1"}},       // addresses by their bytes
        {3, {"up", "down", "testing"}},                    // a state by its number, not its name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // A new dialog for each column keeps the sort column and direction of one case from
        // reaching the next.
        PortsDlg dlg;
        std::vector<std::string> first, second;
        int arrow = -1, arrowDown = -1;
        router.On(kIdd, [&](Dialog& d) {
            auto* list = d.Item<ui::ListView>(kList);
            // Makes some other column the current one, so that the first click below moves to a
            // new column and keeps the upward direction. Were the clicked column already current,
            // the first click would reverse it, as the next test shows for column 0.
            dlg.SetSortColumn(static_cast<std::uint8_t>(c.column == 0 ? 1 : 0));
            ui::test::ClickHeader(*list, c.column);
            first = ColumnTexts(d, c.column);
            arrow = list->GetColumnImage(c.column);
            ui::test::ClickHeader(*list, c.column);
            second = ColumnTexts(d, c.column);
            arrowDown = list->GetColumnImage(c.column);
            d.EndDialog(IDOK);
        });
        dlg.DoModal();
        EXPECT_EQ(first, c.ascending);
        // An exact mirror image is a fair demand because no column holds two equal values.
        EXPECT_EQ(second, std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend()));
        EXPECT_EQ(arrow, kImageSortUp);
        EXPECT_EQ(arrowDown, kImageSortDown);
        EXPECT_EQ(dlg.comparisons, 0) << "bound columns compare the records";
    }
}

TEST_F(ListPresentationTest, AClickOnAnotherColumnKeepsTheStoredDirection)
{
    PortsDlg dlg;
    std::vector<std::uint8_t> directions;
    std::vector<std::string> rates;
    std::vector<int> arrows;
    router.On(kIdd, [&](Dialog& d) {
        auto* list = d.Item<ui::ListView>(kList);
        // The list opens sorted upwards by column 0, so this first click already reverses it and
        // gives 2 (downwards); the second gives 1.
        ui::test::ClickHeader(*list, 0);
        directions.push_back(dlg.GetSortDirection());
        ui::test::ClickHeader(*list, 0);
        directions.push_back(dlg.GetSortDirection());
        // A third click sets the direction back to 2. The click on column 1 then has to keep a
        // downward order, which a reset to upwards would not pass.
        ui::test::ClickHeader(*list, 0);
        ui::test::ClickHeader(*list, 1);
        directions.push_back(dlg.GetSortDirection());
        rates = ColumnTexts(d, 1);
        for (int c = 0; c < 4; ++c)
            arrows.push_back(list->GetColumnImage(c));
        test::Pump();
        ui::test::SaveWindowPng(d, test::PicturePath("list-sorted.png"));
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(directions, (std::vector<std::uint8_t>{2, 1, 2}));
    EXPECT_EQ(rates, (std::vector<std::string>{"100", "10", "9"}));
    EXPECT_EQ(arrows, (std::vector<int>{-1, kImageSortDown, -1, -1})) << "one arrow, on the sorted column";
}

// The comparison of a list is its own window's, whichever dialog is in front.
class OrderedDlg : public CKDialog {
public:
    explicit OrderedDlg(bool reverse) : CKDialog(kIdd), reverse_(reverse) {}
    int comparisons = 0;
    int CompareItems(std::intptr_t a, std::intptr_t b, unsigned key) override
    {
        ++comparisons;
        const int order = CKDialog::CompareItems(a, b, key);
        // Turning the sign round makes this dialog's order the opposite of the base's, so the
        // resulting rows reveal whose comparison was used.
        return reverse_ ? -order : order;
    }

protected:
    bool OnInitDialog() override
    {
        if (!CKDialog::OnInitDialog())
            return false;
        SetListColumns("Name|Rate", kList);
        auto* list = Item<ui::ListView>(kList);
        for (int i = 0; i < 4; ++i) {
            list->InsertItem(i, "row " + std::to_string(i));
            // Item data equals the starting row, so for these rows the order by text and the order
            // by item data agree.
            list->SetItemData(i, i);
        }
        return true;
    }

private:
    bool reverse_;
};

TEST_F(ListPresentationTest, SortingAsksTheListsOwnerNotTheDialogInFront)
{
    OrderedDlg owner(true);
    OrderedDlg front(false);
    std::vector<std::string> order;
    bool frontWasActive = false;
    // Both dialogs share one template number. The handler for the second is therefore registered
    // only once the first is open, just before the second DoModal.
    router.On(kIdd, [&](Dialog&) {
        owner.comparisons = 0;
        router.On(kIdd, [&](Dialog& d) {
            front.comparisons = 0;
            // Confirms the premise of the test: the sort below runs while the other dialog is the
            // active one.
            frontWasActive = CKDialog::GetActiveDialog() == &front;
            owner.SortList(0, 1, kList);
            d.EndDialog(IDOK);
        });
        front.DoModal();
        // Read after the front dialog has closed but before the owner ends, while its list still
        // exists.
        order = ColumnTexts(owner, 0);
        owner.EndDialog(IDOK);
    });
    owner.DoModal();
    EXPECT_TRUE(frontWasActive);
    EXPECT_GT(owner.comparisons, 0);
    EXPECT_EQ(front.comparisons, 0);
    // An upward sort with the owner's reversed comparison puts row 3 on top; the front dialog's
    // would have left row 0 there.
    EXPECT_EQ(order, (std::vector<std::string>{"row 3", "row 2", "row 1", "row 0"}));
}

TEST_F(ListPresentationTest, StretchColumnsShareTheSpareWidthAndHiddenColumnsStayShut)
{
    OrderedDlg dlg(false);
    int spareShare[2] = {};
    int hiddenWidth = -1, fixedAfterDrag = -1, fixedWidth = -1, lastWidthSum = -1, client = -1;
    router.On(kIdd, [&](Dialog& d) {
        auto* list = d.Item<ui::ListView>(kList);
        // Replaces the two columns made at opening: A and B stretch, the second column gets a
        // fixed width below, and the last is hidden.
        dlg.SetListColumns("#A|Fixed|#B|@Key", kList);
        dlg.SetColumnFixedWidth(1, 1, kList);
        list->SetColumnWidth(1, 50);
        dlg.AutoSizeColumns(kList);
        client = list->GetClientWidth();
        const int baseA = list->TextExtent("A").cx + 12;
        const int baseB = list->TextExtent("B").cx + 12;
        // What remains after both base widths and the fixed 50; the hidden column takes nothing.
        const int spare = client - (baseA + baseB + 50);
        spareShare[0] = list->GetColumnWidth(0) - baseA;
        spareShare[1] = list->GetColumnWidth(2) - baseB;
        EXPECT_EQ(spareShare[0], spare / 2);
        // The last stretch column also takes the odd pixel: a spare of 101 is shared as 50 and 51.
        // Halving both would leave a gap of one pixel.
        EXPECT_EQ(spareShare[1], spare - spare / 2);
        hiddenWidth = list->GetColumnWidth(3);
        ui::test::DragColumnWidth(*list, 3, 80);
        ui::test::DragColumnWidth(*list, 1, 90);
        // Despite its name this holds the width of column 3, the hidden one, after the drag; the
        // fixed column is read on the next line.
        fixedAfterDrag = list->GetColumnWidth(3);
        fixedWidth = list->GetColumnWidth(1);
        lastWidthSum = list->GetColumnWidth(0) + list->GetColumnWidth(1) + list->GetColumnWidth(2);
        // Only the value 1 sets a flag.
        dlg.SetColumnHidden(3, 2, kList);
        // Column 3 started out hidden through its "@", so 0 here means that passing 2 cleared the
        // flag rather than leaving it alone. This comes last because the widths above rely on the
        // column being hidden.
        EXPECT_EQ(dlg.IsColumnHidden(3, kList), 0);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(hiddenWidth, 0);
    EXPECT_EQ(fixedAfterDrag, 0) << "a hidden column cannot be widened";
    EXPECT_EQ(fixedWidth, 50) << "nor a fixed one";
    EXPECT_EQ(lastWidthSum, client);
}

// A column is never narrower than its header needs for its whole title, the
// sort arrow included: a title cut mid-word names nothing. A width the
// dialog fixes stays, and the header then shows the title in a tip.
TEST_F(ListPresentationTest, ColumnsShowTheirWholeTitlesWithTheSortArrowBesideThem)
{
    OrderedDlg dlg(false);
    router.On(kIdd, [&](Dialog& d) {
        auto* list = d.Item<ui::ListView>(kList);
        dlg.SetListColumns(">No.|<Configured Service Type|#^<Run-Time Service Type|Fixed Service Type", kList);
        dlg.SetColumnFixedWidth(3, 1, kList);
        // Deliberately narrower than the title, so that the fixed column is the one that needs a
        // tip.
        list->SetColumnWidth(3, 40);
        const auto wholeTitles = [&](const char* when) {
            SCOPED_TRACE(when);
            // Covers the three columns without a fixed width; their titles must fit, so their tips
            // must be empty.
            for (int c = 0; c < 3; ++c) {
                EXPECT_GE(list->GetColumnWidth(c), list->GetColumnTitleWidth(c)) << list->GetColumnTitle(c);
                EXPECT_EQ(list->GetColumnHeaderTip(c), "") << list->GetColumnTitle(c);
            }
            EXPECT_EQ(list->GetColumnWidth(3), 40) << "a fixed width stays";
            EXPECT_EQ(list->GetColumnHeaderTip(3), "Fixed Service Type");
        };
        wholeTitles("as the columns were made");
        dlg.AutoSizeColumns(kList);
        wholeTitles("sized to their texts");
        for (int c = 0; c < 3; ++c) {
            ui::test::ClickHeader(*list, c);
            // A column without an arrow reports -1. Requiring the arrow first means the width
            // check below really includes the room it takes.
            ASSERT_GE(list->GetColumnImage(c), 0) << "the arrow on the sorted column";
            wholeTitles(("sorted by column " + std::to_string(c)).c_str());
        }
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
}

TEST_F(ListPresentationTest, FindItemMatchesWholeCellsOrPrefixesAndStopsAtAnEmptyCell)
{
    OrderedDlg dlg(false);
    std::vector<int> found;
    router.OnOpen(kIdd, [&](Dialog& d) {
        auto* list = d.Item<ui::ListView>(kList);
        // Clears the rows made at opening, so the new ones are numbered from 0 and carry item data
        // 500 to 504.
        list->DeleteAllItems();
        for (const char* text : {"100", "10", "Alpha", "", "1000"}) {
            const int row = list->InsertItem(list->GetItemCount(), text);
            list->SetItemData(row, 500 + row);
        }
        // In order: a prefix match stops at "100" (row 0), while a whole match goes on to "10"
        // (row 1). "alpha" finds "Alpha" until the last argument asks for case. "1000" is not
        // reached, because the empty cell in row 3 ends the search. Column -1 looks at item data,
        // so "502" is row 2. An empty text with start 1 gives row 2, and column 7 does not exist.
        found = {dlg.FindItem(0, "10", kList, -1, 1),     dlg.FindItem(0, "10", kList),
                 dlg.FindItem(0, "alpha", kList),          dlg.FindItem(0, "alpha", kList, -1, 0, 1),
                 dlg.FindItem(0, "1000", kList),           dlg.FindItem(-1, "502", kList),
                 dlg.FindItem(0, "", kList, 1),            dlg.FindItem(7, "10", kList)};
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(found, (std::vector<int>{0, 1, 2, -1, -1, 2, 2, -1}));
}

// A row command finds its record through the row's item data, whatever
// order the list shows; without a selection it asks for one.
TEST_F(ListPresentationTest, TheSelectedRowGivesItsRecordsIndexOrAsksForARow)
{
    struct Case {
        const char* what;
        int selectRow; // -1: none
        // The record count handed to the call, not the real size of the store. With 2, the index 2
        // held by the first row is out of range, which stands for a record that has gone.
        std::size_t storeSize;
        bool found;
        std::size_t index;
        bool asked;
    };
    // Sorted by name the rows show records 2 (ne-1), 1 (NE-10) and 0 (ne-2).
    const Case cases[] = {
        {"no row selected", -1, 3, false, 0, true},
        {"the first row holds the last record", 0, 3, true, 2, false},
        {"the last row holds the first record", 2, 3, true, 0, false},
        {"a row whose record is gone", 0, 2, false, 0, false},
    };
    const std::string askText = ui::LoadString(IDS_ERR_SELECT_ONE);
    // An empty text would equal an empty hint, and the check for the request could then pass with
    // nothing shown.
    ASSERT_FALSE(askText.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortsDlg dlg;
        std::optional<CKDialog::StoredRow> got;
        std::string hint;
        router.On(kIdd, [&](Dialog& d) {
            if (c.selectRow >= 0)
                d.Item<ui::ListView>(kList)->SelectItem(c.selectRow);
            got = dlg.SelectedStoredRow(c.storeSize, kList);
            hint = dlg.GetHintText();
            d.EndDialog(IDOK);
        });
        dlg.DoModal();
        // Must stop the case on a mismatch, because the lines below read through the optional.
        ASSERT_EQ(got.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(got->row, c.selectRow);
            EXPECT_EQ(got->index, c.index);
        }
        // Only a missing selection asks for a row; a row whose record is gone returns nothing and
        // leaves the hint empty.
        EXPECT_EQ(hint, c.asked ? askText : std::string()) << "the hint line";
    }
}

} // namespace
} // namespace ovram
