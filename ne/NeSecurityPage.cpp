/*
 * Edits the SNMP and FTP access data in the host's NE record, which must outlive the page. Two
 * field tables are bound, one to the record and one to the page itself, so a single data exchange
 * serves both. Initialisation fills the version combo and masks the passwords; the first show then
 * sets the text limits and decides from access mode, store and connection which controls are
 * visible or usable.
 */
#include "ne/NeSecurityPage.h"

#include "core/DataStore.h"
#include "kit/BaseHost.h"
#include "core/StoreLock.h"
#include "ne/NeDlg.h"
#include "res/ids/NeDialogs.h"

namespace ovram {

namespace {

constexpr int kCommunityChars = 20;
constexpr int kFtpChars = 16;
// The position of each text is the value stored as snmpVersion, so the order must not change.
constexpr const char* kVersionTexts[] = {"SNMP v1", "SNMP v2c"};

// What the page shows only when the NE is reached through the server.
constexpr int kServerOnlyControls[] = {
    IDC_NE_SNMP_VERSION,   IDC_NE_FTP_USER,           IDC_NE_FTP_PASSWORD,
    IDC_NE_FTP_VERIFICATION, IDC_NE_VERSION_LABEL,    IDC_NE_FTP_USER_LABEL,
    IDC_NE_FTP_PASSWORD_LABEL, IDC_NE_VERIFICATION_LABEL,
};

} // namespace

CNeSecurityPage::CNeSecurityPage(NeWireRecord& record) : CKDialog(IDD_NE_SECURITY_PAGE), record_(record)
{
    static const Field<NeWireRecord> kFields[] = {
        {IDC_NE_COMMUNITY, &NeWireRecord::community, field::Text{kCommunityChars}},
        {IDC_NE_SNMP_VERSION, &NeWireRecord::snmpVersion, field::Choice{0}},
        {IDC_NE_FTP_USER, &NeWireRecord::ftpUser, field::Text{kFtpChars}},
        {IDC_NE_FTP_PASSWORD, &NeWireRecord::ftpPassword, field::Text{kFtpChars}},
    };
    static const Field<CNeSecurityPage> kVerification[] = {
        {IDC_NE_FTP_VERIFICATION, &CNeSecurityPage::verification, field::Text{kFtpChars}},
    };
    BindFields(record_, kFields);
    // The repeated password is a member of the page, so it needs a binding apart from the
    // record's.
    BindFields(*this, kVerification);
    OnCommandId(IDC_NE_COMMUNITY_LIST, [this] { OnCommunityList(); });
}

bool CNeSecurityPage::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    auto* version = Item<ui::ComboBox>(IDC_NE_SNMP_VERSION);
    for (const char* text : kVersionTexts)
        version->AddString(text);
    // The texts must be in the combo before one can be selected; a version of 1 selects "SNMP
    // v2c".
    version->SetCurSel(static_cast<int>(record_.snmpVersion));
    // The passwords are never shown in clear, whatever the template says.
    Item<ui::Edit>(IDC_NE_FTP_PASSWORD)->SetPassword(true);
    Item<ui::Edit>(IDC_NE_FTP_VERIFICATION)->SetPassword(true);
    return true;
}

void CNeSecurityPage::OnFirstShowHook()
{
    Item<ui::Edit>(IDC_NE_COMMUNITY)->SetLimitText(kCommunityChars);
    Item<ui::Edit>(IDC_NE_FTP_USER)->SetLimitText(kFtpChars);
    Item<ui::Edit>(IDC_NE_FTP_PASSWORD)->SetLimitText(kFtpChars);
    Item<ui::Edit>(IDC_NE_FTP_VERIFICATION)->SetLimitText(kFtpChars);

    // The table of a new NE does not exist yet, and one whose equipment is
    // not what was planned may not answer for it.
    bool listUsable = false;
    if (GetAccessMode() != kAccessAdd) {
        {
            CDataStore& store = BaseHost().Store();
            // The NE found belongs to the store, so it is used only while the lock is held; just
            // the flag leaves this block.
            CStoreLock lock(store);
            CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
            listUsable = ne != nullptr && ne->root.GetProvisionState() == 0;
        }
    }
    // Visibility and use are decided apart: for an NE that is missing from the store, or whose
    // provision state is not 0, the button stays visible but disabled.
    ShowControl(IDC_NE_COMMUNITY_LIST, GetAccessMode() != kAccessAdd && !hideCommunityList_);
    EnableControl(IDC_NE_COMMUNITY_LIST, listUsable);

    if (BaseHost().IsDirectControl() != 0)
        for (int id : kServerOnlyControls)
            ShowControl(id, false);
}

void CNeSecurityPage::OnCommunityList()
{
    OpenNeSnmpCommunityList(static_cast<std::uint32_t>(GetNeId()), GetAccessMode(), this);
}

} // namespace ovram
