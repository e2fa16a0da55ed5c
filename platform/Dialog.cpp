/*
 * Turns dialog templates into Qt windows and carries input from them to handlers and typed
 * members. Build makes the widget, the controls and a drawing overlay; Teardown takes them away,
 * while the Dialog object stays and can be built again. Qt events reach the Dialog through
 * DialogWidget, which checks a weak token first because the widget can outlast the Dialog.
 * Closing, Enter and Escape become IDOK or IDCANCEL commands, and EndDialog then records the
 * result and leaves the loop DoModal runs. UpdateData moves values between controls and members
 * through DataExchange, which reports only its first failure.
 */
#include "platform/Dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>

#include <unistd.h>

#include "platform/MessageBox.h"
#include "platform/TestDriver.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

namespace {

// The dialogs now in DoModal, the innermost last. Entries are removed by value, not popped,
// because a dialog may also leave by being destroyed.
std::vector<Dialog*>& ModalStack()
{
    static std::vector<Dialog*> stack;
    return stack;
}

// One-shot actions: each DoModal that gets as far as its loop takes one from the front. They go
// before the observers below.
std::deque<std::function<void(Dialog&)>>& ModalHooks()
{
    static std::deque<std::function<void(Dialog&)>> hooks;
    return hooks;
}

// Lasting actions with their handles. Only the one added last runs, and only when no one-shot
// action is waiting.
std::vector<std::pair<int, std::function<void(Dialog&)>>>& ModalObservers()
{
    static std::vector<std::pair<int, std::function<void(Dialog&)>>> observers;
    return observers;
}

// Told the template id of each dialog about to enter its modal loop. Unlike the observers above,
// all of them run, in the order they were added.
std::vector<std::pair<int, std::function<void(int)>>>& ModalEnterObservers()
{
    static std::vector<std::pair<int, std::function<void(int)>>> observers;
    return observers;
}

// The top-level dialog a page lies in (the dialog itself when it is not a page).
Dialog* TopLevelOf(Dialog& d)
{
    Dialog* cur = &d;
    while (cur->IsChildStyle()) {
        auto* up = dynamic_cast<Dialog*>(cur->GetParentWindow());
        // A page inside a window that is no Dialog ends the climb, and the page itself is
        // returned.
        if (up == nullptr)
            break;
        cur = up;
    }
    return cur;
}

// Paints a widget of a window through a device context, while the window lives.
template <class Paint>
void PaintOn(QWidget& widget, const std::weak_ptr<int>& alive, Paint paint)
{
    if (alive.expired())
        return;
    // The context draws through the painter, so it is declared after it and destroyed before it;
    // the painter must end before the paint event returns.
    QPainter painter(&widget);
    auto dc = detail::MakePaintContext(painter, widget.logicalDpiX(), widget.logicalDpiY());
    paint(*dc);
}

// A see-through surface over all controls of a dialog, on which the dialog
// draws marks around its controls; the mouse passes through it.
class OverlayWidget : public QWidget {
public:
    // Keeps only a weak hold on the owner's token: the widget goes by deleteLater, and by then the
    // Dialog may be gone.
    OverlayWidget(Dialog& owner, QWidget* parent) : QWidget(parent), owner_(owner), alive_(owner.impl().token)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        PaintOn(*this, alive_, [this](DeviceContext& dc) { DialogAccess::PaintOverlay(owner_, dc); });
    }

private:
    Dialog& owner_;
    std::weak_ptr<int> alive_;
};

// For a start-up benchmark that watches the program from outside: when
// OVRAM_REPORT_DRAWN_FD names an open descriptor, the first paint of each
// top-level dialog writes "drawn <title>" to it once the paint has gone to
// the screen (the painting and its flush to the window system end the
// event that painted; the report follows as the next posted event).
int DrawnReportFd()
{
    // Read once, at the first call; a later change of the environment has no effect.
    static const int fd = [] {
        const char* text = std::getenv("OVRAM_REPORT_DRAWN_FD");
        if (text == nullptr || *text == '\0')
            return -1;
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(text, &end, 10);
        // Takes 3 to 1023 only, which leaves out standard input, output and error. "7" gives 7;
        // "2" and "7x" give -1.
        return errno == 0 && *end == '\0' && n > 2 && n < 1024 ? static_cast<int>(n) : -1;
    }();
    return fd;
}

void ReportDrawn(const QString& title)
{
    const int fd = DrawnReportFd();
    if (fd < 0)
        return;
    // Each report must be one line, so line breaks in the title become spaces: "A", break, "B" is
    // written as "drawn A B".
    const QByteArray line = "drawn " + title.toUtf8().replace('\n', ' ') + '\n';
    (void)!::write(fd, line.constData(), static_cast<std::size_t>(line.size()));
}

