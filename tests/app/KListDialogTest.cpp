// The list dialog base: a header click sorts by the kind of each column
// (members of records, or the cells of a list written by hand), the list's
// menu greys the row commands while no row is selected, Export writes the
// list in the dialog's context, Refresh and auto-refresh reach the dialog;
// a list with check boxes greys the commands on ticked rows while none is
// ticked and walks the ticked rows from the top.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kit/ExportDlg.h"
#include "kit/KListDialog.h"
#include "res/ids/Menus.h"
#include "res/ids/NeDiscovery.h"
#include "res/ids/Strings.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ListDialogIds.h"
#include "tests/support/MenuAnswers.h"

namespace ovram {
namespace {

struct LinkRecord {
    char name[12] = {};
    std::uint32_t speed = 0;
    std::uint8_t address[4] = {};
    std::int32_t state = 1;
};

const char* StateText(std::int32_t state) { return state == 1 ? "up" : state == 2 ? "down" : "testing"; }

LinkRecord Link(const char* name, std::uint32_t speed, std::uint8_t last, std::int32_t state)
{
    LinkRecord r;
    std::strncpy(r.name, name, sizeof r.name - 1);
    r.speed = speed;
    r.address[0] = 10;
    r.address[3] = last;
    r.state = state;
    return r;
}

class CLinkListDlg : public CKListDialog {
public:
    CLinkListDlg() : CKListDialog(IDD_LINK_LIST)
    {
        DeclareList({.listId = IDC_LINK_LIST,
                     .menu = list_menu::kGenericAll,
                     .greyedWithoutRow = {ID_SHOW, ID_MODIFY, ID_DELETE},
                     .exportStem = "Links"});
    }
    std::vector<LinkRecord> links;
    std::vector<bool> refreshes; // silent or not, one per refresh
    std::vector<int> opened;

    int Refresh(bool silent) override
    {
        refreshes.push_back(silent);
        return CKListDialog::Refresh(silent);
    }

protected:
    bool OnInitDialog() override
    {
        CKListDialog::OnInitDialog();
        BindRecords(IDS_COL_LINKS, links,
                    {Column(&LinkRecord::name), Column(&LinkRecord::speed), AddressColumn(&LinkRecord::address),
                     Column(&LinkRecord::state, StateText)});
        FillBoundList(ListId());
        // The second list is written cell by cell; its item data are keys.
        SetListColumnsById(IDS_COL_CELLS, IDC_CELL_LIST);
        SortCellsBy(IDC_CELL_LIST, {{CellOrder::Text},
                                    {CellOrder::Number},
                                    {CellOrder::Address},
                                    {CellOrder::DateTime},
                                    {CellOrder::Text, 0}});
        const char* rows[][5] = {
            {"beta", "10", "10.0.0.20", "2026-01-02 00:00:00", "B"},
            {"Alpha", "9", "10.0.0.3", "2026-01-10 08:00:00", "A"},
            {"gamma", "100", "9.255.0.1", "2025-12-31 23:59:59", "B"},
            {"delta", "", "10.0.0.100", "", "A"},
        };
        auto* list = Item<ui::ListView>(IDC_CELL_LIST);
        for (int r = 0; r < 4; ++r) {
            const int row = list->InsertItem(r, rows[r][0]);
            for (int c = 1; c < 5; ++c)
                list->SetItemText(row, c, rows[r][c]);
            list->SetItemData(row, 100 + r);
        }
        return true;
    }
    std::vector<int> GreyedCommands() override
    {
        if (GetAccessMode() == kAccessShow)
            return {ID_MODIFY, ID_ADD, ID_DELETE};
        return {};
    }
    void OnRowOpen(int row) override { opened.push_back(row); }
};

class KListDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ParseTemplates(test::ReadFile(test::SourcePath("tests/app/ListDialog.rsc")).c_str());
        host.settings.workingDirectory = dir.Path();
        dlg.SetNeEntity(7);
        dlg.SetAccessMode(kAccessModify);
        dlg.links = {Link("ne-10", 2048, 30, 1), Link("NE-9", 512, 4, 2), Link("ne-1", 8000, 12, 3),
                     Link("ne-9", 512, 200, 1)};
    }
    void TearDown() override { ui::SetPopupMenuAnswerer({}); }

