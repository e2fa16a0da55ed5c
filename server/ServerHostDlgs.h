#pragma once
// The management server's host: "Server System Monitoring" polls its free
// swap, free memory and CPU load on its own period and charts the load as
// a current value and a sliding history; "Server System Date/Time" shows
// the server's clock running and sets it (for the server and all NEs).

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "core/wire/layouts/LogonRecords.h"
#include "kit/KDialog.h"
#include "kit/TickRunner.h"

namespace ovram {

namespace ui {
class Chart;
}

// When the next poll is due and how long the timer waits for it, after a
// poll that ended at `now` for one that was due at `due`: a poll late by
// more than a period (or early) starts the rhythm again from now.
struct PollSchedule {
    std::int64_t due = 0;   // ms
    std::int64_t delay = 0; // ms
};
PollSchedule NextPoll(std::int64_t now, std::int64_t due, std::int64_t period);

// Whether the history drops its oldest point before the sample's is added:
// it keeps its length for the first hundred samples, grows until maxPoints
// samples, then slides again.
bool HistoryDropsOldest(std::uint32_t samples, std::uint32_t maxPoints);

class CServerSystemMonitoringDlg : public CKDialog {
public:
    static constexpr int kPollTimer = 19814;
    static constexpr int kStartTimer = 19815;
    // The history starts with this many gaps, so it slides from the start.
    static constexpr int kHistoryGaps = 91;

    explicit CServerSystemMonitoringDlg(ui::Window* parent = nullptr);

    int GetPeriodMs() const { return periodMs_; }
    std::uint32_t GetMaxPoints() const { return maxPoints_; }
    std::uint32_t GetSampleCount() const { return samples_; }
    bool IsPolling() const { return polling_; }
    ui::Chart* CurrentChart() const;
    ui::Chart* HistoryChart() const;
    // One CPU value into both charts, as a poll adds it.
    void AddCpuValue(std::uint32_t percent);

protected:
    void OnFirstShowHook() override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;

private:
    // Empties the current chart, fills the history with gaps, counts from 0.
    void ResetCharts();
    // One reading of the host; false (and the hint) when it failed.
    bool Poll();
    void Restart();
    void Stopped();
    void OnEditChart();
    void OnPrintChart();
    void OnSaveChart();
    void RestoreWorkingDirectory();
    static std::int64_t NowMs();

    int periodMs_ = 2000;
    std::uint32_t maxPoints_ = 100;
    std::uint32_t samples_ = 0;
    std::int64_t due_ = 0;
    bool polling_ = false;
    bool editing_ = false;
    std::string savedDirectory_;
    CTickRunner start_{*this, kStartTimer, 1};
    // The poll may wait on the server: no tick piles up behind it.
    CTickRunner poll_{*this, kPollTimer, periodMs_};
};

class CServerSystemDateTimeDlg : public CKDialog {
public:
    static constexpr int kClockTimer = 3722;
    static constexpr int kClockMs = 1000;

    explicit CServerSystemDateTimeDlg(ui::Window* parent = nullptr);

    // The time the pickers show, as local time.
    std::time_t PickedTime() const;

protected:
    void OnFirstShowHook() override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;

private:
    void ShowTime(std::time_t t);
    void OnSyncWithLocalTime();
    void OnRefresh();
    void OnSetDateTime();

    CTickRunner clock_{*this, kClockTimer, kClockMs};
};

} // namespace ovram
