#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/ImageList.h"
#include "platform/Menu.h"
#include "platform/TestDriver.h"
#include "tests/support/TestSupport.h"

namespace ovram::ui {
namespace {

constexpr const char* kPanel = R"(
DIALOG 9400 260 160 "Panel"
  LIST 9401 "" 5 5 160 80 CHECKBOXES
  TAB 9402 "" 170 5 85 14
  EDIT 9403 "" 170 25 30 12 NUMBER
  SPIN 9404 "" 200 25 10 12 AUTOBUDDY SETBUDDYINT VERTICAL
  IPADDRESS 9405 "" 170 45 70 12
  EDIT 9406 "" 170 62 70 12 PASSWORD
  TREE 9407 "" 5 90 100 60
  DATETIME 9408 "" 170 80 70 12
  DATETIME 9409 "" 170 96 70 12 APPCANPARSE
  BUTTON 1 "OK" 200 140 50 14
END
)";

class Panel : public Dialog {
public:
    Panel() : Dialog(9400) {}
    std::vector<NotifyInfo> notes;
    std::vector<std::pair<int, int>> commands;
    std::vector<int> timerTicks;
    std::vector<std::uint32_t> messages;
    std::intptr_t refuse = 0;
    int killTimerAfter = -1;
    // What the owner does with a typed date (DTN_USERSTRING).
    std::function<void(NotifyInfo&)> readTypedDate;

    std::vector<NotifyInfo> Of(int code) const
    {
        std::vector<NotifyInfo> out;
        std::copy_if(notes.begin(), notes.end(), std::back_inserter(out), [code](const NotifyInfo& n) { return n.code == code; });
        return out;
    }

protected:
    bool OnNotify(NotifyInfo& info, std::intptr_t& result) override
    {
        if (info.code == NM_CUSTOMDRAW)
            return false;
        notes.push_back(info);
        if (info.code == UDN_DELTAPOS || info.code == HDN_ITEMCHANGING)
            result = refuse;
        if (info.code == DTN_USERSTRING && readTypedDate)
            readTypedDate(info);
        return true;
    }
    bool OnCommand(int id, int code) override
    {
        commands.emplace_back(id, code);
        return Dialog::OnCommand(id, code);
    }
    void OnTimer(int id) override
    {
        timerTicks.push_back(id);
        if (static_cast<int>(timerTicks.size()) == killTimerAfter)
            KillTimer(id);
    }
    std::intptr_t OnMessage(std::uint32_t msg, std::intptr_t w, std::intptr_t) override
    {
        messages.push_back(msg);
        return w;
    }
};

class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(Resources().Parse(kPanel));
    }
    void SetUp() override
    {
        ASSERT_TRUE(panel.Create());
        panel.Show(true);
        list = panel.Item<ListView>(9401);
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override
    {
        panel.DestroyWindow();
        SetPopupMenuAnswerer(nullptr);
        SetFileDialogAnswerer(nullptr);
    }

    // Rows (text, data) in list order.
    void Fill(const std::vector<std::pair<std::string, int>>& rows)
    {
        list->InsertColumn(0, "Name", ListView::kLeft, 80);
        list->InsertColumn(1, "Value", ListView::kRight, 60);
        for (const auto& [text, data] : rows) {
            const int i = list->InsertItem(list->GetItemCount(), text);
            list->SetItemText(i, 1, std::to_string(data));
            list->SetItemData(i, data);
        }
    }
    std::vector<std::string> Column0() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < list->GetItemCount(); ++i)
            out.push_back(list->GetItemText(i, 0));
        return out;
    }

    Panel panel;
    ListView* list = nullptr;
};

// A long list keeps its rows in blocks; rows taken from and put into any
// place, on top, at the end and in the middle, across the blocks' borders,
// must read back in the order a plain vector keeps, and be found by their
// data, also after a sort.
TEST_F(ControlsTest, LongListKeepsOrderThroughInsertsDeletesAndSorts)
{
    list->InsertColumn(0, "N", ListView::kLeft, 40);
    std::vector<int> model;
    auto insert = [&](int at, int data) {
        const int row = list->InsertItem(at, std::to_string(data));
        list->SetItemData(row, data);
        model.insert(model.begin() + row, data);
    };
    auto erase = [&](int at) {
        ASSERT_TRUE(list->DeleteItem(at));
        model.erase(model.begin() + at);
    };
    auto check = [&](const char* what) {
        ASSERT_EQ(list->GetItemCount(), static_cast<int>(model.size())) << what;
        for (int i = 0; i < list->GetItemCount(); ++i)
            ASSERT_EQ(list->GetItemText(i, 0), std::to_string(model[static_cast<size_t>(i)])) << what << " row " << i;
        for (int i = 0; i < list->GetItemCount(); i += 97)
            ASSERT_EQ(list->FindItemData(model[static_cast<size_t>(i)]), i) << what << " row " << i;
    };
    int next = 0;
    for (; next < 700; ++next)
        insert(0, next); // on top, past the first block's size
    for (; next < 1400; ++next)
        insert(list->GetItemCount(), next);
    check("filled on top and at the end");
    for (int k = 0; k < 600; ++k, ++next)
        insert((k * 7919) % list->GetItemCount(), next); // scattered, splitting blocks
    check("inserted in the middle");
    for (int k = 0; k < 1500; ++k)
        erase((k * 104729) % list->GetItemCount()); // emptying whole blocks
    check("deleted from everywhere");
    list->SortItems([](std::intptr_t a, std::intptr_t b) {
        const auto ka = (a * 31) % 1009, kb = (b * 31) % 1009;
        return ka < kb ? -1 : ka > kb ? 1 : 0;
    });
    std::stable_sort(model.begin(), model.end(), [](int a, int b) { return (a * 31) % 1009 < (b * 31) % 1009; });
    check("sorted");
    // The trap log's pattern: the oldest row replaced, wherever the sort put it, by a new one on top.
    for (int k = 0; k < 300; ++k, ++next) {
        const int oldest = *std::min_element(model.begin(), model.end());
        const int row = list->FindItemData(oldest);
        ASSERT_GE(row, 0);
        erase(row);
        insert(0, next);
    }
    check("oldest replaced on top");
    while (list->GetItemCount() > 0)
        erase(list->GetItemCount() / 2);
    check("emptied");
    insert(0, next);
    check("used again");
}

TEST_F(ControlsTest, ListKeepsTextsDataAndImagesPerCell)
{
    Fill({{"a", 10}, {"b", 20}});
    EXPECT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->GetItemText(1, 1), "20");
    EXPECT_EQ(list->GetItemText(5, 0), "") << "a row that does not exist reads empty";
    EXPECT_FALSE(list->SetItemText(0, 7, "x")) << "no such column";
    // A column inserted in front moves the cells with it.
    list->InsertColumn(0, "No.", ListView::kRight, 30);
    EXPECT_EQ(list->GetColumnTitle(1), "Name");
    EXPECT_EQ(list->GetItemText(1, 1), "b");
    EXPECT_EQ(list->GetItemText(1, 2), "20");
    EXPECT_EQ(list->GetColumnWidth(2), 60);
    list->DeleteColumn(0);
    EXPECT_EQ(list->GetItemText(0, 0), "a");
    EXPECT_EQ(list->GetColumnWidth(0), 80);
    list->SetItemImage(1, 1, 7);
    EXPECT_EQ(list->GetItemImage(1, 1), 7);
    EXPECT_EQ(list->GetItemImage(0, 1), -1);
    EXPECT_EQ(list->FindItemData(20), 1);
    EXPECT_EQ(list->FindItemData(20, 1), -1) << "the search starts after the given row";
    EXPECT_EQ(list->FindItemData(99), -1);
}

