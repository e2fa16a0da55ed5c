/*
 * Shows and changes an NE's cascade role and the remote NEs it manages. CCascadedManagementDlg
 * reads one record at first show and writes it back on OK. CRemoteNeListDlg fills its list from a
 * query and opens CRemoteNeSettingDlg for a row or a new entry, handing over the NE and access
 * mode (and the identifier of an existing row) before DoModal, then redraws the row from
 * GetRecord(). When something existing is changed, OK starts from the record as read, so members
 * without a control go back unchanged. Remote NE records carry a password, which WipePassword
 * clears once it has been used.
 */
#include "ne/CascadedManagementDlgs.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/NetAddress.h"
#include "core/TextFields.h"
#include "core/wire/TableCodes.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "ne/NeSnmpCommunitySettingDlg.h"
#include "ne/NeTextChecks.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeCascade.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of the remote NE list (string IDS_COL_REMOTE_NES).
enum Column : int { kColNumber = 0, kColId = 1, kColAddress = 2, kColAdmin = 3, kColOper = 4, kColNote = 5 };

constexpr int kPrefixMax = 32;
// The largest signed 32-bit value: the list shows identifiers as signed numbers, so a typed one
// never appears negative there.
constexpr std::int64_t kRemoteNeIdMax = 2147483647;
constexpr int kNoteChars = 25;
constexpr int kCommunityChars = 20;
constexpr int kLoginChars = 16;

// List pictures: admin state and link state.
constexpr int kImageEnabled = 33;
constexpr int kImageDisabled = 34;
constexpr int kImageLinkUp = 5;
constexpr int kImageLinkDown = 8;
constexpr int kImageNone = 0;
constexpr std::uint32_t kLinkConnected = 1;
constexpr std::uint32_t kLinkDisconnected = 2;
constexpr ui::Color kDisabledText = 0x808080;

// Clears the whole field, not just the text up to its terminator. The volatile pointer keeps the
// compiler from dropping writes to memory that is not read again.
void WipePassword(RemoteNeRecord& r)
{
    volatile char* p = r.password;
    for (std::size_t i = 0; i < sizeof r.password; ++i)
        p[i] = '\0';
}

// A usable host address typed into an IP control; false for a blank,
// 0.0.0.0, a network, broadcast or multicast address.
bool ReadHostAddress(CKDialog& dialog, int controlId, std::uint8_t* out)
{
    auto* control = dialog.Item<ui::IpAddressControl>(controlId);
    std::uint32_t value = 0;
    // GetAddress gives the number of parts filled in; fewer than four is no complete address.
    if (control->IsBlank() || control->GetAddress(value) != 4)
        return false;
    const IpAddr ip = UInt32ToIp(value);
    CopyIpAddress(out, ip.data());
    // IsValidHostIpAddress gives 0 for a usable address, the reverse of what its name suggests.
    // The address has been copied to out even when the result is false, so a caller must not go on
    // with it then.
    return IsIpAddressZero(out) == 0 && IsValidHostIpAddress(out) == 0;
}

// The Enable and Disable buttons, and the Root and Remote buttons, in the
// forms' order.
constexpr std::int64_t kAdminStates[] = {kCascadeEnabled, kCascadeDisabled};
// The position in the array is the position of the button, so the values must stay in step with
// the form's button order.
constexpr std::int64_t kRoles[] = {kCascadeRoot, kCascadeRemote};

void ShowAddress(CKDialog& dialog, int controlId, const std::uint8_t* address)
{
    dialog.Item<ui::IpAddressControl>(controlId)->SetAddress(IpToUInt32(address));
}

} // namespace

// ---- cascade setting -----------------------------------------------------

