/*
 * Asks the server for one page of alarm records, keeps the page in store_ and lists it. Beside
 * each record, classWords_ keeps a word with its severity and acknowledgement bits, so that a
 * changed display box refills the list from memory without a new request. Query and ApplyFilter
 * both clear the rows, hold the store lock while AddRecordRow resolves names and adds rows, then
 * write the counters and sort. A row's item data is its index in store_, and the row commands use
 * it to get from a sorted row back to its record. The caller must set the criteria before the
 * dialog is run.
 */
#include "fault_pm/AlarmEventDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "core/EntityModel.h"
#include "core/EntityNode.h"
#include "core/NeRecord.h"
#include "core/Settings.h"
#include "core/DateTime.h"
#include "core/TextFields.h"
#include "core/wire/TableCodes.h"
#include "fault_pm/AlarmAcknowledgementDlg.h"
#include "fault_pm/AlarmPresentation.h"
#include "core/StoreLock.h"
#include "fault_pm/DetailedAlarmEventDlgs.h"
#include "fault_pm/EntityPickers.h"
#include "kit/BaseHost.h"
#include "kit/ListCommands.h"
#include "platform/Resources.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Functions of the active alarms and of the history; of the acknowledgement.
// Subtrees reach down to the ports.
constexpr int kSubtreeDepth = 4;

// Columns of the list (string IDS_COL_ALARM_EVENTS).
enum Column : int {
    // The values are list column numbers and also serve as offsets into the sort keys and the row
    // texts, so their order must agree with the column string.
    kNo = 0,
    kSeverity,
    kLocation,
    kNe,
    kSlotPort,
    kEntityType,
    kAlarmType,
    kAlarms,
    kOccurTime,
    kReceiveTime,
    kClearTime,
    kAckPerson,
    kAckTime,
};

// A record of an NE outside the dialog's location shows grey with only its
// first six cells.
constexpr int kOutsideImage = 0;
// Image 0 is more than a colour: the row commands take it as the mark of a record outside the
// location and are not offered there.
constexpr RowColorEntry kOutsideColors{kOutsideImage, 0x808080, 0xC0C0C0};

// Position i belongs to severity i + 1 here and in kCountTexts, so critical (1) comes first and
// info (5) last.
constexpr int kSeverityBoxes[CAlarmEventDlg::kSeverityCount] = {
    IDC_SEVERITY_CRITICAL, IDC_SEVERITY_MAJOR, IDC_SEVERITY_MINOR, IDC_SEVERITY_WARNING, IDC_SEVERITY_INFO};
constexpr int kCountTexts[CAlarmEventDlg::kSeverityCount] = {IDC_COUNT_CRITICAL, IDC_COUNT_MAJOR, IDC_COUNT_MINOR,
                                                             IDC_COUNT_WARNING, IDC_COUNT_INFO};
// Hidden for the history and under direct control, in OnFirstShowHook.
constexpr std::uint16_t kServerOnlyControls[] = {IDC_ALARM_ACKNOWLEDGE, IDC_ALARM_ACK, IDC_ALARM_NACK, 0};
constexpr int kServerOnlyColumns[] = {kLocation, kClearTime, kAckPerson, kAckTime};

int SeverityOf(const AlarmEventRecord& r) { return ListedSeverity(static_cast<int>(r.severity)); }

} // namespace

