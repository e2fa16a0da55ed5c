#pragma once
// The frame of the request builder and its rows' hooks: record reads bounded
// by the record's size, the continuation record of a walk, the checks every
// build starts with, and the loop that turns a row's bindings into names and
// values.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "snmp/SnmpRequestBuild.h"

namespace ovram::snmp::drv::frame {


// A record with its size, so that no field is read past its end.
struct RecordRef {
    const uint8_t* data = nullptr;
    size_t size = 0;

    bool Has(size_t off, size_t n) const { return data && off + n <= size; }
    uint32_t U32(size_t off) const { uint32_t v; std::memcpy(&v, data + off, 4); return v; }
    uint16_t U16(size_t off) const { uint16_t v; std::memcpy(&v, data + off, 2); return v; }
    uint8_t U8(size_t off) const { return data[off]; }
    // The text at off, ending at its NUL or at the end of the record.
    std::string Text(size_t off) const
    {
        if (!data || off >= size)
            return {};
        const char* p = reinterpret_cast<const char*>(data + off);
        return std::string(p, strnlen(p, size - off));
    }
};

// The first step of a walk reads its index from zeros, enough for every
// index field a row names.
inline constexpr uint8_t kZeros[1024] = {};
constexpr RecordRef ZeroRecord(size_t size) { return {kZeros, size < sizeof kZeros ? size : sizeof kZeros}; }

inline RecordRef RequestRecord(const Msg* request) { return {Records(request), request->recordSize}; }

// Whether the request's first record reaches to the end of field `f`, and the
// u32 in that field (0 when the record is too short): the row hooks' reads.
inline bool Holds(const Msg* request, FieldAt f) { return request->recordSize >= f.End(); }
inline uint32_t U32Of(const Msg* request, FieldAt f)
{
    const RecordRef r = RequestRecord(request);
    return r.Has(f.off, 4) ? r.U32(f.off) : 0;
}

// The last counted record, or the uncounted one behind it when the more flag
// is set; null for the first step.
inline RecordRef ContinuationRecord(const Msg* reply, bool firstNeedsMore0)
{
    if (reply->recordCount == 0 && (!firstNeedsMore0 || reply->more == 0))
        return {};
    const uint32_t slot = reply->more == 1 ? reply->recordCount : reply->recordCount - 1;
    if (!Records(reply) || reply->recordSize == 0)
        return {};
    return {Records(reply) + static_cast<size_t>(slot) * reply->recordSize, reply->recordSize};
}

inline void SetInteger(Value* v, uint32_t n)
{
    v->type = kTypeInteger;
    v->number = n;
}

inline void SetOctets(Value* v, uint8_t type, const void* data, size_t n)
{
    v->type = type;
    const auto* p = static_cast<const uint8_t*>(data);
    v->bytes.assign(p, p + n);
}

inline void TrimName(SubIds* name)
{
    while (!name->empty() && name->back() == 0)
        name->pop_back();
}

// The binding's value from the request record; false when the record is too
// short for it.
[[nodiscard]] bool MakeValue(const Bind& b, const RecordRef& rec, const BuildEnv& env, const NeView& ne, Value* v);

// The checks every build starts with, and the defaults of its outputs: the
// PDU type from the request type, nothing tolerated, an empty list.
[[nodiscard]] inline int BeginRequest(const BuildEnv& env, const Msg* request, const Msg* reply,
                                      BindingList* list, uint8_t* pduType, uint32_t* errorTolerated,
                                      NeView* ne)
{
    if (!request || !Records(request) || request->recordCount < 1 || !reply || !list || !pduType ||
        !errorTolerated || !env.host)
        return kNetDrvParseFailed;
    if (request->type != kEmsQuery && request->type != kEmsModify && request->type != kEmsGetNext)
        return kNetDrvParseFailed;
    if (!env.host->FindNe(env.neAddress, env.nePort, ne))
        return kNetDrvParseFailed;
    list->clear();
    *pduType = request->type == kEmsQuery ? kPduGet : request->type == kEmsModify ? kPduSet : kPduGetNext;
    *errorTolerated = 0;
    return 0;
}

// Fills `list` from a row's bindings: each name is a copy of the binding's
// template with its column and the row index (`indexOf(bind, scratch)` gives
// the index, or null when the record cannot give it), trimmed of trailing
// zero sub-ids for name-indexed rows; each value comes from
// `valueOf(bind, value)`. 0, or kNetDrvParseFailed with the list emptied.
template <typename IndexOf, typename ValueOf>
[[nodiscard]] int FillBindings(std::span<const Bind> binds, bool trimmed, IndexOf indexOf, ValueOf valueOf,
                               BindingList* list)
{
    list->resize(binds.size());
    for (size_t k = 0; k < binds.size(); ++k) {
        const Bind& b = binds[k];
        Binding& out = (*list)[k];
        out.name = TemplateCopy(*b.tpl);
        out.name[b.tpl->columnPos] = b.col;
        if (!b.tpl->scalar) {
            SubIds scratch;
            const SubIds* index = indexOf(b, &scratch);
            if (!index) {
                list->clear();
                return kNetDrvParseFailed;
            }
            const size_t at = b.tpl->columnPos + 1u;
            if (at + index->size() > out.name.size()) {
                list->clear();
                return kNetDrvParseFailed;
            }
            std::copy(index->begin(), index->end(), out.name.begin() + static_cast<ptrdiff_t>(at));
        }
        if (trimmed)
            TrimName(&out.name);
        if (!valueOf(b, &out.value)) {
            list->clear();
            return kNetDrvParseFailed;
        }
    }
    return list->empty() ? kNetDrvParseFailed : 0;
}

} // namespace ovram::snmp::drv::frame