// Keeps the overlay over every control and as large as the dialog.
void RaiseOverlay(Window::Impl& d)
{
    // Does nothing until Build has made the overlay. Qt puts a new child widget on top of its
    // siblings, so this has to run again after controls are added.
    QWidget* w = d.widget;
    QWidget* o = d.overlay;
    if (w == nullptr || o == nullptr)
        return;
    o->setGeometry(0, 0, w->width(), w->height());
    o->raise();
}

// The Qt side of a Dialog, either a window of its own or a page (child). owner_ may be touched
// only while alive_ has not expired: after Teardown the widget waits for its deferred deletion,
// and the Dialog may be destroyed in between.
class DialogWidget : public QDialog {
public:
    DialogWidget(Dialog& owner, QWidget* parent, bool child)
        : QDialog(parent, child ? Qt::Widget : Qt::Dialog), owner_(owner), alive_(owner.impl().token), child_(child)
    {
        // QDialog makes every widget a window of its own; a page is not.
        if (child)
            setWindowFlags(Qt::Widget);
        else
            setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setSizeGripEnabled(false);
        setMouseTracking(true);
    }

    // A window of its own opened above a dialog that goes passes to that
    // dialog's parent, where it stays as the person left it.
    void PassTo(QWidget* heir, Window* heirWindow)
    {
        if (alive_.expired() || !isWindow())
            return;
        // Position and visibility are read first because setParent hides the widget and resets its
        // position.
        const QPoint at = pos();
        const bool shown = isVisible();
        setParent(heir, windowFlags());
        move(at);
        owner_.SetParentWindow(heirWindow);
        owner_.impl().parent = heirWindow;
        if (shown) {
            show();
            raise();
        }
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QDialog::paintEvent(e);
        PaintOn(*this, alive_, [this](DeviceContext& dc) { DialogAccess::Paint(owner_, dc); });
        // Happens once for each widget, so a dialog built again reports again; pages do not count.
        // Both calls are queued to run after this paint event has returned, and Qt drops them if
        // the widget is deleted first.
        if (!firstPaintDone_ && !child_) {
            firstPaintDone_ = true;
            if (DrawnReportFd() >= 0)
                QMetaObject::invokeMethod(
                    this, [title = windowTitle()] { ReportDrawn(title); }, Qt::QueuedConnection);
            if (std::function<void()> action = DialogAccess::TakeAfterFirstPaint(owner_))
                QMetaObject::invokeMethod(
                    this,
                    [alive = alive_, action = std::move(action)] {
                        // The widget may still be there when its Dialog is gone, so the token is
                        // asked again at the time of the call.
                        if (!alive.expired())
                            action();
                    },
                    Qt::QueuedConnection);
        }
    }
    void closeEvent(QCloseEvent* e) override
    {
        // Qt must not close the window itself. The close button only sends IDCANCEL, and a handler
        // of that command may keep the dialog open.
        e->ignore();
        if (!alive_.expired())
            Route(IDCANCEL);
    }
    // QDialog calls this for Escape. The base version is left out on purpose of the command route:
    // the window stays until a handler calls EndDialog.
    void reject() override
    {
        if (!alive_.expired())
            Route(IDCANCEL);
    }
    void accept() override
    {
        if (!alive_.expired())
            Route(IDOK);
    }
    // Plain Enter clicks the first default button that is visible and enabled, searched through
    // all levels of children. Without one it sends IDOK. It returns right after the click, so one
    // key press gives one command.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!alive_.expired() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            e->modifiers() == Qt::NoModifier) {
            for (QPushButton* b : findChildren<QPushButton*>()) {
                if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                    b->click();
                    return;
                }
            }
            Route(IDOK);
            return;
        }
        QDialog::keyPressEvent(e);
    }
    void showEvent(QShowEvent* e) override
    {
        // QDialog centres itself over its parent when first shown, in screen
        // coordinates; a page would take them as its parent's and land in the
        // parent's far corner. A page stays where its dialog put it.
        if (child_)
            QWidget::showEvent(e);
        else
            QDialog::showEvent(e);
        if (!alive_.expired())
            DialogAccess::Show(owner_, true);
    }
    void hideEvent(QHideEvent* e) override
    {
        QDialog::hideEvent(e);
        if (!alive_.expired())
            DialogAccess::Show(owner_, false);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QDialog::resizeEvent(e);
        if (alive_.expired())
            return;
        RaiseOverlay(owner_.impl());
        DialogAccess::Size(owner_, width(), height());
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (!Mouse(e, e->button() == Qt::RightButton ? MouseEvent::Kind::RightDown : MouseEvent::Kind::LeftDown))
            QDialog::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!Mouse(e, e->button() == Qt::RightButton ? MouseEvent::Kind::RightUp : MouseEvent::Kind::LeftUp))
            QDialog::mouseReleaseEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // Qt's own double click handling calls mousePressEvent. A second quick right press
        // therefore still arrives as RightDown, and a left double click the dialog leaves alone
        // arrives as LeftDown.
        if (e->button() != Qt::LeftButton || !Mouse(e, MouseEvent::Kind::LeftDoubleClick))
            QDialog::mouseDoubleClickEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!Mouse(e, MouseEvent::Kind::Move))
            QDialog::mouseMoveEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        if (alive_.expired())
            return;
        MouseEvent m;
        m.kind = MouseEvent::Kind::ContextMenu;
        m.point = {e->pos().x(), e->pos().y()};
        if (!DialogAccess::Mouse(owner_, m))
            QDialog::contextMenuEvent(e);
    }

