// The rules an enabled multicast channel of a line port passes, without a
// window: the port's enabled PVCs and budget, the VLAN's MAC limit, and the
// values a channel read from the NE is shown with.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "res/ids/Strings.h"
#include "xdsl/ConsistencyCheck.h"
#include "xdsl/MulticastChannelRules.h"

namespace ovram {
namespace {

// Drives CountEnabledPvcs, BudgetRefusal and VlanLimitExceeded with small tables of inputs and
// expected answers. The first two work as a chain: the PVC records are counted for one port, and
// that count with the channel's limit gives either 0 or the string id of the refusal. The VLAN
// rule stands apart and takes the sum in use, the limit records and the channel being overwritten,
// if there is one.
constexpr std::uint32_t kPort = 10301;
constexpr std::uint32_t kOtherPort = 10302;

PvcRecord Pvc(std::uint32_t port, std::uint32_t state)
{
    PvcRecord p{};
    p.portIndex = port;
    p.adminState = state;
    return p;
}

std::vector<PvcRecord> EnabledOnPort(int count)
{
    std::vector<PvcRecord> pvcs(static_cast<std::size_t>(count), Pvc(kPort, kPvcEnabled));
    // Neither another port's PVCs nor disabled or rejected ones count.
    pvcs.push_back(Pvc(kOtherPort, kPvcEnabled));
    pvcs.push_back(Pvc(kPort, kPvcDisabled));
    pvcs.push_back(Pvc(kPort, kPvcRejected));
    return pvcs;
}

TEST(MulticastChannelRules, ThePortsEnabledPvcsCarryTheChannelWithinItsBudget)
{
    // With 6 PVCs a limit of 2 passes and 3 is refused, 12 against 18 as products. The product
    // alone does not decide, though: 8 PVCs at limit 1 come to just 8 and are still refused.
    struct Case {
        int enabledPvcs;
        std::uint8_t channelLimit;
        int refusal;
    } const cases[] = {
        {0, 1, IDS_ERR_NO_ACTIVE_PVC}, {1, 5, 0},  {6, 2, 0}, {6, 3, IDS_ERR_PVC_MCAU_LIMIT},
        {7, 1, 0},                     {8, 1, IDS_ERR_PVC_MCAU_LIMIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabledPvcs << " enabled PVCs, channel limit " << int{c.channelLimit});
        const PortPvcs pvcs = CountEnabledPvcs(EnabledOnPort(c.enabledPvcs), kPort);
        EXPECT_EQ(pvcs.enabled, c.enabledPvcs);
        EXPECT_EQ(BudgetRefusal(pvcs, c.channelLimit), c.refusal);
    }
}

TEST(MulticastChannelRules, TheVlansMacLimitCountsTheNesSumAndTheNewLimit)
{
    const auto limitOf = [](std::uint32_t macLimit) {
        VlanMacLimitRecord r{};
        r.vlanId = 10;
        r.macLimit = macLimit;
        return std::vector<VlanMacLimitRecord>{r};
    };
    const ExistingChannel none;
    // 5 + 2 meets the limit of 7 and passes, 6 + 2 is past it. When 2 is overwritten with 3, the
    // old limit is not taken off the sum: 6 + 3 = 9 refuses, where 6 - 2 + 3 = 7 would pass. In
    // the last row a 32-bit sum would wrap to 0 and slip under 100.
    struct Case {
        const char* what;
        std::uint32_t used;
        std::vector<VlanMacLimitRecord> limits;
        std::uint8_t channelLimit;
        ExistingChannel existing;
        bool exceeded;
    } const cases[] = {
        {"a VLAN without a MAC limit has no limit", 1000, {}, 5, none, false},
        {"up to the limit passes", 5, limitOf(7), 2, none, false},
        {"past the limit refuses", 6, limitOf(7), 2, none, true},
        {"overwriting a channel of the same limit adds nothing", 6, limitOf(7), 2, {true, 2}, false},
        {"overwriting with another limit is weighed", 6, limitOf(7), 3, {true, 2}, true},
        {"a sum at the top of its range does not wrap", std::numeric_limits<std::uint32_t>::max(), limitOf(100), 1,
         none, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VlanLimitExceeded(c.used, c.limits, c.channelLimit, c.existing), c.exceeded);
    }
}

} // namespace
} // namespace ovram
