/*
 * Lists the trunk ports of an NE and edits one of them in a dialog. The list reads port records
 * and then their modes, joins the replies by port key, and keeps the result in rows_, which its
 * cells, pictures and commands draw on. Modify opens the port dialog for the selected row and,
 * after OK, copies the written values back into that row instead of reading again. The port dialog
 * fills settings_ and mode_ with defaults, replaces them with what it reads on first show, and
 * writes on OK; modeWritable_ decides whether the mode takes part.
 */
#include "bridge/TrunkPortDlgs.h"

#include <string>

#include "core/NeRecord.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/DialogFields.h"
#include "kit/DialogOpeners.h"
#include "kit/EntityCombos.h"
#include "kit/ListImages.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "kit/ServedInMode.h"
#include "platform/MessageBox.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "res/ids/Trunk.h"

namespace ovram {

namespace {

// Table values.
constexpr std::uint32_t kAdminEnabled = 1;
constexpr std::uint32_t kAdminDisabled = 2;
constexpr std::uint32_t kLinkUp = 1;
constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kOff = 0;
constexpr std::uint32_t kModeUplinkValue = 1;
constexpr std::uint32_t kModeSubtendValue = 0;
constexpr std::uint32_t kAggregationLacp = 1;
constexpr std::uint32_t kAggregationStatic = 3;
constexpr std::uint32_t kRstpEnabled = 1;
// The buttons of each group, in order.
constexpr std::int64_t kAdminButtons[] = {kAdminEnabled, kAdminDisabled};
// A group's value is the array entry at the checked button's position, so mode 0 belongs to the
// second button, subtend. Reordering an array without its buttons would swap the values sent.
constexpr std::int64_t kModeButtons[] = {kModeUplinkValue, kModeSubtendValue};
constexpr std::int64_t kAutoNegotiationButtons[] = {kOn, kOff};
// The first uplink port is never a subtend port.
constexpr std::uint8_t kFirstUplinkPort = 1;

// The name is formatted while the store lock is held, and the returned string is built before the
// lock is released. Without the lock, or with no record for the NE, the plain key is returned as
// digits; a null name gives an empty string.
std::string PortName(std::uint32_t neId, EntityIndex port)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(neId) : nullptr;
    if (ne == nullptr)
        return std::to_string(port);
    const char* name = store.FormatEntityName(ne, EntityIndexToAddress(port), 0, 0);
    return name != nullptr ? name : std::string();
}

using TrunkRow = CTrunkPortListDlg::Row;

// Every column orders the rows by their port key.
ListColumn<TrunkRow> ByPort(std::function<std::string(const TrunkRow&)> text)
{
    return {std::move(text), [](const TrunkRow& a, const TrunkRow& b) {
                return detail::CompareNumbers(a.port.portIndex, b.port.portIndex);
            }};
}

// Returns the first record with that key, or null when there is none. The pointer goes into the
// caller's vector, so it is good only while that vector lives and is not changed.
template <class Record>
const Record* WithKey(const std::vector<Record>& rows, EntityIndex key)
{
    for (const Record& r : rows)
        if (r.portIndex == key)
            return &r;
    return nullptr;
}

} // namespace

TrunkPortCell TrunkAdminStateCell(bool enabled)
{
    return enabled ? TrunkPortCell{"enable", list_image::kEnabled} : TrunkPortCell{"disable", list_image::kDisabled};
}

TrunkPortCell TrunkLinkCell(bool up)
{
    return up ? TrunkPortCell{"up", list_image::kLinkUp} : TrunkPortCell{"down", list_image::kLinkDown};
}

TrunkPortCell TrunkAutoNegotiationCell(bool enabled) { return TrunkAdminStateCell(enabled); }

const char* TrunkPortModeText(bool uplink) { return uplink ? "uplink" : "subtend"; }

