#include "platform/Chart.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QChart>
#include <QChartView>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QBuffer>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScatterSeries>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>

#include "platform/FileDialog.h"
#include "platform/detail/ControlKinds.h"
#include "platform/detail/QtBridge.h"

namespace ovram::ui {

using detail::FromQColor;
using detail::FromQImage;
using detail::FromQString;
using detail::ImageOf;
using detail::ToQColor;
using detail::ToQString;

namespace {

constexpr int kAxisCount = 3;
// Pixels around a point that still show its tip.
constexpr double kTipReach = 6.0;
// A drag shorter than this is a click.
constexpr int kDragThreshold = 4;
constexpr int kArrowSize = 9;
constexpr int kLegendColumns = 4;

int AxisSlot(ChartAxis a)
{
    switch (a) {
    case ChartAxis::Right: return 1;
    case ChartAxis::Bottom: return 2;
    default: return 0;
    }
}

std::string Cut(std::string_view text) { return std::string(text.substr(0, kChartMaxTitle)); }

std::string FormatValue(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A tick step of 1, 2 or 5 times a power of ten giving about five ticks.
double NiceStep(double span)
{
    const double raw = span / 5;
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    return (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude;
}

// Room left between two neighbouring labels of the bottom axis, in pixels.
constexpr double kLabelGap = 6;

// How many ticks of `wanted` the bottom axis can label side by side over
// `length` pixels without a label being cut short: fewer where they would
// not fit (a narrow chart), none where not even its two ends fit.
int BottomTicksThatFit(int wanted, double length, const QValueAxis& axis, double min, double max)
{
    if (length <= 0 || wanted < 2)
        return wanted;
    const QFontMetricsF metrics(axis.labelsFont());
    for (int n = wanted; n >= 2; --n) {
        double widest = 0;
        for (int i = 0; i < n; ++i) {
            const double v = min + (max - min) * i / (n - 1);
            widest = std::max(widest, metrics.horizontalAdvance(QString::asprintf("%g", v)));
        }
        if (widest + kLabelGap <= length / (n - 1))
            return n;
    }
    return 0;
}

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

class ChartView;

} // namespace

struct Chart::State {
    struct Series {
        ChartSeriesKind kind = ChartSeriesKind::Line;
        std::string title;
        Color color = 0;
        ChartAxis axis = ChartAxis::Left;
        bool shown = true;
        // The oldest point goes first in the live charts: a deque keeps that cheap.
        std::deque<ChartPoint> points;
    };
    std::vector<Series> series;
    std::vector<std::string> header;
    std::string titles[kAxisCount];
    bool automatic[kAxisCount] = {true, true, true};
    ChartRange manual[kAxisCount];
    std::vector<ChartTool> tools;
    bool view3d = false;
    std::function<void(ZoomEvent)> zoomHandler;
    std::function<void()> changeHandler;

    QPointer<QWidget> container;
    QPointer<QWidget> legend;
    QGridLayout* legendLayout = nullptr;
    std::vector<QCheckBox*> boxes;
    ChartView* view = nullptr;
    QChart* chart = nullptr;
    QValueAxis* axes[kAxisCount] = {nullptr, nullptr, nullptr};
    bool pending = false;
    bool legendDirty = true;
    std::weak_ptr<State> self;

    bool Valid(int s) const { return s >= 0 && s < static_cast<int>(series.size()); }
    void Schedule(bool legendToo = false);
    void Flush();
    void RebuildLegend();
    ChartRange Range(ChartAxis axis) const;
    QRectF Plot() const;
    QPointF ToScene(double x, double y, ChartAxis axis) const;
    double BottomValueAt(double sceneX) const;
    QRectF ArrowRect(ChartAxis axis, bool farEnd) const;
    std::string TipAtScene(QPointF scene) const;
    void Changed()
    {
        if (changeHandler)
            changeHandler();
    }
};

namespace {

// The plot with the tools, the rubber band and the mouse of the person.
class ChartView : public QChartView {
public:
    ChartView(QChart* chart, Chart::State& s, QWidget* parent) : QChartView(chart, parent), s_(s)
    {
        setRenderHint(QPainter::Antialiasing);
        setMouseTracking(true);
        viewport()->setMouseTracking(true);
        setCursor(Qt::CrossCursor);
        setRubberBand(QChartView::NoRubberBand);
    }

    void Press(const QPointF& pos, Qt::MouseButton button)
    {
        const QPointF scene = mapToScene(pos.toPoint());
        if (button == Qt::LeftButton) {
            for (const ChartTool& t : s_.tools) {
                if (t.kind != ChartToolKind::AxisArrow || !t.active)
                    continue;
                for (bool farEnd : {false, true}) {
                    if (s_.ArrowRect(t.axis, farEnd).contains(scene)) {
                        const ChartRange r = s_.Range(t.axis);
                        const double step = (r.max - r.min) / 10.0;
                        ScrollAxis(t.axis, farEnd ? step : -step);
                        return;
                    }
                }
            }
        }
        dragButton_ = button;
        dragFrom_ = scene;
        dragTo_ = scene;
    }
    void Move(const QPointF& pos)
    {
        const QPointF scene = mapToScene(pos.toPoint());
        if (dragButton_ == Qt::RightButton) {
            const QRectF plot = s_.Plot();
            if (plot.width() > 0) {
                const ChartRange r = s_.Range(ChartAxis::Bottom);
                const double dv = (scene.x() - dragTo_.x()) / plot.width() * (r.max - r.min);
                ScrollAxis(ChartAxis::Bottom, -dv);
            }
            dragTo_ = scene;
            return;
        }
        if (dragButton_ == Qt::LeftButton) {
            dragTo_ = scene;
            viewport()->update();
            return;
        }
        const std::string tip = s_.TipAtScene(scene);
        if (tip.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(mapToGlobal(pos.toPoint()), ToQString(tip), this);
    }
    void Release(const QPointF& pos)
    {
        const QPointF scene = mapToScene(pos.toPoint());
        const Qt::MouseButton button = dragButton_;
        dragButton_ = Qt::NoButton;
        viewport()->update();
        if (button != Qt::LeftButton)
            return;
        const double dx = scene.x() - dragFrom_.x();
        if (std::abs(dx) < kDragThreshold)
            return;
        if (dx > 0)
            Zoom(s_.BottomValueAt(dragFrom_.x()), s_.BottomValueAt(scene.x()));
        else
            UndoZoom();
    }

    std::function<void(ChartAxis, double)> ScrollAxis;
    std::function<void(double, double)> Zoom;
    std::function<void()> UndoZoom;

protected:
    void mousePressEvent(QMouseEvent* e) override { Press(e->position(), e->button()); }
    void mouseMoveEvent(QMouseEvent* e) override { Move(e->position()); }
    void mouseReleaseEvent(QMouseEvent* e) override { Release(e->position()); }
    // The bottom axis's labels are counted to the plot's width.
    void resizeEvent(QResizeEvent* e) override
    {
        QChartView::resizeEvent(e);
        s_.Schedule();
    }

    void drawForeground(QPainter* painter, const QRectF& rect) override
    {
        QChartView::drawForeground(painter, rect);
        const QRectF plot = s_.Plot();
        if (plot.width() <= 0 || plot.height() <= 0)
            return;
        painter->save();
        for (const ChartTool& t : s_.tools) {
            if (!t.active)
                continue;
            if (t.kind == ChartToolKind::ValueLine) {
                painter->setPen(QPen(QColor(160, 0, 0), 1, Qt::DashLine));
                if (t.axis == ChartAxis::Bottom) {
                    const double x = s_.ToScene(t.value, 0, ChartAxis::Left).x();
                    if (x >= plot.left() && x <= plot.right())
                        painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
                } else {
                    const double y = s_.ToScene(0, t.value, t.axis).y();
                    if (y >= plot.top() && y <= plot.bottom())
                        painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
                }
            } else {
                painter->setPen(QPen(QColor(64, 64, 64), 1));
                painter->setBrush(QColor(96, 96, 96));
                for (bool farEnd : {false, true})
                    painter->drawPolygon(Arrow(s_.ArrowRect(t.axis, farEnd), t.axis, farEnd));
            }
        }
        if (dragButton_ == Qt::LeftButton && std::abs(dragTo_.x() - dragFrom_.x()) >= kDragThreshold) {
            painter->setPen(QPen(QColor(0, 0, 160), 1, Qt::DotLine));
            painter->setBrush(QColor(0, 0, 255, 30));
            painter->drawRect(QRectF(QPointF(std::min(dragFrom_.x(), dragTo_.x()), plot.top()),
                                     QPointF(std::max(dragFrom_.x(), dragTo_.x()), plot.bottom())));
        }
        painter->restore();
    }

private:
    static QPolygonF Arrow(const QRectF& r, ChartAxis axis, bool farEnd)
    {
        QPolygonF p;
        if (axis == ChartAxis::Bottom) {
            if (farEnd)
                p << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft();
            else
                p << r.topRight() << QPointF(r.left(), r.center().y()) << r.bottomRight();
        } else if (farEnd) {
            p << r.bottomLeft() << QPointF(r.center().x(), r.top()) << r.bottomRight();
        } else {
            p << r.topLeft() << QPointF(r.center().x(), r.bottom()) << r.topRight();
        }
        return p;
    }

    Chart::State& s_;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPointF dragFrom_;
    QPointF dragTo_;
};

QIcon Swatch(Color c)
{
    QPixmap pm(12, 12);
    pm.fill(ToQColor(c));
    return QIcon(pm);
}

} // namespace

// ---------------------------------------------------------------- State

void Chart::State::Schedule(bool legendToo)
{
    legendDirty = legendDirty || legendToo;
    if (pending || container.isNull())
        return;
    pending = true;
    std::weak_ptr<State> weak = self;
    QTimer::singleShot(0, container.data(), [weak] {
        if (auto s = weak.lock())
            s->Flush();
    });
}

ChartRange Chart::State::Range(ChartAxis axis) const
{
    const int slot = AxisSlot(axis);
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
    const double step = NiceStep(hi - lo);
    return {std::floor(lo / step) * step, std::ceil(hi / step) * step};
}

QRectF Chart::State::Plot() const { return chart != nullptr ? chart->plotArea() : QRectF(); }

QPointF Chart::State::ToScene(double x, double y, ChartAxis axis) const
{
    const QRectF plot = Plot();
    const ChartRange rx = Range(ChartAxis::Bottom);
    const ChartRange ry = Range(axis == ChartAxis::Right ? ChartAxis::Right : ChartAxis::Left);
    const double fx = rx.max > rx.min ? (x - rx.min) / (rx.max - rx.min) : 0;
    const double fy = ry.max > ry.min ? (y - ry.min) / (ry.max - ry.min) : 0;
    return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
}

double Chart::State::BottomValueAt(double sceneX) const
{
    const QRectF plot = Plot();
    const ChartRange r = Range(ChartAxis::Bottom);
    if (plot.width() <= 0)
        return r.min;
    return r.min + (sceneX - plot.left()) / plot.width() * (r.max - r.min);
}

QRectF Chart::State::ArrowRect(ChartAxis axis, bool farEnd) const
{
    const QRectF plot = Plot();
    const double a = kArrowSize;
    switch (axis) {
    case ChartAxis::Left:
        return {plot.left() + 2, farEnd ? plot.top() + 2 : plot.bottom() - a - 2, a, a};
    case ChartAxis::Right:
        return {plot.right() - a - 2, farEnd ? plot.top() + 2 : plot.bottom() - a - 2, a, a};
    default:
        return {farEnd ? plot.right() - a - 2 : plot.left() + 2, plot.bottom() - a - 2, a, a};
    }
}

std::string Chart::State::TipAtScene(QPointF scene) const
{
    double best = kTipReach;
    const ChartPoint* found = nullptr;
    for (const Series& s : series) {
        if (!s.shown)
            continue;
        for (const ChartPoint& p : s.points) {
            if (p.isNull)
                continue;
            const QPointF at = ToScene(p.x, p.y, s.axis);
            const double d = std::hypot(at.x() - scene.x(), at.y() - scene.y());
            if (d <= best) {
                best = d;
                found = &p;
            }
        }
    }
    if (found == nullptr)
        return {};
    return found->label.empty() ? FormatValue(found->y) : found->label + ": " + FormatValue(found->y);
}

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
        box->setChecked(series[i].shown);
        std::weak_ptr<State> weak = self;
        QObject::connect(box, &QCheckBox::toggled, box, [weak, i](bool on) {
            auto s = weak.lock();
            if (!s || i >= s->series.size() || s->series[i].shown == on)
                return;
            s->series[i].shown = on;
            s->Schedule();
            s->Changed();
        });
        legendLayout->addWidget(box, static_cast<int>(i) / kLegendColumns, static_cast<int>(i) % kLegendColumns);
        boxes.push_back(box);
    }
    legend->setVisible(!series.empty());
}

void Chart::State::Flush()
{
    pending = false;
    if (chart == nullptr)
        return;
    if (legendDirty)
        RebuildLegend();
    chart->removeAllSeries();
    QStringList lines;
    for (const std::string& h : header)
        lines << ToQString(h).toHtmlEscaped();
    chart->setTitle(lines.join("<br>"));
    bool anyRight = !titles[1].empty();
    for (const Series& s : series) {
        if (!s.shown)
            continue;
        anyRight = anyRight || s.axis == ChartAxis::Right;
        const QColor color = ToQColor(s.color);
        std::vector<QXYSeries*> parts;
        if (s.kind == ChartSeriesKind::Point) {
            auto* scatter = new QScatterSeries;
            scatter->setMarkerSize(7);
            scatter->setColor(color);
            scatter->setBorderColor(color);
            QList<QPointF> pts;
            for (const ChartPoint& p : s.points)
                if (!p.isNull)
                    pts << QPointF(p.x, p.y);
            scatter->replace(pts);
            parts.push_back(scatter);
        } else if (s.kind == ChartSeriesKind::Volume) {
            auto* sticks = new QLineSeries;
            QList<QPointF> pts;
            for (const ChartPoint& p : s.points) {
                if (p.isNull)
                    continue;
                pts << QPointF(p.x, 0) << QPointF(p.x, p.y) << QPointF(p.x, 0);
            }
            sticks->replace(pts);
            sticks->setPen(QPen(color, 2));
            parts.push_back(sticks);
        } else {
            // A null point breaks the line: each run of values is a line of its own.
            QList<QPointF> run;
            auto endRun = [&] {
                if (run.isEmpty())
                    return;
                auto* line = new QLineSeries;
                line->setPen(QPen(color, 2));
                line->setPointsVisible(run.size() == 1);
                line->replace(run);
                parts.push_back(line);
                run.clear();
            };
            for (const ChartPoint& p : s.points) {
                if (p.isNull)
                    endRun();
                else
                    run << QPointF(p.x, p.y);
            }
            endRun();
        }
        for (QXYSeries* part : parts) {
            part->setName(ToQString(s.title));
            chart->addSeries(part);
            part->attachAxis(axes[2]);
            part->attachAxis(axes[AxisSlot(s.axis)]);
        }
    }
    for (ChartAxis a : {ChartAxis::Left, ChartAxis::Right, ChartAxis::Bottom}) {
        QValueAxis* axis = axes[AxisSlot(a)];
        const ChartRange r = Range(a);
        axis->setRange(r.min, r.max);
        const double ticks = (r.max - r.min) / NiceStep(r.max - r.min);
        int count = automatic[AxisSlot(a)] && ticks >= 1 && ticks <= 20 ? static_cast<int>(std::lround(ticks)) + 1 : 6;
        if (a == ChartAxis::Bottom) {
            // A narrow chart gives each label less room than its text:
            // fewer labels, each whole, rather than a row of "...".
            const double length = chart->plotArea().width() > 0 ? chart->plotArea().width()
                                  : view != nullptr                 ? view->width() - 60.0
                                                                    : 0.0;
            const int fitting = BottomTicksThatFit(count, length, *axis, r.min, r.max);
            axis->setLabelsVisible(fitting >= 2);
            count = std::max(fitting, 2);
        }
        axis->setTickCount(count);
        axis->setTitleText(ToQString(titles[AxisSlot(a)]));
    }
    axes[1]->setVisible(anyRight);
    if (view != nullptr)
        view->viewport()->update();
}

// ---------------------------------------------------------------- Chart

Chart::Chart() : s_(std::make_shared<State>()) { s_->self = s_; }

Chart::~Chart() = default;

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
        if (error != nullptr)
            *error = "the template holds " + std::to_string(r.chart->series.size()) + " series, "
                     + std::to_string(std::max(minSeries, 1)) + " are needed";
        return false;
    }
    ApplyTemplate(*r.chart);
    return true;
}

