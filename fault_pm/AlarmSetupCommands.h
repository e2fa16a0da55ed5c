#pragma once
// The main frame's commands that open the alarm set-up windows for its
// current selection: alarm definitions (of the NE or the server's
// templates), the NE's alarm inputs and outputs, hardware monitoring and its
// thresholds, the notification triggers and the history alarm statistics.

#include <vector>

#include "app/LocationCommands.h"

namespace ovram {

std::vector<FrameCommand> AlarmSetupCommands();

} // namespace ovram
