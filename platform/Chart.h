#pragma once
// The chart control of the graph windows (template kind CHART) and the data
// grid that lists a chart's points (kind CHARTGRID).
//
// A chart holds up to 64 series, each of a kind (line, point, volume), with a
// title, a colour (0x00BBGGRR), a vertical axis (left or right) and a shown
// flag, and its points: a value with a label and a colour, or a null point (a
// gap in the line) with a label. A point's x is its index in the series when
// added with AddPoint, or the caller's x (AddPointXY, the live charts'
// counter). Above the plot a legend lists the series with check boxes; the
// mouse resting on a point shows its label and value; a drag to the right
// zooms the bottom axis to the dragged span, a drag to the left undoes the
// zoom, the right button drags the view sideways. Tools: arrows at the ends
// of an axis that scroll it, and lines drawn at a value of an axis.
//
// The chart has no 3D view: the 3D flag is kept for the windows that switch
// it, and drawing ignores it.
//
// Print preview, the chart editor and the file dialog of AskSaveFile reach a
// person; tests replace them (SetChartPrintHandler, SetChartEditorHandler,
// ui::SetFileDialogAnswerer).

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ChartTemplate.h"
#include "platform/Window.h"

namespace ovram::ui {

struct ChartPoint {
    double x = 0;
    double y = 0;
    std::string label;
    Color color = 0;
    bool isNull = false;
};

// What the chart editor changes of a series.
struct ChartSeriesLook {
    std::string title;
    Color color = 0;
    bool shown = true;
    friend bool operator==(const ChartSeriesLook&, const ChartSeriesLook&) = default;
};

struct ChartRange {
    double min = 0;
    double max = 0;
};

class Chart : public Window {
public:
    Chart();
    ~Chart() override;

    // ---- set-up ----------------------------------------------------------
    // No series, header lines, axis titles or tools; automatic scaling; 2D.
    void Reset();
    // The set-up of a template (series without points); the chart is
    // unchanged when the file does not read or holds fewer than minSeries
    // series. error (when given) says why.
    [[nodiscard]] bool LoadTemplate(const std::string& path, int minSeries, std::string* error = nullptr);
    void ApplyTemplate(const ChartTemplate& t);
    ChartTemplate GetTemplate() const;

    // ---- series ------------------------------------------------------------
    int SeriesCount() const;
    // The new series' index; -1 when the chart already holds 64.
    int AddSeries(ChartSeriesKind kind, std::string_view title, Color color, ChartAxis axis = ChartAxis::Left);
    // A copy of a series' kind, title, colour, axis and shown flag, without points.
    int AddSeriesCopy(int prototype);
    bool RemoveSeries(int series);
    void RemoveAllSeries();
    ChartSeriesKind SeriesKind(int series) const;
    std::string SeriesTitle(int series) const;
    void SetSeriesTitle(int series, std::string_view title);
    Color SeriesColor(int series) const;
    // The series' colour, on the line and on the point markers.
    void SetSeriesColor(int series, Color color);
    ChartAxis SeriesAxis(int series) const;
    // Left or right (Bottom is taken as left).
    void SetSeriesAxis(int series, ChartAxis axis);
    bool IsSeriesShown(int series) const;
    void ShowSeries(int series, bool shown);

    // ---- points --------------------------------------------------------------
    void ClearPoints(int series);
    // x = the point's index; the point's index, -1 for a series out of range.
    int AddPoint(int series, double y, std::string_view label, Color color);
    int AddPointXY(int series, double x, double y, std::string_view label, Color color);
    // A gap with a label, x = its index.
    int AddNullPoint(int series, std::string_view label);
    bool DeleteFirstPoint(int series);
    int PointCount(int series) const;
    bool IsNullPoint(int series, int point) const;
    // A point out of range gives a null point at 0.
    ChartPoint GetPoint(int series, int point) const;

    // ---- titles ----------------------------------------------------------------
    void ClearHeader();
    void AddHeaderLine(std::string_view text);
    std::vector<std::string> HeaderLines() const;
    void SetAxisTitle(ChartAxis axis, std::string_view title);
    std::string AxisTitle(ChartAxis axis) const;