void Chart::ApplyTemplate(const ChartTemplate& t)
{
    Reset();
    s_->header = t.header;
    s_->titles[AxisSlot(ChartAxis::Bottom)] = Cut(t.bottomTitle);
    s_->titles[AxisSlot(ChartAxis::Left)] = Cut(t.leftTitle);
    s_->titles[AxisSlot(ChartAxis::Right)] = Cut(t.rightTitle);
    for (const ChartSeriesSpec& spec : t.series) {
        const int s = AddSeries(spec.kind, spec.title, spec.color, spec.axis);
        if (s >= 0)
            s_->series[static_cast<std::size_t>(s)].shown = spec.shown;
    }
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
    for (const State::Series& s : s_->series)
        t.series.push_back({s.kind, s.title, s.color, s.axis, s.shown});
    t.tools = s_->tools;
    t.view3d = s_->view3d;
    return t;
}

int Chart::SeriesCount() const { return static_cast<int>(s_->series.size()); }

int Chart::AddSeries(ChartSeriesKind kind, std::string_view title, Color color, ChartAxis axis)
{
    if (SeriesCount() >= kChartMaxSeries)
        return -1;
    State::Series s;
    s.kind = kind;
    s.title = Cut(title);
    s.color = color & 0xFFFFFF;
    s.axis = axis == ChartAxis::Right ? ChartAxis::Right : ChartAxis::Left;
    s_->series.push_back(std::move(s));
    s_->Schedule(true);
    return SeriesCount() - 1;
}