    // Runs the dialog with the action, then closes it.
    void Run(const std::function<void(ui::Dialog&)>& action)
    {
        router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
            action(d);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
    static std::string Cells(const ui::Dialog& d, int listId, int column)
    {
        std::string text;
        for (const auto& row : ui::test::ListCells(d, listId))
            text += row[static_cast<std::size_t>(column)] + " ";
        return text;
    }

    test::BaseHostFixture host;
    test::TempDir dir;
    CLinkListDlg dlg;
    test::ModalRouter router;
};

TEST_F(KListDialogTest, AHeaderClickSortsByTheKindOfEachColumn)
{
    struct Case {
        int list;
        int column;
        int shown;             // the column read back
        const char* ascending; // after one click; a second click reverses it
    } cases[] = {
        // Records: texts ignore case first (ties by case), numbers by value
        // (ties by the records' order), addresses by their bytes, a state
        // shown as a word by its number.
        {IDC_LINK_LIST, 0, 0, "ne-1 ne-10 NE-9 ne-9 "},
        {IDC_LINK_LIST, 1, 0, "NE-9 ne-9 ne-10 ne-1 "},
        {IDC_LINK_LIST, 2, 2, "10.0.0.4 10.0.0.12 10.0.0.30 10.0.0.200 "},
        {IDC_LINK_LIST, 3, 0, "ne-10 ne-9 NE-9 ne-1 "},
        // Cells: text, number ("" as 0), address, time (an empty one first),
        // and a column whose ties go to the name.
        {IDC_CELL_LIST, 0, 0, "Alpha beta delta gamma "},
        {IDC_CELL_LIST, 1, 0, "delta Alpha beta gamma "},
        {IDC_CELL_LIST, 2, 0, "gamma Alpha beta delta "},
        {IDC_CELL_LIST, 3, 0, "delta gamma beta Alpha "},
        {IDC_CELL_LIST, 4, 0, "Alpha delta beta gamma "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "list " << c.list << " column " << c.column);
        std::string ascending, descending;
        CLinkListDlg fresh;
        fresh.SetNeEntity(7);
        fresh.links = dlg.links;
        router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
            auto* list = d.Item<ui::ListView>(c.list);
            // Column 0 is sorted ascending at the first show: a click on it
            // reverses it, so it is clicked twice from there.
            ui::test::ClickHeader(*list, c.column);
            if (c.column == 0)
                ui::test::ClickHeader(*list, c.column);
            ascending = Cells(d, c.list, c.shown);
            ui::test::ClickHeader(*list, c.column);
            descending = Cells(d, c.list, c.shown);
            d.EndDialog(ui::IDCANCEL);
        });
        fresh.DoModal();
        EXPECT_EQ(ascending, c.ascending);
        std::vector<std::string> words;
        for (std::size_t at = 0, end; (end = ascending.find(' ', at)) != std::string::npos; at = end + 1)
            words.insert(words.begin(), ascending.substr(at, end - at));
        std::string reversed;
        for (const std::string& w : words)
            reversed += w + " ";
        EXPECT_EQ(descending, reversed);
    }
}

