#pragma once
// The main frame's commands of the FTP transfers of one NE, and the openers
// other windows reach them through. Each command acts on the frame's
// selected NE; in direct control it opens the NE's own FTP dialog, in server
// mode the server-side dialog registered for it (greyed-out work of another
// window until one is registered).

#include <cstdint>
#include <functional>
#include <span>

namespace ovram {

// "NE Configuration Backup and Restore" and "NE Firmware Upgrade".
std::span<const int> NeTransferCommands();
// Acts on the frame's selection; false for a command not served here.
bool RunNeTransferCommand(int command);

// The dialogs of direct control, for an NE (the NE list's Bkup/Restore
// opens the first).
void OpenNeConfigBackupRestore(std::uint32_t neId);
void OpenNeFirmwareUpgradeBackup(std::uint32_t neId);

// In server mode the same commands open the server's backups of the NE and
// the firmware upgrade of many NEs (opens::ServerBackupFiles and
// opens::ServerFirmwareUpgrade).

// Makes logout and exit wait for the FTP transfer workers still running,
// each at most its own end bound (WaitForRunningTransferWorkers).
void RegisterTransferWorkerWait();

} // namespace ovram
