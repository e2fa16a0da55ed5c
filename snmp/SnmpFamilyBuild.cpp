/*
 * Turns one request message into the bindings of an SNMP request. A table row found by code and
 * type gives the columns to ask for, the way a row index is read from a record, and the kind of
 * walk. BuildFamilyRequest settles the PDU type, lets the row's hook act, then picks the record
 * the index comes from: the request, the reply's continuation record or zeros. MakeIndex turns
 * that record into the sub-ids shared by the bindings that bring no index parts of their own.
 */
#include "snmp/SnmpFamilyBuild.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/EntityAddress.h"
#include "snmp/SnmpOidTemplates.h"
#include "snmp/SnmpRequestFrame.h"

namespace ovram::snmp::drv::fam {
namespace {

using frame::ContinuationRecord;
using frame::RecordRef;

// The first step of a walk reads its index from zeros.
constexpr RecordRef kZeroRecord = frame::ZeroRecord(1024);
// One character takes one sub-id, so a name of 32 characters still passes and one of 33 fails the
// index.
constexpr size_t kMaxNameIndex = 32;

// Only shelf and slot are compared, so the slot itself and the entities below it match. An address
// of fewer than three levels does not.
bool InControllerSlot(uint32_t entity, uint32_t modelType)
{
    const EntityAddress slot = ControllerSlotAddress(1, modelType);
    const EntityAddress a = EntityIndexToAddress(entity);
    return slot.count == 3 && a.count >= 3 && a.shelf == slot.shelf && a.slot == slot.slot;
}

// Holds references, so it must not outlive the env and ne it is made from.
struct IndexContext {
    const BuildEnv& env;
    const NeView& ne;
    bool firstStep = false;      // entity and uplink walks: the first step's port
    uint32_t firstPort = 0;
};

// Appends the sub-ids of one part and returns false when it cannot. Sub-ids of earlier parts stay
// in idx then, so callers drop the whole index on failure.
bool AddPart(const IxPart& p, const RecordRef& rec, const IndexContext& c, SubIds* idx)
{
    ISnmpDrvHost& host = *c.env.host;
    const size_t off = p.off;
    auto port = [&](uint32_t kind) {
        // A first step has no row yet and its record holds zeros instead of an entity, so the
        // prepared port number is used without reading the record.
        if (c.firstStep) {
            idx->push_back(c.firstPort);
            return true;
        }
        if (!rec.Has(off, 4))
            return false;
        idx->push_back(host.EntityIndexToPortNumber(rec.U32(off), c.ne.modelType, kind));
        return true;
    };
    switch (p.kind) {
    case Ix::U8:
        if (!rec.Has(off, 1)) return false;
        idx->push_back(rec.U8(off));
        return true;
    case Ix::U16:
        if (!rec.Has(off, 2)) return false;
        idx->push_back(rec.U16(off));
        return true;
    case Ix::U32:
        if (!rec.Has(off, 4)) return false;
        idx->push_back(rec.U32(off));
        return true;
    case Ix::Ipv4:
    case Ix::Mac: {
        const size_t n = p.kind == Ix::Ipv4 ? 4 : 6;
        // The full width is checked before the first push, so a short record adds no partial
        // address. Bytes 10, 1, 2, 3 become four sub-ids in that order.
        if (!rec.Has(off, n)) return false;
        for (size_t k = 0; k < n; ++k)
            idx->push_back(rec.U8(off + k));
        return true;
    }
    case Ix::Name: {
        // No length sub-id is put in front, and an empty name adds nothing to the index.
        const std::string t = rec.Text(off);
        if (t.size() > kMaxNameIndex)
            return false;  // does not fit the template
        // The unsigned type keeps byte 0xE4 at 228; a signed char would widen to 4294967268.
        for (unsigned char ch : t)
            idx->push_back(ch);
        return true;
    }
    case Ix::Port:
        return port(kPortKindLine);
    case Ix::PortShdsl:
        return port(kPortKindShdsl);
    case Ix::PortUplink:
        return port(kPortKindUplink);
    case Ix::PortAuto:
        // The entity can't be read in either case, so the kind given here has no effect: port()
        // pushes firstPort on a first step and fails on a short record.
        if (c.firstStep || !rec.Has(off, 4))
            return port(kPortKindLine);
        return port(InControllerSlot(rec.U32(off), c.ne.modelType) ? kPortKindUplink : kPortKindLine);
    case Ix::PortLevel:
        if (!rec.Has(off, 4)) return false;
        idx->push_back(EntityIndexToAddress(rec.U32(off)).Level(kLevelPort));
        return true;
    case Ix::Side:
        if (!rec.Has(off, 4)) return false;
        idx->push_back(ShdslSide(rec.U32(off)));
        return true;
    case Ix::Const:
        idx->push_back(p.value);
        return true;
    case Ix::Uplink:
        idx->push_back(UplinkPortNumber(host, c.ne.modelType, static_cast<int>(p.value)));
        return true;
    }
    return false;
}

bool MakeIndex(std::span<const IxPart> parts, const RecordRef& rec, const IndexContext& c, SubIds* idx)
{
    for (const IxPart& p : parts)
        if (!AddPart(p, rec, c, idx))
            return false;
    return true;
}

} // namespace

// Gives 0 when the address does not come out with four levels. The uplink walk then starts from
// port 0.
uint32_t UplinkPortNumber(ISnmpDrvHost& host, uint32_t modelType, int port)
{
    const EntityAddress a = ControllerPortAddress(1, port, modelType);
    if (a.count != 4)
        return 0;
    return host.EntityIndexToPortNumber(EntityAddressToIndex(&a), modelType, kPortKindUplink);
}

// The xDSL rows are searched first and the first match wins, so a repeated code and type further
// on would never be reached. The pointer refers to the row itself, which has to outlive the call.
const FamilyRequest* FindFamilyRequest(uint16_t code, uint8_t type)
{
    for (auto table : {XdslRequests(), BridgeRequests()})
        for (const FamilyRequest& r : table)
            if (r.code == code && r.type == type)
                return &r;
    return nullptr;
}

int BuildFamilyRequest(const BuildEnv& env, Msg* request, Msg* reply, BindingList* list, uint8_t* pduType,
                       uint32_t* errorTolerated)
{
    NeView ne;
    if (const int rc = frame::BeginRequest(env, request, reply, list, pduType, errorTolerated, &ne); rc != 0)
        return rc;

    const FamilyRequest* spec = FindFamilyRequest(request->tableCode, request->type);
    if (!spec)
        return kNetDrvParseFailed;
    if (spec->walk != Wk::None)
        *pduType = kPduGetNext;
    // Comes after the walk default, so a forced PDU type wins over GetNext.
    if (spec->pdu)
        *pduType = spec->pdu;

    std::span<const Bind> binds = spec->binds;
    // The hook can replace binds, so it runs before anything is built from them. On an error the
    // list is emptied, so the caller gets no half-built request.
    if (spec->prepare) {
        const int rc = spec->prepare(*spec, env, ne, request, reply, list, pduType, &binds);
        if (rc != 0) {
            list->clear();
            return rc;
        }
        if (*pduType == kPduWalkDone || !list->empty())
            return 0;
    }
    *errorTolerated = spec->errorTolerated ? 1 : 0;

    const RecordRef req{Records(request), request->recordSize};
    IndexContext ic{env, ne};
    // Stays the request record for Wk::None and for a GetOrWalk that names a row.
    RecordRef src = req;
    switch (spec->walk) {
    case Wk::None:
        break;
    case Wk::Walk: {
        const RecordRef cont = ContinuationRecord(reply, spec->firstNeedsMore0);
        src = cont.data ? cont : kZeroRecord;
        break;
    }
    case Wk::Entity:
    case Wk::EntityDrop: {
        if (!req.Has(spec->entityOff, 4))
            return kNetDrvParseFailed;
        const uint32_t entity = req.U32(spec->entityOff);
        const RecordRef cont = ContinuationRecord(reply, spec->firstNeedsMore0);
        if (!cont.data) {
            const uint32_t min = env.host->PortNumberRangeMin(entity, ne.modelType);
            ic.firstStep = true;
            // GetNext answers with the row after the index it is given, so starting at 32 lets
            // port 33 be the first answer. A minimum of 0 stays 0 instead of wrapping round.
            ic.firstPort = spec->firstMinusOne && min > 0 ? min - 1 : min;
            src = kZeroRecord;
            break;
        }
        if (!cont.Has(spec->entityOff, 4))
            return kNetDrvParseFailed;
        const uint32_t rowEntity = cont.U32(spec->entityOff);
        // The last row has left the requested entity, so the walk ends here with success and no
        // bindings are made. EntityDrop also takes that row off the reply's count.
        if (rowEntity != entity && !env.host->IsAncestorOf(entity, rowEntity)) {
            if (spec->walk == Wk::EntityDrop && reply->recordCount > 0)
                --reply->recordCount;
            *pduType = kPduWalkDone;
            return 0;
        }
        src = cont;
        break;
    }
    case Wk::GetOrWalk: {
        const RecordRef cont = ContinuationRecord(reply, spec->firstNeedsMore0);
        if (cont.data) {
            src = cont;
            break;
        }
        SubIds asked;
        if (!MakeIndex(spec->index, req, ic, &asked))
            return kNetDrvParseFailed;
        // One nonzero sub-id is enough to name a row: 0, 5 is a get, while 0, 0 starts a walk. A
        // nonzero constant part in the index would turn every first step into a get.
        if (std::any_of(asked.begin(), asked.end(), [](uint32_t v) { return v != 0; }))
            *pduType = kPduGet;
        else
            src = kZeroRecord;
        break;
    }
    case Wk::Uplink: {
        const RecordRef cont = ContinuationRecord(reply, false);
        if (!cont.data) {
            const uint32_t first = UplinkPortNumber(*env.host, ne.modelType, 1);
            ic.firstStep = true;
            // With a first uplink port of 25 the walk starts at 24, so that GetNext can return 25.
            // The test keeps 0 from wrapping to the largest uint32_t.
            ic.firstPort = first > 0 ? first - 1 : 0;
            src = kZeroRecord;
        } else {
            src = cont;
        }
        break;
    }
    }

    SubIds mainIndex;
    if (!MakeIndex(spec->index, src, ic, &mainIndex))
        return kNetDrvParseFailed;

    // A binding with index parts of its own takes them from the request record.
    const IndexContext plain{env, ne};
    // Values and own index parts come from the request even in the middle of a walk; only
    // mainIndex moves on with the rows. The plain context leaves firstStep false, so own port
    // parts read their entity on a first step too.
    return frame::FillBindings<Bind>(
        binds, spec->trimmed,
        [&](const Bind& b, SubIds* own) -> const SubIds* {
            if (b.ix.empty())
                return &mainIndex;
            return MakeIndex(b.ix, req, plain, own) ? own : nullptr;
        },
        [&](const Bind& b, Value* v) { return frame::MakeValue(b, req, env, ne, v); }, list);
}

} // namespace ovram::snmp::drv::fam
