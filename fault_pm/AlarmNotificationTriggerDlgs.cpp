/*
 * Lists the notification triggers of one NE and lets the user add, change or delete them, one at a
 * time. The list asks the server for the triggers, keeps those of its NE and turns each into a row
 * with names from the data store. Adding and changing pass a record to the second dialog, where
 * the model picked in a tree decides which alarms can be checked. That dialog writes to the server
 * itself and closes with OK only after the write succeeded. The list then takes the record back
 * and updates its own rows without reading again. Item data ties the controls to the data: an
 * index into rows_ in the trigger list, a mask bit in the alarm list.
 */
#include "fault_pm/AlarmNotificationTriggerDlgs.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/wire/TableCodes.h"
#include "fault_pm/AlarmPresentation.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "platform/Messages.h"
#include "res/ids/AlarmSetup.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of IDS_COL_NOTIFICATION_TRIGGERS; the last two are hidden.
enum TriggerColumn : int { kTrNumber = 0, kTrType, kTrEmail, kTrThreshold, kTrAlarms, kTrTypeValue, kTrBits };
// The list asks for every trigger number at once.
constexpr AlarmTriggerListKey kAllTriggers{1, 5000};
// This one limit serves the edit field, the copy into the record in OnOK and the clearing of the
// tail in OnModify, so the three stay in step.
constexpr std::size_t kEmailChars = 60;

std::string Unsigned(unsigned long v) { return std::to_string(v); }

// The length is bounded by the array, so an address that fills it without a terminating zero is
// still read correctly.
std::string EmailText(const AlarmNotificationTriggerRecord& t)
{
    return std::string(t.email, strnlen(t.email, sizeof t.email));
}

// Removes spaces and tabs at both ends only. Line breaks and blanks inside stay, so
// CheckTriggerAddress still sees them. Text of nothing but blanks becomes empty, which that check
// refuses as missing.
std::string Trim(const std::string& s)
{
    const char* blanks = " \t";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// A model fits under a parent when some child position of the parent takes
// it: no fixed model there or this one, and the model's provisioning class.
bool FitsUnder(const CEntityModel& parent, const CEntityModel& child, std::uint32_t neModel)
{
    // A model tied to another NE type is ruled out before its position is looked at; one with no
    // NE type may go under any NE.
    if (child.neVendorType != neModel && !IsNoType(child.neVendorType))
        return false;
    for (std::uint8_t pos = 0; pos < parent.ChildCount(); ++pos) {
        const std::uint32_t fixed = parent.GetChildFixed(pos);
        if ((IsNoType(fixed) || fixed == child.vendorType) && parent.AcceptsProvClass(pos, child.provClass) != 0)
            return true;
    }
    return false;
}

} // namespace

// Returns 0 for an address that can be sent, else the id of the message to show. It expects
// trimmed text, since a tab left at either end would count as a control character. The cast to
// unsigned keeps bytes from 0x80 up from comparing as negative and being refused too.
int CheckTriggerAddress(const std::string& trimmed)
{
    if (trimmed.empty())
        return IDS_ERR_DATA_BLANK;
    // The server writes the address into a mail header: a line break or any
    // other control character there would add header lines of the sender's.
    for (const char c : trimmed)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return IDS_ERR_FORMAT;
    return 0;
}

// ---------------------------------------------------------------- the list

CAlarmNotificationTriggerListDlg::CAlarmNotificationTriggerListDlg(ui::Window* parent)
    : CKListDialog(IDD_NOTIFICATION_TRIGGER_LIST, parent)
{
    // Delete names the trigger of the chosen row, which only the list's
    // read puts there.
    SetContract({.open = ByMode(PrivilegeFunction::NotificationTriggers),
                 .needs = Needs::Ne,
                 .writes = kTableAlarmTriggerDelete,
                 .writesFrom = WritesFrom::Typed});
    DeclareList({.menu = list_menu::kAddDeleteEdit,
                 .exportStem = "FMNotify",
                 .commands = {
                     {.button = IDC_MODIFY, .command = ID_MODIFY, .run = [this] { OnModify(); }, .needsRow = true},
                     {.button = IDC_ADD, .command = ID_ADD, .run = [this] { OnAdd(); }},
                     {.button = IDC_DELETE, .command = ID_DELETE, .run = [this] { OnDelete(); }, .needsRow = true},
                 }});
}

