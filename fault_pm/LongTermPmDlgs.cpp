/*
 * Lists the long-term PM collection items of one NE and lets a person add one, delete one or open
 * its collected records. The list reads the items once when first shown; after that Add and Delete
 * change the NE and the list side by side, without reading the items again. The rows are their own
 * store: the port index sits in a column as text, and the window is parsed back from the time
 * cells. Adding and showing share a base dialog that turns four pickers into a window of whole
 * hours. NE names are looked up under the store lock, and without the lock or the NE that step is
 * left out.
 */
#include "fault_pm/LongTermPmDlgs.h"

#include <cstdio>
#include <vector>

#include "core/NeRecord.h"
#include "core/DateTime.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/PmRecords.h"
#include "core/StoreLock.h"
#include "fault_pm/HistoryPmDlgs.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/PmPorts.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The order is that of the list's columns and of the sort rules in OnFirstShowHook, which are
// given by position. kColPhyIdx holds the port index as decimal text, and RowPort reads it back.
enum Column { kColNumber = 0, kColPort, kColStart, kColStop, kColPhyIdx };
// The list picture of an item whose window has passed.
constexpr int kImagePastItem = 25;

// The pickers' bounds.
constexpr ui::DateTime kEarliest{1971, 1, 1, 0, 0, 0};
// The end of 2037 lies below the limit of signed 32-bit time in January 2038.
constexpr ui::DateTime kLatest{2037, 12, 31, 23, 59, 59};

// Splits a moment into local calendar parts. The C library counts years from 1900 and months from
// 0, so 124 and 0 become 2024 and 1.
ui::DateTime ToPicker(std::time_t t)
{
    std::tm tm{};
    (void)localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string NumberText(std::uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(v));
    return text;
}

// The number stored with the chosen item of a combo, cut to eight bits, or 0 when nothing is
// chosen.
std::uint8_t SelectedNumber(const ui::Dialog& dialog, int comboId)
{
    const auto* combo = dialog.Item<ui::ComboBox>(comboId);
    const int at = combo->GetCurSel();
    return at >= 0 ? static_cast<std::uint8_t>(combo->GetItemData(at)) : 0;
}

} // namespace

// ---- the list ----------------------------------------------------------------

CXdslLongTermPmListDlg::CXdslLongTermPmListDlg(ui::Window* parent) : CKListDialog(IDD_LONG_TERM_PM_LIST, parent)
{
    // Delete names the port of the chosen row, which only the list's read
    // puts there.
    SetContract({.open = ByMode(PrivilegeFunction::LongTermPm),
                 .needs = Needs::Ne,
                 .writes = kTableLongTermPmItemDelete,
                 .writesFrom = WritesFrom::Typed});
    DeclareList({.menu = list_menu::kShowAddDelete,
                 .exportStem = "xDslPmFl",
                 .commands = {
                     {.button = IDC_SHOW, .command = ID_SHOW, .run = [this] { OnQuery(); }, .needsRow = true},
                     {.button = IDC_ADD, .command = ID_ADD, .run = [this] { OnAdd(); }},
                     {.button = IDC_DELETE, .command = ID_DELETE, .run = [this] { OnDelete(); }, .needsRow = true},
                 }});
}

bool CXdslLongTermPmListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    return true;
}

void CXdslLongTermPmListDlg::OnFirstShowHook()
{
    counter_ = 0;
    SetTitle(title::kNe | title::kLocation);
    SetImageList(ListId());
    SetListColumnsById(IDS_COL_LONG_TERM_PM_PORTS, ListId());
    // The times sort by the number they start with (the year), then by
    // the other time; the port by its index, then the times.
    SortCellsBy(ListId(), {{CellOrder::None},
                           {CellOrder::None, kColPhyIdx},
                           {CellOrder::Number, kColStop},
                           {CellOrder::Number, kColStart},
                           {CellOrder::Number, kColStart}});
    // A failed read leaves the list empty. Of the items received, only those of the xDSL kind
    // whose port is the context entity itself or lies under it get a row.
    std::vector<LongTermPmItemRecord> items;
    if (QueryTable(kTableLongTermPmItems, std::uint8_t{0}, items, static_cast<std::uint32_t>(GetNeId())) != 0)
        return;
    const CEntityRef& context = GetEntity();
    for (const LongTermPmItemRecord& item : items)
        if (item.itemCode == kLongTermItemXdsl
            && (context.Index() == item.portIndex || context.IsAncestorOf(item.portIndex) != 0))
            AddItemRow(item.portIndex, item.startTime, item.stopTime);
}

