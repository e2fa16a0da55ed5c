/*
 * Runs the chart control shared by two graph windows, from its buttons and titles to its series
 * colours. The caller's setters store the strings before the first show. A derived window then
 * calls BeginChart, and goes on to PrepareSeries and the Apply steps only if that returned true,
 * because those use the chart without a check. The print, save and edit handlers end by going back
 * to the directory that BeginChart recorded.
 */
#include "fault_pm/ChartDlgBase.h"

#include <filesystem>
#include <system_error>

#include "core/PathUtil.h"
#include "core/Settings.h"
#include "kit/BaseHost.h"
#include "kit/ExportDlg.h"
#include "kit/MessageOps.h"
#include "platform/Resources.h"
#include "res/ids/Charts.h"

namespace ovram {

namespace {

// The limit counts bytes, not displayed characters.
std::string Bounded(const char* text, std::size_t most)
{
    return text == nullptr ? std::string() : std::string(text).substr(0, most);
}

constexpr std::mt19937::result_type kSeriesColourSeed = 20240229;

} // namespace

CChartDlgBase::CChartDlgBase(int templateId, ui::Window* parent)
    // One seed for every chart: a series drawn without a configured colour
    // keeps its colour from one opening of the chart to the next.
    : CKDialog(templateId, parent), random_(kSeriesColourSeed)
{
    // A chart shows what its caller has read.
    SetContract(kChecksNothingAtOpen);
    OnCommandId(IDC_PRINT_CHART, [this] { OnPrintChart(); });
    OnCommandId(IDC_SAVE_CHART, [this] { OnSaveChart(); });
    OnCommandId(IDC_CHART_SHOW_ALL, [this] { OnShowAll(true); });
    OnCommandId(IDC_CHART_HIDE_ALL, [this] { OnShowAll(false); });
    OnCommandId(IDC_CHART_3D, [this] { OnToggle3D(); });
    OnCommandId(IDC_EDIT_CHART, [this] { OnEditChart(); });
}

void CChartDlgBase::SetTemplateFile(const char* file) { templateFile_ = Bounded(file, kMaxTemplateFile); }

void CChartDlgBase::SetAxisTitles(const char* title, const char* bottom, const char* left, const char* right)
{
    title_ = Bounded(title, kMaxChartTitle);
    bottom_ = Bounded(bottom, kMaxAxisTitle);
    left_ = Bounded(left, kMaxAxisTitle);
    right_ = Bounded(right, kMaxAxisTitle);
}

// Null while the dialog has no window, so the button handlers test the result before using it.
ui::Chart* CChartDlgBase::GetChart() const { return Exists() ? Item<ui::Chart>(IDC_CHART) : nullptr; }

std::string CChartDlgBase::ProfilePath() const
{
    return BaseHost().ProfilePath();
}

bool CChartDlgBase::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    if (ui::Chart* chart = GetChart())
        chart->SetZoomHandler([this](ui::Chart::ZoomEvent e) { OnChartNotify(e); });
    return true;
}

void CChartDlgBase::OnDestroyHook()
{
    // The handler holds a pointer to this dialog; dropping it keeps the chart from calling into an
    // object that is being torn down.
    if (ui::Chart* chart = GetChart())
        chart->SetZoomHandler({});
}

bool CChartDlgBase::BeginChart(int minSeries)
{
    ui::Chart* chart = GetChart();
    if (chart == nullptr)
        return false;
    if (ReadSetting(Setting::ChartEditButton, ProfilePath()) == 1)
        Item<ui::Button>(IDC_EDIT_CHART)->Show(true);
    std::error_code ec;
    // If the directory cannot be read the path is empty, and RestoreWorkingDirectory then does
    // nothing.
    savedDirectory_ = std::filesystem::current_path(ec).string();
    // A failed load clears the name. TemplateLoaded then answers false, which tells the derived
    // window to build its series itself.
    if (!templateFile_.empty() && !chart->LoadTemplate(NativePath(templateFile_), minSeries))
        templateFile_.clear();
    chart->ClearHeader();
    return true;
}