struct Cell {
    std::string text;
    int image = -1;
    friend bool operator==(const Cell&, const Cell&) = default;
};
std::ostream& operator<<(std::ostream& o, const Cell& c) { return o << '"' << c.text << "\" picture " << c.image; }

// A row keeps its cells' texts and pictures in one block: texts that grow
// and shrink in any cell, pictures set before and after their texts,
// columns inserted and deleted in front of, between and past the cells a
// row has, leave every other cell as it was.
TEST_F(ControlsTest, CellEditsAndColumnChangesLeaveTheOtherCellsOfARowAlone)
{
    for (int c = 0; c < 4; ++c)
        list->InsertColumn(c, "C" + std::to_string(c), ListView::kLeft, 40);
    // What the list should hold: texts and pictures per row and column.
    std::vector<std::vector<Cell>> expected(3, std::vector<Cell>(4));
    for (int r = 0; r < 3; ++r) {
        list->InsertItem(r, "row" + std::to_string(r), r == 1 ? 5 : -1);
        expected[static_cast<std::size_t>(r)][0] = {"row" + std::to_string(r), r == 1 ? 5 : -1};
    }
    auto check = [&](const char* step) {
        ASSERT_EQ(list->GetColumnCount(), static_cast<int>(expected[0].size())) << step;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < list->GetColumnCount(); ++c) {
                const Cell& e = expected[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                EXPECT_EQ((Cell{list->GetItemText(r, c), list->GetItemImage(r, c)}), e)
                    << step << ": row " << r << " column " << c;
            }
    };
    const std::string longText(300, 'x');
    const struct {
        const char* name;
        std::function<void()> act;
    } steps[] = {
        {"a cell past the row's last", [&] { list->SetItemText(0, 3, "far"); expected[0][3].text = "far"; }},
        {"a middle cell grows", [&] { list->SetItemText(0, 1, longText); expected[0][1].text = longText; }},
        {"the first cell shrinks", [&] { list->SetItemText(0, 0, ""); expected[0][0].text = ""; }},
        {"the middle cell shrinks", [&] { list->SetItemText(0, 1, "m"); expected[0][1].text = "m"; }},
        {"a picture before its text", [&] { list->SetItemImage(2, 2, 9); expected[2][2].image = 9; }},
        {"its text after", [&] { list->SetItemText(2, 2, "two"); expected[2][2].text = "two"; }},
        {"the picture of a first cell again", [&] { list->SetItemImage(1, 0, 6); expected[1][0].image = 6; }},
        {"a column in front",
         [&] {
             list->InsertColumn(0, "N", ListView::kLeft, 30);
             for (auto& row : expected)
                 row.insert(row.begin(), Cell{});
         }},
        {"a column between",
         [&] {
             list->InsertColumn(2, "M", ListView::kLeft, 30);
             for (auto& row : expected)
                 row.insert(row.begin() + 2, Cell{});
         }},
        {"the new column written", [&] { list->SetItemText(0, 2, "between"); expected[0][2].text = "between"; }},
        {"a column with texts deleted",
         [&] {
             list->DeleteColumn(1);
             for (auto& row : expected)
                 row.erase(row.begin() + 1);
         }},
        {"the last column deleted",
         [&] {
             list->DeleteColumn(list->GetColumnCount() - 1);
             for (auto& row : expected)
                 row.pop_back();
         }},
        {"a text in every cell",
         [&] {
             for (int c = 0; c < list->GetColumnCount(); ++c) {
                 list->SetItemText(1, c, std::to_string(c * 11));
                 expected[1][static_cast<std::size_t>(c)].text = std::to_string(c * 11);
             }
         }},
        {"a column at the end",
         [&] {
             list->InsertColumn(list->GetColumnCount(), "E", ListView::kLeft, 30);
             for (auto& row : expected)
                 row.emplace_back();
         }},
        // The trap log's way: the oldest row goes, a new one comes on top,
        // its texts written last column first and longer than a row makes
        // room for.
        {"the last row replaced by one on top",
         [&] {
             list->DeleteItem(2);
             expected.pop_back();
             list->InsertItem(0, "new", 3);
             std::vector<Cell> row(expected[0].size());
             row[0] = {"new", 3};
             for (int c = list->GetColumnCount() - 1; c >= 1; --c) {
                 const std::string text = std::string(static_cast<std::size_t>(c) * 20, char('a' + c));
                 list->SetItemText(0, c, text);
                 row[static_cast<std::size_t>(c)].text = text;
             }
             expected.insert(expected.begin(), row);
         }},
        {"a cell of the new row rewritten shorter",
         [&] { list->SetItemText(0, 2, "s"); expected[0][2].text = "s"; }},
        // Several cells in one step: a new row (nothing past its first cell
        // yet, a picture set on a later cell first) and a row with texts.
        {"a new row's cells written at once",
         [&] {
             list->DeleteItem(2);
             expected.pop_back();
             list->InsertItem(2, "fresh");
             list->SetItemImage(2, 3, 4);
             const std::string_view texts[] = {"one", longText, ""};
             EXPECT_TRUE(list->SetItemTexts(2, 1, texts));
             std::vector<Cell> row(expected[0].size());
             row[0].text = "fresh";
             row[1].text = "one";
             row[2].text = longText;
             row[3].image = 4;
             expected.push_back(row);
         }},
        {"the cells after it still written one by one",
         [&] { list->SetItemText(2, 4, "tail"); expected[2][4].text = "tail"; }},
        {"written cells rewritten at once",
         [&] {
             const std::string_view texts[] = {"x", "", "yy"};
             EXPECT_TRUE(list->SetItemTexts(1, 2, texts));
             expected[1][2].text = "x";
             expected[1][3].text = "";
             expected[1][4].text = "yy";
         }},
        {"texts past the last column refused whole",
         [&] {
             const std::string_view texts[] = {"p", "q"};
             EXPECT_FALSE(list->SetItemTexts(0, list->GetColumnCount() - 1, texts));
             EXPECT_FALSE(list->SetItemTexts(7, 0, texts)) << "no such row";
         }},
    };
    for (const auto& step : steps) {
        step.act();
        check(step.name);
    }
}

TEST_F(ControlsTest, SelectionChangesAreReportedLostThenGained)
{
    Fill({{"a", 1}, {"b", 2}, {"c", 3}});
    list->SelectItem(0);
    panel.notes.clear();
    ui::test::ClickCell(*list, 2, 1);
    const auto changed = panel.Of(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].item, 0);
    EXPECT_EQ(changed[0].oldState & LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(changed[0].newState & LVIS_SELECTED, 0u);
    EXPECT_EQ(changed[1].item, 2);
    EXPECT_EQ(changed[1].newState & LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(changed[1].param, 3);
    const auto clicks = panel.Of(NM_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item, 2);
    EXPECT_EQ(clicks[0].subItem, 1);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list->GetSelectedCount(), 1);
    // Rows made by the program report nothing.
    panel.notes.clear();
    list->InsertItem(0, "new");
    list->DeleteItem(0);
    EXPECT_TRUE(panel.Of(LVN_ITEMCHANGED).empty());
}

