/*
 * Runs four modal dialogs that show and change the DHCP relay settings an NE holds. The
 * constructors declare rights, tables and field bindings to the dialog base. A settings dialog
 * reads from the NE into a member record on first show and pushes it to the controls; OK pulls the
 * controls back and closes the dialog only after the write returned 0. The server list works on
 * rows_ instead: each list item carries an index into that vector, so the list is refilled
 * whenever a row is added or removed. It opens the add dialog itself and takes the new server from
 * it.
 */
#include "bridge/DhcpRelayDlgs.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/NetAddress.h"
#include "core/TextCompare.h"
#include "core/wire/TableCodes.h"
#include "kit/DialogFields.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "platform/Messages.h"
#include "res/ids/BridgeDhcp.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kOff = 0;
// The one state that counts as enabled: a row with state 0 or 2 gets the disabled picture, and a
// server added here is created with this value.
constexpr std::uint32_t kServerEnabled = 1;
constexpr std::uint32_t kDefaultRateLimit = 1000;

// The buttons of an Enable/Disable pair, in order.
constexpr std::int64_t kSwitchButtons[] = {kOn, kOff};

// The items of the action box; an item's index is the action's value.
constexpr std::array<const char*, 4> kViolationActions = {"no action", "drop packet", "send alarm",
                                                          "drop packet and send alarm"};

// Rows of a server other than enabled are drawn grey.
const RowColorEntry kServerRowColors[] = {
    {CDhcpRelayServerListDlg::kImageEnabled, 0x000000, 0xFFFFFF},
    {CDhcpRelayServerListDlg::kImageDisabled, ui::Rgb(128, 128, 128), 0xFFFFFF}};

// The NE reads its settings whatever the keys hold.
constexpr DhcpSettingRecord kSettingKey{};
constexpr DhcpRelayServerRecord kServerKey{};
constexpr DhcpBroadcastControlRecord kBroadcastKey{};

using ServerRow = CDhcpRelayServerListDlg::Row;

// This text serves three ends: the address column shows it, ByAddress sorts by it and Add finds a
// listed server by it. A change of format reaches all three.
std::string PaddedAddress(const ServerRow& r) { return FormatIpAddressPadded(r.server.address); }
int ByNumber(const ServerRow& a, const ServerRow& b) { return detail::CompareNumbers(a.number, b.number); }
// Ties are left to the caller: the address column falls back to the row number, while the VLAN
// column comes here once the VLAN IDs are equal.
int ByAddress(const ServerRow& a, const ServerRow& b)
{
    return detail::CompareText(UpperText(PaddedAddress(a)), UpperText(PaddedAddress(b)));
}

} // namespace

bool IsRelayServerAddress(const std::uint8_t (&a)[4])
{
    if (IsIpAddressZero(a) != 0)
        return false;
    const bool restNonZero = a[1] != 0 || a[2] != 0 || a[3] != 0;
    if (a[0] == 0 && restNonZero)
        return false;
    if (a[0] >= 224 && a[0] <= 239)
        return false;
    if (a[3] == 0 && a[0] != 0)
        return false;
    return a[3] != 255;
}

// ---- DHCP Setting ---------------------------------------------------------------

CDhcpSettingDlg::CDhcpSettingDlg(ui::Window* parent) : CKDialog(IDD_DHCP_SETTING, parent)
{
    SetAccessMode(kAccessModify);
    SetContract({.open = ByMode(PrivilegeFunction::PortAgentIds),
                 .needs = Needs::Ne,
                 .showModeReadOnly = true,
                 .reads = kTableDhcpRelay,
                 .okWaitsForRead = true,
                 .writes = kTableDhcpRelay,
                 .writesFrom = WritesFrom::Read});
    // The table holds pointers to members, not to an object, so one static copy serves every
    // instance; BindFields ties it to this dialog's setting_.
    static const Field<DhcpSettingRecord> kFields[] = {
        {IDC_DHCP_RELAY_ENABLE, &DhcpSettingRecord::relayEnabled, field::Radio{kSwitchButtons}},
        {IDC_DHCP_OPTION82_ENABLE, &DhcpSettingRecord::secondFlag, field::Radio{kSwitchButtons}},
    };
    BindFields(setting_, kFields);
}

