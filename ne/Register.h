#pragma once
// What the program calls once at start-up so that the main frame reaches the
// NE dialogs: the NE list (all NEs, and a location's NEs), the NE dialog to
// show, edit and add an NE, the NE's SNMP communities and managers, and the
// alarm summary's off-line and on-line rows, which open the NE list.

#include <cstdint>
#include <vector>

#include "app/LocationCommands.h"

namespace ovram {

// The NE list of a location (0: every location) with its in-service filter
// (CNeListDlg::InServiceFilter). The dialog's result.
int OpenNeListDialog(std::uint32_t locationId, std::uint8_t inServiceFilter = 0);

// The frame's commands that open the NE dialogs, each prepared from the
// frame's selection.
std::vector<FrameCommand> NeCommands();

// Registers NeCommands with the main frame, the NE list with the alarm
// summary, and the dialogs the NE list and the firmware upgrade open (backup
// and restore, the server's backups, the alarm criteria, Show NE).
void RegisterNeCommands();

} // namespace ovram
