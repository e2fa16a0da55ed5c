#pragma once
// Request building for the xDSL, profile, performance, bridging, multicast
// and trunk tables. These requests need more than one row index per request
// (link aggregation groups, CoS priorities, SHDSL endpoints), uplink port
// numbering and walks of their own, so their rows carry index parts per
// binding and walk kinds of their own; the bindings themselves are made by
// the same frame and value routine as the NE system rows.

#include <cstdint>
#include <span>

#include "snmp/SnmpRequestBuild.h"

namespace ovram::snmp::drv::fam {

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

// Builds the request of a table code of these families. kNetDrvParseFailed when the code
// is not one of them or nothing could be built; kNetDrvUnsupported for a command the NE
// cannot carry out.
[[nodiscard]] int BuildFamilyRequest(const BuildEnv& env, Msg* request, Msg* reply, BindingList* list,
                                     uint8_t* pduType, uint32_t* errorTolerated);

// PortNumber of uplink port `port` (1 or 2) of controller slot 1.
uint32_t UplinkPortNumber(ISnmpDrvHost& host, uint32_t modelType, int port);

} // namespace ovram::snmp::drv::fam
