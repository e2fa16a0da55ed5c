/*
 * Lists the boards in an NE's slots, either with their settings or as an inventory, and changes
 * the planned type and options of one slot. Both lists take the same path: query the board table,
 * keep the records in scope and turn each into a row of texts. Modify opens one of two dialogs on
 * a common base, which reads the slot's record, lets the controls edit it and writes the whole
 * record back. The list then rebuilds that one row from the record sent, without a new query.
 * Lookups in the data store are made under its lock, and message boxes wait until it is released.
 */
#include "xdsl/BoardDlgs.h"

#include <cstring>

#include "core/DataStore.h"
#include "core/DateTime.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/TextFields.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "kit/ServedInMode.h"
#include "core/StoreLock.h"
#include "ne/NeTextChecks.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "res/ids/Boards.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Shell.h"
#include "res/ids/Strings.h"
#include "xdsl/ConsistencyCheck.h"

namespace ovram {

namespace {

constexpr const char* kEnable = "Enable";
constexpr const char* kDisable = "Disable";
constexpr const char* kTaggedOnly = "Tagged-Only";
constexpr const char* kUntaggedOnly = "Untagged-Only";

// Written values of the record's option words.
constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kOff = 0;
// Tagged mode is written as 1 or 2, unlike the other options with 1 or 0, so it needs a button
// table of its own.
constexpr std::uint32_t kTagged = 1;
constexpr std::uint32_t kUntagged = 2;
constexpr std::uint16_t kRunTimeEnabled = 1;
// Disabled is 2 here but 0 in the configured options, so a run-time value must not be compared
// with kOff.
constexpr std::uint16_t kRunTimeDisabled = 2;

// The query of table 323 carries a record nobody reads.
constexpr std::uint8_t kBoardQueryKey = 0;

std::string ModelName(CDataStore& store, std::uint32_t type)
{
    // The caller holds the store lock. The name is returned as a string of its own, which stays
    // valid after the lock is gone; a type without a model gives an empty one.
    const CEntityModel* m = store.FindEntityModel(type);
    return m != nullptr ? m->GetDisplayName() : std::string();
}

const char* RunTimePassText(std::uint16_t value)
{
    // A value that is neither 1 nor 2 leaves the cell blank, where the setting dialog writes
    // "Unknown".
    return value == kRunTimeEnabled ? kEnable : value == kRunTimeDisabled ? kDisable : "";
}

// The context entity cut to the slot level: a port's board is its slot's.
CEntityRef SlotScope(const CEntityRef& entity)
{
    // Port and sub-port are cleared along with the count, so that port 5 of slot 3 yields the same
    // address as slot 3 itself. An address that already ends at the slot or above keeps its level.
    EntityAddress a = entity.Address();
    if (a.count > kLevelSlot) {
        a.count = kLevelSlot;
        a.port = 0;
        a.subPort = 0;
    }
    // An address without any level stands for the whole NE, which is entity index 1.
    if (a.count == 0)
        return CEntityRef(EntityIndex{1});
    return CEntityRef(&a);
}

// A row of either list from a record, read under the data lock.
BoardRow MakeRow(CDataStore& store, CNeRecord& ne, const BoardRecord& r, std::uint32_t number)
{
    BoardRow row;
    row.number = number;
    row.index = r.entityIndex;
    const EntityAddress slot = EntityIndexToAddress(r.entityIndex);
    row.slot = store.FormatEntityName(&ne, slot, 0, 0);
    row.planned = ModelName(store, r.plannedType);
    row.online = ModelName(store, r.onlineType);

    // Inventory: nothing but the types of a slot whose card no model knows.
    row.onlineKnown = store.FindEntityModel(r.onlineType) != nullptr;
    if (row.onlineKnown) {
        row.upTime = r.upTime;
        row.software = FieldText(r.softwareVersion);
        row.hardware = FieldText(r.hardwareVersion);
        row.serial = FieldText(r.serialNumber);
    }

    // Board settings: the options the slot's kind has, once something is planned.
    if (store.FindEntityModel(r.plannedType) == nullptr)
        return row;
    // Reached only when the planned type has a model. A row that returned earlier has no option
    // texts and no line card mark, so Modify treats it like any other slot.
    const SlotKind kind = KindOfSlot(store, ne, slot);
    const bool inService = IsEntityInService(&ne, r.entityIndex) != 0;
    // Only 1 reads as tagged; every other value, 0 included, is shown as Untagged-Only.
    const char* configuredTagged = r.taggedMode == kTagged ? kTaggedOnly : kUntaggedOnly;
    const char* runTimeTagged = r.runTimeTaggedMode == kTagged ? kTaggedOnly : kUntaggedOnly;
    if (kind == SlotKind::LineCard) {
        row.aal5 = r.aal5Encapsulation == kOn ? "LLC" : "VC Mux";
        row.passThrough = r.vlanTagPassThrough == kOn ? kEnable : kDisable;
        // A line card's run-time values are shown only while it is in service; otherwise the cell
        // is left blank instead of showing what the record holds.
        row.runTimePassThrough = inService ? RunTimePassText(r.runTimeTagPassThrough) : "";
        row.serviceType = r.serviceTypeControl == kOn ? kEnable : kDisable;
        // This mark is what CBoardSettingListDlg::OnModify tests to choose between the line card
        // dialog and the plain type dialog.
        row.xdsl = "1";
        row.taggedMode = configuredTagged;
        row.runTimeTaggedMode = inService ? runTimeTagged : "";
    } else if (kind == SlotKind::Uplink) {
        // An uplink has just the tagged mode, and its run-time value is shown whether or not it is
        // in service.
        row.taggedMode = configuredTagged;
        row.runTimeTaggedMode = runTimeTagged;
    }
    return row;
}

// Queries the boards and makes the rows of the slots in the dialog's scope,
// in reply order; false when the query failed (its box was shown).
bool QueryBoardRows(CKDialog& dialog, std::vector<BoardRow>& rows)
{
    std::vector<BoardRecord> records;
    if (dialog.Query(kTableBoards, kBoardQueryKey, records, IDS_FAIL_QUERY) != 0)
        return false;
    // Cleared only once the query has succeeded, so a failed refresh keeps the rows of the last
    // good one.
    rows.clear();
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(dialog.GetNeId()));
    // An NE that has left the store counts as success with no rows.
    if (ne == nullptr)
        return true;
    const CEntityRef& scope = dialog.GetEntity();
    // Numbers are taken from the rows kept, not from the reply: if the first and fourth records
    // are in scope, they become 1 and 2.
    for (const BoardRecord& r : records)
        if (r.entityIndex == scope.Index() || scope.IsAncestorOf(r.entityIndex) != 0)
            rows.push_back(MakeRow(store, *ne, r, static_cast<std::uint32_t>(rows.size() + 1)));
    return true;
}

// Columns of the board list (string IDS_COL_BOARD_SETTINGS) and the inventory
// (IDS_COL_INVENTORY). Rows a column finds equal go by their slot.
ListColumn<BoardRow> BySlot()
{
    // The cell shows the slot's name but sorts by its entity index, because as text 10 would come
    // before 2.
    return {[](const BoardRow& r) { return r.slot; },
            [](const BoardRow& a, const BoardRow& b) { return detail::CompareNumbers(a.index, b.index); }};
}
ListColumn<BoardRow> TextThenSlot(std::string BoardRow::*member)
{
    return ThenBy(Column(member), BySlot());
}

void ScopeToSlotLevel(CKDialog& dialog)
{
    // Runs in OnInitDialog, before the first show sets the title and queries, since both go by the
    // dialog's entity. A list opened on a port thus shows the board that carries the port.
    const CEntityRef scope = SlotScope(dialog.GetEntity());
    dialog.SetNeEntity(dialog.GetNeId(), &scope);
}

} // namespace

