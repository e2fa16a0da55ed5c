/*
 * Keeps a chart's content (series, titles, axis ranges, tools) in a State and leaves the drawing
 * to a plot object from a module loaded at run time. Changes to the content go into the State and
 * call Schedule, which gathers them into one queued Flush; that rebuilds the legend if needed and
 * has the plot draw. The mouse comes back through ChartPlotHost into the same Scroll, Zoom and
 * Unzoom the program calls. ChartGrid shows a linked chart as a table and edits its points in
 * place. Content can be set before the widgets exist; drawing and positions need them.
 */
#include "platform/Chart.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/FileDialog.h"
#include "platform/detail/ChartPlot.h"
#include "platform/detail/ControlKinds.h"
#include "platform/detail/QtBridge.h"

namespace ovram::ui {

using detail::ChartArrowRect;
using detail::ChartPlot;
using detail::FormatChartValue;
using detail::FromQColor;
using detail::FromQImage;
using detail::FromQString;
using detail::ImageOf;
using detail::ToQColor;
using detail::ToQString;

namespace {

constexpr int kLegendColumns = 4;

int AxisSlot(ChartAxis a) { return detail::ChartAxisSlot(a); }

// Longer text is shortened, not refused. The limit counts bytes.
std::string Cut(std::string_view text) { return std::string(text.substr(0, kChartMaxTitle)); }

// Made on first use, so a handler can be set at any time, even while other files' globals are
// still being constructed.
ChartPrintHandler& PrintHandler()
{
    static ChartPrintHandler handler;
    return handler;
}

ChartEditorHandler& EditorHandler()
{
    static ChartEditorHandler handler;
    return handler;
}

QIcon Swatch(Color c)
{
    QPixmap pm(12, 12);
    pm.fill(ToQColor(c));
    return QIcon(pm);
}

} // namespace

// ---------------------------------------------------------------- module

namespace detail {

// Gives the module's function table, or null with the reason in why. The load is tried once; a
// failure is remembered, and printed again at each call.
const ChartModuleApi* ChartModule(std::string* why)
{
    struct Loaded {
        const ChartModuleApi* api = nullptr;
        std::string why;
    };
    // Once a process: the module stays loaded (the toolkit's charting
    // library keeps types registered that a reload would meet again).
    static const Loaded loaded = [] {
        Loaded l;
        // Beside the program, wherever the program lies (a build tree, a copy).
        std::string folder(4096, '\0');
        const ssize_t n = ::readlink("/proc/self/exe", folder.data(), folder.size());
        // readlink writes no terminator and returns the length, or -1 on failure, which leaves the
        // folder empty.
        folder.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        // Cuts after the last slash: "/opt/x/prog" becomes "/opt/x/".
        folder.resize(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/') + 1);
        const std::string path = folder + kChartModuleFile;
        // RTLD_NOW resolves every function during the load, so an incomplete module fails here and
        // not at some later call. RTLD_LOCAL keeps its symbols out of the lookups of other
        // libraries.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // dlerror clears its message when read, so it is asked once and the result kept.
            const char* error = ::dlerror();
            l.why = error != nullptr ? error : path + ": not loaded";
            return l;
        }
        using Entry = const ChartModuleApi* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kChartModuleEntry));
        const ChartModuleApi* api = entry != nullptr ? entry() : nullptr;
        // The table is used only when both sides were built for the same version, since its
        // functions exchange C++ objects whose layout must agree.
        if (api == nullptr || api->version != kChartModuleVersion) {
            l.why = path + ": not this program's chart module";
            return l;
        }
        l.api = api;
        return l;
    }();
    if (loaded.api == nullptr) {
        std::fprintf(stderr, "chart: %s\n", loaded.why.c_str());
        if (why != nullptr)
            *why = loaded.why;
    }
    return loaded.api;
}

} // namespace detail

// What the controls' states hold is named outside the file's anonymous
// namespace: the states belong to classes every file sees, and their
// members' types must not be this file's alone.
namespace chart_parts {

class ChartTableModel;

} // namespace chart_parts

using chart_parts::ChartTableModel;

// All that a chart holds, with or without widgets. It is the data the plot reads and also the host
// the plot reports the mouse to. The widgets belong to their Qt parents and may go before the
// chart does, so they are held by QPointer and tested before use.
struct Chart::State final : detail::ChartData, detail::ChartPlotHost {
    std::function<void(ZoomEvent)> zoomHandler;
    std::function<void()> changeHandler;

    QPointer<QWidget> container;
    QPointer<QWidget> legend;
    // Owned by the legend widget, and so valid only while `legend` is not null.
    QGridLayout* legendLayout = nullptr;
    // Box i belongs to series i as of the last RebuildLegend.
    std::vector<QCheckBox*> boxes;
    // The plot, made by the chart module; `view` is its widget, whose
    // parent owns it.
    QPointer<QGraphicsView> view;
    // A plain pointer that does not notice when the plot is deleted. HasPlot therefore tests
    // `view` as well, and callers go through it.
    ChartPlot* plot = nullptr;
    // The control's life: the plot's mouse reaches the chart only while it lives.
    std::weak_ptr<int> alive;
    // True from the moment a Flush is queued until it runs, so that no more than one is waiting.
    bool pending = false;
    // Starts true so that the first Flush builds the legend.
    bool legendDirty = true;
    // Set by Chart's constructor. Timers and legend boxes take copies of it, which do not keep the
    // State alive.
    std::weak_ptr<State> self;

