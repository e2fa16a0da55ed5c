#pragma once
// Drives windows without a person, for tests of dialogs: act on the next
// modal dialog, answer message boxes, choose from pop-up menus and file
// dialogs, and save what a window shows as a PNG file.
//
//   ui::test::OnNextModal([](ui::Dialog& d) { ui::test::Click(d, IDOK); });
//   int r = dlg.DoModal();
//
// Actions run once the modal loop of the next DoModal has started, in the
// order they were queued (one action per DoModal).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialog.h"

namespace ovram::ui::test {

void OnNextModal(std::function<void(Dialog&)> action);
// Clears the queued actions and the observers.
void ClearModalActions();
std::size_t PendingModalActions();
// Every modal dialog that no queued action takes goes to the observer added
// last, once its modal loop has started. Unlike a chain of OnNextModal
// actions, where each action queues the next, a dialog opened before an
// earlier dialog's action has run (a message posted from another thread,
// handled as the loop starts) is not missed.
int AddModalObserver(std::function<void(Dialog&)> observer);
void RemoveModalObserver(int handle);
// Told, at once, of every modal dialog whose loop is about to start: a
// dialog that closes before its loop's first turn (a wait box whose request
// ended meanwhile) is told too, though no observer above ever gets it.
int AddModalEnterObserver(std::function<void(int templateId)> observer);
void RemoveModalEnterObserver(int handle);

// Acting on a dialog's controls by id as the user would; false when the
// control is missing, of another kind, disabled or the index is out of range.
bool Click(Dialog& dialog, int buttonId);
bool Type(Dialog& dialog, int editId, const std::string& text);
bool Choose(Dialog& dialog, int comboId, int index);
bool ChooseTab(Dialog& dialog, int tabId, int index);
bool ClickRow(Dialog& dialog, int listId, int row, int column = 0);

// Acting on one control as the user would; nothing happens when it is
// disabled or the index is out of range.
// A click on a button sends its command.
void Click(Button& button);
// Typing replaces the text, through the limit and the filter of a number or
// address edit, and sends EN_CHANGE.
void TypeText(Window& edit, std::string_view text);
// Choosing an item sends CBN_SELCHANGE.
void ChooseItem(ComboBox& combo, int index);
// Clicking a cell selects its row and sends NM_CLICK (and LVN_ITEMCHANGED);
// a right click sends NM_RCLICK, a double click NM_CLICK and NM_DBLCLK.
// Item -1 is the empty space below the rows: the selection is cleared.
void ClickCell(ListView& list, int item, int column, bool right = false, bool dbl = false);
// A header click sends LVN_COLUMNCLICK.
void ClickHeader(ListView& list, int column);
void PressEnter(ListView& list);
// Dragging a column divider: HDN_ITEMCHANGING may refuse it.
void DragColumnWidth(ListView& list, int column, int width);
// Choosing a tab sends TCN_SELCHANGE.
void ChooseTab(TabControl& tabs, int index);
// Pressing an arrow: UDN_DELTAPOS may refuse the step.
void Step(SpinControl& spin, int delta);
// Changing the value sends DTN_DATETIMECHANGE.
void ChangeTime(DateTimeControl& picker, const DateTime& t);
// Typing into a picker as the person does: the whole text selected, then
// replaced key by key (as far as the picker lets the keys through), then
// finished with Enter or by the focus leaving the picker.
enum class TypingEnd { Enter, FocusLeaves };
void TypeDate(DateTimeControl& picker, std::string_view text, TypingEnd end = TypingEnd::Enter);

// Trees: the mouse pointer rests over an item's label, or (item 0) over no
// item (the empty space below the items, else outside the tree).
void PointAt(TreeView& tree, TreeView::Item item);
// The user's click on an item (0: over no item): the pointer moves there,
// then the button goes down and up. A left click sends NM_CLICK and moves the
// selection, a right click sends NM_RCLICK, a double click adds NM_DBLCLK.
void ClickTreeItem(TreeView& tree, TreeView::Item item, bool right = false, bool dbl = false);
// The pointer rests over an item's label until its tip shows; the tip's text
// (empty when none shows).
std::string HoverTreeTip(TreeView& tree, TreeView::Item item);

// Reading a report list: every row's cell texts, column by column.
std::vector<std::vector<std::string>> ListCells(const Dialog& dialog, int listId);
// The text a list cell shows (which may differ from the text it keeps).
std::string ShownCellText(ListView& list, int item, int column);

// Saves what the window shows now as a PNG file; false when not written.
bool SaveWindowPng(const Window& window, const std::string& path);

// Acts as the user choosing an enabled item of the window's menu bar, or of a
// menu below it, by its text as the menu template writes it ("&Login");
// false when there is none.
bool ChooseMenuBarItem(Window& window, const std::string& text);

// Whether the item of the window's menu bar (or of a menu below it) with that
// text, a submenu's included, can be chosen or opened; false when there is none.
bool IsMenuBarItemEnabled(Window& window, const std::string& text);

// How many menus of the program's own the window's menu bar holds after
// pending deletions ran.
int CountMenuBarMenus(Window& window);

// Acts as the user pressing the window's close box.
void PressCloseBox(Window& window);
// Acts as the user pressing a key in the window with the focus: "Return", "Escape", "F5", "Ctrl+N".
void PressKey(Window& window, const std::string& keys);
// Whether the keys a person types go to the control now: it has the focus
// of its window and that window is the active one (Window::HasFocus also
// answers for a window that is not active).
bool HasKeyboardFocus(const Window& control);

// Acts as the user's mouse over a window's surface at a client point.
void MouseAt(Window& window, MouseEvent::Kind kind, Point point);

// The dialog running modally in front, nullptr when none.
inline Dialog* ActiveModal() { return Dialog::GetActiveModal(); }

// The dialogs shown as windows of their own (modal or modeless, not pages
// inside another window), in no particular order.
std::vector<Dialog*> OpenDialogs();

// Whether a modal window keeps the person from this window: it lies behind
// the modal one and takes no input. A window the modal one owns (opened
// above it) is not kept from them.
bool IsBlockedByModal(const Window& window);

} // namespace ovram::ui::test
