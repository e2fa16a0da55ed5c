// Geometry of report lists that the window bases need beyond what the list
// control itself offers.

#include <QScrollBar>
#include <QTreeWidget>

#include "platform/Window.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

int ListView::GetClientWidth() const
{
    auto* list = qobject_cast<QTreeWidget*>(impl().widget.data());
    return list != nullptr ? list->viewport()->width() : 0;
}

} // namespace ovram::ui
