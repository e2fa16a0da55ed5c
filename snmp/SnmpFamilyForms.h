#pragma once
// Reply forms of the xDSL, profile, performance, bridging, multicast and
// trunk tables. They plug into the reply translation's form list like the
// NE system forms and are filled by the same field routine; their rows use
// the reads the system tables do not (port keys of several port kinds from an
// index, octet fields, big-endian tone tables, interval ends, a copy of the
// request).

#include <cstdint>
#include <span>
#include <vector>

#include "snmp/SnmpReplyForms.h"

namespace ovram::snmp::drv::fam {

// The families' rows use the reply translation's field and form types.
using Xk = FieldKind;
using XField = FieldSpec;
using XForm = FormSpec;

// Bytes a field writes.
constexpr size_t XFieldBytes(const XField& f)
{
    switch (f.kind) {
    case Xk::Ip:
    case Xk::IpOrBits:
    case Xk::IndexIp:
        return 4;
    case Xk::Mac:
    case Xk::MacOrBits:
    case Xk::IndexMac:
        return 6;
    case Xk::IndexText:
    case Xk::Text:
    case Xk::OidText:
    case Xk::Octets:
    case Xk::OctetsFrom:
    case Xk::Be16:
    case Xk::RequestCopy:
        return f.width;
    default:
        return f.width < 4 ? f.width : 4;
    }
}

// True when every field of every form lies inside its record.
template <size_t N>
constexpr bool FieldsFitRecords(const XForm (&forms)[N])
{
    for (const XForm& x : forms)
        for (const XField& f : x.fields)
            if (f.off + XFieldBytes(f) > x.recordSize)
                return false;
    return true;
}

std::span<const XForm> XdslForms();
std::span<const XForm> ServiceForms();
std::span<const XForm> BridgeForms();
std::span<const XForm> TrunkForms();

// Every form of these families as entries of the reply translation's list,
// in their order of testing.
const std::vector<FormSpec>& FamilyReplyForms();

// Form hook of a query form whose columns a modify writes back unchanged
// (communities, spoofed MACs): the echo of a modify has the query's shape, so
// the request's type tells it apart and the reply becomes the type-2 echo.
int EchoOfModify(FormContext& c);

} // namespace ovram::snmp::drv::fam