TEST_F(KListDialogTest, TheMenuGreysTheRowCommandsWithoutARowAndItsCommandsReachTheDialog)
{
    struct Case {
        std::uint8_t mode;
        int row; // -1: the click falls below the rows
        std::vector<int> grayed;
    } cases[] = {
        {kAccessModify, -1, {ID_SHOW, ID_MODIFY, ID_DELETE}},
        {kAccessModify, 1, {}},
        {kAccessShow, 1, {ID_MODIFY, ID_ADD, ID_DELETE}},
        {kAccessShow, -1, {ID_SHOW, ID_MODIFY, ID_ADD, ID_DELETE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " row " << c.row);
        CLinkListDlg fresh;
        fresh.links = dlg.links;
        fresh.SetAccessMode(c.mode);
        test::OfferedMenu offered;
        router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
            test::AnswerMenus(offered, ID_REFRESH);
            ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LINK_LIST), c.row, 0, true);
            test::Pump();
            d.EndDialog(ui::IDCANCEL);
        });
        fresh.DoModal();
        std::vector<int> grayed = offered.grayed;
        std::sort(grayed.begin(), grayed.end());
        std::vector<int> expected = c.grayed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(grayed, expected);
        EXPECT_EQ(fresh.refreshes, std::vector<bool>{false}) << "Refresh chosen from the menu";
    }
}

// A list that declares its commands, and a second list with its own menu,
// commands and export: the base greys the buttons and the menu items
// together by selection and rights, and runs a command's handler as it is.
class CCommandListDlg : public CLinkListDlg {
public:
    CCommandListDlg()
    {
        DeclareList({.listId = IDC_LINK_LIST,
                     .menu = list_menu::kGenericAll,
                     .exportStem = "Links",
                     .commands = {
                         {.button = IDC_LINK_ADD,
                          .command = ID_ADD,
                          .run = [this] { ran.push_back(ID_ADD); },
                          .changes = true,
                          .available = [this] { return !full; }},
                         {IDC_LINK_MODIFY, ID_MODIFY, [this] { ran.push_back(ID_MODIFY); }, true, true},
                         // The row named NE-9 stands for a built-in row, which may not go.
                         {IDC_LINK_DELETE, ID_DELETE, [this] { ran.push_back(ID_DELETE); }, true, true, false,
                          [this](int row) { return List()->GetItemText(row, 0) != "NE-9"; }},
                     }});
        DeclareSecondList({.listId = IDC_CELL_LIST,
                           .menu = ListMenu(kFoundMenu),
                           .exportStem = "Cells",
                           .commands = {
                               {0, ID_PING_NE_FROM_CLIENT, [this] { ran.push_back(ID_PING_NE_FROM_CLIENT); }, true},
                               {0, ID_IGNORE_FOUND_NES, [this] { ran.push_back(ID_IGNORE_FOUND_NES); }, false, true},
                           },
                           .exportButton = IDC_CELL_EXPORT,
                           .exportCommand = ID_EXPORT_FOUND_NES});
    }
    static constexpr int kFoundMenu = 29;
    std::vector<int> ran;
    void Refill() { FillBoundList(ListId()); }
    // The list holds the most rows it may: Add is not offered.
    bool full = false;

protected:
    std::vector<int> GreyedCommands() override { return {}; }
};

