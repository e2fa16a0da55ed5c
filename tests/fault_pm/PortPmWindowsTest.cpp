// The port counter windows against the peers that serve their tables: ADSL
// history through the server simulator (its records moved with store-add)
// and the simulated NE, SHDSL current and history through the simulated NE
// (the server does not serve them), trunk traffic through both, with the
// live charts fed from the windows' ticks and the history charts read from
// the lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fault_pm/GraphDlg.h"
#include "fault_pm/HistoryPmDlgs.h"
#include "fault_pm/RealTimeGraphDlg.h"
#include "fault_pm/ShdslCurrentPmDlg.h"
#include "fault_pm/TrunkPortPmDlg.h"
#include "platform/Chart.h"
#include "res/ids/Charts.h"
#include "res/ids/PmPorts.h"
#include "tests/fault_pm/PortPmFixture.h"

namespace ovram {
namespace {

constexpr std::uint32_t kServerNe = 1;
constexpr std::uint32_t kServerAdslPort = 10101; // NE 1, slot 1 ADSL-48, port 1
constexpr std::uint32_t kUplink1 = 10501;         // the controller's GE1
constexpr std::uint32_t kUplink2 = 10502;
constexpr std::uint32_t kShdslPort = 10201;      // the simulated NE's SHDSL card in slot 2
constexpr int kCidHistoryCo = 76;                 // the simulator's classes of the history records
constexpr int kCidHistoryRt = 77;
constexpr int kCidTrunk = 89;

// The simulated NE's rows beyond ne_direct.dat: an SHDSL card in slot 2 and
// the controller in slot 5 in its entity table, the SHDSL counters of port
// 201 and the uplinks' interface counters from ne_families.dat.
std::string ShdslAndUplinkRows()
{
    std::string rows;
    const std::pair<const char*, const char*> kEntities[] = {
        {"10200", "1624"}, {"10201", "67"}, {"10500", "2102"}, {"10501", "65"}, {"10502", "65"}};
    for (const auto& [index, type] : kEntities) {
        const std::string at = std::string(".") + index;
        rows += "ent.2.12.1.3.1.1.1" + at + " INTEGER ro " + index + "\n";
        rows += "ent.2.12.1.3.1.1.2" + at + " INTEGER ro " + type + "\n";
        rows += "ent.2.12.1.3.1.1.3" + at + " INTEGER ro " + type + "\n";
        rows += "ent.2.12.1.3.1.1.4" + at + " GAUGE ro 0\n";
        rows += "ent.2.12.1.3.1.1.5" + at + " GAUGE ro 1765700000\n";
        rows += "ent.2.12.1.3.1.1.6" + at + " INTEGER ro 0\n";
    }
    std::istringstream in(test::ReadFile(nesim::SourceFile("tools/ne_sim/ne_families.dat")));
    std::string line;
    for (const char* prefix : {"mib-2.10.48.1.", "mib-2.2.2.1.", "ent.2.1.23.3.1."}) {
        in.clear();
        in.seekg(0);
        while (std::getline(in, line))
            if (line.rfind(prefix, 0) == 0)
                rows += line + "\n";
    }
    return rows;
}

// The cases share a log-on where they log on the same way, the peer's data
// fresh for each.
class PortPmWindows : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::PortPmFixture> {};

// A window whose schedule ticks when the test says so.
template <class Dialog>
class Ticked : public Dialog {
public:
    void Tick() { this->OnTimerHook(Dialog::kAutoRefreshTimer); }
};

TEST_F(PortPmWindows, AdslHistoryListsCoThenRtAndTheChartReadsTwoBlocks)
{
    LogInServer();
    LoadEquipment(kServerNe);
    // 96 CO records (the two of the sample and 94 more, LOSs 1..94) and 95 RT
    // records (LOSs 500): the chart's two blocks hold 95 rows each, so the
    // second block starts with the last CO record.
    for (int i = 1; i <= 94; ++i) {
        Control("store-add " + std::to_string(kCidHistoryCo) + " 1 0:8=101|8:4=" + std::to_string(i)
                + "|24:12=900|60:12=1");
        Control("store-add " + std::to_string(kCidHistoryRt) + " 1 0:8=101|8:4=500");
    }
    CAdslHistoryPmDlg dlg;
    const CEntityRef port(kServerAdslPort);
    dlg.SetNeEntity(static_cast<int>(kServerNe), &port);
    std::map<std::string, std::pair<int, double>> series; // title: points, first value
    router.On(IDD_GRAPH, [&](ui::Dialog& g) {
        ui::Chart& c = *dynamic_cast<CGraphDlg&>(g).GetChart();
        // Nine columns in two blocks; the cell columns are gaps and drop out.
        for (int s = 0; s < c.SeriesCount(); ++s)
            series[c.SeriesTitle(s)] = {c.PointCount(s), c.PointCount(s) > 0 ? c.GetPoint(s, 0).y : -1};
        ui::test::Click(g, ui::IDOK);
    });
    router.On(IDD_ADSL_HISTORY_PM, [&](ui::Dialog& d) {
        const std::vector<std::string> sides = Column(d, 1);
        ASSERT_EQ(sides.size(), 191u);
        EXPECT_EQ(std::count(sides.begin(), sides.end(), "CO"), 96);
        const std::vector<std::string> loss = Column(d, 2);
        for (std::size_t row = 0; row < sides.size(); ++row) {
            if (loss[row] == "94") {
                EXPECT_EQ(CellOf(d, static_cast<int>(row), 6), "900 / 0.4");
            }
            if (sides[row] == "RT") {
                EXPECT_EQ(CellOf(d, static_cast<int>(row), 6), "---");
            }
        }
        EXPECT_TRUE(d.Item<ui::Button>(IDC_GRAPH)->IsEnabled());
        // Sorted by LOSs, highest first (two clicks on its header): the
        // chart sorts by side and puts that order back.
        ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LIST), 2);
        ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LIST), 2);
        ASSERT_EQ(CellOf(d, 0, 2), "500");
        ui::test::Click(d, IDC_GRAPH);
        EXPECT_EQ(CellOf(d, 0, 2), "500");
        EXPECT_EQ(CellOf(d, 190, 2), "0");
        EXPECT_EQ(dlg.GetSortColumn(), 2);
        EXPECT_EQ(dlg.GetSortDirection(), 2);
        ui::test::Click(d, ui::IDCANCEL);
    });
    dlg.DoModal();
    // Seven series a block (the two cell columns are gaps and drop out), 95
    // points each. The CO rows sorted by create time start with the last
    // one added (LOSs 94, the earliest interval); the second block starts
    // with the 96th CO row, the sample's first record (ESs 1), not an RT row
    // (ESs 0 or 2).
    EXPECT_EQ(series.size(), 14u);
    EXPECT_EQ(series["LOSs (CO)"], (std::pair<int, double>{95, 94}));
    EXPECT_EQ(series["LOSs (RT)"].first, 95);
    EXPECT_EQ(series["ESs (RT)"].second, 1) << "the second block starts with the last CO record";
    EXPECT_EQ(series.count("TxCells / Rate (Kbps) (CO)"), 0u);
}