// ---- board setting list ------------------------------------------------------

CBoardSettingListDlg::CBoardSettingListDlg(ui::Window* parent) : CKListDialog(IDD_BOARD_SETTING_LIST, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::BoardSettings), .needs = Needs::Ne});
    DeclareList({.menu = list_menu::kEdit,
                 .exportStem = "BoardSet",
                 .commands = {{.button = IDC_MODIFY,
                               .command = ID_MODIFY,
                               .run = [this] { OnModify(); },
                               .needsRow = true}}});
}

bool CBoardSettingListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    // The columns are given by position and must keep the order of the titles in the string. The
    // list is bound to rows_ itself, so a refresh changes that vector and then fills the list from
    // it.
    BindRecords(IDS_COL_BOARD_SETTINGS, rows_,
                {Column(&BoardRow::number), BySlot(), TextThenSlot(&BoardRow::planned),
                 TextThenSlot(&BoardRow::online), TextThenSlot(&BoardRow::aal5),
                 TextThenSlot(&BoardRow::passThrough), TextThenSlot(&BoardRow::runTimePassThrough),
                 TextThenSlot(&BoardRow::serviceType), BySlot(), TextThenSlot(&BoardRow::taggedMode),
                 TextThenSlot(&BoardRow::runTimeTaggedMode)});
    ScopeToSlotLevel(*this);
    return true;
}

void CBoardSettingListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    (void)Refresh(false);
}

int CBoardSettingListDlg::Refresh(bool /*silent*/)
{
    if (!QueryBoardRows(*this, rows_))
        return -1;
    FillBoundList(IDC_LIST);
    UpdateListCommands();
    return 0;
}

void CBoardSettingListDlg::OnModify()
{
    // This gives a position in rows_, which can differ from the line on screen once the list is
    // sorted.
    const auto selected = SelectedStoredRow(rows_.size());
    if (!selected) {
        // The message is for the case that nothing is selected; a selected line without a stored
        // row ends the command silently.
        if (SelectedRow() < 0)
            ShowErrorById(IDS_ERR_SELECT_ONE, 0, IDC_LIST);
        return;
    }
    BoardRow& row = rows_[selected->index];
    const CEntityRef slot(row.index);
    BoardRecord sent{};
    int result = ui::IDCANCEL;
    // Line cards have four options to set, other slots just the planned type and the tagged mode.
    // Both branches leave the dialog's record in sent for the row below.
    if (row.xdsl.starts_with('1')) {
        CBoardSettingDlg dlg(this);
        dlg.SetAccessMode(kAccessModify);
        dlg.SetNeEntity(GetNeId(), &slot);
        result = dlg.DoModal();
        sent = dlg.GetRecord();
    } else {
        CSetBoardTypeDlg dlg(this);
        dlg.SetAccessMode(kAccessModify);
        dlg.SetNeEntity(GetNeId(), &slot);
        result = dlg.DoModal();
        sent = dlg.GetRecord();
    }
    if (result != ui::IDOK)
        return;
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        // The row keeps its number and takes its settings from the record just written. The
        // run-time values in that record are still those read before the write, so a change the NE
        // makes to them shows after the next refresh. If the NE is gone, the old row stays.
        if (CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId())); ne != nullptr)
            row = MakeRow(store, *ne, sent, row.number);
    }
    FillBoundList(IDC_LIST);
}

// ---- inventory -------------------------------------------------------------

CInventoryManagementDlg::CInventoryManagementDlg(ui::Window* parent)
    : CKListDialog(IDD_INVENTORY_MANAGEMENT, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::Nes), .needs = Needs::Ne});
    DeclareList({.menu = list_menu::kRefresh, .exportStem = "BoardVer"});
}