void CAlarmNotificationTriggerListDlg::OnFirstShowHook()
{
    // Load counts on from this number and does not reset it, so it is zeroed here before the first
    // load.
    rowNumber_ = 0;
    SetTitle(title::kNe | title::kLocation);
    SetImageList(IDC_LIST);
    // Rows a column finds equal stay in the order of their numbers.
    const ListColumn<Row> number = ovram::Column(&Row::number);
    // The lambda holds number by reference, which works because it is called only while this
    // function runs.
    const auto byNumber = [&number](ListColumn<Row> column) { return ThenBy(std::move(column), number); };
    const auto unsignedColumn = [](std::uint32_t AlarmNotificationTriggerRecord::*member) {
        return ListColumn<Row>{[member](const Row& r) { return Unsigned(r.trigger.*member); },
                               [member](const Row& a, const Row& b) {
                                   // Gives -1, 0 or 1 from two comparisons, because a difference
                                   // of unsigned values would wrap: for 5 and 7 it is 0 - 1 = -1.
                                   // Comparing the numbers and not their text puts 9 before 10.
                                   return (a.trigger.*member > b.trigger.*member) -
                                          (a.trigger.*member < b.trigger.*member);
                               }};
    };
    // The hidden columns show their numbers and sort by the row numbers alone.
    const auto shownAs = [](ListColumn<Row> shown) { return ListColumn<Row>{shown.text, UnorderedColumn<Row>().compare}; };
    // The columns are given in the order of TriggerColumn. Binding must precede Load, which shows
    // rows_ through FillBoundList.
    BindRecords(IDS_COL_NOTIFICATION_TRIGGERS, rows_,
                {number, byNumber(ovram::Column(&Row::typeName)),
                 byNumber(TextColumn<Row>([](const Row& r) { return EmailText(r.trigger); })),
                 byNumber(unsignedColumn(&AlarmNotificationTriggerRecord::threshold)),
                 byNumber(ovram::Column(&Row::alarmNames)),
                 byNumber(shownAs(unsignedColumn(&AlarmNotificationTriggerRecord::entityType))),
                 byNumber(shownAs(unsignedColumn(&AlarmNotificationTriggerRecord::alarmMask)))});
    Load();
}

// The old rows leave both rows_ and the control before the server is asked, so a failed query
// leaves an empty list with its commands updated, not stale triggers.
void CAlarmNotificationTriggerListDlg::Load()
{
    rows_.clear();
    FillBoundList(IDC_LIST);
    UpdateListCommands();
    std::vector<AlarmNotificationTriggerRecord> triggers;
    // The server answers every NE's triggers; the list keeps its NE's.
    if (QueryTable(kTableAlarmTriggers, kAllTriggers, triggers, 0) != 0)
        return;
    // A number is used up only when a row is made. If the second of three triggers has a type
    // without a model, the other two are numbered 1 and 2.
    for (const AlarmNotificationTriggerRecord& t : triggers)
        if (t.neId == static_cast<std::uint32_t>(GetNeId()))
            if (std::optional<Row> row = MakeRow(t, rowNumber_ + 1)) {
                ++rowNumber_;
                rows_.push_back(std::move(*row));
            }
    FillBoundList(IDC_LIST);
}

// Gives no row when the store lock is not obtained within the wait or the type has no model. The
// model pointer belongs to the store, so everything taken from it is read while the lock is held.
std::optional<CAlarmNotificationTriggerListDlg::Row>
CAlarmNotificationTriggerListDlg::MakeRow(const AlarmNotificationTriggerRecord& t, unsigned number)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    const CEntityModel* model = hold ? store.FindEntityModel(t.entityType) : nullptr;
    if (model == nullptr)
        return std::nullopt;
    return Row{number, t, model->GetDisplayName(), DefinedAlarmNames(*model, t.alarmMask)};
}

// A row's place in the control changes with sorting, so its item data gives the index into rows_.
// With nothing selected the index is set to rows_.size(), which fails the same range check as a
// bad one and ends in the message and a null result. The pointer holds only until rows_ is
// changed.
const CAlarmNotificationTriggerListDlg::Row* CAlarmNotificationTriggerListDlg::SelectedTrigger()
{
    const int row = SelectedRow();
    const auto index = row >= 0 ? static_cast<std::size_t>(List()->GetItemData(row)) : rows_.size();
    if (index >= rows_.size()) {
        ShowErrorById(IDS_ERR_SELECT_ONE, IDC_LIST, IDC_LIST);
        return nullptr;
    }
    return &rows_[index];
}

// Takes an index into rows_, not a list position. The refill may put the row anywhere in the sort
// order, so it is found again by its item data. The commands are updated last, once the selection
// is settled.
void CAlarmNotificationTriggerListDlg::ShowRows(std::size_t index)
{
    FillBoundList(IDC_LIST);
    ui::ListView* list = List();
    if (const int row = list->FindItemData(static_cast<std::intptr_t>(index)); row >= 0) {
        list->EnsureVisible(row);
        list->SelectItem(row);
    }
    UpdateListCommands();
}