    bool Valid(int s) const { return s >= 0 && s < static_cast<int>(series.size()); }
    bool HasPlot() const { return plot != nullptr && !view.isNull(); }
    void Schedule(bool legendToo = false);
    void Flush();
    void RebuildLegend();
    QRectF Plot() const { return HasPlot() ? plot->PlotArea() : QRectF(); }
    void Changed()
    {
        if (changeHandler)
            changeHandler();
    }

    // The chart's own scrolling and zoom, the person's and the program's.
    void Scroll(ChartAxis axis, double delta);
    void Zoom(double from, double to);
    void Unzoom();

    // The person's mouse on the plot.
    void ScrollAxis(ChartAxis axis, double delta) override
    {
        if (!alive.expired())
            Scroll(axis, delta);
    }
    void ZoomBottom(double from, double to) override
    {
        if (!alive.expired())
            Zoom(from, to);
    }
    void UndoZoom() override
    {
        if (!alive.expired())
            Unzoom();
    }
    // Queued and not drawn at once, so a run of resize events ends in one drawing.
    void PlotResized() override { Schedule(); }
};

// ---------------------------------------------------------------- State

void Chart::State::Schedule(bool legendToo)
{
    // Noted before the test below, so a legend change made while a Flush is already waiting is
    // still served by it. A later call without legendToo does not take the request back.
    legendDirty = legendDirty || legendToo;
    // Without a widget nothing is queued; MakeChartWidget schedules the first drawing itself.
    if (pending || container.isNull())
        return;
    pending = true;
    std::weak_ptr<State> weak = self;
    // The timer fires once control is back in the event loop: ten points added in a row cost one
    // drawing. The container is its context, so the call is dropped when the container is
    // destroyed first.
    QTimer::singleShot(0, container.data(), [weak] {
        if (auto s = weak.lock())
            s->Flush();
    });
}

// Makes all boxes anew instead of matching old to new, because each box's handler carries the
// index of its series, and indexes move when a series is removed.
void Chart::State::RebuildLegend()
{
    legendDirty = false;
    if (legend.isNull() || legendLayout == nullptr)
        return;
    for (QCheckBox* b : boxes)
        delete b;
    boxes.clear();
    for (std::size_t i = 0; i < series.size(); ++i) {
        auto* box = new QCheckBox(ToQString(series[i].title), legend.data());
        box->setIcon(Swatch(series[i].color));
        // Set before the signal is connected; otherwise building the legend would count as a click
        // on it.
        box->setChecked(series[i].shown);
        std::weak_ptr<State> weak = self;
        QObject::connect(box, &QCheckBox::toggled, box, [weak, i](bool on) {
            auto s = weak.lock();
            // Between the removal of a series and the queued rebuild, a box can still carry an
            // index past the end. The last test lets only a real change through to the change
            // handler.
            if (!s || i >= s->series.size() || s->series[i].shown == on)
                return;
            s->series[i].shown = on;
            // No legend rebuild is asked for: the box already shows the new state.
            s->Schedule();
            s->Changed();
        });
        // Filled row by row, four to a row: series 5 lands in row 1, column 1.
        legendLayout->addWidget(box, static_cast<int>(i) / kLegendColumns, static_cast<int>(i) % kLegendColumns);
        boxes.push_back(box);
    }
    // An empty chart shows no legend strip.
    legend->setVisible(!series.empty());
}

void Chart::State::Flush()
{
    // Cleared before the plot is tested; otherwise one Flush without a plot would block every
    // later Schedule.
    pending = false;
    if (!HasPlot())
        return;
    if (legendDirty)
        RebuildLegend();
    // Drawn last, when the legend already matches the series.
    plot->Draw();
}

// Moves both ends by the same delta, so the width stays: 0..10 scrolled by 2 becomes 2..12. An
// automatic axis starts from the range it has at this moment and is manual from then on.
void Chart::State::Scroll(ChartAxis axis, double delta)
{
    const int slot = AxisSlot(axis);
    const ChartRange r = Range(axis);
    manual[slot] = {r.min + delta, r.max + delta};
    automatic[slot] = false;
    Schedule();
    Changed();
}

void Chart::State::Zoom(double from, double to)
{
    // A drag may run either way: from 8 to 3 zooms to 3..8.
    if (to < from)
        std::swap(from, to);
    // Written as a negation so that it refuses NaN as well as an empty range; every comparison
    // with NaN is false.
    if (!(to > from))
        return;
    const int slot = AxisSlot(ChartAxis::Bottom);
    manual[slot] = {from, to};
    automatic[slot] = false;
    Schedule();
    // Called after the range is stored, so the handler can already read the new AxisRange.
    if (zoomHandler)
        zoomHandler(ZoomEvent::Zoomed);
    Changed();
}

