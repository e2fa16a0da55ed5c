// Push buttons, check boxes and radio buttons.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>

#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

int Button::GetCheck() const
{
    auto* b = qobject_cast<QAbstractButton*>(impl().widget.data());
    return b != nullptr && b->isChecked() ? 1 : 0;
}

void Button::SetCheck(int check)
{
    auto* b = qobject_cast<QAbstractButton*>(impl().widget.data());
    if (b == nullptr || !b->isCheckable())
        return;
    QButtonGroup* group = b->group();
    if (group != nullptr && check == 0 && b->isChecked()) {
        // An exclusive group never lets its last button go: step out of it.
        group->setExclusive(false);
        b->setChecked(false);
        group->setExclusive(true);
        return;
    }
    b->setChecked(check != 0);
}

void Button::SetDefault(bool isDefault)
{
    if (auto* b = qobject_cast<QPushButton*>(impl().widget.data()))
        b->setDefault(isDefault);
}

} // namespace ovram::ui
