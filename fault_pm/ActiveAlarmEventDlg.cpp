/*
 * Lists the active alarms of an NE, or of one branch of it, by walking the equipment tree in the
 * data store. Opening, refreshing and filtering all end in ShowRows, which clears the list and the
 * shared counters, visits NE, shelves, slots and ports under the store lock and hands each node in
 * scope to AddEntityRow to filter, count and draw. A row keeps only its entity index, not a node
 * pointer. Sorting and the detail dialog look the node up again through that index and so cope
 * with an entity that has gone meanwhile.
 */
#include "fault_pm/ActiveAlarmEventDlg.h"

#include <limits>
#include <optional>
#include <utility>

#include "core/EntityModel.h"
#include "core/EntityNode.h"
#include "core/NeRecord.h"
#include "core/DateTime.h"
#include "fault_pm/AlarmAcknowledgementDlg.h"
#include "fault_pm/AlarmPresentation.h"
#include "core/StoreLock.h"
#include "fault_pm/DetailedAlarmEventDlgs.h"
#include "kit/BaseHost.h"
#include "kit/ListCommands.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The function of the trap log, its filter and the active alarms; and of
// the acknowledgement.

constexpr int kServerOnlyColumns[] = {kColLocation, kColAckPerson, kColAckTime};
// Hidden in direct control together with the columns above, since acknowledgement is offered only
// when working through the server.
constexpr std::uint16_t kServerOnlyControls[] = {IDC_ALARM_ACKNOWLEDGE, IDC_ALARM_ACK, IDC_ALARM_NACK, 0};
// A row's item data is its entity's index, looked up in the NE's tree: the
// rows' store is every index there can be.
constexpr std::size_t kEntityIndexes = std::size_t{std::numeric_limits<EntityIndex>::max()} + 1;

// In the order of the Counter enum, so that entry i is the text control for g_counters[i]. A new
// counter needs its control at the same position.
constexpr int kCountTexts[CActiveAlarmEventDlg::kCounterCount] = {
    IDC_COUNT_TOTAL, IDC_COUNT_CRITICAL, IDC_COUNT_MAJOR, IDC_COUNT_MINOR, IDC_COUNT_WARNING, IDC_COUNT_INFO};

// One set for the whole program: a pass in any instance of the dialog overwrites what an earlier
// one counted. Zero until the first pass.
std::array<std::uint32_t, CActiveAlarmEventDlg::kCounterCount> g_counters{};

} // namespace

// The reference stays valid, but its numbers change with the next ShowRows, which also zeroes them
// at its start. Copy the array to keep a result.
const std::array<std::uint32_t, CActiveAlarmEventDlg::kCounterCount>& CActiveAlarmEventDlg::Counters()
{
    return g_counters;
}

CActiveAlarmEventDlg::CActiveAlarmEventDlg(ui::Window* parent) : CKListDialog(IDD_ACTIVE_ALARM, parent)
{
    DeclareList({.menu = list_menu::kActiveAlarm,
                 .exportStem = "CurAlm",
                 .commands = AlarmRowCommands([this] { OnDetail(); }, [this] { OnAcknowledge(); })});
    // The callback is ApplyFilter, not OnRefresh, so a changed filter does not repeat the check of
    // the query right.
    BindAlarmDisplay(*this, display_, [this] { ApplyFilter(); });
    OnCommandId(IDC_REFRESH, [this] { OnRefresh(); });
    OnCommandId(ID_REFRESH, [this] { OnRefresh(); });
    SetContract({.open = ByMode(PrivilegeFunction::ActiveAlarms), .needs = Needs::Ne});
    // The rows sort by what their entities hold when the header is clicked;
    // an entity that has gone sorts before the others, rows a column finds
    // equal by entity index.
    using F = EntityAlarmFacts;
    // Times are stored unsigned but compared as signed 32-bit numbers, so 0x80000000 counts as
    // -2147483648 and sorts before 0.
    const auto signedTime = [](std::uint32_t F::*member) {
        return KeyColumn<F>([member](const F& f) { return static_cast<std::int32_t>(f.*member); });
    };
    // Columns not assigned below stay without an order. The size makes kColAckTime the highest
    // index that may be assigned here.
    std::vector<ListColumn<F>> columns(kColAckTime + 1, UnorderedColumn<F>());
    columns[kColSeverity] = RankColumn(&F::severity, kSeverityRanks);
    // The alarm column holds a list of names, which has no useful text order; it sorts by the
    // node's severity instead.
    columns[kColAlarmType] = columns[kColSeverity];
    columns[kColEntityType] = CaselessColumn(&F::modelNote);
    columns[kColOccurTime] = signedTime(&F::occurTime);
    columns[kColReceiveTime] = signedTime(&F::receiveTime);
    columns[kColAckPerson] = CaselessColumn(&F::ackUser);
    columns[kColAckTime] = signedTime(&F::ackTime);
    SortRecordsBy(IDC_LIST, KeyedRecordColumns<F>([this](const std::vector<std::intptr_t>& indexes) { return FactsOf(indexes); },
                                                  std::move(columns)));
}

