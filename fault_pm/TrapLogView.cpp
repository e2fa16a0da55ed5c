#include "fault_pm/TrapLogView.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <strings.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/MainFrame.h"
#include "core/EntityModel.h"
#include "core/Settings.h"
#include "fault_pm/AlarmPresentation.h"
#include "core/StoreLock.h"
#include "fault_pm/DetailedAlarmEventDlgs.h"
#include "fault_pm/TrapLogFilterDlg.h"
#include "kit/BaseHost.h"
#include "kit/ExportDlg.h"
#include "kit/ListCommands.h"
#include "kit/MessageOps.h"
#include "platform/DeviceContext.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr std::uint32_t kFreeSlot = 0xFFFFFFFFu;
// Mask bit of the stored filter: the entity and every entity below it.
constexpr std::uint32_t kFilterBelowToo = 0x80000000u;
// The Location column, hidden in direct control (there are no locations).
constexpr int kLocationColumn = 2;
// The Alarms column sorts as the Severity column.
constexpr int kAlarmsColumn = 7;
constexpr int kSeverityKey = 1;
// The list keeps its bottom edge rather than shrink to this height or less.
constexpr int kMinListHeight = 40;
// Text keys compare at most this many characters.
constexpr std::size_t kCompareChars = 64;
constexpr ui::Color kButtonFace = 0xF0F0F0;

// Whether the trap log stays paused, for the whole program run.
bool g_paused = false;

int CompareTextKey(const std::string& a, const std::string& b)
{
    const int r = strncasecmp(a.c_str(), b.c_str(), kCompareChars);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

} // namespace

// The cell texts the sort compares, kept per mirror slot beside its entry.
struct CTrapLogView::RowKeys {
    std::string location;
    std::string ne;
    std::string entityType;
};

// The texts one pass over the ring makes once for all its rows, and the
// buffer of a row's first date.
struct CTrapLogView::PullTexts {
    std::map<std::pair<const CEntityModel*, std::uint32_t>, std::string> alarmNames;
    std::unordered_map<std::uint32_t, std::string> locations;
    std::unordered_map<std::uint64_t, std::string> entityNames;
    std::string occurTime;

    void Clear()
    {
        alarmNames.clear();
        locations.clear();
        entityNames.clear();
        severities_ = {};
        cleared_.reset();
    }
    // SeverityText's text.
    std::string_view SeverityText(int severity, std::uint32_t alarmBits)
    {
        // Slot 0: cleared; 1..5 the listed severities.
        const auto i = alarmBits == 0 ? 0 : static_cast<std::size_t>(ListedSeverity(severity));
        if (!severities_[i])
            severities_[i] = ovram::SeverityText(severity, alarmBits);
        return *severities_[i];
    }
    // The Alarms cell of a cleared alarm.
    std::string_view AlarmCleared()
    {
        if (!cleared_)
            cleared_ = ui::LoadString(IDS_ALARM_CLEAR);
        return *cleared_;
    }

private:
    std::array<std::optional<std::string>, 6> severities_;
    std::optional<std::string> cleared_;
};

CTrapLogView::CTrapLogView() : CKFormView(IDD_TRAP_LOG_VIEW), pull_(std::make_unique<PullTexts>())
{
    SetViewCode(kViewTrapLog);
    OnCommandId(ID_DETAIL, [this] { OnDetail(); });
    OnCommandId(ID_FILTER, [this] { OnFilter(); });
    OnCommandId(IDC_TRAPLOG_FILTER, [this] { OnFilter(); });
    OnCommandId(ID_RESET_LOG, [this] { OnReset(); });
    // Pause shares its number with the frame's Stop transaction; the frame
    // hands the command to this view first while it is the active view.
    OnCommandId(ID_STOP_TRANSACTION, [this] { OnPause(); });
    OnCommandId(ID_CONTINUE, [this] { OnContinue(); });
    OnCommandId(ID_EXPORT, [this] { OnExport(); });
    OnNotifyId(IDC_LIST, ui::NM_CLICK, [this](ui::NotifyInfo&) { Activate(); });
    OnNotifyId(IDC_LIST, ui::NM_RCLICK, [this](ui::NotifyInfo&) { OnContextMenu(); });
    OnNotifyId(IDC_LIST, ui::NM_DBLCLK, [this](ui::NotifyInfo&) {
        if (List() != nullptr && List()->GetFirstSelected() >= 0)
            OnDetail();
    });
}

