#pragma once
// Where top-level windows go once a window manager frames them, as a
// desktop's does: a title bar and borders drawn around the window some time
// after it is first shown. The checks that need one run under
// tests/support/with-window-manager.sh, which says so; without one a
// window's outer rectangle is its client area and they have nothing to see.

#include <chrono>
#include <cstdlib>

#include "platform/Application.h"
#include "platform/Window.h"
#include "tests/support/TestSupport.h"

namespace ovram::test {

inline bool WindowManagerFrames() { return std::getenv("OVRAM_TEST_WINDOW_MANAGER") != nullptr; }

// Shown, with its frame drawn around its client area.
inline bool IsFramed(const ui::Window& window)
{
    const ui::Rect outer = window.GetWindowRect();
    const ui::Point client = window.ClientToScreen({0, 0});
    return window.IsVisible() && (outer.top < client.y || outer.left < client.x);
}

// Runs the event loop until the window is framed and holds(outer rectangle)
// is true, or the bound (one no loaded machine reaches) runs out.
template <typename Holds>
bool WaitFramed(const ui::Window& window, Holds holds, std::chrono::milliseconds limit = kFunctionWait)
{
    WaitNote note("a window framed by the window manager");
    const auto end = std::chrono::steady_clock::now() + limit;
    ui::ProcessEvents();
    while (!IsFramed(window) || !holds(window.GetWindowRect())) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        ui::WaitForEvents(10);
    }
    return true;
}

inline bool WaitFramed(const ui::Window& window)
{
    return WaitFramed(window, [](const ui::Rect&) { return true; });
}

} // namespace ovram::test
