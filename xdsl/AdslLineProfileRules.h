#pragma once
// The rules of an ADSL line profile that do not depend on windows: the rate
// steps of 32 kbps with their limits per rate mode, and the record as the
// profile dialog reads and writes it.

#include <cstdint>

#include "core/wire/layouts/ProfileRecords.h"

namespace ovram {

// Values of the record.
inline constexpr std::uint32_t kChannelFast = 2;
inline constexpr std::uint32_t kChannelInterleave = 3;
inline constexpr std::uint32_t kRateFixed = 1;
inline constexpr std::uint32_t kRateAdaptiveStartup = 2;
inline constexpr std::uint32_t kRateAdaptiveRuntime = 3;
inline constexpr std::uint32_t kRowActive = 1;

// Rates move in steps of this many kbps.
inline constexpr std::uint32_t kRateStep = 32;
// The record holds rates in bit/s, the pages show kbps.
inline constexpr std::uint32_t kKbps = 1000;

enum class RateField : std::uint8_t { DownMin, DownMax, UpMin, UpMax, L2 };

struct RateLimits {
    std::uint32_t lower;
    std::uint32_t upper;
};

// The limits of a rate field (kbps) in the given rate mode.
RateLimits RateFieldLimits(RateField field, bool fixedRate);
// A spin click: down to a multiple of the step, then steps times the step;
// past a limit the value wraps to the other one.
std::uint32_t SpinRate(std::uint32_t kbps, int steps, RateLimits limits);
// Leaving the edit: down to a multiple of the step, within the limits.
std::uint32_t SettleRate(std::uint32_t kbps, RateLimits limits);

// The profile as the dialog's pages show it: rates in kbps, radio choices as
// the record's values.
struct AdslLineProfileForm {
    std::uint32_t channel = kChannelInterleave;
    std::uint32_t rateMode = kRateAdaptiveStartup;
    std::uint32_t upMinRate = 64, upMaxRate = 2976, upMaxDelay = 6;
    std::uint32_t downMinRate = 64, downMaxRate = 29984, downMaxDelay = 6;
    // Margins in 0.1 dB, times in seconds.
    std::int32_t upMaxMargin = 310, upUpshift = 200, upTarget = 60, upDownshift = 30, upMinMargin = 0;
    std::int32_t upUpshiftTime = 1000, upDownshiftTime = 1000;
    std::int32_t downMaxMargin = 310, downUpshift = 200, downTarget = 60, downDownshift = 30, downMinMargin = 0;
    std::int32_t downUpshiftTime = 1000, downDownshiftTime = 1000;
    std::int32_t upPsd = 0, downPsd = 0;
    std::uint32_t powerAutomatic = 0;
    std::uint32_t l2MinRate = 32, l2MaxRate = 29984, l0MinTime = 900, l2LowRateTime = 300;
    std::uint32_t l3Accept = 1;
    std::int32_t upMinInp = 0, downMinInp = 0;
};

// A record read into the form: the channel's own pair of rates and the L2
// rates (a rate of 0 keeps the form's), the delays as read, modes other than
// the written ones read as fixed and interleaved.
void LoadProfileForm(const AdslLineProfileRecord& record, AdslLineProfileForm& form);
// The record the dialog writes: both pairs of rates alike, delays only for
// an interleaved channel, shift values only when the rate adapts at run
// time, state active.
AdslLineProfileRecord BuildProfileRecord(const char* name, const AdslLineProfileForm& form);
// A modified profile goes back as read where the person left it: each member
// of `sent` still as the form first shown built it (`shown`) takes its value
// from `read` (a mode no radio stands for, the other channel's rates, the
// shift values, rates off the kbps, what the server does not carry).
void KeepProfileAsRead(AdslLineProfileRecord& sent, const AdslLineProfileRecord& shown,
                       const AdslLineProfileRecord& read);

} // namespace ovram
