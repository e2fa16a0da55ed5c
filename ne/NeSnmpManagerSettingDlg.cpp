/*
 * Takes the address and community of one new trap manager, checks them and sends them to the NE.
 * OnOK checks the address first and then the community, and a failed check or write leaves the
 * dialog open. The record is kept and the dialog closed with IDOK only after the write succeeds,
 * so GetRecord means something only after that result. TrapVersionText also fills the version
 * column of the manager list.
 */
#include "ne/NeSnmpManagerSettingDlg.h"

#include <cstring>
#include <vector>

#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "core/TextFields.h"
#include "core/wire/TableCodes.h"
#include "ne/NeSnmpCommunitySettingDlg.h"
#include "ne/NeTextChecks.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr int kCommunityChars = 20;
constexpr const char* kVersionV2c = "SNMP v2c";
constexpr const char* kVersionV1 = "SNMP v1";

} // namespace

const char* TrapVersionText(std::uint32_t version)
{
    return version == kTrapVersionV2c ? kVersionV2c : kVersionV1;
}

bool IsHostAddress(const std::uint8_t* a)
{
    // IsValidHostIpAddress answers 0 for a good address, so its result is turned round here.
    return IsValidHostIpAddress(a) == 0;
}

CNeSnmpManagerSettingDlg::CNeSnmpManagerSettingDlg(ui::Window* parent)
    : CKDialog(IDD_NE_SNMP_MANAGER_SETTING, parent)
{
    SetAccessMode(kAccessAdd);
    // A manager is only added, its address typed.
    SetContract({.open = Always(PrivilegeFunction::SnmpManagers, access::kCreate),
                 .needs = Needs::Ne,
                 .writes = kTableTrapManagerSet,
                 .writesFrom = WritesFrom::Typed});
}

bool CNeSnmpManagerSettingDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // The NE sends version 2c traps only.
    auto* combo = Item<ui::ComboBox>(IDC_SNMP_SETTING_CHOICE);
    // The only entry, and OnOK does not read the selection: it sets kTrapVersionV2c itself. A
    // second entry here would have no effect until OnOK reads the combo.
    combo->AddString(kVersionV2c);
    combo->SetCurSel(0);
    return true;
}

void CNeSnmpManagerSettingDlg::OnFirstShowHook()
{
    Item<ui::Edit>(IDC_NE_COMMUNITY)->SetLimitText(kCommunityChars);
    SetDlgItemText(IDC_NE_COMMUNITY, GetNeCredentialDefaults().community);
}

void CNeSnmpManagerSettingDlg::OnOK()
{
    ClearHintAndOutlines();
    auto* addressControl = Item<ui::IpAddressControl>(IDC_MANAGER_ADDRESS);
    std::uint32_t address = 0;
    // GetAddress gives the number of parts filled in, so an address with only three of its four
    // parts typed is treated as blank.
    const bool blank = addressControl->IsBlank() || addressControl->GetAddress(address) != 4;
    const IpAddr ip = UInt32ToIp(address);
    if (blank || !IsHostAddress(ip.data())) {
        ShowErrorById(IDS_ERR_IP_ADDRESS, IDC_MANAGER_ADDRESS);
        return;
    }
    std::string community;
    if (!ReadCommunityEdit(*this, IDC_NE_COMMUNITY, community))
        return;
    NeSnmpManagerRecord r{};
    std::memcpy(r.address, ip.data(), sizeof r.address);
    PutFieldText(r.community, community);
    r.trapVersion = kTrapVersionV2c;
    r.rowState = kRowEnabled;
    std::vector<NeSnmpManagerRecord> replies;
    // The NE's set table adds a manager: the add asks 'c'.
    if (Write(ActionRight(comm::RecordAction::Create), comm::RecordAction::Modify, kTableTrapManagerSet, r, replies,
              IDS_FAIL_ADD) != 0)
        return;
    // Kept only now, so a refused write leaves the earlier record_ in place.
    record_ = r;
    EndDialog(ui::IDOK);
}

} // namespace ovram