TEST_F(ControlsTest, CheckBoxesAreStateBitsAndReportChanges)
{
    Fill({{"a", 1}, {"b", 2}});
    EXPECT_TRUE(list->HasCheckBoxes());
    EXPECT_FALSE(list->GetCheck(0));
    panel.notes.clear();
    list->SetCheck(1, true);
    EXPECT_TRUE(list->GetCheck(1));
    EXPECT_EQ(list->GetItemState(1, LVIS_STATEIMAGEMASK), LVIS_CHECKED);
    const auto changed = panel.Of(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].item, 1);
    EXPECT_EQ(changed[0].newState, LVIS_CHECKED);
    EXPECT_EQ(changed[0].oldState, LVIS_UNCHECKED);
}

TEST_F(ControlsTest, SortByCallbackKeepsSelectionWithItsRow)
{
    Fill({{"b", 2}, {"c", 3}, {"a", 1}});
    list->SelectItem(0); // "b"
    list->SortItems([](std::intptr_t x, std::intptr_t y) { return x < y ? -1 : x > y ? 1 : 0; });
    EXPECT_EQ(Column0(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list->GetFirstSelected(), 1);
    list->SortItems([](std::intptr_t x, std::intptr_t y) { return x > y ? -1 : x < y ? 1 : 0; });
    EXPECT_EQ(Column0(), (std::vector<std::string>{"c", "b", "a"}));
}

// Thousands of rows with many equal keys, several selected: every sort
// order is the stable order of the keys, each row keeps its cells, its
// selection and the focus, whichever way it goes.
TEST_F(ControlsTest, SortOfThousandsOfRowsIsStableAndKeepsRowsWhole)
{
    constexpr int kRows = 5000;
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < kRows; ++i)
        rows.emplace_back("r" + std::to_string(i), (i * 7919) % 97);
    Fill(rows);
    // Item data tells the rows apart; the key is the second cell's number.
    for (int i = 0; i < kRows; ++i)
        list->SetItemData(i, i);
    const std::vector<int> picked = {0, 17, 2500, 4999};
    for (int i : picked)
        list->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(2500, LVIS_FOCUSED, LVIS_FOCUSED);
    auto key = [&](std::intptr_t d) { return rows[static_cast<std::size_t>(d)].second; };
    const struct {
        const char* name;
        std::function<int(std::intptr_t, std::intptr_t)> compare;
    } orders[] = {
        {"key ascending", [&](std::intptr_t a, std::intptr_t b) { return key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : 0; }},
        {"key descending", [&](std::intptr_t a, std::intptr_t b) { return key(a) > key(b) ? -1 : key(a) < key(b) ? 1 : 0; }},
        {"all equal", [](std::intptr_t, std::intptr_t) { return 0; }},
    };
    for (const auto& order : orders) {
        std::vector<std::intptr_t> expected;
        for (int i = 0; i < list->GetItemCount(); ++i)
            expected.push_back(list->GetItemData(i));
        std::stable_sort(expected.begin(), expected.end(),
                         [&](std::intptr_t a, std::intptr_t b) { return order.compare(a, b) < 0; });
        list->SortItems(order.compare);
        ASSERT_EQ(list->GetItemCount(), kRows) << order.name;
        std::vector<int> selected;
        for (int i = 0; i < kRows; ++i) {
            const std::intptr_t d = list->GetItemData(i);
            ASSERT_EQ(d, expected[static_cast<std::size_t>(i)]) << order.name << " row " << i;
            ASSERT_EQ(list->GetItemText(i, 0), rows[static_cast<std::size_t>(d)].first) << order.name;
            ASSERT_EQ(list->GetItemText(i, 1), std::to_string(key(d))) << order.name;
            if (list->GetItemState(i, LVIS_SELECTED) != 0)
                selected.push_back(static_cast<int>(d));
            if (list->GetItemState(i, LVIS_FOCUSED) != 0) {
                EXPECT_EQ(d, 2500) << order.name << ": the focus stays on its row";
            }
        }
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, picked) << order.name;
    }
}

// Rows come and go on top, in the middle and at the end (as the trap log
// adds its newest on top and drops its oldest): the selection and the focus
// stay on their rows, the cells with them, and nothing is reported.
TEST_F(ControlsTest, RowsAddedAndRemovedAroundTheSelectionLeaveItOnItsRows)
{
    Fill({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}});
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);   // "b"
    list->SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); // "d"
    panel.notes.clear();
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"a row on top", [&] { list->SetItemData(list->InsertItem(0, "top"), 100); }},
        {"a row at the end", [&] { list->SetItemData(list->InsertItem(-1, "end"), 101); }},
        {"a row in the middle", [&] { list->SetItemData(list->InsertItem(3, "mid"), 102); }},
        {"the top row deleted", [&] { list->DeleteItem(0); }},
        {"the row between deleted", [&] { list->DeleteItem(list->FindItemData(102)); }},
        {"the last row deleted", [&] { list->DeleteItem(list->GetItemCount() - 1); }},
    };
    for (const auto& change : changes) {
        change.change();
        std::vector<std::string> selected;
        std::string focused;
        for (int r = 0; r < list->GetItemCount(); ++r) {
            if (list->GetItemState(r, LVIS_SELECTED) != 0)
                selected.push_back(list->GetItemText(r, 0) + "=" + list->GetItemText(r, 1));
            if (list->GetItemState(r, LVIS_FOCUSED) != 0)
                focused = list->GetItemText(r, 0);
        }
        EXPECT_EQ(selected, (std::vector<std::string>{"b=2", "d=4"})) << change.name;
        EXPECT_EQ(focused, "d") << change.name;
        EXPECT_EQ(list->GetSelectedCount(), 2) << change.name;
        EXPECT_EQ(list->GetItemData(list->GetNextItem(-1, LVNI_FOCUSED)), 4) << change.name;
    }
    EXPECT_TRUE(panel.Of(LVN_ITEMCHANGED).empty()) << "the program's own rows are not reported";
    list->DeleteAllItems();
    EXPECT_EQ(list->GetSelectedCount(), 0);
    Fill({{"x", 9}});
    EXPECT_EQ(list->GetFirstSelected(), -1) << "a refilled list starts with nothing selected";
    EXPECT_EQ(list->GetItemText(0, 1), "9");
}

// A burst of rows on top and at the end with no events handled between
// them (a burst of notifications, a page listed): what the program asks of
// the list, and what a click on the view reports, already count every row.
TEST_F(ControlsTest, ABurstOfRowsCountsBeforeTheEventsAreHandled)
{
    Fill({{"a", 1}, {"b", 2}});
    list->SelectItem(1);
    constexpr int kBurst = 300;
    for (int i = 0; i < kBurst; ++i) {
        list->SetItemData(list->InsertItem(0, "top" + std::to_string(i)), 1000 + i);
        list->SetItemData(list->InsertItem(-1, "end" + std::to_string(i)), 2000 + i);
    }
    ASSERT_EQ(list->GetItemCount(), 2 + 2 * kBurst);
    EXPECT_EQ(list->GetFirstSelected(), kBurst + 1) << "the selection stays on \"b\"";
    EXPECT_EQ(list->GetItemText(kBurst + 1, 0), "b");
    EXPECT_EQ(list->GetItemText(0, 0), "top" + std::to_string(kBurst - 1));
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1, 0), "end" + std::to_string(kBurst - 1));
    // More on top, then a click on the newest row.
    for (int i = kBurst; i < kBurst + 5; ++i)
        list->SetItemData(list->InsertItem(0, "top" + std::to_string(i)), 1000 + i);
    panel.notes.clear();
    test::ClickCell(*list, 0, 0);
    const auto clicks = panel.Of(NM_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item, 0);
    std::vector<std::pair<int, std::intptr_t>> changed;
    for (const NotifyInfo& n : panel.Of(LVN_ITEMCHANGED))
        changed.emplace_back(n.item, n.param);
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (std::vector<std::pair<int, std::intptr_t>>{{0, 1000 + kBurst + 4}, {kBurst + 6, 2}}))
        << "the newest row selected, \"b\" no longer";
    ProcessEvents(0);
    EXPECT_GT(list->GetItemRect(list->GetItemCount() - 1).Height(), 0) << "the view lays out every row";
}