// The result starts with one empty entry per index and only the found ones are filled. With
// indexes {5, 9} and entity 9 gone it is {facts, empty}; a lock timeout or a missing NE leaves all
// entries empty, but the length still matches.
std::vector<std::optional<CActiveAlarmEventDlg::EntityAlarmFacts>>
CActiveAlarmEventDlg::FactsOf(const std::vector<std::intptr_t>& indexes)
{
    std::vector<std::optional<EntityAlarmFacts>> facts(indexes.size());
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    if (ne == nullptr)
        return facts;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const CEntityNode* node = FindEntityByIndex(ne, static_cast<EntityIndex>(indexes[i]));
        if (node == nullptr)
            continue;
        // A missing model costs only the note: the entity keeps its severity and times for
        // sorting.
        const CEntityModel* model = AlarmModelOf(store, node, node->GetDetectedType());
        facts[i] = EntityAlarmFacts{node->GetSeverity(), model != nullptr ? model->note : "", node->GetOccurTime(),
                                    node->GetReceiveTime(), node->GetAckUser(), node->GetAckTime()};
    }
    return facts;
}

// Box i stands for severity i + 1, so severity 2 sets boxes[1], major, and clears the other four;
// a value outside 1 to 5 clears all five. Only the members change, so call it before the dialog
// opens: ApplyFilter later reads the boxes on screen back over them.
void CActiveAlarmEventDlg::ShowOnlySeverity(int severity)
{
    int* boxes[] = {&display_.critical, &display_.major, &display_.minor, &display_.warning, &display_.info};
    for (int i = 0; i < 5; ++i)
        *boxes[i] = i + 1 == severity ? 1 : 0;
}

std::uint32_t CActiveAlarmEventDlg::FilterMask() const { return AlarmDisplayMask(display_); }

void CActiveAlarmEventDlg::OnFirstShowHook()
{
    CDataStore& store = BaseHost().Store();
    const bool direct = BaseHost().IsDirectControl() != 0;
    if (direct)
        ShowControls(kServerOnlyControls, 0);
    // A shelf of an NE with a single shelf stands for the whole NE.
    CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
    // Widening the scope makes ShowRows list the NE's own alarms too, which a shelf scope leaves
    // out. It has to happen before the title and the first pass use the entity.
    if (ne != nullptr && GetEntity().Address().count == kLevelShelf && ne->root.UsedChildren() <= 1)
        SetNeEntity(GetNeId());
    (void)UpdateData(false);
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    SetUpAlarmList(*this, IDS_COL_ACTIVE_ALARMS);
    if (direct)
        for (int column : kServerOnlyColumns)
            SetColumnHidden(column, 1, IDC_LIST);
    // Has to follow UpdateData(false) above: ApplyFilter reads the controls back into display_,
    // and without that step a preset such as that of ShowOnlySeverity would be lost.
    OnRefresh();
}

