// Locations, NEs, NE states and auto-discovery of the simulator. Locations
// and NEs are the data file's items, so every client sees the same network.
#include <algorithm>
#include <cstdio>
#include <string>

#include "comm/EmsCatalogue.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {
namespace {

using namespace comm;

// Answers the requests for locations, NEs and NE states from the network's item list, turning
// items into fixed-width text records and back. ServeItems does this for locations and NEs alike,
// guided by a slot table through ToRecord and FromRecord, and ServeNes then passes the changed
// records on to the other clients. NeShortList and NeStates only read, and lay out their own
// records. The handlers share one list of items, so a pointer to an item must not be kept across
// an insertion or removal.
constexpr uint32_t kLocationUnit = 224;
// A record's size is where its last slot ends: 155 + 38 = 193 for an NE, 163 + 61 = 224 for a
// location. A slot added at the end has to raise the size too.
constexpr uint32_t kNeUnit = 193;
constexpr uint32_t kNeShortUnit = 93;
constexpr uint32_t kNeStateUnit = 45;

// Locations: item fields by text slot.
struct ItemSlot {
    const char* field;
    SimSlot slot;
};
// The id has to stay at offset 0 with width 6, here and in kNeSlots, because ServeItems reads it
// from there without consulting the table.
constexpr ItemSlot kLocationSlots[] = {
    {"id", {0, 6}},          {"parent", {6, 6}},      {"map", {12, 6}},     {"name", {18, 21}},
    {"contact", {39, 21}},   {"phone", {60, 21}},     {"mobile", {81, 21}}, {"email", {102, 61}},
    {"description", {163, 61}},
};
// The slots follow each other without gaps, each offset being the previous offset plus its width:
// the model at 33 is 8 wide, so the ip starts at 41. Widening one moves all that come after it.
constexpr ItemSlot kNeSlots[] = {
    {"id", {0, 6}},          {"location", {6, 6}},    {"name", {12, 21}},    {"model", {33, 8}},
    {"ip", {41, 16}},        {"ip2", {57, 16}},       {"ip3", {73, 16}},     {"port", {89, 6}},
    {"community", {95, 21}}, {"version", {116, 2}},   {"x", {118, 10}},      {"y", {128, 10}},
    {"ftpuser", {138, 17}},  {"ftppassword", {155, 38}},
};

template <std::size_t N>
TextRecord ToRecord(const SimItem& item, uint32_t unit, const ItemSlot (&slots)[N])
{
    TextRecord r(unit, 0);
    for (const ItemSlot& s : slots)
        PutText(r, s.slot.off, s.slot.width, item.Get(s.field));
    return r;
}

// Overwrites every field the slot table names, so a blank slot clears the stored text and a change
// must carry the whole record. Fields outside the table, such as an NE's "firmware", keep their
// value.
template <std::size_t N>
void FromRecord(SimItem& item, const uint8_t* r, std::size_t size, const ItemSlot (&slots)[N])
{
    for (const ItemSlot& s : slots)
        item.fields[s.field] = GetText(r, size, s.slot.off, s.slot.width);
}

// One above the highest id of the kind, or 1 when there is none. With ids 3 and 7 the next is 8;
// gaps are not filled, but once 7 is deleted the next is 4.
unsigned long NextId(SimNetwork& net, const std::string& kind)
{
    unsigned long max = 0;
    for (SimItem* i : net.Items(kind))
        max = std::max(max, i->GetUint("id"));
    return max + 1;
}

// Serves a table kept as data-file items: query, create, modify, delete.
// The records of a change are echoed to the requester; the caller may pass
// them on to the other clients.
template <std::size_t N>
std::vector<TextRecord> ServeItems(SimContext& ctx, const std::string& kind, uint32_t unit,
                                   const ItemSlot (&slots)[N])
{
    const CEmsPdu& rq = ctx.Request();
    SimNetwork& net = ctx.Network();
    const uint16_t fid = uint16_t(rq.Fid());
    if (fid == kFidQuery) {
        std::vector<TextRecord> rows;
        // The NE number of the request narrows the NE list alone, with 0 asking for all of them;
        // locations are always listed in full.
        for (SimItem* i : net.Items(kind))
            if (kind != "ne" || rq.NeId() == 0 || i->GetUint("id") == rq.NeId())
                rows.push_back(ToRecord(*i, unit, slots));
        ctx.Reply(kFidQueryReply, rows, unit, rq.NeId());
        // The empty result tells ServeNes that nothing changed, so a query is not announced.
        return {};
    }
    std::vector<TextRecord> echo;
    for (uint32_t k = 0; k < rq.RecordCount(); ++k) {
        const uint8_t* in = rq.GetRecord(k);
        const std::size_t size = rq.RecordSize();
        std::string id = GetText(in, size, 0, 6);
        // A blank id or "0" asks for a new item. An id that is not found also leads to a new item
        // below, even on a modify, and that one keeps the id it was sent with.
        SimItem* item = id.empty() || id == "0" ? nullptr : net.Find(kind, "id", id);
        if (fid == kFidDelete) {
            if (item != nullptr) {
                // The echo has to be taken before the removal, which invalidates the item pointer.
                // It carries the full stored record, even if the request filled in little more
                // than the id.
                echo.push_back(ToRecord(*item, unit, slots));
                std::erase_if(net.items, [&](const SimItem& i) { return i.kind == kind && i.Get("id") == id; });
            } else {
                echo.emplace_back(in, in + size);
            }
            continue;
        }
        if (item == nullptr) {
            SimItem fresh;
            fresh.kind = kind;
            net.items.push_back(std::move(fresh));
            // The pointer is taken after the insertion, since adding an item can move the others.
            // For the same reason each record of the request looks its item up afresh.
            item = &net.items.back();
        }
        FromRecord(*item, in, size, slots);
        // The number is assigned after FromRecord, which would otherwise overwrite it with the
        // blank or "0" from the request, and before the echo, which is how the requester learns
        // it.
        if (id.empty() || id == "0")
            item->fields["id"] = std::to_string(NextId(net, kind));
        echo.push_back(ToRecord(*item, unit, slots));
    }
    ctx.Reply(fid, echo, unit, 0);
    return echo;
}

// The changed records are dropped here, so unlike an NE change this one is not passed on to the
// other clients.
void ServeLocations(SimContext& ctx)
{
    (void)ServeItems(ctx, "location", kLocationUnit, kLocationSlots);
}

// An NE added, changed or deleted reaches every other client as the server
// announces it, so their trees follow.
void ServeNes(SimContext& ctx)
{
    const std::vector<TextRecord> changed = ServeItems(ctx, "ne", kNeUnit, kNeSlots);
    if (!changed.empty())
        ctx.NotifyOthers(uint16_t(ctx.Request().Cid()), uint16_t(ctx.Request().Fid()), 0, changed, kNeUnit);
}

// Matches kNeSlots up to the ip2 slot, then puts x and y at 73 and 83 instead of 118 and 128, so
// that table cannot be reused here. The community and the FTP login are left out.
void NeShortList(SimContext& ctx)
{
    std::vector<TextRecord> rows;
    for (SimItem* i : ctx.Network().Items("ne")) {
        TextRecord r(kNeShortUnit, 0);
        PutText(r, 0, 6, i->Get("id"));
        PutText(r, 6, 6, i->Get("location"));
        PutText(r, 12, 21, i->Get("name"));
        PutText(r, 33, 8, i->Get("model"));
        PutText(r, 41, 16, i->Get("ip"));
        PutText(r, 57, 16, i->Get("ip2"));
        PutText(r, 73, 10, i->Get("x"));
        PutText(r, 83, 10, i->Get("y"));
        rows.push_back(std::move(r));
    }
    ctx.Reply(kFidLogonQuery, rows, kNeShortUnit, 0);
}

// NE states: every NE of the network, with the alarm state of its NE entity
// from the alarm table when it has one.
void NeStates(SimContext& ctx)
{
    std::vector<TextRecord> rows;
    const SimStoreSpec* alarms = FindSimStore(25);
    // The alarm table first: its first use adds an item to the network, which
    // would move the NE items the loop below points into.
    const SimTextTable* alarmTable = alarms != nullptr ? &StoreTable(ctx.Network(), *alarms) : nullptr;
    for (SimItem* i : ctx.Network().Items("ne")) {
        TextRecord r(kNeStateUnit, 0);
        const std::string model = i->Get("model", "2");
        PutText(r, 0, 6, i->Get("id"));
        // The "0" texts stand for an NE without an alarm of its own and are overwritten below if
        // the alarm table has one.
        PutText(r, 14, 12, "0");
        PutText(r, 26, 3, "0");
        PutText(r, 29, 8, model);
        PutText(r, 37, 8, model);
        if (alarmTable != nullptr) {
            for (const SimTextTable::Row& a : alarmTable->rows) {
                // Entity 1 is the NE itself, so an alarm on a port such as 10101 does not show in
                // the NE's state. Should several rows match, the last one counts.
                if (a.neId == i->GetUint("id") && GetText(a.record.data(), a.record.size(), 0, 8) == "1") {
                    PutText(r, 14, 12, GetText(a.record.data(), a.record.size(), 8, 12));
                    PutText(r, 26, 3, GetText(a.record.data(), a.record.size(), 20, 3));
                }
            }
        }
        rows.push_back(std::move(r));
    }
    ctx.Reply(kFidLogon, rows, kNeStateUnit, 0);
}

constexpr SimSeedRow kCriteria[] = {{0, "0=127.0.0.20|16=127.0.0.29|32=2|42=public"}};
constexpr SimSeedRow kDiscovered[] = {{0, "0=127.0.0.21|16=2|24=DSLAM, model 2, firmware 2.1"}};

// Table 86 is keyed by both ends of the address range, so two ranges may share a first address.
// Table 93 is keyed by the one address.
constexpr SimStoreSpec kStores[] = {
    {86, 63, false, {{0, 16}, {16, 16}}, {}, {}, false, kCriteria, 1},
    {93, 280, false, {{0, 16}}, {}, {}, false, kDiscovered, 1},
};
const SimStoreRegistrar kStoreRegistrar(kStores);

constexpr SimTableHandler kHandlers[] = {
    {22, kFidQuery, ServeLocations},       {22, kFidModify, ServeLocations},
    {22, kFidCreate, ServeLocations},      {22, kFidDelete, ServeLocations},
    {21, kFidQuery, ServeNes},             {21, kFidModify, ServeNes},
    {21, kFidCreate, ServeNes},            {21, kFidDelete, ServeNes},
    {21, kFidLogonQuery, NeShortList},     {28, kFidLogon, NeStates},
    {86, kFidQuery, ServeRegisteredStore}, {86, kFidCreate, ServeRegisteredStore},
    {86, kFidDelete, ServeRegisteredStore}, {93, kFidQuery, ServeRegisteredStore},
    {93, kFidDelete, ServeRegisteredStore},
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
