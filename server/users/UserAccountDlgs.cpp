/*
 * Lists the user accounts of a location and lets the operator show, add, modify or delete one.
 * CUserListDlg copies matching users from the data store into rows_ and opens CUserDataSettingDlg,
 * whose access mode, set before DoModal, selects its contract and target table. That dialog loads
 * the record into user_, checks the typed values in DoDataExchange, and in OnOK checks role and
 * scope again before sending user_ to the server. After an accepted change the list is rebuilt
 * with the user selected. Store records are read only under CStoreLock, and what is needed later
 * is copied out.
 */
#include "server/users/UserAccountDlgs.h"

#include <algorithm>
#include <cstring>

#include "core/LocationRecord.h"
#include "core/Md5.h"
#include "core/NetAddress.h"
#include "core/Settings.h"
#include "core/TextFields.h"
#include "core/UserRecord.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "res/ids/Users.h"
#include "server/users/OperationLogDlgs.h"
#include "server/users/UserAdminCombos.h"
#include "server/users/UserAdminRules.h"

namespace ovram {

namespace {

// Indexed by role number, in the same order as kRoleImages.
constexpr int kRoleRadios[] = {IDC_ROLE_ADMINISTRATOR, IDC_ROLE_MANAGER, IDC_ROLE_USER};
// The limit on what can be typed. It is separate from kDigestChars, the number of leading hex
// digits of the password's MD5 that the record carries, although both are 10.
constexpr int kPasswordChars = 10;
constexpr std::size_t kDigestChars = 10;

// The first character of text that is not a host-name character; npos when none.
std::size_t FirstBadChar(const std::string& text)
{
    // The cast keeps characters above 127 from arriving as negative numbers where char is signed.
    // If the third character is the first to fail the result is 2; an empty text has none and
    // gives npos.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (IsHostNameChar(static_cast<unsigned char>(text[i])) == 0)
            return i;
    return std::string::npos;
}

} // namespace

// The range test comes before the array access, so an unknown role such as -1 gets the picture for
// others instead of an index outside the table.
int RoleImage(int role)
{
    return role >= kRoleAdministrator && role <= kRoleUser ? kRoleImages[role] : kRoleImageOther;
}

// Colours rows by the number of their image, so it works only for rows whose image was set through
// RoleImage. The text is black throughout; the background follows the tree's colour for the same
// image, except for the ordinary user role, which stays white.
void SetRoleRowColors(CKDialog& dialog)
{
    // An image for which the tree has no colour gets white.
    const auto back = [](int image) { return BaseHost().TreeTextColor(image).value_or(0xFFFFFF); };
    dialog.SetRowColorMode(kRowColorsByImage);
    dialog.SetRowColors({{static_cast<std::uint32_t>(kRoleImages[kRoleAdministrator]), 0x000000,
                          back(kRoleImages[kRoleAdministrator])},
                         {static_cast<std::uint32_t>(kRoleImages[kRoleManager]), 0x000000,
                          back(kRoleImages[kRoleManager])},
                         {static_cast<std::uint32_t>(kRoleImages[kRoleUser]), 0x000000, 0xFFFFFF},
                         {static_cast<std::uint32_t>(kRoleImageOther), 0x000000, back(kRoleImageOther)}});
}

// ---- the user data dialog ------------------------------------------------------

CUserDataSettingDlg::CUserDataSettingDlg() : CKDialog(IDD_USER_DATA_SETTING)
{
    static const Field<UserDataRecord> kFields[] = {
        {IDC_USER_NAME, &UserDataRecord::name, field::Text{10}},
        {IDC_USER_FULL_NAME, &UserDataRecord::fullName, field::Text{20}},
        {IDC_USER_TELEPHONE, &UserDataRecord::telephone, field::Text{20}},
        {IDC_USER_DIVISION, &UserDataRecord::division, field::Text{20}},
        {IDC_USER_ADDRESS, &UserDataRecord::address, field::Text{60}},
        {IDC_USER_COMMENT, &UserDataRecord::comment, field::Text{60}},
    };
    // The password, scope and role controls are not in this table: DoDataExchange and OnOK put
    // them into user_ themselves.
    BindFields(user_, kFields);
    for (int id : {IDC_USER_PASSWORD, IDC_USER_VERIFICATION})
        OnCommandCode(id, ui::EN_CHANGE, [this] { passwordEdited_ = true; });
    // Starts as a dialog that only shows, and sets up a contract even if the caller chooses no
    // mode.
    SetAccessMode(kAccessShow);
}

// Rebuilds the contract for the mode, so it has to be called before the dialog opens. Adding needs
// no existing user and writes to a table of its own; the other modes need the user and write to
// the users' table.
void CUserDataSettingDlg::SetAccessMode(std::uint8_t mode)
{
    CKDialog::SetAccessMode(mode);
    const bool adding = mode == kAccessAdd;
    SetContract({.open = ByMode(PrivilegeFunction::UserAccounts),
                 .needs = adding ? Needs::Nothing : Needs::User,
                 .showModeReadOnly = true,
                 .writes = adding ? kTableAddUser : kTableUsers,
                 .writesFrom = WritesFrom::Read});
}

// A new account is not the login user's own, whatever name is set, so adding is ruled out before
// the names are compared.
bool CUserDataSettingDlg::IsSelf() const
{
    return GetAccessMode() != kAccessAdd && GetUserName() == BaseHost().Store().LoginUser();
}

bool CUserDataSettingDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    CDataStore& store = BaseHost().Store();
    const bool adding = GetAccessMode() == kAccessAdd;
    // The scope offered for a new account; for an existing one the record's own scope replaces it
    // below.
    std::uint32_t location = static_cast<std::uint32_t>(GetLocationId());
    if (!adding) {
        // The contract found the user at open; a user removed since by a
        // notification leaves nothing to show or write.
        CStoreLock lock(store);
        // Without the lock the user counts as not found, and the window closes the same way.
        const CUserRecord* user = lock.Held() ? store.FindUser(GetUserName().c_str()) : nullptr;
        if (user == nullptr) {
            CloseTopLevel();
            return false;
        }
        // All the bound fields are filled, not just those likely to change, because the whole
        // record goes back to the server on OK.
        PutFieldText(user_.name, user->name);
        PutFieldText(user_.fullName, user->fullName);
        PutFieldText(user_.telephone, user->telephone);
        PutFieldText(user_.division, user->division);
        PutFieldText(user_.address, user->address);
        PutFieldText(user_.comment, user->comment);
        // Kept aside so that a change of, say, the telephone number can send the password's digest
        // back as it was.
        storedDigest_ = user->password;
        location = user->locationScope;
        // The two start equal but serve different checks: initialRole_ stays the role found at
        // open and lets it be kept, while targetRole_ is read again in OnOK to decide whether the
        // user may still be edited.
        targetRole_ = initialRole_ = user->userClass;
        // The user's record as the client keeps it from the server is what
        // this dialog writes back.
        (void)MarkRead(0);
    }
    // Can be checked only now, since the role comes from the record just read.
    if (!adding && !MayOpenUser(store.UserClass(), targetRole_, IsSelf())) {
        ShowErrorById(IDS_ERR_NO_PRIVILEGE);
        CloseTopLevel();
        return false;
    }
    // The name identifies the account in the request, so it can be typed only for a new one.
    SetControlReadOnly(IDC_USER_NAME, adding ? 0 : 1);
    for (int id : {IDC_USER_PASSWORD, IDC_USER_VERIFICATION})
        Item<ui::Edit>(id)->SetLimitText(kPasswordChars);
    // A user's scope lies inside the login user's own: "<Root>" is offered
    // only to a login user whose scope is the whole network.
    FillScopeLocations(*Item<ui::ComboBox>(IDC_USER_LOCATION), store.UserScope() == 0, location);
    ShowRole(initialRole_);
    if (GetAccessMode() != kAccessShow) {
        ApplyRoleChoices();
    } else {
        // Shown, not edited: the controls that are no declared field grey too.
        for (int id : {IDC_USER_PASSWORD, IDC_USER_VERIFICATION, IDC_USER_LOCATION})
            EnableControl(id, 0);
    }
    (void)UpdateData(false);
    // Filling the fields is not typing a password.
    passwordEdited_ = false;
    SetTitle(adding ? title::kNew : title::kText, adding ? nullptr : GetUserName().c_str());
    return true;
}

