#pragma once
// The "&Browse" of the firmware dialogs: a file-open dialog for any file,
// starting at the path the edit holds, which gets the path chosen.

namespace ovram {

namespace ui {
class Dialog;
}

void BrowseForLocalFile(ui::Dialog& dialog, int editId);

} // namespace ovram
