// ADSL current PM against the server simulator: the counters of a line port
// as the peer moves them between refreshes, the rates worked out from them,
// the range checks, the refresh schedule, the live chart it feeds and what a
// failed refresh does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/ValueHelpers.h"
#include "core/wire/records/NeSystemRecords.h"
#include "fault_pm/AdslCurrentPmDlg.h"
#include "fault_pm/RealTimeGraphDlg.h"
#include "platform/Chart.h"
#include "res/ResourceIds.h"
#include "tests/app/AppFixture.h"
#include "tests/fault_pm/SimulatedServer.h"
#include "tools/server_sim/SimServer.h"

namespace ovram {
namespace {

constexpr std::uint32_t kNe = 1;
constexpr std::uint32_t kPort = 10103; // slot 1 (an ADSL line card), port 3
constexpr int kCidLineCo = 70;         // the simulator's class of the CO line counters

// Text fields of the simulator's CO line record: offset and width.
constexpr const char* kQ15Elapsed = "8:4";
constexpr const char* kDayElapsed = "12:12";
constexpr const char* kQ15Es = "28:4";
constexpr const char* kQ15Tx = "136:12";
constexpr const char* kQ15Rx = "172:12";
constexpr const char* kDayTx = "148:12";
constexpr const char* kPrevTx = "160:12";
constexpr const char* kPrevRx = "196:12";

std::string Set(std::initializer_list<std::pair<const char*, std::uint32_t>> fields)
{
    std::string out;
    for (const auto& [at, v] : fields)
        out += (out.empty() ? "" : "|") + std::string(at) + "=" + std::to_string(v);
    return out;
}

class AdslCurrentPm : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        std::string error;
        server = test::StartSimulatedServer(Ini(), &error);
        ASSERT_NE(server, nullptr) << error;
        SetIni("DIALOG", "DIALOGREFRESHTIME", "1");
        CManagerApp& a = MakeApp();
        ASSERT_EQ(a.LoadSettings(1), 1);
        router.On(IDD_LOGIN, TypeLogin("admin", "admin"));
        ASSERT_EQ(a.Login("admin"), 1);
        std::vector<BoardRecord> boards;
        ASSERT_EQ(comm::Query(*a.GetCommDriver(), kTableBoards, std::uint8_t{0}, boards, {.neId = kNe}), 0);
        Move(Set({{kQ15Elapsed, 100}, {kDayElapsed, 1000}, {kQ15Es, 0}, {kQ15Tx, 900}, {kQ15Rx, 0}, {kDayTx, 0},
                  {kPrevTx, 0}, {kPrevRx, 86400}}));
    }
    void TearDown() override
    {
        app.reset();
        AppFixture::TearDown();
        if (server)
            server->Stop();
    }
    // The peer's counters move.
    void Move(const std::string& fields)
    {
        ASSERT_EQ(server->Control("store-set " + std::to_string(kCidLineCo) + " " + std::to_string(kNe) + " " + fields)
                      .rfind("ok", 0),
                  0u);
    }
    static std::string CellOf(ui::Dialog& d, int row, int column)
    {
        return d.Item<ui::ListView>(IDC_LIST)->GetItemText(row, column);
    }
    test::ModalRouter router;
};

