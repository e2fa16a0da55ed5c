#pragma once
// The requests the session makes of itself, outside any dialog and any
// person's write: the log-on with its alarm subscription, the alarm
// synchronisation and clock set of the direct-control log-on, the log-off
// and the answer to the server's keep-alive. Each goes on the wire as a change (type 2) of one fixed
// table, so each carries a pass of its own (comm/WritePass.h); nothing else
// goes this way, and a dialog or view never calls these.

#include <cstdint>

#include "comm/NetDrv.h"
#include "core/wire/layouts/NeSystemRecords.h"

namespace ovram::comm {

class SessionRequests {
public:
    // The log-on (table 11, one zeroed byte) under the driver's wait window,
    // a failure told in a box titled titleId: 0, or a driver code.
    [[nodiscard]] static int LogOn(CNetDrv& driver, unsigned titleId, std::int32_t timeoutMs);
    // The subscription to the server's alarm notifications (table 334).
    [[nodiscard]] static int SubscribeAlarms(CNetDrv& driver, std::int32_t timeoutMs);
    // The NE's alarms fetched again (table 332) as the direct-control log-on
    // ends, under the driver's wait window.
    [[nodiscard]] static int SyncNeAlarms(CNetDrv& driver, std::uint32_t neId, std::int32_t timeoutMs);
    // The NE's clock set to the PC's time by the direct-control log-on.
    [[nodiscard]] static int SetNeClock(CNetDrv& driver, const NeTimeRecord& time, std::uint32_t neId);
    // The log-off (table 12), without a wait window.
    [[nodiscard]] static int LogOff(CNetDrv& driver, std::int32_t timeoutMs);
    // The answer to the server's keep-alive (table 5), sent on the
    // connection that asked only.
    [[nodiscard]] static int AnswerKeepAlive(CNetDrv& driver, std::uint64_t generation);
};

} // namespace ovram::comm
