#include "platform/Splitter.h"

#include <QFrame>
#include <QSplitter>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/FrameWindow.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

struct Splitter::Impl {
    Splitter* owner = nullptr;
    QPointer<QSplitter> splitter;
    QPointer<QWidget> host;   // what the splitter fills (view area or a pane)
    std::vector<QPointer<QWidget>> panes;
    std::vector<Window*> windows;
    std::vector<int> ideal;
    std::vector<int> minimum;
};

namespace {

// Lays the panes out again from their ideal sizes whenever the splitter's
// size changes, as the classic splitter does.
class RelayoutOnResize : public QObject {
public:
    RelayoutOnResize(Splitter& owner, QObject* parent) : QObject(parent), owner_(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            owner_.RecalcLayout();
        return QObject::eventFilter(watched, event);
    }

private:
    Splitter& owner_;
};

// A pane: one window filling it.
QWidget* MakePane(QWidget* parent)
{
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return pane;
}

// Makes a widget fill its host (the host gets a layout of its own when it has none).
void Fill(QWidget* host, QWidget* child)
{
    if (host->layout() == nullptr) {
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    host->layout()->addWidget(child);
}

} // namespace

Splitter::Splitter() : d_(std::make_unique<Impl>()) {}

Splitter::~Splitter() { Destroy(); }

bool Splitter::Create(FrameWindow& frame, int rows, int columns)
{
    QWidget* area = frame.impl().childArea;
    return area != nullptr && Build(area, rows, columns, false);
}

bool Splitter::CreateInPane(Splitter& parent, int row, int column, int rows, int columns, bool border)
{
    if (!parent.Exists() || row < 0 || column < 0 || row >= parent.rows_ || column >= parent.columns_)
        return false;
    const std::size_t at = static_cast<std::size_t>(row * parent.columns_ + column);
    if (parent.d_->windows[at] != nullptr)
        return false;
    return Build(parent.d_->panes[at].data(), rows, columns, border);
}

bool Splitter::Build(void* parentWidget, int rows, int columns, bool border)
{
    auto* host = static_cast<QWidget*>(parentWidget);
    if (Exists() || host == nullptr || rows < 1 || columns < 1 || (rows > 1 && columns > 1))
        return false;
    rows_ = rows;
    columns_ = columns;
    const int count = rows * columns;
    d_->host = host;
    QWidget* inner = host;
    if (border) {
        auto* frame = new QFrame(host);
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        Fill(host, frame);
        inner = frame;
    }
    d_->splitter = new QSplitter(rows > 1 ? Qt::Vertical : Qt::Horizontal, inner);
    d_->splitter->setChildrenCollapsible(true);
    d_->splitter->setHandleWidth(6);
    Fill(inner, d_->splitter);
    d_->panes.clear();
    for (int i = 0; i < count; ++i) {
        QWidget* pane = MakePane(d_->splitter);
        d_->splitter->addWidget(pane);
        d_->panes.emplace_back(pane);
    }
    d_->splitter->installEventFilter(new RelayoutOnResize(*this, d_->splitter));
    d_->windows.assign(static_cast<std::size_t>(count), nullptr);
    d_->ideal.assign(static_cast<std::size_t>(count), 0);
    d_->minimum.assign(static_cast<std::size_t>(count), 0);
    // A bar the person drags sets the sizes the next layout starts from.
    Impl* d = d_.get();
    QObject::connect(d_->splitter, &QSplitter::splitterMoved, d_->splitter, [d] {
        const QList<int> sizes = d->splitter->sizes();
        for (int i = 0; i < sizes.size() && i < static_cast<int>(d->ideal.size()); ++i)
            d->ideal[static_cast<std::size_t>(i)] = sizes[i];
    });
    return true;
}

bool Splitter::Exists() const { return d_->splitter != nullptr; }

void Splitter::Destroy()
{
    if (d_->splitter == nullptr)
        return;
    // Windows in the panes belong to their owners: hand their widgets back to
    // the host, so that deleting the splitter leaves them alone.
    for (std::size_t i = 0; i < d_->windows.size(); ++i)
        if (Window* w = d_->windows[i]; w != nullptr && w->impl().widget != nullptr) {
            w->impl().widget->hide();
            w->impl().widget->setParent(d_->host);
        }
    QWidget* top = d_->splitter;
    while (top->parentWidget() != nullptr && top->parentWidget() != d_->host)
        top = top->parentWidget();
    delete top;
    d_->windows.clear();
    d_->panes.clear();
    rows_ = columns_ = 0;
}

bool Splitter::SetPane(int row, int column, Window* window)
{
    if (!Exists() || row < 0 || column < 0 || row >= rows_ || column >= columns_)
        return false;
    const std::size_t at = static_cast<std::size_t>(row * columns_ + column);
    QWidget* pane = d_->panes[at];
    if (Window* old = d_->windows[at]; old != nullptr && old->impl().widget != nullptr) {
        pane->layout()->removeWidget(old->impl().widget);
        old->impl().widget->hide();
        old->impl().widget->setParent(d_->host);
    }
    d_->windows[at] = window;
    if (window != nullptr && window->impl().widget != nullptr) {
        QWidget* w = window->impl().widget;
        w->setParent(pane);
        w->setMinimumSize(0, 0);
        w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        pane->layout()->addWidget(w);
        w->show();
    }
    return true;
}

Window* Splitter::GetPane(int row, int column) const
{
    if (!Exists() || row < 0 || column < 0 || row >= rows_ || column >= columns_)
        return nullptr;
    return d_->windows[static_cast<std::size_t>(row * columns_ + column)];
}

bool Splitter::HoldsLine(bool column, int index) const
{
    return Exists() && (column ? rows_ == 1 : columns_ == 1) && index >= 0 && index < (column ? columns_ : rows_);
}

void Splitter::SetLine(bool column, int index, int ideal, int minimum)
{
    if (!HoldsLine(column, index))
        return;
    d_->ideal[static_cast<std::size_t>(index)] = std::max(0, ideal);
    d_->minimum[static_cast<std::size_t>(index)] = std::max(0, minimum);
}

void Splitter::GetLine(bool column, int index, int& current, int& minimum) const
{
    current = minimum = 0;
    if (!HoldsLine(column, index))
        return;
    current = d_->splitter->sizes().value(index);
    minimum = d_->minimum[static_cast<std::size_t>(index)];
}

void Splitter::SetColumnInfo(int column, int ideal, int minimum) { SetLine(true, column, ideal, minimum); }
void Splitter::GetColumnInfo(int column, int& current, int& minimum) const { GetLine(true, column, current, minimum); }
void Splitter::SetRowInfo(int row, int ideal, int minimum) { SetLine(false, row, ideal, minimum); }
void Splitter::GetRowInfo(int row, int& current, int& minimum) const { GetLine(false, row, current, minimum); }

void Splitter::RecalcLayout()
{
    if (!Exists())
        return;
    const bool vertical = d_->splitter->orientation() == Qt::Vertical;
    // Every pane but the last gets its ideal size while there is room; the
    // last takes the rest. A pane below its minimum is closed.
    int total = vertical ? d_->splitter->height() : d_->splitter->width();
    total = std::max(0, total - d_->splitter->handleWidth() * (static_cast<int>(d_->panes.size()) - 1));
    QList<int> sizes;
    int left = total;
    for (std::size_t i = 0; i < d_->panes.size(); ++i) {
        int size = i + 1 < d_->panes.size() ? std::min(d_->ideal[i], left) : left;
        if (size < d_->minimum[i])
            size = 0;
        sizes.append(size);
        left -= size;
    }
    d_->splitter->setSizes(sizes);
}

} // namespace ovram::ui
