#include "ne/NeSystemTimeDlg.h"

#include <algorithm>
#include <vector>

#include "app/DateUserString.h"
#include "app/ManagerApp.h"
#include "core/ValueHelpers.h"
#include "core/wire/records/NeSystemRecords.h"
#include "ne/NeClockHelpers.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeLog.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The function of the NE's settings.
constexpr int kNeFunction = 3;
// The zones an NE takes, in hours from UTC.
constexpr int kMinZone = -12;
constexpr int kMaxZone = 13;
// The pickers' range: 1971-01-01 00:00:00 .. 2037-12-31 23:59:59.
constexpr int kFirstYear = 1971;
constexpr int kLastYear = 2037;

constexpr std::uint16_t kFollowComputer[] = {IDC_NE_DATE, IDC_NE_TIME, IDC_REFRESH, 0};

ui::DateTime ToPicker(std::time_t t)
{
    std::tm local{};
    ::localtime_r(&t, &local);
    ui::DateTime d;
    d.year = std::clamp(local.tm_year + 1900, kFirstYear, kLastYear);
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    return d;
}

} // namespace

CNeSystemTimeDlg::CNeSystemTimeDlg(ui::Window* parent) : CKDialog(IDD_NE_SYSTEM_TIME, parent)
{
    static const Field<Fields> kFields[] = {
        {IDC_NE_TIME_ZONE, &Fields::timeZone, field::Range{kMinZone, kMaxZone}},
    };
    BindFields(fields_, kFields);
    OnCommandId(IDC_REFRESH, [this] { OnRefresh(); });
    OnNotifyId(IDC_NE_DATE, ui::DTN_USERSTRING, [](ui::NotifyInfo& n) { (void)OnDateUserString(n); });
    OnCommandId(IDC_MODIFY, [this] { OnSetDateTime(); });
    OnCommandId(IDC_SYNC_LOCAL_TIME, [this] { OnSyncWithComputer(); });
}

void CNeSystemTimeDlg::OnFirstShowHook()
{
    if (CheckPrivilegeForModeOrClose(kNeFunction) != 0 || CheckNeExistsOrClose() != 0)
        return;
    SetTitle(title::kNe | title::kLocation);
    Item<ui::DateTimeControl>(IDC_NE_DATE)->SetFormat("yyyy/MM/dd");
    Item<ui::DateTimeControl>(IDC_NE_TIME)->SetFormat("HH:mm:ss");
    Item<ui::SpinControl>(IDC_NE_TIME_ZONE_SPIN)->SetRange(kMinZone, kMaxZone);
    const std::time_t now = std::time(nullptr);
    ShowTime(now);
    fields_.timeZone = ne_clock::ComputerZoneHours(now);
    (void)UpdateData(false);
    upTime_ = 0;
    SetTimer(kClockTimer, 1000);
    OnRefresh();
}

void CNeSystemTimeDlg::OnDestroyHook() { KillTimer(kClockTimer); }

void CNeSystemTimeDlg::OnTimerHook(int id)
{
    if (id == kClockTimer)
        Tick();
}

std::time_t CNeSystemTimeDlg::PickedTime() const
{
    const ui::DateTime d = Item<ui::DateTimeControl>(IDC_NE_DATE)->GetTime();
    const ui::DateTime t = Item<ui::DateTimeControl>(IDC_NE_TIME)->GetTime();
    return LocalCalendarToTime(d.year, d.month, d.day, t.hour, t.minute, t.second);
}

void CNeSystemTimeDlg::ShowTime(std::time_t t)
{
    const ui::DateTime d = ToPicker(t);
    Item<ui::DateTimeControl>(IDC_NE_DATE)->SetTime(d);
    Item<ui::DateTimeControl>(IDC_NE_TIME)->SetTime(d);
}

void CNeSystemTimeDlg::Tick()
{
    const std::time_t t = PickedTime();
    if (t > 0)
        ShowTime(t + 1);
    SetDlgItemText(IDC_NE_UP_TIME, FormatTimeSpan(upTime_));
    ++upTime_;
}

void CNeSystemTimeDlg::OnRefresh()
{
    if (CheckNeExists() != 0 || CheckPrivilege(kNeFunction, 'q') != 0)
        return;
    std::vector<NeTimeRecord> clock;
    if (Query<kTableNeClock>(clock, IDS_FAIL_QUERY) != 0 || clock.empty())
        return;
    const NeTimeRecord& r = clock.front();
    ShowTime(static_cast<std::time_t>(r.dateTime));
    fields_.timeZone = r.timeZone;
    (void)UpdateData(false);
    upTime_ = r.upTime;
    SetDlgItemText(IDC_NE_UP_TIME, FormatTimeSpan(upTime_));
}

void CNeSystemTimeDlg::OnSetDateTime()
{
    if (CheckNeExists() != 0 || !UpdateData(true))
        return;
    NeTimeRecord set{};
    set.dateTime = static_cast<std::uint32_t>(PickedTime());
    set.timeZone = static_cast<std::int16_t>(fields_.timeZone);
    std::vector<NeTimeRecord> echo;
    if (Change(comm::RecordAction::Modify, kTableNeClock, set, echo, IDS_FAIL_UPDATE) == 0)
        EndDialog(ui::IDOK);
}

void CNeSystemTimeDlg::OnSyncWithComputer()
{
    const bool follow = IsDlgButtonChecked(IDC_SYNC_LOCAL_TIME) != 0;
    EnableControls(kFollowComputer, follow ? 0 : 1);
    if (follow)
        ShowTime(std::time(nullptr));
}

} // namespace ovram