void CActiveAlarmEventDlg::OnDrawHook(ui::DeviceContext& dc) { PaintSeverityLegends(*this, dc, false); }

void CActiveAlarmEventDlg::OnOK() { OnMenuClose(); }

void CActiveAlarmEventDlg::OnRefresh()
{
    // A read again, which no write's checks guard.
    if (!RequireRight(PrivilegeFunction::ActiveAlarms, access::kQuery))
        return;
    ApplyFilter();
}

void CActiveAlarmEventDlg::ApplyFilter()
{
    // If the controls cannot be read, the previous rows and counts stay.
    if (!UpdateData(true))
        return;
    ShowRows(FilterMask());
}

void CActiveAlarmEventDlg::WriteCounters() { WriteAlarmCounts(*this, kCountTexts, g_counters); }

void CActiveAlarmEventDlg::ShowRows(std::uint32_t mask)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    // Cleared before the lock is tried, so a timeout or a missing NE leaves an empty list with
    // zero counts instead of outdated rows.
    list->DeleteAllItems();
    g_counters.fill(0);
    WriteCounters();
    CDataStore& store = BaseHost().Store();
    // Held to the end of the method, because the node pointers found below are read throughout the
    // walk.
    const CStoreLock hold(store, kStorePassWaitMs);
    if (!hold)
        return;
    CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
    if (ne == nullptr)
        return;
    EntityAddress scope = GetEntity().Address();
    // With no entity set, the scope becomes the NE itself, 1-0-0-0-0, whose zero levels let every
    // shelf, slot and port through.
    if (scope.count == kLevelNone)
        scope = MakeEntityAddress(1, 0, 0, 0, 0);
    // Each exit from here on has to run this: AddEntityRow raises the counters only in memory and
    // appends rows in walk order. The store is still held at this point, and a sort that calls
    // FactsOf takes a hold of its own, so the lock must admit the same thread twice.
    const auto finish = [&] {
        WriteCounters();
        SortList(GetSortColumn(), GetSortDirection(), IDC_LIST);
    };
    // For an NE out of service nothing below the root is walked; a narrower scope then gives an
    // empty list.
    if (IsEntityInService(ne, 1) == 0) {
        if (scope.count == kLevelNe)
            (void)AddEntityRow(&ne->root, scope, mask);
        finish();
        return;
    }
    // The NE's own alarms are listed only when the scope is the whole NE.
    if (scope.count < kLevelShelf)
        (void)AddEntityRow(&ne->root, scope, mask);
    if (ne->IsEntityEmpty(1) != 0) {
        finish();
        return;
    }
    // A zero level in the scope matches anything. Scope 1-2-0-0-0 admits shelf 2 only, but every
    // slot and port in it.
    const auto within = [](std::uint8_t wanted, int value) { return wanted == 0 || wanted == value; };
    for (int shelf = 1; shelf <= store.GetMaxEntityLevel(kLevelShelf); ++shelf) {
        if (!within(scope.Level(kLevelShelf), shelf))
            continue;
        const EntityAddress a2 = MakeEntityAddress(1, static_cast<std::uint8_t>(shelf), 0, 0, 0);
        CEntityNode* n2 = FindEntityByAddress(ne, a2);
        if (n2 == nullptr || n2->IsAbsent() != 0)
            continue;
        // A node gets a row only if the scope is at its level or above. For a scope of slot 3 in
        // shelf 2, the shelf is passed through without a row, while the slot and its ports are
        // listed.
        if (scope.count < kLevelSlot)
            (void)AddEntityRow(n2, a2, mask);
        // A shelf out of service or empty has had its own row by now; only the levels below are
        // skipped. An absent one, above, is skipped altogether. Slots follow the same two rules.
        if (n2->IsInService() == 0 || n2->IsEmpty() != 0)
            continue;
        for (int slot = 1; slot <= store.GetMaxEntityLevel(kLevelSlot); ++slot) {
            if (!within(scope.Level(kLevelSlot), slot))
                continue;
            const EntityAddress a3 = MakeEntityAddress(1, static_cast<std::uint8_t>(shelf),
                                                       static_cast<std::uint8_t>(slot), 0, 0);
            CEntityNode* n3 = FindEntityByAddress(ne, a3);
            if (n3 == nullptr || n3->IsAbsent() != 0)
                continue;
            if (scope.count < kLevelPort)
                (void)AddEntityRow(n3, a3, mask);
            if (n3->IsInService() == 0 || n3->IsEmpty() != 0)
                continue;
            for (int port = 1; port <= store.GetMaxEntityLevel(kLevelPort); ++port) {
                if (!within(scope.Level(kLevelPort), port))
                    continue;
                const EntityAddress a4 = MakeEntityAddress(1, static_cast<std::uint8_t>(shelf),
                                                           static_cast<std::uint8_t>(slot),
                                                           static_cast<std::uint8_t>(port), 0);
                CEntityNode* n4 = FindEntityByAddress(ne, a4);
                // Ports need no test of the scope's depth, since one that passed the level checks
                // lies inside any scope. Nor is the service state asked, as nothing is walked
                // below them.
                if (n4 != nullptr && n4->IsAbsent() == 0)
                    (void)AddEntityRow(n4, a4, mask);
            }
        }
    }
    finish();
}

