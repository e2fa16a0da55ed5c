// What the PM threshold, IP traffic, traffic policing and next-hop dialogs
// make of what they read and what a person types, without a window.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "xdsl/XdslIpTrafficProfileDlgs.h"
#include "xdsl/XdslIpoaNextHopDlgs.h"
#include "xdsl/XdslPmThresholdProfileDlgs.h"
#include "xdsl/XdslTrafficPolicingProfileDlgs.h"

namespace ovram {
namespace {

// Builds a zeroed record with the name, the twelve thresholds and the state filled in. The name is
// copied without a length check, so it has to fit the field together with its terminating zero.
XdslPmThresholdProfileRecord PmProfile(const char* name, const PmThresholds& values, std::uint32_t state)
{
    XdslPmThresholdProfileRecord r{};
    std::strcpy(r.name, name);
    SetThresholds(r, values);
    r.state = state;
    return r;
}

TEST(PmThresholdRows, RowTextsShowEachGroupWithDashesForNoThreshold)
{
    struct Case {
        PmThresholds values;
        std::vector<std::string> texts;
    };
    // The twelve values are shown in four groups of three, right-aligned to three places in the
    // first and third group and to five in the others. A 0 becomes dashes of the same width, so
    // the columns stay aligned.
    const Case cases[] = {
        {{5, 0, 900, 0, 100, 86400, 1, 2, 3, 0, 0, 0},
         {"pm", "  5 / --- / 900", "----- /   100 / 86400", "  1 /   2 /   3", "----- / ----- / -----"}},
        {{0, 0, 0, 99999, 1, 0, 0, 0, 0, 1, 1, 1},
         {"pm", "--- / --- / ---", "99999 /     1 / -----", "--- / --- / ---", "    1 /     1 /     1"}},
    };
    for (const Case& c : cases) {
        const XdslPmThresholdProfileRecord r = PmProfile("pm", c.values, 2);
        EXPECT_EQ(PmThresholdKind::RowTexts(r), c.texts);
    }
}

TEST(PmThresholdForm, ValuesOpenAsReadPastTheirEditsAndClearBoxesWriteZero)
{
    const PmThresholds read{1200, 0, 900, 100000, 86400, 0, 1, 0, 0, 0, 0, 7};
    const XdslPmThresholdProfileRecord r = PmProfile("pm", read, 1);
    // Each box is ticked for a non-zero threshold. For a threshold of 0 the edit holds 1 instead,
    // so ticking the box starts from a real value, while the clear box still sends 0.
    const PmThresholdForm form = LoadPmThresholdForm(r);
    EXPECT_EQ(form.on, (std::array<int, 12>{1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(form.seconds, (std::array<std::uint32_t, 12>{1200, 1, 900, 100000, 86400, 1, 1, 1, 1, 1, 1, 7}));
    EXPECT_EQ(BuildPmThresholds(form), read) << "left as shown, the thresholds go back as read";
    PmThresholdForm cleared = form;
    // The edit still holds 1200 here. BuildPmThresholds has to go by the box and write 0, leaving
    // the other eleven values alone.
    cleared.on[0] = 0;
    EXPECT_EQ(BuildPmThresholds(cleared), (PmThresholds{0, 0, 900, 100000, 86400, 0, 1, 0, 0, 0, 0, 7}));
}

TEST(IpTrafficRate, SpinsWrapAndALeftEditSettlesOnTheStep)
{
    struct Spin {
        std::uint32_t from;
        int steps;
        std::uint32_t to;
    };
    // Rates run from 32 to 29984 in steps of 32. A spin first drops to the step below and then
    // moves, so 100 becomes 96 and then 128, and 1000 becomes 992 and then 960. Past either end it
    // wraps to the other.
    for (const Spin s : {Spin{29984, 1, 32}, Spin{32, -1, 29984}, Spin{100, 1, 128}, Spin{1000, -1, 960},
                         Spin{29950, 1, 29952}}) {
        SCOPED_TRACE(testing::Message() << s.from << " by " << s.steps);
        EXPECT_EQ(SpinIpRate(s.from, s.steps), s.to);
    }
    // Settling rounds down to a step and then keeps to the limits without wrapping: 100 gives 96,
    // 31 is raised to 32 and 40000 is cut to 29984.
    for (const auto& [typed, settled] : {std::pair{0u, 32u}, std::pair{31u, 32u}, std::pair{100u, 96u},
                                        std::pair{29999u, 29984u}, std::pair{40000u, 29984u}})
        EXPECT_EQ(SettleIpRate(typed), settled) << typed;
}

TEST(IpTrafficForm, ReadValuesOpenAsReadOutsideTheDialogsChoicesToo)
{
    // Codes no entry stands for and rates off the steps or past the limits:
    // the form holds them as read, so that a profile left untouched goes
    // back unchanged.
    IpTrafficProfileRecord r{};
    for (const auto& [queue, rate, upstream, broadcast] :
         {std::tuple{7, 10u, 9, 2u}, std::tuple{0, 30000u, 0, 7u}, std::tuple{3, 0u, 255, 0u}}) {
        r.queuePriority = static_cast<std::uint8_t>(queue);
        r.downstreamRate = rate;
        r.upstreamRate = static_cast<std::uint8_t>(upstream);
        r.downstreamBroadcast = broadcast;
        const IpTrafficForm f = LoadIpTrafficForm(r);
        EXPECT_EQ(f.queue, queue);
        EXPECT_EQ(f.rate, rate);
        EXPECT_EQ(f.upstream, upstream);
        EXPECT_EQ(f.broadcast, broadcast);
    }
    // The row shows the last entries for codes past them, and the codes.
    r.queuePriority = 9;
    r.upstreamRate = 9;
    const auto texts = IpTrafficKind::RowTexts(r);
    EXPECT_EQ(texts[1], "highest");
    EXPECT_EQ(texts[3], "768");
    EXPECT_EQ(texts[4], "9");
    EXPECT_EQ(texts[5], "9");
}

TEST(PolicingForm, CirAndActionOpenAsReadPastTheirControls)
{
    TrafficPolicingProfileRecord r{};
    r.upstreamCir = 5;
    r.action = 20;
    PolicingForm f = LoadPolicingForm(r);
    EXPECT_EQ(f.cir, 5u);
    EXPECT_EQ(f.action, 20u);
    EXPECT_EQ(PolicingKind::RowTexts(r)[2], "drop") << "codes past the list are listed as drop";
    // The largest 32-bit value shows that the action is not narrowed or cut on its way into the
    // form.
    r.action = 0xFFFFFFFF;
    EXPECT_EQ(LoadPolicingForm(r).action, 0xFFFFFFFFu);
    // SpinCir goes round the three values 0 to 2, so one step up from 2 gives 0 and one step down
    // from 0 gives 2.
    for (const auto& [from, steps, to] : {std::tuple{2u, 1, 0u}, std::tuple{0u, -1, 2u}, std::tuple{1u, 1, 2u}})
        EXPECT_EQ(SpinCir(from, steps), to) << from << " by " << steps;
}

TEST(NextHop, AddressesAndVlansItMayHave)
{
    struct Case {
        std::uint8_t address[4];
        bool allowed;
    };
    // The last byte decides these cases: 0 and 255 are refused, while 1 and 254, the outermost
    // values between them, are allowed.
    const Case cases[] = {{{10, 0, 0, 1}, true},    {{10, 0, 0, 254}, true}, {{10, 0, 0, 0}, false},
                          {{10, 0, 0, 255}, false}, {{0, 0, 0, 0}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsNextHopAddress(c.address), c.allowed) << int(c.address[3]);
}

} // namespace
} // namespace ovram
