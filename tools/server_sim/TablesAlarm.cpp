// Alarms and events of the simulator: current alarms with their
// notifications, acknowledgements, definitions, digital inputs
// and hardware monitoring (the history and its statistics have a file of
// their own).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include "comm/EmsCatalogue.h"
#include "comm/EmsText.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {
namespace {

using namespace comm;

constexpr uint32_t kAlarmUnit = kSimAlarmUnit;
constexpr uint32_t kAckUnit = 100;

// The state of every entity the server knows, alarmed or not: its planned
// and online types (+23, +31) are what put each NE's shelf and cards in
// place when the NE is selected.
constexpr SimSeedRow kAlarms[] = {
    {1, "0=1|8=0|20=0|23=2|31=2"},
    {1, "0=10101|8=00000002|20=2|23=64|31=64|39=2026-12-14 10:00:00|59=2026-12-14 10:00:01|110=2"},
    {2, "0=1|8=00000008|20=3|23=4|31=4|39=2026-12-14 09:00:00|59=2026-12-14 09:00:01|110=1"},
    {1, "0=10000|8=0|20=0|23=20|31=20"},
    {1, "0=10100|8=0|20=0|23=1148|31=1148"},
    {1, "0=10500|8=0|20=0|23=2102|31=2102"},
    {2, "0=10000|8=0|20=0|23=40|31=40"},
    {2, "0=10100|8=0|20=0|23=1148|31=1148"},
    {2, "0=10200|8=0|20=0|23=1624|31=1624"},
    {2, "0=12100|8=0|20=0|23=2104|31=2104"},
    {2, "0=12200|8=0|20=0|23=2104|31=2104"},
    {3, "0=1|8=0|20=0|23=2|31=2"},
    {3, "0=10000|8=0|20=0|23=20|31=20"},
    {3, "0=10200|8=0|20=0|23=1124|31=1124"},
    {3, "0=10500|8=0|20=0|23=2102|31=2102"},
    // CO-B-DSLAM-1's alarm card (ALM-IO) in slot 3.
    {3, "0=10300|8=0|20=0|23=3010|31=3010"},
};
constexpr SimSeedRow kDefinitions[] = {{1, "0=2|3=64|11=1|14=2|17=2|19=00000000"}};
constexpr SimSeedRow kTemplateDefinitions[] = {{0, "0=2|3=64|11=1|14=2|17=2|19=00000000"}};
// The inputs of CO-B-DSLAM-1's alarm card, by their ports' entity indexes.
constexpr SimSeedRow kInputs[] = {{3, "0=10301|8=door|264=1"}, {3, "0=10302|8=flood|264=2"},
                                  {3, "0=10303|8=smoke|264=2"}, {3, "0=10304|8=spare|264=1"}};
// Sensors of the controllers and line cards: entity, type (1 fan, 2 voltage,
// 3 temperature), number, name, value, low and high threshold.
constexpr SimSeedRow kHardware[] = {
    {1, "0=10500|8=3|16=1|24=CPU temperature|280=47|292=0|304=75"},
    {1, "0=10500|8=2|16=1|24=3.3 V supply|280=3310|292=3000|304=3600"},
    {1, "0=10100|8=1|16=1|24=fan 1|280=2500|292=2000|304=2000"},
    {3, "0=10500|8=3|16=1|24=CPU temperature|280=72|292=0|304=75"},
    {3, "0=10200|8=1|16=1|24=fan 1|280=2050|292=2000|304=2000"}};

constexpr SimSlot kDefinitionKey[] = {{0, 3}, {3, 8}, {11, 3}};

constexpr SimStoreSpec kStores[] = {
    {25, kAlarmUnit, true, {{0, 8}}, {}, {}, false, kAlarms, std::size(kAlarms)},
    {3, 31, true, {kDefinitionKey[0], kDefinitionKey[1], kDefinitionKey[2]}, {}, {}, false, kDefinitions, 1},
    {13, 31, false, {kDefinitionKey[0], kDefinitionKey[1], kDefinitionKey[2]}, {}, {}, false, kTemplateDefinitions, 1},
    {87, 266, true, {{0, 8}}, {}, {}, false, kInputs, std::size(kInputs)},
    {114, 316, true, {}, {}, {}, false, kHardware, std::size(kHardware)},
};
const SimStoreRegistrar kStoreRegistrar(kStores);

} // namespace

