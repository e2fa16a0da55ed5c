/*
 * Gathers the settings for provisioning the xDSL ports of a slot range in one go and hands them to
 * a list dialog. The tab pages hold the typed values; the main dialog fills them with profile
 * names queried from the NE at first show, and OnList checks and copies everything into one
 * FastProvisionSettings. The card type and the mode steer the rest: a type change filters the
 * profiles and may force bridged mode, and a mode change swaps tabs and carries channel numbers
 * across. The members routed_ and modeEnabled_ remember that state between handlers. The data
 * store is read under a CStoreLock taken anew in each step.
 */
#include "xdsl/FastProvisionDlgs.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/TextFields.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/BaseHost.h"
#include "kit/DialogFields.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "res/ids/FastProvision.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslPvc.h"
#include "xdsl/AdslLineProfileDlg.h"
#include "xdsl/AdslLineProfileRules.h"
#include "xdsl/FastProvisionListDlg.h"
#include "xdsl/RecordNames.h"
#include "xdsl/ShdslLineProfileDlgs.h"
#include "xdsl/ShdslPmThresholdProfileDlgs.h"
#include "xdsl/XdslPmThresholdProfileDlgs.h"
#include "xdsl/XdslTrafficPolicingProfileDlgs.h"

namespace ovram {

namespace {

constexpr int kNoneEntry = 0;
// The two mode indexes must match the order in which OnInitDialog adds "bridged" and "routed" to
// the mode combo.
constexpr int kModeIndexBridged = 0;
constexpr int kModeIndexRouted = 1;
constexpr std::uint32_t kStcEnabled = 1;
// Models any NE may hold.
constexpr std::uint32_t kAnyNeModel = 1;
constexpr std::uint8_t kAllBoards = 0;

// The position of a text is the combo index that the kServiceIndex constants and
// ServiceTypeOfIndex work with, so the order must not change alone.
constexpr const char* kServiceTexts[] = {"PPPoE", "DHCP", "static IP"};

// Limits the type list to these two classes. OnTypeChange treats whatever is not SHDSL as ADSL, so
// a class added here would get the ADSL profiles and tabs.
bool IsLineCardClass(std::uint8_t provClass)
{
    return provClass == kProvClassAdslLineCard || provClass == kProvClassShdslLineCard;
}

// Copies the visible entries of a hidden list of one kind behind " <none>".
void FillFromHidden(ui::ComboBox* shown, const ui::ComboBox* all, std::intptr_t kind)
{
    shown->ResetContent();
    shown->SetItemData(shown->AddString(ui::LoadString(IDS_NONE)), 0);
    for (int i = 0; i < all->GetCount(); ++i)
        if (all->GetItemData(i) == kind)
            shown->SetItemData(shown->AddString(all->GetLBText(i)), kind);
    (void)shown->SetCurSel(kNoneEntry);
}

} // namespace

// ---- Port Setting ---------------------------------------------------------------------

CXdslPortSettingPage::CXdslPortSettingPage() : CKDialog(IDD_FP_PORT_SETTING_PAGE)
{
    static const Field<CXdslPortSettingPage> kFields[] = {
        {IDC_FPP_ENABLE, &CXdslPortSettingPage::stateIndex, field::Radio{}},
    };
    // The radio index lands in stateIndex, where 0, the first button, means enabled when OnList
    // reads it.
    BindFields(*this, kFields);
    OnCommandCode(IDC_FPP_LINE, ui::CBN_SELCHANGE, [this] { SyncShow(IDC_FPP_LINE, IDC_FPP_LINE_SHOW); });
    OnCommandCode(IDC_FPP_PM, ui::CBN_SELCHANGE, [this] { SyncShow(IDC_FPP_PM, IDC_FPP_PM_SHOW); });
    OnCommandCode(IDC_FPP_POLICING, ui::CBN_SELCHANGE,
                  [this] { SyncShow(IDC_FPP_POLICING, IDC_FPP_POLICING_SHOW); });
    OnCommandId(IDC_FPP_LINE_SHOW, [this] { ShowChosen(IDC_FPP_LINE); });
    OnCommandId(IDC_FPP_PM_SHOW, [this] { ShowChosen(IDC_FPP_PM); });
    OnCommandId(IDC_FPP_POLICING_SHOW, [this] { ShowChosen(IDC_FPP_POLICING); });
}

bool CXdslPortSettingPage::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // Gives the three combos a valid selection before the profiles have been read, so that they
    // can be read as "none chosen" if the queries fail.
    for (int id : {IDC_FPP_LINE, IDC_FPP_PM, IDC_FPP_POLICING}) {
        auto* combo = Item<ui::ComboBox>(id);
        combo->SetItemData(combo->AddString(ui::LoadString(IDS_NONE)), 0);
        (void)combo->SetCurSel(kNoneEntry);
    }
    (void)UpdateData(false);
    return true;
}

// The name goes to a hidden list and becomes visible when ApplyKind next copies its kind, so
// profiles have to be added before that call.
void CXdslPortSettingPage::AddProfile(bool pm, const std::string& name, std::intptr_t kind)
{
    auto* all = Item<ui::ComboBox>(pm ? IDC_FPP_ALL_PM : IDC_FPP_ALL_LINE);
    all->SetItemData(all->AddString(name), kind);
}

