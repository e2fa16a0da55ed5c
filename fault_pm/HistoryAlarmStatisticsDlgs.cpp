/*
 * Collects the limits for a count of history alarms, queries the counts and shows them as a table
 * with one row per entity. OnOK of the criteria dialog turns the combos, severity buttons and date
 * pickers into an entity, a severity and two times, and hands them to the statistics dialog before
 * showing it. That dialog builds its query from them at its first show, and LoadCounts adds the
 * returned records up in the list's own cells. The alarm list opened from there takes over the
 * severity and times.
 */
#include "fault_pm/HistoryAlarmStatisticsDlgs.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/NeRecord.h"
#include "core/wire/TableCodes.h"
#include "fault_pm/AlarmEventDlg.h"
#include "fault_pm/AlarmPresentation.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "kit/DateUserString.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/AlarmSetup.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of IDS_COL_ALARM_STATISTICS: number, entity, total, then one per
// severity critical .. info.
enum StatColumn : int { kStNo = 0, kStEntity, kStTotal, kStFirstSeverity };

constexpr int kSeverityRadios[] = {IDC_SEVERITY_CRITICAL, IDC_SEVERITY_MAJOR_CHOICE, IDC_SEVERITY_MINOR,
                                   IDC_SEVERITY_WARNING, IDC_SEVERITY_INFO};

// The list cells double as the running sums, and this reads one back; text without a leading
// number gives 0.
unsigned long CellNumber(ui::ListView& list, int row, int column)
{
    return std::strtoul(list.GetItemText(row, column).substr(0, 20).c_str(), nullptr, 10);
}

} // namespace

// ---------------------------------------------------------------- criteria

CHistoryAlarmStatisticsCriteriaDlg::CHistoryAlarmStatisticsCriteriaDlg(ui::Window* parent)
    : CKDialog(IDD_HISTORY_STATISTICS_CRITERIA, parent), entity_(*this, {IDC_STAT_SHELF, IDC_STAT_SLOT, IDC_STAT_PORT})
{
    SetContract({.open = ByMode(PrivilegeFunction::AlarmHistory), .needs = Needs::Ne});
    static const Field<Fields> kFields[] = {
        {IDC_STAT_QUERY_BY, &Fields::queryBy, field::Check{}},
        {IDC_FROM_ON, &Fields::fromOn, field::Check{}},
        {IDC_TO_ON, &Fields::toOn, field::Check{}},
        // The severity buttons, critical .. info.
        {IDC_SEVERITY_CRITICAL, &Fields::severity, field::Radio{.first = 1}},
    };
    BindFields(fields_, kFields);
    OnCommandCode(IDC_STAT_SHELF, ui::CBN_SELCHANGE, [this] { entity_.OnShelfChanged(); });
    OnCommandCode(IDC_STAT_SLOT, ui::CBN_SELCHANGE, [this] { entity_.OnSlotChanged(); });
    OnCommandCode(IDC_STAT_PORT, ui::CBN_SELCHANGE, [this] { entity_.OnPortChanged(); });
    for (int id : {IDC_STAT_QUERY_BY, IDC_FROM_ON, IDC_TO_ON})
        OnCommandId(id, [this] { OnChecks(); });
    for (int id : {IDC_STAT_FROM_DATE, IDC_TO_DATE})
        OnNotifyId(id, ui::DTN_USERSTRING, [](ui::NotifyInfo& n) { (void)OnDateUserString(n); });
}

void CHistoryAlarmStatisticsCriteriaDlg::OnFirstShowHook()
{
    // The NE itself is no entity of its own here.
    if (GetEntity().Index() == 1) {
        const CEntityRef none(EntityIndex{0});
        SetNeEntity(GetNeId(), &none);
    }
    InitTimeWindowPickers(*this, {IDC_STAT_FROM_DATE, IDC_STAT_FROM_TIME, IDC_TO_DATE, IDC_STAT_TO_TIME},
                          kCriteriaDateFormat);
    CDataStore& store = BaseHost().Store();
    {
        // The lock spans both the name and the combos, as both are read through ne. If it is not
        // obtained, the name is blank and the combos are disabled, just as for an NE that is not
        // in the store.
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        SetDlgItemText(IDC_STAT_NE_NAME, ne != nullptr ? std::string(ne->name) : std::string());
        entity_.Fill(ne, GetEntity().Address());
        if (ne == nullptr)
            for (int id : {IDC_STAT_SHELF, IDC_STAT_SLOT, IDC_STAT_PORT})
                EnableControl(id, 0);
    }
    (void)UpdateData(false);
    // Runs after UpdateData has set the check boxes, because it enables the other controls from
    // their state.
    OnChecks();
}