private:
    // Returns whether the dialog used the event; if not, the caller hands it to QDialog. The
    // button flags are the state after the event, so on a LeftUp leftButton is already false.
    bool Mouse(QMouseEvent* e, MouseEvent::Kind kind)
    {
        if (alive_.expired())
            return false;
        MouseEvent m;
        m.kind = kind;
        m.point = {e->position().toPoint().x(), e->position().toPoint().y()};
        m.leftButton = e->buttons() & Qt::LeftButton;
        m.rightButton = e->buttons() & Qt::RightButton;
        m.shift = e->modifiers() & Qt::ShiftModifier;
        m.control = e->modifiers() & Qt::ControlModifier;
        return DialogAccess::Mouse(owner_, m);
    }

    // Enter and Escape in a page act on the dialog the page lies in.
    void Route(int id)
    {
        Dialog* target = child_ ? TopLevelOf(owner_) : &owner_;
        target->SendCommand(id, BN_CLICKED);
    }

    Dialog& owner_;
    std::weak_ptr<int> alive_;
    bool child_;
    bool firstPaintDone_ = false;
};

// Works out a * b / c in double, so the product cannot overflow an int, and rounds halves away
// from zero: 7 * 6 / 4 is 10.5 and gives 11.
int MulDivRound(int a, int b, int c) { return static_cast<int>(std::lround(static_cast<double>(a) * b / c)); }

} // namespace

namespace test {
// Queues an action for one modal dialog; several calls serve several dialogs in turn, first in,
// first out.
void OnNextModal(std::function<void(Dialog&)> action) { ModalHooks().push_back(std::move(action)); }
void ClearModalActions()
{
    ModalHooks().clear();
    ModalObservers().clear();
    ModalEnterObservers().clear();
}
std::size_t PendingModalActions() { return ModalHooks().size(); }
int AddModalObserver(std::function<void(Dialog&)> observer)
{
    // Handles start at 1 and are not used again, even after ClearModalActions, so removing an old
    // handle cannot hit a newer observer.
    static int last = 0;
    ModalObservers().emplace_back(++last, std::move(observer));
    return last;
}
void RemoveModalObserver(int handle)
{
    auto& observers = ModalObservers();
    // An unknown handle, or one already removed, changes nothing.
    std::erase_if(observers, [handle](const auto& o) { return o.first == handle; });
}
int AddModalEnterObserver(std::function<void(int templateId)> observer)
{
    static int last = 0;
    ModalEnterObservers().emplace_back(++last, std::move(observer));
    return last;
}
void RemoveModalEnterObserver(int handle)
{
    auto& observers = ModalEnterObservers();
    std::erase_if(observers, [handle](const auto& o) { return o.first == handle; });
}
} // namespace test

// Makes no window yet; the template is looked up only in Build, so a wrong id shows as a failed
// Create or DoModal.
Dialog::Dialog(int templateId, Window* parent) : templateId_(templateId), parent_(parent)
{
    impl().id = templateId;
    impl().kind = ControlKind::Dialog;
}

Dialog::~Dialog()
{
    // A dialog destroyed during its modal run must not stay behind for GetActiveModal to return.
    auto& stack = ModalStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (impl().widget) {
        // Destroyed without DestroyWindow: the window goes, its hooks do not run
        // (the derived part of this object is already gone).
        for (auto& c : controls_)
            c->impl().owner = nullptr;
        delete impl().widget.data();
    }
}

// modal_ keeps its value after Teardown, so the window is asked for too.
bool Dialog::IsModal() const { return modal_ && Exists(); }

// Judged by the live widget, not by the template's style bits; false while there is no window.
bool Dialog::IsChildStyle() const
{
    QWidget* w = impl().widget;
    return w != nullptr && !w->isWindow();
}

