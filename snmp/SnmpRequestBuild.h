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

// One index sub-id (or several, for addresses and names) made from a record,
// for bindings whose index is not the row's (several row indexes in one request).
enum class Ix : uint8_t {
    U8, U16, U32,   // the unsigned field at off
    Ipv4,           // 4 bytes at off
    Mac,            // 6 bytes at off
    Name,           // text at off, one sub-id per character, at most 32
    Port,           // PortNumber of the entity u32 at off, line port
    PortShdsl,      // the same, SHDSL line port
    PortUplink,     // the same, uplink port
    PortAuto,       // uplink when the entity lies in controller slot 1, else line port
    PortLevel,      // port level of the address of the entity u32 at off
    Side,           // SHDSL side of the unit u32 at off: 2 for unit 1, else 1
    Const,          // the number `value`
    Uplink,         // PortNumber of uplink port `value` of controller slot 1
};

struct IxPart {
    Ix kind;
    uint16_t off = 0;
    uint32_t value = 0;
};

// How a binding's value is made from the request record.
enum class Vk : uint8_t {
    Null,                    // NULL (get requests)
    U8, U16, U32, I8, I16,   // INTEGER of the field at off
    Gauge, GaugeU16,         // Gauge32 of the u32 (u16) at off
    Text,                    // OCTET STRING of the NUL-terminated text at off (at most `value` bytes when set)
    Ip,                      // IpAddress of 4 bytes at off
    Mac,                     // OCTET STRING of 6 bytes at off
    OneOctet,                // OCTET STRING of the single byte at off
    Octets,                  // OCTET STRING of `value` bytes at off
    Const,                   // INTEGER `value`
    OneTwo,                  // 1 when the u32 at off is 1, else 2
    TwoOne,                  // 2 when the u32 at off is 1, else 1
    OneZero,                 // 1 when the u32 at off is 1, else 0
    NonZeroOne,              // 1 when the u32 at off is not 0, else 0
    TwoWhenTwo,              // 2 when the u32 at off is 2, else 1 (access values)
    TwoWhenNonZero,          // 2 when the u32 at off is not 0, else 1
    Port,                    // INTEGER PortNumber of the entity u32 at off (line port)
    Hundredths,              // INTEGER u8 at off times 100 (seconds to hundredths)
    DateTime,                // OCTET STRING "%Y-%m-%d %H:%M:%S" of the time value u32 at off
};

// One binding of a request row: column `col` of a template, its value from
// the request record.
struct Bind {
    const OidTemplate* tpl;
    uint32_t col;
    Vk kind = Vk::Null;
    uint16_t off = 0;
    uint32_t value = 0;
    std::span<const IxPart> ix{};  // empty: the row's index
};

// Where a table row's index comes from.
enum class IndexKind : uint8_t {
    None,       // scalars only
    U8, U16, U32,
    Ipv4,       // 4 bytes at off
    Name,       // text at off, at most nameLen characters
    NumName,    // u16 at 0, text at 2 (nameLen)
    NumNum,     // u32 at 0, u8 at 4
    NumNumNum,  // u32 at 0, 4, 8
    Port,       // PortNumber of the entity index u32 at off (line port)
};

enum class WalkKind : uint8_t {
    None,        // one get or set
    Walk,        // GetNext from the continuation record; first step from zeros
    Range,       // alarm log by sequence range
    Count,       // alarm log, latest records
    Entity,      // limited to the entity u32 at 0 of the request
};

struct RequestSpec {
    uint16_t code;
    uint8_t type;          // request type 1, 2 or 5
    uint8_t pdu;           // 0: from the type; else forced
    IndexKind index;
    uint16_t indexOff;
    uint8_t nameLen;
    WalkKind walk;
    bool firstNeedsMore0;  // the first step also needs the reply's more flag to be 0
    bool trimmed;          // drop trailing zero sub-ids (name-indexed tables)
    std::span<const Bind> binds;
};

// Every request the builder knows, in table-code order.
std::span<const RequestSpec> RequestSpecs();
const RequestSpec* FindRequestSpec(uint16_t code, uint8_t type);

// What the builder needs besides the messages.
struct BuildEnv {
    ISnmpDrvHost* host = nullptr;
    uint32_t neAddress = 0;  // network order
    uint16_t nePort = 161;   // the session's SNMP port
};

// Builds the SNMP request for `request`. Returns 0 with the list filled (or
// with pduType kPduWalkDone: nothing to send), kNetDrvParseFailed when nothing could be built.
[[nodiscard]] int BuildSnmpRequest(const BuildEnv& env, Msg* request, Msg* reply, BindingList* list,
                                   uint8_t* pduType, uint32_t* errorTolerated);

} // namespace ovram::snmp::drv