int Chart::AddSeriesCopy(int prototype)
{
    if (!s_->Valid(prototype))
        return -1;
    const State::Series& p = s_->series[static_cast<std::size_t>(prototype)];
    const std::string title = p.title;
    const int s = AddSeries(p.kind, title, p.color, p.axis);
    if (s >= 0)
        s_->series[static_cast<std::size_t>(s)].shown = s_->series[static_cast<std::size_t>(prototype)].shown;
    return s;
}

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
    s_->Schedule(true);
}

void Chart::ClearPoints(int series)
{
    if (!s_->Valid(series))
        return;
    s_->series[static_cast<std::size_t>(series)].points.clear();
    s_->Schedule();
}

int Chart::AddPoint(int series, double y, std::string_view label, Color color)
{
    if (!s_->Valid(series))
        return -1;
    return AddPointXY(series, static_cast<double>(s_->series[static_cast<std::size_t>(series)].points.size()), y,
                      label, color);
}

int Chart::AddPointXY(int series, double x, double y, std::string_view label, Color color)
{
    if (!s_->Valid(series))
        return -1;
    auto& points = s_->series[static_cast<std::size_t>(series)].points;
    points.push_back({x, y, std::string(label), color & 0xFFFFFF, false});
    s_->Schedule();
    return static_cast<int>(points.size()) - 1;
}

