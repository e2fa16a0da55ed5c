#pragma once
// What the program calls once at start-up so that the main frame makes the
// alarm views and reaches the alarm and PM windows of this folder.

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

// The main frame's commands of this folder: its dialog classes by the names
// the command table opens them by (the active alarms, the alarm criteria,
// the NE's own alarm log, the alarm set-up lists, the port counters and the
// xDSL port selection), and "Alarm Sync" (the selected NE's current alarms
// fetched again), which acts by itself.
void RegisterFaultPmCommands();
// The commands of this folder that act by themselves ("Alarm Sync").
std::span<const int> FaultPmCommands();
// Acts on the frame's current selection; false for a command not served here.
bool RunFaultPmCommand(int command);

// "NE Active Alarm" for an NE and an entity (none: the NE itself).
void OpenActiveAlarmDialog(std::uint32_t neId, const CEntityRef* entity);

// The alarm and event criteria: the alarms active now
// (CAlarmEventCriteriaDlg::kActive) or the history (kHistory) of a
// location, or of an NE (0: none) and an entity (null: the NE itself). The
// NE list's "Active Alarm" without a row calls it with its location and no
// NE.
void OpenAlarmCriteriaDialog(std::uint32_t locationId, std::uint32_t neId, const CEntityRef* entity, int kind);

// The xDSL port selection in a mode (CXdslPortSelectionDlg::Mode), its
// combos preselected at the NE and entity.
void OpenXdslPortSelection(std::uint32_t neId, const CEntityRef& entity, int mode);

} // namespace ovram
