/*
 * Turns client requests into server PDUs and server PDUs into client records, guided by the
 * catalogue's cases. An index over the families finds the case, by table code and message type on
 * the way out and by class and function on the way in. The encoder then settles the NE, sizes the
 * PDU and has the case fill each text record; the decoder checks sizes against the case, has it
 * fill each client record and may end with a fixup. Both return 0 or kNetDrvParseFailed.
 */
#include "comm/EmsCodec.h"
#include "comm/EmsLayout.h"
#include "core/wire/NetDrvError.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ovram::comm {

namespace {

// Points at the cases inside the family tables and copies none, so those tables must outlive it.
// classes serves as a set: only the presence of a key counts.
struct CatalogueIndex {
    std::unordered_map<uint32_t, const EmsRequestCase*> requests;
    std::unordered_map<uint32_t, const EmsReplyCase*> replies;
    std::unordered_map<uint16_t, bool> classes;
};

const CatalogueIndex& Index()
{
    // Built at the first call and only read afterwards, so the look-ups need no lock of their own.
    static const CatalogueIndex index = [] {
        CatalogueIndex ix;
        for (const EmsRecordFamily* const* f = kEmsFamilies; *f != nullptr; ++f) {
            for (std::size_t i = 0; i < (*f)->requestCount; ++i) {
                const EmsRequestCase& c = (*f)->requests[i];
                // The message type fills the low 8 bits and the table code sits above: table code
                // 3 with type 2 gives 3 * 256 + 2 = 770. FindEmsRequestCase must form the same
                // key. emplace keeps the first case if a key comes twice.
                ix.requests.emplace(uint32_t(c.tableCode) << 8 | c.msgType, &c);
                ix.classes[c.cid] = true;
            }
            for (std::size_t i = 0; i < (*f)->replyCount; ++i) {
                const EmsReplyCase& c = (*f)->replies[i];
                // The class sits above the 16 bits of the function: class 25 with function 3 gives
                // 25 * 65536 + 3 = 1638403.
                ix.replies.emplace(uint32_t(c.cid) << 16 | c.fid, &c);
                ix.classes[c.cid] = true;
            }
        }
        return ix;
    }();
    return index;
}


} // namespace

const EmsRequestCase* FindEmsRequestCase(uint16_t tableCode, uint8_t msgType)
{
    const auto& m = Index().requests;
    auto it = m.find(uint32_t(tableCode) << 8 | msgType);
    return it == m.end() ? nullptr : it->second;
}

const EmsReplyCase* FindEmsReplyCase(uint16_t cid, uint16_t fid)
{
    const auto& m = Index().replies;
    auto it = m.find(uint32_t(cid) << 16 | fid);
    return it == m.end() ? nullptr : it->second;
}

bool IsEmsClassKnown(uint16_t cid)
{
    return Index().classes.count(cid) != 0;
}

bool EmsRequestCarries(uint16_t tableCode, uint8_t msgType, std::size_t offset, std::size_t size)
{
    const EmsRequestCase* c = FindEmsRequestCase(tableCode, msgType);
    if (c == nullptr)
        return false;
    if (c->layout == nullptr)
        return true;
    for (const EmsSlot& slot : c->layout->slots) {
        // A reply slot plays no part in a request, and a slot without member bytes takes nothing
        // from the client record.
        if (slot.way == EmsSlotWay::Reply || slot.member.size == 0)
            continue;
        // Two ranges overlap when each starts before the other ends. For offset 4 and size 4, a
        // slot starting at 6 can match, but one starting at 8 only touches the end and does not.
        if (slot.member.off < offset + size && offset < slot.member.End())
            return true;
    }
    return false;
}

