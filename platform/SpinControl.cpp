// Spin (up-down) controls, with the buddy that shows their position.

#include <QBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <string>

#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

using detail::ToQString;

namespace {

// Two auto-repeating arrow buttons that feed SpinStep. The lambdas hold a raw pointer to the Impl,
// so each click first tests the weak token and does nothing once that has expired.
class SpinWidget : public QWidget {
public:
    SpinWidget(Window::Impl& d, QWidget* parent, bool horizontal) : QWidget(parent)
    {
        auto* up = new QToolButton(this);
        auto* down = new QToolButton(this);
        up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
        down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
        up->setAutoRepeat(true);
        down->setAutoRepeat(true);
        QBoxLayout* box = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                     : static_cast<QBoxLayout*>(new QVBoxLayout(this));
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        box->addWidget(up);
        box->addWidget(down);
        Window::Impl* dp = &d;
        std::weak_ptr<int> alive = d.token;
        QObject::connect(up, &QToolButton::clicked, this, [dp, alive] {
            // The first arrow moves towards upper, whichever limit is larger: with 0..100 it steps
            // +1, with lower 100 and upper 0 it steps -1.
            if (!alive.expired())
                detail::SpinStep(*static_cast<SpinControl*>(dp->self), dp->lower <= dp->upper ? 1 : -1);
        });
        QObject::connect(down, &QToolButton::clicked, this, [dp, alive] {
            if (!alive.expired())
                detail::SpinStep(*static_cast<SpinControl*>(dp->self), dp->lower <= dp->upper ? -1 : 1);
        });
    }
};

// The buddy's Up and Down keys step the spin, as its arrows do: a buddy
// that is read-only can otherwise be changed from the keyboard not at all.
class BuddyKeys : public QObject {
public:
    BuddyKeys(Window::Impl& spin, QObject* parent) : QObject(parent), spin_(&spin), alive_(spin.token) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || alive_.expired())
            return false;
        // The buddy is looked up at each key press, so a filter still installed on a former buddy
        // lets that widget's keys through.
        Window* buddy = spin_->buddy;
        if (buddy == nullptr || buddy->impl().widget != watched)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const bool upward = spin_->lower <= spin_->upper;
        if (key->key() == Qt::Key_Up)
            detail::SpinStep(*static_cast<SpinControl*>(spin_->self), upward ? 1 : -1);
        else if (key->key() == Qt::Key_Down)
            detail::SpinStep(*static_cast<SpinControl*>(spin_->self), upward ? -1 : 1);
        else
            return false;
        // Consumes the key, so the buddy does not also act on it, such as by moving its cursor.
        return true;
    }

private:
    Window::Impl* spin_;
    std::weak_ptr<int> alive_;
};

void WatchBuddyKeys(Window::Impl& spin)
{
    if (spin.buddy == nullptr || spin.widget == nullptr || spin.buddy->impl().widget == nullptr)
        return;
    auto* keys = spin.widget->findChild<BuddyKeys*>(QString(), Qt::FindDirectChildrenOnly);
    if (keys == nullptr)
        keys = new BuddyKeys(spin, spin.widget);
    spin.buddy->impl().widget->installEventFilter(keys);
}

} // namespace

namespace detail {

QWidget* MakeSpinWidget(Window::Impl& d, const ControlTemplate& t, const QRect& px, QWidget* parent,
                        Window* previous)
{
    // Without the vertical style the shape decides: 30x12 pixels gives left and right arrows,
    // while 12x30 or a square gives up and down.
    auto* w = new SpinWidget(d, parent, !(t.style & style::kVertical) && px.width() > px.height());
    if ((t.style & style::kAutoBuddy) && previous != nullptr) {
        d.buddy = previous;
        if (QWidget* b = previous->impl().widget)
            b->installEventFilter(new BuddyKeys(d, w));
    }
    return w;
}

// Both the arrows and the buddy's keys end here. The owner is notified before anything changes,
// and a nonzero answer leaves the position as it was. The starting point comes from GetPos, so a
// number typed into a kSetBuddyInt buddy counts. SetPos does the clamping: at 10 in 0..10, a step
// of +1 still sends the notification, then stays at 10.
void SpinStep(SpinControl& spin, int delta)
{
    Window::Impl& d = spin.impl();
    if (!d.widget || !d.widget->isEnabled())
        return;
    NotifyInfo n;
    n.code = UDN_DELTAPOS;
    n.pos = spin.GetPos();
    n.delta = delta;
    if (SendNotify(d, n) != 0)
        return; // refused
    spin.SetPos(n.pos + delta);
}

} // namespace detail

// Keeps the limits in the order given, since a reversed pair turns the arrows round. The current
// position is not clamped until the next SetPos.
void SpinControl::SetRange(int lower, int upper)
{
    impl().lower = lower;
    impl().upper = upper;
}

void SpinControl::GetRange(int& lower, int& upper) const
{
    lower = impl().lower;
    upper = impl().upper;
}

void SpinControl::SetPos(int pos)
{
    Impl& d = impl();
    // std::clamp needs its low bound first, so a reversed range is sorted here: with lower 100 and
    // upper 0, a position of 120 becomes 100.
    const int lo = std::min(d.lower, d.upper), hi = std::max(d.lower, d.upper);
    d.pos = std::clamp(pos, lo, hi);
    if (d.buddy != nullptr && (d.style & style::kSetBuddyInt))
        d.buddy->SetText(std::to_string(d.pos));
}

int SpinControl::GetPos() const
{
    const Impl& d = impl();
    // The buddy's text wins over the stored position and is returned as typed, without clamping: "
    // 250 " gives 250 even in 0..100. Empty or non-numeric text falls back to the last position
    // set.
    if (d.buddy != nullptr && (d.style & style::kSetBuddyInt)) {
        bool ok = false;
        const int v = ToQString(d.buddy->GetText()).trimmed().toInt(&ok);
        if (ok)
            return v;
    }
    return d.pos;
}

void SpinControl::SetBuddy(Window* buddy)
{
    // The buddy is held as a plain pointer, and null detaches it. Its text stays as it is until
    // the next SetPos.
    impl().buddy = buddy;
    WatchBuddyKeys(impl());
}
Window* SpinControl::GetBuddy() const { return impl().buddy; }

} // namespace ovram::ui
