// Loop diagnosis and loop monitoring end to end: against the simulated NE
// in direct control (its loop-test state machine ends a started test after
// two polls as the test's rows say, @looptest in tools/ne_sim/ne_agent.py)
// and through the server simulator. The progress boxes run on a clock that
// moves ten seconds a tick, so every tick polls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/KDialog.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LoopTest.h"
#include "tests/xdsl/LoopTestClient.h"
#include "xdsl/LoopDiagnosisDlg.h"
#include "xdsl/LoopMonitoringDlg.h"
#include "xdsl/LoopTestProgressDlgs.h"

namespace ovram {
namespace {

// The ADSL-24 card's port 1 in slot 3 (line number 301 of the NE).
constexpr EntityIndex kPort = 10301;

// The text passed in is appended as the tail of the row, so "3 11" gives "@looptest ent.2.2.1.4 3
// 4 5 2 3 11". The newline ends the row, as LogInDirect takes rows as text.
std::string DiagnosisEnds(const std::string& how) { return "@looptest ent.2.2.1.4 3 4 5 2 " + how + "\n"; }
std::string MonitoringEnds(const std::string& how) { return "@looptest ent.2.2.1.14 2 3 4 2 " + how + "\n"; }

// What a test dialog showed.
struct TestView {
    // Read before Start is pressed. The fields from status on are read after the press, or
    // straight away when the case does not press Start.
    std::string statusBefore;
    bool startBefore = false;
    std::string status;
    std::string reason;
    // The Graph button follows the tab in front, so its state is taken once on the tab the dialog
    // opens with and once after choosing tab 1.
    bool graphOnFirstTab = false;
    bool graphOnSecondTab = false;
    bool exportAfter = false;
    bool startAfter = false;
    // Cells of the pages: (tab, tone or row, column) asked by the test.
    std::vector<std::string> cells;
};

// Rows are found by the text of their first cell, not by position, so an ask holds whatever order
// the list is sorted in.
struct CellAsk {
    int tab;
    const char* rowText; // the row whose first cell is this
    int column;
};

class LoopTestDiagnosis
    : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows, test::LoopTestClient> {
protected:

    // Opens the dialog modally and returns what it showed. The handler runs inside DoModal, fills
    // the view by reference and ends the dialog, so the view is complete once DoModal returns. The
    // template id must be that of the Dialog type, and that type must be a CKTabDialog because the
    // handler casts to it unchecked.
    template <class Dialog>
    TestView Run(int templateId, bool start, std::vector<CellAsk> asks = {}, const char* picture = nullptr,
                 std::uint32_t neId = kDirectNe, EntityIndex portIndex = kPort)
    {
        TestView v;
        router.On(templateId, [&](ui::Dialog& d) {
            auto& tabs = static_cast<CKTabDialog&>(d);
            v.statusBefore = d.GetDlgItemText(IDC_LOOP_STATUS);
            v.startBefore = d.GetDlgItem(IDC_LOOP_START)->IsEnabled();
            if (start)
                (void)ui::test::Click(d, IDC_LOOP_START);
            // Read right after the click: the progress box opens and closes within it, so the
            // texts here are those of the ended test.
            v.status = d.GetDlgItemText(IDC_LOOP_STATUS);
            v.reason = d.GetDlgItemText(IDC_LOOP_REASON);
            v.startAfter = d.GetDlgItem(IDC_LOOP_START)->IsEnabled();
            v.exportAfter = d.GetDlgItem(IDC_LOOP_EXPORT)->IsEnabled();
            // Must come before the tab is changed below, or it would report the second tab's
            // button.
            v.graphOnFirstTab = d.GetDlgItem(IDC_LOOP_GRAPH)->IsEnabled();
            (void)ui::test::ChooseTab(d, IDC_LOOP_TABS, 1);
            v.graphOnSecondTab = d.GetDlgItem(IDC_LOOP_GRAPH)->IsEnabled();
            // Each ask brings its own tab to the front first, because the cell is read from the
            // current page.
            for (const CellAsk& a : asks) {
                (void)ui::test::ChooseTab(d, IDC_LOOP_TABS, a.tab);
                v.cells.push_back(CellOf(tabs.GetCurrentPage(), a.rowText, a.column));
                // The picture is taken at the last ask, with that ask's tab in front, so the order
                // of the asks decides what it shows. The address comparison needs the loop
                // variable to be a reference. Without asks no picture is saved.
                if (picture != nullptr && &a == &asks.back())
                    ui::test::SaveWindowPng(d, test::PicturePath(picture));
            }
            d.EndDialog(ui::IDCANCEL);
        });
        Dialog dlg;
        const CEntityRef port(portIndex);
        dlg.SetNeEntity(static_cast<int>(neId), &port);
        dlg.DoModal();
        return v;
    }

    // A missing list or row gives a marker text instead of an empty string, since an empty cell is
    // a valid answer: tone 100 has no upstream value.
    static std::string CellOf(CKDialog* page, const char* rowText, int column)
    {
        ui::ListView* list = page == nullptr ? nullptr : page->GetListCtrlById(IDC_LIST);
        if (list == nullptr)
            return "<no list>";
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == rowText)
                return list->GetItemText(row, column);
        return "<no row>";
    }

