#include "ne/NeListDlg.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/Settings.h"
#include "core/wire/layouts/LocationRecords.h"
#include "fault_pm/Register.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/ListCommands.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "ne/NeDlg.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeList.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of the list (string IDS_COL_NES).
enum Column : int {
    kColNumber = 0,
    kColName = 1,
    kColLocation = 2,
    kColAddress = 3,
    kColCommunity = 4,
    kColModel = 5,
};

// An NE the configuration plans but that has not been taken into use.
constexpr int kNeStatePlanned = 1;
// The NE name a delete request carries.
constexpr std::size_t kDeleteNameChars = 20;
// The place of an NE's entity among its entities.
constexpr EntityIndex kNeEntity = 1;

// Hidden in direct control, where the client manages the one NE it is
// connected to: it cannot add or remove NEs, and its backups are reached
// from the menu.
constexpr std::uint16_t kServerOnlyButtons[] = {IDC_NE_BACKUP_RESTORE, IDC_ADD, IDC_DELETE, 0};

// The opener of the configuration backups in the current mode.
const CNeListDlg::NeOpener& BackupOpener()
{
    return BaseHost().IsDirectControl() != 0 ? Opener<opens::NeBackupRestore>() : Opener<opens::ServerBackupFiles>();
}

// The location's name, or the root location's caption for an NE outside
// every location.
std::string LocationText(CDataStore& store, const CNeRecord& ne)
{
    const CLocationRecord* l = ne.locationId > 0 ? store.FindLocation(static_cast<std::uint32_t>(ne.locationId)) : nullptr;
    return l != nullptr ? std::string(l->name) : BaseHost().Settings().company;
}

// The NE's model: the one its configuration provisions. An NE the server has
// only just created has none until its states come, and has the model its
// record named, which the store keeps as the reported one.
std::uint32_t NeModel(CDataStore& store, const CNeRecord& ne)
{
    const std::uint32_t provisioned = ne.root.GetProvisionedTypeRaw();
    return store.FindEntityModel(provisioned) != nullptr ? provisioned : ne.root.GetDetectedType();
}

std::string ModelText(CDataStore& store, const CNeRecord& ne)
{
    const CEntityModel* model = store.FindEntityModel(NeModel(store, ne));
    return model != nullptr ? std::string(model->GetDisplayName()) : std::string();
}

} // namespace


CNeListDlg::CNeListDlg(ui::Window* parent) : CKListDialog(IDD_NE_LIST, parent)
{
    // What a row allows follows its NE: the record's commands need the NE
    // in the store, the NE's services an NE in use and in service; the
    // dialogs of other folders stay out of reach until they are there, and
    // the SHDSL ports where the mode does not serve them.
    const auto onRecord = [this](int row) { return ReachOf(row) != RowReach::kNone; };
    const auto inService = [this](int row) { return ReachOf(row) == RowReach::kAll; };
    DeclareList({.menu = list_menu::kNeList,
                 .exportStem = "Node",
                 .exportHoldsSecrets = true,
                 .commands = {
                     {.button = IDC_SHOW, .command = ID_SHOW, .run = [this] { OnShow(); }, .rowAllows = onRecord},
                     {.button = IDC_MODIFY, .command = ID_MODIFY, .run = [this] { OnModify(); }, .rowAllows = onRecord},
                     {.button = IDC_ADD, .command = ID_ADD, .run = [this] { OnAdd(); }},
                     {.button = IDC_DELETE, .command = ID_DELETE, .run = [this] { OnDelete(); }, .rowAllows = onRecord},
                     {.button = IDC_ACTIVE_ALARM,
                      .command = ID_NE_ACTIVE_ALARM,
                      .run = [this] { OnActiveAlarm(); },
                      .rowAllows = inService},
                     {.button = IDC_NE_ADSL_PORTS,
                      .command = ID_ADSL_PORT_SETTING,
                      .run = [this] { OnOpener(Opener<opens::AdslPorts>()); },
                      .rowAllows = inService,
                      .available = [] { return static_cast<bool>(Opener<opens::AdslPorts>()); }},
                     {.button = IDC_NE_SHDSL_PORTS,
                      .command = ID_SHDSL_PORT_SETTING,
                      .run = [this] { OnOpener(Opener<opens::ShdslPorts>()); },
                      .rowAllows = inService,
                      .available = [] { return static_cast<bool>(Opener<opens::ShdslPorts>()); },
                      .sends = kTableShdslPorts},
                     {.button = IDC_NE_BACKUP_RESTORE,
                      .command = ID_NE_CONFIG_BACKUP,
                      .run = [this] { OnBackupRestore(); },
                      .rowAllows = inService,
                      .available = [] { return static_cast<bool>(BackupOpener()); }},
                     {.button = IDC_NE_WRITE_FLASH,
                      .command = ID_SAVE_CONFIGURATION,
                      .run = [this] { OnWriteFlash(); },
                      .rowAllows = inService},
                 }});
    // Its writes are the person's commands on the NE chosen in the list: the
    // delete, and a write to flash under a right of its own.
    SetContract({.open = ByMode(PrivilegeFunction::Nes), .writes = kTableNeDelete, .writesFrom = WritesFrom::Typed});
    // The rows sort by their NEs as the store holds them when the header is
    // clicked, an NE gone since the refill first; NEs a column finds equal
    // keep their places, so the last sort by another column decides.
    using F = NeSortFacts;
    SortRecordsBy(IDC_LIST, KeyedRecordColumns<F>([this](const std::vector<std::intptr_t>& ids) { return FactsOf(ids); },
                                                  {ovram::Column(&F::number), CaselessColumn(&F::name),
                                                   CaselessColumn(&F::location),
                                                   ThenBy(AddressColumn(&F::ip), ovram::Column(&F::port)),
                                                   CaselessColumn(&F::community), ovram::Column(&F::model)},
                                                  BoundListColumns::Ties::ListOrder));
}

