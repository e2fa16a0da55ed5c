#pragma once
// The rules of an SHDSL line profile that do not depend on windows: line
// rates of n x 64 + 8 kbps (n 1 to 36), the target margins that wrap
// within their range, and the record as the profile dialog reads and
// writes it.

#include <cstdint>

#include "core/wire/layouts/ProfileRecords.h"

namespace ovram {

// Rates in kbps.
inline constexpr std::uint32_t kShdslRateStep = 64;
inline constexpr std::uint32_t kShdslRateBase = 8;
inline constexpr std::uint32_t kShdslMinRate = 72;
inline constexpr std::uint32_t kShdslMaxRate = 2312;
inline constexpr int kShdslRateSteps = 36;
// Target margins in dB.
inline constexpr int kShdslMarginMin = -10;
inline constexpr int kShdslMarginMax = 21;

// A spin click: down to the nearest rate of the series not above the
// value, then steps times 64 kbps; below the lowest rate it wraps to the
// highest and above the highest to the lowest.
std::uint32_t StepShdslRate(std::uint32_t kbps, int steps);
// Leaving the edit: down to the nearest rate of the series; what lies below
// the series (8 to 71) becomes the highest rate, anything under 8 or above
// the highest the lowest.
std::uint32_t SettleShdslRate(std::uint32_t kbps);
// A margin spin click, wrapping within -10..21.
int StepShdslMargin(int db, int steps);

// Values of the record.
inline constexpr std::uint32_t kShdslTwoWire = 1;
inline constexpr std::uint32_t kShdslFourWire = 2;
inline constexpr std::uint32_t kShdslAnnexA = 128;
inline constexpr std::uint32_t kShdslAnnexB = 64;
inline constexpr std::uint32_t kShdslAnnexAB = 192;
inline constexpr std::uint32_t kShdslPsdSymmetric = 1;
inline constexpr std::uint32_t kShdslPsdAsymmetric = 2;
inline constexpr std::uint32_t kShdslProbeDisabled = 1;
inline constexpr std::uint32_t kShdslProbeEnabled = 2;
// Bits of the margins in use.
inline constexpr std::uint32_t kShdslDownCurrMargin = 0x80;
inline constexpr std::uint32_t kShdslDownWorstMargin = 0x40;
inline constexpr std::uint32_t kShdslUpCurrMargin = 0x20;
inline constexpr std::uint32_t kShdslUpWorstMargin = 0x10;

// Choices of the dialog's radio groups, by position.
enum ShdslRateMode : std::int32_t { kShdslRateFixed = 0, kShdslRateAdaptive = 1 };
enum ShdslAnnexChoice : std::int32_t { kShdslChoiceA = 0, kShdslChoiceB = 1, kShdslChoiceAB = 2 };

// The profile as the dialog's pages show it; a new profile's defaults.
struct ShdslLineProfileForm {
    std::int32_t wireIndex = 0;             // 0 two-wire, 1 four-wire
    std::int32_t rateMode = kShdslRateAdaptive;
    std::uint32_t minRate = kShdslMaxRate, maxRate = kShdslMaxRate;
    std::int32_t upCurr = 6, upWorst = 6, downCurr = 6, downWorst = 6;
    std::int32_t upCurrOn = 1, upWorstOn = 0, downCurrOn = 1, downWorstOn = 0;
    std::int32_t psdIndex = 0;              // 0 symmetric, 1 asymmetric
    std::int32_t annexIndex = kShdslChoiceAB;
    std::int32_t probeIndex = 0;            // 0 enable, 1 disable
};

// A record read into the form: fixed rate when both rates are equal, an
// annex other than A or B read as A + B.
ShdslLineProfileForm LoadShdslLineForm(const ShdslLineProfileRecord& record);
// The record the dialog writes: every margin whether in use or not, state
// active, the rest zero.
ShdslLineProfileRecord BuildShdslLineRecord(const char* name, const ShdslLineProfileForm& form);
// A modified profile goes back as read where the person left it: each member
// of `sent` still as the form first shown built it (`shown`) takes its value
// from `read` (codes no radio stands for, rates off the kbps, other bits of
// the margins' set).
void KeepShdslLineAsRead(ShdslLineProfileRecord& sent, const ShdslLineProfileRecord& shown,
                         const ShdslLineProfileRecord& read);

} // namespace ovram
