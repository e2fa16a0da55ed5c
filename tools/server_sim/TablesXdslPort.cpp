// Per-port tables of the simulated NEs: ADSL ports, PVCs, multicast channels,
// IPoA next hops, rate status, bits allocation and line tests (the
// subscribers are TablesSubscriber.cpp's).
#include "comm/EmsCatalogue.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {
namespace {

using namespace comm;

// Offsets 78, 99 and 101 hold the subscriber's name, service and class, and ShowOnPort in
// TablesSubscriber.cpp writes to the same places. Port 101 repeats the sample subscriber Jane Roe;
// port 102 has none, so its row leaves them out.
constexpr SimSeedRow kAdslPorts[] = {
    {1, "0=101|8=ADSL-8M|41=pm-default|74=1|76=1|78=Jane Roe|99=1|101=2"},
    {1, "0=102|8=ADSL-8M|41=pm-default|74=2|76=2"},
};
// Rows refer to other tables by name: ip-2M is an IP traffic profile in TablesProfile.cpp and
// hop-1 a row of kNextHops. Renaming one there leaves the PVC pointing at nothing.
constexpr SimSeedRow kPvcs[] = {
    {1, "0=101|8=8|12=35|18=100|23=0|25=4|27=2|62=ip-2M|95=1|97=0.0.0.0|113=0|116=1"},
    {1, "0=102|8=0|12=35|18=101|23=5|25=2|27=1|29=hop-1|95=3|97=192.168.1.10|113=4|116=2"},
};
// The name basic is that of the service profile seeded in TablesProfile.cpp.
constexpr SimSeedRow kMcastChannels[] = {{1, "0=101|8=0|12=100|18=200|23=4|25=basic"}};
constexpr SimSeedRow kNextHops[] = {{1, "0=hop-1|33=10.9.8.7|49=12|54=00:11:22:33:44:55|72=1"}};
constexpr SimSeedRow kRateStatus[] = {
    // The rates in bit/s, as the server carries them.
    {1, "0=101|8=61|13=205|18=198|23=8128000|35=VENDOR|47=90|52=100|57=1024000|69=120|74=16|78=8000000"
        "|90=7000000|102=67|114=800000|126=700000|138=4|142=53"},
};
// These fields are raw bytes, not digits. A hex escape runs on over every hex digit that follows,
// so the last byte of a field must be followed by something else, here the separator.
constexpr SimSeedRow kBits[] = {{1, "0=101|8=\x0f\x0e\x0d|520=\x02\x03"}};
constexpr SimSeedRow kLoopDiag[] = {{1, "0=101|8=diag|41=1|43=0|45=0"}};
constexpr SimSeedRow kLoopDiagResult[] = {{1, "0=101|8=diag|41=3|43=7|55=12|103=\x01\x2c|1255=\x7f|1831=\x20"}};
constexpr SimSeedRow kLoopMonitor[] = {{1, "0=101|8=1|10=0|12=0"}};
constexpr SimSeedRow kLoopMonitorResult[] = {{1, "0=101|8=1|10=\x01\x2c|1162=\x11"}};

constexpr SimSlot kPort{0, 8};

// A port can have several PVCs, so class 24 adds the slots at 8 and 12 to the port to tell them
// apart. The slots listed for class 23 stop short of offset 78, where the subscriber's fields
// begin.
constexpr SimStoreSpec kStores[] = {
    {23, 103, true, {kPort}, {}, {{8, 33}, {41, 33}, {74, 2}, {76, 2}}, false, kAdslPorts, 2},
    {24, 118, true, {kPort, {8, 4}, {12, 6}}, {116, 2}, {}, false, kPvcs, 2},
    {29, 60, true, {kPort, {8, 4}, {12, 6}}, {}, {}, false, kMcastChannels, 1},
    {90, 74, true, {{0, 33}}, {72, 2}, {}, false, kNextHops, 1},
    {61, 154, true, {kPort}, {}, {}, false, kRateStatus, 1},
    {88, 584, true, {kPort}, {}, {}, false, kBits, 1},
    {91, 47, true, {kPort}, {}, {}, false, kLoopDiag, 1},
    {92, 2407, true, {kPort}, {}, {}, false, kLoopDiagResult, 1},
    {112, 14, true, {kPort}, {}, {}, false, kLoopMonitor, 1},
    {113, 1738, true, {kPort}, {}, {}, false, kLoopMonitorResult, 1},
};
const SimStoreRegistrar kStoreRegistrar(kStores);

// Ports can be read and modified but not created or deleted, and classes 61 and 88 are read only.
constexpr SimTableHandler kHandlers[] = {
    {23, kFidQuery, ServeRegisteredStore},  {23, kFidModify, ServeRegisteredStore},
    {24, kFidQuery, ServeRegisteredStore},  {24, kFidModify, ServeRegisteredStore},
    {24, kFidCreate, ServeRegisteredStore}, {24, kFidDelete, ServeRegisteredStore},
    {29, kFidQuery, ServeRegisteredStore},  {29, kFidModify, ServeRegisteredStore},
    {29, kFidCreate, ServeRegisteredStore}, {29, kFidDelete, ServeRegisteredStore},
    {90, kFidQuery, ServeRegisteredStore},  {90, kFidModify, ServeRegisteredStore},
    {90, kFidCreate, ServeRegisteredStore}, {90, kFidDelete, ServeRegisteredStore},
    {61, kFidQuery, ServeRegisteredStore},  {88, kFidQuery, ServeRegisteredStore},
    // Classes 91, 92, 112 and 113 (the line tests) are served by TablesLoopTest.cpp.
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