void CNeListDlg::OnFirstShowHook()
{
    SetTitle(title::kLocation);
    SetImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_NES, IDC_LIST);
    if (BaseHost().IsDirectControl() != 0) {
        ShowControls(kServerOnlyButtons, 0);
        SetColumnHidden(kColLocation, 1, IDC_LIST);
    }
    Refill();
}

void CNeListDlg::Refill()
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    const std::string& profile = BaseHost().ProfilePath();
    const int includeSub = static_cast<int>(ReadSetting(Setting::NeListIncludeSubNe, profile));
    list->DeleteAllItems();
    rowNumbers_.clear();
    CDataStore& store = BaseHost().Store();
    {
        CStoreLock lock(store);
        const auto locationId = static_cast<std::uint32_t>(GetLocationId());
        // A location that is gone has no NEs to show; the list stays empty
        // rather than falling back to the whole network.
        if (lock && (locationId == 0 || store.FindLocation(locationId) != nullptr)) {
            for (CNeRecord* ne = store.FirstNe(); ne != nullptr; ne = ne->next) {
                const int inService = IsEntityInService(ne, kNeEntity);
                if ((inServiceFilter_ == kInServiceOnly && inService == 0) ||
                    (inServiceFilter_ == kOutOfServiceOnly && inService != 0))
                    continue;
                const CLocationRecord* own =
                    ne->locationId > 0 ? store.FindLocation(static_cast<std::uint32_t>(ne->locationId)) : nullptr;
                if (NeMatchesLocation(ne, own, locationId, includeSub, 0) != 0)
                    AddRow(store, *ne);
            }
        }
    }
    UpdateListCommands();
}

void CNeListDlg::AddRow(CDataStore& store, CNeRecord& ne)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    const unsigned number = static_cast<unsigned>(rowNumbers_.size()) + 1;
    char text[16];
    std::snprintf(text, sizeof text, "%u", number);
    const int row = list->InsertItem(list->GetItemCount(), text);
    if (row < 0)
        return;
    rowNumbers_[ne.neId] = number;
    list->SetItemData(row, static_cast<std::intptr_t>(ne.neId));
    list->SetItemText(row, kColName, ne.name);
    list->SetItemText(row, kColLocation, LocationText(store, ne));
    char address[16];
    std::snprintf(address, sizeof address, "%u.%u.%u.%u", ne.ip[0], ne.ip[1], ne.ip[2], ne.ip[3]);
    list->SetItemText(row, kColAddress, address);
    list->SetItemText(row, kColCommunity, ne.community);
    list->SetItemText(row, kColModel, ModelText(store, ne));
    if (const std::optional<int> icon = BaseHost().NeIcon(ne))
        SetItemImage(row, *icon, IDC_LIST);
}

CNeListDlg::RowReach CNeListDlg::ReachOf(int row)
{
    CDataStore& store = BaseHost().Store();
    if (row < 0)
        return RowReach::kNone;
    CStoreLock lock(store);
    CNeRecord* ne = lock ? store.FindNe(static_cast<std::uint32_t>(Item<ui::ListView>(IDC_LIST)->GetItemData(row)))
                         : nullptr;
    if (ne == nullptr)
        return RowReach::kNone;
    return ne->state != kNeStatePlanned && ne->root.IsInService() != 0 ? RowReach::kAll : RowReach::kRecordOnly;
}

std::uint32_t CNeListDlg::SelectedNe()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return 0;
    }
    return static_cast<std::uint32_t>(Item<ui::ListView>(IDC_LIST)->GetItemData(row));
}

void CNeListDlg::RefillAndFind(std::uint32_t neId, bool select)
{
    Refill();
    auto* list = Item<ui::ListView>(IDC_LIST);
    const int row = list->FindItemData(static_cast<std::intptr_t>(neId));
    if (row < 0)
        return;
    list->EnsureVisible(row);
    if (select) {
        list->SelectItem(row);
        UpdateListCommands();
    }
}