// Policing profiles exist here for ADSL alone and go straight into the visible combo. For SHDSL
// the combo is hidden rather than refilled, so its selection survives a type change.
void CXdslPortSettingPage::AddPolicing(const std::string& name)
{
    auto* combo = Item<ui::ComboBox>(IDC_FPP_POLICING);
    combo->SetItemData(combo->AddString(name), kFpKindAdsl);
}

void CXdslPortSettingPage::ApplyKind(std::intptr_t kind)
{
    // Remembered for ShowChosen, which cannot tell from a profile name alone which kind of record
    // to open.
    kind_ = kind;
    FillFromHidden(Item<ui::ComboBox>(IDC_FPP_LINE), Item<ui::ComboBox>(IDC_FPP_ALL_LINE), kind);
    FillFromHidden(Item<ui::ComboBox>(IDC_FPP_PM), Item<ui::ComboBox>(IDC_FPP_ALL_PM), kind);
    SyncShow(IDC_FPP_LINE, IDC_FPP_LINE_SHOW);
    SyncShow(IDC_FPP_PM, IDC_FPP_PM_SHOW);
    const int adsl = kind == kFpKindAdsl ? 1 : 0;
    for (int id : {IDC_FPP_POLICING_LABEL, IDC_FPP_POLICING, IDC_FPP_POLICING_SHOW})
        ShowControl(id, adsl);
}

std::string CXdslPortSettingPage::Chosen(int comboId) const
{
    const auto* combo = Item<ui::ComboBox>(comboId);
    const int at = combo->GetCurSel();
    return at > kNoneEntry ? combo->GetLBText(at) : std::string();
}

void CXdslPortSettingPage::SyncShow(int comboId, int showId)
{
    EnableControl(showId, !Chosen(comboId).empty() ? 1 : 0);
}

void CXdslPortSettingPage::ShowChosen(int comboId)
{
    // The name is read again at the click; with nothing chosen there is no record to ask for.
    const std::string name = Chosen(comboId);
    if (name.empty())
        return;
    // Line and PM profiles have a table for each card kind, so the kind picks both dialog and
    // record type. The last branch is left for policing, which has one type.
    const bool shdsl = kind_ == kFpKindShdsl;
    if (comboId == IDC_FPP_LINE && shdsl)
        ShowProfileByName<CShdslLineProfileDlg, ShdslLineProfileRecord>(this, GetNeId(), name);
    else if (comboId == IDC_FPP_LINE)
        ShowProfileByName<CAdslLineProfileDlg, AdslLineProfileRecord>(this, GetNeId(), name);
    else if (comboId == IDC_FPP_PM && shdsl)
        ShowProfileByName<CShdslPmThresholdProfileDlg, ShdslPmThresholdProfileRecord>(this, GetNeId(), name);
    else if (comboId == IDC_FPP_PM)
        ShowProfileByName<CXdslPmThresholdProfileDlg, XdslPmThresholdProfileRecord>(this, GetNeId(), name);
    else
        ShowProfileByName<CXdslTrafficPolicingProfileDlg, TrafficPolicingProfileRecord>(this, GetNeId(), name);
}

// ---- Channel Setting ------------------------------------------------------------------

CFpChannelPage::CFpChannelPage(int templateId) : CKDialog(templateId)
{
    // "PVCs / Port" takes any byte typed; its spin holds 1..8.
    static const Field<FpChannelValues> kFields[] = {
        {IDC_FPC_VPI_START, &FpChannelValues::vpiStart, field::Range{.min = 0, .max = 255, .spin = IDC_FPC_VPI_START_SPIN}},
        {IDC_FPC_VPI_INC, &FpChannelValues::vpiIncrement, field::Range{.min = 0, .max = 128, .spin = IDC_FPC_VPI_INC_SPIN}},
        {IDC_FPC_VCI_START, &FpChannelValues::vciStart,
         field::Range{.min = 32, .max = 65535, .spin = IDC_FPC_VCI_START_SPIN}},
        {IDC_FPC_VCI_INC, &FpChannelValues::vciIncrement,
         field::Range{.min = 0, .max = 32752, .spin = IDC_FPC_VCI_INC_SPIN}},
        {IDC_FPC_PVCS, &FpChannelValues::pvcsPerPort,
         field::Range{.min = 0, .max = 255, .spin = IDC_FPC_PVCS_SPIN, .spinLower = 1, .spinUpper = 8}},
    };
    // The numbers bind to the values struct and the admin state to the page itself. SwitchMode
    // copies the numbers between the two channel pages and leaves each page's state alone.
    BindFields(values, kFields);
    static const Field<CFpChannelPage> kState[] = {
        {IDC_FPC_ENABLE, &CFpChannelPage::stateIndex, field::Radio{}},
    };
    BindFields(*this, kState);
    // Wires both increments to the same rule: a typed number is handled when the edit loses focus,
    // a spin click at once.
    for (const bool vpi : {true, false}) {
        const int edit = vpi ? IDC_FPC_VPI_INC : IDC_FPC_VCI_INC;
        const int spin = vpi ? IDC_FPC_VPI_INC_SPIN : IDC_FPC_VCI_INC_SPIN;
        OnCommandCode(edit, ui::EN_KILLFOCUS, [this, vpi] { IncrementLeft(vpi); });
        // The notification arrives before the spin moves, so the new value is the position plus
        // the step: position 1 with delta -1 gives 0.
        OnNotifyId(spin, ui::UDN_DELTAPOS, [this, vpi](ui::NotifyInfo& n) { IncrementChanged(vpi, n.pos + n.delta); });
    }
}