// Gives one entry for each row key, in the order of the keys, so the result can be walked
// alongside the rows. For keys {5, 6, 7} and a reply holding 7 with mode 1 and 6 with mode 0, it
// is {-1, 0, 1}.
std::vector<int> TrunkModesByKey(const std::vector<EntityIndex>& rowKeys,
                                 const std::vector<TrunkPortModeRecord>& modes)
{
    std::vector<int> byRow;
    byRow.reserve(rowKeys.size());
    for (EntityIndex key : rowKeys) {
        const TrunkPortModeRecord* mode = WithKey(modes, key);
        byRow.push_back(mode == nullptr ? -1 : (mode->mode != kModeSubtendValue ? 1 : 0));
    }
    return byRow;
}

// ---------------------------------------------------------------- the port dialog

CTrunkPortDlg::CTrunkPortDlg(ui::Window* parent) : CKDialog(IDD_TRUNK_PORT, parent)
{
    SetAccessMode(kAccessModify);
    // OK waits for the port's settings: a failed read would otherwise send
    // the first button of every group to the NE.
    SetContract({.open = ByMode(PrivilegeFunction::TrunkPorts),
                 .needs = Needs::NePortUnlessAdding,
                 .reads = kTableTrunkPorts,
                 .okWaitsForRead = true,
                 .writes = kTableTrunkPorts,
                 .writesFrom = WritesFrom::Read});
    static const Field<TrunkPortRecord> kSettingFields[] = {
        {IDC_TRUNK_ADMIN_ENABLE, &TrunkPortRecord::state1, field::Radio{kAdminButtons}},
        {IDC_TRUNK_AUTONEG_ENABLE, &TrunkPortRecord::autoNegotiation, field::Radio{kAutoNegotiationButtons}},
    };
    BindFields(settings_, kSettingFields);
    static const Field<TrunkPortModeRecord> kModeFields[] = {
        {IDC_TRUNK_MODE_UPLINK, &TrunkPortModeRecord::mode, field::Radio{kModeButtons}},
    };
    BindFields(mode_, kModeFields);
}

bool CTrunkPortDlg::OnInitDialog()
{
    // Until read: enabled, uplink, auto-negotiation on.
    settings_ = {GetEntity().Index(), kAdminEnabled, 0, kOn};
    mode_ = {GetEntity().Index(), kModeUplinkValue};
    if (!CKDialog::OnInitDialog())
        return false;
    port_ = GetEntity().Index();
    // Subtend starts disabled and is enabled only in OnFirstShowHook, once the port's own mode has
    // been read.
    EnableControl(IDC_TRUNK_MODE_SUBTEND, 0);
    // Where the port's request has no room for its auto-negotiation, a
    // change of it would be lost without a word: its buttons say why instead.
    if (const int why = UnservedWhy(kTableTrunkPorts, kEmsModify, OVRAM_AT(TrunkPortRecord, autoNegotiation)); why != 0)
        for (const int id : {IDC_TRUNK_AUTONEG_ENABLE, IDC_TRUNK_AUTONEG_DISABLE})
            HoldControl(id, why);
    (void)UpdateData(false);
    return true;
}