CAlarmEventDlg::CAlarmEventDlg(ui::Window* parent) : CKListDialog(IDD_ALARM_EVENT, parent)
{
    // A row outside the criteria offers neither Detail nor Acknowledge.
    DeclareList({.menu = list_menu::kAlarmEvent,
                 .exportStem = "HisAlm",
                 .commands = AlarmRowCommands([this] { OnDetail(); }, [this] { OnAcknowledge(); },
                                              [this](int row) { return GetItemImage(row, IDC_LIST) != kOutsideImage; })});
    // A change of the display boxes goes to ApplyFilter, which works on the records already
    // loaded.
    BindAlarmDisplay(*this, display_, [this] { ApplyFilter(); });
    // Record numbers are the server's int.
    DeclarePaging({.table = kTableAlarmLog, .largestTyped = 0x7FFFFFFF});
    // Each column's own key, then (for most) location, NE and entity, then
    // the record's place in the page.
    using R = AlarmEventRecord;
    // Times are compared as signed 32-bit numbers, so a value of 0xFFFFFFFF counts as -1 and sorts
    // below 0.
    const auto signedTime = [](std::uint32_t R::*member) {
        return KeyColumn<R>([member](const R& r) { return static_cast<std::int32_t>(r.*member); });
    };
    // The qualifier selects the function that makes a sort key; the enum above is also called
    // Column.
    const ListColumn<R> entity = ovram::Column(&R::entityIndex);
    const ListColumn<R> place = ThenBy(ThenBy(CaselessColumn(&R::locationName), CaselessColumn(&R::neName)), entity);
    const ListColumn<R> severity = ThenBy(RankColumn(&R::severity, kSeverityRanks), place);
    const ListColumn<R> none = UnorderedColumn<R>();
    // Every column starts without a key of its own; the number and alarm name columns keep that
    // state.
    std::vector<ListColumn<R>> columns(kAckTime + 1, none);
    columns[kSeverity] = severity;
    // The alarm type column has the same order as the severity column, not that of its text.
    columns[kAlarmType] = severity;
    columns[kLocation] = place;
    columns[kNe] = ThenBy(CaselessColumn(&R::neName), entity);
    columns[kSlotPort] = columns[kNe];
    // The planned type keeps the rows of one model together.
    columns[kEntityType] = ThenBy(ovram::Column(&R::detectedType), place);
    columns[kOccurTime] = ThenBy(signedTime(&R::occurTime), place);
    columns[kReceiveTime] = ThenBy(signedTime(&R::receiveTime), place);
    columns[kClearTime] = ThenBy(signedTime(&R::clearTime), place);
    columns[kAckPerson] = ThenBy(CaselessColumn(&R::ackUser), place);
    columns[kAckTime] = ThenBy(signedTime(&R::ackTime), place);
    // The keys are read from the records in store_, not from the cell texts, so the item data must
    // hold a valid index into store_ whenever the list is sorted.
    SortRecordsBy(IDC_LIST, RecordColumns(store_, std::move(columns)));
}

bool CAlarmEventDlg::OnInitDialog()
{
    // The criteria, set by the caller after construction, choose the function.
    SetContract({.open = ByMode(criteria_.active != 0 ? PrivilegeFunction::ActiveAlarms
                                                       : PrivilegeFunction::AlarmHistory)});
    return CKListDialog::OnInitDialog();
}

void CAlarmEventDlg::OnFirstShowHook()
{
    const bool direct = BaseHost().IsDirectControl() != 0;
    store_.clear();
    store_.reserve(static_cast<std::size_t>(GetPagingDeclaration().maxPageSize));
    classWords_.clear();

    ResetDisplayBoxes();
    if (criteria_.active == 0 || direct)
        ShowControls(kServerOnlyControls, 0);
    // What the query leaves out cannot be shown, so its box stays off.
    const int* boxes[] = {&display_.critical, &display_.major, &display_.minor, &display_.warning, &display_.info};
    // The boxes have just been set from the criteria, so their values also say which may be used.
    // A query for severity 2 leaves only the major box enabled.
    for (int i = 0; i < kSeverityCount; ++i)
        EnableControl(kSeverityBoxes[i], *boxes[i]);
    EnableControl(IDC_ALARM_NACK, display_.nack);
    UpdateListCommands();

    SetTitle(title::kText | title::kBefore, criteria_.active != 0 ? "Active" : "History", nullptr, 1);
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    SetUpAlarmList(*this, IDS_COL_ALARM_EVENTS, {&kOutsideColors, 1});
    if (direct)
        for (int column : kServerOnlyColumns)
            SetColumnHidden(column, 1, IDC_LIST);
    // An alarm that is still active has no clear time to show.
    if (criteria_.active != 0)
        SetColumnHidden(kClearTime, 1, IDC_LIST);

    BuildQueryRecord();
    (void)UpdateData(false);
    // Query begins by reading the controls into display_, so the boxes must have been written by
    // UpdateData(false) before this call, or the values just set would be lost.
    Query();
}

