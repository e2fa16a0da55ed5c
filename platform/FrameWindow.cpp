#include "platform/FrameWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>

#include "platform/ImageList.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

struct FrameAccess {
    static bool Close(FrameWindow& f) { return f.OnClose(); }
    static void Size(FrameWindow& f, int w, int h) { f.OnSize(w, h); }
    static void Paint(FrameWindow& f, DeviceContext& dc) { f.OnPaint(dc); }
    static void Destroy(FrameWindow& f) { f.OnDestroy(); }
};

namespace {

class ViewArea : public QWidget {
public:
    ViewArea(FrameWindow& owner, QWidget* parent) : QWidget(parent), owner_(owner), alive_(owner.impl().token) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (alive_.expired())
            return;
        QPainter painter(this);
        auto dc = detail::MakePaintContext(painter, logicalDpiX(), logicalDpiY());
        FrameAccess::Paint(owner_, *dc);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (!alive_.expired())
            FrameAccess::Size(owner_, width(), height());
    }

private:
    FrameWindow& owner_;
    std::weak_ptr<int> alive_;
};

class FrameWidget : public QMainWindow {
public:
    explicit FrameWidget(FrameWindow& owner) : owner_(owner), alive_(owner.impl().token) {}

protected:
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (!alive_.expired() && FrameAccess::Close(owner_))
            owner_.DestroyWindow();
    }

private:
    FrameWindow& owner_;
    std::weak_ptr<int> alive_;
};

QMainWindow* MainOf(const Window& w) { return qobject_cast<QMainWindow*>(w.impl().widget.data()); }

std::vector<QLabel*> Panes(const Window& w)
{
    std::vector<QLabel*> out;
    if (QMainWindow* m = MainOf(w))
        for (QLabel* l : m->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (l->property("ovramPane").isValid())
                out.push_back(l);
    std::sort(out.begin(), out.end(), [](QLabel* a, QLabel* b) {
        return a->property("ovramPane").toInt() < b->property("ovramPane").toInt();
    });
    return out;
}

} // namespace

FrameWindow::FrameWindow() { impl().kind = ControlKind::Unknown; }

FrameWindow::~FrameWindow()
{
    if (QWidget* w = impl().widget) {
        impl().widget = nullptr;
        delete w;
    }
}

bool FrameWindow::Create(std::string_view caption, int menuId, Size viewSize)
{
    if (Exists())
        return false;
    auto* frame = new FrameWidget(*this);
    detail::Attach(*this, frame);
    frame->setWindowTitle(detail::ToQString(caption));
    frame->setFont(detail::DialogFont());
    auto* area = new ViewArea(*this, frame);
    frame->setCentralWidget(area);
    impl().childArea = area;
    frame->statusBar()->setSizeGripEnabled(false);
    SetMenu(menuId);
    area->resize(viewSize.cx, viewSize.cy);
    frame->resize(viewSize.cx, viewSize.cy + frame->menuBar()->sizeHint().height() + frame->statusBar()->sizeHint().height());
    if (accelerators_ != 0)
        SetAccelerators(accelerators_);
    return true;
}

void FrameWindow::DestroyWindow()
{
    QWidget* w = impl().widget;
    if (w == nullptr)
        return;
    FrameAccess::Destroy(*this);
    for (auto& [id, timer] : impl().timers) {
        timer->stop();
        timer->deleteLater();
    }
    impl().timers.clear();
    w->hide();
    w->setProperty("ovramWindow", QVariant());
    impl().widget = nullptr;
    impl().childArea = nullptr;
    w->deleteLater();
}

void FrameWindow::ShowMaximized()
{
    if (QWidget* w = impl().widget)
        w->showMaximized();
}

void FrameWindow::SetMenu(int menuId)
{
    menu_ = menuId != 0 ? Menu::Load(menuId) : Menu();
    RebuildMenuBar();
}

