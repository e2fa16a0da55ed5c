#pragma once
// Drives windows without a person, for tests of dialogs: act on the next
// modal dialog, answer message boxes, choose from pop-up menus and file
// dialogs, and save what a window shows as a PNG file.
//
//   ui::test::OnNextModal([](ui::Dialog& d) { d.Item<ui::Button>(IDOK)->Click(); });
//   int r = dlg.DoModal();
//
// Actions run once the modal loop of the next DoModal has started, in the
// order they were queued (one action per DoModal).

#include <cstddef>
#include <functional>
#include <string>

#include "platform/Dialog.h"

namespace ovram::ui::test {

void OnNextModal(std::function<void(Dialog&)> action);
void ClearModalActions();
std::size_t PendingModalActions();

// Saves what the window shows now as a PNG file; false when not written.
bool SaveWindowPng(const Window& window, const std::string& path);

// Acts as the user pressing the window's close box.
void PressCloseBox(Window& window);
// Acts as the user pressing a key in the window with the focus: "Return", "Escape", "F5", "Ctrl+N".
void PressKey(Window& window, const std::string& keys);

// Acts as the user's mouse over a window's surface at a client point.
void MouseAt(Window& window, MouseEvent::Kind kind, Point point);

// The dialog running modally in front, nullptr when none.
inline Dialog* ActiveModal() { return Dialog::GetActiveModal(); }

} // namespace ovram::ui::test
