// The factory of the controls: the Qt widget behind each classic control kind
// of a dialog template, with the bridges from its signals to commands of the
// owner dialog. The kinds with operations or widgets of their own live in
// files named after their classes (Button.cpp, ListView.cpp ...).

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QValidator>

#include <algorithm>

#include "platform/ImageList.h"
#include "platform/Chart.h"
#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

using detail::FromQString;
using detail::ToQString;

namespace {

// Focus changes of edits and combo boxes become commands.
class FocusFilter : public QObject {
public:
    // The parent is the watched widget itself, so the filter is destroyed with it. The window
    // behind d may go earlier, which is what the token is for.
    FocusFilter(Window::Impl& d, int setCode, int killCode, QObject* parent)
        : QObject(parent), d_(d), set_(setCode), kill_(killCode), alive_(d.token) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!alive_.expired()) {
            if (e->type() == QEvent::FocusIn)
                detail::SendCommand(d_, set_);
            else if (e->type() == QEvent::FocusOut)
                detail::SendCommand(d_, kill_);
        }
        // The filter only observes: the event still reaches the widget, after the command has been
        // sent.
        return QObject::eventFilter(o, e);
    }

private:
    Window::Impl& d_;
    int set_;
    int kill_;
    std::weak_ptr<int> alive_;
};

// Centring wins when both alignment flags are set, and the text starts at the top in each case.
Qt::Alignment StaticAlign(std::uint32_t s)
{
    if (s & style::kCenter)
        return Qt::AlignHCenter | Qt::AlignTop;
    if (s & style::kRight)
        return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

QString MnemonicText(const std::string& text) { return ToQString(text); }

// Statics, group boxes and other controls without operations of their own.
struct PlainWindow : Window {};

// QChar::isDigit would also take the digits of other scripts, so the range is spelled out.
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Checked by hand, not by a pattern: a pattern is compiled at its first use,
// which for the login dialog's edits fell inside the first paint of the run.
// Every prefix of what these take is itself taken, so an input is either
// whole or beyond repair: no state in between.
class CharValidator final : public QValidator {
public:
    using Check = bool (*)(const QString&);
    CharValidator(Check check, QObject* parent) : QValidator(parent), check_(check) {}

    // Invalid makes a line edit refuse the keystroke or paste and keep the text it had.
    State validate(QString& input, int& pos) const override
    {
        if (check_(input))
            return Acceptable;
        pos = static_cast<int>(input.size());
        return Invalid;
    }

private:
    Check check_;
};

// Empty text passes, since there is no character to fail, so the field can be cleared.
bool AllDigits(const QString& text) { return std::all_of(text.begin(), text.end(), IsAsciiDigit); }

bool DottedGroups(const QString& text)
{
    int groups = 1;
    int digits = 0;
    for (const QChar c : text) {
        if (c == u'.') {
            if (++groups > 4)
                return false;
            digits = 0;
        } else if (!IsAsciiDigit(c) || ++digits > 3) {
            return false;
        }
    }
    return true;
}

} // namespace