int Chart::AddNullPoint(int series, std::string_view label)
{
    if (!s_->Valid(series))
        return -1;
    auto& points = s_->series[static_cast<std::size_t>(series)].points;
    points.push_back({static_cast<double>(points.size()), 0, std::string(label), 0, true});
    s_->Schedule();
    return static_cast<int>(points.size()) - 1;
}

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
    if (!automatic && s_->automatic[slot])
        s_->manual[slot] = s_->Range(axis);
    s_->automatic[slot] = automatic;
    s_->Schedule();
}

bool Chart::IsAxisAutomatic(ChartAxis axis) const { return s_->automatic[AxisSlot(axis)]; }

ChartRange Chart::AxisRange(ChartAxis axis) const { return s_->Range(axis); }

void Chart::ZoomBottom(double from, double to)
{
    if (to < from)
        std::swap(from, to);
    if (!(to > from))
        return;
    const int slot = AxisSlot(ChartAxis::Bottom);
    s_->manual[slot] = {from, to};
    s_->automatic[slot] = false;
    s_->Schedule();
    if (s_->zoomHandler)
        s_->zoomHandler(ZoomEvent::Zoomed);
    s_->Changed();
}

void Chart::UndoZoom()
{
    s_->automatic[AxisSlot(ChartAxis::Bottom)] = true;
    s_->Schedule();
    if (s_->zoomHandler)
        s_->zoomHandler(ZoomEvent::Unzoomed);
    s_->Changed();
}