TEST_F(PortPmWindows, TrunkCountersOfTheRequestedPortAndTheLiveChart)
{
    SetIniForCase("DIALOG", "DIALOGREFRESHTIME", "60");
    LogInServer();
    LoadEquipment(kServerNe);
    Ticked<CTrunkPortPmDlg> dlg;
    const CEntityRef port(kUplink1);
    dlg.SetNeEntity(static_cast<int>(kServerNe), &port);
    struct Opened {
        std::string left, right;
        std::vector<double> first, second;
    };
    std::vector<Opened> charts;
    for (int k = 0; k < 2; ++k)
        router.On(IDD_REALTIME_GRAPH, [&](ui::Dialog& g) {
            ui::Chart& c = *dynamic_cast<CRealTimeGraphDlg&>(g).GetChart();
            Opened o;
            o.left = c.AxisTitle(ui::ChartAxis::Left);
            o.right = c.AxisTitle(ui::ChartAxis::Right);
            const auto last = [&] {
                std::vector<double> v;
                for (int s = 0; s < 4; ++s)
                    v.push_back(c.PointCount(s) > 0 ? c.GetPoint(s, c.PointCount(s) - 1).y : -1);
                return v;
            };
            if (charts.empty()) {
                dlg.Tick();
                o.first = last();
                // The received octets went down: the chart starts again.
                Control("store-set " + std::to_string(kCidTrunk) + " 1 8:12=500|68:12=2000100");
                dlg.Tick();
                o.second = last();
                EXPECT_EQ(c.PointCount(0), 1) << "a counter going down empties the chart";
            }
            charts.push_back(o);
            ui::test::Click(g, ui::IDOK);
        });
    router.On(IDD_TRUNK_PORT_PM, [&](ui::Dialog& d) {
        EXPECT_EQ(CellOf(d, 0, 0), "Octets");
        EXPECT_EQ(CellOf(d, 0, 1), "1000000");
        EXPECT_EQ(CellOf(d, 0, 2), "2000000");
        EXPECT_NE(d.GetDlgItemText(IDC_TRUNK_ENTITY), "");
        ui::test::Click(d, IDC_PM_AUTO_REFRESH);
        ui::test::ClickRow(d, IDC_LIST, 0);
        ui::test::Click(d, IDC_GRAPH);
        ui::test::ClickRow(d, IDC_LIST, 5);
        ui::test::Click(d, IDC_GRAPH);
        // The other uplink: the reply holds no record of it.
        ui::test::Click(d, IDC_PM_AUTO_REFRESH);
        auto* ports = d.Item<ui::ComboBox>(IDC_SEL_PORT);
        ui::test::ChooseItem(*ports, ports->FindItemData(2));
        ui::test::Click(d, IDC_REFRESH);
        EXPECT_EQ(CellOf(d, 0, 1), "--");
        EXPECT_EQ(CellOf(d, 5, 2), "--");
        EXPECT_NE(d.GetDlgItemText(IDC_TRUNK_ENTITY).find("2"), std::string::npos);
        ui::test::Click(d, ui::IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0].left, "Octets (Each)");
    EXPECT_EQ(charts[0].right, "Octets (Total)");
    EXPECT_EQ(charts[1].left, "Packets (Each)");
    EXPECT_EQ(charts[1].right, "Packets (Total)");
    EXPECT_EQ(charts[0].first, (std::vector<double>{1000000, 0, 2000000, 0}));
    EXPECT_EQ(charts[0].second, (std::vector<double>{500, 0, 2000100, 0})) << "the difference after a wrap is 0";
    (void)kUplink2;
}

TEST_F(PortPmWindows, ShdslCurrentShowsBothSidesAndChartsTheTenValuesOfTheRowPair)
{
    SetIniForCase("DIALOG", "DIALOGREFRESHTIME", "60");
    LogInDirect(ShdslAndUplinkRows());
    Ticked<CShdslCurrentPmDlg> dlg;
    const CEntityRef port(kShdslPort);
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
    std::vector<double> values;
    router.On(IDD_REALTIME_GRAPH, [&](ui::Dialog& g) {
        ui::Chart& c = *dynamic_cast<CRealTimeGraphDlg&>(g).GetChart();
        EXPECT_EQ(c.SeriesCount(), 10);
        EXPECT_EQ(c.SeriesTitle(4), "CO CRC");
        const std::string title = c.HeaderLines().at(0);
        EXPECT_EQ(title.substr(title.size() - 16), "CO Current 1 Day") << title;
        dlg.Tick();
        for (int s = 0; s < c.SeriesCount(); ++s)
            values.push_back(c.PointCount(s) == 1 ? c.GetPoint(s, 0).y : -1);
        test::Pump(50);
        ui::test::SaveWindowPng(g, test::PicturePath("shdsl-current-pm-chart.png"));
        ui::test::Click(g, ui::IDOK);
    });
    std::vector<std::vector<std::string>> rows;
    router.On(IDD_SHDSL_CURRENT_PM, [&](ui::Dialog& d) {
        for (int row = 0; row < 6; ++row) {
            std::vector<std::string> cells;
            for (int c = 0; c < 7; ++c)
                cells.push_back(CellOf(d, row, c));
            rows.push_back(cells);
        }
        // Row 3 (the day's RT row) picks the day pair; Graph waits for auto-refresh.
        ui::test::ClickRow(d, IDC_LIST, 3);
        EXPECT_EQ(dlg.GetSelectedPair(), 2);
        EXPECT_FALSE(d.Item<ui::Button>(IDC_GRAPH)->IsEnabled());
        ui::test::Click(d, IDC_PM_AUTO_REFRESH);
        EXPECT_TRUE(d.Item<ui::Button>(IDC_GRAPH)->IsEnabled());
        EXPECT_FALSE(d.Item<ui::Button>(IDC_REFRESH)->IsEnabled());
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("shdsl-current-pm.png"));
        ui::test::Click(d, IDC_GRAPH);
        ui::test::ClickRow(d, IDC_LIST, 4);
        EXPECT_FALSE(d.Item<ui::Button>(IDC_GRAPH)->IsEnabled()) << "the previous day has no chart";
        ui::test::Click(d, ui::IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0][0], "Current 15 Min");
    EXPECT_EQ(rows[1][1], "RT");
    // Whatever the NE's counters, the chart's ten values are the day pair's
    // CO row and then its RT row.
    std::vector<double> dayPair;
    for (int row : {2, 3})
        for (int c = 2; c < 7; ++c)
            dayPair.push_back(std::stod(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)]));
    EXPECT_EQ(values, dayPair);
    EXPECT_NE(rows[2], rows[3]) << "the two sides differ on the simulated NE";
}

