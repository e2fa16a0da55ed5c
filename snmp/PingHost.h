#pragma once
// ICMP echo engine used by the direct-control driver to see whether its NE is
// reachable before and after SNMP failures.
//
// The request is a fixed-layout record so that callers written against the
// record offsets keep working; the engine behind PingHost() is an interface so
// that the driver can be given another one (tests, a future engine with
// traceroute support).

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace ovram::snmp {

// Ping request and result, 28 bytes.
struct PingRequest {
    uint8_t session = 0;          // +0  from NextPingSession
    uint8_t address[4] = {};      // +1  IPv4 address, network order
    uint8_t count = 0;            // +5  echoes to send (100 and more are sent as 99)
    uint8_t reserved6[2] = {};    // +6
    uint32_t timeoutMs = 0;       // +8  per echo, kept within 1000..30000
    uint16_t dataSize = 0;        // +12 kept within 32..9996
    uint8_t ttl = 0;              // +14 0 is sent as 1
    uint8_t tos = 0;              // +15
    uint32_t dontFragment = 0;    // +16 any non-zero value sets the flag
    uint8_t reserved20[4] = {};   // +20
    uint8_t replies = 0;          // +24 result: echo replies received
    uint8_t reserved25[3] = {};   // +25
};
static_assert(sizeof(PingRequest) == 28);
static_assert(offsetof(PingRequest, address) == 1);
static_assert(offsetof(PingRequest, count) == 5);
static_assert(offsetof(PingRequest, timeoutMs) == 8);
static_assert(offsetof(PingRequest, dataSize) == 12);
static_assert(offsetof(PingRequest, ttl) == 14);
static_assert(offsetof(PingRequest, tos) == 15);
static_assert(offsetof(PingRequest, dontFragment) == 16);
static_assert(offsetof(PingRequest, replies) == 24);

// Results of PingHost besides 0 (pings sent, answered or not).
inline constexpr int kPingBadRequest = -1;   // null request, no address or count 0
inline constexpr int kPingNoService = -2;    // no ICMP socket could be opened

// Something that sends ICMP echoes for a request and fills in its result.
class IPingEngine {
public:
    virtual ~IPingEngine() = default;
    [[nodiscard]] virtual int Ping(PingRequest* request) = 0;
};

// Echo requests over an ICMP datagram socket (no privilege needed when the
// group is in net.ipv4.ping_group_range), falling back to a raw socket.
class CIcmpPingEngine final : public IPingEngine {
public:
    [[nodiscard]] int Ping(PingRequest* request) override;
};

// The process-wide ICMP engine.
IPingEngine& DefaultPingEngine();

// Writes the next session number into the request and advances the counter
// (wraps at 256). Only the newest session keeps sending its echoes.
void NextPingSession(PingRequest* request);

// Runs the request on the default engine.
[[nodiscard]] int PingHost(PingRequest* request);

// True while `session` is the newest ping session.
bool IsNewestPingSession(uint8_t session);

} // namespace ovram::snmp
