/*
 * Edits the RSTP settings of the NE's bridge and uplink ports in one tabbed dialog and displays
 * their state in another. The settings dialog reads the bridge, then the ports, and notes for each
 * record both what was read and what the form makes of it. The admin buttons and the version are
 * handed down to the visible port pages, which enable their controls accordingly. OK checks the
 * timers, writes the bridge and then the visible ports, and sends untouched values back as read.
 * The status dialog queries the same two tables and turns the records into texts placed by row.
 */
#include "bridge/RstpDlgs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "bridge/SpinSteps.h"
#include "bridge/UplinkPorts.h"
#include "core/DateTime.h"
#include "core/NetAddress.h"
#include "core/wire/TableCodes.h"
#include "kit/ServedInMode.h"
#include "res/ids/Strings.h"
#include "res/ids/Trunk.h"
#include "res/ids/TrunkLinks.h"

namespace ovram {

namespace rstp {

// Requires 2 x (forward delay - 1) >= max age >= 2 x (hello time + 1) and returns 0 or the message
// ID of the first broken rule. With max age 20, hello time 2 and forward delay 15, 28 >= 20 >= 6
// passes; a forward delay of 10 gives 18 and is refused.
int TimerRuleRefusal(int maxAge, int helloTime, int forwardDelay)
{
    if (2 * (forwardDelay - 1) < maxAge)
        return IDS_ERR_FORWARD_DELAY_RULE;
    if (maxAge < 2 * (helloTime + 1))
        return IDS_ERR_MAX_AGE_RULE;
    return 0;
}

std::uint16_t LoadedBridgePriority(std::uint32_t priority)
{
    // Integer division rounds down to a multiple of the step: 10000 / 4096 is 2, so 8192 results.
    // The cap is applied at 32 bits, before the cast could cut off high bits.
    const std::uint32_t truncated = priority / kBridgePriorityStep * kBridgePriorityStep;
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(truncated, kBridgePriorityMax));
}

std::uint8_t LoadedPortPriority(std::uint32_t priority)
{
    // Rounds down to a step and caps before the cast, so that a large value cannot wrap in the 8
    // bits of the result.
    const std::uint32_t truncated = priority / kPortPriorityStep * kPortPriorityStep;
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(truncated, kPortPriorityMax));
}

// The lower limit is 1 because a cost of 0 stands for the default in the port record. The upper
// limit depends on the version: 200000 becomes 65535 for STP.
std::uint32_t ClampedPathCost(std::uint32_t cost, bool rstp)
{
    return std::clamp<std::uint32_t>(cost, 1, rstp ? kPathCostMaxRstp : kPathCostMaxStp);
}

PathCostShown LoadedPathCost(std::uint32_t cost, bool rstp)
{
    // The costs the NE takes for a 1 Gbit/s link in each version.
    constexpr std::uint32_t kDefaultRstp = 20000;
    constexpr std::uint32_t kDefaultStp = 4;
    // A cost of 0 sets the default flag and shows the figure of the version, 20000 or 4. Build
    // turns the flag back into 0, so the figure shown is not written as a fixed cost.
    if (cost == 0)
        return {true, rstp ? kDefaultRstp : kDefaultStp};
    return {false, ClampedPathCost(cost, rstp)};
}

// The enable check needs only the admin state; the other controls need the port enabled as well.
// Migration also needs RSTP, and the cost can be typed only while the default is off. With admin
// and port on, no default cost and STP, the result is {true, true, false, true}.
PortEnabling PortEnablingFor(bool adminOn, bool portEnabled, bool defaultCost, bool rstp)
{
    const bool active = adminOn && portEnabled;
    return {adminOn, active, active && rstp, active && !defaultCost};
}

} // namespace rstp

namespace {

constexpr std::uint32_t kOn = 1;
constexpr std::uint8_t kRstpKey = 0;
constexpr const char* kVersionItems[] = {"RSTP", "STP-Compatible"};
constexpr const char* kPointToPointItems[] = {"Yes", "No", "Auto"};
constexpr std::uint32_t kPointToPointAuto = 2;

std::string BridgeIdText(std::uint16_t priority, const std::uint8_t* mac)
{
    // A 16-bit priority gives at most seven characters, as in "0x8000-", plus the terminating
    // null, so the text fits.
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x-", priority);
    return text + FormatMacAddress(mac);
}

// Returns 0 for a key that ends above port level. The loaders accept numbers from 1 on and so skip
// such a row.
std::uint8_t PortNumberOf(EntityIndex key)
{
    const EntityAddress a = CEntityRef(key).Address();
    return a.count >= kLevelPort ? a.Level(kLevelPort) : 0;
}

} // namespace

