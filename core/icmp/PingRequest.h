#pragma once
// PingRequest: what one ping run sends and what it found. The caller owns the
// record and keeps it alive until PingHost returns; the engine reads the
// request fields once, when the run starts, and writes the results under the
// record's lock, so another thread (a dialog's timer) may read them with
// Result() while the run goes on.

#include <cstdint>
#include <mutex>

#include "core/icmp/EchoPacket.h"
#include "core/icmp/IcmpStatus.h"

namespace ovram::icmp {

class CPingOutput;
class CPingSessionCounter;

// The bounds a run holds its request to.
inline constexpr uint8_t kPingMaxCount = 99;
inline constexpr int32_t kPingMinTimeoutMs = 1000;
inline constexpr int32_t kPingMaxTimeoutMs = 30000;
inline constexpr uint16_t kPingMinDataSize = 32;
inline constexpr uint16_t kPingMaxDataSize = 9996;
inline constexpr uint8_t kPingMinTtl = 1;
// Sequence numbers are session x kPingSequenceStep + echo number (1..99).
inline constexpr uint16_t kPingSequenceStep = 100;

struct PingResult {
    Ipv4 replyAddress{};     // source of the last answer
    // Echo replies: the target answered. Only these say that a host is
    // reachable; an ICMP error about an echo (unreachable, TTL expired) is
    // counted in `answers` alone.
    uint32_t replies = 0;
    // Echoes that got any answer: echo replies and ICMP errors (at most 99).
    // The round-trip figures below cover these (a traceroute hop's average
    // is totalMs / answers).
    uint32_t answers = 0;
    uint32_t minimumMs = 0;
    uint32_t maximumMs = 0;
    uint32_t totalMs = 0;
    uint8_t replyTtl = 0;    // TTL of the last answer (0 when the system does not tell it)
    // kIcmpPending until the first answer; then that answer's status; any
    // later answer makes it 0; an echo without answer makes it
    // kIcmpTimedOut unless it is 0. The caller reads 0 while the run goes on.
    int32_t status = kIcmpSuccess;
};

struct PingRequest {
    uint8_t session = 0;        // from NextPingSession
    Ipv4 address{};             // target
    uint8_t count = 0;          // echoes, 1..99 (more are sent as 99)
    int32_t timeoutMs = 0;      // wait per echo, held to 1,000..30,000
    uint16_t dataSize = 0;      // echo data bytes, held to 32..9,996
    uint8_t ttl = 0;            // 0 is sent as 1
    uint8_t tos = 0;
    uint32_t dontFragment = 0;  // any non-zero value sets the flag
    // The counter whose newer sessions stop this run; null: nothing stops it.
    // It must outlive the run.
    CPingSessionCounter* owner = nullptr;
    // Receives one line per echo; null: no text wanted. It must outlive the run.
    CPingOutput* output = nullptr;

    PingRequest() = default;
    // Copies the request fields and a consistent snapshot of the results.
    PingRequest(const PingRequest& other);
    PingRequest& operator=(const PingRequest& other);

    [[nodiscard]] PingResult Result() const;
    // The engine's side.
    void SetResult(const PingResult& result);
    void SetAnswerCounts(uint32_t replies, uint32_t answers);

private:
    mutable std::mutex resultLock_;
    PingResult result_;
};

// What a run sends: the request held to its bounds.
struct PingSettings {
    uint8_t session = 0;
    Ipv4 address{};
    uint8_t count = 0;
    int32_t timeoutMs = 0;
    uint16_t dataSize = 0;
    uint8_t ttl = 0;
    uint8_t tos = 0;
    bool dontFragment = false;
    const CPingSessionCounter* owner = nullptr;
};
[[nodiscard]] PingSettings LimitPingRequest(const PingRequest& request);

// Gives the request a new session number: from its owner's counter, which
// stops the owner's older runs, or, without an owner, from a program-wide
// counter that stops nothing. Nothing for a null request.
void NextPingSession(PingRequest* request);

// True while a run of `owner` numbered `session` may go on (always without owner).
[[nodiscard]] bool IsPingRunCurrent(const CPingSessionCounter* owner, uint8_t session);

} // namespace ovram::icmp