bool CInventoryManagementDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    const auto text = [](std::string BoardRow::*member) { return ThenBy(Column(member), BySlot()); };
    BindRecords(IDS_COL_INVENTORY, rows_,
                {Column(&BoardRow::number), BySlot(), text(&BoardRow::planned), text(&BoardRow::online),
                 // Up time: shown as days and time, sorted by its seconds.
                 ThenBy(ListColumn<BoardRow>{[](const BoardRow& r) {
                                                 return r.onlineKnown ? FormatTimeSpan(r.upTime) : std::string();
                                             },
                                             [](const BoardRow& a, const BoardRow& b) {
                                                 return detail::CompareNumbers(a.upTime, b.upTime);
                                             }},
                        BySlot()),
                 text(&BoardRow::software), text(&BoardRow::hardware), text(&BoardRow::serial),
                 TextColumn<BoardRow>([](const BoardRow&) { return std::string(); }),
                 ListColumn<BoardRow>{[](const BoardRow& r) {
                                          // The same up time as a plain count of seconds: one day,
                                          // one hour, one minute and one second gives 90061.
                                          return r.onlineKnown ? std::to_string(r.upTime) : std::string();
                                      },
                                      [](const BoardRow& a, const BoardRow& b) {
                                          return detail::CompareNumbers(a.upTime, b.upTime);
                                      }}});
    ScopeToSlotLevel(*this);
    return true;
}

void CInventoryManagementDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    // A successful read without boards closes the dialog, after Refresh has told the user. A
    // failed query leaves it open, so that the read can be tried again.
    if (Refresh(false) == 0 && rows_.empty())
        EndDialog(ui::IDCANCEL);
}

int CInventoryManagementDlg::Refresh(bool /*silent*/)
{
    if (!QueryBoardRows(*this, rows_))
        return -1;
    FillBoundList(IDC_LIST);
    // No boards is not a failure: the result is still 0, and OnFirstShowHook looks at rows_ to
    // tell the two apart.
    if (rows_.empty())
        ShowErrorMessage(IDS_ERR_NO_DATA);
    return 0;
}

// ---- the two setting dialogs -----------------------------------------------

CBoardSlotDlg::CBoardSlotDlg(int templateId, int onlineTypeId, int plannedTypeId, ui::Window* parent)
    : CKDialog(templateId, parent), onlineTypeId_(onlineTypeId), plannedTypeId_(plannedTypeId)
{
    SetAccessMode(kAccessModify);
    // What is written is the record that was read with the user's changes in it, so fields neither
    // dialog touches go back as the NE gave them. That is why OK has to wait for the read.
    SetContract({.open = ByMode(PrivilegeFunction::BoardSettings),
                 .needs = Needs::Ne,
                 .showModeWritesNothing = true,
                 .reads = kTableBoards,
                 .okWaitsForRead = true,
                 .writes = kTableBoards,
                 .writesFrom = WritesFrom::Read});
}