void CUserDataSettingDlg::OnDrawHook(ui::DeviceContext& dc)
{
    for (int role = kRoleAdministrator; role <= kRoleUser; ++role)
        PaintListIcon(dc, kRoleRadios[role], kRoleImages[role], *this);
}

// Sets every radio explicitly, so the previous mark goes away. A role outside the three leaves all
// of them unmarked.
void CUserDataSettingDlg::ShowRole(int role)
{
    for (int r = kRoleAdministrator; r <= kRoleUser; ++r)
        CheckDlgButton(kRoleRadios[r], r == role ? 1 : 0);
}

// With no radio marked the role found at open is returned, so a user whose role has no radio is
// not moved to another role by saving.
int CUserDataSettingDlg::ChosenRole() const
{
    for (int r = kRoleAdministrator; r <= kRoleUser; ++r)
        if (IsDlgButtonChecked(kRoleRadios[r]) != 0)
            return r;
    return initialRole_;
}

// Greys the radios of roles the login user may not give. This covers only the moment of opening;
// OnOK applies the same rules again.
void CUserDataSettingDlg::ApplyRoleChoices()
{
    const RoleChoices choices = AllowedRoles(BaseHost().Store().UserClass(), IsSelf());
    for (int r = kRoleAdministrator; r <= kRoleUser; ++r)
        EnableControl(kRoleRadios[r], IsRoleAllowed(choices, r) ? 1 : 0);
}