namespace rstp {

// The order of the values is a contract: the status dialog sets them by index against the item
// string of the bridge page, so a new value needs an item at the same place. The division of
// timeSinceChange drops the remainder: 12345 is passed on as 123.
std::vector<std::string> BridgeStatusValues(const RstpBridgeRecord& r, const std::string& rootPort)
{
    auto seconds = [](unsigned v) { return std::to_string(v) + " seconds"; };
    return {BridgeIdText(r.priority, r.bridgeMac),
            std::to_string(r.priority),
            seconds(r.maxAge),
            seconds(r.helloTime),
            seconds(r.forwardDelay),
            std::to_string(r.txHoldCount),
            FormatTimeSpan(r.timeSinceChange / 100),
            std::to_string(r.changeCount),
            BridgeIdText(r.rootPriority, r.rootMac),
            std::to_string(r.rootCost),
            rootPort,
            seconds(r.rootMaxAge),
            seconds(r.rootHelloTime),
            seconds(r.rootForwardDelay)};
}

std::vector<std::string> PortStatusValues(const RstpPortRecord& r)
{
    // The configured pointToPoint has yes at 0, while pointToPointState is read with yes at 1, so
    // the two cannot share one conversion. The port states count from 1. Values outside a table
    // give an empty cell.
    static constexpr const char* kPointToPoint[] = {"yes", "no", "auto"};
    static constexpr const char* kStates[] = {"disabled", "discarding", "listening", "learning", "forwarding",
                                              "broken"};
    auto yesNo = [](std::uint32_t v) { return std::string(v == kOn ? "yes" : "no"); };
    // The ID joins priority and port number as two hex digits each: priority 128 on port 1 reads
    // 0x8001. That is six characters and the null, which fit in eight bytes.
    char portId[8];
    std::snprintf(portId, sizeof portId, "0x%02x%02x", r.priority, PortNumberOf(r.portIndex));
    char designatedPort[8];
    std::snprintf(designatedPort, sizeof designatedPort, "0x%04x", r.designatedPort);
    return {portId,
            r.rstpEnabled == kOn ? "enable" : "disable",
            std::to_string(r.priority),
            r.pathCost == 0 ? std::string("default") : std::to_string(r.pathCost),
            yesNo(r.edgePort),
            r.pointToPoint < std::size(kPointToPoint) ? kPointToPoint[r.pointToPoint] : "",
            r.portState >= 1 && r.portState <= std::size(kStates) ? kStates[r.portState - 1] : "",
            std::to_string(r.forwardTransitions),
            std::to_string(r.pathCostInUse),
            yesNo(r.edgePortState),
            yesNo(r.pointToPointState),
            BridgeIdText(r.designatedRootPriority, r.designatedRootMac),
            std::to_string(r.designatedCost),
            BridgeIdText(r.designatedBridgePriority, r.designatedBridgeMac),
            designatedPort};
}

} // namespace rstp

// ---------------------------------------------------------------- bridge page

