// The communication wait dialog: Stop cancels a running transaction of a
// driver; the box closes itself when the transaction is done, counts the
// time, scrolls its text and runs its bar through the server wait time.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/BaseIds.h"
#include "app/CommWaitDlg.h"
#include "comm/EmsMsg.h"
#include "comm/NetDrv.h"
#include "comm/NetDrvError.h"
#include "tests/app/BaseFixture.h"

namespace ovram {
namespace {

using Clock = std::chrono::steady_clock;
using ui::Dialog;

// A driver that connects at once and whose peer never answers.
class SilentDriver : public comm::CNetDrv {
public:
    void AgentRoutine_Connect(comm::NetDrvRequest* slot) override
    {
        SetFlag(comm::kFlagConnected);
        slot->status = 0;
    }
    void AgentRoutine_Disconnect(comm::NetDrvRequest* slot) override
    {
        ClearFlag(comm::kFlagConnected);
        slot->status = 0;
    }
};

// A transaction the test ends.
class TestWatch : public ITransactionWatch {
public:
    bool IsDone() const override { return done; }
    void Cancel() override { cancelled = true; }
    bool done = false;
    bool cancelled = false;
};

class CommWaitDlgTest : public ::testing::Test {
protected:
    test::BaseHostFixture host;
};

TEST_F(CommWaitDlgTest, StopCancelsTheDriversTransactionWithoutAFailureBox)
{
    SilentDriver driver;
    CNetDrvUi ui;
    driver.SetUi(&ui);
    ASSERT_EQ(driver.EmsInit(20000, 0), 0);
    const std::uint8_t address[4] = {127, 0, 0, 1};
    ASSERT_EQ(driver.EmsConnect(address, 19460, "", ""), 0);

    std::string firstLine, time;
    ui::test::OnNextModal([&](Dialog& d) {
        test::Pump(150);
        firstLine = d.GetDlgItemText(ids::IDC_WAIT_FIRST_LINE);
        time = d.GetDlgItemText(ids::IDC_WAIT_TIME);
        ASSERT_TRUE(ui::test::Click(d, ids::IDC_WAIT_STOP));
    });
    bool failureShown = false;
    ui::test::OnNextModal([&](Dialog& box) {
        failureShown = true;
        box.EndDialog(ui::IDOK);
    });
    EmsMsg msg{};
    std::uint8_t record = 0;
    (void)BuildEmsMsg(&msg, kEmsQuery, 10, 1, &record, 0);
    EmsMsg* reply = nullptr;
    const auto start = Clock::now();
    const int result = driver.RequestEmsMsg(&msg, &reply, ids::IDS_INTERNAL_ERROR, 20000, 1);
    const auto took = Clock::now() - start;

    EXPECT_EQ(result, kNetDrvCancelled);
    EXPECT_LT(took, std::chrono::seconds(5)) << "Stop ended the wait long before the time-out";
    EXPECT_EQ(firstLine, "...In communicating with the server...");
    EXPECT_GE(std::stod(time), 0.1) << time;
    EXPECT_FALSE(failureShown);
    EXPECT_EQ(ui::test::PendingModalActions(), 1u);
    ui::test::ClearModalActions();
    EXPECT_EQ(driver.IsRequestDone(), 1);
    EXPECT_EQ(driver.EmsShutdown(), 0);
}

TEST_F(CommWaitDlgTest, AnAnswerWithinATickStillShowsTheBoxOnce)
{
    TestWatch watch;
    watch.done = true;
    CCommWaitDlg dlg;
    dlg.SetDriver(&watch);
    const int ticksBefore = CCommWaitDlg::TickCount();
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ((CCommWaitDlg::TickCount() - ticksBefore + 10000) % 10000, 1);
    EXPECT_FALSE(watch.cancelled);
}

TEST_F(CommWaitDlgTest, TheBoxCountsTheTimeScrollsItsTextAndClosesWhenTheTransactionIsDone)
{
    host.directControl = 1;
    host.settings.serverWaitMs = 50;
    TestWatch watch;
    CCommWaitDlg dlg;
    dlg.SetDriver(&watch);
    std::string firstLine, message, scrolled, time;
    int bar = -1;
    ui::test::OnNextModal([&](Dialog& d) {
        firstLine = d.GetDlgItemText(ids::IDC_WAIT_FIRST_LINE);
        message = d.GetDlgItemText(ids::IDC_WAIT_MESSAGE);
        // The text moves one character every 15 ticks.
        EXPECT_TRUE(ovram::test::WaitFor([&] {
            ui::ProcessEvents(5);
            return d.GetDlgItemText(ids::IDC_WAIT_MESSAGE) != message;
        }));
        scrolled = d.GetDlgItemText(ids::IDC_WAIT_MESSAGE);
        test::Pump(60);
        time = d.GetDlgItemText(ids::IDC_WAIT_TIME);
        bar = d.Item<ui::ProgressControl>(ids::IDC_WAIT_PROGRESS)->GetPos();
        ui::test::SaveWindowPng(d, test::PicturePath("comm-wait.png"));
        watch.done = true;
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL) << "it closed itself";
    EXPECT_FALSE(watch.cancelled);
    EXPECT_EQ(firstLine, "...In communicating with the NE...");
    ASSERT_GT(message.size(), 1u);
    EXPECT_EQ(scrolled, message.substr(1) + message[0]);
    EXPECT_GE(std::stod(time), 0.06) << time;
    EXPECT_LT(bar, 50) << "the bar starts again after the server wait time";
}

TEST_F(CommWaitDlgTest, WithoutADriverTheBoxClosesAtOnce)
{
    CCommWaitDlg dlg;
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(ui::test::PendingModalActions(), 0u);
}

} // namespace
} // namespace ovram