// Appends one item as a row, both for the items read at the start and for one just added. The
// port's name needs the NE record, so without the store lock or the NE no row is made. The inner
// block releases the lock before the list is touched.
void CXdslLongTermPmListDlg::AddItemRow(std::uint32_t portKey, std::uint32_t start, std::uint32_t stop)
{
    std::string name;
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        if (ne == nullptr)
            return;
        name = store.FormatEntityName(ne, EntityIndexToAddress(portKey), 0, 0);
    }
    ui::ListView* list = List();
    // Numbers only grow and are not given again after a deletion: with rows 1, 2 and 3, deleting 2
    // and adding an item gives 1, 3 and 4.
    ++counter_;
    // Judged once, when the row is made: a row whose window ends while the list is open keeps its
    // picture.
    const bool past = static_cast<std::time_t>(stop) < std::time(nullptr);
    const int row = list->InsertItem(list->GetItemCount(), NumberText(static_cast<std::uint32_t>(counter_)),
                                     past ? kImagePastItem : -1);
    if (row < 0)
        return;
    (void)list->SetItemText(row, kColPort, name);
    (void)list->SetItemText(row, kColStart, FormatDateHour(static_cast<std::time_t>(start)));
    (void)list->SetItemText(row, kColStop, FormatDateHour(static_cast<std::time_t>(stop)));
    (void)list->SetItemText(row, kColPhyIdx, NumberText(portKey));
    (void)list->SetItemData(row, counter_);
    list->EnsureVisible(row);
}

// Reverses NumberText for the port column; an empty cell gives 0.
std::uint32_t CXdslLongTermPmListDlg::RowPort(int row) const
{
    return static_cast<std::uint32_t>(std::strtoul(List()->GetItemText(row, kColPhyIdx).c_str(), nullptr, 10));
}

void CXdslLongTermPmListDlg::OnRowOpen(int /*row*/) { OnQuery(); }

// OK opens the chosen row instead of closing the list. Without a row it does nothing, while
// OnQuery would show an error.
void CXdslLongTermPmListDlg::OnOK()
{
    if (SelectedRow() >= 0)
        OnQuery();
}

void CXdslLongTermPmListDlg::OnQuery()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    CXdslLongTermPmIntervalDlg dlg(this);
    const CEntityRef port(RowPort(row));
    dlg.SetNeEntity(GetNeId(), &port);
    // The item's window comes from the cells' text, so it is only as fine as FormatDateHour writes
    // it. It is just the proposal for the interval dialog; changing it there does not change the
    // item.
    dlg.SetWindow(static_cast<std::uint32_t>(ParseDateTime(List()->GetItemText(row, kColStart).c_str())),
                  static_cast<std::uint32_t>(ParseDateTime(List()->GetItemText(row, kColStop).c_str())));
    dlg.DoModal();
}

void CXdslLongTermPmListDlg::OnAdd()
{
    const int row = SelectedRow();
    // The chosen row's port is proposed for the new item, else the entity the list was opened for.
    const CEntityRef port = row >= 0 ? CEntityRef(RowPort(row)) : GetEntity();
    CAddXdslLongTermPmItemDlg dlg(this);
    dlg.SetNeEntity(GetNeId(), &port);
    dlg.SetAccessMode(kAccessAdd);
    // By now the dialog's entity is the port that was added, which its OnOK sets before closing,
    // and the start and stop are the whole hours sent to the NE.
    if (dlg.DoModal() == ui::IDOK)
        AddItemRow(dlg.GetEntity().Index(), dlg.GetStart(), dlg.GetStop());
}

void CXdslLongTermPmListDlg::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    if (!ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), kWarningQuestion))
        return;
    // Only the port and the item kind are filled in; the times stay 0, so the request does not say
    // which window is meant.
    LongTermPmItemRecord item{};
    item.portIndex = RowPort(row);
    item.itemCode = kLongTermItemXdsl;
    std::vector<LongTermPmItemRecord> replies;
    // The row goes only after the NE has accepted the deletion; on a failure it stays.
    if (Write(comm::RecordAction::Delete, kTableLongTermPmItemDelete, item, replies, IDS_FAIL_DELETE) == 0)
        (void)List()->DeleteItem(row);
}