TEST_F(KListDialogTest, DeclaredCommandsAreGreyedByRowAndRightsOnButtonsAndMenusAlike)
{
    struct Case {
        std::uint8_t mode;
        int row; // -1: none selected
        bool add, modify, del; // the buttons offered
        bool full = false;
    } cases[] = {
        {kAccessModify, -1, true, false, false},
        {kAccessModify, 1, true, true, true},
        // Rows by name: ne-1 ne-10 NE-9 ne-9; NE-9 may be modified, not deleted.
        {kAccessModify, 2, true, true, false},
        {kAccessModify, 3, true, true, true},
        {kAccessModify, 1, false, true, true, true},
        {kAccessShow, 1, false, false, false},
        {kAccessShow, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " row " << c.row << " full " << c.full);
        CCommandListDlg fresh;
        fresh.links = dlg.links;
        fresh.full = c.full;
        fresh.SetAccessMode(c.mode);
        test::OfferedMenu offered;
        bool add = false, modify = false, del = false;
        router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
            test::AnswerMenus(offered);
            ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LINK_LIST), c.row, 0, true);
            test::Pump();
            add = d.GetDlgItem(IDC_LINK_ADD)->IsEnabled();
            modify = d.GetDlgItem(IDC_LINK_MODIFY)->IsEnabled();
            del = d.GetDlgItem(IDC_LINK_DELETE)->IsEnabled();
            d.EndDialog(ui::IDCANCEL);
        });
        fresh.DoModal();
        EXPECT_EQ(add, c.add);
        EXPECT_EQ(modify, c.modify);
        EXPECT_EQ(del, c.del);
        // The menu greys what the buttons grey.
        const auto greyed = [&](int id) {
            return std::find(offered.grayed.begin(), offered.grayed.end(), id) != offered.grayed.end();
        };
        EXPECT_EQ(greyed(ID_ADD), !c.add);
        EXPECT_EQ(greyed(ID_MODIFY), !c.modify);
        EXPECT_EQ(greyed(ID_DELETE), !c.del);
    }

    // A refill that leaves no row selected greys the row commands again, as
    // does one that drops the selected row's records: the dialog refilling
    // its bound list says nothing more.
    for (const bool keepRows : {true, false}) {
        SCOPED_TRACE(keepRows ? "refilled" : "refilled empty");
        CCommandListDlg fresh;
        fresh.links = dlg.links;
        fresh.SetAccessMode(kAccessModify);
        bool before = false, after = true;
        router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
            ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LINK_LIST), 1, 0, false);
            test::Pump();
            before = d.GetDlgItem(IDC_LINK_MODIFY)->IsEnabled();
            if (!keepRows)
                fresh.links.clear();
            fresh.Refill();
            test::Pump();
            after = d.GetDlgItem(IDC_LINK_MODIFY)->IsEnabled() || fresh.IsListCommandOn(ID_DELETE);
            d.EndDialog(ui::IDCANCEL);
        });
        fresh.DoModal();
        EXPECT_TRUE(before);
        EXPECT_FALSE(after);
    }

    // Delete runs its handler at once: the base asks nothing before the
    // write's check (a handler that writes checks, then asks, ConfirmWrite).
    {
        CCommandListDlg fresh;
        fresh.links = dlg.links;
        fresh.SetAccessMode(kAccessModify);
        router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
            ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LINK_LIST), 0, 0, false);
            ASSERT_TRUE(ui::test::Click(d, IDC_LINK_DELETE));
            d.EndDialog(ui::IDCANCEL);
        });
        fresh.DoModal();
        // A question would have been a box no one answers: the router fails the case.
        EXPECT_EQ(fresh.ran, std::vector<int>{ID_DELETE});
    }
}

// Commands whose menu item has a rule of its own: the button follows the
// command's conditions, the menu item only its rule, and a menu item left
// live runs the handler, which asks for what it lacks.
class CMenuRuleListDlg : public CLinkListDlg {
public:
    CMenuRuleListDlg()
    {
        // Rows by name: ne-1 ne-10 NE-9 ne-9; the commands act on up links only (state 1).
        const auto up = [this](int row) { return List()->GetItemText(row, 3) == "up"; };
        DeclareList({.listId = IDC_LINK_LIST,
                     .menu = list_menu::kGenericAll,
                     .exportStem = "Links",
                     .commands = {
                         {.button = IDC_LINK_ADD, .command = ID_ADD, .run = [this] { ran.push_back(ID_ADD); },
                          .rowAllows = up},
                         {.button = IDC_LINK_MODIFY, .command = ID_MODIFY,
                          .run = [this] { ran.push_back(ID_MODIFY); }, .rowAllows = up,
                          .menu = MenuGrey::WithoutRow},
                         {.button = IDC_LINK_DELETE, .command = ID_DELETE,
                          .run = [this] { ran.push_back(ID_DELETE); }, .rowAllows = up,
                          .available = [] { return false; }, .menu = MenuGrey::Never},
                     }});
    }
    std::vector<int> ran;

protected:
    std::vector<int> GreyedCommands() override { return {}; }
};