// Reads the settings first and the mode second; a step that fails ends the method with the
// defaults or earlier values left in place. So a port whose settings did not arrive is not asked
// for its mode here.
void CTrunkPortDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    SetDlgItemText(IDC_TRUNK_PORT_NAME, PortName(static_cast<std::uint32_t>(GetNeId()), port_));

    std::vector<TrunkPortRecord> ports;
    const TrunkPortRecord key{port_, 0, 0, 0};
    int rc = Read(key, ports);
    const TrunkPortRecord* own = rc == 0 ? WithKey(ports, port_) : nullptr;
    // A reply without this port is no read of it.
    if (rc == 0 && own == nullptr)
        (void)MarkRead(kNetDrvNoData);
    if (own == nullptr)
        return;
    // The port as read: a state neither button stands for checks none and
    // goes back as read.
    settings_ = *own;
    (void)UpdateData(false);

    if (GetEntity().Address().port <= kFirstUplinkPort)
        return;
    // The mode of the other ports. Not read, the port is left as port 1 is:
    // no subtend, and its mode is not written over. Where the mode cannot
    // be asked for, nothing is sent and the subtend choice says why.
    if (const int why = UnservedWhy(kTableTrunkPortMode, kEmsQuery); why != 0) {
        SetControlToolTip(IDC_TRUNK_MODE_SUBTEND, why);
        return;
    }
    std::vector<TrunkPortModeRecord> modes;
    rc = Query(kTableTrunkPortMode, TrunkPortModeRecord{port_, 0}, modes, IDS_FAIL_QUERY);
    const TrunkPortModeRecord* mode = rc == 0 ? WithKey(modes, port_) : nullptr;
    if (mode == nullptr)
        return;
    // From here on OnOK may send the mode, and the list takes it over after OK. The flag is set
    // only with a record of this very port in hand, so a default is never written as if it were
    // the port's mode.
    modeWritable_ = true;
    mode_ = *mode;
    EnableControl(IDC_TRUNK_MODE_SUBTEND, 1);
    (void)UpdateData(false);
}

// Asks for three things in turn: link aggregation, trunk aggregation, RSTP. A later query is sent
// only while no conflict was found, and a failed one refuses subtend at once, without the conflict
// message. An empty reply counts as switched off.
bool CTrunkPortDlg::SubtendAllowed()
{
    const std::uint8_t oneByteKey = 0;
    std::vector<LacpRecord> lacp;
    if (Query(kTableLinkAggregation, oneByteKey, lacp, IDS_FAIL_QUERY) != 0)
        return false;
    // Only the first record counts: modes 1 and 3 are conflicts, while a mode of 0 or 2 lets the
    // check go on to the next table.
    bool conflict = !lacp.empty() && (lacp.front().mode == kAggregationLacp || lacp.front().mode == kAggregationStatic);
    // The NE's static aggregation of trunk ports is a switch of its own.
    if (!conflict) {
        std::vector<NeSettingRecord> trunkAggregation;
        if (Query(kTableTrunkAggregation, NeSettingRecord{}, trunkAggregation, IDS_FAIL_QUERY) != 0)
            return false;
        conflict = !trunkAggregation.empty() && trunkAggregation.front().value == kOn;
    }
    if (!conflict) {
        std::vector<RstpBridgeRecord> rstp;
        if (Query(kTableRstpBridge, oneByteKey, rstp, IDS_FAIL_QUERY) != 0)
            return false;
        conflict = !rstp.empty() && rstp.front().adminState == kRstpEnabled;
    }
    if (conflict)
        ShowErrorById(IDS_ERR_SUBTEND_CONFLICT, IDC_TRUNK_MODE_SUBTEND);
    return !conflict;
}

// Runs in a fixed order: controls into the records, the question to the user, the conflict check,
// the settings, the mode. An early return at any step keeps the dialog open, so the user can
// change the input and press OK again.
void CTrunkPortDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const bool subtend = modeWritable_ && mode_.mode == kModeSubtendValue;
    if (settings_.state1 == kAdminDisabled) {
        if (!ConfirmWrite(IDS_ASK_DISABLE_PORT))
            return;
    } else if (subtend && !ConfirmWrite(IDS_ASK_IGMP_PROXY_REMOTE)) {
        return;
    }
    // This must stay ahead of both writes: a refused subtend then leaves the port's settings
    // unsent as well.
    if (subtend && !SubtendAllowed())
        return;
    if (Write(comm::RecordAction::Modify, settings_) != 0)
        return;
    if (modeWritable_) {
        std::vector<TrunkPortModeRecord> echo;
        if (Write(comm::RecordAction::Modify, kTableTrunkPortMode, mode_, echo, IDS_FAIL_UPDATE) != 0)
            return;
    }
    EndDialog(ui::IDOK);
}

