#pragma once
// The openers of this folder's firmware and backup dialogs that other
// windows reach: the server's configuration backups of an NE (the NE list's
// Bkup/Restore in server mode), and the image information and the boot
// partition (the one-NE firmware dialog's Detail and Change). The main
// frame's commands open these dialogs through the command table.

#include <cstdint>

namespace ovram {

// The server's configuration backups of the frame's selected NE (its
// selected entity, if any).
void OpenNeConfigBackupFileList(std::uint32_t neId);

// Hands the dialogs above to the windows that open them.
void RegisterFirmwareOpeners();

} // namespace ovram