namespace detail {

QValidator* NewDigitsValidator(QObject* parent) { return new CharValidator(AllDigits, parent); }
QValidator* NewDottedAddressValidator(QObject* parent) { return new CharValidator(DottedGroups, parent); }

void SendFocusCommands(Window::Impl& d, QWidget* w, int setCode, int killCode)
{
    // The widget owns the filter, so nobody has to remove it.
    w->installEventFilter(new FocusFilter(d, setCode, killCode, w));
}

// Builds one control in two passes over its kind: first the Window object, whose Impl is filled
// in, then the Qt widget, whose makers and signal handlers need that Impl. Afterwards the widget
// is attached, placed, linked to a label before it and given its enabled and shown state. The
// caller owns the result. As previous it passes the control just before this one, or null; radio
// groups and label mnemonics depend on that order.
std::unique_ptr<Window> MakeControl(const ControlTemplate& t, const QRect& px, QWidget* parent, Dialog* owner,
                                    Window* previous)
{
    std::unique_ptr<Window> window;
    switch (t.kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: window = std::make_unique<Button>(); break;
    case ControlKind::Edit: window = std::make_unique<Edit>(); break;
    case ControlKind::ComboBox: window = std::make_unique<ComboBox>(); break;
    case ControlKind::ListView: window = std::make_unique<ListView>(); break;
    case ControlKind::TreeView: window = std::make_unique<TreeView>(); break;
    case ControlKind::Tab: window = std::make_unique<TabControl>(); break;
    case ControlKind::Spin: window = std::make_unique<SpinControl>(); break;
    case ControlKind::Progress: window = std::make_unique<ProgressControl>(); break;
    case ControlKind::Slider: window = std::make_unique<SliderControl>(); break;
    case ControlKind::DateTime: window = std::make_unique<DateTimeControl>(); break;
    case ControlKind::IpAddress: window = std::make_unique<IpAddressControl>(); break;
    case ControlKind::Picture: window = std::make_unique<PictureControl>(); break;
    case ControlKind::Chart: window = std::make_unique<Chart>(); break;
    case ControlKind::ChartGrid: window = std::make_unique<ChartGrid>(); break;
    // Statics and group boxes end up here, as does any kind without a class of its own.
    default: window = std::make_unique<PlainWindow>(); break;
    }
    Window::Impl& d = window->impl();
    d.id = t.id;
    d.kind = t.kind;
    d.owner = owner;
    d.parent = owner;
    d.style = t.style;
    // The handlers below capture the bare pointer together with this weak token and test the token
    // first: a widget may still emit after its Window has gone.
    std::weak_ptr<int> alive = d.token;
    Window::Impl* dp = &d;
    QWidget* w = nullptr;

    switch (t.kind) {
    case ControlKind::Static: {
        auto* label = new QLabel(MnemonicText(t.text), parent);
        // "&x" marks a mnemonic and "&&" stands for '&' in every static text;
        // the toolkit reads them so only in a label with a buddy. The label
        // is its own until a control after it takes the place (below).
        label->setBuddy(label);
        label->setAlignment(StaticAlign(t.style));
        // Text wraps only in a label taller than two lines: with a font 13 pixels high, 26 stays
        // on one line and 27 wraps.
        label->setWordWrap(px.height() > 2 * QFontMetrics(DialogFont()).height());
        // The sunken frame wins when both frame flags are set.
        if (t.style & style::kSunken)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        else if (t.style & style::kBorder)
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        w = label;
        break;
    }
    case ControlKind::Picture: {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (t.style & style::kSunken)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        w = label;
        break;
    }
    case ControlKind::GroupBox: {
        auto* box = new QGroupBox(MnemonicText(t.text), parent);
        w = box;
        break;
    }
    case ControlKind::Button: {
        auto* b = new QPushButton(MnemonicText(t.text), parent);
        // In a dialog Qt makes push buttons auto-default, so whichever has the focus would take
        // Enter. With this off, the button of the default style keeps it.
        b->setAutoDefault(false);
        b->setDefault(t.style & style::kDefault);
        QObject::connect(b, &QPushButton::clicked, b, [dp, alive] {
            if (!alive.expired())
                SendCommand(*dp, BN_CLICKED);
        });
        w = b;
        break;
    }
    case ControlKind::CheckBox: {
        auto* b = new QCheckBox(MnemonicText(t.text), parent);
        // clicked, unlike toggled, stays silent when the program sets the check mark, so only a
        // click becomes a command.
        QObject::connect(b, &QCheckBox::clicked, b, [dp, alive] {
            if (!alive.expired())
                SendCommand(*dp, BN_CLICKED);
        });
        w = b;
        break;
    }
    case ControlKind::RadioButton: {
        auto* b = new QRadioButton(MnemonicText(t.text), parent);
        // Qt's own exclusion would join all radio buttons of the same parent into one group.
        b->setAutoExclusive(false);
        // Radio buttons of one group exclude each other: a group runs from a
        // button with the group flag (or the first after another kind of
        // control) to the next such start.
        QButtonGroup* group = nullptr;
        // The group is handed on from button to button: for A (group flag), B, C (group flag), D
        // the result is A with B and C with D. Any other control in between also ends a group,
        // because only the control directly before is looked at.
        if (previous != nullptr && previous->Kind() == ControlKind::RadioButton && !(t.style & style::kGroup)) {
            auto* prev = qobject_cast<QRadioButton*>(previous->impl().widget.data());
            if (prev != nullptr)
                group = prev->group();
        }
        if (group == nullptr) {
            // The group belongs to the common parent, not to its first button, as the later
            // buttons share it.
            group = new QButtonGroup(parent);
            group->setExclusive(true);
        }
        group->addButton(b);
        QObject::connect(b, &QRadioButton::clicked, b, [dp, alive] {
            if (!alive.expired())
                SendCommand(*dp, BN_CLICKED);
        });
        w = b;
        break;
    }
    case ControlKind::Edit: {
        if (t.style & style::kMultiLine) {
            auto* e = new QPlainTextEdit(ToQString(t.text), parent);
            e->setReadOnly(t.style & style::kReadOnly);
            e->setVerticalScrollBarPolicy((t.style & style::kVScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            // Tab moves on to the next control instead of entering a tab character.
            e->setTabChangesFocus(true);
            QObject::connect(e, &QPlainTextEdit::textChanged, e, [dp, alive] {
                if (!alive.expired())
                    SendCommand(*dp, EN_CHANGE);
            });
            SendFocusCommands(d, e, EN_SETFOCUS, EN_KILLFOCUS);
            w = e;
        } else {
            auto* e = new QLineEdit(ToQString(t.text), parent);
            e->setReadOnly(t.style & style::kReadOnly);
            if (t.style & style::kPassword)
                e->setEchoMode(QLineEdit::Password);
            if (t.style & style::kRight)
                e->setAlignment(Qt::AlignRight);
            // Without a limit in the template Qt's own maximum length stays.
            if (t.limit > 0)
                e->setMaxLength(t.limit);
            if (t.style & style::kNumber) {
                e->setValidator(detail::NewDigitsValidator(e));
                d.digitsOnly = true;
            }
            // textChanged, unlike textEdited, fires for text set by the program too.
            QObject::connect(e, &QLineEdit::textChanged, e, [dp, alive] {
                if (!alive.expired())
                    SendCommand(*dp, EN_CHANGE);
            });
            SendFocusCommands(d, e, EN_SETFOCUS, EN_KILLFOCUS);
            w = e;
        }
        break;
    }
    case ControlKind::ComboBox: w = MakeComboWidget(d, t, parent); break;
    case ControlKind::ListView: w = MakeListWidget(d, t, parent); break;
    case ControlKind::TreeView: w = MakeTreeWidget(d, parent); break;
    case ControlKind::Tab: {
        auto* bar = new QTabBar(parent);
        bar->setDrawBase(true);
        bar->setExpanding(false);
        // Two signals share this handler. A click on the tab Qt already holds as current changes
        // nothing there, so only tabBarClicked reports it; a click on another tab raises both, and
        // the comparison with tabSel lets just the first through. A click beside the tabs arrives
        // as -1 and is dropped. The token is tested first because the other tests read through dp.
        auto chosen = [dp, alive](int index) {
            if (alive.expired() || dp->quiet > 0 || index < 0 || index == dp->tabSel)
                return;
            // Stored before the notification, so the second signal of the same click finds the tab
            // already chosen.
            dp->tabSel = index;
            NotifyInfo n;
            n.code = TCN_SELCHANGE;
            n.item = index;
            SendNotify(*dp, n);
        };
        QObject::connect(bar, &QTabBar::currentChanged, bar, chosen);
        QObject::connect(bar, &QTabBar::tabBarClicked, bar, chosen);
        w = bar;
        break;
    }
    case ControlKind::Spin: w = MakeSpinWidget(d, t, px, parent, previous); break;
    case ControlKind::Progress: {
        auto* p = new QProgressBar(parent);
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        w = p;
        break;
    }
    case ControlKind::Slider: {
        auto* s = new QSlider((t.style & style::kVertical) ? Qt::Vertical : Qt::Horizontal, parent);
        s->setRange(0, 100);
        w = s;
        break;
    }
    case ControlKind::DateTime: w = MakeDateTimeWidget(d, t, parent); break;
    case ControlKind::IpAddress: {
        auto* e = new QLineEdit(parent);
        e->setValidator(detail::NewDottedAddressValidator(e));
        e->setPlaceholderText(QStringLiteral("   .   .   ."));
        QObject::connect(e, &QLineEdit::textChanged, e, [dp, alive] {
            if (!alive.expired())
                SendCommand(*dp, EN_CHANGE);
        });
        SendFocusCommands(d, e, EN_SETFOCUS, EN_KILLFOCUS);
        w = e;
        break;
    }
    // The cast holds because the first switch made a Chart for this same kind; the two switches
    // must stay in step.
    case ControlKind::Chart: w = MakeChartWidget(static_cast<Chart&>(*window), parent); break;
    case ControlKind::ChartGrid: w = MakeChartGridWidget(static_cast<ChartGrid&>(*window), parent); break;
    default: w = new QWidget(parent); break;
    }

    Attach(*window, w);
    QRect geometry = px;
    if (t.kind == ControlKind::ComboBox) {
        // A combo box's template height includes its dropped-down list.
        geometry.setHeight(std::min(px.height(), w->sizeHint().height()));
        d.dropHeight = px.height();
        // The height left below the closed box is turned into rows: a template height of 120, a
        // box of 24 and a font height of 14 give 96 / 16 = 6 rows. At least 5 are shown, also when
        // the template leaves no room for a list. This replaces the 12 set by MakeComboWidget.
        const int rows = (px.height() - geometry.height()) / std::max(1, QFontMetrics(DialogFont()).height() + 2);
        static_cast<QComboBox*>(w)->setMaxVisibleItems(std::max(5, rows));
    }
    w->setGeometry(geometry);
    // A label's "&x" moves the focus to the control after it, as the key of a mnemonic.
    if (previous != nullptr && previous->Kind() == ControlKind::Static && t.kind != ControlKind::Static &&
        t.kind != ControlKind::GroupBox && t.kind != ControlKind::Picture) {
        if (auto* label = qobject_cast<QLabel*>(previous->impl().widget.data()))
            label->setBuddy(w);
    }
    if (t.style & style::kDisabled)
        w->setEnabled(false);
    // Hiding it explicitly keeps the widget hidden when its parent is shown later.
    w->setVisible(!(t.style & style::kHidden));
    // The controls inside a group box are its siblings, not its children, so the box goes to the
    // bottom of the stack, where it cannot cover them or take their clicks.
    if (t.kind == ControlKind::GroupBox)
        w->lower();
    // Done last, when the widget is attached and has its size. A picture number of 0 leaves the
    // control empty.
    if (t.kind == ControlKind::Picture && t.picture > 0)
        static_cast<PictureControl*>(window.get())->SetImage(LoadPicture(t.picture));
    return window;
}

} // namespace detail

} // namespace ovram::ui
