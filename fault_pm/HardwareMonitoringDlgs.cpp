/*
 * Reads a network element's hardware sensors into a list, marks readings at or near their
 * thresholds, and edits the temperature thresholds. The margins are read once when the list dialog
 * opens; RefreshSensors then queries the records, passes those it keeps through EvaluateSensor and
 * rebuilds sensors_, the sort keys that the rows point into by item data. The first show, the
 * timer and a confirmed threshold change all go through that method. The store lock is held around
 * store lookups but not across the query.
 */
#include "fault_pm/HardwareMonitoringDlgs.h"

#include <algorithm>
#include <cstdio>

#include "core/NeRecord.h"
#include "core/Settings.h"
#include "core/wire/TableCodes.h"
#include "fault_pm/AdslCurrentPmDlg.h"
#include "fault_pm/AlarmPresentation.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "kit/ServedInMode.h"
#include "platform/DeviceContext.h"
#include "res/ids/AlarmSetup.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of IDS_COL_HARDWARE_MONITORING.
enum Column : int { kHwNo = 0, kHwSlot, kHwName, kHwCurrent, kHwReference, kHwThresholds };

// A sensor's key: entity index, sensor type and number in one number; its
// kind is the type and number alone, so that the Name and value columns
// order the sensors of one kind together.
constexpr std::int64_t kEntityFactor = 1000;
constexpr std::int64_t kTypeFactor = 100;

// Entity 5, type 3, number 7 gives 5 * 1000 + 3 * 100 + 7 = 5307, which RefreshSensors splits into
// kind 307 and entity 5. The split relies on the type staying below 10.
std::int64_t SensorKey(const HardwareMonitorRecord& r)
{
    return static_cast<std::int64_t>(r.index0) * kEntityFactor + static_cast<std::int64_t>(r.index1) * kTypeFactor +
           static_cast<std::int64_t>(r.index2 % kTypeFactor);
}

std::string Number(std::int32_t v) { return std::to_string(v); }

int ClampedSetting(Setting s, const std::string& profile) { return static_cast<int>(ReadSetting(s, profile)); }

} // namespace

HardwareMargins ReadHardwareMargins(const std::string& profile)
{
    // The values fill HardwareMargins by position, so their order has to follow the struct's
    // members.
    return {ClampedSetting(Setting::VoltageLowMarginPercent, profile),
            ClampedSetting(Setting::VoltageHighMarginPercent, profile),
            ClampedSetting(Setting::TemperatureLowMargin, profile),
            ClampedSetting(Setting::TemperatureHighMargin, profile),
            ClampedSetting(Setting::FanLowMargin, profile),
            ClampedSetting(Setting::FanHighMargin, profile)};
}

// Differing thresholds are a low and a high limit; equal ones mean a single limit, handled by the
// second switch. Reaching a limit is already an alarm, and an unknown type keeps mark None.
SensorEvaluation EvaluateSensor(const HardwareMonitorRecord& r, const HardwareMargins& m)
{
    // The NE sends the values as signed numbers in unsigned fields.
    const auto R = static_cast<std::int32_t>(r.currentValue);
    const auto N = static_cast<std::int32_t>(r.referenceValue);
    const auto L = static_cast<std::int32_t>(r.lowThreshold);
    const auto H = static_cast<std::int32_t>(r.highThreshold);
    const std::uint32_t type = r.index1;

    SensorEvaluation e;
    e.reference = N == 0 && (type == kSensorFan || type == kSensorTemperature) ? "--" : Number(N);
    e.thresholds = Number(L) + " / " + Number(H);
    // An alarm wins over a warning, so the warning tests need not exclude alarmed readings.
    const auto mark = [&e](bool alarm, bool warning) {
        e.mark = alarm ? SensorMark::Alarm : warning ? SensorMark::Warning : SensorMark::None;
    };
    // Differences are taken in 64 bits: readings are any 32-bit values.
    const std::int64_t aboveLow = std::int64_t{R} - L;
    const std::int64_t belowHigh = std::int64_t{H} - R;
    if (L != H) {
        switch (type) {
        case kSensorFan:
            mark(R <= L || R >= H, aboveLow <= m.fanLow || belowHigh <= m.fanHigh);
            break;
        case kSensorTemperature:
            mark(R <= L || R >= H, aboveLow <= m.temperatureLow || belowHigh <= m.temperatureHigh);
            break;
        case kSensorVoltage: {
            bool warning = false;
            // The margin is a share of the distance from reference to threshold: with N = 1200, L
            // = 1080 and 10 percent, R = 1090 gives 10 / 120 = 0.083 and a warning, 1100 gives
            // 0.167 and none. L != N keeps the divisor from being zero; a reading below N is then
            // below L too, and alarmed anyway.
            if (N != 0 && R < N && L != N)
                warning = static_cast<double>(aboveLow) / static_cast<double>(std::int64_t{N} - L) <=
                          m.voltageLowPercent / 100.0;
            else if (N != 0 && R > N && H != N)
                warning = static_cast<double>(belowHigh) / static_cast<double>(std::int64_t{H} - N) <=
                          m.voltageHighPercent / 100.0;
            mark(R <= L || R >= H, warning);
            break;
        }
        default:
            break;
        }
        return e;
    }
    switch (type) {
    case kSensorFan: // a low threshold only
        e.thresholds = Number(L) + " / --";
        mark(R <= L, aboveLow <= m.fanLow);
        break;
    case kSensorTemperature: // a high threshold only
        e.thresholds = "-- / " + Number(H);
        // With both thresholds at 70 and a margin of 5, a reading of 65 is a warning (70 - 65 <=
        // 5) and 70 an alarm.
        mark(R >= H, belowHigh <= m.temperatureHigh);
        break;
    case kSensorVoltage:
        // Equal thresholds leave a voltage one permitted value and no warning zone.
        mark(R != L, false);
        break;
    default:
        break;
    }
    return e;
}

