/*
 * Lists the files on an NE's devices and deletes the selected one. Refresh queries the table and
 * adds a row per file, keeping the device number as the row's item data; IsProtectedRow later
 * combines that number with the name cell. The same test greys the Delete command, greys the row's
 * text and stops OnDelete, so the three agree. A successful delete removes the row directly,
 * without a new query.
 */
#include "ne/NeFileSystemListDlg.h"

#include <cstdio>
#include <vector>

#include "core/wire/TableCodes.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/ListCommands.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "ne/NeSwitchSettingDlgs.h"
#include "ne/NeTextChecks.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeSettings.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr ui::Color kProtectedText = 0x808080;
constexpr std::uint16_t kDeleteOperation = 1;

// The device a Device cell names, 0 for none.
std::uint16_t DeviceOfName(const std::string& name)
{
    // Refresh fills the cells through DeviceName too, so comparing with its result turns the text
    // back into the number.
    for (std::uint16_t device : {kDeviceOpCodeA, kDeviceOpCodeB, kDeviceCfg})
        if (name == DeviceName(device))
            return device;
    return 0;
}

} // namespace

bool IsProtectedNeFile(std::uint32_t device, const std::string& name)
{
    // Device and name must both match: default.cfg on kDeviceCfg is protected, the same name on
    // kDeviceOpCodeA is not.
    return device == kDeviceCfg && (name == "default.cfg" || name == "default.md5" || name == "mac.cfg");
}

CNeFileSystemListDlg::CNeFileSystemListDlg(ui::Window* parent) : CKListDialog(IDD_NE_FILE_SYSTEM_LIST, parent)
{
    SetAccessMode(kAccessShow);
    SetContract({.open = ByMode(PrivilegeFunction::NeFiles),
                 .needs = Needs::Ne,
                 .writes = kTableNeFiles,
                 .writesFrom = WritesFrom::Typed});
    // The NE's own configuration files stay: Delete is greyed on them.
    DeclareList({.menu = list_menu::kDelete,
                 .exportStem = "NeFileSys",
                 .commands = {{.button = IDC_DELETE,
                               .command = ID_DELETE,
                               .run = [this] { OnDelete(); },
                               .rowAllows = [this](int row) { return !IsProtectedRow(row); }}}});
    // The first and fourth cells compare as numbers; as text, 10 would come before 9.
    SortCellsBy(IDC_LIST, {{CellOrder::Number},
                           {CellOrder::Text, kColName},
                           {CellOrder::Text},
                           {CellOrder::Number},
                           {CellOrder::Text}});
}

bool CNeFileSystemListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetListColumnsById(IDS_COL_NE_FILES, IDC_LIST);
    // Each device's files take the next colour of the table in turn.
    SetRowColorMode(kRowColorsGroups);
    return true;
}

void CNeFileSystemListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    (void)Refresh(false);
}

int CNeFileSystemListDlg::Refresh(bool /*silent*/)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->DeleteAllItems();
    // Runs on the emptied list, so the state of Delete does not linger from the old rows if the
    // query fails.
    UpdateListCommands();
    std::vector<NeFileRecord> files;
    int rc = 0;
    {
        const CPduTraceSuspend trace;
        rc = Query<kTableNeFiles>(files, IDS_FAIL_QUERY);
    }
    if (rc != 0)
        return rc;
    unsigned number = 0;
    for (const NeFileRecord& f : files) {
        char text[16];
        // The number is raised before the insert, so a row that cannot be inserted leaves a gap in
        // the count.
        std::snprintf(text, sizeof text, "%u", ++number);
        const int row = list->InsertItem(list->GetItemCount(), text);
        if (row < 0)
            continue;
        list->SetItemText(row, kColDevice, DeviceName(f.device));
        list->SetItemText(row, kColName, FieldText(f.name));
        list->SetItemText(row, kColSize, std::to_string(f.size));
        list->SetItemText(row, kColDateTime, FieldText(f.dateTime));
        list->SetItemData(row, static_cast<std::intptr_t>(f.device));
    }
    AutoSizeColumns(IDC_LIST);
    return 0;
}

bool CNeFileSystemListDlg::IsProtectedRow(int row) const
{
    // No row counts as unprotected, which is why OnDelete handles an empty selection before it
    // asks.
    if (row < 0)
        return false;
    const auto* list = Item<ui::ListView>(IDC_LIST);
    return IsProtectedNeFile(static_cast<std::uint32_t>(list->GetItemData(row)), list->GetItemText(row, kColName));
}

void CNeFileSystemListDlg::OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left,
                                            ui::Color& right, int listId)
{
    // The base goes first: a text colour it sets would otherwise replace the grey. The backgrounds
    // stay as the base left them.
    CKListDialog::OnCustomDrawCell(item, column, text, left, right, listId);
    if (listId == IDC_LIST && IsProtectedRow(item))
        text = kProtectedText;
}

void CNeFileSystemListDlg::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    // The NE's own configuration files stay, whichever way the delete came.
    if (IsProtectedRow(row))
        return;
    if (!ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), kWarningQuestion))
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    NeFileRecord r{};
    r.device = DeviceOfName(list->GetItemText(row, kColDevice));
    PutFieldText(r.name, list->GetItemText(row, kColName));
    r.operation = kDeleteOperation;
    std::vector<NeFileRecord> replies;
    // A delete travels as a Modify with operation set to kDeleteOperation, but the right checked
    // is still the one for Delete.
    if (Write(ActionRight(comm::RecordAction::Delete), comm::RecordAction::Modify, kTableNeFiles, r, replies,
              IDS_FAIL_UPDATE) != 0)
        return;
    // The other rows keep their numbers: deleting 2 out of 1, 2, 3 leaves 1 and 3 until the next
    // Refresh.
    list->DeleteItem(row);
    UpdateListCommands();
}

} // namespace ovram
