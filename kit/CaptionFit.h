#pragma once
// A caption longer than its window is cut by the window system, mid-word
// and often from the front, so that the dialog's own name is what goes
// missing. A top-level window whose caption would be cut grows to show it
// whole; its controls keep their places.

#include <string>

namespace ovram {

namespace ui {
class Window;
}

// What the window system keeps of a title bar besides the caption: the
// window's icon and its buttons.
inline constexpr int kCaptionRoom = 140;

// Widens a top-level window (not a page) so that the caption fits.
void FitWindowToCaption(ui::Window& window, const std::string& caption);

} // namespace ovram