// Makes the window and all its controls, then runs the init hooks. Gives false when the template
// is unknown, when a window already exists, or when the init hooks destroyed the new one. The
// controls must all be there before OnInitDialog, which fills them from the members.
bool Dialog::Build(Window* parent, bool modal, bool asChild)
{
    const DialogTemplate* t = Resources().FindDialog(templateId_);
    if (t == nullptr || Exists())
        return false;
    // A parent given here replaces the stored one and also serves later calls; null keeps the
    // stored one.
    parent_ = parent != nullptr ? parent : parent_;
    ended_ = false;
    result_ = 0;
    modal_ = modal;
    // Controls of an earlier window are set aside, not destroyed, so pointers handed out to them
    // do not dangle while retired_ holds them.
    for (auto& c : controls_)
        retired_.push_back(std::move(c));
    controls_.clear();

    QWidget* parentWidget = nullptr;
    if (parent_ != nullptr)
        parentWidget = parent_->impl().childArea ? parent_->impl().childArea.data() : parent_->impl().widget.data();
    // A page needs a parent widget to lie in. A modal dialog is never a page, even when its
    // template has kChild.
    const bool child = (asChild || (t->style & style::kChild)) && parentWidget != nullptr && !modal;
    auto* w = new DialogWidget(*this, parentWidget, child);
    detail::Attach(*this, w);
    impl().parent = parent_;
    impl().style = t->style;
    w->setFont(impl().hasFont ? detail::ToQFont(impl().font) : detail::DialogFont());
    w->setWindowTitle(detail::ToQString(t->caption));
    // The template's size is in dialog units; the widget needs pixels.
    const Rect client = MapDialogRect(Rect{0, 0, t->size.cx, t->size.cy});
    w->resize(client.Width(), client.Height());

    Window* previous = nullptr;
    for (const ControlTemplate& ct : t->controls) {
        const Rect px = MapDialogRect(ct.rect);
        // Each control is told the one made before it; the first gets null.
        controls_.push_back(detail::MakeControl(ct, detail::ToQRect(px), w, this, previous));
        previous = controls_.back().get();
    }
    impl().overlay = new OverlayWidget(*this, w);
    RaiseOverlay(impl());
    impl().overlay->show();
    if (!child) {
        QRect area;
        if (parentWidget != nullptr)
            area = parentWidget->window()->geometry();
        else if (QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        // Centres over the parent's window or the screen, but not left of or above 0: centre 500
        // and width 300 give 350, while centre 100 and width 400 would give -100 and become 0.
        if (area.isValid())
            w->move(std::max(0, area.center().x() - w->width() / 2), std::max(0, area.center().y() - w->height() / 2));
        w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    }
    // The table may have been chosen before there was a window, or for an earlier one, so it is
    // installed on the new one here.
    if (accelerators_ != 0)
        SetAccelerators(accelerators_);

    OnInitDialog();
    // OnInitDialog may have added widgets, which would lie above the overlay.
    RaiseOverlay(impl());
    OnAfterInitDialog();
    return Exists();
}

// Gives EndDialog's result, IDCANCEL when the loop ended without one, or -1 when the dialog could
// not be built. The object must outlive the loop, as its members are read after it.
int Dialog::DoModal()
{
    if (!Build(parent_, true, false))
        return -1;
    auto* w = static_cast<QDialog*>(impl().widget.data());
    // Pushed only after Build, so during OnInitDialog GetActiveModal still gives the dialog
    // underneath.
    ModalStack().push_back(this);
    // OnInitDialog may already have called EndDialog. Its done() came before exec, so entering the
    // loop now would leave the dialog waiting for a second end.
    if (!ended_) {
        // A copy: an observer may add or remove observers.
        const auto enter = ModalEnterObservers();
        for (const auto& [handle, observer] : enter)
            observer(templateId_);
        std::function<void(Dialog&)> hook;
        if (!ModalHooks().empty()) {
            hook = std::move(ModalHooks().front());
            ModalHooks().pop_front();
        } else if (!ModalObservers().empty()) {
            hook = ModalObservers().back().second;
        }
        if (hook) {
            std::weak_ptr<int> alive = impl().token;
            // A zero timer fires only once exec runs its loop, so the action sees the dialog open.
            // Having the widget as context drops the call if the widget goes; the test of ended_
            // covers an earlier event that closed the dialog.
            QTimer::singleShot(0, w, [this, alive, hook = std::move(hook)] {
                if (!alive.expired() && !ended_)
                    hook(*this);
            });
        }
        w->exec();
    }
    auto& stack = ModalStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (!ended_)
        result_ = IDCANCEL;
    Teardown();
    return result_;
}

bool Dialog::Create(Window* parent, bool asChild) { return Build(parent, false, asChild); }

// Stores the result even when there is no window. A modeless dialog is only hidden and still
// exists until DestroyWindow.
void Dialog::EndDialog(int result)
{
    ended_ = true;
    result_ = result;
    auto* w = qobject_cast<QDialog*>(impl().widget.data());
    if (w == nullptr)
        return;
    if (modal_)
        w->done(result); // leaves the modal loop; DoModal then destroys the window
    else
        w->hide();
}

void Dialog::DestroyWindow()
{
    if (!Exists())
        return;
    // Tearing the window down here would pull it from under the exec call still on the stack.
    if (modal_ && !ended_) {
        EndDialog(IDCANCEL);
        return; // DoModal destroys it once its loop has ended
    }
    Teardown();
}

// Takes the window away but keeps the Dialog and its control objects; without a window it does
// nothing. The order matters: hook, timers, controls, windows opened above, then the widget
// itself.
void Dialog::Teardown()
{
    QWidget* w = impl().widget;
    if (w == nullptr)
        return;
    // Runs first, while the controls still have their widgets and can be read.
    OnDestroy();
    // Timers are stopped at once but deleted later, since this may run inside the handler of one
    // of them. erase gives the next entry, so the loop does not step on.
    for (auto it = impl().timers.begin(); it != impl().timers.end();) {
        it->second->stop();
        it->second->deleteLater();
        it = impl().timers.erase(it);
    }
    // The control widgets die with the dialog's widget. Cutting the links here makes GetDlgItem
    // and GetControls skip these objects, which stay in controls_ until the next Build.
    for (auto& c : controls_) {
        c->impl().owner = nullptr;
        for (auto& [id, timer] : c->impl().timers) {
            timer->stop();
            timer->deleteLater();
        }
        c->impl().timers.clear();
        c->impl().widget = nullptr;
    }
    // A window opened above this dialog while it was open (a mail that came
    // in meanwhile) is not this dialog's to end.
    QWidget* heir = nullptr;
    if (parent_ != nullptr && parent_->impl().widget)
        heir = parent_->impl().childArea ? parent_->impl().childArea.data() : parent_->impl().widget.data();
    // A copy, because PassTo gives children a new parent and so changes the widget's own list
    // during the loop. Pages are no windows and go down with the widget.
    const QObjectList children = w->children();
    for (QObject* o : children)
        if (auto* above = dynamic_cast<DialogWidget*>(o); above != nullptr && above->isWindow())
            above->PassTo(heir, parent_);
    // Hidden while the Dialog still has its widget, so hideEvent reports the change before the
    // link is cut.
    w->hide();
    w->setProperty("ovramWindow", QVariant());
    impl().widget = nullptr;
    // Later: this may run inside a handler of one of the window's own controls.
    w->deleteLater();
}

// With duplicate ids the first control that still has a window is given; null when there is none.
Window* Dialog::GetDlgItem(int id) const
{
    for (const auto& c : controls_)
        if (c->Id() == id && c->Exists())
            return c.get();
    return nullptr;
}

// In debug builds, stops the program when an id is neither among the controls made nor in the
// template, so a mistyped id shows at once. Release builds check nothing.
void Dialog::CheckTemplateHolds(int id) const
{
#ifndef NDEBUG
    // A control of the template or made by code whose window is not made
    // (yet) or gone is no fault.
    for (const auto& c : controls_)
        if (c->Id() == id)
            return;
    const DialogTemplate* t = Resources().FindDialog(templateId_);
    if (t != nullptr)
        for (const ControlTemplate& c : t->controls)
            if (c.id == id)
                return;
    // Gives "NAME (1001)" when the resources know a name for the number, else just "1001".
    auto named = [](IdKind kind, int value) {
        const std::string name = Resources().NameOf(kind, value);
        return name.empty() ? std::to_string(value) : name + " (" + std::to_string(value) + ")";
    };
    std::fprintf(stderr, "Item(%s): dialog template %s %s\n", named(IdKind::Control, id).c_str(),
                 named(IdKind::Dialog, templateId_).c_str(),
                 t != nullptr ? "holds no such control" : "does not exist");
    std::abort();
#else
    (void)id;
#endif
}

std::vector<Window*> Dialog::GetControls() const
{
    std::vector<Window*> out;
    for (const auto& c : controls_)
        if (c->Exists())
            out.push_back(c.get());
    return out;
}

// Adds a control to a live window; null without one. Unlike template rectangles, rect is taken as
// pixels and not converted. The dialog owns the control returned.
Window* Dialog::CreateControl(ControlKind kind, int id, std::string_view text, const Rect& rect,
                              std::uint32_t styleBits)
{
    QWidget* w = impl().widget;
    if (w == nullptr)
        return nullptr;
    ControlTemplate t;
    t.kind = kind;
    t.id = id;
    t.text = std::string(text);
    t.style = styleBits;
    Window* previous = controls_.empty() ? nullptr : controls_.back().get();
    controls_.push_back(detail::MakeControl(t, detail::ToQRect(rect), w, this, previous));
    RaiseOverlay(impl());
    return controls_.back().get();
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// Edges are rounded one by one, so equal widths in units can differ by a pixel: with base width 6,
// units 0 to 1 become 0 to 2, and 1 to 2 become 2 to 3.
Rect Dialog::MapDialogRect(const Rect& u) const
{
    const QSize base = detail::DialogBaseUnits();
    return Rect{MulDivRound(u.left, base.width(), 4), MulDivRound(u.top, base.height(), 8),
                MulDivRound(u.right, base.width(), 4), MulDivRound(u.bottom, base.height(), 8)};
}

void Dialog::SetDlgItemText(int id, std::string_view text)
{
    if (Window* w = GetDlgItem(id))
        w->SetText(text);
}

std::string Dialog::GetDlgItemText(int id) const
{
    Window* w = GetDlgItem(id);
    return w ? w->GetText() : std::string();
}

void Dialog::SetDlgItemInt(int id, std::int64_t value) { SetDlgItemText(id, std::to_string(value)); }

// Spaces and tabs around the number are dropped and the rest must be all number: " 42 " gives 42;
// "12a", an empty text and a value beyond 64 bits fail. On failure value is left as it was.
static bool ParseInteger(const std::string& text, std::int64_t& value)
{
    std::size_t b = text.find_first_not_of(" \t");
    std::size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos)
        return false;
    const std::string s = text.substr(b, e - b + 1);
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || errno == ERANGE)
        return false;
    value = v;
    return true;
}