void CTrapLogView::Activate()
{
    // The commands of the view's controls and of the frame's menus reach the
    // frame's active view: the trap log is that view once the person picked
    // it or clicked into it.
    if (CMainFrame* frame = CMainFrame::Current())
        frame->SetActiveView(this);
}

CTrapLogView::~CTrapLogView() = default;

bool CTrapLogView::IsPaused() { return g_paused; }

void CTrapLogView::SetPaused(bool paused) { g_paused = paused; }

ui::ListView* CTrapLogView::List() const { return Item<ui::ListView>(IDC_LIST); }

void CTrapLogView::OnFirstShowHook()
{
    // The mirror follows the ring slot for slot, so it takes the ring's size
    // (which the ring took from TRAPLOGSIZE when it was last reset).
    CMainFrame* frame = CMainFrame::Current();
    mirrorSize_ = frame != nullptr ? frame->TrapRing().Capacity() : BaseHost().GetSettings().trapLogSize;
    mirrorSize_ = std::max<std::uint32_t>(mirrorSize_, 1);
    mirror_ = std::make_unique<TrapRingEntry[]>(mirrorSize_);
    keys_ = std::make_unique<RowKeys[]>(mirrorSize_);
    for (std::uint32_t i = 0; i < mirrorSize_; ++i)
        mirror_[i].sequence = kFreeSlot;

    stopWhileModal_ = ReadSetting(Setting::TrapLogStopWhileModal, BaseHost().ProfilePath()) == 1;
    LayoutControls();
    const FontSpec font = ReadSettingFont(Setting::TrapLogViewFont, BaseHost().ProfilePath());
    // The list's own font; the labels keep the form's.
    if (ui::ListView* list = Item<ui::ListView>(IDC_LIST))
        list->SetFont(DialogFontFor(&font));
    SetImageList(IDC_LIST);
    SetSubItemImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_TRAP_LOG, IDC_LIST);
    if (BaseHost().IsDirectControl() != 0)
        SetColumnHidden(kLocationColumn, 1, IDC_LIST);
    SetColumnOrder(kAlarmsColumn, kSeverityKey);
    SetRowColorMode(kRowColorsByImage);
    const auto colors = AlarmRowColors();
    SetRowColors(static_cast<int>(colors.size()), colors.data());

    lastSequence_ = 0;
    firstPass_ = true;
    UpdateFilterLabels();
    // Newest on top; the base sorts again by these after this hook.
    SetSortColumn(kColNo);
    SetSortDirection(2);
    SortList(kColNo, 2, IDC_LIST);
    if (!g_paused && !StoppedByModal())
        PullEntries();
    Activate();
}

void CTrapLogView::Refresh()
{
    if (IsFirstShowDone() == 0)
        return;
    Invalidate(false);
    if (g_paused || StoppedByModal())
        return;
    PullEntries();
}

bool CTrapLogView::StoppedByModal() const { return stopWhileModal_ && IsModalActive() != 0; }

void CTrapLogView::PullEntries()
{
    CMainFrame* frame = CMainFrame::Current();
    const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
    if (frame == nullptr || mirror_ == nullptr || !hold)
        return;
    TrapRingEntry e{};
    bool got = false;
    if (firstPass_) {
        got = frame->GetOldestTrap(&e);
    } else {
        e.sequence = lastSequence_;
        got = frame->GetNextTrap(&e);
    }
    if (!got)
        return;
    // What this pass looks up once: the store is held throughout.
    pull_->Clear();
    do {
        lastSequence_ = e.sequence;
        TakeEntry(e);
    } while (frame->GetNextTrap(&e));
    if (firstPass_) {
        AutoSizeColumns(IDC_LIST);
        firstPass_ = false;
    }
}

void CTrapLogView::TakeEntry(const TrapRingEntry& entry)
{
    ui::ListView* list = List();
    const std::uint32_t slot = entry.sequence % mirrorSize_;
    if (list != nullptr && mirror_[slot].sequence != kFreeSlot) {
        const int row = RowOf(mirror_[slot].sequence);
        if (row >= 0)
            (void)list->DeleteItem(row);
    }
    mirror_[slot] = entry;
    // Cleared in place: the slot's next row writes texts of the same lengths.
    RowKeys& keys = keys_[slot];
    keys.location.clear();
    keys.ne.clear();
    keys.entityType.clear();
    (void)AddRow(entry);
}