int EncodeEmsPdu(const EmsCodecContext& ctx, const EmsRequestView& rq, CEmsPdu& pdu)
{
    // Every request carries at least one client record, also where nothing
    // of it is sent.
    if (rq.recordCount == 0 || rq.records == nullptr || (rq.type != 1 && rq.type != 2))
        return kNetDrvParseFailed;
    // Resets the PDU first, so that a request refused below does not leave an earlier one in it.
    if (pdu.Build(0, 0, 0, 0, 0, 0, 0) != 0)
        return kNetDrvParseFailed;
    const EmsRequestCase* c = FindEmsRequestCase(rq.tableCode, rq.type);
    if (c == nullptr)
        return kNetDrvParseFailed;
    // A record encoder reads clientSize bytes of each client record: a shorter
    // record would make it read past the caller's memory.
    if (c->clientSize != 0 && rq.recordSize < c->clientSize)
        return kNetDrvParseFailed;

    EmsNeInfo ne;
    // Stays null under the Zero and Msg rules, so an encoder may use args.ne only in a case whose
    // rule looks the NE up.
    const EmsNeInfo* nePtr = nullptr;
    uint32_t headerNe = 0;
    switch (c->ne) {
    case EmsNeRule::Zero:
        break;
    case EmsNeRule::Msg:
        headerNe = rq.neId;
        break;
    case EmsNeRule::Known:
    case EmsNeRule::KnownZero:
        if (!ctx.FindNe(rq.neId, &ne))
            return kNetDrvParseFailed;
        nePtr = &ne;
        headerNe = c->ne == EmsNeRule::Known ? ne.id : 0;
        break;
    }
    if (headerNe >= kNeIdLimit)
        return kNetDrvParseFailed;

    if (c->records == EmsRecords::None) {
        if (pdu.Build(c->cid, c->fid, rq.invokeId, headerNe, 0, 0, 0) != 0)
            return kNetDrvParseFailed;
        return pdu.Cid() != 0 ? 0 : kNetDrvParseFailed;
    }

    // One gives a single record, and Each gives fixedCount if set, else one per client record.
    // With fixedCount 4, four text records are built, all from the first client record.
    const uint32_t count = c->records == EmsRecords::One ? 1
                           : c->fixedCount != 0          ? c->fixedCount
                                                         : rq.recordCount;
    // The PDU is built once for every record and cut back when an encoder
    // stops early; Build keeps the records both sizes hold.
    if (pdu.Build(c->cid, c->fid, rq.invokeId, headerNe, count, count, c->unitSize) != 0)
        return kNetDrvParseFailed;
    uint32_t built = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* slot = pdu.GetRecord(i);
        // Steps by the request's recordSize, not the case's clientSize, because the caller's
        // records may be longer than what the encoder reads.
        const uint8_t* client = (c->records == EmsRecords::Each && c->fixedCount == 0)
                                    ? rq.records + std::size_t(i) * rq.recordSize
                                    : rq.records;
        EmsEncodeResult r = EmsEncodeResult::Ok;
        TextWriter w(slot, c->unitSize);
        if (c->encode != nullptr) {
            const EmsEncodeArgs args{ctx, rq, nePtr, client, i};
            r = c->encode(args, w);
        }
        if (r == EmsEncodeResult::Stop) {
            // The encoder may have written part of this slot before stopping, so it is cleared.
            // built still counts only the complete records before it.
            std::memset(slot, 0, c->unitSize);
            break;
        }
        // A value that did not fit shows up in the writer, not in the encoder's result, so both
        // are checked. The PDU is reset so that no half-built request remains.
        if (r == EmsEncodeResult::Fail || !w.Ok()) {
            (void)pdu.Build(0, 0, 0, 0, 0, 0, 0);
            return kNetDrvParseFailed;
        }
        ++built;
    }
    uint32_t unitSize = c->unitSize;
    // Shrinks the record to its text: "abc" in a unit of 64 gives 3 + 1 = 4 bytes.
    if (c->unit == EmsUnit::Text && built == 1) {
        // The writer keeps a NUL inside the slot, so the text ends within it.
        unitSize = uint32_t(strnlen(reinterpret_cast<const char*>(pdu.GetRecord(0)), c->unitSize)) + 1;
        if (unitSize > c->unitSize) {
            (void)pdu.Build(0, 0, 0, 0, 0, 0, 0);
            return kNetDrvParseFailed;
        }
    }
    // Rebuilds only when something shrank: of five planned records, a stop at index 3 leaves
    // three, and the header's counts must say so.
    if ((built != count || unitSize != c->unitSize) &&
        pdu.Build(c->cid, c->fid, rq.invokeId, headerNe, built, built, unitSize) != 0)
        return kNetDrvParseFailed;
    return pdu.Cid() != 0 ? 0 : kNetDrvParseFailed;
}