    // Asks the NE itself through the client's driver, apart from what the dialog shows. A failed
    // query is recorded as a test failure, and an empty answer gives a default record so that the
    // caller can still compare.
    template <class Status>
    Status NeState(TableCode table)
    {
        std::vector<Status> rows;
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), table, std::uint32_t{kPort}, rows, {.neId = kDirectNe}), 0);
        return rows.empty() ? Status{} : rows.front();
    }
};

// Columns of the pages: tone pages Tone, Upstream, Downstream; the rate
// page Item, Downstream, Upstream.
constexpr int kUp = 1;
// On the rate page the two columns are the other way round, so asks for tab 0 of the diagnosis
// dialog give plain column numbers: 1 is downstream there.
constexpr int kDown = 2;

TEST_F(LoopTestDiagnosis, ASucceededDiagnosisFillsTheRateAndToneTabs)
{
    LogInDirect();
    const TestView v = Run<CXdslLoopDiagnosisDlg>(IDD_LOOP_DIAGNOSIS, true,
                                                  {{0, "Attainable Rate (bps)", 1},
                                                   {0, "Attainable Rate (bps)", 2},
                                                   {0, "SNR Margin (0.1 dB)", 1},
                                                   {1, "0", kDown},
                                                   {1, "10", kDown},
                                                   {1, "10", kUp},
                                                   {1, "100", kUp},
                                                   {2, "10", kDown},
                                                   {3, "40", kDown},
                                                   {3, "10", kDown}},
                                                  "xdsl-loop-diagnosis-snr.png");
    EXPECT_EQ(v.statusBefore, "available");
    EXPECT_TRUE(v.startBefore);
    EXPECT_EQ(v.status, "succeeded");
    EXPECT_EQ(v.reason, "");
    EXPECT_TRUE(v.startAfter);
    EXPECT_TRUE(v.exportAfter);
    EXPECT_FALSE(v.graphOnFirstTab) << "the rate page has no chart";
    EXPECT_TRUE(v.graphOnSecondTab);
    // In the order of the asks. Rate cells are unscaled, so 90 under "SNR Margin (0.1 dB)" means
    // 9.0 dB, while tone cells carry one decimal. "NA" is a tone without an available value; the
    // empty text is tone 100, beyond the upstream tones.
    const std::vector<std::string> want = {"8128000", "1024000", "90", "NA", "-16.2", "-13.5", "", "-136.0",
                                           "27.0", "NA"};
    EXPECT_EQ(v.cells, want);
}

