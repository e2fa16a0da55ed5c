#pragma once
// What the program calls once at start-up so that the main frame makes the
// alarm views and reaches the alarm commands of this folder.

#include <cstdint>

#include "core/EntityAddress.h"

namespace ovram {

// Registers the alarm summary (view code 6) and the trap log (view code 7)
// with the main frame's view table.
void RegisterFaultPmViews();

// The frame's "NE Active Alarm" command: the active alarms of the NE, or of
// the entity and everything below it (no entity: the NE itself).
void OpenActiveAlarmDialog(std::uint32_t neId, const CEntityRef* entity);

} // namespace ovram