CFpBridgedChannelPage::CFpBridgedChannelPage() : CFpChannelPage(IDD_FP_BRIDGED_CHANNEL_PAGE)
{
    static const Field<FpChannelValues> kVlanFields[] = {
        {IDC_FPC_VLAN_START, &FpChannelValues::vlanStart,
         field::Range{.min = kFpVlanMin, .max = kFpVlanMax, .spin = IDC_FPC_VLAN_START_SPIN}},
        {IDC_FPC_VLAN_INC, &FpChannelValues::vlanIncrement,
         field::Range{.min = -2047, .max = 2047, .spin = IDC_FPC_VLAN_INC_SPIN}},
        {IDC_FPC_VLAN_CONTINUOUS, &FpChannelValues::continuous, field::Check{}},
    };
    // Added to the fields the base constructor has bound, on the same values struct. The routed
    // page binds no VLAN fields, which is why OnList reads the VLAN pattern from the bridged page.
    BindFields(values, kVlanFields);
}

CFpRoutedChannelPage::CFpRoutedChannelPage() : CFpChannelPage(IDD_FP_ROUTED_CHANNEL_PAGE) {}

// Keeps the VPI and VCI increments from both being zero or both non-zero. A VPI increment of 2
// sets the VCI increment to 0; a VPI increment of 0 sets it to 1. The value comes as an argument
// because during a spin notification the edit still holds the old number.
void CFpChannelPage::IncrementChanged(bool vpi, int value)
{
    // The values typed so far are taken first; a refused one changes nothing.
    if (!UpdateData(true))
        return;
    const std::uint16_t other = value != 0 ? 0 : 1;
    if (vpi)
        values.vciIncrement = other;
    else
        values.vpiIncrement = static_cast<std::uint8_t>(other);
    (void)UpdateData(false);
}

void CFpChannelPage::IncrementLeft(bool vpi)
{
    // The typed number must be in values before it is passed on; otherwise the rule would be
    // applied to the previous one.
    if (!UpdateData(true))
        return;
    IncrementChanged(vpi, vpi ? values.vpiIncrement : values.vciIncrement);
}

// ---- Service Type ---------------------------------------------------------------------

CFpServiceTypePage::CFpServiceTypePage() : CKDialog(IDD_FP_SERVICE_TYPE_PAGE)
{
    static const Field<FpServiceValues> kFields[] = {
        {IDC_FPS_SERVICE_TYPE, &FpServiceValues::typeIndex, field::Choice{}},
        {IDC_FPS_IP_COUNT, &FpServiceValues::ipCount,
         field::Range{.min = kPvcIpCountMin, .max = kPvcIpCountMax, .spin = IDC_FPS_IP_COUNT_SPIN}},
        {IDC_FPS_BASE_ADDRESS, &FpServiceValues::baseAddress, field::Address{}},
        {IDC_FPS_IP_INCREMENT, &FpServiceValues::ipIncrement,
         field::Range{.min = 1, .max = 256, .spin = IDC_FPS_IP_INCREMENT_SPIN}},
    };
    BindFields(values, kFields);
    // The label follows the combo's own selection, since values.typeIndex is not updated until the
    // page data is next read.
    OnCommandCode(IDC_FPS_SERVICE_TYPE, ui::CBN_SELCHANGE,
                  [this] { ShowCountLabel(Item<ui::ComboBox>(IDC_FPS_SERVICE_TYPE)->GetCurSel()); });
}

bool CFpServiceTypePage::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // The texts go in before the data is written to the controls, because the bound index can
    // select only an entry that exists.
    auto* list = Item<ui::ComboBox>(IDC_FPS_SERVICE_TYPE);
    for (const char* text : kServiceTexts)
        list->AddString(text);
    (void)UpdateData(false);
    return true;
}

void CFpServiceTypePage::ShowCountLabel(int typeIndex)
{
    // The label changes with the choice only; PPPoE leaves it as it is.
    if (typeIndex == kServiceIndexPppoe)
        return;
    const bool dhcp = typeIndex == kServiceIndexDhcp;
    ShowControl(IDC_FPS_MAX_IP_COUNT, dhcp ? 1 : 0);
    ShowControl(IDC_FPS_CONTINUOUS_IP_COUNT, dhcp ? 0 : 1);
}

