/*
 * Runs two windows about the server's host: one polls its memory and processor load and plots the
 * latter, the other shows and sets its clock. In monitoring, a start timer triggers Restart, which
 * polls once and starts the repeating timer; each later poll plans the next, and a failed one
 * stops the series until the person restarts it. The clock window reads the server once per
 * refresh and lets a local timer advance the pickers in between, or follow the PC.
 */
#include "server/ServerHostDlgs.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/PathUtil.h"
#include "core/Settings.h"
#include "kit/BaseHost.h"
#include "kit/ExportDlg.h"
#include "kit/DateUserString.h"
#include "kit/MessageOps.h"
#include "platform/Chart.h"
#include "res/ids/Charts.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeLog.h"
#include "res/ids/ServerHost.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The history's x runs this far ahead of the sample count, past the gaps it starts with.
constexpr std::uint32_t kHistoryOffset = 100;
// Below this many samples the history keeps its length.
constexpr std::uint32_t kSlidingSamples = 100;
constexpr ui::Color kCpuColor = 0x00C08000;
constexpr int kMsPerSecond = 1000;
constexpr std::uint16_t kFollowLocalTime[] = {IDC_SVR_DATE, IDC_SVR_TIME, IDC_REFRESH, 0};

// A chart without a template shows the load as one series.
void DefaultSeries(ui::Chart& chart, ui::ChartSeriesKind kind, const char* title)
{
    // Series brought by a template take precedence, so this has to run after LoadChartTemplate.
    if (chart.SeriesCount() > 0)
        return;
    chart.Reset();
    (void)chart.AddSeries(kind, title, kCpuColor);
}

void LoadChartTemplate(ui::Chart& chart, Setting setting)
{
    const std::string file = ReadSettingText(setting, BaseHost().ProfilePath());
    // A template that does not read leaves the chart as it was.
    if (!file.empty())
        (void)chart.LoadTemplate(NativePath(file), 1);
}

} // namespace

// Keeps polls on a fixed grid, so that the time each one takes does not add up. With a period of
// 5000, a poll due at 10000 and finished at 10300 gives the next due time 15000 and a delay of
// 4700. More than a period late, or ahead of the due time, the grid restarts from now: at 16000
// the next is due at 21000, after the full 5000.
PollSchedule NextPoll(std::int64_t now, std::int64_t due, std::int64_t period)
{
    const std::int64_t late = now - due;
    if (late < 0 || late > period)
        return {now + period, period};
    return {due + period, period - late};
}

// With maxPoints at 300, samples 0 to 99 each push out the first point, 100 to 299 lengthen the
// history, and from 300 on its length holds again. With maxPoints at 100 or less, each sample
// drops a point.
bool HistoryDropsOldest(std::uint32_t samples, std::uint32_t maxPoints)
{
    return samples < kSlidingSamples || samples >= maxPoints;
}

// ---------------------------------------------------------------- monitoring

CServerSystemMonitoringDlg::CServerSystemMonitoringDlg(ui::Window* parent)
    : CKDialog(IDD_SERVER_SYSTEM_MONITORING, parent)
{
    SetContract({.open = Always(PrivilegeFunction::ServerManagement, access::kQuery)});
    OnCommandId(IDC_SVR_RESTART, [this] { Restart(); });
    OnCommandId(IDC_PRINT_CHART, [this] { OnPrintChart(); });
    OnCommandId(IDC_SAVE_CHART, [this] { OnSaveChart(); });
    OnCommandId(IDC_EDIT_CHART, [this] { OnEditChart(); });
}

// Null if the control is missing or is not a chart. OnFirstShowHook tests both charts and closes
// the dialog before any timer starts, and the later methods rely on that.
ui::Chart* CServerSystemMonitoringDlg::CurrentChart() const
{
    return dynamic_cast<ui::Chart*>(GetDlgItem(IDC_SVR_CPU_CURRENT_CHART));
}

ui::Chart* CServerSystemMonitoringDlg::HistoryChart() const
{
    return dynamic_cast<ui::Chart*>(GetDlgItem(IDC_SVR_CPU_HISTORY_CHART));
}

// A steady clock, so that changing the PC's date or time does not disturb the poll schedule.
std::int64_t CServerSystemMonitoringDlg::NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CServerSystemMonitoringDlg::OnFirstShowHook()
{
    const std::string& profile = BaseHost().ProfilePath();
    if (ReadSetting(Setting::ChartEditButton, profile) == 1)
        GetDlgItem(IDC_EDIT_CHART)->Show(true);
    // On failure the path is left empty, and RestoreWorkingDirectory then does nothing.
    std::error_code ec;
    savedDirectory_ = std::filesystem::current_path(ec).string();
    periodMs_ = static_cast<int>(ReadSetting(Setting::ServerMonitorPeriod, profile)) * kMsPerSecond;
    maxPoints_ = static_cast<std::uint32_t>(ReadSetting(Setting::ServerCpuMaxPoints, profile));
    ui::Chart* current = CurrentChart();
    ui::Chart* history = HistoryChart();
    if (current == nullptr || history == nullptr) {
        EndDialog(ui::IDCANCEL);
        return;
    }
    LoadChartTemplate(*current, Setting::ChartServerCpuCurrent);
    LoadChartTemplate(*history, Setting::ChartServerCpuHistory);
    DefaultSeries(*current, ui::ChartSeriesKind::Volume, "CPU (%)");
    DefaultSeries(*history, ui::ChartSeriesKind::Line, "CPU Utilization (%)");
    if (current->SeriesCount() == 0 || history->SeriesCount() == 0) {
        EndDialog(ui::IDCANCEL);
        return;
    }
    // Only the first series of each chart is fed.
    for (ui::Chart* chart : {current, history})
        while (chart->SeriesCount() > 1)
            (void)chart->RemoveSeries(chart->SeriesCount() - 1);
    ResetCharts();
    // The first poll runs once the dialog is up, so that a failure goes to
    // its own hint line.
    start_.Start();
}

