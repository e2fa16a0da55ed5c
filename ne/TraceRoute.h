#pragma once
// The traceroute: one full echo run per hop with the TTL set to the hop,
// a row per hop, until the target answers or the hop limit is reached. It
// runs on a worker thread of its own and writes only into the run's text,
// which the traceroute dialog's timer shows.
//
// A trace stays current while its number is the trace counter minus one
// (modulo 256): the dialog moves the counter when it starts a newer trace
// or closes, and the worker then ends at its next check without writing
// another row. The hops' echo runs belong to the run's own session counter,
// so closing the dialog stops the echo under way, and nothing else.

#include <atomic>
#include <cstdint>
#include <string>

#include "core/icmp/PingHost.h"

namespace ovram {

struct TraceRun {
    // The trace number (session), target, probes per hop (count), wait per
    // probe, data size, hop limit (ttl), ToS and don't-fragment.
    icmp::PingRequest request;
    icmp::IPingEngine* engine = nullptr;          // null: the program's engine
    icmp::CPingOutput* output = nullptr;          // the rows
    std::atomic<std::uint8_t>* traceCounter = nullptr;
    icmp::CPingSessionCounter* hopSessions = nullptr;
};

// Whether a trace numbered `trace` is still current under the counter.
[[nodiscard]] inline bool IsTraceCurrent(std::uint8_t counter, std::uint8_t trace)
{
    return static_cast<std::uint8_t>(counter - 1) == trace;
}

// The table head written when a trace starts.
[[nodiscard]] std::string TraceRouteHeader(const icmp::Ipv4& target, unsigned maxHops);

// Runs the trace; -1 for a null run or a probe count of 0, else 0.
int TraceRouteWorker(TraceRun* run);

} // namespace ovram
