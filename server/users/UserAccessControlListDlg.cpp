/*
 * Edits, for each role, a string of access letters in which the position is the function index.
 * Opening the dialog names the rows from the configuration file and copies the three strings from
 * the data store into letters_, the working copy behind everything shown. A role radio writes that
 * role's letters into the list, the selected row's letter sets the boxes, and a click on a box
 * sends the resulting letter back to the selected rows and to letters_. Saving sends all three
 * strings in one record, and changed_ decides whether closing asks first.
 */
#include "server/users/UserAccessControlListDlg.h"

#include <cstdio>
#include <cstring>

#include "comm/TypedRequest.h"
#include "core/Settings.h"
#include "core/TextFields.h"
#include "core/UserRecord.h"
#include "core/wire/layouts/LogonRecords.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "res/ids/Strings.h"
#include "res/ids/Users.h"
#include "server/users/UserAdminCombos.h"

namespace ovram {

namespace {

constexpr int kAccessItems = 60;
constexpr int kColumnAccess = 1;

// The role radios and their list pictures, by role number.
constexpr int kRoleRadios[] = {IDC_ROLE_ADMINISTRATOR, IDC_ROLE_MANAGER, IDC_ROLE_USER};
constexpr int kRoleImages[] = {48, 49, 50};

// The table built from this is indexed by AccessBox value when the boxes are read, set and wired
// to clicks, so its order must change together with that enumeration.
struct BoxControl {
    int id;
    char letter;
    int actions;  // the tooltip: the actions the letter allows
};
// The boxes by AccessBox, with the letter their caption shows.
constexpr BoxControl kBoxes[kAccessBoxCount] = {
    {IDC_ACCESS_QUERY, 'q', IDS_ACTIONS_QUERY},   {IDC_ACCESS_MODIFY, 'm', IDS_ACTIONS_MODIFY},
    {IDC_ACCESS_CREATE, 'c', IDS_ACTIONS_CREATE}, {IDC_ACCESS_DELETE, 'd', IDS_ACTIONS_DELETE},
    {IDC_ACCESS_ALL, 'a', IDS_ACTIONS_ALL},
};

// The function index a row edits (its item data).
std::size_t RowFunction(const ui::ListView& list, int row) { return static_cast<std::size_t>(list.GetItemData(row)); }

// The letter at a function index of a role's copy ('-' past its end).
char LetterAt(const std::string& letters, std::size_t function)
{
    return function < letters.size() ? letters[function] : '-';
}

} // namespace

// The handlers capture role and box by value, because they run long after the loops have ended.
// Writing is tied to what was read (WritesFrom::Read), which OnInitDialog reports through
// MarkRead.
CUserAccessControlListDlg::CUserAccessControlListDlg() : CKListDialog(IDD_USER_ACCESS_CONTROL)
{
    // Administrators only, whatever the privilege strings say.
    SetContract({.open = kNoRightAtOpen,
                 .userClassAtMost = kRoleAdministrator,
                 .writes = kTablePrivileges,
                 .writesFrom = WritesFrom::Read});
    DeclareList({.menu = list_menu::kGeneric, .exportStem = "UserACL"});
    SortCellsBy(IDC_LIST, {{CellOrder::Text, kColumnAccess}, {CellOrder::Text, 0}});
    for (int role = kRoleAdministrator; role <= kRoleUser; ++role)
        OnCommandId(kRoleRadios[role], [this, role] { OnRoleChanged(role); });
    for (int box = kBoxQuery; box < kAccessBoxCount; ++box)
        OnCommandId(kBoxes[box].id, [this, box] { OnBoxClicked(static_cast<AccessBox>(box)); });
    OnCommandId(IDC_ACL_SAVE, [this] { OnSave(); });
}

bool CUserAccessControlListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_USER_ACCESS, IDC_LIST);
    ui::ListView* list = List();
    const std::string& profile = BaseHost().ProfilePath();
    // The keys count from 1, the function indexes from 0.
    for (int n = 1; n <= kAccessItems; ++n) {
        const std::string name = ReadSettingText(Setting::AccessControlItem, profile, std::to_string(n));
        // A missing name leaves out the row but does not shift the rows after it. With items 1 and
        // 3 named and 2 blank, the list has two rows whose item data are 0 and 2. Using the row
        // number as function index would therefore edit the wrong letter.
        if (name.empty())
            continue;
        const int row = list->InsertItem(list->GetItemCount(), name);
        (void)list->SetItemData(row, n - 1);
    }
    for (const BoxControl& box : kBoxes) {
        char caption[64];
        // Appends the letter to the caption from the resource, so that "Query" would read "Query
        // (q)". It must run once per window, or the letter would be added again; a long caption is
        // cut to 63 characters.
        std::snprintf(caption, sizeof caption, "%s (%c)", GetDlgItemText(box.id).c_str(), box.letter);
        SetDlgItemText(box.id, caption);
        SetControlToolTip(box.id, box.actions);
    }
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        // Copies the strings, so edits here leave the store alone. A role without a string starts
        // empty, and each of its items then shows as '-'.
        for (int role = kRoleAdministrator; role <= kRoleUser; ++role)
            letters_[static_cast<std::size_t>(role)] = store.Privileges().GetPrivilegeString(role).value_or("");
        // Only rights read from the server are written back: blanks from a
        // failed read would take every role's rights away.
        if (MarkRead(store.Privileges().IsRead() ? 0 : kNetDrvNoData) != 0)
            ShowErrorById(IDS_ERR_RIGHTS_NOT_READ);
    }
    // Checking a button from code sends no click, so the role change is carried out by the
    // explicit call that follows.
    CheckDlgButton(IDC_ROLE_USER, 1);
    OnRoleChanged(kRoleUser);
    AutoSizeColumns(IDC_LIST);
    return true;
}

void CUserAccessControlListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    for (int role = kRoleAdministrator; role <= kRoleUser; ++role)
        PaintListIcon(dc, kRoleRadios[role], kRoleImages[role], *this);
}

// Letters edited for the previous role stay in letters_, so switching roles loses nothing. The
// list texts must be rewritten first, because the boxes are then set from the text of the selected
// row, and a role change by itself does not alter the selection.
void CUserAccessControlListDlg::OnRoleChanged(int role)
{
    role_ = role;
    ShowRoleLetters();
    OnListSelChanged(FirstSelectedRow(IDC_LIST), IDC_LIST);
}

void CUserAccessControlListDlg::ShowRoleLetters()
{
    ui::ListView* list = List();
    const std::string& letters = letters_[static_cast<std::size_t>(role_)];
    for (int row = 0; row < list->GetItemCount(); ++row)
        (void)list->SetItemText(row, kColumnAccess, AccessText(LetterAt(letters, RowFunction(*list, row))));
}

void CUserAccessControlListDlg::OnListSelChanged(int /*item*/, int listId)
{
    if (listId != IDC_LIST)
        return;
    // Cleared before anything else, so that an empty selection leaves no name or ticks of an
    // earlier row behind.
    ShowBoxes({});
    SetDlgItemText(IDC_ACCESS_ITEM, "");
    ui::ListView* list = List();
    const int first = list->GetFirstSelected();
    if (first < 0)
        return;
    // With several rows selected no single name applies and the field stays blank, while the boxes
    // show the first selected row, even if the others have different letters.
    if (list->GetSelectedCount() == 1)
        SetDlgItemText(IDC_ACCESS_ITEM, list->GetItemText(first, 0));
    ShowBoxes(BoxesOfText(list->GetItemText(first, kColumnAccess)));
}

AccessBoxes CUserAccessControlListDlg::BoxesShown() const
{
    AccessBoxes boxes{};
    for (int box = kBoxQuery; box < kAccessBoxCount; ++box)
        boxes[static_cast<std::size_t>(box)] = IsDlgButtonChecked(kBoxes[box].id) != 0;
    return boxes;
}

void CUserAccessControlListDlg::ShowBoxes(const AccessBoxes& boxes)
{
    for (int box = kBoxQuery; box < kAccessBoxCount; ++box)
        CheckDlgButton(kBoxes[box].id, boxes[static_cast<std::size_t>(box)] ? 1 : 0);
}

// Lets FollowBoxClick bring the other boxes into line with the clicked one, then gives the
// resulting letter to every selected row of the current role. Rows that held different letters
// before all end up with the same one.
void CUserAccessControlListDlg::OnBoxClicked(AccessBox box)
{
    AccessBoxes boxes = BoxesShown();
    FollowBoxClick(boxes, box);
    ShowBoxes(boxes);
    ui::ListView* list = List();
    // Without a selected row the boxes still follow the click, but no letter changes and nothing
    // becomes unsaved.
    if (list->GetSelectedCount() == 0)
        return;
    changed_ = true;
    EnableControl(IDC_ACL_SAVE, 1);
    const char letter = LetterOfBoxes(boxes);
    std::string& letters = letters_[static_cast<std::size_t>(role_)];
    // The function index comes from the item data, so sorted rows and gaps among the names do not
    // matter.
    for (int row = list->GetFirstSelected(); row >= 0; row = list->GetNextItem(row, ui::LVNI_SELECTED)) {
        const std::size_t function = RowFunction(*list, row);
        // A string shorter than the index is extended with '-', so that the positions between keep
        // their meaning: length 3 and function 5 give length 6, with '-' at 3 and 4 and the new
        // letter at 5.
        if (letters.size() <= function)
            letters.resize(function + 1, '-');
        letters[function] = letter;
        (void)list->SetItemText(row, kColumnAccess, AccessText(letter));
    }
}

void CUserAccessControlListDlg::OnSave()
{
    // The editor is the Administrator's (the contract's user class), and
    // writes only the rights it read.
    if (!ConfirmWrite(IDS_ASK_MODIFY, kNoLetterAsked, kQuestion))
        return;
    // Carries the letters of all three roles, by role number, so edits made under each radio are
    // saved by one request.
    PrivilegeTableRecord record{};
    PutFieldText(record.admin, letters_[0]);
    PutFieldText(record.manager, letters_[1]);
    PutFieldText(record.user, letters_[2]);
    std::vector<PrivilegeTableRecord> replies;
    const int rc =
        Write(kNoLetterAsked, comm::RecordAction::Modify, kTablePrivileges, record, replies, IDS_FAIL_UPDATE);
    // After a failed write the window stays open with its edits, and changed_ still makes closing
    // ask.
    if (rc == 0) {
        changed_ = false;
        EndDialog(ui::IDOK);
    }
}

// Any answer but Yes keeps the window and its edits. A successful save ends the dialog directly
// and does not come through here.
void CUserAccessControlListDlg::OnCancel()
{
    if (changed_ && AskMessage(IDS_ASK_EXIT_UNSAVED, kQuestion) != ui::IDYES)
        return;
    CKListDialog::OnCancel();
}

} // namespace ovram
