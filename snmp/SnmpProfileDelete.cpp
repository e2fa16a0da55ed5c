/*
 * Drives the deletion of a profile or next hop as a small state machine: a table-driven
 * description gives, per table code, which table to walk, how to read its rows and which cell to
 * destroy. BuildMultiStepRequest and TranslateMultiStepReply are called in turn and share two
 * things, the state number and the reply message. The translate step stores a walked row in the
 * reply, and the following build step tests that row against the key from the request, then uses
 * its index to ask for the next one. The reply must therefore be left untouched between a
 * translate and the next build. When an answer is no longer a row of the walked table, the state
 * switches to destroy, and the destroy answer becomes the final record.
 */
#include "snmp/SnmpProfileDelete.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "core/EntityAddress.h"
#include "core/TextFields.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "snmp/SnmpDrvTemplates.h"
#include "snmp/SnmpReplyForms.h"

namespace ovram::snmp::drv {
namespace {

using namespace tpl;

constexpr size_t kNameMax = 32;
// One bit per channel profile id, so 100 bytes cover ids 1 to 800. The same size limits the copy
// in FillRow and the range test in InUseText.
constexpr size_t kChannelMapBytes = sizeof McastServiceProfileRecord::channelBits;  // channel profile ids 1 to 800

// The rows of the walked tables, one of which the reply holds between two
// steps of a deletion. The multicast service profiles are walked as their
// own records.
#pragma pack(push, 1)
struct PvcKey {
    uint32_t portIndex;
    uint8_t vpi;
    uint8_t reserved5;
    uint16_t vci;
};
// The key takes 8 bytes, the flag 4, the text 33 (32 characters and the terminator) and the
// padding 3, 48 in all. The fields are packed, so a changed member needs its padding and the size
// check below adjusted too.
struct PvcNextHopRow {
    PvcKey pvc;
    int32_t enabled;               // column 6
    char nextHop[33];              // column 7
    uint8_t reserved45[3];
};
struct PvcProfileRow {
    PvcKey pvc;
    char ipTrafficProfile[33];     // column 8
    uint8_t reserved41[11];
};
// The walk of this table is indexed by port alone. VPI and VCI come from column values, not from
// the index, which is why three columns are requested together.
struct PortChannelRow {
    PvcKey pvc;                    // the port, and columns 1 and 2
    char serviceProfile[33];       // column 5
    uint8_t reserved41[3];
};
struct PortPolicingRow {
    uint32_t portIndex;
    uint8_t reserved4[4];
    char policingProfile[33];      // column 1
    uint8_t reserved41[3];
};
struct PortProfileRow {
    uint32_t portIndex;
    char profile[33];              // the walked column
    uint8_t reserved37[3];
};
#pragma pack(pop)
OVRAM_RECORD_SIZE(PvcNextHopRow, 48);
OVRAM_RECORD_SIZE(PvcProfileRow, 52);
OVRAM_RECORD_SIZE(PortChannelRow, 44);
OVRAM_RECORD_SIZE(PortPolicingRow, 44);
OVRAM_RECORD_SIZE(PortProfileRow, 40);

// Copies the row out instead of casting the pointer, because the reply is a plain byte area with
// no alignment promise. R has to be trivially copyable, and the caller must know that at least
// sizeof(R) bytes are there.
template <typename R>
R RowOf(const uint8_t* row)
{
    R r;
    std::memcpy(&r, row, sizeof r);
    return r;
}

// What follows the column in a walked name: port, VPI and VCI for Pvc, one port number for Port,
// one sub-id per character for Name. The first two have a fixed length, the last varies with the
// name.
enum class WalkIndex : uint8_t { Pvc, Port, Name };
// How a walked row is read and tested.
enum class RowKind : uint8_t {
    NextHop,      // PvcNextHopRow
    PvcText,      // PvcProfileRow
    ServiceMap,   // McastServiceProfileRecord
    PortPvc,      // PortChannelRow
    PortPolicing, // PortPolicingRow
    PortText,     // PortProfileRow
};

// Describes one deletion completely: the walk, the layout of its rows, the destroy cell and the
// final record. `row` and `rowSize` must describe the same struct, and `walkCols` must hold the
// columns in the order in which FillRow reads the bindings.
struct Deletion {
    TableCode code;
    bool numericKey;  // the u16 id in `key` instead of a name
    const OidTemplate* walked;
    std::span<const uint32_t> walkCols;
    WalkIndex walkIndex;
    RowKind row;
    uint16_t rowSize;
    const OidTemplate* destroy;
    uint32_t destroyCol;
    uint16_t finalSize;
    // Used twice: as the offset of the key in the request's record, and as the place where the key
    // is written in the final record.
    FieldAt key;      // the final record's name or id
    FieldAt deleted;  // a state field the final record sets to 6, if any
    // Passed to the port name lookup, so that the in-use text names an SHDSL port for the SHDSL
    // profiles and a line port for the others.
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

template <typename R>
constexpr uint16_t kSize = sizeof(R);
// Its zero size makes the translate step leave out the state field.
constexpr FieldAt kNotDeleted{};

// An ADSL line profile, for example, is searched for in column 4 of the ADSL line table, port by
// port, and destroyed through column 30 of its own table. The channel profile is the one entry
// with a numeric key. Its users are the service profiles, whose table is in turn the destroy
// target of the entry after it.
constexpr Deletion kDeletions[] = {
    {kTableIpoaNextHopDelete, false, &kPvc, kCols67, WalkIndex::Pvc, RowKind::NextHop, kSize<PvcNextHopRow>,
     &kNextHop, 5, kSize<IpoaNextHopRecord>, OVRAM_AT(IpoaNextHopRecord, name), OVRAM_AT(IpoaNextHopRecord, state),
     kPortKindLine},
    {kTableIpTrafficProfileDelete, false, &kPvc, kCol8, WalkIndex::Pvc, RowKind::PvcText, kSize<PvcProfileRow>,
     &kIpTraffic, 5, kSize<IpTrafficProfileRecord>, OVRAM_AT(IpTrafficProfileRecord, name), kNotDeleted,
     kPortKindLine},
    {kTableMcastChannelProfileDelete, true, &kMcastSvcProfile, kCol2, WalkIndex::Name, RowKind::ServiceMap,
     kSize<McastServiceProfileRecord>, &kMcastChanProfile, 6, kSize<McastChannelProfileRecord>,
     OVRAM_AT(McastChannelProfileRecord, id), kNotDeleted, kPortKindLine},
    {kTableMcastServiceProfileDelete, false, &kMcastPort, kCols125, WalkIndex::Port, RowKind::PortPvc,
     kSize<PortChannelRow>, &kMcastSvcProfile, 3, kSize<McastServiceProfileRecord>,
     OVRAM_AT(McastServiceProfileRecord, name), kNotDeleted, kPortKindLine},
    {kTablePolicingProfileDelete, false, &kPortPolicing, kCol1, WalkIndex::Port, RowKind::PortPolicing,
     kSize<PortPolicingRow>, &kPolicingProfile, 5, kSize<TrafficPolicingProfileRecord>,
     OVRAM_AT(TrafficPolicingProfileRecord, name), kNotDeleted, kPortKindLine},
    {kTableAdslLineProfileDelete, false, &kAdslLine, kCol4, WalkIndex::Port, RowKind::PortText,
     kSize<PortProfileRow>, &kLineConfProfile, 30, kSize<AdslLineProfileRecord>,
     OVRAM_AT(AdslLineProfileRecord, name), kNotDeleted, kPortKindLine},
    {kTablePmThresholdProfileDelete, false, &kAdslLine, kCol5, WalkIndex::Port, RowKind::PortText,
     kSize<PortProfileRow>, &kAlarmConfProfile, 20, kSize<XdslPmThresholdProfileRecord>,
     OVRAM_AT(XdslPmThresholdProfileRecord, name), kNotDeleted, kPortKindLine},
    {kTableShdslLineProfileDelete, false, &kShdslSpanConf, kCol2, WalkIndex::Port, RowKind::PortText,
     kSize<PortProfileRow>, &kShdslSpanConfProfile, 16, kSize<ShdslLineProfileRecord>,
     OVRAM_AT(ShdslLineProfileRecord, name), kNotDeleted, kPortKindShdsl},
    {kTableShdslPmThresholdProfileDelete, false, &kShdslSpanConf, kCol3, WalkIndex::Port, RowKind::PortText,
     kSize<PortProfileRow>, &kShdslAlarmProfile, 9, kSize<ShdslPmThresholdProfileRecord>,
     OVRAM_AT(ShdslPmThresholdProfileRecord, name), kNotDeleted, kPortKindShdsl},
};

const Deletion* Find(uint16_t code)
{
    for (const Deletion& d : kDeletions)
        if (d.code == code)
            return &d;
    return nullptr;
}

// Every walked row but the service profiles' starts with its port.
static_assert(offsetof(PvcNextHopRow, pvc) == 0 && offsetof(PvcProfileRow, pvc) == 0 &&
              offsetof(PortChannelRow, pvc) == 0 && offsetof(PortPolicingRow, portIndex) == 0 &&
              offsetof(PortProfileRow, portIndex) == 0);
// Valid for the row kinds checked above. A service profile record begins differently and must not
// be passed here.
uint32_t RowPort(const uint8_t* row) { return RowOf<uint32_t>(row); }

// The object's key from the request's first record.
struct Key {
    std::string name;
    uint16_t id = 0;
};

// Takes the key from the request on each build step, so no key has to be kept between steps. A
// numeric id needs its whole field inside the record. For a name it is enough that the field
// begins inside the record, and the text is bounded by the record's end.
bool ReadKey(const Deletion& d, const Msg* request, Key* key)
{
    const uint8_t* rec = Records(request) + d.key.off;
    if (d.numericKey) {
        if (request->recordSize < d.key.End())
            return false;
        key->id = RowOf<uint16_t>(rec);
        return true;
    }
    if (request->recordSize <= d.key.off)
        return false;
    key->name = FieldText(reinterpret_cast<const char*>(rec), request->recordSize - d.key.off);
    return true;
}

// Walk index sub-ids of the step after `row` (null: the first step).
bool WalkIndexOf(const Deletion& d, const uint8_t* row, SubIds* idx)
{
    switch (d.walkIndex) {
    case WalkIndex::Pvc: {
        // Without a row the index is 0.0.0, so the first GetNext asks for whatever follows the
        // lowest index. With a row it is that row's own index, and GetNext moves on to its
        // successor.
        const PvcKey pvc = row ? RowOf<PvcKey>(row) : PvcKey{};
        idx->push_back(pvc.portIndex);
        idx->push_back(pvc.vpi);
        idx->push_back(pvc.vci);
        return true;
    }
    case WalkIndex::Port:
        idx->push_back(row ? RowPort(row) : 0);
        return true;
    case WalkIndex::Name: {
        // An empty name adds no sub-ids, so the first step asks from the start of the table's
        // column.
        const std::string name = row ? FieldText(RowOf<McastServiceProfileRecord>(row).name) : std::string();
        if (name.size() > kNameMax)
            return false;
        for (unsigned char c : name)
            idx->push_back(c);
        return true;
    }
    }
    return false;
}

// Removes the unused character slots that a name shorter than the template leaves behind. It stops
// at the column at the latest, because the column numbers in the table above are nonzero.
void Trim(SubIds* name)
{
    while (!name->empty() && name->back() == 0)
        name->pop_back();
}

// Builds one NULL binding per walked column, all with the same index, so that one GetNext returns
// the cells of one row together. Fails when the index does not fit the template.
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
        // A text index has to end with the name's last character, since trailing zeros would be
        // further sub-ids. Fixed indexes keep theirs: VCI 0 or port 0 is a real part of the name.
        if (d.walkIndex == WalkIndex::Name)
            Trim(&name);
        (*list)[k].name = std::move(name);
        (*list)[k].value.type = kTypeNull;
    }
    return 0;
}

// Builds the Set that removes the row: value 6, destroy, in the row's status column. The index is
// the id as one sub-id, or one sub-id per character, so the name "gold" ends in 103.111.108.100.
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
        // The cast to unsigned char keeps characters above 127 in the range 128 to 255. Sign
        // extension would turn them into huge sub-ids.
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
    // An address with fewer than four levels has no port part, so the bare port number is shown.
    // Otherwise shelf 1, slot 3, port 12 reads "1-3-12", or "3-12" where the shelf limit is 1.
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
    // The port name is looked up when a text is built, so rows that do not match cost no call to
    // the host.
    auto port = [&] { return PortName(host, ne, RowPort(row), d.portKind); };
    auto onPvc = [&](const char* what, const PvcKey& pvc) {
        std::snprintf(text, sizeof text, "%s on line port %s VPI/VCI %u/%u", what, port().c_str(), pvc.vpi, pvc.vci);
        return std::string(text);
    };
    auto onPort = [&] {
        std::snprintf(text, sizeof text, "profile is still in use on line port %s", port().c_str());
        return std::string(text);
    };
    switch (d.row) {
    case RowKind::NextHop: {
        const auto r = RowOf<PvcNextHopRow>(row);
        // A row that holds the next hop without being enabled does not block the deletion, so both
        // the flag and the name have to match.
        if (r.enabled != 1 || FieldText(r.nextHop) != key.name)
            return {};
        return onPvc("Data is still in use", r.pvc);
    }
    case RowKind::PvcText: {
        const auto r = RowOf<PvcProfileRow>(row);
        if (FieldText(r.ipTrafficProfile) != key.name)
            return {};
        return onPvc("profile is still in use", r.pvc);
    }
    case RowKind::ServiceMap: {
        // Ids outside 1..800 have no bit in the map and are never in use.
        if (key.id == 0 || key.id > kChannelMapBytes * 8)
            return {};
        const auto r = RowOf<McastServiceProfileRecord>(row);
        // Id 1 is the top bit of the first byte. Id 10 gives bit 9, which is byte 1 with mask
        // 0x40.
        const size_t bit = key.id - 1u;
        if (!(r.channelBits[bit / 8] & (0x80u >> (bit % 8))))
            return {};
        std::snprintf(text, sizeof text, "profile is still in use in multicast service profile \"%s\"",
                      FieldText(r.name).c_str());
        return text;
    }
    case RowKind::PortPvc: {
        const auto r = RowOf<PortChannelRow>(row);
        if (FieldText(r.serviceProfile) != key.name)
            return {};
        return onPvc("profile is still in use", r.pvc);
    }
    case RowKind::PortPolicing:
        if (FieldText(RowOf<PortPolicingRow>(row).policingProfile) != key.name)
            return {};
        return onPort();
    case RowKind::PortText:
        if (FieldText(RowOf<PortProfileRow>(row).profile) != key.name)
            return {};
        return onPort();
    }
    return {};
}