TEST_F(PortPmWindows, ShdslHistoryListsBothSidesOfTheSimulatedNe)
{
    LogInDirect(ShdslAndUplinkRows());
    CShdslHistoryPmDlg dlg;
    const CEntityRef port(kShdslPort);
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
    router.On(IDD_SHDSL_HISTORY_PM, [&](ui::Dialog& d) {
        const std::vector<std::string> sides = Column(d, 1);
        ASSERT_FALSE(sides.empty());
        EXPECT_EQ(sides.front(), "CO");
        EXPECT_EQ(sides.back(), "RT");
        EXPECT_TRUE(std::is_sorted(sides.begin(), sides.end())) << "CO rows come before RT rows";
        EXPECT_EQ(d.Item<ui::Button>(IDC_GRAPH)->IsEnabled(), sides.size() > 1);
        ui::test::Click(d, ui::IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(PortPmWindows, TrunkAndAdslHistoryFromTheSimulatedNe)
{
    LogInDirect(ShdslAndUplinkRows());
    CTrunkPortPmDlg trunk;
    const CEntityRef uplink(kUplink1);
    trunk.SetNeEntity(static_cast<int>(kDirectNe), &uplink);
    router.On(IDD_TRUNK_PORT_PM, [&](ui::Dialog& d) {
        EXPECT_EQ(CellOf(d, 0, 1), "10000") << "ifInOctets of port 21";
        EXPECT_EQ(CellOf(d, 0, 2), "16000") << "ifOutOctets of port 21";
        ui::test::Click(d, ui::IDCANCEL);
    });
    trunk.DoModal();
}

// The sample NE's 15-minute history of its ADSL ports, CO side: as many
// rows as the NE counts valid intervals, each with the NE's counts and its
// time; an interval whose counts no 15 minutes can hold (FailedInits 1004)
// is no data, with no time and "---" in every counter, not zeros.
TEST_F(PortPmWindows, AdslHistoryOfTheSimulatedNeShowsEachCoIntervalOrNoData)
{
    // Interval n: LOSs n3, ESs n6, SESs and UASs n03 and n04, cells n002
    // sent and n001 received, CVs n003, FullInits n7, n+3 failed inits.
    const std::vector<std::string> interval1 = {"13", "16", "103", "104", "1002 / 0.5", "1001 / 0.5", "1003", "17", "4"};
    const std::vector<std::string> interval2 = {"23", "26", "203", "204", "2002 / 0.9", "2001 / 0.9", "2003", "27", "5"};
    const std::vector<std::string> noData(9, "---");
    struct Case {
        const char* what;
        EntityIndex port;
        int line; // the port's number in the NE's tables
        std::vector<std::vector<std::string>> co; // by interval, counters from LOSs on
    };
    const Case cases[] = {
        {"both intervals", 10301, 301, {interval1, interval2}},
        {"interval 1 out of range", 10302, 302, {noData, interval2}},
    };
    LogInDirect(ShdslAndUplinkRows() + "ent.2.2.1.12.1.4.302.1 COUNTER ro 1004\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What the NE counts: adslAtucPerfValidIntervals of the port.
        const std::string out = neDir.File("valid-intervals-" + std::to_string(c.line));
        ASSERT_EQ(nesim::RunTool({"/usr/bin/snmpget", "-v2c", "-c", "public", "-Oqv",
                                  "127.0.0.1:" + std::to_string(ne.Port()),
                                  "1.3.6.1.2.1.10.94.1.1.6.1.7." + std::to_string(c.line)},
                                 neDir.Path(), out),
                  0);
        const std::string valid = test::ReadFile(out);
        CAdslHistoryPmDlg dlg;
        const CEntityRef port(c.port);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
        router.On(IDD_ADSL_HISTORY_PM, [&](ui::Dialog& d) {
            std::vector<std::vector<std::string>> co;
            for (const auto& row : ui::test::ListCells(d, IDC_LIST))
                if (row.at(1) == "CO")
                    co.push_back(row);
            EXPECT_EQ(std::to_string(co.size()), valid.substr(0, valid.find_first_not_of("0123456789")))
                << "one row for each interval the NE counts valid";
            EXPECT_EQ(co.size(), c.co.size());
            for (const auto& counters : c.co) {
                const auto it = std::find_if(co.begin(), co.end(), [&](const auto& row) {
                    return std::vector<std::string>(row.begin() + 2, row.end()) == counters;
                });
                if (it == co.end()) {
                    ADD_FAILURE() << "no CO row holds " << testing::PrintToString(counters);
                    continue;
                }
                EXPECT_EQ((*it)[0].empty(), counters == noData) << "the interval's time: \"" << (*it)[0] << "\"";
            }
            ui::test::Click(d, ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(router.Pending(IDD_ADSL_HISTORY_PM), 0u);
    }
}

} // namespace
} // namespace ovram