// There is no stack of zooms: after any number of zooms, one call returns the bottom axis to its
// automatic range. The handlers are told even when the axis was automatic already.
void Chart::State::Unzoom()
{
    automatic[AxisSlot(ChartAxis::Bottom)] = true;
    Schedule();
    if (zoomHandler)
        zoomHandler(ZoomEvent::Unzoomed);
    Changed();
}

// ---------------------------------------------------------------- Chart

Chart::Chart() : s_(std::make_shared<State>()) { s_->self = s_; }

// Timers and legend boxes hold the State weakly: they do not prolong its life and do nothing once
// it is gone.
Chart::~Chart() = default;

// Empties the content and returns every axis to automatic. The handlers and the widgets stay, and
// the change handler is not called.
void Chart::Reset()
{
    s_->series.clear();
    s_->header.clear();
    for (auto& t : s_->titles)
        t.clear();
    for (bool& a : s_->automatic)
        a = true;
    s_->tools.clear();
    s_->view3d = false;
    s_->Schedule(true);
}

// The file is read and its series counted before anything is applied, so a failed load leaves the
// present chart as it was. A template without series is refused even when minSeries is 0.
bool Chart::LoadTemplate(const std::string& path, int minSeries, std::string* error)
{
    ChartTemplateResult r = ReadChartTemplateFile(path);
    if (!r.chart) {
        if (error != nullptr)
            *error = r.error;
        return false;
    }
    // A template with fewer series than the window needs would leave it
    // addressing series that are not there: it counts as not loaded.
    if (static_cast<int>(r.chart->series.size()) < std::max(minSeries, 1)) {
        // With minSeries 3 and a template of 2 the text reads "the template holds 2 series, 3 are
        // needed".
        if (error != nullptr)
            *error = "the template holds " + std::to_string(r.chart->series.size()) + " series, "
                     + std::to_string(std::max(minSeries, 1)) + " are needed";
        return false;
    }
    ApplyTemplate(*r.chart);
    return true;
}

// Replaces the whole content, points included; the new series start without points.
void Chart::ApplyTemplate(const ChartTemplate& t)
{
    Reset();
    s_->header = t.header;
    s_->titles[AxisSlot(ChartAxis::Bottom)] = Cut(t.bottomTitle);
    s_->titles[AxisSlot(ChartAxis::Left)] = Cut(t.leftTitle);
    s_->titles[AxisSlot(ChartAxis::Right)] = Cut(t.rightTitle);
    for (const ChartSeriesSpec& spec : t.series) {
        // Series beyond kChartMaxSeries are refused with -1 and left out, and that result must not
        // be used as an index.
        const int s = AddSeries(spec.kind, spec.title, spec.color, spec.axis);
        if (s >= 0)
            s_->series[static_cast<std::size_t>(s)].shown = spec.shown;
    }
    // Tools past kChartMaxTools are dropped in the same way.
    for (const ChartTool& tool : t.tools)
        (void)AddTool(tool);
    s_->view3d = t.view3d;
    s_->Schedule(true);
}

ChartTemplate Chart::GetTemplate() const
{
    ChartTemplate t;
    t.header = s_->header;
    t.bottomTitle = s_->titles[AxisSlot(ChartAxis::Bottom)];
    t.leftTitle = s_->titles[AxisSlot(ChartAxis::Left)];
    t.rightTitle = s_->titles[AxisSlot(ChartAxis::Right)];
    // The cast copies only the description part of a series. Its points are not part of a
    // template, nor are the axis ranges.
    for (const State::Series& s : s_->series)
        t.series.push_back(static_cast<const ChartSeriesSpec&>(s));
    t.tools = s_->tools;
    t.view3d = s_->view3d;
    return t;
}

int Chart::SeriesCount() const { return static_cast<int>(s_->series.size()); }

// Returns the new index, or -1 when the chart is full. The index is a position, not a lasting
// handle: RemoveSeries moves the ones behind it.
int Chart::AddSeries(ChartSeriesKind kind, std::string_view title, Color color, ChartAxis axis)
{
    if (SeriesCount() >= kChartMaxSeries)
        return -1;
    State::Series s;
    s.kind = kind;
    s.title = Cut(title);
    // Only the low 24 bits are kept as the colour.
    s.color = color & 0xFFFFFF;
    // Series are measured against the left or the right axis; anything else, the bottom axis
    // included, becomes left.
    s.axis = axis == ChartAxis::Right ? ChartAxis::Right : ChartAxis::Left;
    s_->series.push_back(std::move(s));
    s_->Schedule(true);
    return SeriesCount() - 1;
}

// Copies the look of a series (kind, title, colour, axis, shown), not its points.
int Chart::AddSeriesCopy(int prototype)
{
    if (!s_->Valid(prototype))
        return -1;
    const State::Series& p = s_->series[static_cast<std::size_t>(prototype)];
    const std::string title = p.title;
    const int s = AddSeries(p.kind, title, p.color, p.axis);
    // The prototype is looked up again by index: AddSeries has grown the container that p refers
    // into, and p may no longer be valid.
    if (s >= 0)
        s_->series[static_cast<std::size_t>(s)].shown = s_->series[static_cast<std::size_t>(prototype)].shown;
    return s;
}

