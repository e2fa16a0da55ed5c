/*
 * Shows one NE's own alarm log a page at a time, with filters by severity and name and a count per
 * severity. Opening reads the NE's clock first, because the offset derived from it turns logged
 * times into this computer's, and then asks for the latest entries. LoadLog puts the replies into
 * a fixed store and AddLogRow turns them into rows; the filters list again from that store without
 * asking the NE. The range edits and display_ mirror each other through UpdateData, so a new range
 * has to be written to the edits before a load reads them back. Page moves are worked out in 64
 * bits and narrowed again.
 */
#include "fault_pm/NeAlarmEventLogDlg.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "core/EntityModel.h"
#include "core/EntityNode.h"
#include "core/NeRecord.h"
#include "core/DateTime.h"
#include "fault_pm/AlarmPresentation.h"
#include "core/StoreLock.h"
#include "fault_pm/DetailedAlarmEventDlgs.h"
#include "kit/BaseHost.h"
#include "kit/ListCommands.h"
#include "platform/Resources.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Menus.h"
#include "res/ids/NeLog.h"
#include "res/ids/Strings.h"

namespace ovram {

// ---------------------------------------------------------------- paging
namespace ne_log {

namespace {

// Widened to 64 bits, so that adding a page or a step to a range near the 32-bit limits cannot
// overflow.
RecordRange Wide(const LogRange& r) { return {r.first, r.last}; }

// The moves start from what the 32-bit range edits hold and end within the
// sequence numbers or a step of them beyond, which 32 bits hold as well.
LogRange Narrow(const RecordRange& r)
{
    return {static_cast<std::int32_t>(r.first), static_cast<std::int32_t>(r.last)};
}

} // namespace

LogRange Normalize(LogRange r) { return Narrow(paging::Normalized(Wide(r), kMaxSequence, kMaxPage)); }

LogRange Next(LogRange r) { return Narrow(paging::Next(Wide(r), kMaxSequence)); }

LogRange Previous(LogRange r)
{
    // The NE's numbers run round: the page before the first record is the
    // last page of the numbers.
    const RecordRange wide = Wide(r);
    // With 1 to 50 the page size is 50 and 50 - 50 is 0, so the result is the last 50 numbers,
    // ending at kMaxSequence.
    if (wide.last - wide.Size() <= 0)
        return Narrow({kMaxSequence + 1 - wide.Size(), kMaxSequence});
    return Narrow(paging::Previous(wide));
}

LogRange Spin(LogRange r, int delta)
{
    // The step is whole pages: a size of 50 and a delta of -2 move the range by -100.
    const RecordRange wide = Wide(r);
    // A step beyond all the numbers lands where a step of all of them does.
    const std::int64_t step = std::clamp<std::int64_t>(wide.Size() * delta, -kMaxSequence, kMaxSequence);
    return Narrow(paging::Spun(wide, step, kMaxSequence));
}

PagingState Paging(const LogRange& r)
{
    // The common rules set the controls first, then two are overridden: the head of the log can be
    // asked for whenever the range is not reversed, and a jump to the tail is never offered.
    PagingState s = paging::Controls(Wide(r), kMaxSequence);
    s.head = r.last >= r.first;
    s.tail = false;
    return s;
}

// The number of seconds to add to a logged time. West is positive, so a computer at UTC+8 passes
// -28800; with an NE zone of 8 the two zone terms cancel and the clock less the up time remains.
// For example, a clock of 1000000 and an up time of 5000 give 995000.
std::int32_t ClockOffset(const NeTimeRecord& clock, long biasWestSeconds)
{
    // The NE's clock, its zone and its up time give the moment it started in
    // its own reckoning; this is kept as the NE's log has always been read,
    // even where the NE's clock already runs in UTC.
    const std::int64_t offset = static_cast<std::int64_t>(clock.dateTime) -
                                static_cast<std::int64_t>(clock.timeZone) * 3600 -
                                static_cast<std::int64_t>(clock.upTime) - biasWestSeconds;
    return static_cast<std::int32_t>(offset);
}

} // namespace ne_log

namespace {

// Hidden columns: location, receive, clear, acknowledging person and time.
constexpr int kHiddenColumns[] = {2, 9, 10, 11, 12};

// An entry's state is the listed bit 0x100 plus one class bit: 0x80 for critical, then 0x40, 0x20,
// 0x10 and 0x08 down to info, and 0x04 for cleared. A state of 0 means the entry was not accepted
// when the page was loaded.
constexpr std::uint16_t kStateListed = 0x100;
constexpr std::uint16_t kStateCleared = 0x104;
constexpr std::uint16_t kClassCritical = 0x80;
constexpr std::uint32_t kClearedBit = 0x04;

// The controls switched off while a range edit does not hold a whole number.
constexpr std::uint16_t kPagingControls[] = {IDC_REFRESH, IDC_PAGE_FIRST, IDC_PAGE_PREV, IDC_PAGE_NEXT,
                                             IDC_RANGE_SPIN, 0};

// In the order of counters_: severity 1 to 5 at places 0 to 4, then the cleared entries.
constexpr int kCountTexts[CNeAlarmEventLogDlg::kCounterCount] = {
    IDC_COUNT_CRITICAL, IDC_COUNT_MAJOR, IDC_COUNT_MINOR, IDC_COUNT_WARNING, IDC_COUNT_INFO, IDC_COUNT_CLEAR};

// The alarm model of a log entry: that of the detected type, else of the
// planned type, else the one the entity's position takes when empty.
const CEntityModel* LogEntryModel(CDataStore& store, CNeRecord* ne, const NeAlarmLogRecord& r)
{
    // A type that is given but has no model falls through to the next choice instead of ending the
    // search.
    if (!IsNoType(r.detectedType))
        if (const CEntityModel* m = store.FindEntityModel(r.detectedType))
            return m;
    if (!IsNoType(r.plannedType))
        if (const CEntityModel* m = store.FindEntityModel(r.plannedType))
            return m;
    return AlarmModelOf(store, ne, r.entityIndex, kTypeEmpty);
}

// The entry's time in this computer's reckoning; 0 would read as no time.
std::time_t ShownTime(std::uint32_t neTime, std::int32_t offset)
{
    // Unsigned addition wraps, so a negative offset subtracts: 100 with an offset of -40 gives 60.
    const auto t = static_cast<std::uint32_t>(neTime + static_cast<std::uint32_t>(offset));
    return static_cast<std::time_t>(t == 0 ? 1 : t);
}

// tzset has to run first, as it sets the C library's timezone. That value is in seconds west of
// UTC and leaves out daylight saving.
long ComputerBiasWest()
{
    tzset();
    return timezone;
}

} // namespace

CNeAlarmEventLogDlg::CNeAlarmEventLogDlg(ui::Window* parent) : CKListDialog(IDD_NE_ALARM_LOG, parent)
{
    // The record count of the settings becomes the end of the range, and OnHeadOfLog takes the
    // size of the first page from the range.
    display_.last = static_cast<std::int32_t>(BaseHost().GetSettings().hisAlarmRecCnt);
    static const Field<Display> kFields[] = {
        {IDC_SEVERITY_CRITICAL, &Display::critical, field::Check{}},
        {IDC_SEVERITY_MAJOR, &Display::major, field::Check{}},
        {IDC_SEVERITY_MINOR, &Display::minor, field::Check{}},
        {IDC_SEVERITY_WARNING, &Display::warning, field::Check{}},
        {IDC_SEVERITY_INFO, &Display::info, field::Check{}},
        {IDC_SEVERITY_CLEAR, &Display::cleared, field::Check{}},
        {IDC_ALARM_NAME_ON, &Display::nameFilter, field::Check{}},
        {IDC_ALARM_NAME, &Display::name, field::Text{}},
        {IDC_RANGE_FIRST, &Display::first, field::Range{INT32_MIN, INT32_MAX}, ui::IDP_PARSE_INT},
        {IDC_RANGE_LAST, &Display::last, field::Range{INT32_MIN, INT32_MAX}, ui::IDP_PARSE_INT},
    };
    BindFields(display_, kFields);
    for (int id : {IDC_SEVERITY_CRITICAL, IDC_SEVERITY_MAJOR, IDC_SEVERITY_MINOR, IDC_SEVERITY_WARNING,
                   IDC_SEVERITY_INFO, IDC_SEVERITY_CLEAR, IDC_ALARM_NAME_ON})
        OnCommandId(id, [this] { ApplyLogFilters(); });
    // Typing a name lists again only while the name filter is on, and not when ShowFields itself
    // writes the edit.
    OnCommandCode(IDC_ALARM_NAME, ui::EN_CHANGE, [this] {
        if (showing_ == 0 && IsDlgButtonChecked(IDC_ALARM_NAME_ON) != 0)
            ApplyLogFilters();
    });
    OnCommandCode(IDC_RANGE_FIRST, ui::EN_CHANGE, [this] { OnRangeEdited(); });
    OnCommandCode(IDC_RANGE_LAST, ui::EN_CHANGE, [this] { OnRangeEdited(); });
    OnNotifyId(IDC_RANGE_SPIN, ui::UDN_DELTAPOS, [this](ui::NotifyInfo& n) { OnSpin(n.delta); });
    OnCommandId(IDC_REFRESH, [this] { OnRefresh(); });
    OnCommandId(ID_REFRESH, [this] { OnRefresh(); });
    OnCommandId(IDC_PAGE_NEXT, [this] { OnNextPage(); });
    OnCommandId(IDC_PAGE_PREV, [this] { OnPreviousPage(); });
    OnCommandId(IDC_PAGE_FIRST, [this] { OnHeadOfLog(); });
    DeclareList({.menu = list_menu::kAlarmEvent,
                 .exportStem = "HisAlm",
                 .commands = AlarmRowCommands([this] { OnDetail(); }, {})});
    SetContract({.open = ByMode(PrivilegeFunction::AlarmHistory)});
    // Each column's key, then (for most) the entity, then the entry's place
    // in the page; the columns without a key keep the page's order.
    const ListColumn<Entry> entity = KeyColumn<Entry>([](const Entry& e) { return e.record.entityIndex; });
    const ListColumn<Entry> time = KeyColumn<Entry>([](const Entry& e) { return e.record.time; });
    const ListColumn<Entry> severity = ThenBy(RankColumn(&Entry::severity, kSeverityRanks), entity);
    // Columns not assigned below, among them the sequence number, stay unordered. Severity and
    // alarm type share one order, as do the columns that tell where the entity is.
    std::vector<ListColumn<Entry>> columns(kColAckTime + 1, UnorderedColumn<Entry>());
    columns[kColSeverity] = severity;
    columns[kColAlarmType] = severity;
    columns[kColLocation] = entity;
    columns[kColNe] = entity;
    columns[kColSlotPort] = entity;
    columns[kColEntityType] = ThenBy(ThenBy(CaselessColumn(&Entry::entityType), time), entity);
    columns[kColOccurTime] = ThenBy(time, entity);
    SortRecordsBy(IDC_LIST, RecordColumns(store_, std::move(columns)));
}

void CNeAlarmEventLogDlg::OnFirstShowHook()
{
    // LoadLog fills these places and never adds to them, so the store has to get its size before
    // the first load.
    store_.assign(kStoreSize, Entry{});
    received_ = 0;
    UpdateListCommands();
    SetTitle(title::kNe | title::kLocation);
    SetUpAlarmList(*this, IDS_COL_ALARM_EVENTS);
    for (int column : kHiddenColumns)
        SetColumnHidden(column, 1, IDC_LIST);
    ShowFields();
    UpdatePaging();

    (void)BaseHost().SetPduTrace(0, 1);
    std::vector<NeTimeRecord> clock;
    // The offset has to be known before the first page is read, since AddLogRow writes the times
    // with it. If the clock cannot be read, the dialog opens without a page.
    if (Query<kTableNeClock>(clock, IDS_FAIL_QUERY) == 0 && !clock.empty()) {
        clockOffset_ = ne_log::ClockOffset(clock.front(), ComputerBiasWest());
        OnHeadOfLog();
    }
    (void)BaseHost().SetPduTrace(1, 1);
}

void CNeAlarmEventLogDlg::OnDrawHook(ui::DeviceContext& dc) { PaintSeverityLegends(*this, dc, true); }

void CNeAlarmEventLogDlg::OnOK() { OnMenuClose(); }

void CNeAlarmEventLogDlg::ResetCounters()
{
    std::fill(std::begin(counters_), std::end(counters_), 0u);
    WriteCounters();
}

void CNeAlarmEventLogDlg::WriteCounters() { WriteAlarmCounts(*this, kCountTexts, counters_); }

void CNeAlarmEventLogDlg::Resort() { SortList(GetSortColumn(), GetSortDirection(), IDC_LIST); }

// Reads one page and lists it. A first of 0 asks another table for the latest count entries;
// otherwise the request names both ends, so 101 and a count of 50 ask for 101 to 150. A count of 0
// stands for the number in the settings. Returns false when the fields cannot be read or the query
// fails, and the list is then empty.
bool CNeAlarmEventLogDlg::LoadLog(std::uint32_t first, std::uint32_t count)
{
    Item<ui::ListView>(IDC_LIST)->DeleteAllItems();
    UpdateListCommands();
    if (!UpdateData(true))
        return false;
    CDataStore& store = BaseHost().Store();
    if (count == 0)
        count = BaseHost().GetSettings().hisAlarmRecCnt;
    ResetCounters();
    ShowFields();

    std::vector<NeAlarmLogRecord> replies;
    const NeAlarmLogQuery query{first, first == 0 ? count : first + count - 1};
    const TableCode table = first == 0 ? kTableAlarmLogLatest : kTableAlarmLog;
    const int rc = Query(table, query, replies, IDS_FAIL_QUERY);
    // The marks of the previous page go even when the read failed, so that none of its entries
    // counts as listed.
    for (Entry& e : store_)
        e.state = 0;
    // A failed read leaves nothing behind: the filters would otherwise list
    // the previous page's entries under the range now shown.
    received_ = rc == 0 ? replies.size() : 0;
    if (rc == 0) {
        // The lock is held over the whole loop because the rows use the NE record. Without it ne
        // is null and AddLogRow refuses each entry, so the list stays empty.
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        // Replies beyond the size of the store are dropped.
        const std::size_t kept = std::min(received_, store_.size());
        for (std::size_t j = 0; j < kept; ++j) {
            store_[j].record = replies[j];
            store_[j].state = AddLogRow(store_[j], j, ne);
        }
    }
    WriteCounters();
    ShowFields();
    (void)NormalizeRange();
    UpdatePaging();
    Resort();
    return rc == 0;
}

// Adds one entry's row and counts it, and returns the state that ApplyLogFilters later tests.
// Returns 0, with neither a row nor a count, when there is no alarm bit, NE or model, when the
// model defines none of the bits, or when the name filter refuses the names. The severity boxes
// are not looked at here. The caller holds the store lock.
std::uint16_t CNeAlarmEventLogDlg::AddLogRow(Entry& entry, std::size_t index, CNeRecord* ne)
{
    const NeAlarmLogRecord& r = entry.record;
    if (r.alarmBits == 0 || ne == nullptr)
        return 0;
    CDataStore& store = BaseHost().Store();
    const CEntityModel* model = LogEntryModel(store, ne, r);
    if (model == nullptr)
        return 0;
    const std::vector<const CEntityAlarmDef*> defs = DefinedAlarms(*model, r.alarmBits);
    if (defs.empty() || !PassesNameFilter(defs, display_.nameFilter, display_.name))
        return 0;
    const std::string names = JoinAlarmNames(defs);
    // The entry is as severe as its most severe alarm.
    int severity = defs.front()->severity;
    for (const CEntityAlarmDef* def : defs)
        if (CompareSeverity(def->severity, severity) > 0)
            severity = def->severity;

    std::uint16_t state = 0;
    int icon = 0;
    std::string text;
    if (r.cleared == 1) {
        // Being cleared outweighs the alarms' own severity: 0 replaces it for the sorting and for
        // the detail dialog as well.
        severity = 0;
        icon = alarm_icon::kCleared;
        text = ui::LoadString(IDS_SEVERITY_CLEARED);
        state = kStateCleared;
        ++counters_[kCleared];
    } else {
        severity = ListedSeverity(severity);
        icon = SeverityIcon(severity);
        text = ui::LoadString(SeverityTextId(severity));
        // Severity 1 gives 0x180, severity 3 gives 0x120 and severity 5 gives 0x108. The shift and
        // the counter below both need a severity from 1 to 5.
        state = static_cast<std::uint16_t>(kStateListed | (kClassCritical >> (severity - 1)));
        ++counters_[severity - 1];
    }
    entry.severity = severity;
    entry.entityType = model->note;

    auto* list = Item<ui::ListView>(IDC_LIST);
    const int row = list->InsertItem(list->GetItemCount(), std::to_string(r.sequence), icon);
    if (row < 0)
        return state;
    (void)list->SetItemData(row, static_cast<std::intptr_t>(index));
    const EntityAddress address = EntityIndexToAddress(r.entityIndex);
    WriteAlarmRow(*list, row,
                  {text, store.GetNeLocationName(ne), ne->name, store.FormatEntityName(ne, address, 0, 0), address.count,
                   model->note, CategoryText(r.category), names, FormatDateTime2(ShownTime(r.time, clockOffset_)),
                   ""});
    return state;
}

// Lists the loaded page again under the boxes now checked. The counters start from zero and are
// raised again by AddLogRow, so they cover the listed entries only.
void CNeAlarmEventLogDlg::ApplyLogFilters()
{
    if (!UpdateData(true))
        return;
    // Built from the same class bits as the states: critical and minor checked give 0xA0, which
    // lets a minor entry (0x120) through but not a cleared one (0x104).
    std::uint32_t mask = 0;
    const int boxes[] = {display_.critical, display_.major, display_.minor, display_.warning, display_.info};
    for (int i = 0; i < 5; ++i)
        if (boxes[i] != 0)
            mask |= kClassCritical >> i;
    if (display_.cleared != 0)
        mask |= kClearedBit;
    Item<ui::ListView>(IDC_LIST)->DeleteAllItems();
    UpdateListCommands();
    ResetCounters();
    ShowFields();
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        const std::size_t listed = std::min(received_, store_.size());
        for (std::size_t i = 0; i < listed; ++i) {
            Entry& e = store_[i];
            // The result is dropped on purpose: an entry that the name filter hides now keeps its
            // state and can come back when the name changes.
            if ((e.state & kStateListed) != 0 && (e.state & mask) != 0)
                (void)AddLogRow(e, i, ne);
        }
    }
    WriteCounters();
    ShowFields();
    Resort();
}