// ---------------------------------------------------------------- the list

CTrunkPortListDlg::CTrunkPortListDlg(ui::Window* parent) : CKListDialog(IDD_TRUNK_PORT_LIST, parent)
{
    // Each command ties a button and a menu entry to one handler. Modify needs a selected row; the
    // other works without one, since OnPm falls back to the dialog's entity, but it is available
    // only while an opener is registered.
    DeclareList({.menu = list_menu::kTrunkPortList,
                 .exportStem = "TrunkPort",
                 .commands = {{.button = IDC_MODIFY,
                               .command = ID_MODIFY,
                               .run = [this] { OnModify(); },
                               .needsRow = true},
                              {.button = IDC_TRUNK_PM,
                               .command = ID_TRUNK_PORT_PM_OF_ROW,
                               .run = [this] { OnPm(); },
                               .available = [] { return Opener<opens::TrunkPortPm>() != nullptr; }}}});
    SetContract({.open = ByMode(PrivilegeFunction::TrunkPorts), .needs = Needs::Ne, .reads = kTableTrunkPorts});
    OnCommandId(ID_CLOSE, [this] { OnMenuClose(); });
}

bool CTrunkPortListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    SetSubItemImageList(IDC_LIST);
    // The column functions stand in the order of the Column enum. ShowImages places its pictures
    // by those enum values, so a column moved here must move there too.
    BindRecords(IDS_COL_TRUNK_PORTS, rows_,
                {ByPort([](const TrunkRow& r) { return std::to_string(r.number); }),
                 ByPort([](const TrunkRow& r) { return r.name; }),
                 ByPort([](const TrunkRow& r) { return std::string(TrunkAdminStateCell(r.AdminEnabled()).text); }),
                 ByPort([](const TrunkRow& r) { return std::string(TrunkLinkCell(r.LinkUp()).text); }),
                 ByPort([](const TrunkRow& r) {
                     return r.uplink ? std::string(TrunkPortModeText(*r.uplink)) : std::string();
                 }),
                 ByPort([](const TrunkRow& r) {
                     return std::string(TrunkAutoNegotiationCell(r.AutoNegotiationOn()).text);
                 })});
    return true;
}

void CTrunkPortListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    (void)Refresh(false);
}

// Just the value 1 counts as enabled; 2 and anything else show as disabled. LinkUp and
// AutoNegotiationOn treat their fields the same way.
bool CTrunkPortListDlg::Row::AdminEnabled() const { return port.state1 == kAdminEnabled; }
bool CTrunkPortListDlg::Row::LinkUp() const { return port.state2 == kLinkUp; }
bool CTrunkPortListDlg::Row::AutoNegotiationOn() const { return port.autoNegotiation == kOn; }

void CTrunkPortListDlg::FillRows()
{
    FillBoundList(ListId());
    for (int row = 0; row < List()->GetItemCount(); ++row)
        ShowImages(row);
    UpdateListCommands();
}

void CTrunkPortListDlg::ShowImages(int row)
{
    // The item data, not the list position, is the index into rows_: a sorted list may show
    // rows_[3] in its first line.
    const TrunkRow& r = rows_[static_cast<std::size_t>(List()->GetItemData(row))];
    SetSubItemImage(row, kColAdmin, TrunkAdminStateCell(r.AdminEnabled()).image, IDC_LIST);
    SetSubItemImage(row, kColLink, TrunkLinkCell(r.LinkUp()).image, IDC_LIST);
    SetSubItemImage(row, kColAutoNegotiation, TrunkAutoNegotiationCell(r.AutoNegotiationOn()).image, IDC_LIST);
}