// Each path that returns false has already closed the dialog, so the caller must return at once.
// On true, record_ holds the slot's record and the type box is filled, but the option buttons are
// still to be set by the caller.
bool CBoardSlotDlg::ReadSlot()
{
    // The record is looked up by the slot's own index, so an entity of any other level would find
    // no board or the wrong one.
    if (GetEntity().Address().count != kLevelSlot) {
        ShowErrorMessage(IDS_ERR_INTERNAL);
        EndDialog(ui::IDCANCEL);
        return false;
    }
    std::vector<BoardRecord> records;
    {
        CPduTraceSuspend trace;
        if (Read(kBoardQueryKey, records) != 0) {
            EndDialog(ui::IDCANCEL);
            return false;
        }
    }
    const EntityIndex slot = GetEntity().Index();
    // Points into records, which must therefore stay unchanged until the copy into record_.
    const BoardRecord* mine = nullptr;
    for (const BoardRecord& r : records)
        if (r.entityIndex == slot) {
            mine = &r;
            break;
        }
    if (mine == nullptr) {
        ShowErrorMessage(IDS_FAIL_QUERY);
        EndDialog(ui::IDCANCEL);
        return false;
    }
    record_ = *mine;

    std::vector<PlannedTypeChoice> choices;
    std::uint32_t planned = kTypeEmpty;
    std::string online = ui::LoadString(IDS_NONE);
    bool plannable = false;
    // Carried out of the locked block so that the error box opens after the lock is released; a
    // box shown inside would hold the store for as long as the user leaves it open.
    bool nodeFound = false;
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
        CEntityNode* node = ne != nullptr ? FindEntityByIndex(ne, slot) : nullptr;
        if (node != nullptr) {
            nodeFound = true;
            choices = PlannedTypeChoices(store, *ne, GetEntity().Address());
            // The type selected at first comes from the slot's node in the store, not from the
            // record just read.
            planned = node->GetProvisionedTypeRaw();
            // A detected type without a model leaves the text at the "none" string loaded above.
            if (const CEntityModel* m = store.FindEntityModel(node->GetDetectedType()); m != nullptr)
                online = m->GetDisplayName();
            // The plan can be changed only while the NE's state is 0.
            plannable = ne->state == 0;
        }
    }
    if (!nodeFound) {
        ShowErrorMessage(IDS_ERR_INTERNAL);
        EndDialog(ui::IDCANCEL);
        return false;
    }
    // A slot no card can be planned for has nothing to set.
    if (choices.size() <= 1) {
        EndDialog(ui::IDCANCEL);
        return false;
    }
    auto* combo = Item<ui::ComboBox>(plannedTypeId_);
    combo->ResetContent();
    for (const PlannedTypeChoice& c : choices) {
        // The position comes from the box rather than from the loop, so name and type stay
        // together even if the box sorts its entries.
        const int at = combo->AddString(c.name);
        combo->SetItemData(at, c.vendorType);
    }
    // A plan no entry stands for (a type the NE holds that this client has
    // no model of, or none at all) shows as its number and goes back as read
    // until the person picks an entry.
    int selected = combo->FindItemData(planned);
    if (selected < 0) {
        selected = combo->AddString(std::to_string(planned));
        combo->SetItemData(selected, planned);
    }
    combo->SetCurSel(selected);
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    SetDlgItemText(onlineTypeId_, online);
    // A greyed box keeps its selection, so OK still finds a planned type and sends it unchanged.
    EnableControl(plannedTypeId_, plannable);
    return true;
}

std::optional<std::uint32_t> CBoardSlotDlg::SelectedPlannedType() const
{
    const auto* combo = Item<ui::ComboBox>(plannedTypeId_);
    const int at = combo->GetCurSel();
    // Without a selection there is no type to send, and both OnOK methods then return without
    // writing.
    if (at < 0)
        return std::nullopt;
    return combo->GetItemData(at);
}

bool CBoardSlotDlg::SlotNodeExists()
{
    // The node can disappear while the dialog is open, so the OK handlers ask again instead of
    // relying on what ReadSlot found.
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
    return ne != nullptr && FindEntityByIndex(ne, GetEntity().Index()) != nullptr;
}

bool CBoardSlotDlg::SlotFlag(std::uint32_t flag)
{
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
    const CEntityNode* node = ne != nullptr ? FindEntityByIndex(ne, GetEntity().Index()) : nullptr;
    // A missing NE or node counts as the flag not being set. With several bits in the argument,
    // one that is set is enough.
    return node != nullptr && (node->flags & flag) != 0;
}

bool CBoardSlotDlg::SendRecord(const BoardRecord& record)
{
    CPduTraceSuspend trace;
    if (Write(comm::RecordAction::Modify, record) != 0)
        return false;
    // Taken over only after the NE accepted the write. After a failure record_ still lacks the new
    // planned type, the dialog stays open and OK can be tried again.
    record_ = record;
    return true;
}

// ---- board setting (a line card) ---------------------------------------------

