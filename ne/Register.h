#pragma once
// What the program calls once at start-up so that the main frame reaches the
// NE dialogs: every dialog class of this folder that the command table opens,
// registered under its class name, and the openers other windows reach them
// through (the NE list's backup buttons, Show NE, the alarm summary's
// off-line and on-line rows, which open the NE list).

#include <cstdint>

namespace ovram {

// The NE list of a location (0: every location) with its in-service filter
// (CNeListDlg::InServiceFilter). The dialog's result.
int OpenNeListDialog(std::uint32_t locationId, std::uint8_t inServiceFilter = 0);

// Registers this folder's dialog classes with the command table, the NE list
// with the alarm summary, and the dialogs the NE list opens (backup and
// restore, the server's backups, Show NE).
void RegisterNeCommands();

} // namespace ovram
