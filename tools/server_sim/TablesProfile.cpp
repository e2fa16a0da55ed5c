// Profiles of the NEs and of the server's template store in the simulator.
#include "comm/EmsCatalogue.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {
namespace {

using namespace comm;

// Rates in bit/s (72..108 downstream, 170..206 upstream: fast min,
// interleaved min, fast max, interleaved max); 129 the channel, 2 fast and 3
// interleaved; a fixed rate has its minima equal to its maxima.
constexpr SimSeedRow kAdsl[] = {
    {1, "0=ADSL-8M|33=2|35=6|40=16|45=0|50=9|55=3|60=60|66=60|72=32000|84=32000|96=8128000|108=8128000|120=16"
        "|124=0|129=3|133=6|138=16|143=0|148=9|153=3|158=60|164=60|170=32000|182=32000|194=800000|206=800000"
        "|218=16|222=0|227=1"},
    // Its shift margins and times and its power management fields hold 0
    // as a client writes it back, not blank.
    {1, "0=ADSL-2M-fast|33=1|35=6|40=16|45=0|50=0|55=0|60=0|66=0|72=2048000|84=2048000|96=2048000|108=2048000"
        "|120=0|124=0|129=2|133=6|138=16|143=0|148=0|153=0|158=0|164=0|170=512000|182=512000|194=512000|206=512000"
        "|218=0|222=0|227=1"},
    {0, "0=ADSL-8M|33=2|35=6|40=16|45=0|72=32000|84=32000|96=8128000|108=8128000|120=16|129=3|133=6|138=16|143=0"
        "|170=32000|182=32000|194=800000|206=800000|218=16|227=1"},
};
constexpr SimSeedRow kThreshold[] = {
    {1, "0=pm-default|33=30|37=10|41=10|45=300|53=100|61=100|69=30|73=10|77=10|81=300|89=100|97=100|105=1"},
    {0, "0=pm-default|33=30|37=10|41=10|45=300|53=100|61=100|105=1"},
};
constexpr SimSeedRow kIpTraffic[] = {
    {1, "0=ip-2M|33=5|39=2048|45=3|47=1"},
    {0, "0=ip-2M|33=5|39=2048|45=3|47=1"},
};
constexpr SimSeedRow kChannel[] = {
    {1, "0=1|8=news|41=239.1.1.1|57=4000|63=6|65=1"},
    {1, "0=2|8=sports|41=239.1.1.2|57=6000|63=6|65=1"},
    {0, "0=1|8=news|41=239.1.1.1|57=4000|63=6|65=1"},
};
// The service profile's bit map is binary, its most significant bit first:
// channels 1 and 2 are the top two bits of the first byte.
constexpr SimSeedRow kService[] = {
    {1, "0=basic|33=\xC0|133=1"},
    {0, "0=basic|33=\xC0|133=1"},
};

constexpr SimSlot kName{0, 33};

constexpr SimStoreSpec kStores[] = {
    {1, 229, true, {kName}, {227, 2}, {}, false, kAdsl, 2},
    {2, 107, true, {kName}, {105, 2}, {}, false, kThreshold, 1},
    {4, 49, true, {kName}, {47, 2}, {}, false, kIpTraffic, 1},
    {5, 67, true, {{0, 8}}, {65, 2}, {}, false, kChannel, 2},
    {6, 135, true, {kName}, {133, 2}, {}, false, kService, 1},
    {11, 229, false, {kName}, {227, 2}, {}, false, kAdsl + 2, 1},
    {12, 107, false, {kName}, {105, 2}, {}, false, kThreshold + 1, 1},
    {14, 49, false, {kName}, {47, 2}, {}, false, kIpTraffic + 1, 1},
    {15, 67, false, {{0, 8}}, {65, 2}, {}, false, kChannel + 2, 1},
    {16, 135, false, {kName}, {133, 2}, {}, false, kService + 1, 1},
};
const SimStoreRegistrar kStoreRegistrar(kStores);

#define OVRAM_PROFILE_HANDLERS(cid)                                                                       \
    {cid, kFidQuery, ServeRegisteredStore}, {cid, kFidModify, ServeRegisteredStore},                       \
        {cid, kFidCreate, ServeRegisteredStore}, {cid, kFidDelete, ServeRegisteredStore},                  \
        {cid, kFidDeleteAll, ServeRegisteredStore}

constexpr SimTableHandler kHandlers[] = {
    OVRAM_PROFILE_HANDLERS(1),  OVRAM_PROFILE_HANDLERS(2),  OVRAM_PROFILE_HANDLERS(4),  OVRAM_PROFILE_HANDLERS(5),
    OVRAM_PROFILE_HANDLERS(6),  OVRAM_PROFILE_HANDLERS(11), OVRAM_PROFILE_HANDLERS(12), OVRAM_PROFILE_HANDLERS(14),
    OVRAM_PROFILE_HANDLERS(15), OVRAM_PROFILE_HANDLERS(16),
};
#undef OVRAM_PROFILE_HANDLERS
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