void CAlarmEventDlg::BuildQueryRecord()
{
    // Starts from an empty record; the first record and the page size are left to QueryPage, which
    // gets those two members by pointer.
    query_ = AlarmEventQuery{};
    const CEntityRef& entity = GetEntity();
    // Without an NE there is no entity of its own: the NE level stands for all.
    const EntityIndex index = GetNeId() != 0 || criteria_.subtree != 0 ? entity.Index() : 0;
    query_.firstEntity = index;
    query_.lastEntity = index;
    if (criteria_.subtree != 0) {
        const EntityAddress& address = entity.Address();
        // The range is widened by min and max, so it contains the chosen entity itself whatever
        // the bounds of its subtree are.
        query_.firstEntity = std::min<std::uint32_t>(index, EntitySubtreeMinIndex(&address, kSubtreeDepth));
        query_.lastEntity = std::max<std::uint32_t>(index, EntitySubtreeMaxIndex(&address, kSubtreeDepth));
    }
    query_.severity = static_cast<std::uint32_t>(criteria_.severity);
    query_.startTime = criteria_.fromTime;
    query_.endTime = criteria_.toTime;
    query_.locationId = static_cast<std::uint32_t>(GetLocationId());
    query_.modelType = criteria_.modelType;
    query_.alarmMask = criteria_.alarmMask;
    query_.onlyAcknowledged = criteria_.onlyAcknowledged != 0 ? 1 : 0;
    query_.activeMode = criteria_.active != 0 ? 1 : 0;
}

// Sets the boxes to show all that the criteria let through. The name filter is not touched, so it
// stays in force when Query calls this after a reply.
void CAlarmEventDlg::ResetDisplayBoxes()
{
    int* boxes[] = {&display_.critical, &display_.major, &display_.minor, &display_.warning, &display_.info};
    for (int i = 0; i < kSeverityCount; ++i)
        *boxes[i] = criteria_.severity == 0 || criteria_.severity == i + 1 ? 1 : 0;
    display_.ack = 1;
    display_.nack = criteria_.onlyAcknowledged != 0 ? 0 : 1;
}

void CAlarmEventDlg::OnDrawHook(ui::DeviceContext& dc) { PaintSeverityLegends(*this, dc, false); }

void CAlarmEventDlg::OnOK() { OnMenuClose(); }

// ---- loading and listing ----------------------------------------------------

void CAlarmEventDlg::ClearRows()
{
    Item<ui::ListView>(IDC_LIST)->DeleteAllItems();
    // Each listing takes the zone as it is now, and the store's names as
    // they are now.
    times_ = CLocalTimeTexts{};
    // The listing caches NE pointers and names taken from the store, which may be used only under
    // the lock they were read in, so no listing may inherit them. store_ and classWords_ are kept,
    // because ApplyFilter lists from them.
    listing_ = Listing{};
    UpdateListCommands();
    std::fill(std::begin(counters_), std::end(counters_), 0u);
}

void CAlarmEventDlg::WriteCounters() { WriteAlarmCounts(*this, kCountTexts, counters_); }

void CAlarmEventDlg::ShowUnplaced()
{
    std::string text;
    // With none unplaced the text stays empty, which also wipes the hint of an earlier page.
    if (unplaced_ != 0) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, ui::LoadString(IDS_ALARMS_NOT_PLACED).c_str(), unplaced_);
        text = buffer;
    }
    SetDlgItemText(IDC_COUNT_UNPLACED, text);
}

bool CAlarmEventDlg::IsNetworkSeverityCount() const
{
    // True only if the query is limited by one severity and nothing else. The reply's total is
    // then the network's count of active alarms of that severity, and Query hands it to the store;
    // any further limit would make that count too low.
    return criteria_.active != 0 && GetLocationId() == 0 && GetNeId() == 0 && GetEntity().Index() <= 1 &&
           criteria_.modelType == 0 && criteria_.alarmMask == 0 && criteria_.onlyAcknowledged == 0 &&
           criteria_.fromTime == 0 && criteria_.toTime == 0 && criteria_.severity >= 1 &&
           criteria_.severity <= kSeverityCount;
}

int CAlarmEventDlg::Refresh(bool /*silent*/)
{
    Query();
    return 0;
}

