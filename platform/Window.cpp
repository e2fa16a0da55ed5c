/*
 * Wraps a Qt widget in a window interface of ids, commands, notifications, timers and messages.
 * Attach links the two: the window keeps a pointer that turns null when the widget is destroyed,
 * and the widget carries a property leading back to the window. Either may go first, so the
 * methods test the pointer before using the widget. Controls report to their owner through
 * detail::SendCommand and detail::SendNotify, which fall silent while the control is muted.
 * Shortcuts, timers and posted messages run later, from the event loop, and test the window's
 * token before touching it.
 */
#include "platform/Window.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QVariant>

#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

namespace {
constexpr const char* kWindowProperty = "ovramWindow";
// The widget properties that hold what a control shows, in the order they are
// looked for; GetText and SetText use the first one a widget has.
constexpr const char* kTextProperties[] = {"text", "plainText", "title", "currentText"};
}

Window::Impl::~Impl()
{
    // The timers have no QObject parent, so nothing else frees them. deleteLater is needed because
    // the window may be destroyed from within one of their own timeouts.
    for (auto& [id, timer] : timers) {
        timer->stop();
        timer->deleteLater();
    }
}

namespace detail {

// Gives the window a widget was attached to, or null for Qt's own inner widgets and for those
// whose window has gone.
Window* WindowOf(const QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    const QVariant v = widget->property(kWindowProperty);
    return v.isValid() ? static_cast<Window*>(v.value<void*>()) : nullptr;
}

void Attach(Window& window, QWidget* widget)
{
    window.impl().widget = widget;
    // The cast starts from a Window pointer, and WindowOf casts back to exactly that type. Storing
    // the address of a derived class as void* could give a wrong pointer there.
    if (widget != nullptr)
        widget->setProperty(kWindowProperty, QVariant::fromValue(static_cast<void*>(&window)));
}

void InstallAccelerators(Window& window, int tableId)
{
    QWidget* w = window.impl().widget;
    const AcceleratorTable* table = Resources().FindAccelerators(tableId);
    if (w == nullptr || table == nullptr)
        return;
    std::weak_ptr<int> alive = window.impl().token;
    Window* target = &window;
    for (const AcceleratorEntry& e : table->entries) {
        // The widget is the shortcut's parent and deletes it. Each call adds a new set, so
        // installing a table twice makes its keys ambiguous to Qt.
        auto* shortcut = new QShortcut(QKeySequence(ToQString(e.keys)), w);
        shortcut->setContext(Qt::WindowShortcut);
        // Copied out of the entry, so the handler does not depend on the table later on.
        const int command = e.command;
        QObject::connect(shortcut, &QShortcut::activated, w, [target, alive, command] {
            if (!alive.expired())
                target->SendCommand(command, CMD_ACCELERATOR);
        });
    }
}

void SendCommand(Window::Impl& control, int code)
{
    if (control.quiet > 0 || control.owner == nullptr)
        return;
    control.owner->SendCommand(control.id, code);
}

std::intptr_t SendNotify(Window::Impl& control, NotifyInfo& info)
{
    // Zero is also the answer when nobody was asked. Otherwise the owner works on the caller's own
    // info, which is how colours and tip texts come back.
    if (control.quiet > 0 || control.owner == nullptr)
        return 0;
    info.idFrom = control.id;
    info.from = control.self;
    return control.owner->SendNotify(info);
}

QSize DialogBaseUnits()
{
    // The dialog font is the same for the whole run, so are its units: they
    // are measured once, not again for every control of every dialog laid
    // out (each measure reads the letters anew).
    static const QSize units = [] {
        const QFont font = DialogFont();
        // The average width of the letters, as dialog units have always been
        // measured: their advances side by side, no kerning between them.
        // Taken letter by letter, which leaves the font's shaping tables
        // unread: this font draws no text of the login dialog, and reading
        // them for a string no one sees cost a millisecond of every start.
        const QFontMetricsF fm(font);
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        qreal advance = 0;
        for (const QChar letter : letters)
            advance += fm.horizontalAdvance(letter);
        // Halves the sum over 26 letters and rounds, which gives the average of all 52. A sum of
        // 364 gives 14, then 15 / 2 = 7; a sum of 390 gives 15, then 16 / 2 = 8, for an average of
        // 7.5.
        const int x = (qRound(advance) / 26 + 1) / 2;
        return QSize(std::max(1, x), std::max(1, QFontMetrics(font).height()));
    }();
    return units;
}

} // namespace detail

Window::Window() : d_(std::make_unique<Impl>())
{
    // Qt needs its application object before the first widget is made, and every window passes
    // through here.
    detail::EnsureGuiApplication();
    d_->self = this;
}