TextRecord ActiveAlarmSummary(SimNetwork& net)
{
    uint32_t counts[3] = {};
    for (const SimTextTable::Row& a : StoreTable(net, *FindSimStore(25)).rows) {
        const unsigned long activeBits = std::strtoul(GetText(a.record.data(), a.record.size(), 8, 12).c_str(), nullptr, 16);
        const long level = std::strtol(GetText(a.record.data(), a.record.size(), 20, 3).c_str(), nullptr, 10);
        if (activeBits != 0 && level >= 1 && level <= 3)
            ++counts[level - 1];
    }
    TextRecord summary(27, 0);
    for (int i = 0; i < 3; ++i)
        PutText(summary, std::size_t(9 * i), 9, std::to_string(counts[i]));
    return summary;
}

std::vector<std::pair<uint32_t, std::vector<TextRecord>>> HeldAlarmsByNe(SimNetwork& net)
{
    const SimTextTable& table = StoreTable(net, *FindSimStore(25));
    std::vector<uint32_t> alarmed;
    for (const SimTextTable::Row& a : table.rows) {
        const unsigned long bits = std::strtoul(GetText(a.record.data(), a.record.size(), 8, 12).c_str(), nullptr, 16);
        if (bits != 0 && std::find(alarmed.begin(), alarmed.end(), a.neId) == alarmed.end())
            alarmed.push_back(a.neId);
    }
    std::vector<std::pair<uint32_t, std::vector<TextRecord>>> out;
    for (uint32_t ne : alarmed) {
        out.emplace_back(ne, std::vector<TextRecord>{});
        for (const SimTextTable::Row& a : table.rows)
            if (a.neId == ne)
                out.back().second.push_back(a.record);
    }
    return out;
}

std::string FittedEntityType(SimNetwork& net, uint32_t ne, uint32_t entity)
{
    const auto typeOf = [&](uint32_t index) -> unsigned long {
        for (const SimTextTable::Row& a : StoreTable(net, *FindSimStore(25)).rows)
            if (a.neId == ne && GetText(a.record.data(), a.record.size(), 0, 8) == std::to_string(index))
                return std::strtoul(GetText(a.record.data(), a.record.size(), 23, 8).c_str(), nullptr, 10);
        return 0;
    };
    if (const unsigned long own = typeOf(entity); own != 0)
        return std::to_string(own);
    const uint32_t port = entity % 100;
    if (entity < 10100 || port == 0)
        return {};
    // The ports of the sample's cards (data/EntConf/README.txt).
    struct PortKind {
        unsigned long card;
        uint32_t ports;
        unsigned long type;
    };
    constexpr PortKind kPorts[] = {{1124, 24, 64}, {1148, 48, 64}, {1624, 24, 67}, {2102, 2, 65},
                                   {2104, 2, 65},  {3010, 4, 68},  {3010, 6, 69}};
    const unsigned long card = typeOf(entity - port);
    for (const PortKind& k : kPorts)
        if (k.card == card && port <= k.ports)
            return std::to_string(k.type);
    return {};
}