CRstpBridgeSettingPage::CRstpBridgeSettingPage() : CKDialog(IDD_RSTP_BRIDGE_SETTING_PAGE)
{
    using namespace rstp;
    // The timers show in read-only edits and change through their spins only.
    static const Field<Fields> kFields[] = {
        {IDC_RSTP_BRIDGE_ID, &Fields::bridgeId, field::Text{}},
        {IDC_RSTP_BRIDGE_PRIORITY, &Fields::priority,
         field::Range{0, kBridgePriorityMax, false, IDC_RSTP_BRIDGE_PRIORITY_SPIN}},
        {IDC_RSTP_MAX_AGE, &Fields::maxAge, field::Range{0, 255, false, IDC_RSTP_MAX_AGE_SPIN, kMaxAgeMin, kMaxAgeMax}},
        {IDC_RSTP_HELLO_TIME, &Fields::helloTime,
         field::Range{0, 255, false, IDC_RSTP_HELLO_TIME_SPIN, kHelloMin, kHelloMax}},
        {IDC_RSTP_FORWARD_DELAY, &Fields::forwardDelay,
         field::Range{0, 255, false, IDC_RSTP_FORWARD_DELAY_SPIN, kForwardDelayMin, kForwardDelayMax}},
        {IDC_RSTP_TX_HOLD_COUNT, &Fields::txHoldCount,
         field::Range{0, 255, false, IDC_RSTP_TX_HOLD_COUNT_SPIN, kTxHoldMin, kTxHoldMax}},
    };
    // The timer rows give 0 to 255 for the edit and the narrower limits for the spin, which leaves
    // room for a timer the NE reports outside those limits.
    BindFields(fields, kFields);
    OnNotifyId(IDC_RSTP_BRIDGE_PRIORITY_SPIN, ui::UDN_DELTAPOS,
               [](ui::NotifyInfo& n) { StepWrapped(n, 0, kBridgePriorityMax, kBridgePriorityStep); });
    const std::pair<int, std::pair<int, int>> kTimers[] = {
        {IDC_RSTP_MAX_AGE_SPIN, {kMaxAgeMin, kMaxAgeMax}},
        {IDC_RSTP_HELLO_TIME_SPIN, {kHelloMin, kHelloMax}},
        {IDC_RSTP_FORWARD_DELAY_SPIN, {kForwardDelayMin, kForwardDelayMax}},
        {IDC_RSTP_TX_HOLD_COUNT_SPIN, {kTxHoldMin, kTxHoldMax}}};
    // Each handler copies its range, because kTimers is gone when the constructor returns and the
    // spins are used later.
    for (const auto& [spin, range] : kTimers)
        OnNotifyId(spin, ui::UDN_DELTAPOS,
                   [range = range](ui::NotifyInfo& n) { StepWrapped(n, range.first, range.second); });
    OnCommandCode(IDC_RSTP_BRIDGE_PRIORITY, ui::EN_KILLFOCUS, [this] { OnPriorityLeft(); });
}

void CRstpBridgeSettingPage::DoDataExchange(ui::DataExchange& dx) { CKDialog::DoDataExchange(dx); }

void CRstpBridgeSettingPage::Load(const RstpBridgeRecord& r)
{
    using namespace rstp;
    // The ID uses the priority as read, the field the rounded one, so they can differ: 10000
    // appears as 0x2710 in the ID and as 8192 in the field.
    fields.bridgeId = BridgeIdText(r.priority, r.bridgeMac);
    fields.priority = LoadedBridgePriority(r.priority);
    // Timers outside their ranges show as they are (the spins step within).
    fields.maxAge = r.maxAge;
    fields.helloTime = r.helloTime;
    fields.forwardDelay = r.forwardDelay;
    fields.txHoldCount = r.txHoldCount;
}

void CRstpBridgeSettingPage::EnableEditing(bool on)
{
    // For the timers, disabling the spin is enough, since their edits are read-only. The priority
    // can also be typed, so its edit has to be locked as well.
    for (int spin : {IDC_RSTP_BRIDGE_PRIORITY_SPIN, IDC_RSTP_MAX_AGE_SPIN, IDC_RSTP_HELLO_TIME_SPIN,
                     IDC_RSTP_FORWARD_DELAY_SPIN, IDC_RSTP_TX_HOLD_COUNT_SPIN})
        EnableControl(spin, on ? 1 : 0);
    SetControlReadOnly(IDC_RSTP_BRIDGE_PRIORITY, on ? 0 : 1);
}

void CRstpBridgeSettingPage::OnPriorityLeft()
{
    // A valid priority becomes a multiple of 4096; an invalid one is left for
    // the check at OK to refuse.
    const std::string text = GetDlgItemText(IDC_RSTP_BRIDGE_PRIORITY);
    char* end = nullptr;
    // Parsing stops at the first character that is no digit: "81a" leaves end on the a and the
    // text stays as typed. A number too large for long comes back as the largest long and fails
    // the upper limit.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > rstp::kBridgePriorityMax)
        return;
    const std::uint16_t truncated = rstp::LoadedBridgePriority(static_cast<std::uint32_t>(value));
    // Rewrites the text only when rounding changed the number: 9000 becomes 8192, while 8192 is
    // left alone.
    if (truncated != value)
        SetDlgItemText(IDC_RSTP_BRIDGE_PRIORITY, std::to_string(truncated));
}