CCascadedManagementDlg::CCascadedManagementDlg(ui::Window* parent) : CKDialog(IDD_CASCADED_MANAGEMENT, parent)
{
    using R = CascadedManagementRecord;
    static const Field<R> kRecordFields[] = {
        {IDC_CASCADE_ENABLE, &R::adminState, field::Radio{kAdminStates}},
        {IDC_CASCADE_ROOT, &R::role, field::Radio{kRoles}},
    };
    BindFields(record_, kRecordFields);
    // The prefix is bound to a view of its own, since the record holds a subnet mask and not a
    // length; OnFirstShowHook and OnOK convert between the two.
    static const Field<View> kFields[] = {
        {IDC_CASCADE_PREFIX, &View::prefix, field::Range{0, kPrefixMax, true, IDC_CASCADE_PREFIX_SPIN}},
    };
    BindFields(view_, kFields);
    // The setting opens for anyone who may look at it; OK asks for 'm'.
    SetAccessMode(kAccessShow);
    // The write is built on the record read, so OK has to wait for that read: otherwise the
    // defaults set in OnInitDialog could overwrite the NE's setting.
    SetContract({.open = ByMode(PrivilegeFunction::CascadedManagement),
                 .needs = Needs::Ne,
                 .reads = kTableCascade,
                 .okWaitsForRead = true,
                 .writes = kTableCascade,
                 .writesFrom = WritesFrom::Read});
    OnCommandId(IDC_CASCADE_ROOT, [this] { OnRoleChanged(); });
    OnCommandId(IDC_CASCADE_REMOTE, [this] { OnRoleChanged(); });
}

bool CCascadedManagementDlg::OnInitDialog()
{
    // Until the read: a disabled root.
    record_.adminState = kCascadeDisabled;
    record_.role = kCascadeRoot;
    if (!CKDialog::OnInitDialog())
        return false;
    Item<ui::IpAddressControl>(IDC_CASCADE_ROOT_IP)->ClearAddress();
    return true;
}

void CCascadedManagementDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    if (ReadRecord(record_) == 0) {
        // A state or role neither pair of buttons stands for checks none
        // and goes back as read.
        ShowAddress(*this, IDC_CASCADE_ROOT_IP, record_.rootAddress);
        view_.prefix = static_cast<std::uint32_t>(NetmaskPrefixLength(record_.subnetMask));
        shownPrefix_ = view_.prefix;
        (void)UpdateData(false);
    }
    // Runs after a failed read too, so the address and prefix controls match whatever role the
    // buttons show. With neither button checked the role counts as not root and they are greyed.
    OnRoleChanged();
}

// The role as the buttons show it now: the address and prefix follow it.
bool CCascadedManagementDlg::RootChosen() const { return IsDlgButtonChecked(IDC_CASCADE_ROOT) != 0; }

void CCascadedManagementDlg::OnRoleChanged()
{
    const bool root = RootChosen();
    for (int id : {IDC_CASCADE_ROOT_IP, IDC_CASCADE_PREFIX, IDC_CASCADE_PREFIX_SPIN})
        EnableControl(id, root);
}

void CCascadedManagementDlg::OnOK()
{
    // The right is asked before the fields are checked, so nobody is sent to correct input that
    // could not be written anyway.
    if (!MayWrite(ActionRight(comm::RecordAction::Modify)))
        return;
    ClearHintAndOutlines();
    // The address is checked before the prefix (which the fields check).
    std::uint8_t address[4] = {};
    // The button is asked, not record_.role, which keeps the earlier role until UpdateData(true)
    // below.
    if (RootChosen()) {
        if (!ReadHostAddress(*this, IDC_CASCADE_ROOT_IP, address)) {
            ShowErrorById(IDS_ERR_IP_ADDRESS, IDC_CASCADE_ROOT_IP);
            return;
        }
    } else {
        // A remote NE's root address goes back as shown, unchecked.
        std::uint32_t value = 0;
        (void)Item<ui::IpAddressControl>(IDC_CASCADE_ROOT_IP)->GetAddress(value);
        const IpAddr ip = UInt32ToIp(value);
        CopyIpAddress(address, ip.data());
    }
    // The state and the role, and the prefix while the role is root.
    if (!UpdateData(true))
        return;
    // The copy carries the state and role just taken from the buttons, and the other members as
    // read.
    CascadedManagementRecord r = record_;
    CopyIpAddress(r.rootAddress, address);
    // A mask the prefix cannot show (ones not contiguous) goes back as read
    // while the prefix is left as shown.
    if (r.role == kCascadeRoot && view_.prefix != shownPrefix_) {
        const IpAddr mask = PrefixLengthToNetmask(view_.prefix);
        CopyIpAddress(r.subnetMask, mask.data());
    }
    // A failed write leaves the dialog open with its input, so OK can be tried again.
    if (Write(comm::RecordAction::Modify, r) != 0)
        return;
    record_ = r;
    EndDialog(ui::IDOK);
}