// Fetches the server list only to learn whether it is empty. A failed query gives `any` = false
// together with a non-zero code, so callers test the code first; otherwise a failure would pass
// for an NE without servers.
int CDhcpSettingDlg::ReadServers(bool& any)
{
    std::vector<DhcpRelayServerRecord> servers;
    const int rc = Query(kTableDhcpRelayServers, kServerKey, servers, IDS_FAIL_QUERY);
    any = rc == 0 && !servers.empty();
    return rc;
}

void CDhcpSettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    // Both switches show Disable (off) until read; a value neither button
    // stands for checks none and goes back as read.
    (void)UpdateData(false);
    const CPduTraceSuspend quiet;
    // Read into a local first: after a failure setting_ and the controls keep their starting
    // values, and the servers are not asked for.
    DhcpSettingRecord read{};
    if (ReadRecord(kSettingKey, read) != 0)
        return;
    // The relay goes back as the NE holds it, servers or none: OK waits for
    // the servers' read too, and refuses a relay on without them.
    setting_ = read;
    (void)UpdateData(false);
    bool any = false;
    if (MarkRead(ReadServers(any)) != 0)
        return;
    if (!any) {
        ShowHintById(IDS_RELAY_DISABLED_NO_SERVER);
        return;
    }
    // Reached only when both reads succeeded and at least one server is listed; without a server
    // the hint is shown and these calls are skipped. The option 82 buttons are not touched on
    // either path.
    EnableControl(IDC_DHCP_RELAY_ENABLE, 1);
    EnableControl(IDC_DHCP_RELAY_DISABLE, 1);
}

void CDhcpSettingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const CPduTraceSuspend quiet;
    // The servers may have gone since the dialog opened.
    if (setting_.relayEnabled == kOn) {
        // Asked only for a relay set to 1: with any other value the record is written without this
        // query. A failed query stops the write as well, since it cannot tell whether a server is
        // left.
        bool any = false;
        if (ReadServers(any) != 0)
            return;
        if (!any) {
            ShowErrorById(IDS_ERR_RELAY_NO_SERVER, IDC_DHCP_RELAY_ENABLE);
            return;
        }
    }
    if (Write(comm::RecordAction::Modify, setting_) != 0)
        return;
    EndDialog(ui::IDOK);
}

// ---- DHCP Server for DHCP Relay -------------------------------------------------

CDhcpRelayServerDlg::CDhcpRelayServerDlg(ui::Window* parent) : CKDialog(IDD_DHCP_RELAY_SERVER, parent)
{
    SetAccessMode(kAccessAdd);
    SetContract({.open = ByMode(PrivilegeFunction::PortAgentIds),
                 .needs = Needs::Ne,
                 .writes = kTableDhcpRelayServerCreate,
                 .writesFrom = WritesFrom::Typed});
}

void CDhcpRelayServerDlg::OnFirstShowHook() { SetTitle(title::kNe | title::kLocation); }

void CDhcpRelayServerDlg::OnOK()
{
    const auto* control = Item<ui::IpAddressControl>(IDC_DHCP_SERVER_IP);
    std::uint32_t host = 0;
    // GetAddress has to report all 4 parts, so a half-typed address is refused just like a blank
    // one. The tests before it short-circuit and then leave host at 0.
    const bool whole = control != nullptr && !control->IsBlank() && control->GetAddress(host) == 4;
    DhcpRelayServerRecord server{};
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(host >> 24), static_cast<std::uint8_t>(host >> 16),
                                   static_cast<std::uint8_t>(host >> 8), static_cast<std::uint8_t>(host)};
    std::memcpy(server.address, bytes, sizeof server.address);
    if (!whole || !IsRelayServerAddress(server.address)) {
        ShowErrorById(IDS_ERR_IP_ADDRESS, IDC_DHCP_SERVER_IP);
        return;
    }
    server.vlanId = 0;
    server.state = kServerEnabled;
    std::vector<std::uint8_t> echo;
    if (Write(comm::RecordAction::Create, kTableDhcpRelayServerCreate, server, echo, IDS_FAIL_ADD_DHCP_SERVER) != 0)
        return;
    // Set only after the write succeeded and before the dialog closes, so that the list never
    // takes over a server the NE refused.
    server_ = server;
    EndDialog(ui::IDOK);
}

// ---- DHCP Server List for DHCP Relay --------------------------------------------

