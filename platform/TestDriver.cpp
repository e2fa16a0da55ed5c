#include "platform/TestDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QToolTip>
#include <QPointer>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabBar>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/Application.h"
#include "platform/detail/ControlKinds.h"

namespace ovram::ui::test {

namespace {
template <typename T>
T* Usable(const Dialog& d, int id)
{
    // A missing control is an answer here (false), not a fault.
    T* c = dynamic_cast<T*>(d.GetDlgItem(id));
    return c != nullptr && c->IsEnabled() ? c : nullptr;
}
} // namespace

void Click(Button& button)
{
    auto* b = qobject_cast<QAbstractButton*>(button.impl().widget.data());
    if (b != nullptr && b->isEnabled())
        b->click();
}

void TypeText(Window& edit, std::string_view text)
{
    QWidget* w = edit.impl().widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setFocus();
        e->selectAll();
        e->insert(detail::ToQString(text)); // goes through the validator and the limit, as typing does
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(detail::ToQString(text));
    }
}

void ChooseItem(ComboBox& combo, int index)
{
    auto* c = WithItem(qobject_cast<QComboBox*>(combo.impl().widget.data()), index);
    if (c == nullptr || !c->isEnabled())
        return;
    {
        QuietScope quiet(combo.impl());
        c->setCurrentIndex(index);
    }
    detail::SendCommand(combo.impl(), CBN_SELCHANGE);
}

void ClickCell(ListView& list, int item, int column, bool right, bool dbl)
{
    QTreeView* view = ReportListOf(list.impl());
    if (view == nullptr || !view->isEnabled())
        return;
    NotifyInfo n;
    n.code = right ? NM_RCLICK : NM_CLICK;
    n.item = item;
    n.subItem = column;
    if (item < 0) {
        view->clearSelection();
        n.item = -1;
        n.point = {1, view->viewport()->height() - 1};
    } else {
        const QModelIndex at = view->model()->index(item, std::max(0, column));
        if (!at.isValid())
            return;
        list.SelectItem(item);
        const QRect r = view->visualRect(at);
        n.point = {r.center().x(), r.center().y()};
    }
    detail::SendNotify(list.impl(), n);
    if (dbl && !right) {
        n.code = NM_DBLCLK;
        detail::SendNotify(list.impl(), n);
    }
}

