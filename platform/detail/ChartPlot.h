#pragma once
// Inside the platform layer only: the plot of a chart control and its print
// preview, drawn with the toolkit's charting and printing libraries. Those
// libraries (and the graphics libraries they bring) are loaded with the
// chart module (platform/module/), beside the program, when the first chart
// is made or printed: a start that never shows a chart never loads them.
//
// Everything here is inline or an interface: the program and the module each
// compile their own copy, and neither calls a function of the other but
// through ChartModuleApi and these classes' virtual functions, so the
// program exports nothing.

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "platform/Chart.h"

class QGraphicsView;
class QImage;
class QString;
class QWidget;

namespace ovram::ui::detail {

constexpr int kChartAxisCount = 3;
// Pixels around a point that still show its tip.
constexpr double kChartTipReach = 6.0;
constexpr int kChartArrowSize = 9;

inline int ChartAxisSlot(ChartAxis a)
{
    switch (a) {
    case ChartAxis::Right: return 1;
    case ChartAxis::Bottom: return 2;
    default: return 0;
    }
}

inline std::string FormatChartValue(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A tick step of 1, 2 or 5 times a power of ten giving about five ticks.
inline double NiceChartStep(double span)
{
    const double raw = span / 5;
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    return (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude;
}

// What a chart shows: its series with their points, titles, scaling and
// tools; the plot draws it and maps it onto its scene.
struct ChartData {
    // A series is what a template keeps of it, and its points.
    struct Series : ChartSeriesSpec {
        // The oldest point goes first in the live charts: a deque keeps that cheap.
        std::deque<ChartPoint> points;
    };
    std::vector<Series> series;
    std::vector<std::string> header;
    std::string titles[kChartAxisCount];
    bool automatic[kChartAxisCount] = {true, true, true};
    ChartRange manual[kChartAxisCount];
    std::vector<ChartTool> tools;
    bool view3d = false;

    // The span an axis shows: an automatic axis spans the values of the
    // shown series on it, rounded out to its ticks.
    ChartRange Range(ChartAxis axis) const
    {
        const int slot = ChartAxisSlot(axis);
        if (!automatic[slot])
            return manual[slot];
        double lo = std::numeric_limits<double>::infinity();
        double hi = -std::numeric_limits<double>::infinity();
        for (const Series& s : series) {
            if (!s.shown || (axis != ChartAxis::Bottom && s.axis != axis))
                continue;
            for (const ChartPoint& p : s.points) {
                if (axis == ChartAxis::Bottom) {
                    lo = std::min(lo, p.x);
                    hi = std::max(hi, p.x);
                } else if (!p.isNull) {
                    lo = std::min(lo, p.y);
                    hi = std::max(hi, p.y);
                    if (s.kind == ChartSeriesKind::Volume) {
                        lo = std::min(lo, 0.0);
                        hi = std::max(hi, 0.0);
                    }
                }
            }
        }
        if (!(lo <= hi))
            return {0, 1};
        if (lo == hi) {
            lo -= 1;
            hi += 1;
        }
        // Round numbers at the ends, so that the ticks fall on them.
        const double step = NiceChartStep(hi - lo);
        return {std::floor(lo / step) * step, std::ceil(hi / step) * step};
    }

    // The point of the plot's scene of a value, `plot` the plot area.
    QPointF ToScene(const QRectF& plot, double x, double y, ChartAxis axis) const
    {
        const ChartRange rx = Range(ChartAxis::Bottom);
        const ChartRange ry = Range(axis == ChartAxis::Right ? ChartAxis::Right : ChartAxis::Left);
        const double fx = rx.max > rx.min ? (x - rx.min) / (rx.max - rx.min) : 0;
        const double fy = ry.max > ry.min ? (y - ry.min) / (ry.max - ry.min) : 0;
        return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
    }

    double BottomValueAt(const QRectF& plot, double sceneX) const
    {
        const ChartRange r = Range(ChartAxis::Bottom);
        if (plot.width() <= 0)
            return r.min;
        return r.min + (sceneX - plot.left()) / plot.width() * (r.max - r.min);
    }

    // "label: value" of the shown point nearest `scene` within a few pixels.
    std::string TipAtScene(const QRectF& plot, QPointF scene) const
    {
        double best = kChartTipReach;
        const ChartPoint* found = nullptr;
        for (const Series& s : series) {
            if (!s.shown)
                continue;
            for (const ChartPoint& p : s.points) {
                if (p.isNull)
                    continue;
                const QPointF at = ToScene(plot, p.x, p.y, s.axis);
                const double d = std::hypot(at.x() - scene.x(), at.y() - scene.y());
                if (d <= best) {
                    best = d;
                    found = &p;
                }
            }
        }
        if (found == nullptr)
            return {};
        return found->label.empty() ? FormatChartValue(found->y)
                                    : found->label + ": " + FormatChartValue(found->y);
    }
};

// Where an axis tool's arrow at one end of an axis lies on the plot.
inline QRectF ChartArrowRect(const QRectF& plot, ChartAxis axis, bool farEnd)
{
    const double a = kChartArrowSize;
    switch (axis) {
    case ChartAxis::Left:
        return {plot.left() + 2, farEnd ? plot.top() + 2 : plot.bottom() - a - 2, a, a};
    case ChartAxis::Right:
        return {plot.right() - a - 2, farEnd ? plot.top() + 2 : plot.bottom() - a - 2, a, a};
    default:
        return {farEnd ? plot.right() - a - 2 : plot.left() + 2, plot.bottom() - a - 2, a, a};
    }
}

// What the plot asks of its chart: the person's mouse on it, and a new size
// (the bottom axis's labels are counted to the plot's width).
class ChartPlotHost {
public:
    virtual void ScrollAxis(ChartAxis axis, double delta) = 0;
    virtual void ZoomBottom(double from, double to) = 0;
    virtual void UndoZoom() = 0;
    virtual void PlotResized() = 0;

protected:
    ~ChartPlotHost() = default;
};

// The plot of one chart, a widget made by the module; the widget's parent
// owns it. It reads the chart's data whenever it draws.
class ChartPlot {
public:
    virtual ~ChartPlot() = default;
    // The plot's widget: a graphics view whose scene the plot area lies in.
    virtual QGraphicsView* View() = 0;
    virtual QRectF PlotArea() const = 0;
    // Draws the chart's series, header, axis titles and ranges anew.
    virtual void Draw() = 0;
    // The labels of the bottom axis as drawn, a label cut short ending in
    // its ellipsis (for the tests).
    virtual std::vector<std::string> BottomLabels() const = 0;
};

// The module's one entry, `ovram_chart_module`, returns this.
struct ChartModuleApi {
    // Equal to kChartModuleVersion in a module built from the same headers.
    int version;
    // The plot of `data` as a child of `parent`; `data` and `host` outlive it.
    ChartPlot* (*makePlot)(const ChartData& data, ChartPlotHost& host, QWidget* parent);
    // The print preview of a chart's page, run modally over `parent`.
    void (*printPreview)(QWidget* parent, const QString& title, const QImage& page);
};

// Raised with every change of ChartData or of the classes above: a program
// refuses a module built from other headers (one left over beside it).
constexpr int kChartModuleVersion = 1;

// The module's file name, looked for in the folder of the running program.
inline constexpr const char* kChartModuleFile = "libovram_charts.so";
inline constexpr const char* kChartModuleEntry = "ovram_chart_module";

// The module, loaded on the first call (on the GUI thread); nullptr when it
// cannot be loaded, `why` (when given) saying why.
const ChartModuleApi* ChartModule(std::string* why = nullptr);

} // namespace ovram::ui::detail