static bool ParseReal(const std::string& text, double& value)
{
    std::size_t b = text.find_first_not_of(" \t");
    std::size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos)
        return false;
    const std::string s = text.substr(b, e - b + 1);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Too large a number comes back from strtod as infinity, so this one test refuses it along
    // with typed "inf" and "nan".
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Gives 0 for a text that is no number; only ok tells that apart from a typed 0. GetDlgItemInt
// works the same way.
double Dialog::GetDlgItemReal(int id, bool* ok) const
{
    double v = 0;
    const bool parsed = ParseReal(GetDlgItemText(id), v);
    if (ok != nullptr)
        *ok = parsed;
    return parsed ? v : 0;
}

std::int64_t Dialog::GetDlgItemInt(int id, bool* ok) const
{
    std::int64_t v = 0;
    const bool parsed = ParseInteger(GetDlgItemText(id), v);
    if (ok != nullptr)
        *ok = parsed;
    return parsed ? v : 0;
}

void Dialog::CheckDlgButton(int id, int check)
{
    if (auto* b = Find<Button>(id))
        b->SetCheck(check);
}

int Dialog::IsDlgButtonChecked(int id) const
{
    auto* b = Find<Button>(id);
    return b ? b->GetCheck() : 0;
}

// Goes through the ids as a run of numbers and skips gaps. A checkId outside the run sets every
// button to 0.
void Dialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        if (auto* b = Find<Button>(id))
            b->SetCheck(id == checkId ? 1 : 0);
}

