// The fast provision plan without windows: the rows a pattern expands to
// (VPI/VCI steps, VLANs with and without the continuous flag and the
// overflow refusal, static addresses with their /24 rules), the ports of a
// card range on a small equipment model, and the dialog's checks of the
// pattern before it hands it on.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "kit/BaseHost.h"
#include "res/ids/FastProvision.h"
#include "res/ids/Strings.h"
#include "xdsl/FastProvisionPlan.h"

namespace ovram {
namespace {

// Checks the plan's logic by comparing compact texts, in two halves that need different
// surroundings. The pattern tests need no store: Ports makes up ports (10301 named 3-1, 10302
// named 3-2 and so on), ExpandFastProvisionPlan turns settings and ports into rows, and Render
// writes them as one line to compare. The dialog's overflow and static address checks are called
// directly with plain numbers. The port range tests do need an NE, so their fixture loads a small
// model, places cards in it and registers a base host, which it has to withdraw again after each
// test.
std::vector<FastProvisionPort> Ports(int count)
{
    std::vector<FastProvisionPort> ports;
    for (int p = 1; p <= count; ++p)
        ports.push_back({static_cast<std::uint32_t>(10300 + p), "3-" + std::to_string(p)});
    return ports;
}

// "#n" for a port row, "vpi/vci vlan address" for a PVC row.
std::string Render(const FastProvisionPlan& plan)
{
    // A refusal hides any rows the plan may still hold, so the table test checks separately that
    // there are none.
    if (plan.refusal != 0)
        return "refused " + std::to_string(plan.refusal);
    std::string out;
    for (const FastProvisionRow& r : plan.rows) {
        if (!out.empty())
            out += " | ";
        if (r.isPort) {
            out += "#" + std::to_string(r.portNumber);
            continue;
        }
        out += std::to_string(r.vpi) + "/" + std::to_string(r.vci) + " " + std::to_string(r.vlan) + " " +
               FormatIpAddress(r.address.data());
    }
    return out;
}

// The cases lean on the defaults left alone here: PVCs start at 0/32 with the VCI stepping by 1,
// and VLANs start at 1, step by 1 and begin again on each port.
FastProvisionSettings Bridged(std::uint8_t pvcs)
{
    FastProvisionSettings s;
    s.mode = kFpModeBridged;
    s.serviceType = kFpServiceDhcp;
    s.pvcsPerPort = pvcs;
    return s;
}

FastProvisionSettings StaticRouted(std::array<std::uint8_t, 4> base, std::uint8_t count, std::uint8_t pvcs,
                                   std::uint16_t step)
{
    FastProvisionSettings s;
    s.mode = kFpModeRouted;
    s.serviceType = kFpServiceStaticIp;
    s.baseAddress = base;
    s.ipCount = count;
    s.pvcsPerPort = pvcs;
    s.ipIncrementPerPort = step;
    s.nextHop = "gw1";
    return s;
}

TEST(FastProvisionPlan, ExpandsThePatternOverThePorts)
{
    struct Case {
        const char* what;
        FastProvisionSettings settings;
        int ports;
        // Applied to a copy of settings, for what the two builders do not set.
        std::function<void(FastProvisionSettings&)> edit;
        std::string rows;
    };
    const auto none = [](FastProvisionSettings&) {};
    const Case cases[] = {
        {"VLAN start 4094 refuses even one PVC: the VLAN after it leaves the range", Bridged(1), 1,
         [](FastProvisionSettings& s) { s.vlanStart = 4094; }, "refused " + std::to_string(IDS_ERR_VLAN_OVERFLOW)},
        {"continuous VLANs run on over the ports", Bridged(4), 2,
         [](FastProvisionSettings& s) {
             // Four PVCs use 100 to 103, so the second port goes on at 104.
             s.vlanStart = 100;
             s.vlanContinuous = true;
         },
         "#1 | 0/32 100 0.0.0.0 | 0/33 101 0.0.0.0 | 0/34 102 0.0.0.0 | 0/35 103 0.0.0.0 | "
         "#2 | 0/32 104 0.0.0.0 | 0/33 105 0.0.0.0 | 0/34 106 0.0.0.0 | 0/35 107 0.0.0.0"},
        {"without the flag each port starts again", Bridged(4), 2,
         [](FastProvisionSettings& s) { s.vlanStart = 100; },
         "#1 | 0/32 100 0.0.0.0 | 0/33 101 0.0.0.0 | 0/34 102 0.0.0.0 | 0/35 103 0.0.0.0 | "
         "#2 | 0/32 100 0.0.0.0 | 0/33 101 0.0.0.0 | 0/34 102 0.0.0.0 | 0/35 103 0.0.0.0"},
        {"increment 0 never overflows", Bridged(2), 2,
         [](FastProvisionSettings& s) {
             // With an increment of 0 the VLAN after the last is 4094 again and still in range, so
             // all PVCs share it, even with the continuous flag.
             s.vlanStart = 4094;
             s.vlanIncrement = 0;
             s.vlanContinuous = true;
         },
         "#1 | 0/32 4094 0.0.0.0 | 0/33 4094 0.0.0.0 | #2 | 0/32 4094 0.0.0.0 | 0/33 4094 0.0.0.0"},
        {"a negative increment is signed: below 1 refuses", Bridged(2), 1,
         [](FastProvisionSettings& s) {
             // The two PVCs would get 2 and 1, both valid; it is the VLAN after them, 0, that
             // refuses the plan, as 4095 does in the first case.
             s.vlanStart = 2;
             s.vlanIncrement = -1;
         },
         "refused " + std::to_string(IDS_ERR_VLAN_OVERFLOW)},
        {"VPI steps with the VCI held", Bridged(3), 1,
         [](FastProvisionSettings& s) {
             // Only the VPI moves: 1, 3, 5 at VCI 40. The VLANs go 1, 11, 21 from the default
             // start.
             s.vpiStart = 1;
             s.vpiIncrement = 2;
             s.vciStart = 40;
             s.vciIncrement = 0;
             s.vlanIncrement = 10;
         },
         "#1 | 1/40 1 0.0.0.0 | 3/40 11 0.0.0.0 | 5/40 21 0.0.0.0"},
        {"static IP .250, count 4, 2 PVCs, step 16: the next port at 10.0.1.10",
         StaticRouted({10, 0, 0, 250}, 4, 2, 16), 2, none,
         "#1 | 0/32 0 10.0.0.250 | 0/33 0 10.0.0.254 | #2 | 0/32 0 10.0.1.10 | 0/33 0 10.0.1.14"},
        {"a step past .255 inside a port skips .255 and .0", StaticRouted({10, 0, 0, 254}, 4, 2, 16), 1, none,
         "#1 | 0/32 0 10.0.0.254 | 0/33 0 10.0.1.4"},
        {"a base ending in .255 moves to .1 of the next /24", StaticRouted({10, 0, 0, 255}, 1, 1, 1), 1, none,
         "#1 | 0/32 0 10.0.1.1"},
        {"a port base landing on .0 starts at .1 of that /24", StaticRouted({10, 0, 0, 240}, 4, 1, 16), 2, none,
         "#1 | 0/32 0 10.0.0.240 | #2 | 0/32 0 10.0.1.1"},
        {"a port base landing on .255 moves to the next /24", StaticRouted({10, 0, 0, 239}, 4, 1, 16), 2, none,
         "#1 | 0/32 0 10.0.0.239 | #2 | 0/32 0 10.0.1.1"},
        {"bridged static IP without service type control sends no address", Bridged(2), 1,
         [](FastProvisionSettings& s) {
             // The service type alone is not enough: staticIpControl is still off, so the base
             // address is dropped and the rows carry 0.0.0.0.
             s.serviceType = kFpServiceStaticIp;
             s.baseAddress = {10, 0, 0, 5};
         },
         "#1 | 0/32 1 0.0.0.0 | 0/33 2 0.0.0.0"},
        {"with it the addresses go out", Bridged(2), 1,
         [](FastProvisionSettings& s) {
             s.serviceType = kFpServiceStaticIp;
             s.baseAddress = {10, 0, 0, 5};
             // Two addresses per PVC, so the second PVC starts at .7.
             s.ipCount = 2;
             s.staticIpControl = true;
         },
         "#1 | 0/32 1 10.0.0.5 | 0/33 2 10.0.0.7"},
        {"a typed count of 0 plans port rows only", Bridged(0), 2, none, "#1 | #2"},
        {"no ports, no rows", Bridged(2), 0, none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FastProvisionSettings s = c.settings;
        c.edit(s);
        const FastProvisionPlan plan = ExpandFastProvisionPlan(s, Ports(c.ports));
        EXPECT_EQ(Render(plan), c.rows);
        // Render shows only the number of a refusal; this makes sure that no partly built rows
        // come with it.
        if (plan.refusal != 0) {
            EXPECT_TRUE(plan.rows.empty());
        }
    }
}

// The texts are read by column: port number, port name, VPI, VCI, then next hop or VLAN depending
// on the mode, then the address and its count.
TEST(FastProvisionPlan, RowTextsFollowTheMode)
{
    FastProvisionSettings routed = StaticRouted({10, 0, 0, 250}, 4, 1, 16);
    const FastProvisionPlan r = ExpandFastProvisionPlan(routed, Ports(1));
    // One port row and one PVC row; the indexing below relies on it.
    ASSERT_EQ(r.rows.size(), 2u);
    const auto port = FastProvisionRowTexts(routed, r.rows[0]);
    EXPECT_EQ(port[0], "1");
    EXPECT_EQ(port[1], "3-1");
    // A port row leaves the VPI column empty, which sets it apart from a PVC row with VPI 0.
    EXPECT_EQ(port[2], "");
    const auto hop = FastProvisionRowTexts(routed, r.rows[1]);
    EXPECT_EQ(hop[2], "0");
    EXPECT_EQ(hop[3], "32");
    EXPECT_EQ(hop[4], "gw1");
    EXPECT_EQ(hop[5], "10.0.0.250 / 4");

    FastProvisionSettings bridged = Bridged(1);
    bridged.vlanStart = 77;
    const FastProvisionPlan b = ExpandFastProvisionPlan(bridged, Ports(1));
    const auto pvc = FastProvisionRowTexts(bridged, b.rows[1]);
    // The same column that holds the next hop in routed mode holds the VLAN here.
    EXPECT_EQ(pvc[4], "77");
    // A bridged DHCP row shows the zero address with each octet padded to three places, followed
    // by the default count of 1.
    EXPECT_EQ(pvc[5], "  0.  0.  0.  0 / 1");
}

TEST(FastProvisionPlan, DialogChecksOfThePattern)
{
    // The value checked is that of the last PVC, start + (pvcs - 1) x increment: 65534 + 1 = 65535
    // still fits, 65534 + 2 does not. With a count of 0 the sum goes below the start; 10 - 20 =
    // -10 passes for the VPI, while a negative VCI is refused.
    struct Overflow {
        std::uint8_t vpiStart, vpiIncrement;
        std::uint16_t vciStart, vciIncrement;
        std::uint8_t pvcs;
        int expected;
    } overflows[] = {
        {250, 2, 32, 0, 4, kOverflowVpi},   // 256 is above 255
        {249, 2, 32, 0, 4, 0},              // 255 is not
        {0, 0, 65534, 1, 2, 0},
        {0, 0, 65534, 1, 3, kOverflowVci},
        {0, 0, 32, 1, 0, 0},                // typed 0: start minus an increment, 31
        {0, 0, 32, 33, 0, kOverflowVci},    // ... below zero, read unsigned
        {10, 20, 32, 1, 0, 0},              // the VPI sum is signed
    };
    for (const Overflow& o : overflows) {
        // The table has no titles, so the trace spells out the numbers; to_string also prints the
        // 8-bit values as numbers, where streaming them would print characters.
        SCOPED_TRACE(std::to_string(o.vpiStart) + "+" + std::to_string(o.vpiIncrement) + " " +
                     std::to_string(o.vciStart) + "+" + std::to_string(o.vciIncrement) + " x" + std::to_string(o.pvcs));
        EXPECT_EQ(FastProvisionOverflow(o.vpiStart, o.vpiIncrement, o.vciStart, o.vciIncrement, o.pvcs), o.expected);
    }

    // A base ending in .0 or .255 is refused. A count above the step is refused because
    // neighbouring ports would overlap: with count 4 and step 2, one port has .1 to .4 and the
    // next would start at .3. A count equal to the step passes, and so does a range running past
    // .254, which the expansion carries into the next /24.
    struct StaticIp {
        std::array<std::uint8_t, 4> base;
        std::uint8_t count;
        // Wider than the count, because a step may be a whole /24, as in the last case.
        std::uint16_t step;
        int expected;
    } statics[] = {
        {{10, 0, 0, 255}, 1, 1, IDS_ERR_IP_ADDRESS},
        {{0, 0, 0, 0}, 1, 1, IDS_ERR_IP_ADDRESS},
        {{10, 0, 0, 0}, 1, 1, IDS_ERR_IP_ADDRESS},
        {{10, 0, 0, 1}, 4, 2, IDS_ERR_IP_COUNT_ABOVE_INCREMENT},
        {{10, 0, 0, 254}, 4, 4, 0},
        {{10, 0, 0, 1}, 8, 256, 0},
    };
    for (const StaticIp& s : statics) {
        SCOPED_TRACE(FormatIpAddress(s.base.data()) + " count " + std::to_string(s.count) + " step " +
                     std::to_string(s.step));
        EXPECT_EQ(FastProvisionStaticIpRefusal(s.base, s.count, s.step), s.expected);
    }
}

// One shelf of five positions: four line slots and an uplink slot. Cards:
// ADSL of two ports, SHDSL of two ports, the uplink of two.
const char* kModels = R"(
[SYSTEM]
MAXENTITYLEVEL1=1
MAXENTITYLEVEL2=2
MAXENTITYLEVEL3=24
MAXENTITYLEVEL4=48
MAXENTITYLEVEL5=2
[ENTITYMODELLIST]
MODELCNT=8
MODEL1=NE
MODEL2=SHELF
MODEL3=ADSL
MODEL4=SHDSL
MODEL5=UPLINK
MODEL6=XPORT
MODEL7=SPORT
MODEL8=GPORT
[NE]
VENDORTYPE=2
LEVEL=1
CHILDCNT=2
SUBPROVCLASS1=30
SUBPROVCLASS2=30
CHILDFIXED1=20
CHILDFIXED2=20
CHILDNAMELIST=Main,Second
[SHELF]
VENDORTYPE=20
LEVEL=2
PROVCLASS=30
CHILDCNT=5
SUBPROVCLASS1=0106
SUBPROVCLASS2=0106
SUBPROVCLASS3=0106
SUBPROVCLASS4=02
SUBPROVCLASS5=0106
CHILDNAMELIST=L1,L2,L3,UP,L5
[ADSL]
VENDORTYPE=100
LEVEL=3
PROVCLASS=01
CHILDCNT=2
SUBPROVCLASSDEF=40
CHILDFIXEDDEF=64
[SHDSL]
VENDORTYPE=300
LEVEL=3
PROVCLASS=06
CHILDCNT=2
SUBPROVCLASSDEF=43
CHILDFIXEDDEF=67
[UPLINK]
VENDORTYPE=200
LEVEL=3
PROVCLASS=02
CHILDCNT=2
SUBPROVCLASSDEF=41
CHILDFIXEDDEF=65
[XPORT]
VENDORTYPE=64
LEVEL=4
PROVCLASS=40
[SPORT]
VENDORTYPE=67
LEVEL=4
PROVCLASS=43
[GPORT]
VENDORTYPE=65
LEVEL=4
PROVCLASS=41
)";

// These have to match the VENDORTYPE values in kModels, by which the model tells the NE and its
// cards apart.
constexpr std::uint32_t kNeType = 2;
constexpr std::uint32_t kAdslCard = 100;
constexpr std::uint32_t kShdslCard = 300;
constexpr std::uint32_t kUplinkCard = 200;

// Has the same name as the function under test, which is why Planned calls that one with its
// namespace.
class FastProvisionPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The model comes first, as the NE and the cards set below refer to its types.
        store.Models().LoadEntityModelsFromText(kModels, "", "");
        const std::uint8_t ip[4] = {10, 0, 0, 1};
        CNeRecord record(1, 7, ip, 161, "NE-1", "public", kNeType, kNeType, nullptr);
        ASSERT_EQ(store.AddNe(&record), 0);
        // The tests work with the record found in the store; the local one above is gone when
        // SetUp returns.
        ne = store.FindNe(1);
        ASSERT_NE(ne, nullptr);
        // Shelf 1: ADSL in 1, slot 2 empty, SHDSL in 3, the uplink in 4, ADSL in 5.
        // Shelf 2: ADSL in 2.
        SetEntityType(ne, MakeEntityIndex(1, 1, 1, 0, 0), kAdslCard, kAdslCard);
        SetEntityType(ne, MakeEntityIndex(1, 1, 3, 0, 0), kShdslCard, kShdslCard);
        SetEntityType(ne, MakeEntityIndex(1, 1, 4, 0, 0), kUplinkCard, kUplinkCard);
        SetEntityType(ne, MakeEntityIndex(1, 1, 5, 0, 0), kAdslCard, kAdslCard);
        SetEntityType(ne, MakeEntityIndex(1, 2, 2, 0, 0), kAdslCard, kAdslCard);
        host.store = &store;
        // The host is registered globally by address, so it has to be a member that lives as long
        // as the test.
        SetBaseHost(&host);
    }
    void TearDown() override
    {
        // Withdrawn while host still exists; otherwise the global pointer would outlive the
        // fixture.
        SetBaseHost(nullptr);
        // The level limits are reset by a free function, not through the store, so this model's
        // limits must not be left to later tests.
        ResetEntityLevelMax();
    }

