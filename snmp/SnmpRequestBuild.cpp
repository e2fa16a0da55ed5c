#include "snmp/SnmpRequestBuild.h"

#include "snmp/SnmpFamilyBuild.h"
#include "snmp/SnmpRequestFrame.h"

#include <cstring>
#include <string>


namespace ovram::snmp::drv {
namespace {

using frame::ContinuationRecord;
using frame::RecordRef;
using frame::RequestRecord;

// Continuation walks start from an all-zero record.
constexpr RecordRef kZeroRecord = frame::ZeroRecord(64);

bool AppendText(SubIds* idx, const std::string& text, size_t maxLen)
{
    if (text.size() > maxLen)
        return false;
    for (unsigned char c : text)
        idx->push_back(c);
    return true;
}

// Index sub-ids of a row from `rec`; false when the record cannot give them.
bool MakeIndex(const RequestSpec& spec, const RecordRef& rec, const BuildEnv& env, const NeView& ne, SubIds* idx)
{
    const size_t off = spec.indexOff;
    switch (spec.index) {
    case IndexKind::None:
        return true;
    case IndexKind::U8:
        if (!rec.Has(off, 1)) return false;
        idx->push_back(rec.U8(off));
        return true;
    case IndexKind::U16:
        if (!rec.Has(off, 2)) return false;
        idx->push_back(rec.U16(off));
        return true;
    case IndexKind::U32:
        if (!rec.Has(off, 4)) return false;
        idx->push_back(rec.U32(off));
        return true;
    case IndexKind::Ipv4:
        if (!rec.Has(off, 4)) return false;
        for (int k = 0; k < 4; ++k)
            idx->push_back(rec.U8(off + k));
        return true;
    case IndexKind::Name:
        if (!rec.Has(off, 1)) return false;
        return AppendText(idx, rec.Text(off), spec.nameLen);
    case IndexKind::NumName:
        if (!rec.Has(0, 3)) return false;
        idx->push_back(rec.U16(0));
        return AppendText(idx, rec.Text(2), spec.nameLen);
    case IndexKind::NumNum:
        if (!rec.Has(0, 5)) return false;
        idx->push_back(rec.U32(0));
        idx->push_back(rec.U8(4));
        return true;
    case IndexKind::NumNumNum:
        if (!rec.Has(0, 12)) return false;
        for (size_t k = 0; k < 3; ++k)
            idx->push_back(rec.U32(k * 4));
        return true;
    case IndexKind::Port:
        if (!rec.Has(off, 4)) return false;
        idx->push_back(env.host->EntityIndexToPortNumber(rec.U32(off), ne.modelType, kPortKindLine));
        return true;
    }
    return false;
}

// Walk steps: chooses the index source, or finishes the walk.
enum class Step { Build, Done, Fail };

Step PrepareWalk(const RequestSpec& spec, const BuildEnv& env, Msg* request, Msg* reply, RecordRef* src)
{
    RecordRef req = RequestRecord(request);
    switch (spec.walk) {
    case WalkKind::None:
        *src = req;
        return Step::Build;
    case WalkKind::Walk: {
        const RecordRef cont = ContinuationRecord(reply, spec.firstNeedsMore0);
        *src = cont.data ? cont : kZeroRecord;
        return Step::Build;
    }
    case WalkKind::Entity: {
        if (!req.Has(0, 4))
            return Step::Fail;
        const uint32_t entity = req.U32(0);
        const RecordRef cont = ContinuationRecord(reply, false);
        if (!cont.data) {
            static thread_local uint8_t first[12];
            std::memset(first, 0, sizeof first);
            std::memcpy(first, &entity, 4);
            *src = {first, sizeof first};
            return Step::Build;
        }
        if (!cont.Has(0, 12))
            return Step::Fail;
        const uint32_t rowEntity = cont.U32(0);
        if (rowEntity != entity && !env.host->IsAncestorOf(entity, rowEntity))
            return Step::Done;
        *src = cont;
        return Step::Build;
    }
    case WalkKind::Range: {
        if (!req.Has(0, 8))
            return Step::Fail;
        uint32_t first = req.U32(0);
        const uint32_t last = req.U32(4);
        if (last < first) {
            first = last;
            std::memcpy(Records(request), &last, 4);
        }
        static thread_local uint8_t start[4];
        const RecordRef cont = ContinuationRecord(reply, false);
        if (!cont.data) {
            const uint32_t s = first ? first - 1 : 0;
            std::memcpy(start, &s, 4);
            *src = {start, sizeof start};
            return Step::Build;
        }
        if (!cont.Has(0, 4))
            return Step::Fail;
        const uint32_t seq = cont.U32(0);
        if (last <= seq) {
            if (last < seq && reply->recordCount > 0)
                --reply->recordCount;  // the record past the range is dropped
            return Step::Done;
        }
        *src = cont;
        return Step::Build;
    }
    case WalkKind::Count: {
        if (!req.Has(0, 8))
            return Step::Fail;
        uint32_t wanted = req.U32(4);
        if (wanted == 0) {
            wanted = env.host->HistoryAlarmRecordCount();
            std::memcpy(Records(request) + 4, &wanted, 4);
        }
        static thread_local uint8_t start[4];
        const RecordRef cont = ContinuationRecord(reply, false);
        if (!cont.data) {
            const uint32_t s0 = req.U32(0);
            const uint32_t s = s0 ? s0 - 1 : 0;
            std::memcpy(start, &s, 4);
            *src = {start, sizeof start};
            return Step::Build;
        }
        if (wanted <= reply->recordCount) {
            reply->recordCount = wanted;
            return Step::Done;
        }
        *src = cont;
        return Step::Build;
    }
    }
    return Step::Fail;
}

} // namespace

int BuildSnmpRequest(const BuildEnv& env, Msg* request, Msg* reply, BindingList* list, uint8_t* pduType,
                     uint32_t* errorTolerated)
{
    NeView ne;
    if (const int rc = frame::BeginRequest(env, request, reply, list, pduType, errorTolerated, &ne); rc != 0)
        return rc;

    const RequestSpec* spec = FindRequestSpec(request->tableCode, request->type);
    if (!spec)
        return fam::BuildFamilyRequest(env, request, reply, list, pduType, errorTolerated);
    if (spec->walk != WalkKind::None)
        *pduType = kPduGetNext;
    if (spec->pdu)
        *pduType = spec->pdu;

    RecordRef src;
    switch (PrepareWalk(*spec, env, request, reply, &src)) {
    case Step::Fail:
        return kNetDrvParseFailed;
    case Step::Done:
        *pduType = kPduWalkDone;
        return 0;
    case Step::Build:
        break;
    }

    SubIds index;
    if (!MakeIndex(*spec, src, env, ne, &index))
        return kNetDrvParseFailed;

    const RecordRef values = RequestRecord(request);
    return frame::FillBindings<Bind>(
        spec->binds, spec->trimmed, [&](const Bind&, SubIds*) { return &index; },
        [&](const Bind& b, Value* v) { return frame::MakeValue(b, values, env, ne, v); }, list);
}

} // namespace ovram::snmp::drv
