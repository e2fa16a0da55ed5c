#pragma once
// PingHost: the program's ICMP echo engine, for the login, the direct-control
// driver, auto-discovery, the ping dialog and the traceroute.
//
// How to call it:
//
//     icmp::PingRequest r;                // zeroed results, no owner, no text
//     r.address = {192, 168, 1, 20};
//     r.count = 1; r.timeoutMs = 2000; r.dataSize = 64; r.ttl = 255;
//     icmp::NextPingSession(&r);          // just before the call
//     const int rc = icmp::PingHost(&r);  // blocks up to count x time-out
//     if (rc == icmp::kPingNoService) ... // say icmp::kPingNoServiceText
//     const bool reachable = rc == 0 && r.Result().replies != 0;
//
// `replies` counts echo replies only: a "destination host unreachable" or a
// "TTL expired" answer is not the target answering. `answers` counts both
// and is what a traceroute hop reports.
//
// A caller whose newer run must stop its older ones (a dialog that starts
// runs on a worker thread, or closes while one runs) keeps one
// CPingSessionCounter for as long as any of its runs may go on, sets
// `owner` to it before NextPingSession, and calls Advance() or Reset() on it
// to stop its runs. A stopped run ends after the echo it is waiting for,
// with only `replies` and `answers` brought up to date. A run without an
// owner is never stopped and stops nothing: one-echo reachability checks
// (login, the SNMP driver, auto-discovery) leave out the owner.
//
// A dialog that shows the run's lines gives a CPingOutput in `output` and
// reads it from its own thread (Text(), or Edit() to cut it); the results
// are read with Result() from any thread. PingHost can be the body of a
// worker thread as it stands: std::thread(icmp::PingHost, &request).
//
// Any number of runs may go on at once on different threads; each opens a
// socket of its own. Round trips come from the monotonic clock.

#include <string_view>

#include "core/icmp/IcmpSocket.h"
#include "core/icmp/PingOutput.h"
#include "core/icmp/PingRequest.h"
#include "core/icmp/PingSessionCounter.h"

namespace ovram::icmp {

// PingHost's results besides 0 (the run took place, answered or not, to its
// end or until a newer run of its owner stopped it).
inline constexpr int kPingBadRequest = -1;  // null request, no address or count 0: nothing sent or written
inline constexpr int kPingNoService = -2;   // no ICMP socket opened: results not written
// What the run writes to its output when no socket opens.
inline constexpr std::string_view kPingNoServiceLine = "failed to create ICMP file\r\n";
// What a person is told when PingHost returns kPingNoService: neither an
// unprivileged ICMP socket (net.ipv4.ping_group_range) nor a raw one (root
// or CAP_NET_RAW) could be opened.
inline constexpr std::string_view kPingNoServiceText = "failed to create ICMP file";

// Something that runs ping requests.
class IPingEngine {
public:
    virtual ~IPingEngine() = default;
    [[nodiscard]] virtual int Ping(PingRequest* request) = 0;
};

// The engine over ICMP sockets.
class CIcmpPingEngine final : public IPingEngine {
public:
    // System sockets (OpenIcmpSocket()).
    CIcmpPingEngine();
    // Sockets from `opener`; a null socket is a socket that failed to open.
    explicit CIcmpPingEngine(IcmpSocketOpener opener);
    [[nodiscard]] int Ping(PingRequest* request) override;

private:
    IcmpSocketOpener opener_;
};

// The process-wide engine over system sockets.
[[nodiscard]] IPingEngine& DefaultPingEngine();

// Runs the request on the process-wide engine.
[[nodiscard]] int PingHost(PingRequest* request);

} // namespace ovram::icmp
