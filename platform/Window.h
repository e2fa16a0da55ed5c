#pragma once
// Windows and controls addressed by integer ids. A Window wraps one on-screen
// window (a dialog, a page, a control); controls are created from a dialog
// template (Resources.h) or by code, belong to their dialog, and report to it:
// buttons, combo boxes and edits send commands (id and notification code),
// lists, trees, tabs, spins and date-time pickers send notifications
// (Dialog::OnCommand, Dialog::OnNotify).

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DeviceContext.h"
#include "gfx/Geometry.h"
#include "platform/Messages.h"
#include "platform/Resources.h"

namespace ovram::ui {

class Dialog;
class ImageList;

class Window {
public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window exists on screen (created and not destroyed).
    bool Exists() const;
    int Id() const;
    ControlKind Kind() const;
    // The template's style flags (Resources.h style::k...), 0 for windows made otherwise.
    std::uint32_t GetStyle() const;
    // The dialog whose template made this control (a dialog: its parent dialog).
    Window* GetParent() const;

    std::string GetText() const;
    void SetText(std::string_view text);
    // The text shown while the pointer rests on the window, enabled or not;
    // empty for none.
    std::string GetToolTip() const;
    void SetToolTip(std::string_view text);

    void Show(bool show);
    // Shown, and every window it lies in is shown too.
    bool IsVisible() const;
    // Not hidden itself (whatever its parents are).
    bool IsShownFlag() const;
    void Enable(bool enable);
    bool IsEnabled() const;
    void SetFocus();
    bool HasFocus() const;
    bool IsMinimized() const;

    // Screen coordinates; a top-level window's outer rectangle (title bar and
    // borders included); a combo box with its dropped-down list.
    Rect GetWindowRect() const;
    // (0, 0, width, height).
    Rect GetClientRect() const;
    // The rectangle in its parent's client coordinates (top-level windows:
    // the outer rectangle on the screen), measured as GetWindowRect measures.
    Rect GetRectInParent() const;
    // Takes a rectangle as GetRectInParent gives it.
    void Move(const Rect& rectInParent, bool repaint = true);
    Point ClientToScreen(Point p) const;
    Point ScreenToClient(Point p) const;
    void Invalidate(bool erase = true);
    // Paints what is pending at once (Invalidate only schedules).
    void UpdateWindow();

    void SetFont(const FontSpec& font);
    FontSpec GetFont() const;
    // Text extent in this window's font.
    Size TextExtent(std::string_view text) const;

    // Timers call OnTimer(id) on this window's thread until killed; setting
    // an id again restarts it with the new period.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool HasTimer(int id) const;

    // Queues OnMessage for this window; safe from any thread. A message for a
    // window that is gone by then is dropped.
    void PostMessage(std::uint32_t msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
    // Calls OnMessage at once (on the window's thread only).
    std::intptr_t SendMessage(std::uint32_t msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);

    // Hands a command to this window as a control, menu or accelerator would
    // (code BN_CLICKED / CMD_MENU 0, CMD_ACCELERATOR 1); true when handled.
    bool SendCommand(int id, int code = BN_CLICKED);

    // Draws this window into an image as it looks now (for tests and previews).
    Image Grab() const;

    struct Impl;
    Impl& impl() const { return *d_; }

protected:
    Window();

    virtual void OnTimer(int id);
    virtual bool OnCommand(int id, int code);
    virtual std::intptr_t OnMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam);

private:
    friend struct WindowAccess;
    std::unique_ptr<Impl> d_;
};

// ------------------------------------------------------------------ controls

class Button : public Window {
public:
    // Check boxes and radio buttons: 0 unchecked, 1 checked.
    int GetCheck() const;
    void SetCheck(int check);
    void SetDefault(bool isDefault);
};

class Edit : public Window {
public:
    void SetLimitText(int maxChars);   // 0: no limit
    int GetLimitText() const;
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    void SetPassword(bool password);
    bool IsPassword() const;
    void SetDigitsOnly(bool digitsOnly);
    // Selection by character positions; end -1 means to the end.
    void SetSel(int start, int end);
    void GetSel(int& start, int& end) const;
};

class ComboBox : public Window {
public:
    int AddString(std::string_view text);          // index; sorted combos insert in order
    int InsertString(int index, std::string_view text); // -1 appends
    int DeleteString(int index);                   // remaining count, -1 when out of range
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;                         // -1 when none
    int SetCurSel(int index);                      // -1 clears; returns index or -1
    std::string GetLBText(int index) const;
    bool SetItemData(int index, std::uint32_t data);
    std::uint32_t GetItemData(int index) const;    // 0 outside the list
    int FindStringExact(int startAfter, std::string_view text) const; // -1 when none
    int FindItemData(std::uint32_t data) const;    // first index with that data, -1
    int SelectString(int startAfter, std::string_view prefix);
    bool IsDroppedDown() const;
    void ShowDropDown(bool show);
};

// The text a list cell shows of `text`: one line, each control character a
// peer's text may carry (a tab, an escape, a line end) as a blank. Every
// list, and every owner that draws a list's cells itself, shows this.
[[nodiscard]] std::string CellShownText(std::string_view text);

class ListView : public Window {
public:
    enum Align { kLeft = 0, kRight = 1, kCenter = 2 };

