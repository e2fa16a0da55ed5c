// The communication wait dialog: it closes itself when the transaction is
// done, counts the time, scrolls its text and runs its bar through the
// server wait time. (Stop on a driver's transaction: CommWaitDriverTest.cpp.)

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "kit/CommWaitDlg.h"
#include "res/ids/Dialogs.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"

namespace ovram {
namespace {

using ui::Dialog;

// A transaction the test ends.
class TestWatch : public comm::INetDrvTransaction {
public:
    bool IsDone() const override { return done; }
    void Cancel() override { cancelled = true; }
    bool done = false;
    bool cancelled = false;
};

class CommWaitDlgTest : public ::testing::Test {
protected:
    test::BaseHostFixture host;
    test::ModalRouter router;
};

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
    router.OnOpen(IDD_COMM_WAIT, [&](Dialog& d) {
        firstLine = d.GetDlgItemText(IDC_WAIT_FIRST_LINE);
        message = d.GetDlgItemText(IDC_WAIT_MESSAGE);
        // The text moves one character every 15 ticks.
        EXPECT_TRUE(ovram::test::WaitFor([&] {
            ui::ProcessEvents(5);
            return d.GetDlgItemText(IDC_WAIT_MESSAGE) != message;
        }));
        scrolled = d.GetDlgItemText(IDC_WAIT_MESSAGE);
        EXPECT_TRUE(test::PumpUntil([&] { return std::stod(d.GetDlgItemText(IDC_WAIT_TIME)) >= 0.06; },
                                    test::kFunctionWait))
            << "the time shown stood at " << d.GetDlgItemText(IDC_WAIT_TIME);
        time = d.GetDlgItemText(IDC_WAIT_TIME);
        bar = d.Item<ui::ProgressControl>(IDC_WAIT_PROGRESS)->GetPos();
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

// The box ticks every 10 ms (it closes as soon as the answer is in), but the
// time it shows moves by a tenth of a second at least: a repaint per tick
// cost the waiting thread more than the listing after the wait.
TEST_F(CommWaitDlgTest, TheTimeShownMovesByATenthOfASecondAtLeast)
{
    TestWatch watch;
    CCommWaitDlg dlg;
    dlg.SetDriver(&watch);
    std::vector<std::string> shown;
    router.OnOpen(IDD_COMM_WAIT, [&](Dialog& d) {
        // Three moves of the time shown, however long a loaded machine
        // takes for them.
        std::string last = d.GetDlgItemText(IDC_WAIT_TIME);
        (void)test::PumpUntil(
            [&] {
                if (const std::string now = d.GetDlgItemText(IDC_WAIT_TIME); now != last)
                    shown.push_back(last = now);
                return shown.size() >= 3;
            },
            test::kFunctionWait);
        watch.done = true;
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    ASSERT_FALSE(shown.empty()) << "the time never moved from 0.000";
    double previous = 0;
    for (const std::string& text : shown) {
        EXPECT_GE(std::stod(text) - previous, 0.1 - 1e-9) << text << " after " << previous;
        previous = std::stod(text);
    }
}

TEST_F(CommWaitDlgTest, WithoutADriverTheBoxClosesAtOnce)
{
    CCommWaitDlg dlg;
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(router.Seen().empty()) << "the box was not shown";
}

} // namespace
} // namespace ovram
