// Layer-2 tables of the simulated NEs: filtering database, VLANs, IGMP,
// multicast aging, DHCP, source-MAC access control and the trunk tables.
#include <cstring>

#include "comm/EmsCatalogue.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {
namespace {

using namespace comm;

// Keeps the bridge-side tables mostly as data: a seed row spells out a starting record as
// offset=text pairs, kStores ties a table number to its record size, key slots and seeds, and
// kHandlers routes the requests. Nearly all of these go to ServeRegisteredStore. A modify of table
// 94 goes to ServeAcl instead, which edits the rows of the registered store directly. The two
// registrar objects publish the arrays, so a new table needs an entry in both under the same
// number.
constexpr SimSeedRow kFdb[] = {{1, "0=101|8=00:11:22:33:44:55|26=8|30=35|36=3"}};
// The hex escape comes last in its field, here and in the seeds below that use one. A hex digit
// placed straight after it would be read as part of the escape, so whatever follows has to begin
// with the | separator or a new literal.
constexpr SimSeedRow kVlans[] = {{1, "0=100|5=\xc0"}};
constexpr SimSeedRow kGroups[] = {{1, "0=239.1.1.1|16=10.0.0.1|32=101|40=2|52=100|64=\x80"}};
constexpr SimSeedRow kMembers[] = {{1, "0=101|8=200|13=239.1.1.1|29=1"}, {1, "0=102|8=200|13=239.1.1.2|29=1"}};
constexpr SimSeedRow kSnooping[] = {{1, "0=200|5=01:00:5e:01:01:01|23=\x80"}};
constexpr SimSeedRow kMcastAging[] = {{1, "0=1|2=260"}};
constexpr SimSeedRow kIgmp[] = {{1, "0=2|2=1|4=125|12=2|14=10|18=2"}};
constexpr SimSeedRow kDhcp[] = {{1, "0=1|2=2"}};
constexpr SimSeedRow kAgentIds[] = {{1, "0=101|8=dslam-1 atm 1/1:8.35|89=remote-101"}};
constexpr SimSeedRow kRelayServers[] = {{1, "0=192.0.2.67|16=300|21=1"}};
constexpr SimSeedRow kAcl[] = {{1, "0=101|8=8|12=35|18=00:1b:2c:3d:4e:5f|36=4"}};
constexpr SimSeedRow kTrunks[] = {{1, "0=21|8=1"}, {1, "0=22|8=2"}};
constexpr SimSeedRow kLacp[] = {{1, "0=1|2=32768|10=1|12=0|14=1|16=0|18=1|20=1|28=2|30=90"}};
// The two adjacent literals join into a single row, which is why the second begins with the |
// separator; without it the text at 94 would run on into 102.
constexpr SimSeedRow kLacpStatus[] = {
    {1, "0=21|8=32768|14=00:11:22:33:44:55|32=1|38=1|46=1|54=128|60=61|64=32768|70=00:aa:bb:cc:dd:ee|88=1|94=2"
        "|102=128|108=61"},
};
constexpr SimSeedRow kRstpBridge[] = {
    {1, "0=1|2=2|4=6|7=32768|13=20|16=2|19=15|22=3600|34=12|46=8000|51=00:11:22:33:44:55|69=4|81=1|93=20|96=2|99=15"},
};
constexpr SimSeedRow kRstpPorts[] = {{1, "0=1|8=128|12=5|14=1|16=3|28=2|30=1|32=1|34=2|36=1|38=20000|50=20000"}};
// One row for each key from 0 to 7. The second value is not simply the key plus one: 0 gives 3, 1
// gives 1 and 2 gives 2, and from 3 upwards it is key plus one, so 3 gives 4 and 7 gives 8.
constexpr SimSeedRow kCos[] = {
    {1, "0=0|2=3"}, {1, "0=1|2=1"}, {1, "0=2|2=2"}, {1, "0=3|2=4"},
    {1, "0=4|2=5"}, {1, "0=5|2=6"}, {1, "0=6|2=7"}, {1, "0=7|2=8"},
};

constexpr SimSlot kPort{0, 8};

// The number after each seed array is its row count and has to follow the array when rows are
// added: kMembers has 2, kCos 8. Several key slots together identify a row, so in table 118 a port
// may appear once for each group address.
constexpr SimStoreSpec kStores[] = {
    {83, 44, true, {kPort, {8, 18}}, {}, {}, false, kFdb, 1},
    {85, 90, true, {{0, 5}}, {}, {}, false, kVlans, 1},
    {117, 149, true, {{0, 16}, {32, 8}}, {}, {}, false, kGroups, 1},
    {118, 31, true, {kPort, {13, 16}}, {}, {}, false, kMembers, 2},
    {84, 108, true, {{0, 5}, {5, 18}}, {}, {}, false, kSnooping, 1},
    {82, 10, true, {}, {}, {}, true, kMcastAging, 1},
    {116, 20, true, {}, {}, {}, true, kIgmp, 1},
    {95, 4, true, {}, {}, {}, true, kDhcp, 1},
    // The NE answers a change of agent information with the table as a query reply.
    {97, 170, true, {kPort}, {}, {{89, 81}}, false, kAgentIds, 1, kFidQueryReply},
    {96, 23, true, {{0, 16}}, {21, 2}, {}, false, kRelayServers, 1},
    {94, 38, true, {kPort, {8, 4}, {12, 6}}, {}, {}, false, kAcl, 1},
    {122, 10, true, {kPort}, {}, {}, false, kTrunks, 2},
    {120, 38, true, {}, {}, {}, true, kLacp, 1},
    {121, 112, true, {kPort}, {}, {}, false, kLacpStatus, 1},
    {123, 102, true, {}, {}, {{0, 22}}, true, kRstpBridge, 1},
    {124, 62, true, {kPort}, {}, {{0, 12}, {14, 24}, {38, 12}}, false, kRstpPorts, 1},
    {127, 4, true, {{0, 2}}, {}, {}, false, kCos, 8},
};
const SimStoreRegistrar kStoreRegistrar(kStores);

// Access-control changes are all MODIFY: the action slot tells a delete ('3')
// from an add or change; the echo carries the records as sent.
void ServeAcl(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    // The 94 entry of kStores is what this finds, so its key slots decide which rows match below
    // and its unit sets the size of the stored records.
    const SimStoreSpec* spec = FindSimStore(94);
    SimTextTable& t = StoreTable(ctx.Network(), *spec);
    std::vector<TextRecord> echo;
    for (uint32_t i = 0; i < rq.RecordCount(); ++i) {
        const uint8_t* in = rq.GetRecord(i);
        const std::size_t size = rq.RecordSize();
        // Removing the old row first makes an add and a change the same step and prevents
        // duplicates, also when one request repeats a key: the last record wins. The NE has to be
        // compared as well, since the table holds the rows of several NEs and the key slots do not
        // include it.
        std::erase_if(t.rows, [&](const SimTextTable::Row& r) {
            return r.neId == rq.NeId() && SameKey(*spec, r.record.data(), in, size);
        });
        TextRecord rec(spec->unit, 0);
        std::memcpy(rec.data(), in, size < rec.size() ? size : rec.size());
        // Only "3" leaves the row removed; another action, or a blank one, stores the record at
        // the end of the table.
        if (GetText(in, size, 36, 2) != "3")
            t.rows.push_back({rq.NeId(), rec});
        echo.push_back(rec);
    }
    ctx.Reply(kFidModify, echo, spec->unit, rq.NeId());
}

constexpr SimTableHandler kHandlers[] = {
    {83, kFidQuery, ServeRegisteredStore},  {85, kFidQuery, ServeRegisteredStore},
    {117, kFidQuery, ServeRegisteredStore}, {118, kFidQuery, ServeRegisteredStore},
    {84, kFidQuery, ServeRegisteredStore},  {82, kFidQuery, ServeRegisteredStore},
    {82, kFidModify, ServeRegisteredStore}, {116, kFidQuery, ServeRegisteredStore},
    {116, kFidModify, ServeRegisteredStore}, {95, kFidQuery, ServeRegisteredStore},
    {95, kFidModify, ServeRegisteredStore}, {97, kFidQuery, ServeRegisteredStore},
    {97, kFidModify, ServeRegisteredStore}, {96, kFidQuery, ServeRegisteredStore},
    {96, kFidCreate, ServeRegisteredStore}, {96, kFidDelete, ServeRegisteredStore},
    {94, kFidQuery, ServeRegisteredStore},  {94, kFidModify, ServeAcl},
    {122, kFidQuery, ServeRegisteredStore}, {122, kFidModify, ServeRegisteredStore},
    {120, kFidQuery, ServeRegisteredStore}, {120, kFidModify, ServeRegisteredStore},
    {121, kFidQuery, ServeRegisteredStore}, {123, kFidQuery, ServeRegisteredStore},
    {123, kFidModify, ServeRegisteredStore}, {124, kFidQuery, ServeRegisteredStore},
    {124, kFidModify, ServeRegisteredStore}, {127, kFidQuery, ServeRegisteredStore},
    {127, kFidModify, ServeRegisteredStore},
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
