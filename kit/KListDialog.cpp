/*
 * Drives a dialog around one or two lists from declarations: a command's button, menu entry and
 * conditions come from a ListDeclaration, and CommandOn checks them against the current selection,
 * ticks and row count. Selection changes and refills both end in UpdateListCommands, so the
 * buttons follow the list. With paging, the edits are read into page_, normalized and written back
 * before Refresh fills the list, and AfterPageRead takes over the new total. DeclarePaging has to
 * come before OnInitDialog, which sets up the spin and shows the page only when paged_ is set.
 */
#include "kit/KListDialog.h"

#include <algorithm>
#include <string>

#include "kit/ExportDlg.h"
#include "kit/ServedInMode.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

CKListDialog::CKListDialog(int templateId, ui::Window* parent)
    : CKDialog(templateId, parent), autoRefresh_(*this, kAutoRefreshTimer, 1000)
{
    BindListCommands(*this, {
        {IDC_EXPORT, ID_EXPORT, [this] { ExportList(); }},
        {IDC_REFRESH, ID_REFRESH, [this] { OnRefreshCommand(); }},
    });
    // A page's Close ends the dialog it lies in.
    OnCommandId(ID_CLOSE, [this] {
        if (IsPage() != 0)
            CloseTopLevel();
        else
            OnMenuClose();
    });
    // Binds with the id list_ starts with; DeclareList binds again once it has put the real
    // declaration in place.
    BindListNotifications();
}

void CKListDialog::DeclareList(ListDeclaration declaration)
{
    list_ = std::move(declaration);
    // Reads list_.listId, so it has to follow the assignment above.
    BindListNotifications();
    BindCommands(list_);
}

void CKListDialog::DeclareSecondList(ListDeclaration declaration)
{
    second_ = std::move(declaration);
    // The handlers keep this id by value and look the declaration up again when they run.
    const int id = second_->listId;
    BindListRows(
        *this, id,
        [this, id] {
            if (const int row = FirstSelectedRow(id); row >= 0)
                OnSecondRowOpen(row);
        },
        [this, id] { PopListMenu(id); });
    BindCommands(*second_);
    if (second_->exportButton != 0)
        OnCommandId(second_->exportButton, [this, id] { ExportList(id); });
    if (second_->exportCommand != 0)
        OnCommandId(second_->exportCommand, [this, id] { ExportList(id); });
}

void CKListDialog::BindCommands(const ListDeclaration& declaration)
{
    for (const ListCommandDecl& c : declaration.commands) {
        // The handler still checks its row: a command may come by its key.
        auto run = [act = c.run] {
            // An entry without an action still has its ids registered, but running it does
            // nothing.
            if (act)
                act();
        };
        if (c.button != 0)
            OnCommandId(c.button, run);
        if (c.command != 0)
            OnCommandId(c.command, run);
    }
}

const ListDeclaration* CKListDialog::Declaration(int listId) const
{
    // Any id other than the second list's falls back to the first declaration, so the result is
    // never null and callers dereference it unchecked.
    if (second_ && second_->listId == listId)
        return &*second_;
    return &list_;
}

// All conditions a command declares must hold; the first that fails turns it off, and a condition
// left unset is skipped.
bool CKListDialog::CommandOn(const ListDeclaration& declaration, const ListCommandDecl& command) const
{
    if (command.sends && UnservedWhy(*command.sends, command.sendsType) != 0)
        return false;
    if (command.changes && !MayChange())
        return false;
    if (command.available && !command.available())
        return false;
    const int row = FirstSelectedRow(declaration.listId);
    // rowAllows implies a selection: without one the command is off before rowAllows is called, so
    // that callback only gets rows from 0 up.
    if ((command.needsRow || command.rowAllows) && row < 0)
        return false;
    if (command.rowAllows && !command.rowAllows(row))
        return false;
    // This asks for a list with at least one row, selected or not, while needsRow above asks for a
    // selection.
    if (command.needsRows)
        if (const ui::ListView* list = GetListCtrlById(declaration.listId); list == nullptr || list->GetItemCount() == 0)
            return false;
    return !command.needsTick || AnyRowChecked(declaration.listId);
}

// A menu entry can be looser than its button. With needsTick and MenuGrey::WithoutRow, for
// example, a selected but unticked row leaves the button off, yet this method does not grey the
// entry. A command that UnservedWhy refuses is grey under each setting, even Never.
bool CKListDialog::MenuGreys(const ListDeclaration& declaration, const ListCommandDecl& command) const
{
    if (command.sends && UnservedWhy(*command.sends, command.sendsType) != 0)
        return true;
    switch (command.menu) {
    case MenuGrey::AsButton:
        return !CommandOn(declaration, command);
    case MenuGrey::WithoutRow:
        return FirstSelectedRow(declaration.listId) < 0;
    case MenuGrey::Never:
        return false;
    }
    return false;
}

