/*
 * Computes wrapping spin steps; for example, 5000 stepped up by 4096 truncates to 4096 and lands
 * on 8192.
 */
#include "bridge/SpinSteps.h"

#include "platform/Dialog.h"

namespace ovram {

int WrappedStep(int pos, int delta, int lower, int upper, int step)
{
    // The wider type keeps steps near the int limits from overflowing.
    const long long base = step > 1 ? static_cast<long long>(pos) / step * step : pos;
    const long long next = base + static_cast<long long>(delta) * step;
    if (next > upper)
        return lower;
    if (next < lower)
        return upper;
    return static_cast<int>(next);
}

void StepWrapped(ui::NotifyInfo& n, int lower, int upper, int step)
{
    n.pos = WrappedStep(n.pos, n.delta, lower, upper, step) - n.delta;
}

} // namespace ovram
