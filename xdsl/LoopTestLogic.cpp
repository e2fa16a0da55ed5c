/*
 * Turns the codes and raw values of a line test into texts, tenths and decisions, without touching
 * a window or sending a request. Some functions judge the state before and after a run, others
 * time the wait and decide from each answer whether it is over. No state is kept here; the only
 * thing changed is the WaitClock the caller passes in.
 */
#include "xdsl/LoopTestLogic.h"

#include <array>

namespace ovram::looptest {

namespace {

// The position is the code: reason 5 is read from index 4 and gives "cancelled by user", so
// reordering the texts changes what the codes mean.
constexpr std::array<const char*, kLastReason> kReasonTexts = {
    "invalid port number",
    "nonexistent or inactive profile",
    "card is missing",
    "internal driver error",
    "cancelled by user",
    "line initialization failed",
    "no peer detected",
    "line doesn't enter show-time state",
    "timeout, result is not available",
    "occupied by another loop diagnosis or loop monitoring",
    "not operated at ADSL2/ADSL2+ mode",
    "failed to complete testing",
    "the port oper status is down",
};

// The raw values the line reports for "not available".
constexpr std::uint16_t kHlogNotAvailable = 1023;
constexpr std::uint8_t kOctetNotAvailable = 255;

} // namespace

QueryState StateBeforeTest(std::uint32_t state)
{
    switch (state) {
    case kRunning:
        return {kTextOccupied, false};
    case kIdle:
    case kSucceeded:
    case kFailed:
    case kCancelled:
        return {kTextAvailable, true};
    default:
        return {kTextUnknown, false};
    }
}

const char* StateAfterRun(std::uint32_t result)
{
    switch (result) {
    case kRunning:
        return kTextOccupied;
    case kSucceeded:
        return kTextSucceeded;
    case kFailed:
        return "failed";
    case kCancelled:
        return "cancelled";
    default:
        return kTextUnknown;
    }
}

bool StartAllowedAfter(std::uint32_t result)
{
    // Idle doesn't count here, although StateBeforeTest accepts it: only a run that has visibly
    // ended frees Start.
    return result == kSucceeded || result == kFailed || result == kCancelled;
}

const char* FailureReasonText(std::uint32_t reason, std::uint32_t lastReason)
{
    if (reason < 1 || reason > lastReason || reason > kReasonTexts.size())
        return kTextUnknown;
    return kReasonTexts[reason - 1];
}

std::int32_t HlogTenths(std::uint16_t raw, std::int32_t notAvailable)
{
    return raw == kHlogNotAvailable ? notAvailable : 60 - static_cast<std::int32_t>(raw);
}

std::int32_t QlnTenths(std::uint8_t raw, std::int32_t notAvailable)
{
    return raw == kOctetNotAvailable ? notAvailable : -230 - 5 * static_cast<std::int32_t>(raw);
}

std::int32_t SnrTenths(std::uint8_t raw, std::int32_t notAvailable)
{
    // Steps of half a unit from -32.0: a raw 100 gives 500 - 320 = 180 tenths, shown as 18.0.
    return raw == kOctetNotAvailable ? notAvailable : 5 * static_cast<std::int32_t>(raw) - 320;
}

const char* WireGaugeText(std::uint32_t gauge)
{
    switch (gauge) {
    case 1:
        return "24 AWG";
    case 2:
        return "26 AWG";
    default:
        return kTextUnknown;
    }
}

TickStep StepClock(WaitClock& clock, const DayMsTime& now)
{
    TickStep step;
    step.elapsedMs = DayMsDiff(&clock.start, &now);
    // A clock set back would give a negative wait, so the count restarts from the present time.
    if (step.elapsedMs < 0) {
        clock.start = now;
        step.elapsedMs = 0;
    }
    const std::int32_t sincePoll = DayMsDiff(&clock.lastPoll, &now);
    if (sincePoll < 0) {
        clock.lastPoll = now;
        step.poll = true;
    } else {
        // lastPoll isn't moved on this path, so poll stays true on later ticks until the caller
        // updates it.
        step.poll = sincePoll >= kPollPeriodMs;
    }
    return step;
}

PollOutcome DecidePoll(const PollAnswer& answer, std::uint32_t port, const char* chosenProfile)
{
    // The order matters: the answer's port, state and profile count only once the request has
    // succeeded and the reply is valid.
    if (answer.requestResult != 0)
        return {PollOutcome::kFailedRequest};
    if (!answer.valid)
        return {PollOutcome::kBadReply};
    if (answer.port != port)
        return {PollOutcome::kEnded, kCancelled};
    if (answer.state == kRunning) {
        if (chosenProfile != nullptr && answer.profile != chosenProfile)
            return {PollOutcome::kEnded, kCancelled};
        return {PollOutcome::kKeepWaiting};
    }
    // Any state but running ends the wait, an idle or unknown one too. The reason is taken over
    // only with a failure.
    PollOutcome ended{PollOutcome::kEnded, answer.state};
    if (answer.state == kFailed)
        ended.reason = answer.reason;
    return ended;
}

} // namespace ovram::looptest
