// NE system tables of the simulator: clock, firmware upgrade state, MIB-II
// system group, boot device and boards.
#include <ctime>
#include <iterator>

#include "comm/EmsCatalogue.h"
#include "comm/EmsText.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {
namespace {

using namespace comm;

// NE 1's last upgrade; its FTP login comes from the network data.
constexpr SimSeedRow kUpgrades[] = {{0, "0=1|40=v2.1|61=1|63=fw-2.1.bin|79=2026-12-01 00:00:00"}};
// A seed field is written offset=text, so 1412=1 puts the text 1 at byte 1412 of the 1417-byte
// record.
constexpr SimSeedRow kMib2[] = {
    {1, "0=DSLAM model 2|256=1.3.6.1.4.1.32473.1300|512=360000|524=noc@example.org|780=CO-A-DSLAM-1"
        "|1036=Central office A|1292=72|1296=127.0.0.11|1312=255.255.255.0|1328=00:11:22:33:44:01"
        "|1346=127.0.0.1|1362=192.168.0.11|1378=255.255.255.0|1394=00:11:22:33:44:02|1412=1"},
    {2, "0=DSLAM model 4|512=720000|780=CO-A-DSLAM-2|1296=127.0.0.12|1412=1"},
};
// The number at offset 0 is unique only within an NE: 10100 occurs under NE 1 and NE 2, so a board
// is told by NE id and number together.
constexpr SimSeedRow kBoards[] = {
    {1, "0=10100|8=1148|16=1148|24=2.1.0|45=B|66=line-2.1.bin|87=360000|99=SN-0001|140=1|142=1|144=1|146=2"},
    {1, "0=10500|8=2102|16=2102|24=2.1.0|45=C|66=ctrl-2.1.bin|87=360000|99=SN-0002|140=1|142=1|144=2|146=2"},
    {2, "0=10100|8=1148|16=1148|24=2.1.0|45=B|66=line-2.1.bin|87=720000|99=SN-0101|140=1|142=1|144=1|146=2"},
    {2, "0=10200|8=1624|16=1624|24=2.1.0|45=B|66=shdsl-2.1.bin|87=720000|99=SN-0102|140=1|142=1|144=1|146=2"},
    {2, "0=12100|8=2104|16=2104|24=2.1.0|45=C|66=ctrl-2.1.bin|87=720000|99=SN-0103|140=1|142=1|144=2|146=2"},
    {2, "0=12200|8=2104|16=2104|24=2.1.0|45=C|66=ctrl-2.1.bin|87=720000|99=SN-0104|140=1|142=1|144=2|146=2"},
    {3, "0=10200|8=1124|16=1124|24=2.1.0|45=B|66=line-2.1.bin|87=360000|99=SN-0201|140=1|142=1|144=1|146=2"},
    {3, "0=10500|8=2102|16=2102|24=2.1.0|45=C|66=ctrl-2.1.bin|87=360000|99=SN-0202|140=1|142=1|144=2|146=2"},
};

// The second value is the record size and has to cover the last field: 79 + 20 = 99 for class 62.
// The row counts of kUpgrades and kMib2 are typed by hand and must follow when a row is added.
constexpr SimStoreSpec kStores[] = {
    {62, 99, false, {{0, 6}}, {}, {{61, 2}, {63, 16}, {79, 20}}, false, kUpgrades, 1},
    {125, 1417, true, {}, {}, {{524, 256}, {780, 256}, {1036, 256}}, true, kMib2, 2},
    {49, 148, true, {{0, 8}}, {}, {{142, 6}}, false, kBoards, std::size(kBoards)},
};
const SimStoreRegistrar kStoreRegistrar(kStores);

// The NE clock: the simulator's own, offset by what the client set.
long& ClockOffset()
{
    // Seconds to add to the host's time. It is one value for the process, not one per NE, so a
    // time set through one NE shows in the answers of all.
    static long offset = 0;
    return offset;
}

// A modify first moves the offset and then takes the same path as a query, so its reply shows the
// new clock. With the host at 1000 and a wanted time of 1600 the offset becomes 600; ten seconds
// later the answer is 1610.
void NeClock(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    if (rq.Fid() == kFidModify && rq.RecordCount() > 0) {
        const uint32_t wanted = ParseWireTime(GetText(rq.GetRecord(0), rq.RecordSize(), 0, 20));
        // A time that parses to 0 counts as none given and leaves the clock alone.
        if (wanted != 0)
            ClockOffset() = long(wanted) - long(std::time(nullptr));
    }
    // An NE's "clock" line may give its up time in seconds.
    const SimItem* clock = ctx.Network().Find("clock", "ne", std::to_string(rq.NeId()));
    const unsigned long upTime = clock != nullptr ? clock->GetUint("uptime", 360000) : 360000;
    TextRecord r(32, 0);
    // Up time goes out in hundredths of a second: 360000 s becomes 36000099, which still divides
    // back to 360000 whole seconds.
    PutText(r, 0, 12, std::to_string(upTime * 100 + 99));
    PutText(r, 12, 20, FormatWireTime(uint32_t(std::time(nullptr) + ClockOffset())));
    ctx.Reply(uint16_t(rq.Fid() == kFidQuery ? kFidQueryReply : kFidModify), {r}, 32, rq.NeId());
}

// The boot device: the partition a request sets, and the running one.
void BootDevice(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    SimItem* boot = ctx.Network().Find("boot", "ne", std::to_string(rq.NeId()));
    if (boot == nullptr) {
        SimItem b;
        b.kind = "boot";
        b.fields["ne"] = std::to_string(rq.NeId());
        b.fields["partition"] = std::string(1, '1');
        ctx.Network().items.push_back(std::move(b));
        // The item now lives in the network and b is moved from, so later writes must go through
        // the stored one.
        boot = &ctx.Network().items.back();
    }
    if (rq.Fid() == kFidModify && rq.RecordCount() > 0)
        boot->fields["partition"] = GetText(rq.GetRecord(0), rq.RecordSize(), 0, 4);
    TextRecord r(4, 0);
    PutText(r, 0, 2, boot->Get("partition"));
    // The running partition is answered as 1 whatever a modify has put in the first field.
    PutText(r, 2, 2, "1");
    ctx.Reply(uint16_t(rq.Fid() == kFidQuery ? kFidQueryReply : kFidModify), {r}, 4, rq.NeId());
}

constexpr SimTableHandler kHandlers[] = {
    {55, kFidQuery, NeClock},               {55, kFidModify, NeClock},
    {62, kFidModify, ServeRegisteredStore},
    {125, kFidQuery, ServeRegisteredStore}, {125, kFidModify, ServeRegisteredStore},
    {128, kFidQuery, BootDevice},           {128, kFidModify, BootDevice},
    {49, kFidQuery, ServeRegisteredStore},  {49, kFidModify, ServeRegisteredStore},
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
