// The SHDSL profile rules without windows: the rate series n x 64 + 8 kbps
// of the spins and edits, the wrapping margins, the line profile read into
// the dialog's form and written back, and the PM threshold profile as
// record, row texts and dialog form.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "xdsl/ShdslLineProfileListPage.h"
#include "xdsl/ShdslLineProfileRules.h"
#include "xdsl/ShdslPmThresholdProfileDlgs.h"

namespace ovram {
namespace {

// Feeds records and edit values straight into the SHDSL rule functions and compares what comes
// back, with no dialog opened. Rates and margins are single calls; the two profile kinds go the
// whole way from record to form and back into a record, with the list's row texts checked from the
// same record layout. The line profile must survive that trip byte for byte. The PM thresholds are
// compared field by field, because there a clear box stands for a "not set" code and some values
// come back changed.
TEST(ShdslProfileRules, RatesSettleAndStepWithinTheSeriesAndWrapAtItsEnds)
{
    struct Case {
        std::uint32_t typed;
        int steps;  // 0: the edit is left
        std::uint32_t shown;
    };
    // A typed rate drops to the series value at or below it: 199 gives 136, and 2375 gives 2312.
    // From 8 to 71 that value would be 8, below the first rate, so it wraps to 2312; 2376 would be
    // one past the top and wraps to 72, as does anything under 8. Steps agree with adding 64 each
    // to the typed number before settling it: 3 + 64 = 67 gives 2312, whereas settling 3 first
    // would end at 136.
    const Case cases[] = {
        {100, 0, 72},     {50, 0, 2312},    {3, 0, 72},       {8, 0, 2312},   {71, 0, 2312},  {72, 0, 72},
        {2312, 0, 2312},  {2375, 0, 2312},  {2376, 0, 72},    {5000, 0, 72},  {199, 0, 136},  {2312, 1, 72},
        {72, -1, 2312},   {100, 1, 136},    {2311, 1, 2312},  {136, -2, 2312}, {1000, 3, 1160}, {3, 1, 2312},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " with " << c.steps << " steps");
        EXPECT_EQ(c.steps == 0 ? SettleShdslRate(c.typed) : StepShdslRate(c.typed, c.steps), c.shown);
    }
}

TEST(ShdslProfileRules, MarginsWrapWithinTheirRange)
{
    // The range is -10 to 21 with both ends included, so one step past either end lands on the
    // other.
    EXPECT_EQ(StepShdslMargin(21, 1), -10);
    EXPECT_EQ(StepShdslMargin(-10, -1), 21);
    EXPECT_EQ(StepShdslMargin(6, -1), 5);
}

TEST(ShdslProfileRules, ALineProfileReadIntoTheFormIsWrittenBackUnchanged)
{
    struct Case {
        const char* what;
        std::uint32_t wire, min, max, annex, psd, probe, used;
        std::int8_t margins[4];  // offsets 48 to 51
        int rateMode, annexIndex;
        std::uint32_t annexWritten;
    };
    // Equal minimum and maximum rates read as fixed, differing ones as adaptive. Annex codes 128,
    // 64 and 192 map to choices 0, 1 and 2; the code 7 falls to choice 2 and is therefore written
    // back as 192, the one value in these cases that changes on the way.
    const Case cases[] = {
        {"four-wire fixed A + B", 2, 2312000, 2312000, 192, 1, 2, 0xA0, {6, 6, 6, 6}, kShdslRateFixed, 2, 192},
        {"two-wire adaptive B", 1, 200000, 2312000, 64, 2, 1, 0xF0, {3, 4, 5, 6}, kShdslRateAdaptive, 1, 64},
        {"annex A", 1, 72000, 1000000, 128, 1, 2, 0x10, {-10, 21, 0, 1}, kShdslRateAdaptive, 0, 128},
        {"an unknown annex reads as A + B", 1, 72000, 1000000, 7, 1, 2, 0x80, {0, 0, 0, 0}, kShdslRateAdaptive, 2,
         192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShdslLineProfileRecord r{};
        std::strcpy(r.name, "office");
        r.wireInterface = c.wire;
        r.minLineRate = c.min;
        r.maxLineRate = c.max;
        r.transmissionMode = c.annex;
        r.psdMask = c.psd;
        r.lineProbe = c.probe;
        r.usedTargetMargins = c.used;
        // One copy fills four adjacent one-byte fields, so the record must keep them in the order
        // down current, down worst, up current, up worst. The form checks below would catch a
        // swapped pair.
        std::memcpy(&r.downCurrTargetMargin, c.margins, 4);
        // The builder starts a record of its own and gives it state 1, so the source needs the
        // same value for the byte compare to hold.
        r.state = 1;
        const ShdslLineProfileForm f = LoadShdslLineForm(r);
        EXPECT_EQ(f.rateMode, c.rateMode);
        EXPECT_EQ(f.annexIndex, c.annexIndex);
        EXPECT_EQ(f.downCurr, c.margins[0]);
        EXPECT_EQ(f.downWorst, c.margins[1]);
        EXPECT_EQ(f.upCurr, c.margins[2]);
        EXPECT_EQ(f.upWorst, c.margins[3]);
        ShdslLineProfileRecord expected = r;
        expected.transmissionMode = c.annexWritten;
        const ShdslLineProfileRecord written = BuildShdslLineRecord("office", f);
        // The compare covers the whole record, including the bytes of the name after its
        // terminator, so the builder must leave unused bytes zero as the source does.
        EXPECT_EQ(std::memcmp(&written, &expected, sizeof written), 0);
    }
    // A new profile: two wires, adaptive at 2312, both current margins, A + B, probe on.
    const ShdslLineProfileRecord fresh = BuildShdslLineRecord("new", ShdslLineProfileForm{});
    EXPECT_EQ(fresh.wireInterface, kShdslTwoWire);
    EXPECT_EQ(fresh.usedTargetMargins, kShdslDownCurrMargin | kShdslUpCurrMargin);
    EXPECT_EQ(fresh.transmissionMode, kShdslAnnexAB);
    EXPECT_EQ(fresh.lineProbe, kShdslProbeEnabled);
    EXPECT_EQ(fresh.psdMask, kShdslPsdSymmetric);
}

TEST(ShdslProfileRules, ALineProfileRowShowsWiresRatesAndAnnex)
{
    ShdslLineProfileRecord r{};
    std::strcpy(r.name, "office");
    r.wireInterface = 2;
    r.minLineRate = 72000;
    r.maxLineRate = 2312000;
    r.transmissionMode = 64;
    // The rates are held in bit/s and shown in kbps, the maximum first, each padded to four
    // places: 72000 becomes "  72".
    EXPECT_EQ(ShdslLineKind::RowTexts(r), (std::vector<std::string>{"office", "4-wire", "2312 /   72", "Annex B"}));
    // Zero is neither a known wire count nor a known annex code; the row then shows the two-wire
    // and A + B texts instead of a blank cell.
    r.wireInterface = 0;
    r.transmissionMode = 0;
    EXPECT_EQ(ShdslLineKind::RowTexts(r)[1], "2-wire");
    EXPECT_EQ(ShdslLineKind::RowTexts(r)[3], "Annex A + B");
}

TEST(ShdslProfileRules, APmThresholdProfileAsRecordRowAndForm)
{
    struct Case {
        const char* what;
        std::int16_t attn, snr;
        std::uint16_t es, ses, uas, losws, crc;
        std::vector<std::string> row;     // after the name
        ShdslPmThresholdForm form;
        // What the form writes back when its values are kept.
        std::int16_t attnWritten, snrWritten;
    };
    // Each field has its own "not set" value: 127 for the attenuation, 0 for the SNR margin and
    // the counters. Attenuation 0 is thus a real threshold, shown as "  0" with its box checked. A
    // clear box still leaves a usable number in its edit, 1 for the SNR margin and 126 for the
    // attenuation.
    const Case cases[] = {
        {"nothing set", 127, 0, 0, 0, 0, 0, 0,
         {"--", "---", "--- / --- / --- / --- / -----"},
         {.snrOn = 0, .attnOn = 0, .snr = 1, .attn = 126},
         127, 0},
        {"attenuation 0 and some counters", 0, 15, 0, 12, 0, 5, 0,
         {"15", "  0", "--- /  12 / --- /   5 / -----"},
         {.snrOn = 1, .attnOn = 1, .sesOn = 1, .loswsOn = 1, .snr = 15, .attn = 0, .ses = 12, .losws = 5},
         0, 15},
        {"everything at its top", 126, 15, 900, 900, 900, 900, 44100,
         {"15", "126", "900 / 900 / 900 / 900 / 44100"},
         {.snrOn = 1, .attnOn = 1, .esOn = 1, .sesOn = 1, .uasOn = 1, .loswsOn = 1, .crcOn = 1, .snr = 15,
          .attn = 126, .es = 900, .ses = 900, .uas = 900, .losws = 900, .crc = 44100},
         126, 15},
        // Values past the edits' ranges open as read; an attenuation past
        // 126 is "not set" (its box clear), written as the form's code.
        {"past the tops", 300, 40, 1000, 1, 1, 1, 50000,
         {"40", "---", "1000 /   1 /   1 /   1 / 50000"},
         {.snrOn = 1, .attnOn = 0, .esOn = 1, .sesOn = 1, .uasOn = 1, .loswsOn = 1, .crcOn = 1, .snr = 40,
          .attn = 126, .es = 1000, .ses = 1, .uas = 1, .losws = 1, .crc = 50000},
         127, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShdslPmThresholdProfileRecord r{};
        std::strcpy(r.name, "pm");
        r.loopAttenuation = c.attn;
        r.snrMargin = c.snr;
        r.es = c.es;
        r.ses = c.ses;
        r.uas = c.uas;
        r.losws = c.losws;
        r.crcAnomalies = c.crc;
        r.state = 1;
        std::vector<std::string> row = c.row;
        row.insert(row.begin(), "pm");
        const std::vector<std::string> texts = ShdslPmThresholdKind::RowTexts(r);
        EXPECT_EQ(texts, row);
        const ShdslPmThresholdForm f = LoadShdslPmThresholdForm(r);
        const ShdslPmThresholdForm& e = c.form;
        EXPECT_EQ(std::vector<int>({f.snrOn, f.attnOn, f.esOn, f.sesOn, f.uasOn, f.loswsOn, f.crcOn}),
                  std::vector<int>({e.snrOn, e.attnOn, e.esOn, e.sesOn, e.uasOn, e.loswsOn, e.crcOn}));
        EXPECT_EQ(std::vector<std::int32_t>({f.snr, f.attn, f.es, f.ses, f.uas, f.losws, f.crc}),
                  std::vector<std::int32_t>({e.snr, e.attn, e.es, e.ses, e.uas, e.losws, e.crc}));
        ShdslPmThresholdProfileRecord written{};
        BuildShdslPmThresholds(f, written);
        // The attenuation 300 shows the loss: it opened with its box clear, so it comes back as
        // 127. The SNR margin 40 keeps its box and is written as it was read.
        EXPECT_EQ(written.loopAttenuation, c.attnWritten);
        EXPECT_EQ(written.snrMargin, c.snrWritten);
        EXPECT_EQ(written.ses, f.sesOn != 0 ? f.ses : 0);
    }
}

} // namespace
} // namespace ovram
