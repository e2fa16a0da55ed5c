// The management server's host against the server simulator: monitoring
// (the poll period from the settings, the history chart as the sample count
// and its maximum make it, the rhythm of the polls, a host that cannot be
// read stopping the polls without a box, scripted samples reaching the
// fields and charts) and the server's clock (running between readings,
// set from the PC's time, set only with the right to change NE clocks).
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/TableCodes.h"
#include "platform/Chart.h"
#include "res/ids/Charts.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeLog.h"
#include "res/ids/ServerHost.h"
#include "server/ServerHostDlgs.h"
#include "tests/server/ServerAdminFixture.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram {
namespace {

TEST(ServerMonitoringRhythm, ThePollAfterALateOneKeepsTheRhythmUnlessItFellBehind)
{
    const struct {
        std::int64_t now, due, period;
        PollSchedule next;
    } cases[] = {
        {10'000, 10'000, 2000, {12'000, 2000}}, // on time
        {10'300, 10'000, 2000, {12'000, 1700}}, // late: the next one stays due on the beat
        {12'000, 10'000, 2000, {12'000, 0}},    // a whole period late: due at once
        {12'001, 10'000, 2000, {14'001, 2000}}, // more: the rhythm starts again from now
        {9'500, 10'000, 2000, {11'500, 2000}},  // early (the clock went back): from now
    };
    for (const auto& c : cases) {
        const PollSchedule next = NextPoll(c.now, c.due, c.period);
        EXPECT_EQ(next.due, c.next.due) << c.now;
        EXPECT_EQ(next.delay, c.next.delay) << c.now;
    }
}

// The cases share a log-on where they ask for the same, the server's data
// loaded again for each; a case that changes the settings has the next log
// on afresh.
class ServerHost : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::ServerAdminFixture> {
protected:
    std::uint32_t ServerClock()
    {
        std::vector<std::uint32_t> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableServerClock, rows, {}), 0);
        return rows.empty() ? 0 : rows.front();
    }
};

// The period is clamped to 2..60 s; the history keeps its length for ever
// with the default maximum of 100, and with 500 keeps it for 100 samples,
// grows by one a sample until 500, then slides again.
TEST_F(ServerHost, ThePeriodIsClampedAndTheHistoryFollowsTheSampleCountAndItsMaximum)
{
    LogInServer();
    const struct {
        const char* period;    // null: no key
        const char* maxPoints; // null: no key
        int periodMs;
    } cases[] = {{nullptr, nullptr, 2000}, {"1", "500", 2000}, {"75", "100", 60000}, {"60", "500", 60000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.period ? c.period : "-") + "/" + (c.maxPoints ? c.maxPoints : "-"));
        if (c.period != nullptr)
            SetIniForCase("DIALOG", "SVRDIALOGREFRESHTIME", c.period);
        if (c.maxPoints != nullptr)
            SetIniForCase("CHART", "SVRCPUUTILMAXPOINT", c.maxPoints);
        std::vector<std::pair<int, int>> lengths; // samples so far, the history's length
        int periodMs = 0;
        std::uint32_t maxPoints = 0;
        OpenByCommand<CServerSystemMonitoringDlg>(ID_SERVER_SYSTEM_MONITORING, IDD_SERVER_SYSTEM_MONITORING,
                                         [&](CServerSystemMonitoringDlg& dlg) {
                                             ASSERT_TRUE(RunUntil([&] { return dlg.GetSampleCount() >= 1; },
                                                                  std::chrono::seconds(30), "the first poll"));
                                             periodMs = dlg.GetPeriodMs();
                                             maxPoints = dlg.GetMaxPoints();
                                             // Polling is on; the samples here are added directly, from a fresh history.
                                             dlg.KillTimer(CServerSystemMonitoringDlg::kPollTimer);
                                             EXPECT_GE(dlg.GetSampleCount(), 1u) << "the first poll at open";
                                             for (int i = 1; i < 700; ++i) {
                                                 dlg.AddCpuValue(static_cast<std::uint32_t>(i % 100));
                                                 lengths.emplace_back(static_cast<int>(dlg.GetSampleCount()),
                                                                      dlg.HistoryChart()->PointCount(0));
                                             }
                                         });
        EXPECT_EQ(periodMs, c.periodMs);
        const int gaps = CServerSystemMonitoringDlg::kHistoryGaps;
        ASSERT_FALSE(lengths.empty());
        for (const auto& [samples, length] : lengths) {
            const int grown = maxPoints == 100 ? 0 : std::clamp(samples - 100, 0, 400);
            ASSERT_EQ(length, gaps + grown) << "after " << samples << " samples";
        }
    }
}

// A host that cannot be read stops the polling with a notice, not a box;
// Restart polls again and the scripted samples reach the fields and charts
// as received (a load above 100 included).
TEST_F(ServerHost, AFailedPollStopsWithoutABoxAndRestartShowsTheSamples)
{
    LogInAs("admin", "admin", {},
            "monitor fail=host unreadable\n"
            "monitor swap=2048 mem=4096 cpu=35\n"
            "monitor swap=2000 mem=4000 cpu=150\n");
    SetIniForCase("DIALOG", "SVRDIALOGREFRESHTIME", "2");
    OpenByCommand<CServerSystemMonitoringDlg>(
        ID_SERVER_SYSTEM_MONITORING, IDD_SERVER_SYSTEM_MONITORING, [&](CServerSystemMonitoringDlg& dlg) {
            ASSERT_TRUE(RunUntil([&] { return dlg.GetDlgItem(IDC_SVR_STOPPED)->IsShownFlag(); },
                                 std::chrono::seconds(30), "the first poll"));
            EXPECT_TRUE(dlg.IsControlEnabled(IDC_SVR_RESTART) != 0);
            EXPECT_FALSE(dlg.IsPolling());
            EXPECT_EQ(dlg.GetHintText(), "Fail to query");
            EXPECT_EQ(dlg.GetSampleCount(), 0u);
            ASSERT_TRUE(ui::test::Click(dlg, IDC_SVR_RESTART));
            EXPECT_FALSE(dlg.GetDlgItem(IDC_SVR_STOPPED)->IsShownFlag());
            EXPECT_FALSE(dlg.IsControlEnabled(IDC_SVR_RESTART) != 0);
            EXPECT_EQ(dlg.GetDlgItemText(IDC_SVR_CPU_PERCENT), "35");
            // The timer brings the next sample.
            ASSERT_TRUE(RunUntil([&] { return dlg.GetSampleCount() >= 2; }, std::chrono::seconds(60),
                                 "the second poll"));
            EXPECT_EQ(dlg.GetDlgItemText(IDC_SVR_FREE_SWAP), "2000");
            EXPECT_EQ(dlg.GetDlgItemText(IDC_SVR_FREE_MEMORY), "4000");
            EXPECT_EQ(dlg.GetDlgItemText(IDC_SVR_CPU_PERCENT), "150");
            const ui::ChartPoint now = dlg.CurrentChart()->GetPoint(0, 0);
            EXPECT_EQ(dlg.CurrentChart()->PointCount(0), 1);
            EXPECT_EQ(now.y, 150);
            ui::Chart& history = *dlg.HistoryChart();
            const ui::ChartPoint last = history.GetPoint(0, history.PointCount(0) - 1);
            EXPECT_EQ(last.x, 101);
            EXPECT_EQ(last.y, 150);
            EXPECT_EQ(last.label, "1");
            test::Pump(50);
            // The narrow chart of the current load labels its bottom axis
            // with what fits, each label whole, as the history does.
            for (ui::Chart* chart : {dlg.CurrentChart(), dlg.HistoryChart()})
                for (const std::string& label : ui::test::ShownBottomLabels(*chart)) {
                    EXPECT_EQ(label.find("\u2026"), std::string::npos) << label;
                    EXPECT_EQ(label.find("..."), std::string::npos) << label;
                }
            EXPECT_FALSE(ui::test::ShownBottomLabels(*dlg.HistoryChart()).empty());
            ui::test::SaveWindowPng(dlg, test::PicturePath("server-system-monitoring.png"));
            // The script starts over: the third poll fails and polling stops.
            ASSERT_TRUE(RunUntil([&] { return !dlg.IsPolling(); }, std::chrono::seconds(60), "the failing poll"));
            EXPECT_TRUE(dlg.GetDlgItem(IDC_SVR_STOPPED)->IsShownFlag());
        });
}

// The clock runs between readings; following the PC, Set sends the PC's
// time; without 'm' on the NEs' clocks the clock is read but not set.
TEST_F(ServerHost, TheClockRunsAndIsSetOnlyWithTheRightToChangeNeClocks)
{
    std::string rights = std::string(63, 'm');
    rights[0] = 'q';
    rights[3] = 'q';
    const struct {
        const char* user;
        const char* password;
        std::string managerRights;
        bool sets;
    } cases[] = {{"admin", "admin", {}, true}, {"manager", "manager1", rights, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        LogInAs(c.user, c.password, c.managerRights);
        // The server's clock a year and a day ahead of the PC's.
        const std::uint32_t ahead = static_cast<std::uint32_t>(std::time(nullptr)) + 366 * 86400;
        std::vector<std::uint32_t> replies;
        ASSERT_EQ(comm::Modify(test::Pass(), *app->GetCommDriver(), kTableServerClock, ahead, replies, {}), 0);
        std::time_t first = 0, later = 0;
        bool setEnabled = false;
        OpenByCommand<CServerSystemDateTimeDlg>(ID_SERVER_SYSTEM_TIME, IDD_SERVER_SYSTEM_DATE_TIME,
                                       [&](CServerSystemDateTimeDlg& dlg) {
                                           first = dlg.PickedTime();
                                           ASSERT_TRUE(RunUntil([&] { return dlg.PickedTime() >= first + 2; },
                                                                std::chrono::seconds(30), "the running clock"));
                                           later = dlg.PickedTime();
                                           setEnabled = dlg.IsControlEnabled(IDC_MODIFY) != 0;
                                           test::Pump(20);
                                           ui::test::SaveWindowPng(dlg, test::PicturePath("server-date-time.png"));
                                           ASSERT_TRUE(ui::test::Click(dlg, IDC_SYNC_LOCAL_TIME));
                                           EXPECT_FALSE(dlg.IsControlEnabled(IDC_REFRESH) != 0);
                                           EXPECT_LE(std::abs(dlg.PickedTime() - std::time(nullptr)), 2);
                                           if (c.sets) {
                                               Answer(true);
                                               ASSERT_TRUE(ui::test::Click(dlg, IDC_MODIFY));
                                           } else {
                                               EXPECT_FALSE(ui::test::Click(dlg, IDC_MODIFY));
                                           }
                                       });
        EXPECT_LE(std::abs(static_cast<long>(first) - static_cast<long>(ahead)), 5) << "the server's clock is shown";
        EXPECT_GE(later, first + 2);
        EXPECT_EQ(setEnabled, c.sets);
        const long serverNow = static_cast<long>(ServerClock());
        if (c.sets)
            EXPECT_LE(std::abs(serverNow - static_cast<long>(std::time(nullptr))), 5) << "the PC's time was sent";
        else
            EXPECT_GE(serverNow, static_cast<long>(ahead)) << "the server's clock was not set";
    }
}

} // namespace
} // namespace ovram

namespace ovram {
namespace {

// A chart template that does not read is ignored; Edit Chart shows only with
// EDITBUTTON = 1, no value reaches the charts while the editor is open (the
// polls go on) and the charts start afresh after it; the print preview is
// of the history chart; the working directory comes back after each.
TEST_F(ServerHost, ChartToolsLeaveTheChartsAndTheWorkingDirectoryAsTheyShouldBe)
{
    LogInServer();
    // The settings change.
    LogOnAfreshNextCase();
    const std::string bad = dir.File("bad.tee");
    test::WriteFile(bad, "not a chart\n");
    SetIni("CHART", "SVRHISCPUUTIL", bad);
    SetIni("CHART", "SVRCURCPUUTIL", dir.File("missing.tee"));
    SetIni("CHART", "EDITBUTTON", "1");
    const std::string elsewhere = neDir.Path();
    std::string printed;
    std::uint32_t samplesWhileEditing = 99, samplesAfter = 99;
    bool pollsWentOn = false;
    std::string cwdAfterPrint, cwdAfterEdit, cwdBefore;
    OpenByCommand<CServerSystemMonitoringDlg>(
        ID_SERVER_SYSTEM_MONITORING, IDD_SERVER_SYSTEM_MONITORING, [&](CServerSystemMonitoringDlg& dlg) {
            ASSERT_TRUE(RunUntil([&] { return dlg.GetSampleCount() >= 1; }, std::chrono::seconds(30),
                                 "the first poll"));
            EXPECT_EQ(dlg.CurrentChart()->SeriesCount(), 1);
            EXPECT_EQ(dlg.HistoryChart()->SeriesCount(), 1);
            EXPECT_TRUE(dlg.GetDlgItem(IDC_EDIT_CHART)->IsShownFlag());
            cwdBefore = std::filesystem::current_path().string();
            ui::SetChartPrintHandler([&](const ui::ChartPrintRequest& r) {
                printed = r.title;
                std::filesystem::current_path(elsewhere);
            });
            ASSERT_TRUE(ui::test::Click(dlg, IDC_PRINT_CHART));
            cwdAfterPrint = std::filesystem::current_path().string();
            ui::SetChartEditorHandler([&](std::vector<ui::ChartSeriesLook>& looks) {
                const std::uint32_t before = dlg.GetSampleCount();
                const std::string cpu = dlg.GetDlgItemText(IDC_SVR_CPU_PERCENT);
                pollsWentOn = RunUntil([&] { return dlg.GetDlgItemText(IDC_SVR_CPU_PERCENT) != cpu; },
                                       std::chrono::seconds(60), "a poll while editing");
                samplesWhileEditing = dlg.GetSampleCount() - before;
                looks[0].title = "Load";
                std::filesystem::current_path(elsewhere);
                return true;
            });
            ASSERT_TRUE(ui::test::Click(dlg, IDC_EDIT_CHART));
            cwdAfterEdit = std::filesystem::current_path().string();
            samplesAfter = dlg.GetSampleCount();
            EXPECT_EQ(dlg.HistoryChart()->PointCount(0), CServerSystemMonitoringDlg::kHistoryGaps);
        });
    ui::SetChartPrintHandler({});
    ui::SetChartEditorHandler({});
    EXPECT_FALSE(printed.empty());
    EXPECT_EQ(cwdAfterPrint, cwdBefore);
    EXPECT_EQ(cwdAfterEdit, cwdBefore);
    EXPECT_TRUE(pollsWentOn);
    EXPECT_EQ(samplesWhileEditing, 0u) << "no value is charted while the editor is open";
    EXPECT_EQ(samplesAfter, 0u) << "the charts start afresh after the editor";
}

// A date typed into the date picker becomes the shown date; one that is no
// date leaves it.
TEST_F(ServerHost, ATypedDateIsTakenByTheDatePicker)
{
    LogInServer();
    std::vector<ui::DateTime> dates;
    OpenByCommand<CServerSystemDateTimeDlg>(ID_SERVER_SYSTEM_TIME, IDD_SERVER_SYSTEM_DATE_TIME,
                                   [&](CServerSystemDateTimeDlg& dlg) {
                                       auto* date = dlg.Item<ui::DateTimeControl>(IDC_SVR_DATE);
                                       for (const char* typed : {"2030/3/4", "2030-2-30"}) {
                                           ui::test::TypeDate(*date, typed);
                                           dates.push_back(date->GetTime());
                                       }
                                   });
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(dates[0].year, 2030);
    EXPECT_EQ(dates[0].month, 3);
    EXPECT_EQ(dates[0].day, 4);
    EXPECT_EQ(dates[1].month, 3) << "30 February is no date";
}

} // namespace
} // namespace ovram