// ---- the window pickers ----------------------------------------------------------

CLongTermWindowDlg::CLongTermWindowDlg(int templateId, ui::Window* parent) : CKDialog(templateId, parent)
{
    typedFrom_.Watch(*this, IDC_LT_FROM_DATE);
    typedTo_.Watch(*this, IDC_TO_DATE);
}

void CLongTermWindowDlg::DoDataExchange(ui::DataExchange& dx)
{
    typedFrom_.Check(dx);
    typedTo_.Check(dx);
    CKDialog::DoDataExchange(dx);
}

void CLongTermWindowDlg::SetUpPickers()
{
    for (const int id : {IDC_LT_FROM_DATE, IDC_TO_DATE, IDC_LT_FROM_HOUR, IDC_LT_TO_HOUR}) {
        auto* picker = Item<ui::DateTimeControl>(id);
        picker->SetRange(kEarliest, kLatest);
        picker->SetFormat(id == IDC_LT_FROM_DATE || id == IDC_TO_DATE ? "yyy/MM/dd" : "HH");
    }
    // Both pickers of an end get the full moment. ReadWindow later takes the date from one and the
    // hour from the other, so the minutes are never used.
    Item<ui::DateTimeControl>(IDC_LT_FROM_DATE)->SetTime(ToPicker(start_));
    Item<ui::DateTimeControl>(IDC_LT_FROM_HOUR)->SetTime(ToPicker(start_));
    Item<ui::DateTimeControl>(IDC_TO_DATE)->SetTime(ToPicker(stop_));
    Item<ui::DateTimeControl>(IDC_LT_TO_HOUR)->SetTime(ToPicker(stop_));
}

// Joins the date of one picker with the hour of the other and sets minutes and seconds to 0: 5
// March 2024 and hour 14 give 14:00:00 on that day.
bool CLongTermWindowDlg::ReadWindow()
{
    const auto hourOf = [this](int dateId, int hourId) {
        const ui::DateTime date = Item<ui::DateTimeControl>(dateId)->GetTime();
        const ui::DateTime hour = Item<ui::DateTimeControl>(hourId)->GetTime();
        return static_cast<std::uint32_t>(LocalCalendarToTime(date.year, date.month, date.day, hour.hour, 0, 0));
    };
    const std::uint32_t start = hourOf(IDC_LT_FROM_DATE, IDC_LT_FROM_HOUR);
    const std::uint32_t stop = hourOf(IDC_TO_DATE, IDC_LT_TO_HOUR);
    // Equal ends pass, as only a stop before the start is refused. A refusal leaves start_ and
    // stop_ as they were, because they are set after this check.
    if (stop < start) {
        ShowErrorById(IDS_ERR_START_AFTER_STOP, IDC_LT_FROM_DATE, IDC_LT_FROM_DATE, IDC_TO_DATE, IDC_LT_FROM_HOUR,
                      IDC_LT_TO_HOUR);
        return false;
    }
    start_ = start;
    stop_ = stop;
    return true;
}

// ---- adding an item ----------------------------------------------------------------

CAddXdslLongTermPmItemDlg::CAddXdslLongTermPmItemDlg(ui::Window* parent)
    : CLongTermWindowDlg(IDD_ADD_LONG_TERM_PM_ITEM, parent)
{
    // The port and the window are chosen: the item is added whole.
    SetContract({.open = ByMode(PrivilegeFunction::LongTermPm),
                 .needs = Needs::Ne,
                 .writes = kTableLongTermPmItemCreate,
                 .writesFrom = WritesFrom::Typed});
    // A new shelf makes the slots out of date, and a new slot the ports, so the refill starts at
    // the combo below the changed one.
    OnCommandCode(IDC_SEL_SHELF, ui::CBN_SELCHANGE, [this] { Refill(IDC_SEL_SLOT); });
    OnCommandCode(IDC_SEL_SLOT, ui::CBN_SELCHANGE, [this] { Refill(IDC_SEL_PORT); });
}

bool CAddXdslLongTermPmItemDlg::OnInitDialog()
{
    if (!CLongTermWindowDlg::OnInitDialog())
        return false;
    return true;
}

