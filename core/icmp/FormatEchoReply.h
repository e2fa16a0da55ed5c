#pragma once
// The line a ping prints for each answer, and the round trip it measures.

#include <chrono>
#include <cstdint>
#include <string>

#include "core/icmp/EchoPacket.h"

namespace ovram::icmp {

class CPingOutput;

// Round trips are measured on the monotonic clock: a wall-clock step while
// an echo is under way must not show as a negative or hour-long round trip.
using EchoClock = std::chrono::steady_clock;

// The line for an answer that took `roundTripMs`, without its CR LF:
// "Reply from [a.b.c.d]: icmp_seq=... bytes=... time=...ms TTL=..." for an
// echo reply ("time<10ms" below 10 ms), "Reply from [a.b.c.d]: <status text>"
// for an unreachable, expired, parameter-problem or source-quench answer,
// the status text alone for any other.
[[nodiscard]] std::string EchoReplyLine(const IcmpReply& reply, uint32_t roundTripMs);

// Gives the round trip from `sent` until now, the answer's TTL and its
// source to the out arguments that are not null, and appends the answer's
// line and CR LF to `output` when there is one. Returns the answer's status,
// or -1 when `reply` or `sent` is null.
int32_t FormatEchoReply(const IcmpReply* reply, CPingOutput* output, const EchoClock::time_point* sent,
                        uint32_t* roundTripMs, uint8_t* ttl, Ipv4* address);

} // namespace ovram::icmp
