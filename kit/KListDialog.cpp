#include "kit/KListDialog.h"

#include <algorithm>

#include "kit/ExportDlg.h"
#include "res/ids/Menus.h"

namespace ovram {

CKListDialog::CKListDialog(int templateId, ui::Window* parent)
    : CKDialog(templateId, parent), autoRefresh_(*this, kAutoRefreshTimer, 1000)
{
    BindListCommands(*this, {
        {IDC_EXPORT, ID_EXPORT, [this] { ExportList(); }},
        {IDC_REFRESH, ID_REFRESH, [this] { (void)Refresh(false); }},
    });
    // A page's Close ends the dialog it lies in.
    OnCommandId(ID_CLOSE, [this] {
        if (IsPage() != 0)
            CloseTopLevel();
        else
            OnMenuClose();
    });
    BindListNotifications();
}

void CKListDialog::DeclareList(ListDeclaration declaration)
{
    list_ = std::move(declaration);
    BindListNotifications();
}

void CKListDialog::BindListNotifications()
{
    BindListRows(
        *this, list_.listId,
        [this] {
            if (const int row = SelectedRow(); row >= 0)
                OnRowOpen(row);
        },
        [this] { PopListMenu(); });
}

int CKListDialog::Refresh(bool /*silent*/)
{
    FillBoundList(list_.listId);
    return 0;
}

void CKListDialog::StartAutoRefresh(int periodMs) { autoRefresh_.Start(std::max(periodMs, 1)); }

void CKListDialog::StopAutoRefresh() { autoRefresh_.Stop(); }

bool CKListDialog::OnAutoRefreshTick()
{
    (void)Refresh(true);
    return true;
}

// A menu or a stem the dialog's contract declares goes before the list's own.
void CKListDialog::PopListMenu()
{
    const ListMenuSpec& contracted = Contract().listMenu;
    const bool byContract = contracted.position >= 0;
    std::vector<int> greyed = GreyedCommands();
    if (SelectedRow() < 0) {
        if (byContract)
            greyed.insert(greyed.end(), contracted.greyedWithoutRow.begin(), contracted.greyedWithoutRow.end());
        else
            greyed.insert(greyed.end(), list_.greyedWithoutRow.begin(), list_.greyedWithoutRow.end());
    }
    if (!AnyRowChecked(list_.listId))
        greyed.insert(greyed.end(), list_.greyedWithoutTick.begin(), list_.greyedWithoutTick.end());
    if (const ui::ListView* list = List(); list == nullptr || list->GetItemCount() == 0)
        greyed.insert(greyed.end(), list_.greyedWhenEmpty.begin(), list_.greyedWhenEmpty.end());
    // The menu runs its own loop; the flag falls back however it returns.
    struct OpenWhile {
        bool& open;
        explicit OpenWhile(bool& flag) : open(flag) { open = true; }
        ~OpenWhile() { open = false; }
    } menuOpen(listMenuOpen_);
    TrackListMenu(*this, byContract ? ListMenu(contracted.position) : list_.menu, greyed);
}

void CKListDialog::ExportList()
{
    const std::string stem = Contract().exportStem != nullptr ? Contract().exportStem : list_.exportStem;
    if (!stem.empty())
        ::ovram::ExportList(*this, List(), stem, list_.exportTitle);
}

void CKListDialog::OnTimerHook(int id)
{
    (void)autoRefresh_.OnTimer(id, [this] { return OnAutoRefreshTick(); });
}

void CKListDialog::OnDestroyHook() { autoRefresh_.Stop(); }

} // namespace ovram
