#include "snmp/SnmpPduLogHook.h"

#include <algorithm>

namespace ovram::snmp::drv {
namespace {

// snmpTrapCommunity.0: a trap that passed a proxy names the community the
// original trap came with.
constexpr OidTemplate kTrapCommunity = FromSet("1.3.6.1.6.3.18.1", ".object.0 (scalar)", 10);

enum class Hide : uint8_t {
    Value,  // the value is the credential
    Index,  // the row's index is the credential
};
struct CredentialBinding {
    const OidTemplate* table;
    uint32_t column;  // 0: every column
    Hide hide;
};
constexpr CredentialBinding kCredentials[] = {
    {&tpl::kUserAccount, 2, Hide::Value},   // NE account password
    {&tpl::kTrapManager, 2, Hide::Value},   // trap manager community
    {&tpl::kCommunity, 0, Hide::Index},     // the community names its row
    {&tpl::kRemoteNe, 4, Hide::Value},      // remote NE community
    {&tpl::kRemoteNe, 6, Hide::Value},      // remote NE password
    {&kTrapCommunity, 4, Hide::Value},
};

bool Below(const SubIds& name, const OidTemplate& t, uint32_t column)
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
        for (const CredentialBinding& c : kCredentials) {
            if (!Below(b.name, *c.table, c.column))
                continue;
            if (c.hide == Hide::Value) {
                b.value = Value{};
                b.value.type = kTypeNull;
            } else {
                b.name.resize(c.table->columnPos + 1u);
            }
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