// ---------------------------------------------------------------- port page

CRstpPortSettingPage::CRstpPortSettingPage() : CKDialog(IDD_RSTP_PORT_SETTING_PAGE)
{
    using namespace rstp;
    static const Field<Fields> kFields[] = {
        {IDC_RSTP_PORT_ID, &Fields::portId, field::Text{}},
        {IDC_RSTP_PORT_ENABLE, &Fields::enabled, field::Check{}},
        {IDC_RSTP_PORT_PRIORITY, &Fields::priority,
         field::Range{0, 255, false, IDC_RSTP_PORT_PRIORITY_SPIN, 0, kPortPriorityMax}},
        {IDC_RSTP_PATH_COST_DEFAULT, &Fields::defaultCost, field::Check{}},
        {IDC_RSTP_PATH_COST, &Fields::pathCost, field::Range{1, kPathCostMaxRstp, true, IDC_RSTP_PATH_COST_SPIN}},
        {IDC_RSTP_EDGE_PORT, &Fields::edge, field::Check{}},
        {IDC_RSTP_POINT_TO_POINT, &Fields::pointToPoint, field::Choice{}},
        {IDC_RSTP_MIGRATION, &Fields::migration, field::Check{}},
    };
    BindFields(fields, kFields);
    OnNotifyId(IDC_RSTP_PORT_PRIORITY_SPIN, ui::UDN_DELTAPOS,
               [](ui::NotifyInfo& n) { StepWrapped(n, 0, kPortPriorityMax, kPortPriorityStep); });
    OnNotifyId(IDC_RSTP_PATH_COST_SPIN, ui::UDN_DELTAPOS,
               [](ui::NotifyInfo& n) { StepWrapped(n, 1, static_cast<int>(kPathCostMaxRstp)); });
    OnCommandId(IDC_RSTP_PORT_ENABLE, [this] { ApplyRules(); });
    // Clearing the default check makes the cost writable, and the figure left in the box is then
    // brought into the range of the version. With the check set, ClampPathCost returns without a
    // change.
    OnCommandId(IDC_RSTP_PATH_COST_DEFAULT, [this] {
        ApplyRules();
        ClampPathCost();
    });
}

bool CRstpPortSettingPage::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // The items go in before UpdateData, because an index can be selected only once its item
    // exists. That index is also the value Build sends, so the order of the items must stay 0 yes,
    // 1 no, 2 auto.
    auto* combo = Item<ui::ComboBox>(IDC_RSTP_POINT_TO_POINT);
    for (const char* item : kPointToPointItems)
        combo->AddString(item);
    (void)UpdateData(false);
    return true;
}

void CRstpPortSettingPage::DoDataExchange(ui::DataExchange& dx)
{
    // The base runs first so that fields.pathCost already holds the typed number when it is
    // checked below. The bound range allows the RSTP maximum; the lower STP limit is applied only
    // while the cost can be edited, so a default cost does not hold up OK.
    CKDialog::DoDataExchange(dx);
    // An STP-compatible bridge takes costs up to 65,535 only.
    if (dx.IsSaving() && !dx.Failed() && version == rstp::kVersionStp && !IsControlReadOnly(IDC_RSTP_PATH_COST) &&
        IsControlEnabled(IDC_RSTP_PATH_COST))
        dx.MinMax(IDC_RSTP_PATH_COST, static_cast<std::int64_t>(fields.pathCost), std::int64_t{1},
                  std::int64_t{rstp::kPathCostMaxStp});
}

void CRstpPortSettingPage::Load(const RstpPortRecord& r)
{
    // The whole record is kept because the controls cannot show every value exactly; OK takes
    // untouched values from here.
    read = r;
    const bool isRstp = version != rstp::kVersionStp;
    portKey = r.portIndex;
    char id[8];
    std::snprintf(id, sizeof id, "0x%02x%02x", r.priority, PortNumberOf(r.portIndex));
    fields.portId = id;
    fields.enabled = r.rstpEnabled == kOn ? 1 : 0;
    fields.priority = rstp::LoadedPortPriority(r.priority);
    const rstp::PathCostShown cost = rstp::LoadedPathCost(r.pathCost, isRstp);
    fields.defaultCost = cost.isDefault ? 1 : 0;
    fields.pathCost = cost.cost;
    fields.edge = r.edgePort == kOn ? 1 : 0;
    // Values 0 and 1 select their own item; 2 and above select Auto.
    fields.pointToPoint = r.pointToPoint < kPointToPointAuto ? static_cast<int>(r.pointToPoint) : 2;
    // Migration starts unchecked whatever the record holds, so it is requested only when the
    // person ticks it.
    fields.migration = 0;
}

