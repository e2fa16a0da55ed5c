/*
 * Binds the management address fields of the host's NeMib2SystemRecord to the page's controls
 * through one field table, so the base class moves the data both ways. The page keeps only a
 * reference to the record, which must outlive it. On the first show it caps the address texts,
 * lines the up-down controls up with the record and, under direct control, unlocks what may be
 * edited. Each later load of the controls lines the up-down controls up again.
 */
#include "ne/NeManagementIpPage.h"

#include <utility>

#include "core/NetAddress.h"
#include "kit/BaseHost.h"
#include "res/ids/NeDialogs.h"

namespace ovram {

namespace {

constexpr int kAddressChars = 15;
constexpr int kMaxVlanShown = 4094;
// A VLAN the NE takes for its management traffic.
constexpr int kMinVlan = 1;
constexpr int kMaxVlan = 4094;

using Mac = std::uint8_t[6];
std::string MacText(const Mac& mac) { return FormatMacAddress(mac); }

} // namespace

CNeManagementIpPage::CNeManagementIpPage(NeMib2SystemRecord& record)
    : CKDialog(IDD_NE_MANAGEMENT_IP_PAGE), record_(record)
{
    // The VLAN is checked only where it may be edited (direct control); its
    // spin also shows the 0 an NE without one reports.
    using R = NeMib2SystemRecord;
    // The table holds member pointers, not addresses inside one record, so a single static copy
    // serves every instance of the page.
    static const Field<R> kFields[] = {
        {IDC_INBAND_ADDRESS, &R::inBandAddress, field::AddressText{}},
        {IDC_INBAND_PREFIX, &R::inBandMask, field::Prefix{IDC_INBAND_PREFIX_SPIN}},
        {IDC_INBAND_MAC, &R::inBandMac, field::Shown<Mac>{MacText}},
        {IDC_MANAGEMENT_VLAN, &R::managementVlan,
         field::Range{.min = kMinVlan,
                      .max = kMaxVlan,
                      .whileWritable = true,
                      .spin = IDC_MANAGEMENT_VLAN_SPIN,
                      .spinLower = 0,
                      .spinUpper = kMaxVlanShown}},
        {IDC_OUTBAND_ADDRESS, &R::outBandAddress, field::AddressText{}},
        {IDC_OUTBAND_PREFIX, &R::outBandMask, field::Prefix{IDC_OUTBAND_PREFIX_SPIN}},
        {IDC_OUTBAND_MAC, &R::outBandMac, field::Shown<Mac>{MacText}},
        {IDC_DEFAULT_GATEWAY, &R::gateway, field::AddressText{}},
    };
    BindFields(record_, kFields);
}

void CNeManagementIpPage::OnFirstShowHook()
{
    for (int id : {IDC_INBAND_ADDRESS, IDC_INBAND_PREFIX, IDC_OUTBAND_ADDRESS, IDC_DEFAULT_GATEWAY})
        Item<ui::Edit>(id)->SetLimitText(kAddressChars);
    SyncSpins();
    // The prefix edits are not unlocked here, only their up-down controls, so a prefix length
    // changes by steps alone.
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
    // Only a load needs this: the controls have just been filled from the record, and the
    // positions must follow the same values.
    if (!dx.IsSaving())
        SyncSpins();
}

void CNeManagementIpPage::SyncSpins()
{
    // A step of an up-down control starts from the number its edit shows.
    const std::pair<int, int> spins[] = {
        {IDC_INBAND_PREFIX_SPIN, NetmaskPrefixLength(record_.inBandMask)},
        {IDC_MANAGEMENT_VLAN_SPIN, record_.managementVlan},
        {IDC_OUTBAND_PREFIX_SPIN, NetmaskPrefixLength(record_.outBandMask)},
    };
    for (const auto& [id, value] : spins)
        if (auto* spin = dynamic_cast<ui::SpinControl*>(GetDlgItem(id)))
            spin->SetPos(value);
}

} // namespace ovram
