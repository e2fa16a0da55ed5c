/*
 * Runs the dialogs that set and show the link aggregation of an NE's uplink and trunk ports. In
 * the setting dialog the record read goes through Load into the pages, Build turns the pages back
 * into a record, and OnOK merges that with the one read before writing it. Load and Build have to
 * stay exact mirrors, because the merge tells a change by comparing two results of Build. The
 * trunk dialog carries one value from read to write. The status dialog only queries, first the
 * aggregation type and then, where LACP may run, the state of each port.
 */
#include "bridge/LinkAggregationDlgs.h"

#include <algorithm>
#include <cstdio>

#include "bridge/SpinSteps.h"
#include "bridge/UplinkPorts.h"
#include "core/NetAddress.h"
#include "core/wire/TableCodes.h"
#include "kit/ServedInMode.h"
#include "res/ids/Strings.h"
#include "res/ids/Trunk.h"
#include "res/ids/TrunkLinks.h"

namespace ovram {

namespace {

// Table 711's aggregation type as the NE keeps it.
constexpr std::uint32_t kWireLacp = 1;
// Load also takes any mode other than 1 or 3 for disabled, so an unknown mode shows the Disable
// button.
constexpr std::uint32_t kWireDisabled = 2;
constexpr std::uint32_t kWireStatic = 3;
constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kOff = 0;
// The static aggregation's buttons, in order: Enable, Disable.
constexpr std::int64_t kSwitchButtons[] = {kOn, kOff};
// Groups count from 1 in the record and from 0 in the combo: group 2 is combo index 1.
constexpr std::uint8_t kGroup1 = 1;
constexpr std::uint16_t kPriorityMax = 65535;
// The one-byte keys of the queries carry nothing the NE looks at.
constexpr std::uint8_t kLacpKey = 0;

// One bit of the state byte and the letter shown while it is set.
struct StateLetter {
    std::uint8_t bit;
    char letter;
};
// The order here is the order of the letters in the text, lowest bit first.
constexpr StateLetter kStateLetters[] = {{0x01, 'A'}, {0x02, 'T'}, {0x04, 'G'}, {0x08, 'S'},
                                         {0x10, 'C'}, {0x20, 'D'}, {0x40, 'F'}, {0x80, 'E'}};

// The radios exchange an int, so the enumerators' values must follow the order of the buttons.
constexpr int Index(LagType type) { return static_cast<int>(type); }

} // namespace

std::string LacpStateText(std::uint8_t state)
{
    std::string text;
    // The comma goes in before each letter but the first: 0x45 has bits 0x01, 0x04 and 0x40 and
    // gives "A,G,F".
    for (const StateLetter& s : kStateLetters) {
        if ((state & s.bit) == 0)
            continue;
        if (!text.empty())
            text += ',';
        text += s.letter;
    }
    return text;
}

std::vector<std::string> LacpStatusValues(const LacpStatusRecord& r, unsigned aggregatorPort)
{
    // Eight bytes are enough: "0x", four digits and the terminator take seven, and a 16-bit value
    // never needs a fifth digit.
    auto hex = [](std::uint16_t v) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%04x", v);
        return std::string(text);
    };
    // Refresh uses the position in this list as the row number on the page, so adding or moving a
    // value means changing the page's items alike.
    return {std::to_string(aggregatorPort),
            hex(r.actorSystemPriority),
            FormatMacAddress(r.actorSystemId),
            std::to_string(r.actorKey),
            hex(r.actorPortPriority),
            std::to_string(r.actorPort),
            LacpStateText(r.actorState),
            hex(r.partnerSystemPriority),
            FormatMacAddress(r.partnerSystemId),
            std::to_string(r.partnerKey),
            hex(r.partnerPortPriority),
            std::to_string(r.partnerPort),
            LacpStateText(r.partnerState)};
}

// ---------------------------------------------------------------- group page

CLacpSettingPage::CLacpSettingPage() : CKDialog(IDD_LACP_SETTING_PAGE) {}

void CLacpSettingPage::DoDataExchange(ui::DataExchange& dx)
{
    // Both members are button indexes counted from the first control of their group, so 0 is
    // Active and Long.
    CKDialog::DoDataExchange(dx);
    dx.Radio(IDC_LACP_ACTIVE, activity);
    dx.Radio(IDC_LACP_LONG, timeout);
}