TEST_F(KListDialogTest, AMenuItemWithARuleOfItsOwnIsGreyedByItAndRunsItsHandler)
{
    struct Case {
        int row; // -1: none selected
        // What each offers of Add, Modify and Delete, the buttons in that
        // order, the menu in its own (Modify, Add, Delete).
        std::vector<int> buttons, menu;
    } cases[] = {
        {-1, {}, {ID_DELETE}},
        // ne-10 is up: Delete's button is held by its availability alone.
        {1, {ID_ADD, ID_MODIFY}, {ID_MODIFY, ID_ADD, ID_DELETE}},
        // NE-9 is down: only the items with a rule of their own stay live.
        {2, {}, {ID_MODIFY, ID_DELETE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row);
        CMenuRuleListDlg fresh;
        fresh.links = dlg.links;
        fresh.SetAccessMode(kAccessModify);
        test::OfferedMenu offered;
        std::vector<int> buttons;
        router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
            if (c.row >= 0)
                ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LINK_LIST), c.row, 0, false);
            test::AnswerMenus(offered);
            fresh.PopListMenu();
            for (const auto& [button, command] : {std::pair{IDC_LINK_ADD, ID_ADD}, std::pair{IDC_LINK_MODIFY, ID_MODIFY},
                                                 std::pair{IDC_LINK_DELETE, ID_DELETE}})
                if (d.GetDlgItem(button)->IsEnabled())
                    buttons.push_back(command);
            // Each item the menu offered reaches its handler.
            for (const int command : offered.enabled)
                if (command == ID_ADD || command == ID_MODIFY || command == ID_DELETE) {
                    test::OfferedMenu again;
                    test::AnswerMenus(again, command);
                    fresh.PopListMenu();
                    test::Pump();
                }
            d.EndDialog(ui::IDCANCEL);
        });
        fresh.DoModal();
        std::vector<int> menu;
        for (const int command : offered.enabled)
            if (command == ID_ADD || command == ID_MODIFY || command == ID_DELETE)
                menu.push_back(command);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(menu, c.menu);
        EXPECT_EQ(fresh.ran, c.menu);
    }
}

TEST_F(KListDialogTest, ASecondListPopsItsOwnMenuAndExportsItself)
{
    struct Case {
        std::uint8_t mode;
        int row;
        std::vector<int> grayed;
    } cases[] = {
        {kAccessModify, -1, {ID_PING_NE_FROM_CLIENT}},
        {kAccessModify, 0, {}},
        {kAccessShow, 0, {ID_IGNORE_FOUND_NES}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " row " << c.row);
        CCommandListDlg fresh;
        fresh.links = dlg.links;
        fresh.SetAccessMode(c.mode);
        test::OfferedMenu offered;
        router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
            test::AnswerMenus(offered, c.grayed.empty() ? ID_PING_NE_FROM_CLIENT : 0);
            // A row of the first list decides nothing of the second's menu.
            ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LINK_LIST), 0, 0, false);
            ui::test::ClickCell(*d.Item<ui::ListView>(IDC_CELL_LIST), c.row, 0, true);
            test::Pump();
            d.EndDialog(ui::IDCANCEL);
        });
        fresh.DoModal();
        EXPECT_NE(std::find(offered.enabled.begin(), offered.enabled.end(), ID_EXPORT_FOUND_NES),
                  offered.enabled.end())
            << "the second list's own menu";
        std::vector<int> grayed = offered.grayed;
        std::sort(grayed.begin(), grayed.end());
        EXPECT_EQ(grayed, c.grayed);
        EXPECT_EQ(fresh.ran, c.grayed.empty() ? std::vector<int>{ID_PING_NE_FROM_CLIENT} : std::vector<int>{});
    }

    // Its export button writes the second list under its own stem.
    CCommandListDlg exporting;
    exporting.SetNeEntity(7);
    router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
        router.On(IDD_EXPORT, [&](ui::Dialog& exporter) { ASSERT_TRUE(ui::test::Click(exporter, ui::IDOK)); });
        ASSERT_TRUE(ui::test::Click(d, IDC_CELL_EXPORT));
        d.EndDialog(ui::IDCANCEL);
    });
    exporting.DoModal();
    EXPECT_NE(test::ReadFile(dir.File("Cells.txt")).find("\"Alpha\""), std::string::npos);
}