// A full list replacing its oldest row, wherever a sort put it, by a new
// one on top (the trap log's way), with the events handled after every
// replacement or after a few: the view paints anew, what it paints is the
// program's rows, the selection and the focus stay on
// their rows, and also when the row that goes is the selected or the
// focused one.
TEST_F(ControlsTest, ReplacingTheOldestRowKeepsWhatIsPaintedAndSelectedOnTheRows)
{
    class Painted : public Panel {
    public:
        std::vector<std::pair<int, std::intptr_t>> cells; // row, item data
    protected:
        bool OnNotify(NotifyInfo& info, std::intptr_t& result) override
        {
            if (info.code == NM_CUSTOMDRAW && info.drawStage == CDDS_SUBITEMPREPAINT)
                cells.emplace_back(info.item, info.param);
            return Panel::OnNotify(info, result);
        }
    };
    struct Case {
        const char* name;
        int selectedAge; // the row selected, by its age (0 the oldest)
        int focusedAge;
        int eventsEvery; // replacements between the events handled
    };
    const Case cases[] = {
        {"selection and focus on rows that stay", 9, 8, 1},
        {"the same, the events after a few", 11, 6, 3},
        {"the selected row goes", 0, 9, 1},
        {"the focused row goes", 10, 3, 2},
    };
    for (const Case& c : cases) {
        panel.DestroyWindow();
        Painted p;
        ASSERT_TRUE(p.Create());
        p.Show(true);
        list = p.Item<ListView>(9401);
        constexpr int kRows = 12, kNew = 6;
        // Ages 0..11 in an order no age follows from its neighbours'.
        std::vector<std::pair<std::string, int>> rows;
        for (int n = 0; n < kRows; ++n)
            rows.emplace_back("age" + std::to_string((n * 5) % kRows), (n * 5) % kRows);
        Fill(rows);
        list->SetItemState(list->FindItemData(c.selectedAge), LVIS_SELECTED, LVIS_SELECTED);
        list->SetItemState(list->FindItemData(c.focusedAge), LVIS_FOCUSED, LVIS_FOCUSED);
        ProcessEvents(0);
        for (int age = kRows; age < kRows + kNew; ++age) {
            ASSERT_TRUE(list->DeleteItem(list->FindItemData(age - kRows))) << c.name;
            const int row = list->InsertItem(0, "age" + std::to_string(age));
            list->SetItemText(row, 1, std::to_string(age));
            list->SetItemData(row, age);
            if ((age - kRows) % c.eventsEvery != c.eventsEvery - 1)
                continue;
            p.cells.clear();
            const auto limit = std::chrono::steady_clock::now() + ovram::test::kFunctionWait;
            while (p.cells.empty() && std::chrono::steady_clock::now() < limit)
                ProcessEvents(10);
            ASSERT_FALSE(p.cells.empty()) << c.name << ": the rows moved are painted anew";
            for (const auto& [painted, data] : p.cells)
                EXPECT_EQ(data, list->GetItemData(painted)) << c.name << ": row " << painted << " at age " << age;
        }
        ASSERT_EQ(list->GetItemCount(), kRows) << c.name;
        std::vector<std::intptr_t> selected, focused;
        for (int r = 0; r < kRows; ++r) {
            EXPECT_EQ(list->GetItemText(r, 0), "age" + std::to_string(list->GetItemData(r))) << c.name;
            if (list->GetItemState(r, LVIS_SELECTED) != 0)
                selected.push_back(list->GetItemData(r));
            if (list->GetItemState(r, LVIS_FOCUSED) != 0)
                focused.push_back(list->GetItemData(r));
        }
        // A selected row that went leaves nothing selected; the focus of a
        // row that went moves to a neighbour.
        EXPECT_EQ(selected, c.selectedAge >= kNew ? std::vector<std::intptr_t>{c.selectedAge}
                                                  : std::vector<std::intptr_t>{})
            << c.name;
        if (c.focusedAge >= kNew) {
            EXPECT_EQ(focused, std::vector<std::intptr_t>{c.focusedAge}) << c.name;
        }
        EXPECT_EQ(list->GetSelectedCount(), static_cast<int>(selected.size())) << c.name;
        EXPECT_EQ(test::ShownCellText(*list, kRows - 1, 0), list->GetItemText(kRows - 1, 0))
            << c.name << ": the view counts the rows the program has";
        p.DestroyWindow();
    }
    ASSERT_TRUE(panel.Create());
}