void CAlarmEventDlg::Query()
{
    // The old rows and counts go before the request, so a failed query leaves an empty list and
    // not the previous page.
    ClearRows();
    if (!UpdateData(true))
        return;
    WriteCounters();

    std::vector<AlarmEventRecord> replies;
    bool valid = false;
    // The request runs without the data lock; the store is read afterwards.
    const int rc = QueryPage(query_, &AlarmEventQuery::firstRecord, &AlarmEventQuery::maxCount, replies, &valid);
    // Records and words are dropped together, since both are read with the same index.
    store_.clear();
    classWords_.clear();
    unplaced_ = 0;
    ShowUnplaced();
    if (rc != 0)
        return;

    ResetDisplayBoxes();
    if (valid) {
        // The reply's records become the store (a page is half a megabyte).
        store_ = std::move(replies);
        // One word per record, all 0 until AddRecordRow has classified the record.
        classWords_.assign(store_.size(), 0);
        CDataStore& store = BaseHost().Store();
        // The setting is read before the lock is taken, which keeps that read out of the locked
        // stretch.
        ReadIncludeSub();
        const CStoreLock hold(store, kStorePassWaitMs);
        if (hold)
            for (std::size_t j = 0; j < store_.size(); ++j)
                classWords_[j] = AddRecordRow(store_[j], j);
    }
    WriteCounters();
    ShowUnplaced();
    (void)UpdateData(false);
    if (valid && IsNetworkSeverityCount())
        BaseHost().Store().SetActiveAlarmCount(criteria_.severity, static_cast<int>(Page().total));
    // Rows are added in page order, so the user's sort order has to be applied again after every
    // fill.
    SortList(GetSortColumn(), GetSortDirection(), IDC_LIST);
}

void CAlarmEventDlg::ApplyFilter()
{
    if (!UpdateData(true))
        return;
    // The mask holds the bits of the ticked boxes, to be compared with each record's word.
    const std::uint32_t mask = AlarmDisplayMask(display_);
    ClearRows();
    WriteCounters();
    {
        CDataStore& store = BaseHost().Store();
        ReadIncludeSub();
        const CStoreLock hold(store, kStorePassWaitMs);
        if (hold)
            for (std::size_t j = 0; j < store_.size(); ++j) {
                const std::uint16_t word = classWords_[j];
                // A record needs an effect bit, a ticked severity and a ticked acknowledgement
                // state. An acknowledged major alarm thus shows only with both the major and the
                // acknowledged box ticked. A word of 0, given to records without alarm bits or
                // without a place, always fails.
                if ((word & alarm_mask::kEffects) != 0 && (word & mask & alarm_mask::kSeverities) != 0 &&
                    (word & mask & alarm_mask::kAcknowledgements) != 0)
                    (void)AddRecordRow(store_[j], j);
            }
    }
    WriteCounters();
    SortList(GetSortColumn(), GetSortDirection(), IDC_LIST);
}

void CAlarmEventDlg::ReadIncludeSub()
{
    includeSub_ = ReadSetting(Setting::IncludeSubNe, BaseHost().ProfilePath()) == 1;
}

