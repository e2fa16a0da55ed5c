#include "ne/NeUserAccountDlgs.h"

#include <cstdio>
#include <cstring>

#include "core/wire/TableCodes.h"
#include "ne/NeSnmpCommunitySettingDlg.h"
#include "ne/NeTextChecks.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeAccounts.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of the list (string IDS_COL_NE_USER_ACCOUNTS); the last, hidden
// one holds the role as a number.
enum Column : int { kColNumber = 0, kColName = 1, kColRole = 2, kColRoleValue = 3 };

constexpr int kNameChars = 16;
constexpr int kImageEnabled = 33;
// The built-in account's row is marked in its item data.
constexpr std::intptr_t kBuiltInMark = std::intptr_t{1} << 31;
constexpr ui::Color kBuiltInText = 0x2020FF;
constexpr ui::Color kDisabledText = 0x808080;

// The role buttons, in order.
constexpr std::int64_t kRoleButtons[] = {kAccountAdministrator, kAccountGuest};

// A password never stays in memory longer than the request that carries it.
void WipePassword(NeUserAccountRecord& r)
{
    volatile char* p = r.password;
    for (std::size_t i = 0; i < sizeof r.password; ++i)
        p[i] = '\0';
}

const char* RoleText(std::uint32_t role)
{
    return role == kAccountAdministrator ? "Administrator" : "Guest";
}

} // namespace

// ---- setting dialog ------------------------------------------------------

CNeUserAccountSettingDlg::CNeUserAccountSettingDlg(ui::Window* parent)
    : CKDialog(IDD_NE_USER_ACCOUNT_SETTING, parent)
{
    SetAccessMode(kAccessModify);
    // Modified, the account's name and role are the list row's; added, typed.
    SetContract({.open = ByMode(PrivilegeFunction::NeAccounts),
                 .needs = Needs::Ne,
                 .okWaitsForRead = true,
                 .writes = kTableNeAccounts,
                 .writesFrom = WritesFrom::OpenerRow});
    static const Field<NeUserAccountRecord> kFields[] = {
        {IDC_ACCOUNT_ADMINISTRATOR, &NeUserAccountRecord::level, field::Radio{kRoleButtons}},
    };
    BindFields(record_, kFields);
}

void CNeUserAccountSettingDlg::SetAccount(const NeUserAccountRecord& record, bool roleMayChange)
{
    record_ = record;
    WipePassword(record_);
    roleMayChange_ = roleMayChange;
}

void CNeUserAccountSettingDlg::OnFirstShowHook()
{
    for (int id : {IDC_ACCOUNT_NAME, IDC_ACCOUNT_PASSWORD, IDC_ACCOUNT_VERIFICATION})
        Item<ui::Edit>(id)->SetLimitText(kNameChars);
    // A new account starts as an administrator; a role neither button
    // stands for checks none and goes back as read.
    if (Adding()) {
        record_.level = kAccountAdministrator;
        (void)UpdateData(false);
        return;
    }
    Item<ui::Edit>(IDC_ACCOUNT_NAME)->SetReadOnly(true);
    SetDlgItemText(IDC_ACCOUNT_NAME, FieldText(record_.userName));
    (void)UpdateData(false);
    EnableControl(IDC_ACCOUNT_ADMINISTRATOR, roleMayChange_);
    EnableControl(IDC_ACCOUNT_GUEST, roleMayChange_);
}

void CNeUserAccountSettingDlg::OnOK()
{
    ClearHintAndOutlines();
    // The role is the one field; the texts are checked below.
    if (!UpdateData(true))
        return;
    std::string name, password;
    if (!ReadCommunityEdit(*this, IDC_ACCOUNT_NAME, name) || !ReadCommunityEdit(*this, IDC_ACCOUNT_PASSWORD, password))
        return;
    // The verification is compared as typed, byte for byte.
    if (GetDlgItemText(IDC_ACCOUNT_VERIFICATION) != password) {
        ShowErrorById(IDS_ERR_DATA_INCONSISTENT, IDC_ACCOUNT_PASSWORD, 0, IDC_ACCOUNT_VERIFICATION);
        return;
    }
    // Modified: the account as the list read it, its name the key.
    NeUserAccountRecord r = Adding() ? NeUserAccountRecord{} : record_;
    if (Adding()) {
        PutFieldText(r.userName, name);
        r.rowState = kRowEnabled;
    }
    PutFieldText(r.password, password);
    r.level = record_.level;
    std::vector<NeUserAccountRecord> replies;
    const bool adding = Adding();
    const int rc = Write(ActionRight(adding ? comm::RecordAction::Create : comm::RecordAction::Modify),
                         comm::RecordAction::Modify, adding ? kTableNeAccountAdd : kTableNeAccounts, r, replies,
                         IDS_FAIL_QUERY);
    WipePassword(r);
    for (NeUserAccountRecord& reply : replies)
        WipePassword(reply);
    password.assign(password.size(), '\0');
    if (rc != 0)
        return;
    record_ = r;
    EndDialog(ui::IDOK);
}

