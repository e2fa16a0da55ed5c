#pragma once
// What the rate status windows of a line port show, without a window: the
// cells of the ADSL window's twelve rows (downstream and upstream) and of
// the SHDSL window's seven, which power-state commands an ADSL line admits,
// and which way a window may step from a port to its neighbours on the
// card.
//
//   const AdslRateCells cells = AdslRateStatusCells(record);
//   const PowerCommands allowed = AdslPowerCommands(record);
//   const PortSteps steps = PortStepsAt(childIndex, childCount);

#include <array>
#include <cstdint>
#include <string>

#include "core/wire/layouts/XdslPortRecords.h"

namespace ovram {

// The rows of the ADSL window, in the order of their item texts.
enum AdslRateRow : int {
    kAdslRowCurrentRate,
    kAdslRowPreviousRate,
    kAdslRowAttainableRate,
    kAdslRowSnrMargin,
    kAdslRowAttenuation,
    kAdslRowOutputPower,
    kAdslRowInterleaveDelay,
    kAdslRowBlockLength,
    kAdslRowLineStandard,
    kAdslRowPowerMode,
    kAdslRowPowerState,
    kAdslRowCurrentInp,
    kAdslRateRows
};

// The rows of the SHDSL window.
enum ShdslRateRow : int {
    kShdslRowCurrentRate,
    kShdslRowAttainableRate,
    kShdslRowTxMode,
    kShdslRowStucSnrMargin,
    kShdslRowStucAttenuation,
    kShdslRowSturSnrMargin,
    kShdslRowSturAttenuation,
    kShdslRateRows
};

// The power states a line reports and the targets of the commands.
inline constexpr std::uint32_t kPowerStateL0 = 0;
inline constexpr std::uint32_t kPowerStateL2 = 1;
inline constexpr std::uint32_t kPowerStateL3ByCo = 2;
inline constexpr std::uint32_t kPowerStateL3ByCpe = 3;
// The power management mode under which the operator commands the state;
// any other mode leaves it to the NE.
inline constexpr std::uint32_t kPowerModeManual = 0;
inline constexpr std::uint32_t kPowerModeAutomatic = 1;

// The SHDSL transmission modes.
inline constexpr std::uint32_t kShdslTxAnnexB = 64;
inline constexpr std::uint32_t kShdslTxAnnexA = 128;
inline constexpr std::uint32_t kShdslTxAnnexAB = 192;

struct AdslRateCells {
    std::array<std::string, kAdslRateRows> down;
    std::array<std::string, kAdslRateRows> up;
};
AdslRateCells AdslRateStatusCells(const AdslRateStatusRecord& record);
std::array<std::string, kShdslRateRows> ShdslRateStatusCells(const ShdslRateStatusRecord& record);

// The text of a line standard code; a code the table lacks reads as
// "reserved or unknown".
const char* LineStandardText(std::uint32_t code);

// Which of "Transit to L0", "L2" and "L3" a line admits.
struct PowerCommands {
    bool l0 = false;
    bool l2 = false;
    bool l3 = false;
    bool operator==(const PowerCommands&) const = default;
};
PowerCommands AdslPowerCommands(const AdslRateStatusRecord& record);

// Whether a port can step back (First, Previous) and forward (Next, Last):
// its place among the card's ports, counted from 0.
struct PortSteps {
    bool back = false;
    bool forward = false;
    bool operator==(const PortSteps&) const = default;
};
PortSteps PortStepsAt(int childIndex, int childCount);

} // namespace ovram