void CNeListDlg::OnOK() { OnShow(); }

void CNeListDlg::OnShow()
{
    const std::uint32_t id = SelectedNe();
    if (id != 0)
        (void)OpenNeDialog(kAccessShow, id, 0);
}

void CNeListDlg::OnModify()
{
    const std::uint32_t id = SelectedNe();
    std::uint32_t changed = id;
    if (id == 0 || OpenNeDialog(kAccessModify, id, 0, &changed) != ui::IDOK)
        return;
    RefillAndFind(changed, true);
    SetChangeFlags(GetChangeFlags() | kChangeModify);
}

void CNeListDlg::OnAdd()
{
    std::uint32_t added = 0;
    if (OpenNeDialog(kAccessAdd, 0, static_cast<std::uint32_t>(GetLocationId()), &added) != ui::IDOK)
        return;
    RefillAndFind(added, false);
    SetChangeFlags(GetChangeFlags() | kChangeAdd);
}

std::uint32_t CNeListDlg::ConfirmedNe(const Right& right, int question, unsigned style)
{
    if (!MayWrite(right))
        return 0;
    const std::uint32_t id = SelectedNe();
    if (id == 0 || AskMessage(question, style) != ui::IDYES)
        return 0;
    // Requests go to the context NE: the list's is the one acted on.
    SetNeEntity(static_cast<int>(id));
    return id;
}

void CNeListDlg::OnDelete()
{
    const std::uint32_t id = ConfirmedNe(ActionRight(comm::RecordAction::Delete), IDS_ASK_DELETE, kWarningQuestion);
    if (id == 0)
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    NeWireRecord request{};
    request.neId = id;
    const std::string name = list->GetItemText(list->FindItemData(static_cast<std::intptr_t>(id)), kColName);
    std::memcpy(request.name, name.data(), std::min(name.size(), kDeleteNameChars));
    std::vector<NeWireRecord> replies;
    if (Write(comm::RecordAction::Delete, kTableNeDelete, request, replies, IDS_FAIL_DELETE) != 0)
        return;
    // The store drops the NE when the reply reaches the dispatcher; the row
    // goes now.
    (void)list->DeleteItem(list->FindItemData(static_cast<std::intptr_t>(id)));
    rowNumbers_.erase(id);
    UpdateListCommands();
    SetChangeFlags(GetChangeFlags() | kChangeDelete);
}

void CNeListDlg::OnActiveAlarm()
{
    const bool direct = BaseHost().IsDirectControl() != 0;
    if (!direct && SelectedRow() < 0) {
        if (const auto& open = Opener<opens::AlarmCriteria>())
            open(static_cast<std::uint32_t>(GetLocationId()), 1);
        return;
    }
    const std::uint32_t id = SelectedNe();
    if (id == 0)
        return;
    if (direct) {
        SetNeEntity(static_cast<int>(id));
        // The list's contract needs no NE: the one chosen in it is asked for here.
        if (!RequireNe())
            return;
        // The NE's current alarms, fetched again: the reply refreshes the
        // equipment tree the alarm dialog reads.
        std::vector<std::uint8_t> alarms;
        if (Query(kTableCurrentAlarms, std::uint32_t{0}, alarms) != 0)
            return;
    }
    OpenActiveAlarmDialog(id, nullptr);
}

void CNeListDlg::OnOpener(const NeOpener& open)
{
    const std::uint32_t id = SelectedNe();
    if (id != 0 && open)
        open(id);
}

void CNeListDlg::OnBackupRestore() { OnOpener(BackupOpener()); }

void CNeListDlg::OnWriteFlash()
{
    if (ConfirmedNe(kWriteFlashRight, IDS_ASK_WRITE_FLASH, ui::MB_YESNO) == 0)
        return;
    std::vector<std::uint8_t> replies;
    if (Write(kWriteFlashRight, comm::RecordAction::Modify, kTableWriteFlash, std::uint8_t{0}, replies,
              IDS_FAIL_WRITE_FLASH) != 0)
        return;
    ShowHintById(IDS_DONE_WRITE_FLASH);
}

std::vector<std::optional<CNeListDlg::NeSortFacts>> CNeListDlg::FactsOf(const std::vector<std::intptr_t>& ids)
{
    std::vector<std::optional<NeSortFacts>> facts(ids.size());
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    if (!lock)
        return facts;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(ids[i]));
        if (ne == nullptr)
            continue;
        NeSortFacts& f = facts[i].emplace();
        const auto number = rowNumbers_.find(ne->neId);
        f.number = number != rowNumbers_.end() ? number->second : 0u;
        f.name = ne->name;
        f.location = LocationText(store, *ne);
        std::memcpy(f.ip, ne->ip, sizeof f.ip);
        f.port = ne->port;
        f.community = ne->community;
        f.model = NeModel(store, *ne);
    }
    return facts;
}

} // namespace ovram