// The caller must hold the store lock, as the node is read throughout. The tests run from
// acknowledgement through model, name and severity to the alarm text, and the counters rise only
// after all have passed, so they count listed entities, not single alarms.
int CActiveAlarmEventDlg::AddEntityRow(CEntityNode* node, const EntityAddress& address, std::uint32_t mask)
{
    const EntityIndex index = EntityAddressToIndex(&address);
    CDataStore& store = BaseHost().Store();
    CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
    if (node == nullptr || index == 0 || ne == nullptr)
        return -1;
    const std::uint32_t bits = node->GetAlarmBits();
    // Only the bit for the node's own state matters: without 0x2000 in the mask an acknowledged
    // node is left out, and with neither bit nothing is listed.
    if ((mask & (node->IsAcknowledged() != 0 ? alarm_mask::kAcknowledged : alarm_mask::kNotAcknowledged)) == 0)
        return 0;
    const CEntityModel* model = AlarmModelOf(store, node, node->GetDetectedType());
    if (model == nullptr)
        return -1;
    const std::vector<const CEntityAlarmDef*> defs = DefinedAlarms(*model, bits);
    // Names grouped by their definition's severity: critical first, then
    // major, minor, warning and the rest.
    std::string groups[5];
    // The index relies on ListedSeverity giving 1 to 5. A critical A and a minor B give groups[0]
    // = "A," and groups[2] = "B,", joined below to "A,B," and cut to "A,B".
    for (const CEntityAlarmDef* def : defs)
        groups[ListedSeverity(def->severity) - 1] += std::string(def->name) + ",";
    // The name filter decides on the entity as a whole: a row that passes shows all its alarms,
    // not just the matching ones.
    if (!PassesNameFilter(defs, display_.nameFilter, display_.name))
        return 0;
    // The severity tested is the node's, not that of its alarm definitions. The shift turns it
    // into a mask bit: 1 gives 0x80, critical, 3 gives 0x80 >> 2 = 0x20, minor, and 5 gives 0x08,
    // info.
    const int severity = ListedSeverity(node->GetSeverity());
    // Every entity counts as having no service effect.
    if ((mask & (alarm_mask::kCritical >> (severity - 1))) == 0 || (mask & alarm_mask::kWithoutEffect) == 0)
        return 0;
    std::string alarms;
    for (const std::string& g : groups)
        alarms += g;
    // Reached when none of the raised bits has a definition in the model; such an entity gets no
    // row.
    if (alarms.empty())
        return 0;
    alarms.pop_back();

    auto* list = Item<ui::ListView>(IDC_LIST);
    ++g_counters[kTotal];
    const int count = list->GetItemCount();
    const int row = list->InsertItem(count, std::to_string(count + 1), SeverityIcon(severity));
    if (row < 0)
        return -1;
    // Severities 1 to 5 equal the enum values kCritical to kInfo, so the number serves directly as
    // the index.
    ++g_counters[static_cast<std::size_t>(severity)];
    (void)list->SetItemData(row, static_cast<std::intptr_t>(index));
    WriteAlarmRow(*list, row,
                  {ui::LoadString(SeverityTextId(severity)), store.GetNeLocationName(ne), ne->name,
                   store.FormatEntityName(ne, address, 0, 0), address.count, model->note,
                   CategoryText(node->GetAlarmCategory()), alarms, FormatDateTime2(node->GetOccurTime()),
                   FormatDateTime2(node->GetReceiveTime())});
    (void)list->SetItemText(row, kColAckPerson, node->GetAckUser());
    (void)list->SetItemText(row, kColAckTime, FormatDateTime2(node->GetAckTime()));
    return 1;
}