// Makes a port record from the fields alone; members without a control stay zero. LoadPorts calls
// it right after Load to get the baseline in shown, and OK calls it again to see what differs from
// that baseline.
RstpPortRecord CRstpPortSettingPage::Build() const
{
    RstpPortRecord r{};
    r.portIndex = portKey;
    r.priority = fields.priority;
    r.rstpEnabled = fields.enabled != 0 ? kOn : 0;
    r.pathCost = fields.defaultCost != 0 ? 0 : fields.pathCost;
    // Migration goes out only for an enabled port when the version is not STP. OK leaves this
    // member out of KeepAsRead, so the value set here is the one written.
    r.protocolMigration = version != rstp::kVersionStp && fields.enabled != 0 && fields.migration != 0 ? kOn : 0;
    r.edgePort = fields.edge != 0 ? kOn : 0;
    r.pointToPoint = static_cast<std::uint32_t>(fields.pointToPoint);
    return r;
}

// Asks the check boxes themselves rather than fields, since a click changes the control before
// data is exchanged. The caller must have set adminOn and version, which also decide the result.
void CRstpPortSettingPage::ApplyRules()
{
    const rstp::PortEnabling e =
        rstp::PortEnablingFor(adminOn, IsDlgButtonChecked(IDC_RSTP_PORT_ENABLE) != 0,
                              IsDlgButtonChecked(IDC_RSTP_PATH_COST_DEFAULT) != 0, version != rstp::kVersionStp);
    EnableControl(IDC_RSTP_PORT_ENABLE, e.enableCheck ? 1 : 0);
    for (int id : {IDC_RSTP_PORT_PRIORITY_SPIN, IDC_RSTP_PATH_COST_DEFAULT, IDC_RSTP_EDGE_PORT, IDC_RSTP_POINT_TO_POINT})
        EnableControl(id, e.active ? 1 : 0);
    EnableControl(IDC_RSTP_MIGRATION, e.migration ? 1 : 0);
    SetControlReadOnly(IDC_RSTP_PATH_COST, e.costWritable ? 0 : 1);
    EnableControl(IDC_RSTP_PATH_COST_SPIN, e.costWritable ? 1 : 0);
}

void CRstpPortSettingPage::ClampPathCost()
{
    if (IsDlgButtonChecked(IDC_RSTP_PATH_COST_DEFAULT) != 0)
        return;
    const std::string text = GetDlgItemText(IDC_RSTP_PATH_COST);
    // Text without a leading number gives 0, which the clamp raises to 1. The min before the cast
    // prevents wrapping at 32 bits, where 4294967297 would turn into 1.
    const unsigned long long shown = std::strtoull(text.c_str(), nullptr, 10);
    const std::uint32_t cost = rstp::ClampedPathCost(
        static_cast<std::uint32_t>(std::min<unsigned long long>(shown, rstp::kPathCostMaxRstp)),
        version != rstp::kVersionStp);
    if (text != std::to_string(cost)) {
        fields.pathCost = cost;
        SetDlgItemText(IDC_RSTP_PATH_COST, std::to_string(cost));
    }
}

// ---------------------------------------------------------------- dialog

CRstpTrunkPortDlg::CRstpTrunkPortDlg(ui::Window* parent) : CKTabDialog(IDD_RSTP_TRUNK_PORT, parent)
{
    SetAccessMode(kAccessModify);
    // OK waits for both reads: the form's defaults (max age 0) are no
    // setting of the NE's.
    SetContract({.open = ByMode(PrivilegeFunction::Rstp),
                 .needs = Needs::Ne,
                 .showModeReadOnly = true,
                 .reads = kTableRstpBridge,
                 .okWaitsForRead = true,
                 .writes = kTableRstpBridge,
                 .writesFrom = WritesFrom::Read});
    // The argument is the index of the radio button, not the record's state: 0 means Enable and 1
    // Disable, the reverse of adminState.
    OnCommandId(IDC_RSTP_ENABLE, [this] { OnAdminButton(0); });
    OnCommandId(IDC_RSTP_DISABLE, [this] { OnAdminButton(1); });
    OnCommandCode(IDC_RSTP_VERSION, ui::CBN_SELCHANGE, [this] { OnVersionChanged(); });
}