// The series behind it move down by one: after removing 1, the former 2 is 1. Callers that keep
// indexes must adjust them, and the legend is rebuilt for the same reason.
bool Chart::RemoveSeries(int series)
{
    if (!s_->Valid(series))
        return false;
    s_->series.erase(s_->series.begin() + series);
    s_->Schedule(true);
    return true;
}

void Chart::RemoveAllSeries()
{
    s_->series.clear();
    s_->Schedule(true);
}

// The getters answer an index out of range with a harmless value instead of failing: a line series
// here, elsewhere an empty title, colour 0 or the left axis.
ChartSeriesKind Chart::SeriesKind(int series) const
{
    return s_->Valid(series) ? s_->series[static_cast<std::size_t>(series)].kind : ChartSeriesKind::Line;
}

std::string Chart::SeriesTitle(int series) const
{
    return s_->Valid(series) ? s_->series[static_cast<std::size_t>(series)].title : std::string();
}

void Chart::SetSeriesTitle(int series, std::string_view title)
{
    if (!s_->Valid(series))
        return;
    s_->series[static_cast<std::size_t>(series)].title = Cut(title);
    s_->Schedule(true);
}

Color Chart::SeriesColor(int series) const
{
    return s_->Valid(series) ? s_->series[static_cast<std::size_t>(series)].color : 0;
}

void Chart::SetSeriesColor(int series, Color color)
{
    if (!s_->Valid(series))
        return;
    s_->series[static_cast<std::size_t>(series)].color = color & 0xFFFFFF;
    s_->Schedule(true);
}

ChartAxis Chart::SeriesAxis(int series) const
{
    return s_->Valid(series) ? s_->series[static_cast<std::size_t>(series)].axis : ChartAxis::Left;
}

void Chart::SetSeriesAxis(int series, ChartAxis axis)
{
    if (!s_->Valid(series))
        return;
    s_->series[static_cast<std::size_t>(series)].axis = axis == ChartAxis::Right ? ChartAxis::Right : ChartAxis::Left;
    // The legend does not show the axis, so it need not be rebuilt.
    s_->Schedule();
}

bool Chart::IsSeriesShown(int series) const
{
    return s_->Valid(series) && s_->series[static_cast<std::size_t>(series)].shown;
}

void Chart::ShowSeries(int series, bool shown)
{
    if (!s_->Valid(series))
        return;
    s_->series[static_cast<std::size_t>(series)].shown = shown;
    // The legend is included so that its check box follows. Unlike a click on that box, this does
    // not call the change handler.
    s_->Schedule(true);
}

void Chart::ClearPoints(int series)
{
    if (!s_->Valid(series))
        return;
    s_->series[static_cast<std::size_t>(series)].points.clear();
    s_->Schedule();
}

// Takes the present number of points as x: the first is 0, the next 1. This equals the point's
// index as long as none has been deleted from the front.
int Chart::AddPoint(int series, double y, std::string_view label, Color color)
{
    if (!s_->Valid(series))
        return -1;
    return AddPointXY(series, static_cast<double>(s_->series[static_cast<std::size_t>(series)].points.size()), y,
                      label, color);
}

// x is stored as given, and points keep the order in which they were added. Returns the point's
// index, or -1 for an unknown series.
int Chart::AddPointXY(int series, double x, double y, std::string_view label, Color color)
{
    if (!s_->Valid(series))
        return -1;
    auto& points = s_->series[static_cast<std::size_t>(series)].points;
    points.push_back({x, y, std::string(label), color & 0xFFFFFF, false});
    s_->Schedule();
    return static_cast<int>(points.size()) - 1;
}

// A gap that still takes an index and an x, so the points after it stay in line with the other
// series and with the labels.
int Chart::AddNullPoint(int series, std::string_view label)
{
    if (!s_->Valid(series))
        return -1;
    auto& points = s_->series[static_cast<std::size_t>(series)].points;
    points.push_back({static_cast<double>(points.size()), 0, std::string(label), 0, true});
    s_->Schedule();
    return static_cast<int>(points.size()) - 1;
}

// Together with the Add methods this makes a sliding window. The remaining points move down one
// index but keep their x.
bool Chart::DeleteFirstPoint(int series)
{
    if (!s_->Valid(series) || s_->series[static_cast<std::size_t>(series)].points.empty())
        return false;
    s_->series[static_cast<std::size_t>(series)].points.pop_front();
    s_->Schedule();
    return true;
}

int Chart::PointCount(int series) const
{
    return s_->Valid(series) ? static_cast<int>(s_->series[static_cast<std::size_t>(series)].points.size()) : 0;
}

bool Chart::IsNullPoint(int series, int point) const { return GetPoint(series, point).isNull; }

// Returns a copy. A series or point that does not exist comes back as a null point, so IsNullPoint
// is true for it too.
ChartPoint Chart::GetPoint(int series, int point) const
{
    if (!s_->Valid(series) || point < 0 || point >= PointCount(series)) {
        ChartPoint none;
        none.isNull = true;
        return none;
    }
    return s_->series[static_cast<std::size_t>(series)].points[static_cast<std::size_t>(point)];
}

