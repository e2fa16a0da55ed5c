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
// The permission combo's entries, in order.
constexpr const char* kPermissionTexts[] = {"read-only", "read / write / create"};
constexpr int kReadOnlyItem = 0;
constexpr int kReadWriteItem = 1;
constexpr field::Option kPermissions[] = {{kPermissionReadOnly, kPermissionTexts[kReadOnlyItem]},
                                          {kPermissionReadWrite, kPermissionTexts[kReadWriteItem]}};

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
    // Modified, the record is the list row's; added, typed. A permission
    // the list names not shows as its number and goes back as read.
    SetContract({.open = ByMode(PrivilegeFunction::SnmpCommunities),
                 .needs = Needs::Ne,
                 .okWaitsForRead = true,
                 .writes = kTableCommunities,
                 .writesFrom = WritesFrom::OpenerRow});
    static const Field<NeSnmpCommunityRecord> kFields[] = {
        {IDC_SNMP_SETTING_CHOICE, &NeSnmpCommunityRecord::permission, field::Values{kPermissions}},
    };
    BindFields(record_, kFields);
}

void CNeSnmpCommunitySettingDlg::OnFirstShowHook()
{
    Item<ui::Edit>(IDC_NE_COMMUNITY)->SetLimitText(kCommunityChars);
    if (GetAccessMode() == kAccessModify) {
        Item<ui::Edit>(IDC_NE_COMMUNITY)->SetReadOnly(true);
        SetDlgItemText(IDC_NE_COMMUNITY, FieldText(record_.community));
    } else {
        // A new community starts as the one new NEs get, read-only.
        SetDlgItemText(IDC_NE_COMMUNITY, GetNeCredentialDefaults().community);
        record_.permission = kPermissionReadOnly;
    }
    (void)UpdateData(false);
}

void CNeSnmpCommunitySettingDlg::OnOK()
{
    ClearHintAndOutlines();
    const bool modifying = GetAccessMode() == kAccessModify;
    // Modified: the community as the list read it, its name the key.
    NeSnmpCommunityRecord r = modifying ? record_ : NeSnmpCommunityRecord{};
    if (!modifying) {
        std::string name;
        if (!ReadCommunityEdit(*this, IDC_NE_COMMUNITY, name))
            return;
        PutFieldText(r.community, name);
        r.rowState = kRowEnabled;
    }
    if (!UpdateData(true))
        return;
    r.permission = record_.permission;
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