// Runs for each UpdateData, in both directions. The base class moves the bound fields first, so
// the checks below work on user_ as just read, and only when saving and nothing has failed yet.
// Each check that fails ends the exchange, and OnOK then sends nothing.
void CUserDataSettingDlg::DoDataExchange(ui::DataExchange& dx)
{
    CKDialog::DoDataExchange(dx);
    if (!dx.IsSaving() || dx.Failed())
        return;
    // The trimmed name goes into the record and back into the control, so the positions reported
    // below match what the operator sees. A name of nothing but trimmed characters counts as
    // blank.
    const std::string name = TrimUserText(user_.name);
    PutFieldText(user_.name, name);
    SetDlgItemText(IDC_USER_NAME, name);
    if (name.empty()) {
        FailById(dx, IDS_ERR_DATA_BLANK, IDC_USER_NAME);
        return;
    }
    const bool adding = GetAccessMode() == kAccessAdd;
    // Only a new name is held to the character rule; an existing one cannot be altered here, and
    // refusing it would block changes to the other fields.
    if (const std::size_t bad = FirstBadChar(name); adding && bad != std::string::npos) {
        FailById(dx, IDS_ERR_INVALID_CHARACTERS, IDC_USER_NAME);
        // Selects the offending character alone: position 2 selects from 2 to 3.
        Item<ui::Edit>(IDC_USER_NAME)->SetSel(static_cast<int>(bad), static_cast<int>(bad) + 1);
        return;
    }
    const std::string password = GetDlgItemText(IDC_USER_PASSWORD);
    const std::string verification = GetDlgItemText(IDC_USER_VERIFICATION);
    // A new account has no stored digest to send back, so its password counts as typed even if the
    // field was never touched.
    const bool typed = adding || passwordEdited_;
    if (const std::size_t bad = FirstBadChar(password); typed && bad != std::string::npos) {
        FailById(dx, IDS_ERR_INVALID_CHARACTERS, IDC_USER_PASSWORD);
        Item<ui::Edit>(IDC_USER_PASSWORD)->SetSel(static_cast<int>(bad), static_cast<int>(bad) + 1);
        return;
    }
    // Also compares untouched fields, which both still hold what they opened with.
    if (password != verification) {
        FailById(dx, IDS_ERR_DATA_INCONSISTENT, IDC_USER_PASSWORD);
        SetFrameCtrlIds(IDC_USER_PASSWORD, IDC_USER_VERIFICATION);
        return;
    }
    // An untouched password sends the stored digest back; a typed one (even
    // one whose text equals the digest) is a new password.
    PutFieldText(user_.digest, typed ? Md5Hex(password).substr(0, kDigestChars) : storedDigest_);
}

