// A timer batch runs one step per tick. A step may run a nested event loop
// (the wait dialog of its request, a question) for longer than the period:
// the next step must not start inside it, a step that ends the run must not
// be followed by another, and Stop pressed during a step ends the run.

#include <gtest/gtest.h>

#include <vector>

#include "kit/KDialog.h"
#include "kit/TickRunner.h"
#include "platform/TestDriver.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"

namespace ovram {
namespace {

constexpr int kIdd = 9890;
constexpr int kTimer = 77;
constexpr int kPeriodMs = 10;

constexpr const char* kTemplates = R"(
DIALOG 9890 120 60 "Batch"
  BUTTON 1 "OK" 7 40 50 14 DEFAULT
END
)";

class CBatchDlg : public CKDialog {
public:
    CBatchDlg() : CKDialog(kIdd) {}
    CTickRunner runner{*this, kTimer, kPeriodMs};
    std::function<bool(int step)> step;
    int steps = 0;
    int depth = 0;
    int deepest = 0;

protected:
    void OnTimerHook(int id) override
    {
        (void)runner.OnTimer(id, [this] {
            ++depth;
            deepest = std::max(deepest, depth);
            const bool again = step(++steps);
            --depth;
            return again;
        });
    }
};

TEST(TickRunner, OneStepAtATimeAndTheRunEndsWhenAStepOrStopSaysSo)
{
    test::BaseHostFixture host;
    test::ModalRouter router;
    test::ParseTemplates(kTemplates);
    struct Case {
        const char* what;
        int stopAtStep;      // the step that ends the run (returns false)
        int pressStopAtStep; // the step during which Stop is pressed (0: never)
        int expectedSteps;
    };
    const Case cases[] = {
        {"a step ends the run", 4, 0, 4},
        {"Stop during a step", 100, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBatchDlg dlg;
        dlg.step = [&](int n) {
            // The step's own nested loop lasts several periods.
            test::Pump(5 * kPeriodMs);
            if (n == c.pressStopAtStep)
                dlg.runner.Stop();
            return n < c.stopAtStep;
        };
        // The run is over once its last step has come and left no timer
        // behind: no step can follow then, however late the ticks came.
        bool ended = false;
        router.OnOpen(kIdd, [&](ui::Dialog& d) {
            dlg.runner.Start();
            ended = test::PumpUntil(
                [&] { return dlg.steps >= c.expectedSteps && dlg.depth == 0 && !dlg.HasTimer(kTimer); },
                test::kFunctionWait);
            d.EndDialog(ui::IDOK);
        });
        dlg.DoModal();
        EXPECT_TRUE(ended) << "the run went on after step " << dlg.steps;
        EXPECT_EQ(dlg.steps, c.expectedSteps);
        EXPECT_EQ(dlg.deepest, 1) << "no step ran inside another";
        EXPECT_FALSE(dlg.runner.IsRunning() && c.pressStopAtStep != 0);
    }
}

// A run that begins at once and then goes on at its own pace: the first step
// comes after the short first delay, the next only a period later; a Stop
// pressed during that first step ends the run although the step asked for
// the next one.
TEST(TickRunner, StartAfterRunsTheFirstStepSoonAndTheNextOnlyAPeriodLater)
{
    test::BaseHostFixture host;
    test::ModalRouter router;
    test::ParseTemplates(kTemplates);
    constexpr int kLongPeriodMs = 60 * 60 * 1000;
    for (const bool pressStop : {false, true}) {
        SCOPED_TRACE(pressStop ? "Stop during the first step" : "no Stop");
        CBatchDlg dlg;
        dlg.step = [&](int) {
            if (pressStop)
                dlg.runner.Stop();
            return true;
        };
        bool firstStepCame = false;
        router.OnOpen(kIdd, [&](ui::Dialog& d) {
            dlg.runner.SetPeriod(kLongPeriodMs);
            dlg.runner.StartAfter(kPeriodMs);
            firstStepCame = test::WaitFor([&] {
                ui::ProcessEvents(5);
                return dlg.steps > 0;
            });
            // A next step on the short first delay would come within one
            // such delay; ten of them pass without it.
            test::Pump(10 * kPeriodMs);
            d.EndDialog(ui::IDOK);
        });
        dlg.DoModal();
        EXPECT_TRUE(firstStepCame) << "waited for the first step after the short first delay";
        EXPECT_EQ(dlg.steps, 1) << "the next step is a whole period away";
        EXPECT_EQ(dlg.runner.IsRunning(), !pressStop);
        EXPECT_EQ(dlg.runner.Period(), kLongPeriodMs);
    }
}

} // namespace
} // namespace ovram
