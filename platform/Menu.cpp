/*
 * Keeps a menu as a plain tree of items that is searched and changed by command id, and turns it
 * into a Qt menu only while it is shown. Load copies the tree out of the shared resources, so
 * greying, ticking or tipping an item stays with that copy. TrackPopup takes the choice either
 * from the installed answerer or from a QMenu that FillMenu builds, and in both cases sends the
 * command on to the owner. The answerer is a single function for the whole process and stays in
 * force until it is replaced.
 */
#include "platform/Menu.h"

#include <QCursor>
#include <QMenu>

#include "platform/Window.h"
#include "platform/detail/WindowImpl.h"

namespace ovram::ui {

namespace {

PopupMenuAnswerer& Answerer()
{
    static PopupMenuAnswerer answerer;
    return answerer;
}

// A command may stand on several items, so the search goes on after a hit. A popup is entered but
// not matched itself, whatever its command field holds.
template <typename Fn>
bool ForEachCommand(std::vector<MenuItem>& items, int command, Fn fn)
{
    bool found = false;
    for (MenuItem& item : items) {
        // The |= evaluates its right side even when found is already true, unlike ||, so later
        // popups are still visited after a hit.
        if (item.IsPopup())
            found |= ForEachCommand(item.children, command, fn);
        else if (!item.separator && item.command == command) {
            fn(item);
            found = true;
        }
    }
    return found;
}

// Depth first, in menu order: the first match answers for all items with that command. The pointer
// leads into items and holds only while that vector is unchanged.
const MenuItem* FindCommand(const std::vector<MenuItem>& items, int command)
{
    for (const MenuItem& item : items) {
        if (item.IsPopup()) {
            if (const MenuItem* found = FindCommand(item.children, command))
                return found;
        } else if (!item.separator && item.command == command) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

namespace detail {

// Calls itself for each popup. What ties an action to its command is left to bind, so the caller
// decides how a choice is reported back.
void FillMenu(QMenu& menu, const std::vector<MenuItem>& items, const std::function<void(QAction&, int command)>& bind)
{
    // Whether a submenu offers anything: one that only holds greyed items
    // is greyed itself rather than opening on nothing to choose.
    const std::function<bool(const std::vector<MenuItem>&)> offers = [&offers](const std::vector<MenuItem>& list) {
        for (const MenuItem& item : list)
            if (item.IsPopup() ? offers(item.children) : !item.separator && !item.grayed)
                return true;
        return false;
    };
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu.addSeparator();
        } else if (item.IsPopup()) {
            QMenu* sub = menu.addMenu(ToQString(item.text));
            FillMenu(*sub, item.children, bind);
            sub->menuAction()->setEnabled(offers(item.children));
        } else {
            // Text after a tab shows as the key; the accelerator table does the work.
            QAction* a = menu.addAction(ToQString(item.text));
            a->setEnabled(!item.grayed);
            // Only a ticked item is made checkable; choosing an unticked one therefore leaves no
            // tick of Qt's own on it.
            a->setCheckable(item.checked);
            a->setChecked(item.checked);
            if (!item.tip.empty()) {
                a->setToolTip(ToQString(item.tip));
                // QMenu hides the tips of its actions by default, so they are turned on for a menu
                // with at least one tip.
                menu.setToolTipsVisible(true);
            }
            bind(*a, item.command);
        }
    }
}

} // namespace detail

Menu Menu::Load(int menuId)
{
    const MenuTemplate* t = Resources().FindMenu(menuId);
    return t ? Menu(t->items) : Menu();
}

Menu Menu::GetSubMenu(int position) const
{
    if (position < 0 || position >= GetItemCount() || !items_[static_cast<std::size_t>(position)].IsPopup())
        return Menu();
    return Menu(items_[static_cast<std::size_t>(position)].children);
}

int Menu::GetItemCommand(int position) const
{
    if (position < 0 || position >= GetItemCount())
        return 0;
    const MenuItem& item = items_[static_cast<std::size_t>(position)];
    return item.IsPopup() || item.separator ? 0 : item.command;
}

std::string Menu::GetItemText(int position) const
{
    return position >= 0 && position < GetItemCount() ? items_[static_cast<std::size_t>(position)].text
                                                       : std::string();
}

// True tells that the command was found, not that its state changed.
bool Menu::EnableItem(int command, bool enable)
{
    return ForEachCommand(items_, command, [enable](MenuItem& i) { i.grayed = !enable; });
}

bool Menu::SetItemTip(int command, const std::string& tip)
{
    return ForEachCommand(items_, command, [&tip](MenuItem& i) { i.tip = tip; });
}

std::string Menu::GetItemTip(int command) const
{
    const MenuItem* i = FindCommand(items_, command);
    return i != nullptr ? i->tip : std::string();
}

bool Menu::CheckItem(int command, bool check)
{
    return ForEachCommand(items_, command, [check](MenuItem& i) { i.checked = check; });
}

// A command that is absent counts as not enabled.
bool Menu::IsItemEnabled(int command) const
{
    const MenuItem* i = FindCommand(items_, command);
    return i != nullptr && !i->grayed;
}

bool Menu::IsItemChecked(int command) const
{
    const MenuItem* i = FindCommand(items_, command);
    return i != nullptr && i->checked;
}

int Menu::TrackPopup(Point screen, Window* owner) const
{
    if (IsEmpty())
        return 0;
    int command = 0;
    if (Answerer()) {
        command = Answerer()(*this);
        // A person cannot choose what is greyed or absent.
        const MenuItem* item = FindCommand(items_, command);
        if (item == nullptr || item->grayed)
            command = 0;
    } else {
        detail::EnsureGuiApplication();
        QMenu menu(owner != nullptr ? owner->impl().widget.data() : nullptr);
        // The chosen action tells its command through its data.
        detail::FillMenu(menu, items_, [](QAction& a, int command) { a.setData(command); });
        QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
        command = chosen != nullptr ? chosen->data().toInt() : 0;
    }
    // The window may have closed while the menu was up, so its existence is asked only now, after
    // the choice.
    if (command != 0 && owner != nullptr && owner->Exists())
        owner->SendCommand(command, CMD_MENU);
    return command;
}

void SetPopupMenuAnswerer(PopupMenuAnswerer answerer) { Answerer() = std::move(answerer); }

Point GetCursorPos()
{
    detail::EnsureGuiApplication();
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

} // namespace ovram::ui
