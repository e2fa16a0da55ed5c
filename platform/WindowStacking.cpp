/*
 * Restacks a window through its Qt widget, doing nothing when that pointer is null.
 */
#include "platform/WindowStacking.h"

#include <QWidget>

#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

void BringWindowToTop(Window& window)
{
    QWidget* w = window.impl().widget;
    if (w == nullptr)
        return;
    w->raise();
    // raise() changes only stacking; activation needs this call.
    w->activateWindow();
}

void SendWindowToBottom(Window& window)
{
    if (QWidget* w = window.impl().widget)
        w->lower();
}

} // namespace ovram::ui