TEST_F(LoopTestDiagnosis, FailuresAndOtherTestsEndTheWaitAsTheNeSays)
{
    struct Case {
        const char* what;
        std::string rows;
        const char* status;
        const char* reason;
    };
    // A known reason code is shown as its text, and code 20 falls back to "unknown". A port taken
    // by another test counts as cancelled, not failed, and leaves the reason empty.
    const Case cases[] = {
        {"failed with a reason", DiagnosisEnds("3 11"), "failed", "not operated at ADSL2/ADSL2+ mode"},
        {"a reason the client does not know", DiagnosisEnds("3 20"), "failed", "unknown"},
        {"another profile's test took the port", DiagnosisEnds("busy 2 other"), "cancelled", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogInDirect(c.rows);
        const TestView v = Run<CXdslLoopDiagnosisDlg>(IDD_LOOP_DIAGNOSIS, true);
        EXPECT_EQ(v.status, c.status);
        EXPECT_EQ(v.reason, c.reason);
        EXPECT_TRUE(v.startAfter);
        EXPECT_FALSE(v.graphOnSecondTab) << "no result to chart";
        EXPECT_FALSE(v.exportAfter);
        // The client goes before the NE it is logged on to. Both must be gone so that the next
        // round logs in to an NE started with its own rows.
        app.reset();
        ne.Stop();
    }
}

TEST_F(LoopTestDiagnosis, AnOccupiedPortKeepsStartDisabled)
{
    // The row sets the port's state before the dialog opens, so the first status read already
    // finds it occupied.
    LogInDirect("ent.2.2.1.4.4.0 INTEGER rw 1\n");
    const TestView v = Run<CXdslLoopDiagnosisDlg>(IDD_LOOP_DIAGNOSIS, false);
    EXPECT_EQ(v.statusBefore, "occupied");
    EXPECT_FALSE(v.startBefore);
}

TEST_F(LoopTestDiagnosis, StopAsksTheNeToStopTheDiagnosis)
{
    LogInDirect(DiagnosisEnds("1000 2 0"));
    // Registered before Run, because the progress box opens while Run's click on Start is still
    // going on.
    router.On(IDD_LOOP_DIAGNOSIS_PROGRESS, [](ui::Dialog& d) { EXPECT_TRUE(ui::test::Click(d, IDC_STOP)); });
    const TestView v = Run<CXdslLoopDiagnosisDlg>(IDD_LOOP_DIAGNOSIS, true);
    EXPECT_EQ(v.status, "cancelled");
    EXPECT_TRUE(v.startAfter);
    // The dialog's "cancelled" could come from the client merely ending its wait, as the
    // single-ended test does on Stop, so the NE's own record is read as well.
    EXPECT_EQ(NeState<LoopDiagnosisControlRecord>(kTableLoopDiagnosis).status1, looptest::kCancelled)
        << "the NE took the stop request";
}

TEST_F(LoopTestDiagnosis, ASucceededMonitoringFillsMagnitudeAndPsd)
{
    LogInDirect();
    const TestView v = Run<CXdslLoopMonitoringDlg>(IDD_LOOP_MONITORING, true,
                                                   {{0, "10", kDown}, {0, "3", kUp}, {1, "10", kDown}},
                                                   "xdsl-loop-monitoring-psd.png");
    EXPECT_EQ(v.status, "succeeded");
    // Both monitoring tabs are tone pages, so unlike in the diagnosis dialog the first one has a
    // chart too.
    EXPECT_TRUE(v.graphOnFirstTab);
    EXPECT_TRUE(v.graphOnSecondTab);
    const std::vector<std::string> want = {"-16.2", "NA", "-136.0"};
    EXPECT_EQ(v.cells, want);
}

TEST_F(LoopTestDiagnosis, AMonitoringOfAPortThatIsDownFailsWithItsReason)
{
    LogInDirect(MonitoringEnds("3 13"));
    const TestView v = Run<CXdslLoopMonitoringDlg>(IDD_LOOP_MONITORING, true);
    EXPECT_EQ(v.status, "failed");
    EXPECT_EQ(v.reason, "the port oper status is down");
    // The first tab can be charted after a success, so the grey button here comes from the missing
    // result.
    EXPECT_FALSE(v.graphOnFirstTab);
}

TEST_F(LoopTestDiagnosis, StopAsksTheNeToStopTheMonitoring)
{
    LogInDirect(MonitoringEnds("1000 2 0"));
    router.On(IDD_LOOP_MONITORING_PROGRESS, [](ui::Dialog& d) { EXPECT_TRUE(ui::test::Click(d, IDC_STOP)); });
    const TestView v = Run<CXdslLoopMonitoringDlg>(IDD_LOOP_MONITORING, true);
    EXPECT_EQ(v.status, "cancelled");
    EXPECT_EQ(NeState<LoopMonitoringControlRecord>(kTableLoopMonitoring).status1, looptest::kCancelled);
}

TEST_F(LoopTestDiagnosis, ThroughTheServerADiagnosisRunsToItsResult)
{
    LogInServer();
    // Uses NE 1 and port 10105 of the server simulator. The empty asks and null picture just fill
    // the places before them.
    const TestView v = Run<CXdslLoopDiagnosisDlg>(IDD_LOOP_DIAGNOSIS, true, {}, nullptr, 1, 10105);
    EXPECT_EQ(v.statusBefore, "available");
    EXPECT_EQ(v.status, "succeeded");
    EXPECT_TRUE(v.exportAfter) << "the result record of the port and profile was found";
}

} // namespace
} // namespace ovram
