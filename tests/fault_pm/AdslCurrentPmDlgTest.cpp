// ADSL current PM against the server simulator: the counters of a line port
// as the peer moves them between refreshes, the rates worked out from them,
// the range checks, the refresh schedule, the live chart it feeds and what a
// failed refresh does.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/DateTime.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "fault_pm/AdslCurrentPmDlg.h"
#include "fault_pm/RealTimeGraphDlg.h"
#include "platform/Chart.h"
#include "res/ids/Charts.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Shell.h"
#include "tests/app/ClientFixture.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "tools/server_sim/SimServer.h"

namespace ovram {
namespace {

constexpr std::uint32_t kNe = 1;
constexpr std::uint32_t kPort = 10101; // slot 1 (an ADSL line card), port 1
constexpr int kCidLineCo = 70;         // the simulator's class of the CO line counters

// A counter of the CO line record as each peer keeps it: the simulator's
// text field (offset:width) and the simulated NE's object.
struct Counter {
    const char* server;
    const char* ne;
};
constexpr Counter kQ15Elapsed = {"8:4", ".1.3.6.1.2.1.10.94.1.1.6.1.9.101"};
constexpr Counter kDayElapsed = {"12:12", ".1.3.6.1.2.1.10.94.1.1.6.1.16.101"};
constexpr Counter kQ15Es = {"28:4", ".1.3.6.1.2.1.10.94.1.1.6.1.14.101"};
constexpr Counter kQ15Tx = {"136:12", ".1.3.6.1.4.1.32473.1300.2.2.1.10.1.2.101"};
constexpr Counter kQ15Rx = {"172:12", ".1.3.6.1.4.1.32473.1300.2.2.1.10.1.1.101"};
constexpr Counter kDayTx = {"148:12", ".1.3.6.1.4.1.32473.1300.2.2.1.10.1.6.101"};
constexpr Counter kPrevTx = {"160:12", ".1.3.6.1.4.1.32473.1300.2.2.1.10.1.10.101"};
constexpr Counter kPrevRx = {"196:12", ".1.3.6.1.4.1.32473.1300.2.2.1.10.1.9.101"};

using Moves = std::vector<std::pair<Counter, std::uint32_t>>;
Moves Set(std::initializer_list<std::pair<Counter, std::uint32_t>> fields) { return Moves(fields); }

enum class Peer { Server, Ne };

// The simulated NE's rows of the line port's counters, writable so that the
// test can move them, and the ADSL line card of slot 1 as its entity table
// reports it.
std::string WritableCounterRows()
{
    std::string card;
    const char* const kCard[] = {"1 INTEGER ro 10100", "2 INTEGER ro 1148", "3 INTEGER ro 1148", "4 GAUGE ro 0",
                                 "5 GAUGE ro 1765700000", "6 INTEGER ro 0"};
    for (const char* column : kCard) {
        const std::string c(column);
        card += "ent.2.12.1.3.1.1." + c.substr(0, 1) + ".10100" + c.substr(1) + "\n";
    }
    std::istringstream in(test::ReadFile(nesim::SourceFile("tools/ne_sim/ne_families.dat")));
    std::string line, out;
    static const char* const kTables[] = {"mib-2.10.94.1.1.6.1.",  "mib-2.10.94.1.1.7.1.",  "mib-2.10.94.1.1.10.1.",
                                          "mib-2.10.94.1.1.11.1.", "mib-2.10.94.3.1.18.1.", "mib-2.10.94.3.1.20.1.",
                                          "ent.2.2.1.10.1.",       "ent.2.2.1.11.1."};
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string oid, type, access, value;
        words >> oid >> type >> access >> value;
        const bool ours = oid.size() > 4 && oid.compare(oid.size() - 4, 4, ".101") == 0
                          && std::any_of(std::begin(kTables), std::end(kTables),
                                         [&](const char* t) { return oid.rfind(t, 0) == 0; });
        if (ours)
            out += oid + " GAUGE rw " + value + "\n";
    }
    return card + out;
}

// Each peer's cases share one log-on: each case starts from the counters
// SetUp gives the peer, which are all the counters any case moves. The case
// that stops the peer leaves the next one to log on afresh (it comes last,
// as written).
class AdslCurrentPm : public test::SuiteClientFixture<test::PeerData::Kept>,
                      public ::testing::WithParamInterface<Peer> {
protected:
    void SetUp() override
    {
        SuiteClientFixture::SetUp();
        SetIniForCase("DIALOG", "DIALOGREFRESHTIME", "1");
        if (GetParam() == Peer::Server)
            LogInServer();
        else
            LogInDirect(WritableCounterRows());
        ASSERT_NE(frame, nullptr);
        std::vector<BoardRecord> boards;
        ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableBoards, std::uint8_t{0}, boards, {.neId = kNe}), 0);
        Move(Set({{kQ15Elapsed, 100}, {kDayElapsed, 1000}, {kQ15Es, 0}, {kQ15Tx, 900}, {kQ15Rx, 0}, {kDayTx, 0},
                  {kPrevTx, 0}, {kPrevRx, 86400}}));
    }
    // The peer's counters move.
    void Move(const Moves& moves)
    {
        if (GetParam() == Peer::Server) {
            std::string fields;
            for (const auto& [c, v] : moves)
                fields += (fields.empty() ? "" : "|") + std::string(c.server) + "=" + std::to_string(v);
            ASSERT_EQ(server->Control("store-set " + std::to_string(kCidLineCo) + " " + std::to_string(kNe) + " "
                                      + fields)
                          .rfind("ok", 0),
                      0u);
            return;
        }
        std::vector<std::string> argv = {"/usr/bin/snmpset", "-v2c", "-c", "private", "-r", "0", "-t", "30",
                                         "127.0.0.1:" + std::to_string(ne.Port())};
        for (const auto& [c, v] : moves) {
            argv.push_back(c.ne);
            argv.push_back("u");
            argv.push_back(std::to_string(v));
        }
        ASSERT_EQ(nesim::RunTool(argv, tools.Path(), tools.File("snmpset.log"), static_cast<int>(test::kFunctionWaitMs)), 0)
            << test::ReadFile(tools.File("snmpset.log"));
    }
    // The peer goes away. What follows waits for a peer that is gone (the
    // simulated NE answers nothing over UDP): a short wait of its own, not
    // the function wait that a loaded machine never reaches.
    void StopPeer()
    {
        Client().GetCommDriver()->SetTimeout(2000);
        if (server)
            server->Stop();
        ne.Stop();
    }
    static std::string CellOf(ui::Dialog& d, int row, int column)
    {
        return d.Item<ui::ListView>(IDC_LIST)->GetItemText(row, column);
    }

    test::TempDir tools;
};