int DecodeEmsPdu(const EmsCodecContext& ctx, const uint8_t* bytes, uint32_t length, CEmsPdu* pduArg,
                 EmsReplyOut& out)
{
    if (bytes == nullptr || out.records == nullptr)
        return kNetDrvParseFailed;
    // The length is compared with the header size first, so EmsPduLength is not asked about less
    // than a header. Length 0 skips the check: the caller then answers for the whole PDU being
    // readable.
    if (length != 0 && (length < kPduHeaderSize || EmsPduLength(bytes) > length))
        return kNetDrvParseFailed;
    CEmsPdu own;
    // A caller that passes its own PDU can still look at it after the return, also when decoding
    // fails.
    CEmsPdu& pdu = pduArg != nullptr ? *pduArg : own;
    if (pdu.Attach(bytes, 0) != 0)
        return kNetDrvParseFailed;
    if (EmsPduLength(bytes) < kPduHeaderSize)
        return kNetDrvParseFailed;

    out.type = 6;
    out.tableCode = 0;
    out.neId = 0;
    out.recordSize = 0;
    out.recordCount = 0;
    const uint32_t fid = pdu.Fid();
    // Depends on the function number alone, so the type is set even when no case is found below.
    const uint8_t type = fid == kFidError ? 6
                         : (fid == kFidLogon || fid == kFidSend || fid == kFidReplace) ? 3
                                                                                      : 4;
    out.type = type;
    out.invokeId = pdu.InvokeId();
    out.totalCount = pdu.TotalCount();

    // Handled before the case look-up, so an error still gets through when the catalogue has no
    // case for its class.
    if (fid == kFidError) {
        // The server's text, bounded by its record and by the records area.
        std::string text;
        if (pdu.RecordCount() > 0 && pdu.RecordSize() > 0) {
            const TextReader r(pdu.GetRecord(0), pdu.RecordSize());
            text = r.Text(0, pdu.RecordSize());
        }
        // Keeps capacity - 1 below from wrapping round. One byte is kept for the NUL: a capacity
        // of 100 leaves room for 99 characters.
        if (out.capacity == 0)
            return kNetDrvParseFailed;
        if (text.size() > out.capacity - 1)
            text.resize(out.capacity - 1);
        std::memcpy(out.records, text.c_str(), text.size() + 1);
        out.neId = 0;
        out.recordSize = uint32_t(text.size() + 1);
        out.recordCount = 1;
        if (out.totalCount < 1)
            out.totalCount = 1;
        return 0;
    }

    const EmsReplyCase* c = FindEmsReplyCase(uint16_t(pdu.Cid()), uint16_t(fid));
    if (c == nullptr || pdu.AnnouncedOverrun())
        return kNetDrvParseFailed;
    EmsNeInfo ne;
    const EmsNeInfo* nePtr = nullptr;
    uint32_t neId = 0;
    if (c->ne == EmsNeRule::Known || c->ne == EmsNeRule::KnownZero) {
        if (!ctx.FindNe(pdu.NeId(), &ne))
            return kNetDrvParseFailed;
        nePtr = &ne;
        neId = ne.id;
    }
    uint32_t count = c->clientSize == 0 ? 0 : (c->oneRecord ? 1 : pdu.RecordCount());
    if (count > 0) {
        // The text records must hold the layout the case reads, and a
        // one-record case needs its record.
        if (pdu.RecordCount() == 0 || pdu.RecordSize() < c->unitSize)
            return kNetDrvParseFailed;
        // Multiplied in 64 bits, since 65536 records of 65536 bytes would wrap to 0 in 32 bits and
        // pass.
        if (uint64_t(count) * c->clientSize > out.capacity)
            return kNetDrvParseFailed;
    }
    out.tableCode = c->tableCode;
    out.neId = neId;
    out.recordSize = c->clientSize;
    out.recordCount = count;
    // The decoders are promised zeroed records, so a field they do not set reads as 0.
    if (count > 0)
        std::memset(out.records, 0, std::size_t(count) * c->clientSize);
    for (uint32_t i = 0; i < count; ++i) {
        const EmsDecodeArgs args{ctx, pdu, nePtr, i};
        const TextReader in(pdu.GetRecord(i), pdu.RecordSize());
        if (c->decode != nullptr && !c->decode(args, in, out.records + std::size_t(i) * c->clientSize)) {
            // Clears the table code, so that records decoded before the failure are not taken for
            // a reply.
            out.tableCode = 0;
            return kNetDrvParseFailed;
        }
    }
    // Runs once, after all records are built, because it may change the table code or the counts.
    if (c->fixup != nullptr) {
        const EmsDecodeArgs args{ctx, pdu, nePtr, 0};
        if (!c->fixup(args, out)) {
            out.tableCode = 0;
            return kNetDrvParseFailed;
        }
    }
    // A case whose own table code is 0 succeeds only if its fixup has chosen one.
    return out.tableCode != 0 ? 0 : kNetDrvParseFailed;
}

} // namespace ovram::comm
