#pragma once
// Variable bindings as the direct-control driver's builders and reply forms
// see them (the OID templates they are written against: SnmpDrvTemplates.h).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "snmp/SnmpDrvTemplates.h"
#include "snmp/SnmpMgr.h"

namespace ovram::snmp::drv {

// The manager layer's binding form is used as it is: builders fill it and
// the reply forms read it.
using SubIds = ovram::SnmpOid;
using Value = ovram::SnmpAny;
using Binding = ovram::SnmpVarBind;
using BindingList = std::vector<ovram::SnmpVarBind>;

// ASN.1 value types carried by a binding.
enum : uint8_t {
    kTypeInteger = 0x02,
    kTypeBitString = 0x03,
    kTypeOctetString = 0x04,
    kTypeNull = 0x05,
    kTypeObjectId = 0x06,
    kTypeIpAddress = 0x40,
    kTypeCounter32 = 0x41,
    kTypeGauge32 = 0x42,
    kTypeTimeTicks = 0x43,
    kTypeOpaque = 0x44,
    kTypeCounter64 = 0x46,
    kTypeUInteger32 = 0x47,
};


// The template's sub-ids as a vector (a working copy).
SubIds TemplateCopy(const OidTemplate& t);

// Dotted text with a leading dot (".1.3.6"); empty for an empty OID.
std::string FormatOid(const SubIds& oid);

} // namespace ovram::snmp::drv
