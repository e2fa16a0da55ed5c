#pragma once
// What the direct-control driver shows of its SNMP PDUs in the PDU log
// window and its file: every PDU, with credentials hidden. The message's own
// community never reaches the log (only the bindings do); this is the one
// place that knows which bindings carry one.

#include <cstdint>

#include "snmp/SnmpDrvHost.h"

namespace ovram::snmp::drv {

// A copy of the list fit for the log: passwords and communities held in
// values (NE accounts, trap managers, remote NEs, the community a proxied
// trap came with) are shown as NULL, and community-table names end at their
// column (the index there is the community itself).
BindingList MaskForPduLog(const BindingList& list);

// Hands one PDU to the PDU log window: requests and traps with the
// application's PDU-trace flag as the replace flag, responses with 0. The
// caller's list is not changed.
void LogSnmpPdu(ISnmpDrvHost& host, uint8_t pduType, const BindingList& list, int32_t errorStatus,
                int32_t errorIndex);

} // namespace ovram::snmp::drv