// Empties the list before it reads, so a failed read leaves no old ports on show and returns its
// code. A failed mode query is no failure here: the ports are listed with the mode unset and the
// result is 0.
int CTrunkPortListDlg::Refresh(bool /*silent*/)
{
    rows_.clear();
    FillRows();
    const TrunkPortRecord key{GetEntity().Index(), 0, 0, 0};
    std::vector<TrunkPortRecord> ports;
    const int rc = Read(key, ports);
    if (rc != 0)
        return rc;
    std::vector<EntityIndex> keys;
    for (const TrunkPortRecord& p : ports) {
        // The number is taken before the row is added, so the first row gets 1. keys grows in step
        // with rows_, which lets the modes below be assigned by position.
        rows_.push_back({static_cast<std::uint32_t>(rows_.size() + 1), p,
                         PortName(static_cast<std::uint32_t>(GetNeId()), p.portIndex), {}});
        keys.push_back(p.portIndex);
    }
    // Each mode goes to the row of its own port; a row the reply leaves out
    // is "uplink". Where the modes cannot be asked for (the server serves
    // none) the ports are listed without them, and nothing is sent.
    std::vector<TrunkPortModeRecord> modes;
    if (UnservedWhy(kTableTrunkPortMode, kEmsQuery) == 0 &&
        Query(kTableTrunkPortMode, TrunkPortModeRecord{GetEntity().Index(), 0}, modes, IDS_FAIL_QUERY) == 0) {
        const std::vector<int> byRow = TrunkModesByKey(keys, modes);
        // Here -1 turns into uplink: results of {-1, 0, 1} set the rows to true, false, true.
        for (std::size_t row = 0; row < byRow.size(); ++row)
            rows_[row].uplink = byRow[row] != 0;
    }
    FillRows();
    return 0;
}

void CTrunkPortListDlg::OnModify()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    const auto index = static_cast<std::size_t>(List()->GetItemData(row));
    TrunkRow& r = rows_[index];
    const CEntityRef port(r.port.portIndex);
    CTrunkPortDlg dlg(this);
    dlg.SetNeEntity(GetNeId(), &port);
    if (dlg.DoModal() != ui::IDOK)
        return;
    // Only the fields the dialog can change are taken over; the link state stays as the list last
    // read it.
    r.port.state1 = dlg.Settings().state1;
    r.port.autoNegotiation = dlg.Settings().autoNegotiation;
    if (dlg.ModeWritable())
        r.uplink = dlg.Mode().mode != kModeSubtendValue;
    WriteBoundRow(row);
    ShowImages(row);
}

void CTrunkPortListDlg::OnPm()
{
    const auto& open = Opener<opens::TrunkPortPm>();
    if (!open)
        return;
    const int row = SelectedRow();
    // With no row selected the command goes to the entity the list was opened for.
    const CEntityRef entity =
        row >= 0 ? CEntityRef(rows_[static_cast<std::size_t>(List()->GetItemData(row))].port.portIndex) : GetEntity();
    open(static_cast<std::uint32_t>(GetNeId()), entity);
}

void CTrunkPortListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_TRUNK_LEGEND_ENABLE, list_image::kEnabled, *this);
    PaintListIcon(dc, IDC_TRUNK_LEGEND_DISABLE, list_image::kDisabled, *this);
    PaintListIcon(dc, IDC_TRUNK_LEGEND_UP, list_image::kLinkUp, *this);
    PaintListIcon(dc, IDC_TRUNK_LEGEND_DOWN, list_image::kLinkDown, *this);
}

void OpenTrunkPortList(std::uint32_t neId, const CEntityRef& entity)
{
    CTrunkPortListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), &entity);
    dlg.DoModal();
}

void OpenTrunkPortDialog(std::uint32_t neId, const CEntityRef& entity)
{
    // The level count must match exactly: a slot has too few levels and a sub-port too many, and
    // neither opens the dialog.
    if (entity.Address().count != kLevelPort)
        return;
    CTrunkPortDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), &entity);
    dlg.DoModal();
}

} // namespace ovram