void Chart::ClearHeader()
{
    s_->header.clear();
    s_->Schedule();
}

void Chart::AddHeaderLine(std::string_view text)
{
    // Lines past the limit are dropped without notice.
    if (static_cast<int>(s_->header.size()) >= kChartMaxHeaderLines)
        return;
    s_->header.push_back(Cut(text));
    s_->Schedule();
}

std::vector<std::string> Chart::HeaderLines() const { return s_->header; }

void Chart::SetAxisTitle(ChartAxis axis, std::string_view title)
{
    s_->titles[AxisSlot(axis)] = Cut(title);
    s_->Schedule();
}

std::string Chart::AxisTitle(ChartAxis axis) const { return s_->titles[AxisSlot(axis)]; }

void Chart::SetAxisAutomatic(ChartAxis axis, bool automatic)
{
    const int slot = AxisSlot(axis);
    // Freezes the range in force at the switch. It has to be read while the axis is still marked
    // automatic; an axis that is manual already keeps its own range.
    if (!automatic && s_->automatic[slot])
        s_->manual[slot] = s_->Range(axis);
    s_->automatic[slot] = automatic;
    s_->Schedule();
}

bool Chart::IsAxisAutomatic(ChartAxis axis) const { return s_->automatic[AxisSlot(axis)]; }

ChartRange Chart::AxisRange(ChartAxis axis) const { return s_->Range(axis); }

void Chart::ZoomBottom(double from, double to) { s_->Zoom(from, to); }

void Chart::UndoZoom() { s_->Unzoom(); }

// Any manual range of the bottom axis counts, so this is also true after scrolling it or after
// SetAxisAutomatic(Bottom, false).
bool Chart::IsZoomed() const { return !s_->automatic[AxisSlot(ChartAxis::Bottom)]; }

void Chart::ScrollAxis(ChartAxis axis, double delta) { s_->Scroll(axis, delta); }

void Chart::SetZoomHandler(std::function<void(ZoomEvent)> handler) { s_->zoomHandler = std::move(handler); }

int Chart::ToolCount() const { return static_cast<int>(s_->tools.size()); }

// An index out of range gives a default tool.
ChartTool Chart::Tool(int index) const
{
    return index >= 0 && index < ToolCount() ? s_->tools[static_cast<std::size_t>(index)] : ChartTool{};
}

int Chart::AddTool(const ChartTool& tool)
{
    if (ToolCount() >= kChartMaxTools)
        return -1;
    s_->tools.push_back(tool);
    s_->Schedule();
    return ToolCount() - 1;
}

void Chart::SetToolActive(int index, bool active)
{
    if (index < 0 || index >= ToolCount())
        return;
    s_->tools[static_cast<std::size_t>(index)].active = active;
    s_->Schedule();
}

void Chart::SetToolValue(int index, double value)
{
    if (index < 0 || index >= ToolCount())
        return;
    s_->tools[static_cast<std::size_t>(index)].value = value;
    s_->Schedule();
}

bool Chart::Is3D() const { return s_->view3d; }

void Chart::Set3D(bool on) { s_->view3d = on; }

// Takes a position in the chart's whole widget, legend included, and carries it over to the
// viewport and from there to the scene, where the points are compared. Pending changes are not
// drawn first; call Flush when the position must match them.
std::string Chart::TipAt(Point client) const
{
    if (!s_->HasPlot() || s_->container.isNull())
        return {};
    const QPoint inView = s_->view->viewport()->mapFrom(s_->container.data(), QPoint(client.x, client.y));
    return s_->TipAtScene(s_->Plot(), s_->view->mapToScene(inView));
}

// The way back from TipAt: data to scene, to viewport, to the chart's widget. Without a plot it
// gives a default Point, which cannot be told from a real position.
Point Chart::PointOf(double x, double y, ChartAxis axis) const
{
    if (!s_->HasPlot() || s_->container.isNull())
        return {};
    const QPointF scene = s_->ToScene(s_->Plot(), x, y, axis);
    const QPoint inView = s_->view->mapFromScene(scene);
    const QPoint p = s_->view->viewport()->mapTo(s_->container.data(), inView);
    return {p.x(), p.y()};
}

