// The communication wait dialog over a driver's transaction running on its
// request thread: Stop cancels it, and no failure box follows.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "res/ResourceIds.h"
#include "app/CommWaitDlg.h"
#include "core/wire/EmsMsg.h"
#include "comm/NetDrv.h"
#include "core/wire/NetDrvError.h"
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

// The person's Stop lands after the request went out and before the wait
// for its answer began, when no step of the transaction is running.
class StopBetweenStepsDriver : public SilentDriver {
public:
    comm::NetDrvRequest* SendOneNetDrvMsg(uint8_t operation, uint32_t timeoutMs, EmsMsg* message, uint8_t* buffer,
                                          int wait) override
    {
        if (operation == comm::kOpSend)
            sent = true;
        else if (operation == comm::kOpReceive && sent && !stopped) {
            stopped = true;
            CancelCurrent();
        }
        return SilentDriver::SendOneNetDrvMsg(operation, timeoutMs, message, buffer, wait);
    }
    std::atomic<bool> sent{false};
    std::atomic<bool> stopped{false};
};

class CommWaitOverDriver : public ::testing::Test {
protected:
    test::BaseHostFixture host;
};

TEST_F(CommWaitOverDriver, StopCancelsTheDriversTransactionWithoutAFailureBox)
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
        firstLine = d.GetDlgItemText(IDC_WAIT_FIRST_LINE);
        time = d.GetDlgItemText(IDC_WAIT_TIME);
        ASSERT_TRUE(ui::test::Click(d, IDC_STOP));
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
    const int result = driver.RequestEmsMsg(&msg, &reply, IDS_ERR_INTERNAL, 20000, 1);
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

TEST_F(CommWaitOverDriver, AStopBetweenTwoStepsStillEndsTheTransaction)
{
    StopBetweenStepsDriver driver;
    ASSERT_EQ(driver.EmsInit(20000, 0), 0);
    const std::uint8_t address[4] = {127, 0, 0, 1};
    ASSERT_EQ(driver.EmsConnect(address, 19460, "", ""), 0);
    EmsMsg msg{};
    std::uint8_t record = 0;
    (void)BuildEmsMsg(&msg, kEmsQuery, 10, 1, &record, 0);
    EmsMsg* reply = nullptr;
    const auto start = Clock::now();
    EXPECT_EQ(driver.RequestEmsMsg(&msg, &reply, 0, 5000, 0), kNetDrvCancelled);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << "the wait for the answer did not run to its time-out";
    EXPECT_TRUE(driver.stopped);
    // The next transaction is not cancelled by the last one's Stop.
    driver.stopped = true;
    EXPECT_EQ(driver.RequestEmsMsg(&msg, &reply, 0, 400, 0), kNetDrvTimeout);
    EXPECT_EQ(driver.EmsShutdown(), 0);
}

} // namespace
} // namespace ovram