// OK opens the selected trigger instead of closing the list, and does nothing when no row is
// selected.
void CAlarmNotificationTriggerListDlg::OnOK()
{
    if (SelectedRow() >= 0)
        OnModify();
}

void CAlarmNotificationTriggerListDlg::OnModify()
{
    const Row* selected = SelectedTrigger();
    if (selected == nullptr)
        return;
    // The index, not the pointer, is used after the dialog closes, to replace the row in place and
    // keep its number.
    const auto index = static_cast<std::size_t>(selected - rows_.data());
    // The dialog edits what the row shows: the address as far as it is typed.
    AlarmNotificationTriggerRecord t = selected->trigger;
    // An address longer than the edit field takes would otherwise reach the dialog's text with its
    // tail still attached.
    std::memset(t.email + kEmailChars, 0, sizeof t.email - kEmailChars);
    CAlarmNotificationTriggerDlg dlg(this);
    dlg.SetNeEntity(GetNeId(), &GetEntity());
    dlg.SetAccessMode(kAccessModify);
    dlg.SetTrigger(t);
    // The list holds rows only when its read succeeded.
    dlg.CarryOpenerRead(true);
    if (dlg.DoModal() != ui::IDOK)
        return;
    if (std::optional<Row> row = MakeRow(dlg.GetTrigger(), rows_[index].number)) {
        rows_[index] = std::move(*row);
        ShowRows(index);
    }
}

void CAlarmNotificationTriggerListDlg::OnAdd()
{
    AlarmNotificationTriggerRecord preset{};
    // SelectedRow is asked first because SelectedTrigger shows an error when nothing is selected,
    // and adding needs no selection. A selected row only presets the model; without one the type
    // stays 0 and the tree starts at the NE's own model.
    if (SelectedRow() >= 0)
        if (const Row* selected = SelectedTrigger())
            preset.entityType = selected->trigger.entityType;
    preset.threshold = CAlarmNotificationTriggerDlg::kLeastSeconds;
    CAlarmNotificationTriggerDlg dlg(this);
    dlg.SetNeEntity(GetNeId(), &GetEntity());
    dlg.SetAccessMode(kAccessAdd);
    dlg.SetTrigger(preset);
    if (dlg.DoModal() != ui::IDOK)
        return;
    if (std::optional<Row> row = MakeRow(dlg.GetTrigger(), rowNumber_ + 1)) {
        ++rowNumber_;
        rows_.push_back(std::move(*row));
        ShowRows(rows_.size() - 1);
    }
}

void CAlarmNotificationTriggerListDlg::OnDelete()
{
    const Row* selected = SelectedTrigger();
    if (selected == nullptr)
        return;
    if (!ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), ui::MB_YESNO))
        return;
    // The delete record carries just the trigger id, the NE and the entity type; the remaining
    // fields stay zero.
    AlarmNotificationTriggerRecord t{};
    t.triggerId = selected->trigger.triggerId;
    t.neId = static_cast<std::uint32_t>(GetNeId());
    t.entityType = selected->trigger.entityType;
    if (WriteRecords(comm::RecordAction::Delete, kTableAlarmTriggerDelete,
                     std::span<const AlarmNotificationTriggerRecord>(&t, 1), IDS_FAIL_DELETE, 0) != 0)
        return;
    // Erasing shifts the later rows down, so the item data in the control is out of date until the
    // refill: after index 2 goes, the former 3 is 2. The shown numbers are not closed up, and
    // rowNumber_ stays, so a trigger added later does not repeat one.
    rows_.erase(rows_.begin() + (selected - rows_.data()));
    FillBoundList(IDC_LIST);
    UpdateListCommands();
}

// ---------------------------------------------------------------- one trigger

CAlarmNotificationTriggerDlg::CAlarmNotificationTriggerDlg(ui::Window* parent)
    : CKDialog(IDD_NOTIFICATION_TRIGGER, parent)
{
    trigger_.threshold = kLeastSeconds;
    // Modified, the trigger is the list row's; added, chosen whole.
    SetContract({.open = ByMode(PrivilegeFunction::NotificationTriggers),
                 .needs = Needs::Ne,
                 .showModeWritesNothing = true,
                 .okWaitsForRead = true,
                 .writes = kTableAlarmTriggers,
                 .writesFrom = WritesFrom::OpenerRow});
    static const Field<Fields> kFields[] = {
        {IDC_TRIGGER_THRESHOLD, &Fields::threshold,
         field::Range{kLeastSeconds, kMostSeconds, true, IDC_TRIGGER_THRESHOLD_SPIN}},
        {IDC_TRIGGER_EMAIL, &Fields::email, field::Text{static_cast<int>(kEmailChars)}},
    };
    BindFields(fields_, kFields);
    // The alarm list follows the tree's selection through this handler, including the selection
    // FillTypeTree makes.
    OnNotifyId(IDC_TRIGGER_TYPES, ui::TVN_SELCHANGED, [this](ui::NotifyInfo&) { OnTypeSelChanged(); });
}