// The history is refilled with kHistoryGaps null points, so that the first samples have leading
// points to push out.
void CServerSystemMonitoringDlg::ResetCharts()
{
    CurrentChart()->ClearPoints(0);
    ui::Chart* history = HistoryChart();
    history->ClearPoints(0);
    for (int i = 0; i < kHistoryGaps; ++i)
        (void)history->AddNullPoint(0, "");
    samples_ = 0;
}

// The current chart holds just the latest value, while the history collects them: the first sample
// lands at x 100 with the label 0, the next at x 101 with the label 1.
void CServerSystemMonitoringDlg::AddCpuValue(std::uint32_t percent)
{
    ui::Chart* current = CurrentChart();
    ui::Chart* history = HistoryChart();
    if (HistoryDropsOldest(samples_, maxPoints_))
        (void)history->DeleteFirstPoint(0);
    current->ClearPoints(0);
    (void)current->AddPoint(0, percent, "CPU", kCpuColor);
    (void)history->AddPointXY(0, samples_ + kHistoryOffset, percent, std::to_string(samples_), kCpuColor);
    ++samples_;
}

// On a failed or empty answer the figures shown stay as they were, and the caller has to call
// Stopped.
bool CServerSystemMonitoringDlg::Poll()
{
    const std::uint8_t key = 0;
    std::vector<ServerMonitorRecord> rows;
    // Polling runs by itself: no wait dialog and no box, only the hint.
    const int rc = QuerySilently(kTableServerMonitor, key, rows);
    if (rc != 0 || rows.empty()) {
        ShowErrorById(IDS_FAIL_QUERY);
        return false;
    }
    const ServerMonitorRecord& r = rows.front();
    SetDlgItemText(IDC_SVR_FREE_SWAP, std::to_string(r.freeSwapKb));
    SetDlgItemText(IDC_SVR_FREE_MEMORY, std::to_string(r.freeMemKb));
    SetDlgItemText(IDC_SVR_CPU_PERCENT, std::to_string(r.cpuPercent));
    // While the chart editor is open the text fields go on updating, but neither the charts nor
    // samples_ change.
    if (!editing_)
        AddCpuValue(r.cpuPercent);
    return true;
}

void CServerSystemMonitoringDlg::Stopped()
{
    polling_ = false;
    GetDlgItem(IDC_SVR_STOPPED)->Show(true);
    EnableControl(IDC_SVR_RESTART, 1);
}

// Polls at once and starts the timer only if that worked. The first due time is counted from after
// this poll, and OnTimerHook builds on it.
void CServerSystemMonitoringDlg::Restart()
{
    if (!Poll()) {
        Stopped();
        return;
    }
    GetDlgItem(IDC_SVR_STOPPED)->Show(false);
    EnableControl(IDC_SVR_RESTART, 0);
    polling_ = true;
    due_ = NowMs() + periodMs_;
    poll_.Start(periodMs_);
}

void CServerSystemMonitoringDlg::OnTimerHook(int id)
{
    if (start_.OnTimer(id, [this] {
            Restart();
            return false;
        }))
        return;
    (void)poll_.OnTimer(id, [this] {
        if (!Poll()) {
            Stopped();
            return false;
        }
        // The time is taken after Poll, so that what the request took is deducted from the next
        // delay.
        const PollSchedule next = NextPoll(NowMs(), due_, periodMs_);
        due_ = next.due;
        poll_.SetPeriod(static_cast<int>(next.delay));
        return true;
    });
}

void CServerSystemMonitoringDlg::OnDestroyHook()
{
    start_.Stop();
    poll_.Stop();
    polling_ = false;
}

void CServerSystemMonitoringDlg::RestoreWorkingDirectory()
{
    if (savedDirectory_.empty())
        return;
    std::error_code ec;
    std::filesystem::current_path(savedDirectory_, ec);
}

void CServerSystemMonitoringDlg::OnEditChart()
{
    editing_ = true;
    (void)HistoryChart()->RunEditor();
    editing_ = false;
    // The editor can leave the first series removed or hidden, and the charts are then left alone.
    // Otherwise both start afresh and the samples so far are gone.
    if (HistoryChart()->SeriesCount() > 0 && HistoryChart()->IsSeriesShown(0))
        ResetCharts();
    RestoreWorkingDirectory();
}

