/*
 * Arms the window timer anew for each step, so a delay set during a step already governs the next
 * tick.
 */
#include "kit/TickRunner.h"

namespace ovram {

void CTickRunner::Start()
{
    running_ = true;
    window_.SetTimer(timerId_, periodMs_);
}

void CTickRunner::StartAfter(int firstDelayMs)
{
    running_ = true;
    window_.SetTimer(timerId_, firstDelayMs);
}

void CTickRunner::Stop()
{
    running_ = false;
    window_.KillTimer(timerId_);
}

bool CTickRunner::OnTimer(int timerId, const std::function<bool()>& step)
{
    if (timerId != timerId_)
        return false;
    window_.KillTimer(timerId_);
    // A tick that arrives after Stop() is claimed, but runs no step.
    if (!running_)
        return true;
    const bool again = step();
    if (again && running_)
        window_.SetTimer(timerId_, periodMs_);
    return true;
}

} // namespace ovram