int SensorMarkImage(SensorMark mark)
{
    switch (mark) {
    case SensorMark::Alarm:
        return alarm_icon::kCritical;
    case SensorMark::Warning:
        // Severities count from 1 and their images follow one another from critical, so minor lies
        // two past the alarm image.
        return alarm_icon::kCritical + kSeverityMinor - 1;
    default:
        return -1;
    }
}

// ---------------------------------------------------------------- the list

CHardwareMonitoringListDlg::CHardwareMonitoringListDlg(ui::Window* parent)
    : CKListDialog(IDD_HARDWARE_MONITORING, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::HardwareMonitoring), .needs = Needs::Ne});
    // The thresholds Modify opens are a table of their own, which the server
    // does not serve: there Modify stays greyed with the reason as its tip.
    DeclareList({.menu = list_menu::kRefresh,
                 .exportStem = "FMHwMon",
                 .commands = {{.button = IDC_MODIFY,
                               .command = ID_MODIFY,
                               .run = [this] { OnModify(); },
                               .available = [] { return UnservedWhy(kTableHardwareThresholds, kEmsQuery) == 0; }}}});
    OnCommandId(IDC_HW_AUTO_REFRESH, [this] { OnAutoRefresh(); });
    // No. by the number it shows, so that its sort mark says which way the
    // numbers run; Slot and the thresholds by the sensor's key; Name by
    // kind, then entity; the values by kind, then value, then entity.
    const ListColumn<SensorOrder> key = ovram::Column(&SensorOrder::key);
    const ListColumn<SensorOrder> kind = ovram::Column(&SensorOrder::kind);
    const ListColumn<SensorOrder> entity = ovram::Column(&SensorOrder::entity);
    // The orders stand in the sequence of the list's columns. ThenBy settles ties: fans with the
    // same number on two cards share a kind, so the entity decides.
    SortRecordsBy(IDC_LIST, RecordColumns(sensors_, {ovram::Column(&SensorOrder::number), key, ThenBy(kind, entity),
                                                     ThenBy(ThenBy(kind, ovram::Column(&SensorOrder::current)), entity),
                                                     ThenBy(ThenBy(kind, ovram::Column(&SensorOrder::reference)), entity),
                                                     key}));
}

bool CHardwareMonitoringListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetControlToolTip(IDC_MODIFY, UnservedWhy(kTableHardwareThresholds, kEmsQuery));
    margins_ = ReadHardwareMargins(BaseHost().ProfilePath());
    // A port's sensors are its card's: the list shows a card or the whole NE.
    EntityAddress address = GetEntity().Address();
    if (address.count > kLevelSlot)
        address.count = kLevelSlot;
    // A count of 0 is the whole NE and stays as it was set. The cut has to come before the first
    // show, which takes the title and the query key from the entity.
    if (address.count >= 1) {
        const CEntityRef slot(&address);
        SetNeEntity(GetNeId(), &slot);
    }
    return true;
}

void CHardwareMonitoringListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    SetImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_HARDWARE_MONITORING);
    SetRowColorMode(kRowColorsByImage);
    SetRowColors(static_cast<int>(AlarmRowColors().size()), AlarmRowColors().data());
    // Set before auto-refresh can be switched on, as SetAutoRefresh starts the timer with it; a
    // setting of 2 gives 4000 ms.
    periodMs_ = static_cast<int>(ReadSetting(Setting::DialogRefreshTime, BaseHost().ProfilePath())) * 2000;
    SetAutoRefresh(false);
    (void)RefreshSensors(false);
}

