// Stop (CancelCurrent) ends the transaction it was pressed for, also when it
// lands between two steps of it, and nothing that follows.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "comm/NetDrv.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "tests/comm/SilentDriver.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram {
namespace {

using Clock = std::chrono::steady_clock;

using test::SilentDriver;

// The person's Stop lands after the request went out and before the wait
// for its answer began, when no step of the transaction is running. (What
// was waiting before the request is taken by a receive of its own kind,
// kOpReceiveWaiting: the first plain receive is the wait for the answer.)
class StopBetweenStepsDriver : public SilentDriver {
public:
    comm::NetDrvRequest* SendOneNetDrvMsg(uint8_t operation, uint32_t timeoutMs, EmsMsg* message, uint8_t* buffer,
                                          int wait) override
    {
        if (operation == comm::kOpSend)
            sent = true;
        else if (operation == comm::kOpReceive && !stopped) {
            EXPECT_TRUE(sent) << "the wait for the answer began before the request went out";
            stopped = true;
            CancelCurrent();
        }
        return SilentDriver::SendOneNetDrvMsg(operation, timeoutMs, message, buffer, wait);
    }
    std::atomic<bool> sent{false};
    std::atomic<bool> stopped{false};
};

TEST(NetDrvStop, AStopBetweenTwoStepsStillEndsTheTransaction)
{
    StopBetweenStepsDriver driver;
    ASSERT_EQ(driver.EmsInit(20000, 0), 0);
    const std::uint8_t address[4] = {127, 0, 0, 1};
    ASSERT_EQ(driver.EmsConnect(address, 19460, "", ""), 0);
    EmsMsg msg{};
    std::uint8_t record = 0;
    (void)BuildEmsMsg(&msg, kEmsQuery, kTableUsers, 1, &record, 0);
    EmsMsg* reply = nullptr;
    const auto start = Clock::now();
    EXPECT_EQ(driver.RequestEmsMsg(test::Pass(), &msg, &reply, 0, 5000, 0), kNetDrvCancelled);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << "the wait for the answer did not run to its time-out";
    EXPECT_TRUE(driver.stopped);
    // The next transaction is not cancelled by the last one's Stop.
    driver.stopped = true;
    EXPECT_EQ(driver.RequestEmsMsg(test::Pass(), &msg, &reply, 0, 400, 0), kNetDrvTimeout);
    EXPECT_EQ(driver.EmsShutdown(), 0);
}

} // namespace
} // namespace ovram