// ---- remote NE setting ---------------------------------------------------

CRemoteNeSettingDlg::CRemoteNeSettingDlg(ui::Window* parent) : CKDialog(IDD_REMOTE_NE_SETTING, parent)
{
    // Only a default: the opener may set another mode before DoModal, and OnInitDialog reads it
    // there.
    SetAccessMode(kAccessAdd);
    static const Field<RemoteNeRecord> kFields[] = {
        {IDC_CASCADE_ENABLE, &RemoteNeRecord::adminState, field::Radio{kAdminStates}},
    };
    BindFields(record_, kFields);
}

bool CRemoteNeSettingDlg::OnInitDialog()
{
    // An added remote NE has nothing to read; the others are written only
    // once they were found on the NE.
    const bool adding = GetAccessMode() == kAccessAdd;
    // The contract is set here and not in the constructor because it depends on the access mode,
    // which is set in between. Adding uses a table of its own, waits for no read and writes what
    // was typed.
    SetContract({.open = ByMode(PrivilegeFunction::RemoteNes),
                 .needs = Needs::Ne,
                 .showModeWritesNothing = true,
                 .reads = adding ? std::nullopt : std::optional<TableCode>(kTableRemoteNes),
                 .okWaitsForRead = !adding,
                 .writes = adding ? kTableRemoteNeAdd : kTableRemoteNes,
                 .writesFrom = adding ? WritesFrom::Typed : WritesFrom::Read});
    // Disabled until the read says otherwise.
    record_.adminState = kCascadeDisabled;
    if (!CKDialog::OnInitDialog())
        return false;
    Item<ui::Edit>(IDC_NE_COMMUNITY)->SetLimitText(kCommunityChars);
    Item<ui::Edit>(IDC_REMOTE_NE_USER)->SetLimitText(kLoginChars);
    Item<ui::Edit>(IDC_REMOTE_NE_PASSWORD)->SetLimitText(kLoginChars);
    Item<ui::Edit>(IDC_REMOTE_NE_NOTE)->SetLimitText(kNoteChars);
    Item<ui::IpAddressControl>(IDC_REMOTE_NE_ADDRESS)->ClearAddress();
    // The identifier is the key of the remote NE: on a change it must stay the one read, or the
    // write would name another entry.
    Item<ui::Edit>(IDC_REMOTE_NE_ID)->SetReadOnly(!adding);
    // A placeholder that OnOK refuses, as identifiers start at 1: an added remote NE needs a
    // number typed in.
    SetDlgItemText(IDC_REMOTE_NE_ID, "0");
    return true;
}

void CRemoteNeSettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    if (GetAccessMode() == kAccessAdd)
        return;
    std::vector<RemoteNeRecord> rows;
    // The whole table is queried and the wanted row picked out by identifier. found points into
    // rows, so rows must stay as it is until the last use of found.
    int rc = Query<kTableRemoteNes>(rows, IDS_FAIL_QUERY);
    const RemoteNeRecord* found = nullptr;
    for (const RemoteNeRecord& r : rows)
        if (r.id == id_)
            found = &r;
    // A query that succeeds without the wanted row counts as failed, and MarkRead below is told
    // so.
    if (rc == 0 && found == nullptr)
        rc = -1; // what is not on the NE is not written
    if (found != nullptr) {
        SetDlgItemText(IDC_REMOTE_NE_ID, std::to_string(found->id));
        ShowAddress(*this, IDC_REMOTE_NE_ADDRESS, found->address);
        SetDlgItemText(IDC_NE_COMMUNITY, FieldText(found->community));
        SetDlgItemText(IDC_REMOTE_NE_USER, FieldText(found->userName));
        // Into a password-style edit only; the reply's copy goes at once.
        SetDlgItemText(IDC_REMOTE_NE_PASSWORD, FieldText(found->password));
        SetDlgItemText(IDC_REMOTE_NE_NOTE, FieldText(found->note));
        // The remote NE as read (its password aside): what the person
        // leaves goes back as the NE holds it; a state neither button
        // stands for checks none.
        record_ = *found;
        // The password now stays in the edit alone; OnOK takes it from there when it builds the
        // record to write.
        WipePassword(record_);
        // Taken back from the edit and not from the record, so that OnOK compares like with like
        // even if the edit holds the note differently.
        shownNote_ = GetDlgItemText(IDC_REMOTE_NE_NOTE);
        (void)UpdateData(false);
    }
    // Wiped only now, since found->password was still needed above; the loop also covers the rows
    // that were not shown.
    for (RemoteNeRecord& r : rows)
        WipePassword(r);
    (void)MarkRead(rc);
}