// A failed check or query returns before the list or sensors_ is touched, so the previous readings
// stay on screen.
bool CHardwareMonitoringListDlg::RefreshSensors(bool silent)
{
    CDataStore& store = BaseHost().Store();
    {
        // Only checks that the NE exists; the lock ends with this block, so the store is not held
        // while the query runs.
        const CStoreLock hold(store, kStorePassWaitMs);
        if (!hold || store.FindNe(static_cast<std::uint32_t>(GetNeId())) == nullptr)
            return false;
    }
    HardwareMonitorRecord key{};
    key.index0 = GetEntity().Index();
    std::vector<HardwareMonitorRecord> rows;
    const int rc = silent ? QuerySilently(kTableHardwareMonitor, key, rows)
                          : Query(kTableHardwareMonitor, key, rows, IDS_FAIL_QUERY);
    if (rc != 0)
        return false;

    auto* list = Item<ui::ListView>(IDC_LIST);
    // Rows are written by position below, so no sort may move them until all are filled and
    // sensors_ is complete.
    SetSortDisabled(1);
    sensors_.clear();
    int kept = 0;
    {
        // The NE is looked up afresh, since it may have left the store while the lock was
        // released.
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        const CEntityRef& scope = GetEntity();
        for (const HardwareMonitorRecord& r : rows) {
            if (ne == nullptr)
                break;
            if (r.index0 != scope.Index() && scope.IsAncestorOf(r.index0) == 0)
                continue;
            CEntityNode* node = FindEntityByIndex(ne, r.index0);
            // A sensor is listed only if the store knows its entity, a type was detected there and
            // it is in service.
            if (node == nullptr || IsNoType(node->GetDetectedType()) || node->IsInService() == 0)
                continue;
            const SensorEvaluation e = EvaluateSensor(r, margins_);
            // Existing rows are overwritten before new ones are added; text, image and item data
            // are all set anew, so their earlier order does not matter.
            const int row = kept < list->GetItemCount() ? kept : list->InsertItem(kept, "");
            if (row < 0)
                break;
            ++kept;
            // The extra zeroed byte ends the text even if the name fills its whole field.
            char name[sizeof r.name + 1] = {};
            std::memcpy(name, r.name, sizeof r.name);
            // No. counts the sensors kept: if the second of three is filtered out, the third shows
            // 2.
            list->SetItemText(row, kHwNo, std::to_string(kept));
            list->SetItemText(row, kHwSlot,
                              store.FormatEntityNameByIndex(ne, static_cast<EntityIndex>(r.index0), 0, 0));
            list->SetItemText(row, kHwName, name);
            list->SetItemText(row, kHwCurrent, Number(static_cast<std::int32_t>(r.currentValue)));
            list->SetItemText(row, kHwReference, e.reference);
            list->SetItemText(row, kHwThresholds, e.thresholds);
            list->SetItemImage(row, 0, SensorMarkImage(e.mark));
            // The row's item data is its place among the sensors listed.
            (void)list->SetItemData(row, static_cast<std::intptr_t>(sensors_.size()));
            const std::int64_t sensorKey = SensorKey(r);
            // A reference shown as "--" is 0.
            sensors_.push_back({kept, sensorKey, sensorKey % kEntityFactor, sensorKey / kEntityFactor,
                                static_cast<std::int32_t>(r.currentValue), static_cast<std::int32_t>(r.referenceValue)});
        }
    }
    // Drops the rest of a longer previous list: with 8 rows before and 5 kept now, the last 3 go.
    while (list->GetItemCount() > kept)
        list->DeleteItem(list->GetItemCount() - 1);
    SetSortDisabled(0);
    // The rows now stand in reply order, so the person's column and direction are applied again.
    SortList(GetSortColumn(), GetSortDirection());
    return true;
}

std::vector<int> CHardwareMonitoringListDlg::GreyedCommands()
{
    if (autoRefresh_)
        return {ID_REFRESH};
    return {};
}

void CHardwareMonitoringListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(*this, dc, IDC_HW_LEGEND_CRITICAL, SensorMarkImage(SensorMark::Alarm));
    PaintListIcon(*this, dc, IDC_HW_LEGEND_WARNING, SensorMarkImage(SensorMark::Warning));
}

void CHardwareMonitoringListDlg::OnAutoRefresh() { SetAutoRefresh(IsDlgButtonChecked(IDC_HW_AUTO_REFRESH) != 0); }

