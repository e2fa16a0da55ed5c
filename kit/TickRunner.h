#pragma once
// A batch driven by a window timer, one request per tick. The wait dialog of
// a request (and any question) runs a nested event loop, in which a running
// timer would start the next tick inside the current one; so the timer is
// stopped before each step and started again only when the step asks for
// it and nobody stopped the run meanwhile.
//
//   runner_.Start();                                 // Download
//   runner_.StartAfter(kFirstTickMs);                // Go: the first row at once, then one a period
//   void OnTimerHook(int id) override { runner_.OnTimer(id, [this] { return SendNext(); }); }

#include <functional>

#include "platform/Window.h"

namespace ovram {

class CTickRunner {
public:
    CTickRunner(ui::Window& window, int timerId, int periodMs)
        : window_(window), timerId_(timerId), periodMs_(periodMs)
    {
    }

    // The first step comes one period from now.
    void Start();
    // The same with a new period.
    void Start(int periodMs)
    {
        periodMs_ = periodMs;
        Start();
    }
    // The first step after firstDelayMs (a run that begins at once), the
    // following ones a period apart.
    void StartAfter(int firstDelayMs);
    // The delay of the ticks from the next one on: a step that keeps its
    // ticks on a fixed grid sets the delay to the grid's next point before
    // it returns true.
    void SetPeriod(int periodMs) { periodMs_ = periodMs; }
    int Period() const { return periodMs_; }
    // Ends the run; a step in progress does not restart the timer.
    void Stop();
    bool IsRunning() const { return running_; }
    int TimerId() const { return timerId_; }

    // For the window's timer handler: false for another timer. The step runs
    // with the timer stopped; true from it asks for the next tick.
    bool OnTimer(int timerId, const std::function<bool()>& step);

private:
    ui::Window& window_;
    int timerId_;
    int periodMs_;
    bool running_ = false;
};

} // namespace ovram