    int InsertColumn(int index, std::string_view title, int align, int width);
    bool DeleteColumn(int index);
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    std::string GetColumnTitle(int column) const;
    void SetColumnTitle(int column, std::string_view title);
    void SetColumnAlign(int column, int align);   // header text alignment
    // Header image from the list's image list (-1 none), on the left or right of the title.
    void SetColumnImage(int column, int image, bool onRight);
    int GetColumnImage(int column) const;
    bool IsColumnImageOnRight(int column) const;
    // The width the header needs to draw the column's title whole, with its
    // picture; 0 when there is no such column.
    int GetColumnTitleWidth(int column) const;
    // The tip the header shows over the column: its whole title when the
    // column is too narrow for it, else nothing.
    std::string GetColumnHeaderTip(int column) const;

    int InsertItem(int index, std::string_view text, int image = -1); // index, -1 on failure
    bool DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount() const;
    bool SetItemText(int item, int column, std::string_view text);
    // The texts of the cells from firstColumn on, in one step (what a long
    // list writes for each new row); false when the row is not there or the
    // texts reach past the last column.
    bool SetItemTexts(int item, int firstColumn, std::span<const std::string_view> texts);
    std::string GetItemText(int item, int column) const;
    bool SetItemData(int item, std::intptr_t data);
    std::intptr_t GetItemData(int item) const;
    bool SetItemImage(int item, int column, int image);
    int GetItemImage(int item, int column) const; // -1 when none
    void SetItemIndent(int item, int indent);
    int GetItemIndent(int item) const;

    // State bits LVIS_SELECTED, LVIS_FOCUSED and the check box (LVIS_CHECKED / LVIS_UNCHECKED).
    unsigned GetItemState(int item, unsigned mask) const;
    void SetItemState(int item, unsigned state, unsigned mask);
    int GetNextItem(int start, unsigned flags) const;  // start -1: from the first row
    int GetSelectedCount() const;
    int GetFirstSelected() const { return GetNextItem(-1, LVNI_SELECTED); }
    void SelectItem(int item);                         // only this row selected and focused
    bool GetCheck(int item) const;
    void SetCheck(int item, bool checked);
    int FindItemData(std::intptr_t data, int startAfter = -1) const;

    void SetFullRowSelect(bool on);
    void SetGridLines(bool on);
    void SetCheckBoxes(bool on);
    bool HasCheckBoxes() const;
    void SetSubItemImages(bool on);
    bool HasSubItemImages() const;
    void SetSingleSelection(bool on);
    bool HasSortHeader() const;
    // The small pictures of rows and headers; the list does not own it.
    void SetImageList(const ImageList* images);
    const ImageList* GetImageList() const;
    // Pictures for the headers alone (sort arrows), without giving the rows
    // an image column; null: the rows' pictures.
    void SetHeaderImageList(const ImageList* images);

    // Reorders rows by item data, stably: compare(a, b) < 0 puts a first.
    // The rows stay where they were, and readable, while compare runs.
    void SortItems(const std::function<int(std::intptr_t, std::intptr_t)>& compare);

    int GetTopIndex() const;
    int GetCountPerPage() const;
    // The width the columns can fill: the list less its frame and vertical scroll bar.
    int GetClientWidth() const;
    void EnsureVisible(int item);
    // Cell and row rectangles in the list's client coordinates (column -1: the whole row).
    Rect GetItemRect(int item, int column = -1) const;
    // Row and column under a point of the client area; (-1, -1) when none.
    void SubItemHitTest(Point p, int& item, int& column) const;
    // The same for the mouse cursor's current position.
    void HitTestCursor(int& item, int& column) const;
    Rect GetHeaderRect() const;
};

// Trees report to their dialog: TVN_SELCHANGED and TVN_ITEMEXPANDED; NM_CLICK
// (left button, before the tree moves its selection), NM_RCLICK (the right
// button leaves the selection alone), NM_DBLCLK, NM_RETURN, TVN_KEYDOWN
// (before the tree acts on the key) with point and treeItem of the item
// under the mouse; NM_CUSTOMDRAW per item (stage CDDS_ITEMPREPAINT: the
// owner may change textColor and textBkColor); TVN_GETINFOTIP when the mouse
// rests over a label while tips are on (the owner fills text).
class TreeView : public Window {
public:
    using Item = std::uintptr_t; // 0: none / the root
    static constexpr Item kRoot = 0;

