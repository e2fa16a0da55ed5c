#include "platform/TestDriver.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "platform/Application.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui::test {

bool SaveWindowPng(const Window& window, const std::string& path)
{
    ProcessEvents();
    const Image image = window.Grab();
    return !image.IsNull() && image.SavePng(path);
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
