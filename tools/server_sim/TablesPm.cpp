// Performance monitoring of the simulated NEs: long-term items and records,
// current and 15-minute ADSL counters and trunk counters.
#include <cstdlib>

#include "comm/EmsCatalogue.h"
#include "comm/EmsText.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {
namespace {

using namespace comm;

// The port at 6 and the two times at 16 and 36 sit where ServeCollectedRecords reads them in a
// query.
constexpr SimSeedRow kItems[] = {{1, "0=1|6=101|14=0|16=2026-12-01 00:00:00|36=2026-12-31 00:00:00"}};
// The time at offset 84 is what the window query compares, so kCollected must name the same
// offset.
constexpr SimSeedRow kDbAtucPhys[] = {
    {1, "0=101|8=1|12=2|16=3|20=4|24=1000|36=2000|48=5|60=1|72=0|84=2026-12-01 00:15:00"},
};
constexpr SimSeedRow kDbAturPhys[] = {{1, "0=101|8=0|12=1|16=0|20=0|24=7|36=2026-12-01 00:15:00"}};
// One seed serves both class 35 and class 36; a change here shows in both.
constexpr SimSeedRow kDbChannel[] = {{1, "0=101|8=100|20=90|32=3|44=1|56=2026-12-01 00:15:00"}};
constexpr SimSeedRow kCurrAtucPhys[] = {
    {1, "0=101|8=420|12=37800|24=0|28=1|32=0|44=3|56=1|68=9|80=0|84=0|88=0|100=0|112=0|124=0|136=120000"
        "|148=900000|160=8000000|172=110000|184=800000|196=7000000|208=2|220=1|232=0|244=10|256=3|268=0"
        "|280=40|292=5|304=1"},
};
constexpr SimSeedRow kCurrAturPhys[] = {
    {1, "0=101|8=420|12=37800|24=0|28=0|32=0|44=1|56=0|68=2|80=0|84=0|88=0|100=0|112=0|124=0|136=4|148=12|160=30"},
};
constexpr SimSeedRow kCurrChannel[] = {
    {1, "0=101|8=420|20=5000|32=4900|44=3|56=0|68=37800|80=400000|92=390000|104=30|116=1|128=9000000|140=8900000"
        "|152=100|164=2"},
};
// Both rows belong to port 101, so the port alone does not identify a record here. The rows seed
// class 74 and class 75 alike.
constexpr SimSeedRow kHisChannel[] = {
    {1, "0=101|8=1000|20=990|32=2|44=0"}, {1, "0=101|8=1100|20=1090|32=1|44=0"},
};
constexpr SimSeedRow kHisAtucPhys[] = {
    {1, "0=101|8=0|12=1|16=0|20=0|24=1000|36=2000|48=3|60=0|72=0"},
    {1, "0=101|8=0|12=0|16=0|20=0|24=1100|36=2100|48=0|60=0|72=0"},
};
constexpr SimSeedRow kHisAturPhys[] = {{1, "0=101|8=0|12=2|16=0|20=0|24=5"}};
constexpr SimSeedRow kTrunk[] = {{1, "0=21|8=1000000|20=9000|32=120|44=0|56=1|68=2000000|80=8000|92=80|104=0|116=0"}};

// Only class 30 takes creates and deletes, and only it lists slots that tell its records apart.
// The last value of each line is the number of seed rows and must grow with the array, as the 2
// for kHisChannel does.
constexpr SimStoreSpec kStores[] = {
    {30, 56, true, {{0, 6}, {6, 8}, {14, 2}}, {}, {}, false, kItems, 1},
    {33, 104, true, {}, {}, {}, false, kDbAtucPhys, 1},
    {34, 56, true, {}, {}, {}, false, kDbAturPhys, 1},
    {35, 76, true, {}, {}, {}, false, kDbChannel, 1},
    {36, 76, true, {}, {}, {}, false, kDbChannel, 1},
    {70, 316, true, {}, {}, {}, false, kCurrAtucPhys, 1},
    {71, 172, true, {}, {}, {}, false, kCurrAturPhys, 1},
    {72, 176, true, {}, {}, {}, false, kCurrChannel, 1},
    {73, 176, true, {}, {}, {}, false, kCurrChannel, 1},
    {74, 56, true, {}, {}, {}, false, kHisChannel, 2},
    {75, 56, true, {}, {}, {}, false, kHisChannel, 2},
    {76, 84, true, {}, {}, {}, false, kHisAtucPhys, 2},
    {77, 36, true, {}, {}, {}, false, kHisAturPhys, 1},
    {89, 128, true, {}, {}, {}, false, kTrunk, 1},
};
const SimStoreRegistrar kStoreRegistrar(kStores);

// The collected line records of a port whose time lies in the window the
// query asks for (its from and to times, both included; a bound left empty
// does not bound): the class's time field.
struct CollectedTable {
    uint16_t cid;
    // Byte offset of the record's time text, which differs from class to class.
    std::size_t timeOffset;
};
// In both classes the time is the last field: 84 + 20 = 104 and 36 + 20 = 56, their record sizes
// in kStores. A class routed to ServeCollectedRecords without an entry here is answered with an
// error.
constexpr CollectedTable kCollected[] = {{33, 84}, {34, 36}};
// A time such as 2026-12-01 00:15:00 takes 19 characters, which leaves one byte of the field over.
constexpr std::size_t kWireTimeWidth = 20;

// Picks rows by NE, port and time and replies with copies in store order. When nothing matches,
// the reply is an empty list, not an error.
void ServeCollectedRecords(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    const SimStoreSpec* spec = FindSimStore(uint16_t(rq.Cid()));
    const CollectedTable* table = nullptr;
    for (const CollectedTable& t : kCollected)
        if (t.cid == rq.Cid())
            table = &t;
    const uint8_t* query = rq.GetRecord(0);
    // All three are checked before the first field is read, because the code below dereferences
    // spec and table and reads from query.
    if (spec == nullptr || table == nullptr || query == nullptr) {
        ctx.ReplyError("unsupported request");
        return;
    }
    const std::size_t n = rq.RecordSize();
    // Comparing as numbers keeps the text form out of it; a blank port becomes 0.
    const auto number = [](const std::string& text) { return std::strtoul(text.c_str(), nullptr, 10); };
    const unsigned long port = number(GetText(query, n, 6, 8));
    // An empty bound parses to 0. As a lower bound 0 admits every unsigned time, but as an upper
    // bound it would shut out nearly all, hence the separate test for to == 0 below.
    const uint32_t from = ParseWireTime(GetText(query, n, 16, kWireTimeWidth));
    const uint32_t to = ParseWireTime(GetText(query, n, 36, kWireTimeWidth));
    std::vector<TextRecord> inWindow;
    // The rows of all NEs share one table, so the NE has to be matched before the port: port 101
    // may exist on several.
    for (const SimTextTable::Row& row : StoreTable(ctx.Network(), *spec).rows) {
        if (row.neId != rq.NeId())
            continue;
        const uint8_t* r = row.record.data();
        const uint32_t time = ParseWireTime(GetText(r, row.record.size(), table->timeOffset, kWireTimeWidth));
        // The class 33 seed row at 00:15:00 passes a window that ends at 00:15:00 and fails one
        // that ends at 00:14:59.
        if (number(GetText(r, row.record.size(), 0, 8)) == port && time >= from && (to == 0 || time <= to))
            inWindow.push_back(row.record);
    }
    ctx.Reply(kFidQueryReply, inWindow, spec->unit, rq.NeId());
}

// Classes 35 and 36 hold times too, but go to the general handler and so get no window filter from
// this file.
constexpr SimTableHandler kHandlers[] = {
    {30, kFidQuery, ServeRegisteredStore}, {30, kFidCreate, ServeRegisteredStore},
    {30, kFidDelete, ServeRegisteredStore}, {33, kFidQuery, ServeCollectedRecords},
    {34, kFidQuery, ServeCollectedRecords}, {35, kFidQuery, ServeRegisteredStore},
    {36, kFidQuery, ServeRegisteredStore}, {70, kFidQuery, ServeRegisteredStore},
    {71, kFidQuery, ServeRegisteredStore}, {72, kFidQuery, ServeRegisteredStore},
    {73, kFidQuery, ServeRegisteredStore}, {74, kFidQuery, ServeRegisteredStore},
    {75, kFidQuery, ServeRegisteredStore}, {76, kFidQuery, ServeRegisteredStore},
    {77, kFidQuery, ServeRegisteredStore}, {89, kFidQuery, ServeRegisteredStore},
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
