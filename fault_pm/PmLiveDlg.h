#pragma once
// CPmLiveDlg: the refresh schedule and live-chart plumbing of the current
// counter windows of SHDSL and trunk ports (ADSL current PM keeps its own):
// "Auto- Refresh" runs the refresh on a fixed grid of [DIALOG]
// DIALOGREFRESHTIME with requests that show no wait dialog and no failure
// box; a failed tick switches auto-refresh off (and greys the open chart's
// Stop and Restart); "&Refresh" is enabled exactly while auto-refresh is
// off and "&Graph" while it is on and the window's row allows a chart. The
// live chart runs modally over the window while the window's timer keeps
// refreshing and feeding it; its Stop and Restart come back as commands.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Settings.h"
#include "kit/KDialog.h"
#include "kit/TickRunner.h"
#include "res/ids/Charts.h"
#include "res/ids/Strings.h"

namespace ovram {

class CRealTimeGraphDlg;

// The six rows of a current counter list: for the current 15 minutes, the
// current day and the previous day a CO row with the interval's name, then
// an RT row, coloured in pairs.
void SetUpIntervalRows(CKDialog& dialog, int listId, int sideColumn);

// The glossary of the counter abbreviations, over the owner.
void ShowPmGlossary(ui::Window* owner);
// The program's configuration file, and a chart template file named there
// (trimmed; empty: none).
std::string PmProfilePath();
std::string ChartTemplateFile(Setting setting);

class CPmLiveDlg : public CKDialog {
public:
    // One refresh; 1 when it was shown, 0 when it failed.
    virtual int QueryCurrentPm() = 0;

    int IsAutoRefresh() const { return autoRefresh_; }
    std::uint32_t GetRefreshPeriod() const { return periodMs_; }
    CRealTimeGraphDlg* GetOpenChart() const { return chart_; }

protected:
    CPmLiveDlg(int templateId, int timerId, const char* exportStem, ui::Window* parent);

    // Whether the selected row can be charted (with auto-refresh on).
    virtual bool RowCharted() const = 0;
    // The chart starts a new sample (it was opened or restarted).
    virtual void OnSampleRestart() = 0;

    void ReadRefreshPeriod();
    // The first show of a line port's current counters (the port class is
    // the contract's, asked at open): the caption, the columns, the six
    // interval rows and the schedule.
    void StartIntervalWindow(int columnsStringId, int sideColumn);
    // A cell of the list, and the number it starts with.
    std::string Cell(int row, int column) const;
    std::uint32_t CellNumber(int row, int column) const;
    void SetCell(int row, int column, const std::string& text);
    void OnAutoRefresh();
    void UpdateGraphButton();
    // Shows the chart modally while this window feeds it; afterwards the
    // schedule starts again from now.
    void RunChart(CRealTimeGraphDlg& chart);
    // The chart template file and the points kept of the 15-minute (q15)
    // or the day interval's chart.
    static void SetUpIntervalChart(CRealTimeGraphDlg& chart, bool q15);
    // A query of the refresh: with the wait dialog and "Fail to query" when
    // run by hand, silently on the schedule.
    template <class Reply, class Key>
    int QueryPm(TableCode table, const Key& key, std::vector<Reply>& replies)
    {
        if (autoRefresh_ == 0)
            return Query(table, key, replies, IDS_FAIL_QUERY);
        return QuerySilently(table, key, replies);
    }
    void OnContextMenu();

    // After a refresh of a line port's interval window: the elapsed seconds
    // read from the window, and an open chart fed with the ones shown before.
    void FeedIntervalChart();
    virtual void FeedIntervalSample(std::uint32_t old15, std::uint32_t oldDay) {}
    // Whether the chart's sample starts anew: it was asked for, the elapsed
    // seconds went back (a new interval), or a counter went back. Seconds
    // that stand still (two refreshes within one second of the NE) are the
    // same interval, and the sample goes on.
    template <class Sample>
    bool SampleRestarts(std::uint32_t old15, std::uint32_t oldDay, const Sample& now, const Sample& before) const
    {
        if (reset_ || old15 > lastElapsed15_ || oldDay > lastElapsedDay_)
            return true;
        for (std::size_t row = 0; row < now.size(); ++row)
            for (std::size_t c = 0; c < now[row].size(); ++c)
                if (now[row][c] < before[row][c])
                    return true;
        return false;
    }

    void OnTimerHook(int id) override;
    void OnDestroyHook() override;
    std::intptr_t OnMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) override;

    CRealTimeGraphDlg* chart_ = nullptr;
    bool reset_ = true;
    std::uint32_t lastElapsed15_ = 0;
    std::uint32_t lastElapsedDay_ = 0;

private:
    // One auto-refresh: true keeps it going.
    bool OnTick();
    void OnStopRefresh();
    void OnRestart();

    const char* exportStem_;
    int autoRefresh_ = 0;
    std::uint32_t periodMs_ = 2000;
    DayMsTime deadline_{};
    CTickRunner refresh_;
};

// A line port's interval window whose chart samples Columns counters of the
// first four rows (the CO and RT rows of the 15 minutes and of the day),
// each refresh keeping the sample before it.
template <std::size_t Columns>
class CIntervalPmDlg : public CPmLiveDlg {
public:
    static constexpr int kSampleRows = 4;
    static constexpr int kSampleColumns = static_cast<int>(Columns);

protected:
    using Sample = std::array<std::array<std::uint32_t, Columns>, kSampleRows>;

    // columnsStringId and sideColumn: the list's columns and its CO / RT
    // column (StartIntervalWindow). Graph opens the live chart.
    CIntervalPmDlg(int templateId, int timerId, const char* exportStem, int columnsStringId, int sideColumn,
                   ui::Window* parent)
        : CPmLiveDlg(templateId, timerId, exportStem, parent), columnsStringId_(columnsStringId), sideColumn_(sideColumn)
    {
        OnCommandId(IDC_GRAPH, [this] { OnGraph(); });
    }

    void OnFirstShowHook() override
    {
        StartIntervalWindow(columnsStringId_, sideColumn_);
        (void)QueryCurrentPm();
    }
    void OnSampleRestart() override { reset_ = true; }
    // The live chart of the selected row, shown modally (RunChart).
    virtual void OnGraph() = 0;
    // Reads the sample from the list's columns from firstColumn on, the one
    // before kept in previous_; whether the sample starts anew (SampleRestarts).
    bool TakeSample(std::uint32_t old15, std::uint32_t oldDay, int firstColumn)
    {
        previous_ = current_;
        for (std::size_t row = 0; row < kSampleRows; ++row)
            for (std::size_t c = 0; c < Columns; ++c)
                current_[row][c] = CellNumber(static_cast<int>(row), firstColumn + static_cast<int>(c));
        return SampleRestarts(old15, oldDay, current_, previous_);
    }

    Sample current_{};
    Sample previous_{};

private:
    int columnsStringId_;
    int sideColumn_;
};

} // namespace ovram
