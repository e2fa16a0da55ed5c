/*
 * Works through the hops one echo run at a time and turns each result into a table row. It only
 * appends, so the caller must have written the head before the worker starts. Whether the trace is
 * still current is checked after each echo run and again as each row is written; a stale trace
 * returns at once, without the closing line.
 */
#include "ne/TraceRoute.h"

#include <cstdio>

namespace ovram {

namespace {

// Hops whose answers count as the hop answering: echo replies and the
// routers' "time exceeded" messages.
bool HopAnswered(const icmp::PingResult& r)
{
    // The test for answers also protects the caller, which divides the total time by that count.
    return r.answers != 0 && (r.status == icmp::kIcmpSuccess || r.status == icmp::kIcmpTtlExpiredTransit ||
                              r.status == icmp::kIcmpTtlExpiredReassembly);
}

std::string Milliseconds(std::uint32_t ms)
{
    char text[16];
    // A time of 0 ms means less than the clock can tell, so it shows as "< 1"; the row's own %7s
    // pads it to the column width.
    if (ms == 0)
        std::snprintf(text, sizeof text, "%s", "< 1");
    else
        std::snprintf(text, sizeof text, "%7u", ms);
    return text;
}

} // namespace

std::string TraceRouteHeader(const icmp::Ipv4& target, unsigned maxHops)
{
    char text[320];
    std::snprintf(text, sizeof text,
                  "Tracing route to %s over a maximum of %u hops:\r\n\r\n"
                  "hop min(ms) avg(ms) max(ms) success    reply IP\r\n"
                  "=== ======= ======= ======= ======= ===============\r\n",
                  icmp::DottedIpv4(target).c_str(), maxHops);
    return text;
}

int TraceRouteWorker(TraceRun* run)
{
    if (run == nullptr || run->request.count == 0)
        return -1;
    icmp::PingRequest hop(run->request);
    // Saved before the loop, which renumbers the session and overwrites the TTL in hop.
    const std::uint8_t trace = hop.session;
    const unsigned maxHops = hop.ttl;
    const unsigned probes = hop.count;
    icmp::IPingEngine& engine = run->engine != nullptr ? *run->engine : icmp::DefaultPingEngine();
    // Trace 4 is current while the counter is 5 and stale once it is 6; trace 255 is current at
    // counter 0. Without a counter a trace is always current.
    const auto current = [&] {
        return run->traceCounter == nullptr || IsTraceCurrent(run->traceCounter->load(), trace);
    };
    // A row goes in only while the trace is current, checked under the
    // text's lock, which the dialog also holds when it moves the counter:
    // once a newer trace or the close has moved it, not one more row.
    const auto append = [&](const char* text) {
        bool wrote = false;
        if (run->output == nullptr)
            return current();
        run->output->Edit([&](std::string& t) {
            wrote = current();
            if (wrote)
                t += text;
        });
        return wrote;
    };
    // The hop runs get no output, so their echo lines stay out of the table.
    hop.output = nullptr;
    hop.owner = run->hopSessions;
    char row[160];
    // n is wider than the TTL byte on purpose: with a limit of 255 it reaches 256 and the loop
    // ends, where a byte would wrap to 0.
    for (unsigned n = 1; n <= maxHops; ++n) {
        icmp::NextPingSession(&hop);
        hop.ttl = static_cast<std::uint8_t>(n);
        const int rc = engine.Ping(&hop);
        if (!current())
            return 0;
        // An engine error ends the trace after one row, yet the closing line still follows.
        if (rc != 0) {
            std::snprintf(row, sizeof row, "%3u       *       *       * %3u/%3u internal error %d\r\n", n, 0u, probes,
                          rc);
            if (!append(row))
                return 0;
            break;
        }
        const icmp::PingResult r = hop.Result();
        if (HopAnswered(r)) {
            // The average is a whole-number division: 10 ms over 3 answers shows 3.
            std::snprintf(row, sizeof row, "%3u %7s %7s %7s %3u/%-3u %s\r\n", n, Milliseconds(r.minimumMs).c_str(),
                          Milliseconds(r.totalMs / r.answers).c_str(), Milliseconds(r.maximumMs).c_str(), r.answers,
                          probes, icmp::DottedIpv4(r.replyAddress).c_str());
        } else {
            std::snprintf(row, sizeof row, "%3u       *       *       * %3u/%-3u %s\r\n", n, 0u, probes,
                          icmp::IcmpStatusText(r.status));
        }
        if (!append(row))
            return 0;
        // Compares addresses, not the status, so a target that replies with an error also ends the
        // trace.
        if (r.replyAddress == hop.address)
            break;
    }
    (void)append("\r\n Trace Complete\r\n");
    return 0;
}

} // namespace ovram
