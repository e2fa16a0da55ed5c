// What the PM threshold, IP traffic, traffic policing and next-hop dialogs
// make of what they read and what a person types, without a window.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "xdsl/XdslIpTrafficProfileDlgs.h"
#include "xdsl/XdslIpoaNextHopDlgs.h"
#include "xdsl/XdslPmThresholdProfileDlgs.h"
#include "xdsl/XdslTrafficPolicingProfileDlgs.h"

namespace ovram {
namespace {

XdslPmThresholdProfileRecord PmProfile(const char* name, const PmThresholds& values, std::uint32_t state)
{
    XdslPmThresholdProfileRecord r{};
    std::strcpy(r.name, name);
    SetThresholds(r, values);
    r.state = state;
    return r;
}

TEST(PmThresholdRows, RowTextsReadBackIntoTheSameThresholdsAndTheStateAsRead)
{
    struct Case {
        PmThresholds values;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{5, 0, 900, 0, 100, 86400, 1, 2, 3, 0, 0, 0},
         {"pm", "  5 / --- / 900", "----- /   100 / 86400", "  1 /   2 /   3", "----- / ----- / -----"}},
        {{0, 0, 0, 99999, 1, 0, 0, 0, 0, 1, 1, 1},
         {"pm", "--- / --- / ---", "99999 /     1 / -----", "--- / --- / ---", "    1 /     1 /     1"}},
    };
    for (const Case& c : cases) {
        // State 2 is not in the row: the record rebuilt from it keeps what was read.
        const XdslPmThresholdProfileRecord r = PmProfile("pm", c.values, 2);
        EXPECT_EQ(PmThresholdKind::RowTexts(r), c.texts);
        const XdslPmThresholdProfileRecord back = PmThresholdKind::FromRow(c.texts, r);
        EXPECT_EQ(ThresholdsOf(back), c.values);
        EXPECT_STREQ(back.name, "pm");
        EXPECT_EQ(back.state, 2u);
    }
}

TEST(PmThresholdForm, ValuesOpenWithinTheirEditsAndClearBoxesWriteZero)
{
    const XdslPmThresholdProfileRecord r = PmProfile("pm", {1200, 0, 900, 100000, 86400, 0, 1, 0, 0, 0, 0, 7}, 1);
    const PmThresholdForm form = LoadPmThresholdForm(r);
    EXPECT_EQ(form.on, (std::array<int, 12>{1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(form.seconds, (std::array<std::uint32_t, 12>{900, 1, 900, 86400, 86400, 1, 1, 1, 1, 1, 1, 7}));
    PmThresholdForm cleared = form;
    cleared.on[0] = 0;
    EXPECT_EQ(BuildPmThresholds(cleared), (PmThresholds{0, 0, 900, 86400, 86400, 0, 1, 0, 0, 0, 0, 7}));
}

TEST(IpTrafficRate, SpinsWrapAndALeftEditSettlesOnTheStep)
{
    struct Spin {
        std::uint32_t from;
        int steps;
        std::uint32_t to;
    };
    for (const Spin s : {Spin{29984, 1, 32}, Spin{32, -1, 29984}, Spin{100, 1, 128}, Spin{1000, -1, 960},
                         Spin{29950, 1, 29952}}) {
        SCOPED_TRACE(testing::Message() << s.from << " by " << s.steps);
        EXPECT_EQ(SpinIpRate(s.from, s.steps), s.to);
    }
    for (const auto& [typed, settled] : {std::pair{0u, 32u}, std::pair{31u, 32u}, std::pair{100u, 96u},
                                        std::pair{29999u, 29984u}, std::pair{40000u, 29984u}})
        EXPECT_EQ(SettleIpRate(typed), settled) << typed;
}

TEST(IpTrafficForm, ReadValuesOpenWithinTheDialogsChoices)
{
    IpTrafficProfileRecord r{};
    r.queuePriority = 7;
    r.downstreamRate = 10;
    r.upstreamRate = 9;
    r.downstreamBroadcast = 2;
    IpTrafficForm f = LoadIpTrafficForm(r);
    EXPECT_EQ(f.queue, 3);
    EXPECT_EQ(f.rate, 32u);
    EXPECT_EQ(f.upstream, 7);
    EXPECT_EQ(f.broadcast, 0) << "drop";
    r.downstreamRate = 30000;
    r.downstreamBroadcast = 7;
    f = LoadIpTrafficForm(r);
    EXPECT_EQ(f.rate, 29984u);
    EXPECT_EQ(f.broadcast, 1) << "anything but 2 is forward";
    // The row shows the last entries for codes past them, and keeps the codes.
    r.queuePriority = 9;
    const auto texts = IpTrafficKind::RowTexts(r);
    EXPECT_EQ(texts[1], "highest");
    EXPECT_EQ(texts[3], "768");
    const IpTrafficProfileRecord back = IpTrafficKind::FromRow(texts, r);
    EXPECT_EQ(back.queuePriority, 9);
    EXPECT_EQ(back.upstreamRate, 9);
    EXPECT_EQ(back.downstreamBroadcast, 7u) << "as read";
}

TEST(PolicingForm, CirAndActionOpenWithinTheirControls)
{
    TrafficPolicingProfileRecord r{};
    r.upstreamCir = 5;
    r.action = 20;
    PolicingForm f = LoadPolicingForm(r);
    EXPECT_EQ(f.cir, 2u);
    EXPECT_EQ(f.action, 15);
    EXPECT_EQ(PolicingKind::RowTexts(r)[2], "drop") << "codes past the list are listed as drop";
    r.action = 0xFFFFFFFF;
    EXPECT_EQ(LoadPolicingForm(r).action, 0);
    for (const auto& [from, steps, to] : {std::tuple{2u, 1, 0u}, std::tuple{0u, -1, 2u}, std::tuple{1u, 1, 2u}})
        EXPECT_EQ(SpinCir(from, steps), to) << from << " by " << steps;
}

TEST(NextHop, AddressesAndVlansItMayHave)
{
    struct Case {
        std::uint8_t address[4];
        bool allowed;
    };
    const Case cases[] = {{{10, 0, 0, 1}, true},    {{10, 0, 0, 254}, true}, {{10, 0, 0, 0}, false},
                          {{10, 0, 0, 255}, false}, {{0, 0, 0, 0}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsNextHopAddress(c.address), c.allowed) << int(c.address[3]);
    EXPECT_EQ(ShownNextHopVlan(0), 1);
    EXPECT_EQ(ShownNextHopVlan(4095), 4094);
    EXPECT_EQ(ShownNextHopVlan(100), 100);
}

} // namespace
} // namespace ovram