namespace {

// The point in the tree's viewport where the pointer goes for an item.
QPoint TreePoint(TreeView& tree, TreeView::Item item, bool& inside)
{
    QTreeWidget* w = TreeOf(tree.impl());
    inside = false;
    if (w == nullptr)
        return {};
    QWidget* port = w->viewport();
    if (item != 0) {
        const Rect r = tree.GetItemRect(item, true);
        inside = !r.IsEmpty();
        return port->mapFrom(w, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    const QPoint corner(port->width() - 2, port->height() - 2);
    inside = w->itemAt(corner) == nullptr && port->width() > 2 && port->height() > 2;
    return inside ? corner : QPoint(-1000, -1000);
}

} // namespace

void PointAt(TreeView& tree, TreeView::Item item)
{
    QTreeWidget* w = TreeOf(tree.impl());
    if (w == nullptr)
        return;
    bool inside = false;
    const QPoint p = TreePoint(tree, item, inside);
    QCursor::setPos(inside ? w->viewport()->mapToGlobal(p) : QPoint(-1000, -1000));
}

void ClickTreeItem(TreeView& tree, TreeView::Item item, bool right, bool dbl)
{
    QTreeWidget* w = TreeOf(tree.impl());
    if (w == nullptr || !w->isEnabled())
        return;
    PointAt(tree, item);
    bool inside = false;
    const QPoint p = TreePoint(tree, item, inside);
    if (!inside)
        return; // nowhere in the tree to click
    QPointer<QWidget> port = w->viewport();
    const QPointF global = port->mapToGlobal(QPointF(p));
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        if (port == nullptr)
            return;
        QMouseEvent e(type, QPointF(p), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(port, &e);
    };
    send(QEvent::MouseButtonPress, button);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (dbl && !right) {
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

std::string HoverTreeTip(TreeView& tree, TreeView::Item item)
{
    QTreeWidget* w = TreeOf(tree.impl());
    if (w == nullptr)
        return {};
    // A tip shown before fades out over a moment; wait until it is gone.
    QToolTip::hideText();
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i)
        ProcessEvents(10);
    PointAt(tree, item);
    bool inside = false;
    const QPoint p = TreePoint(tree, item, inside);
    QHelpEvent e(QEvent::ToolTip, p, w->viewport()->mapToGlobal(p));
    QApplication::sendEvent(w->viewport(), &e);
    return QToolTip::isVisible() ? detail::FromQString(QToolTip::text()) : std::string();
}

void ClickHeader(ListView& list, int column)
{
    QTreeView* view = ReportListOf(list.impl());
    if (view != nullptr && column >= 0 && column < list.GetColumnCount() && view->header()->sectionsClickable())
        emit view->header()->sectionClicked(column);
}

std::string ShownCellText(ListView& list, int item, int column)
{
    QTreeView* view = ReportListOf(list.impl());
    if (view == nullptr || view->model() == nullptr)
        return {};
    return view->model()->index(item, column).data(Qt::DisplayRole).toString().toStdString();
}

void PressEnter(ListView& list)
{
    NotifyInfo n;
    n.code = NM_RETURN;
    detail::SendNotify(list.impl(), n);
}

void DragColumnWidth(ListView& list, int column, int width)
{
    QTreeView* view = ReportListOf(list.impl());
    if (view != nullptr && column >= 0 && column < list.GetColumnCount())
        view->header()->resizeSection(column, std::max(0, width));
}

void ChooseTab(TabControl& tabs, int index)
{
    Window::Impl& d = tabs.impl();
    QTabBar* bar = WithItem(qobject_cast<QTabBar*>(d.widget.data()), index);
    if (bar == nullptr || index == d.tabSel)
        return;
    {
        QuietScope quiet(d);
        bar->setCurrentIndex(index);
    }
    d.tabSel = index;
    NotifyInfo n;
    n.code = TCN_SELCHANGE;
    n.item = index;
    detail::SendNotify(d, n);
}

void Step(SpinControl& spin, int delta) { detail::SpinStep(spin, delta); }

void ChangeTime(DateTimeControl& picker, const DateTime& t)
{
    if (auto* e = qobject_cast<QDateTimeEdit*>(picker.impl().widget.data()))
        e->setDateTime(QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second)));
}

void TypeDate(DateTimeControl& picker, std::string_view text, TypingEnd end)
{
    auto* e = qobject_cast<QDateTimeEdit*>(picker.impl().widget.data());
    if (e == nullptr || !e->isEnabled())
        return;
    const auto key = [e](int code, const QString& typed) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, typed);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, typed);
        QApplication::sendEvent(e, &press);
        QApplication::sendEvent(e, &release);
    };
    e->selectAll();
    for (const QChar c : detail::ToQString(text))
        key(c.toUpper().unicode(), QString(c));
    if (end == TypingEnd::Enter) {
        key(Qt::Key_Return, QStringLiteral("\r"));
    } else {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &out);
    }
}

bool Click(Dialog& dialog, int buttonId)
{
    auto* b = Usable<Button>(dialog, buttonId);
    if (b == nullptr)
        return false;
    Click(*b);
    return true;
}

bool Type(Dialog& dialog, int editId, const std::string& text)
{
    Window* w = dialog.GetDlgItem(editId);
    if (w == nullptr || !w->IsEnabled())
        return false;
    if (auto* e = dynamic_cast<Edit*>(w)) {
        if (e->IsReadOnly())
            return false;
        TypeText(*e, text);
        return true;
    }
    if (w->Kind() == ControlKind::IpAddress || w->Kind() == ControlKind::ComboBox) {
        w->SetText(text);
        return true;
    }
    return false;
}

bool Choose(Dialog& dialog, int comboId, int index)
{
    auto* c = Usable<ComboBox>(dialog, comboId);
    if (c == nullptr || index < 0 || index >= c->GetCount())
        return false;
    ChooseItem(*c, index);
    return true;
}

bool ChooseTab(Dialog& dialog, int tabId, int index)
{
    auto* t = Usable<TabControl>(dialog, tabId);
    if (t == nullptr || index < 0 || index >= t->GetItemCount())
        return false;
    ChooseTab(*t, index);
    return true;
}

bool ClickRow(Dialog& dialog, int listId, int row, int column)
{
    auto* l = Usable<ListView>(dialog, listId);
    if (l == nullptr || row < 0 || row >= l->GetItemCount())
        return false;
    ClickCell(*l, row, column);
    return true;
}

std::vector<std::vector<std::string>> ListCells(const Dialog& dialog, int listId)
{
    std::vector<std::vector<std::string>> rows;
    const auto* l = dialog.Item<ListView>(listId);
    if (l == nullptr)
        return rows;
    for (int r = 0; r < l->GetItemCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < l->GetColumnCount(); ++c)
            cells.push_back(l->GetItemText(r, c));
        rows.push_back(std::move(cells));
    }
    return rows;
}

bool SaveWindowPng(const Window& window, const std::string& path)
{
    ProcessEvents();
    const Image image = window.Grab();
    return !image.IsNull() && image.SavePng(path);
}

