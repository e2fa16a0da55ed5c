/*
 * Drives a Qt main window for FrameWindow: a menu bar, status panes, a toolbar, a dialog bar and a
 * central view area. Bars and panes are not kept as pointers but found again by object name or
 * dynamic property; the object itself keeps the menu model, the accelerator table id and the
 * toolbar's command list. Close, size and paint events travel from two widget subclasses through
 * FrameAccess to the protected virtuals, while menu and toolbar triggers end in SendCommand.
 * Create has to come before the bar and pane methods, which find no main window otherwise and
 * change nothing.
 */
#include "platform/FrameWindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <string_view>

#include "platform/ImageList.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

// The widgets below live in an unnamed namespace and cannot reach FrameWindow's protected
// handlers, so this friend forwards to them. The handlers are virtual, so a derived frame's
// override is what runs.
struct FrameAccess {
    static bool Close(FrameWindow& f) { return f.OnClose(); }
    static void Size(FrameWindow& f, int w, int h) { f.OnSize(w, h); }
    static void Paint(FrameWindow& f, DeviceContext& dc) { f.OnPaint(dc); }
    static void Destroy(FrameWindow& f) { f.OnDestroy(); }
};

namespace {

// The frame's central widget, which passes painting and size changes on to the owner. owner_ is a
// plain reference, so alive_ is tested before each use: once the token has expired, owner_ must
// not be touched.
class ViewArea : public QWidget {
public:
    ViewArea(FrameWindow& owner, QWidget* parent) : QWidget(parent), owner_(owner), alive_(owner.impl().token) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (alive_.expired())
            return;
        QPainter painter(this);
        // dc is built on the painter, so the painter is declared first and outlives it.
        auto dc = detail::MakePaintContext(painter, logicalDpiX(), logicalDpiY());
        FrameAccess::Paint(owner_, *dc);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        // When this event arrives the widget already has its new geometry, so width() and height()
        // below give the new size.
        QWidget::resizeEvent(e);
        if (!alive_.expired())
            FrameAccess::Size(owner_, width(), height());
    }

private:
    FrameWindow& owner_;
    std::weak_ptr<int> alive_;
};

// The Qt window behind a FrameWindow. It turns a close request into the OnClose question and keeps
// the same token check as ViewArea.
class FrameWidget : public QMainWindow {
public:
    explicit FrameWidget(FrameWindow& owner) : owner_(owner), alive_(owner.impl().token) {}

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Ignored whatever the answer, so that Qt does not close the window by itself: it goes
        // away through DestroyWindow or not at all. DestroyWindow defers the deletion, which
        // matters because this handler still runs inside the widget.
        e->ignore();
        if (!alive_.expired() && FrameAccess::Close(owner_))
            owner_.DestroyWindow();
    }

private:
    FrameWindow& owner_;
    std::weak_ptr<int> alive_;
};

// Null before Create and after DestroyWindow, since a cast of a null pointer gives null; callers
// test for that instead of asking Exists.
QMainWindow* MainOf(const Window& w) { return qobject_cast<QMainWindow*>(w.impl().widget.data()); }

// Object names under which findChild gets the bars and the pane pictures back. A bar made under
// another name would be created twice.
constexpr const char* kToolbarName = "ovramToolbar";
constexpr const char* kDialogBarName = "ovramDialogBar";
constexpr const char* kPaneIconName = "ovramPaneIcon";
// Left margin in pixels that a pane with a picture gives its text.
constexpr int kPaneIconSpace = 20;

// Finds a bar by name and, only with make set, creates it. Bars line up in the order of their
// creation, so a caller that needs both asks for the toolbar first. Null means no frame, or no
// such bar when make is false.
QToolBar* BarOf(const Window& w, const char* name, bool make)
{
    QMainWindow* m = MainOf(w);
    if (m == nullptr)
        return nullptr;
    if (auto* bar = m->findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly))
        return bar;
    if (!make)
        return nullptr;
    auto* bar = new QToolBar(m);
    bar->setObjectName(name);
    bar->setFloatable(false);
    if (std::string_view(name) == kDialogBarName) {
        // The dialog bar lies on a line of its own, below the toolbar.
        bar->setMovable(false);
        m->addToolBarBreak(Qt::TopToolBarArea);
    } else {
        bar->setMovable(true); // the gripper
    }
    m->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

// The first button that carries the command, or null; the toolbar is not created for the search.
QAction* ButtonOf(const Window& w, int command)
{
    QToolBar* bar = BarOf(w, kToolbarName, false);
    if (bar == nullptr)
        return nullptr;
    for (QAction* a : bar->actions())
        if (a->property("ovramCommand").toInt() == command && !a->isSeparator())
            return a;
    return nullptr;
}