void CServerSystemMonitoringDlg::OnPrintChart()
{
    HistoryChart()->PrintPreview(GetAppTitle());
    RestoreWorkingDirectory();
}

void CServerSystemMonitoringDlg::OnSaveChart()
{
    (void)SaveChartAs(*HistoryChart(), this);
    RestoreWorkingDirectory();
}

// ---------------------------------------------------------------- date and time

CServerSystemDateTimeDlg::CServerSystemDateTimeDlg(ui::Window* parent)
    : CKDialog(IDD_SERVER_SYSTEM_DATE_TIME, parent)
{
    // Anyone with 'q' reads the server's clock; setting it (and every NE's)
    // asks 'm' on the NEs' clocks, and waits for the read.
    SetContract({.open = Always(PrivilegeFunction::ServerManagement, access::kQuery),
                 .reads = kTableServerClock,
                 .okWaitsForRead = true,
                 .okControl = IDC_MODIFY,
                 .writes = kTableServerClock,
                 .writeFunction = PrivilegeFunction::Nes,
                 .writesFrom = WritesFrom::Read});
    OnCommandId(IDC_REFRESH, [this] { OnRefresh(); });
    OnCommandId(IDC_MODIFY, [this] { OnSetDateTime(); });
    OnCommandId(IDC_SYNC_LOCAL_TIME, [this] { OnSyncWithLocalTime(); });
    OnNotifyId(IDC_SVR_DATE, ui::DTN_USERSTRING, [](ui::NotifyInfo& n) { (void)OnDateUserString(n); });
}

void CServerSystemDateTimeDlg::OnFirstShowHook()
{
    InitClockPickers(*this, IDC_SVR_DATE, IDC_SVR_TIME, kCriteriaDateFormat);
    // Gives the pickers a time before the server is asked; if that read fails, this one stays and
    // runs on.
    ShowTime(std::time(nullptr));
    OnSyncWithLocalTime();
    OnRefresh();
    clock_.Start();
}

std::time_t CServerSystemDateTimeDlg::PickedTime() const
{
    return PickedLocalTime(*this, IDC_SVR_DATE, IDC_SVR_TIME);
}

void CServerSystemDateTimeDlg::ShowTime(std::time_t t)
{
    const ui::DateTime d = ToPickerTime(t);
    Item<ui::DateTimeControl>(IDC_SVR_DATE)->SetTime(d);
    Item<ui::DateTimeControl>(IDC_SVR_TIME)->SetTime(d);
}

// With the box clear, each tick adds one second to whatever the pickers hold, including a time the
// person has just set. A picked time of 0 or less is not advanced.
void CServerSystemDateTimeDlg::OnTimerHook(int id)
{
    (void)clock_.OnTimer(id, [this] {
        // The shown server clock runs between readings; following the PC it
        // simply shows the PC's.
        if (IsDlgButtonChecked(IDC_SYNC_LOCAL_TIME) != 0)
            ShowTime(std::time(nullptr));
        else if (const std::time_t t = PickedTime(); t > 0)
            ShowTime(t + 1);
        return true;
    });
}

void CServerSystemDateTimeDlg::OnDestroyHook() { clock_.Stop(); }

void CServerSystemDateTimeDlg::OnSyncWithLocalTime()
{
    const bool follow = IsDlgButtonChecked(IDC_SYNC_LOCAL_TIME) != 0;
    EnableControls(kFollowLocalTime, follow ? 0 : 1);
    if (follow)
        ShowTime(std::time(nullptr));
}

void CServerSystemDateTimeDlg::OnRefresh()
{
    // A read again, which no write's checks guard.
    if (!RequireRight(PrivilegeFunction::ServerManagement, access::kQuery))
        return;
    std::vector<std::uint32_t> rows;
    int rc = Query(kTableServerClock, rows, IDS_FAIL_QUERY);
    // An answer without rows has to become an error before MarkRead, or it would count as a read
    // and rows.front() would be taken from an empty vector.
    if (rc == 0 && rows.empty())
        rc = kNetDrvNoData;
    if (MarkRead(rc) != 0)
        return;
    // While the PC is followed the read still counts, but its time is not shown, as the next tick
    // would overwrite it.
    if (IsDlgButtonChecked(IDC_SYNC_LOCAL_TIME) == 0)
        ShowTime(static_cast<std::time_t>(rows.front()));
}

void CServerSystemDateTimeDlg::OnSetDateTime()
{
    // Following the PC, what goes out is the PC's time of the moment.
    const std::time_t t = IsDlgButtonChecked(IDC_SYNC_LOCAL_TIME) != 0 ? std::time(nullptr) : PickedTime();
    if (!ConfirmWrite(IDS_ASK_SET_DATE_TIME, ActionRight(comm::RecordAction::Modify), kQuestion))
        return;
    // The time goes out as one unsigned 32-bit number, the form in which OnRefresh receives it. On
    // failure the dialog stays open.
    if (Write(comm::RecordAction::Modify, static_cast<std::uint32_t>(t)) == 0)
        EndDialog(ui::IDOK);
}

} // namespace ovram
