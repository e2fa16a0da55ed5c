/*
 * Cuts a template's 48-entry array to its stored length, and writes a dot before each sub-id's
 * number.
 */
#include "snmp/SnmpDrvBinding.h"

namespace ovram::snmp::drv {

SubIds TemplateCopy(const OidTemplate& t)
{
    return SubIds(t.ids.begin(), t.ids.begin() + t.length);
}

std::string FormatOid(const SubIds& oid)
{
    std::string s;
    for (uint32_t v : oid) {
        s += '.';
        s += std::to_string(v);
    }
    return s;
}

} // namespace ovram::snmp::drv