void CLacpSettingPage::EnableEditing(bool on)
{
    for (int id : {IDC_LACP_ACTIVE, IDC_LACP_PASSIVE, IDC_LACP_LONG, IDC_LACP_SHORT})
        EnableControl(id, on ? 1 : 0);
}

// ---------------------------------------------------------------- port page

CLacpPortPriorityPage::CLacpPortPriorityPage() : CKDialog(IDD_LACP_PORT_PRIORITY_PAGE)
{
    // The table names members, not objects, so one static copy serves both port pages; BindFields
    // ties it to this page's own fields.
    static const Field<Fields> kFields[] = {
        {IDC_LACP_PORT_GROUP, &Fields::group, field::Choice{}},
        {IDC_LACP_PORT_PRIORITY, &Fields::priority,
         field::Range{0, kPriorityMax, false, IDC_LACP_PORT_PRIORITY_SPIN}},
    };
    BindFields(fields, kFields);
    OnNotifyId(IDC_LACP_PORT_PRIORITY_SPIN, ui::UDN_DELTAPOS,
               [](ui::NotifyInfo& n) { StepWrapped(n, 0, kPriorityMax); });
}

bool CLacpPortPriorityPage::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // The combo can be filled only now that the control exists; a count set earlier waits in
    // groupCount_.
    FillGroups();
    return true;
}

void CLacpPortPriorityPage::SetGroupCount(int count)
{
    // A count of 0 or less becomes 1, so the combo always has a group to select. Before the window
    // exists only the count is kept, and OnInitDialog fills the combo from it.
    groupCount_ = count < 1 ? 1 : count;
    if (Exists())
        FillGroups();
}

void CLacpPortPriorityPage::FillGroups()
{
    auto* combo = Item<ui::ComboBox>(IDC_LACP_PORT_GROUP);
    // Emptied first, since SetGroupCount may fill it a second time and the groups would otherwise
    // be listed twice.
    combo->ResetContent();
    for (int g = 1; g <= groupCount_; ++g)
        combo->AddString("Group " + std::to_string(g));
    // A group beyond the list selects "Group 1" in the combo alone; fields.group itself is not
    // changed here.
    combo->SetCurSel(fields.group < groupCount_ ? fields.group : 0);
}

void CLacpPortPriorityPage::EnableEditing(bool on)
{
    EnableControl(IDC_LACP_PORT_GROUP, on ? 1 : 0);
    EnableControl(IDC_LACP_PORT_PRIORITY_SPIN, on ? 1 : 0);
    // The priority turns read-only instead of disabled, hence the opposite sense of the flag: 1
    // locks it.
    SetControlReadOnly(IDC_LACP_PORT_PRIORITY, on ? 0 : 1);
}

// ---------------------------------------------------------------- setting dialog

CLinkAggregationSettingDlg::CLinkAggregationSettingDlg(ui::Window* parent)
    : CKTabDialog(IDD_LINK_AGGREGATION_SETTING, parent)
{
    SetAccessMode(kAccessModify);
    // Opening asks 'q'; OK waits for the NE's answer (the form's defaults
    // are no setting of the NE's) and asks 'm' again before the write.
    SetContract({.open = Always(PrivilegeFunction::LinkAggregation, access::kQuery),
                 .needs = Needs::Ne,
                 .showModeReadOnly = true,
                 .reads = kTableLinkAggregation,
                 .okWaitsForRead = true,
                 .writes = kTableLinkAggregation,
                 .writesFrom = WritesFrom::Read});
    static const Field<Fields> kFields[] = {
        {IDC_LAG_SYSTEM_PRIORITY, &Fields::systemPriority,
         field::Range{0, kPriorityMax, false, IDC_LAG_SYSTEM_PRIORITY_SPIN}},
    };
    BindFields(fields_, kFields);
    OnNotifyId(IDC_LAG_SYSTEM_PRIORITY_SPIN, ui::UDN_DELTAPOS,
               [](ui::NotifyInfo& n) { StepWrapped(n, 0, kPriorityMax); });
    OnCommandId(IDC_LAG_TYPE_LACP, [this] { OnTypeButton(LagType::Lacp); });
    OnCommandId(IDC_LAG_TYPE_STATIC, [this] { OnTypeButton(LagType::Static); });
    OnCommandId(IDC_LAG_TYPE_DISABLE, [this] { OnTypeButton(LagType::Disable); });
}

