// What the rate status windows show of a line's record, which power
// commands an ADSL line takes, and how far a port may step on its card.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "xdsl/RateStatusRows.h"

namespace ovram {
namespace {

// Sets just the fields that the texts and the power commands are checked against; r{} leaves the
// others zero. The four arguments share one type, so a swapped pair still compiles: keep the order
// state, mode, downstream rate in bit/s, standard code.
AdslRateStatusRecord Line(std::uint32_t state, std::uint32_t mode, std::uint32_t downRate, std::uint32_t standard)
{
    AdslRateStatusRecord r{};
    r.powerState = state;
    r.powerManagementMode = mode;
    r.atucCurrentRate = downRate;
    r.lineStandard = standard;
    return r;
}

TEST(RateStatusRows, TheLinesStateModeRateAndStandardGiveItsTextsAndCommands)
{
    // An empty commands value means that all its flags are false. A line in L0 has the first flag
    // off and a line in L2 the second, so a command is not offered for the state the line is
    // already in.
    struct Case {
        const char* name;
        AdslRateStatusRecord line;
        const char* state;
        const char* mode;
        const char* standard;
        PowerCommands commands;
    };
    // Commands hang on the raw rate: 999 bit/s still allows them, though it is 0 in whole
    // kilobits, while a rate of 0 takes them away in L0 and L2. Mode 2 reads as Manual yet takes
    // no command, so the text and the permission test the mode differently. Code 18 gives G.992.5
    // AnnexA in L0 but reserved or unknown in L3, so the standard's text depends on the state too.
    const Case cases[] = {
        {"L0 carrying traffic", Line(0, 0, 8128000, 18), "L0", "Manual", "G.992.5 AnnexA", {false, true, true}},
        {"L0 below 1 kbps still carries", Line(0, 0, 999, 4), "L0", "Manual", "G.992.1 AnnexA", {false, true, true}},
        {"L0 without a downstream rate", Line(0, 0, 0, 18), "L0", "Manual", "G.992.5 AnnexA", {}},
        {"L2 carrying traffic", Line(1, 0, 1000, 0), "L2", "Manual", "G.991.2 AnnexA", {true, false, true}},
        {"L2 without a downstream rate", Line(1, 0, 0, 0), "L2", "Manual", "G.991.2 AnnexA", {}},
        {"L3 by the CO wakes only", Line(2, 0, 0, 18), "L3 initiated by CO", "Manual", "reserved or unknown",
         {true, false, false}},
        {"L3 by the CPE takes nothing", Line(3, 0, 8128000, 18), "L3 initiated by CPE", "Manual",
         "reserved or unknown", {}},
        {"automatic management", Line(0, 1, 8128000, 23), "L0", "Automatic", "ETSI TS 101 388", {}},
        {"a mode neither manual nor automatic", Line(1, 2, 8128000, 22), "L2", "Manual", "ANSI T1.413", {}},
        {"an unknown state", Line(7, 0, 8128000, 99), "unknown", "Manual", "reserved or unknown", {}},
        {"the last code of the table", Line(0, 0, 8128000, 24), "L0", "Manual", "reserved or unknown",
         {false, true, true}},
        {"a code past the table", Line(0, 0, 8128000, 25), "L0", "Manual", "reserved or unknown",
         {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AdslRateCells cells = AdslRateStatusCells(c.line);
        EXPECT_EQ(cells.down[kAdslRowPowerState], c.state);
        EXPECT_EQ(cells.down[kAdslRowPowerMode], c.mode);
        EXPECT_EQ(cells.down[kAdslRowLineStandard], c.standard);
        // These three rows describe the line as a whole, so their value stands in the downstream
        // column only.
        for (const int row : {kAdslRowLineStandard, kAdslRowPowerMode, kAdslRowPowerState})
            EXPECT_EQ(cells.up[static_cast<std::size_t>(row)], "--") << "row " << row;
        EXPECT_EQ(AdslPowerCommands(c.line), c.commands);
    }
}

TEST(RateStatusRows, EachFieldLandsInItsRowAndDirectionInItsFormat)
{
    // Every field its own value, so that a field shown in the wrong row or
    // direction shows.
    AdslRateStatusRecord r{};
    r.atucSnrMargin = 61;
    // The field is an unsigned 16-bit one that carries a signed number: -15 is stored as 65521 and
    // must come back as -1.5, in tenths.
    r.aturSnrMargin = static_cast<std::uint16_t>(-15);
    r.atucAttenuation = 230;
    r.aturAttenuation = 5;
    r.atucOutputPower = 198;
    r.aturOutputPower = static_cast<std::uint16_t>(-123);
    // Rates are cut to whole kilobits, not rounded: 9856999 shows 9856, and 1999 below shows 1.
    r.atucAttainableRate = 9856999;
    r.aturAttainableRate = 1024000;
    r.atucCurrentRate = 1999;
    r.aturCurrentRate = 800000;
    r.atucPreviousRate = 6144000;
    r.aturPreviousRate = 640000;
    r.atucInterleaveDelay = 16;
    r.aturInterleaveDelay = 8;
    r.atucCrcBlockLength = 255;
    r.aturCrcBlockLength = 63;
    r.atucCurrentInp = 200;
    r.aturCurrentInp = 100;
    r.lineStandard = 18;
    r.powerManagementMode = 0;
    r.powerState = 1;
    // Margin and attenuation cross over: the ATU-R's -15 and 5 stand downstream, because the
    // receiving end measures them. Output power belongs to the sender, so the ATU-C's 198 stands
    // here as 19.8. The leading blanks are part of the expected text.
    const std::array<std::string, kAdslRateRows> down = {
        "1", "6144", "9856", " -1.5", " 0.5", " 19.8", "16", "255", "G.992.5 AnnexA", "Manual", "L2", "200"};
    const std::array<std::string, kAdslRateRows> up = {
        "800", "640", "1024", "  6.1", "23.0", "-12.3", "8", "63", "--", "--", "--", "100"};
    const AdslRateCells cells = AdslRateStatusCells(r);
    EXPECT_EQ(cells.down, down);
    EXPECT_EQ(cells.up, up);
}

TEST(RateStatusRows, ShdslCellsShowTheTxModeAndWholeKilobits)
{
    struct Case {
        std::uint32_t txMode;
        std::uint32_t rate;
        const char* modeText;
        const char* rateText;
    };
    // The mode is matched as a whole number, not bit by bit: 192 is 64 + 128 and has its own text,
    // but 65 gives dashes although it contains 64.
    const Case cases[] = {
        {0, 2312000, "--", "2312"},
        {64, 999, "Annex B", "0"},
        {128, 1000, "Annex A", "1"},
        {192, 5696000, "Annex A & B", "5696"},
        {65, 0, "--", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.txMode);
        ShdslRateStatusRecord r{};
        r.transmissionMode = c.txMode;
        r.actualRate = c.rate;
        r.attainableRate = 4616000;
        r.stucSnrMargin = 12;
        r.stucAttenuation = 6;
        r.sturSnrMargin = 11;
        r.sturAttenuation = 7;
        // Unlike the ADSL cells, margin and attenuation are shown as they are: 12 stays 12, not
        // 1.2.
        const std::array<std::string, kShdslRateRows> expected = {c.rateText, "4616", c.modeText, "12", "6", "11", "7"};
        EXPECT_EQ(ShdslRateStatusCells(r), expected);
    }
}

TEST(RateStatusRows, APortStepsOnlyTowardsPortsItsCardHas)
{
    struct Case {
        int index;
        int count;
        PortSteps steps;
    };
    // Steps are given as back, then forward. The index counts from 0, so 3 of 4 is the last port,
    // and a card with one port allows neither step.
    const Case cases[] = {
        {0, 4, {false, true}}, {1, 4, {true, true}}, {3, 4, {true, false}}, {0, 1, {false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortStepsAt(c.index, c.count), c.steps) << "port " << c.index + 1 << " of " << c.count;
}

} // namespace
} // namespace ovram