// The first checked id in the run, or 0 when none is checked.
int Dialog::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    return 0;
}

Window* Dialog::GetFocusControl() const
{
    QWidget* w = impl().widget;
    if (w == nullptr)
        return nullptr;
    QWidget* f = QApplication::focusWidget();
    // When the focus is in another window or nowhere, the widget this window remembers as its
    // focus is used instead.
    if (f == nullptr || f->window() != w->window())
        f = w->window()->focusWidget();
    // The focus may sit on an inner Qt widget of a control, so the search climbs to the nearest
    // widget that belongs to a Window. Reaching the dialog itself means no control has it.
    for (; f != nullptr; f = f->parentWidget()) {
        Window* win = detail::WindowOf(f);
        if (win != nullptr)
            return win == this ? nullptr : win;
    }
    return nullptr;
}

// Moves control contents to the members (save) or back. On a failure, members exchanged before the
// failing one keep their new values.
bool Dialog::UpdateData(bool save)
{
    DataExchange dx(*this, save);
    DoDataExchange(dx);
    return !dx.Failed();
}

void Dialog::OnCommandId(int id, std::function<void()> handler) { handlers_[id] = std::move(handler); }

void Dialog::OnCommandCode(int id, int code, std::function<void()> handler)
{
    codeHandlers_[{id, code}] = std::move(handler);
}

void Dialog::OnNotifyId(int id, int code, std::function<void(NotifyInfo&)> handler)
{
    notifyHandlers_[{id, code}] = std::move(handler);
}

// The result stays 0 unless OnNotify sets another.
std::intptr_t Dialog::SendNotify(NotifyInfo& info)
{
    std::intptr_t result = 0;
    OnNotify(info, result);
    return result;
}

void Dialog::PostNotifyTo(Dialog& target, const NotifyInfo& info)
{
    std::weak_ptr<int> alive = target.impl().token;
    Dialog* t = &target;
    // Posted to the application, not to the dialog's widget, so the notice still arrives if only
    // the window has gone. The token is asked on delivery because the pointer does not keep the
    // Dialog alive.
    QMetaObject::invokeMethod(
        qApp,
        [t, alive, info] {
            // SendNotify needs an info it can change, and what the lambda captured is const.
            NotifyInfo copy = info;
            if (!alive.expired())
                t->SendNotify(copy);
        },
        Qt::QueuedConnection);
}