void FrameWindow::RebuildMenuBar()
{
    QMainWindow* m = MainOf(*this);
    if (m == nullptr)
        return;
    QMenuBar* bar = m->menuBar();
    // clear() only drops the actions: the menus made for the last build stay
    // children of the bar. Only ours go (the bar keeps menus of its own), and
    // deferred, since the rebuild may run inside one of their own signals.
    for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (old->property(detail::kOwnMenuProperty).toBool())
            old->deleteLater();
    bar->clear();
    std::weak_ptr<int> alive = impl().token;
    auto bind = [this, alive](QAction& a, int command) {
        QObject::connect(&a, &QAction::triggered, &a, [this, alive, command] {
            if (!alive.expired())
                SendCommand(command, CMD_MENU);
        });
    };
    for (const MenuItem& item : menu_.Items()) {
        if (item.IsPopup()) {
            QMenu* popup = bar->addMenu(detail::ToQString(item.text));
            popup->setProperty(detail::kOwnMenuProperty, true);
            detail::FillMenu(*popup, item.children, bind);
        } else if (!item.separator) {
            QAction* a = bar->addAction(detail::ToQString(item.text));
            a->setEnabled(!item.grayed);
            bind(*a, item.command);
        }
    }
    bar->setVisible(!menu_.IsEmpty());
}

bool FrameWindow::EnableMenuItem(int command, bool enable)
{
    const bool found = menu_.EnableItem(command, enable);
    if (found)
        RebuildMenuBar();
    return found;
}

bool FrameWindow::CheckMenuItem(int command, bool check)
{
    const bool found = menu_.CheckItem(command, check);
    if (found)
        RebuildMenuBar();
    return found;
}

bool FrameWindow::ChooseMenuItem(int command)
{
    if (!Exists() || !menu_.IsItemEnabled(command))
        return false;
    SendCommand(command, CMD_MENU);
    return true;
}

void FrameWindow::SetAccelerators(int tableId)
{
    accelerators_ = tableId;
    detail::InstallAccelerators(*this, tableId);
}

void FrameWindow::SetStatusPanes(const std::vector<int>& widths)
{
    QMainWindow* m = MainOf(*this);
    if (m == nullptr)
        return;
    for (QLabel* l : Panes(*this))
        delete l;
    int index = 0;
    for (int width : widths) {
        auto* label = new QLabel(m->statusBar());
        label->setProperty("ovramPane", index);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (width >= 0)
            label->setFixedWidth(width);
        if (index == 0 || width < 0)
            m->statusBar()->addWidget(label, width < 0 ? 1 : 0);
        else
            m->statusBar()->addPermanentWidget(label);
        ++index;
    }
}

int FrameWindow::GetPaneCount() const { return static_cast<int>(Panes(*this).size()); }

void FrameWindow::SetPaneText(int pane, std::string_view text)
{
    const auto panes = Panes(*this);
    if (pane >= 0 && pane < static_cast<int>(panes.size()))
        panes[static_cast<std::size_t>(pane)]->setText(detail::ToQString(text));
}

std::string FrameWindow::GetPaneText(int pane) const
{
    const auto panes = Panes(*this);
    if (pane < 0 || pane >= static_cast<int>(panes.size()))
        return {};
    return detail::FromQString(panes[static_cast<std::size_t>(pane)]->text());
}

void FrameWindow::SetPaneImage(int pane, const Image& image)
{
    const auto panes = Panes(*this);
    if (pane < 0 || pane >= static_cast<int>(panes.size()))
        return;
    QLabel* l = panes[static_cast<std::size_t>(pane)];
    l->setPixmap(image.IsNull() ? QPixmap() : QPixmap::fromImage(detail::ImageOf(image)));
}

Rect FrameWindow::GetViewArea() const
{
    QWidget* area = impl().childArea;
    return area != nullptr ? Rect{0, 0, area->width(), area->height()} : Rect{};
}

} // namespace ovram::ui
