#pragma once
// CGraphDlg: a line chart of the rows of a caller's list. The caller says
// which list, how its rows form blocks and interleaved sub-series, which
// columns hold the values (a negative column -n charts column n on the right
// axis) in how many chunks, and which column labels the points; the window
// reads the list once, at its first show, and never writes to it.
//
//   CGraphDlg dlg;
//   dlg.SetTemplateFile(file);                       // [CHART] PMHIS, ...
//   dlg.SetAxisTitles(caption, "Create Time", "Seconds / Times", "Cells / Bits");
//   dlg.SetSeriesNames("CO|RT");
//   dlg.SetLayout(2, 1, list);                       // CO rows, then RT rows
//   dlg.SetSeries(1, 0, {2, 3, 4, 5, -6});
//   dlg.DoModal();
//
// The grouping: with c value columns in C chunks (g = c / C columns a chunk),
// A blocks and B interleaved rows, the chart has A * B * c series of
// rows / (A * B) points each; column i and used row k go to
//   series (i / g) * (A * B * g) + (k / (B * P)) * (B * g) + (k % B) * g + i % g,
//   point  (k % (B * P)) / B.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fault_pm/ChartDlgBase.h"

namespace ovram {

// The number a cell shows: all of its text one finite decimal number.
// Anything else ("--", "NA", "900 / 0.4", an empty cell) is a gap in its
// series, never a 0.
std::optional<double> GraphCellValue(const std::string& text);

// One series of the chart as the grouping makes it from the rows: the
// value column it charts (as given: negative on the right axis), the row
// each point comes from, and the points' labels and values (none: a gap).
// Every series' point p takes its label from series 0's row of point p.
struct GraphSeriesRows {
    int column = 0;
    std::vector<int> rows;
    std::vector<std::string> labels;
    std::vector<std::optional<double>> values;
};

// The series the graph window draws from a list of `rows` rows whose cells
// `cell(row, column)` gives, grouped as SetLayout and SetSeries say (see
// above); cells are read cut to kMaxCellText, labels to kMaxLabelText.
std::vector<GraphSeriesRows> GraphRowsToSeries(int rows, const std::function<std::string(int row, int column)>& cell,
                                               std::uint8_t blocks, std::uint8_t interleave, std::uint8_t chunks,
                                               int labelColumn, std::span<const int> columns);

class CGraphDlg : public CChartDlgBase {
public:
    static constexpr int kMaxColumns = 64;
    static constexpr int kMaxSuffixes = 32;
    static constexpr std::size_t kMaxCellText = 20;
    static constexpr std::size_t kMaxLabelText = 80;
    static constexpr std::size_t kMaxHeaderText = 128;

    explicit CGraphDlg(ui::Window* parent = nullptr);

    // Suffixes of the series titles, "|" between them (at most 32).
    void SetSeriesNames(const char* names);
    // Row blocks and interleave (0 counts as 1) over the caller's list.
    void SetLayout(std::uint8_t blocks, std::uint8_t interleave, ui::ListView* list);
    // Column chunks (0 counts as 1), the label column (negative: none) and
    // the value columns; the count is taken modulo 256, at most 64 are kept.
    void SetSeries(std::uint8_t chunks, int labelColumn, std::span<const int> columns);
    void SetSeries(std::uint8_t chunks, int labelColumn, std::initializer_list<int> columns)
    {
        SetSeries(chunks, labelColumn, std::span<const int>(columns.begin(), columns.size()));
    }

    const std::vector<std::string>& GetSeriesNames() const { return suffixes_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;

private:
    void Draw();

    std::vector<std::string> suffixes_;
    ui::ListView* list_ = nullptr;
    std::uint8_t blocks_ = 1;
    std::uint8_t interleave_ = 1;
    std::uint8_t chunks_ = 1;
    int labelColumn_ = -1;
    std::vector<int> columns_{-1};
};

} // namespace ovram