// Routed mode allows static IP only, so disabling the list also forces that choice, in the control
// and in values together so that neither overwrites the other later. Enabling it again does not
// bring back the earlier choice: static IP stays until the user picks another.
void CFpServiceTypePage::EnableTypeList(bool enable)
{
    if (!enable) {
        (void)Item<ui::ComboBox>(IDC_FPS_SERVICE_TYPE)->SetCurSel(kServiceIndexStaticIp);
        values.typeIndex = kServiceIndexStaticIp;
    }
    EnableControl(IDC_FPS_SERVICE_TYPE, enable ? 1 : 0);
}

// ---- the dialog -------------------------------------------------------------------------

CXdslFastProvisionDlg::CXdslFastProvisionDlg(ui::Window* parent) : CKTabDialog(IDD_XDSL_FAST_PROVISION, parent)
{
    SetContract({.open = Always(PrivilegeFunction::FastProvision, access::kCreate), .needs = Needs::Ne});
    // The slots are refilled before the range is checked, because the check compares the slot
    // numbers of the new shelf.
    OnCommandCode(IDC_FP_FROM_SHELF, ui::CBN_SELCHANGE, [this] {
        FillSlots(IDC_FP_FROM_SHELF, IDC_FP_FROM_SLOT);
        RangeCheck();
    });
    OnCommandCode(IDC_FP_TO_SHELF, ui::CBN_SELCHANGE, [this] {
        FillSlots(IDC_FP_TO_SHELF, IDC_FP_TO_SLOT);
        RangeCheck();
    });
    for (int id : {IDC_FP_FROM_SLOT, IDC_FP_TO_SLOT})
        OnCommandCode(id, ui::CBN_SELCHANGE, [this] { RangeCheck(); });
    OnCommandCode(IDC_FP_TYPE, ui::CBN_SELCHANGE, [this] { OnTypeChange(); });
    // The combo index is reduced to a routed flag, so no selection counts as bridged.
    OnCommandCode(IDC_FP_MODE, ui::CBN_SELCHANGE, [this] {
        SwitchMode(Item<ui::ComboBox>(IDC_FP_MODE)->GetCurSel() == kModeIndexRouted);
    });
    OnCommandId(IDC_FP_LIST, [this] { OnList(); });
}

bool CXdslFastProvisionDlg::OnInitDialog()
{
    // The dialog adds: its pages take the add mode too.
    SetAccessMode(kAccessAdd);
    if (!CKTabDialog::OnInitDialog())
        return false;
    SetTitle(title::kNe | title::kLocation);
    AddPage(IDD_FP_PORT_SETTING_PAGE, &portPage, "Port Setting");
    AddPage(IDD_FP_BRIDGED_CHANNEL_PAGE, &bridgedPage, "Channel Setting");
    AddPage(IDD_FP_ROUTED_CHANNEL_PAGE, &routedPage, "Channel Setting");
    AddPage(IDD_VC_IP_TRAFFIC_PAGE, &ipTrafficPage, "IP Traffic Profile");
    AddPage(IDD_VC_USER_PRIORITY_PAGE, &userPriorityPage, "802.1P");
    AddPage(IDD_VC_MAC_LIMIT_PAGE, &macLimitPage, "MAC Limit");
    AddPage(IDD_VC_NEXT_HOP_PAGE, &nextHopPage, "Next-hop");
    AddPage(IDD_FP_SERVICE_TYPE_PAGE, &serviceTypePage, "Service Type");
    // Both channel pages carry the same tab title, so just one may be visible. The routed one
    // starts hidden together with Next-hop, to match the bridged entry selected below.
    HidePage(&routedPage);
    HidePage(&nextHopPage);
    auto* mode = Item<ui::ComboBox>(IDC_FP_MODE);
    mode->AddString("bridged");
    mode->AddString("routed");
    (void)mode->SetCurSel(kModeIndexBridged);

    {
        // The inner scope gives the lock back before FillSlots and FillTypes, which take it
        // themselves.
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        const EntityAddress start = GetEntity().Address();
        for (int id : {IDC_FP_FROM_SHELF, IDC_FP_TO_SHELF})
            FillShelfCombo(Item<ui::ComboBox>(id), ne, &start, kPortKindXdslLine, 0);
    }
    // With one shelf there is nothing to choose, so it is selected and the combos are locked. With
    // none, Chosen gives 0 and RangeCheck keeps the list button disabled.
    if (Item<ui::ComboBox>(IDC_FP_FROM_SHELF)->GetCount() < 2) {
        for (int id : {IDC_FP_FROM_SHELF, IDC_FP_TO_SHELF}) {
            (void)Item<ui::ComboBox>(id)->SetCurSel(0);
            EnableControl(id, 0);
        }
    }
    // Has to follow the shelf selection, which decides whose slots are listed.
    FillSlots(IDC_FP_FROM_SHELF, IDC_FP_FROM_SLOT);
    FillSlots(IDC_FP_TO_SHELF, IDC_FP_TO_SLOT);
    // Fails when the NE is not in the store or no line-card model fits it; without a card type no
    // plan can be made. The dialog ends here, and OnFirstShowHook checks for that.
    if (!FillTypes()) {
        ShowErrorMessage(IDS_ERR_UNKNOWN_ENTITY_TYPE);
        EndDialog(ui::IDCANCEL);
        return false;
    }
    return true;
}

