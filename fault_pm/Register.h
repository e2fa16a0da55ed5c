#pragma once
// What the program calls once at start-up so that the main frame makes the
// alarm views and reaches the alarm commands of this folder.

#include <cstdint>
#include <span>

#include "core/EntityAddress.h"

namespace ovram {

// Registers the alarm summary (view code 6) and the trap log (view code 7)
// with the main frame's view table.
void RegisterFaultPmViews();

// The main frame's commands this folder serves: "NE Active Alarm" (the
// active alarms of the selected NE, or of the selected entity and all below
// it), "Alarm Sync" (the selected NE's current alarms fetched again, for
// a user with the right to change them) and "xDSL Current PM" (the current
// counters of the selected line port). The frame keeps its command table
// itself: for each of these it runs RunFaultPmCommand with the command.
std::span<const int> FaultPmCommands();
// Acts on the frame's current selection; false for a command not served here.
bool RunFaultPmCommand(int command);

// "NE Active Alarm" for an NE and an entity (none: the NE itself).
void OpenActiveAlarmDialog(std::uint32_t neId, const CEntityRef* entity);

// ADSL current PM of a line port.
void OpenAdslCurrentPmDialog(std::uint32_t neId, const CEntityRef& port);

} // namespace ovram
