// Progress bars.

#include <QProgressBar>

#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

// Does nothing while the widget is missing or is no progress bar.
void ProgressControl::SetRange(int lower, int upper)
{
    if (auto* p = qobject_cast<QProgressBar*>(impl().widget.data()))
        p->setRange(lower, upper);
}

// Clamped because QProgressBar ignores a value outside its range: with 0 to 100 set, 120 shows as
// 100. Set the range first.
void ProgressControl::SetPos(int pos)
{
    if (auto* p = qobject_cast<QProgressBar*>(impl().widget.data()))
        p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
}

int ProgressControl::GetPos() const
{
    auto* p = qobject_cast<QProgressBar*>(impl().widget.data());
    return p ? p->value() : 0;
}

} // namespace ovram::ui
