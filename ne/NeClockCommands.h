#pragma once
// How the main frame opens the NE clock, time-server and DNS dialogs for its
// current NE, and the commands that do it, as a table the frame registers:
//
//   for (const FrameCommand& c : NeClockCommands())
//       register c.id with c.run

#include <cstdint>
#include <vector>

#include "app/LocationCommands.h"

namespace ovram {

void OpenNeSystemTimeDialog(std::uint32_t neId);
void OpenNeTimeServerStatusDialog(std::uint32_t neId);
void OpenNeDnsServerDialog(std::uint32_t neId);

// "NE System Date/Time and UpTime", "DNS Servers" and "Time Servers".
std::vector<FrameCommand> NeClockCommands();

} // namespace ovram
