// Line tests of the simulated NEs' ports (loop diagnosis, class 91 with its
// results in 92; loop monitoring, 112 with 113), kept in the stores of
// TablesXdslPort.cpp. Every port has a test state: a port without a row
// answers idle. A start puts the port's test into running for a few status
// queries, after which it has succeeded and its result row is there (for a
// loop diagnosis, under the profile the test ran with); a stop cancels it.
// A test can be made to fail or be taken over meanwhile with store-set
// (state at the layout's state slot: 3 failed with the reason, 1 with
// another profile for someone else's test); such a row is left alone.
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "comm/EmsCatalogue.h"
#include "comm/EmsPdu.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {
namespace {

using namespace comm;

struct LineTestLayout {
    uint16_t cid;
    uint16_t resultCid;
    SimSlot port;
    SimSlot command;
    SimSlot state;
    SimSlot reason;
    SimSlot profile;       // width 0: the test has no profile
    SimSlot resultState;
    SimSlot resultProfile; // width 0: none
};
constexpr LineTestLayout kLayouts[] = {
    {91, 92, {0, 8}, {41, 2}, {43, 2}, {45, 2}, {8, 33}, {41, 2}, {8, 33}},
    {112, 113, {0, 8}, {8, 2}, {10, 2}, {12, 2}, {0, 0}, {8, 2}, {0, 0}},
};
// A started test reads as running this many times before it ends.
constexpr int kRunningQueries = 2;

const LineTestLayout* LayoutOf(uint16_t cid)
{
    for (const LineTestLayout& l : kLayouts)
        if (l.cid == cid)
            return &l;
    return nullptr;
}

std::string Field(const TextRecord& r, SimSlot s)
{
    std::string text;
    for (std::size_t i = s.off; i < std::size_t(s.off) + s.width && i < r.size() && r[i] != 0; ++i)
        text.push_back(char(r[i]));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

void Put(TextRecord& r, SimSlot s, const std::string& text)
{
    for (std::size_t i = 0; i < s.width && s.off + i < r.size(); ++i)
        r[s.off + i] = i < text.size() ? uint8_t(text[i]) : 0;
}

// The tests that run: (class, NE, port) -> status queries left.
struct Running {
    std::mutex m;
    std::map<std::tuple<uint16_t, uint32_t, std::string>, int> left;
};
Running& Tests()
{
    static Running r;
    return r;
}

SimTextTable::Row* RowOf(SimTextTable& t, uint32_t ne, const LineTestLayout& l, const std::string& port)
{
    for (SimTextTable::Row& row : t.rows)
        if (row.neId == ne && Field(row.record, l.port) == port)
            return &row;
    return nullptr;
}

// The port's result row, made from the store's first row when it has none.
void WriteResult(SimNetwork& net, uint32_t ne, const LineTestLayout& l, const TextRecord& test)
{
    const SimStoreSpec* spec = FindSimStore(l.resultCid);
    if (spec == nullptr)
        return;
    SimTextTable& results = StoreTable(net, *spec);
    const std::string port = Field(test, l.port);
    TextRecord record = results.rows.empty() ? TextRecord(spec->unit, 0) : results.rows.front().record;
    record.resize(spec->unit, 0);
    Put(record, l.port, port);
    Put(record, l.resultState, "2");
    if (l.resultProfile.width != 0)
        Put(record, l.resultProfile, Field(test, l.profile));
    results.Upsert(ne, record.data());
}

void ServeLineTestChange(SimContext& ctx)
{
    ServeRegisteredStore(ctx);
    const CEmsPdu& rq = ctx.Request();
    const LineTestLayout* l = LayoutOf(uint16_t(rq.Cid()));
    const SimStoreSpec* spec = FindSimStore(uint16_t(rq.Cid()));
    if (l == nullptr || spec == nullptr)
        return;
    SimTextTable& t = StoreTable(ctx.Network(), *spec);
    std::lock_guard<std::mutex> lock(Tests().m);
    for (uint32_t i = 0; i < rq.RecordCount(); ++i) {
        const TextRecord in(rq.GetRecord(i), rq.GetRecord(i) + rq.RecordSize());
        const std::string port = Field(in, l->port);
        SimTextTable::Row* row = RowOf(t, rq.NeId(), *l, port);
        if (row == nullptr)
            continue;
        const auto key = std::make_tuple(l->cid, rq.NeId(), port);
        if (Field(in, l->command) == "2") {
            Tests().left.erase(key);
            Put(row->record, l->state, "4");
            continue;
        }
        Put(row->record, l->state, "1");
        Put(row->record, l->reason, "0");
        Tests().left[key] = kRunningQueries;
    }
}

void ServeLineTestQuery(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    const LineTestLayout* l = LayoutOf(uint16_t(rq.Cid()));
    const SimStoreSpec* spec = FindSimStore(uint16_t(rq.Cid()));
    if (l == nullptr || spec == nullptr || rq.RecordCount() == 0) {
        ServeRegisteredStore(ctx);
        return;
    }
    SimTextTable& t = StoreTable(ctx.Network(), *spec);
    const TextRecord in(rq.GetRecord(0), rq.GetRecord(0) + rq.RecordSize());
    const std::string port = Field(in, l->port);
    SimTextTable::Row* row = RowOf(t, rq.NeId(), *l, port);
    TextRecord answer(spec->unit, 0);
    if (row == nullptr) {
        Put(answer, l->port, port);
        Put(answer, l->state, "0");
    } else {
        answer = row->record;
        std::lock_guard<std::mutex> lock(Tests().m);
        const auto running = Tests().left.find(std::make_tuple(l->cid, rq.NeId(), port));
        if (running != Tests().left.end()) {
            // A row set to another state meanwhile (store-set) is left as it
            // is. The answer of the last running query still says running;
            // the next finds the test succeeded and its result there.
            if (Field(row->record, l->state) != "1") {
                Tests().left.erase(running);
            } else if (--running->second <= 0) {
                Tests().left.erase(running);
                Put(row->record, l->state, "2");
                WriteResult(ctx.Network(), rq.NeId(), *l, row->record);
            }
        }
    }
    ctx.Reply(kFidQueryReply, {answer}, spec->unit, rq.NeId());
}

// The result of the queried port only.
void ServeLineTestResult(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    const SimStoreSpec* spec = FindSimStore(uint16_t(rq.Cid()));
    if (spec == nullptr || rq.RecordCount() == 0) {
        ServeRegisteredStore(ctx);
        return;
    }
    constexpr SimSlot kPort{0, 8};
    const TextRecord in(rq.GetRecord(0), rq.GetRecord(0) + rq.RecordSize());
    std::vector<TextRecord> mine;
    for (const SimTextTable::Row& row : StoreTable(ctx.Network(), *spec).rows)
        if (row.neId == rq.NeId() && Field(row.record, kPort) == Field(in, kPort))
            mine.push_back(row.record);
    ctx.Reply(kFidQueryReply, mine, spec->unit, rq.NeId());
}

constexpr SimTableHandler kHandlers[] = {
    {91, kFidQuery, ServeLineTestQuery},   {91, kFidModify, ServeLineTestChange},
    {92, kFidQuery, ServeLineTestResult},  {112, kFidQuery, ServeLineTestQuery},
    {112, kFidModify, ServeLineTestChange}, {113, kFidQuery, ServeLineTestResult},
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
