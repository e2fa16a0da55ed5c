/*
 * Lists the server's database backup files and has the server create, delete or restore one. The
 * list dialog fills its rows with one read on first show and then keeps them in step itself: a
 * delete takes its row away once the server has succeeded, and an add appends the file that the
 * backup dialog reports after OK. Requests identify a file by name alone, packed into a fixed-size
 * record.
 */
#include "server/DatabaseBackupDlgs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/BackupFiles.h"
#include "core/PathUtil.h"
#include "core/Settings.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LogonRecords.h"
#include "kit/EntityCombos.h"
#include "kit/ListCommands.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/ServerAdmin.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Restoring replaces the server's database: a right of its own.
constexpr Right kRestoreRight{PrivilegeFunction::DatabaseBackup, access::kExecute};
constexpr int kColName = 1;
constexpr int kColSize = 2;
// One byte of the field stays free for the terminating zero, so a field of 32 bytes would hold a
// name of at most 31.
constexpr std::size_t kMaxName = sizeof(DbBackupFileRecord::fileName) - 1;

// The record starts zeroed and at most kMaxName bytes are copied, so a longer name is cut and the
// field still ends in a zero.
DbBackupFileRecord BackupRecord(const std::string& name)
{
    DbBackupFileRecord r{};
    std::memcpy(r.fileName, name.data(), std::min(name.size(), kMaxName));
    return r;
}

// Stops at the first zero or at the end of the field, so a name that fills it without a terminator
// is not read past its end.
std::string NameOf(const DbBackupFileRecord& r) { return std::string(r.fileName, strnlen(r.fileName, sizeof r.fileName)); }


} // namespace

// ---------------------------------------------------------------- the list

CDatabaseBackupFileListDlg::CDatabaseBackupFileListDlg(ui::Window* parent)
    : CKListDialog(IDD_DB_BACKUP_FILES, parent)
{
    // The server's list holds the same commands as an NE's backup list.
    DeclareList({.menu = list_menu::kNeBackup,
                 .exportStem = "DBBk",
                 .commands = {{.button = IDC_ADD, .command = ID_ADD, .run = [this] { OnAdd(); }},
                              {.button = IDC_DELETE, .command = ID_DELETE, .run = [this] { OnDelete(); }, .needsRow = true},
                              {.button = IDC_RESTORE,
                               .command = ID_RESTORE_BACKUP,
                               .run = [this] { OnRestore(); },
                               .needsRow = true}}});
    // The running number's order is the item data's; a size left empty sorts as 0.
    SortCellsBy(IDC_LIST, {{CellOrder::None}, {CellOrder::Text}, {CellOrder::Number}});
    // Delete and Restore name the file of the chosen row, which only the
    // list's read puts there.
    SetContract({.open = ByMode(PrivilegeFunction::DatabaseBackup),
                 .reads = kTableDbBackups,
                 .writes = kTableDbBackupDelete,
                 .writesFrom = WritesFrom::Typed});
}

void CDatabaseBackupFileListDlg::OnFirstShowHook()
{
    SetImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_BACKUP_FILES, IDC_LIST);
    running_ = 0;
    SetDlgItemText(IDC_INFO_TEXT, ReadSettingText(Setting::DatabaseBackupDirectory, ConfigFilePath()));
    std::vector<DbBackupFileRecord> rows;
    if (Read(rows) != 0)
        return;
    for (const DbBackupFileRecord& r : rows)
        (void)AppendRow(NameOf(r), r.size);
}

void CDatabaseBackupFileListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_LEGEND_MANUAL_BACKUP, kImageManualBackup, *this);
    PaintListIcon(dc, IDC_LEGEND_AUTO_BACKUP, kImageAutomaticBackup, *this);
}

