#pragma once
// CRealTimeGraphDlg: the live chart of the current-counter windows. Its
// owner configures the series, shows it modally and, from its own refresh
// timer, adds one point per series after each refresh; each series keeps the
// last n points, so the chart's memory stays bounded however long it runs.
// "S&top Refresh" and "&Restart" are passed on to the owner as commands (it
// stops and restarts its timer); the grid below the chart lists the points
// when the owner asks for it.
//
//   CRealTimeGraphDlg chart(this);
//   chart.SetAxisTitles(caption, "Elapsed Time (Seconds)", "Cells", "Rate (Kbps)");
//   chart.SetSeries(2, "Total|Each", styles);   // style < 0: right axis
//   chart.SetGridOption(1);
//   chart.DoModal();                             // meanwhile: AddPoints(values, label)
//
// A style's magnitude, modulo the number of series the chart starts with
// ("Each", a line, and "Total", a volume series), picks the series it is
// copied from.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "fault_pm/ChartDlgBase.h"

namespace ovram {

class CRealTimeGraphDlg : public CChartDlgBase {
public:
    static constexpr int kMaxSeries = 64;
    static constexpr std::size_t kMaxName = 31;
    static constexpr std::uint32_t kMaxPointsSetting = 30000;

    explicit CRealTimeGraphDlg(ui::Window* parent = nullptr);

    // The series: count (at most 64), names "|" between them (null: none),
    // styles (the low byte of each value; null: all 0).
    void SetSeries(int count, const char* names, const std::int16_t* styles);
    // Points kept per series; 0 takes [CHART] MAXPOINT.
    void SetMaxPoints(std::uint16_t n);
    // Non-zero: the grid of points is shown.
    void SetGridOption(int on) { gridOption_ = on; }
    // Empties the series and sets every point counter to 0 (the series only
    // once the chart is up, unless forced).
    void ClearSeries(bool forced);
    // One point per configured series, values[i] for series i.
    void AddPoints(std::span<const double> values, const char* label);
    // Ignored before the chart is up, while it is paused, for a series
    // beyond the count, or when no point is kept.
    void AddPoint(int series, double value, const char* label);

    int GetSeriesCount() const { return count_; }
    const std::string& GetSeriesName(int i) const { return names_[static_cast<std::size_t>(i)]; }
    std::int8_t GetSeriesStyle(int i) const { return styles_[static_cast<std::size_t>(i)]; }
    std::uint16_t GetMaxPoints() const { return maxPoints_; }
    bool IsPaused() const { return paused_; }
    std::uint32_t GetCounter(int i) const { return counters_[static_cast<std::size_t>(i)]; }
    ui::ChartGrid* GetGrid() const;

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnEditChart() override;

private:
    void OnStopRefresh();
    void OnRestart();
    void PostToOwner(int id);
    std::uint16_t MaxPointsSetting() const;

    int count_ = 0;
    std::array<std::string, kMaxSeries> names_{};
    std::array<std::int8_t, kMaxSeries> styles_{};
    std::uint16_t maxPoints_ = 0;
    int gridOption_ = 0;
    bool paused_ = true;
    std::array<std::uint32_t, kMaxSeries> counters_{};
};

} // namespace ovram