bool CRstpTrunkPortDlg::OnInitDialog()
{
    if (!CKTabDialog::OnInitDialog())
        return false;
    SetTitle(title::kNe | title::kLocation);
    auto* version = Item<ui::ComboBox>(IDC_RSTP_VERSION);
    for (const char* item : kVersionItems)
        version->AddString(item);
    AddPage(IDD_RSTP_BRIDGE_SETTING_PAGE, &bridge_, "Bridge");
    // Creates a page for every uplink port in advance, hidden, so LoadPorts has only to fill and
    // show it.
    for (int port = 1; port <= kUplinkPortCount; ++port) {
        const UplinkPort uplink = UplinkPortOf(static_cast<std::uint32_t>(GetNeId()), port);
        AddPage(IDD_RSTP_PORT_SETTING_PAGE, &PortPage(port), uplink.title.c_str());
        // A port gets its tab when the NE answers for it.
        HidePage(&PortPage(port));
    }
    (void)UpdateData(false);
    return true;
}

void CRstpTrunkPortDlg::DoDataExchange(ui::DataExchange& dx)
{
    CKTabDialog::DoDataExchange(dx);
    dx.Radio(IDC_RSTP_ENABLE, admin_);
    dx.ComboIndex(IDC_RSTP_VERSION, version_);
}

void CRstpTrunkPortDlg::OnFirstShowHook()
{
    std::vector<RstpBridgeRecord> bridges;
    int rc = Query(kTableRstpBridge, kRstpKey, bridges, IDS_FAIL_QUERY);
    // An answer without the bridge leaves nothing that could be written back.
    if (rc == 0 && bridges.empty())
        rc = kNetDrvNoData;
    if (rc != 0) {
        (void)MarkRead(rc);
        return;
    }
    const RstpBridgeRecord& bridge = bridges.front();
    admin_ = bridge.adminState == kOn ? 0 : 1;
    // Every version other than STP selects the RSTP item, even one the list does not name;
    // bridgeRead_ keeps the actual number.
    version_ = bridge.version != rstp::kVersionStp ? 0 : 1;
    // The pages need the version before LoadPorts runs, because Load chooses the default cost and
    // the cost limit by it.
    for (CRstpPortSettingPage& port : ports_)
        port.version = bridge.version;
    (void)UpdateData(false);
    bridge_.Load(bridge);
    (void)bridge_.UpdateData(false);
    bridgeRead_ = bridge;
    // Taken after admin_, version_ and the page are loaded, so it holds what the form makes of the
    // record. If 10000 was read as priority, this holds 8192; when OK still finds 8192, KeepAsRead
    // puts back 10000.
    bridgeShown_ = BuildBridge();
    (void)MarkRead(LoadPorts());
    (void)UpdateControls(false);
}

// The returned code goes to MarkRead, so a failed port query keeps OK waiting even though the
// bridge was read. A port without a row in the answer keeps its page hidden and is passed over at
// OK.
int CRstpTrunkPortDlg::LoadPorts()
{
    std::vector<RstpPortRecord> rows;
    const int rc = Query(kTableRstpPorts, kRstpKey, rows, IDS_FAIL_QUERY);
    if (rc != 0)
        return rc;
    for (const RstpPortRecord& row : rows) {
        const int number = PortNumberOf(row.portIndex);
        if (number < 1 || number > kUplinkPortCount)
            continue;
        CRstpPortSettingPage& page = PortPage(number);
        page.Load(row);
        // The baseline is built from the loaded fields before the page is shown, so later edits
        // stand out against it.
        page.shown = page.Build();
        ShowPage(&page, 0);
        (void)page.UpdateData(false);
    }
    return 0;
}

