#pragma once
// Turning one client request (table code, type, fixed-size records) into one
// SNMP request: a PDU type and a binding list made from OID templates.
//
// Every table code is a row of data (SnmpRequestTables.cpp); one routine walks
// the row. Walks over NE tables are continued from the last record the reply
// translation put into the reply.

#include <cstdint>
#include <span>

#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/RecordLayout.h"
#include "snmp/SnmpDrvBinding.h"
#include "snmp/SnmpDrvHost.h"
#include "snmp/SnmpDrvMsg.h"

namespace ovram::snmp::drv {

// PDU types, and the two pseudo types a builder may return instead of a request.
inline constexpr uint8_t kPduGet = 0xA0;
inline constexpr uint8_t kPduGetNext = 0xA1;
inline constexpr uint8_t kPduResponse = 0xA2;
inline constexpr uint8_t kPduSet = 0xA3;
inline constexpr uint8_t kPduV1Trap = 0xA4;
inline constexpr uint8_t kPduTrap = 0xA7;
inline constexpr uint8_t kPduWalkDone = 0xFE;
inline constexpr uint8_t kPduAnswered = 0xFF;

// Request rows name the fields of the table's record (OVRAM_AT), never byte
// offsets: a field that moves takes its rows along.

// One index sub-id (or several, for addresses and names) made from a record field.
enum class Ix : uint8_t {
    U8, U16, U32,   // the unsigned field
    Ipv4,           // its 4 bytes
    Mac,            // its 6 bytes
    Name,           // its text, one sub-id per character, at most the field's size less its NUL
    Port,           // PortNumber of the entity in the u32 field, line port
    PortShdsl,      // the same, SHDSL line port
    PortUplink,     // the same, uplink port
    PortAuto,       // uplink when the entity lies in controller slot 1, else line port
    PortLevel,      // port level of the address of the entity in the u32 field
    Side,           // SHDSL side of the unit in the u32 field: 2 for unit 1, else 1
    Const,          // the number `value`
    Uplink,         // PortNumber of uplink port `value` of controller slot 1
};

struct IxPart {
    Ix kind;
    FieldAt field{};
    uint32_t value = 0;
};

// How a binding's value is made from the request record's field.
enum class Vk : uint8_t {
    Null,                    // NULL (get requests)
    U8, U16, U32, I8, I16,   // INTEGER of the field
    Gauge, GaugeU16,         // Gauge32 of the u32 (u16) field
    Text,                    // OCTET STRING of the NUL-terminated text (at most `value` bytes when set)
    Ip,                      // IpAddress of the field's 4 bytes
    Mac,                     // OCTET STRING of its 6 bytes
    OneOctet,                // OCTET STRING of the field's first byte
    Octets,                  // OCTET STRING of the whole field
    Const,                   // INTEGER `value`
    OneTwo,                  // 1 when the u32 field is 1, else 2
    TwoOne,                  // 2 when the u32 field is 1, else 1
    OneZero,                 // 1 when the u32 field is 1, else 0
    NonZeroOne,              // 1 when the u32 field is not 0, else 0
    TwoWhenTwo,              // 2 when the u32 field is 2, else 1 (access values)
    TwoWhenNonZero,          // 2 when the u32 field is not 0, else 1
    Port,                    // INTEGER PortNumber of the entity in the u32 field (line port)
    Hundredths,              // INTEGER u8 field times 100 (seconds to hundredths)
    DateTime,                // OCTET STRING "%Y-%m-%d %H:%M:%S" of the time value in the u32 field
};

// One binding of a request row: column `col` of a template, its value from
// the request record.
struct Bind {
    const OidTemplate* tpl;
    uint32_t col;
    Vk kind = Vk::Null;
    FieldAt field{};
    uint32_t value = 0;
    std::span<const IxPart> ix{};  // empty: the row's index
};

enum class Walk : uint8_t {
    None,        // one get or set; the index from the request record
    Walk,        // GetNext from the continuation record; the first step from an all-zero record
    Entity,      // limited to the entity in the request's `entity` field; the first port is the smallest under it
    EntityDrop,  // as Entity, and a row outside the entity is removed from the reply
    EntityRows,  // rows indexed by entity: the first step from the entity and zeros, then as Entity
    Uplink,      // uplink ports: first the first uplink port of controller slot 1, minus 1
    GetOrWalk,   // one GetRequest for the row the request names, a walk when its index is all zero
    Range,       // the NE's alarm log between two sequence numbers (NeAlarmLogQuery)
    Count,       // the NE's alarm log, a number of entries from its head (NeAlarmLogQuery)
};

struct RequestSpec;
struct BuildEnv;
// Extra rule of a request: a check before building, or a choice of bindings.
// Returns 0 to go on, or an error code. It may also build the whole list
// itself (the list is then left as it is) or finish the walk (*pdu =
// kPduWalkDone).
using PrepareHook = int (*)(const RequestSpec& spec, const BuildEnv& env, const NeView& ne, Msg* request,
                            Msg* reply, BindingList* list, uint8_t* pdu, std::span<const Bind>* binds);

// One request: a table code and request type, how its index is found, and
// its bindings in the order they are sent.
struct RequestSpec {
    TableCode code;
    uint8_t type;               // request type 1, 2 or 5
    uint8_t pdu;                // 0: from the type (GetNext for walks); else forced
    Walk walk;
    bool firstNeedsMore0;       // the first step also needs the reply's more flag to be 0
    bool trimmed;               // drop trailing zero sub-ids (name-indexed tables)
    bool firstMinusOne;         // entity walks: the first port number minus 1
    FieldAt entity;             // entity walks: the entity in the request and reply records
    std::span<const IxPart> index;
    std::span<const Bind> binds;
    PrepareHook prepare = nullptr;
    bool errorTolerated = false;  // an error status in the answer is read like an answer
};

// The rows of the NE system, alarm and board tables, of the xDSL side and of
// the bridging and uplink side; every request is a row of one of them.
std::span<const RequestSpec> SystemRequests();
std::span<const RequestSpec> XdslRequests();
std::span<const RequestSpec> BridgeRequests();
const RequestSpec* FindRequestSpec(uint16_t code, uint8_t type);

// What the builder needs besides the messages.
struct BuildEnv {
    ISnmpDrvHost* host = nullptr;
    uint32_t neAddress = 0;  // network order
    uint16_t nePort = 161;   // the session's SNMP port
};

// Builds the SNMP request for `request`. Returns 0 with the list filled (or
// with pduType kPduWalkDone: nothing to send), kNetDrvParseFailed when nothing
// could be built, kNetDrvUnsupported for a command the NE cannot carry out.
[[nodiscard]] int BuildSnmpRequest(const BuildEnv& env, Msg* request, Msg* reply, BindingList* list,
                                   uint8_t* pduType, uint32_t* errorTolerated);

// PortNumber of uplink port `port` (1 or 2) of controller slot 1.
uint32_t UplinkPortNumber(ISnmpDrvHost& host, uint32_t modelType, int port);

} // namespace ovram::snmp::drv
