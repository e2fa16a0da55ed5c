#include "ne/NeDnsServerSettingDlg.h"

#include <vector>

#include "kit/BaseHost.h"
#include "ne/NeClockHelpers.h"
#include "res/ids/NeLog.h"
#include "res/ids/Strings.h"

namespace ovram {

CNeDnsServerSettingDlg::CNeDnsServerSettingDlg(ui::Window* parent) : CKDialog(IDD_NE_DNS_SERVER_SETTING, parent)
{
    static const Field<DnsServerRecord> kFields[] = {
        {IDC_DNS_FIRST, &DnsServerRecord::first, field::Address{}},
        {IDC_DNS_SECOND, &DnsServerRecord::second, field::Address{}},
        {IDC_DNS_THIRD, &DnsServerRecord::third, field::Address{}},
    };
    BindFields(record_, kFields);
    // OK stays off for a user without 'm', and until the NE's servers were
    // read: 0.0.0.0 in a control that was never filled means "none".
    SetContract({.open = ByMode(PrivilegeFunction::DnsServers),
                 .needs = Needs::Ne,
                 .reads = kTableDnsServers,
                 .okWaitsForRead = true,
                 .writes = kTableDnsServers,
                 .writesFrom = WritesFrom::Read});
}

void CNeDnsServerSettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    if (ReadRecord(record_) != 0) {
        // Blank addresses, not 0.0.0.0: the NE's servers are not known, and
        // what was not read is not written back.
        for (int id : {IDC_DNS_FIRST, IDC_DNS_SECOND, IDC_DNS_THIRD})
            Item<ui::IpAddressControl>(id)->ClearAddress();
        return;
    }
    (void)UpdateData(false);
}

void CNeDnsServerSettingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::uint8_t* addresses[] = {record_.first, record_.second, record_.third};
    const int controls[] = {IDC_DNS_FIRST, IDC_DNS_SECOND, IDC_DNS_THIRD};
    for (int i = 0; i < 3; ++i)
        if (!ne_clock::IsDnsServerAddress(addresses[i])) {
            ShowErrorById(IDS_ERR_IP_ADDRESS, controls[i]);
            return;
        }
    if (Write(comm::RecordAction::Modify, record_) == 0)
        EndDialog(ui::IDOK);
}

} // namespace ovram
