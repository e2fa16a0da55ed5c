/*
 * Keeps a live chart with a bounded number of points per series. The owner's SetSeries fills fixed
 * arrays before the dialog is shown. At first show those arrays are turned into chart series by
 * copying prototype series, unless a loaded template already brings its own. From then on
 * AddPoints passes one value per series to AddPoint, which drops the oldest point once the limit
 * is reached. The stop, restart and edit handlers steer this through paused_, and the first two
 * also post their command to the owner.
 */
#include "fault_pm/RealTimeGraphDlg.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/PathUtil.h"
#include "core/Settings.h"
#include "kit/BaseHost.h"
#include "res/ids/Charts.h"

namespace ovram {

namespace {

constexpr ui::Color kEachColor = 0x0000C0;
constexpr ui::Color kTotalColor = 0x808000;

} // namespace

CRealTimeGraphDlg::CRealTimeGraphDlg(ui::Window* parent) : CChartDlgBase(IDD_REALTIME_GRAPH, parent)
{
    maxPoints_ = MaxPointsSetting();
    OnCommandId(IDC_STOP_REFRESH, [this] { OnStopRefresh(); });
    OnCommandId(IDC_RESTART_REFRESH, [this] { OnRestart(); });
}

// The setting is narrowed to 16 bits to match maxPoints_. A result of 0 makes AddPoint drop its
// values.
std::uint16_t CRealTimeGraphDlg::MaxPointsSetting() const
{
    const std::string& profile = BaseHost().ProfilePath();
    return static_cast<std::uint16_t>(
        ReadSetting(Setting::ChartMaxPoints, profile));
}

// Old names and styles are wiped first, so a shorter or null list leaves nothing behind from an
// earlier call. The clamp keeps later indexing inside the 64-element arrays.
void CRealTimeGraphDlg::SetSeries(int count, const char* names, const std::int16_t* styles)
{
    for (std::string& n : names_)
        n.clear();
    styles_.fill(0);
    count_ = std::clamp(count, 0, kMaxSeries);
    if (count_ == 0)
        return;
    if (names != nullptr) {
        const std::string text(names);
        std::size_t pos = 0;
        // With "Total|Each" the first pass finds the bar at 5 and stores "Total", the second
        // starts at 6, finds no bar and stores "Each". pos is then 11, past the size of 10, so
        // further series keep empty names.
        for (int i = 0; i < count_ && pos <= text.size(); ++i) {
            std::size_t bar = text.find('|', pos);
            if (bar == std::string::npos)
                bar = text.size();
            names_[static_cast<std::size_t>(i)] = text.substr(pos, std::min(bar - pos, kMaxName));
            pos = bar + 1;
        }
    }
    // The low byte is read as signed, so -1 (0xFFFF) becomes 0xFF and then -1 again, and the
    // right-axis sign survives.
    if (styles != nullptr)
        for (int i = 0; i < count_; ++i)
            styles_[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(styles[i] & 0xFF);
}

void CRealTimeGraphDlg::SetMaxPoints(std::uint16_t n) { maxPoints_ = n != 0 ? n : MaxPointsSetting(); }

ui::ChartGrid* CRealTimeGraphDlg::GetGrid() const
{
    return Exists() ? Item<ui::ChartGrid>(IDC_CHART_GRID) : nullptr;
}

bool CRealTimeGraphDlg::OnInitDialog()
{
    if (!CChartDlgBase::OnInitDialog())
        return false;
    if (ui::Chart* chart = GetChart()) {
        // The prototypes the styles copy: a line "Each" and a volume series
        // "Total" on the right axis, and the arrows of both vertical axes.
        chart->Reset();
        (void)chart->AddSeries(ui::ChartSeriesKind::Line, "Each", kEachColor, ui::ChartAxis::Left);
        (void)chart->AddSeries(ui::ChartSeriesKind::Volume, "Total", kTotalColor, ui::ChartAxis::Right);
        (void)chart->AddTool({ui::ChartToolKind::AxisArrow, ui::ChartAxis::Left, 0, true});
        (void)chart->AddTool({ui::ChartToolKind::AxisArrow, ui::ChartAxis::Right, 0, true});
    }
    return true;
}

void CRealTimeGraphDlg::OnFirstShowHook()
{
    if (!BeginChart(1)) {
        EndDialog(ui::IDCANCEL);
        return;
    }
    ui::Chart& chart = *GetChart();
    const int prototypes = chart.SeriesCount();
    // The count is the divisor of the style modulo below, so an empty chart must leave here.
    if (prototypes == 0) {
        EndDialog(ui::IDCANCEL);
        return;
    }
    if (ui::ChartGrid* grid = GetGrid()) {
        grid->Link(&chart);
        grid->SetEditable(true);
        grid->Show(gridOption_ != 0);
        if (gridOption_ == 0) {
            // Without the grid the chart takes its place too.
            ui::Rect r = chart.GetRectInParent();
            r.bottom = grid->GetRectInParent().bottom;
            chart.Move(r);
        }
    }
    PrepareSeries();
    ApplyHeader();
    if (TemplateLoaded()) {
        // A loaded template keeps its own series, and points are accepted for as many of them as
        // the arrays can hold.
        count_ = std::min(prototypes, kMaxSeries);
    } else {
        ApplyAxisTitles();
        // The prototypes go before their copies come, so that 64 copies fit.
        const std::vector<ui::ChartSeriesSpec> kinds = chart.GetTemplate().series;
        chart.RemoveAllSeries();
        for (int i = 0; i < count_; ++i) {
            // With the two prototypes, style -1 gives 1 % 2 = 1, the volume series, and style 0 or
            // 2 gives the line.
            const ui::ChartSeriesSpec& p =
                kinds[static_cast<std::size_t>(std::abs(styles_[static_cast<std::size_t>(i)]) % prototypes)];
            if (chart.AddSeries(p.kind, p.title, p.color, p.axis) >= 0)
                chart.ShowSeries(i, p.shown);
        }
        // The sign of the style decides the axis, whatever axis the prototype had: style 1 copies
        // the volume series but puts it on the left.
        for (int i = 0; i < count_; ++i) {
            chart.SetSeriesAxis(i, styles_[static_cast<std::size_t>(i)] < 0 ? ui::ChartAxis::Right
                                                                             : ui::ChartAxis::Left);
            chart.SetSeriesColor(i, SeriesColorFor(i));
            chart.SetSeriesTitle(i, names_[static_cast<std::size_t>(i)]);
        }
    }
    bool anyLeft = false, anyRight = false;
    for (int i = 0; i < count_; ++i)
        (styles_[static_cast<std::size_t>(i)] < 0 ? anyRight : anyLeft) = true;
    // An axis arrow is switched off when no configured series uses its side.
    for (int t = 0; t < chart.ToolCount(); ++t) {
        const ui::ChartTool tool = chart.Tool(t);
        if (tool.kind != ui::ChartToolKind::AxisArrow)
            continue;
        if ((tool.axis == ui::ChartAxis::Left && !anyLeft) || (tool.axis == ui::ChartAxis::Right && !anyRight))
            chart.SetToolActive(t, false);
    }
    paused_ = false;
    // Forced, so that the clearing does not depend on whether the first show already counts as
    // done.
    ClearSeries(true);
}

// Before the chart is up an unforced call resets the counters alone.
void CRealTimeGraphDlg::ClearSeries(bool forced)
{
    const bool ready = IsFirstShowDone() != 0 || forced;
    ui::Chart* chart = ready ? GetChart() : nullptr;
    if (chart != nullptr)
        for (int i = 0; i < count_; ++i)
            chart->ClearPoints(i);
    counters_.fill(0);
    if (ui::ChartGrid* grid = ready ? GetGrid() : nullptr)
        grid->Refresh();
}

void CRealTimeGraphDlg::AddPoints(std::span<const double> values, const char* label)
{
    if (IsFirstShowDone() == 0)
        return;
    for (int i = 0; i < count_ && static_cast<std::size_t>(i) < values.size(); ++i)
        AddPoint(i, values[static_cast<std::size_t>(i)], label);
}

void CRealTimeGraphDlg::AddPoint(int series, double value, const char* label)
{
    if (IsFirstShowDone() == 0 || paused_ || series < 0 || series >= count_ || maxPoints_ == 0)
        return;
    ui::Chart* chart = GetChart();
    if (chart == nullptr)
        return;
    // The counter is the next x value as well as the number of points added, so it keeps rising
    // after deletions. With a limit of 3, the fourth point removes x = 0 and is added at x = 3,
    // leaving 1, 2 and 3.
    std::uint32_t& counter = counters_[static_cast<std::size_t>(series)];
    if (counter >= maxPoints_)
        (void)chart->DeleteFirstPoint(series);
    (void)chart->AddPointXY(series, static_cast<double>(counter), value, label != nullptr ? label : "",
                            chart->SeriesColor(series));
    ++counter;
    if (ui::ChartGrid* grid = GetGrid())
        grid->Refresh();
}

// The command is posted, not sent, so the owner handles it after the button handler has returned.
void CRealTimeGraphDlg::PostToOwner(int id)
{
    if (ui::Window* owner = GetParentWindow())
        owner->PostMessage(ui::WM_COMMAND, id, 0);
}

void CRealTimeGraphDlg::OnStopRefresh()
{
    PostToOwner(IDC_STOP_REFRESH);
    Item<ui::Button>(IDC_STOP_REFRESH)->Enable(false);
    Item<ui::Button>(IDC_RESTART_REFRESH)->Enable(true);
    paused_ = true;
}

void CRealTimeGraphDlg::OnRestart()
{
    // The counters go back to 0 before the owner is told to restart, so the new run begins at x =
    // 0.
    ClearSeries(false);
    PostToOwner(IDC_RESTART_REFRESH);
    Item<ui::Button>(IDC_RESTART_REFRESH)->Enable(false);
    Item<ui::Button>(IDC_STOP_REFRESH)->Enable(true);
    paused_ = false;
}

void CRealTimeGraphDlg::OnEditChart()
{
    // Values that arrive while the chart is being edited are dropped by AddPoint, not queued.
    paused_ = true;
    CChartDlgBase::OnEditChart();
    paused_ = false;
}

} // namespace ovram
