// The communication wait dialog over a driver's transaction running on its
// request thread: Stop cancels it, and no failure box follows.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "comm/NetDrv.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "kit/CommWaitDlg.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Strings.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/comm/SilentDriver.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram {
namespace {

using Clock = std::chrono::steady_clock;
using ui::Dialog;

using test::SilentDriver;

class CommWaitOverDriver : public ::testing::Test {
protected:
    test::BaseHostFixture host;
    test::ModalRouter router;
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
    // The handler runs while RequestEmsMsg below is still waiting, since that call is what opens
    // the box. Stop is held back until the box shows 0.1 seconds, so the time read here is past
    // its first move.
    router.OnOpen(IDD_COMM_WAIT, [&](Dialog& d) {
        (void)test::PumpUntil([&] { return std::stod(d.GetDlgItemText(IDC_WAIT_TIME)) >= 0.1; },
                              test::kFunctionWait);
        firstLine = d.GetDlgItemText(IDC_WAIT_FIRST_LINE);
        time = d.GetDlgItemText(IDC_WAIT_TIME);
        ASSERT_TRUE(ui::test::Click(d, IDC_STOP));
    });
    bool failureShown = false;
    // A tripwire: should a failure box open, the handler notes it and closes it, so the test fails
    // instead of hanging. That it is still pending after the request is a second proof that no box
    // came up.
    router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& box) {
        failureShown = true;
        box.EndDialog(ui::IDOK);
    });
    EmsMsg msg{};
    std::uint8_t record = 0;
    (void)BuildEmsMsg(&msg, kEmsQuery, kTableUsers, 1, &record, 0);
    EmsMsg* reply = nullptr;
    const auto start = Clock::now();
    // The same value is the request's own time-out and the yardstick for the time it took, so a
    // result in under half of it cannot come from the time-out.
    constexpr std::chrono::milliseconds kTimeOut = test::kFunctionWait;
    const int result = driver.RequestEmsMsg(test::Pass(), &msg, &reply, IDS_ERR_INTERNAL, int(kTimeOut.count()), 1);
    const auto took = Clock::now() - start;

    EXPECT_EQ(result, kNetDrvCancelled);
    EXPECT_LT(took, kTimeOut / 2) << "Stop ended the wait long before the time-out";
    EXPECT_EQ(firstLine, "...In communicating with the server...");
    EXPECT_GE(std::stod(time), 0.1) << time;
    EXPECT_FALSE(failureShown);
    EXPECT_EQ(router.Pending(IDD_MESSAGE_BOX), 1u);
    router.Drop(IDD_MESSAGE_BOX);
    // A cancelled request has to count as done, so that the driver is no longer busy with it when
    // EmsShutdown is called.
    EXPECT_EQ(driver.IsRequestDone(), 1);
    EXPECT_EQ(driver.EmsShutdown(), 0);
}

} // namespace
} // namespace ovram
