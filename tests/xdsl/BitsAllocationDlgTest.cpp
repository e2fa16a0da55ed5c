// The bits allocation dialog against both peers: the simulated NE's line
// 301 and the server simulator's port 1 of NE 1 fill the tone table, a
// port without a record leaves it "--" with the page's Graph and Export
// greyed, the chart carries the caption and the axis titles (its template
// file from [CHART] BITALLOC, a bad one ignored), and "Bits Allocation"
// opens the dialog for a selected port and the port selection otherwise.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/wire/layouts/NeSystemRecords.h"
#include "fault_pm/GraphDlg.h"
#include "kit/DialogOpeners.h"
#include "platform/Chart.h"
#include "res/ids/Charts.h"
#include "res/ids/LoopResult.h"
#include "res/ids/Menus.h"
#include "res/ids/PmPorts.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tests/support/MenuAnswers.h"
#include "tests/xdsl/PortSelectionRow.h"
#include "xdsl/BitsAllocationDlg.h"
#include "xdsl/Register.h"

namespace ovram {
namespace {

constexpr std::uint32_t kDirectLine301 = 10301; // bits in ne_direct.dat
constexpr std::uint32_t kDirectLine302 = 10302; // none
// The card that holds both lines above: 10301 and 10302 are its ports 1 and 2.
constexpr std::uint32_t kDirectCard = 10300;
constexpr std::uint32_t kServerNe = 1;
constexpr std::uint32_t kServerPort = 10101;    // NE 1, slot 1, port 1

// The cases share one log-on to each peer: they only read, so the peers' data
// is kept. The server's case comes last, after the simulated NE's.
class BitsAllocation : public test::SuiteClientFixture<> {
protected:
    // The records read are dropped; what counts is that the query was made and returned 0. A
    // failed assertion here leaves this helper alone, and the calling test goes on.
    void LoadEquipment(std::uint32_t neId)
    {
        std::vector<BoardRecord> boards;
        ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableBoards, std::uint8_t{0}, boards, {.neId = neId}), 0);
    }
    // The dialog for the port, the action run once it is up.
    void Open(std::uint32_t neId, std::uint32_t port, const std::function<void(CXdslBitsAllocationDlg&)>& action)
    {
        // The dialog lives on this stack frame, so an action must copy out what the test wants to
        // check after Open returns.
        CXdslBitsAllocationDlg dlg;
        const CEntityRef entity(port);
        dlg.SetNeEntity(static_cast<int>(neId), &entity);
        // Set by the handler, so a dialog that never came up fails the test instead of passing
        // with its action not run.
        bool shown = false;
        router.On(IDD_XDSL_BITS_ALLOCATION, [&](ui::Dialog& d) {
            shown = true;
            // The action gets the typed dlg, which gives it Page(). A failed assertion inside it
            // returns from the action alone, so EndDialog still runs and DoModal can return.
            action(dlg);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_TRUE(shown);
    }
    static std::string Cell(CXdslBitsAllocationDlg& dlg, int tone, int column)
    {
        ui::ListView& list = *dlg.Page().List();
        // The row is looked up by its item data, the tone number, and not by its position, so the
        // result does not depend on the order of the rows. A tone that is not found gives "<no
        // row>", which can't be mistaken for an empty cell.
        const int row = list.FindItemData(tone);
        return row >= 0 ? list.GetItemText(row, column) : "<no row>";
    }
};

TEST_F(BitsAllocation, TheSimulatedNesLineFillsTheToneTableAndItsChart)
{
    LogInDirect();
    std::vector<std::pair<std::string, int>> series;
    std::string chartTitle, xTitle, yTitle;
    Open(kDirectNe, kDirectLine301, [&](CXdslBitsAllocationDlg& dlg) {
        EXPECT_TRUE(dlg.Page().HasResult());
        EXPECT_EQ(Cell(dlg, 200, CLoopTonePage::kColDownstream), "15");
        EXPECT_EQ(Cell(dlg, 0, CLoopTonePage::kColDownstream), "0");
        EXPECT_EQ(Cell(dlg, 480, CLoopTonePage::kColDownstream), "0");
        EXPECT_EQ(Cell(dlg, 6, CLoopTonePage::kColUpstream), "8");
        // Tone 63 is the last with an upstream value: "0" here is a value, whereas the empty text
        // at tone 64 means there is no cell to fill.
        EXPECT_EQ(Cell(dlg, 63, CLoopTonePage::kColUpstream), "0");
        EXPECT_EQ(Cell(dlg, 64, CLoopTonePage::kColUpstream), "") << "rows 64..511 have no upstream cell";
        EXPECT_EQ(Cell(dlg, 200, CLoopTonePage::kColTone), "200");
        EXPECT_EQ(dlg.Page().List()->GetColumnTitle(CLoopTonePage::kColDownstream), "Downstream");
        test::Pump(100);
        EXPECT_TRUE(ui::test::SaveWindowPng(dlg, test::PicturePath("bits-allocation.png")));
        // The handler has to be in place before Graph is clicked, because the chart runs inside
        // that click. The captured titles and series are therefore filled once Click returns.
        router.On(IDD_GRAPH, [&](ui::Dialog& g) {
            // The cast is to a reference, so a dialog of another type throws std::bad_cast rather
            // than giving a null pointer.
            ui::Chart& c = *dynamic_cast<CGraphDlg&>(g).GetChart();
            for (int s = 0; s < c.SeriesCount(); ++s)
                series.emplace_back(c.SeriesTitle(s), c.PointCount(s));
            const std::vector<std::string> header = c.HeaderLines();
            chartTitle = header.empty() ? "" : header.front();
            xTitle = c.AxisTitle(ui::ChartAxis::Bottom);
            yTitle = c.AxisTitle(ui::ChartAxis::Left);
            test::Pump(100);
            EXPECT_TRUE(ui::test::SaveWindowPng(g, test::PicturePath("bits-allocation-chart.png")));
            ui::test::Click(g, ui::IDOK);
        });
        ui::test::Click(dlg, IDC_GRAPH);
        EXPECT_NE(dlg.GetText().find("xDSL Bits Allocation"), std::string::npos) << dlg.GetText();
        // Compared inside the action, while the dialog still exists to give its caption.
        EXPECT_EQ(chartTitle, dlg.GetText()) << "the caption is the chart's title";
    });
    // Both series have 512 points, tones 0 to 511, although the upstream column of the table stops
    // at tone 63.
    EXPECT_EQ(series, (std::vector<std::pair<std::string, int>>{{"Upstream", 512}, {"Downstream", 512}}));
    EXPECT_EQ(xTitle, "Tone");
    EXPECT_EQ(yTitle, "Bits");
}

TEST_F(BitsAllocation, AFailedReadLeavesDashesAndGreysThePagesGraphAndExport)
{
    LogInDirect();
    router.AcceptMessages();
    // Declared outside the action because the menu's answerer fills it while the list is being
    // clicked.
    test::OfferedMenu offered;
    Open(kDirectNe, kDirectLine302, [&](CXdslBitsAllocationDlg& dlg) {
        EXPECT_FALSE(dlg.Page().HasResult());
        // Dashes mark a value that was not read, as opposed to "0" for a tone without bits and an
        // empty text for a tone without an upstream cell.
        EXPECT_EQ(Cell(dlg, 200, CLoopTonePage::kColDownstream), "--");
        EXPECT_EQ(Cell(dlg, 5, CLoopTonePage::kColUpstream), "--");
        test::AnswerMenus(offered, 0);
        ui::test::ClickCell(*dlg.Page().List(), 0, 0, true);
        test::Pump(20);
        // The vectors are compared whole, so a further greyed command or another order fails the
        // test too.
        EXPECT_EQ(offered.grayed, (std::vector<int>{ID_GRAPH, ID_EXPORT}));
        EXPECT_TRUE(dlg.Exists()) << "the dialog stays open";
    });
    ASSERT_FALSE(router.messages.empty()) << "the failed read is reported";
}

TEST_F(BitsAllocation, TheChartTemplateComesFromTheSettingAndABadFileFallsBack)
{
    LogInDirect();
    const std::string good = dir.File("bits.tpl");
    // The stream is a temporary that is destroyed at the end of the statement, which flushes and
    // closes the file before a dialog can read it.
    std::ofstream(good) << "SERIES LINE \"Up bits\" 0x0000FF LEFT\nSERIES LINE \"Down bits\" 0x00FF00 LEFT\n"
                           "AXIS BOTTOM \"DMT tone\"\n";
    const std::string bad = dir.File("bad.tpl");
    std::ofstream(bad) << "SERIES SPIRAL \"?\"\n";
    // A file that does not parse and a file that does not exist must give the same built-in
    // titles; the good file replaces both series titles and the bottom axis title.
    const struct {
        std::string file;
        std::vector<std::string> titles;
        const char* bottom;
    } cases[] = {
        {good, {"Up bits", "Down bits"}, "DMT tone"},
        {bad, {"Upstream", "Downstream"}, "Tone"},
        {dir.File("missing.tpl"), {"Upstream", "Downstream"}, "Tone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The setting is written before the dialog opens, and a new dialog is opened for each
        // case, so no chart carries over the template of the case before.
        SetIniForCase("CHART", "BITALLOC", c.file);
        std::vector<std::string> titles;
        std::string bottom;
        Open(kDirectNe, kDirectLine301, [&](CXdslBitsAllocationDlg& dlg) {
            router.On(IDD_GRAPH, [&](ui::Dialog& g) {
                ui::Chart& chart = *dynamic_cast<CGraphDlg&>(g).GetChart();
                for (int s = 0; s < chart.SeriesCount(); ++s)
                    titles.push_back(chart.SeriesTitle(s));
                bottom = chart.AxisTitle(ui::ChartAxis::Bottom);
                ui::test::Click(g, ui::IDOK);
            });
            ui::test::Click(dlg, IDC_GRAPH);
        });
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(bottom, c.bottom);
    }
    // Falling back is silent: neither the bad nor the missing template brings up a message.
    EXPECT_TRUE(router.messages.empty());
}

TEST_F(BitsAllocation, TheCommandOpensThePortsDialogOrThePortSelectionInItsMode)
{
    LogInDirect();
    // The commands and the port selection are registered before the first SendCommand, since the
    // two halves of this test depend on them to open their dialogs.
    RegisterXdslCommands();
    test::RegisterXdslPortSelection();
    // A port: its dialog.
    const EntityAddress port = EntityIndexToAddress(kDirectLine301);
    frame->SetSelectedNe(kDirectNe, &port);
    std::string downstream200;
    router.On(IDD_XDSL_BITS_ALLOCATION, [&](ui::Dialog& d) {
        auto& dlg = dynamic_cast<CXdslBitsAllocationDlg&>(d);
        // The same cell of tone 200 that the first test reads as "15". If the command opened no
        // dialog, the string would stay empty and the check below would fail.
        downstream200 = dlg.Page().List()->GetItemText(dlg.Page().List()->FindItemData(200), 2);
        d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_TRUE(frame->SendCommand(ID_XDSL_BITS_ALLOCATION, ui::CMD_MENU));
    EXPECT_EQ(downstream200, "15");

    // The card: the port selection in mode 4, whose Query opens the dialog
    // for the chosen port (the card's first) through the xDSL opener.
    const EntityAddress card = EntityIndexToAddress(kDirectCard);
    // The command sent is the same as before; what changes is the selection, now a card, which
    // does not name one port.
    frame->SetSelectedNe(kDirectNe, &card);
    std::uint32_t opened = 0;
    // The handlers are nested because the dialogs are: OK in the selection opens the bits dialog
    // within the click, so its handler is registered first. By the time Click returns, that dialog
    // has closed and its port is in opened; then the selection itself is ended.
    router.On(IDD_XDSL_PORT_SELECTION, [&](ui::Dialog& selection) {
        router.On(IDD_XDSL_BITS_ALLOCATION, [&](ui::Dialog& d) {
            opened = dynamic_cast<CXdslBitsAllocationDlg&>(d).GetEntity().Index();
            d.EndDialog(ui::IDCANCEL);
        });
        ui::test::Click(selection, ui::IDOK);
        selection.EndDialog(ui::IDCANCEL);
    });
    EXPECT_TRUE(frame->SendCommand(ID_XDSL_BITS_ALLOCATION, ui::CMD_MENU));
    // No row is picked in the selection, so the port that arrives is the one it offers by itself,
    // 10301. Had nothing opened, the value would still be 0.
    EXPECT_EQ(opened, kDirectLine301);
    // Nothing may be left pending: the inner handler was used up by the dialog it was meant for.
    EXPECT_EQ(router.Pending(IDD_XDSL_BITS_ALLOCATION), 0u);
}

TEST_F(BitsAllocation, AServersPortFillsTheTableAndAPortWithoutRecordStaysEmpty)
{
    LogInServer();
    // The boards of the NE are queried after the log-on and before the first dialog opens on one
    // of its ports.
    LoadEquipment(kServerNe);
    Open(kServerNe, kServerPort, [&](CXdslBitsAllocationDlg& dlg) {
        EXPECT_TRUE(dlg.Page().HasResult());
        // Tones 0 to 3 are enough to tell the columns and rows apart: downstream has 15 at tone 0,
        // 13 at tone 2 and 0 at tone 3, while upstream has 3 at tone 1.
        EXPECT_EQ(Cell(dlg, 0, CLoopTonePage::kColDownstream), "15");
        EXPECT_EQ(Cell(dlg, 2, CLoopTonePage::kColDownstream), "13");
        EXPECT_EQ(Cell(dlg, 3, CLoopTonePage::kColDownstream), "0");
        EXPECT_EQ(Cell(dlg, 1, CLoopTonePage::kColUpstream), "3");
    });
    // Port 2 has no record with the server: nothing is shown as a result.
    router.AcceptMessages();
    // One above 10101 is 10102, port 2 of the same slot. The dialog still opens and its rows are
    // there, but with dashes in them.
    Open(kServerNe, kServerPort + 1, [&](CXdslBitsAllocationDlg& dlg) {
        EXPECT_FALSE(dlg.Page().HasResult());
        EXPECT_EQ(Cell(dlg, 0, CLoopTonePage::kColDownstream), "--");
        EXPECT_EQ(Cell(dlg, 1, CLoopTonePage::kColUpstream), "--");
    });
}

} // namespace
} // namespace ovram
