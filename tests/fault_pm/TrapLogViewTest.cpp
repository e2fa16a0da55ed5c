// The trap log: what a row shows of a ring entry, how the list follows a
// ring that overwrites its oldest entries (also while paused and after a
// reset), which entries it cannot name, when it waits for a dialog, how it
// sorts, and its Detail command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DateTime.h"
#include "fault_pm/DetailedAlarmEventDlgs.h"
#include "fault_pm/TrapLogFilterDlg.h"
#include "fault_pm/TrapLogView.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Menus.h"
#include "tests/fault_pm/AlarmClient.h"

namespace ovram {
namespace {

using test::Alarm;
using Rows = std::vector<std::vector<std::string>>;

// Each test puts entries into the client's ring with Ring, then opens the view or calls Refresh by
// hand and compares the list's cells. The pause state belongs to the class, not to one view, so it
// is cleared before and after each test; otherwise a test that ends paused would leave the next
// one with an empty list.
class TrapLogViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.AddSampleNetwork();
        CTrapLogView::SetPaused(false);
    }
    void TearDown() override
    {
        // A test that failed before Open has no view to destroy.
        if (view)
            view->DestroyWindow();
        CTrapLogView::SetPaused(false);
    }

    // Takes the place of the former view, so a test that opens a second time destroys the first
    // window beforehand.
    void Open() { view = client.Show<CTrapLogView>(); }
    Rows Cells() const { return ui::test::ListCells(*view, IDC_LIST); }
    // The "No." column from the top.
    std::vector<std::string> Numbers() const
    {
        std::vector<std::string> out;
        for (const auto& row : Cells())
            out.push_back(row.at(0));
        return out;
    }
    // Port alarms, one batch each.
    void PortAlarms(int count)
    {
        // Each call adds exactly one entry, so in a fresh ring the entries are numbered 1 to
        // count.
        for (int i = 0; i < count; ++i)
            client.Ring(test::kNeSmall, {Alarm(test::kPort, test::kPortLos, 2, test::kAdslPort)});
    }

    test::AlarmClient client;
    // Declared after client and so destroyed before it, since members go in reverse order.
    std::unique_ptr<CTrapLogView> view;
};

TEST_F(TrapLogViewTest, ARowShowsItsEntryNewestOnTop)
{
    // The two records of one batch become separate entries, 1 and 2, and the next batch goes on
    // with 3. A record with no alarm bits and severity 0 shows as a cleared alarm.
    client.Ring(test::kNeSmall, {Alarm(test::kPort, test::kPortLos | test::kPortSnrLow, 2, test::kAdslPort),
                                 Alarm(test::kCardSlot, 0, 0, test::kAdsl48)});
    client.Ring(test::kNeOther, {Alarm(1, test::kNeCfgChange, 5, test::kModelSmall)});
    Open();
    // Formatted by the program's own function, so the expected text does not depend on how a date
    // is written out. Receipt is one second after occurrence.
    const std::string occur = FormatDateTime(1765700000);
    const std::string receive = FormatDateTime(1765700001);
    EXPECT_EQ(Cells(), (Rows{
                           {"3", "Info", "Central office B", "CO-B-DSLAM-1", "<NE>", "Compact DSLAM, 4 line slots",
                            "equipment", "CFGCHANGE", occur, receive},
                           {"2", "Cleared", "Central office A", "CO-A-DSLAM-1", "1", "48-port ADSL2+ line card",
                            "equipment", "CLEAR", occur, receive},
                           {"1", "Major", "Central office A", "CO-A-DSLAM-1", "1-3", "ADSL2+ line port", "equipment",
                            "LOS,SNRLOW", occur, receive},
                       }));
    auto* list = view->Item<ui::ListView>(IDC_LIST);
    // Row icons by severity (cleared 11), entity-type icons by level.
    const int images[][2] = {{16, 55}, {11, 57}, {13, 58}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list->GetItemImage(row, 0), images[row][0]) << "row " << row;
        EXPECT_EQ(list->GetItemImage(row, 5), images[row][1]) << "row " << row;
    }
    ui::test::SaveWindowPng(*view, test::PicturePath("fault_pm-trap-log.png"));
}

