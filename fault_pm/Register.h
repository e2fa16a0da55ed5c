#pragma once
// What the program calls once at start-up so that the main frame makes the
// alarm views and reaches the alarm commands of this folder.

#include <cstdint>
#include <functional>
#include <span>

#include "core/EntityAddress.h"

namespace ovram {

class CMainFrame;

// Registers the alarm summary (view code 6) and the trap log (view code 7)
// with the main frame's view table, and the alarm criteria with the
// location list.
void RegisterFaultPmViews();

// The main frame's commands this folder serves: "NE Active Alarm" (the
// active alarms of the selected NE, or of the selected entity and all below
// it), "Alarm Sync" (the selected NE's current alarms fetched again, for a
// user with the right to change them), "Location Active Alarm", "Location
// History Alarm" and "NE History Alarm" (the alarm criteria in server mode,
// the NE's own alarm log in direct control), the line port counters ("xDSL
// Current PM" and "xDSL History PM", their SHDSL twins of the SHDSL popups:
// the selected port's dialog, or the xDSL port selection for any other
// selection), "Trunk Port PM" and "xDSL Long-Term PM". The frame keeps its command
// table itself: for each of these it runs RunFaultPmCommand with the command.
std::span<const int> FaultPmCommands();
// Acts on the frame's current selection; false for a command not served here.
bool RunFaultPmCommand(int command);
// Registers each of them with the main frame.
void RegisterFaultPmCommands();

// "NE Active Alarm" for an NE and an entity (none: the NE itself).
void OpenActiveAlarmDialog(std::uint32_t neId, const CEntityRef* entity);

// The alarm and event criteria: the alarms active now (active 1) or the
// history (0) of a location, or of an NE (0: none) and an entity (null: the
// NE itself). The NE list's "Active Alarm" without a row calls it with its
// location and no NE.
void OpenAlarmCriteriaDialog(std::uint32_t locationId, std::uint32_t neId, const CEntityRef* entity, int active);

// "NE History Alarm" opens the NE's own alarm and event log in direct
// control (opens::NeAlarmLog); until one is registered that command does
// nothing there.

// ADSL current PM of a line port.
void OpenAdslCurrentPmDialog(std::uint32_t neId, const CEntityRef& port);
// The xDSL port selection in a mode (CXdslPortSelectionDlg::Mode), its
// combos preselected at the NE and entity.
void OpenXdslPortSelection(std::uint32_t neId, const CEntityRef& entity, int mode);

} // namespace ovram
