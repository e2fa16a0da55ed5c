// The line tests of an ADSL port run end to end in direct control of the
// simulated NE, whose loop-test state machine runs a started test for a
// few reads of its state and then ends it as the test's rows say
// (@looptest, tools/ne_sim/ne_agent.py). The progress boxes run on a clock
// that moves ten seconds a tick, so every tick polls.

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
#include "xdsl/LoopTestProgressDlgs.h"
#include "xdsl/SingleEndedLoopTestingDlg.h"

namespace ovram {
namespace {

// The ADSL-24 card's port 1 in slot 3 (line number 301 of the NE).
constexpr EntityIndex kPort = 10301;

// The single-ended test's rows: how it ends after two polls.
std::string SeltEnds(const std::string& how) { return "@looptest ent.2.2.1.15 2 3 4 2 " + how + "\n"; }

// The cases share one log-on to the NE, started afresh with each case's rows:
// a started test runs on in the NE, and each case's test ends its own way.
class LoopTestDirect
    : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows, test::LoopTestClient> {
protected:

    // The NE's single-ended test as the client's driver reads it.
    SeltStatusRecord SeltState()
    {
        std::vector<SeltStatusRecord> rows;
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), kTableSingleEndedLoopTest, std::uint32_t{kPort}, rows,
                              {.neId = kDirectNe}),
                  0);
        return rows.empty() ? SeltStatusRecord{} : rows.front();
    }

    // What the SELT dialog shows after its first show, and after Start
    // (when pressed).
    struct SeltView {
        std::string statusBefore;
        bool startBefore = false;
        std::string status;
        std::string reason;
        std::string cable;
        std::string length;
        bool startAfter = false;
        std::string hint;
    };
    SeltView RunSelt(bool start, std::uint32_t neId = kDirectNe, EntityIndex portIndex = kPort,
                     const char* picture = nullptr)
    {
        SeltView v;
        router.On(IDD_SELT, [&](ui::Dialog& d) {
            v.statusBefore = d.GetDlgItemText(IDC_LOOP_STATUS);
            v.startBefore = d.GetDlgItem(IDC_LOOP_START)->IsEnabled();
            if (start)
                (void)ui::test::Click(d, IDC_LOOP_START);
            v.status = d.GetDlgItemText(IDC_LOOP_STATUS);
            v.reason = d.GetDlgItemText(IDC_LOOP_REASON);
            v.cable = d.GetDlgItemText(IDC_SELT_CABLE_TYPE);
            v.length = d.GetDlgItemText(IDC_SELT_REACH_LENGTH);
            v.startAfter = d.GetDlgItem(IDC_LOOP_START)->IsEnabled();
            v.hint = static_cast<CKDialog&>(d).GetHintText();
            if (picture != nullptr)
                ui::test::SaveWindowPng(d, test::PicturePath(picture));
            d.EndDialog(ui::IDCANCEL);
        });
        CXdslSingleEndedLoopTestingDlg dlg;
        const CEntityRef port(portIndex);
        dlg.SetNeEntity(static_cast<int>(neId), &port);
        dlg.DoModal();
        return v;
    }
};

TEST_F(LoopTestDirect, SeltShowsTheCableTypeAndReachOfASucceededTest)
{
    LogInDirect(SeltEnds("2 0"));
    const SeltView v = RunSelt(true, kDirectNe, kPort, "xdsl-selt-succeeded.png");
    EXPECT_EQ(v.statusBefore, "available");
    EXPECT_TRUE(v.startBefore);
    EXPECT_EQ(v.status, "succeeded");
    EXPECT_EQ(v.reason, "");
    EXPECT_EQ(v.cable, "26 AWG");
    EXPECT_EQ(v.length, "9000");
    EXPECT_TRUE(v.startAfter);
}

TEST_F(LoopTestDirect, SeltShowsTheReasonOfAFailedTestAndLeavesTheResultEmpty)
{
    LogInDirect(SeltEnds("3 12"));
    const SeltView v = RunSelt(true);
    EXPECT_EQ(v.status, "failed");
    EXPECT_EQ(v.reason, "failed to complete testing");
    EXPECT_EQ(v.cable, "");
    EXPECT_TRUE(v.startAfter);
}

TEST_F(LoopTestDirect, SeltStopEndsTheWaitHereAndSendsNothingToTheNe)
{
    // The test would run for a thousand polls.
    LogInDirect("@looptest ent.2.2.1.15 2 3 4 1000 2 0\n");
    router.On(IDD_SELT_PROGRESS, [](ui::Dialog& d) {
        ui::test::SaveWindowPng(d, test::PicturePath("xdsl-selt-progress.png"));
        EXPECT_TRUE(ui::test::Click(d, IDC_STOP));
    });
    const SeltView v = RunSelt(true);
    EXPECT_EQ(v.status, "cancelled");
    EXPECT_TRUE(v.startAfter);
    const SeltStatusRecord ne = SeltState();
    EXPECT_EQ(ne.state, looptest::kRunning) << "the NE's test runs on: no stop went out";
}

TEST_F(LoopTestDirect, SeltStartIsRefusedWithoutTheModifyRightAndNothingStarts)
{
    router.AcceptMessages();
    LogInDirect(SeltEnds("2 0"));
    // In direct control class 2 holds 'q' on every function, as a direct
    // log-on below administrator (guest, say) gets.
    SetUserClassForCase(2);
    const SeltView v = RunSelt(true);
    EXPECT_EQ(v.statusBefore, "available") << "showing the test's state needs the query right only";
    EXPECT_EQ(v.hint, "No privilege");
    EXPECT_EQ(v.status, "available");
    const SeltStatusRecord ne = SeltState();
    EXPECT_EQ(ne.state, looptest::kIdle) << "no start request reached the NE";
}

TEST_F(LoopTestDirect, ThroughTheServerSeltStaysUnknownWithStartDisabled)
{
    // The server serves no single-ended test: its state query fails.
    router.AcceptMessages();
    LogInServer();
    const SeltView v = RunSelt(false, 1, 10105);
    EXPECT_EQ(v.statusBefore, "unknown");
    EXPECT_FALSE(v.startBefore);
}

} // namespace
} // namespace ovram