// Sets the check box as well, because a failed refresh switches the mode off without a click.
void CHardwareMonitoringListDlg::SetAutoRefresh(bool on)
{
    autoRefresh_ = on;
    CheckDlgButton(IDC_HW_AUTO_REFRESH, on ? 1 : 0);
    EnableControl(IDC_REFRESH, on ? 0 : 1);
    refresh_.Stop();
    if (on) {
        // The first tick is due one period from now; nextTick_ keeps that planned time for
        // OnTimerHook to reckon from.
        nextTick_ = GetDayMsNow();
        (void)DayMsAdd(&nextTick_, periodMs_);
        refresh_.Start(periodMs_);
    }
}

void CHardwareMonitoringListDlg::OnTimerHook(int id)
{
    CKListDialog::OnTimerHook(id);
    (void)refresh_.OnTimer(id, [this] {
        if (!autoRefresh_)
            return false;
        // A peer that stops answering ends the auto-refresh; nothing is shown.
        if (!RefreshSensors(true)) {
            SetAutoRefresh(false);
            return false;
        }
        // Switched off while the refresh ran, the runner has stopped: no next tick.
        refresh_.SetPeriod(FixedGridNextDelay(nextTick_, GetDayMsNow(), periodMs_));
        return true;
    });
}

void CHardwareMonitoringListDlg::OnDestroyHook()
{
    // The timer goes first, so that no refresh starts while the base class tears the dialog down.
    refresh_.Stop();
    CKListDialog::OnDestroyHook();
}

void CHardwareMonitoringListDlg::OnModify()
{
    if (RefuseUnserved(kTableHardwareThresholds, kEmsQuery, IDS_FAIL_QUERY))
        return;
    CHardwareMonitoringThresholdDlg dlg(this);
    dlg.SetNeEntity(GetNeId(), &GetEntity());
    // The rows show thresholds from the sensor records, so an accepted change needs a new read,
    // silent while auto-refresh is on.
    if (dlg.DoModal() == ui::IDOK)
        (void)RefreshSensors(autoRefresh_);
}

// ---------------------------------------------------------------- thresholds

CHardwareMonitoringThresholdDlg::CHardwareMonitoringThresholdDlg(ui::Window* parent)
    : CKDialog(IDD_HARDWARE_THRESHOLD, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::HardwareMonitoring),
                 .needs = Needs::Ne,
                 .reads = kTableHardwareThresholds,
                 .okWaitsForRead = true,
                 .writes = kTableHardwareThresholds,
                 .writeFunction = PrivilegeFunction::HardwareMonitoring,
                 .writesFrom = WritesFrom::Read});
    // Typed values outside the spins' range are refused, not cut into the
    // NE's 16-bit fields; a threshold the NE holds outside it shows as it
    // is and goes back unchanged while the person leaves it.
    static const Field<Thresholds> kFields[] = {
        {IDC_HW_HIGH, &Thresholds::high,
         field::Range{.min = kLowest, .max = kHighest, .spin = IDC_HW_HIGH_SPIN, .keepsShown = true}},
        {IDC_HW_LOW, &Thresholds::low,
         field::Range{.min = kLowest, .max = kHighest, .spin = IDC_HW_LOW_SPIN, .keepsShown = true}},
    };
    BindFields(fields_, kFields);
}

void CHardwareMonitoringThresholdDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    TemperatureThresholdRecord read{};
    // If the read fails, fields_ keeps its defaults and the edits show 65 and 0.
    if (ReadRecord(read) == 0) {
        fields_.high = read.high;
        fields_.low = read.low;
    }
    (void)UpdateData(false);
}

void CHardwareMonitoringThresholdDlg::DoDataExchange(ui::DataExchange& dx)
{
    CKDialog::DoDataExchange(dx);
    // Checked only while saving and after the base class has accepted the fields, so one error is
    // raised at a time. Equal values are refused too: 64 below 65 passes, 65 with 65 does not.
    if (dx.IsSaving() && !dx.Failed() && fields_.low >= fields_.high)
        FailById(dx, IDS_ERR_MAX_NOT_ABOVE_MIN, IDC_HW_HIGH);
}

void CHardwareMonitoringThresholdDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const TemperatureThresholdRecord r{fields_.high, fields_.low};
    // A failed write leaves the dialog open with the typed values, and GetRecord does not show the
    // refused edit.
    if (Write(comm::RecordAction::Modify, r) != 0)
        return;
    record_ = r;
    EndDialog(ui::IDOK);
}

} // namespace ovram