// Returns the new row's index, or a negative value if no row was added, which OnAdd checks before
// scrolling to it. A size of 0 leaves the size cell empty.
int CDatabaseBackupFileListDlg::AppendRow(const std::string& name, std::uint32_t size)
{
    const int row = AppendBackupRow(*List(), running_, name);
    if (row >= 0 && size != 0)
        (void)List()->SetItemText(row, kColSize, std::to_string(size));
    return row;
}

void CDatabaseBackupFileListDlg::OnAdd()
{
    CDatabaseBackupDlg dlg;
    if (dlg.DoModal() != ui::IDOK)
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    // If the name reported is already listed, that row is left as it stands and no second one is
    // added. The comparison is exact, so names that differ in case count as two.
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, kColName) == dlg.GetFileName())
            return;
    const int row = AppendRow(dlg.GetFileName(), dlg.GetFileSize());
    if (row >= 0)
        list->EnsureVisible(row);
}

void CDatabaseBackupFileListDlg::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    if (!ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), kQuestion))
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    std::vector<DbBackupFileRecord> replies;
    // The row goes only after this has succeeded, so a refused or failed request leaves the list
    // unchanged.
    if (Write(ActionRight(comm::RecordAction::Delete), comm::RecordAction::Delete, kTableDbBackupDelete,
              BackupRecord(list->GetItemText(row, kColName)), replies, IDS_FAIL_DELETE) != 0)
        return;
    ShowHintById(IDS_DONE_DELETE_FILE);
    (void)list->DeleteItem(row);
    // The row just removed was the selected one, and Delete and Restore are declared as needing a
    // row.
    UpdateListCommands();
}

void CDatabaseBackupFileListDlg::OnRestore()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    if (!ConfirmWrite(IDS_ASK_RESTORE, kRestoreRight, kQuestion))
        return;
    std::vector<DbBackupFileRecord> replies;
    const std::string name = Item<ui::ListView>(IDC_LIST)->GetItemText(row, kColName);
    // Restoring has its own table and right, so both are passed here; the write table in the
    // list's contract is the one for deleting.
    if (Write(kRestoreRight, comm::RecordAction::Modify, kTableDbRestore, BackupRecord(name), replies,
              IDS_FAIL_RESTORE) != 0)
        return;
    // The server's data changed under the client: the operator logs in again.
    ShowHintById(IDS_DONE_RESTORE_RELOGIN);
}

// ---------------------------------------------------------------- a manual backup

CDatabaseBackupDlg::CDatabaseBackupDlg(ui::Window* parent) : CKDialog(IDD_DB_BACKUP, parent)
{
    SetAccessMode(kAccessAdd);
    // The backup's name is typed.
    SetContract({.open = ByMode(PrivilegeFunction::DatabaseBackup),
                 .writes = kTableDbBackup,
                 .writesFrom = WritesFrom::Typed});
    SetFocusAtFirstShow(IDC_BACKUP_FILE_NAME);
}

void CDatabaseBackupDlg::OnFirstShowHook()
{
    Item<ui::Edit>(IDC_BACKUP_FILE_NAME)->SetLimitText(static_cast<int>(kMaxName));
}

void CDatabaseBackupDlg::OnOK()
{
    std::string name;
    if (!ReadBackupName(*this, IDC_BACKUP_FILE_NAME, name))
        return;
    if (!ConfirmWrite(IDS_ASK_BACKUP, OpenRightNow(), kQuestion))
        return;
    std::vector<DbBackupFileRecord> replies;
    // A manual backup asks what adding asks.
    if (Write(OpenRightNow(), comm::RecordAction::Modify, kTableDbBackup, BackupRecord(name), replies,
              IDS_FAIL_BACKUP) != 0)
        return;
    // The server answers with the file it made; a reply without it keeps the name asked.
    name_ = replies.empty() ? name : NameOf(replies.front());
    // Both results are set before EndDialog, because the list dialog reads them as soon as DoModal
    // returns. With no reply record the size is 0 and the new row shows none.
    size_ = replies.empty() ? 0 : replies.front().size;
    EndDialog(ui::IDOK);
}

} // namespace ovram