// Draws now instead of from the event loop, for callers that read positions or grab the picture
// next. A timer queued earlier still fires and merely draws once more.
void Chart::Flush()
{
    s_->Flush();
    if (!s_->container.isNull()) {
        // The plot area follows the layout of the titles and axes.
        s_->container->layout()->activate();
        // A null receiver means every widget: waiting layout requests are delivered now, so the
        // sizes are settled when this returns.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

void Chart::SetChangeHandler(std::function<void()> handler) { s_->changeHandler = std::move(handler); }

void Chart::PrintPreview(const std::string& title)
{
    Flush();
    ChartPrintRequest request;
    request.title = title;
    // The picture covers the whole widget, legend included. Before the widget exists the page
    // stays empty.
    if (!s_->container.isNull())
        request.page = FromQImage(s_->container->grab().toImage());
    // A handler that is set takes the place of the preview window and gets the same title and
    // page.
    if (PrintHandler()) {
        PrintHandler()(request);
        return;
    }
    // Without the chart module there is no preview: ChartModule said why.
    if (const detail::ChartModuleApi* module = detail::ChartModule())
        module->printPreview(s_->container.data(), ToQString(title), ImageOf(request.page));
}

// Only asks for the path. The bytes come from EncodeForFile, which picks the format by the
// extension chosen here.
std::optional<std::string> Chart::AskSaveFile(Window* owner)
{
    FileDialogRequest request;
    request.open = false;
    request.title = "Save Chart";
    request.filter = "PNG Files (*.png)|*.png|PDF Files (*.pdf)|*.pdf||";
    request.defaultExtension = "png";
    request.fileName = "Chart.png";
    return RunFileDialog(request, owner);
}

// Encodes the picture into memory and writes no file; path serves only to choose the format. On
// failure bytes is left empty, since it is cleared first and filled at the very end.
bool Chart::EncodeForFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    Flush();
    if (s_->container.isNull())
        return false;
    const QImage image = s_->container->grab().toImage();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // ".PDF" counts as well; any other name, with or without an extension, gets a PNG.
    if (ToQString(path).endsWith(".pdf", Qt::CaseInsensitive)) {
        QPdfWriter pdf(&buffer);
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setTitle(ToQString(s_->header.empty() ? std::string("Chart") : s_->header.front()));
        QPainter painter;
        if (!painter.begin(&pdf))
            return false;
        const QRect area = painter.viewport();
        // Scaled to the largest size that keeps the proportions: an 800 x 400 picture on a 1000 x
        // 1000 area becomes 1000 x 500, placed at the top left.
        const QSize size = image.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(area.topLeft(), size), image);
        // Ending the painter completes the document, so it has to happen before the bytes are
        // taken from the buffer.
        if (!painter.end())
            return false;
    } else if (!image.save(&buffer, "PNG")) {
        return false;
    }
    // The length is passed along because the data holds zero bytes, where a plain C string would
    // stop.
    bytes.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return true;
}

// Lets title, colour and visibility of each series be edited on a copy; the chart is touched only
// after OK. Returns false on Cancel, and then nothing is redrawn or reported.
bool Chart::RunEditor()
{
    std::vector<ChartSeriesLook> looks;
    for (const State::Series& s : s_->series)
        looks.push_back({s.title, s.color, s.shown});
    bool accepted = false;
    // A handler that is set edits the same copy in place of the dialog and says whether to accept
    // it.
    if (EditorHandler()) {
        accepted = EditorHandler()(looks);
    } else {
        QDialog dialog(s_->container.data());
        dialog.setWindowTitle("Edit Chart");
        auto* layout = new QVBoxLayout(&dialog);
        auto* table = new QTableWidget(static_cast<int>(looks.size()), 3, &dialog);
        table->setHorizontalHeaderLabels({"Title", "Colour", "Shown"});
        for (int r = 0; r < static_cast<int>(looks.size()); ++r) {
            const ChartSeriesLook& l = looks[static_cast<std::size_t>(r)];
            table->setItem(r, 0, new QTableWidgetItem(ToQString(l.title)));
            auto* color = new QTableWidgetItem;
            // Without the editable flag no text can be typed into the colour cell; its background
            // is the value, and a double click changes it.
            color->setFlags(Qt::ItemIsEnabled);
            color->setBackground(ToQColor(l.color));
            table->setItem(r, 1, color);
            auto* shown = new QTableWidgetItem;
            shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            shown->setCheckState(l.shown ? Qt::Checked : Qt::Unchecked);
            table->setItem(r, 2, shown);
        }
        QObject::connect(table, &QTableWidget::cellDoubleClicked, table, [table](int r, int c) {
            if (c != 1)
                return;
            const QColor chosen = QColorDialog::getColor(table->item(r, 1)->background().color(), table);
            // The colour dialog returns an invalid colour when it is cancelled; the cell then
            // keeps its old one.
            if (chosen.isValid())
                table->item(r, 1)->setBackground(chosen);
        });
        layout->addWidget(table);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        accepted = dialog.exec() == QDialog::Accepted;
        // Row r is read back into the entry it was filled from.
        if (accepted) {
            for (int r = 0; r < static_cast<int>(looks.size()); ++r) {
                ChartSeriesLook& l = looks[static_cast<std::size_t>(r)];
                l.title = FromQString(table->item(r, 0)->text());
                l.color = FromQColor(table->item(r, 1)->background().color());
                l.shown = table->item(r, 2)->checkState() == Qt::Checked;
            }
        }
    }
    if (!accepted)
        return false;
    // The event loop runs while the dialog is open, so series may have been added or removed
    // meanwhile. Both sizes are tested, and the looks are assigned by position.
    for (std::size_t i = 0; i < looks.size() && i < s_->series.size(); ++i) {
        s_->series[i].title = Cut(looks[i].title);
        s_->series[i].color = looks[i].color & 0xFFFFFF;
        s_->series[i].shown = looks[i].shown;
    }
    s_->Schedule(true);
    s_->Changed();
    return true;
}

// An empty handler brings the real preview back.
void SetChartPrintHandler(ChartPrintHandler handler) { PrintHandler() = std::move(handler); }