int CTrapLogView::RowOf(std::uint32_t sequence) const
{
    ui::ListView* list = List();
    const auto data = static_cast<std::intptr_t>(sequence);
    // The entry a new one replaces is the oldest listed: the last row in the
    // list's usual order (newest on top), the first when sorted the other way.
    const int last = list->GetItemCount() - 1;
    if (last >= 0 && list->GetItemData(last) == data)
        return last;
    if (last >= 0 && list->GetItemData(0) == data)
        return 0;
    return list->FindItemData(data);
}

void CTrapLogView::FreeSlotOf(std::uint32_t sequence)
{
    TrapRingEntry& e = mirror_[sequence % mirrorSize_];
    if (e.sequence == sequence)
        e.sequence = kFreeSlot;
}

const TrapRingEntry* CTrapLogView::MirrorEntry(std::uint32_t sequence) const
{
    if (mirror_ == nullptr)
        return nullptr;
    const TrapRingEntry& e = mirror_[sequence % mirrorSize_];
    return e.sequence == sequence ? &e : nullptr;
}

bool CTrapLogView::AddLostRow(const TrapRingEntry& e)
{
    ui::ListView* list = List();
    const int row = list->InsertItem(0, std::to_string(e.sequence + 1), -1);
    if (row < 0)
        return false;
    (void)list->SetItemData(row, static_cast<std::intptr_t>(e.sequence));
    char text[160];
    std::snprintf(text, sizeof text, ui::LoadString(IDS_NOTIFICATIONS_LOST).c_str(), e.alarmBits);
    pull_->occurTime.assign(times_.Format(e.occurTime));
    WriteAlarmRow(*list, row, {"", "", "", "", 0, "", "", text, pull_->occurTime, times_.Format(e.receiveTime)});
    return true;
}

bool CTrapLogView::AddRow(const TrapRingEntry& e)
{
    ui::ListView* list = List();
    CDataStore& store = BaseHost().Store();
    if (list != nullptr && e.category == kTrapCategoryLost)
        return AddLostRow(e);
    CNeRecord* ne = store.FindNe(e.neId);
    if (list == nullptr || ne == nullptr)
        return false;
    const EntityAddress address = EntityIndexToAddress(e.entityIndex);
    CEntityNode* node = FindEntityByAddress(ne, address);
    const CEntityModel* model = AlarmModelOf(store, node, e.plannedType);
    std::string_view alarms;
    std::string builtInName;
    if (model != nullptr) {
        if (e.alarmBits != 0) {
            // A burst repeats a few alarms of a few entities: their texts
            // are made once a refresh.
            auto [at, added] = pull_->alarmNames.try_emplace(std::pair(model, e.alarmBits));
            if (added)
                at->second = DefinedAlarmNames(*model, e.alarmBits);
            if (at->second.empty())
                return false;
            alarms = at->second;
        }
    } else {
        const CEntityAlarmDef* builtIn = BuiltInAlarmOf(store, e.entityIndex, e.plannedType, e.onlineType);
        if (builtIn == nullptr)
            return false;
        builtInName = builtIn->name;
        alarms = builtInName;
    }
    if (e.alarmBits == 0)
        alarms = pull_->AlarmCleared();

    RowKeys& keys = keys_[e.sequence % mirrorSize_];
    auto [location, addedLocation] = pull_->locations.try_emplace(e.neId);
    if (addedLocation)
        location->second = store.GetNeLocationName(ne);
    keys.location = location->second;
    keys.ne = ne->name;
    keys.entityType = model != nullptr ? model->note : "";
    const std::uint64_t entityKey = (std::uint64_t{e.neId} << 32) | e.entityIndex;
    auto [entity, addedEntity] = pull_->entityNames.try_emplace(entityKey);
    if (addedEntity)
        entity->second = store.FormatEntityName(ne, address, 0, 0);

    const int row = list->InsertItem(0, std::to_string(e.sequence + 1), SeverityIcon(e.severity, e.alarmBits));
    if (row < 0)
        return false;
    (void)list->SetItemData(row, static_cast<std::intptr_t>(e.sequence));
    // The occurrence's date is kept while the formatter writes the receipt's.
    pull_->occurTime.assign(times_.Format(e.occurTime));
    WriteAlarmRow(*list, row,
                  {pull_->SeverityText(e.severity, e.alarmBits), keys.location, keys.ne, entity->second, address.count,
                   keys.entityType, CategoryText(e.category), alarms, pull_->occurTime, times_.Format(e.receiveTime)});
    return true;
}

