#include "ne/NeSnmpListDlg.h"

#include <cstdio>

#include "app/EntityCombos.h"
#include "app/ExportDlg.h"
#include "res/ids/Dialogs.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// List pictures of an enabled and a disabled row.
constexpr int kImageEnabled = 33;
constexpr int kImageDisabled = 34;
constexpr std::uint32_t kStateEnabled = 1;

} // namespace

CNeSnmpListDlg::CNeSnmpListDlg(int templateId, int columnsStringId, int functionIndex, ui::Window* parent)
    : CKDialog(templateId, parent), columnsStringId_(columnsStringId), functionIndex_(functionIndex)
{
}

bool CNeSnmpListDlg::OnInitDialog()
{
    CKDialog::OnInitDialog();
    SetImageList(IDC_LIST);
    SetListColumnsById(columnsStringId_, IDC_LIST);
    return true;
}

void CNeSnmpListDlg::OnFirstShowHook()
{
    if (CheckPrivilegeForModeOrClose(functionIndex_) != 0 || CheckNeExistsOrClose() != 0)
        return;
    SetTitle(title::kNe | title::kLocation);
    Fill();
}

int CNeSnmpListDlg::RowToDelete()
{
    if (CheckNeExists() != 0 || CheckPrivilege(functionIndex_, 'd') != 0)
        return -1;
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
    SetItemImage(row, rowState == kStateEnabled ? kImageEnabled : kImageDisabled, IDC_LIST);
}

int CNeSnmpListDlg::SelectedRow() const { return Item<ui::ListView>(IDC_LIST)->GetFirstSelected(); }

int CNeSnmpListDlg::FindRow(int column, const std::string& text) const
{
    const auto* list = Item<ui::ListView>(IDC_LIST);
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, column) == text)
            return row;
    return -1;
}

int CNeSnmpListDlg::KeyedRow(int column, const std::string& key, std::uint32_t rowState)
{
    int row = FindRow(column, key);
    if (row < 0)
        row = AppendRow(rowState);
    else
        SetRowState(row, rowState);
    if (row >= 0)
        Item<ui::ListView>(IDC_LIST)->EnsureVisible(row);
    return row;
}

std::string CNeSnmpListDlg::CellOf(std::intptr_t data, int column) const
{
    const auto* list = Item<ui::ListView>(IDC_LIST);
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemData(row) == data)
            return list->GetItemText(row, column);
    return {};
}

int CNeSnmpListDlg::OrderedBy(int textOrder, std::intptr_t data1, std::intptr_t data2, unsigned key)
{
    int result = textOrder;
    if (result == 0)
        result = data1 < data2 ? -1 : (data1 > data2 ? 1 : 0);
    return (key & kDescending) != 0 ? -result : result;
}

void CNeSnmpListDlg::ExportList(const char* stem)
{
    CExportDlg dlg;
    dlg.SetLocationId(GetLocationId());
    dlg.SetNeEntity(GetNeId());
    dlg.SetSource(Item<ui::ListView>(IDC_LIST), stem, '\t');
    dlg.DoModal();
}

} // namespace ovram