    Item InsertItem(std::string_view text, Item parent = kRoot, std::intptr_t data = 0, int image = -1);
    bool DeleteItem(Item item);
    void DeleteAllItems();
    int GetCount() const;
    std::string GetItemText(Item item) const;
    bool SetItemText(Item item, std::string_view text);
    std::intptr_t GetItemData(Item item) const;
    bool SetItemData(Item item, std::intptr_t data);
    // Picture index of the tree's image list, drawn whenever the item is; -1 none.
    bool SetItemImage(Item item, int image);
    int GetItemImage(Item item) const;
    Item GetParentItem(Item item) const;
    Item GetChildItem(Item item) const;       // first child; kRoot: first top-level item
    Item GetNextSiblingItem(Item item) const;
    Item GetSelectedItem() const;
    bool SelectItem(Item item);               // sends TVN_SELCHANGED
    bool Expand(Item item, bool expand);      // sends TVN_ITEMEXPANDED
    bool IsExpanded(Item item) const;
    // The tree draws its pictures from the list at paint time; it does not own it.
    void SetImageList(const ImageList* images);
    const ImageList* GetImageList() const;

    // Row height in pixels; 0 goes back to the height the font and pictures need.
    void SetItemHeight(int pixels);
    int GetItemHeight() const;
    // Whether TVN_GETINFOTIP is asked for.
    void EnableToolTips(bool on);

    // Scrolls and expands the parents so that the item is shown.
    void EnsureVisible(Item item);
    // The first item shown at the top of the tree; 0 when empty.
    Item GetFirstVisibleItem() const;
    // The next item in display order (the children of expanded items
    // included), whether scrolled into view or not; 0 after the last.
    Item GetNextVisibleItem(Item item) const;
    // How many whole rows the tree shows at once.
    int GetVisibleCount() const;
    // The item's row (labelOnly: its picture and text) in the tree's client
    // coordinates; empty when the item is not shown.
    Rect GetItemRect(Item item, bool labelOnly) const;
    // The item at a point of the tree's client area; 0 over no item.
    Item HitTest(Point client) const;
    // The item under the mouse cursor; 0 when none.
    Item HitTestCursor() const;
    // Puts the mouse cursor on the centre of the item's label.
    void MoveCursorTo(Item item);
};

class TabControl : public Window {
public:
    int InsertItem(int index, std::string_view text, std::intptr_t param = 0); // -1 appends
    bool DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount() const;
    std::string GetItemText(int index) const;
    bool SetItemText(int index, std::string_view text);
    std::intptr_t GetItemParam(int index) const;
    bool SetItemParam(int index, std::intptr_t param);
    int GetCurSel() const;
    // Selects without notifying, as a program does; -1 deselects.
    int SetCurSel(int index);
    // The strip of tabs in the control's client coordinates.
    Rect GetItemRect(int index) const;
};

class SpinControl : public Window {
public:
    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    void SetPos(int pos);
    int GetPos() const;
    // The control whose text shows the position (set-buddy-int style).
    void SetBuddy(Window* buddy);
    Window* GetBuddy() const;
};

class ProgressControl : public Window {
public:
    void SetRange(int lower, int upper);
    void SetPos(int pos);
    int GetPos() const;
};

class SliderControl : public Window {
public:
    void SetRange(int lower, int upper);
    void SetPos(int pos);
    int GetPos() const;
};

// Local date and time as the pickers show them.
struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class DateTimeControl : public Window {
public:
    DateTime GetTime() const;
    void SetTime(const DateTime& t);
    void SetFormat(std::string_view format); // "yyyy-MM-dd" ("yyy": the whole year too), "HH:mm:ss"
    // The earliest and latest value the picker takes.
    void SetRange(const DateTime& earliest, const DateTime& latest);
};

class IpAddressControl : public Window {
public:
    // Host order: a.b.c.d is (a << 24) | (b << 16) | (c << 8) | d.
    void SetAddress(std::uint32_t address);
    // The number of fields filled in (4 for a whole address); address gets the value.
    int GetAddress(std::uint32_t& address) const;
    bool IsBlank() const;
    void ClearAddress();
};

class PictureControl : public Window {
public:
    void SetImage(const Image& image);
    Image GetImage() const;
};

} // namespace ovram::ui
