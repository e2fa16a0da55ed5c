#pragma once
// What the direct-control driver shows of its SNMP PDUs in the PDU log
// window and its file: every PDU, with credentials hidden.

#include <cstdint>

#include "snmp/SnmpDrvHost.h"

namespace ovram::snmp::drv {

// A copy of the list fit for the log: NE account passwords and trap-manager
// communities have their values shown as NULL, and community-table names end
// at their column (the index there is the community itself).
BindingList MaskForPduLog(const BindingList& list);

// Hands one PDU to the PDU log window: requests and traps with the
// application's PDU-trace flag as the replace flag, responses with 0. The
// caller's list is not changed.
void LogSnmpPdu(ISnmpDrvHost& host, uint8_t pduType, const BindingList& list, int32_t errorStatus,
                int32_t errorIndex);

} // namespace ovram::snmp::drv