// ---- list ----------------------------------------------------------------

CNeUserAccountListDlg::CNeUserAccountListDlg(ui::Window* parent)
    : CNeSnmpListDlg(IDD_NE_USER_ACCOUNT_LIST, IDS_COL_NE_USER_ACCOUNTS, PrivilegeFunction::NeAccounts,
                     kTableNeAccountDelete, parent)
{
    // The built-in account stays: Delete is greyed on it.
    DeclareList({.menu = list_menu::kAddDeleteEdit,
                 .exportStem = "NEAccount",
                 .commands = EditCommands([this] { OnModify(); }, [this] { OnAdd(); }, [this] { OnDelete(); },
                                          [this](int row) { return !IsBuiltIn(row); })});
    SortCellsBy(IDC_LIST, {{CellOrder::Number}, {CellOrder::Text}, {CellOrder::Text}, {CellOrder::Number}});
}

void CNeUserAccountListDlg::Fill()
{
    std::vector<NeUserAccountRecord> rows;
    const int rc = Query<kTableNeAccounts>(rows, IDS_FAIL_QUERY);
    // The passwords of the reply are shown nowhere; they are gone before
    // anything else happens.
    for (NeUserAccountRecord& r : rows)
        WipePassword(r);
    if (rc != 0)
        return;
    Item<ui::ListView>(IDC_LIST)->DeleteAllItems();
    RestartNumbers();
    records_.clear();
    for (const NeUserAccountRecord& r : rows)
        AppendAccount(r);
    ListRead();
}

int CNeUserAccountListDlg::AppendAccount(const NeUserAccountRecord& r)
{
    const int row = AppendRow(r.rowState);
    if (row < 0)
        return row;
    if (FieldText(r.userName) == kBuiltInAccount) {
        auto* list = Item<ui::ListView>(IDC_LIST);
        list->SetItemData(row, list->GetItemData(row) | kBuiltInMark);
    }
    WriteRow(row, r);
    return row;
}

void CNeUserAccountListDlg::WriteRow(int row, const NeUserAccountRecord& r)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    records_[list->GetItemData(row) & ~kBuiltInMark] = r;
    list->SetItemText(row, kColName, FieldText(r.userName));
    list->SetItemText(row, kColRole, RoleText(r.level));
    list->SetItemText(row, kColRoleValue, r.level == kAccountAdministrator ? "2" : "1");
    SetRowState(row, r.rowState);
}

bool CNeUserAccountListDlg::IsBuiltIn(int row) const
{
    return row >= 0 && (Item<ui::ListView>(IDC_LIST)->GetItemData(row) & kBuiltInMark) != 0;
}

void CNeUserAccountListDlg::OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left,
                                             ui::Color& right, int listId)
{
    CNeSnmpListDlg::OnCustomDrawCell(item, column, text, left, right, listId);
    if (listId != IDC_LIST)
        return;
    if (IsBuiltIn(item))
        text = kBuiltInText;
    else if (GetItemImage(item, IDC_LIST) != kImageEnabled)
        text = kDisabledText;
}

void CNeUserAccountListDlg::OnModify()
{
    const int row = RowToModify();
    if (row < 0)
        return;
    CNeUserAccountSettingDlg dlg(this);
    // The account the list read, not its row's texts.
    dlg.SetAccount(records_[Item<ui::ListView>(IDC_LIST)->GetItemData(row) & ~kBuiltInMark], !IsBuiltIn(row));
    if (!RunSetting(dlg, kAccessModify))
        return;
    WriteRow(row, dlg.GetRecord());
}

void CNeUserAccountListDlg::OnAdd()
{
    if (ReadOnly())
        return;
    CNeUserAccountSettingDlg dlg(this);
    if (!RunSetting(dlg, kAccessAdd))
        return;
    const NeUserAccountRecord& r = dlg.GetRecord();
    // The NE holds one account per name: adding a listed name renews its row.
    if (const int row = KeyedRow(kColName, FieldText(r.userName), r.rowState); row >= 0)
        WriteRow(row, r);
}

void CNeUserAccountListDlg::OnDelete()
{
    if (ReadOnly())
        return;
    const int row = RowToDelete();
    if (row < 0 || IsBuiltIn(row))
        return;
    NeUserAccountRecord key{};
    PutFieldText(key.userName, Item<ui::ListView>(IDC_LIST)->GetItemText(row, kColName));
    DeleteRow(row, key, kTableNeAccountDelete, IDS_FAIL_QUERY);
}

} // namespace ovram
