/*
 * Picks the table row matching a request's code and type, decides which record supplies the row
 * index, turns that record into sub-ids and hands the bindings over to be filled. Nothing is
 * remembered here between walk steps: the continuation record in the reply tells a first step from
 * a later one, and adjusted limits are written back into the request, so a walk needs the same two
 * messages on each call. PrepareWalk must run before the main index is made, because it settles
 * the source record and any substitute port. Binding values come from the request record even in
 * the middle of a walk.
 */
#include "snmp/SnmpRequestBuild.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/EntityAddress.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "snmp/SnmpRequestFrame.h"

namespace ovram::snmp::drv {
namespace {

using frame::ContinuationRecord;
using frame::RecordRef;

// The first step of a walk reads its index from zeros.
constexpr RecordRef kZeroRecord = frame::ZeroRecord(sizeof frame::kZeros);

bool InControllerSlot(uint32_t entity, uint32_t modelType)
{
    // Only shelf and slot are compared, so the slot itself and anything below it match. An address
    // with fewer than three levels never does.
    const EntityAddress slot = ControllerSlotAddress(1, modelType);
    const EntityAddress a = EntityIndexToAddress(entity);
    return slot.count == 3 && a.count >= 3 && a.shelf == slot.shelf && a.slot == slot.slot;
}

struct IndexContext {
    const BuildEnv& env;
    const NeView& ne;
    bool firstStep = false;      // entity and uplink walks: the first step's port
    uint32_t firstPort = 0;
};

// Appends the sub-ids of one index part. Lengths are checked before anything is pushed, so a part
// that fails adds nothing itself.
bool AddPart(const IxPart& p, const RecordRef& rec, const IndexContext& c, SubIds* idx)
{
    ISnmpDrvHost& host = *c.env.host;
    const size_t off = p.field.off;
    auto port = [&](uint32_t kind) {
        // The substitute port must win over the record: on a first step the record is all zeros
        // and holds no entity to translate.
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
        if (!rec.Has(off, n)) return false;
        for (size_t k = 0; k < n; ++k)
            idx->push_back(rec.U8(off + k));
        return true;
    }
    case Ix::Name: {
        if (!rec.Has(off, 1))
            return false;
        const std::string t = rec.Text(off);
        // The extra one is the terminator: a 32-byte field accepts 31 characters and rejects 32.
        if (t.size() + 1 > p.field.size)
            return false;  // does not fit the template
        // Going through unsigned char keeps bytes above 127 small: 0xE4 gives 228, where a signed
        // char would widen to 4294967268.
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
        // Both cases must be caught before the entity is read below. The lambda then supplies the
        // first port or reports the short record, and the port kind passed plays no part.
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

// Joins the parts in row order. On failure idx keeps the sub-ids of the earlier parts, so the
// caller must discard it; a row without parts succeeds with an empty index.
bool MakeIndex(std::span<const IxPart> parts, const RecordRef& rec, const IndexContext& c, SubIds* idx)
{
    for (const IxPart& p : parts)
        if (!AddPart(p, rec, c, idx))
            return false;
    return true;
}

// Where a walk step takes its index from, or that the walk is over.
enum class Step { Build, Done, Fail };

struct WalkStep {
    // May point into `first` below, so this object has to stay in place while the reference is in
    // use.
    RecordRef src;
    IndexContext ic;
    std::array<uint8_t, sizeof frame::kZeros> first{};  // a first step's own record
};

// The NE's alarm log by sequence numbers: from the first to the last the
// request names (the last first when they are the wrong way round), or a
// number of entries from the head of the log.
Step AlarmLogStep(const RequestSpec& spec, const BuildEnv& env, Msg* request, Msg* reply, WalkStep* w)
{
    NeAlarmLogQuery query;
    if (request->recordSize < sizeof query)
        return Step::Fail;
    std::memcpy(&query, Records(request), sizeof query);
    uint32_t start = 0;
    if (spec.walk == Walk::Range) {
        if (query.second < query.first) {
            query.first = query.second;
            std::memcpy(Records(request), &query, sizeof query);
        }
        start = query.first;
    } else {
        // A count of zero asks for the whole log. The number found is stored in the request so
        // that later steps compare with the same limit even if the log grows meanwhile.
        if (query.second == 0) {
            query.second = env.host->HistoryAlarmRecordCount();
            std::memcpy(Records(request), &query, sizeof query);
        }
        start = query.first;
    }
    const RecordRef cont = ContinuationRecord(reply, false);
    if (!cont.data) {
        NeAlarmLogRecord before{};
        // GetNext answers with the entry after the index, so the walk starts one lower: start 100
        // gives 99. Zero stays zero instead of wrapping round.
        before.sequence = start ? start - 1 : 0;
        std::memcpy(w->first.data(), &before, sizeof before);
        w->src = {w->first.data(), sizeof before};
        return Step::Build;
    }
    if (spec.walk == Walk::Range) {
        const FieldAt seq = OVRAM_AT(NeAlarmLogRecord, sequence);
        if (!cont.Has(seq.off, seq.size))
            return Step::Fail;
        const uint32_t sequence = cont.U32(seq.off);
        // The end shows only once a row has been read. With a last number of 120, a row numbered
        // 120 ends the walk and is kept, while 125 ends it and is taken off the count.
        if (query.second <= sequence) {
            if (query.second < sequence && reply->recordCount > 0)
                --reply->recordCount;  // the record past the range is dropped
            return Step::Done;
        }
    } else if (query.second <= reply->recordCount) {
        // Cuts off any surplus rows: 20 asked for and 23 received leaves 20.
        reply->recordCount = query.second;
        return Step::Done;
    }
    w->src = cont;
    return Step::Build;
}

// Chooses the record the row index is read from: the request's, the
// continuation record of a walk, or a first step's own; or finishes the walk.
Step PrepareWalk(const RequestSpec& spec, const BuildEnv& env, const NeView& ne, Msg* request, Msg* reply,
                 uint8_t* pduType, WalkStep* w)
{
    const RecordRef req = frame::RequestRecord(request);
    w->src = req;
    switch (spec.walk) {
    case Walk::None:
        return Step::Build;
    case Walk::Walk: {
        const RecordRef cont = ContinuationRecord(reply, spec.firstNeedsMore0);
        // The zero record sorts before real rows, so GetNext from it finds the first row of the
        // table.
        w->src = cont.data ? cont : kZeroRecord;
        return Step::Build;
    }
    case Walk::Entity:
    case Walk::EntityDrop:
    case Walk::EntityRows: {
        const size_t at = spec.entity.off;
        if (!req.Has(at, 4))
            return Step::Fail;
        const uint32_t entity = req.U32(at);
        const RecordRef cont = ContinuationRecord(reply, spec.firstNeedsMore0);
        if (!cont.data) {
            if (spec.walk == Walk::EntityRows) {
                // The entity goes to its usual offset so that the row's index parts find it there;
                // the zeros around it put the start ahead of that entity's rows.
                std::memcpy(w->first.data() + at, &entity, 4);
                w->src = {w->first.data(), w->first.size()};
                return Step::Build;
            }
            const uint32_t min = env.host->PortNumberRangeMin(entity, ne.modelType);
            w->ic.firstStep = true;
            // With a smallest port of 49, firstMinusOne starts at 48 so that GetNext can return 49
            // itself. A minimum of 0 is left alone, as subtracting would wrap.
            w->ic.firstPort = spec.firstMinusOne && min > 0 ? min - 1 : min;
            w->src = kZeroRecord;
            return Step::Build;
        }
        if (!cont.Has(at, 4))
            return Step::Fail;
        const uint32_t rowEntity = cont.U32(at);
        // GetNext runs on past the entity's rows, so this test is what stops the walk. The entity
        // itself and anything below it continue it.
        if (rowEntity != entity && !env.host->IsAncestorOf(entity, rowEntity)) {
            if (spec.walk == Walk::EntityDrop && reply->recordCount > 0)
                --reply->recordCount;
            return Step::Done;
        }
        w->src = cont;
        return Step::Build;
    }
    case Walk::GetOrWalk: {
        const RecordRef cont = ContinuationRecord(reply, spec.firstNeedsMore0);
        if (cont.data) {
            w->src = cont;
            return Step::Build;
        }
        SubIds asked;
        if (!MakeIndex(spec.index, req, w->ic, &asked))
            return Step::Fail;
        // One non-zero sub-id is enough for a Get, which keeps the request record as its source.
        // An all-zero index leaves the PDU type as it was and starts from zeros.
        if (std::any_of(asked.begin(), asked.end(), [](uint32_t v) { return v != 0; }))
            *pduType = kPduGet;
        else
            w->src = kZeroRecord;
        return Step::Build;
    }
    case Walk::Uplink: {
        const RecordRef cont = ContinuationRecord(reply, false);
        if (cont.data) {
            w->src = cont;
            return Step::Build;
        }
        const uint32_t first = UplinkPortNumber(*env.host, ne.modelType, 1);
        w->ic.firstStep = true;
        // One below the first uplink port, so 25 gives 24 and GetNext lands on 25; 0 stays 0.
        w->ic.firstPort = first > 0 ? first - 1 : 0;
        w->src = kZeroRecord;
        return Step::Build;
    }
    case Walk::Range:
    case Walk::Count:
        return AlarmLogStep(spec, env, request, reply, w);
    }
    return Step::Fail;
}

} // namespace

uint32_t UplinkPortNumber(ISnmpDrvHost& host, uint32_t modelType, int port)
{
    const EntityAddress a = ControllerPortAddress(1, port, modelType);
    // Anything but a four-level address means there is no such port, reported as 0.
    if (a.count != 4)
        return 0;
    return host.EntityIndexToPortNumber(EntityAddressToIndex(&a), modelType, kPortKindUplink);
}

const RequestSpec* FindRequestSpec(uint16_t code, uint8_t type)
{
    // The first match wins in this table order, so a code and type pair repeated in a later table
    // is never reached.
    for (auto rows : {SystemRequests(), XdslRequests(), BridgeRequests()})
        for (const RequestSpec& r : rows)
            if (r.code == code && r.type == type)
                return &r;
    return nullptr;
}

int BuildSnmpRequest(const BuildEnv& env, Msg* request, Msg* reply, BindingList* list, uint8_t* pduType,
                     uint32_t* errorTolerated)
{
    NeView ne;
    if (const int rc = frame::BeginRequest(env, request, reply, list, pduType, errorTolerated, &ne); rc != 0)
        return rc;

    const RequestSpec* spec = FindRequestSpec(request->tableCode, request->type);
    if (!spec)
        return kNetDrvParseFailed;
    // Order matters: a type forced by the row replaces this default, and the prepare hook and
    // PrepareWalk can still change it afterwards.
    if (spec->walk != Walk::None)
        *pduType = kPduGetNext;
    if (spec->pdu)
        *pduType = spec->pdu;

    // A local copy of the span lets the hook choose other bindings without touching the shared
    // row.
    std::span<const Bind> binds = spec->binds;
    if (spec->prepare) {
        const int rc = spec->prepare(*spec, env, ne, request, reply, list, pduType, &binds);
        if (rc != 0) {
            list->clear();
            return rc;
        }
        // A finished walk or a list built by the hook bypasses the index and binding steps below.
        if (*pduType == kPduWalkDone || !list->empty())
            return 0;
    }
    *errorTolerated = spec->errorTolerated ? 1 : 0;

    WalkStep w{.src = {}, .ic = IndexContext{env, ne}};
    switch (PrepareWalk(*spec, env, ne, request, reply, pduType, &w)) {
    case Step::Fail:
        return kNetDrvParseFailed;
    case Step::Done:
        *pduType = kPduWalkDone;
        return 0;
    case Step::Build:
        break;
    }
    // Made once and shared by pointer with each binding that has no index parts of its own, so it
    // must outlive the FillBindings call.
    SubIds mainIndex;
    if (!MakeIndex(spec->index, w.src, w.ic, &mainIndex))
        return kNetDrvParseFailed;

    // A binding with index parts of its own takes them from the request record.
    const RecordRef req = frame::RequestRecord(request);
    // Carries no first-step port, so these parts translate the entity really named in the request
    // even when the main index uses a substitute.
    const IndexContext plain{env, ne};
    return frame::FillBindings(
        binds, spec->trimmed,
        [&](const Bind& b, SubIds* own) -> const SubIds* {
            if (b.ix.empty())
                return &mainIndex;
            return MakeIndex(b.ix, req, plain, own) ? own : nullptr;
        },
        [&](const Bind& b, Value* v) { return frame::MakeValue(b, req, env, ne, v); }, list);
}

} // namespace ovram::snmp::drv