// UpdateData(true) runs DoDataExchange, so the fields and the digest are ready in user_ from here
// on; the role and the scope are added below. Each refusal returns with the window open and the
// entries intact.
void CUserDataSettingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    CDataStore& store = BaseHost().Store();
    const int role = ChosenRole();
    // The role rules again, right before the request: the user may have
    // changed role, or the login user's role may have, while the dialog was open.
    if (GetAccessMode() != kAccessAdd) {
        CStoreLock lock(store);
        // A user no longer found leaves targetRole_ at the value read when the dialog opened.
        const CUserRecord* user = lock.Held() ? store.FindUser(user_.name) : nullptr;
        if (user != nullptr)
            targetRole_ = user->userClass;
    }
    const bool mayOpen = GetAccessMode() == kAccessAdd || MayOpenUser(store.UserClass(), targetRole_, IsSelf());
    // Leaving the role as it was passes even if the login user could not give that role: with
    // initialRole_ 1 and 1 still marked, AllowedRoles is not consulted, but a change to 0 has to
    // be allowed by it.
    const bool roleAllowed = role == initialRole_ || IsRoleAllowed(AllowedRoles(store.UserClass(), IsSelf()), role);
    if (!mayOpen || !roleAllowed) {
        ShowErrorById(IDS_ERR_NO_PRIVILEGE);
        return;
    }
    user_.scopeId = SelectedData(*Item<ui::ComboBox>(IDC_USER_LOCATION));
    // The scope given, checked again against the login user's own: his
    // scope may have narrowed while the dialog was open.
    bool inScope = false;
    {
        // The lock covers only this lookup and is released before the request to the server. If it
        // is not obtained, the scope counts as outside and nothing is sent.
        CStoreLock lock(store);
        inScope = lock.Held() && store.IsLocationIdInScope(user_.scopeId) != 0;
    }
    if (!inScope) {
        ShowErrorById(IDS_ERR_NO_PRIVILEGE, IDC_USER_LOCATION);
        return;
    }
    const char* letter = UserRoleLetter(role);
    PutFieldText(user_.role, letter != nullptr ? letter : "");
    const bool adding = GetAccessMode() == kAccessAdd;
    std::vector<UserDataRecord> replies;
    const int rc = adding ? Write(comm::RecordAction::Create, kTableAddUser, user_, replies, IDS_FAIL_ADD)
                          : Write(comm::RecordAction::Modify, kTableUsers, user_, replies, IDS_FAIL_UPDATE);
    if (rc != 0)
        return;
    // Leaves the result on the dialog for its caller: OnAdd takes the name from here to select the
    // new row, since it did not know it beforehand.
    SetUserName(user_.name);
    SetLocationId(static_cast<int>(user_.scopeId));
    SetChangeFlags(adding ? kChangeAdd : kChangeModify);
    EndDialog(ui::IDOK);
}

// ---- the user list ----------------------------------------------------------------