void CActiveAlarmEventDlg::OnDetail()
{
    // The details come from the NE's tree in the store, which no request asks.
    if (!RequireNe())
        return;
    const auto selected = SelectedStoredRow(kEntityIndexes);
    if (!selected)
        return;
    CDataStore& store = BaseHost().Store();
    const auto index = static_cast<EntityIndex>(selected->index);
    const CEntityRef entity(index);
    DetailedAlarmFields fields;
    {
        // The values are copied so that the hold ends with this block, before DoModal; otherwise
        // the store would stay locked for as long as the dialog is open. A lock timeout ends in
        // the same message as a vanished entity.
        const CStoreLock hold(store, kStorePassWaitMs);
        CEntityNode* node = hold ? FindEntityByIndex(store.FindNe(static_cast<std::uint32_t>(GetNeId())), index)
                                 : nullptr;
        if (node == nullptr) {
            ShowErrorById(IDS_ERR_NO_ENTITY);
            return;
        }
        fields.plannedType = node->GetDetectedType();
        fields.onlineType = node->GetProvisionedTypeRaw();
        fields.alarmBits = node->GetAlarmBits();
        fields.severity = node->GetSeverity();
        fields.occurTime = node->GetOccurTime();
        fields.receiveTime = node->GetReceiveTime();
        fields.ackTime = node->GetAckTime();
        fields.ackUser = node->GetAckUser();
    }
    if (BaseHost().IsDirectControl() != 0) {
        CDetailedNeAlarmEventDlg dlg;
        dlg.SetNeEntity(GetNeId(), &entity);
        dlg.Fields() = fields;
        // Acknowledgement belongs to the server mode, so its time and user are blanked here, in
        // line with the hidden columns.
        dlg.Fields().ackTime = 0;
        dlg.Fields().ackUser.clear();
        dlg.DoModal();
    } else {
        CDetailedAlarmEventDlg dlg;
        dlg.SetNeEntity(GetNeId(), &entity);
        dlg.Fields() = fields;
        dlg.DoModal();
    }
}

void CActiveAlarmEventDlg::OnAcknowledge()
{
    const auto selected = SelectedStoredRow(kEntityIndexes);
    if (!selected)
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    const CEntityRef entity(static_cast<EntityIndex>(selected->index));
    CAlarmAcknowledgementDlg dlg;
    dlg.SetNeEntity(GetNeId(), &entity);
    // Without the right to modify, the dialog still opens but keeps its default access mode.
    if (MayUse(PrivilegeFunction::AlarmAcknowledgement, access::kModify))
        dlg.SetAccessMode(kAccessModify);
    if (dlg.DoModal() != ui::IDOK)
        return;
    // The node's own acknowledgement follows with the next notification.
    (void)list->SetItemText(selected->row, kColAckPerson, dlg.GetNewUser());
    (void)list->SetItemText(selected->row, kColAckTime, FormatDateTime2(dlg.GetResultTime()));
    // Only the texts of this row change; filter and counters do not run again. A row that the
    // filter would now leave out stays until the list is next filled.
    AutoSizeColumns(IDC_LIST, {kColAckTime});
}

} // namespace ovram
