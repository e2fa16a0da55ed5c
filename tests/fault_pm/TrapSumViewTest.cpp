// The alarm summary: the data store's active-alarm counts and the NEs off
// and on line, cells rewritten only when their number changes, frozen while
// a dialog is open when so configured, and what Detail opens for a row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_pm/ActiveAlarmEventDlg.h"
#include "fault_pm/AlarmEventDlg.h"
#include "fault_pm/TrapLogFilterDlg.h"
#include "fault_pm/TrapSumView.h"
#include "kit/DialogOpeners.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Menus.h"
#include "tests/fault_pm/AlarmClient.h"

namespace ovram {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class TrapSumViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.AddSampleNetwork();
        SetEntityInService(client.app->FindNe(test::kNeOther), 1, 0);
        SetCounts(3, 5, 0);
    }
    void TearDown() override
    {
        RegisterOpener<opens::AlarmSummaryDetail>({});
        if (view)
            view->DestroyWindow();
    }
    void SetCounts(int critical, int major, int minor)
    {
        client.app->SetActiveAlarmCount(1, critical);
        client.app->SetActiveAlarmCount(2, major);
        client.app->SetActiveAlarmCount(3, minor);
    }
    std::vector<std::string> Counts() const
    {
        std::vector<std::string> out;
        for (const auto& row : ui::test::ListCells(*view, IDC_LIST))
            out.push_back(row.at(1));
        return out;
    }

    test::AlarmClient client;
    std::unique_ptr<CTrapSumView> view;
};

TEST_F(TrapSumViewTest, RowsCountActiveAlarmsAndNesOffAndOnLine)
{
    view = client.Show<CTrapSumView>();
    EXPECT_EQ(Counts(), (std::vector<std::string>{"0", "0", "0", "0", "0"})) << "before the first refresh";
    view->Refresh();
    EXPECT_EQ(ui::test::ListCells(*view, IDC_LIST),
              (Rows{{"Critical", "3"}, {"Major", "5"}, {"Minor", "0"}, {"NE Offline", "1"}, {"NE Online", "2"}}));
    const int icons[] = {12, 13, 14, 27, 26};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(view->Item<ui::ListView>(IDC_LIST)->GetItemImage(row, 0), icons[row]) << row;
    ui::test::SaveWindowPng(*view, test::PicturePath("fault_pm-alarm-summary.png"));
}

// In the frame's narrow left pane the row names show whole: the counts keep
// what their column needs and the names take the rest, whatever the pane's
// width when the view was made.
TEST_F(TrapSumViewTest, TheRowNamesTakeWhatTheCountsDoNotNeed)
{
    view = client.Show<CTrapSumView>();
    view->Refresh();
    auto* list = view->Item<ui::ListView>(IDC_LIST);
    const int countNeed = list->TextExtent("Count").cx + 16;
    for (int width : {120, 198, 260}) {
        SCOPED_TRACE(width);
        const ui::Rect r = view->GetRectInParent();
        view->Move({r.left, r.top, r.left + width, r.top + 150});
        ui::ProcessEvents(20);
        const int client = view->GetClientRect().Width();
        EXPECT_LE(list->GetColumnWidth(1), countNeed) << "the counts get no more than they need";
        EXPECT_GE(list->GetColumnWidth(0), client - countNeed - 8) << "the names get the rest";
        EXPECT_LE(list->GetColumnWidth(0) + list->GetColumnWidth(1), client);
    }
    ui::test::SaveWindowPng(*view, test::PicturePath("fault_pm-alarm-summary-narrow.png"));
}

TEST_F(TrapSumViewTest, ACellIsRewrittenOnlyWhenItsNumberChanges)
{
    view = client.Show<CTrapSumView>();
    view->Refresh();
    auto* list = view->Item<ui::ListView>(IDC_LIST);
    // The same number written differently shows whether the cell was touched.
    ASSERT_TRUE(list->SetItemText(1, 1, "05"));
    view->Refresh();
    EXPECT_EQ(list->GetItemText(1, 1), "05");
    SetCounts(3, 6, 0);
    view->Refresh();
    EXPECT_EQ(list->GetItemText(1, 1), "6");
}

TEST_F(TrapSumViewTest, WithStopWhileModalTheCountsFreezeWhileADialogIsOpen)
{
    client.WriteIni("VIEW", "DIALOGSTOPREFRESHTRAPSUM", "1");
    view = client.Show<CTrapSumView>();
    view->Refresh();
    SetCounts(7, 5, 0);
    std::vector<std::string> during;
    test::WhileDialogOpen<CTrapLogFilterDlg>(client.router, [&] {
        view->Refresh();
        during = Counts();
    });
    EXPECT_EQ(during.at(0), "3");
    view->Refresh();
    EXPECT_EQ(Counts().at(0), "7");
}

TEST_F(TrapSumViewTest, DetailOpensWhatLiesBehindTheRow)
{
    view = client.Show<CTrapSumView>();
    std::string message;
    test::ReadNextMessage(client.router, message);
    view->OnDetail();
    EXPECT_EQ(message, "Please select one item");

    // Server mode: the NE list belongs to another folder, reached through
    // the opener; an alarm row opens the server's network-wide list of the
    // active alarms of its severity.
    std::vector<int> opened;
    RegisterOpener<opens::AlarmSummaryDetail>([&](int row) { opened.push_back(row); });
    AlarmEventCriteria asked;
    int askedNe = -1;
    client.router.OnOpen(IDD_ALARM_EVENT, [&](ui::Dialog& d) {
        auto& list = dynamic_cast<CAlarmEventDlg&>(d);
        asked = list.Criteria();
        askedNe = list.GetNeId();
        d.EndDialog(ui::IDCANCEL);
    });
    for (int row : {CTrapSumView::kMajor, CTrapSumView::kNeOffline}) {
        ASSERT_TRUE(ui::test::ClickRow(*view, IDC_LIST, row));
        view->OnDetail();
    }
    EXPECT_EQ(opened, (std::vector<int>{CTrapSumView::kNeOffline}));
    EXPECT_EQ(askedNe, 0);
    EXPECT_EQ(asked.active, 1);
    EXPECT_EQ(asked.subtree, 1);
    EXPECT_EQ(asked.severity, 2);

    // Direct control: the active alarms of the first NE, of that severity only.
    client.app->SetDirectControl(1);
    std::vector<int> boxes;
    int ne = 0;
    client.router.On(IDD_ACTIVE_ALARM, [&](ui::Dialog& d) {
        auto& active = static_cast<CActiveAlarmEventDlg&>(d);
        ne = active.GetNeId();
        for (int id : {IDC_SEVERITY_CRITICAL, IDC_SEVERITY_MAJOR, IDC_SEVERITY_MINOR, IDC_SEVERITY_WARNING,
                       IDC_SEVERITY_INFO, IDC_ALARM_NACK, IDC_ALARM_ACK})
            boxes.push_back(d.IsDlgButtonChecked(id));
        d.EndDialog(ui::IDCANCEL);
    });
    ASSERT_TRUE(ui::test::ClickRow(*view, IDC_LIST, CTrapSumView::kMajor));
    ASSERT_TRUE(view->SendCommand(ID_DETAIL, ui::CMD_MENU));
    EXPECT_EQ(ne, static_cast<int>(test::kNeSmall)) << "CO-A-DSLAM-1 comes first by name";
    EXPECT_EQ(boxes, (std::vector<int>{0, 1, 0, 0, 0, 1, 1}));
    EXPECT_EQ(opened.size(), 1u);
}

} // namespace
} // namespace ovram
