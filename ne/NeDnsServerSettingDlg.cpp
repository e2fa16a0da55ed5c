#include "ne/NeDnsServerSettingDlg.h"

#include <vector>

#include "app/ManagerApp.h"
#include "ne/NeClockHelpers.h"
#include "res/ids/NeLog.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The function of the NE's name servers.
constexpr int kDnsFunction = 52;

} // namespace

CNeDnsServerSettingDlg::CNeDnsServerSettingDlg(ui::Window* parent) : CKDialog(IDD_NE_DNS_SERVER_SETTING, parent)
{
    static const Field<DnsServerRecord> kFields[] = {
        {IDC_DNS_FIRST, &DnsServerRecord::first, field::Address{}},
        {IDC_DNS_SECOND, &DnsServerRecord::second, field::Address{}},
        {IDC_DNS_THIRD, &DnsServerRecord::third, field::Address{}},
    };
    BindFields(record_, kFields);
}

void CNeDnsServerSettingDlg::OnFirstShowHook()
{
    if (CheckPrivilegeForModeOrClose(kDnsFunction) != 0 || CheckNeExistsOrClose() != 0)
        return;
    SetTitle(title::kNe | title::kLocation);
    CManagerApp& app = App();
    if (app.CheckPrivilege(app.UserClass(), kDnsFunction, 'm') != 1)
        EnableControl(ui::IDOK, 0);
    std::vector<DnsServerRecord> servers;
    if (Query<kTableDnsServers>(servers, IDS_FAIL_QUERY) == 0 && !servers.empty())
        record_ = servers.front();
    (void)UpdateData(false);
}

void CNeDnsServerSettingDlg::OnOK()
{
    if (CheckNeExists() != 0 || !UpdateData(true))
        return;
    const std::uint8_t* addresses[] = {record_.first, record_.second, record_.third};
    const int controls[] = {IDC_DNS_FIRST, IDC_DNS_SECOND, IDC_DNS_THIRD};
    for (int i = 0; i < 3; ++i)
        if (!ne_clock::IsDnsServerAddress(addresses[i])) {
            ShowErrorById(IDS_ERR_IP_ADDRESS, controls[i]);
            return;
        }
    std::vector<DnsServerRecord> echo;
    if (Change(comm::RecordAction::Modify, kTableDnsServers, record_, echo, IDS_FAIL_UPDATE) == 0)
        EndDialog(ui::IDOK);
}

} // namespace ovram
