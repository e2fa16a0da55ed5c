/*
 * Shows one PVC across a dialog and its tabs, and on OK gathers the fields into one record that is
 * checked, written and read back. On first show the name lists are read before the PVC, because a
 * stored name can only be selected in a filled list. record_ brings the VPI and VCI in and takes
 * the written PVC out, form_ holds the mode, and the pages keep the other fields in their own
 * values. Candidate joins these into the PvcRecord that the later steps of OnOK work from. Those
 * steps return early on a refusal, so EndDialog is reached only after the read-back.
 */
#include "xdsl/XdslVcVlanSettingDlg.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/NeRecord.h"
#include "core/TextFields.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "fault_pm/PmIntervalListDlg.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "kit/ServedInMode.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "res/ids/Shell.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslPvc.h"
#include "res/ids/XdslServices.h"
#include "xdsl/ConsistencyCheck.h"
#include "xdsl/LinePortChoice.h"
#include "xdsl/RecordNames.h"

namespace ovram {

namespace {

// Filled by position: shelf, slot, port, VPI and its spin, VCI and its spin. Binding, preselecting
// and reading the chosen port share this one set, so a wrong order would mislead them all alike.
constexpr ChannelPortControls kPortControls{IDC_VCV_SHELF, IDC_VCV_SLOT,    IDC_VCV_PORT,   IDC_VCV_VPI,
                                           IDC_VCV_VPI_SPIN, IDC_VCV_VCI, IDC_VCV_VCI_SPIN};
// These are the record's mode numbers, not the combo's indexes: bridged is 2 here but index 0 in
// the combo. LoadPvc and Candidate translate between the two, so neither value may be copied
// straight across.
constexpr std::uint32_t kModeRouted = 1;
constexpr std::uint32_t kModeBridged = 2;
// A record flag of 1 shows as list index 1. Any other flag shows as index 0 and is written back as
// 0.
constexpr std::uint32_t kNonAgedDisabled = 1;
constexpr int kNonAgedIndexDisable = 1;
// A filtering-database entry the NE learned and may drop by itself.
constexpr std::uint32_t kFdbLearnedUnique = 1;
// The next-hop table answers every next hop to any key.
constexpr std::uint8_t kAnyNextHop = 0;

// Port, VPI and VCI together identify a PVC; all other fields may differ between the two records.
// Callers list a port's PVCs and pick one row with this test.
bool SamePvc(const PvcRecord& a, const PvcRecord& b)
{
    return a.portIndex == b.portIndex && a.vpi == b.vpi && a.vci == b.vci;
}

// A base address: unused (0.0.0.0), or neither a network nor a broadcast
// looking address.
bool IsBaseAddress(const std::uint8_t (&a)[4])
{
    const bool unused = a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0;
    return unused || (a[0] != 0 && a[3] != 0);
}

// Where a refusal of the NE's check is shown.
enum class Where { Dialog, IpTraffic, VlanPriority, MacLimit, ServiceType };
// Ties a refusal message to the control it concerns. The second control is used for Dialog
// placements only; ShowVerdict ignores it for the tabs.
struct Placement {
    int message;
    Where where;
    int control;
    int second = 0;
};
// Searched by message id, first match wins. A message without a row is still shown, just without a
// control, so a new refusal works before it is placed here.
constexpr Placement kPlacements[] = {
    {IDS_PVC_EIGHT_VLANS, Where::Dialog, IDC_VCV_PORT},
    {IDS_PVC_VPI_VCI_MAXIMUM, Where::Dialog, IDC_VCV_VPI, IDC_VCV_VCI},
    {IDS_ERR_PVC_MCAU_LIMIT, Where::Dialog, IDC_VCV_PORT},
    {IDS_STATIC_IP_COUNT, Where::Dialog, IDC_VCV_SLOT},
    {IDS_PVC_MAC_AMOUNT, Where::MacLimit, IDC_VCP_MAC_COUNT},
    {IDS_PVC_ROUTED_IP_AMOUNT, Where::ServiceType, IDC_VCP_IP_COUNT},
    {IDS_ERR_VLAN_MAC_LIMIT_CHANNEL, Where::VlanPriority, IDC_VCP_VLAN},
    {IDS_ERR_IP_ADDRESS, Where::ServiceType, IDC_VCP_BASE_ADDRESS},
    {IDS_PVC_SAME_MODE, Where::Dialog, IDC_VCV_MODE},
    {IDS_PVC_ONE_PPPOE, Where::ServiceType, IDC_VCP_SERVICE_TYPE},
    {IDS_PVC_ONE_DHCP, Where::ServiceType, IDC_VCP_SERVICE_TYPE},
    {IDS_PVC_DSCP_NO_PPPOE, Where::ServiceType, IDC_VCP_SERVICE_TYPE},
    {IDS_PVC_STATIC_IP_CONFLICT, Where::ServiceType, IDC_VCP_BASE_ADDRESS},
    {IDS_PVC_MCAU_ONLY_ACTIVE, Where::Dialog, IDC_VCV_DISABLE},
    {IDS_PVC_BROADCAST_DROP, Where::IpTraffic, IDC_VCP_IP_TRAFFIC},
};

} // namespace

CXdslVcVlanSettingDlg::CXdslVcVlanSettingDlg(ui::Window* parent) : CKTabDialog(IDD_XDSL_VC_VLAN_SETTING, parent)
{
    // The state's buttons, in order: Enable, Disable.
    static constexpr std::int64_t kStateButtons[] = {kPvcEnabled, kPvcDisabled};
    static const Field<PvcRecord> kFields[] = {
        {IDC_VCV_VPI, &PvcRecord::vpi,
         field::Range{.min = 0, .max = 255, .whileWritable = true, .spin = IDC_VCV_VPI_SPIN}},
        {IDC_VCV_VCI, &PvcRecord::vci,
         field::Range{.min = 32, .max = 65535, .whileWritable = true, .spin = IDC_VCV_VCI_SPIN}},
        {IDC_VCV_ENABLE, &PvcRecord::adminState, field::Radio{kStateButtons}},
    };
    BindFields(record_, kFields);
    // The mode is bound to form_ instead of record_ because the combo yields an index, while the
    // record needs the NE's own mode number.
    static const Field<Form> kModeFields[] = {
        {IDC_VCV_MODE, &Form::modeIndex, field::Choice{}},
    };
    BindFields(form_, kModeFields);
    // With okWaitsForRead set, OK depends on the outcome given to MarkRead in OnFirstShowHook and
    // LoadPvc, so a new read path has to report there too.
    SetContract({.open = ByMode(PrivilegeFunction::VcToVlan),
                 .needs = Needs::Ne,
                 .showModeReadOnly = true,
                 .reads = kTablePvcs,
                 .okWaitsForRead = true,
                 .writes = kTablePvcs,
                 .writesFrom = WritesFrom::Read});
    // On Windows a selection made by code sends no CBN_SELCHANGE, which is why LoadPvc has to call
    // ApplyMode itself after setting the mode.
    OnCommandCode(IDC_VCV_MODE, ui::CBN_SELCHANGE, [this] { OnModeChange(); });
    BindLinePortCombos(*this, kPortControls);
}

// Builds controls, tabs and starting values only; the tables are queried later, in
// OnFirstShowHook.
bool CXdslVcVlanSettingDlg::OnInitDialog()
{
    if (!CKTabDialog::OnInitDialog())
        return false;
    const bool adding = GetAccessMode() == kAccessAdd;
    if (!StartOnLinePort(*this, kPortControls))
        return false;
    auto* mode = Item<ui::ComboBox>(IDC_VCV_MODE);
    // The order of these two strings must give index 0 to bridged and 1 to routed, matching
    // kModeIndexBridged and kModeIndexRouted.
    mode->AddString("bridged");
    mode->AddString("routed");
    SetTitle(title::kNe | title::kLocation);
    AddPage(IDD_VC_IP_TRAFFIC_PAGE, &ipTrafficPage, "IP Traffic Profile");
    AddPage(IDD_VC_VLAN_PRIORITY_PAGE, &vlanPriorityPage, "802.1Q/1P");
    AddPage(IDD_VC_MAC_LIMIT_PAGE, &macLimitPage, "MAC Limit");
    AddPage(IDD_VC_USER_PRIORITY_PAGE, &userPriorityPage, "802.1P");
    AddPage(IDD_VC_NEXT_HOP_PAGE, &nextHopPage, "Next-hop");
    AddPage(IDD_VC_SERVICE_TYPE_PAGE, &serviceTypePage, "Service Type");
    // All six tabs exist from the start and are only shown or hidden afterwards. Hiding these two
    // leaves the bridged set, in line with the starting mode index.
    HidePage(&userPriorityPage);
    HidePage(&nextHopPage);
    // Every PVC written passes the NE's PVC check first: where the mode
    // does not serve it, OK says why instead.
    if (GetAccessMode() != kAccessShow && UnservedWhy(kTablePvcCheck, kEmsModify) != 0)
        HoldOkFor(*this, IDS_WHY_SERVER_LACKS_CHECK);
    form_.modeIndex = kModeIndexBridged;
    // Starts an add at the lowest values the field ranges admit. In the other modes VPI and VCI
    // must stay as SetRecord left them, since LoadPvc searches for the PVC by them.
    if (adding) {
        record_.vpi = 0;
        record_.vci = 32;
    }
    // Enabled until read.
    record_.adminState = kPvcEnabled;
    (void)UpdateData(false);
    return true;
}

void CXdslVcVlanSettingDlg::OnFirstShowHook()
{
    // Refused at open: nothing more to read or say.
    if (IsEnded())
        return;
    const CPduTraceSuspend trace;
    // Without the names no selection could be restored or made, so the failure is recorded as a
    // failed read and the PVC is not queried.
    if (!ReadNames()) {
        (void)MarkRead(kNetDrvNoData);
        return;
    }
    // An add has no PVC to load and so never reaches ApplyMode from here; the count label, which
    // ApplyMode would otherwise set, is set directly.
    if (GetAccessMode() == kAccessAdd) {
        serviceTypePage.ShowCountLabel(serviceTypePage.values.typeIndex);
        return;
    }
    (void)LoadPvc();
}

// Fills the profile list, then the next-hop list. If the second query fails the first page already
// has its names, yet the result is still false.
bool CXdslVcVlanSettingDlg::ReadNames()
{
    const auto neId = static_cast<std::uint32_t>(GetNeId());
    const IpTrafficProfileRecord anyProfile{};
    std::vector<IpTrafficProfileRecord> profiles;
    if (QueryTable(kTableIpTrafficProfiles, anyProfile, profiles, neId) != 0)
        return false;
    std::vector<std::string> names;
    for (const IpTrafficProfileRecord& r : profiles)
        names.push_back(FieldText(r.name));
    ipTrafficPage.SetNames(names);

    std::vector<IpoaNextHopRecord> hops;
    if (QueryTable(kTableIpoaNextHops, kAnyNextHop, hops, neId) != 0)
        return false;
    // The vector is reused; without clearing it the profile names would appear among the next
    // hops.
    names.clear();
    for (const IpoaNextHopRecord& r : hops)
        names.push_back(FieldText(r.name));
    nextHopPage.SetNames(names);
    return true;
}

bool CXdslVcVlanSettingDlg::LoadPvc()
{
    const PortQueryKey key{GetEntity().Index(), 0};
    std::vector<PvcRecord> pvcs;
    if (MarkRead(QueryTable(kTablePvcs, key, pvcs, static_cast<std::uint32_t>(GetNeId()))) != 0)
        return false;
    // Only the three fields SamePvc compares are filled in; the rest of this record is never
    // looked at.
    PvcRecord wanted{};
    wanted.portIndex = GetEntity().Index();
    wanted.vpi = record_.vpi;
    wanted.vci = record_.vci;
    const auto found =
        std::find_if(pvcs.begin(), pvcs.end(), [&](const PvcRecord& p) { return SamePvc(p, wanted); });
    if (found == pvcs.end()) {
        CloseForNoData(*this);
        return false;
    }
    const PvcRecord& p = *found;
    // Set here and nowhere else, so during an add it stays empty and the exemptions for unchanged
    // counts do not apply.
    readIpAndMac_ = std::pair<std::uint8_t, std::uint8_t>{p.ipCount, p.macLimit};
    const bool routed = p.rfc2684Mode == kModeRouted;
    // Anything but enabled shows, and goes back, as disabled.
    record_.adminState = p.adminState == kPvcEnabled ? kPvcEnabled : kPvcDisabled;
    form_.modeIndex = routed ? kModeIndexRouted : kModeIndexBridged;
    // Values go into the fields as the NE holds them, inside the fields'
    // limits or not: a value the person leaves goes back as it was read.
    previousVlan_ = p.vlanId;
    vlanPriorityPage.values.vlanId = previousVlan_;
    vlanPriorityPage.values.priority = p.priority;
    // Both priority pages get the same value because ApplyMode copies from one to the other, in a
    // direction that depends on the mode. Were only one filled, loading could replace the NE's
    // priority with a default.
    userPriorityPage.values.priority = vlanPriorityPage.values.priority;
    // Names are found as spelled; a name the NE no longer lists leaves
    // the list without a selection, so OK asks for one.
    (void)ipTrafficPage.SelectName(FieldText(p.ipTrafficProfile));
    if (routed)
        (void)nextHopPage.SelectName(FieldText(p.nextHop));
    macLimitPage.values.macCount = p.macLimit;
    macLimitPage.values.nonAgedIndex = p.flag == kNonAgedDisabled ? kNonAgedIndexDisable : 0;
    std::memcpy(serviceTypePage.values.baseAddress, p.baseAddress, sizeof p.baseAddress);
    serviceTypePage.values.ipCount = p.ipCount;
    // A routed PVC shows static IP whatever type was read. For a bridged one a negative index
    // means the type has no list entry, and PPPoE is shown in its place.
    const int type = IndexOfServiceType(p.serviceType);
    serviceTypePage.values.typeIndex = routed ? kServiceIndexStaticIp : type >= 0 ? type : kServiceIndexPppoe;
    (void)UpdateData(false);
    // The dialog's own UpdateData does not stand in for the pages', so each is refreshed here.
    // This must precede ApplyMode, which reads the priority back from a page's control and would
    // otherwise pick up the old content.
    for (CKDialog* page : std::initializer_list<CKDialog*>{&vlanPriorityPage, &userPriorityPage, &macLimitPage,
                                                           &serviceTypePage})
        (void)page->UpdateData(false);
    ApplyMode(routed);
    return true;
}

void CXdslVcVlanSettingDlg::OnModeChange()
{
    // Kept before UpdateData overwrites form_. The transfer covers VPI and VCI as well, so a bad
    // number there can also fail it; the combo then returns to the old mode and still matches the
    // visible tabs.
    const int previous = form_.modeIndex;
    if (!UpdateData(true)) {
        (void)Item<ui::ComboBox>(IDC_VCV_MODE)->SetCurSel(previous);
        return;
    }
    if (form_.modeIndex != previous)
        ApplyMode(IsRouted());
}

// Rearranges the tabs for a mode already stored in form_; it does not set the mode itself, so
// callers must do that first.
void CXdslVcVlanSettingDlg::ApplyMode(bool routed)
{
    // The priority moves to the tab that stands in for the one going.
    if (routed) {
        (void)vlanPriorityPage.UpdateData(true);
        userPriorityPage.values.priority = vlanPriorityPage.values.priority;
        (void)userPriorityPage.UpdateData(false);
    } else {
        (void)userPriorityPage.UpdateData(true);
        vlanPriorityPage.values.priority = userPriorityPage.values.priority;
        (void)vlanPriorityPage.UpdateData(false);
    }
    // Taken before the tabs are hidden, so the person's place can be restored. The two priority
    // tabs count as one place: someone on 802.1Q/1P who switches to routed lands on 802.1P.
    CKDialog* current = GetCurrentPage();
    if (current == &vlanPriorityPage || current == &userPriorityPage)
        current = routed ? static_cast<CKDialog*>(&userPriorityPage) : &vlanPriorityPage;
    CKDialog* const bridgedTabs[] = {&vlanPriorityPage, &macLimitPage, &serviceTypePage};
    CKDialog* const routedTabs[] = {&macLimitPage, &userPriorityPage, &nextHopPage, &serviceTypePage};
    for (CKDialog* page : std::initializer_list<CKDialog*>{&vlanPriorityPage, &macLimitPage, &userPriorityPage,
                                                           &nextHopPage, &serviceTypePage})
        HidePage(page);
    if (routed)
        for (CKDialog* page : routedTabs)
            ShowPage(page, 0);
    else
        for (CKDialog* page : bridgedTabs)
            ShowPage(page, 0);
    // A tab the new mode lacks cannot stay selected: leaving routed mode from Next-hop leads to
    // the IP traffic tab, which is shown in both modes.
    SelectPage(current != nullptr && IsPageShown(current) ? current : &ipTrafficPage);

    auto* types = serviceTypePage.Item<ui::ComboBox>(IDC_VCP_SERVICE_TYPE);
    // Routed mode forces static IP and locks the list. Going back to bridged unlocks it but
    // restores no earlier choice, so static IP stays selected until changed.
    if (routed) {
        (void)types->SetCurSel(kServiceIndexStaticIp);
        serviceTypePage.values.typeIndex = kServiceIndexStaticIp;
    }
    serviceTypePage.EnableTypeList(!routed);
    serviceTypePage.ShowCountLabel(types->GetCurSel());
}

// Reads members rather than the pages' edit fields, so it is only current after UpdateAllPageData
// has moved the input into them.
PvcRecord CXdslVcVlanSettingDlg::Candidate() const
{
    const bool routed = IsRouted();
    PvcRecord p{};
    p.portIndex = ChosenLinePort(*this, kPortControls);
    p.vpi = record_.vpi;
    p.vci = record_.vci;
    p.rfc2684Mode = routed ? kModeRouted : kModeBridged;
    // A routed PVC has no visible VLAN field. An add therefore uses kPvcVlanMin, and a modify
    // keeps the VLAN that was read: with 100 read, 100 is written even if the field was edited
    // before switching to routed.
    p.vlanId = !routed ? vlanPriorityPage.values.vlanId
                       : GetAccessMode() == kAccessAdd ? kPvcVlanMin : previousVlan_;
    p.priority = routed ? userPriorityPage.values.priority : vlanPriorityPage.values.priority;
    p.macLimit = macLimitPage.values.macCount;
    // The next hop is cleared for a bridged PVC, even when the hidden list still has a selection
    // from routed mode.
    CopyCut(p.nextHop, (routed ? nextHopPage.SelectedName() : std::string()).c_str());
    CopyCut(p.ipTrafficProfile, ipTrafficPage.SelectedName().c_str());
    p.serviceType = ServiceTypeOfIndex(serviceTypePage.values.typeIndex);
    std::memcpy(p.baseAddress, serviceTypePage.values.baseAddress, sizeof p.baseAddress);
    p.ipCount = serviceTypePage.values.ipCount;
    p.adminState = record_.adminState;
    p.flag = macLimitPage.values.nonAgedIndex == kNonAgedIndexDisable ? kNonAgedDisabled : 0;
    return p;
}

void CXdslVcVlanSettingDlg::ShowVerdict(int messageId)
{
    const auto* found = std::find_if(std::begin(kPlacements), std::end(kPlacements),
                                     [messageId](const Placement& p) { return p.message == messageId; });
    if (found == std::end(kPlacements)) {
        ShowErrorById(messageId);
        return;
    }
    CKDialog* page = nullptr;
    // Dialog placements finish inside the switch, as they need no tab; the others only pick the
    // page, and the code below decides how to show the message.
    switch (found->where) {
    case Where::Dialog: ShowErrorById(messageId, found->control, 0, found->second); return;
    case Where::IpTraffic: page = &ipTrafficPage; break;
    case Where::VlanPriority: page = &vlanPriorityPage; break;
    case Where::MacLimit: page = &macLimitPage; break;
    case Where::ServiceType: page = &serviceTypePage; break;
    }
    // A routed PVC has no VLAN tab to open: the message stands alone.
    if (!IsPageShown(page))
        ShowErrorById(messageId);
    else
        ShowPageError(page, messageId, found->control);
}

bool CXdslVcVlanSettingDlg::MacLimitAllowed(const PvcRecord& pvc)
{
    // A MAC count the person left as the NE holds it lowers nothing the
    // entries must fit into.
    if (readIpAndMac_ && readIpAndMac_->second == pvc.macLimit)
        return true;
    FdbEntryRecord key{};
    key.portIndex = pvc.portIndex;
    key.vpi = pvc.vpi;
    key.vci = pvc.vci;
    std::vector<FdbEntryRecord> entries;
    if (QueryTable(kTableFdb, key, entries, static_cast<std::uint32_t>(GetNeId())) != 0)
        return false;
    std::size_t count = 0, learned = 0;
    for (const FdbEntryRecord& e : entries) {
        // Counts only rows of this very PVC, so other rows in the answer cannot inflate the total.
        if (e.portIndex != pvc.portIndex || e.vpi != pvc.vpi || e.vci != pvc.vci)
            continue;
        ++count;
        if (e.status == kFdbLearnedUnique)
            ++learned;
    }
    // With a limit of 5 and 8 entries, 3 must go: 3 learned ones lead to a question, 2 lead to a
    // refusal. Past this test count exceeds the limit, so the unsigned subtraction below cannot
    // wrap around.
    if (count <= pvc.macLimit)
        return true;
    // The NE drops learned entries by itself; only they can make room.
    if (learned > 0 && learned >= count - pvc.macLimit)
        return AskMessage(IDS_ASK_DELETE_LEARNED_FDB, kQuestion) == ui::IDYES;
    ShowPageError(&macLimitPage, IDS_ERR_FDB_ABOVE_MAC_LIMIT, IDC_VCP_MAC_COUNT);
    return false;
}

bool CXdslVcVlanSettingDlg::TakeoverConfirmed(const PvcRecord& pvc)
{
    // Only an enabled static IP PVC can displace a PPPoE or DHCP one; anything else passes without
    // a query.
    if (pvc.adminState != kPvcEnabled || pvc.serviceType != kServiceStaticIp)
        return true;
    // Queries the port again instead of relying on loaded values, as an add has loaded none and
    // its port comes from the combos.
    const PortQueryKey key{pvc.portIndex, 0};
    std::vector<PvcRecord> pvcs;
    if (QueryTable(kTablePvcs, key, pvcs, static_cast<std::uint32_t>(GetNeId())) != 0)
        return false;
    const auto found = std::find_if(pvcs.begin(), pvcs.end(), [&](const PvcRecord& p) { return SamePvc(p, pvc); });
    // No PVC with this identity exists yet, so there is nothing to take over and nothing to ask.
    if (found == pvcs.end())
        return true;
    if (found->serviceType == kServicePppoe)
        return AskMessage(IDS_ASK_PPPOE_TO_STATIC_IP, kQuestion) == ui::IDYES;
    if (found->serviceType == kServiceDhcp)
        return AskMessage(IDS_ASK_DHCP_TO_STATIC_IP, kQuestion) == ui::IDYES;
    return true;
}

// Runs after the write, so false keeps the dialog open but does not undo a modify.
bool CXdslVcVlanSettingDlg::ReadBackAccepted(const PvcRecord& pvc, bool adding)
{
    const PortQueryKey key{pvc.portIndex, 0};
    std::vector<PvcRecord> pvcs;
    if (QueryTable(kTablePvcs, key, pvcs, static_cast<std::uint32_t>(GetNeId())) != 0)
        return false;
    const auto found = std::find_if(pvcs.begin(), pvcs.end(), [&](const PvcRecord& p) { return SamePvc(p, pvc); });
    if (found == pvcs.end() || found->adminState != kPvcRejected)
        return true;
    // A PVC the NE would not activate is not left behind by an add; a
    // modified one stays as the NE keeps it.
    if (adding) {
        // Only the identifying fields are set for the delete. Its result is ignored, so the
        // rejection below is reported whether or not the delete succeeds.
        PvcRecord stored{};
        stored.portIndex = pvc.portIndex;
        stored.vpi = pvc.vpi;
        stored.vci = pvc.vci;
        std::vector<std::uint8_t> echo;
        (void)Write(OpenRightNow(), comm::RecordAction::Delete, kTablePvcDelete, stored, echo, IDS_FAIL_DELETE);
    }
    ShowPageError(&macLimitPage, IDS_ERR_SET_DATA);
    return false;
}

void CXdslVcVlanSettingDlg::OnOK()
{
    const bool adding = GetAccessMode() == kAccessAdd;
    if (GetAccessMode() == kAccessShow || !UpdateAllPageData(1))
        return;
    // A combo without a selection has index -1. This has to be ruled out before Candidate derives
    // the port index from these three.
    for (const int id : {IDC_VCV_SHELF, IDC_VCV_SLOT, IDC_VCV_PORT}) {
        if (Item<ui::ComboBox>(id)->GetCurSel() < 0) {
            ShowErrorById(IDS_ERR_SELECT_ONE, id);
            return;
        }
    }
    if (ipTrafficPage.SelectedName().empty()) {
        ShowPageError(&ipTrafficPage, IDS_ERR_SELECT_ONE, IDC_VCP_IP_TRAFFIC);
        return;
    }
    if (IsRouted() && nextHopPage.SelectedName().empty()) {
        ShowPageError(&nextHopPage, IDS_ERR_SELECT_ONE, IDC_VCP_NEXT_HOP);
        return;
    }
    const PvcRecord pvc = Candidate();
    // The two counts are compared as a pair. If the NE holds 8 addresses with a MAC limit of 4,
    // leaving both alone passes, but changing the limit to 5 brings the check below back and 8
    // over 5 is refused.
    const bool ipAndMacAsRead =
        readIpAndMac_ && *readIpAndMac_ == std::pair<std::uint8_t, std::uint8_t>{pvc.ipCount, pvc.macLimit};
    // Applies to bridged PVCs other than PPPoE; equal counts are accepted.
    if (!IsRouted() && pvc.serviceType != kServicePppoe && pvc.ipCount > pvc.macLimit && !ipAndMacAsRead) {
        ShowPageError(&serviceTypePage, IDS_ERR_IP_COUNT_ABOVE_MAC, IDC_VCP_IP_COUNT);
        return;
    }
    const CPduTraceSuspend trace;
    if (!IsBaseAddress(pvc.baseAddress)) {
        ShowPageError(&serviceTypePage, IDS_ERR_IP_ADDRESS, IDC_VCP_BASE_ADDRESS);
        return;
    }
    {
        // The block limits the store lock to this lookup, so it is released before the requests to
        // the NE that follow. The ne pointer must not be used outside it, and it is only looked up
        // while the lock is held.
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        const EntityAddress card = ParentAddressOfIndex(pvc.portIndex);
        if (ne == nullptr || FindEntityByAddress(ne, card) == nullptr) {
            ShowErrorById(IDS_ERR_NO_ENTITY, IDC_VCV_SLOT);
            return;
        }
    }
    ConsistencyCheckRecord candidate = PvcCheckCandidate(pvc);
    candidate.vlanId = vlanPriorityPage.values.vlanId;
    const auto verdict = RunConsistencyCheck(*this, kTablePvcCheck, candidate);
    // An empty result means the check gave no verdict, and without one nothing is written.
    if (!verdict)
        return;
    // A message id of 0 means the NE has no objection; any other id is a refusal to display.
    if (const int message = PvcVerdictMessage(*verdict, adding, pvc.adminState == kPvcEnabled, pvc.serviceType)) {
        ShowVerdict(message);
        return;
    }
    // Asked only after the NE's check has passed, so nobody confirms something that would be
    // refused anyway. Declining the MAC question skips the takeover question.
    if (!MacLimitAllowed(pvc) || !TakeoverConfirmed(pvc))
        return;
    std::vector<std::uint8_t> echo;
    if (Write(adding ? comm::RecordAction::Create : comm::RecordAction::Modify, adding ? kTablePvcCreate : kTablePvcs,
              pvc, echo, adding ? IDS_FAIL_ADD : IDS_FAIL_UPDATE) != 0)
        return;
    if (!ReadBackAccepted(pvc, adding))
        return;
    // Replaced only once the write was accepted, so GetRecord then returns the full PVC and not
    // just the edited VC and state. The entity is set as well, because the port chosen in the
    // combos may differ from the one the dialog was opened with.
    record_ = pvc;
    const CEntityRef port(pvc.portIndex);
    SetNeEntity(GetNeId(), &port);
    EndDialog(ui::IDOK);
}

} // namespace ovram
