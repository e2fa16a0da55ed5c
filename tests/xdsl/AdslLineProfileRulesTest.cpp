// The ADSL line profile's rules that need no window: rate steps of 32 kbps
// with their limits and wrap-around, the record as the dialog reads it and
// writes it, and the texts of a profile's row in the profile list.

#include <gtest/gtest.h>

#include <cstring>

#include "xdsl/AdslLineProfileListPage.h"
#include "xdsl/AdslLineProfileRules.h"

namespace ovram {
namespace {

TEST(AdslLineProfileRules, RateSpinsAndLeavingTheEditStepWrapAndClamp)
{
    struct Case {
        RateField field;
        bool fixed;
        std::uint32_t value;
        int steps;          // 0: the edit is left
        std::uint32_t expected;
    };
    const Case cases[] = {
        // A spin rounds down to the step first, then moves by whole steps.
        {RateField::DownMin, false, 100, 1, 128},
        {RateField::DownMin, false, 100, -1, 64},
        // Past the upper limit it wraps to the lower one and back.
        {RateField::DownMax, false, 29984, 1, 64},
        {RateField::DownMin, false, 32, -1, 29984},
        {RateField::UpMax, false, 2976, 1, 64},
        {RateField::UpMin, false, 32, -1, 2976},
        // In fixed rate mode the minima start at 64.
        {RateField::DownMin, true, 64, -1, 29984},
        {RateField::UpMin, true, 64, -1, 2976},
        // The L2 rates know no rate mode.
        {RateField::L2, true, 32, -1, 29984},
        {RateField::L2, false, 29984, 1, 32},
        // Leaving the edit: down to the step, then within the limits.
        {RateField::DownMin, false, 8010, 0, 8000},
        {RateField::DownMin, false, 10, 0, 32},
        {RateField::DownMin, true, 10, 0, 64},
        {RateField::UpMax, false, 50000, 0, 2976},
        {RateField::DownMax, false, 40, 0, 64},
        {RateField::L2, false, 29999, 0, 29984},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << int(c.field) << (c.fixed ? " fixed " : " adaptive ") << c.value
                                        << " steps " << c.steps);
        const RateLimits limits = RateFieldLimits(c.field, c.fixed);
        EXPECT_EQ(c.steps == 0 ? SettleRate(c.value, limits) : SpinRate(c.value, c.steps, limits), c.expected);
    }
}

AdslLineProfileRecord Record(std::uint32_t channel, std::uint32_t rateMode)
{
    AdslLineProfileRecord r{};
    std::strcpy(r.name, "office");
    r.lineType = channel;
    r.rateMode = rateMode;
    return r;
}

TEST(AdslLineProfileRules, TheChannelPicksWhichRatesAreShownAndBothPairsAreWritten)
{
    AdslLineProfileRecord r = Record(kChannelFast, kRateAdaptiveRuntime);
    r.downFastMaxRate = 8128000;
    r.downInterleaveMaxRate = 2048000;
    r.downFastMinRate = 512000;
    r.upFastMaxRate = 800000;
    r.upInterleaveMaxRate = 640000;
    r.downMaxInterleaveDelay = 16;
    r.coUpshiftSnrMargin = 90;
    AdslLineProfileForm f;
    LoadProfileForm(r, f);
    EXPECT_EQ(f.channel, kChannelFast);
    EXPECT_EQ(f.downMaxRate, 8128u) << "a fast channel shows the fast rates";
    EXPECT_EQ(f.upMaxRate, 800u);
    EXPECT_EQ(f.downMinRate, 512u);
    EXPECT_EQ(f.upMinRate, 64u) << "a rate of 0 leaves the default";
    EXPECT_EQ(f.downMaxDelay, 6u) << "a fast channel keeps the default delays";

    const AdslLineProfileRecord w = BuildProfileRecord("office", f);
    EXPECT_EQ(w.downFastMaxRate, 8128000u);
    EXPECT_EQ(w.downInterleaveMaxRate, 8128000u) << "both pairs carry the rate shown";
    EXPECT_EQ(w.upInterleaveMinRate, 64000u);
    EXPECT_EQ(w.downMaxInterleaveDelay, 0) << "no delay on a fast channel";
    EXPECT_EQ(w.coUpshiftSnrMargin, 90);
    EXPECT_EQ(w.state, kRowActive);
    EXPECT_STREQ(w.name, "office");
}

TEST(AdslLineProfileRules, UnknownModesReadAsFixedAndInterleavedAndShiftsGoOnlyWithRunTimeAdaptation)
{
    struct Case {
        std::uint32_t channel, rateMode;
        std::uint32_t shownChannel, shownMode;
    };
    const Case cases[] = {
        {1, 0, kChannelInterleave, kRateFixed},
        {3, 4, kChannelInterleave, kRateFixed},
        {2, 2, kChannelFast, kRateAdaptiveStartup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " rate mode " << c.rateMode);
        AdslLineProfileRecord r = Record(c.channel, c.rateMode);
        r.coUpshiftSnrMargin = 200;
        r.rtMinDownshiftTime = 1000;
        r.upMaxInterleaveDelay = 0;
        AdslLineProfileForm f;
        LoadProfileForm(r, f);
        EXPECT_EQ(f.channel, c.shownChannel);
        EXPECT_EQ(f.rateMode, c.shownMode);
        if (c.shownChannel == kChannelInterleave) {
            EXPECT_EQ(f.upMaxDelay, 0u) << "a delay of 0 shows as read";
        }
        const AdslLineProfileRecord w = BuildProfileRecord("office", f);
        EXPECT_EQ(w.coUpshiftSnrMargin, 0) << "shift values are written only for run-time adaptation";
        EXPECT_EQ(w.rtMinDownshiftTime, 0);
        // Modified with nothing touched, the profile goes back as read: the
        // modes no radio stands for, the shift values, the other channel's
        // rates.
        AdslLineProfileRecord sent = w;
        KeepProfileAsRead(sent, w, r);
        EXPECT_EQ(std::memcmp(&sent, &r, sizeof r), 0);
        // What the person changed goes as the form says, the rest as read.
        AdslLineProfileForm touched = f;
        touched.downTarget = 90;
        sent = BuildProfileRecord("office", touched);
        KeepProfileAsRead(sent, w, r);
        EXPECT_EQ(sent.rtTargetSnrMargin, 90);
        EXPECT_EQ(sent.rateMode, r.rateMode);
        EXPECT_EQ(sent.coUpshiftSnrMargin, 200);
    }
}

TEST(AdslLineProfileRows, RowTextsFollowTheChannelAndPrintKbpsInSixColumns)
{
    struct Case {
        std::uint32_t channel, rateMode;
        const char* channelText;
        const char* modeText;
        const char* up;
        const char* down;
    };
    const Case cases[] = {
        {kChannelFast, kRateAdaptiveStartup, "fast", "adaptive/startup", "   800 /     64", " 29984 /     64"},
        {kChannelInterleave, kRateAdaptiveRuntime, "interleave", "adaptive/runtime", "   640 /     32",
         "  2048 /   1024"},
        {kChannelInterleave, kRateFixed, "interleave", "fixed", "   640 /     32", "  2048 /   1024"},
        {kChannelInterleave, 7, "interleave", "fixed", "   640 /     32", "  2048 /   1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modeText);
        AdslLineProfileRecord r = Record(c.channel, c.rateMode);
        r.upFastMaxRate = 800000;
        r.upFastMinRate = 64000;
        r.downFastMaxRate = 29984000;
        r.downFastMinRate = 64000;
        r.upInterleaveMaxRate = 640000;
        r.upInterleaveMinRate = 32000;
        r.downInterleaveMaxRate = 2048000;
        r.downInterleaveMinRate = 1024000;
        const auto texts = AdslLineProfileRowTexts(r);
        EXPECT_EQ(texts[0], "office");
        EXPECT_EQ(texts[1], c.channelText);
        EXPECT_EQ(texts[2], c.modeText);
        EXPECT_EQ(texts[3], c.up);
        EXPECT_EQ(texts[4], c.down);
    }
}

} // namespace
} // namespace ovram