TEST_F(TrapLogViewTest, ASmallRingReplacesRowsSlotBySlotAndNeverListsAnEntryTwice)
{
    client.SetTrapLogSize(3);
    PortAlarms(3);
    Open();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"3", "2", "1"}));
    // Entries 4 and 5 overwrite 1 and 2, so those two rows have to go while row 3 stays.
    PortAlarms(2);
    view->Refresh();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"5", "4", "3"}));
    // Faster than the view: the entry after the last one shown is gone.
    PortAlarms(7);
    view->Refresh();
    // The ring now holds 10 to 12. The view had shown up to 5 and can't go on with 6, so it takes
    // up the oldest entry still there.
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"12", "11", "10"}));
}

TEST_F(TrapLogViewTest, PausedTheListWaitsAndContinueDropsWhatTheRingOverwrote)
{
    client.SetTrapLogSize(4);
    PortAlarms(2);
    Open();
    view->OnPause();
    // Ten entries in a ring of four leave 7 to 10, so both listed rows have lost their entries.
    PortAlarms(8);
    view->Refresh();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"2", "1"})) << "nothing is added while paused";
    // Continuing only removes stale rows; the new entries come with the next Refresh.
    view->OnContinue();
    EXPECT_TRUE(Numbers().empty()) << "both rows' entries were overwritten";
    view->Refresh();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"10", "9", "8", "7"}));

    // A view made again while paused lists nothing.
    view->OnPause();
    // The pause outlasts the window because it is kept outside any single view.
    view->DestroyWindow();
    Open();
    EXPECT_TRUE(Numbers().empty());
}

TEST_F(TrapLogViewTest, ResetEmptiesListAndRingAndNumbersAfresh)
{
    PortAlarms(3);
    Open();
    view->OnReset();
    EXPECT_TRUE(Numbers().empty());
    view->Refresh();
    EXPECT_TRUE(Numbers().empty()) << "the ring was emptied too";
    PortAlarms(1);
    view->Refresh();
    // Numbering starts again at 1 instead of going on with 4.
    EXPECT_EQ(Numbers(), std::vector<std::string>{"1"});
}

TEST_F(TrapLogViewTest, EntriesThatNameNoAlarmGetNoRow)
{
    struct Case {
        const char* what;
        std::uint32_t ne;
        EntityAlarmRecord record;
    };
    const Case cases[] = {
        {"an NE the data store does not hold", 77, Alarm(test::kPort, test::kPortLos, 2, test::kAdslPort)},
        {"bits of no defined alarm", test::kNeSmall, Alarm(test::kPort, 1u << 20, 2, test::kAdslPort)},
        {"neither a planned nor an online type", test::kNeSmall, Alarm(10200, 1u << 1, 2, kTypeEmpty)},
    };
    for (const Case& c : cases)
        client.Ring(c.ne, {c.record});
    PortAlarms(1);
    Open();
    // The three entries without a row still used up numbers 1 to 3.
    EXPECT_EQ(Numbers(), std::vector<std::string>{"4"}) << "only the nameable entry is listed";
}

TEST_F(TrapLogViewTest, WithStopWhileModalNothingIsAddedWhileADialogIsOpen)
{
    client.WriteIni("VIEW", "DIALOGSTOPREFRESHTRAPLOG", "1");
    Open();
    PortAlarms(2);
    std::vector<std::string> during;
    // The view is refreshed while the filter dialog is open. The alarms that came before it must
    // show up after it closes: they are held back, not lost.
    test::WhileDialogOpen<CTrapLogFilterDlg>(client.router, [&] {
        view->Refresh();
        during = Numbers();
    });
    EXPECT_TRUE(during.empty());
    view->Refresh();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"2", "1"}));
}

