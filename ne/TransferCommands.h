#pragma once
// The NE's own configuration backup and restore as the NE list opens it in
// direct control, and the wait logout and exit make for the FTP transfer
// workers. The main frame's "NE Configuration Backup and Restore" and "NE
// Firmware Upgrade" open their dialogs through the command table.

#include <cstdint>

namespace ovram {

// The direct-control backup and restore dialog of an NE (the NE list's
// Bkup/Restore).
void OpenNeConfigBackupRestore(std::uint32_t neId);

// Cancels the FTP transfer workers still running and waits for them, each at
// most its own end bound (WaitForRunningTransferWorkers); true when none runs
// any more.
bool EndRunningTransferWorkers();

// Makes logout and exit end the transfer workers (EndRunningTransferWorkers).
void RegisterTransferWorkerWait();

} // namespace ovram