// Without the lock or the NE record the combos keep what they show.
void CAddXdslLongTermPmItemDlg::Refill(int fromCombo)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    if (CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr)
        RefillLinePortCombos(*this, ne, fromCombo);
}

void CAddXdslLongTermPmItemDlg::OnFirstShowHook()
{
    const std::time_t now = std::time(nullptr);
    // The proposal runs from now to 86400 seconds later. Opened at 14:35, it is read back as 14:00
    // today to 14:00 tomorrow, unless the clocks change in between.
    start_ = static_cast<std::uint32_t>(now);
    stop_ = static_cast<std::uint32_t>(now + 86400);
    // Comes before the NE lookup, so the pickers are set even when the NE is not found.
    SetUpPickers();
    const EntityAddress context = GetEntity().Address();
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        if (ne == nullptr)
            return;
        SetDlgItemText(IDC_SEL_NE, ne->name);
        FillPortCombos(*this, ne, context, kPortKindXdslLine);
    }
}

void CAddXdslLongTermPmItemDlg::OnOK()
{
    // UpdateData runs first, so that a typed date that is none stops here before the pickers are
    // read.
    if (!UpdateData(true) || !ReadWindow())
        return;
    const EntityAddress port = MakeEntityAddress(1, SelectedNumber(*this, IDC_SEL_SHELF),
                                                 SelectedNumber(*this, IDC_SEL_SLOT),
                                                 SelectedNumber(*this, IDC_SEL_PORT), 0);
    LongTermPmItemRecord item{};
    item.portIndex = EntityAddressToIndexByValue(port);
    item.itemCode = kLongTermItemXdsl;
    item.startTime = start_;
    item.stopTime = stop_;
    std::vector<LongTermPmItemRecord> replies;
    // The right asked for is that of creating, while the record itself is sent as a Modify to the
    // create table. After a failure the dialog stays open with its choices.
    if (Write(ActionRight(comm::RecordAction::Create), comm::RecordAction::Modify, kTableLongTermPmItemCreate, item,
              replies, IDS_FAIL_ADD)
        != 0)
        return;
    const CEntityRef added(&port);
    // Hands the result to the caller: the list reads the new port through GetEntity after DoModal
    // returns.
    SetNeEntity(GetNeId(), &added);
    EndDialog(ui::IDOK);
}

// ---- the interval of the records shown -------------------------------------------------

CXdslLongTermPmIntervalDlg::CXdslLongTermPmIntervalDlg(ui::Window* parent)
    : CLongTermWindowDlg(IDD_LONG_TERM_PM_INTERVAL, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::LongTermPm), .needs = Needs::Ne});
}

bool CXdslLongTermPmIntervalDlg::OnInitDialog()
{
    if (!CLongTermWindowDlg::OnInitDialog())
        return false;
    return true;
}

void CXdslLongTermPmIntervalDlg::OnFirstShowHook()
{
    // The window shown is the one the caller gave through SetWindow, so that call has to come
    // before DoModal.
    SetUpPickers();
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    if (ne == nullptr)
        return;
    SetDlgItemText(IDC_SEL_NE, ne->name);
    const EntityAddress port = GetEntity().Address();
    // The label of each level: the address cut to the shelf, the slot, the port.
    const std::pair<int, std::uint8_t> kLevels[] = {
        {IDC_SEL_SHELF, kLevelShelf}, {IDC_SEL_SLOT, kLevelSlot}, {IDC_SEL_PORT, kLevelPort}};
    // Each label is made from a copy of the port's address with a smaller level count, which
    // leaves the full address untouched for the next round.
    for (const auto& [id, levels] : kLevels) {
        EntityAddress cut = port;
        cut.count = levels;
        SetDlgItemText(id, store.FormatEntityLevel(ne, cut));
    }
}

// Does not close this dialog: when the records are closed, the person is back here and can ask for
// other hours of the same port.
void CXdslLongTermPmIntervalDlg::OnOK()
{
    if (!UpdateData(true) || !ReadWindow())
        return;
    CXdslLongTermPmDlg dlg(this);
    dlg.SetNeEntity(GetNeId(), &GetEntity());
    dlg.SetInterval(start_, stop_);
    dlg.DoModal();
}

} // namespace ovram
