#pragma once
// Reply forms of the xDSL, profile, performance, bridging, multicast and
// trunk tables. They plug into the reply translation's form list like the
// NE system forms and are filled by the same field routine; their rows use
// the reads the system tables do not (port keys of several port kinds from an
// index, octet fields, big-endian tone tables, interval ends, a copy of the
// request).

#include <span>
#include <vector>

#include "snmp/SnmpReplyForms.h"

namespace ovram::snmp::drv::fam {

std::span<const FormSpec> XdslForms();
std::span<const FormSpec> ServiceForms();
std::span<const FormSpec> BridgeForms();
std::span<const FormSpec> TrunkForms();

// Every form of these families as entries of the reply translation's list,
// in their order of testing.
const std::vector<FormSpec>& FamilyReplyForms();

// Form hook of a query form whose columns a modify writes back unchanged
// (communities, spoofed MACs): the echo of a modify has the query's shape, so
// the request's type tells it apart and the reply becomes the type-2 echo.
int EchoOfModify(FormContext& c);

} // namespace ovram::snmp::drv::fam
