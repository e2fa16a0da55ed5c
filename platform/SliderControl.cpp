// Sliders (track bars).

#include <QSlider>

#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

void SliderControl::SetRange(int lower, int upper)
{
    // The cast gives null for a missing widget as well as for one that is not a QSlider, and the
    // call then changes nothing.
    if (auto* s = qobject_cast<QSlider*>(impl().widget.data()))
        s->setRange(lower, upper);
}

void SliderControl::SetPos(int pos)
{
    if (auto* s = qobject_cast<QSlider*>(impl().widget.data()))
        s->setValue(pos);
}

int SliderControl::GetPos() const
{
    auto* s = qobject_cast<QSlider*>(impl().widget.data());
    return s ? s->value() : 0;
}

} // namespace ovram::ui
