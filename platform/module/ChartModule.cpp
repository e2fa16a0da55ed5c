// The chart module: the plot of the chart control and the print preview, the
// only code that uses the toolkit's charting and printing libraries. It is a
// shared object of its own, opened by the chart control on first use
// (platform/Chart.cpp), so that the program does not load those libraries
// and their graphics libraries at every start.

#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "platform/detail/ChartPlot.h"

namespace ovram::ui::detail {

namespace {

// A drag shorter than this is a click.
constexpr int kDragThreshold = 4;

// Room left between two neighbouring labels of the bottom axis, in pixels.
constexpr double kLabelGap = 6;

QColor ToColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
// The length is passed along, so the view need not end in a zero byte.
QString ToText(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// How many ticks of `wanted` the bottom axis can label side by side over
// `length` pixels without a label being cut short: fewer where they would
// not fit (a narrow chart), none where not even its two ends fit.
int BottomTicksThatFit(int wanted, double length, const QValueAxis& axis, double min, double max)
{
    // Without a length there is nothing to measure against, and fewer than two ticks have no
    // spacing to divide by, so the wanted count goes back unchanged.
    if (length <= 0 || wanted < 2)
        return wanted;
    const QFontMetricsF metrics(axis.labelsFont());
    // The labels are measured again for each count because their values change with it: over 0 to
    // 10, six ticks give 0, 2, 4 and so on, while five give 2.5 and 7.5, which are wider.
    for (int n = wanted; n >= 2; --n) {
        double widest = 0;
        for (int i = 0; i < n; ++i) {
            const double v = min + (max - min) * i / (n - 1);
            // The format has to stay the one the constructor gives the axes, or the widths
            // measured here are not those of the labels drawn.
            widest = std::max(widest, metrics.horizontalAdvance(QString::asprintf("%g", v)));
        }
        // n ticks have n - 1 spaces between them. With 250 pixels and a widest label of 50, six
        // ticks leave 50 each, less than the 56 needed; five leave 62.5, so 5 is returned.
        if (widest + kLabelGap <= length / (n - 1))
            return n;
    }
    return 0;
}

// The plot with the tools, the rubber band and the mouse of the person.
class ChartView final : public QChartView, public ChartPlot {
public:
    // The data and the host are kept as references, so both must outlive the view. The new chart
    // passes to QChartView, which deletes it.
    ChartView(const ChartData& data, ChartPlotHost& host, QWidget* parent)
        : QChartView(new QChart, parent), d_(data), host_(host)
    {
        QChart* c = chart();
        c->legend()->hide();
        c->setMargins(QMargins(4, 4, 4, 4));
        c->setBackgroundRoundness(0);
        for (ChartAxis a : {ChartAxis::Left, ChartAxis::Right, ChartAxis::Bottom}) {
            auto* axis = new QValueAxis(c);
            axis->setLabelFormat("%g");
            axis->setTickCount(6);
            c->addAxis(axis, a == ChartAxis::Left    ? Qt::AlignLeft
                             : a == ChartAxis::Right ? Qt::AlignRight
                                                     : Qt::AlignBottom);
            axes_[ChartAxisSlot(a)] = axis;
        }
        setRenderHint(QPainter::Antialiasing);
        // Moves must arrive with no button held too, as Move shows the tips then.
        setMouseTracking(true);
        viewport()->setMouseTracking(true);
        setCursor(Qt::CrossCursor);
        // Qt's own rubber band stays off: drawForeground draws the band, and the mouse handlers
        // here do not pass events on to the base class.
        setRubberBand(QChartView::NoRubberBand);
    }

    QGraphicsView* View() override { return this; }
    QRectF PlotArea() const override { return chart()->plotArea(); }
    void Draw() override;
    std::vector<std::string> BottomLabels() const override;

protected:
    void mousePressEvent(QMouseEvent* e) override { Press(e->position(), e->button()); }
    void mouseMoveEvent(QMouseEvent* e) override { Move(e->position()); }
    void mouseReleaseEvent(QMouseEvent* e) override { Release(e->position()); }
    void resizeEvent(QResizeEvent* e) override
    {
        // The base class goes first, since it fits the chart to the new size; a host that asks for
        // the plot area in PlotResized would otherwise meet the old one.
        QChartView::resizeEvent(e);
        host_.PlotResized();
    }
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void Press(const QPointF& pos, Qt::MouseButton button);
    void Move(const QPointF& pos);
    void Release(const QPointF& pos);
    static QPolygonF Arrow(const QRectF& r, ChartAxis axis, bool farEnd);

    const ChartData& d_;
    ChartPlotHost& host_;
    QValueAxis* axes_[kChartAxisCount] = {nullptr, nullptr, nullptr};
    // NoButton means no drag is under way, which is also the case while an axis arrow is held
    // down.
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPointF dragFrom_;
    // Scene coordinates, like dragFrom_. For a left drag this is the band's moving end, for a
    // right drag the position up to which the scrolling has been done.
    QPointF dragTo_;
};

// A left press on an active axis arrow scrolls at once; any other press starts a drag, whose
// meaning Move and Release take from the button.
void ChartView::Press(const QPointF& pos, Qt::MouseButton button)
{
    const QPointF scene = mapToScene(pos.toPoint());
    if (button == Qt::LeftButton) {
        for (const ChartTool& t : d_.tools) {
            if (t.kind != ChartToolKind::AxisArrow || !t.active)
                continue;
            for (bool farEnd : {false, true}) {
                if (ChartArrowRect(PlotArea(), t.axis, farEnd).contains(scene)) {
                    const ChartRange r = d_.Range(t.axis);
                    // One press moves by a tenth of the visible range: with 20 to 70 showing, by
                    // 5, negative for the near arrow.
                    const double step = (r.max - r.min) / 10.0;
                    host_.ScrollAxis(t.axis, farEnd ? step : -step);
                    // Leaving before dragButton_ is set keeps the press from also starting a zoom
                    // drag.
                    return;
                }
            }
        }
    }
    dragButton_ = button;
    dragFrom_ = scene;
    dragTo_ = scene;
}

void ChartView::Move(const QPointF& pos)
{
    const QPointF scene = mapToScene(pos.toPoint());
    if (dragButton_ == Qt::RightButton) {
        const QRectF plot = PlotArea();
        if (plot.width() > 0) {
            const ChartRange r = d_.Range(ChartAxis::Bottom);
            // The distance since the last move becomes a share of the visible range. On a plot 400
            // pixels wide showing 0 to 100, 20 pixels to the right make 5, and the host is handed
            // -5, so that the curve follows the mouse.
            const double dv = (scene.x() - dragTo_.x()) / plot.width() * (r.max - r.min);
            host_.ScrollAxis(ChartAxis::Bottom, -dv);
        }
        // Each move counts from the one before, so the position must advance here or the same
        // distance would be scrolled again.
        dragTo_ = scene;
        return;
    }
    if (dragButton_ == Qt::LeftButton) {
        dragTo_ = scene;
        viewport()->update();
        return;
    }
    // Reached when neither the left nor the right button is dragging. An empty tip hides the one
    // shown before.
    const std::string tip = d_.TipAtScene(PlotArea(), scene);
    if (tip.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(mapToGlobal(pos.toPoint()), ToText(tip), this);
}

// Ends a drag. To the right it zooms the bottom axis to the span dragged over, to the left it
// undoes a zoom; the vertical distance does not count.
void ChartView::Release(const QPointF& pos)
{
    const QPointF scene = mapToScene(pos.toPoint());
    const Qt::MouseButton button = dragButton_;
    // Cleared before the host is called, so a repaint that follows no longer finds a drag and
    // leaves the band out.
    dragButton_ = Qt::NoButton;
    viewport()->update();
    if (button != Qt::LeftButton)
        return;
    const double dx = scene.x() - dragFrom_.x();
    if (std::abs(dx) < kDragThreshold)
        return;
    const QRectF plot = PlotArea();
    if (dx > 0)
        host_.ZoomBottom(d_.BottomValueAt(plot, dragFrom_.x()), d_.BottomValueAt(plot, scene.x()));
    else
        host_.UndoZoom();
}

// Draws over the finished chart in scene coordinates: the active tools first, then the band of a
// left drag on top of them.
void ChartView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    const QRectF plot = PlotArea();
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    painter->save();
    for (const ChartTool& t : d_.tools) {
        if (!t.active)
            continue;
        if (t.kind == ChartToolKind::ValueLine) {
            painter->setPen(QPen(QColor(160, 0, 0), 1, Qt::DashLine));
            if (t.axis == ChartAxis::Bottom) {
                // Just the x of the result is used, so the zero and the left axis are mere
                // fillers; the other branch does the same with y.
                const double x = d_.ToScene(plot, t.value, 0, ChartAxis::Left).x();
                // A value scrolled or zoomed out of sight gets no line, which would otherwise run
                // through the margins.
                if (x >= plot.left() && x <= plot.right())
                    painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            } else {
                const double y = d_.ToScene(plot, 0, t.value, t.axis).y();
                if (y >= plot.top() && y <= plot.bottom())
                    painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            }
        } else {
            painter->setPen(QPen(QColor(64, 64, 64), 1));
            painter->setBrush(QColor(96, 96, 96));
            // These are the rectangles Press tests, so an arrow is hit where it is drawn.
            for (bool farEnd : {false, true})
                painter->drawPolygon(Arrow(ChartArrowRect(plot, t.axis, farEnd), t.axis, farEnd));
        }
    }
    // The threshold is the one Release applies, so the band shows just when letting go would do
    // something. It appears for a drag to the left as well, hence the min and max below.
    if (dragButton_ == Qt::LeftButton && std::abs(dragTo_.x() - dragFrom_.x()) >= kDragThreshold) {
        painter->setPen(QPen(QColor(0, 0, 160), 1, Qt::DotLine));
        painter->setBrush(QColor(0, 0, 255, 30));
        painter->drawRect(QRectF(QPointF(std::min(dragFrom_.x(), dragTo_.x()), plot.top()),
                                 QPointF(std::max(dragFrom_.x(), dragTo_.x()), plot.bottom())));
    }
    painter->restore();
}

// Three corners, with the tip in the middle of one side: the far end points right or up, the near
// end left or down.
QPolygonF ChartView::Arrow(const QRectF& r, ChartAxis axis, bool farEnd)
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

// Rebuilds the series from the data and sets the axes anew. The axes themselves stay from the
// constructor; the old series are deleted by removeAllSeries, so no pointer to one may be kept
// between calls.
void ChartView::Draw()
{
    QChart* c = chart();
    c->removeAllSeries();
    QStringList lines;
    // The title is shown as rich text, so each line is escaped before the break tags are put in; a
    // "<" in a header would otherwise be read as markup.
    for (const std::string& h : d_.header)
        lines << ToText(h).toHtmlEscaped();
    c->setTitle(lines.join("<br>"));
    bool anyRight = !d_.titles[ChartAxisSlot(ChartAxis::Right)].empty();
    for (const ChartData::Series& s : d_.series) {
        if (!s.shown)
            continue;
        // The right axis shows when it has a title or when a shown series is plotted against it.
        anyRight = anyRight || s.axis == ChartAxis::Right;
        const QColor color = ToColor(s.color);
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
                // Up from zero and back again: a point (3, 50) becomes (3,0), (3,50), (3,0), so
                // the single line runs on to the next stick along zero.
                pts << QPointF(p.x, 0) << QPointF(p.x, p.y) << QPointF(p.x, 0);
            }
            sticks->replace(pts);
            sticks->setPen(QPen(color, 2));
            parts.push_back(sticks);
        } else {
            // A null point breaks the line: each run of values is a line of its own.
            QList<QPointF> run;
            auto endRun = [&] {
                // Nulls in a row, or at the start or end, leave nothing to close and must not add
                // an empty series.
                if (run.isEmpty())
                    return;
                auto* line = new QLineSeries;
                line->setPen(QPen(color, 2));
                // A line of one point draws nothing, so a lone value between two nulls is shown as
                // a dot.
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
            // The last run has no null after it to close it.
            endRun();
        }
        for (QXYSeries* part : parts) {
            part->setName(ToText(s.title));
            // The series must be in the chart before an axis can be attached to it; from here on
            // the chart owns it.
            c->addSeries(part);
            part->attachAxis(axes_[ChartAxisSlot(ChartAxis::Bottom)]);
            part->attachAxis(axes_[ChartAxisSlot(s.axis)]);
        }
    }
    for (ChartAxis a : {ChartAxis::Left, ChartAxis::Right, ChartAxis::Bottom}) {
        QValueAxis* axis = axes_[ChartAxisSlot(a)];
        const ChartRange r = d_.Range(a);
        axis->setRange(r.min, r.max);
        const double ticks = (r.max - r.min) / NiceChartStep(r.max - r.min);
        // An automatic range spanning 50 with a step of 10 has 5 steps and so 6 ticks. The
        // rounding absorbs the division's error. A fixed range, or a ratio outside 1 to 20, gets 6
        // ticks.
        int count = d_.automatic[ChartAxisSlot(a)] && ticks >= 1 && ticks <= 20 ? static_cast<int>(std::lround(ticks)) + 1
                                                                                : 6;
        if (a == ChartAxis::Bottom) {
            // A narrow chart gives each label less room than its text:
            // fewer labels, each whole, rather than a row of "...".
            const double length = c->plotArea().width() > 0 ? c->plotArea().width() : width() - 60.0;
            const int fitting = BottomTicksThatFit(count, length, *axis, r.min, r.max);
            axis->setLabelsVisible(fitting >= 2);
            // A value axis needs at least two ticks, so when no labels fit they are hidden and the
            // two end ticks remain.
            count = std::max(fitting, 2);
        }
        axis->setTickCount(count);
        axis->setTitleText(ToText(d_.titles[ChartAxisSlot(a)]));
    }
    axes_[ChartAxisSlot(ChartAxis::Right)]->setVisible(anyRight);
    viewport()->update();
}

// Reads the labels back from the text items in the chart's scene, picked by position, so it tells
// what is displayed rather than what was asked for. They come in the scene's item order, which
// need not be left to right.
std::vector<std::string> ChartView::BottomLabels() const
{
    std::vector<std::string> labels;
    const QChart* c = chart();
    if (c->scene() == nullptr)
        return labels;
    const QRectF plot = c->plotArea();
    const QString title = axes_[ChartAxisSlot(ChartAxis::Bottom)]->titleText();
    for (QGraphicsItem* item : c->scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text == nullptr || !text->isVisible() || text->toPlainText().isEmpty() || text->toPlainText() == title)
            continue;
        const QRectF at = text->sceneBoundingRect();
        // Below the plot, with 20 pixels of slack at the sides because the end labels are centred
        // under the plot's corners and stick out.
        if (at.top() >= plot.bottom() && at.left() < plot.right() + 20 && at.right() > plot.left() - 20)
            labels.push_back(text->toPlainText().toStdString());
    }
    return labels;
}

// The parent widget owns the plot; with a null parent the caller does.
ChartPlot* MakePlot(const ChartData& data, ChartPlotHost& host, QWidget* parent)
{
    return new ChartView(data, host, parent);
}

void PrintPreview(QWidget* parent, const QString& title, const QImage& page)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    // The preview may ask for the page repeatedly, so the handler keeps its own copy of the image,
    // which shares the pixels, and draws it afresh each time.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [page](QPrinter* p) {
        QPainter painter(p);
        const QRect area = painter.viewport();
        // The largest size that keeps the proportions: a 1000 by 500 image in an area of 800 by
        // 600 becomes 800 by 400, placed at the top left.
        const QSize size = page.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(area.topLeft(), size), page);
    });
    // Blocks until the dialog is closed, which keeps the printer on this stack frame alive for as
    // long as the preview uses it.
    preview.exec();
}

constexpr ChartModuleApi kApi{kChartModuleVersion, &MakePlot, &PrintPreview};

} // namespace

} // namespace ovram::ui::detail

// C linkage gives the symbol a plain name to look up, and default visibility exports it even from
// a build that hides its symbols. The table returned is a constant of the module, valid while the
// module stays loaded.
extern "C" __attribute__((visibility("default"))) const ovram::ui::detail::ChartModuleApi* ovram_chart_module()
{
    return &ovram::ui::detail::kApi;
}