TEST_F(TrapLogViewTest, ColumnsSortByTheirKeysThenBySequence)
{
    // Entry 1 is a major port alarm at time 300, entry 2 a minor one of the same NE at 100.
    // Entries 3 (critical) and 4 (major) are of two other NEs, both at 200, so the time column
    // needs a second key to order them.
    client.Ring(test::kNeSmall, {Alarm(test::kPort, test::kPortLos, 2, test::kAdslPort, 300),
                                 Alarm(1, test::kNeSwDlFail, 3, test::kModelSmall, 100)});
    client.Ring(test::kNeOther, {Alarm(1, test::kNeCfgChange, 1, test::kModelSmall, 200)});
    client.Ring(test::kNeLarge, {Alarm(1, test::kNeCfgChange, 2, test::kModelLarge, 200)});
    Open();
    struct Case {
        int column;
        std::vector<std::string> numbers; // ascending
    };
    const Case cases[] = {
        {0, {"1", "2", "3", "4"}},
        // Less severe first: minor, then the two majors by location and NE, then critical.
        {1, {"2", "1", "4", "3"}},
        {7, {"2", "1", "4", "3"}},
        // The same NE: by entity, the NE itself first.
        {3, {"2", "1", "4", "3"}},
        // The same time: by location.
        {8, {"2", "4", "3", "1"}},
    };
    for (const Case& c : cases) {
        view->SortList(c.column, 1, IDC_LIST);
        EXPECT_EQ(Numbers(), c.numbers) << "column " << c.column;
    }
    view->SortList(8, 2, IDC_LIST);
    // Descending turns the whole order round, ties included: 3 now comes before 4.
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "3", "4", "2"})) << "descending";
}

TEST_F(TrapLogViewTest, DetailShowsTheSelectedEntryInFull)
{
    client.Ring(test::kNeSmall, {Alarm(test::kPort, test::kPortLos | test::kPortLof, 2, test::kAdslPort)});
    Open();
    std::string message;
    // The message handler must be set before OnDetail, which asks for a selection when no row is
    // chosen.
    test::ReadNextMessage(client.router, message);
    view->OnDetail();
    EXPECT_EQ(message, "Please select one item");

    ASSERT_TRUE(ui::test::ClickRow(*view, IDC_LIST, 0));
    Rows alarms;
    std::string severity, entity, planned;
    // The texts are copied out before EndDialog, as the controls can't be read once the dialog is
    // gone.
    client.router.On(IDD_DETAILED_NE_ALARM, [&](ui::Dialog& d) {
        alarms = ui::test::ListCells(d, IDC_LIST);
        severity = d.GetDlgItemText(IDC_DETAIL_SEVERITY);
        entity = d.GetDlgItemText(IDC_DETAIL_ENTITY);
        planned = d.GetDlgItemText(IDC_DETAIL_PLANNED_MODEL);
        ui::test::SaveWindowPng(d, test::PicturePath("fault_pm-detailed-alarm.png"));
        d.EndDialog(ui::IDOK);
    });
    ASSERT_TRUE(view->SendCommand(ID_DETAIL, ui::CMD_MENU));
    EXPECT_EQ(severity, "Major");
    EXPECT_EQ(entity, "Slot-1, Port-3");
    EXPECT_EQ(planned, "ADSL-PORT");
    // One entry with two alarm bits gives two numbered rows here, where the trap log has a single
    // row for it.
    EXPECT_EQ(alarms, (Rows{{"1", "LOS", "ATU-C loss of signal"}, {"2", "LOF", "Loss of frame"}}));
}

TEST_F(TrapLogViewTest, TheBandShowsTheStoredFilter)
{
    // The top bit of the mask makes the band add <ALL> after the slot. The second filter has
    // entity 0 and no such bit, which shows as <NE>, and its location 0 leaves the name before the
    // colon empty.
    client.app->SetTrapLogFilter(2, test::kNeSmall, test::kCardSlot, 0x80000006);
    Open();
    EXPECT_EQ(view->GetDlgItemText(IDC_TRAPLOG_NE), "Central office A:CO-A-DSLAM-1");
    EXPECT_EQ(view->GetDlgItemText(IDC_TRAPLOG_ENTITY), "1- <ALL>");
    client.app->SetTrapLogFilter(0, 0, 0, 0xFF);
    view->DestroyWindow();
    Open();
    EXPECT_EQ(view->GetDlgItemText(IDC_TRAPLOG_NE), ": <ALL>");
    EXPECT_EQ(view->GetDlgItemText(IDC_TRAPLOG_ENTITY), "<NE>");
}

} // namespace
} // namespace ovram