void CXdslFastProvisionDlg::FillSlots(int shelfId, int slotId)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    // The context's slot on the context's shelf, else the first slot.
    EntityAddress start = GetEntity().Address();
    const std::uint8_t shelf = Chosen(shelfId);
    // Opened on shelf 2, slot 5, choosing shelf 2 starts at slot 5, while choosing shelf 3 starts
    // at shelf 3 with slot 0.
    if (start.Level(2) != shelf)
        start = MakeEntityAddress(1, shelf, 0, 0, 0);
    FillSlotCombo(Item<ui::ComboBox>(slotId), ne, &start, kPortKindXdslLine, 0);
}

// Returns the item data as a shelf or slot number, with 0 for no selection. RangeCheck relies on 0
// never being a usable number.
std::uint8_t CXdslFastProvisionDlg::Chosen(int comboId) const
{
    const auto* combo = Item<ui::ComboBox>(comboId);
    const int at = combo->GetCurSel();
    return at >= 0 ? static_cast<std::uint8_t>(combo->GetItemData(at)) : 0;
}

bool CXdslFastProvisionDlg::FillTypes()
{
    auto* types = Item<ui::ComboBox>(IDC_FP_TYPE);
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    if (ne == nullptr)
        return false;
    // The comparison uses the type the NE reports, not the planned one.
    const std::uint32_t neType = ne->root.GetDetectedType();
    CModelCatalog& models = store.Models();
    for (std::size_t i = 0; i < models.ModelCount(); ++i) {
        const CEntityModel* m = models.ModelAt(i);
        if (m == nullptr || !IsLineCardClass(m->provClass))
            continue;
        // Keeps models made for this NE type and those not tied to one, marked by the any-model
        // value or the unknown type.
        if (m->neVendorType != neType && m->neVendorType != kAnyNeModel && m->neVendorType != kTypeUnknown)
            continue;
        // The vendor type travels as item data; OnTypeChange and OnList use it to find the model
        // again, so the displayed name is never parsed.
        types->SetItemData(types->AddString(m->name), m->vendorType);
    }
    if (types->GetCount() == 0)
        return false;
    // The card at the context (a card, or a port's card) is the type to start with.
    const EntityAddress at = GetEntity().Address();
    // Port levels are cut off by rebuilding the address with zeros, so a port at shelf 2, slot 5
    // asks for the type of the card in slot 5.
    const std::uint32_t detected =
        at.count >= kLevelSlot ? GetEntityTypeByAddress(ne, MakeEntityAddress(1, at.Level(2), at.Level(3), 0, 0)) : 0;
    // A detected card missing from the list, or a context above slot level, falls back to the
    // first type.
    const int found = types->FindItemData(detected);
    (void)types->SetCurSel(found >= 0 ? found : 0);
    return true;
}

void CXdslFastProvisionDlg::OnFirstShowHook()
{
    // OnInitDialog may already have ended the dialog for want of a card type; no query should go
    // out then.
    if (IsEnded())
        return;
    const CPduTraceSuspend trace;
    // Whatever is read before a failure stays listed; the dialog stays open.
    if (!ReadProfiles())
        return;
    // Must follow ReadProfiles: it copies the profiles of the selected kind from the hidden lists
    // into view, and also sets the mode and the tabs for that type.
    OnTypeChange();
    const auto neId = static_cast<std::uint32_t>(GetNeId());
    const IpTrafficProfileRecord anyProfile{};
    std::vector<IpTrafficProfileRecord> profiles;
    // A failure here leaves the IP traffic names unset and skips the next hops too.
    if (QueryTable(kTableIpTrafficProfiles, anyProfile, profiles, neId) != 0)
        return;
    std::vector<std::string> names;
    for (const IpTrafficProfileRecord& r : profiles)
        names.push_back(FieldText(r.name));
    ipTrafficPage.SetNames(names);
    constexpr std::uint8_t kAnyNextHop = 0;
    std::vector<IpoaNextHopRecord> hops;
    if (QueryTable(kTableIpoaNextHops, kAnyNextHop, hops, neId) != 0)
        return;
    // The vector is shared by both lists; without clearing it, profile names would turn up among
    // the next hops.
    names.clear();
    for (const IpoaNextHopRecord& r : hops)
        names.push_back(FieldText(r.name));
    nextHopPage.SetNames(names);
}

