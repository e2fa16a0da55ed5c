#pragma once
// The user-interface thread's event loop.

#include <functional>

#include "gfx/Geometry.h"

namespace ovram::ui {

// Makes the process's window system ready (idempotent). The thread that calls
// it first is the user-interface thread.
void InitGui();
// Runs the event loop until QuitEventLoop; returns its exit code.
int RunEventLoop();
void QuitEventLoop(int code = 0);
// Handles what is pending (timers, posted messages, painting) and goes on
// handling what arrives for ms milliseconds, then returns. In between it
// sleeps: a wait spends no processor time while nothing happens.
void ProcessEvents(int milliseconds = 0);
// Handles what is pending; when nothing was, sleeps until something arrives
// (a timer falls due, a message is posted, from any thread) or at most ms
// milliseconds pass. For waits that check a condition after every event.
void WaitForEvents(int milliseconds);
// Called whenever the event loop has nothing left to do.
void SetIdleHandler(std::function<void()> handler);
// Runs fn on the user-interface thread later (safe from any thread).
void PostToGuiThread(std::function<void()> fn);
// True on the user-interface thread.
bool IsGuiThread();
// True on a machine with a display where windows really appear.
bool HasRealDisplay();
// The part of the main screen that windows may cover (without the desktop's
// own panels).
Rect ScreenWorkArea();
// Called once for every function key (VK_F1 ..) released anywhere in the
// program, before the window with the focus sees it; the key goes on to
// that window. A key held down reports one release. Empty removes it.
void SetFunctionKeyReleaseHook(std::function<void(int virtualKey)> hook);

} // namespace ovram::ui
