/*
 * Holds the window-free arithmetic and conversions behind the SHDSL line profile dialog. Rates and
 * margins are stepped with wrapping at both ends, and a typed rate is settled onto the series.
 * LoadShdslLineForm and BuildShdslLineRecord translate between record and form; since that loses
 * detail, KeepShdslLineAsRead afterwards restores the members that were not changed.
 */
#include "xdsl/ShdslLineProfileRules.h"

#include <cstdio>
#include <cstring>

#include "core/KeepAsRead.h"

namespace ovram {

namespace {

constexpr std::uint32_t kBitsPerKbps = 1000;
constexpr std::uint32_t kActive = 1;

// The nearest rate of the series (n from 0) not above kbps; kbps itself
// when it lies below the series.
std::int64_t SeriesFloor(std::uint32_t kbps)
{
    // Below 8 the unsigned subtraction would wrap to a huge number.
    if (kbps < kShdslRateBase)
        return kbps;
    // Integer division drops the remainder: 200 gives 192 / 64 = 3 and so 200, and 199 gives 2 and
    // so 136.
    return std::int64_t{(kbps - kShdslRateBase) / kShdslRateStep * kShdslRateStep + kShdslRateBase};
}

} // namespace

std::uint32_t StepShdslRate(std::uint32_t kbps, int steps)
{
    // Signed 64-bit arithmetic lets a step down go below zero and still compare correctly. From
    // 72, one step down gives 8 and wraps to 2312; from 2312, one step up gives 2376 and wraps to
    // 72.
    const std::int64_t next = SeriesFloor(kbps) + std::int64_t{kShdslRateStep} * steps;
    if (next < kShdslMinRate)
        return kShdslMaxRate;
    if (next > kShdslMaxRate)
        return kShdslMinRate;
    return static_cast<std::uint32_t>(next);
}

std::uint32_t SettleShdslRate(std::uint32_t kbps)
{
    if (kbps < kShdslRateBase)
        return kShdslMinRate;
    const std::int64_t floor = SeriesFloor(kbps);
    // Rates from 8 to 71 floor to 8, which is under the lowest rate.
    if (floor < kShdslMinRate)
        return kShdslMaxRate;
    // Rates from 2313 to 2375 still floor to 2312; wrapping to 72 starts at 2376.
    if (floor > kShdslMaxRate)
        return kShdslMinRate;
    return static_cast<std::uint32_t>(floor);
}

int StepShdslMargin(int db, int steps)
{
    const int next = db + steps;
    // A wrap lands on the opposite end whatever the overshoot: 20 plus 5 gives -10.
    if (next > kShdslMarginMax)
        return kShdslMarginMin;
    if (next < kShdslMarginMin)
        return kShdslMarginMax;
    return next;
}

ShdslLineProfileForm LoadShdslLineForm(const ShdslLineProfileRecord& r)
{
    ShdslLineProfileForm f;
    f.wireIndex = r.wireInterface == kShdslFourWire ? 1 : 0;
    // Compared in the record's own unit, before the division drops anything below 1 kbps.
    f.rateMode = r.minLineRate == r.maxLineRate ? kShdslRateFixed : kShdslRateAdaptive;
    f.minRate = r.minLineRate / kBitsPerKbps;
    f.maxRate = r.maxLineRate / kBitsPerKbps;
    f.downCurr = r.downCurrTargetMargin;
    f.downWorst = r.downWorstTargetMargin;
    f.upCurr = r.upCurrTargetMargin;
    f.upWorst = r.upWorstTargetMargin;
    f.downCurrOn = (r.usedTargetMargins & kShdslDownCurrMargin) != 0 ? 1 : 0;
    f.downWorstOn = (r.usedTargetMargins & kShdslDownWorstMargin) != 0 ? 1 : 0;
    f.upCurrOn = (r.usedTargetMargins & kShdslUpCurrMargin) != 0 ? 1 : 0;
    f.upWorstOn = (r.usedTargetMargins & kShdslUpWorstMargin) != 0 ? 1 : 0;
    f.psdIndex = r.psdMask == kShdslPsdAsymmetric ? 1 : 0;
    f.probeIndex = r.lineProbe == kShdslProbeDisabled ? 1 : 0;
    f.annexIndex = r.transmissionMode == kShdslAnnexB   ? kShdslChoiceB
                   : r.transmissionMode == kShdslAnnexA ? kShdslChoiceA
                                                        : kShdslChoiceAB;
    return f;
}

ShdslLineProfileRecord BuildShdslLineRecord(const char* name, const ShdslLineProfileForm& f)
{
    ShdslLineProfileRecord r{};
    // A name too long for the field is cut and still terminated.
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.wireInterface = f.wireIndex == 1 ? kShdslFourWire : kShdslTwoWire;
    r.minLineRate = f.minRate * kBitsPerKbps;
    r.maxLineRate = f.maxRate * kBitsPerKbps;
    r.downCurrTargetMargin = static_cast<std::int8_t>(f.downCurr);
    r.downWorstTargetMargin = static_cast<std::int8_t>(f.downWorst);
    r.upCurrTargetMargin = static_cast<std::int8_t>(f.upCurr);
    r.upWorstTargetMargin = static_cast<std::int8_t>(f.upWorst);
    // The default form, with both current margins on, gives 0x80 | 0x20 = 0xA0.
    r.usedTargetMargins = (f.downCurrOn != 0 ? kShdslDownCurrMargin : 0) |
                          (f.downWorstOn != 0 ? kShdslDownWorstMargin : 0) |
                          (f.upCurrOn != 0 ? kShdslUpCurrMargin : 0) | (f.upWorstOn != 0 ? kShdslUpWorstMargin : 0);
    r.transmissionMode = f.annexIndex == kShdslChoiceA   ? kShdslAnnexA
                         : f.annexIndex == kShdslChoiceB ? kShdslAnnexB
                                                         : kShdslAnnexAB;
    r.psdMask = f.psdIndex == 1 ? kShdslPsdAsymmetric : kShdslPsdSymmetric;
    r.lineProbe = f.probeIndex == 1 ? kShdslProbeDisabled : kShdslProbeEnabled;
    r.state = kActive;
    return r;
}

void KeepShdslLineAsRead(ShdslLineProfileRecord& sent, const ShdslLineProfileRecord& shown,
                         const ShdslLineProfileRecord& read)
{
    using R = ShdslLineProfileRecord;
    // A rate read as 2312500 shows as 2312 and builds 2312000 both times, so 2312500 goes back.
    // The name is not listed and stays as sent. A member missing here would go out as the form
    // built it.
    KeepAsRead(sent, shown, read, &R::reserved33, &R::wireInterface, &R::minLineRate, &R::maxLineRate,
               &R::downCurrTargetMargin, &R::downWorstTargetMargin, &R::upCurrTargetMargin,
               &R::upWorstTargetMargin, &R::usedTargetMargins, &R::transmissionMode, &R::psdMask, &R::lineProbe,
               &R::state);
}

} // namespace ovram