bool CKListDialog::IsListCommandOn(int command) const
{
    for (const ListDeclaration* d : {&list_, second_ ? &*second_ : nullptr}) {
        if (d == nullptr)
            continue;
        // The id may be the menu command or the button. A button of 0 means there is none and must
        // not match, and the first list wins if both declare the id.
        for (const ListCommandDecl& c : d->commands)
            if (c.command == command || (c.button != 0 && c.button == command))
                return CommandOn(*d, c);
    }
    // An id that neither list declares has no conditions here and counts as on.
    return true;
}

void CKListDialog::UpdateListCommands()
{
    for (const ListDeclaration* d : {&list_, second_ ? &*second_ : nullptr}) {
        if (d == nullptr)
            continue;
        for (const ListCommandDecl& c : d->commands) {
            if (c.button == 0)
                continue;
            // The control is held only when the reason differs from the one it already carries,
            // since this runs again on each selection change and refill.
            if (c.sends)
                if (const int why = UnservedWhy(*c.sends, c.sendsType); why != 0 && HeldWhy(c.button) != why)
                    HoldControl(c.button, why);
            EnableControl(c.button, CommandOn(*d, c) ? 1 : 0);
        }
    }
}

void CKListDialog::OnListSelChanged(int item, int listId)
{
    CKDialog::OnListSelChanged(item, listId);
    UpdateListCommands();
}

void CKListDialog::OnBoundListFilled(int listId)
{
    CKDialog::OnBoundListFilled(listId);
    UpdateListCommands();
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

void CKListDialog::OnRefreshCommand()
{
    if (paged_)
        StepPage(PageStep::Refresh);
    else
        (void)Refresh(false);
}

// ---- paging ------------------------------------------------------------------

const unsigned CKListDialog::kFailPageTitle = IDS_FAIL_QUERY;

namespace {
// The spin only steps; its range is never shown.
constexpr int kSpinLower = 1;
constexpr int kSpinUpper = 10;
} // namespace

void CKListDialog::DeclarePaging(PagingDeclaration declaration)
{
    paging_ = declaration;
    paged_ = true;
    page_ = ListPage{paging_.firstPageSize, 1, paging_.firstPageSize};
    const PageControlIds& ids = paging_.controls;
    OnCommandId(ids.head, [this] { StepPage(PageStep::Head); });
    OnCommandId(ids.previous, [this] { StepPage(PageStep::Previous); });
    OnCommandId(ids.next, [this] { StepPage(PageStep::Next); });
    OnCommandId(ids.tail, [this] { StepPage(PageStep::Tail); });
    OnNotifyId(ids.spin, ui::UDN_DELTAPOS, [this](ui::NotifyInfo& n) { SpinPage(n.delta); });
    for (const int id : {ids.firstEdit, ids.lastEdit})
        OnCommandCode(id, ui::EN_CHANGE, [this] { OnPageEdited(); });
}

bool CKListDialog::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    if (paged_) {
        if (auto* spin = Item<ui::SpinControl>(paging_.controls.spin))
            spin->SetRange(kSpinLower, kSpinUpper);
        ShowPage();
    }
    UpdateListCommands();
    return true;
}

void CKListDialog::SetPageTotal(std::int64_t total)
{
    page_.total = total;
    ShowPage();
    UpdatePageButtons();
}

// Both edits are parsed into locals first, so page_ changes as a whole or not at all: if the first
// edit reads 5 and the last cannot be parsed, page_.first keeps its old value.
bool CKListDialog::ReadPageEdits()
{
    std::int64_t first = 0;
    std::int64_t last = 0;
    if (!paging::ParseNumber(GetDlgItemText(paging_.controls.firstEdit), paging_.largestTyped, first) ||
        !paging::ParseNumber(GetDlgItemText(paging_.controls.lastEdit), paging_.largestTyped, last))
        return false;
    page_.first = first;
    page_.last = last;
    return true;
}

void CKListDialog::ShowPage()
{
    // Writing an edit raises EN_CHANGE, which reaches OnPageEdited. The flag makes that return at
    // once; otherwise a write to the first edit would read back a last edit that is not yet
    // updated.
    writingPage_ = true;
    const auto put = [this](int id, std::int64_t v) {
        const std::string text = std::to_string(v);
        // Text that already matches is not written again, which keeps the caret in place while the
        // user types in the edit.
        if (GetDlgItemText(id) != text)
            SetDlgItemText(id, text);
    };
    put(paging_.controls.totalText, page_.total);
    put(paging_.controls.firstEdit, page_.first);
    put(paging_.controls.lastEdit, page_.last);
    writingPage_ = false;
}

