/*
 * Widens a window rightwards, its left edge fixed, until the caption fits; child windows and wide
 * enough ones stay untouched.
 */
#include "kit/CaptionFit.h"

#include "platform/Resources.h"
#include "platform/Window.h"

namespace ovram {

void FitWindowToCaption(ui::Window& window, const std::string& caption)
{
    if ((window.GetStyle() & ui::style::kChild) != 0)
        return;
    // A caption 300 wide needs 300 + 140 = 440.
    const int needed = window.TextExtent(caption).cx + kCaptionRoom;
    const ui::Rect r = window.GetRectInParent();
    if (r.Width() >= needed)
        return;
    window.Move({r.left, r.top, r.left + needed, r.bottom}, true);
}

} // namespace ovram