// Remembered as well as installed, so Build can put it on the next window.
void Dialog::SetAccelerators(int tableId)
{
    accelerators_ = tableId;
    detail::InstallAccelerators(*this, tableId);
}

Dialog* Dialog::GetActiveModal()
{
    auto& stack = ModalStack();
    return stack.empty() ? nullptr : stack.back();
}

// A dialog counts as its own owner, a page too; any other window gives the dialog that holds it,
// or null once that has let it go.
Dialog* Dialog::OwnerOf(Window* window)
{
    if (window == nullptr)
        return nullptr;
    if (auto* d = dynamic_cast<Dialog*>(window))
        return d;
    return window->impl().owner;
}

bool Dialog::OnInitDialog() { return UpdateData(false); }

// A failed exchange keeps the dialog open so the person can correct the entry.
void Dialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

// Handlers for an exact id and code come first, whatever the code. Only clicks and accelerators go
// on to the plain id handlers and last to OnOK and OnCancel. A handler set for IDOK thus replaces
// OnOK and must end the dialog itself. False means nobody took the command.
bool Dialog::OnCommand(int id, int code)
{
    if (auto coded = codeHandlers_.find({id, code}); coded != codeHandlers_.end()) {
        auto handler = coded->second; // the handler may replace itself
        handler();
        return true;
    }
    if (code != BN_CLICKED && code != CMD_ACCELERATOR)
        return false;
    auto it = handlers_.find(id);
    if (it != handlers_.end()) {
        auto handler = it->second; // the handler may replace itself
        handler();
        return true;
    }
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

bool Dialog::OnNotify(NotifyInfo& info, std::intptr_t& result)
{
    auto it = notifyHandlers_.find({info.idFrom, info.code});
    if (it == notifyHandlers_.end())
        return false;
    auto handler = it->second; // the handler may replace itself
    result = 0;
    handler(info);
    return true;
}
void Dialog::OnPaint(DeviceContext& /*dc*/) {}
void Dialog::DoDataExchange(DataExchange& /*dx*/) {}

void Dialog::OnDataExchangeFailed(const std::string& message, int controlId)
{
    std::string title;
    if (!LoadString(IDS_APP_TITLE, title))
        title = QCoreApplication::applicationName().toStdString();
    MessageBox(this, message, title, MB_OK | MB_ICONEXCLAMATION);
    // After the message box, which had taken the focus itself: the person lands in the wrong field
    // with its text selected, ready to type over.
    if (Window* w = GetDlgItem(controlId)) {
        w->SetFocus();
        if (auto* e = dynamic_cast<Edit*>(w))
            e->SetSel(0, -1);
    }
}

// ------------------------------------------------------------------ DataExchange

void DataExchange::Fail(int controlId, const std::string& message)
{
    if (failed_)
        return;
    // Set before the message goes out, so a further failure stays silent and the person sees one
    // message for each exchange.
    failed_ = true;
    DialogAccess::Failed(dialog_, message, controlId);
}

// A maxChars of 0 or less means no limit: none is set on the edit box when loading and none is
// checked when saving.
void DataExchange::Text(int id, std::string& value, int maxChars)
{
    if (!Active())
        return;
    if (!saving_) {
        dialog_.SetDlgItemText(id, value);
        if (maxChars > 0)
            if (auto* e = dialog_.Item<Edit>(id))
                e->SetLimitText(maxChars);
        return;
    }
    value = dialog_.GetDlgItemText(id);
    if (maxChars > 0 && static_cast<int>(value.size()) > maxChars)
        Fail(id, FormatMessageText(LoadString(IDP_PARSE_STRING_SIZE), {std::to_string(maxChars)}));
}

void DataExchange::Text(int id, std::int64_t& value)
{
    if (!Active())
        return;
    if (!saving_) {
        dialog_.SetDlgItemInt(id, value);
        return;
    }
    bool ok = false;
    const std::int64_t v = dialog_.GetDlgItemInt(id, &ok);
    if (!ok) {
        Fail(id, LoadString(IDP_PARSE_INT));
        return;
    }
    // Reached only after a good parse, so a bad text leaves the member as it was.
    value = v;
}

// A value the member cannot hold fails as a text that is no integer does.
template <class T>
void DataExchange::NarrowedText(int id, T& value)
{
    // Goes through the 64-bit exchange and then checks the range. For an int, 3000000000 parses
    // but is above 2147483647 and fails; for an unsigned, -1 fails. Active() is asked again
    // because Text may just have failed.
    std::int64_t v = value;
    Text(id, v);
    if (Active() && saving_) {
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
            Fail(id, LoadString(IDP_PARSE_INT));
        else
            value = static_cast<T>(v);
    }
}

void DataExchange::Text(int id, int& value) { NarrowedText(id, value); }

void DataExchange::Text(int id, unsigned& value) { NarrowedText(id, value); }

// Writes up to that many significant digits without trailing zeros. Large values turn to exponent
// form: 1234567 with 6 digits gives "1.23457e+06".
static std::string FormatReal(double v, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

void DataExchange::Text(int id, double& value)
{
    if (!Active())
        return;
    if (!saving_) {
        dialog_.SetDlgItemText(id, FormatReal(value, 15));
        return;
    }
    double v = 0;
    if (!ParseReal(dialog_.GetDlgItemText(id), v)) {
        Fail(id, LoadString(IDP_PARSE_REAL));
        return;
    }
    value = v;
}

void DataExchange::Text(int id, float& value)
{
    if (!Active())
        return;
    if (!saving_) {
        // Six digits are what a float holds reliably; with 15, a float of 0.1 would show as
        // 0.100000001490116.
        dialog_.SetDlgItemText(id, FormatReal(value, 6));
        return;
    }
    double v = value;
    Text(id, v);
    if (Active())
        value = static_cast<float>(v);
}

// Both bounds are allowed values, and nothing is checked when loading. Called after a Text for the
// same id, it finds the member already changed; Int below avoids that.
void DataExchange::MinMax(int id, std::int64_t value, std::int64_t min, std::int64_t max)
{
    if (!Active() || !saving_)
        return;
    if (value < min || value > max)
        Fail(id, FormatMessageText(LoadString(IDP_PARSE_INT_RANGE), {std::to_string(min), std::to_string(max)}));
}

void DataExchange::MinMax(int id, double value, double min, double max)
{
    if (!Active() || !saving_)
        return;
    if (value < min || value > max)
        Fail(id, FormatMessageText(LoadString(IDP_PARSE_REAL_RANGE), {FormatReal(min, 15), FormatReal(max, 15)}));
}

void DataExchange::Int(int id, int& value, int min, int max)
{
    // Checked before it is stored: a value out of range leaves the member as it was.
    std::int64_t v = value;
    Text(id, v);
    if (!Active() || !saving_)
        return;
    MinMax(id, v, min, max);
    // The cast cannot lose anything, since v has passed bounds that are ints themselves. With 1 to
    // 100 allowed, a typed 300 fails and the member keeps its old value.
    if (Active())
        value = static_cast<int>(v);
}

void DataExchange::Check(int id, int& value)
{
    if (!Active())
        return;
    if (saving_)
        value = dialog_.IsDlgButtonChecked(id);
    else
        dialog_.CheckDlgButton(id, value);
}

// Exchanges the 0-based place of the checked button in its group, not its id; -1 stands for none.
// With three buttons in the group and the second checked, value becomes 1.
void DataExchange::Radio(int firstId, int& value)
{
    if (!Active())
        return;
    // The group: the first button and the radio buttons after it up to the next group start.
    std::vector<Button*> group;
    bool inGroup = false;
    // Relies on the order in which the controls were made. The first button is matched by its id
    // before its style is looked at, so its own kGroup bit does not end the group; the next kGroup
    // button or any other kind of control does.
    for (Window* w : dialog_.GetControls()) {
        if (w->Id() == firstId && w->Kind() == ControlKind::RadioButton) {
            inGroup = true;
        } else if (inGroup && (w->Kind() != ControlKind::RadioButton || (w->impl().style & style::kGroup))) {
            break;
        }
        if (inGroup)
            group.push_back(static_cast<Button*>(w));
    }
    if (saving_) {
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->GetCheck())
                value = static_cast<int>(i);
        return;
    }
    for (std::size_t i = 0; i < group.size(); ++i)
        group[i]->SetCheck(static_cast<int>(i) == value ? 1 : 0);
}

template <class Control>
Control* DataExchange::Target(int id) const
{
    // Null tells the callers below to leave both the control and the value alone.
    return Active() ? dialog_.Item<Control>(id) : nullptr;
}

void DataExchange::ComboIndex(int id, int& index)
{
    auto* c = Target<ComboBox>(id);
    if (c == nullptr)
        return;
    if (saving_)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

void DataExchange::ComboText(int id, std::string& text)
{
    auto* c = Target<ComboBox>(id);
    if (c == nullptr)
        return;
    if (saving_) {
        text = c->GetText();
    } else {
        // A text that is in the list selects that entry; only one the list lacks is set as plain
        // text.
        const int i = c->FindStringExact(-1, text);
        if (i >= 0)
            c->SetCurSel(i);
        else
            c->SetText(text);
    }
}

void DataExchange::IpAddress(int id, std::uint32_t& address)
{
    auto* ip = Target<IpAddressControl>(id);
    if (ip == nullptr)
        return;
    if (saving_)
        (void)ip->GetAddress(address);
    else
        ip->SetAddress(address);
}

void DataExchange::Time(int id, DateTime& value)
{
    auto* t = Target<DateTimeControl>(id);
    if (t == nullptr)
        return;
    if (saving_)
        value = t->GetTime();
    else
        t->SetTime(value);
}

} // namespace ovram::ui