bool Chart::IsZoomed() const { return !s_->automatic[AxisSlot(ChartAxis::Bottom)]; }

void Chart::ScrollAxis(ChartAxis axis, double delta)
{
    const int slot = AxisSlot(axis);
    const ChartRange r = s_->Range(axis);
    s_->manual[slot] = {r.min + delta, r.max + delta};
    s_->automatic[slot] = false;
    s_->Schedule();
    s_->Changed();
}

void Chart::SetZoomHandler(std::function<void(ZoomEvent)> handler) { s_->zoomHandler = std::move(handler); }

int Chart::ToolCount() const { return static_cast<int>(s_->tools.size()); }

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

std::string Chart::TipAt(Point client) const
{
    if (s_->view == nullptr || s_->container.isNull())
        return {};
    const QPoint inView = s_->view->viewport()->mapFrom(s_->container.data(), QPoint(client.x, client.y));
    return s_->TipAtScene(s_->view->mapToScene(inView));
}

Point Chart::PointOf(double x, double y, ChartAxis axis) const
{
    if (s_->view == nullptr || s_->container.isNull())
        return {};
    const QPointF scene = s_->ToScene(x, y, axis);
    const QPoint inView = s_->view->mapFromScene(scene);
    const QPoint p = s_->view->viewport()->mapTo(s_->container.data(), inView);
    return {p.x(), p.y()};
}