namespace {

// The closing 0 marks the end of the list, since no length is passed with it.
constexpr std::uint16_t kOptionRadios[] = {IDC_BOARD_AAL5_LLC,       IDC_BOARD_AAL5_VC_MUX,
                                           IDC_BOARD_PASS_ENABLE,    IDC_BOARD_PASS_DISABLE,
                                           IDC_BOARD_SERVICE_ENABLE, IDC_BOARD_SERVICE_DISABLE,
                                           IDC_BOARD_TAGGED_ONLY,    IDC_BOARD_UNTAGGED_ONLY,
                                           0};

// The radio pairs, greyed by the planned type.
struct RadioPair {
    int first;
    int second;
};
// OnPlannedTypeChanged picks these by position: 0 is AAL5, 1 pass-through, 2 service type and 3
// tagged mode. A new order here needs the same change there.
constexpr RadioPair kPairs[] = {
    {IDC_BOARD_AAL5_LLC, IDC_BOARD_AAL5_VC_MUX},
    {IDC_BOARD_PASS_ENABLE, IDC_BOARD_PASS_DISABLE},
    {IDC_BOARD_SERVICE_ENABLE, IDC_BOARD_SERVICE_DISABLE},
    {IDC_BOARD_TAGGED_ONLY, IDC_BOARD_UNTAGGED_ONLY},
};

// Each pair's buttons, in order: the option on (LLC, Enable, Tagged-Only) and off.
constexpr std::int64_t kOnOff[] = {kOn, kOff};
// The second button stands for 2, not 0 as in the table above.
constexpr std::int64_t kTaggedButtons[] = {kTagged, kUntagged};

// What is not on (not tagged) counts as off (untagged) in the question
// before a change; a value no button stands for checks none of the pair and
// goes back as read.
int IndexOf(std::uint32_t value) { return value == kOn ? 0 : 1; }

// Index 0 means on and 1 means off, the reverse of the record's 1 and 0. AAL5 1, pass-through 0,
// service type 1 and tagged mode 2 give 0, 1, 0, 1.
BoardOptionIndexes OptionIndexes(const BoardRecord& r)
{
    return {IndexOf(r.aal5Encapsulation), IndexOf(r.vlanTagPassThrough), IndexOf(r.serviceTypeControl),
            IndexOf(r.taggedMode)};
}

} // namespace

CBoardSettingDlg::CBoardSettingDlg(ui::Window* parent)
    : CBoardSlotDlg(IDD_BOARD_SETTING, IDC_BOARD_ONLINE_TYPE, IDC_BOARD_PLANNED_TYPE, parent)
{
    // Each field names the first button of its pair, and the value table follows the buttons in
    // order: LLC stands for 1, VC Mux for 0.
    static const Field<BoardRecord> kFields[] = {
        {IDC_BOARD_AAL5_LLC, &BoardRecord::aal5Encapsulation, field::Radio{kOnOff}},
        {IDC_BOARD_PASS_ENABLE, &BoardRecord::vlanTagPassThrough, field::Radio{kOnOff}},
        {IDC_BOARD_SERVICE_ENABLE, &BoardRecord::serviceTypeControl, field::Radio{kOnOff}},
        {IDC_BOARD_TAGGED_ONLY, &BoardRecord::taggedMode, field::Radio{kTaggedButtons}},
    };
    BindFields(record_, kFields);
    OnCommandCode(IDC_BOARD_PLANNED_TYPE, ui::CBN_SELCHANGE, [this] { OnPlannedTypeChanged(); });
}

bool CBoardSettingDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // All options stay greyed until the slot is read and its planned type decides which ones
    // apply.
    EnableControls(kOptionRadios, 0);
    return true;
}