// Looks for the address first as the cascade's root address, then among the remote NEs, leaving
// out the entry with the given identifier so that it may keep its own address. A failed query
// gives false: an address that could not be checked is not taken as free.
bool CRemoteNeSettingDlg::AddressIsFree(const std::uint8_t* address, std::uint32_t id)
{
    std::vector<CascadedManagementRecord> cascade;
    if (Query<kTableCascade>(cascade, IDS_FAIL_QUERY) != 0)
        return false;
    // An empty reply reserves no address, and front() must not be called on it.
    bool taken = !cascade.empty() && IpToUInt32(cascade.front().rootAddress) == IpToUInt32(address);
    std::vector<RemoteNeRecord> others;
    if (!taken) {
        if (Query<kTableRemoteNes>(others, IDS_FAIL_QUERY) != 0)
            return false;
        for (RemoteNeRecord& r : others) {
            // No early exit on a match: the remaining rows still have to be wiped.
            if (r.id != id && IpToUInt32(r.address) == IpToUInt32(address))
                taken = true;
            WipePassword(r);
        }
    }
    if (taken)
        ShowErrorById(IDS_ERR_ADDRESS_RESERVED, IDC_REMOTE_NE_ADDRESS);
    return !taken;
}

void CRemoteNeSettingDlg::OnOK()
{
    ClearHintAndOutlines();
    const bool adding = GetAccessMode() == kAccessAdd;
    // A new entry starts empty and a changed one from the record as read, so its link state and an
    // untouched note are kept. The password in record_ was wiped and is filled in again below.
    RemoteNeRecord r = adding ? RemoteNeRecord{} : record_;
    const std::string idText = TrimBlanks(GetDlgItemText(IDC_REMOTE_NE_ID));
    char* end = nullptr;
    const long long id = std::strtoll(idText.c_str(), &end, 10);
    // The whole text must be a number: "12a" stops at the a and is refused, as are "0" and
    // 2147483648. A number too long for strtoll comes back as its largest value and fails the
    // upper limit.
    if (idText.empty() || *end != '\0' || id < 1 || id > kRemoteNeIdMax) {
        ShowErrorById(IDS_ERR_REMOTE_NE_ID, IDC_REMOTE_NE_ID);
        return;
    }
    r.id = static_cast<std::uint32_t>(id);
    if (!ReadHostAddress(*this, IDC_REMOTE_NE_ADDRESS, r.address)) {
        ShowErrorById(IDS_ERR_IP_ADDRESS, IDC_REMOTE_NE_ADDRESS);
        return;
    }
    // Brings the Enable or Disable choice into record_.adminState, which the next check and the
    // record to write both use.
    if (!UpdateData(true))
        return;
    // Only an enabled remote NE needs an address of its own; a disabled one is written without the
    // two queries.
    const bool enabled = record_.adminState == kCascadeEnabled;
    if (enabled && !AddressIsFree(r.address, r.id))
        return;
    std::string community, user, password;
    // Login name and password go through the same check as the community, and the first one
    // refused ends OK with nothing written.
    if (!ReadCommunityEdit(*this, IDC_NE_COMMUNITY, community) || !ReadCommunityEdit(*this, IDC_REMOTE_NE_USER, user) ||
        !ReadCommunityEdit(*this, IDC_REMOTE_NE_PASSWORD, password))
        return;
    PutFieldText(r.community, community);
    PutFieldText(r.userName, user);
    PutFieldText(r.password, password);
    password.assign(password.size(), '\0');
    // A note longer than the edit takes goes back whole while left as shown.
    const std::string note = GetDlgItemText(IDC_REMOTE_NE_NOTE);
    if (adding || note != shownNote_)
        PutFieldText(r.note, note);
    r.adminState = record_.adminState;
    std::vector<RemoteNeRecord> replies;
    // The right asked for is Create or Modify according to the mode, but the request itself is a
    // Modify in both cases: it is the table that tells an addition from a change.
    const int rc = Write(ActionRight(adding ? comm::RecordAction::Create : comm::RecordAction::Modify),
                         comm::RecordAction::Modify, adding ? kTableRemoteNeAdd : kTableRemoteNes, r, replies,
                         IDS_FAIL_UPDATE);
    // Wiped before the result is looked at, so a failed write leaves no password in r either, and
    // the record_ given to the list carries none. A retry reads it from the edit again.
    WipePassword(r);
    for (RemoteNeRecord& reply : replies)
        WipePassword(reply);
    if (rc != 0)
        return;
    record_ = r;
    EndDialog(ui::IDOK);
}