// The status bar's pane labels in pane order. Only direct children are searched and only labels
// with the pane property count, so a picture label inside a pane is not taken for a pane.
std::vector<QLabel*> Panes(const Window& w)
{
    std::vector<QLabel*> out;
    if (QMainWindow* m = MainOf(w))
        for (QLabel* l : m->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (l->property("ovramPane").isValid())
                out.push_back(l);
    // The order of children is not relied on: sorting by the stored number makes the position in
    // the vector equal the pane index that callers pass.
    std::sort(out.begin(), out.end(), [](QLabel* a, QLabel* b) {
        return a->property("ovramPane").toInt() < b->property("ovramPane").toInt();
    });
    return out;
}

} // namespace

FrameWindow::FrameWindow() { impl().kind = ControlKind::Unknown; }

// Covers a frame that goes away without DestroyWindow: the widget is deleted at once, and
// OnDestroy is not called.
FrameWindow::~FrameWindow()
{
    if (QWidget* w = impl().widget) {
        // Cleared before the deletion, so that code run by it finds no window through impl().
        impl().widget = nullptr;
        delete w;
    }
}

// Builds the window from the outside in: frame, view area, menu, then sizes. It returns false and
// leaves everything alone when the window already exists.
bool FrameWindow::Create(std::string_view caption, int menuId, Size viewSize)
{
    if (Exists())
        return false;
    auto* frame = new FrameWidget(*this);
    // Attached before the rest, because SetMenu below reaches the frame through impl().widget.
    detail::Attach(*this, frame);
    frame->setWindowTitle(detail::ToQString(caption));
    frame->setFont(detail::DialogFont());
    auto* area = new ViewArea(*this, frame);
    frame->setCentralWidget(area);
    impl().childArea = area;
    frame->statusBar()->setSizeGripEnabled(false);
    SetMenu(menuId);
    area->resize(viewSize.cx, viewSize.cy);
    // The outer height adds the bars to the view's: with a view of 600, a menu bar hint of 22 and
    // a status bar hint of 20 the frame becomes 642 high. SetMenu has to run earlier so that the
    // menu bar's hint counts its entries.
    frame->resize(viewSize.cx, viewSize.cy + frame->menuBar()->sizeHint().height() + frame->statusBar()->sizeHint().height());
    // A table chosen before Create, or kept from an earlier window, is installed on the new
    // widget.
    if (accelerators_ != 0)
        SetAccelerators(accelerators_);
    return true;
}

// Takes the window down but leaves the FrameWindow object in place. A call without a window
// returns before OnDestroy.
void FrameWindow::DestroyWindow()
{
    QWidget* w = impl().widget;
    if (w == nullptr)
        return;
    // Called first, while the widget and its children are still attached, so an override can still
    // read them.
    FrameAccess::Destroy(*this);
    // Stopped as well as deleted later: the deletion waits for the event loop, and a running timer
    // could fire until then.
    for (auto& [id, timer] : impl().timers) {
        timer->stop();
        timer->deleteLater();
    }
    impl().timers.clear();
    w->hide();
    // An invalid QVariant removes the property, so the widget no longer carries it while it waits
    // for its deletion.
    w->setProperty("ovramWindow", QVariant());
    impl().widget = nullptr;
    impl().childArea = nullptr;
    w->deleteLater();
}

void FrameWindow::ShowMaximized()
{
    QWidget* w = impl().widget;
    if (w == nullptr)
        return;
    // A window manager maximises the window; without one (a bare X server)
    // the request is lost, so the window takes the screen's free area itself.
    if (QScreen* screen = w->screen() != nullptr ? w->screen() : QGuiApplication::primaryScreen())
        w->setGeometry(screen->availableGeometry());
    w->showMaximized();
}

// Create calls this with its own menuId, so a menu set before Create is replaced there.
void FrameWindow::SetMenu(int menuId)
{
    menu_ = menuId != 0 ? Menu::Load(menuId) : Menu();
    RebuildMenuBar();
}

void FrameWindow::SetMenu(Menu menu)
{
    menu_ = std::move(menu);
    RebuildMenuBar();
}

// Builds the whole bar anew from menu_, which holds the real state. A change made directly on a
// QAction would be lost at the next rebuild, so greying and checking go through menu_.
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
    // The action is its own connection context, so the handler goes with it. The captured this is
    // not covered by that, hence the token check before SendCommand.
    auto bind = [this, alive](QAction& a, int command) {
        QObject::connect(&a, &QAction::triggered, &a, [this, alive, command] {
            if (!alive.expired())
                SendCommand(command, CMD_MENU);
        });
    };
    // Top-level items become popups or direct commands; a separator at this level is left out.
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