// Finding a row by its item data, after each kind of change, finds what a
// walk from the first row finds: rows on top, at the end and in the middle,
// deleted, given other data (some shared with other rows), and sorted.
TEST_F(ControlsTest, AFindByItemDataAgreesWithAWalkThroughEveryChange)
{
    Fill({});
    std::uint32_t seed = 12345;
    auto next = [&](int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    int fresh = 0;
    auto walk = [&](std::intptr_t data, int startAfter) {
        for (int r = std::max(0, startAfter + 1); r < list->GetItemCount(); ++r)
            if (list->GetItemData(r) == data)
                return r;
        return -1;
    };
    const char* const kinds[] = {"on top", "at the end", "in the middle", "deleted", "new data", "shared data",
                                 "sorted"};
    for (int step = 0; step < 400; ++step) {
        const int count = list->GetItemCount();
        int kind = next(7);
        if (count < 4 && kind >= 3)
            kind = 0;
        switch (kind) {
        case 0: list->SetItemData(list->InsertItem(0, "t"), fresh++); break;
        case 1: list->SetItemData(list->InsertItem(-1, "e"), fresh++); break;
        case 2: list->SetItemData(list->InsertItem(1 + next(count - 1), "m"), fresh++); break;
        case 3: list->DeleteItem(next(count)); break;
        case 4: list->SetItemData(next(count), fresh++); break;
        case 5: list->SetItemData(next(count), list->GetItemData(next(count))); break;
        default:
            list->SortItems([](std::intptr_t a, std::intptr_t b) {
                const auto ka = (a * 7919) % 101, kb = (b * 7919) % 101;
                return ka < kb ? -1 : ka > kb ? 1 : 0;
            });
            break;
        }
        if (step % 3 == 0)
            ProcessEvents(0);
        for (std::intptr_t data = 0; data < fresh + 1; data += 1 + next(6)) {
            const int startAfter = next(3) == 0 ? next(list->GetItemCount() + 1) - 1 : -1;
            ASSERT_EQ(list->FindItemData(data, startAfter), walk(data, startAfter))
                << "step " << step << " after a row " << kinds[kind] << ", data " << data << " after row "
                << startAfter;
        }
    }
}

// A long list sorted by one of its columns, whose oldest row is found by
// its item data, deleted, and replaced by a new row put in at its sorted
// place, again and again: what it holds, shows and finds stays what the
// same rows sorted afresh give, for each column and order, and the
// selected row stays selected wherever it moves.
TEST_F(ControlsTest, ASortedListReplacingItsOldestRowsStaysTheListSortedAfresh)
{
    struct Case {
        const char* name;
        int (*key)(int age); // the sort column's value of the row of that age
        bool descending;
    };
    const Case cases[] = {
        {"by age, oldest first", [](int age) { return age; }, false},
        {"by age, newest first", [](int age) { return age; }, true},
        {"by severity (few values, many ties)", [](int age) { return (age * 7) % 5; }, false},
        {"by severity, descending", [](int age) { return (age * 7) % 5; }, true},
        {"by port (scattered)", [](int age) { return (age * 7919) % 1009; }, false},
        {"by port, descending", [](int age) { return (age * 7919) % 1009; }, true},
    };
    constexpr int kRows = 1500, kReplaced = 700; // rows over many blocks; replaced across the list
    for (const Case& c : cases) {
        list->DeleteAllItems();
        while (list->GetColumnCount() > 0)
            list->DeleteColumn(0);
        list->InsertColumn(0, "Age", ListView::kLeft, 40);
        list->InsertColumn(1, "Key", ListView::kLeft, 40);
        // Rows tied on the column keep the order they came in: oldest first.
        const auto compare = [&c](std::intptr_t a, std::intptr_t b) {
            const int ka = c.key(static_cast<int>(a)), kb = c.key(static_cast<int>(b));
            return ka == kb ? 0 : (ka < kb) != c.descending ? -1 : 1;
        };
        auto write = [&](int row, int age) {
            list->SetItemData(row, age);
            list->SetItemText(row, 1, std::to_string(c.key(age)));
        };
        for (int age = 0; age < kRows; ++age)
            write(list->InsertItem(list->GetItemCount(), "age" + std::to_string(age)), age);
        list->SortItems(compare);
        const int selectedAge = kRows - 3; // a row that stays
        list->SetItemState(list->FindItemData(selectedAge), LVIS_SELECTED, LVIS_SELECTED);
        // The ages of the rows as the same rows sorted afresh list them.
        auto sortedAfresh = [&](int oldest) {
            std::vector<int> ages(kRows);
            std::iota(ages.begin(), ages.end(), oldest);
            std::stable_sort(ages.begin(), ages.end(), [&](int a, int b) { return compare(a, b) < 0; });
            return ages;
        };
        auto check = [&](int oldest, const std::string& when) {
            const std::vector<int> expected = sortedAfresh(oldest);
            ASSERT_EQ(list->GetItemCount(), kRows) << c.name << when;
            for (int r = 0; r < kRows; ++r) {
                const int age = expected[static_cast<std::size_t>(r)];
                ASSERT_EQ(list->GetItemData(r), age) << c.name << when << ": row " << r;
                ASSERT_EQ(list->GetItemText(r, 0), "age" + std::to_string(age)) << c.name << when << ": row " << r;
                ASSERT_EQ(list->FindItemData(age), r) << c.name << when << ": found at the row it is on";
            }
            EXPECT_EQ(list->GetSelectedCount(), 1) << c.name << when;
            EXPECT_EQ(list->GetItemData(list->GetFirstSelected()), selectedAge) << c.name << when;
            ProcessEvents(0);
            for (const int r : {0, kRows / 2, kRows - 1})
                EXPECT_EQ(test::ShownCellText(*list, r, 0), list->GetItemText(r, 0))
                    << c.name << when << ": the view shows row " << r << " as the program holds it";
        };
        check(0, ", sorted");
        for (int age = kRows; age < kRows + kReplaced; ++age) {
            const int oldestRow = list->FindItemData(age - kRows);
            ASSERT_GE(oldestRow, 0) << c.name << ": age " << age - kRows;
            ASSERT_TRUE(list->DeleteItem(oldestRow)) << c.name;
            ASSERT_EQ(list->FindItemData(age - kRows), -1) << c.name << ": a deleted row is not found";
            // The new row goes in after the rows it ties with, as a sort puts it.
            int low = 0, high = list->GetItemCount();
            while (low < high) {
                const int mid = (low + high) / 2;
                if (compare(list->GetItemData(mid), age) <= 0)
                    low = mid + 1;
                else
                    high = mid;
            }
            write(list->InsertItem(low, "age" + std::to_string(age)), age);
            if (age % 37 == 0)
                ProcessEvents(0);
            if (age % 250 == 0)
                check(age + 1 - kRows, ", replaced up to age " + std::to_string(age));
        }
        check(kReplaced, ", replaced");
        // Sorting again changes nothing: the rows were where a sort puts them.
        list->SortItems(compare);
        check(kReplaced, ", sorted again");
    }
}

TEST_F(ControlsTest, HeaderClicksAndRefusedResizes)
{
    Fill({{"a", 1}});
    panel.notes.clear();
    ui::test::ClickHeader(*list, 1);
    ASSERT_EQ(panel.Of(LVN_COLUMNCLICK).size(), 1u);
    EXPECT_EQ(panel.Of(LVN_COLUMNCLICK)[0].subItem, 1);
    EXPECT_EQ(panel.Of(HDN_ITEMCLICK).size(), 1u);
    panel.refuse = 1;
    ui::test::DragColumnWidth(*list, 0, 150);
    EXPECT_EQ(list->GetColumnWidth(0), 80) << "a refused drag keeps the width";
    ASSERT_FALSE(panel.Of(HDN_ITEMCHANGING).empty());
    EXPECT_EQ(panel.Of(HDN_ITEMCHANGING).back().pos, 150);
    panel.refuse = 0;
    ui::test::DragColumnWidth(*list, 0, 120);
    EXPECT_EQ(list->GetColumnWidth(0), 120);
    list->SetColumnWidth(1, 10); // the program's own widths are not asked about
    EXPECT_EQ(list->GetColumnWidth(1), 10);
}

// The width a header needs for a whole title is the header's own measure:
// the title's text with the margins the header draws around it, and room for
// a picture beside it. A column narrower than that shows its title in a tip.
TEST_F(ControlsTest, AHeaderTooNarrowForItsTitleShowsItWholeInATip)
{
    const std::string title = "Configured Service Type";
    list->InsertColumn(0, title, ListView::kLeft, 60);
    ImageList pictures;
    pictures.Add(Image(16, 16, 0x0000FF));
    list->SetHeaderImageList(&pictures);
    const int text = list->TextExtent(title).cx;
    const int bare = list->GetColumnTitleWidth(0);
    EXPECT_GT(bare, text) << "margins around the text";
    struct Case {
        const char* what;
        int picture;
        bool onRight;
    };
    const Case cases[] = {{"no picture", -1, false}, {"a picture on the left", 0, false}, {"a picture on the right", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->SetColumnImage(0, c.picture, c.onRight);
        const int need = list->GetColumnTitleWidth(0);
        if (c.picture >= 0) {
            EXPECT_GE(need, bare + 16) << "room for the picture";
        }
        list->SetColumnWidth(0, need);
        EXPECT_EQ(list->GetColumnHeaderTip(0), "") << "a whole title needs no tip";
        list->SetColumnWidth(0, need - 1);
        EXPECT_EQ(list->GetColumnHeaderTip(0), title);
    }
    // The width the column language gives a title (its text and 12 pixels)
    // leaves no room for a sort arrow beside it.
    list->SetColumnImage(0, 0, true);
    list->SetColumnWidth(0, text + 12);
    EXPECT_EQ(list->GetColumnHeaderTip(0), title);
    EXPECT_EQ(list->GetColumnHeaderTip(1), "") << "no such column";
    EXPECT_EQ(list->GetColumnTitleWidth(1), 0);
}

TEST_F(ControlsTest, CustomDrawnCellsTakeTheOwnersColours)
{
    class Painter : public Panel {
    protected:
        bool OnNotify(NotifyInfo& info, std::intptr_t& result) override
        {
            if (info.code != NM_CUSTOMDRAW || info.drawStage != CDDS_SUBITEMPREPAINT)
                return Panel::OnNotify(info, result);
            if (info.subItem == 0) { // column 0: the owner paints the cell itself
                info.dc->FillSolidRect(info.rect, Rgb(0, 128, 0));
                result = CDRF_SKIPDEFAULT;
            } else { // other columns: only new colours
                info.textBkColor = Rgb(255, 255, 0);
                result = CDRF_DODEFAULT;
            }
            return true;
        }
    };
    panel.DestroyWindow();
    Painter p;
    ASSERT_TRUE(p.Create());
    p.Show(true);
    list = p.Item<ListView>(9401);
    Fill({{"a", 1}, {"b", 2}});
    const Image shot = p.Grab();
    const Rect listRect = list->GetRectInParent();
    const Rect header = list->GetHeaderRect();
    const Rect c0 = list->GetItemRect(1, 0);
    const Rect c1 = list->GetItemRect(1, 1);
    // Cell rectangles are in the row area below the header; probe their middles in the dialog picture.
    const int top = listRect.top + header.Height() + 1; // frame of the list
    EXPECT_EQ(shot.Pixel(listRect.left + 1 + c0.left + c0.Width() / 2, top + c0.top + 2), Rgb(0, 128, 0));
    EXPECT_EQ(shot.Pixel(listRect.left + 1 + c1.left + 3, top + c1.top + 2), Rgb(255, 255, 0));
    test::SaveWindowPng(p, std::string(OVRAM_BINARY_DIR) + "/tests/custom-drawn-list.png");
    p.DestroyWindow();
}

TEST_F(ControlsTest, TabsReportOnlyTheUsersChoice)
{
    auto* tabs = panel.Item<TabControl>(9402);
    EXPECT_EQ(tabs->InsertItem(-1, "General", 10), 0);
    EXPECT_EQ(tabs->InsertItem(-1, "Ports", 11), 1);
    EXPECT_EQ(tabs->GetCurSel(), -1) << "no tab is chosen until one is";
    tabs->SetCurSel(0);
    EXPECT_TRUE(panel.Of(TCN_SELCHANGE).empty());
    ui::test::ChooseTab(*tabs, 1);
    ASSERT_EQ(panel.Of(TCN_SELCHANGE).size(), 1u);
    EXPECT_EQ(panel.Of(TCN_SELCHANGE)[0].item, 1);
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_EQ(tabs->GetItemParam(1), 11);
    tabs->DeleteItem(0);
    EXPECT_EQ(tabs->GetCurSel(), 0) << "the chosen tab keeps its choice when tabs before it go";
    EXPECT_EQ(tabs->GetItemText(0), "Ports");
    tabs->SetCurSel(-1);
    EXPECT_EQ(tabs->GetCurSel(), -1);
}

TEST_F(ControlsTest, SpinStepsWriteTheBuddyUnlessRefused)
{
    auto* spin = panel.Item<SpinControl>(9404);
    ASSERT_EQ(spin->GetBuddy(), panel.GetDlgItem(9403)) << "the buddy is the control before the spin";
    spin->SetRange(1, 99999);
    spin->SetPos(5);
    EXPECT_EQ(panel.GetDlgItemText(9403), "5");
    ui::test::Step(*spin, 1);
    EXPECT_EQ(spin->GetPos(), 6);
    EXPECT_EQ(panel.GetDlgItemText(9403), "6");
    ASSERT_EQ(panel.Of(UDN_DELTAPOS).size(), 1u);
    EXPECT_EQ(panel.Of(UDN_DELTAPOS)[0].pos, 5);
    EXPECT_EQ(panel.Of(UDN_DELTAPOS)[0].delta, 1);
    panel.refuse = 1;
    ui::test::Step(*spin, 1);
    EXPECT_EQ(spin->GetPos(), 6);
    panel.refuse = 0;
    panel.SetDlgItemText(9403, "99999");
    ui::test::Step(*spin, 1);
    EXPECT_EQ(spin->GetPos(), 99999) << "the range holds";
}

// A cell stays one line whatever a peer's text carries; the text kept is
// the text given.
TEST_F(ControlsTest, CellsShowControlCharactersAsBlanks)
{
    Fill({{"plain", 1}});
    const std::string raw = "login\tfrom\r\nhost\x1b[0m";
    list->SetItemText(0, 0, raw);
    EXPECT_EQ(ui::test::ShownCellText(*list, 0, 0), "login from  host [0m");
    EXPECT_EQ(list->GetItemText(0, 0), raw);
    EXPECT_EQ(ui::test::ShownCellText(*list, 0, 1), "1");
}

// A read-only buddy takes no typing, so its Up and Down keys are the
// keyboard's way to the spin; other keys stay the edit's.
TEST_F(ControlsTest, TheBuddysArrowKeysStepTheSpin)
{
    auto* spin = panel.Item<SpinControl>(9404);
    auto* buddy = panel.Item<Edit>(9403);
    buddy->SetReadOnly(true);
    spin->SetRange(1, 9);
    spin->SetPos(5);
    ui::test::PressKey(*buddy, "Up");
    EXPECT_EQ(panel.GetDlgItemText(9403), "6");
    ui::test::PressKey(*buddy, "Down");
    ui::test::PressKey(*buddy, "Down");
    EXPECT_EQ(spin->GetPos(), 4);
    ASSERT_EQ(panel.Of(UDN_DELTAPOS).size(), 3u) << "each key asks the owner, as an arrow does";
    panel.refuse = 1;
    ui::test::PressKey(*buddy, "Up");
    EXPECT_EQ(spin->GetPos(), 4);
    panel.refuse = 0;
    spin->SetRange(9, 1); // an upside-down range steps the other way
    ui::test::PressKey(*buddy, "Up");
    EXPECT_EQ(spin->GetPos(), 3);
    ui::test::PressKey(*buddy, "Home");
    EXPECT_EQ(spin->GetPos(), 3);
}

TEST_F(ControlsTest, EditsFilterDigitsAndAddresses)
{
    auto* digits = panel.Item<Edit>(9403);
    ui::test::TypeText(*digits, "12a3");
    EXPECT_EQ(panel.GetDlgItemText(9403), "") << "a text with a letter is refused whole";
    ui::test::TypeText(*digits, "123");
    EXPECT_EQ(panel.GetDlgItemText(9403), "123");
    // Typed as a whole: what the person's text would be after a key; every
    // text that is not whole digits is refused, even a digit of another script.
    const std::pair<std::string, std::string> numbers[] = {
        {"", ""}, {"0079", "0079"}, {"7 ", "0079"}, {"-1", "0079"}, {"\xd9\xa3", "0079"}, {"4.", "0079"},
    };
    for (const auto& [typed, kept] : numbers) {
        ui::test::TypeText(*digits, typed);
        EXPECT_EQ(panel.GetDlgItemText(9403), kept) << "typed '" << typed << "'";
    }

    EXPECT_TRUE(panel.Item<Edit>(9406)->IsPassword());
    digits->SetReadOnly(true);
    EXPECT_TRUE(digits->IsReadOnly());

    auto* ip = panel.Item<IpAddressControl>(9405);
    EXPECT_TRUE(ip->IsBlank());
    // Up to four groups of at most three digits, each of them may be empty
    // while the address is being typed.
    const std::pair<std::string, std::string> addresses[] = {
        {"1", "1"},
        {"1.", "1."},
        {"...", "..."},
        {"192.168.001.255", "192.168.001.255"},
        {"1.2.3.4.", "192.168.001.255"},
        {"1234", "192.168.001.255"},
        {"1.2a", "192.168.001.255"},
        {"1.2.3.4 ", "192.168.001.255"},
        {"", ""},
    };
    for (const auto& [typed, kept] : addresses) {
        ui::test::TypeText(*ip, typed);
        EXPECT_EQ(panel.GetDlgItemText(9405), kept) << "typed '" << typed << "'";
    }
    ip->SetAddress(0xC0A80101);
    EXPECT_EQ(panel.GetDlgItemText(9405), "192.168.1.1");
    std::uint32_t a = 0;
    EXPECT_EQ(ip->GetAddress(a), 4);
    EXPECT_EQ(a, 0xC0A80101u);
    panel.SetDlgItemText(9405, "10.0..");
    EXPECT_EQ(ip->GetAddress(a), 2);
    EXPECT_EQ(a, 0x0A000000u);
    ip->ClearAddress();
    EXPECT_TRUE(ip->IsBlank());
}

TEST_F(ControlsTest, TreeHandlesAndSelectionNotifications)
{
    auto* tree = panel.Item<TreeView>(9407);
    const auto root = tree->InsertItem("Company", TreeView::kRoot, 1);
    const auto east = tree->InsertItem("East", root, 2);
    const auto west = tree->InsertItem("West", root, 3);
    EXPECT_EQ(tree->GetChildItem(TreeView::kRoot), root);
    EXPECT_EQ(tree->GetChildItem(root), east);
    EXPECT_EQ(tree->GetNextSiblingItem(east), west);
    EXPECT_EQ(tree->GetParentItem(west), root);
    EXPECT_TRUE(tree->SelectItem(west));
    ASSERT_EQ(panel.Of(TVN_SELCHANGED).size(), 1u);
    EXPECT_EQ(panel.Of(TVN_SELCHANGED)[0].treeItem, west);
    EXPECT_EQ(panel.Of(TVN_SELCHANGED)[0].param, 3);
    EXPECT_TRUE(tree->DeleteItem(root));
    EXPECT_EQ(tree->GetCount(), 0) << "children go with their parent";
    EXPECT_FALSE(tree->SelectItem(east));
    EXPECT_EQ(tree->GetItemText(east), "");
}

TEST_F(ControlsTest, DatePickerReportsChangesByTheUserOnly)
{
    auto* date = panel.Item<DateTimeControl>(9408);
    date->SetTime({2026, 12, 14, 0, 0, 0});
    EXPECT_TRUE(panel.Of(DTN_DATETIMECHANGE).empty());
    ui::test::ChangeTime(*date, {2027, 1, 2, 0, 0, 0});
    EXPECT_EQ(panel.Of(DTN_DATETIMECHANGE).size(), 1u);
    EXPECT_EQ(date->GetTime().year, 2027);
    EXPECT_EQ(date->GetTime().day, 2);
}

TEST_F(ControlsTest, TypedTextThePickerCannotReadGoesToItsOwnerWhoseDateItTakes)
{
    constexpr DateTime kBefore{2026, 12, 14, 8, 30, 0};
    constexpr DateTime kOwners{2025, 3, 4, 8, 30, 0};
    // The owner reads "d.m.y" texts only, and keeps the time of day it is given.
    panel.readTypedDate = [](NotifyInfo& n) {
        int d = 0, m = 0, y = 0;
        if (std::sscanf(n.text.c_str(), "%d.%d.%d", &d, &m, &y) != 3)
            return;
        n.dateTime.year = y;
        n.dateTime.month = m;
        n.dateTime.day = d;
        n.dateValid = true;
    };
    struct Case {
        const char* what;
        int picker;
        const char* typed;
        test::TypingEnd end;
        bool handedOver;
        DateTime after;
    };
    const Case cases[] = {
        {"the owner reads it", 9409, "4.3.2025", test::TypingEnd::Enter, true, kOwners},
        {"finished by leaving the picker", 9409, "4.3.2025", test::TypingEnd::FocusLeaves, true, kOwners},
        {"the owner refuses it", 9409, "next friday", test::TypingEnd::Enter, true, kBefore},
        {"the picker reads it itself", 9409, "2027-01-02", test::TypingEnd::FocusLeaves, false, {2027, 1, 2, 8, 30, 0}},
        {"a picker of fixed format keeps its value", 9408, "4.3.2025", test::TypingEnd::FocusLeaves, false, kBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* picker = panel.Item<DateTimeControl>(c.picker);
        ASSERT_NE(picker, nullptr);
        picker->SetTime(kBefore);
        panel.notes.clear();
        panel.commands.clear();
        test::TypeDate(*picker, c.typed, c.end);
        const std::vector<NotifyInfo> typed = panel.Of(DTN_USERSTRING);
        ASSERT_EQ(typed.size(), c.handedOver ? 1u : 0u);
        if (c.handedOver) {
            EXPECT_EQ(typed[0].idFrom, c.picker);
            EXPECT_EQ(typed[0].text, c.typed);
            EXPECT_EQ(typed[0].dateTime, kBefore) << "the owner starts from the picker's value";
            // A date taken is a change of the value like any other; a refusal is none.
            EXPECT_EQ(panel.Of(DTN_DATETIMECHANGE).empty(), c.after == kBefore);
            EXPECT_TRUE(panel.commands.empty()) << "Enter finished the typing, it pressed no button";
        }
        EXPECT_EQ(picker->GetTime(), c.after);
        // Whatever was typed, the picker shows its value again.
        char shown[16];
        std::snprintf(shown, sizeof shown, "%04d-%02d-%02d", c.after.year, c.after.month, c.after.day);
        EXPECT_EQ(picker->GetText(), shown);
    }
}

TEST_F(ControlsTest, APickerShowsItsValueInTheFormatTheDialogWrites)
{
    struct Case {
        const char* format;
        const char* shown;
    };
    // "yyy" is the whole year, as "yyyy"; quoted letters stay letters.
    const Case cases[] = {
        {"yyy/MM/dd", "2006/03/04"},   {"yyyy-MM-dd", "2006-03-04"}, {"yy.M.d", "06.3.4"},
        {"HH:mm:ss", "08:30:05"},      {"'yyy' yyy", "yyy 2006"},
    };
    auto* picker = panel.Item<DateTimeControl>(9408);
    ASSERT_NE(picker, nullptr);
    for (const Case& c : cases) {
        picker->SetFormat(c.format);
        picker->SetTime({2006, 3, 4, 8, 30, 5});
        EXPECT_EQ(picker->GetText(), c.shown) << c.format;
    }
}

TEST_F(ControlsTest, TimersTickUntilKilledEvenFromTheirOwnHandler)
{
    panel.killTimerAfter = 3;
    panel.SetTimer(27594, 5);
    ASSERT_TRUE(ovram::test::WaitFor([&] {
        ProcessEvents(5);
        return panel.timerTicks.size() >= 3;
    }));
    // A fourth tick would come within one period.
    ProcessEvents(60);
    EXPECT_EQ(panel.timerTicks.size(), 3u);
    EXPECT_FALSE(panel.HasTimer(27594));
}

// A wait for events sleeps until something comes: a post from another thread
// wakes it at once, not at the end of its bound.
TEST_F(ControlsTest, AWaitForEventsWakesWhenAnotherThreadPosts)
{
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> ran{false};
    const auto start = Clock::now();
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostToGuiThread([&] { ran = true; });
    });
    while (!ran && Clock::now() - start < ovram::test::kFunctionWait)
        WaitForEvents(int(ovram::test::kFunctionWaitMs));
    poster.join();
    EXPECT_TRUE(ran);
    EXPECT_LT(Clock::now() - start, ovram::test::kFunctionWait / 2) << "the post did not end the wait";
    // With nothing to come, the bound ends the wait.
    WaitForEvents(20);
}

TEST_F(ControlsTest, PostedMessagesArriveLaterAndNotAfterTheWindowObjectIsGone)
{
    panel.PostMessage(WM_USER + 1, 5);
    EXPECT_TRUE(panel.messages.empty()) << "posting does not run the handler at once";
    EXPECT_EQ(panel.SendMessage(WM_USER + 2, 9), 9);
    ProcessEvents();
    EXPECT_EQ(panel.messages, (std::vector<std::uint32_t>{WM_USER + 2, WM_USER + 1}));
    {
        Panel gone;
        ASSERT_TRUE(gone.Create());
        gone.PostMessage(WM_USER + 3);
        gone.DestroyWindow();
    }
    ProcessEvents(); // the message for the destroyed object is dropped (ASan would see a use)
}

TEST_F(ControlsTest, PopupMenuCommandsGoToTheOwner)
{
    ASSERT_TRUE(Resources().Parse("MENU 9450\n POPUP \"x\"\n  ITEM 33023 \"Close\"\n  ITEM 33024 \"Refresh\" GRAYED\n END\nEND\n"));
    Menu popup = Menu::Load(9450).GetSubMenu(0);
    SetPopupMenuAnswerer([](const Menu& m) { return m.GetItemCommand(0); });
    EXPECT_EQ(popup.TrackPopup(GetCursorPos(), &panel), 33023);
    EXPECT_EQ(panel.commands.back(), (std::pair<int, int>{33023, CMD_MENU}));
    SetPopupMenuAnswerer([](const Menu&) { return 33024; });
    panel.commands.clear();
    EXPECT_EQ(popup.TrackPopup(GetCursorPos(), &panel), 0) << "a greyed item cannot be chosen";
    EXPECT_TRUE(panel.commands.empty());
}

TEST_F(ControlsTest, AcceleratorsSendTheirCommands)
{
    ASSERT_TRUE(Resources().Parse("ACCELERATORS 9460\n \"F5\" 1239\n \"Ctrl+Shift+K\" 32771\nEND\n"));
    panel.SetAccelerators(9460);
    panel.commands.clear();
    test::PressKey(panel, "F5");
    test::PressKey(panel, "Ctrl+Shift+K");
    const std::vector<std::pair<int, int>> expected = {{1239, CMD_ACCELERATOR}, {32771, CMD_ACCELERATOR}};
    EXPECT_EQ(panel.commands, expected);
}

// Static texts take '&' as the mnemonic mark, as the program's templates
// write them: "&&" shows one '&', "&S" an S (underlined), never the mark.
TEST(StaticText, AmpersandMarksAMnemonicAndIsNotShown)
{
    ASSERT_TRUE(Resources().Parse(R"(
DIALOG 9450 200 90 "Statics"
  STATIC 9451 "Tom && Jerry" 5 5 150 10
  STATIC 9452 "Tom &&& Jerry" 5 20 150 10
  STATIC 9453 "press <&Stop> to end" 5 35 150 10
  STATIC 9454 "press <Stop> to end" 5 50 150 10
  STATIC 9455 "press <&Stop> to end, in a text long enough to wrap over the lines below it" 5 65 60 24
END
)"));
    Dialog d(9450);
    ASSERT_TRUE(d.Create());
    d.Show(true);
    ProcessEvents(20);
    Image shot = d.Grab();
    // The right-most column any text was drawn in, inside one static.
    const auto inkRight = [&](int id) {
        const Rect r = d.GetDlgItem(id)->GetRectInParent();
        const Color ground = shot.Pixel(r.right - 1, r.bottom - 1);
        int right = -1;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (shot.Pixel(x, y) != ground)
                    right = std::max(right, x - r.left);
        return right;
    };
    // "Tom & Jerry" both, the second with its blank marked (underlined).
    EXPECT_EQ(inkRight(9451), inkRight(9452)) << "\"&&\" shows as one '&'";
    EXPECT_GT(inkRight(9452), 0);
    EXPECT_EQ(inkRight(9453), inkRight(9454)) << "the mark takes no room: no '&' is shown";
    EXPECT_EQ(d.GetDlgItemText(9453), "press <&Stop> to end") << "the text itself keeps its mark";
    // Set later, as the wait box sets its message.
    const int before = inkRight(9454);
    d.SetDlgItemText(9452, "press <&Stop> to end");
    ProcessEvents(20);
    shot = d.Grab();
    EXPECT_EQ(inkRight(9452), before) << "a text set later reads the mark too";
    test::SaveWindowPng(d, std::string(OVRAM_BINARY_DIR) + "/tests/static-mnemonics.png");
    d.DestroyWindow();
}

TEST(FileDialog, FiltersAndDefaultExtension)
{
    const auto pairs = ParseFileFilter("Text Files (*.txt)|*.txt|Bitmap Files (*.bmp)|*.bmp;*.dib|All Files (*.*)|*.*||");
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[1].first, "Bitmap Files (*.bmp)");
    EXPECT_EQ(pairs[1].second, "*.bmp;*.dib");
    EXPECT_EQ(WithDefaultExtension("/tmp/list", "txt"), "/tmp/list.txt");
    EXPECT_EQ(WithDefaultExtension("/tmp/list.csv", "txt"), "/tmp/list.csv");
    EXPECT_EQ(WithDefaultExtension("/tmp/v1.2/list", "txt"), "/tmp/v1.2/list.txt");
    SetFileDialogAnswerer([](const FileDialogRequest& r) -> std::optional<std::string> {
        if (r.open)
            return std::nullopt; // the person cancels
        return std::string("/tmp/export");
    });
    FileDialogRequest save;
    save.open = false;
    save.defaultExtension = "txt";
    EXPECT_EQ(RunFileDialog(save), std::optional<std::string>("/tmp/export.txt"));
    EXPECT_EQ(RunFileDialog(FileDialogRequest{}), std::nullopt);
    SetFileDialogAnswerer(nullptr);
}

} // namespace
} // namespace ovram::ui