// ---- remote NE list ------------------------------------------------------

CRemoteNeListDlg::CRemoteNeListDlg(ui::Window* parent)
    : CNeSnmpListDlg(IDD_REMOTE_NE_LIST, IDS_COL_REMOTE_NES, PrivilegeFunction::RemoteNes, kTableRemoteNeDelete,
                     parent)
{
    SetAccessMode(kAccessShow);
    // Commands marked needsRow work on a chosen row; Add does without one.
    DeclareList({.menu = list_menu::kGenericAll,
                 .exportStem = "CascadedRemoteNe",
                 .commands = {
                     {.button = IDC_SHOW, .command = ID_SHOW, .run = [this] { OnShow(); }, .needsRow = true},
                     {.button = IDC_MODIFY, .command = ID_MODIFY, .run = [this] { OnModify(); }, .needsRow = true},
                     {.button = IDC_ADD, .command = ID_ADD, .run = [this] { OnAdd(); }},
                     {.button = IDC_DELETE, .command = ID_DELETE, .run = [this] { OnDelete(); }, .needsRow = true},
                 }});
    // Rows a text column finds equal follow their identifiers.
    SortCellsBy(IDC_LIST, {{CellOrder::Number},
                           {CellOrder::Number},
                           {CellOrder::Text, kColId},
                           {CellOrder::Text, kColId},
                           {CellOrder::Text, kColId},
                           {CellOrder::Text, kColId}});
    BindListCommands(*this, {{IDC_REFRESH, ID_REFRESH, [this] { Fill(); }}});
}

void CRemoteNeListDlg::Fill()
{
    SetSubItemImageList(IDC_LIST);
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->DeleteAllItems();
    RestartNumbers();
    // Brings the commands in line with the emptied list before the query, as a failed query
    // returns with the list still empty.
    UpdateListCommands();
    std::vector<RemoteNeRecord> rows;
    const int rc = Query<kTableRemoteNes>(rows, IDS_FAIL_QUERY);
    // The list shows no password, so the rows are wiped at once, even when the query failed.
    for (RemoteNeRecord& r : rows)
        WipePassword(r);
    if (rc != 0)
        return;
    for (const RemoteNeRecord& r : rows) {
        const int row = AppendRow(r.adminState);
        if (row >= 0)
            WriteRow(row, r);
    }
}

// Fill, a change and an addition all write their rows here, so a row looks the same whichever way
// it came. The Number column is not touched.
void CRemoteNeListDlg::WriteRow(int row, const RemoteNeRecord& r)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->SetItemText(row, kColId, std::to_string(static_cast<std::int32_t>(r.id)));
    list->SetItemText(row, kColAddress, FormatIpAddressPadded(r.address));
    const bool enabled = r.adminState == kCascadeEnabled;
    list->SetItemText(row, kColAdmin, enabled ? "Enable" : "Disable");
    SetSubItemImage(row, kColAdmin, enabled ? kImageEnabled : kImageDisabled, IDC_LIST);
    // Any link state other than the two known ones reads "Not Active" and has no picture.
    const char* oper = "Not Active";
    int operImage = kImageNone;
    if (r.linkState == kLinkConnected) {
        oper = "Connected";
        operImage = kImageLinkUp;
    } else if (r.linkState == kLinkDisconnected) {
        oper = "Disconnected";
        operImage = kImageLinkDown;
    }
    list->SetItemText(row, kColOper, oper);
    SetSubItemImage(row, kColOper, operImage, IDC_LIST);
    list->SetItemText(row, kColNote, FieldText(r.note));
    SetRowState(row, r.adminState);
}

