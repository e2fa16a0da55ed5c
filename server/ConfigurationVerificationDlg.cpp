#include "server/ConfigurationVerificationDlg.h"

#include <span>
#include <vector>

#include "core/wire/TableCodes.h"
#include "kit/DialogFields.h"
#include "res/ids/ServerAdmin.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Each kind: its Identical mark, its Synchronize box and its flag.
struct VerifyKind {
    int identical;
    int sync;
    std::uint32_t ProfileKindFlags::*flag;
};
constexpr VerifyKind kKinds[] = {
    {IDC_VERIFY_SAME_LINE, IDC_VERIFY_SYNC_LINE, &ProfileKindFlags::lineProfiles},
    {IDC_VERIFY_SAME_PM_THRESHOLD, IDC_VERIFY_SYNC_PM_THRESHOLD, &ProfileKindFlags::pmThreshold},
    {IDC_VERIFY_SAME_IP_TRAFFIC, IDC_VERIFY_SYNC_IP_TRAFFIC, &ProfileKindFlags::ipTraffic},
    {IDC_VERIFY_SAME_MCAST_SERVICE, IDC_VERIFY_SYNC_MCAST_SERVICE, &ProfileKindFlags::mcastService},
    {IDC_VERIFY_SAME_MCAST_CHANNEL, IDC_VERIFY_SYNC_MCAST_CHANNEL, &ProfileKindFlags::mcastChannel},
    {IDC_VERIFY_SAME_ALARM_DEFS, IDC_VERIFY_SYNC_ALARM_DEFS, &ProfileKindFlags::alarmDefs},
};
// Synchronising writes the NE from the templates: a right of its own.
constexpr Right kSyncRight{PrivilegeFunction::ConfigurationSynchronisation, access::kModify};

} // namespace

CConfigurationVerificationDlg::CConfigurationVerificationDlg(ui::Window* parent)
    : CKDialog(IDD_CONFIGURATION_VERIFICATION, parent)
{
    std::vector<Field<ProfileKindFlags>> identical, chosen;
    for (const VerifyKind& k : kKinds) {
        identical.push_back({k.identical, k.flag, field::Check{}});
        chosen.push_back({k.sync, k.flag, field::Check{}});
        OnCommandId(k.sync, [this] { UpdateServerToNe(); });
    }
    BindFields(identical_, std::span<const Field<ProfileKindFlags>>(identical));
    BindFields(chosen_, std::span<const Field<ProfileKindFlags>>(chosen));
    OnCommandId(IDC_VERIFY_SERVER_TO_NE, [this] { OnServerToNe(); });
    // Server to NE sends the kinds the person checks; the verification read
    // only shows which kinds differ.
    SetContract({.open = ByMode(PrivilegeFunction::ConfigurationVerification),
                 .needs = Needs::Ne,
                 .writes = kTableNeConfigDownload,
                 .writeFunction = PrivilegeFunction::ConfigurationSynchronisation,
                 .writesFrom = WritesFrom::Typed});
}

void CConfigurationVerificationDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    UpdateServerToNe();
    // The flags are only shown: a failed verification leaves every kind clear
    // and open to synchronisation.
    std::vector<ProfileKindFlags> rows;
    if (Query(kTableNeConfigVerify, ProfileKindFlags{}, rows, IDS_FAIL_QUERY) != 0 || rows.empty())
        return;
    for (const VerifyKind& k : kKinds) {
        // Only 1 means identical; any other value the server sends does not.
        const bool identical = rows.front().*k.flag == 1;
        identical_.*k.flag = identical ? 1 : 0;
        EnableControl(k.sync, identical ? 0 : 1);
    }
    (void)UpdateData(false);
}

ProfileKindFlags CConfigurationVerificationDlg::CheckedKinds()
{
    ProfileKindFlags flags{};
    if (!UpdateData(true))
        return flags;
    for (const VerifyKind& k : kKinds)
        flags.*k.flag = chosen_.*k.flag != 0 && IsControlEnabled(k.sync) != 0 ? 1 : 0;
    return flags;
}

void CConfigurationVerificationDlg::UpdateServerToNe()
{
    const ProfileKindFlags flags = CheckedKinds();
    bool any = false;
    for (const VerifyKind& k : kKinds)
        any = any || flags.*k.flag == 1;
    EnableControl(IDC_VERIFY_SERVER_TO_NE, any ? 1 : 0);
}

void CConfigurationVerificationDlg::OnServerToNe()
{
    const ProfileKindFlags flags = CheckedKinds();
    if (!ConfirmWrite(IDS_ASK_DOWNLOAD_CONFIG, kSyncRight, kQuestion))
        return;
    std::vector<ProfileKindFlags> replies;
    if (Write(kSyncRight, comm::RecordAction::Modify, kTableNeConfigDownload, flags, replies,
              IDS_FAIL_CONFIG_SYNC) != 0)
        return;
    EndDialog(ui::IDOK);
}

} // namespace ovram