// A list with check boxes: Delete stands for a command on the ticked rows,
// Export for one that needs any row, and Modify, declared with its button,
// for one that needs any row too (Check All).
class CTickListDlg : public CLinkListDlg {
public:
    CTickListDlg()
    {
        DeclareList({.listId = IDC_LINK_LIST,
                     .menu = list_menu::kGenericAll,
                     .exportStem = "Links",
                     .greyedWithoutTick = {ID_DELETE},
                     .greyedWhenEmpty = {ID_EXPORT},
                     .commands = {{.button = IDC_LINK_MODIFY, .command = ID_MODIFY, .needsRows = true}}});
    }

protected:
    bool OnInitDialog() override
    {
        CLinkListDlg::OnInitDialog();
        EnableCheckBoxes(IDC_LINK_LIST);
        return true;
    }
};

TEST_F(KListDialogTest, TickedRowsDecideTheirCommandsAndAreWalkedFromTheTop)
{
    struct Case {
        std::vector<LinkRecord> links;
        std::vector<int> ticked;
        std::vector<int> grayed;
    } cases[] = {
        {dlg.links, {}, {ID_DELETE}},
        {dlg.links, {2}, {}},
        {{}, {}, {ID_DELETE, ID_EXPORT, ID_MODIFY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.links.size() << " rows, " << c.ticked.size() << " ticked");
        CTickListDlg fresh;
        fresh.SetAccessMode(kAccessModify);
        fresh.links = c.links;
        test::OfferedMenu offered;
        bool modify = false;
        router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
            auto* list = d.Item<ui::ListView>(IDC_LINK_LIST);
            for (const int row : c.ticked)
                list->SetCheck(row, true);
            test::AnswerMenus(offered);
            ui::test::ClickCell(*list, c.links.empty() ? -1 : 0, 0, true);
            test::Pump();
            modify = d.GetDlgItem(IDC_LINK_MODIFY)->IsEnabled();
            d.EndDialog(ui::IDCANCEL);
        });
        fresh.DoModal();
        EXPECT_EQ(modify, !c.links.empty()) << "the button goes with its menu item";
        std::vector<int> grayed;
        for (const int id : offered.grayed)
            if (id == ID_DELETE || id == ID_EXPORT || id == ID_MODIFY)
                grayed.push_back(id);
        std::sort(grayed.begin(), grayed.end());
        std::vector<int> expected = c.grayed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(grayed, expected);
    }

    // Rows by name: ne-1 ne-10 NE-9 ne-9. The walk removes ne-1, so NE-9
    // moves up into row 1 and is still reached; it ends the walk, and ne-9,
    // ticked too, is not reached.
    CTickListDlg walked;
    walked.links = dlg.links;
    std::vector<std::string> visits;
    std::vector<std::string> rowsLeft;
    router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LINK_LIST);
        for (const int row : {0, 2, 3})
            list->SetCheck(row, true);
        EXPECT_TRUE(walked.AnyRowChecked(IDC_LINK_LIST));
        EXPECT_EQ(walked.CheckedRows(IDC_LINK_LIST), (std::vector<int>{0, 2, 3}));
        walked.ForEachCheckedRow([&](int row) {
            const std::string name = list->GetItemText(row, 0);
            visits.push_back(name + "@" + std::to_string(row) + (list->GetFirstSelected() == row ? " selected" : ""));
            if (name == "ne-1")
                return list->DeleteItem(row);
            return name != "NE-9";
        });
        for (const auto& cells : ui::test::ListCells(d, IDC_LINK_LIST))
            rowsLeft.push_back(cells[0]);
        walked.CheckAllRows(false, IDC_LINK_LIST);
        EXPECT_FALSE(walked.AnyRowChecked(IDC_LINK_LIST));
        d.EndDialog(ui::IDCANCEL);
    });
    walked.DoModal();
    EXPECT_EQ(visits, (std::vector<std::string>{"ne-1@0 selected", "NE-9@1 selected"}));
    EXPECT_EQ(rowsLeft, (std::vector<std::string>{"ne-10", "NE-9", "ne-9"}));
}