// Must be called before DoModal, since the first show reads the type and mask from trigger_ and
// the edit fields from fields_. The NE number is dropped here because OnOK fills it from the
// dialog's own NE.
void CAlarmNotificationTriggerDlg::SetTrigger(const AlarmNotificationTriggerRecord& t)
{
    trigger_ = t;
    trigger_.neId = 0;
    // A time the server holds below the least one is shown as the least.
    if (trigger_.threshold < kLeastSeconds)
        trigger_.threshold = kLeastSeconds;
    fields_.threshold = trigger_.threshold;
    std::memcpy(fields_.email, trigger_.email, sizeof fields_.email);
}

void CAlarmNotificationTriggerDlg::OnFirstShowHook()
{
    SetTitle(GetAccessMode() == kAccessAdd ? title::kNe | title::kLocation | title::kNew : title::kNe | title::kLocation);
    SetImageList(IDC_LIST);
    EnableCheckBoxes(IDC_LIST);
    SetListColumnsById(IDS_COL_NOTIFICATION_TRIGGER_ALARMS);
    SortCellsBy(IDC_LIST, {{CellOrder::Text}, {CellOrder::Text}});
    SetRowColorMode(kRowColorsByImage);
    SetRowColors(static_cast<int>(AlarmRowColors().size()), AlarmRowColors().data());
    const std::uint32_t wanted = trigger_.entityType;
    const std::uint32_t bits = trigger_.alarmMask;
    FillTypeTree();
    // Mask bits have a meaning only for the model they were stored with. If that model is not in
    // the tree, another one is selected and nothing is checked. The rows exist by now because
    // selecting in FillTypeTree filled them; a mask of 5 checks the rows carrying 1 and 4.
    if (GetAccessMode() == kAccessModify && SelectedType() == wanted) {
        auto* list = Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->SetCheck(row, (bits & static_cast<std::uint32_t>(list->GetItemData(row))) != 0);
    }
    (void)UpdateData(false);
}

void CAlarmNotificationTriggerDlg::FillTypeTree()
{
    auto* tree = Item<ui::TreeView>(IDC_TRIGGER_TYPES);
    tree->DeleteAllItems();
    CDataStore& store = BaseHost().Store();
    ui::TreeView::Item selected = ui::TreeView::kRoot;
    {
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        const CEntityModel* neModel = ne != nullptr ? store.FindEntityModel(ne->root.GetProvisionedTypeRaw()) : nullptr;
        // Without the lock, the NE or its model the tree stays empty, and SelectedType then
        // answers 0.
        if (neModel == nullptr) {
            ShowErrorById(IDS_ERR_UNKNOWN_ENTITY_TYPE);
            return;
        }
        const CModelCatalog& models = store.Models();
        const std::uint32_t neType = neModel->vendorType;
        const auto add = [&](const CEntityModel& m, ui::TreeView::Item parent) {
            const ui::TreeView::Item item =
                tree->InsertItem(m.GetDisplayName(), parent, static_cast<std::intptr_t>(m.vendorType));
            // A model can stand under several parents, and each match replaces the one before, so
            // the last one inserted is selected.
            if (m.vendorType == trigger_.entityType)
                selected = item;
            return item;
        };
        // Each level under the models of the level above that take it.
        const auto addChildren = [&](auto& self, const CEntityModel& parentModel, ui::TreeView::Item parent) -> void {
            for (std::size_t i = 0; i < models.ModelCount(); ++i) {
                const CEntityModel& m = *models.ModelAt(i);
                // Children are exactly one level below their parent. Together with the stop at
                // kLevelPort this ends the recursion, even if models accept each other's class.
                if (m.level != parentModel.level + 1 || IsNoType(m.vendorType) || !FitsUnder(parentModel, m, neType))
                    continue;
                const ui::TreeView::Item item = add(m, parent);
                if (m.level < kLevelPort)
                    self(self, m, item);
                tree->Expand(item, true);
            }
        };
        const ui::TreeView::Item root = add(*neModel, ui::TreeView::kRoot);
        // kRoot here means that no match has been found yet. The NE's model becomes the default
        // before the children are added, so a match among them still replaces it.
        if (selected == ui::TreeView::kRoot)
            selected = root;
        addChildren(addChildren, *neModel, root);
        tree->Expand(root, true);
    }
    // Selecting waits until the block above has released the store, because the change of
    // selection runs OnTypeSelChanged, which takes the store lock itself.
    tree->SelectItem(selected);
    tree->EnsureVisible(selected);
}

