#include "ne/NeSystemTimeDlg.h"

#include <algorithm>
#include <vector>

#include "core/DateTime.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/BaseHost.h"
#include "kit/DateUserString.h"
#include "ne/NeClockHelpers.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeLog.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The zones an NE takes, in hours from UTC.
constexpr int kMinZone = -12;
constexpr int kMaxZone = 13;

constexpr std::uint16_t kFollowComputer[] = {IDC_NE_DATE, IDC_NE_TIME, IDC_REFRESH, 0};
// What the NE's clock reading fills in.
constexpr std::uint16_t kNeClockControls[] = {IDC_NE_DATE,           IDC_NE_TIME,   IDC_NE_TIME_ZONE,
                                              IDC_NE_TIME_ZONE_SPIN, IDC_NE_UP_TIME, 0};

} // namespace

CNeSystemTimeDlg::CNeSystemTimeDlg(ui::Window* parent) : CKDialog(IDD_NE_SYSTEM_TIME, parent)
{
    static const Field<Fields> kFields[] = {
        // A zone the NE holds outside what may be typed shows as it is and
        // goes back unchanged while the person leaves it.
        {IDC_NE_TIME_ZONE, &Fields::timeZone,
         field::Range{.min = kMinZone, .max = kMaxZone, .spin = IDC_NE_TIME_ZONE_SPIN, .keepsShown = true}},
    };
    BindFields(fields_, kFields);
    OnCommandId(IDC_REFRESH, [this] { OnRefresh(); });
    // Only the person's changes notify (the dialog's own are quiet).
    typedDate_.Watch(*this, IDC_NE_DATE, [this] { edited_ = true; });
    OnNotifyId(IDC_NE_TIME, ui::DTN_DATETIMECHANGE, [this](ui::NotifyInfo&) { edited_ = true; });
    OnCommandId(IDC_MODIFY, [this] { OnSetDateTime(); });
    OnCommandId(IDC_SYNC_LOCAL_TIME, [this] { OnSyncWithComputer(); });
    // The dialog opens for 'q'; setting the NE's clock asks 'm'.
    SetContract({.open = ByMode(PrivilegeFunction::Nes),
                 .needs = Needs::Ne,
                 .reads = kTableNeClock,
                 .okWaitsForRead = true,
                 .okControl = IDC_MODIFY,
                 .writes = kTableNeClock,
                 .writesFrom = WritesFrom::Read});
}

void CNeSystemTimeDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    Item<ui::DateTimeControl>(IDC_NE_DATE)->SetFormat("yyyy/MM/dd");
    Item<ui::DateTimeControl>(IDC_NE_TIME)->SetFormat("HH:mm:ss");
    ShowNeClock(false);
    upTime_ = 0;
    clock_.Start();
    OnRefresh();
}

void CNeSystemTimeDlg::ShowNeClock(bool read)
{
    clockRead_ = read;
    for (const std::uint16_t* id = kNeClockControls; *id != 0; ++id)
        if (ui::Window* w = GetDlgItem(*id))
            w->Show(read);
    // Set follows the read and the user's right, which the dialog base keeps.
}

void CNeSystemTimeDlg::RunClock()
{
    // A picker the person has changed keeps their value; one they are typing
    // into (it has the focus, and a half-typed date is no value yet) is not
    // written. The date picker changes only when the day does.
    const std::time_t t = PickedTime();
    if (edited_ || t <= 0)
        return;
    const ui::DateTime next = ToPickerTime(t + 1);
    auto* date = Item<ui::DateTimeControl>(IDC_NE_DATE);
    auto* time = Item<ui::DateTimeControl>(IDC_NE_TIME);
    const ui::DateTime day = date->GetTime();
    if (day.year != next.year || day.month != next.month || day.day != next.day) {
        if (date->HasFocus() || time->HasFocus())
            return;
        date->SetTime(next);
    }
    if (!time->HasFocus())
        time->SetTime(next);
}

void CNeSystemTimeDlg::OnDestroyHook() { clock_.Stop(); }

void CNeSystemTimeDlg::DoDataExchange(ui::DataExchange& dx)
{
    typedDate_.Check(dx);
    CKDialog::DoDataExchange(dx);
}

void CNeSystemTimeDlg::OnTimerHook(int id)
{
    (void)clock_.OnTimer(id, [this] {
        Tick();
        return true;
    });
}

std::time_t CNeSystemTimeDlg::PickedTime() const
{
    return PickedLocalTime(*this, IDC_NE_DATE, IDC_NE_TIME);
}

void CNeSystemTimeDlg::ShowTime(std::time_t t)
{
    const ui::DateTime d = ToPickerTime(t);
    Item<ui::DateTimeControl>(IDC_NE_DATE)->SetTime(d);
    Item<ui::DateTimeControl>(IDC_NE_TIME)->SetTime(d);
}

void CNeSystemTimeDlg::Tick()
{
    if (!clockRead_)
        return;
    RunClock();
    SetDlgItemText(IDC_NE_UP_TIME, FormatTimeSpan(upTime_));
    ++upTime_;
}

void CNeSystemTimeDlg::OnRefresh()
{
    // The base asks the NE again before the read, the right only before a
    // write: the right to ask the NE may have been taken away since it opened.
    if (!RequireRight(PrivilegeFunction::Nes, access::kQuery))
        return;
    NeTimeRecord r{};
    if (ReadRecord(r) != 0)
        return;
    ShowTime(static_cast<std::time_t>(r.dateTime));
    edited_ = false;
    fields_.timeZone = r.timeZone;
    (void)UpdateData(false);
    upTime_ = r.upTime;
    SetDlgItemText(IDC_NE_UP_TIME, FormatTimeSpan(upTime_));
    ShowNeClock(true);
}

void CNeSystemTimeDlg::OnSetDateTime()
{
    if (!UpdateData(true))
        return;
    NeTimeRecord set{};
    set.dateTime = static_cast<std::uint32_t>(PickedTime());
    set.timeZone = static_cast<std::int16_t>(fields_.timeZone);
    if (Write(comm::RecordAction::Modify, set) == 0)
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