// Reads the five profile tables in turn and stops at the first query that fails. Names added up to
// then stay in the port page's lists, and the false result makes the caller skip the remaining
// steps.
bool CXdslFastProvisionDlg::ReadProfiles()
{
    const auto neId = static_cast<std::uint32_t>(GetNeId());
    const ProfileNameKey anyName{};
    std::vector<AdslLineProfileRecord> adslLines;
    if (QueryTable(kTableAdslLineProfiles, AdslLineProfileRecord{}, adslLines, neId) != 0)
        return false;
    // A port takes a fast or an interleaved channel's line profile only.
    for (const AdslLineProfileRecord& r : adslLines)
        if (r.lineType == kChannelFast || r.lineType == kChannelInterleave)
            portPage.AddProfile(false, FieldText(r.name), kFpKindAdsl);
    std::vector<XdslPmThresholdProfileRecord> adslPm;
    if (QueryTable(kTablePmThresholdProfiles, anyName, adslPm, neId) != 0)
        return false;
    for (const XdslPmThresholdProfileRecord& r : adslPm)
        portPage.AddProfile(true, FieldText(r.name), kFpKindAdsl);
    std::vector<ShdslLineProfileRecord> shdslLines;
    if (QueryTable(kTableShdslLineProfiles, anyName, shdslLines, neId) != 0)
        return false;
    for (const ShdslLineProfileRecord& r : shdslLines)
        portPage.AddProfile(false, FieldText(r.name), kFpKindShdsl);
    std::vector<ShdslPmThresholdProfileRecord> shdslPm;
    if (QueryTable(kTableShdslPmThresholdProfiles, anyName, shdslPm, neId) != 0)
        return false;
    for (const ShdslPmThresholdProfileRecord& r : shdslPm)
        portPage.AddProfile(true, FieldText(r.name), kFpKindShdsl);
    std::vector<TrafficPolicingProfileRecord> policing;
    if (QueryTable(kTablePolicingProfiles, anyName, policing, neId) != 0)
        return false;
    // These carry no kind argument; the port page files them under ADSL itself.
    for (const TrafficPolicingProfileRecord& r : policing)
        portPage.AddPolicing(FieldText(r.name));
    return true;
}

void CXdslFastProvisionDlg::OnTypeChange()
{
    // Without a selection, the lock or a model, the type counts as ADSL.
    bool shdsl = false;
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        const auto* types = Item<ui::ComboBox>(IDC_FP_TYPE);
        const int at = types->GetCurSel();
        const CEntityModel* m =
            hold.Held() && at >= 0 ? store.FindEntityModel(static_cast<std::uint32_t>(types->GetItemData(at))) : nullptr;
        shdsl = m != nullptr && m->provClass == kProvClassShdslLineCard;
    }
    portPage.ApplyKind(shdsl ? kFpKindShdsl : kFpKindAdsl);
    // SHDSL ports carry bridged channels only.
    modeEnabled_ = !shdsl;
    if (shdsl)
        (void)Item<ui::ComboBox>(IDC_FP_MODE)->SetCurSel(kModeIndexBridged);
    EnableControl(IDC_FP_MODE, modeEnabled_ ? 1 : 0);
    // Comes after the enabling above and has the last word: with an invalid range the mode combo
    // ends up disabled for ADSL too.
    RangeCheck();
    // Moves the tabs back to bridged when SHDSL has just forced the combo; SwitchMode does nothing
    // if the mode is unchanged.
    SwitchMode(Item<ui::ComboBox>(IDC_FP_MODE)->GetCurSel() == kModeIndexRouted);
}

void CXdslFastProvisionDlg::RangeCheck()
{
    // Everything is disabled first, so each early return below leaves the controls off.
    for (int id : {IDC_FP_LIST, IDC_FP_TYPE, IDC_FP_MODE})
        EnableControl(id, 0);
    const std::uint8_t fromShelf = Chosen(IDC_FP_FROM_SHELF), fromSlot = Chosen(IDC_FP_FROM_SLOT);
    const std::uint8_t toShelf = Chosen(IDC_FP_TO_SHELF), toSlot = Chosen(IDC_FP_TO_SLOT);
    // A missing end shelf needs no test here: it reads as 0 and is below any start shelf, so the
    // comparison that follows rejects it.
    if (fromShelf == 0 || fromSlot == 0)
        return;
    // Shelf first, then slot.
    if (fromShelf > toShelf || (fromShelf == toShelf && fromSlot > toSlot))
        return;
    // The shelf decides before the slot: 1/5 to 2/3 is valid, 2/3 to 2/1 is not. A single slot,
    // with both ends equal, is valid too.
    EnableControl(IDC_FP_LIST, 1);
    EnableControl(IDC_FP_TYPE, 1);
    EnableControl(IDC_FP_MODE, modeEnabled_ ? 1 : 0);
}