bool CRstpTrunkPortDlg::UpdateControls(bool save)
{
    // A save gathers what was typed before the controls change, and a refused entry leaves them as
    // they are. The admin buttons ask for it; the first show does not, as nothing has been typed
    // yet.
    if (save && UpdateAllPageData(1) == 0)
        return false;
    // In show mode this is false even when RSTP is enabled, which locks the version, the bridge
    // page and the port pages alike.
    const bool on = AdminOn() && GetAccessMode() != kAccessShow;
    EnableControl(IDC_RSTP_VERSION, on ? 1 : 0);
    bridge_.EnableEditing(on);
    for (CRstpPortSettingPage& port : ports_) {
        if (IsPageShown(&port) == 0)
            continue;
        port.adminOn = on;
        port.ApplyRules();
    }
    // Enabling reads port 2's mode first, which not every mode can.
    HoldOkFor(*this, AdminOn() ? Port2ModeUnservedWhy() : 0);
    return true;
}

void CRstpTrunkPortDlg::OnAdminButton(int state)
{
    // The new state is stored first, since UpdateControls takes the admin state from the dialog
    // and passes it on to the pages.
    admin_ = state;
    (void)UpdateData(false);
    (void)UpdateControls(true);
}

void CRstpTrunkPortDlg::OnVersionChanged()
{
    if (!UpdateData(true))
        return;
    const std::uint32_t version = version_ == 0 ? rstp::kVersionRstp : rstp::kVersionStp;
    for (CRstpPortSettingPage& port : ports_) {
        if (IsPageShown(&port) == 0)
            continue;
        // What the person changed on the page stays; the version then
        // decides on protocol migration and the cost's range.
        (void)port.UpdateData(true);
        port.version = version;
        if (version == rstp::kVersionStp)
            port.fields.migration = 0;
        (void)port.UpdateData(false);
        // Both calls read the controls and the page's version, so they follow the exchange and the
        // assignment above. After a change to STP, a typed cost of 200000 becomes 65535.
        port.ApplyRules();
        port.ClampPathCost();
    }
}

RstpBridgeRecord CRstpTrunkPortDlg::BuildBridge() const
{
    const CRstpBridgeSettingPage::Fields& b = bridge_.fields;
    // Only the seven settings are filled; the root and status members stay zero in the record.
    RstpBridgeRecord bridge{};
    bridge.adminState = AdminOn() ? kOn : 0;
    bridge.version = version_ == 0 ? rstp::kVersionRstp : rstp::kVersionStp;
    bridge.priority = b.priority;
    bridge.maxAge = b.maxAge;
    bridge.helloTime = b.helloTime;
    bridge.forwardDelay = b.forwardDelay;
    bridge.txHoldCount = b.txHoldCount;
    return bridge;
}

void CRstpTrunkPortDlg::OnOK()
{
    // All pages are gathered before anything is written, so a refused entry on one page stops the
    // whole change.
    if (UpdateAllPageData(1) == 0)
        return;
    const CRstpBridgeSettingPage::Fields& b = bridge_.fields;
    // The timer rules and the check of port 2 apply only when RSTP is to be on; disabling it works
    // with timers that break the rules.
    if (AdminOn()) {
        const int refusal = rstp::TimerRuleRefusal(b.maxAge, b.helloTime, b.forwardDelay);
        if (refusal != 0) {
            // Max age takes part in both rules, so the error names it together with the other
            // timer of the broken one: forward delay or hello time.
            const int other = refusal == IDS_ERR_FORWARD_DELAY_RULE ? IDC_RSTP_FORWARD_DELAY : IDC_RSTP_HELLO_TIME;
            ShowPageError(&bridge_, refusal, IDC_RSTP_MAX_AGE, 0, other);
            return;
        }
        bool subtend = false;
        // A failed read of port 2's mode stops OK just as a subtending port does, because enabling
        // depends on the answer.
        if (ReadPort2Subtend(*this, subtend) != 0)
            return;
        if (subtend) {
            ShowErrorById(IDS_ERR_SUBTEND_RSTP, IDC_RSTP_ENABLE);
            return;
        }
    }
    // What the person left goes back as read, whatever the controls could
    // show of it (a version or a state no control names, a priority no step
    // of the spin lands on).
    RstpBridgeRecord bridge = BuildBridge();
    using B = RstpBridgeRecord;
    KeepAsRead(bridge, bridgeShown_, bridgeRead_, &B::adminState, &B::version, &B::priority, &B::maxAge, &B::helloTime,
               &B::forwardDelay, &B::txHoldCount);
    std::vector<std::uint8_t> replies;
    // The bridge is written before the ports; if that fails, no port is written and the dialog
    // stays open.
    if (Write(comm::RecordAction::Modify, kTableRstpBridge, bridge, replies, IDS_FAIL_UPDATE) != 0)
        return;
    // A port that fails stops here; what was written stays written.
    for (CRstpPortSettingPage& port : ports_) {
        if (IsPageShown(&port) == 0)
            continue;
        // KeepAsRead may have put back the version as read, so the page takes the version really
        // written before Build decides on migration.
        port.version = bridge.version;
        RstpPortRecord r = port.Build();
        using P = RstpPortRecord;
        KeepAsRead(r, port.shown, port.read, &P::priority, &P::rstpEnabled, &P::pathCost, &P::edgePort,
                   &P::pointToPoint);
        if (Write(comm::RecordAction::Modify, kTableRstpPorts, r, replies, IDS_FAIL_UPDATE) != 0)
            return;
    }
    EndDialog(ui::IDOK);
}