    // The ports planned for the range, as shelf-slot-port numbers.
    std::string Planned(std::uint32_t card, EntityAddress from, EntityAddress to)
    {
        // Only the card type and the range are set; everything else keeps its default.
        FastProvisionSettings s;
        s.cardType = card;
        s.from = from;
        s.to = to;
        std::string out;
        for (const FastProvisionPort& p : ovram::FastProvisionPorts(store, ne, s)) {
            // The index is turned back into an address, so a case can name its ports as 1-2-1
            // instead of by raw index.
            const EntityAddress a = EntityIndexToAddress(p.portIndex);
            out += (out.empty() ? "" : " ") + std::to_string(a.Level(2)) + "-" + std::to_string(a.Level(3)) + "-" +
                   std::to_string(a.Level(4));
            // The name is not part of the returned text, so it is checked here for each port.
            EXPECT_FALSE(p.name.empty());
        }
        return out;
    }

    // Declared before host, which points to it, so it is destroyed after it.
    CDataStore store;
    CPlainBaseHost host;
    CNeRecord* ne = nullptr;
};

// Levels 4 and 5 are 0, so the address means the slot itself and no port on it.
EntityAddress Slot(std::uint8_t shelf, std::uint8_t slot) { return MakeEntityAddress(1, shelf, slot, 0, 0); }

