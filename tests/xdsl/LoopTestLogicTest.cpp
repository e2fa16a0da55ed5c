// The line tests' shared decisions without a window: the per-tone
// conversions with the texts the states and failure reasons show, the
// progress box's clock step and its judgement of a poll's answer.

#include <gtest/gtest.h>

#include <string>

#include "xdsl/LoopTestLogic.h"

namespace ovram {
namespace {

using namespace looptest;

// Feeds fixed inputs to the decisions behind a line test and compares the numbers, texts and
// verdicts that come back; no NE, window or real clock takes part. Most cases sit in tables whose
// loops use non-fatal checks, so a wrong row does not hide the ones after it. The clock test
// differs: its steps share a WaitClock that StepClock may change, so their order matters.
constexpr std::int32_t kNa = 0x7FFFFFFE;

TEST(LoopTestConversions, RawValuesBecomeTenthsAndTheNotAvailableMark)
{
    struct Case {
        const char* what;
        std::int32_t got;
        std::int32_t want;
    };
    // The rows fix the scales, in tenths: Hlog is 60 - raw (100 gives -40), QLN is -230 - 5 * raw
    // (254 gives -1500), SNR is -320 + 5 * raw (100 gives 180). The top raw value, 1023 or 255,
    // yields the mark passed in instead of a number.
    const Case cases[] = {
        {"Hlog 1023 is not available", HlogTenths(1023, kNa), kNa},
        {"Hlog 100", HlogTenths(100, kNa), -40},
        {"Hlog 0", HlogTenths(0, kNa), 60},
        {"Hlog 1022, the last measured value", HlogTenths(1022, kNa), -962},
        {"QLN 0", QlnTenths(0, kNa), -230},
        {"QLN 254", QlnTenths(254, kNa), -1500},
        {"QLN 255 is not available", QlnTenths(255, kNa), kNa},
        {"SNR 64", SnrTenths(64, kNa), 0},
        {"SNR 100", SnrTenths(100, kNa), 180},
        {"SNR 0", SnrTenths(0, kNa), -320},
        {"SNR 255 is not available", SnrTenths(255, kNa), kNa},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(LoopTestTexts, StatesReasonsAndGauges)
{
    struct Case {
        const char* got;
        const char* want;
    };
    // The second argument of FailureReasonText is the last reason the test knows: 13 has a text
    // under the default and is "unknown" under kLastReasonSelt, while 12 is still known there.
    const Case cases[] = {
        {FailureReasonText(11), "not operated at ADSL2/ADSL2+ mode"},
        {FailureReasonText(13), "the port oper status is down"},
        {FailureReasonText(20), "unknown"},
        {FailureReasonText(0), "unknown"},
        {FailureReasonText(1), "invalid port number"},
        // The single-ended test knows no "port down".
        {FailureReasonText(13, kLastReasonSelt), "unknown"},
        {FailureReasonText(12, kLastReasonSelt), "failed to complete testing"},
        {StateAfterRun(kSucceeded), "succeeded"},
        {StateAfterRun(kFailed), "failed"},
        {StateAfterRun(kCancelled), "cancelled"},
        {StateAfterRun(kRunning), "occupied"},
        {StateAfterRun(kIdle), "unknown"},
        {StateAfterRun(9), "unknown"},
        {WireGaugeText(1), "24 AWG"},
        {WireGaugeText(2), "26 AWG"},
        {WireGaugeText(3), "unknown"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.got, c.want);

    // Before a test: a running one blocks Start, an unknown state too.
    for (std::uint32_t state : {kIdle, kSucceeded, kFailed, kCancelled})
        EXPECT_TRUE(StateBeforeTest(state).startAllowed) << state;
    EXPECT_STREQ(StateBeforeTest(kRunning).text, "occupied");
    EXPECT_FALSE(StateBeforeTest(kRunning).startAllowed);
    EXPECT_STREQ(StateBeforeTest(5).text, "unknown");
    EXPECT_FALSE(StateBeforeTest(5).startAllowed);
    // The rule after a run matches the one before it: neither a running test nor a number without
    // a meaning, here 7, opens Start.
    EXPECT_FALSE(StartAllowedAfter(kRunning));
    EXPECT_FALSE(StartAllowedAfter(7));
}

DayMsTime At(std::uint32_t days, std::uint32_t ms) { return DayMsTime{days, ms}; }

TEST(LoopTestProgressClock, PollsAPeriodAfterTheLastAnswerAndAtOnceWhenTheClockGoesBack)
{
    // Both steps work on the same clock. The period is 10000 ms: 59990 - 50000 = 9990 falls short
    // of it, 60000 - 50000 just reaches it.
    WaitClock clock{At(100, 50000), At(100, 50000)};
    TickStep step = StepClock(clock, At(100, 59990));
    EXPECT_EQ(step.elapsedMs, 9990);
    EXPECT_FALSE(step.poll);
    step = StepClock(clock, At(100, 60000));
    EXPECT_TRUE(step.poll);

    // Past midnight the count goes on.
    WaitClock night{At(100, 86399000), At(100, 86399000)};
    // A day has 86400000 ms, so 1000 ms remain before midnight and 9000 follow it: 10000 together,
    // a full period. The ms fields alone would give a negative span.
    step = StepClock(night, At(101, 9000));
    EXPECT_EQ(step.elapsedMs, 10000);
    EXPECT_TRUE(step.poll);

    // The clock set back by an hour: the count starts anew and the NE is
    // asked at once.
    WaitClock back{At(100, 7200000), At(100, 7205000)};
    step = StepClock(back, At(100, 3600000));
    EXPECT_EQ(step.elapsedMs, 0);
    EXPECT_TRUE(step.poll);
    // Both times must move to the new present. With either left at its old, later value, the next
    // step would again find the clock behind it; instead it counts a plain 10 ms and does not
    // poll.
    EXPECT_EQ(back.start.ms, 3600000u);
    EXPECT_EQ(back.lastPoll.ms, 3600000u);
    step = StepClock(back, At(100, 3600010));
    EXPECT_EQ(step.elapsedMs, 10);
    EXPECT_FALSE(step.poll);
}

TEST(LoopTestProgressPoll, AnswersEndOrContinueTheWait)
{
    constexpr std::uint32_t kPort = 10301;
    struct Case {
        const char* what;
        PollAnswer answer;
        // nullptr switches the profile comparison off. A name must equal the one in the answer, or
        // the wait ends as cancelled.
        const char* profile;
        PollOutcome::Kind kind;
        std::uint32_t result;
        std::uint32_t reason;
    };
    // An answer holds the error code, whether a record came, port, profile, state and reason. Port
    // and profile outrank the state: port 10302 reports kSucceeded and still ends as kCancelled.
    // The reason is passed on with kFailed (11) but dropped with kSucceeded (7 becomes 0) and with
    // state 9 (3 becomes 0).
    const Case cases[] = {
        {"still running", {0, true, kPort, "ADSL-8M", kRunning, 0}, "ADSL-8M", PollOutcome::kKeepWaiting, 0, 0},
        {"monitoring compares no profile", {0, true, kPort, "", kRunning, 0}, nullptr, PollOutcome::kKeepWaiting, 0,
         0},
        {"another profile's test", {0, true, kPort, "other", kRunning, 0}, "ADSL-8M", PollOutcome::kEnded,
         kCancelled, 0},
        {"another port's record", {0, true, 10302, "ADSL-8M", kSucceeded, 0}, "ADSL-8M", PollOutcome::kEnded,
         kCancelled, 0},
        {"succeeded", {0, true, kPort, "ADSL-8M", kSucceeded, 7}, "ADSL-8M", PollOutcome::kEnded, kSucceeded, 0},
        {"failed with its reason", {0, true, kPort, "ADSL-8M", kFailed, 11}, "ADSL-8M", PollOutcome::kEnded, kFailed,
         11},
        {"cancelled", {0, true, kPort, "", kCancelled, 0}, nullptr, PollOutcome::kEnded, kCancelled, 0},
        {"idle again", {0, true, kPort, "", kIdle, 0}, nullptr, PollOutcome::kEnded, kIdle, 0},
        {"a state of no meaning", {0, true, kPort, "", 9, 3}, nullptr, PollOutcome::kEnded, 9, 0},
        {"the request failed", {32001, false, 0, "", 0, 0}, nullptr, PollOutcome::kFailedRequest, 0, 0},
        {"a reply without a record", {0, false, 0, "", 0, 0}, nullptr, PollOutcome::kBadReply, 0, 0},
    };
    for (const Case& c : cases) {
        const PollOutcome o = DecidePoll(c.answer, kPort, c.profile);
        EXPECT_EQ(o.kind, c.kind) << c.what;
        // Result and reason are compared for the waiting and failed kinds too, where both must be
        // 0.
        EXPECT_EQ(o.result, c.result) << c.what;
        EXPECT_EQ(o.reason, c.reason) << c.what;
    }
}

} // namespace
} // namespace ovram
