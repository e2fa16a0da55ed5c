#include "server/SynchronizeNeProfilesDlg.h"

#include "app/ManagerApp.h"
#include "core/wire/TableCodes.h"
#include "res/ids/Strings.h"
#include "res/ids/Templates.h"
#include "server/TemplateDownloadDlg.h"

namespace ovram {

namespace {

// The kinds offered: check box, function index (letter m), flag, text.
struct SyncKind {
    int checkBox;
    int function;
    std::uint32_t ProfileKindFlags::*flag;
    const char* text; // in the profile part of the description; null: alarm definitions
};
constexpr SyncKind kKinds[] = {
    {IDC_SYNC_LINE, 12, &ProfileKindFlags::lineProfiles, "Line Profiles, "},
    {IDC_SYNC_PM_THRESHOLD, 13, &ProfileKindFlags::pmThreshold, "PM Profiles, "},
    {IDC_SYNC_IP_TRAFFIC, 41, &ProfileKindFlags::ipTraffic, "IP Traffic Profiles, "},
    {IDC_SYNC_MCAST_SERVICE, 42, &ProfileKindFlags::mcastService, "Multicast Service Profiles, "},
    {IDC_SYNC_MCAST_CHANNEL, 29, &ProfileKindFlags::mcastChannel, "Multicast Channel Profiles, "},
    {IDC_SYNC_ALARM_DEFS, 24, &ProfileKindFlags::alarmDefs, nullptr},
};

bool MayModify(int function)
{
    CManagerApp& app = App();
    return app.CheckPrivilege(app.UserClass(), function, 'm') != 0;
}

} // namespace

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
    for (const SyncKind& k : kKinds)
        OnCommandId(k.checkBox, [this] { UpdateSync(); });
    OnCommandId(IDC_SYNC, [this] { Sync(); });
}

bool CSynchronizeNeProfilesDlg::OnInitDialog()
{
    CKDialog::OnInitDialog();
    for (const SyncKind& k : kKinds)
        EnableControl(k.checkBox, MayModify(k.function) ? 1 : 0);
    UpdateSync();
    return true;
}

void CSynchronizeNeProfilesDlg::UpdateSync()
{
    bool any = false;
    for (const SyncKind& k : kKinds)
        any = any || IsDlgButtonChecked(k.checkBox) != 0;
    EnableControl(IDC_SYNC, any ? 1 : 0);
}

void CSynchronizeNeProfilesDlg::Sync()
{
    ProfileKindFlags flags{};
    bool lineProfiles = false;
    for (const SyncKind& k : kKinds) {
        if (IsDlgButtonChecked(k.checkBox) == 0)
            continue;
        // The right may have been taken away since the dialog opened.
        if (CheckPrivilege(k.function, 'm') != 0)
            return;
        flags.*k.flag = 1;
        lineProfiles = lineProfiles || k.checkBox == IDC_SYNC_LINE;
    }
    if (!lineProfiles && flags.pmThreshold == 0 && flags.ipTraffic == 0 && flags.mcastService == 0 &&
        flags.mcastChannel == 0 && flags.alarmDefs == 0)
        return;
    CTemplateDownloadDlg dlg;
    dlg.SetDescription(SyncDescription(flags));
    dlg.SetAllModels(1);
    dlg.SetEntry(0, kAllModelTypes, CPreparedRequest::Of(kTableNeConfigDownload, flags));
    dlg.SetQuestionId(lineProfiles ? IDS_ASK_SYNC_TEMPLATES_RETRAIN : IDS_ASK_SYNC_TEMPLATES);
    dlg.SetFailureTitleId(IDS_FAIL_SYNC_TEMPLATES);
    dlg.SetLocationId(GetLocationId());
    dlg.SetNeEntity(GetNeId());
    dlg.DoModal();
}

} // namespace ovram
