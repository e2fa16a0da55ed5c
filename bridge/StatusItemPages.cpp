/*
 * Provides list pages with fixed item labels in the first column and values that an owning dialog
 * fills in by row number. The labels come from one string resource split at its bars, and the rows
 * are built when the page initialises or when its item string changes. Owners then clear and set
 * values without touching the rows. Menu commands for refresh and export go to the owner, since
 * the page itself reads nothing.
 */
#include "bridge/StatusItemPages.h"

#include "platform/Resources.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "res/ids/Trunk.h"

namespace ovram {

namespace {

constexpr int kValueColumn = 1;

} // namespace

// Empty pieces are kept so that later items hold their row numbers: "A||B" gives three pieces and
// "A|" gives two, the last one empty.
std::vector<std::string> SplitStatusItems(const std::string& items)
{
    std::vector<std::string> pieces;
    if (items.empty())
        return pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = items.find('|', from);
        pieces.push_back(items.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos)
            return pieces;
        from = bar + 1;
    }
}

CStatusItemPageBase::CStatusItemPageBase(int templateId, int columnsStringId, ListMenu menu, int itemStringId)
    : CKDialog(templateId), columnsStringId_(columnsStringId), menu_(menu), itemStringId_(itemStringId)
{
    // A page shows what its owner read; the owner asks the rights.
    SetContract(kChecksNothingAtOpen);
    // The list shows the items in their given order.
    SetSortDisabled(1);
    OnNotifyId(IDC_LIST, ui::NM_RCLICK, [this](ui::NotifyInfo&) { PopMenu(); });
    // The menu's commands act on the owning dialog, as its own buttons do;
    // Close ends it whatever the owner handles.
    for (int command : {ID_REFRESH, ID_EXPORT})
        OnCommandId(command, [this, command] {
            // Looked up when the command arrives, not in the constructor; without an owner the
            // command is dropped.
            if (ui::Dialog* owner = ParentWindowDialog())
                owner->SendCommand(command);
        });
    OnCommandId(ID_CLOSE, [this] { CloseTopLevel(); });
}

bool CStatusItemPageBase::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // The columns are set before the rows, because FillItems writes into the value column.
    SetListColumnsById(columnsStringId_, IDC_LIST);
    // The rows exist before the owner's first read fills them.
    FillItems();
    return true;
}

void CStatusItemPageBase::SetItemStringId(int stringId)
{
    itemStringId_ = stringId;
    // Before the window exists the id is just stored and OnInitDialog fills the rows. On a live
    // page the rows are rebuilt at once, which discards the values shown.
    if (Exists())
        FillItems();
}

void CStatusItemPageBase::FillItems()
{
    ui::ListView* list = List();
    if (list == nullptr)
        return;
    list->DeleteAllItems();
    // An id of 0 means no items were chosen yet, so the list stays empty and SetValue has no row
    // to write to.
    if (itemStringId_ == 0)
        return;
    int row = 0;
    for (const std::string& item : SplitStatusItems(ui::LoadString(itemStringId_))) {
        const int at = list->InsertItem(row, item);
        // A failed insert ends the filling, so the rows already there still match their item
        // numbers.
        if (at < 0)
            break;
        list->SetItemText(at, kValueColumn, "");
        list->SetItemData(at, row);
        ++row;
    }
}

void CStatusItemPageBase::ClearValues()
{
    ui::ListView* list = List();
    if (list == nullptr)
        return;
    for (int row = 0; row < list->GetItemCount(); ++row)
        list->SetItemText(row, kValueColumn, "");
}

void CStatusItemPageBase::SetValue(int row, const std::string& value)
{
    // Rows outside the list are ignored, as is a page whose list does not exist yet, so values set
    // too early are lost.
    ui::ListView* list = List();
    if (list != nullptr && row >= 0 && row < list->GetItemCount())
        list->SetItemText(row, kValueColumn, value);
}

std::string CStatusItemPageBase::GetValue(int row) const
{
    ui::ListView* list = List();
    return list != nullptr && row >= 0 && row < list->GetItemCount() ? list->GetItemText(row, kValueColumn)
                                                                     : std::string();
}

int CStatusItemPageBase::GetItemCount() const
{
    ui::ListView* list = List();
    return list != nullptr ? list->GetItemCount() : 0;
}

void CStatusItemPageBase::MoveToRect(const ui::Rect& rectInOwner)
{
    if (!Exists())
        return;
    Move(rectInOwner);
    // The list is a child of the page, so its rectangle starts at 0,0 and takes just the size of
    // the owner's area.
    if (ui::ListView* list = List())
        list->Move({0, 0, rectInOwner.Width(), rectInOwner.Height()});
}

void CStatusItemPageBase::PopMenu() { TrackListMenu(*this, menu_, {}); }

CStatusItemListPage::CStatusItemListPage()
    : CStatusItemPageBase(IDD_STATUS_ITEM_LIST_PAGE, IDS_COL_STATUS_ITEMS, list_menu::kRefresh)
{
}

CSfpInformationPage::CSfpInformationPage()
    : CStatusItemPageBase(IDD_SFP_INFORMATION_PAGE, IDS_COL_SFP_INFORMATION, list_menu::kGeneric)
{
}

CLinkAggregationGroupStatusPage::CLinkAggregationGroupStatusPage()
    : CStatusItemPageBase(IDD_LINK_AGGREGATION_GROUP_STATUS_PAGE, IDS_COL_LINK_AGGREGATION_STATUS,
                          list_menu::kRefresh, IDS_ITEMS_LACP_STATUS)
{
}

} // namespace ovram