// A suite for each peer, so that each logs on once however the cases run.
INSTANTIATE_TEST_SUITE_P(ServerSimulator, AdslCurrentPm, ::testing::Values(Peer::Server),
                         [](const ::testing::TestParamInfo<Peer>&) { return "ServerSimulator"; });
INSTANTIATE_TEST_SUITE_P(SimulatedNe, AdslCurrentPm, ::testing::Values(Peer::Ne),
                         [](const ::testing::TestParamInfo<Peer>&) { return "SimulatedNe"; });

TEST_P(AdslCurrentPm, RatesFollowTheCountersAndElapsedSecondsBetweenRefreshes)
{
    struct Step {
        const char* name;
        Moves move;                           // before the refresh
        std::vector<std::tuple<int, int, const char*>> cells;
    };
    const Step steps[] = {
        {"first refresh: since the interval began", {},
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

TEST_P(AdslCurrentPm, GraphNeedsAutoRefreshAndTheFifteenMinuteOrDayRow)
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
            // A grey Graph tells why; an enabled one needs no word.
            EXPECT_EQ(d.GetDlgItem(IDC_GRAPH)->GetToolTip().empty(), s.graph) << "row " << s.row;
            EXPECT_EQ(d.Item<ui::Button>(IDC_REFRESH)->IsEnabled(), !s.autoRefresh);
        }
        ui::test::Click(d, ui::IDCANCEL);
    });
    dlg.DoModal();
}

TEST_P(AdslCurrentPm, TheLiveChartKeepsItsColoursFromOneOpeningToTheNext)
{
    SetIniForCase("DIALOG", "DIALOGREFRESHTIME", "60");
    std::vector<std::vector<ui::Color>> seen;
    for (int k = 0; k < 2; ++k)
        router.On(IDD_REALTIME_GRAPH, [&](ui::Dialog& d) {
            ui::Chart& c = *dynamic_cast<CRealTimeGraphDlg&>(d).GetChart();
            std::vector<ui::Color> colours;
            for (int s = 0; s < c.SeriesCount(); ++s)
                colours.push_back(c.SeriesColor(s));
            seen.push_back(colours);
            ui::test::Click(d, ui::IDOK);
        });
    router.On(IDD_ADSL_CURRENT_PM, [&](ui::Dialog& d) {
        ui::test::Click(d, IDC_EXPORT_APPEND);
        ui::test::ClickRow(d, IDC_LIST, 0);
        ui::test::Click(d, IDC_GRAPH);
        ui::test::Click(d, IDC_GRAPH);
        ui::test::Click(d, ui::IDCANCEL);
    });
    CAdslCurrentPmDlg dlg;
    const CEntityRef port(kPort);
    dlg.SetNeEntity(static_cast<int>(kNe), &port);
    dlg.DoModal();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].size(), 8u);
    EXPECT_EQ(seen[0], seen[1]);
}

// The schedule's tick on demand: the refresh period is long enough that the
// timer itself never fires while the test runs.
class TickedAdslCurrentPmDlg : public CAdslCurrentPmDlg {
public:
    void Tick() { OnTimerHook(kAutoRefreshTimer); }
};

TEST_P(AdslCurrentPm, TheLiveChartGetsEightValuesATickAndAFailedTickStopsEverything)
{
    SetIniForCase("DIALOG", "DIALOGREFRESHTIME", "60");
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
        // The counters moved within the same elapsed second: a point more, the
        // same sample.
        Move(Set({{kQ15Tx, 3900}}));
        dlg.Tick();
        ASSERT_EQ(c.PointCount(0), 3) << "a refresh within one elapsed second adds its point";
        EXPECT_EQ(values(2)[1], 1000) << "TxCells/Delta";
        EXPECT_EQ(values(2)[3], values(2)[2]) << "TxRate/Each over no time is the value before it";
        // A counter going down starts the sample again.
        Move(Set({{kQ15Elapsed, 300}, {kDayElapsed, 1200}, {kQ15Tx, 10}}));
        dlg.Tick();
        ASSERT_EQ(c.PointCount(0), 1);
        EXPECT_EQ(c.GetPoint(0, 0).y, 10);
        EXPECT_EQ(c.GetPoint(0, 0).x, 0);
        // The peer goes away: the next tick fails.
        StopPeer();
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
