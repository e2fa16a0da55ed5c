#pragma once
// Reply forms of the xDSL, profile, performance, bridging, multicast and
// trunk tables. They plug into the reply translation's form list like the
// NE system forms; their records need reads the system tables do not (port
// keys of several port kinds from an index, octet fields, big-endian tone
// tables, interval ends, a copy of the request), so each form carries its
// own field list, filled by one routine.

#include <cstdint>
#include <span>
#include <vector>

#include "snmp/SnmpReplyForms.h"

namespace ovram::snmp::drv::fam {

enum class Xk : uint8_t {
    Int,           // integer read, stored in `width` bytes (narrow fields keep the low bits)
    Truth,         // 1 when the value is 1
    NotOne,        // 1 when the value is not 1
    NonZero,       // 1 when the value is not 0
    Low8,          // the low 8 bits of the value, in `width` bytes
    Div100,        // signed value / 100
    Text,          // octet string, at most width-1 bytes, then NUL
    Octets,        // octet string copied, cut to `width`
    OctetsFrom,    // octets from byte `sub` of the value, cut to `width`
    FirstOctet,    // first byte of an octet string (0 when empty)
    Ip,            // 4 bytes of an IpAddress or an octet string of at least 4
    Mac,           // first 6 bytes of an octet string of at least 6
    Be16,          // the octets as `width`/2 big-endian 16-bit values
    Be16First,     // the first two octets as one big-endian value
    OctetCount8,   // 8 x octet count - 8, modulo 65536
    ValuePortKey,  // entity index of the port whose number is the value; port kind `value`
    IndexNum,      // index sub-id `sub`, in `width` bytes
    IndexText,     // index sub-ids from `sub` as characters, cut to width-1, then NUL
    IndexIp,       // 4 index sub-ids from `sub`
    IndexMac,      // 6 index sub-ids from `sub`
    IndexPortKey,  // entity index of the port whose number is index sub-id `sub`; port kind `value`
    IndexPortAuto, // as IndexPortKey, uplink kind for numbers below the first line port
    IndexCtrlPort, // entity index of uplink port (index sub-id `sub`) of controller slot 1
    RootPort,      // entity index of port (value) on slot 1 of shelf 1
    Const,         // the number `value`
    IntervalEnd,   // end of the n-th most recent 15-minute interval, n = the u8 at record offset `sub`
    RequestCopy,   // `width` bytes of the request's first record
};

struct XField {
    uint16_t off;
    Xk kind;
    uint8_t group = 0;
    uint8_t col = 0;       // column read (first binding of the group with that column)
    uint16_t width = 4;
    uint8_t sub = 0;
    uint32_t value = 0;
    bool nonZero = false;  // a 0 result rejects the row (32020)
};

struct XForm {
    uint16_t code;
    uint8_t type;
    uint16_t recordSize;
    bool accumulating;
    std::span<const GroupSpec> groups;
    std::span<const XField> fields;
    FormHook extra = nullptr;  // run after the fields; 0 or 32020
};

// Bytes a field writes.
constexpr size_t XFieldBytes(const XField& f)
{
    switch (f.kind) {
    case Xk::Ip:
    case Xk::IndexIp:
        return 4;
    case Xk::Mac:
    case Xk::IndexMac:
        return 6;
    case Xk::IndexText:
    case Xk::Text:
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

// Fills the fields into the record being built; 32020 when one rejects its value.
[[nodiscard]] int FillFields(FormContext& c, std::span<const XField> fields);

// Binding of column `col` in group `group` of the form being filled; null when absent.
const Binding* GroupColumn(const FormContext& c, size_t group, uint8_t col);
// Index sub-id `sub` of the group's first binding (0 when the name is shorter).
uint32_t GroupIndex(const FormContext& c, size_t group, size_t sub);

} // namespace ovram::snmp::drv::fam