void CBoardSettingDlg::OnFirstShowHook()
{
    if (!ReadSlot())
        return;
    // The state before any change is kept apart, because UpdateData(true) writes the user's
    // choices into record_ and OnOK needs both to decide on its question.
    read_ = OptionIndexes(record_);
    (void)UpdateData(false);
    const std::uint16_t runTime = record_.runTimeTagPassThrough;
    SetDlgItemText(IDC_BOARD_PASS_RUNTIME, runTime == kRunTimeEnabled    ? kEnable
                                           : runTime == kRunTimeDisabled ? kDisable
                                                                         : "Unknown");
    SetDlgItemText(IDC_BOARD_TAGGED_RUNTIME, record_.runTimeTaggedMode == kTagged ? kTaggedOnly : kUntaggedOnly);
    // Selecting an entry from code sends no CBN_SELCHANGE, so the buttons are set for the first
    // time by this direct call.
    OnPlannedTypeChanged();
    // OK runs the board check first, which not every mode serves.
    if (UnservedWhy(kTableBoardSettingCheck, kEmsModify) != 0)
        HoldOkFor(*this, IDS_WHY_SERVER_LACKS_CHECK);
}

void CBoardSettingDlg::OnPlannedTypeChanged()
{
    // Everything is greyed first, so options of the previously chosen type do not stay enabled.
    EnableControls(kOptionRadios, 0);
    BoardOptionsEnabled options;
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        // With no selection, or a type without a model, the options keep their default values.
        if (const CEntityModel* m = store.FindEntityModel(SelectedPlannedType().value_or(0)); m != nullptr)
            options = OptionsOfMenuClass(m->menuClass);
    }
    const std::pair<bool, const RadioPair&> pairs[] = {{options.aal5, kPairs[0]},
                                                         {options.passThrough, kPairs[1]},
                                                         {options.serviceType, kPairs[2]},
                                                         {options.taggedMode, kPairs[3]}};
    for (const auto& [on, pair] : pairs) {
        EnableControl(pair.first, on);
        EnableControl(pair.second, on);
    }
}

void CBoardSettingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::optional<std::uint32_t> planned = SelectedPlannedType();
    if (!planned || !SlotNodeExists())
        return;
    // Must follow UpdateData(true), which brings the choices into record_; before it, this would
    // equal read_ and no change would be seen.
    const BoardOptionIndexes now = OptionIndexes(record_);

    // The NE checks the slot's PVCs against the options first.
    ConsistencyCheckRecord candidate{};
    // The request names the slot by its number within the address, not by its entity index.
    candidate.boardSlot = GetEntity().Address().slot;
    // Without a verdict nothing is written and the dialog stays open.
    const auto verdict = RunConsistencyCheck(*this, kTableBoardSettingCheck, candidate);
    if (!verdict)
        return;
    // Index 0 means that service type control is to be on; the three static IP rules matter only
    // then.
    if (now.serviceType == 0) {
        constexpr std::pair<unsigned, int> kRules[] = {{kRuleIpAddress, IDS_ERR_STATIC_IP_INVALID},
                                                       {kRuleIpCount, IDS_STATIC_IP_COUNT},
                                                       {kRuleStaticIpConflict, IDS_ERR_STATIC_IP_CONFLICT}};
        // The first broken rule in the order of the table is reported and ends OK. With both the
        // count and the conflict rule broken, the user sees the count message.
        for (const auto& [bit, message] : kRules)
            if (CheckRuleSet(*verdict, bit)) {
                ShowErrorById(message, 0, IDC_BOARD_SERVICE_ENABLE);
                return;
            }
    }

    // The boards again: the controller's run-time mode decides the question.
    {
        CPduTraceSuspend trace;
        std::vector<BoardRecord> fresh;
        if (Query(kTableBoards, kBoardQueryKey, fresh, IDS_FAIL_QUERY) != 0) {
            EndDialog(ui::IDCANCEL);
            return;
        }
    }
    // If the NE has left the store, both stay false and the question is decided on that basis.
    bool inService = false;
    bool controllerUntagged = false;
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        if (CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId())); ne != nullptr) {
            inService = IsEntityInService(ne, GetEntity().Index()) != 0;
            // Where the controller sits depends on the kind of NE, so the provisioned type of the
            // NE's root goes into the lookup.
            const EntityAddress controller = ControllerSlotAddress(1, ne->root.GetProvisionedTypeRaw());
            const CEntityNode* node = FindEntityByAddress(ne, controller);
            controllerUntagged = node != nullptr && (node->flags & kSlotRunTimeUntagged) != 0;
        }
    }
    // A result of 0 means there is nothing to ask. Any answer but Yes returns to the dialog with
    // nothing written.
    if (const int question = BoardChangeQuestion(read_, now, inService, controllerUntagged); question != 0)
        if (AskMessage(question, kWarningQuestion) != ui::IDYES)
            return;

    // The new type goes into a copy, so that a refused write leaves record_ as it was.
    BoardRecord record = record_;
    record.plannedType = *planned;
    if (SendRecord(record))
        EndDialog(ui::IDOK);
}