// Reads the edits into display_ and brings the range within the limits. The edits are written back
// only when the range changed, so a valid one is left as typed. False means the fields could not
// be read.
bool CNeAlarmEventLogDlg::NormalizeRange()
{
    if (!UpdateData(true))
        return false;
    const LogRange now = Range();
    const LogRange r = ne_log::Normalize(now);
    if (r != now) {
        display_.first = r.first;
        display_.last = r.last;
        ShowFields();
    }
    return true;
}

void CNeAlarmEventLogDlg::UpdatePaging() { EnablePageControls(*this, ne_log::Paging(Range())); }

void CNeAlarmEventLogDlg::ShowFields()
{
    // Writing the edits raises their change notifications; those are the
    // person's edits only.
    ++showing_;
    (void)UpdateData(false);
    --showing_;
}

void CNeAlarmEventLogDlg::OnRangeEdited()
{
    if (showing_ != 0)
        return;
    // While a number is being typed an edit can be empty or hold just a sign. Checking here first
    // avoids calling UpdateData on such text at each keystroke; paging stays off until both edits
    // hold 32-bit numbers.
    bool complete = true;
    for (int id : {IDC_RANGE_FIRST, IDC_RANGE_LAST}) {
        bool number = false;
        const std::int64_t value = GetDlgItemInt(id, &number);
        complete = complete && number && !GetDlgItemText(id).empty() && value >= INT32_MIN && value <= INT32_MAX;
    }
    if (!complete) {
        EnableControls(kPagingControls, 0);
        return;
    }
    EnableControl(IDC_REFRESH, 1);
    if (NormalizeRange())
        UpdatePaging();
}