void Chart::Flush()
{
    s_->Flush();
    if (!s_->container.isNull()) {
        // The plot area follows the layout of the titles and axes.
        s_->container->layout()->activate();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

void Chart::SetChangeHandler(std::function<void()> handler) { s_->changeHandler = std::move(handler); }

void Chart::PrintPreview(const std::string& title)
{
    Flush();
    ChartPrintRequest request;
    request.title = title;
    if (!s_->container.isNull())
        request.page = FromQImage(s_->container->grab().toImage());
    if (PrintHandler()) {
        PrintHandler()(request);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, s_->container.data());
    preview.setWindowTitle(ToQString(title));
    const QImage page = ImageOf(request.page);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [page](QPrinter* p) {
        QPainter painter(p);
        const QRect area = painter.viewport();
        const QSize size = page.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(area.topLeft(), size), page);
    });
    preview.exec();
}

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
    if (ToQString(path).endsWith(".pdf", Qt::CaseInsensitive)) {
        QPdfWriter pdf(&buffer);
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setTitle(ToQString(s_->header.empty() ? std::string("Chart") : s_->header.front()));
        QPainter painter;
        if (!painter.begin(&pdf))
            return false;
        const QRect area = painter.viewport();
        const QSize size = image.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(area.topLeft(), size), image);
        if (!painter.end())
            return false;
    } else if (!image.save(&buffer, "PNG")) {
        return false;
    }
    bytes.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return true;
}