// Rows a list shows but may not act on (here the rows named NE-9 and ne-9,
// rows 2 and 3 by name) stay clear when every row is ticked, and a tick put
// on one anyway is passed over by the checks, the walks and a run that takes
// one row per tick.
TEST_F(KListDialogTest, SkippedRowsCountAsUntickedAndStayClearWhenAllAreTicked)
{
    CTickListDlg skipping;
    skipping.links = dlg.links;
    router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LINK_LIST);
        const CListPresentation::RowSkip nine = [list](int row) {
            return list->GetItemText(row, 0) == "NE-9" || list->GetItemText(row, 0) == "ne-9";
        };
        skipping.CheckAllRows(true, IDC_LINK_LIST, nine);
        EXPECT_EQ(skipping.CheckedRows(IDC_LINK_LIST), (std::vector<int>{0, 1}));
        list->SetCheck(0, false);
        list->SetCheck(1, false);
        list->SetCheck(3, true);
        EXPECT_TRUE(skipping.AnyRowChecked(IDC_LINK_LIST));
        EXPECT_FALSE(skipping.AnyRowChecked(IDC_LINK_LIST, nine));
        EXPECT_EQ(skipping.CheckedRows(IDC_LINK_LIST, nine), std::vector<int>{});
        list->SetCheck(1, true);
        EXPECT_EQ(skipping.CheckedRows(IDC_LINK_LIST, nine), std::vector<int>{1});
        EXPECT_EQ(skipping.NextCheckedRow(0, IDC_LINK_LIST, nine), 1);
        EXPECT_EQ(skipping.NextCheckedRow(2, IDC_LINK_LIST, nine), -1);
        EXPECT_EQ(skipping.NextCheckedRow(2, IDC_LINK_LIST), 3);
        // The walk by the list's id is the declared list's walk.
        std::vector<int> walked;
        skipping.ForEachCheckedRow(IDC_LINK_LIST, [&](int row) {
            walked.push_back(row);
            return true;
        });
        EXPECT_EQ(walked, (std::vector<int>{1, 3}));
        d.EndDialog(ui::IDCANCEL);
    });
    skipping.DoModal();
}

TEST_F(KListDialogTest, ExportWritesTheListInItsOrderWithTheDialogsNe)
{
    Run([&](ui::Dialog& d) {
        ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LINK_LIST), 1);
        router.On(IDD_EXPORT, [&](ui::Dialog& exporter) {
            EXPECT_EQ(static_cast<CExportDlg&>(exporter).GetExportTitle(), "Links");
            ASSERT_TRUE(ui::test::Click(exporter, ui::IDOK));
        });
        d.SendCommand(ID_EXPORT, ui::CMD_MENU);
    });
    const std::string data = test::ReadFile(dir.File("Links.txt"));
    EXPECT_NE(data.find("\"SEQ\"\t\"Name\"\t\"Speed\"\t\"Address\"\t\"State\"\r\n"
                        "1\t\"NE-9\"\t\"512\"\t\"10.0.0.4\"\t\"down\"\r\n"
                        "2\t\"ne-9\"\t\"512\"\t\"10.0.0.200\"\t\"up\"\r\n"),
              std::string::npos)
        << data;
    EXPECT_NE(test::ReadFile(dir.File("Links.ini")).find("NE=NE-7\n"), std::string::npos);
}