void CNeAlarmEventLogDlg::LoadRange(const LogRange& r)
{
    // The edits are written before the load because LoadLog starts by reading them back into
    // display_; otherwise the old range would return.
    display_.first = r.first;
    display_.last = r.last;
    ShowFields();
    UpdatePaging();
    (void)LoadLog(static_cast<std::uint32_t>(r.first), static_cast<std::uint32_t>(r.last - r.first + 1));
}

void CNeAlarmEventLogDlg::OnRefresh()
{
    if (!NormalizeRange())
        return;
    LoadRange(Range());
}

void CNeAlarmEventLogDlg::OnNextPage()
{
    if (!NormalizeRange())
        return;
    LoadRange(ne_log::Next(Range()));
}

void CNeAlarmEventLogDlg::OnPreviousPage()
{
    if (!NormalizeRange())
        return;
    LoadRange(ne_log::Previous(Range()));
}

void CNeAlarmEventLogDlg::OnHeadOfLog()
{
    // Only the size of the present range matters here: 101 to 150 asks for the latest 50 entries.
    if (!NormalizeRange())
        return;
    const LogRange r = Range();
    (void)LoadLog(0, static_cast<std::uint32_t>(r.last - r.first + 1));
    // With no row listed, the range stays as it is. A row means that at least one record was kept,
    // so kept - 1 below is a valid place.
    if (Item<ui::ListView>(IDC_LIST)->GetItemCount() == 0)
        return;
    const std::size_t kept = std::min(received_, store_.size());
    // The range now takes the sequence numbers of the first and last records received, so that
    // paging goes on from the entries shown.
    display_.first = static_cast<std::int32_t>(store_.front().record.sequence);
    display_.last = static_cast<std::int32_t>(store_[kept - 1].record.sequence);
    ShowFields();
    UpdatePaging();
}