// Changes the model and rebuilds the bar from it. An unknown command returns false and costs no
// rebuild.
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

// Sends the command directly, without a QAction, but with the same CMD_MENU code that a click on
// the item sends.
bool FrameWindow::ChooseMenuItem(int command)
{
    if (!Exists() || !menu_.IsItemEnabled(command))
        return false;
    SendCommand(command, CMD_MENU);
    return true;
}

// The id is also remembered, because Create installs it again on a new window.
void FrameWindow::SetAccelerators(int tableId)
{
    accelerators_ = tableId;
    detail::InstallAccelerators(*this, tableId);
}

// Replaces all panes and numbers the new ones from 0. The old labels are deleted at once, not
// later, so that Panes cannot mix both sets; their pictures and texts go with them.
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
        // Pane 0 and stretching panes go to the left part, the other fixed ones to the permanent
        // part at the right. For {-1, 80, 100} pane 0 stretches, and panes 1 and 2 stand at the
        // right with 80 and 100 pixels.
        if (index == 0 || width < 0)
            m->statusBar()->addWidget(label, width < 0 ? 1 : 0);
        else
            m->statusBar()->addPermanentWidget(label);
        ++index;
    }
}

int FrameWindow::GetPaneCount() const { return static_cast<int>(Panes(*this).size()); }

// A pane number out of range is ignored.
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

// The picture is a child label laid over the pane, because a QLabel shows either a text or a
// pixmap. Setting another image reuses that label; a null image removes it and gives the text its
// margin back.
void FrameWindow::SetPaneImage(int pane, const Image& image)
{
    const auto panes = Panes(*this);
    if (pane < 0 || pane >= static_cast<int>(panes.size()))
        return;
    QLabel* l = panes[static_cast<std::size_t>(pane)];
    auto* icon = l->findChild<QLabel*>(kPaneIconName, Qt::FindDirectChildrenOnly);
    if (image.IsNull()) {
        delete icon;
        l->setContentsMargins(0, 0, 0, 0);
        return;
    }
    if (icon == nullptr) {
        icon = new QLabel(l);
        icon->setObjectName(kPaneIconName);
    }
    icon->setPixmap(QPixmap::fromImage(detail::ImageOf(image)));
    // Centred on the pane's present height: a 16 pixel image in a 24 pixel pane starts at y 4. An
    // image taller than the pane starts at 0 instead of above it.
    icon->setGeometry(2, std::max(0, (l->height() - image.Height()) / 2), image.Width(), image.Height());
    icon->show();
    // The text starts right of the picture.
    l->setContentsMargins(kPaneIconSpace, 0, 0, 0);
}

bool FrameWindow::PaneHasImage(int pane) const
{
    const auto panes = Panes(*this);
    if (pane < 0 || pane >= static_cast<int>(panes.size()))
        return false;
    return panes[static_cast<std::size_t>(pane)]->findChild<QLabel*>(kPaneIconName, Qt::FindDirectChildrenOnly) !=
           nullptr;
}