void CTrapLogView::OnDrawHook(ui::DeviceContext& dc)
{
    std::uint32_t mask = 0;
    (void)BaseHost().GetTrapLogFilter(nullptr, nullptr, nullptr, &mask);
    for (const SeverityLegend& legend : SeverityLegends()) {
        if (const ui::Window* w = GetDlgItem(legend.controlId))
            dc.FillSolidRect(w->GetRectInParent(), kButtonFace);
        if ((mask & legend.maskBit) != 0)
            PaintListIcon(*this, dc, legend.controlId, legend.icon);
        else
            PaintTwoListIcons(*this, dc, legend.controlId, legend.icon, alarm_icon::kFilteredOut);
    }
    if (const ui::Window* w = GetDlgItem(IDC_TRAPLOG_STATE))
        dc.FillSolidRect(w->GetRectInParent(), kButtonFace);
    PaintListIcon(*this, dc, IDC_TRAPLOG_STATE, g_paused ? alarm_icon::kDisabled : alarm_icon::kEnabled);
}

void CTrapLogView::UpdateFilterLabels()
{
    CDataStore& store = BaseHost().Store();
    std::uint32_t locationId = 0, neId = 0, entity = 0, mask = 0;
    (void)BaseHost().GetTrapLogFilter(&locationId, &neId, &entity, &mask);
    const CLocationRecord* location = locationId != 0 ? store.FindLocation(locationId) : nullptr;
    CNeRecord* ne = neId != 0 ? store.FindNe(neId) : nullptr;
    std::string text = location != nullptr ? location->name : "";
    text += ":";
    text += ne != nullptr ? std::string(ne->name) : ui::LoadString(IDS_ALL);
    SetDlgItemText(IDC_TRAPLOG_NE, text);
    const EntityAddress address = EntityIndexToAddress(entity != 0 ? entity : 1);
    SetDlgItemText(IDC_TRAPLOG_ENTITY, store.FormatEntityName(ne, address, (mask & kFilterBelowToo) != 0 ? 1 : 0, 0));
    Invalidate(false);
}

void CTrapLogView::LayoutControls()
{
    const ui::Rect client = GetClientRect();
    if (ui::Window* band = GetDlgItem(IDC_TRAPLOG_BAND)) {
        ui::Rect r = band->GetRectInParent();
        r.right = client.right;
        band->Move(r);
    }
    if (ui::Window* list = GetDlgItem(IDC_LIST)) {
        ui::Rect r = list->GetRectInParent();
        r.right = client.right;
        if (client.bottom - r.top > kMinListHeight)
            r.bottom = client.bottom;
        list->Move(r);
    }
}

void CTrapLogView::OnSize(int, int)
{
    if (IsFirstShowDone() != 0 && !IsMinimized())
        LayoutControls();
}

void CTrapLogView::OnPause()
{
    g_paused = true;
    Invalidate(false);
}

void CTrapLogView::OnContinue()
{
    CMainFrame* frame = CMainFrame::Current();
    ui::ListView* list = List();
    TrapRingEntry e{};
    bool got = false;
    if (frame != nullptr) {
        if (firstPass_) {
            got = frame->GetOldestTrap(&e);
        } else {
            e.sequence = lastSequence_;
            got = frame->GetNextTrap(&e);
        }
    }
    // Rows whose entries the ring no longer holds go now; the next refresh
    // brings what replaced them.
    if (got && list != nullptr) {
        for (int row = list->GetItemCount() - 1; row >= 0; --row) {
            const auto d = static_cast<std::uint32_t>(list->GetItemData(row));
            if (e.sequence >= std::uint64_t{d} + mirrorSize_) {
                (void)list->DeleteItem(row);
                // Its slot no longer stands for a row.
                FreeSlotOf(d);
            }
        }
    }
    g_paused = false;
    Invalidate(false);
}

