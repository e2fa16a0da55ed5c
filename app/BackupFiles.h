#pragma once
// What the server's backup lists share (an NE's configuration backups, the
// server's own database backups): the name a manual backup may take, and a
// list row with the picture of its kind.

#include <string>

#include "kit/KDialog.h"

namespace ovram {

// The server names its automatic backups so (with case); a manual backup may
// not take the prefix.
inline constexpr char kAutoBackupPrefix[] = "AUTOBK-";
// List pictures of manual and automatic backups.
inline constexpr int kImageManualBackup = 9;
inline constexpr int kImageAutomaticBackup = 10;

[[nodiscard]] bool IsAutomaticBackup(const std::string& name);

// The name typed in the backup dialog's edit, blanks trimmed, checked in
// turn: not blank, only letters, digits and "-_.@" (the name becomes a file
// name on the server; the first bad character is selected), not the
// automatic prefix. False after the refusal is shown on the edit.
[[nodiscard]] bool ReadBackupName(CKDialog& dialog, int editId, std::string& name);

// Appends a row of the list: the running number (advanced, also the item
// data), the kind's picture and the name; the row, or -1.
int AppendBackupRow(ui::ListView& list, unsigned& running, const std::string& name);

} // namespace ovram