// ---- set board type (any other slot) -------------------------------------------

CSetBoardTypeDlg::CSetBoardTypeDlg(ui::Window* parent)
    : CBoardSlotDlg(IDD_SET_BOARD_TYPE, IDC_BOARD_TYPE_ONLINE, IDC_BOARD_TYPE_PLANNED, parent)
{
    static const Field<BoardRecord> kFields[] = {
        {IDC_BOARD_TYPE_TAGGED, &BoardRecord::taggedMode, field::Radio{kTaggedButtons}},
    };
    BindFields(record_, kFields);
}

bool CSetBoardTypeDlg::OnInitDialog() { return CKDialog::OnInitDialog(); }

void CSetBoardTypeDlg::OnFirstShowHook()
{
    if (!ReadSlot())
        return;
    // The pair still shows the mode of such a slot but cannot be changed by the user.
    if (SlotFlag(kSlotTaggedModeFixed)) {
        EnableControl(IDC_BOARD_TYPE_TAGGED, 0);
        EnableControl(IDC_BOARD_TYPE_UNTAGGED, 0);
    }
    // Kept from before the user's edits, so that OnOK can tell whether the mode was changed.
    taggedRead_ = record_.taggedMode;
    (void)UpdateData(false);
}

void CSetBoardTypeDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::optional<std::uint32_t> planned = SelectedPlannedType();
    if (!planned)
        return;
    // If 1 was read and Untagged-Only is now chosen, this is 2 and the untagged question is asked.
    // A change of the planned type alone asks nothing.
    const std::uint32_t tagged = record_.taggedMode;
    // A new tagged mode makes the NE save its configuration and reboot.
    if (tagged != taggedRead_ &&
        !ConfirmWrite(tagged == kTagged ? IDS_ASK_SAVE_AND_REBOOT : IDS_ASK_SAVE_AND_REBOOT_UNTAGGED,
                      ActionRight(comm::RecordAction::Modify), ui::MB_YESNO))
        return;
    if (!SlotNodeExists())
        return;
    BoardRecord record = record_;
    record.plannedType = *planned;
    // AAL5 encapsulation and tag pass-through are line card options, so any other slot sends them
    // as off whatever was read. Service type control goes back as read.
    record.aal5Encapsulation = kOff;
    record.vlanTagPassThrough = kOff;
    if (SendRecord(record))
        EndDialog(ui::IDOK);
}

// ---- openers ---------------------------------------------------------------------

void OpenBoardSettingList(std::uint32_t neId, const CEntityRef* entity)
{
    // The entity may be of any level: a port is cut to its slot when the dialog opens, and an
    // entity above the slots lists the boards under it.
    CBoardSettingListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), entity);
    dlg.DoModal();
}

void OpenInventoryManagement(std::uint32_t neId, const CEntityRef* entity)
{
    CInventoryManagementDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId), entity);
    // Returns when the dialog is closed, which it does by itself at first show if the query finds
    // no board in scope.
    dlg.DoModal();
}

} // namespace ovram
