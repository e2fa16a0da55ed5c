#pragma once
// Menus from numbered menu resources: submenus by position, items greyed or
// checked by command id, and pop-ups at a screen point whose chosen command
// goes to an owner window (OnCommand with code CMD_MENU).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "platform/Resources.h"

namespace ovram::ui {

class Window;

class Menu {
public:
    Menu() = default;
    explicit Menu(std::vector<MenuItem> items) : items_(std::move(items)) {}
    // The menu resource of that number; an empty menu when there is none.
    static Menu Load(int menuId);

    bool IsEmpty() const { return items_.empty(); }
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    // The popup at a position as a menu of its own (a copy); empty when the
    // position holds no popup.
    Menu GetSubMenu(int position) const;
    int GetItemCommand(int position) const;     // 0 for popups and separators
    std::string GetItemText(int position) const;

    // Every item with that command in this menu and its popups; false when none.
    bool EnableItem(int command, bool enable);
    bool CheckItem(int command, bool check);
    bool IsItemEnabled(int command) const;
    bool IsItemChecked(int command) const;
    // The tip of every item with that command (empty: none); false when none.
    bool SetItemTip(int command, const std::string& tip);
    std::string GetItemTip(int command) const;

    // Shows the menu at a screen point and waits for a choice; the chosen
    // command goes to owner (when given). Returns the command, 0 when the
    // menu was dismissed.
    int TrackPopup(Point screen, Window* owner) const;

    const std::vector<MenuItem>& Items() const { return items_; }

private:
    std::vector<MenuItem> items_;
};

// Replaces the person choosing from pop-up menus: gets the menu shown and
// returns the chosen command (0: dismissed). Empty restores real menus.
using PopupMenuAnswerer = std::function<int(const Menu& menu)>;
void SetPopupMenuAnswerer(PopupMenuAnswerer answerer);

// The mouse cursor in screen coordinates.
Point GetCursorPos();

} // namespace ovram::ui