namespace {

std::vector<TextRecord> AlarmsOf(SimContext& ctx, uint32_t ne)
{
    std::vector<TextRecord> rows;
    for (const SimTextTable::Row& r : StoreTable(ctx.Network(), *FindSimStore(25)).rows)
        if (r.neId == ne)
            rows.push_back(r.record);
    return rows;
}

void QueryAlarms(SimContext& ctx)
{
    const uint32_t ne = ctx.Request().NeId();
    ctx.Reply(kFidQueryReply, AlarmsOf(ctx, ne), kAlarmUnit, ne);
}

// A synchronisation is answered at once, and the NE's alarms follow as a
// notification, as a live change would, and so does the summary.
void SyncAlarms(SimContext& ctx)
{
    const uint32_t ne = ctx.Request().NeId();
    ctx.ReplyEmpty(kFidSync, ne);
    ctx.Notify(25, kFidModify, ne, AlarmsOf(ctx, ne), kAlarmUnit);
    const TextRecord summary = ActiveAlarmSummary(ctx.Network());
    ctx.Notify(25, kFidSummary, 0, {summary}, uint32_t(summary.size()));
}

// The comment of an entity's latest acknowledgement (the alarm row has no
// room for it).
SimItem& AckComment(SimContext& ctx, uint32_t ne, const std::string& entity)
{
    for (SimItem* item : ctx.Network().Items("ack-comment"))
        if (item->GetUint("ne") == ne && item->Get("entity") == entity)
            return *item;
    SimItem item;
    item.kind = "ack-comment";
    item.fields["ne"] = std::to_string(ne);
    item.fields["entity"] = entity;
    ctx.Network().items.push_back(std::move(item));
    return ctx.Network().items.back();
}

// An acknowledgement marks the alarm of its entity with the user and time,
// and every client hears of it; a query answers who acknowledged when, with
// the comment.
void Acknowledge(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    const uint32_t ne = rq.NeId();
    SimTextTable& t = StoreTable(ctx.Network(), *FindSimStore(25));
    std::vector<TextRecord> echo;
    for (uint32_t i = 0; i < rq.RecordCount(); ++i) {
        const uint8_t* in = rq.GetRecord(i);
        const std::size_t size = rq.RecordSize();
        TextRecord ack(kAckUnit, 0);
        std::memcpy(ack.data(), in, size < ack.size() ? size : ack.size());
        const std::string entity = GetText(in, size, 0, 8);
        for (SimTextTable::Row& r : t.rows) {
            if (r.neId != ne || GetText(r.record.data(), r.record.size(), 0, 8) != entity)
                continue;
            if (rq.Fid() == kFidAck) {
                PutText(r.record, 79, 11, GetText(in, size, 8, 11));
                PutText(r.record, 90, 20, GetText(in, size, 80, 20));
            } else {
                PutText(ack, 8, 11, GetText(r.record.data(), r.record.size(), 79, 11));
                PutText(ack, 80, 20, GetText(r.record.data(), r.record.size(), 90, 20));
            }
        }
        if (rq.Fid() == kFidAck)
            AckComment(ctx, ne, entity).fields["text"] = GetText(in, size, 19, 61);
        else
            PutText(ack, 19, 61, AckComment(ctx, ne, entity).Get("text"));
        echo.push_back(std::move(ack));
    }
    ctx.Reply(uint16_t(rq.Fid()), echo, kAckUnit, ne);
    if (rq.Fid() == kFidAck)
        ctx.Notify(25, kFidAck, ne, echo, kAckUnit);
}

// A definition change (of one NE's or of the templates) reaches every other
// client as a notification, so that their alarm states follow the new
// severities; the client that asked learns it from the reply.
// The NE's current alarms take the new severity of their definition, as
// the server's own evaluation gives them, and every client hears of it (the
// one that asked too: its reply carries only the definitions). Only an
// entity whose one raised alarm is the changed one is evaluated again: the
// severities of the others come from the model files, which the simulator
// does not read.
void ReevaluateAlarms(SimContext& ctx, uint32_t ne, const std::vector<TextRecord>& definitions)
{
    std::vector<TextRecord> changed;
    for (SimTextTable::Row& a : StoreTable(ctx.Network(), *FindSimStore(25)).rows) {
        if (a.neId != ne)
            continue;
        const uint8_t* r = a.record.data();
        const std::size_t n = a.record.size();
        const unsigned long bits = std::strtoul(GetText(r, n, 8, 12).c_str(), nullptr, 16);
        const unsigned long type = std::strtoul(GetText(r, n, 23, 8).c_str(), nullptr, 10);
        for (const TextRecord& d : definitions) {
            const unsigned long model = std::strtoul(GetText(d.data(), d.size(), 3, 8).c_str(), nullptr, 10);
            const unsigned long number = std::strtoul(GetText(d.data(), d.size(), 11, 3).c_str(), nullptr, 10);
            if (model != type || number >= 32 || bits != (1ul << number))
                continue;
            PutText(a.record, 20, 3, GetText(d.data(), d.size(), 14, 3));
            changed.push_back(a.record);
        }
    }
    if (changed.empty())
        return;
    ctx.Notify(25, kFidModify, ne, changed, kAlarmUnit);
    const TextRecord summary = ActiveAlarmSummary(ctx.Network());
    ctx.Notify(25, kFidSummary, 0, {summary}, uint32_t(summary.size()));
}

void ModifyDefinitions(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    const SimStoreSpec& spec = *FindSimStore(uint16_t(rq.Cid()));
    ServeRegisteredStore(ctx);
    if (rq.RecordSize() == spec.unit && rq.RecordCount() != 0) {
        ctx.NotifyOthers(spec.cid, kFidModify, rq.NeId(), RequestRecords(rq), spec.unit);
        // The templates are no NE's: only an NE's own definitions change its alarms.
        if (rq.NeId() != 0)
            ReevaluateAlarms(ctx, rq.NeId(), RequestRecords(rq));
    }
}

constexpr SimTableHandler kHandlers[] = {
    {25, kFidQuery, QueryAlarms},           {25, kFidSync, SyncAlarms},
    {25, kFidAck, Acknowledge},             {25, kFidAckBy, Acknowledge},
    {3, kFidQuery, ServeRegisteredStore},   {3, kFidModify, ModifyDefinitions},
    {13, kFidQuery, ServeRegisteredStore},  {13, kFidModify, ModifyDefinitions},
    {87, kFidQuery, ServeRegisteredStore},  {87, kFidModify, ServeRegisteredStore},
    {114, kFidQuery, ServeRegisteredStore},
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace

} // namespace ovram::sim
