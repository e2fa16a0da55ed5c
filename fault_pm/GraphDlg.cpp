/*
 * Turns the rows of a list view into chart series and draws them once, when the window is first
 * shown. The caller sets suffixes, layout and columns beforehand; the list is held by pointer, so
 * it must still exist at that moment. GraphRowsToSeries does the arithmetic and reads cells
 * through a callback, while Draw repeats the same grouping to know how many series a template must
 * hold, so the two must change together. A column number's magnitude is the list column, and a
 * negative sign puts its series on the right axis.
 */
#include "fault_pm/GraphDlg.h"

#include "res/ids/Charts.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>


namespace ovram {

namespace {

// The prototypes of a chart without a template file, and their colours
// until the settings or chance give each series its own.
constexpr ui::Color kUpstreamColor = 0x0000C0;
// Red is the low byte, as in SeriesColorFor, so the upstream prototype is red and this one blue.
constexpr ui::Color kDownstreamColor = 0xC00000;

std::string Trimmed(std::string s)
{
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t first = 0;
    while (first < s.size() && blank(static_cast<unsigned char>(s[first])))
        ++first;
    return s.substr(first);
}

} // namespace

std::optional<double> GraphCellValue(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be a finite number: "12.5" is a value, "12.5 dB" is not, and neither are
    // the "inf" and "nan" that strtod accepts.
    if (end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The rows form A blocks, each with P points of B interleaved rows, and the columns form C chunks
// of g columns. Each combination of block, interleave position and column makes one series, hence
// A * B * c of them.
std::vector<GraphSeriesRows> GraphRowsToSeries(int rows, const std::function<std::string(int row, int column)>& cell,
                                               std::uint8_t blocks, std::uint8_t interleave, std::uint8_t chunks,
                                               int labelColumn, std::span<const int> columns)
{
    const int A = std::max<int>(blocks, 1);
    const int B = std::max<int>(interleave, 1);
    int C = std::max<int>(chunks, 1);
    int c = static_cast<int>(columns.size());
    if (c == 0 || rows <= 0)
        return {};
    // Fewer columns than chunks give one chunk per column. Columns that do not fill all chunks
    // evenly are cut: 5 columns in 2 chunks become 4, two in each, and the fifth is not used.
    if (c < C)
        C = c;
    c -= c % C;
    const int g = c / C;
    const int S = A * B * c;
    // The division drops an incomplete tail: 13 rows with 2 blocks and an interleave of 2 give 3
    // points per series, and row 12 is left out.
    const int P = rows / (A * B);

    std::vector<GraphSeriesRows> series(static_cast<std::size_t>(S));
    for (GraphSeriesRows& one : series)
        one.rows.assign(static_cast<std::size_t>(P), -1);
    for (int i = 0; i < c; ++i) {
        for (int k = 0; k < A * B * P; ++k) {
            // Series are ordered by chunk, block, interleave position and then column within the
            // chunk. With A 2, B 2, one chunk of 2 columns and 12 rows, row 7 of column index 1
            // goes to series 0 + 4 + 2 + 1 = 7, at point (7 % 6) / 2 = 0.
            const int s = (i / g) * (A * B * g) + (k / (B * P)) * (B * g) + (k % B) * g + (i % g);
            const int p = (k % (B * P)) / B;
            GraphSeriesRows& one = series[static_cast<std::size_t>(s)];
            one.rows[static_cast<std::size_t>(p)] = k;
            one.column = columns[static_cast<std::size_t>(i)];
        }
    }
    for (int p = 0; p < P; ++p) {
        std::string label;
        for (GraphSeriesRows& one : series) {
            const int r = one.rows[static_cast<std::size_t>(p)];
            // Each point has one label, read from the first series' row and shared by the others.
            // A negative label column leaves it empty.
            if (&one == &series.front() && labelColumn >= 0)
                label = cell(r, labelColumn).substr(0, CGraphDlg::kMaxLabelText);
            one.labels.push_back(label);
            // Text that is no number is kept as an empty value, so every series has the same
            // number of points.
            one.values.push_back(GraphCellValue(cell(r, std::abs(one.column)).substr(0, CGraphDlg::kMaxCellText)));
        }
    }
    return series;
}

CGraphDlg::CGraphDlg(ui::Window* parent) : CChartDlgBase(IDD_GRAPH, parent) {}

void CGraphDlg::SetSeriesNames(const char* names)
{
    suffixes_.clear();
    if (names == nullptr)
        return;
    const std::string text = std::string(names).substr(0, 127);
    std::size_t pos = 0;
    // Empty pieces are skipped, so "A||B" gives two suffixes. After the last piece pos lies beyond
    // the end of the text, which ends the loop.
    while (pos <= text.size() && static_cast<int>(suffixes_.size()) < kMaxSuffixes) {
        std::size_t bar = text.find('|', pos);
        if (bar == std::string::npos)
            bar = text.size();
        if (bar > pos)
            suffixes_.push_back(text.substr(pos, bar - pos));
        pos = bar + 1;
    }
}

void CGraphDlg::SetLayout(std::uint8_t blocks, std::uint8_t interleave, ui::ListView* list)
{
    // Zero becomes 1, because both numbers serve as divisors later.
    blocks_ = std::max<std::uint8_t>(blocks, 1);
    interleave_ = std::max<std::uint8_t>(interleave, 1);
    list_ = list;
}

void CGraphDlg::SetSeries(std::uint8_t chunks, int labelColumn, std::span<const int> columns)
{
    chunks_ = std::max<std::uint8_t>(chunks, 1);
    labelColumn_ = labelColumn;
    const std::size_t count = std::min<std::size_t>(columns.size() % 256, kMaxColumns);
    // The numbers are copied, so the caller's span need not outlive this call.
    columns_.assign(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(count));
}

bool CGraphDlg::OnInitDialog()
{
    if (!CChartDlgBase::OnInitDialog())
        return false;
    if (ui::Chart* chart = GetChart()) {
        // The chart as the window starts it: two line prototypes and the
        // arrows of both vertical axes; a template file replaces all of it.
        chart->Reset();
        (void)chart->AddSeries(ui::ChartSeriesKind::Line, "Upstream", kUpstreamColor);
        (void)chart->AddSeries(ui::ChartSeriesKind::Line, "Downstream", kDownstreamColor);
        (void)chart->AddTool({ui::ChartToolKind::AxisArrow, ui::ChartAxis::Left, 0, true});
        (void)chart->AddTool({ui::ChartToolKind::AxisArrow, ui::ChartAxis::Right, 0, true});
    }
    return true;
}

void CGraphDlg::OnFirstShowHook()
{
    // Draw reads the list, and with no columns its grouping would divide by zero, so both cases
    // close the window here.
    if (list_ == nullptr || columns_.empty()) {
        EndDialog(ui::IDCANCEL);
        return;
    }
    Draw();
}

void CGraphDlg::Draw()
{
    // The grouping comes first: a template must hold every series it makes.
    const int A = blocks_;
    const int B = interleave_;
    int C = chunks_;
    int c = static_cast<int>(columns_.size());
    if (c < C)
        C = c;
    c -= c % C;
    const int g = c / C;
    const int rows = list_->GetItemCount();
    const int S = A * B * c;
    const int P = rows / (A * B);

    // A template with fewer than S series is forgotten inside BeginChart, and the branch on
    // TemplateLoaded below then builds the series instead.
    if (!BeginChart(S)) {
        EndDialog(ui::IDCANCEL);
        return;
    }
    ui::Chart& chart = *GetChart();
    if (chart.SeriesCount() == 0) {
        EndDialog(ui::IDCANCEL);
        return;
    }
    PrepareSeries();
    // Fewer rows than A * B make no complete point; the window stays open with its series emptied.
    if (S == 0 || P == 0)
        return;

    const std::vector<GraphSeriesRows> series = GraphRowsToSeries(
        rows, [this](int row, int column) { return list_->GetItemText(row, column); }, blocks_, interleave_, chunks_,
        labelColumn_, columns_);

    // The chart holds at most 64 series; a grouping beyond that draws the first 64.
    const int drawn = std::min(S, ui::kChartMaxSeries);
    ApplyHeader();
    if (!TemplateLoaded()) {
        ApplyAxisTitles();
        // Series 0 is the pattern. The others go, and copies of it are added until each drawn
        // series has one or the chart refuses another.
        while (chart.SeriesCount() > 1)
            (void)chart.RemoveSeries(chart.SeriesCount() - 1);
        while (chart.SeriesCount() < drawn && chart.AddSeriesCopy(0) >= 0) {
        }
        for (int s = 0; s < drawn; ++s) {
            chart.SetSeriesColor(s, SeriesColorFor(s));
            const GraphSeriesRows& one = series[static_cast<std::size_t>(s)];
            const int n = one.column;
            std::string title = Trimmed(list_->GetColumnTitle(std::abs(n)).substr(0, kMaxHeaderText));
            if (A * B > 1 || C > 1) {
                // The suffix tells chunks apart if there are several, else blocks, else interleave
                // positions. With 2 blocks, no interleave and 2 columns, series 3 is in block 3 /
                // 2 = 1 and takes the second suffix. A group without a suffix keeps the plain
                // column title.
                const int group = C > 1 ? s / (A * B * g) : A > 1 ? s / (B * g) : one.rows.front() % B;
                if (group >= 0 && group < static_cast<int>(suffixes_.size()))
                    title = title + " (" + suffixes_[static_cast<std::size_t>(group)] + ")";
            }
            chart.SetSeriesTitle(s, title);
            chart.SetSeriesAxis(s, n < 0 ? ui::ChartAxis::Right : ui::ChartAxis::Left);
        }
    }

    // The limits start reversed and are then drawn in by the values on each side; they place the
    // value lines at the end.
    double leftMin = INT_MAX, leftMax = INT_MIN, rightMin = INT_MAX, rightMax = INT_MIN;
    for (int p = 0; p < P; ++p) {
        for (int s = 0; s < drawn; ++s) {
            const GraphSeriesRows& one = series[static_cast<std::size_t>(s)];
            const std::string& label = one.labels[static_cast<std::size_t>(p)];
            // A missing value still adds a null point, so index p means the same point in every
            // series.
            if (const std::optional<double> v = one.values[static_cast<std::size_t>(p)]) {
                (void)chart.AddPoint(s, *v, label, chart.SeriesColor(s));
                double& lo = one.column >= 0 ? leftMin : rightMin;
                double& hi = one.column >= 0 ? leftMax : rightMax;
                lo = std::min(lo, *v);
                hi = std::max(hi, *v);
            } else {
                (void)chart.AddNullPoint(s, label);
            }
        }
    }

    // A series with nothing to draw goes, except the first.
    for (int s = chart.SeriesCount() - 1; s > 0; --s) {
        // A series without points counts as empty too, so template series beyond those drawn,
        // emptied by PrepareSeries, also go. The walk runs downwards because a removal shifts the
        // series after it.
        bool empty = true;
        for (int p = 0; p < chart.PointCount(s) && empty; ++p)
            empty = chart.IsNullPoint(s, p);
        if (empty)
            (void)chart.RemoveSeries(s);
    }

    bool anyLeft = false, anyRight = false;
    // This goes by the columns asked for, not by the series still left; column 0 counts as left.
    for (int i = 0; i < c; ++i)
        (columns_[static_cast<std::size_t>(i)] >= 0 ? anyLeft : anyRight) = true;
    for (int t = 0; t < chart.ToolCount(); ++t) {
        const ui::ChartTool tool = chart.Tool(t);
        // For a tool on the bottom axis this holds the right side's answer, so both branches below
        // test for Bottom before using it.
        const bool sideUsed = tool.axis == ui::ChartAxis::Left ? anyLeft : anyRight;
        // A value line starts in the middle. With 10 points the bottom one stands at (10 - 1) / 2
        // = 4 in whole numbers, and left values from 2 to 10 put the left one at 6.
        if (tool.kind == ui::ChartToolKind::ValueLine) {
            if (tool.axis == ui::ChartAxis::Bottom)
                chart.SetToolValue(t, static_cast<double>((P - 1) / 2));
            else if (sideUsed)
                chart.SetToolValue(t, tool.axis == ui::ChartAxis::Left ? (leftMin + leftMax) / 2
                                                                      : (rightMin + rightMax) / 2);
            else
                chart.SetToolActive(t, false);
        } else if (tool.kind == ui::ChartToolKind::AxisArrow && tool.axis != ui::ChartAxis::Bottom && !sideUsed) {
            // An arrow on a side without columns would belong to an axis that no series uses.
            chart.SetToolActive(t, false);
        }
    }
}

} // namespace ovram
