#include "ne/NeManagementIpPage.h"

#include <utility>

#include "kit/BaseHost.h"
#include "res/ids/NeDialogs.h"

namespace ovram {

namespace {

constexpr int kAddressChars = 15;
constexpr int kMaxPrefix = 32;
constexpr int kMaxVlanShown = 4094;
// A VLAN the NE takes for its management traffic.
constexpr int kMinVlan = 1;
constexpr int kMaxVlan = 4094;

} // namespace

CNeManagementIpPage::CNeManagementIpPage() : CKDialog(IDD_NE_MANAGEMENT_IP_PAGE)
{
    // The VLAN is checked only where it may be edited (direct control); its
    // spin also shows the 0 an NE without one reports.
    static const Field<NeManagementIpValues> kFields[] = {
        {IDC_INBAND_PREFIX, &NeManagementIpValues::inbandPrefix,
         field::Range{.min = 0, .max = kMaxPrefix, .spin = IDC_INBAND_PREFIX_SPIN}},
        {IDC_MANAGEMENT_VLAN, &NeManagementIpValues::vlan,
         field::Range{.min = kMinVlan,
                      .max = kMaxVlan,
                      .whileWritable = true,
                      .spin = IDC_MANAGEMENT_VLAN_SPIN,
                      .spinLower = 0,
                      .spinUpper = kMaxVlanShown}},
        {IDC_OUTBAND_PREFIX, &NeManagementIpValues::outbandPrefix,
         field::Range{.min = 0, .max = kMaxPrefix, .spin = IDC_OUTBAND_PREFIX_SPIN}},
    };
    BindFields(values, kFields);
}

void CNeManagementIpPage::OnFirstShowHook()
{
    for (int id : {IDC_INBAND_ADDRESS, IDC_INBAND_PREFIX, IDC_OUTBAND_ADDRESS, IDC_DEFAULT_GATEWAY})
        Item<ui::Edit>(id)->SetLimitText(kAddressChars);
    SyncSpins();
    if (BaseHost().IsDirectControl() != 0) {
        for (int id : {IDC_INBAND_ADDRESS, IDC_MANAGEMENT_VLAN, IDC_OUTBAND_ADDRESS, IDC_DEFAULT_GATEWAY})
            Item<ui::Edit>(id)->SetReadOnly(false);
        for (int id : {IDC_INBAND_PREFIX_SPIN, IDC_MANAGEMENT_VLAN_SPIN, IDC_OUTBAND_PREFIX_SPIN})
            EnableControl(id, 1);
    }
}

void CNeManagementIpPage::DoDataExchange(ui::DataExchange& dx)
{
    CKDialog::DoDataExchange(dx);
    dx.Text(IDC_INBAND_ADDRESS, values.inbandAddress);
    dx.Text(IDC_INBAND_MAC, values.inbandMac);
    dx.Text(IDC_OUTBAND_ADDRESS, values.outbandAddress);
    dx.Text(IDC_OUTBAND_MAC, values.outbandMac);
    dx.Text(IDC_DEFAULT_GATEWAY, values.gateway);
    if (!dx.IsSaving())
        SyncSpins();
}

void CNeManagementIpPage::SyncSpins()
{
    // A step of an up-down control starts from the number its edit shows.
    const std::pair<int, unsigned> spins[] = {
        {IDC_INBAND_PREFIX_SPIN, values.inbandPrefix},
        {IDC_MANAGEMENT_VLAN_SPIN, values.vlan},
        {IDC_OUTBAND_PREFIX_SPIN, values.outbandPrefix},
    };
    for (const auto& [id, value] : spins)
        if (auto* spin = dynamic_cast<ui::SpinControl*>(GetDlgItem(id)))
            spin->SetPos(static_cast<int>(value));
}

} // namespace ovram
