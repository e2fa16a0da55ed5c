/*
 * Checks the name typed for a manual backup and adds rows to the backup lists. Both parts rest on
 * the same prefix test: a name the server would use for its own backups is refused, and a listed
 * one gets the automatic picture.
 */
#include "app/BackupFiles.h"

#include <algorithm>
#include <cstdint>

#include "core/NetAddress.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr int kColName = 1;

std::string TrimmedName(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

bool IsAutomaticBackup(const std::string& name) { return name.rfind(kAutoBackupPrefix, 0) == 0; }

bool ReadBackupName(CKDialog& dialog, int editId, std::string& name)
{
    name = TrimmedName(dialog.GetDlgItemText(editId));
    if (name.empty()) {
        dialog.ShowErrorById(IDS_ERR_DATA_BLANK, editId);
        return false;
    }
    const auto bad = std::find_if(name.begin(), name.end(),
                                  [](char c) { return IsHostNameChar2(static_cast<std::uint8_t>(c)) == 0; });
    if (bad != name.end()) {
        const int at = static_cast<int>(bad - name.begin());
        // The trimmed text goes back into the edit so that the index matches it: for "  a/b" the
        // bad character is at 1, not 3.
        dialog.SetDlgItemText(editId, name);
        dialog.ShowErrorById(IDS_ERR_INVALID_NAME_CHARACTERS, editId);
        dialog.Item<ui::Edit>(editId)->SetSel(at, at + 1);
        return false;
    }
    if (IsAutomaticBackup(name)) {
        dialog.ShowErrorById(IDS_ERR_RESERVED_DATA, editId);
        return false;
    }
    return true;
}

int AppendBackupRow(ui::ListView& list, unsigned& running, const std::string& name)
{
    // The number is used up even when the insertion fails; starting from 0, the first row shows 1.
    ++running;
    const int row = list.InsertItem(list.GetItemCount(), std::to_string(running),
                                    IsAutomaticBackup(name) ? kImageAutomaticBackup : kImageManualBackup);
    if (row < 0)
        return -1;
    (void)list.SetItemData(row, static_cast<std::intptr_t>(running));
    (void)list.SetItemText(row, kColName, name);
    return row;
}

} // namespace ovram