Window::~Window()
{
    // The widget may live on, and WindowOf would otherwise keep returning a pointer to this
    // destroyed window.
    if (d_->widget)
        d_->widget->setProperty(kWindowProperty, QVariant());
}

bool Window::Exists() const { return !d_->widget.isNull(); }
int Window::Id() const { return d_->id; }
ControlKind Window::Kind() const { return d_->kind; }
std::uint32_t Window::GetStyle() const { return d_->style; }
Window* Window::GetParent() const { return d_->parent; }

std::string Window::GetText() const
{
    QWidget* w = d_->widget;
    if (w == nullptr)
        return {};
    // A dialog shows its title even when it is embedded in another window and so is no top-level
    // widget.
    if (w->isWindow() || d_->kind == ControlKind::Dialog)
        return detail::FromQString(w->windowTitle());
    for (const char* property : kTextProperties) {
        const QVariant value = w->property(property);
        if (value.isValid())
            return detail::FromQString(value.toString());
    }
    return detail::FromQString(w->windowTitle());
}

std::string Window::GetToolTip() const
{
    return d_->widget != nullptr ? detail::FromQString(d_->widget->toolTip()) : std::string{};
}

void Window::SetToolTip(std::string_view text)
{
    if (d_->widget != nullptr)
        d_->widget->setToolTip(detail::ToQString(text));
}

void Window::SetText(std::string_view text)
{
    QWidget* w = d_->widget;
    if (w == nullptr)
        return;
    const QString s = detail::ToQString(text);
    if (w->isWindow() || d_->kind == ControlKind::Dialog) {
        w->setWindowTitle(s);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // An editable combo takes any text; a drop-down list only one of its items.
        if (combo->isEditable())
            combo->setEditText(s);
        else if (const int i = combo->findText(s, Qt::MatchFixedString); i >= 0)
            combo->setCurrentIndex(i);
        return;
    }
    for (const char* name : kTextProperties) {
        if (w->property(name).isValid()) {
            w->setProperty(name, s);
            return;
        }
    }
    w->setWindowTitle(s);
}

void Window::Show(bool show)
{
    if (d_->widget)
        d_->widget->setVisible(show);
}

bool Window::IsVisible() const { return d_->widget && d_->widget->isVisible(); }
// Asks about this widget alone: a control not hidden itself, in a dialog that is hidden, counts as
// shown here but not in IsVisible.
bool Window::IsShownFlag() const { return d_->widget && !d_->widget->isHidden(); }

void Window::Enable(bool enable)
{
    if (d_->widget)
        d_->widget->setEnabled(enable);
}

bool Window::IsEnabled() const { return d_->widget && d_->widget->isEnabled(); }

void Window::SetFocus()
{
    if (d_->widget)
        d_->widget->setFocus(Qt::OtherFocusReason);
}

bool Window::HasFocus() const
{
    QWidget* w = d_->widget;
    if (w == nullptr)
        return false;
    if (w->hasFocus())
        return true;
    // A window that is not active (always so without a display) still knows
    // which of its controls would have the focus.
    QWidget* f = w->window()->focusWidget();
    // Climbs from the focused widget to the nearest one that belongs to a Window. The line edit
    // inside an editable combo box thus counts for the combo, while a dialog does not claim the
    // focus of its controls.
    while (f != nullptr && f != w && detail::WindowOf(f) == nullptr)
        f = f->parentWidget();
    return f == w;
}

bool Window::IsMinimized() const { return d_->widget && d_->widget->isMinimized(); }

namespace {

// A combo box counts with its dropped-down list, as its template gives it.
QSize OuterSize(const Window::Impl& d, const QWidget* w)
{
    QSize s = w->size();
    if (d.kind == ControlKind::ComboBox && d.dropHeight > s.height())
        s.setHeight(d.dropHeight);
    return s;
}

} // namespace

Rect Window::GetWindowRect() const
{
    QWidget* w = d_->widget;
    if (w == nullptr)
        return {};
    // Top-level windows include title bar and borders; for a control its own corner is turned into
    // screen coordinates.
    const QRect frame = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), OuterSize(*d_, w));
    return detail::FromQRect(frame);
}

Rect Window::GetClientRect() const
{
    QWidget* w = d_->widget;
    return w ? Rect{0, 0, w->width(), w->height()} : Rect{};
}

Rect Window::GetRectInParent() const
{
    QWidget* w = d_->widget;
    if (w == nullptr)
        return {};
    if (w->isWindow())
        return detail::FromQRect(w->frameGeometry());
    return detail::FromQRect(QRect(w->pos(), OuterSize(*d_, w)));
}