void CChartDlgBase::PrepareSeries()
{
    ui::Chart* chart = GetChart();
    // The button names the view a click leads to, so a chart now in 3D offers 2D. OnToggle3D keeps
    // to the same rule.
    SetDlgItemText(IDC_CHART_3D, chart->Is3D() ? "2&D" : "3&D");
    for (int s = 0; s < chart->SeriesCount(); ++s)
        chart->ClearPoints(s);
}

void CChartDlgBase::ApplyAxisTitles()
{
    ui::Chart* chart = GetChart();
    chart->SetAxisTitle(ui::ChartAxis::Bottom, bottom_);
    chart->SetAxisTitle(ui::ChartAxis::Left, left_);
    chart->SetAxisTitle(ui::ChartAxis::Right, right_);
}

void CChartDlgBase::ApplyHeader()
{
    if (!title_.empty())
        GetChart()->AddHeaderLine(title_);
}

ui::Color CChartDlgBase::SeriesColorFor(int series)
{
    // The three draws come first, whatever the settings say, so that the
    // colours of later series do not depend on how many were configured.
    static constexpr ui::Color kLevels[] = {0x00, 0x40, 0x80, 0xC0};
    std::uniform_int_distribution<int> pick(0, 3);
    // The order blue, green, red matters: the seed is constant, so swapping two draws would change
    // the colours people already know.
    const ui::Color blue = kLevels[pick(random_)];
    const ui::Color green = kLevels[pick(random_)];
    const ui::Color red = kLevels[pick(random_)];
    // Red is the low byte and blue the third: red 0x40, green 0x80 and blue 0xC0 give 0xC08040.
    const ui::Color random = red | (green << 8) | (blue << 16);
    const std::string profile = ProfilePath();
    // Settings entries count from 1. With a configured count of 3, series 2 reads entry 3 and
    // series 3 takes the drawn colour.
    if (series < ReadSetting(Setting::ChartSeriesColorCount, profile))
        return static_cast<ui::Color>(
            ReadSetting(Setting::ChartSeriesColor, profile, std::to_string(series + 1), random));
    return random;
}

void CChartDlgBase::RestoreWorkingDirectory()
{
    if (savedDirectory_.empty())
        return;
    // The error is dropped: when the recorded directory no longer exists, the current one stays.
    std::error_code ec;
    std::filesystem::current_path(savedDirectory_, ec);
}

void CChartDlgBase::OnPrintChart()
{
    if (ui::Chart* chart = GetChart())
        chart->PrintPreview(GetAppTitle());
    RestoreWorkingDirectory();
}

void CChartDlgBase::OnSaveChart()
{
    if (ui::Chart* chart = GetChart())
        (void)SaveChartAs(*chart, this);
    // Runs whatever the outcome, since a cancelled dialog may have changed the directory too.
    RestoreWorkingDirectory();
}

void CChartDlgBase::OnShowAll(bool shown)
{
    ui::Chart* chart = GetChart();
    for (int s = 0; chart != nullptr && s < chart->SeriesCount(); ++s)
        chart->ShowSeries(s, shown);
}

void CChartDlgBase::OnToggle3D()
{
    ui::Chart* chart = GetChart();
    if (chart == nullptr)
        return;
    // Read before Set3D, because both the new label and the new state follow from the old view.
    const bool was3d = chart->Is3D();
    SetDlgItemText(IDC_CHART_3D, was3d ? "3&D" : "2&D");
    chart->Set3D(!was3d);
}

void CChartDlgBase::OnEditChart()
{
    if (ui::Chart* chart = GetChart())
        (void)chart->RunEditor();
    RestoreWorkingDirectory();
}

void CChartDlgBase::OnChartNotify(ui::Chart::ZoomEvent event)
{
    ui::Chart* chart = GetChart();
    // Other zoom events leave the axis ranges as they are.
    if (chart == nullptr || event != ui::Chart::ZoomEvent::Unzoomed)
        return;
    chart->SetAxisAutomatic(ui::ChartAxis::Left, true);
    chart->SetAxisAutomatic(ui::ChartAxis::Right, true);
}

} // namespace ovram
