#include "ne/NeSnmpCommunitySettingDlg.h"

#include <vector>

#include "core/NeRecord.h"
#include "core/TextFields.h"
#include "core/wire/TableCodes.h"
#include "ne/NeTextChecks.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr int kCommunityChars = 20;
// The items of the permission combo, in order.
constexpr const char* kPermissionTexts[] = {"read-only", "read / write / create"};
constexpr int kReadOnlyItem = 0;
constexpr int kReadWriteItem = 1;

} // namespace

const char* PermissionText(std::uint32_t permission)
{
    return kPermissionTexts[permission == kPermissionReadWrite ? kReadWriteItem : kReadOnlyItem];
}

bool ReadCommunityEdit(CKDialog& dialog, int editId, std::string& name)
{
    name = TrimBlanks(dialog.GetDlgItemText(editId));
    if (name.empty()) {
        dialog.ShowErrorById(IDS_ERR_DATA_BLANK, editId);
        return false;
    }
    if (const int bad = FirstInvalidHostNameChar(name); bad >= 0) {
        dialog.SetDlgItemText(editId, name);
        dialog.ShowErrorById(IDS_ERR_INVALID_CHARACTERS, editId);
        dialog.Item<ui::Edit>(editId)->SetSel(bad, bad + 1);
        return false;
    }
    return true;
}

CNeSnmpCommunitySettingDlg::CNeSnmpCommunitySettingDlg(ui::Window* parent)
    : CKDialog(IDD_NE_SNMP_COMMUNITY_SETTING, parent)
{
    // Modified, the name and permission are the list row's; added, typed.
    SetContract({.open = ByMode(PrivilegeFunction::SnmpCommunities),
                 .needs = Needs::Ne,
                 .okWaitsForRead = true,
                 .writes = kTableCommunities,
                 .writesFrom = WritesFrom::OpenerRow});
}

void CNeSnmpCommunitySettingDlg::SetCommunity(const std::string& name, std::uint32_t permission)
{
    name_ = name;
    permission_ = permission;
}

bool CNeSnmpCommunitySettingDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    auto* combo = Item<ui::ComboBox>(IDC_SNMP_SETTING_CHOICE);
    for (const char* text : kPermissionTexts)
        combo->AddString(text);
    return true;
}

void CNeSnmpCommunitySettingDlg::OnFirstShowHook()
{
    Item<ui::Edit>(IDC_NE_COMMUNITY)->SetLimitText(kCommunityChars);
    if (GetAccessMode() == kAccessModify) {
        Item<ui::Edit>(IDC_NE_COMMUNITY)->SetReadOnly(true);
        SetDlgItemText(IDC_NE_COMMUNITY, name_);
        Item<ui::ComboBox>(IDC_SNMP_SETTING_CHOICE)
            ->SetCurSel(permission_ == kPermissionReadWrite ? kReadWriteItem : kReadOnlyItem);
    } else {
        // A new community starts as the one new NEs get, read-only.
        SetDlgItemText(IDC_NE_COMMUNITY, GetNeCredentialDefaults().community);
        Item<ui::ComboBox>(IDC_SNMP_SETTING_CHOICE)->SetCurSel(kReadOnlyItem);
    }
}

void CNeSnmpCommunitySettingDlg::OnOK()
{
    ClearHintAndOutlines();
    std::string name;
    if (!ReadCommunityEdit(*this, IDC_NE_COMMUNITY, name))
        return;
    NeSnmpCommunityRecord r{};
    PutFieldText(r.community, name);
    r.permission = Item<ui::ComboBox>(IDC_SNMP_SETTING_CHOICE)->GetCurSel() == kReadWriteItem ? kPermissionReadWrite
                                                                                               : kPermissionReadOnly;
    r.rowState = kRowEnabled;
    const bool modifying = GetAccessMode() == kAccessModify;
    std::vector<NeSnmpCommunityRecord> replies;
    // Both go out as a modify of the NE's tables; adding asks 'c'.
    const Right right = ActionRight(modifying ? comm::RecordAction::Modify : comm::RecordAction::Create);
    const int rc = Write(right, comm::RecordAction::Modify, modifying ? kTableCommunities : kTableCommunityAdd, r,
                         replies, modifying ? IDS_FAIL_UPDATE : IDS_FAIL_ADD);
    if (rc != 0)
        return;
    record_ = r;
    EndDialog(ui::IDOK);
}

} // namespace ovram