CDhcpRelayServerListDlg::CDhcpRelayServerListDlg(ui::Window* parent)
    : CKListDialog(IDD_DHCP_RELAY_SERVER_LIST, parent)
{
    DeclareList({.menu = list_menu::kAddDelete,
                 .exportStem = "xDslDhcpSvr",
                 .commands = {{.button = IDC_ADD, .command = ID_ADD, .run = [this] { Add(); }},
                              {.button = IDC_DELETE,
                               .command = ID_DELETE,
                               .run = [this] { Delete(); },
                               .needsRow = true}}});
    SetContract({.open = ByMode(PrivilegeFunction::PortAgentIds),
                 .needs = Needs::Ne,
                 .reads = kTableDhcpRelayServers,
                 .writes = kTableDhcpRelayServerDelete,
                 .writesFrom = WritesFrom::Typed});
}

bool CDhcpRelayServerListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    // Colours follow the picture, so the one SetItemImage call in ShowRows decides both for a row.
    SetRowColorMode(kRowColorsByImage);
    SetRowColors(static_cast<int>(std::size(kServerRowColors)), kServerRowColors);
    // The list is bound to rows_ itself, which is why FillBoundList gets no records passed. Each
    // comparer ends in a tie-break: two servers with VLAN 0 sort by address.
    BindRecords(IDS_COL_DHCP_RELAY_SERVERS, rows_,
                {ListColumn<ServerRow>{[](const ServerRow& r) { return std::to_string(r.number); }, ByNumber},
                 ListColumn<ServerRow>{PaddedAddress,
                                       [](const ServerRow& a, const ServerRow& b) {
                                           const int c = ByAddress(a, b);
                                           return c != 0 ? c : ByNumber(a, b);
                                       }},
                 ListColumn<ServerRow>{[](const ServerRow& r) { return std::to_string(r.server.vlanId); },
                                       [](const ServerRow& a, const ServerRow& b) {
                                           const int c = detail::CompareNumbers(a.server.vlanId, b.server.vlanId);
                                           return c != 0 ? c : ByAddress(a, b);
                                       }}});
    return true;
}

void CDhcpRelayServerListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    (void)Refresh(false);
}

void CDhcpRelayServerListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_DHCP_SERVER_ENABLED_ICON, kImageEnabled, *this);
    PaintListIcon(dc, IDC_DHCP_SERVER_DISABLED_ICON, kImageDisabled, *this);
}

void CDhcpRelayServerListDlg::ShowRows(int visible)
{
    // Two passes: this puts the items back, then the loop sets each one's picture. The loop goes
    // through the item data because in a sorted list row 0 may well show rows_[2].
    FillBoundList(ListId());
    ui::ListView* list = List();
    if (list == nullptr)
        return;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const auto at = static_cast<std::size_t>(list->GetItemData(row));
        if (at >= rows_.size())
            continue;
        SetItemImage(row, rows_[at].server.state == kServerEnabled ? kImageEnabled : kImageDisabled, ListId());
        // The index is known to lie within rows_ here, so the default -1 matches no row and
        // nothing is scrolled.
        if (static_cast<int>(at) == visible)
            list->EnsureVisible(row);
    }
    UpdateListCommands();
}

int CDhcpRelayServerListDlg::Refresh(bool /*silent*/)
{
    // Numbering starts again from 1 in reply order, as lastNumber_ goes back to 0 together with
    // the rows. ShowRows runs after a failed read too, so servers of an earlier read do not stay
    // on screen.
    rows_.clear();
    lastNumber_ = 0;
    std::vector<DhcpRelayServerRecord> servers;
    const int rc = Read(kServerKey, servers);
    for (const DhcpRelayServerRecord& s : servers)
        rows_.push_back({++lastNumber_, s});
    ShowRows();
    AutoSizeColumns(ListId());
    return rc;
}

void CDhcpRelayServerListDlg::Add()
{
    CDhcpRelayServerDlg dlg(this);
    // The add dialog declares that it needs an NE, so it is given this list's NE before DoModal.
    dlg.SetNeEntity(GetNeId(), nullptr);
    if (dlg.DoModal() != ui::IDOK)
        return;
    // A reference into dlg, valid because dlg lives to the end of the method; rows_ takes a copy.
    const DhcpRelayServerRecord& added = dlg.Server();
    const std::string text = FormatIpAddressPadded(added.address);
    // A server listed already gets its row refreshed, not a second one.
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const ServerRow& r) { return PaddedAddress(r) == text; });
    if (it == rows_.end()) {
        // A delete does not step lastNumber_ back: with rows 1 to 3, deleting 3 and adding a
        // server gives number 4.
        rows_.push_back({++lastNumber_, added});
        // push_back may have moved the vector's storage, which leaves the old iterator unusable,
        // so it is taken anew before the row's index is worked out from it.
        it = rows_.end() - 1;
    } else {
        it->server = added;
    }
    ShowRows(static_cast<int>(it - rows_.begin()));
}

