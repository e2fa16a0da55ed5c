/*
 * Implements the tab pages of a PVC's settings. The name pages keep their names and selection in
 * members, so a caller can set, select and read a name before the window exists; once it does, the
 * combo box is filled from them and becomes the source of the selected name. The number and
 * service pages bind each control to a member of their values struct, with its range, and leave
 * the exchange to the dialog base. Two helpers convert between a service's place in the list and
 * its stored value.
 */
#include "xdsl/VcVlanPages.h"

#include <algorithm>
#include <cstring>

#include "core/wire/layouts/ProfileRecords.h"
#include "kit/DialogFields.h"
#include "res/ids/XdslPvc.h"
#include "xdsl/ConsistencyCheck.h"
#include "xdsl/RecordNames.h"
#include "xdsl/XdslIpTrafficProfileDlgs.h"
#include "xdsl/XdslIpoaNextHopDlgs.h"

namespace ovram {

namespace {

// These two arrays run in parallel, and their order is that of the kServiceIndex constants. A new
// service needs an entry in both at the same place, or the list would show one type and store
// another.
constexpr const char* kServiceTexts[] = {"PPPoE", "DHCP", "static IP"};
constexpr std::uint32_t kServiceValues[] = {kServicePppoe, kServiceDhcp, kServiceStaticIp};

} // namespace

// Any index outside the array, including the -1 of an empty selection, gives static IP.
std::uint32_t ServiceTypeOfIndex(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(kServiceValues)) ? kServiceValues[index]
                                                                              : kServiceStaticIp;
}

// Returns -1 for a type the list doesn't offer. ServiceTypeOfIndex turns that -1 into static IP,
// so a caller that must keep an unknown type has to hold on to it itself.
int IndexOfServiceType(std::uint32_t serviceType)
{
    const auto* found = std::find(std::begin(kServiceValues), std::end(kServiceValues), serviceType);
    return found != std::end(kServiceValues) ? static_cast<int>(found - std::begin(kServiceValues)) : -1;
}

// ---- name lists ---------------------------------------------------------------------

CVcNameListPage::CVcNameListPage(int templateId, int listId, int showId)
    : CKDialog(templateId), listId_(listId), showId_(showId)
{
    // selected_ follows each choice the person makes, because SyncShow looks at it and not at the
    // list.
    OnCommandCode(listId_, ui::CBN_SELCHANGE, [this] {
        selected_ = Item<ui::ComboBox>(listId_)->GetCurSel();
        SyncShow();
    });
    // The name is read at the moment of the click, and nothing opens when none is selected.
    OnCommandId(showId_, [this] {
        const std::string name = SelectedName();
        if (!name.empty())
            ShowRecord(name);
    });
}

bool CVcNameListPage::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // Names given before the window existed are only in names_ until now.
    Fill();
    return true;
}

void CVcNameListPage::SetNames(const std::vector<std::string>& names)
{
    names_ = names;
    // A new list drops the earlier selection, even if the same name is in it again. Call
    // SelectName after SetNames, not before.
    selected_ = names_.empty() ? -1 : 0;
    if (Exists())
        Fill();
}

void CVcNameListPage::Fill()
{
    auto* list = Item<ui::ComboBox>(listId_);
    // Clearing first keeps a second fill from doubling the names. selected_ is an index into
    // names_ and is also used as the list's row, which holds only while the list keeps the order
    // of adding.
    list->ResetContent();
    for (const std::string& name : names_)
        list->AddString(name);
    (void)list->SetCurSel(selected_);
    SyncShow();
}

bool CVcNameListPage::SelectName(const std::string& name)
{
    const auto found = std::find(names_.begin(), names_.end(), name);
    // An empty name selects nothing, even if names_ has an empty entry. With the names "a" and
    // "b", "b" gives index 1 and true, while "B" gives -1 and false.
    selected_ = found != names_.end() && !name.empty() ? static_cast<int>(found - names_.begin()) : -1;
    if (Exists()) {
        (void)Item<ui::ComboBox>(listId_)->SetCurSel(selected_);
        SyncShow();
    }
    return selected_ >= 0;
}

std::string CVcNameListPage::SelectedName() const
{
    // With a window the answer is the list's own text. Without one it comes from names_, where
    // selected_ is -1 or a valid index because SetNames and SelectName set it together with the
    // names or from a search in them.
    if (Exists()) {
        const auto* list = Item<ui::ComboBox>(listId_);
        const int at = list->GetCurSel();
        return at >= 0 ? list->GetLBText(at) : std::string();
    }
    return selected_ >= 0 ? names_[static_cast<std::size_t>(selected_)] : std::string();
}

// Must run after every change of selected_. A derived page can keep the button grey through
// CanShowRecord whatever is selected.
void CVcNameListPage::SyncShow() { EnableControl(showId_, selected_ >= 0 && CanShowRecord() ? 1 : 0); }

CVcIpTrafficProfilePage::CVcIpTrafficProfilePage()
    : CVcNameListPage(IDD_VC_IP_TRAFFIC_PAGE, IDC_VCP_IP_TRAFFIC, IDC_VCP_IP_TRAFFIC_SHOW)
{
}

