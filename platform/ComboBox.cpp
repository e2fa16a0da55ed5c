// Combo boxes: drop-down lists, editable or not.

#include <QAbstractItemView>
#include <QComboBox>

#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

using detail::FromQString;
using detail::ToQString;

namespace {

// Puts the classic combo box commands and list calls on top of a Qt combo box. What the person
// does leaves the widget through its signals and the two popup overrides, each of which checks the
// life token and then calls SendCommand. Calls from the program go the other way: they fetch the
// widget through ComboOf, and those that change items or the choice hold a QuietScope meanwhile.
// Without a widget the calls return -1, 0, false or an empty text, or do nothing.
class ComboWidget : public QComboBox {
public:
    explicit ComboWidget(Window::Impl& d, QWidget* parent) : QComboBox(parent), d_(d), alive_(d.token) {}
    void showPopup() override
    {
        // The command goes out before the list opens, so a handler that fills the list does so
        // before it is shown.
        if (!alive_.expired())
            detail::SendCommand(d_, CBN_DROPDOWN);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (!alive_.expired())
            detail::SendCommand(d_, CBN_CLOSEUP);
    }

private:
    Window::Impl& d_;
    // Expires with the token of d_, which is a bare reference and may be used only while the token
    // lives.
    std::weak_ptr<int> alive_;
};

} // namespace

namespace detail {

QWidget* MakeComboWidget(Window::Impl& d, const ControlTemplate& t, QWidget* parent)
{
    std::weak_ptr<int> alive = d.token;
    Window::Impl* dp = &d;
    auto* c = new ComboWidget(d, parent);
    c->setEditable(t.style & style::kDropDown);
    c->setMaxVisibleItems(12);
    // Qt emits activated for a choice by the person, even of the same item again, and not for
    // setCurrentIndex, so SetCurSel raises no CBN_SELCHANGE here.
    QObject::connect(c, qOverload<int>(&QComboBox::activated), c, [dp, alive](int) {
        if (!alive.expired())
            SendCommand(*dp, CBN_SELCHANGE);
    });
    if (c->isEditable()) {
        QObject::connect(c, &QComboBox::editTextChanged, c, [dp, alive](const QString&) {
            if (!alive.expired())
                SendCommand(*dp, CBN_EDITCHANGE);
        });
    }
    SendFocusCommands(d, c, CBN_SETFOCUS, CBN_KILLFOCUS);
    return c;
}

} // namespace detail

static QComboBox* ComboOf(const Window& w) { return qobject_cast<QComboBox*>(w.impl().widget.data()); }

int ComboBox::AddString(std::string_view text)
{
    QComboBox* c = ComboOf(*this);
    if (c == nullptr)
        return -1;
    QuietScope quiet(impl());
    const QString s = ToQString(text);
    int index = c->count();
    // Equal texts are passed over, so a duplicate lands after its equals: with "Alpha" and "beta"
    // present, "BETA" gets index 2. The scan relies on the items already being in order.
    if (impl().style & style::kSort) {
        index = 0;
        while (index < c->count() && QString::compare(c->itemText(index), s, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    c->insertItem(index, s, QVariant::fromValue<uint>(0));
    if (c->count() == 1 && !c->isEditable())
        c->setCurrentIndex(-1); // a new combo shows no choice until one is made
    return index;
}

int ComboBox::InsertString(int index, std::string_view text)
{
    QComboBox* c = ComboOf(*this);
    if (c == nullptr || index > c->count())
        return -1;
    QuietScope quiet(impl());
    if (index < 0)
        index = c->count();
    // Qt may choose an item by itself when one enters an empty list, so having no choice is
    // remembered and restored. An existing choice needs no help: Qt moves it along with its item.
    const int current = c->currentIndex();
    c->insertItem(index, ToQString(text), QVariant::fromValue<uint>(0));
    if (current < 0)
        c->setCurrentIndex(-1);
    return index;
}

int ComboBox::DeleteString(int index)
{
    QComboBox* c = WithItem(ComboOf(*this), index);
    if (c == nullptr)
        return -1;
    QuietScope quiet(impl());
    c->removeItem(index);
    return c->count();
}

void ComboBox::ResetContent()
{
    if (QComboBox* c = ComboOf(*this)) {
        QuietScope quiet(impl());
        c->clear();
        // Text typed without choosing an item can outlive the items, so it is emptied separately.
        if (c->isEditable())
            c->setEditText(QString());
    }
}

int ComboBox::GetCount() const
{
    QComboBox* c = ComboOf(*this);
    return c ? c->count() : 0;
}

int ComboBox::GetCurSel() const
{
    QComboBox* c = ComboOf(*this);
    return c ? c->currentIndex() : -1;
}

int ComboBox::SetCurSel(int index)
{
    QComboBox* c = ComboOf(*this);
    if (c == nullptr)
        return -1;
    QuietScope quiet(impl());
    // An index out of range clears the choice, so -1 is returned for a deliberate clearing too.
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        return -1;
    }
    c->setCurrentIndex(index);
    return index;
}

std::string ComboBox::GetLBText(int index) const
{
    QComboBox* c = WithItem(ComboOf(*this), index);
    return c ? FromQString(c->itemText(index)) : std::string();
}

bool ComboBox::SetItemData(int index, std::uint32_t data)
{
    QComboBox* c = WithItem(ComboOf(*this), index);
    if (c == nullptr)
        return false;
    c->setItemData(index, QVariant::fromValue<uint>(data));
    return true;
}

std::uint32_t ComboBox::GetItemData(int index) const
{
    QComboBox* c = WithItem(ComboOf(*this), index);
    if (c == nullptr)
        return 0;
    return c->itemData(index).value<uint>();
}

int ComboBox::FindStringExact(int startAfter, std::string_view text) const
{
    QComboBox* c = ComboOf(*this);
    if (c == nullptr)
        return -1;
    const QString s = ToQString(text);
    const int n = c->count();
    for (int k = 1; k <= n; ++k) {
        // The search starts after startAfter and wraps, trying that item last: with 4 items and
        // startAfter 2 the order is 3, 0, 1, 2. A negative start begins at 0, and an empty list
        // never reaches the division.
        const int i = ((startAfter < 0 ? -1 : startAfter) + k) % n;
        if (QString::compare(c->itemText(i), s, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ComboBox::FindItemData(std::uint32_t data) const
{
    // Items start with data 0, so a search for 0 also finds one whose data was never set.
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemData(i) == data)
            return i;
    return -1;
}

int ComboBox::SelectString(int startAfter, std::string_view prefix)
{
    QComboBox* c = ComboOf(*this);
    if (c == nullptr || c->count() == 0)
        return -1;
    const QString s = ToQString(prefix);
    const int n = c->count();
    for (int k = 1; k <= n; ++k) {
        const int i = ((startAfter < 0 ? -1 : startAfter) + k) % n;
        // An empty prefix matches the first item tried. Without a match the choice stays as it
        // was.
        if (c->itemText(i).startsWith(s, Qt::CaseInsensitive))
            return SetCurSel(i);
    }
    return -1;
}

bool ComboBox::IsDroppedDown() const
{
    QComboBox* c = ComboOf(*this);
    return c != nullptr && c->view() != nullptr && c->view()->isVisible();
}

void ComboBox::ShowDropDown(bool show)
{
    // Both calls are virtual and reach the overrides above, so opening or closing from the program
    // sends CBN_DROPDOWN and CBN_CLOSEUP as well.
    if (QComboBox* c = ComboOf(*this)) {
        if (show)
            c->showPopup();
        else
            c->hidePopup();
    }
}

} // namespace ovram::ui