void CDhcpRelayServerListDlg::Delete()
{
    const int row = SelectedRow();
    // No selection becomes rows_.size(), an index no row has, so the one test below covers both a
    // missing selection and item data out of range. List() is used only once a row is known.
    const auto at = row >= 0 ? static_cast<std::size_t>(List()->GetItemData(row)) : rows_.size();
    if (at >= rows_.size()) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    if (!ConfirmWrite(IDS_ASK_DELETE, Right{PrivilegeFunction::PortAgentIds, access::kDelete}, kQuestion))
        return;
    // The server is named by its address alone: vlanId and state go out as 0, whatever the row
    // shows.
    DhcpRelayServerRecord server{};
    std::memcpy(server.address, rows_[at].server.address, sizeof server.address);
    std::vector<std::uint8_t> echo;
    if (Write(comm::RecordAction::Delete, kTableDhcpRelayServerDelete, server, echo, IDS_FAIL_DELETE) != 0)
        return;
    // Each index above the erased one drops by one, so the item data are stale until ShowRows
    // refills the list: with three rows, erasing index 1 turns index 2 into 1.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
    ShowRows();
}

// ---- DHCP Broadcast Control -----------------------------------------------------

CDhcpBroadcastControlDlg::CDhcpBroadcastControlDlg(ui::Window* parent)
    : CKDialog(IDD_DHCP_BROADCAST_CONTROL, parent)
{
    SetAccessMode(kAccessModify);
    // Opened to look; OK needs 'm' and a read that succeeded: the defaults
    // must never reach the NE.
    SetContract({.open = Always(PrivilegeFunction::PortAgentIds, access::kQuery),
                 .needs = Needs::Ne,
                 .reads = kTableDhcpBroadcastControl,
                 .okWaitsForRead = true,
                 .writes = kTableDhcpBroadcastControl,
                 .writesFrom = WritesFrom::Read});
    control_.rateLimit = kDefaultRateLimit;
    // What the NE holds outside what the controls offer (a state of 2, a
    // rate of 0, action 7) shows as it is and goes back unchanged while the
    // person leaves it.
    static const Field<DhcpBroadcastControlRecord> kFields[] = {
        {IDC_DHCP_BC_ENABLE, &DhcpBroadcastControlRecord::adminState, field::Radio{kSwitchButtons}},
        {IDC_DHCP_BC_RATE, &DhcpBroadcastControlRecord::rateLimit,
         field::Range{.min = 1, .max = 100000, .spin = IDC_DHCP_BC_RATE_SPIN, .keepsShown = true}},
        {IDC_DHCP_BC_ACTION, &DhcpBroadcastControlRecord::violationAction, field::Choice{0}},
    };
    BindFields(control_, kFields);
}

bool CDhcpBroadcastControlDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // The texts have to be in the box before OnFirstShowHook pushes control_ to it, and in array
    // order: action 2 stands for "send alarm". That holds only while the box does not sort its
    // items.
    auto* actions = Item<ui::ComboBox>(IDC_DHCP_BC_ACTION);
    for (const char* action : kViolationActions)
        (void)actions->AddString(action);
    return true;
}

void CDhcpBroadcastControlDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    (void)UpdateData(false);
    DhcpBroadcastControlRecord read{};
    // On failure control_ keeps the constructor's values, the rate of 1000 among them, and these
    // stay on screen.
    if (ReadRecord(kBroadcastKey, read) != 0)
        return;
    control_ = read;
    (void)UpdateData(false);
}

void CDhcpBroadcastControlDlg::OnOK()
{
    // Pulls the controls into control_; when a field is refused the dialog stays open and nothing
    // is sent.
    if (!UpdateData(true))
        return;
    const DhcpBroadcastControlRecord control = control_;
    if (Write(comm::RecordAction::Modify, control) != 0)
        return;
    control_ = control;
    EndDialog(ui::IDOK);
}

} // namespace ovram
