/*
 * Lets a person tick kinds of profile, each under its own right, and hands them as one request for
 * all models to the download dialog. The kKinds table drives the bindings, the enabled boxes, the
 * description and the flags. A click on a box runs UpdateSync, which decides whether the button is
 * enabled; the button runs Sync, which asks the rights again and sets up the download dialog
 * before showing it.
 */
#include "server/SynchronizeNeProfilesDlg.h"

#include <span>
#include <vector>

#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/DialogFields.h"
#include "res/ids/Strings.h"
#include "res/ids/Templates.h"
#include "server/TemplateDownloadDlg.h"

namespace ovram {

namespace {

// The kinds offered: check box, function (letter m), flag, text.
struct SyncKind {
    int checkBox;
    PrivilegeFunction function;
    // A pointer to member, so that one loop can read or set whichever flag belongs to the row.
    std::uint32_t ProfileKindFlags::*flag;
    const char* text; // in the profile part of the description; null: alarm definitions
};
// The row order is also the order of the names in the description. Each text ends in a comma and a
// space, which SyncDescription relies on when it trims the last one.
constexpr SyncKind kKinds[] = {
    {IDC_SYNC_LINE, PrivilegeFunction::LineProfiles, &ProfileKindFlags::lineProfiles, "Line Profiles, "},
    {IDC_SYNC_PM_THRESHOLD, PrivilegeFunction::PmThresholdProfiles, &ProfileKindFlags::pmThreshold, "PM Profiles, "},
    {IDC_SYNC_IP_TRAFFIC, PrivilegeFunction::IpTrafficProfiles, &ProfileKindFlags::ipTraffic, "IP Traffic Profiles, "},
    {IDC_SYNC_MCAST_SERVICE, PrivilegeFunction::MulticastServiceProfiles, &ProfileKindFlags::mcastService, "Multicast Service Profiles, "},
    {IDC_SYNC_MCAST_CHANNEL, PrivilegeFunction::MulticastChannelProfiles, &ProfileKindFlags::mcastChannel, "Multicast Channel Profiles, "},
    {IDC_SYNC_ALARM_DEFS, PrivilegeFunction::AlarmDefinitions, &ProfileKindFlags::alarmDefs, nullptr},
};

} // namespace

// Line and PM profiles with alarm definitions give "All Alarm Definitions and All xDSL Line
// Profiles, PM Profiles". With no flag set the result is empty.
std::string SyncDescription(const ProfileKindFlags& flags)
{
    std::string profiles;
    for (const SyncKind& k : kKinds)
        if (k.text != nullptr && flags.*k.flag == 1)
            profiles += k.text;
    if (!profiles.empty())
        profiles = "All xDSL " + profiles.substr(0, profiles.size() - 2);
    if (flags.alarmDefs != 1)
        return profiles;
    return profiles.empty() ? "All Alarm Definitions" : "All Alarm Definitions and " + profiles;
}

CSynchronizeNeProfilesDlg::CSynchronizeNeProfilesDlg(ui::Window* parent)
    : CKDialog(IDD_SYNC_NE_PROFILES, parent)
{
    std::vector<Field<ProfileKindFlags>> fields;
    for (const SyncKind& k : kKinds) {
        fields.push_back({k.checkBox, k.flag, field::Check{}});
        OnCommandId(k.checkBox, [this] { UpdateSync(); });
    }
    BindFields(chosen_, std::span<const Field<ProfileKindFlags>>(fields));
    OnCommandId(IDC_SYNC, [this] { Sync(); });
    // Each kind's check box asks its own right.
    SetContract(kChecksNothingAtOpen);
}

bool CSynchronizeNeProfilesDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    for (const SyncKind& k : kKinds)
        EnableControl(k.checkBox, MayUse(k.function, access::kModify) ? 1 : 0);
    UpdateSync();
    return true;
}

// Saves the boxes into chosen_ before looking at them; if that fails, the button is disabled.
void CSynchronizeNeProfilesDlg::UpdateSync()
{
    bool any = false;
    if (UpdateData(true))
        for (const SyncKind& k : kKinds)
            any = any || chosen_.*k.flag != 0;
    EnableControl(IDC_SYNC, any ? 1 : 0);
}

void CSynchronizeNeProfilesDlg::Sync()
{
    if (!UpdateData(true))
        return;
    // Built anew instead of copied from chosen_, so it holds only kinds whose right was confirmed
    // just now.
    ProfileKindFlags flags{};
    std::vector<Right> rights;
    bool lineProfiles = false;
    for (const SyncKind& k : kKinds) {
        if (chosen_.*k.flag == 0)
            continue;
        // The right may have been taken away since the dialog opened. The
        // download dialog's writes ask it again; asked here, a person
        // without it is not shown a dialog whose every write is refused.
        if (!RequireRight(k.function, access::kModify))
            return;
        flags.*k.flag = 1;
        rights.push_back({k.function, access::kModify});
        lineProfiles = lineProfiles || k.checkBox == IDC_SYNC_LINE;
    }
    // Nothing ticked means no request. The flags are named one by one here, so a kind added to
    // kKinds needs adding here too.
    if (!lineProfiles && flags.pmThreshold == 0 && flags.ipTraffic == 0 && flags.mcastService == 0 &&
        flags.mcastChannel == 0 && flags.alarmDefs == 0)
        return;
    CTemplateDownloadDlg dlg;
    dlg.SetDescription(SyncDescription(flags));
    dlg.SetAllModels(1);
    // Passes on the right of each chosen kind, as one request writes them all.
    for (const Right& right : rights)
        dlg.AddWriteRight(right);
    dlg.SetEntry(0, kAllModelTypes, CPreparedRequest::Of(kTableNeConfigDownload, flags));
    dlg.SetQuestionId(lineProfiles ? IDS_ASK_SYNC_TEMPLATES_RETRAIN : IDS_ASK_SYNC_TEMPLATES);
    dlg.SetFailureTitleId(IDS_FAIL_SYNC_TEMPLATES);
    dlg.SetLocationId(GetLocationId());
    dlg.SetNeEntity(GetNeId());
    dlg.DoModal();
}

} // namespace ovram