// Adds the row of record j, if it is to be listed, and returns its class word: 0 if it has no
// alarm bits or cannot be placed, kUnnamed if none of its alarms is defined. The caller must hold
// the store lock, because NE, node and model pointers are used throughout.
std::uint16_t CAlarmEventDlg::AddRecordRow(const AlarmEventRecord& r, std::size_t j)
{
    if (r.alarmBits == 0)
        return 0;
    CDataStore& store = BaseHost().Store();
    // A page's records are mostly of one NE: its name is looked up once for
    // a run of them.
    const std::string_view neName(r.neName, strnlen(r.neName, sizeof r.neName));
    // neKnown is kept apart from the pointer so that a failed lookup is remembered too, and a run
    // of records from an unknown NE is searched for once.
    if (!listing_.neKnown || neName != listing_.neName) {
        listing_.neName.assign(neName);
        listing_.ne = store.FindNeByName(listing_.neName.c_str());
        listing_.neKnown = true;
    }
    CNeRecord* ne = listing_.ne;
    CEntityNode* node = ne != nullptr ? FindEntityByIndex(ne, r.entityIndex) : nullptr;
    // When the active alarms of one NE are asked for, the entity must exist in the NE's tree as
    // well; otherwise a known NE is enough.
    if (ne == nullptr || (criteria_.active != 0 && GetNeId() != 0 && node == nullptr)) {
        // The server's total counts it; the hint says why no row does.
        ++unplaced_;
        return 0;
    }
    const EntityAddress address = EntityIndexToAddress(r.entityIndex);
    const bool acknowledged = r.ackUser[0] != '\0';
    // The detected type is the planned one, as in the data store's records.
    const CEntityModel* model = AlarmModelOf(store, node, r.detectedType);
    // The pointer refers either to the listing's cached entry or to builtIn, which is declared out
    // here so that it lives until the row is written.
    const Listing::Alarms* alarms = nullptr;
    Listing::Alarms builtIn;
    if (model != nullptr) {
        // The names of a model's bits are the same for every record that
        // has them.
        auto [at, added] = listing_.alarms.try_emplace(std::pair(model, r.alarmBits));
        if (added) {
            at->second.defs = DefinedAlarms(*model, r.alarmBits);
            at->second.names = JoinAlarmNames(at->second.defs);
        }
        alarms = &at->second;
    } else if (const CEntityAlarmDef* def = BuiltInAlarmOf(store, r.entityIndex, r.detectedType, r.provisionedType)) {
        builtIn.defs.push_back(def);
        builtIn.names = JoinAlarmNames(builtIn.defs);
        alarms = &builtIn;
    }
    if (alarms == nullptr || alarms->defs.empty())
        return kUnnamed;
    const bool named = PassesNameFilter(alarms->defs, display_.nameFilter, display_.name);
    // Must lie in 1 to kSeverityCount, as it indexes the counters and severity texts as severity -
    // 1 and shifts the critical bit: severity 3 uses index 2 and a shift of 2.
    const int severity = SeverityOf(r);
    // The word holds what the record is, whether or not the name filter lists
    // it now, so that a later filter change can bring its row back.
    const auto word = static_cast<std::uint16_t>(alarm_mask::kWithoutEffect | (alarm_mask::kCritical >> (severity - 1)) |
                                                 (acknowledged ? kClassAcknowledged : kClassNotAcknowledged));
    if (!named)
        return word;

    // Counted before the location is looked at, so grey rows are included, while records held back
    // by the name filter are not.
    ++counters_[severity - 1];
    const bool inLocation = NeMatchesLocation(store, ne, static_cast<std::uint32_t>(GetLocationId()), includeSub_, false);
    auto* list = Item<ui::ListView>(IDC_LIST);
    const int row = list->InsertItem(list->GetItemCount(), std::to_string(r.recordNumber),
                                     inLocation ? SeverityIcon(severity) : kOutsideImage);
    if (row < 0)
        return word;
    (void)list->SetItemData(row, static_cast<std::intptr_t>(j));
    (void)list->SetItemImage(row, kEntityType, LevelIcon(address.count));

    std::string& severityText = listing_.severityTexts[static_cast<std::size_t>(severity - 1)];
    if (severityText.empty())
        severityText = ui::LoadString(SeverityTextId(severity));
    // An entity's name is made once per listing.
    const std::uint64_t entityKey = (std::uint64_t{ne->neId} << 32) | r.entityIndex;
    auto [name, addedName] = listing_.entityNames.try_emplace(entityKey);
    if (addedName)
        name->second = store.FormatEntityName(ne, address, 0, 0);
    // Cell texts by column less kSeverity, so kOccurTime (8) is entry 7. The five given here are
    // filled for every row; the others stay empty for a record outside the location.
    std::string_view texts[kAckTime - kSeverity + 1] = {
        severityText,
        std::string_view(r.locationName, strnlen(r.locationName, sizeof r.locationName)),
        neName,
        name->second,
        model != nullptr ? std::string_view(model->note) : std::string_view()};
    // texts holds only views, so this string is declared outside the block to last until
    // WriteRowTexts.
    std::string category;
    if (inLocation) {
        category = CategoryText(r.category);
        texts[kAlarmType - kSeverity] = category;
        texts[kAlarms - kSeverity] = alarms->names;
        // The times are written from the listing's own formatter, each kept
        // until the row is written.
        const std::pair<int, std::uint32_t> times[] = {
            {kOccurTime, r.occurTime}, {kReceiveTime, r.receiveTime}, {kClearTime, r.clearTime}, {kAckTime, r.ackTime}};
        for (std::size_t t = 0; t < std::size(times); ++t) {
            listing_.times[t].assign(times_.Format(times[t].second));
            texts[times[t].first - kSeverity] = listing_.times[t];
        }
        texts[kAckPerson - kSeverity] = std::string_view(r.ackUser, strnlen(r.ackUser, sizeof r.ackUser));
    }
    WriteRowTexts(*list, row, kSeverity, texts);
    return word;
}

