/*
 * Base for lists over one NE table: it fills the list on first show, numbers and marks the rows,
 * and holds back changes until the data is there. A derived class declares its commands through
 * EditCommands, and its Fill adds rows with AppendRow and finishes with ListRead, which releases
 * those commands. Row helpers report failure as -1, which callers test before using the index.
 */
#include "ne/NeSnmpListDlg.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "kit/EntityCombos.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// List pictures of an enabled and a disabled row.
constexpr int kImageEnabled = 33;
constexpr int kImageDisabled = 34;
constexpr std::uint32_t kStateEnabled = 1;

} // namespace

CNeSnmpListDlg::CNeSnmpListDlg(int templateId, int columnsStringId, PrivilegeFunction function,
                               TableCode deleteTable, ui::Window* parent)
    : CKListDialog(templateId, parent), columnsStringId_(columnsStringId)
{
    // Delete sends the key of the row the person chose, nothing else.
    SetContract({.open = ByMode(function), .needs = Needs::Ne, .writes = deleteTable, .writesFrom = WritesFrom::Typed});
}

bool CNeSnmpListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    SetListColumnsById(columnsStringId_, IDC_LIST);
    return true;
}

void CNeSnmpListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    Fill();
}

int CNeSnmpListDlg::RowToDelete()
{
    // The right is checked first, so someone who may not delete is not asked to select a row.
    if (!MayWrite(ActionRight(comm::RecordAction::Delete)))
        return -1;
    return ChosenRow();
}

std::uint32_t CNeSnmpListDlg::NumberAt(int row, int column) const
{
    // Text that does not start with a number gives 0, the same as an empty cell.
    return static_cast<std::uint32_t>(std::atoi(Item<ui::ListView>(IDC_LIST)->GetItemText(row, column).c_str()));
}

int CNeSnmpListDlg::ChosenRow()
{
    const int row = SelectedRow();
    if (row < 0)
        ShowErrorById(IDS_ERR_SELECT_ONE);
    return row;
}

void CNeSnmpListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_LEGEND_ENABLE, kImageEnabled, *this);
    PaintListIcon(dc, IDC_LEGEND_DISABLE, kImageDisabled, *this);
}

int CNeSnmpListDlg::AppendRow(std::uint32_t rowState)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    char number[16];
    // The counter rises before use, so the first row after RestartNumbers is 1. A failed insert
    // still uses up its number, which leaves a gap but no duplicate.
    std::snprintf(number, sizeof number, "%u", ++nextNumber_);
    const int row = list->InsertItem(list->GetItemCount(), number);
    if (row < 0)
        return row;
    list->SetItemData(row, static_cast<std::intptr_t>(nextNumber_));
    SetRowState(row, rowState);
    return row;
}

void CNeSnmpListDlg::SetRowState(int row, std::uint32_t rowState)
{
    // Any state other than 1 gets the disabled mark, 0 and 2 alike.
    SetItemImage(row, rowState == kStateEnabled ? kImageEnabled : kImageDisabled, IDC_LIST);
}

int CNeSnmpListDlg::FindRow(int column, const std::string& text) const
{
    const auto* list = Item<ui::ListView>(IDC_LIST);
    // The comparison is exact, including case, and the first match wins.
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, column) == text)
            return row;
    return -1;
}

int CNeSnmpListDlg::KeyedRow(int column, const std::string& key, std::uint32_t rowState)
{
    // A new row gets only its number and mark here; the caller writes the other cells, the key's
    // included.
    int row = FindRow(column, key);
    if (row < 0)
        row = AppendRow(rowState);
    else
        SetRowState(row, rowState);
    if (row >= 0)
        Item<ui::ListView>(IDC_LIST)->EnsureVisible(row);
    return row;
}

std::vector<ListCommandDecl> CNeSnmpListDlg::EditCommands(std::function<void()> modify, std::function<void()> add,
                                                          std::function<void()> remove,
                                                          std::function<bool(int row)> deletable)
{
    // Set here, so a list that does not use EditCommands is not held back by the read.
    changesWaitForRead_ = true;
    return {
        {.button = IDC_MODIFY, .command = ID_MODIFY, .run = std::move(modify), .needsRow = true, .changes = true},
        {.button = IDC_ADD, .command = ID_ADD, .run = std::move(add), .changes = true},
        {.button = IDC_DELETE,
         .command = ID_DELETE,
         .run = std::move(remove),
         .needsRow = true,
         .changes = true,
         .rowAllows = std::move(deletable)},
    };
}

void CNeSnmpListDlg::ListRead()
{
    // Set before the commands are updated, so that MayChange already sees the finished read.
    read_ = true;
    UpdateListCommands();
}

// With EditCommands used and no read yet, the answer is false whatever the base says; after
// ListRead the base alone decides.
bool CNeSnmpListDlg::MayChange() const { return (!changesWaitForRead_ || read_) && CKListDialog::MayChange(); }

} // namespace ovram
