#pragma once
// Turning the bindings of an SNMP response or trap back into the reply
// message the dialogs expect: the same table codes and fixed-size records as
// the server driver produces.
//
// The bindings are recognised by their names alone, form after form in a
// fixed order (SnmpReplyFormTables.cpp); the first form that fits decides the
// reply's type, table code, record size and how the record is filled.

#include <cstdint>
#include <cstring>
#include <span>

#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/RecordLayout.h"
#include "snmp/SnmpDrvBinding.h"
#include "snmp/SnmpDrvHost.h"
#include "snmp/SnmpDrvMsg.h"

namespace ovram::snmp::drv {

// How a record field is read from the bindings (value reads and conversions).
enum class FieldKind : uint8_t {
    Int,           // integer value, stored in the field's bytes (narrow fields keep the low bits)
    Uns,           // same read, unsigned
    Truth,         // 1 when the value is 1
    NotOne,        // 1 when the value is not 1
    IsTwo,         // 1 when the value is 2
    NotTwo,        // 1 when the value is not 2
    NonZero,       // 1 when the value is not 0
    Low8,          // the low 8 bits of the value, in the field's bytes
    Div100,        // signed value / 100
    Text,          // octet string, at most size-1 bytes and a NUL
    Octets,        // octet string (BIT STRING too) copied, cut to the field
    OctetsFrom,    // octets from byte `sub` of the value, cut to the field
    FirstOctet,    // first byte of an octet string (0 when empty)
    Ip,            // 4 bytes of an IpAddress (or of an octet string of 4 or more)
    IpOrBits,      // the same, a BIT STRING of 4 or more too
    Mac,           // first 6 bytes of an octet string of 6 or more
    MacOrBits,     // the same, a BIT STRING of 6 or more too
    Be16,          // the octets as size/2 big-endian 16-bit values
    Be16First,     // the first two octets as one big-endian value
    OctetCount8,   // 8 x octet count - 8, modulo 65536
    Uptime,        // TimeTicks / 100
    DateTime,      // "%Y-%m-%d %H:%M:%S" text (at most 31 characters) as local time, 0 when not a date
    OidText,       // an OBJECT IDENTIFIER value as dotted text with leading dots
    PortKey,       // the entity index of the port whose number is the value (line port)
    ValuePortKey,  // the same, port kind `value`
    AlarmBit,      // 1 shifted left by (value modulo 32)
    RootPort,      // entity index of port (value) on slot 1 of shelf 1
    IndexNum,      // index sub-id number `sub` of the group, stored in the field's bytes
    IndexText,     // index sub-ids from `sub` on as characters, cut to size-1, then NUL
    IndexIp,       // 4 index sub-ids from `sub`
    IndexMac,      // 6 index sub-ids from `sub`
    IndexPortKey,  // entity index of the port whose number is index sub-id `sub`; port kind `value`
    IndexPortAuto, // as IndexPortKey, uplink kind for numbers below the first line port
    IndexCtrlPort, // entity index of uplink port (index sub-id `sub`) of controller slot 1
    Const,         // the constant `value` in the field's bytes
    IntervalEnd,   // end of the n-th most recent 15-minute interval, n = the u8 at record offset `sub`
    RequestCopy,   // the request's first record, cut to the field
};

// One record field of a form: the field is named by OVRAM_AT, which gives
// where it lies and how many bytes it holds (texts: the whole field, NUL
// included); the constructors in SnmpFormRows.h write the rows.
struct FieldSpec {
    FieldAt at;
    FieldKind kind;
    uint8_t col = 0;       // column (or object) whose binding is read; first occurrence
    uint8_t group = 0;     // which binding group the column belongs to
    uint32_t value = 0;    // Const value, port kind
    uint16_t sub = 0;      // index sub-id (or value byte, or record offset) to read
    bool nonZero = false;  // a 0 result rejects the row (kNetDrvParseFailed)
};

enum class Match : uint8_t { Exact, Prefix };

// A run of bindings that are columns of one template with one row index,
// taken from the run's first binding.
struct GroupSpec {
    const OidTemplate* tpl;
    std::span<const uint8_t> cols;  // empty: one binding, the template as stored
    Match match = Match::Exact;
    uint8_t minLen = 0;             // prefix tests: shortest accepted name
};

struct FormContext;
using FormHook = int (*)(FormContext& ctx);

struct FormSpec {
    TableCode code;
    uint8_t type;
    uint16_t recordSize;
    bool accumulating;
    std::span<const GroupSpec> groups;
    std::span<const FieldSpec> fields;
    FormHook hook = nullptr;        // extra fill or check after the fields; 0 or kNetDrvParseFailed
};

std::span<const FormSpec> ReplyForms();

// Bytes a field of this kind writes: the fixed-size reads write their own
// size, numbers at most 4 bytes, everything else the whole field.
constexpr size_t FieldBytes(const FieldSpec& f)
{
    switch (f.kind) {
    case FieldKind::Ip:
    case FieldKind::IpOrBits:
    case FieldKind::IndexIp:
        return 4;
    case FieldKind::Mac:
    case FieldKind::MacOrBits:
    case FieldKind::IndexMac:
        return 6;
    case FieldKind::IndexText:
    case FieldKind::Text:
    case FieldKind::OidText:
    case FieldKind::Octets:
    case FieldKind::OctetsFrom:
    case FieldKind::Be16:
    case FieldKind::RequestCopy:
        return f.at.size;
    default:
        return f.at.size < 4 ? f.at.size : 4;
    }
}

// True when every field of every form lies inside its record and every read
// fits the field it names.
template <size_t N>
constexpr bool FieldsFitRecords(const FormSpec (&forms)[N])
{
    for (const FormSpec& x : forms)
        for (const FieldSpec& f : x.fields)
            if (f.at.End() > x.recordSize || FieldBytes(f) > f.at.size || f.at.size == 0)
                return false;
    return true;
}

// Inputs of one translation.
struct TranslateEnv {
    ISnmpDrvHost* host = nullptr;
    uint32_t neAddress = 0;  // network order
    uint16_t nePort = 161;   // the session's SNMP port
    size_t capacity = 0;     // bytes of the reply's records area
    int64_t now = 0;         // PC clock, seconds since 1970; 0 = read it
    bool trapFormsOnly = false;  // a trap: only the notification forms are tried
};

struct FormContext {
    const TranslateEnv& env;
    const BindingList& list;
    const Msg* request;
    Msg* reply;
    uint8_t* record;         // the slot being filled
    size_t room;             // bytes from the slot to the end of the records area
    const FormSpec& form;
    std::span<const size_t> groupStart;  // first binding of each group
    NeView ne;
    int32_t errorStatus;
    int32_t errorIndex;
};

// 0 when one record was added, kNetDrvParseFailed when no form fits or a form rejected a
// value, kNetDrvNoMemory when the record would not fit into the records area.
[[nodiscard]] int TranslateSnmpReply(const TranslateEnv& env, const BindingList& list, const Msg* request,
                                     Msg* reply, int32_t errorStatus, int32_t errorIndex);

// The record being filled, as its type (a form's record size is its record's
// size), and the record written back; hooks fill their fields by name.
template <typename R>
R RecordOf(const FormContext& c)
{
    R r;
    std::memcpy(&r, c.record, sizeof r);
    return r;
}
template <typename R>
void StoreRecord(FormContext& c, const R& r)
{
    std::memcpy(c.record, &r, sizeof r);
}

// Fills the fields into the record being built; kNetDrvParseFailed when one rejects its value.
[[nodiscard]] int FillFields(FormContext& c, std::span<const FieldSpec> fields);

// Binding of column `col` in group `group` of the form being filled; null when absent.
const Binding* GroupColumn(const FormContext& c, size_t group, uint8_t col);
// Index sub-id `sub` of the group's first binding (0 when the name is shorter).
uint32_t GroupIndex(const FormContext& c, size_t group, size_t sub);

// Integer read of a binding: the value of the integer types, kNetDrvParseFailed otherwise.
uint32_t BindingInteger(const Binding& b);

// Category of an alarm or log record: 2 (communication) for a port whose
// active bits are not just one of the off-line, missing or disabled bits, else 1.
uint32_t AlarmCategory(ISnmpDrvHost& host, uint32_t entityIndex, uint32_t activeBits);

} // namespace ovram::snmp::drv