void Window::Move(const Rect& r, bool repaint)
{
    QWidget* w = d_->widget;
    if (w == nullptr)
        return;
    QRect target = detail::ToQRect(r);
    if (w->isWindow()) {
        // The rectangle is the outer one, title bar and borders included.
        const QRect frame = w->frameGeometry();
        const QRect client = w->geometry();
        // setGeometry places the inside, so the frame's share is taken off each side. With 8
        // pixels left, right and below and 30 above, a request for 300 by 200 leaves 284 by 162.
        target.adjust(client.left() - frame.left(), client.top() - frame.top(), client.right() - frame.right(),
                      client.bottom() - frame.bottom());
    } else if (d_->kind == ControlKind::ComboBox) {
        // The height given for a combo box includes its list. Asked for 120 where the box itself
        // needs 24, it remembers 120, which OuterSize later reports, and makes the widget 24 high.
        d_->dropHeight = target.height();
        target.setHeight(std::min(target.height(), w->sizeHint().height()));
    }
    w->setGeometry(target);
    if (repaint)
        w->update();
}

Point Window::ClientToScreen(Point p) const
{
    if (!d_->widget)
        return p;
    const QPoint g = d_->widget->mapToGlobal(QPoint(p.x, p.y));
    return {g.x(), g.y()};
}

Point Window::ScreenToClient(Point p) const
{
    if (!d_->widget)
        return p;
    const QPoint l = d_->widget->mapFromGlobal(QPoint(p.x, p.y));
    return {l.x(), l.y()};
}

void Window::Invalidate(bool /*erase*/)
{
    if (d_->widget)
        d_->widget->update();
}

void Window::UpdateWindow()
{
    // Paints before returning, whereas Invalidate leaves the painting to the event loop, which
    // joins several requests into one.
    if (d_->widget)
        d_->widget->repaint();
}

void Window::SetFont(const FontSpec& font)
{
    // Remembered even without a widget, so GetFont returns what was set here.
    d_->font = font;
    d_->hasFont = true;
    if (d_->widget)
        d_->widget->setFont(detail::ToQFont(font));
}

FontSpec Window::GetFont() const
{
    if (d_->hasFont)
        return d_->font;
    FontSpec f;
    f.height = -detail::DialogFont().pixelSize();
    return f;
}

Size Window::TextExtent(std::string_view text) const
{
    const QFont f = d_->widget ? d_->widget->font() : detail::DialogFont();
    const QFontMetrics fm(f);
    return Size{fm.horizontalAdvance(detail::ToQString(text)), fm.height()};
}

void Window::SetTimer(int id, int milliseconds)
{
    // A new id creates a null entry, filled below through this reference. A known id keeps its
    // timer and merely restarts it with the new interval. Timers repeat until KillTimer.
    QTimer*& timer = d_->timers[id];
    if (timer == nullptr) {
        timer = new QTimer();
        std::weak_ptr<int> alive = d_->token;
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, alive] {
            if (!alive.expired())
                WindowAccess::Timer(*this, id);
        });
    }
    // A negative interval becomes 0, which fires on every turn of the event loop.
    timer->start(std::max(0, milliseconds));
}

void Window::KillTimer(int id)
{
    auto it = d_->timers.find(id);
    if (it == d_->timers.end())
        return;
    it->second->stop();
    it->second->deleteLater(); // the timer may be the one calling us
    // With the entry gone, HasTimer is false at once, and a SetTimer for the same id from within
    // the handler makes a fresh timer.
    d_->timers.erase(it);
}

bool Window::HasTimer(int id) const { return d_->timers.count(id) != 0; }

void Window::PostMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    std::weak_ptr<int> alive = d_->token;
    // Queued on the application object, the message is handled in its thread once control is back
    // in the event loop, not during this call. The parameters are copied as numbers, so anything
    // they point to must live until then.
    QMetaObject::invokeMethod(
        qApp,
        [this, alive, msg, wParam, lParam] {
            if (!alive.expired())
                WindowAccess::Message(*this, msg, wParam, lParam);
        },
        Qt::QueuedConnection);
}

std::intptr_t Window::SendMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    // A direct call: the handler runs in the caller's thread and has finished when this returns.
    return OnMessage(msg, wParam, lParam);
}

Image Window::Grab() const
{
    if (!d_->widget)
        return Image();
    QWidget* w = d_->widget;
    // A widget not shown yet may not have its final style and font, which polishing applies before
    // the picture is taken.
    if (!w->testAttribute(Qt::WA_WState_Polished))
        w->ensurePolished();
    return detail::FromQImage(w->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// The handlers here do nothing by default; derived classes override those they need.
void Window::OnTimer(int /*id*/) {}

bool Window::SendCommand(int id, int code) { return OnCommand(id, code); }

bool Window::OnCommand(int /*id*/, int /*code*/) { return false; }

std::intptr_t Window::OnMessage(std::uint32_t /*msg*/, std::intptr_t /*wParam*/, std::intptr_t /*lParam*/)
{
    return 0;
}

} // namespace ovram::ui