bool Chart::RunEditor()
{
    std::vector<ChartSeriesLook> looks;
    for (const State::Series& s : s_->series)
        looks.push_back({s.title, s.color, s.shown});
    bool accepted = false;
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
            if (chosen.isValid())
                table->item(r, 1)->setBackground(chosen);
        });
        layout->addWidget(table);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        accepted = dialog.exec() == QDialog::Accepted;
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
    for (std::size_t i = 0; i < looks.size() && i < s_->series.size(); ++i) {
        s_->series[i].title = Cut(looks[i].title);
        s_->series[i].color = looks[i].color & 0xFFFFFF;
        s_->series[i].shown = looks[i].shown;
    }
    s_->Schedule(true);
    s_->Changed();
    return true;
}

void SetChartPrintHandler(ChartPrintHandler handler) { PrintHandler() = std::move(handler); }

void SetChartEditorHandler(ChartEditorHandler handler) { EditorHandler() = std::move(handler); }

// ---------------------------------------------------------------- grid

namespace {

class ChartTableModel : public QAbstractTableModel {
public:
    explicit ChartTableModel(QObject* parent) : QAbstractTableModel(parent) {}
    Chart* chart = nullptr;
    bool editable = false;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || chart == nullptr)
            return 0;
        int rows = 0;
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
        auto& p = chart->state().series[static_cast<std::size_t>(s)].points[static_cast<std::size_t>(index.row())];
        p.y = v;
        p.isNull = false;
        chart->state().Schedule();
        emit dataChanged(index, index);
        return true;
    }
    void Reset()
    {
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
            for (int s = 0; s < chart->SeriesCount(); ++s)
                if (row < chart->PointCount(s))
                    return chart->GetPoint(s, row).label;
            return {};
        }
        const int s = column - 1;
        if (row >= chart->PointCount(s))
            return {};
        const ChartPoint p = chart->GetPoint(s, row);
        return p.isNull ? std::string() : FormatValue(p.y);
    }
};

} // namespace

