#include "snmp/SnmpProfileDelete.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "core/EntityAddress.h"
#include "core/wire/TableCodes.h"
#include "core/wire/NetDrvError.h"
#include "snmp/SnmpDrvTemplates.h"
#include "snmp/SnmpReplyForms.h"

namespace ovram::snmp::drv {
namespace {

using namespace tpl;

constexpr size_t kNameMax = 32;
constexpr size_t kChannelMapBytes = 100;  // channel profile ids 1 to 800

enum class WalkIndex : uint8_t { Pvc, Port, Name };
// How a walked row is read and tested.
enum class RowKind : uint8_t {
    NextHop,     // PVC: enable state and next-hop name
    PvcText,     // PVC: IP traffic profile name
    ServiceMap,  // multicast service profile: channel map
    PortPvc,     // multicast channel of a port: VPI, VCI, service profile name
    PortText,    // one text column of a port row
};

struct Deletion {
    TableCode code;
    bool numericKey;  // the u16 id at 0 instead of a name
    const OidTemplate* walked;
    std::span<const uint32_t> walkCols;
    WalkIndex walkIndex;
    RowKind row;
    uint16_t rowSize;
    const OidTemplate* destroy;
    uint32_t destroyCol;
    uint16_t finalSize;
    uint32_t portKind;
};

constexpr uint32_t kCols67[] = {6, 7};
constexpr uint32_t kCol8[] = {8};
constexpr uint32_t kCol2[] = {2};
constexpr uint32_t kCols125[] = {1, 2, 5};
constexpr uint32_t kCol1[] = {1};
constexpr uint32_t kCol4[] = {4};
constexpr uint32_t kCol5[] = {5};
constexpr uint32_t kCol3[] = {3};

constexpr Deletion kDeletions[] = {
    {kTableIpoaNextHopDelete, false, &kPvc, kCols67, WalkIndex::Pvc, RowKind::NextHop,
     48, &kNextHop, 5, 52, kPortKindLine},
    {kTableIpTrafficProfileDelete, false, &kPvc, kCol8, WalkIndex::Pvc, RowKind::PvcText,
     52, &kIpTraffic, 5, 52, kPortKindLine},
    {kTableMcastChannelProfileDelete, true, &kMcastSvcProfile, kCol2, WalkIndex::Name, RowKind::ServiceMap,
     140, &kMcastChanProfile, 6, 52, kPortKindLine},
    {kTableMcastServiceProfileDelete, false, &kMcastPort, kCols125, WalkIndex::Port, RowKind::PortPvc,
     44, &kMcastSvcProfile, 3, 140, kPortKindLine},
    {kTablePolicingProfileDelete, false, &kPortPolicing, kCol1, WalkIndex::Port, RowKind::PortText,
     44, &kPolicingProfile, 5, 48, kPortKindLine},
    {kTableAdslLineProfileDelete, false, &kAdslLine, kCol4, WalkIndex::Port, RowKind::PortText,
     40, &kLineConfProfile, 30, 144, kPortKindLine},
    {kTablePmThresholdProfileDelete, false, &kAdslLine, kCol5, WalkIndex::Port, RowKind::PortText,
     40, &kAlarmConfProfile, 20, 76, kPortKindLine},
    {kTableShdslLineProfileDelete, false, &kShdslSpanConf, kCol2, WalkIndex::Port, RowKind::PortText,
     40, &kShdslSpanConfProfile, 16, 72, kPortKindShdsl},
    {kTableShdslPmThresholdProfileDelete, false, &kShdslSpanConf, kCol3, WalkIndex::Port, RowKind::PortText,
     40, &kShdslAlarmProfile, 9, 52, kPortKindShdsl},
};

const Deletion* Find(uint16_t code)
{
    for (const Deletion& d : kDeletions)
        if (d.code == code)
            return &d;
    return nullptr;
}

uint32_t U32(const uint8_t* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
uint16_t U16(const uint8_t* p) { uint16_t v; std::memcpy(&v, p, 2); return v; }

// The text of a fixed field: up to its NUL, never past the field.
std::string FieldText(const uint8_t* p, size_t width)
{
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, width));
}

// Copies a text into a field of `width` bytes, cut to width-1 and NUL-ended.
void PutText(uint8_t* field, size_t width, const std::string& text)
{
    const size_t n = std::min(text.size(), width - 1);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

// The object's key from the request's first record.
struct Key {
    std::string name;
    uint16_t id = 0;
};

bool ReadKey(const Deletion& d, const Msg* request, Key* key)
{
    const uint8_t* rec = Records(request);
    if (d.numericKey) {
        if (request->recordSize < 2)
            return false;
        key->id = U16(rec);
        return true;
    }
    if (request->recordSize < 1)
        return false;
    key->name = FieldText(rec, request->recordSize);
    return true;
}

// Walk index sub-ids of the step after `row` (null: the first step).
bool WalkIndexOf(const Deletion& d, const uint8_t* row, SubIds* idx)
{
    switch (d.walkIndex) {
    case WalkIndex::Pvc:
        idx->push_back(row ? U32(row) : 0);
        idx->push_back(row ? row[4] : 0);
        idx->push_back(row ? U16(row + 6) : 0);
        return true;
    case WalkIndex::Port:
        idx->push_back(row ? U32(row) : 0);
        return true;
    case WalkIndex::Name: {
        const std::string name = row ? FieldText(row, 33) : std::string();
        if (name.size() > kNameMax)
            return false;
        for (unsigned char c : name)
            idx->push_back(c);
        return true;
    }
    }
    return false;
}

void Trim(SubIds* name)
{
    while (!name->empty() && name->back() == 0)
        name->pop_back();
}

int BuildWalk(const Deletion& d, const uint8_t* row, BindingList* list)
{
    SubIds idx;
    if (!WalkIndexOf(d, row, &idx))
        return kNetDrvParseFailed;
    const OidTemplate& t = *d.walked;
    list->resize(d.walkCols.size());
    for (size_t k = 0; k < d.walkCols.size(); ++k) {
        SubIds name = TemplateCopy(t);
        name[t.columnPos] = d.walkCols[k];
        const size_t at = t.columnPos + 1u;
        if (at + idx.size() > name.size())
            return kNetDrvParseFailed;
        std::copy(idx.begin(), idx.end(), name.begin() + static_cast<ptrdiff_t>(at));
        if (d.walkIndex == WalkIndex::Name)
            Trim(&name);
        (*list)[k].name = std::move(name);
        (*list)[k].value.type = kTypeNull;
    }
    return 0;
}

int BuildDestroy(const Deletion& d, const Key& key, BindingList* list)
{
    const OidTemplate& t = *d.destroy;
    SubIds name = TemplateCopy(t);
    name[t.columnPos] = d.destroyCol;
    const size_t at = t.columnPos + 1u;
    if (d.numericKey) {
        name[at] = key.id;
    } else {
        if (key.name.size() > kNameMax || at + key.name.size() > name.size())
            return kNetDrvParseFailed;
        for (size_t k = 0; k < key.name.size(); ++k)
            name[at + k] = static_cast<unsigned char>(key.name[k]);
        Trim(&name);
    }
    list->resize(1);
    (*list)[0].name = std::move(name);
    (*list)[0].value.type = kTypeInteger;
    (*list)[0].value.number = 6;
    return 0;
}

// The display name of a line port as the data store gives it; without one,
// slot-port, with the shelf in front on NEs that can hold more than one shelf.
std::string PortName(ISnmpDrvHost& host, const NeView& ne, uint32_t number, uint32_t kind)
{
    std::string name = host.PortName(ne.neId, number, kind);
    if (!name.empty())
        return name;
    const EntityAddress a = EntityIndexToAddress(host.PortNumberToEntityIndex(number, ne.modelType, kind));
    if (a.count < 4)
        return std::to_string(number);
    char buf[32];
    if (GetEntityLevelMax(kLevelShelf) > 1)
        std::snprintf(buf, sizeof buf, "%u-%u-%u", a.shelf, a.slot, a.port);
    else
        std::snprintf(buf, sizeof buf, "%u-%u", a.slot, a.port);
    return buf;
}

// The in-use text for `row`, or empty when the row does not name the object.
std::string InUseText(const Deletion& d, const Key& key, const uint8_t* row, ISnmpDrvHost& host, const NeView& ne)
{
    char text[256];
    auto port = [&] { return PortName(host, ne, U32(row), d.portKind); };
    switch (d.row) {
    case RowKind::NextHop: {
        int32_t state = 0;
        std::memcpy(&state, row + 8, 4);
        if (state != 1 || FieldText(row + 12, 33) != key.name)
            return {};
        std::snprintf(text, sizeof text, "Data is still in use on line port %s VPI/VCI %u/%u", port().c_str(),
                      row[4], U16(row + 6));
        return text;
    }
    case RowKind::PvcText:
        if (FieldText(row + 8, 33) != key.name)
            return {};
        std::snprintf(text, sizeof text, "profile is still in use on line port %s VPI/VCI %u/%u", port().c_str(),
                      row[4], U16(row + 6));
        return text;
    case RowKind::ServiceMap: {
        // Ids outside 1..800 have no bit in the map and are never in use.
        if (key.id == 0 || key.id > kChannelMapBytes * 8)
            return {};
        const size_t bit = key.id - 1u;
        if (!(row[33 + bit / 8] & (0x80u >> (bit % 8))))
            return {};
        std::snprintf(text, sizeof text, "profile is still in use in multicast service profile \"%s\"",
                      FieldText(row, 33).c_str());
        return text;
    }
    case RowKind::PortPvc:
        if (FieldText(row + 8, 33) != key.name)
            return {};
        std::snprintf(text, sizeof text, "profile is still in use on line port %s VPI/VCI %u/%u", port().c_str(),
                      row[4], U16(row + 6));
        return text;
    case RowKind::PortText: {
        const size_t at = d.rowSize == 44 ? 8 : 4;
        if (FieldText(row + at, 33) != key.name)
            return {};
        std::snprintf(text, sizeof text, "profile is still in use on line port %s", port().c_str());
        return text;
    }
    }
    return {};
}

bool IsText(const Value& v) { return v.type == kTypeOctetString || v.type == kTypeOpaque; }

void CopyText(uint8_t* field, const Value& v)
{
    std::string s;
    if (IsText(v))
        s.assign(v.bytes.begin(), v.bytes.begin() + static_cast<ptrdiff_t>(std::min<size_t>(v.bytes.size(), 32)));
    PutText(field, 33, s.substr(0, strnlen(s.c_str(), s.size())));
}

// The row record of a walk answer.
void FillRow(const Deletion& d, const BindingList& list, uint8_t* row)
{
    const OidTemplate& t = *d.walked;
    const SubIds& name = list[0].name;
    const size_t at = t.columnPos + 1u;
    auto index = [&](size_t k) { return at + k < name.size() ? name[at + k] : 0u; };
    auto number = [&](size_t b) { return BindingInteger(list[b]); };
    switch (d.row) {
    case RowKind::NextHop: {
        const uint32_t port = index(0);
        std::memcpy(row, &port, 4);
        row[4] = static_cast<uint8_t>(index(1));
        const uint16_t vci = static_cast<uint16_t>(index(2));
        std::memcpy(row + 6, &vci, 2);
        const uint32_t state = number(0);
        std::memcpy(row + 8, &state, 4);
        CopyText(row + 12, list[1].value);
        return;
    }
    case RowKind::PvcText: {
        const uint32_t port = index(0);
        std::memcpy(row, &port, 4);
        row[4] = static_cast<uint8_t>(index(1));
        const uint16_t vci = static_cast<uint16_t>(index(2));
        std::memcpy(row + 6, &vci, 2);
        CopyText(row + 8, list[0].value);
        return;
    }
    case RowKind::ServiceMap: {
        std::string n;
        for (size_t k = at; k < name.size() && n.size() < kNameMax && name[k] <= 255; ++k)
            n += static_cast<char>(name[k]);
        PutText(row, 33, n);
        const Value& v = list[0].value;
        if ((IsText(v) || v.type == kTypeBitString) && !v.bytes.empty())
            std::memcpy(row + 33, v.bytes.data(), std::min(v.bytes.size(), kChannelMapBytes));
        return;
    }
    case RowKind::PortPvc: {
        const uint32_t port = index(0);
        std::memcpy(row, &port, 4);
        row[4] = static_cast<uint8_t>(number(0));
        const uint16_t vci = static_cast<uint16_t>(number(1));
        std::memcpy(row + 6, &vci, 2);
        CopyText(row + 8, list[2].value);
        return;
    }
    case RowKind::PortText: {
        const uint32_t port = index(0);
        std::memcpy(row, &port, 4);
        CopyText(row + (d.rowSize == 44 ? 8 : 4), list[0].value);
        return;
    }
    }
}

// A row of the walked table: one binding per walked column, each the column
// with the first binding's index.
bool IsWalkRow(const Deletion& d, const BindingList& list)
{
    const OidTemplate& t = *d.walked;
    if (list.size() != d.walkCols.size())
        return false;
    const size_t at = t.columnPos + 1u;
    if (d.walkIndex == WalkIndex::Name) {
        const SubIds& n = list[0].name;
        if (n.size() < t.length - 31u || n.size() > t.length)
            return false;
        return std::equal(t.ids.begin(), t.ids.begin() + t.columnPos, n.begin()) && n[t.columnPos] == d.walkCols[0];
    }
    const SubIds& first = list[0].name;
    if (first.size() != t.length)
        return false;
    for (size_t k = 0; k < list.size(); ++k) {
        SubIds copy = TemplateCopy(t);
        copy[t.columnPos] = d.walkCols[k];
        std::copy(first.begin() + static_cast<ptrdiff_t>(at), first.end(), copy.begin() + static_cast<ptrdiff_t>(at));
        if (list[k].name != copy)
            return false;
    }
    return true;
}

// The answer to the destroy request: the destroy column followed by its own index.
bool IsDestroyAnswer(const Deletion& d, const BindingList& list)
{
    if (list.size() != 1)
        return false;
    const OidTemplate& t = *d.destroy;
    const SubIds& n = list[0].name;
    if (d.numericKey) {
        if (n.size() != t.length)
            return false;
    } else if (n.size() < t.length - 31u || n.size() > t.length) {
        return false;
    }
    return std::equal(t.ids.begin(), t.ids.begin() + t.columnPos, n.begin()) && n[t.columnPos] == d.destroyCol;
}

bool CommonChecks(const MultiStepEnv& env, const Msg* request, const Msg* reply, NeView* ne)
{
    return env.host && request && Records(request) && request->recordCount >= 1 && reply && Records(reply) &&
           env.host->FindNe(env.neAddress, env.nePort, ne);
}

} // namespace

bool IsMultiStepDeletion(uint16_t tableCode) { return Find(tableCode) != nullptr; }

int BuildMultiStepRequest(const MultiStepEnv& env, int32_t state, Msg* request, Msg* reply, BindingList* list,
                          uint8_t* pduType, uint32_t* errorTolerated)
{
    NeView ne;
    if (!list || !pduType || !errorTolerated || !CommonChecks(env, request, reply, &ne))
        return kNetDrvParseFailed;
    if (request->type != 1 && request->type != 2 && request->type != 5)
        return kNetDrvParseFailed;
    list->clear();
    *pduType = request->type == 1 ? kPduGet : request->type == 2 ? kPduSet : kPduGetNext;
    const Deletion* d = Find(request->tableCode);
    if (!d || request->type != 2)
        return kNetDrvParseFailed;
    Key key;
    if (!ReadKey(*d, request, &key))
        return kNetDrvParseFailed;

    if (state == kMultiStepStart) {
        *pduType = kPduGetNext;
        return BuildWalk(*d, nullptr, list);
    }
    if (state == kMultiStepDestroy) {
        *pduType = kPduSet;
        return BuildDestroy(*d, key, list);
    }
    if (state < 0)
        return kNetDrvUnsupported;
    if (reply->recordCount < 1 || reply->recordSize < d->rowSize)
        return kNetDrvUnsupported;
    const uint32_t slot = reply->more == 1 ? reply->recordCount : reply->recordCount - 1;
    const uint8_t* row = Records(reply) + static_cast<size_t>(slot) * reply->recordSize;
    const std::string inUse = InUseText(*d, key, row, *env.host, ne);
    if (!inUse.empty()) {
        BuildErrorMsg(reply, request->tableCode, Records(reply), env.capacity, inUse.c_str(), ne.neId);
        *pduType = kPduAnswered;
        return 0;
    }
    *pduType = kPduGetNext;
    const int rc = BuildWalk(*d, row, list);
    if (rc != 0)
        list->clear();
    return rc;
}

int TranslateMultiStepReply(const MultiStepEnv& env, int32_t* state, const BindingList& list, const Msg* request,
                            Msg* reply)
{
    NeView ne;
    if (!state || list.empty() || !CommonChecks(env, request, reply, &ne))
        return kNetDrvParseFailed;
    const Deletion* d = Find(request->tableCode);
    if (!d)
        return kNetDrvParseFailed;
    uint8_t* records = Records(reply);
    if (env.capacity < std::max(d->rowSize, d->finalSize))
        return kNetDrvParseFailed;

    // Only an answer to the destroy request is read as one; a walk step that
    // happens to land on the destroyed table is the end of the walk.
    if (*state == kMultiStepDestroy && IsDestroyAnswer(*d, list)) {
        InitMsg(reply, 4, request->tableCode, d->finalSize, records, ne.neId);
        std::memset(records, 0, d->finalSize);
        const SubIds& n = list[0].name;
        const size_t at = d->destroy->columnPos + 1u;
        if (d->numericKey) {
            const uint16_t id = static_cast<uint16_t>(n.back());
            std::memcpy(records, &id, 2);
        } else {
            std::string name;
            for (size_t k = at; k < n.size() && n[k] <= 255 && name.size() < kNameMax; ++k)
                name += static_cast<char>(n[k]);
            PutText(records, 33, name);
            if (d->code == kTableIpoaNextHopDelete) {
                const uint32_t destroyed = 6;
                std::memcpy(records + 48, &destroyed, 4);
            }
        }
        AddRecord(reply);
        return 0;
    }
    // The destroy request is answered with its own binding or not at all.
    if (*state == kMultiStepDestroy)
        return kNetDrvParseFailed;
    if (IsWalkRow(*d, list)) {
        InitMsg(reply, 2, request->tableCode, d->rowSize, records, ne.neId);
        std::memset(records, 0, d->rowSize);
        FillRow(*d, list, records);
        AddRecord(reply);
        ++*state;
        return 0;
    }
    InitMsg(reply, 2, request->tableCode, d->finalSize, records, ne.neId);
    *state = kMultiStepDestroy;
    return 0;
}

void UseMultiStepDeletion(SendStepEnv& env)
{
    const MultiStepEnv m{env.host, env.neAddress, env.nePort, env.capacity};
    env.multiStepBuild = [m](int32_t& state, Msg* request, Msg* reply, BindingList& list, uint8_t& pduType,
                             uint32_t& errorTolerated) {
        return BuildMultiStepRequest(m, state, request, reply, &list, &pduType, &errorTolerated);
    };
    env.multiStepTranslate = [m](int32_t& state, const BindingList& list, Msg* request, Msg* reply, int32_t,
                                 int32_t) { return TranslateMultiStepReply(m, &state, list, request, reply); };
}

} // namespace ovram::snmp::drv