// Moves only the range in the edits; the list keeps its page until the person refreshes.
void CNeAlarmEventLogDlg::OnSpin(int delta)
{
    if (!NormalizeRange())
        return;
    const LogRange r = ne_log::Spin(Range(), delta);
    display_.first = r.first;
    display_.last = r.last;
    ShowFields();
    UpdatePaging();
}

void CNeAlarmEventLogDlg::OnDetail()
{
    // The row's item data, set in AddLogRow, is the entry's place in store_, so the right entry is
    // found however the list is sorted.
    const auto selected = SelectedStoredRow(store_.size());
    if (!selected)
        return;
    const Entry& e = store_[selected->index];
    const CEntityRef entity(e.record.entityIndex);
    CDetailedNeAlarmEventDlg dlg;
    dlg.SetNeEntity(GetNeId(), &entity);
    DetailedAlarmFields& f = dlg.Fields();
    f.plannedType = e.record.plannedType;
    f.onlineType = e.record.detectedType;
    f.alarmBits = e.record.alarmBits;
    f.severity = e.severity;
    // The stored time, not the cell's text read back: that reading refuses
    // years before 2000, which an NE with an unset clock logs.
    const auto shown = static_cast<std::uint32_t>(ShownTime(e.record.time, clockOffset_));
    // The log record has a single time, so it serves as both the occurrence and the receive time.
    f.occurTime = shown;
    f.receiveTime = shown;
    f.cleared = e.record.cleared == 1 ? 1 : 0;
    dlg.DoModal();
}

} // namespace ovram