// ---------------------------------------------------------------- status

CRstpStatusDlg::CRstpStatusDlg(ui::Window* parent) : CTrunkStatusDlg(IDD_RSTP_STATUS, IDC_RSTP_STATUS_AREA, parent)
{
    SetAccessMode(kAccessShow);
    SetContract({.open = ByMode(PrivilegeFunction::Rstp), .needs = Needs::Ne});
    bridge_.SetItemStringId(IDS_ITEMS_RSTP_BRIDGE_STATUS);
    for (CStatusItemListPage& port : ports_)
        port.SetItemStringId(IDS_ITEMS_RSTP_PORT_STATUS);
}

bool CRstpStatusDlg::OnInitDialog()
{
    if (!CTrunkStatusDlg::OnInitDialog())
        return false;
    AddStatusPage(IDD_STATUS_ITEM_LIST_PAGE, bridge_, "Bridge", "RstpStatBridge", true);
    for (int port = 1; port <= kUplinkPortCount; ++port) {
        const UplinkPort uplink = UplinkPortOf(static_cast<std::uint32_t>(GetNeId()), port);
        // A port gets its tab when the NE answers for it.
        AddStatusPage(IDD_STATUS_ITEM_LIST_PAGE, PortPage(port), uplink.title, "RstpStatPort" + std::to_string(port),
                      false);
    }
    return true;
}

void CRstpStatusDlg::Refresh()
{
    // Old values are cleared before the query, so a failed read leaves blank cells and not the
    // state of an earlier one.
    SetDlgItemText(IDC_RSTP_STATUS_STATE, "");
    SetDlgItemText(IDC_RSTP_STATUS_VERSION, "");
    ClearAllValues();
    const std::uint32_t neId = static_cast<std::uint32_t>(GetNeId());
    std::vector<RstpBridgeRecord> bridges;
    if (Query(kTableRstpBridge, kRstpKey, bridges, IDS_FAIL_QUERY) != 0)
        return;
    // An answer without a bridge is not treated as an error here: its texts stay blank and the
    // ports are still queried.
    if (!bridges.empty()) {
        const RstpBridgeRecord& b = bridges.front();
        SetDlgItemText(IDC_RSTP_STATUS_STATE, b.adminState == kOn ? "enable" : "disable");
        SetDlgItemText(IDC_RSTP_STATUS_VERSION, b.version != rstp::kVersionStp ? "RSTP" : "STP-compatible");
        const std::vector<std::string> values = rstp::BridgeStatusValues(b, PortLevelLabel(neId, b.rootPort));
        for (std::size_t row = 0; row < values.size(); ++row)
            bridge_.SetValue(static_cast<int>(row), values[row]);
    }
    std::vector<RstpPortRecord> ports;
    if (Query(kTableRstpPorts, kRstpKey, ports, IDS_FAIL_QUERY) != 0)
        return;
    for (const RstpPortRecord& row : ports) {
        const int number = PortNumberOf(row.portIndex);
        // A number outside the uplink range has no page, and 0 stands for a key without a port
        // level, so such rows are skipped before PortPage is asked.
        if (number < 1 || number > kUplinkPortCount)
            continue;
        CStatusItemListPage& page = PortPage(number);
        const std::vector<std::string> values = rstp::PortStatusValues(row);
        for (std::size_t at = 0; at < values.size(); ++at)
            page.SetValue(static_cast<int>(at), values[at]);
        GiveTab(page);
    }
}

} // namespace ovram