void SetChartEditorHandler(ChartEditorHandler handler) { EditorHandler() = std::move(handler); }

// ---------------------------------------------------------------- grid

namespace chart_parts {

// Presents a chart as a flat table: column 0 holds the labels, column s + 1 the values of series
// s, and row i the points with index i. Nothing is copied; each request reads the chart, so the
// view must be told through Reset when rows or columns have changed.
class ChartTableModel : public QAbstractTableModel {
public:
    explicit ChartTableModel(QObject* parent) : QAbstractTableModel(parent) {}
    Chart* chart = nullptr;
    bool editable = false;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // Cells have no children, which a table model states by answering 0 for a valid parent.
        if (parent.isValid() || chart == nullptr)
            return 0;
        int rows = 0;
        // The longest series sets the height; cells below a shorter one are empty.
        for (int s = 0; s < chart->SeriesCount(); ++s)
            rows = std::max(rows, chart->PointCount(s));
        return rows;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || chart == nullptr ? 0 : 1 + chart->SeriesCount();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (o == Qt::Vertical)
            return section;
        return ToQString(Title(section));
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return ToQString(Cell(index.row(), index.column()));
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Only points that exist can be edited: not the label column, and not the cells below the
        // end of a shorter series.
        if (editable && chart != nullptr && index.column() > 0 && index.row() < chart->PointCount(index.column() - 1))
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || chart == nullptr || index.column() == 0)
            return false;
        const int s = index.column() - 1;
        bool ok = false;
        const double v = value.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v) || index.row() >= chart->PointCount(s))
            return false;
        // This writes straight into the chart's State, so the redraw has to be queued here too.
        auto& p = chart->state().series[static_cast<std::size_t>(s)].points[static_cast<std::size_t>(index.row())];
        p.y = v;
        // Typing a value into a gap turns it into an ordinary point.
        p.isNull = false;
        chart->state().Schedule();
        emit dataChanged(index, index);
        return true;
    }
    void Reset()
    {
        // Series and points may both have changed, so the view is told to forget everything, the
        // selection included.
        beginResetModel();
        endResetModel();
    }
    std::string Title(int column) const
    {
        if (column == 0)
            return "Label";
        return chart != nullptr ? chart->SeriesTitle(column - 1) : std::string();
    }
    std::string Cell(int row, int column) const
    {
        if (chart == nullptr)
            return {};
        if (column == 0) {
            // The first series long enough to have this row supplies the label, even when that
            // label is empty.
            for (int s = 0; s < chart->SeriesCount(); ++s)
                if (row < chart->PointCount(s))
                    return chart->GetPoint(s, row).label;
            return {};
        }
        const int s = column - 1;
        if (row >= chart->PointCount(s))
            return {};
        const ChartPoint p = chart->GetPoint(s, row);
        // A gap shows as an empty cell, not as 0.
        return p.isNull ? std::string() : FormatChartValue(p.y);
    }
};

} // namespace chart_parts

// The link and the edit flag are kept here as well as in the model, so they can be set before the
// widget exists; MakeChartGridWidget hands them over.
struct ChartGrid::State {
    QPointer<QTableView> view;
    ChartTableModel* model = nullptr;
    // Not owned. The chart has to outlive the link, or Link(nullptr) has to end it first.
    Chart* chart = nullptr;
    bool editable = false;
    bool pending = false;
};

ChartGrid::ChartGrid() : s_(std::make_shared<State>()) {}

ChartGrid::~ChartGrid() = default;

void ChartGrid::Link(Chart* chart)
{
    s_->chart = chart;
    if (s_->model != nullptr) {
        s_->model->chart = chart;
        s_->model->Reset();
    }
}

Chart* ChartGrid::LinkedChart() const { return s_->chart; }

void ChartGrid::SetEditable(bool on)
{
    s_->editable = on;
    if (s_->model != nullptr)
        s_->model->editable = on;
}

void ChartGrid::Refresh()
{
    // A live chart refreshes the grid after every point: the table is
    // rebuilt once the event loop runs, for all of them at once.
    if (s_->model == nullptr || s_->view.isNull() || s_->pending)
        return;
    s_->pending = true;
    // The timer may outlast the grid, so it holds the State weakly. The view is its context and
    // also owns the model, so the model is still there when it fires.
    std::weak_ptr<State> weak = s_;
    QTimer::singleShot(0, s_->view.data(), [weak] {
        auto s = weak.lock();
        if (!s || s->model == nullptr)
            return;
        s->pending = false;
        s->model->Reset();
        if (!s->view.isNull())
            s->view->scrollToBottom();
    });
}

// Counted from the chart itself, so it is up to date even while a Refresh is waiting.
int ChartGrid::RowCount() const { return s_->model != nullptr ? s_->model->rowCount() : 0; }

int ChartGrid::ColumnCount() const { return s_->model != nullptr ? s_->model->columnCount() : 0; }

std::string ChartGrid::ColumnTitle(int column) const
{
    return s_->model != nullptr && column >= 0 && column < ColumnCount() ? s_->model->Title(column) : std::string();
}