// ---- row commands -----------------------------------------------------------

void CAlarmEventDlg::OnDetail()
{
    const auto selected = SelectedStoredRow(store_.size());
    if (!selected)
        return;
    const AlarmEventRecord& r = store_[selected->index];
    CDataStore& store = BaseHost().Store();
    int neId = 0;
    {
        // The lock covers just the name lookup and is released before a modal dialog opens. An NE
        // that is not found leaves the id at 0, and the details still open.
        const CStoreLock hold(store, kStorePassWaitMs);
        const std::string name = FieldText(r.neName);
        if (const CNeRecord* ne = hold ? store.FindNeByName(name.c_str()) : nullptr)
            neId = static_cast<int>(ne->neId);
    }
    const CEntityRef entity(r.entityIndex);
    DetailedAlarmFields fields;
    // The record's names and the dialog's cross over: detectedType carries the planned type, and
    // provisionedType goes into the online one.
    fields.plannedType = r.detectedType;
    fields.onlineType = r.provisionedType;
    fields.alarmBits = r.alarmBits;
    fields.severity = static_cast<int>(r.severity);
    fields.occurTime = r.occurTime;
    fields.receiveTime = r.receiveTime;
    // Under direct control the details have no clear or acknowledgement data, just as those
    // columns are hidden in the list.
    if (BaseHost().IsDirectControl() != 0) {
        CDetailedNeAlarmEventDlg dlg;
        dlg.SetNeEntity(neId, &entity);
        dlg.Fields() = fields;
        dlg.DoModal();
        return;
    }
    fields.clearTime = r.clearTime;
    fields.ackTime = r.ackTime;
    fields.ackUser = FieldText(r.ackUser);
    CDetailedAlarmEventDlg dlg;
    dlg.SetNeEntity(neId, &entity);
    dlg.Fields() = fields;
    dlg.DoModal();
}

void CAlarmEventDlg::OnAcknowledge()
{
    const auto selected = SelectedStoredRow(store_.size());
    if (!selected)
        return;
    const std::size_t j = selected->index;
    CDataStore& store = BaseHost().Store();
    int neId = 0;
    {
        const CStoreLock hold(store, kStorePassWaitMs);
        const std::string name = FieldText(store_[j].neName);
        if (const CNeRecord* ne = hold ? store.FindNeByName(name.c_str()) : nullptr)
            neId = static_cast<int>(ne->neId);
    }
    // Unlike the details, an acknowledgement needs a known NE, so an id of 0 ends the command with
    // an error.
    if (neId == 0) {
        ShowErrorById(IDS_ERR_UNKNOWN_NE);
        return;
    }
    const CEntityRef entity(store_[j].entityIndex);
    CAlarmAcknowledgementDlg dlg;
    dlg.SetNeEntity(neId, &entity);
    // Without this privilege the dialog still opens, but modify access is not set.
    if (MayUse(PrivilegeFunction::AlarmAcknowledgement, access::kModify))
        dlg.SetAccessMode(kAccessModify);
    if (dlg.DoModal() != ui::IDOK)
        return;
    AlarmEventRecord& r = store_[j];
    // The user name is cut to the field's size and always terminated.
    std::snprintf(r.ackUser, sizeof r.ackUser, "%s", dlg.GetNewUser().c_str());
    r.ackTime = dlg.GetResultTime();
    // Swapping the two bits lets the next ApplyFilter sort the record under acknowledged. The row
    // stays until then, even if that box is off, and the counters hold because the severity is
    // unchanged.
    classWords_[j] = static_cast<std::uint16_t>((classWords_[j] & ~kClassNotAcknowledged) | kClassAcknowledged);
    // The cells are addressed by the list row and the record by its store index; the two differ
    // once the list is sorted.
    auto* list = Item<ui::ListView>(IDC_LIST);
    (void)list->SetItemText(selected->row, kAckPerson, FieldText(r.ackUser));
    (void)list->SetItemText(selected->row, kAckTime, FormatDateTime2(r.ackTime));
}

} // namespace ovram
