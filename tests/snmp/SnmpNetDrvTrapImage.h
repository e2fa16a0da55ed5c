#pragma once
// Encoded trap datagrams for the trap listener's tests and benchmark.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "snmp/SnmpMessage.h"
#include "snmp/SnmpPdu.h"
#include "snmp/SnmpVarBind.h"

namespace ovram::snmp::drv::test {

inline std::unique_ptr<CSnmpVarBind> IntBind(const std::string& oid, std::unique_ptr<CSnmpValue> v)
{
    return std::make_unique<CSnmpVarBind>(CSnmpOid::FromText(oid), std::move(v));
}

// How the severity column of a trap is typed.
enum class SeverityAs { Integer, Counter64, UInteger32 };

// A trap (or, with another PDU, any message) carrying the six alarm-table
// columns of one entity, optionally behind sysUpTime.0 and snmpTrapOID.0.
// The severity is 2.
inline std::vector<uint8_t> AlarmTrap(uint32_t entity, std::unique_ptr<CSnmpPdu> pdu, bool v2Header,
                                      int version = 1, SeverityAs severityAs = SeverityAs::Integer)
{
    CSnmpMessage msg;
    msg.SetVersion(version);
    msg.SetCommunity("public");
    msg.SetPdu(std::move(pdu));
    const std::string t = "1.3.6.1.4.1.32473.1300.2.12.1.3.1.1.";
    std::string e(1, '.');
    e += std::to_string(entity);
    if (v2Header) {
        msg.AppendVarBind(IntBind("1.3.6.1.2.1.1.3.0", std::make_unique<CSnmpTimeTicks>(1234)));
        msg.AppendVarBind(std::make_unique<CSnmpVarBind>(CSnmpOid::FromText("1.3.6.1.6.3.1.1.4.1.0"),
                                                         CSnmpOid::FromText("1.3.6.1.4.1.32473.1300.3.1")));
    }
    msg.AppendVarBind(IntBind(t + "1" + e, std::make_unique<CSnmpInteger>(static_cast<int32_t>(entity))));
    msg.AppendVarBind(IntBind(t + "2" + e, std::make_unique<CSnmpInteger>(71)));
    msg.AppendVarBind(IntBind(t + "3" + e, std::make_unique<CSnmpInteger>(70)));
    msg.AppendVarBind(IntBind(t + "4" + e, std::make_unique<CSnmpInteger>(8)));
    msg.AppendVarBind(IntBind(t + "5" + e, std::make_unique<CSnmpInteger>(1700000000)));
    if (severityAs == SeverityAs::Counter64) {
        msg.AppendVarBind(IntBind(t + "6" + e, std::make_unique<CSnmpCounter64>(2)));
    } else if (severityAs == SeverityAs::UInteger32) {
        // The codec has no class of its own for the tag: its bytes as they go.
        const uint8_t two = 2;
        msg.AppendVarBind(IntBind(t + "6" + e, std::make_unique<CSnmpOpaque>(uint8_t{0x47}, &two, 1)));
    } else {
        msg.AppendVarBind(IntBind(t + "6" + e, std::make_unique<CSnmpInteger>(2)));
    }
    return msg.EncodeToBuffer();
}

} // namespace ovram::snmp::drv::test