void CXdslFastProvisionDlg::SwitchMode(bool routed)
{
    // Called on each type change as well, so an unchanged mode must not copy values or rebuild the
    // tabs.
    if (routed == routed_)
        return;
    // The page being left is the one of the old mode: bridged when switching to routed, and the
    // reverse.
    CFpChannelPage& from = routed ? static_cast<CFpChannelPage&>(bridgedPage) : routedPage;
    CFpChannelPage& to = routed ? static_cast<CFpChannelPage&>(routedPage) : bridgedPage;
    // A page with a refused value cannot be left. The combo goes back to the mode still held in
    // routed_, which has not been changed yet, so the combo and the tabs stay in step.
    if (!from.UpdateData(true)) {
        (void)Item<ui::ComboBox>(IDC_FP_MODE)->SetCurSel(routed_ ? kModeIndexRouted : kModeIndexBridged);
        return;
    }
    // Each tab keeps its own admin state and (bridged) VLAN pattern.
    to.values.vpiStart = from.values.vpiStart;
    to.values.vpiIncrement = from.values.vpiIncrement;
    to.values.vciStart = from.values.vciStart;
    to.values.vciIncrement = from.values.vciIncrement;
    to.values.pvcsPerPort = from.values.pvcsPerPort;
    (void)to.UpdateData(false);

    // Taken before the pages are hidden. A user on the old channel page is moved to its
    // counterpart, so the same tab title stays in front.
    CKDialog* current = GetCurrentPage();
    if (current == &from)
        current = &to;
    routed_ = routed;
    // All mode-dependent tabs are hidden before any is shown, so the new set is built up in the
    // order of the lists below. The port page is left out because both modes use it.
    for (CKDialog* page : std::initializer_list<CKDialog*>{&bridgedPage, &routedPage, &ipTrafficPage,
                                                           &userPriorityPage, &macLimitPage, &nextHopPage,
                                                           &serviceTypePage})
        HidePage(page);
    if (routed) {
        for (CKDialog* page : std::initializer_list<CKDialog*>{&macLimitPage, &routedPage, &ipTrafficPage,
                                                               &userPriorityPage, &nextHopPage, &serviceTypePage})
            ShowPage(page, 0);
    } else {
        for (CKDialog* page : std::initializer_list<CKDialog*>{&bridgedPage, &ipTrafficPage, &userPriorityPage,
                                                               &macLimitPage, &serviceTypePage})
            ShowPage(page, 0);
    }
    // Falls back to the port page when the current tab does not exist in the new mode, as with
    // Next-hop after a change to bridged.
    SelectPage(current != nullptr && IsPageShown(current) ? current : &portPage);
    serviceTypePage.EnableTypeList(!routed);
}

// Decides whether the plan runs with static IP control and stores that in the settings. False
// stops the listing: the boards could not be read, the addresses were refused, or the user
// declined to go on without control. The settings must already hold the range, base address, IP
// count and increment.
bool CXdslFastProvisionDlg::StaticIpChecked(FastProvisionSettings& s)
{
    std::vector<BoardRecord> boards;
    if (Query(kTableBoards, kAllBoards, boards, IDS_FAIL_QUERY) != 0)
        return false;
    bool stc = false;
    for (const BoardRecord& b : boards) {
        const EntityAddress slot = EntityIndexToAddress(b.entityIndex);
        // A board matters only if it is a slot inside the chosen range and has its service type
        // control on.
        if (slot.count != kLevelSlot || !FastProvisionSlotInRange(s, slot) || b.serviceTypeControl != kStcEnabled)
            continue;
        {
            // The board's detected model; a driver that leaves it out (direct
            // control) has the one the data store detected in the slot.
            CDataStore& store = BaseHost().Store();
            const CStoreLock hold(store);
            const CEntityModel* m = nullptr;
            if (hold.Held()) {
                m = store.FindEntityModel(b.onlineType);
                CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
                if (m == nullptr && ne != nullptr)
                    m = store.FindEntityModel(GetEntityTypeByAddress(ne, slot));
            }
            if (m == nullptr || m->provClass != kProvClassAdslLineCard)
                continue;
        }
        // The arguments do not depend on the board, so the check is tied to finding at least one
        // ADSL card with control on; without one the addresses are not examined here. The refusal
        // also picks which field gets the focus.
        if (const int refusal = FastProvisionStaticIpRefusal(s.baseAddress, s.ipCount, s.ipIncrementPerPort)) {
            ShowPageError(&serviceTypePage, refusal,
                          refusal == IDS_ERR_IP_ADDRESS ? IDC_FPS_BASE_ADDRESS : IDC_FPS_IP_COUNT);
            return false;
        }
        stc = true;
    }
    s.staticIpControl = stc;
    // Asked when no ADSL card in the range has control on; any answer but Yes returns to the
    // dialog.
    if (!stc && AskMessage(IDS_ASK_STC_OFF, kQuestion) != ui::IDYES)
        return false;
    return true;
}