CUserListDlg::CUserListDlg() : CKListDialog(IDD_USER_LIST)
{
    SetContract({.open = ByMode(PrivilegeFunction::UserAccounts), .needs = Needs::ChosenLocation,
                 .writes = kTableDeleteUser,
                 .writesFrom = WritesFrom::Typed});
    // Each entry ties a button and a menu command to one action. Adding is the only one that works
    // without a selected row.
    DeclareList({.menu = list_menu::kUserList,
                 .exportStem = "User",
                 .commands = {{.button = IDC_SHOW, .command = ID_SHOW, .run = [this] { OpenUser(kAccessShow); }, .needsRow = true},
                              {.button = IDC_MODIFY,
                               .command = ID_MODIFY,
                               .run = [this] { OpenUser(kAccessModify); },
                               .needsRow = true},
                              {.button = IDC_ADD, .command = ID_ADD, .run = [this] { OnAdd(); }},
                              {.button = IDC_DELETE, .command = ID_DELETE, .run = [this] { OnDelete(); }, .needsRow = true},
                              {.button = IDC_USER_OPERATION_LOG,
                               .command = ID_USER_OPERATION_LOG_OF_ROW,
                               .run = [this] { OnOperationLog(); },
                               .needsRow = true}}});
}

bool CUserListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetTitle(title::kLocation);
    SetImageList(IDC_LIST);
    // The colours go by row image, and Fill sets those images, so both lists must be in place
    // before it runs.
    SetRoleRowColors(*this);
    const auto text = [](std::string Row::*member) {
        return TextColumn<Row>([member](const Row& r) { return r.*member; });
    };
    // The first column shows the row number but sorts by role. Roles 0 and 2 compare as 0 - 1 =
    // -1, so the lower role number comes first.
    BindRecords(IDS_COL_USERS, rows_,
                {{[](const Row& r) { return std::to_string(r.number); },
                  [](const Row& a, const Row& b) { return (a.role > b.role) - (a.role < b.role); }},
                 Column(&Row::name), text(&Row::location), text(&Row::fullName), text(&Row::telephone),
                 text(&Row::division), text(&Row::address), text(&Row::comment)});
    Fill({});
    return true;
}

// Rebuilds rows_ and the list from the data store, then selects the user named in select, if
// listed. An empty select selects nothing.
void CUserListDlg::Fill(const std::string& select)
{
    CDataStore& store = BaseHost().Store();
    const int includeSub = static_cast<int>(ReadSetting(Setting::UserListIncludeSubUser, BaseHost().ProfilePath()));
    const auto listLocation = static_cast<std::uint32_t>(GetLocationId());
    rows_.clear();
    {
        CStoreLock lock(store);
        // Without the lock the loop does not start, and the list is shown empty.
        for (std::size_t i = 0; lock.Held() && i < store.UserCount(); ++i) {
            const CUserRecord* user = store.UserAt(i);
            if (user == nullptr)
                continue;
            // Stays null for a scope of 0, the whole network, and for a location that is not
            // found; both are shown under the root's name below.
            const CLocationRecord* own = user->locationScope != 0 ? store.FindLocation(user->locationScope) : nullptr;
            if (ObjectMatchesLocation(user, own, listLocation, includeSub) == 0)
                continue;
            Row row;
            // Counts the rows kept, not positions in the store: if the second of three users is
            // filtered out, the others get 1 and 2.
            row.number = static_cast<std::uint32_t>(rows_.size() + 1);
            row.role = user->userClass;
            // Copies as many bytes as the row's name holds, so the record's name field must not be
            // shorter, and its terminator has to lie within that length.
            std::memcpy(row.name, user->name, sizeof row.name);
            row.location = own != nullptr ? own->name : kRootLocationName;
            row.fullName = user->fullName;
            row.telephone = user->telephone;
            row.division = user->division;
            row.address = user->address;
            row.comment = user->comment;
            rows_.push_back(std::move(row));
        }
    }
    // Works from the copies in rows_, after the lock has been released.
    FillBoundList(IDC_LIST);
    AutoSizeColumns(IDC_LIST);
    ui::ListView* list = List();
    for (int item = 0; item < list->GetItemCount(); ++item) {
        // The item data is the index into rows_; the item's own position is no substitute, as
        // sorting changes it.
        const auto index = static_cast<std::size_t>(list->GetItemData(item));
        if (index < rows_.size())
            SetItemImage(item, RoleImage(rows_[index].role), IDC_LIST);
        if (index < rows_.size() && !select.empty() && select == rows_[index].name) {
            list->SelectItem(item);
            list->EnsureVisible(item);
        }
    }
    UpdateListCommands();
}

