#include "ne/NeTimeServerSettingDlg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/BaseHost.h"
#include "ne/NeClockHelpers.h"
#include "platform/Resources.h"
#include "res/ids/NeLog.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr int kMaxHours = 24;
constexpr int kMaxMinutes = 60;
constexpr int kNameChars = 63;

constexpr int kNames[] = {IDC_TIME_SERVER1, IDC_TIME_SERVER2, IDC_TIME_SERVER3};

} // namespace

CNeTimeServerSettingDlg::CNeTimeServerSettingDlg(ui::Window* parent) : CKDialog(IDD_NE_TIME_SERVER_SETTING, parent)
{
    SetAccessMode(kAccessModify);
    static const Field<Fields> kFields[] = {
        {IDC_TIME_PROTOCOL, &Fields::protocol, field::Choice{}},
        // A period read beyond a day shows as it is and goes back unchanged
        // while the person leaves it.
        {IDC_PERIOD_HOURS, &Fields::hours,
         field::Range{.max = kMaxHours, .spin = IDC_PERIOD_HOURS_SPIN, .keepsShown = true}},
        {IDC_PERIOD_MINUTES, &Fields::minutes,
         field::Range{.max = kMaxMinutes, .spin = IDC_PERIOD_MINUTES_SPIN, .keepsShown = true}},
        {IDC_TIME_SERVER1, &Fields::name1, field::Text{kNameChars}},
        {IDC_TIME_SERVER2, &Fields::name2, field::Text{kNameChars}},
        {IDC_TIME_SERVER3, &Fields::name3, field::Text{kNameChars}},
    };
    BindFields(fields_, kFields);
    OnNotifyId(IDC_PERIOD_HOURS_SPIN, ui::UDN_DELTAPOS, [this](ui::NotifyInfo& n) { OnHoursStep(n); });
    // Written only over what was read: the form's defaults are no setting
    // of the NE's.
    SetContract({.open = Always(PrivilegeFunction::TimeServers, access::kModify),
                 .needs = Needs::Ne,
                 .reads = kTableTimeServers,
                 .okWaitsForRead = true,
                 .writes = kTableTimeServers,
                 .writesFrom = WritesFrom::Read});
}

bool CNeTimeServerSettingDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    auto* protocol = Item<ui::ComboBox>(IDC_TIME_PROTOCOL);
    protocol->AddString(ui::LoadString(IDS_TIME_PROTOCOL_NONE));
    protocol->AddString(ui::LoadString(IDS_TIME_PROTOCOL_SNTP));
    return true;
}

void CNeTimeServerSettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    TimeServerRecord r{};
    if (ReadRecord(r) == 0) {
        read_ = r;
        readPeriod_ = r.updatePeriod;
        // A protocol the list names not shows as its number and goes back as read.
        fields_.protocol = static_cast<int>(r.protocol);
        const ne_clock::Period p = ne_clock::ShownPeriod(r.updatePeriod);
        fields_.hours = p.hours;
        fields_.minutes = p.minutes;
        for (int i = 0; i < 3; ++i)
            fields_.Name(i).assign(r.serverName[i], strnlen(r.serverName[i], sizeof r.serverName[i]));
    }
    (void)UpdateData(false);
    EnableControl(IDC_PERIOD_MINUTES_SPIN, fields_.hours == kMaxHours ? 0 : 1);
}

void CNeTimeServerSettingDlg::OnHoursStep(ui::NotifyInfo& step)
{
    // A whole day has no minutes beyond it; stepping down from 0 wraps to it.
    const bool wraps = step.pos == 0 && step.delta < 0;
    const bool toDay = wraps || (step.pos == kMaxHours - 1 && step.delta > 0);
    if (wraps)
        step.pos = kMaxHours - step.delta;
    if (toDay)
        SetDlgItemText(IDC_PERIOD_MINUTES, "0");
    EnableControl(IDC_PERIOD_MINUTES_SPIN, toDay ? 0 : 1);
}

void CNeTimeServerSettingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const int period = fields_.hours * 60 + fields_.minutes;
    // The period the NE holds goes back as it is; one the person typed
    // lies within one minute and one day.
    const bool asRead = readPeriod_ && static_cast<std::int64_t>(*readPeriod_) == period;
    if (!asRead &&
        (period < static_cast<int>(ne_clock::kMinPeriod) || period > static_cast<int>(ne_clock::kMaxPeriod))) {
        // The NE holds one minute to one day; a period outside it would be
        // sent as it is and refused or cut by the NE.
        const std::string text = ui::FormatMessageText(
            ui::LoadString(ui::IDP_PARSE_INT_RANGE),
            {std::to_string(ne_clock::kMinPeriod), std::to_string(ne_clock::kMaxPeriod)});
        ShowErrorText(text.c_str(), IDC_PERIOD_HOURS, 0, IDC_PERIOD_MINUTES);
        return;
    }
    // The record as read, with what the fields hold now.
    TimeServerRecord r = read_;
    for (int i = 0; i < 3; ++i) {
        const std::string& name = fields_.Name(i);
        // A name left as read goes back as the NE has it.
        if (name == std::string(read_.serverName[i], strnlen(read_.serverName[i], sizeof read_.serverName[i])))
            continue;
        const int bad = ne_clock::BadNameCharacter(name);
        if (bad >= 0) {
            ShowErrorById(IDS_ERR_INVALID_CHARACTERS, kNames[i]);
            Item<ui::Edit>(kNames[i])->SetSel(bad, bad + 1);
            return;
        }
        std::memset(r.serverName[i], 0, sizeof r.serverName[i]);
        std::memcpy(r.serverName[i], name.data(), std::min<std::size_t>(name.size(), kNameChars));
    }
    r.protocol = static_cast<std::uint32_t>(fields_.protocol);
    r.updatePeriod = static_cast<std::uint32_t>(period);
    if (Write(comm::RecordAction::Modify, r) == 0)
        EndDialog(ui::IDOK);
}

} // namespace ovram