void CXdslFastProvisionDlg::OnList()
{
    // The plan reads the NE's cards in the store, which no request asks.
    if (!RequireNe() || !UpdateAllPageData(1))
        return;
    // The later code uses the selected index directly as a position for item data, so a missing
    // selection has to stop here.
    for (const int id : {IDC_FP_FROM_SHELF, IDC_FP_TO_SHELF, IDC_FP_FROM_SLOT, IDC_FP_TO_SLOT, IDC_FP_TYPE}) {
        if (Item<ui::ComboBox>(id)->GetCurSel() < 0) {
            ShowErrorById(IDS_ERR_SELECT_ONE, id);
            return;
        }
    }
    FastProvisionSettings s;
    {
        const auto* types = Item<ui::ComboBox>(IDC_FP_TYPE);
        s.cardType = static_cast<std::uint32_t>(types->GetItemData(types->GetCurSel()));
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        const CEntityModel* m = hold.Held() ? store.FindEntityModel(s.cardType) : nullptr;
        if (m == nullptr) {
            ShowErrorById(IDS_ERR_UNKNOWN_ENTITY_TYPE, IDC_FP_TYPE);
            return;
        }
        // The card kind is taken from the model at this moment rather than from the pages, since
        // it also decides below whether a policing profile applies.
        s.shdsl = m->provClass == kProvClassShdslLineCard;
    }
    // Bound to the channel page of the current mode; the hidden page's numbers are not used, apart
    // from the VLAN pattern below.
    const FpChannelValues& ch = ChannelPage().values;
    // Each number has passed its own range check, but start, increment and PVC count together can
    // still run past the end. The result names the identifier that overflows, so the error can
    // mark the matching fields.
    if (const int overflow =
            FastProvisionOverflow(ch.vpiStart, ch.vpiIncrement, ch.vciStart, ch.vciIncrement, ch.pvcsPerPort)) {
        const bool vpi = overflow == kOverflowVpi;
        ShowPageError(&ChannelPage(), IDS_ERR_OVERFLOW, IDC_FPC_PVCS, IDC_FPC_PVCS,
                      vpi ? IDC_FPC_VPI_START : IDC_FPC_VCI_START, vpi ? IDC_FPC_VPI_INC : IDC_FPC_VCI_INC);
        return;
    }
    if (ipTrafficPage.SelectedName().empty()) {
        ShowPageError(&ipTrafficPage, IDS_ERR_SELECT_ONE, IDC_VCP_IP_TRAFFIC);
        return;
    }
    // Bridged channels have no next hop, and its tab is hidden then, so the choice is demanded in
    // routed mode only.
    if (routed_ && nextHopPage.SelectedName().empty()) {
        ShowPageError(&nextHopPage, IDS_ERR_SELECT_ONE, IDC_VCP_NEXT_HOP);
        return;
    }
    const FpServiceValues& service = serviceTypePage.values;
    // Routed mode fixes the service type whatever the combo holds.
    s.serviceType = routed_ ? kFpServiceStaticIp : ServiceTypeOfIndex(service.typeIndex);
    // On a bridged DHCP or static IP channel, 5 addresses with a MAC count of 4 are refused and 4
    // with 4 pass. PPPoE and routed channels are exempt.
    if (!routed_ && s.serviceType != kFpServicePppoe && service.ipCount > macLimitPage.values.macCount) {
        ShowPageError(&serviceTypePage, IDS_ERR_IP_COUNT_ABOVE_MAC, IDC_FPS_IP_COUNT);
        return;
    }
    // The ends of the range are slot addresses, with the levels below the slot left at 0.
    s.from = MakeEntityAddress(1, Chosen(IDC_FP_FROM_SHELF), Chosen(IDC_FP_FROM_SLOT), 0, 0);
    s.to = MakeEntityAddress(1, Chosen(IDC_FP_TO_SHELF), Chosen(IDC_FP_TO_SLOT), 0, 0);
    s.portEnabled = portPage.stateIndex == 0;
    s.lineProfile = portPage.Chosen(IDC_FPP_LINE);
    s.pmThresholdProfile = portPage.Chosen(IDC_FPP_PM);
    // For SHDSL the policing combo is merely hidden and may still hold an ADSL choice, so it is
    // dropped here.
    s.policingProfile = s.shdsl ? std::string() : portPage.Chosen(IDC_FPP_POLICING);
    s.pvcEnabled = ChannelPage().stateIndex == 0;
    s.mode = routed_ ? kFpModeRouted : kFpModeBridged;
    s.vpiStart = ch.vpiStart;
    s.vpiIncrement = ch.vpiIncrement;
    s.vciStart = ch.vciStart;
    s.vciIncrement = ch.vciIncrement;
    s.pvcsPerPort = ch.pvcsPerPort;
    // Taken from the bridged page in both modes, because the routed page has no VLAN fields.
    s.vlanStart = bridgedPage.values.vlanStart;
    s.vlanIncrement = bridgedPage.values.vlanIncrement;
    s.vlanContinuous = bridgedPage.values.continuous != 0;
    s.userPriority = userPriorityPage.values.priority;
    s.macCount = macLimitPage.values.macCount;
    s.nonAged = macLimitPage.values.nonAgedIndex == 1 ? 1 : 0;
    s.ipTrafficProfile = ipTrafficPage.SelectedName();
    s.nextHop = nextHopPage.SelectedName();
    std::copy(std::begin(service.baseAddress), std::end(service.baseAddress), s.baseAddress.begin());
    s.ipCount = service.ipCount;
    s.ipIncrementPerPort = service.ipIncrement;
    // Runs last because it needs the finished settings and may query the NE and ask the user,
    // which is wasted effort while a field is still wrong.
    if (s.serviceType == kFpServiceStaticIp) {
        const CPduTraceSuspend trace;
        if (!StaticIpChecked(s))
            return;
    }
    // Copied to a member only after all checks have passed, so a refused attempt leaves the
    // previous settings untouched. The list dialog works on this member.
    last_ = s;
    CFastProvisionListDlg list(last_, this);
    list.SetNeEntity(GetNeId());
    list.SetLocationId(GetLocationId());
    list.DoModal();
    // The list dialog leaves its outcome in the settings; a message other than 0 is shown here
    // once it has closed.
    if (last_.resultMessage != 0)
        ShowErrorById(last_.resultMessage);
}

} // namespace ovram
