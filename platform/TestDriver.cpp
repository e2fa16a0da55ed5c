#include "platform/TestDriver.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "platform/Application.h"
#include "platform/detail/WindowImpl.h"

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

bool Click(Dialog& dialog, int buttonId)
{
    auto* b = Usable<Button>(dialog, buttonId);
    if (b == nullptr)
        return false;
    b->Click();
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
        e->TypeText(text);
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
    c->ChooseItem(index);
    return true;
}

bool ChooseTab(Dialog& dialog, int tabId, int index)
{
    auto* t = Usable<TabControl>(dialog, tabId);
    if (t == nullptr || index < 0 || index >= t->GetItemCount())
        return false;
    t->ChooseTab(index);
    return true;
}

bool ClickRow(Dialog& dialog, int listId, int row, int column)
{
    auto* l = Usable<ListView>(dialog, listId);
    if (l == nullptr || row < 0 || row >= l->GetItemCount())
        return false;
    l->ClickCell(row, column);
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

bool ChooseMenuBarItem(Window& window, const std::string& text)
{
    QWidget* w = window.impl().widget;
    auto* main = w != nullptr ? qobject_cast<QMainWindow*>(w->window()) : nullptr;
    if (main == nullptr)
        return false;
    const QString wanted = detail::ToQString(text);
    // Only what the bar shows now: the items and, through them, their menus.
    const QList<QAction*> bar = main->menuBar()->actions();
    std::vector<QAction*> pending(bar.begin(), bar.end());
    while (!pending.empty()) {
        QAction* a = pending.back();
        pending.pop_back();
        if (auto* menu = a->menu<QMenu*>()) {
            const QList<QAction*> items = menu->actions();
            pending.insert(pending.end(), items.begin(), items.end());
        } else if (a->text() == wanted && a->isEnabled()) {
            a->trigger();
            return true;
        }
    }
    return false;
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

} // namespace ovram::ui::test