namespace {

// The first action of the window's menu bar, or of a menu below it, with that
// text that `take` accepts (submenus are searched whether or not taken).
QAction* FindMenuBarAction(Window& window, const std::string& text, const std::function<bool(QAction&)>& take)
{
    QWidget* w = window.impl().widget;
    auto* main = w != nullptr ? qobject_cast<QMainWindow*>(w->window()) : nullptr;
    if (main == nullptr)
        return nullptr;
    const QString wanted = detail::ToQString(text);
    // Only what the bar shows now: the items and, through them, their menus.
    const QList<QAction*> bar = main->menuBar()->actions();
    std::vector<QAction*> pending(bar.begin(), bar.end());
    while (!pending.empty()) {
        QAction* a = pending.back();
        pending.pop_back();
        if (a->text() == wanted && take(*a))
            return a;
        if (auto* menu = a->menu<QMenu*>()) {
            const QList<QAction*> items = menu->actions();
            pending.insert(pending.end(), items.begin(), items.end());
        }
    }
    return nullptr;
}

} // namespace

bool ChooseMenuBarItem(Window& window, const std::string& text)
{
    QAction* a = FindMenuBarAction(window, text, [](QAction& item) { return item.menu<QMenu*>() == nullptr && item.isEnabled(); });
    if (a == nullptr)
        return false;
    a->trigger();
    return true;
}

bool IsMenuBarItemEnabled(Window& window, const std::string& text)
{
    QAction* a = FindMenuBarAction(window, text, [](QAction&) { return true; });
    return a != nullptr && a->isEnabled();
}

int CountMenuBarMenus(Window& window)
{
    QWidget* w = window.impl().widget;
    auto* main = w != nullptr ? qobject_cast<QMainWindow*>(w->window()) : nullptr;
    if (main == nullptr)
        return -1;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int n = 0;
    for (QMenu* menu : main->menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        n += menu->property(detail::kOwnMenuProperty).toBool() ? 1 : 0;
    return n;
}

void PressCloseBox(Window& window)
{
    if (QWidget* w = window.impl().widget)
        w->window()->close();
}

bool HasKeyboardFocus(const Window& control)
{
    const QWidget* w = control.impl().widget;
    return w != nullptr && w->hasFocus();
}

void PressKey(Window& window, const std::string& keys)
{
    QWidget* w = window.impl().widget;
    if (w == nullptr)
        return;
    const QKeySequence seq(detail::ToQString(keys));
    if (seq.isEmpty())
        return;
    // Accelerators first, as the window system would: without an active
    // window (no display) Qt's own shortcut matching never sees the key.
    for (QShortcut* shortcut : w->window()->findChildren<QShortcut*>()) {
        if (shortcut->isEnabled() && shortcut->key() == seq) {
            emit shortcut->activated();
            return;
        }
    }
    const QKeyCombination k = seq[0];
    QWidget* target = w->window()->focusWidget() != nullptr ? w->window()->focusWidget() : w;
    if (!w->isWindow() && w->focusPolicy() != Qt::NoFocus)
        target = w;
    QKeyEvent press(QEvent::KeyPress, k.key(), k.keyboardModifiers());
    QKeyEvent release(QEvent::KeyRelease, k.key(), k.keyboardModifiers());
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void MouseAt(Window& window, MouseEvent::Kind kind, Point point)
{
    QWidget* w = window.impl().widget;
    if (w == nullptr)
        return;
    const QPointF local(point.x, point.y);
    const QPointF global = w->mapToGlobal(local);
    using K = MouseEvent::Kind;
    if (kind == K::ContextMenu) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, local.toPoint(), global.toPoint());
        QApplication::sendEvent(w, &e);
        return;
    }
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons = Qt::NoButton;
    switch (kind) {
    case K::LeftDown: type = QEvent::MouseButtonPress; button = Qt::LeftButton; buttons = Qt::LeftButton; break;
    case K::LeftUp: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
    case K::LeftDoubleClick: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; buttons = Qt::LeftButton; break;
    case K::RightDown: type = QEvent::MouseButtonPress; button = Qt::RightButton; buttons = Qt::RightButton; break;
    case K::RightUp: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
    default: break;
    }
    QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

std::vector<Dialog*> OpenDialogs()
{
    std::vector<Dialog*> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = dynamic_cast<Dialog*>(detail::WindowOf(w));
        if (d != nullptr && w->isVisible() && !d->IsChildStyle())
            open.push_back(d);
    }
    return open;
}

bool IsBlockedByModal(const Window& window)
{
    QWidget* w = window.impl().widget;
    QWindow* modal = QGuiApplication::modalWindow();
    if (w == nullptr || modal == nullptr)
        return false;
    QWindow* own = w->window()->windowHandle();
    return own != modal && !modal->isAncestorOf(own, QWindow::IncludeTransients);
}

} // namespace ovram::ui::test
