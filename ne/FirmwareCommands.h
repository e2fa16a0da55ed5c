#pragma once
// The main frame's commands of the firmware and backup dialogs of this
// folder, and the openers of the server-mode dialogs that the one-NE
// transfer commands ("NE Configuration Backup and Restore", "NE Firmware
// Upgrade") open in server mode.
//
//   for (int c : FirmwareCommands())
//       register c with RunFirmwareCommand(c)

#include <cstdint>
#include <span>

namespace ovram {

// "Boot Partition" and "NE SHDSL Firmware Upgrade" (in server mode the
// upgrade of many NEs).
std::span<const int> FirmwareCommands();
// Acts on the frame's selection; false for a command not served here.
bool RunFirmwareCommand(int command);

// The server's configuration backups of the frame's selected NE (its
// selected entity, if any).
void OpenNeConfigBackupFileList(std::uint32_t neId);
// The upgrade of many NEs, in the frame's current location (or the user's
// scope), with the NE's row ticked.
void OpenNeFirmwareUpgradeMany(std::uint32_t neId);

// Hands these dialogs to the windows that open them from elsewhere: the two
// server-mode dialogs to the one-NE transfer commands, the image information
// and the boot partition to the one-NE firmware dialog's Detail and Change.
void RegisterFirmwareOpeners();

} // namespace ovram
