#include "snmp/SnmpPduLogHook.h"

#include <algorithm>

namespace ovram::snmp::drv {
namespace {

bool StartsWith(const SubIds& name, const OidTemplate& t, uint32_t column)
{
    if (name.size() <= t.columnPos)
        return false;
    return std::equal(t.ids.begin(), t.ids.begin() + t.columnPos, name.begin()) &&
           (column == 0 || name[t.columnPos] == column);
}

} // namespace

BindingList MaskForPduLog(const BindingList& list)
{
    BindingList out = list;
    for (Binding& b : out) {
        if (StartsWith(b.name, tpl::kUserAccount, 2) || StartsWith(b.name, tpl::kTrapManager, 2)) {
            b.value.type = kTypeNull;
            b.value.bytes.clear();
        } else if (StartsWith(b.name, tpl::kCommunity, 0)) {
            b.name.resize(tpl::kCommunity.columnPos + 1u);
        }
    }
    return out;
}

void LogSnmpPdu(ISnmpDrvHost& host, uint8_t pduType, const BindingList& list, int32_t errorStatus,
                int32_t errorIndex)
{
    const bool request = pduType == 0xA0 || pduType == 0xA1 || pduType == 0xA3 || pduType == 0xA7;
    const int replace = request ? host.PduTrace() : 0;
    host.LogSnmpPdu(pduType, MaskForPduLog(list), errorStatus, errorIndex, replace);
}

} // namespace ovram::snmp::drv