// A negative width lifts both limits that setFixedWidth sets; GetPaneWidth tells the two cases
// apart by those limits.
void FrameWindow::SetPaneWidth(int pane, int width)
{
    const auto panes = Panes(*this);
    if (pane < 0 || pane >= static_cast<int>(panes.size()))
        return;
    QLabel* l = panes[static_cast<std::size_t>(pane)];
    if (width >= 0) {
        l->setFixedWidth(width);
    } else {
        l->setMinimumWidth(0);
        l->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// Equal limits mean a fixed width; otherwise -1 is returned, and 0 for a pane that does not exist.
int FrameWindow::GetPaneWidth(int pane) const
{
    const auto panes = Panes(*this);
    if (pane < 0 || pane >= static_cast<int>(panes.size()))
        return 0;
    QLabel* l = panes[static_cast<std::size_t>(pane)];
    return l->minimumWidth() == l->maximumWidth() ? l->maximumWidth() : -1;
}

void FrameWindow::SetStatusBarMinHeight(int height)
{
    if (QMainWindow* m = MainOf(*this))
        m->statusBar()->setMinimumHeight(height);
}

void FrameWindow::ShowStatusBar(bool show)
{
    if (QMainWindow* m = MainOf(*this))
        m->statusBar()->setVisible(show);
}

// Asks isHidden, not isVisible: while the frame itself is off screen its bars are not visible
// either, though nobody has hidden them.
bool FrameWindow::IsStatusBarShown() const
{
    QMainWindow* m = MainOf(*this);
    return m != nullptr && !m->statusBar()->isHidden();
}

// Replaces all buttons. An empty list does not create a bar, but empties and hides one that is
// there; the command list is cleared even without a window.
void FrameWindow::SetToolbarButtons(const std::vector<ToolbarButton>& buttons, Size imageSize, Size buttonSize)
{
    toolbarCommands_.clear();
    QToolBar* bar = BarOf(*this, kToolbarName, !buttons.empty());
    if (bar == nullptr)
        return;
    bar->clear();
    bar->setIconSize(QSize(imageSize.cx, imageSize.cy));
    std::weak_ptr<int> alive = impl().token;
    for (const ToolbarButton& b : buttons) {
        QAction* a = bar->addAction(QIcon(QPixmap::fromImage(detail::ImageOf(b.image))), detail::ToQString(b.tooltip));
        // The key by which ButtonOf finds the button again.
        a->setProperty("ovramCommand", b.command);
        const int command = b.command;
        QObject::connect(a, &QAction::triggered, a, [this, alive, command] {
            if (!alive.expired())
                SendCommand(command, CMD_MENU);
        });
        if (QWidget* button = bar->widgetForAction(a))
            button->setFixedSize(buttonSize.cx, buttonSize.cy);
        toolbarCommands_.push_back(command);
    }
    bar->setVisible(!buttons.empty());
}

std::vector<int> FrameWindow::GetToolbarCommands() const { return toolbarCommands_; }

// The state lives in the QAction alone: a menu item with the same command keeps its own, and
// SetToolbarButtons starts over with enabled buttons.
bool FrameWindow::EnableToolbarButton(int command, bool enable)
{
    QAction* a = ButtonOf(*this, command);
    if (a != nullptr)
        a->setEnabled(enable);
    return a != nullptr;
}

bool FrameWindow::IsToolbarButtonEnabled(int command) const
{
    QAction* a = ButtonOf(*this, command);
    return a != nullptr && a->isEnabled();
}

// Triggers the action, so the handler of a real click runs before this returns.
bool FrameWindow::PressToolbarButton(int command)
{
    QAction* a = ButtonOf(*this, command);
    if (a == nullptr || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

// A toolbar without buttons stays hidden even when show is true.
void FrameWindow::ShowToolbar(bool show)
{
    if (QToolBar* bar = BarOf(*this, kToolbarName, false))
        bar->setVisible(show && !toolbarCommands_.empty());
}

bool FrameWindow::IsToolbarShown() const
{
    QToolBar* bar = BarOf(*this, kToolbarName, false);
    return bar != nullptr && !bar->isHidden();
}

bool FrameWindow::SetDialogBar(Window& barWindow)
{
    QWidget* w = barWindow.impl().widget;
    if (w == nullptr)
        return false;
    // The toolbar's band comes first, so that the dialog bar's line lies below it.
    if (QToolBar* tools = BarOf(*this, kToolbarName, true))
        tools->setVisible(!toolbarCommands_.empty());
    QToolBar* bar = BarOf(*this, kDialogBarName, true);
    if (bar == nullptr)
        return false;
    bar->clear();
    // A form has no size hint of its own: the band takes the template's size.
    w->setMinimumSize(w->size());
    // The form becomes a child of the bar and so goes with the frame. A change of parent hides a
    // widget, hence the show() after it.
    bar->addWidget(w);
    w->show();
    return true;
}

// Reaches only the bars that exist, since BarOf is asked not to create any. A toolbar or dialog
// bar made later needs another call.
void FrameWindow::SetBarsFont(const FontSpec& font)
{
    QMainWindow* m = MainOf(*this);
    if (m == nullptr)
        return;
    const QFont f = detail::ToQFont(font);
    m->statusBar()->setFont(f);
    for (const char* name : {kToolbarName, kDialogBarName})
        if (QToolBar* bar = BarOf(*this, name, false))
            bar->setFont(f);
}

// Measured in the status bar's font. The height is that of a line in the font, whatever the text;
// without a window both are 0.
Size FrameWindow::BarTextExtent(std::string_view text) const
{
    QMainWindow* m = MainOf(*this);
    if (m == nullptr)
        return {};
    const QFontMetrics metrics(m->statusBar()->font());
    return {metrics.horizontalAdvance(detail::ToQString(text)), metrics.height()};
}

void FrameWindow::SetIcon(const Image& icon)
{
    if (QWidget* w = impl().widget)
        w->setWindowIcon(icon.IsNull() ? QIcon() : QIcon(QPixmap::fromImage(detail::ImageOf(icon))));
}

// An empty rectangle when there is no window.
Rect FrameWindow::GetViewArea() const
{
    QWidget* area = impl().childArea;
    return area != nullptr ? Rect{0, 0, area->width(), area->height()} : Rect{};
}

} // namespace ovram::ui