TEST_F(AdslCurrentPm, RatesFollowTheCountersAndElapsedSecondsBetweenRefreshes)
{
    struct Step {
        const char* name;
        std::string move;                     // before the refresh
        std::vector<std::tuple<int, int, const char*>> cells;
    };
    const Step steps[] = {
        {"first refresh: since the interval began", "",
         {{0, 6, "900 / 3.8"}, {0, 7, "0 / 0.0"}, {4, 7, "86400 / 0.4"}, {4, 6, "0 / 0.0"}, {1, 6, "---"}}},
        {"the cells grew over 100 s", Set({{kQ15Elapsed, 200}, {kQ15Tx, 1900}}), {{0, 6, "1900 / 4.2"}}},
        {"a counter that went down has no rate", Set({{kQ15Elapsed, 300}, {kQ15Tx, 50}}), {{0, 6, "50 / --"}}},
        {"seconds that did not grow: the interval rolled over", Set({{kQ15Tx, 2000}}), {{0, 6, "2000 / --"}}},
        {"a 15-minute ES of 901 zeroes that side from the block on", Set({{kQ15Elapsed, 400}, {kQ15Es, 901}}),
         {{0, 3, "0"}, {0, 6, "0 / --"}, {4, 7, "0 / 0.0"}, {2, 6, "0 / --"}}},
    };
    CAdslCurrentPmDlg dlg;
    const CEntityRef port(kPort);
    dlg.SetNeEntity(static_cast<int>(kNe), &port);
    router.On(IDD_ADSL_CURRENT_PM, [&](ui::Dialog& d) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            if (!s.move.empty()) {
                Move(s.move);
                ui::test::Click(d, IDC_REFRESH);
            }
            for (const auto& [row, column, text] : s.cells)
                EXPECT_EQ(CellOf(d, row, column), text) << "row " << row << " column " << column;
        }
        EXPECT_EQ(d.GetDlgItemText(IDC_ELAPSED_15MIN), "400");
        EXPECT_EQ(CellOf(d, 0, 0), "Current 15 Min");
        EXPECT_EQ(CellOf(d, 3, 1), "RT");
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("adsl-current-pm.png"));
        ui::test::Click(d, ui::IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(AdslCurrentPm, GraphNeedsAutoRefreshAndTheFifteenMinuteOrDayRow)
{
    CAdslCurrentPmDlg dlg;
    const CEntityRef port(kPort);
    dlg.SetNeEntity(static_cast<int>(kNe), &port);
    router.On(IDD_ADSL_CURRENT_PM, [&](ui::Dialog& d) {
        struct Step {
            bool autoRefresh;
            int row;
            bool graph;
        };
        const Step steps[] = {{false, 0, false}, {true, 0, true},  {true, 1, false}, {true, 2, true},
                              {true, 3, false},  {true, 4, false}, {true, 5, false}, {false, 2, false}};
        for (const Step& s : steps) {
            if ((dlg.IsAutoRefresh() != 0) != s.autoRefresh)
                ui::test::Click(d, IDC_EXPORT_APPEND);
            ui::test::ClickRow(d, IDC_LIST, s.row);
            test::Pump(10);
            EXPECT_EQ(d.Item<ui::Button>(IDC_GRAPH)->IsEnabled(), s.graph)
                << "row " << s.row << (s.autoRefresh ? " with" : " without") << " auto-refresh";
            EXPECT_EQ(d.Item<ui::Button>(IDC_REFRESH)->IsEnabled(), !s.autoRefresh);
        }
        ui::test::Click(d, ui::IDCANCEL);
    });
    dlg.DoModal();
}

// The schedule's tick on demand: the refresh period is long enough that the
// timer itself never fires while the test runs.
class TickedAdslCurrentPmDlg : public CAdslCurrentPmDlg {
public:
    void Tick() { OnTimerHook(kAutoRefreshTimer); }
};

TEST_F(AdslCurrentPm, TheLiveChartGetsEightValuesATickAndAFailedTickStopsEverything)
{
    SetIni("DIALOG", "DIALOGREFRESHTIME", "60");
    TickedAdslCurrentPmDlg dlg;
    const CEntityRef port(kPort);
    dlg.SetNeEntity(static_cast<int>(kNe), &port);
    router.On(IDD_REALTIME_GRAPH, [&](ui::Dialog& d) {
        auto& chart = dynamic_cast<CRealTimeGraphDlg&>(d);
        ui::Chart& c = *chart.GetChart();
        ASSERT_EQ(c.SeriesCount(), 8);
        EXPECT_EQ(c.SeriesTitle(3), "TxRate/Each");
        EXPECT_EQ(c.HeaderLines().at(0).substr(c.HeaderLines().at(0).size() - 17), "CO Current 15 Min");
        const auto values = [&](int p) {
            std::vector<double> v;
            for (int s = 0; s < 8; ++s)
                v.push_back(c.GetPoint(s, p).y);
            return v;
        };
        dlg.Tick();
        ASSERT_EQ(c.PointCount(0), 1);
        // The first point after opening starts the sample: no growth yet.
        EXPECT_EQ(values(0), (std::vector<double>{900, 0, 3.816, 3.816, 0, 0, 0, 0}));
        EXPECT_EQ(c.GetPoint(0, 0).label, "100");
        Move(Set({{kQ15Elapsed, 200}, {kDayElapsed, 1100}, {kQ15Tx, 2900}, {kQ15Rx, 1000}}));
        dlg.Tick();
        ASSERT_EQ(c.PointCount(0), 2);
        const std::vector<double> second = values(1);
        const std::vector<double> want = {2900, 2000, 2900 * 0.424 / 200, 2000 * 0.424 / 100,
                                          1000, 1000, 1000 * 0.424 / 200, 1000 * 0.424 / 100};
        for (int s = 0; s < 8; ++s)
            EXPECT_NEAR(second[static_cast<std::size_t>(s)], want[static_cast<std::size_t>(s)], 1e-9) << "series " << s;
        // A counter going down starts the sample again.
        Move(Set({{kQ15Elapsed, 300}, {kDayElapsed, 1200}, {kQ15Tx, 10}}));
        dlg.Tick();
        ASSERT_EQ(c.PointCount(0), 1);
        EXPECT_EQ(c.GetPoint(0, 0).y, 10);
        EXPECT_EQ(c.GetPoint(0, 0).x, 0);
        // The peer goes away: the next tick fails.
        server->Stop();
        dlg.Tick();
        EXPECT_EQ(dlg.IsAutoRefresh(), 0);
        EXPECT_FALSE(d.Item<ui::Button>(IDC_STOP)->IsEnabled());
        EXPECT_FALSE(d.Item<ui::Button>(IDC_PLAY)->IsEnabled());
        EXPECT_EQ(c.PointCount(0), 1) << "the chart stays as it was";
        ui::test::Click(d, ui::IDOK);
    });
    router.On(IDD_ADSL_CURRENT_PM, [&](ui::Dialog& d) {
        ui::test::Click(d, IDC_EXPORT_APPEND);
        ui::test::ClickRow(d, IDC_LIST, 0);
        ui::test::Click(d, IDC_GRAPH);
        EXPECT_FALSE(d.Item<ui::Button>(IDC_GRAPH)->IsEnabled());
        EXPECT_TRUE(d.Item<ui::Button>(IDC_REFRESH)->IsEnabled());
        ui::test::Click(d, ui::IDCANCEL);
    });
    dlg.DoModal();
}

TEST(AdslCurrentPmSchedule, TicksStayOnAFixedGridWhileRefreshesAreFast)
{
    const struct {
        const char* name;
        int lateMs;       // when the refresh ended, after the deadline
        int periodMs;
        int nextMs;       // the next timer
        int deadlineMove; // the new deadline from the old one
    } cases[] = {
        {"a 1.5 s refresh in a 6 s period", 1500, 6000, 4500, 6000},
        {"on time", 0, 2000, 2000, 2000},
        {"a whole period late: the grid starts from now", 6001, 6000, 6000, 12001},
        {"before the deadline (the clock went back)", -300, 6000, 6000, 5700},
    };
    for (const auto& c : cases) {
        DayMsTime deadline{};
        deadline.days = 20000;
        deadline.ms = 3600000;
        const DayMsTime old = deadline;
        DayMsTime now = deadline;
        (void)DayMsAdd(&now, c.lateMs);
        EXPECT_EQ(FixedGridNextDelay(deadline, now, c.periodMs), c.nextMs) << c.name;
        EXPECT_EQ(DayMsDiff(&old, &deadline), c.deadlineMove) << c.name;
    }
}

} // namespace
} // namespace ovram