bool CLinkAggregationSettingDlg::OnInitDialog()
{
    if (!CKTabDialog::OnInitDialog())
        return false;
    SetTitle(title::kNe | title::kLocation);
    AddPage(IDD_LACP_SETTING_PAGE, &groups_[0], "Group 1");
    AddPage(IDD_LACP_SETTING_PAGE, &groups_[1], "Group 2");
    for (int port = 1; port <= kUplinkPortCount; ++port) {
        // PortPage takes ports from 1 and indexes an array of two, so kUplinkPortCount must not
        // exceed 2.
        const UplinkPort uplink = UplinkPortOf(static_cast<std::uint32_t>(GetNeId()), port);
        AddPage(IDD_LACP_PORT_PRIORITY_PAGE, &PortPage(port), uplink.title.c_str());
    }
    // Port 1 is always in group 1; port 2 may join either.
    PortPage(1).SetGroupCount(1);
    PortPage(2).SetGroupCount(kGroupCount);
    (void)UpdateAllPageData(0);
    (void)UpdateControls(false);
    return true;
}

void CLinkAggregationSettingDlg::OnFirstShowHook()
{
    // After a failed read the pages keep their defaults, and read_ and shown_ are not filled from
    // a reply.
    if (ReadRecord(kLacpKey, read_) != 0)
        return;
    Load(read_);
    // Taken before UpdateControls, which under a static type moves port 2 to group 1. If the NE
    // held group 2, shown_ still says 2, Build later says 1, and OK sees the difference as a
    // change to send.
    shown_ = Build();
    (void)UpdateAllPageData(0);
    (void)UpdateControls(false);
}

void CLinkAggregationSettingDlg::Load(const LacpRecord& r)
{
    // A mode without a button, say 7, falls to Disable; shown_ then holds 2 while read_ keeps the
    // 7.
    type_ = r.mode == kWireLacp ? LagType::Lacp : r.mode == kWireStatic ? LagType::Static : LagType::Disable;
    fields_.systemPriority = r.systemPriority;
    // The two flags of a group run opposite ways: a set activity flag is button 0 (Active), a set
    // timeout flag is button 1 (Short).
    groups_[0].activity = r.flag8 == kOn ? 0 : 1;
    groups_[0].timeout = r.flag12 == kOn ? 1 : 0;
    groups_[1].activity = r.flag16 == kOn ? 0 : 1;
    groups_[1].timeout = r.flag20 == kOn ? 1 : 0;
    // What the NE says of port 1's group is not read: it is always group 1.
    PortPage(1).fields = {0, r.value26};
    PortPage(2).fields = {r.setting28 == kGroup1 ? 0 : 1, r.value30};
}

LacpRecord CLinkAggregationSettingDlg::Build() const
{
    // Starts zeroed, so the reserved bytes are 0 here and in shown_ alike and count as unchanged
    // in the merge on OK.
    LacpRecord r{};
    r.mode = type_ == LagType::Lacp ? kWireLacp : type_ == LagType::Static ? kWireStatic : kWireDisabled;
    r.systemPriority = fields_.systemPriority;
    r.flag8 = groups_[0].activity == 0 ? kOn : 0;
    r.flag12 = groups_[0].timeout == 1 ? kOn : 0;
    r.flag16 = groups_[1].activity == 0 ? kOn : 0;
    r.flag20 = groups_[1].timeout == 1 ? kOn : 0;
    // Back from combo index to group number: index 0 is sent as 1, index 1 as 2.
    r.setting24 = static_cast<std::uint8_t>(ports_[0].fields.group + 1);
    r.value26 = ports_[0].fields.priority;
    r.setting28 = static_cast<std::uint8_t>(ports_[1].fields.group + 1);
    r.value30 = ports_[1].fields.priority;
    return r;
}

void CLinkAggregationSettingDlg::DoDataExchange(ui::DataExchange& dx)
{
    CKTabDialog::DoDataExchange(dx);
    // The radio works on a copy, so a negative index, which names no button, leaves type_ as it
    // was.
    int type = Index(type_);
    dx.Radio(IDC_LAG_TYPE_LACP, type);
    if (dx.IsSaving() && type >= 0)
        type_ = static_cast<LagType>(type);
}

