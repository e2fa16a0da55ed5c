#include "xdsl/RateStatusRows.h"

#include <cstdio>

namespace ovram {

namespace {

constexpr char kNoValue[] = "--";
constexpr std::uint32_t kBitsPerKbit = 1000;

struct LineStandard {
    std::uint32_t code;
    const char* text;
};
// The last row is the text of every code the table lacks.
constexpr LineStandard kLineStandards[] = {
    {0, "G.991.2 AnnexA"},        {1, "G.991.2 AnnexB"},  {2, "Committee T1 MCM VDSL"},
    {3, "ETSI MCM VDSL"},         {4, "G.992.1 AnnexA"},  {5, "G.992.1 AnnexB"},
    {6, "G.992.1 AnnexC"},        {7, "G.992.1 AnnexH"},  {8, "G.992.1 AnnexI"},
    {9, "G.992.2 AnnexA"},        {10, "G.992.2 AnnexC"}, {11, "G.992.3 AnnexA"},
    {12, "G.992.3 AnnexB"},       {13, "G.992.3 AnnexI"}, {14, "G.992.3 AnnexJ"},
    {15, "G.992.3 AnnexL, READSL"}, {16, "G.992.4 AnnexA"}, {17, "G.992.4 AnnexI"},
    {18, "G.992.5 AnnexA"},       {19, "G.992.5 AnnexB"}, {20, "G.992.5 AnnexI"},
    {21, "SADSL"},                {22, "ANSI T1.413"},    {23, "ETSI TS 101 388"},
    {24, "reserved or unknown"},
};

std::string Kbps(std::uint32_t bitsPerSecond) { return std::to_string(bitsPerSecond / kBitsPerKbit); }

// Tenths of a unit; the NE sends margins and powers as signed 16-bit values.
std::string Tenths(const char* format, double tenths)
{
    char text[32];
    std::snprintf(text, sizeof text, format, tenths * 0.1);
    return text;
}
std::string SignedTenths(std::uint16_t raw) { return Tenths("%5.1f", static_cast<std::int16_t>(raw)); }
std::string UnsignedTenths(std::uint16_t raw) { return Tenths("%4.1f", raw); }

// The INP is a count of hundredths of a symbol time and never negative.
std::string Inp(std::int16_t raw) { return std::to_string(static_cast<std::uint16_t>(raw)); }

const char* PowerStateText(std::uint32_t state)
{
    switch (state) {
    case kPowerStateL0: return "L0";
    case kPowerStateL2: return "L2";
    case kPowerStateL3ByCo: return "L3 initiated by CO";
    case kPowerStateL3ByCpe: return "L3 initiated by CPE";
    default: return "unknown";
    }
}

const char* TxModeText(std::uint32_t mode)
{
    switch (mode) {
    case kShdslTxAnnexB: return "Annex B";
    case kShdslTxAnnexA: return "Annex A";
    case kShdslTxAnnexAB: return "Annex A & B";
    default: return kNoValue;
    }
}

} // namespace

const char* LineStandardText(std::uint32_t code)
{
    for (const LineStandard& s : kLineStandards)
        if (s.code == code)
            return s.text;
    return std::end(kLineStandards)[-1].text;
}

AdslRateCells AdslRateStatusCells(const AdslRateStatusRecord& r)
{
    AdslRateCells c;
    auto& d = c.down;
    auto& u = c.up;
    d[kAdslRowCurrentRate] = Kbps(r.atucCurrentRate);
    u[kAdslRowCurrentRate] = Kbps(r.aturCurrentRate);
    d[kAdslRowPreviousRate] = Kbps(r.atucPreviousRate);
    u[kAdslRowPreviousRate] = Kbps(r.aturPreviousRate);
    d[kAdslRowAttainableRate] = Kbps(r.atucAttainableRate);
    u[kAdslRowAttainableRate] = Kbps(r.aturAttainableRate);
    d[kAdslRowSnrMargin] = SignedTenths(r.aturSnrMargin);
    u[kAdslRowSnrMargin] = SignedTenths(r.atucSnrMargin);
    d[kAdslRowAttenuation] = UnsignedTenths(r.aturAttenuation);
    u[kAdslRowAttenuation] = UnsignedTenths(r.atucAttenuation);
    d[kAdslRowOutputPower] = SignedTenths(r.atucOutputPower);
    u[kAdslRowOutputPower] = SignedTenths(r.aturOutputPower);
    d[kAdslRowInterleaveDelay] = std::to_string(r.atucInterleaveDelay);
    u[kAdslRowInterleaveDelay] = std::to_string(r.aturInterleaveDelay);
    d[kAdslRowBlockLength] = std::to_string(r.atucCrcBlockLength);
    u[kAdslRowBlockLength] = std::to_string(r.aturCrcBlockLength);
    d[kAdslRowCurrentInp] = Inp(r.atucCurrentInp);
    u[kAdslRowCurrentInp] = Inp(r.aturCurrentInp);
    // A line in L3 carries no signal, so whatever standard it reports is stale.
    const bool inL3 = r.powerState == kPowerStateL3ByCo || r.powerState == kPowerStateL3ByCpe;
    d[kAdslRowLineStandard] = inL3 ? LineStandardText(~0u) : LineStandardText(r.lineStandard);
    d[kAdslRowPowerMode] = r.powerManagementMode == kPowerModeAutomatic ? "Automatic" : "Manual";
    d[kAdslRowPowerState] = PowerStateText(r.powerState);
    // The line's standard, mode and state are the line's, not a direction's.
    for (const int row : {kAdslRowLineStandard, kAdslRowPowerMode, kAdslRowPowerState})
        u[static_cast<std::size_t>(row)] = kNoValue;
    return c;
}

std::array<std::string, kShdslRateRows> ShdslRateStatusCells(const ShdslRateStatusRecord& r)
{
    std::array<std::string, kShdslRateRows> v;
    v[kShdslRowCurrentRate] = Kbps(r.actualRate);
    v[kShdslRowAttainableRate] = Kbps(r.attainableRate);
    v[kShdslRowTxMode] = TxModeText(r.transmissionMode);
    v[kShdslRowStucSnrMargin] = std::to_string(r.stucSnrMargin);
    v[kShdslRowStucAttenuation] = std::to_string(r.stucAttenuation);
    v[kShdslRowSturSnrMargin] = std::to_string(r.sturSnrMargin);
    v[kShdslRowSturAttenuation] = std::to_string(r.sturAttenuation);
    return v;
}

PowerCommands AdslPowerCommands(const AdslRateStatusRecord& r)
{
    // Only a line under manual power management, carrying traffic in L0 or
    // L2 or put to sleep by the CO, takes a command, and never the one to
    // the state it is in. A line the CPE put into L3 wakes from its side.
    if (r.powerManagementMode != kPowerModeManual)
        return {};
    switch (r.powerState) {
    case kPowerStateL0:
        return r.atucCurrentRate == 0 ? PowerCommands{} : PowerCommands{false, true, true};
    case kPowerStateL2:
        return r.atucCurrentRate == 0 ? PowerCommands{} : PowerCommands{true, false, true};
    case kPowerStateL3ByCo: return {true, false, false};
    default: return {};
    }
}

PortSteps PortStepsAt(int childIndex, int childCount)
{
    return {childIndex > 0, childIndex + 1 < childCount};
}

} // namespace ovram