void CVcIpTrafficProfilePage::ShowRecord(const std::string& name)
{
    ShowProfileByName<CXdslIpTrafficProfileDlg, IpTrafficProfileRecord>(this, GetNeId(), name);
}

CVcNextHopPage::CVcNextHopPage() : CVcNameListPage(IDD_VC_NEXT_HOP_PAGE, IDC_VCP_NEXT_HOP, IDC_VCP_NEXT_HOP_SHOW) {}

// NE, mode and name are set before DoModal, as the dialog needs them when it opens. Its result is
// dropped, since a record opened in show mode gives nothing back to the page.
void CVcNextHopPage::ShowRecord(const std::string& name)
{
    CXdslIpoaNextHopSettingDlg dlg(this);
    dlg.SetNeEntity(GetNeId());
    dlg.SetAccessMode(kAccessShow);
    dlg.SetName(name);
    dlg.DoModal();
}

// ---- numbers --------------------------------------------------------------------------

CVcVlanPriorityPage::CVcVlanPriorityPage() : CKDialog(IDD_VC_VLAN_PRIORITY_PAGE)
{
    // Each number read outside its range goes back unchanged while the
    // person leaves it (the edit shows it as read); the ranges hold for a
    // number the person types.
    static const Field<VcVlanPriority> kFields[] = {
        {IDC_VCP_VLAN, &VcVlanPriority::vlanId,
         field::Range{.min = kPvcVlanMin, .max = kPvcVlanMax, .spin = IDC_VCP_VLAN_SPIN, .keepsShown = true}},
        {IDC_VCP_VLAN_PRIORITY, &VcVlanPriority::priority,
         field::Range{.min = 0, .max = kPvcPriorityMax, .spin = IDC_VCP_VLAN_PRIORITY_SPIN, .keepsShown = true}},
    };
    // The table holds member pointers, not addresses, so one static copy serves every page object;
    // values ties it to this one.
    BindFields(values, kFields);
}

CVcUserPriorityPage::CVcUserPriorityPage() : CKDialog(IDD_VC_USER_PRIORITY_PAGE)
{
    static const Field<VcUserPriority> kFields[] = {
        {IDC_VCP_PRIORITY, &VcUserPriority::priority,
         field::Range{.min = 0, .max = kPvcPriorityMax, .spin = IDC_VCP_PRIORITY_SPIN, .keepsShown = true}},
    };
    BindFields(values, kFields);
}

CVcMacLimitPage::CVcMacLimitPage() : CKDialog(IDD_VC_MAC_LIMIT_PAGE)
{
    static const Field<VcMacLimit> kFields[] = {
        {IDC_VCP_MAC_COUNT, &VcMacLimit::macCount,
         field::Range{
             .min = kPvcMacLimitMin, .max = kPvcMacLimitMax, .spin = IDC_VCP_MAC_COUNT_SPIN, .keepsShown = true}},
        {IDC_VCP_NON_AGED_ENABLE, &VcMacLimit::nonAgedIndex, field::Radio{}},
    };
    BindFields(values, kFields);
}

// ---- service type -----------------------------------------------------------------------

CVcServiceTypePage::CVcServiceTypePage() : CKDialog(IDD_VC_SERVICE_TYPE_PAGE)
{
    static const Field<VcServiceType> kFields[] = {
        {IDC_VCP_SERVICE_TYPE, &VcServiceType::typeIndex, field::Choice{}},
        {IDC_VCP_IP_COUNT, &VcServiceType::ipCount,
         // As the numbers' pages: a count read outside the range goes back
         // unchanged; the range holds for a count the person types.
         field::Range{
             .min = kPvcIpCountMin, .max = kPvcIpCountMax, .spin = IDC_VCP_IP_COUNT_SPIN, .keepsShown = true}},
        {IDC_VCP_BASE_ADDRESS, &VcServiceType::baseAddress, field::Address{}},
    };
    BindFields(values, kFields);
}

bool CVcServiceTypePage::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // The type list gets its texts only here, after the base has initialised the dialog. The
    // values are then put into the controls once more, because typeIndex can't select an entry of
    // a list that is still empty.
    auto* list = Item<ui::ComboBox>(IDC_VCP_SERVICE_TYPE);
    for (const char* text : kServiceTexts)
        list->AddString(text);
    (void)UpdateData(false);
    return true;
}

// One of the two labels is shown and the other hidden, so they can share a place on the page. Any
// index other than PPPoE and DHCP, -1 included, counts as static IP.
void CVcServiceTypePage::ShowCountLabel(int typeIndex)
{
    if (typeIndex == kServiceIndexPppoe)
        return;
    const bool dhcp = typeIndex == kServiceIndexDhcp;
    ShowControl(IDC_VCP_MAX_IP_COUNT, dhcp ? 1 : 0);
    ShowControl(IDC_VCP_CONTINUOUS_IP_COUNT, dhcp ? 0 : 1);
}

void CVcServiceTypePage::EnableTypeList(bool enable) { EnableControl(IDC_VCP_SERVICE_TYPE, enable ? 1 : 0); }

} // namespace ovram
