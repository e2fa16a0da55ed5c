#pragma once
// Request building for the xDSL, profile, performance, bridging, multicast
// and trunk tables. These requests need more than one row index per request
// (link aggregation groups, CoS priorities, SHDSL endpoints), uplink port
// numbering and values made from several fields, so their rows carry index
// parts and value kinds of their own; one routine walks every row.

#include <cstdint>
#include <span>

#include "snmp/SnmpRequestBuild.h"

namespace ovram::snmp::drv::fam {

// One index sub-id (or several, for addresses and names) made from a record.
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
    Null,
    U8, U16, U32, I8, I16,   // INTEGER of the field at off
    Gauge, GaugeU16,         // Gauge32 of the u32 (u16) at off
    Text,                    // OCTET STRING of the NUL-terminated text at off (at most `value` bytes when set)
    Ip,                      // IpAddress of 4 bytes at off
    Mac,                     // OCTET STRING of 6 bytes at off
    Octets,                  // OCTET STRING of `value` bytes at off
    Const,                   // INTEGER `value`
    OneTwo,                  // 1 when the u32 at off is 1, else 2
    TwoOne,                  // 2 when the u32 at off is 1, else 1
    OneZero,                 // 1 when the u32 at off is 1, else 0
    NonZeroOne,              // 1 when the u32 at off is not 0, else 0
    Port,                    // INTEGER PortNumber of the entity u32 at off (line port)
    Hundredths,              // INTEGER u8 at off times 100 (seconds to hundredths)
};

struct Bind {
    const OidTemplate* tpl;
    uint32_t col;
    Vk kind = Vk::Null;
    uint16_t off = 0;
    uint32_t value = 0;
    std::span<const IxPart> ix{};  // empty: the request's index
};

enum class Wk : uint8_t {
    None,        // one get or set; the index from the request record
    Walk,        // GetNext from the continuation record; the first step from an all-zero record
    Entity,      // limited to the entity u32 at entityOff; the first port is the smallest under it
    EntityDrop,  // as Entity, and a row outside the entity is removed from the reply
    Uplink,      // uplink ports: first the first uplink port of controller slot 1, minus 1
    GetOrWalk,   // one GetRequest for the row the request names, a walk when its index is all zero
};

struct FamilyRequest;
// Extra rule of a request: a check before building, or a choice of bindings.
// Returns 0 to go on, or an error code. It may also build the whole list
// itself (the list is then left as it is) or finish the walk (*pdu =
// kPduWalkDone).
using PrepareHook = int (*)(const FamilyRequest& spec, const BuildEnv& env, const NeView& ne, Msg* request,
                            Msg* reply, BindingList* list, uint8_t* pdu, std::span<const Bind>* binds);

struct FamilyRequest {
    uint16_t code;
    uint8_t type;               // request type 1 or 2
    uint8_t pdu;                // 0: from the type (GetNext for walks); else forced
    Wk walk;
    bool firstNeedsMore0;       // the first step also needs the reply's more flag to be 0
    bool trimmed;               // drop trailing zero sub-ids (name-indexed tables)
    bool firstMinusOne;         // entity walks: the first port number minus 1
    uint16_t entityOff;         // entity walks: where the entity is in the request record
    std::span<const IxPart> index;
    std::span<const Bind> binds;
    PrepareHook prepare = nullptr;
    bool errorTolerated = false;  // an error status in the answer is read like an answer
};

std::span<const FamilyRequest> XdslRequests();
std::span<const FamilyRequest> BridgeRequests();
const FamilyRequest* FindFamilyRequest(uint16_t code, uint8_t type);

// Builds the request of a table code of these families. 32020 when the code
// is not one of them or nothing could be built; 32029 for a command the NE
// cannot carry out.
[[nodiscard]] int BuildFamilyRequest(const BuildEnv& env, Msg* request, Msg* reply, BindingList* list,
                                     uint8_t* pduType, uint32_t* errorTolerated);

// PortNumber of uplink port `port` (1 or 2) of controller slot 1.
uint32_t UplinkPortNumber(ISnmpDrvHost& host, uint32_t modelType, int port);

} // namespace ovram::snmp::drv::fam