TEST_F(FastProvisionPorts, RangeTakesTheChosenCardsAndEmptySlots)
{
    // Shelf 1 slot 2 is empty and so turns up for ADSL and for SHDSL alike. The range applies
    // shelf and slot limits separately: 1/2 to 2/2 means slot 2 on both shelves and leaves out
    // 1/5, while 1/5 to 2/3 asks for slots 5 to 3 and finds none, though ADSL cards sit in 1/5 and
    // 2/2.
    struct Case {
        const char* what;
        std::uint32_t card;
        EntityAddress from, to;
        std::string ports;
    } cases[] = {
        {"an empty slot counts as the chosen type; another card and the uplink slot do not", kAdslCard, Slot(1, 1),
         Slot(1, 5), "1-1-1 1-1-2 1-2-1 1-2-2 1-5-1 1-5-2"},
        {"SHDSL cards in the same range", kShdslCard, Slot(1, 1), Slot(1, 5), "1-2-1 1-2-2 1-3-1 1-3-2"},
        {"the same slot range on every shelf", kAdslCard, Slot(1, 2), Slot(2, 2), "1-2-1 1-2-2 2-2-1 2-2-2"},
        {"shelf 1 slot 5 to shelf 2 slot 3 plans nothing", kAdslCard, Slot(1, 5), Slot(2, 3), ""},
        {"an unknown card type plans nothing", 999, Slot(1, 1), Slot(1, 5), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole text is compared, so the order by shelf, slot and port counts as well.
        EXPECT_EQ(Planned(c.card, c.from, c.to), c.ports);
    }
}

} // namespace
} // namespace ovram