bool CLinkAggregationSettingDlg::UpdateControls(bool save)
{
    // Saving comes first, so the rules below work on what the pages hold now; a page that refuses
    // ends the call before any control changes.
    if (save && UpdateAllPageData(1) == 0)
        return false;
    // LACP alone has priorities, activity and timeout to edit, and show mode locks them under
    // every type.
    const bool lacp = type_ == LagType::Lacp && GetAccessMode() != kAccessShow;
    EnableControl(IDC_LAG_SYSTEM_PRIORITY_SPIN, lacp ? 1 : 0);
    SetControlReadOnly(IDC_LAG_SYSTEM_PRIORITY, lacp ? 0 : 1);
    for (CLacpSettingPage& group : groups_)
        group.EnableEditing(lacp);
    for (CLacpPortPriorityPage& port : ports_)
        port.EnableEditing(lacp);
    // A static aggregation has one group only. The combo follows at once,
    // so that what it shows is what OK sends.
    if (type_ == LagType::Static && PortPage(2).fields.group != 0) {
        // The field is changed before UpdateData(false) copies it to the combo; Build reads the
        // field, so the two must agree.
        PortPage(2).fields.group = 0;
        (void)PortPage(2).UpdateData(false);
    }
    // An aggregation reads port 2's mode first, which not every mode can.
    HoldOkFor(*this, type_ != LagType::Disable ? Port2ModeUnservedWhy() : 0);
    return true;
}

void CLinkAggregationSettingDlg::OnTypeButton(LagType type)
{
    // Set before UpdateData(false), which puts type_ back on the radios and would otherwise check
    // the former button again.
    type_ = type;
    // The dialog's own controls show its values again (an edit of the
    // system priority not yet taken is dropped), then every page is checked.
    (void)UpdateData(false);
    (void)UpdateControls(true);
}

void CLinkAggregationSettingDlg::OnOK()
{
    // Takes the pages' edits into their fields, from which Build makes the record; a refused value
    // keeps the dialog open.
    if (UpdateAllPageData(1) == 0)
        return;
    if (type_ != LagType::Disable) {
        bool subtend = false;
        // Asked again at every OK, as port 2's mode belongs to the NE and not to this dialog.
        // Without an answer nothing is written; disabling needs no answer and skips this.
        if (ReadPort2Subtend(*this, subtend) != 0)
            return;
        if (subtend) {
            ShowErrorById(IDS_ERR_SUBTEND_LINK_AGGREGATION, IDC_LAG_TYPE_LACP, 0, IDC_LAG_TYPE_STATIC,
                          IDC_LAG_TYPE_DISABLE);
            return;
        }
    }
    // What the person left goes back as read, whatever the pages could show
    // of it (a mode or a flag no button names).
    LacpRecord r = Build();
    using R = LacpRecord;
    // A member equal in r and shown_ was not touched and takes its value from read_. With mode 7
    // read, Disable left checked gives 2 in both, so 7 goes back; choosing Static gives 3, which
    // is sent. A new member of the record has to be added to this list.
    KeepAsRead(r, shown_, read_, &R::mode, &R::systemPriority, &R::reserved6, &R::flag8, &R::flag12, &R::flag16,
               &R::flag20, &R::setting24, &R::reserved25, &R::value26, &R::setting28, &R::reserved29, &R::value30);
    if (Write(comm::RecordAction::Modify, r) != 0)
        return;
    // Set only once the write has succeeded, so Written() never returns a refused record.
    written_ = r;
    EndDialog(ui::IDOK);
}

// ---------------------------------------------------------------- static aggregation

CTrunkLinkAggregationDlg::CTrunkLinkAggregationDlg(ui::Window* parent) : CKDialog(IDD_TRUNK_LINK_AGGREGATION, parent)
{
    SetAccessMode(kAccessModify);
    SetContract({.open = Always(PrivilegeFunction::LinkAggregation, access::kQuery),
                 .needs = Needs::Ne,
                 .reads = kTableTrunkAggregation,
                 .okWaitsForRead = true,
                 .writes = kTableTrunkAggregation,
                 .writesFrom = WritesFrom::Read});
    static const Field<NeSettingRecord> kFields[] = {
        {IDC_STATIC_LAG_ENABLE, &NeSettingRecord::value, field::Radio{kSwitchButtons}},
    };
    BindFields(setting_, kFields);
}

void CTrunkLinkAggregationDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    (void)UpdateData(false);
    const NeSettingRecord key{0};
    // Read into a local, so a failed read leaves setting_ and the buttons as they were.
    NeSettingRecord r{};
    if (ReadRecord(key, r) != 0)
        return;
    // A value neither button stands for checks none and goes back as read.
    setting_.value = r.value;
    (void)UpdateData(false);
}

void CTrunkLinkAggregationDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // A failed write returns without closing, so the choice stays on screen for another try.
    if (Write(comm::RecordAction::Modify, setting_) != 0)
        return;
    EndDialog(ui::IDOK);
}

// ---------------------------------------------------------------- status

CLinkAggregationStatusDlg::CLinkAggregationStatusDlg(ui::Window* parent)
    : CTrunkStatusDlg(IDD_LINK_AGGREGATION_STATUS, IDC_LAG_STATUS_AREA, parent)
{
    SetAccessMode(kAccessShow);
    SetContract({.open = ByMode(PrivilegeFunction::LinkAggregation), .needs = Needs::Ne});
}

bool CLinkAggregationStatusDlg::OnInitDialog()
{
    if (!CTrunkStatusDlg::OnInitDialog())
        return false;
    for (int port = 1; port <= kUplinkPortCount; ++port) {
        const UplinkPort uplink = UplinkPortOf(static_cast<std::uint32_t>(GetNeId()), port);
        // Each page gets a name of its own ending in the port number, "LacpStatPort1" for port 1.
        AddStatusPage(IDD_LINK_AGGREGATION_GROUP_STATUS_PAGE, PortPage(port), uplink.title,
                      "LacpStatPort" + std::to_string(port), true);
    }
    return true;
}

void CLinkAggregationStatusDlg::Refresh()
{
    // Type and values are cleared before the queries, so a failed one leaves blanks instead of the
    // state of an earlier refresh.
    SetDlgItemText(IDC_LAG_STATUS_TYPE, "");
    ClearAllValues();
    std::vector<LacpRecord> setting;
    if (Query(kTableLinkAggregation, kLacpKey, setting, IDS_FAIL_QUERY) != 0)
        return;
    // An empty reply leaves the type blank and still goes on to ask for the port states.
    if (!setting.empty()) {
        const std::uint32_t mode = setting.front().mode;
        SetDlgItemText(IDC_LAG_STATUS_TYPE, mode == kWireLacp ? "LACP" : mode == kWireStatic ? "static" : "disabled");
        // Only LACP has port states to show.
        if (mode != kWireLacp)
            return;
    }
    std::vector<LacpStatusRecord> ports;
    if (Query(kTableLacpStatus, kLacpKey, ports, IDS_FAIL_QUERY) != 0)
        return;
    const std::uint32_t neId = static_cast<std::uint32_t>(GetNeId());
    // Records are matched to pages by position, the first to port 1. The smaller of the two counts
    // keeps surplus records from indexing past the pages, and a short reply leaves the remaining
    // pages blank.
    for (std::size_t at = 0; at < std::min<std::size_t>(ports.size(), kUplinkPortCount); ++at) {
        const std::vector<std::string> values =
            LacpStatusValues(ports[at], UplinkOfPortNumber(neId, ports[at].aggregatorId));
        CLinkAggregationGroupStatusPage& page = PortPage(static_cast<int>(at) + 1);
        for (std::size_t row = 0; row < values.size(); ++row)
            page.SetValue(static_cast<int>(row), values[row]);
    }
}

// ---------------------------------------------------------------- openers

void OpenLinkAggregationSettingDialog(std::uint32_t neId, const CEntityRef& entity)
{
    CLinkAggregationSettingDlg dlg;
    // The NE must be set before DoModal, because OnInitDialog already uses its id for the titles
    // of the port pages.
    dlg.SetNeEntity(static_cast<int>(neId), &entity);
    dlg.DoModal();
}

void OpenTrunkLinkAggregationDialog(std::uint32_t neId)
{
    CTrunkLinkAggregationDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId));
    dlg.DoModal();
}

} // namespace ovram