// A cell the list base draws is one line, as every list's is: a control
// character a peer's text carries (a tab, an escape, a line end) shows as a
// blank; the text kept and exported stays as it came.
TEST_F(KListDialogTest, ACellTheListDrawsShowsControlCharactersAsBlanks)
{
    const auto shot = [&](const char* name) {
        CLinkListDlg shown;
        shown.SetNeEntity(7);
        shown.links = {Link(name, 1, 1, 1)};
        ui::Image image;
        std::string kept;
        router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
            auto* list = d.Item<ui::ListView>(IDC_LINK_LIST);
            image = list->Grab();
            kept = list->GetItemText(0, 0);
            d.EndDialog(ui::IDCANCEL);
        });
        shown.DoModal();
        EXPECT_EQ(kept, name);
        return image;
    };
    const auto same = [](const ui::Image& a, const ui::Image& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return false;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y))
                    return false;
        return true;
    };
    const ui::Image blanks = shot("a b c  d");
    ASSERT_FALSE(same(blanks, shot("a b c  e"))) << "the cell's text is drawn";
    EXPECT_TRUE(same(blanks, shot("a\tb\x1b" "c\r\nd")));
}

// A record changed in place is written again on its own row, which keeps its
// place; a record added last gets a row at the end; an index past the
// records adds nothing.
TEST_F(KListDialogTest, ARowIsWrittenAgainFromItsChangedRecordAndAnAddedRecordGoesLast)
{
    std::vector<std::vector<std::string>> cells;
    int appended = -2, past = -2;
    Run([&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LINK_LIST);
        // Rows by name: ne-1 ne-10 NE-9 ne-9; NE-9 is record 1.
        const int row = list->FindItemData(1);
        dlg.links[1] = Link("NE-9", 999, 4, 1);
        dlg.WriteBoundRow(row, IDC_LINK_LIST);
        dlg.links.push_back(Link("a-new", 1, 1, 3));
        appended = dlg.AppendBoundRow(dlg.links.size() - 1, IDC_LINK_LIST);
        past = dlg.AppendBoundRow(dlg.links.size(), IDC_LINK_LIST);
        cells = ui::test::ListCells(d, IDC_LINK_LIST);
    });
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[2], (std::vector<std::string>{"NE-9", "999", "10.0.0.4", "up"}));
    EXPECT_EQ(cells[1][1], "2048") << "the other rows stay as they were";
    EXPECT_EQ(appended, 4);
    EXPECT_EQ(cells[4], (std::vector<std::string>{"a-new", "1", "10.0.0.1", "testing"}));
    EXPECT_EQ(past, -1);
}

TEST_F(KListDialogTest, RefreshRefillsFromTheRecordsAndAutoRefreshRunsSilentlyUntilStopped)
{
    std::string afterRefresh;
    std::size_t whileOn = 0, afterStop = 0;
    Run([&](ui::Dialog& d) {
        dlg.links.push_back(Link("ne-2", 64, 2, 1));
        d.SendCommand(ID_REFRESH, ui::CMD_MENU);
        afterRefresh = Cells(d, IDC_LINK_LIST, 0);
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LINK_LIST), 0, 0, false, true);
        dlg.StartAutoRefresh(10);
        ASSERT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return dlg.refreshes.size() >= 3;
        }));
        dlg.StopAutoRefresh();
        whileOn = dlg.refreshes.size();
        test::Pump(60);
        afterStop = dlg.refreshes.size();
    });
    EXPECT_EQ(afterRefresh, "ne-1 ne-10 ne-2 NE-9 ne-9 ");
    EXPECT_EQ(dlg.opened, std::vector<int>{0}) << "a double click opens the row";
    ASSERT_GE(whileOn, 3u);
    EXPECT_FALSE(dlg.refreshes[0]) << "Refresh chosen by the person may show its failure";
    for (std::size_t i = 1; i < whileOn; ++i)
        EXPECT_TRUE(dlg.refreshes[i]) << "an auto refresh is silent";
    EXPECT_EQ(afterStop, whileOn);
}

} // namespace
} // namespace ovram
