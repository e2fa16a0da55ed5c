/*
 * Converts an ADSL line profile between its wire record and the values a form shows, and keeps
 * typed rates on the 32 kbps grid. A record is loaded into a form, the form's rates are stepped or
 * settled within the limits of their field, and a new record is built from the result. When an
 * existing profile is modified, a last pass compares the built record with one built from the
 * untouched form and restores what the form could not show exactly. The functions share no state;
 * everything passes through their arguments.
 */
#include "xdsl/AdslLineProfileRules.h"

#include <algorithm>
#include <cstring>

#include "core/KeepAsRead.h"

namespace ovram {

namespace {

// Both tops are multiples of the step (29984 = 937 * 32, 2976 = 93 * 32), as are the lower limits
// 32 and 64. A rate clamped or wrapped to a limit therefore stays on the grid.
constexpr std::uint32_t kDownTop = 29984;
constexpr std::uint32_t kUpTop = 2976;

// Integer division drops the remainder: 100 becomes 96, and anything below 32 becomes 0, so
// callers must still apply the lower limit.
std::uint32_t RoundDown(std::uint32_t kbps) { return kbps / kRateStep * kRateStep; }

} // namespace

// A minimum rate may go down to 32 in the adaptive modes but starts at 64, like the maximum, when
// the rate is fixed. L2 leaves the switch and takes the last return.
RateLimits RateFieldLimits(RateField field, bool fixedRate)
{
    switch (field) {
    case RateField::DownMin:
        return {fixedRate ? 64u : 32u, kDownTop};
    case RateField::DownMax:
        return {64, kDownTop};
    case RateField::UpMin:
        return {fixedRate ? 64u : 32u, kUpTop};
    case RateField::UpMax:
        return {64, kUpTop};
    case RateField::L2:
        break;
    }
    return {32, kDownTop};
}

std::uint32_t SpinRate(std::uint32_t kbps, int steps, RateLimits limits)
{
    // Signed 64-bit arithmetic lets the sum fall below zero. From 64 with two steps down the sum
    // is 0, and with three it is -32; in unsigned arithmetic the latter would be a huge number and
    // wrap to the wrong limit.
    const std::int64_t next = std::int64_t{RoundDown(kbps)} + std::int64_t{kRateStep} * steps;
    // Wrapping goes to the opposite limit whatever the overshoot: 29984 plus one step is 30016,
    // which gives the lower limit.
    if (next > limits.upper)
        return limits.lower;
    if (next < limits.lower)
        return limits.upper;
    return static_cast<std::uint32_t>(next);
}

std::uint32_t SettleRate(std::uint32_t kbps, RateLimits limits)
{
    // Rounding comes before clamping, so that 50 turns into 32 and is then raised to a lower limit
    // of 64. The limits must be in order, as std::clamp requires.
    return std::clamp(RoundDown(kbps), limits.lower, limits.upper);
}

void LoadProfileForm(const AdslLineProfileRecord& r, AdslLineProfileForm& f)
{
    // The form ends up with one of three modes, so a record with any other mode has to get its own
    // value back through KeepProfileAsRead.
    f.rateMode = r.rateMode == kRateAdaptiveStartup || r.rateMode == kRateAdaptiveRuntime ? r.rateMode : kRateFixed;
    const bool fast = r.lineType == kChannelFast;
    f.channel = fast ? kChannelFast : kChannelInterleave;
    // The division cuts to whole kbps: 64500 bit/s shows as 64. A zero rate leaves the form's
    // value standing, so the form must hold sensible values before loading.
    const auto take = [](std::uint32_t bits, std::uint32_t& kbps) {
        if (bits != 0)
            kbps = bits / kKbps;
    };
    take(fast ? r.downFastMaxRate : r.downInterleaveMaxRate, f.downMaxRate);
    take(fast ? r.upFastMaxRate : r.upInterleaveMaxRate, f.upMaxRate);
    take(fast ? r.downFastMinRate : r.downInterleaveMinRate, f.downMinRate);
    take(fast ? r.upFastMinRate : r.upInterleaveMinRate, f.upMinRate);
    // A fast channel leaves the form's delays alone, so they are there if the user switches to
    // interleaved.
    if (!fast) {
        f.downMaxDelay = r.downMaxInterleaveDelay;
        f.upMaxDelay = r.upMaxInterleaveDelay;
    }
    f.upMinMargin = r.coMinSnrMargin;
    f.upMaxMargin = r.coMaxSnrMargin;
    f.upTarget = r.coTargetSnrMargin;
    f.upUpshift = r.coUpshiftSnrMargin;
    f.upDownshift = r.coDownshiftSnrMargin;
    f.upUpshiftTime = r.coMinUpshiftTime;
    f.upDownshiftTime = r.coMinDownshiftTime;
    f.downMinMargin = r.rtMinSnrMargin;
    f.downMaxMargin = r.rtMaxSnrMargin;
    f.downTarget = r.rtTargetSnrMargin;
    f.downUpshift = r.rtUpshiftSnrMargin;
    f.downDownshift = r.rtDownshiftSnrMargin;
    f.downUpshiftTime = r.rtMinUpshiftTime;
    f.downDownshiftTime = r.rtMinDownshiftTime;
    f.downPsd = r.downVendorSetting;
    f.upPsd = r.upVendorSetting;
    f.powerAutomatic = r.powerManagementMode == 1 ? 1 : 0;
    // The server does not carry power management: its 0 keeps the form's
    // rate, within the downstream maximum as the checks want it.
    take(r.l2MaxRate, f.l2MaxRate);
    take(r.l2MinRate, f.l2MinRate);
    // This needs downMaxRate already loaded above. With a downstream maximum of 8000 and a form
    // value of 29984, the L2 maximum becomes 8000.
    if (r.l2MaxRate == 0)
        f.l2MaxRate = std::min(f.l2MaxRate, f.downMaxRate);
    // The L2 maximum has to be settled first, because it caps the minimum here.
    if (r.l2MinRate == 0)
        f.l2MinRate = std::min(f.l2MinRate, f.l2MaxRate);
    f.l0MinTime = r.l0MinTime;
    f.l2LowRateTime = r.l2LowRateMinTime;
    f.downMinInp = r.downMinInp;
    f.upMinInp = r.upMinInp;
    f.l3Accept = r.l3StateRequest != 0 ? 1 : 0;
}

AdslLineProfileRecord BuildProfileRecord(const char* name, const AdslLineProfileForm& f)
{
    // Zeroing the record gives every member not set below a defined value, and supplies the
    // terminator that strncpy leaves out when the name fills the space it is given.
    AdslLineProfileRecord r{};
    std::strncpy(r.name, name, sizeof r.name - 1);
    r.rateMode = f.rateMode;
    r.lineType = f.channel == kChannelFast ? kChannelFast : kChannelInterleave;
    // The product must fit 32 bits; the highest rate the limits allow gives 29984000, far below
    // that.
    r.downFastMinRate = r.downInterleaveMinRate = f.downMinRate * kKbps;
    r.downFastMaxRate = r.downInterleaveMaxRate = f.downMaxRate * kKbps;
    r.upFastMinRate = r.upInterleaveMinRate = f.upMinRate * kKbps;
    r.upFastMaxRate = r.upInterleaveMaxRate = f.upMaxRate * kKbps;
    // On a fast channel both delays stay 0, whatever the form holds.
    if (r.lineType == kChannelInterleave) {
        r.downMaxInterleaveDelay = static_cast<std::uint8_t>(f.downMaxDelay);
        r.upMaxInterleaveDelay = static_cast<std::uint8_t>(f.upMaxDelay);
    }
    r.coMinSnrMargin = static_cast<std::int16_t>(f.upMinMargin);
    r.coMaxSnrMargin = static_cast<std::int16_t>(f.upMaxMargin);
    r.coTargetSnrMargin = static_cast<std::int16_t>(f.upTarget);
    r.rtMinSnrMargin = static_cast<std::int16_t>(f.downMinMargin);
    r.rtMaxSnrMargin = static_cast<std::int16_t>(f.downMaxMargin);
    r.rtTargetSnrMargin = static_cast<std::int16_t>(f.downTarget);
    // In the other two modes the shift margins and times go out as 0, even though the form may
    // hold values for them.
    if (f.rateMode == kRateAdaptiveRuntime) {
        r.coUpshiftSnrMargin = static_cast<std::int16_t>(f.upUpshift);
        r.coDownshiftSnrMargin = static_cast<std::int16_t>(f.upDownshift);
        r.coMinUpshiftTime = static_cast<std::int16_t>(f.upUpshiftTime);
        r.coMinDownshiftTime = static_cast<std::int16_t>(f.upDownshiftTime);
        r.rtUpshiftSnrMargin = static_cast<std::int16_t>(f.downUpshift);
        r.rtDownshiftSnrMargin = static_cast<std::int16_t>(f.downDownshift);
        r.rtMinUpshiftTime = static_cast<std::int16_t>(f.downUpshiftTime);
        r.rtMinDownshiftTime = static_cast<std::int16_t>(f.downDownshiftTime);
    }
    r.downVendorSetting = static_cast<std::int16_t>(f.downPsd);
    r.upVendorSetting = static_cast<std::int16_t>(f.upPsd);
    r.powerManagementMode = f.powerAutomatic != 0 ? 1 : 0;
    r.l2MinRate = f.l2MinRate * kKbps;
    r.l2MaxRate = f.l2MaxRate * kKbps;
    r.l0MinTime = f.l0MinTime;
    r.l2LowRateMinTime = f.l2LowRateTime;
    r.l3StateRequest = f.l3Accept != 0 ? 1 : 0;
    r.downMinInp = static_cast<std::uint16_t>(f.downMinInp);
    r.upMinInp = static_cast<std::uint16_t>(f.upMinInp);
    r.state = kRowActive;
    return r;
}

// `shown` must come from BuildProfileRecord on the form as first loaded. A rate read as 64500 is
// then 64000 in both `shown` and `sent`, and goes back as 64500; if the user picks 96, `sent`
// differs and keeps 96000.
void KeepProfileAsRead(AdslLineProfileRecord& sent, const AdslLineProfileRecord& shown,
                       const AdslLineProfileRecord& read)
{
    using R = AdslLineProfileRecord;
    // The name is not listed and so stays as sent. A member added to the record needs an entry
    // here, or its value as read is lost on a modify.
    KeepAsRead(sent, shown, read, &R::reserved33, &R::lineType, &R::rateMode, &R::coMinSnrMargin,
               &R::coMaxSnrMargin, &R::coTargetSnrMargin, &R::coUpshiftSnrMargin, &R::coDownshiftSnrMargin,
               &R::coMinUpshiftTime, &R::coMinDownshiftTime, &R::rtMinSnrMargin, &R::rtMaxSnrMargin,
               &R::rtTargetSnrMargin, &R::rtUpshiftSnrMargin, &R::rtDownshiftSnrMargin, &R::rtMinUpshiftTime,
               &R::rtMinDownshiftTime, &R::downFastMinRate, &R::downInterleaveMinRate, &R::downFastMaxRate,
               &R::downInterleaveMaxRate, &R::downMaxInterleaveDelay, &R::reserved89, &R::downMinInp,
               &R::upFastMinRate, &R::upInterleaveMinRate, &R::upFastMaxRate, &R::upInterleaveMaxRate,
               &R::upMaxInterleaveDelay, &R::reserved109, &R::upMinInp, &R::downVendorSetting, &R::upVendorSetting,
               &R::powerManagementMode, &R::l2MinRate, &R::l2MaxRate, &R::l0MinTime, &R::l2LowRateMinTime,
               &R::l3StateRequest, &R::state);
}

} // namespace ovram
