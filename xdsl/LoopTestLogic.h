#pragma once
// What the three line tests of a port (loop diagnosis, loop monitoring and
// the single-ended loop test) share without a window: the test states the
// NE reports and their texts, the failure reasons, the per-tone conversions
// of the measured values into tenths, and the two decisions the progress
// dialog makes on every tick (whether to poll) and on every poll answer
// (whether the wait is over, and how it ended).

#include <cstdint>
#include <string>

#include "core/DateTime.h"

namespace ovram::looptest {

// The state field of the status records (tables 663, 665 and 667).
enum State : std::uint32_t {
    kIdle = 0,
    kRunning = 1,
    kSucceeded = 2,
    kFailed = 3,
    kCancelled = 4,
};
// The result state of a result record that holds a measurement.
inline constexpr std::uint32_t kValidResult = kSucceeded;
// The commands of a start or stop request.
inline constexpr std::uint32_t kCommandStart = 1;
inline constexpr std::uint32_t kCommandStop = 2;

// The status texts.
inline constexpr const char* kTextUnknown = "unknown";
inline constexpr const char* kTextAvailable = "available";
inline constexpr const char* kTextOccupied = "occupied";
inline constexpr const char* kTextProcessing = "processing";
inline constexpr const char* kTextSucceeded = "succeeded";

// What the state query before a test shows, and whether Start is allowed.
struct QueryState {
    const char* text;
    bool startAllowed;
};
QueryState StateBeforeTest(std::uint32_t state);
// The status text of a test's end (a progress dialog's result).
const char* StateAfterRun(std::uint32_t result);
// Whether Start is offered again after a test ended with this result.
bool StartAllowedAfter(std::uint32_t result);

// "Reason for Failure": the reasons up to lastReason have texts (12 for the
// single-ended test, 13 where loop monitoring's "port down" can occur);
// any other value is "unknown".
inline constexpr std::uint32_t kLastReasonSelt = 12;
inline constexpr std::uint32_t kLastReason = 13;
const char* FailureReasonText(std::uint32_t reason, std::uint32_t lastReason = kLastReason);

// Per-tone conversions into tenths (of dB or dBm/Hz), the raw value that
// marks "not available" giving notAvailable.
std::int32_t HlogTenths(std::uint16_t raw, std::int32_t notAvailable);
std::int32_t QlnTenths(std::uint8_t raw, std::int32_t notAvailable);
std::int32_t SnrTenths(std::uint8_t raw, std::int32_t notAvailable);

// The wire gauge of a single-ended test's result.
const char* WireGaugeText(std::uint32_t gauge);

// ---- the progress dialog's decisions ------------------------------------------------

// The NE is asked again this long after its last answer.
inline constexpr std::int32_t kPollPeriodMs = 10000;

// The start of the wait and the time of the last poll.
struct WaitClock {
    DayMsTime start;
    DayMsTime lastPoll;
};
struct TickStep {
    std::int32_t elapsedMs = 0; // shown as seconds and milliseconds
    bool poll = false;
};
// One tick at `now`: the elapsed time (a clock set back before the start
// starts the count anew) and whether to poll (a period after the last poll,
// or at once when the clock went back behind it).
TickStep StepClock(WaitClock& clock, const DayMsTime& now);

// One poll's answer, as read from the status table.
struct PollAnswer {
    int requestResult = 0;   // 0, or the driver's code
    bool valid = false;      // a reply of the status table with a record
    std::uint32_t port = 0;  // the first record's port
    std::string profile;     // its profile name (loop diagnosis only)
    std::uint32_t state = 0;
    std::uint32_t reason = 0;
};
struct PollOutcome {
    enum Kind : std::uint8_t {
        kFailedRequest, // the request failed: the wait ends without a result
        kBadReply,      // no valid answer: "Fail to query", no result
        kKeepWaiting,   // the test runs on
        kEnded,         // the wait ends with `result`
    };
    Kind kind = kKeepWaiting;
    std::uint32_t result = 0;
    std::uint32_t reason = 0;
};
// The answer judged for the port; chosenProfile (null: not compared) is the
// profile the test was started with: a running test of another profile, or
// a record of another port, is someone else's, so ours counts as cancelled.
PollOutcome DecidePoll(const PollAnswer& answer, std::uint32_t port, const char* chosenProfile);

} // namespace ovram::looptest
