#pragma once
// Where a top-level window lies among the others: brought to the front (and
// activated) or sent behind every other window without moving, resizing or
// activating it.

#include "platform/Window.h"

namespace ovram::ui {

void BringWindowToTop(Window& window);
void SendWindowToBottom(Window& window);

} // namespace ovram::ui