std::uint32_t CRemoteNeListDlg::RowId(int row) const
{
    // Undoes the signed text WriteRow puts in the cell: 4294967295 is shown as "-1", which strtoul
    // wraps round and the cast brings back to 4294967295.
    return static_cast<std::uint32_t>(
        std::strtoul(Item<ui::ListView>(IDC_LIST)->GetItemText(row, kColId).c_str(), nullptr, 10));
}

void CRemoteNeListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    CNeSnmpListDlg::OnDrawHook(dc);
    PaintListIcon(dc, IDC_LEGEND_LINK_UP, kImageLinkUp, *this);
    PaintListIcon(dc, IDC_LEGEND_LINK_DOWN, kImageLinkDown, *this);
}

void CRemoteNeListDlg::OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                                        int listId)
{
    CNeSnmpListDlg::OnCustomDrawCell(item, column, text, left, right, listId);
    // Set after the base has chosen its colours, so the grey of a row without the enabled picture
    // wins.
    if (listId == IDC_LIST && GetItemImage(item, IDC_LIST) != kImageEnabled)
        text = kDisabledText;
}

void CRemoteNeListDlg::OpenSelectedRow(int accessMode)
{
    const int row = ChosenRow();
    if (row < 0)
        return;
    CRemoteNeSettingDlg dlg(this);
    // All three are set before DoModal, because the dialog builds its contract from the mode and
    // looks up the identifier while it opens.
    dlg.SetNeEntity(GetNeId());
    dlg.SetAccessMode(accessMode);
    dlg.SetRemoteNeId(RowId(row));
    // Only an accepted change rewrites the row; the record still has the link state that was read,
    // so that column stays right.
    if (dlg.DoModal() == ui::IDOK && accessMode == kAccessModify)
        WriteRow(row, dlg.GetRecord());
}

void CRemoteNeListDlg::OnShow() { OpenSelectedRow(kAccessShow); }

void CRemoteNeListDlg::OnModify() { OpenSelectedRow(kAccessModify); }

void CRemoteNeListDlg::OnAdd()
{
    CRemoteNeSettingDlg dlg(this);
    dlg.SetNeEntity(GetNeId());
    dlg.SetAccessMode(kAccessAdd);
    if (dlg.DoModal() != ui::IDOK)
        return;
    // The link state of an added entry was not read from the NE, so its column says nothing about
    // the real link until Refresh queries the table.
    const RemoteNeRecord& r = dlg.GetRecord();
    // The key text is made by the same signed conversion as in WriteRow; another form would not
    // match the identifier column.
    if (const int row = KeyedRow(kColId, std::to_string(static_cast<std::int32_t>(r.id)), r.adminState); row >= 0)
        WriteRow(row, r);
}

void CRemoteNeListDlg::OnDelete()
{
    const int row = RowToDelete();
    if (row < 0)
        return;
    // The question comes before the request, together with the Delete right; a refusal at either
    // leaves the list as it is.
    if (!ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), kWarningQuestion))
        return;
    // The identifier alone names the entry to delete; the other members stay empty.
    RemoteNeRecord r{};
    r.id = RowId(row);
    std::vector<RemoteNeRecord> replies;
    if (Write(comm::RecordAction::Delete, kTableRemoteNeDelete, r, replies, IDS_FAIL_DELETE) != 0)
        return;
    // The row goes only after the NE has accepted the deletion, and the commands are then updated
    // because the chosen row is gone.
    Item<ui::ListView>(IDC_LIST)->DeleteItem(row);
    UpdateListCommands();
}

} // namespace ovram
