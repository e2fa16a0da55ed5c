/*
 * Lists one NE's backups by name and has the server add, delete or restore them. The list is read
 * once, at first show, and the rows are then kept in step here: a new backup is appended unless
 * its name is already listed, and a deleted one leaves only after the server accepts. Cell 1 of a
 * row holds the file name, which delete and restore send. Each write is confirmed first and
 * carries a record filled with just a name.
 */
#include "ne/NeConfigurationBackupDlgs.h"

#include <cstring>
#include <vector>

#include "core/DataStore.h"
#include "core/NeRecord.h"
#include "core/PathUtil.h"
#include "core/Settings.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LogonRecords.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "core/StoreLock.h"
#include "ne/NeTransferDlg.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/NeTransfer.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Restoring a backup runs it on the NE.
constexpr Right kRestoreRight{PrivilegeFunction::ConfigurationBackup, access::kExecute};
// One byte less than the field, so that a terminating zero always fits.
constexpr std::size_t kMaxName = sizeof(NeBackupFileRecord::fileName) - 1;

NeBackupFileRecord BackupRecord(const std::string& name)
{
    // The zeroed record supplies the terminator, since memcpy copies only the name's bytes. A name
    // longer than kMaxName is cut here, not refused.
    NeBackupFileRecord r{};
    std::memcpy(r.fileName, name.data(), std::min(name.size(), kMaxName));
    return r;
}

} // namespace

// ---------------------------------------------------------------- the list

CNeConfigurationBackupFileListDlg::CNeConfigurationBackupFileListDlg(ui::Window* parent)
    : CKListDialog(IDD_NE_CONFIG_BACKUP_FILES, parent)
{
    DeclareList({.menu = list_menu::kNeBackup,
                 .exportStem = "NodeBk",
                 .commands = {
                     {.button = IDC_ADD, .command = ID_ADD, .run = [this] { OnAdd(); }},
                     {.button = IDC_DELETE, .command = ID_DELETE, .run = [this] { OnDelete(); }, .needsRow = true},
                     {.button = IDC_RESTORE,
                      .command = ID_RESTORE_BACKUP,
                      .run = [this] { OnRestore(); },
                      .needsRow = true},
                 }});
    // The running number's order is the item data's.
    SortCellsBy(IDC_LIST, {{CellOrder::None}, {CellOrder::Text}});
    // Delete and Restore name the file of the chosen row, which only the
    // list's read puts there.
    SetContract({.open = ByMode(PrivilegeFunction::ConfigurationBackup),
                 .needs = Needs::Ne,
                 .writes = kTableNeBackupDelete,
                 .writesFrom = WritesFrom::Typed});
}

std::string CNeConfigurationBackupFileListDlg::BackupDirectoryText(const std::string& setting,
                                                                   const std::string& neAddress)
{
    std::string text = setting.empty() ? "/" : setting;
    if (text.back() != '/')
        text += '/';
    return text + neAddress + "/";
}

void CNeConfigurationBackupFileListDlg::OnFirstShowHook()
{
    UpdateListCommands();
    SetTitle(title::kNe | title::kLocation);
    SetImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_NE_BACKUP_FILES, IDC_LIST);
    // Numbering restarts with the read; AppendRow passes this counter on for later additions too.
    running_ = 0;
    std::vector<NeBackupFileRecord> rows;
    // A failed read ends the set-up here, so the directory text is not written either.
    if (Query<kTableNeBackups>(NeBackupFileRecord{}, rows, IDS_FAIL_QUERY) != 0)
        return;
    // A name that fills the whole field may have no terminator, so its length is bounded by the
    // field size.
    for (const NeBackupFileRecord& r : rows)
        (void)AppendRow(std::string(r.fileName, strnlen(r.fileName, sizeof r.fileName)));
    // The address is copied out under the store's lock, so the record pointer is not used after
    // the lock is released. It stays empty when the store has no such NE.
    std::string address;
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        if (CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId())); ne != nullptr)
            address = ne->GetIpText();
    }
    const std::string setting = ReadSettingText(Setting::NeBackupDirectory, ConfigFilePath());
    SetDlgItemText(IDC_INFO_TEXT, BackupDirectoryText(setting, address));
}

void CNeConfigurationBackupFileListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_LEGEND_MANUAL_BACKUP, kImageManualBackup, *this);
    PaintListIcon(dc, IDC_LEGEND_AUTO_BACKUP, kImageAutomaticBackup, *this);
}

int CNeConfigurationBackupFileListDlg::AppendRow(const std::string& name)
{
    return AppendBackupRow(*Item<ui::ListView>(IDC_LIST), running_, name);
}

void CNeConfigurationBackupFileListDlg::OnAdd()
{
    CNeConfigurationBackupDlg dlg;
    // The backup dialog needs an NE of its own and works on the same one as this list.
    dlg.SetNeEntity(GetNeId());
    if (dlg.DoModal() != ui::IDOK)
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    // A backup made under a listed name gets no second row.
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, 1) == dlg.GetFileName())
            return;
    const int row = AppendRow(dlg.GetFileName());
    if (row >= 0)
        list->EnsureVisible(row);
}

void CNeConfigurationBackupFileListDlg::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    if (!ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), kWarningQuestion))
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    std::vector<NeBackupFileRecord> replies;
    // The row goes only after the server has accepted the delete, so a failure leaves the list as
    // it was.
    if (Write(ActionRight(comm::RecordAction::Delete), comm::RecordAction::Delete, kTableNeBackupDelete,
              BackupRecord(list->GetItemText(row, 1)), replies, IDS_FAIL_DELETE) != 0)
        return;
    ShowHintById(IDS_DONE_DELETE_FILE);
    (void)list->DeleteItem(row);
    // The chosen row is gone, so the commands marked needsRow have to be judged again.
    UpdateListCommands();
}

void CNeConfigurationBackupFileListDlg::OnRestore()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    // The question and the write below use the same execute right, not the one for adding or
    // deleting.
    if (!ConfirmWrite(IDS_ASK_RESTORE, kRestoreRight, kWarningQuestion))
        return;
    std::vector<NeBackupFileRecord> replies;
    const std::string name = Item<ui::ListView>(IDC_LIST)->GetItemText(row, 1);
    // The request goes out as a Modify; the table code is what makes it a restore. The rows stay
    // as they are, since the backup remains listed.
    if (Write(kRestoreRight, comm::RecordAction::Modify, kTableNeRestore, BackupRecord(name), replies,
              IDS_FAIL_RESTORE) != 0)
        return;
    ShowHintById(IDS_DONE_RESTORE);
}

// ---------------------------------------------------------------- a new backup

CNeConfigurationBackupDlg::CNeConfigurationBackupDlg(ui::Window* parent) : CKDialog(IDD_NE_CONFIG_BACKUP, parent)
{
    SetAccessMode(kAccessAdd);
    // The backup's name is typed.
    SetContract({.open = ByMode(PrivilegeFunction::ConfigurationBackup),
                 .needs = Needs::Ne,
                 .writes = kTableNeBackup,
                 .writesFrom = WritesFrom::Typed});
    SetFocusAtFirstShow(IDC_BACKUP_FILE_NAME);
}

void CNeConfigurationBackupDlg::OnFirstShowHook()
{
    // The field takes the same limit at which BackupRecord cuts a name.
    Item<ui::Edit>(IDC_BACKUP_FILE_NAME)->SetLimitText(static_cast<int>(kMaxName));
    SetTitle(title::kNe | title::kLocation);
}

void CNeConfigurationBackupDlg::OnOK()
{
    std::string name;
    // An unusable name, like a declined question or a failed write below, returns without
    // EndDialog, so the dialog stays open for another try.
    if (!ReadBackupName(*this, IDC_BACKUP_FILE_NAME, name))
        return;
    if (!ConfirmWrite(IDS_ASK_BACKUP, OpenRightNow(), kWarningQuestion))
        return;
    std::vector<NeBackupFileRecord> replies;
    // A new backup asks what adding asks.
    if (Write(OpenRightNow(), comm::RecordAction::Modify, kTableNeBackup, BackupRecord(name), replies,
              IDS_FAIL_BACKUP) != 0)
        return;
    // Set only after the server has accepted the backup and before the dialog ends, because the
    // list reads GetFileName() once DoModal returns IDOK.
    name_ = name;
    EndDialog(ui::IDOK);
}

} // namespace ovram
