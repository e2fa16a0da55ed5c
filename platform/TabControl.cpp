// Tab strips.

#include <QTabBar>

#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

using detail::FromQString;
using detail::ToQString;

static QTabBar* TabsOf(const Window& w) { return qobject_cast<QTabBar*>(w.impl().widget.data()); }

int TabControl::InsertItem(int index, std::string_view text, std::intptr_t param)
{
    QTabBar* bar = TabsOf(*this);
    if (bar == nullptr)
        return -1;
    QuietScope quiet(impl());
    if (index < 0 || index > bar->count())
        index = bar->count();
    index = bar->insertTab(index, ToQString(text));
    bar->setTabData(index, QVariant::fromValue<qlonglong>(param));
    if (impl().tabSel >= index)
        ++impl().tabSel;
    if (impl().tabSel >= 0)
        bar->setCurrentIndex(impl().tabSel);
    return index;
}

bool TabControl::DeleteItem(int index)
{
    QTabBar* bar = WithItem(TabsOf(*this), index);
    if (bar == nullptr)
        return false;
    QuietScope quiet(impl());
    bar->removeTab(index);
    if (impl().tabSel == index)
        impl().tabSel = -1;
    else if (impl().tabSel > index)
        --impl().tabSel;
    return true;
}

void TabControl::DeleteAllItems()
{
    while (GetItemCount() > 0)
        DeleteItem(GetItemCount() - 1);
}

int TabControl::GetItemCount() const
{
    QTabBar* bar = TabsOf(*this);
    return bar ? bar->count() : 0;
}

std::string TabControl::GetItemText(int index) const
{
    QTabBar* bar = WithItem(TabsOf(*this), index);
    return bar ? FromQString(bar->tabText(index)) : std::string();
}

bool TabControl::SetItemText(int index, std::string_view text)
{
    QTabBar* bar = WithItem(TabsOf(*this), index);
    if (bar == nullptr)
        return false;
    bar->setTabText(index, ToQString(text));
    return true;
}

std::intptr_t TabControl::GetItemParam(int index) const
{
    QTabBar* bar = WithItem(TabsOf(*this), index);
    if (bar == nullptr)
        return 0;
    return static_cast<std::intptr_t>(bar->tabData(index).value<qlonglong>());
}

bool TabControl::SetItemParam(int index, std::intptr_t param)
{
    QTabBar* bar = WithItem(TabsOf(*this), index);
    if (bar == nullptr)
        return false;
    bar->setTabData(index, QVariant::fromValue<qlonglong>(param));
    return true;
}

int TabControl::GetCurSel() const { return TabsOf(*this) ? impl().tabSel : -1; }

int TabControl::SetCurSel(int index)
{
    QTabBar* bar = TabsOf(*this);
    if (bar == nullptr)
        return -1;
    const int before = impl().tabSel;
    QuietScope quiet(impl());
    if (index < 0 || index >= bar->count()) {
        impl().tabSel = -1;
        return before;
    }
    impl().tabSel = index;
    bar->setCurrentIndex(index);
    return before;
}

Rect TabControl::GetItemRect(int index) const
{
    QTabBar* bar = TabsOf(*this);
    if (bar == nullptr)
        return {};
    if (index < 0 || index >= bar->count())
        return Rect{0, 0, bar->width(), bar->sizeHint().height()};
    return detail::FromQRect(bar->tabRect(index));
}

} // namespace ovram::ui