bool IsText(const Value& v) { return v.type == kTypeOctetString || v.type == kTypeOpaque; }

// Keeps at most N - 1 bytes, so the terminator fits, and cuts at the first zero byte. A value that
// is not text gives an empty field.
template <size_t N>
void CopyText(char (&field)[N], const Value& v)
{
    std::string s;
    if (IsText(v))
        s.assign(v.bytes.begin(), v.bytes.begin() + static_cast<ptrdiff_t>(std::min<size_t>(v.bytes.size(), N - 1)));
    PutFieldText(field, s.substr(0, strnlen(s.c_str(), s.size())));
}

// The row record of a walk answer.
void FillRow(const Deletion& d, const BindingList& list, uint8_t* row)
{
    const OidTemplate& t = *d.walked;
    const SubIds& name = list[0].name;
    const size_t at = t.columnPos + 1u;
    // Sub-id k of the index, or 0 when the name is shorter, so a short name is not read past its
    // end.
    auto index = [&](size_t k) { return at + k < name.size() ? name[at + k] : 0u; };
    auto number = [&](size_t b) { return BindingInteger(list[b]); };
    auto pvcOfIndex = [&] {
        return PvcKey{index(0), static_cast<uint8_t>(index(1)), 0, static_cast<uint16_t>(index(2))};
    };
    auto store = [row](const auto& r) { std::memcpy(row, &r, sizeof r); };
    switch (d.row) {
    case RowKind::NextHop: {
        // The index supplies the port, VPI and VCI again, and the next walk step is built from
        // exactly these fields. What is stored here therefore decides where the walk continues.
        PvcNextHopRow r{};
        r.pvc = pvcOfIndex();
        r.enabled = static_cast<int32_t>(number(0));
        CopyText(r.nextHop, list[1].value);
        store(r);
        return;
    }
    case RowKind::PvcText: {
        PvcProfileRow r{};
        r.pvc = pvcOfIndex();
        CopyText(r.ipTrafficProfile, list[0].value);
        store(r);
        return;
    }
    case RowKind::ServiceMap: {
        McastServiceProfileRecord r{};
        std::string n;
        // Turns the index back into the profile name, which the next step needs to continue the
        // walk. It stops at 32 characters or at a sub-id that is no byte.
        for (size_t k = at; k < name.size() && n.size() < kNameMax && name[k] <= 255; ++k)
            n += static_cast<char>(name[k]);
        PutFieldText(r.name, n);
        const Value& v = list[0].value;
        // A map shorter than the field leaves the remaining bits 0, so those ids count as unused.
        // Bytes beyond the field are dropped.
        if ((IsText(v) || v.type == kTypeBitString) && !v.bytes.empty())
            std::memcpy(r.channelBits, v.bytes.data(), std::min(v.bytes.size(), kChannelMapBytes));
        store(r);
        return;
    }
    case RowKind::PortPvc: {
        PortChannelRow r{};
        // Bindings 0, 1 and 2 are columns 1, 2 and 5, following the order of kCols125.
        r.pvc = PvcKey{index(0), static_cast<uint8_t>(number(0)), 0, static_cast<uint16_t>(number(1))};
        CopyText(r.serviceProfile, list[2].value);
        store(r);
        return;
    }
    case RowKind::PortPolicing: {
        PortPolicingRow r{};
        r.portIndex = index(0);
        CopyText(r.policingProfile, list[0].value);
        store(r);
        return;
    }
    case RowKind::PortText: {
        PortProfileRow r{};
        r.portIndex = index(0);
        CopyText(r.profile, list[0].value);
        store(r);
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
        // The accepted lengths span 32 values: with 32 character slots in the template, these are
        // names of 1 to 32 characters.
        if (n.size() < t.length - 31u || n.size() > t.length)
            return false;
        return std::equal(t.ids.begin(), t.ids.begin() + t.columnPos, n.begin()) && n[t.columnPos] == d.walkCols[0];
    }
    const SubIds& first = list[0].name;
    if (first.size() != t.length)
        return false;
    // Rebuilds the expected name of each column from the first binding's index and compares it
    // whole. After the last row GetNext answers with the next column or another table, which fails
    // here and so ends the walk.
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

// Checks the pointers before anything reads through them, and looks up the NE, whose id and model
// the messages and port names need. Both step functions rely on it having filled `ne`.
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
    // The outputs are set before the request is fully accepted, so a refused request may still
    // have changed the list and the PDU type.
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
    // This has to come before the test for negative states, because kMultiStepDestroy is itself
    // negative. The destroy step builds from the key alone and does not look at the records of the
    // reply.
    if (state == kMultiStepDestroy) {
        *pduType = kPduSet;
        return BuildDestroy(*d, key, list);
    }
    if (state < 0)
        return kNetDrvUnsupported;
    // Later walk steps need the row of the previous answer, and it has to be large enough for the
    // struct that InUseText and WalkIndexOf copy out of it.
    if (reply->recordCount < 1 || reply->recordSize < d->rowSize)
        return kNetDrvUnsupported;
    // Picks the last row held. With `more` set it lies one behind the counted ones: a count of 3
    // gives slot 3, otherwise slot 2.
    const uint32_t slot = reply->more == 1 ? reply->recordCount : reply->recordCount - 1;
    const uint8_t* row = Records(reply) + static_cast<size_t>(slot) * reply->recordSize;
    // Each row is tested before the walk goes past it, so the last row is also checked before an
    // end of walk can lead to the destroy. The text is an own string and stays valid when the
    // error message overwrites the row.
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
    // An empty answer is an error here. Without this test it would fail IsWalkRow, count as the
    // end of the walk and lead to the destroy request.
    if (!state || list.empty() || !CommonChecks(env, request, reply, &ne))
        return kNetDrvParseFailed;
    const Deletion* d = Find(request->tableCode);
    if (!d)
        return kNetDrvParseFailed;
    uint8_t* records = Records(reply);
    // The row and the final record are written to the same area, so the larger of the two must fit
    // before anything is written.
    if (env.capacity < std::max(d->rowSize, d->finalSize))
        return kNetDrvParseFailed;

    // Only an answer to the destroy request is read as one; a walk step that
    // happens to land on the destroyed table is the end of the walk.
    if (*state == kMultiStepDestroy && IsDestroyAnswer(*d, list)) {
        InitMsg(reply, 4, request->tableCode, d->finalSize, records, ne.neId);
        std::memset(records, 0, d->finalSize);
        // The key in the final record is read back from the name in the answer, not copied from
        // the request.
        const SubIds& n = list[0].name;
        const size_t at = d->destroy->columnPos + 1u;
        if (d->numericKey) {
            const uint16_t id = static_cast<uint16_t>(n.back());
            std::memcpy(records + d->key.off, &id, sizeof id);
        } else {
            std::string name;
            for (size_t k = at; k < n.size() && n[k] <= 255 && name.size() < kNameMax; ++k)
                name += static_cast<char>(n[k]);
            PutFieldText(reinterpret_cast<char*>(records + d->key.off), d->key.size, name);
            // Marks the record itself as destroyed, for the one table, the next hops, whose record
            // has a state field.
            if (d->deleted.size) {
                const uint32_t destroyed = 6;
                std::memcpy(records + d->deleted.off, &destroyed, sizeof destroyed);
            }
        }
        AddRecord(reply);
        return 0;
    }
    // The destroy request is answered with its own binding or not at all.
    if (*state == kMultiStepDestroy)
        return kNetDrvParseFailed;
    if (IsWalkRow(*d, list)) {
        // The previous row is overwritten, so the reply holds one row however long the walk gets.
        // FillRow reads from the bindings alone and does not need the old row.
        InitMsg(reply, 2, request->tableCode, d->rowSize, records, ne.neId);
        std::memset(records, 0, d->rowSize);
        FillRow(*d, list, records);
        AddRecord(reply);
        ++*state;
        return 0;
    }
    // The message is left without a record to report the end of the walk. The next build step then
    // sends the destroy request.
    InitMsg(reply, 2, request->tableCode, d->finalSize, records, ne.neId);
    *state = kMultiStepDestroy;
    return 0;
}

// Installs both steps as callbacks on the send step. The address, port, capacity and host pointer
// are copied now, so set them in `env` before this call: later changes do not reach the callbacks.
// The host must outlive them.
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