std::string ChartGrid::CellText(int row, int column) const
{
    // The range is tested here because Cell expects a row and column that are not negative.
    if (s_->model == nullptr || row < 0 || column < 0 || row >= RowCount() || column >= ColumnCount())
        return {};
    return s_->model->Cell(row, column);
}

// ---------------------------------------------------------------- widgets

namespace detail {

// Builds the legend above the plot and ties both to the control's State. Changes made to the chart
// before this call appear with the first drawing.
QWidget* MakeChartWidget(Chart& control, QWidget* parent)
{
    Chart::State& s = control.state();
    auto* container = new QWidget(parent);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* legend = new QWidget(container);
    s.legendLayout = new QGridLayout(legend);
    s.legendLayout->setContentsMargins(6, 2, 6, 2);
    s.legendLayout->setHorizontalSpacing(10);
    s.legendLayout->setVerticalSpacing(0);
    layout->addWidget(legend);
    // The plot's mouse calls test this token, which expires with the control; after that they no
    // longer reach the chart.
    s.alive = control.impl().token;
    std::string why;
    if (const detail::ChartModuleApi* module = detail::ChartModule(&why)) {
        // The same State goes in twice: as the data to draw and as the host to report to.
        s.plot = module->makePlot(s, s, container);
        s.view = s.plot->View();
        // The stretch of 1 gives the plot all the spare height; the legend takes only what its
        // boxes need.
        layout->addWidget(s.view, 1);
    } else {
        // A broken installation: the window shows why it has no chart.
        auto* missing = new QLabel(ToQString("The chart cannot be drawn: " + why), container);
        missing->setWordWrap(true);
        missing->setAlignment(Qt::AlignCenter);
        layout->addWidget(missing, 1);
    }
    // Set before Schedule is called below, which does nothing without a container.
    s.container = container;
    s.legend = legend;
    s.legendDirty = true;
    s.Schedule(true);
    return container;
}

QWidget* MakeChartGridWidget(ChartGrid& control, QWidget* parent)
{
    ChartGrid::State& s = control.state();
    auto* view = new QTableView(parent);
    // The view is made the model's parent because setModel does not take ownership; the two are
    // deleted together.
    s.model = new ChartTableModel(view);
    s.model->chart = s.chart;
    s.model->editable = s.editable;
    view->setModel(s.model);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->verticalHeader()->setDefaultSectionSize(QFontMetrics(view->font()).height() + 4);
    s.view = view;
    return view;
}

} // namespace detail

// ---------------------------------------------------------------- test

namespace test {

namespace {

// sendEvent delivers at once, so the effect has taken place on return. button is the one that
// changed, buttons those held down afterwards: a move changes none, a release leaves none.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

} // namespace

void ClickLegend(Chart& chart, int series)
{
    // Brings the boxes in line with the series first, so that the index meets the right box.
    chart.Flush();
    auto& s = chart.state();
    if (series >= 0 && series < static_cast<int>(s.boxes.size()))
        s.boxes[static_cast<std::size_t>(series)]->click();
}

bool LegendChecked(const Chart& chart, int series)
{
    // The boxes exist only after a Flush, which is not const although the chart's content stays
    // the same.
    const_cast<Chart&>(chart).Flush();
    auto& s = chart.state();
    return series >= 0 && series < static_cast<int>(s.boxes.size())
           && s.boxes[static_cast<std::size_t>(series)]->isChecked();
}

// Plays a mouse drag between two positions in the chart's whole widget. Button 2 is the right one,
// any other value the left.
void DragChart(Chart& chart, Point from, Point to, int button)
{
    chart.Flush();
    auto& s = chart.state();
    if (!s.HasPlot() || s.container.isNull())
        return;
    QWidget* vp = s.view->viewport();
    const Qt::MouseButton b = button == 2 ? Qt::RightButton : Qt::LeftButton;
    const QPoint a = vp->mapFrom(s.container.data(), QPoint(from.x, from.y));
    const QPoint z = vp->mapFrom(s.container.data(), QPoint(to.x, to.y));
    SendMouse(vp, QEvent::MouseButtonPress, a, b, b);
    constexpr int kSteps = 4;
    // Several moves as a hand would make them: from 10 to 50 they arrive at 20, 30, 40 and 50.
    for (int i = 1; i <= kSteps; ++i)
        SendMouse(vp, QEvent::MouseMove, a + (z - a) * i / kSteps, Qt::NoButton, b);
    SendMouse(vp, QEvent::MouseButtonRelease, z, b, Qt::NoButton);
}

// Presses and releases in the middle of an axis arrow. True means that the click was sent, not
// that the axis moved.
bool ClickAxisArrow(Chart& chart, ChartAxis axis, bool farEnd)
{
    chart.Flush();
    auto& s = chart.state();
    if (!s.HasPlot())
        return false;
    const QPoint at = s.view->mapFromScene(ChartArrowRect(s.Plot(), axis, farEnd).center());
    QWidget* vp = s.view->viewport();
    SendMouse(vp, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    return true;
}

std::vector<std::string> ShownBottomLabels(Chart& chart)
{
    chart.Flush();
    auto& s = chart.state();
    return s.HasPlot() ? s.plot->BottomLabels() : std::vector<std::string>();
}

} // namespace test

} // namespace ovram::ui