void CKListDialog::UpdatePageButtons()
{
    EnableControl(paging_.controls.refresh, 1);
    EnablePageControls(*this, page_.Controls(), paging_.controls);
}

void CKListDialog::StepPage(PageStep step)
{
    // The step starts from what the edits hold now, not from the last page read. If they cannot be
    // parsed nothing happens, not even the refresh.
    if (!ReadPageEdits())
        return;
    page_.Normalize(paging_.maxPageSize);
    switch (step) {
    case PageStep::Refresh:
        break;
    case PageStep::Head:
        page_.Head();
        break;
    case PageStep::Previous:
        page_.Previous();
        break;
    case PageStep::Next:
        page_.Next();
        break;
    case PageStep::Tail:
        page_.Tail();
        break;
    }
    ShowPage();
    UpdatePageButtons();
    (void)Refresh(false);
}

// Moves only the shown range. Unlike StepPage it does not call Refresh, so the list keeps its rows
// until a refresh or step follows.
void CKListDialog::SpinPage(int delta)
{
    if (!ReadPageEdits())
        return;
    page_.Normalize(paging_.maxPageSize);
    page_.Spin(delta);
    ShowPage();
    UpdatePageButtons();
}

void CKListDialog::OnPageEdited()
{
    if (writingPage_)
        return;
    // While either edit cannot be parsed, the refresh button is off and the page controls take the
    // default state. The next change that parses restores both through UpdatePageButtons.
    if (!ReadPageEdits()) {
        EnableControl(paging_.controls.refresh, 0);
        EnablePageControls(*this, PageControls{}, paging_.controls);
        return;
    }
    page_.Normalize(paging_.maxPageSize);
    ShowPage();
    UpdatePageButtons();
}

void CKListDialog::AfterPageRead(bool taken, std::uint32_t total)
{
    // A read that was not taken keeps the old total, but the page is still normalized and the
    // buttons are set again.
    if (taken)
        page_.total = total;
    page_.Normalize(paging_.maxPageSize);
    ShowPage();
    UpdatePageButtons();
}

int CKListDialog::Refresh(bool /*silent*/)
{
    FillBoundList(list_.listId);
    return 0;
}

// A period of 0 or less becomes 1 ms.
void CKListDialog::StartAutoRefresh(int periodMs) { autoRefresh_.Start(std::max(periodMs, 1)); }

void CKListDialog::StopAutoRefresh() { autoRefresh_.Stop(); }

bool CKListDialog::OnAutoRefreshTick()
{
    (void)Refresh(true);
    return true;
}

// The menu and the stem are the list's declaration (DeclareList).
void CKListDialog::PopListMenu() { PopListMenu(list_.listId); }

void CKListDialog::PopListMenu(int listId)
{
    const ListDeclaration& d = *Declaration(listId);
    // Several sources add to this vector and none removes an entry, so one is enough to grey a
    // command. The same id may appear twice, for example from greyedWithoutRow and again from
    // MenuGreys.
    std::vector<int> greyed = GreyedCommands();
    if (FirstSelectedRow(d.listId) < 0)
        greyed.insert(greyed.end(), d.greyedWithoutRow.begin(), d.greyedWithoutRow.end());
    if (!AnyRowChecked(d.listId))
        greyed.insert(greyed.end(), d.greyedWithoutTick.begin(), d.greyedWithoutTick.end());
    if (const ui::ListView* list = GetListCtrlById(d.listId); list == nullptr || list->GetItemCount() == 0)
        greyed.insert(greyed.end(), d.greyedWhenEmpty.begin(), d.greyedWhenEmpty.end());
    for (const ListCommandDecl& c : d.commands)
        if (c.command != 0 && MenuGreys(d, c))
            greyed.push_back(c.command);
    // The menu runs its own loop; the flag falls back however it returns.
    struct OpenWhile {
        bool& open;
        explicit OpenWhile(bool& flag) : open(flag) { open = true; }
        ~OpenWhile() { open = false; }
    } menuOpen(listMenuOpen_);
    TrackListMenu(*this, d.menu, greyed);
}

void CKListDialog::ExportList() { ExportList(list_.listId); }

void CKListDialog::ExportList(int listId)
{
    const ListDeclaration& d = *Declaration(listId);
    // Without an export stem the command does nothing. The qualified name picks the free function,
    // as the plain one would find this class's own overloads.
    if (!d.exportStem.empty())
        ::ovram::ExportList(*this, GetListCtrlById(d.listId), d.exportStem, d.exportTitle, d.exportHoldsSecrets);
}

void CKListDialog::OnTimerHook(int id)
{
    (void)autoRefresh_.OnTimer(id, [this] { return OnAutoRefreshTick(); });
}

// Stops the ticks together with the window, so that none calls Refresh after it is gone.
void CKListDialog::OnDestroyHook() { autoRefresh_.Stop(); }

} // namespace ovram