void CUserListDlg::OnRowOpen(int /*row*/) { OpenUser(kAccessShow); }

// Returns an empty name when no row is selected, with an error message only if askForOne is set.
// Callers take the empty name as the sign to stop or to go on without a user.
std::string CUserListDlg::SelectedUser(bool askForOne)
{
    const int row = SelectedRow();
    if (row < 0) {
        if (askForOne)
            ShowErrorById(IDS_ERR_SELECT_ONE);
        return {};
    }
    const auto index = static_cast<std::size_t>(List()->GetItemData(row));
    return index < rows_.size() ? std::string(rows_[index].name) : std::string();
}

void CUserListDlg::OpenUser(std::uint8_t mode)
{
    const std::string name = SelectedUser(true);
    if (name.empty())
        return;
    CUserDataSettingDlg dlg;
    dlg.SetAccessMode(mode);
    dlg.SetUserName(name.c_str());
    // Only an accepted modification changes what the list shows. The rebuild drops the selection,
    // so the name is passed along to restore it.
    if (dlg.DoModal() == ui::IDOK && mode == kAccessModify)
        Fill(name);
}

void CUserListDlg::OnAdd()
{
    CUserDataSettingDlg dlg;
    dlg.SetAccessMode(kAccessAdd);
    // The list's location becomes the scope first offered for the new user.
    dlg.SetLocationId(GetLocationId());
    if (dlg.DoModal() == ui::IDOK)
        Fill(dlg.GetUserName());
}

// Asks for confirmation, refuses the login user's own account, checks the target's role and only
// then sends the request. Each refusal returns with the list unchanged.
void CUserListDlg::OnDelete()
{
    const std::string name = SelectedUser(true);
    if (name.empty())
        return;
    if (!ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), kQuestion))
        return;
    CDataStore& store = BaseHost().Store();
    if (name == store.LoginUser()) {
        ShowErrorById(IDS_ERR_DATA_IN_USE);
        return;
    }
    // The role is copied out so that the lock is not held during the request; -1 stands for a user
    // not found and is left to MayActOnUser to judge.
    int targetRole = -1;
    {
        CStoreLock lock(store);
        const CUserRecord* user = lock.Held() ? store.FindUser(name.c_str()) : nullptr;
        targetRole = user != nullptr ? user->userClass : -1;
    }
    // The right to delete is not enough to delete a higher role.
    if (!MayActOnUser(store.UserClass(), targetRole)) {
        ShowErrorById(IDS_ERR_NO_PRIVILEGE);
        return;
    }
    // The name alone identifies the user to delete; the other fields are sent zeroed.
    UserDataRecord key{};
    PutFieldText(key.name, name);
    std::vector<UserDataRecord> replies;
    if (Write(comm::RecordAction::Delete, kTableDeleteUser, key, replies, IDS_FAIL_DELETE) != 0)
        return;
    // Removes the list item but leaves its entry in rows_. The remaining items keep their indexes
    // into rows_: with entries 0, 1 and 2, deleting item data 1 leaves 0 and 2 pointing at the
    // right users, whereas erasing the entry would shift the last one.
    if (const int row = SelectedRow(); row >= 0)
        (void)List()->DeleteItem(row);
    UpdateListCommands();
    ShowHintById(IDS_DONE_DELETE_FILE);
}

void CUserListDlg::OnOperationLog()
{
    CUserOperationLogCriteriaDlg dlg;
    // Only presets the operator in the criteria, where another can still be chosen; hence no error
    // message when no user is selected.
    dlg.SetUserName(SelectedUser(false).c_str());
    dlg.DoModal();
}

} // namespace ovram