void CTrapLogView::OnReset()
{
    if (ui::ListView* list = List())
        list->DeleteAllItems();
    // The slots keep their entries, but none of them has a row any more.
    for (std::uint32_t i = 0; i < mirrorSize_; ++i)
        mirror_[i].sequence = kFreeSlot;
    if (CMainFrame* frame = CMainFrame::Current())
        (void)frame->ClearTrapRing();
    firstPass_ = true;
    // The rows listed from now on take the zone as it is now.
    times_ = CLocalTimeTexts{};
}

void CTrapLogView::OnFilter()
{
    CTrapLogFilterDlg dlg;
    if (dlg.DoModal() == ui::IDOK)
        UpdateFilterLabels();
}

void CTrapLogView::OnDetail()
{
    ui::ListView* list = List();
    const int row = list != nullptr ? list->GetFirstSelected() : -1;
    if (row < 0) {
        (void)ShowErrorMessage(IDS_ERR_SELECT_ONE);
        return;
    }
    const TrapRingEntry* e = MirrorEntry(static_cast<std::uint32_t>(list->GetItemData(row)));
    // A lost-notifications row names no alarm to detail.
    if (e == nullptr || e->category == kTrapCategoryLost)
        return;
    CDetailedNeAlarmEventDlg dlg;
    const CEntityRef entity(e->entityIndex);
    dlg.SetNeEntity(static_cast<int>(e->neId), &entity);
    DetailedAlarmFields& f = dlg.Fields();
    f.plannedType = e->plannedType;
    f.onlineType = e->onlineType;
    f.alarmBits = e->alarmBits;
    f.severity = e->severity;
    f.occurTime = static_cast<std::uint32_t>(e->occurTime);
    f.receiveTime = static_cast<std::uint32_t>(e->receiveTime);
    f.cleared = e->alarmBits == 0 ? 1 : 0;
    dlg.DoModal();
}

// The log is exported without the view's location or NE.
void CTrapLogView::OnExport() { ExportList(CWindowContext{}, List(), "TrapLog", "Trap Log"); }

void CTrapLogView::OnContextMenu()
{
    ui::ListView* list = List();
    std::vector<int> gray;
    if (list == nullptr || list->GetFirstSelected() < 0)
        gray.push_back(ID_DETAIL);
    gray.push_back(g_paused ? ID_STOP_TRANSACTION : ID_CONTINUE);
    // The chosen command goes to the frame's active view: this one, now.
    Activate();
    TrackListMenu(*this, list_menu::kTrapLog, gray);
}

int CTrapLogView::CompareItems(std::intptr_t data1, std::intptr_t data2, unsigned key)
{
    const auto a = static_cast<std::uint32_t>(data1);
    const auto b = static_cast<std::uint32_t>(data2);
    const TrapRingEntry* ea = MirrorEntry(a);
    const TrapRingEntry* eb = MirrorEntry(b);
    int r = 0;
    if (ea == nullptr || eb == nullptr) {
        r = ThreeWay(a, b);
    } else {
        const RowKeys& ka = keys_[a % mirrorSize_];
        const RowKeys& kb = keys_[b % mirrorSize_];
        // The column's own key, then location (from 0) or NE (from 1),
        // entity and sequence.
        int own = 0;
        int from = 0;
        bool sequenceOnly = false;
        switch (static_cast<int>(key & ~kSortDescending)) {
        case kColSeverity:
        case kColAlarmType:
            own = CompareSeverity(ea->severity, eb->severity);
            break;
        case kColLocation:
            break;
        case kColNe:
        case kColSlotPort:
            from = 1;
            break;
        case kColEntityType:
            own = CompareTextKey(ka.entityType, kb.entityType);
            break;
        case kColOccurTime:
            own = ThreeWay(ea->occurTime, eb->occurTime);
            break;
        case kColReceiveTime:
            own = ThreeWay(ea->receiveTime, eb->receiveTime);
            break;
        default:
            sequenceOnly = true;
            break;
        }
        if (sequenceOnly)
            r = ThreeWay(a, b);
        else if ((r = own) == 0 && (from > 0 || (r = CompareTextKey(ka.location, kb.location)) == 0) &&
                 (r = CompareTextKey(ka.ne, kb.ne)) == 0 && (r = ThreeWay(ea->entityIndex, eb->entityIndex)) == 0)
            r = ThreeWay(a, b);
    }
    return (key & kSortDescending) != 0 ? -r : r;
}

} // namespace ovram