struct ChartGrid::State {
    QPointer<QTableView> view;
    ChartTableModel* model = nullptr;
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

int ChartGrid::RowCount() const { return s_->model != nullptr ? s_->model->rowCount() : 0; }

int ChartGrid::ColumnCount() const { return s_->model != nullptr ? s_->model->columnCount() : 0; }

std::string ChartGrid::ColumnTitle(int column) const
{
    return s_->model != nullptr && column >= 0 && column < ColumnCount() ? s_->model->Title(column) : std::string();
}

std::string ChartGrid::CellText(int row, int column) const
{
    if (s_->model == nullptr || row < 0 || column < 0 || row >= RowCount() || column >= ColumnCount())
        return {};
    return s_->model->Cell(row, column);
}

// ---------------------------------------------------------------- widgets

namespace detail {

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
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    for (ChartAxis a : {ChartAxis::Left, ChartAxis::Right, ChartAxis::Bottom}) {
        auto* axis = new QValueAxis(chart);
        axis->setLabelFormat("%g");
        axis->setTickCount(6);
        chart->addAxis(axis, a == ChartAxis::Left    ? Qt::AlignLeft
                             : a == ChartAxis::Right ? Qt::AlignRight
                                                     : Qt::AlignBottom);
        s.axes[AxisSlot(a)] = axis;
    }
    auto* view = new ChartView(chart, s, container);
    Chart* self = &control;
    std::weak_ptr<int> alive = control.impl().token;
    view->ScrollAxis = [self, alive](ChartAxis a, double d) {
        if (!alive.expired())
            self->ScrollAxis(a, d);
    };
    view->Zoom = [self, alive](double from, double to) {
        if (!alive.expired())
            self->ZoomBottom(from, to);
    };
    view->UndoZoom = [self, alive] {
        if (!alive.expired())
            self->UndoZoom();
    };
    layout->addWidget(view, 1);
    s.container = container;
    s.legend = legend;
    s.view = view;
    s.chart = chart;
    s.legendDirty = true;
    s.Schedule(true);
    return container;
}

QWidget* MakeChartGridWidget(ChartGrid& control, QWidget* parent)
{
    ChartGrid::State& s = control.state();
    auto* view = new QTableView(parent);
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

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

} // namespace

void ClickLegend(Chart& chart, int series)
{
    chart.Flush();
    auto& s = chart.state();
    if (series >= 0 && series < static_cast<int>(s.boxes.size()))
        s.boxes[static_cast<std::size_t>(series)]->click();
}

bool LegendChecked(const Chart& chart, int series)
{
    const_cast<Chart&>(chart).Flush();
    auto& s = chart.state();
    return series >= 0 && series < static_cast<int>(s.boxes.size())
           && s.boxes[static_cast<std::size_t>(series)]->isChecked();
}

void DragChart(Chart& chart, Point from, Point to, int button)
{
    chart.Flush();
    auto& s = chart.state();
    if (s.view == nullptr || s.container.isNull())
        return;
    QWidget* vp = s.view->viewport();
    const Qt::MouseButton b = button == 2 ? Qt::RightButton : Qt::LeftButton;
    const QPoint a = vp->mapFrom(s.container.data(), QPoint(from.x, from.y));
    const QPoint z = vp->mapFrom(s.container.data(), QPoint(to.x, to.y));
    SendMouse(vp, QEvent::MouseButtonPress, a, b, b);
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i)
        SendMouse(vp, QEvent::MouseMove, a + (z - a) * i / kSteps, Qt::NoButton, b);
    SendMouse(vp, QEvent::MouseButtonRelease, z, b, Qt::NoButton);
}

bool ClickAxisArrow(Chart& chart, ChartAxis axis, bool farEnd)
{
    chart.Flush();
    auto& s = chart.state();
    if (s.view == nullptr)
        return false;
    const QPoint at = s.view->mapFromScene(s.ArrowRect(axis, farEnd).center());
    QWidget* vp = s.view->viewport();
    SendMouse(vp, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    return true;
}

std::vector<std::string> ShownBottomLabels(Chart& chart)
{
    chart.Flush();
    auto& s = chart.state();
    std::vector<std::string> labels;
    if (s.chart == nullptr || s.chart->scene() == nullptr)
        return labels;
    const QRectF plot = s.chart->plotArea();
    const QString title = s.axes[AxisSlot(ChartAxis::Bottom)]->titleText();
    for (QGraphicsItem* item : s.chart->scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text == nullptr || !text->isVisible() || text->toPlainText().isEmpty() || text->toPlainText() == title)
            continue;
        const QRectF at = text->sceneBoundingRect();
        if (at.top() >= plot.bottom() && at.left() < plot.right() + 20 && at.right() > plot.left() - 20)
            labels.push_back(text->toPlainText().toStdString());
    }
    return labels;
}

} // namespace test

} // namespace ovram::ui