void CHistoryAlarmStatisticsCriteriaDlg::OnChecks()
{
    const int bySeverity = IsDlgButtonChecked(IDC_STAT_QUERY_BY);
    for (int id : kSeverityRadios)
        EnableControl(id, bySeverity);
    const int from = IsDlgButtonChecked(IDC_FROM_ON);
    const int to = IsDlgButtonChecked(IDC_TO_ON);
    EnableControl(IDC_STAT_FROM_DATE, from);
    EnableControl(IDC_STAT_FROM_TIME, from);
    EnableControl(IDC_TO_DATE, to);
    EnableControl(IDC_STAT_TO_TIME, to);
}

void CHistoryAlarmStatisticsCriteriaDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::uint32_t from = PickedTime(*this, IDC_STAT_FROM_DATE, IDC_STAT_FROM_TIME);
    const std::uint32_t to = PickedTime(*this, IDC_TO_DATE, IDC_STAT_TO_TIME);
    const bool fromOn = fields_.fromOn != 0;
    const bool toOn = fields_.toOn != 0;
    // The order matters only when both ends are limited: the pickers are read even when switched
    // off, and such a time must not cause a refusal. Equal times pass.
    if (fromOn && toOn && to < from) {
        ShowErrorById(IDS_ERR_START_AFTER_STOP, IDC_STAT_FROM_DATE, IDC_STAT_FROM_DATE, IDC_TO_DATE,
                      IDC_STAT_FROM_TIME, IDC_STAT_TO_TIME);
        return;
    }
    // 0 stands for no chosen severity when the check box is off; otherwise the buttons give 1 for
    // critical up to 5 for info.
    const std::uint32_t severity = fields_.queryBy != 0 ? static_cast<std::uint32_t>(fields_.severity) : 0;
    const CEntityRangeCombos::Pick pick = entity_.Picked();
    const CEntityRef entity(&pick.entity);
    CHistoryAlarmStatisticsDlg dlg(this);
    dlg.SetNeEntity(GetNeId(), &entity);
    // The entity and the limits are set before DoModal, since the counts are queried at the first
    // show. This dialog stays open afterwards, so the person can change the limits and query
    // again.
    dlg.SetQuery(pick.subtree, severity, fromOn ? from : 0, toOn ? to : 0);
    dlg.DoModal();
}

// ---------------------------------------------------------------- the counts

CHistoryAlarmStatisticsDlg::CHistoryAlarmStatisticsDlg(ui::Window* parent)
    : CKListDialog(IDD_HISTORY_STATISTICS, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::AlarmHistory), .needs = Needs::Ne});
    // Position 18 of the list menus: Alarm List, Export, Close.
    DeclareList({.menu = ListMenu(18), .exportStem = "HisAlmSt"});
    BindListCommands(*this, {{IDC_STAT_ALARM_LIST, ID_SHOW, [this] { OnAlarmList(); }}});
}

AlarmStatisticsCriteria CHistoryAlarmStatisticsDlg::MakeQuery() const
{
    AlarmStatisticsCriteria q{};
    const EntityIndex index = GetEntity().Index();
    q.firstEntity = index;
    q.lastEntity = index;
    if (subtree_ != 0) {
        const EntityAddress& a = GetEntity().Address();
        // min and max keep the entity itself inside the range wherever its index lies: index 50
        // with a subtree of 51 to 60 gives 50 to 60. Without the subtree both ends stay 50.
        q.firstEntity = std::min(index, EntitySubtreeMinIndex(&a, kLevelPort));
        q.lastEntity = std::max(index, EntitySubtreeMaxIndex(&a, kLevelPort));
    }
    q.severity = severity_;
    q.startTime = from_;
    q.endTime = to_;
    return q;
}

void CHistoryAlarmStatisticsDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    SetListColumnsById(IDS_COL_ALARM_STATISTICS);
    // The counts by number; the first two columns in the entities' order.
    SortCellsBy(IDC_LIST, {{CellOrder::None}, {CellOrder::None}, {CellOrder::Number}, {CellOrder::Number},
                           {CellOrder::Number}, {CellOrder::Number}, {CellOrder::Number}, {CellOrder::Number}});
    SetImageList(IDC_LIST);
    SetSubItemImageList(IDC_LIST);
    LoadCounts();
}

void CHistoryAlarmStatisticsDlg::LoadCounts()
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    // Cleared first, so a failed check or query leaves no old counts on screen.
    list->DeleteAllItems();
    CDataStore& store = BaseHost().Store();
    {
        // Checks that the NE exists, then releases the lock for the duration of the query. Below
        // it is taken again and the NE found afresh, as this result may no longer hold by then.
        const CStoreLock hold(store, kStorePassWaitMs);
        if (!hold || store.FindNe(static_cast<std::uint32_t>(GetNeId())) == nullptr)
            return;
    }
    std::vector<AlarmStatisticsRecord> rows;
    if (Query(kTableAlarmStatistics, MakeQuery(), rows, IDS_FAIL_QUERY) != 0)
        return;
    const CStoreLock hold(store, kStorePassWaitMs);
    CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    if (ne == nullptr)
        return;
    for (const AlarmStatisticsRecord& r : rows) {
        // The entity index kept as item data identifies the row, so several records of one entity,
        // such as one per severity, land in the same row.
        int row = list->FindItemData(static_cast<std::intptr_t>(r.entityIndex));
        if (row < 0) {
            row = list->InsertItem(list->GetItemCount(), std::to_string(list->GetItemCount() + 1));
            if (row < 0)
                break;
            const EntityAddress address = EntityIndexToAddress(r.entityIndex);
            list->SetItemText(row, kStEntity, store.FormatEntityName(ne, address, 0, 0));
            SetSubItemImage(row, kStEntity, LevelIcon(address.count));
            // The counts begin at 0, so a severity without a record still shows a number.
            for (int c = kStTotal; c < kStFirstSeverity + 5; ++c)
                list->SetItemText(row, c, "0");
            (void)list->SetItemData(row, static_cast<std::intptr_t>(r.entityIndex));
        }
        // Tested after the row is made: an entity with a record of another severity is still
        // listed, but that record counts neither in a severity column nor in the total.
        if (r.severity < kSeverityCritical || r.severity > kSeverityInfo)
            continue;
        // Severity 1 goes to column 3 and severity 5 to column 7. Records of 4 critical and 2 info
        // alarms for one entity make 4 in column 3, 2 in column 7 and a total of 6.
        const int column = kStFirstSeverity + static_cast<int>(r.severity) - 1;
        list->SetItemText(row, column, std::to_string(CellNumber(*list, row, column) + r.count));
        list->SetItemText(row, kStTotal, std::to_string(CellNumber(*list, row, kStTotal) + r.count));
    }
}

void CHistoryAlarmStatisticsDlg::OnAlarmList()
{
    CAlarmEventDlg dlg(this);
    AlarmEventCriteria& c = dlg.Criteria();
    c.active = 0;
    c.severity = static_cast<int>(severity_);
    c.fromTime = from_;
    c.toTime = to_;
    const int row = SelectedRow();
    // A row's counts belong to its entity alone, so a selected row opens the list without the
    // subtree. With nothing selected, the dialog's own entity is passed with the subtree.
    if (row >= 0) {
        const CEntityRef entity(static_cast<EntityIndex>(Item<ui::ListView>(IDC_LIST)->GetItemData(row)));
        dlg.SetNeEntity(GetNeId(), &entity);
        c.subtree = 0;
    } else {
        dlg.SetNeEntity(GetNeId(), &GetEntity());
        c.subtree = 1;
    }
    dlg.DoModal();
}

} // namespace ovram
