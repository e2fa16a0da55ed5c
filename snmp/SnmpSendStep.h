#pragma once
// One transaction of the direct-control driver, run on its agent thread:
// request builders, the manager session and the reply translation in a loop
// that walks NE tables one GetNext at a time.

#include <chrono>
#include <cstdint>
#include <functional>

#include "core/icmp/PingHost.h"
#include "snmp/SnmpAgentLink.h"
#include "snmp/SnmpDrvHost.h"
#include "snmp/SnmpDrvMsg.h"

namespace ovram::snmp::drv {

struct SendStepEnv {
    ISnmpDrvHost* host = nullptr;
    ISnmpAgentLink* link = nullptr;
    // A request that changes what the NE stores (its Sets) goes out only
    // under this pass: the driver's worker has it for the changes it was
    // given, which came through the requests that take one. Null: a Set is
    // refused (kNetDrvBadParameter) and nothing is sent.
    const comm::WritePass* pass = nullptr;
    icmp::IPingEngine* ping = nullptr;
    uint32_t neAddress = 0;        // network order
    uint16_t nePort = 161;         // the session's port
    size_t capacity = 0;           // bytes of the reply's records area
    std::chrono::steady_clock::time_point deadline{};
    std::function<bool()> cancelled;                  // the slot was cancelled (kNetDrvCancelled)
    std::function<void(uint8_t pduType, const BindingList&, int32_t, int32_t)> log;  // LogSnmpPdu
    bool fromUserInterface = false;  // placed by the user-interface thread
    // Requests answered by an exchange of several SNMP requests (profile
    // deletions with their in-use checks). The builder returns kNetDrvParseFailed for a
    // request that is not such an exchange; `state` is its own, 0 at the start.
    std::function<int(int32_t& state, Msg* request, Msg* reply, BindingList& list, uint8_t& pduType,
                      uint32_t& errorTolerated)>
        multiStepBuild;
    std::function<int(int32_t& state, const BindingList& list, Msg* request, Msg* reply, int32_t errorStatus,
                      int32_t errorIndex)>
        multiStepTranslate;
    bool disconnect = false;         // out: the NE stopped answering; close the session
    // out: a request went out and the NE's agent answered it / the NE's host
    // answers the echo but its agent let the request go unanswered
    bool answered = false;
    bool unanswered = false;
    uint32_t unansweredWaitMs = 0;  // how long the unanswered request was waited for
};

// Runs one request; the reply is built in `reply` over `records`. Returns the
// slot status: 0, or a driver code (kNetDrvNotConnected, kNetDrvCancelled, kNetDrvTimeout, kNetDrvParseFailed, kNetDrvNoMemory, ...).
[[nodiscard]] int RunSendStep(SendStepEnv& env, Msg* request, Msg* reply, uint8_t* records);

// "SNMP request error\n..." with the text of the error status.
std::string SnmpErrorText(int32_t errorStatus, int32_t errorIndex);

// Pings the NE once (1000 ms, 64 bytes, TTL 255); true when it answered with
// an echo reply. The ping has no owner: it neither stops nor is stopped by
// the pings of other threads (a ping dialog, a traceroute).
bool PingNeOnce(icmp::IPingEngine& ping, uint32_t address);

} // namespace ovram::snmp::drv