std::uint32_t CAlarmNotificationTriggerDlg::SelectedType() const
{
    const auto* tree = Item<ui::TreeView>(IDC_TRIGGER_TYPES);
    const ui::TreeView::Item item = tree->GetSelectedItem();
    return item != ui::TreeView::kRoot ? static_cast<std::uint32_t>(tree->GetItemData(item)) : 0;
}

// Checks do not carry over from one model to another, as the list is emptied first. If the lock or
// the model cannot be had it stays empty, and OnOK then refuses for want of a checked alarm.
void CAlarmNotificationTriggerDlg::OnTypeSelChanged()
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->DeleteAllItems();
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    const CEntityModel* model = hold ? store.FindEntityModel(SelectedType()) : nullptr;
    if (model == nullptr)
        return;
    SetDlgItemText(IDC_TRIGGER_MODEL, model->GetDisplayName());
    for (std::uint8_t i = 0; i < CEntityModel::kAlarmCount; ++i) {
        const CEntityAlarmDef& def = *model->GetAlarmDef(i);
        if (def.defined != 1)
            continue;
        const int row = list->InsertItem(list->GetItemCount(), def.name, SeverityIcon(def.severity));
        if (row < 0)
            break;
        // The row keeps its alarm's mask bit, not its position, so sorting and skipped alarms do
        // no harm. If only alarms 0 and 2 are defined, the two rows carry 1 and 4.
        list->SetItemText(row, 1, def.text);
        (void)list->SetItemData(row, static_cast<std::intptr_t>(1u << i));
    }
    AutoSizeColumns(IDC_LIST);
    SortList(GetSortColumn(), GetSortDirection());
}

// Each refusal and each failed write returns with the dialog still open and trigger_ unchanged, so
// the user can correct the entry and press OK again.
void CAlarmNotificationTriggerDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    std::uint32_t bits = 0;
    const auto* list = Item<ui::ListView>(IDC_LIST);
    // The bits are joined from the checked rows: alarms 0 and 3 carry 1 and 8 and give a mask of
    // 9.
    for (const int row : CheckedRows(IDC_LIST))
        bits |= static_cast<std::uint32_t>(list->GetItemData(row));
    if (bits == 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE, IDC_LIST, IDC_LIST);
        return;
    }
    const std::string email = Trim(std::string(fields_.email, strnlen(fields_.email, sizeof fields_.email)));
    if (const int refusal = CheckTriggerAddress(email); refusal != 0) {
        ShowErrorById(refusal, IDC_TRIGGER_EMAIL, IDC_TRIGGER_EMAIL);
        return;
    }
    AlarmNotificationTriggerRecord r{};
    r.triggerId = trigger_.triggerId;
    r.neId = static_cast<std::uint32_t>(GetNeId());
    r.entityType = SelectedType();
    r.alarmMask = bits;
    r.threshold = fields_.threshold;
    // The record starts zeroed, so a shorter address is followed by zeros. The minimum keeps the
    // copy within the limit whatever the text field held.
    std::memcpy(r.email, email.data(), std::min(email.size(), kEmailChars));
    std::vector<AlarmNotificationTriggerRecord> replies;
    if (GetAccessMode() == kAccessAdd) {
        // A new trigger is sent with id 0, and the id in the first reply replaces it. The list
        // needs that id to change or delete the trigger later without reading again.
        r.triggerId = 0;
        if (Write(ActionRight(comm::RecordAction::Create), comm::RecordAction::Modify, kTableAlarmTriggerCreate, r,
                  replies, IDS_FAIL_ADD) != 0)
            return;
        if (!replies.empty())
            r.triggerId = replies.front().triggerId;
    } else if (Write(ActionRight(comm::RecordAction::Modify), comm::RecordAction::Modify, kTableAlarmTriggers, r,
                     replies, IDS_FAIL_UPDATE) != 0) {
        return;
    }
    // Only after a successful write does the record become what GetTrigger hands back, from which
    // the list builds its row.
    trigger_ = r;
    EndDialog(ui::IDOK);
}

} // namespace ovram