    // ---- scaling, zoom, scrolling ---------------------------------------------
    // An automatic axis spans the values of the shown series on it.
    void SetAxisAutomatic(ChartAxis axis, bool automatic);
    bool IsAxisAutomatic(ChartAxis axis) const;
    // The span the axis shows now.
    ChartRange AxisRange(ChartAxis axis) const;
    // What the person does with the mouse: the bottom axis shows from..to.
    void ZoomBottom(double from, double to);
    // Back to automatic scaling of the bottom axis.
    void UndoZoom();
    bool IsZoomed() const;
    // Moves an axis by a span (the arrows and the right-button drag).
    void ScrollAxis(ChartAxis axis, double delta);
    enum class ZoomEvent { Zoomed, Unzoomed };
    void SetZoomHandler(std::function<void(ZoomEvent)> handler);

    // ---- tools -------------------------------------------------------------------
    int ToolCount() const;
    ChartTool Tool(int index) const;
    int AddTool(const ChartTool& tool);
    void SetToolActive(int index, bool active);
    void SetToolValue(int index, double value);

    // ---- view ----------------------------------------------------------------------
    bool Is3D() const;
    void Set3D(bool on);
    // What the hover tip says at a point of the control ("label: value"),
    // empty when no shown point lies within a few pixels.
    std::string TipAt(Point client) const;
    // The control's point of a value on the bottom and a vertical axis.
    Point PointOf(double x, double y, ChartAxis axis = ChartAxis::Left) const;
    // Brings the drawing up to date now (it follows changes when the event
    // loop runs otherwise).
    void Flush();
    // Called after the person changed something (legend box, editor, zoom).
    void SetChangeHandler(std::function<void()> handler);

    // ---- the person's tools --------------------------------------------------------
    // The print preview, titled.
    void PrintPreview(const std::string& title);
    // The "Save Chart" file dialog: the name chosen, or nothing when cancelled.
    std::optional<std::string> AskSaveFile(Window* owner);
    // The chart as the bytes of a PNG or PDF file, by the extension of
    // `path`, for a writer of the caller's own; false when nothing is drawn.
    bool EncodeForFile(const std::string& path, std::string& bytes);
    // The editor of series titles, colours and shown flags; true when changed.
    bool RunEditor();

    struct State;
    State& state() const { return *s_; }

private:
    std::shared_ptr<State> s_;
};

// The points of a chart as a table: a row per point index, the label column,
// then a column per series with its values. Refresh after the chart changed.
class ChartGrid : public Window {
public:
    ChartGrid();
    ~ChartGrid() override;
    void Link(Chart* chart);
    Chart* LinkedChart() const;
    // Cells may be edited (a new value goes into the chart).
    void SetEditable(bool on);
    void Refresh();
    int RowCount() const;
    int ColumnCount() const;
    std::string ColumnTitle(int column) const;
    std::string CellText(int row, int column) const;

    struct State;
    State& state() const { return *s_; }

private:
    std::shared_ptr<State> s_;
};

// A print preview request: the caption of the preview and the chart drawn as
// the page shows it.
struct ChartPrintRequest {
    std::string title;
    Image page;
};
using ChartPrintHandler = std::function<void(const ChartPrintRequest&)>;
// Replaces the print preview (empty restores it).
void SetChartPrintHandler(ChartPrintHandler handler);
// Replaces the chart editor: gets the looks of every series, changes them and
// returns true to apply them (empty restores the editor).
using ChartEditorHandler = std::function<bool(std::vector<ChartSeriesLook>&)>;
void SetChartEditorHandler(ChartEditorHandler handler);

namespace test {

// The person clicking a series' box in the legend.
void ClickLegend(Chart& chart, int series);
bool LegendChecked(const Chart& chart, int series);
// A drag with the left (1) or right (2) button between two points of the control.
void DragChart(Chart& chart, Point from, Point to, int button = 1);
// A click on the arrow at the far (upper or right) or near end of an axis.
bool ClickAxisArrow(Chart& chart, ChartAxis axis, bool farEnd);
// The labels of the bottom axis as the chart draws them, a label cut short
// ending in its ellipsis.
std::vector<std::string> ShownBottomLabels(Chart& chart);

} // namespace test

} // namespace ovram::ui
