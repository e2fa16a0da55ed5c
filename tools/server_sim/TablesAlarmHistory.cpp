// The alarm and event history of the simulator: a few thousand records over
// the sample NEs (and a few of an NE no client knows), answered by the
// criteria of the query with the number of matching records and the page
// asked for. A record still without a clear time is an active alarm.
//
// Per NE, record k of its n records is, by k % 5: an ADSL port's LOS
// (major), a port's SNRLOW (warning), the line card's CARDFAIL (critical),
// the NE's SWDLFAIL (minor), a port's LOF (major); records come 10 minutes
// apart from the history's start, the last ten of each NE are still active,
// and every seventh one (k % 7 == 3) was acknowledged two minutes after it
// occurred. The sizes make the pages worth testing: NE 1 holds 6000
// records, NE 2 twelve, NE 3 250 and the unknown NE 5.
//
// A query for the active alarms alone is answered from the current alarms
// (those the alarm summary and each NE's alarm records count), as a server
// answers it: one record per alarmed entity, numbered by its place in the
// current-alarm table. The summary and the lists it opens thus count the
// same alarms.

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "comm/EmsCatalogue.h"
#include "comm/EmsText.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {
namespace {

using namespace comm;

constexpr uint16_t kCidHistory = 40;
constexpr uint16_t kCidAlarm = 25;  // the current alarms
constexpr uint32_t kHistoryUnit = 186;

// Local 2026-11-01 00:00:00 is near enough: only the spacing matters.
constexpr uint32_t kHistoryStart = 1793491200;
constexpr uint32_t kSpacing = 600;
constexpr uint32_t kClearAfter = 300;
constexpr uint32_t kAckAfter = 120;
constexpr uint32_t kActivePerNe = 10;

struct HistoryNe {
    uint32_t id;
    uint32_t model;
    uint32_t count;
    const char* name;     // for an NE the data file does not hold
};
constexpr HistoryNe kHistoryNes[] = {
    {1, 2, 6000, nullptr},
    {2, 4, 12, nullptr},
    {3, 2, 250, nullptr},
    {99, 2, 5, "CO-Z-DSLAM-9"},
};

struct Kind {
    uint32_t entityBase;  // ports step through 1..48 from here
    bool port;
    uint32_t type;        // 0: the NE's model
    uint32_t bits;
    uint32_t severity;
    uint32_t category;
};
constexpr Kind kKinds[] = {
    {10101, true, 64, 1u << 1, 2, 2},    // LOS
    {10101, true, 64, 1u << 6, 4, 2},    // SNRLOW
    {10100, false, 1148, 1u << 2, 1, 1}, // CARDFAIL
    {1, false, 0, 1u << 3, 3, 3},        // SWDLFAIL
    {10101, true, 64, 1u << 2, 2, 2},    // LOF
};
constexpr uint32_t kPorts = 48;

struct HistoryRecord {
    uint32_t number = 0;
    uint32_t ne = 0;
    uint32_t entity = 0;
    uint32_t bits = 0;
    uint32_t severity = 0;
    uint32_t type = 0;
    uint32_t occur = 0;
    uint32_t receive = 0;
    uint32_t clear = 0;
    bool acknowledged = false;
    uint32_t category = 0;
};

HistoryRecord MakeRecord(const HistoryNe& ne, uint32_t k, uint32_t number)
{
    const Kind& kind = kKinds[k % std::size(kKinds)];
    HistoryRecord r;
    r.number = number;
    r.ne = ne.id;
    r.entity = kind.port ? kind.entityBase + (k / 5) % kPorts : kind.entityBase;
    r.bits = kind.bits;
    r.severity = kind.severity;
    r.type = kind.type != 0 ? kind.type : ne.model;
    r.occur = kHistoryStart + k * kSpacing + ne.id;
    r.receive = r.occur + 1;
    r.clear = k + kActivePerNe < ne.count ? r.occur + kClearAfter : 0;
    r.acknowledged = k % 7 == 3;
    r.category = kind.category;
    return r;
}

// The query's criteria, read from its text record.
struct Criteria {
    uint32_t location = 0;
    uint32_t firstEntity = 0;
    uint32_t lastEntity = 0;
    uint32_t severity = 0;
    uint32_t from = 0;
    uint32_t to = 0;
    uint32_t firstRecord = 1;
    uint32_t count = 0;
    uint32_t model = 0;
    uint32_t mask = 0;
    bool onlyAcknowledged = false;
    bool active = false;
};

uint32_t Number(const uint8_t* r, std::size_t size, std::size_t off, std::size_t width)
{
    return uint32_t(std::strtoul(GetText(r, size, off, width).c_str(), nullptr, 10));
}

// A time field of a query, 0 when left blank.
uint32_t TimeAt(const uint8_t* r, std::size_t size, std::size_t off)
{
    const std::string t = GetText(r, size, off, 20);
    return t.empty() ? 0 : ParseWireTime(t);
}

Criteria ReadCriteria(const CEmsPdu& rq)
{
    Criteria c;
    const uint8_t* r = rq.GetRecord(0);
    const std::size_t n = rq.RecordSize();
    if (r == nullptr)
        return c;
    c.location = Number(r, n, 0, 8);
    c.firstEntity = Number(r, n, 12, 8);
    c.lastEntity = Number(r, n, 20, 8);
    c.severity = Number(r, n, 28, 3);
    c.from = TimeAt(r, n, 31);
    c.to = TimeAt(r, n, 51);
    c.firstRecord = std::max<uint32_t>(1, Number(r, n, 71, 8));
    c.count = Number(r, n, 79, 8);
    c.model = Number(r, n, 87, 8);
    c.mask = Number(r, n, 95, 12);
    c.onlyAcknowledged = GetText(r, n, 107, 2) == "Y";
    c.active = GetText(r, n, 109, 2) == "Y";
    return c;
}

bool Matches(const Criteria& c, const HistoryRecord& r)
{
    if (c.lastEntity != 0 && (r.entity < c.firstEntity || r.entity > c.lastEntity))
        return false;
    if (c.severity != 0 && r.severity != c.severity)
        return false;
    if ((c.from != 0 && r.occur < c.from) || (c.to != 0 && r.occur > c.to))
        return false;
    if ((c.model != 0 && r.type != c.model) || (c.mask != 0 && (r.bits & c.mask) == 0))
        return false;
    if (c.onlyAcknowledged && !r.acknowledged)
        return false;
    return !(c.active && r.clear != 0);
}

// The user and time of an acknowledgement made since, kept with the NE's
// current alarm of the entity.
struct LaterAck {
    std::string user;
    std::string time;
};

LaterAck AckOfAlarm(SimNetwork& net, uint32_t ne, uint32_t entity)
{
    const SimStoreSpec* spec = FindSimStore(kCidAlarm);
    if (spec == nullptr)
        return {};
    for (const SimTextTable::Row& row : StoreTable(net, *spec).rows) {
        const uint8_t* t = row.record.data();
        const std::size_t n = row.record.size();
        if (row.neId == ne && Number(t, n, 0, 8) == entity)
            return {GetText(t, n, 79, 11), GetText(t, n, 90, 20)};
    }
    return {};
}

TextRecord Text(const HistoryRecord& r, const std::string& location, const std::string& ne, const LaterAck& later)
{
    TextRecord t(kHistoryUnit, 0);
    char bits[16];
    std::snprintf(bits, sizeof bits, "%x", r.bits);
    PutText(t, 0, 12, std::to_string(r.number));
    PutText(t, 12, 8, std::to_string(r.entity));
    PutText(t, 20, 12, bits);
    PutText(t, 32, 3, std::to_string(r.severity));
    PutText(t, 35, 8, std::to_string(r.type));
    PutText(t, 43, 8, std::to_string(r.type));
    PutText(t, 51, 20, FormatWireTime(r.occur));
    PutText(t, 71, 20, FormatWireTime(r.receive));
    if (r.clear == 0 && !later.user.empty()) {
        PutText(t, 91, 11, later.user);
        PutText(t, 102, 20, later.time);
    } else if (r.acknowledged) {
        PutText(t, 91, 11, "operator");
        PutText(t, 102, 20, FormatWireTime(r.occur + kAckAfter));
    }
    PutText(t, 122, 2, std::to_string(r.category));
    if (r.clear != 0)
        PutText(t, 124, 20, FormatWireTime(r.clear));
    PutText(t, 144, 21, location);
    PutText(t, 165, 21, ne);
    return t;
}

// The names a record carries for its NE: the NE's and its location's, or
// the history's own name of an NE the data file does not hold.
struct NeNames {
    uint32_t location = 0;
    std::string ne;
    std::string locationName;
};

NeNames NamesOf(SimNetwork& net, uint32_t ne)
{
    NeNames names;
    const SimItem* item = net.Find("ne", "id", std::to_string(ne));
    if (item != nullptr) {
        names.location = uint32_t(item->GetUint("location"));
        names.ne = item->Get("name");
    } else {
        for (const HistoryNe& hne : kHistoryNes)
            if (hne.id == ne && hne.name != nullptr)
                names.ne = hne.name;
    }
    const SimItem* loc = net.Find("location", "id", std::to_string(names.location));
    names.locationName = loc != nullptr ? loc->Get("name") : "";
    return names;
}

bool NeWanted(SimNetwork& net, const Criteria& c, uint32_t wantedNe, uint32_t ne, uint32_t location)
{
    return (wantedNe == 0 || wantedNe == ne) && (c.location == 0 || net.InLocation(location, c.location));
}

// The current alarms matching the query: each alarmed entity's row of the
// current-alarm table, with its acknowledgement.
void QueryActive(SimContext& ctx, const Criteria& c)
{
    const uint32_t wantedNe = ctx.Request().NeId();
    SimNetwork& net = ctx.Network();
    uint32_t total = 0;
    uint32_t number = 0;
    std::vector<TextRecord> page;
    for (const SimTextTable::Row& row : StoreTable(net, *FindSimStore(kCidAlarm)).rows) {
        ++number;
        const uint8_t* a = row.record.data();
        const std::size_t n = row.record.size();
        HistoryRecord r;
        r.number = number;
        r.ne = row.neId;
        r.entity = Number(a, n, 0, 8);
        r.bits = uint32_t(std::strtoul(GetText(a, n, 8, 12).c_str(), nullptr, 16));
        r.severity = Number(a, n, 20, 3);
        r.type = Number(a, n, 23, 8);
        r.occur = TimeAt(a, n, 39);
        r.receive = TimeAt(a, n, 59);
        r.category = Number(a, n, 110, 2);
        const LaterAck ack{GetText(a, n, 79, 11), GetText(a, n, 90, 20)};
        r.acknowledged = !ack.user.empty();
        const NeNames names = NamesOf(net, row.neId);
        if (r.bits == 0 || !NeWanted(net, c, wantedNe, row.neId, names.location) || !Matches(c, r))
            continue;
        ++total;
        if (total >= c.firstRecord && page.size() < c.count) {
            TextRecord t = Text(r, names.locationName, names.ne, ack);
            // The online type is the entity's own, not its planned one.
            PutText(t, 43, 8, GetText(a, n, 31, 8));
            page.push_back(std::move(t));
        }
    }
    ctx.ReplyPage(kFidQueryReply, page, kHistoryUnit, total, wantedNe);
}

void QueryHistory(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    const Criteria c = ReadCriteria(rq);
    if (c.active) {
        QueryActive(ctx, c);
        return;
    }
    SimNetwork& net = ctx.Network();
    const uint32_t wantedNe = rq.NeId();
    uint32_t total = 0;
    uint32_t number = 0;
    std::vector<TextRecord> page;
    for (const HistoryNe& hne : kHistoryNes) {
        const NeNames names = NamesOf(net, hne.id);
        const bool neWanted = NeWanted(net, c, wantedNe, hne.id, names.location);
        for (uint32_t k = 0; k < hne.count; ++k) {
            const HistoryRecord r = MakeRecord(hne, k, ++number);
            if (!neWanted || !Matches(c, r))
                continue;
            ++total;
            if (total >= c.firstRecord && page.size() < c.count)
                page.push_back(Text(r, names.locationName, names.ne, AckOfAlarm(net, hne.id, r.entity)));
        }
    }
    ctx.ReplyPage(kFidQueryReply, page, kHistoryUnit, total, wantedNe);
}

// History alarm statistics: the NE's history records within the entity
// range, the time window and the severity asked for, counted per entity and
// severity, in entity order (an entity with records of two severities comes
// in two records).
constexpr uint16_t kCidStatistics = 58;
constexpr uint32_t kStatisticsUnit = 23;

void QueryStatistics(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    const uint8_t* q = rq.GetRecord(0);
    const std::size_t n = rq.RecordSize();
    Criteria c;
    if (q != nullptr) {
        c.firstEntity = Number(q, n, 0, 8);
        c.lastEntity = Number(q, n, 8, 8);
        c.from = TimeAt(q, n, 16);
        c.to = TimeAt(q, n, 36);
        c.severity = Number(q, n, 56, 3);
    }
    const uint32_t wantedNe = rq.NeId();
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> counts;
    uint32_t number = 0;
    for (const HistoryNe& hne : kHistoryNes)
        for (uint32_t k = 0; k < hne.count; ++k) {
            const HistoryRecord r = MakeRecord(hne, k, ++number);
            if (hne.id == wantedNe && Matches(c, r))
                ++counts[{r.entity, r.severity}];
        }
    std::vector<TextRecord> rows;
    for (const auto& [key, count] : counts) {
        TextRecord t(kStatisticsUnit, 0);
        PutText(t, 0, 8, std::to_string(key.first));
        PutText(t, 8, 3, std::to_string(key.second));
        PutText(t, 11, 12, std::to_string(count));
        rows.push_back(std::move(t));
    }
    ctx.Reply(kFidQueryReply, rows, kStatisticsUnit, wantedNe);
}

constexpr SimTableHandler kHandlers[] = {
    {kCidHistory, kFidQuery, QueryHistory},
    {kCidStatistics, kFidQuery, QueryStatistics},
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
