/*
 * Finds subscribers by criteria and lets the user work on the matches. The selection dialog turns
 * its fields and combos into filters and an entity, opens a list dialog with them and merges the
 * list's change flags into its own. The list queries one page at a time into rows_ and shows it;
 * each list item carries an index into rows_, so every change of rows_ must be followed by
 * FillRows. Modify and add go through the subscriber data dialog, delete writes directly, and each
 * then updates rows_ itself instead of querying again.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "core/NeRecord.h"
#include "core/wire/EmsMsg.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "res/ids/Subscriber.h"
#include "xdsl/SubscriberCombos.h"
#include "xdsl/SubscriberDlgs.h"

namespace ovram {

namespace {


SubscriberPortCombos SelectionCombos()
{
    return {IDC_SUB_LOCATION, IDC_SUB_NE, IDC_SUB_SHELF, IDC_SUB_SLOT, IDC_SUB_PORT};
}

} // namespace

// ---- the selection ------------------------------------------------------------

CSubscriberSelectionDlg::CSubscriberSelectionDlg(ui::Window* parent) : CKDialog(IDD_SUBSCRIBER_SELECTION, parent)
{
    static const Field<Form> kFields[] = {
        {IDC_SUB_ID, &Form::id, field::Text{}},
        {IDC_SUB_ID_SUBSTRING, &Form::idSubstring, field::Check{}},
        {IDC_SUB_NAME, &Form::name, field::Text{}},
        {IDC_SUB_NAME_SUBSTRING, &Form::nameSubstring, field::Check{}},
    };
    BindFields(form_, kFields);
    // The selection only collects criteria; the list asks the right.
    SetContract(kChecksNothingAtOpen);
    OnCommandCode(IDC_SUB_LOCATION, ui::CBN_SELCHANGE, [this] { OnLocationChange(); });
    OnCommandCode(IDC_SUB_NE, ui::CBN_SELCHANGE, [this] { OnNeChange(); });
    OnCommandCode(IDC_SUB_SHELF, ui::CBN_SELCHANGE, [this] { OnShelfChange(); });
    OnCommandCode(IDC_SUB_SLOT, ui::CBN_SELCHANGE, [this] { OnSlotChange(); });
}

void CSubscriberSelectionDlg::OnFirstShowHook()
{
    const SubscriberPortCombos ids = SelectionCombos();
    // The order matters: the NE list is read from the selected location, and OnNeChange fills or
    // empties the port levels for the selected NE.
    FillSubscriberLocations(*this, ids, static_cast<std::uint32_t>(GetLocationId()));
    FillSubscriberNes(*this, ids, ComboData(*this, IDC_SUB_LOCATION), static_cast<std::uint32_t>(GetNeId()), true);
    (void)UpdateData(false);
    OnNeChange();
    // The context entity preselects shelf, slot and port, each followed by
    // its change, as far as its address goes.
    const EntityAddress a = GetEntity().Address();
    // With " <ALL>" as NE, OnNeChange has already emptied and disabled the lower combos, so there
    // is nothing to preselect.
    if (ComboData(*this, IDC_SUB_NE) == 0 || a.count < kLevelShelf)
        return;
    SelectComboData(*this, IDC_SUB_SHELF, a.shelf);
    // Fills the slots of the shelf just selected; without it the slot below couldn't be found. The
    // port needs no such step, as no level follows it.
    OnShelfChange();
    if (a.count >= kLevelSlot) {
        SelectComboData(*this, IDC_SUB_SLOT, a.slot);
        OnSlotChange();
    }
    if (a.count >= kLevelPort)
        SelectComboData(*this, IDC_SUB_PORT, a.port);
}

void CSubscriberSelectionDlg::OnLocationChange()
{
    // Read before the refill, which empties the combo.
    const std::uint32_t chosenNe = ComboData(*this, IDC_SUB_NE);
    FillSubscriberNes(*this, SelectionCombos(), ComboData(*this, IDC_SUB_LOCATION), chosenNe, true);
    // A real location offers its first NE rather than " <ALL>".
    auto* ne = Item<ui::ComboBox>(IDC_SUB_NE);
    // Applies when the previous NE isn't in the new location. With " <ALL>", A and B listed and "
    // <ALL>" selected, item 1, A, is taken. A location without NEs has one item only and stays on
    // " <ALL>".
    if (Item<ui::ComboBox>(IDC_SUB_LOCATION)->GetCurSel() > 0 && ComboData(*this, IDC_SUB_NE) == 0 &&
        ne->GetCount() > 1)
        (void)ne->SetCurSel(1);
    OnNeChange();
}

// Keeps the combos consistent with the NE: " <ALL>" widens the location and shuts the port levels,
// while a real NE opens the shelf alone.
void CSubscriberSelectionDlg::OnNeChange()
{
    constexpr std::uint16_t kBelowNe[] = {IDC_SUB_SHELF, IDC_SUB_SLOT, IDC_SUB_PORT, 0};
    if (ComboData(*this, IDC_SUB_NE) == 0) {
        // All NEs: all locations, no entity.
        auto* location = Item<ui::ComboBox>(IDC_SUB_LOCATION);
        // Already at the first location the NE list is right as it is, so it is refilled only
        // after a real move.
        if (location->GetCurSel() > 0) {
            (void)location->SetCurSel(0);
            // The list still holds only the NEs of the location just left. Passing 0 keeps "
            // <ALL>" selected.
            FillSubscriberNes(*this, SelectionCombos(), ComboData(*this, IDC_SUB_LOCATION), 0, true);
        }
        for (const int id : {IDC_SUB_SHELF, IDC_SUB_SLOT, IDC_SUB_PORT})
            Item<ui::ComboBox>(id)->ResetContent();
        EnableControls(kBelowNe, 0);
        return;
    }
    RefillFrom(IDC_SUB_SHELF);
    EnableControl(IDC_SUB_SHELF, 1);
    // The refill returns every level to " <ALL>", so slot and port stay disabled until the level
    // above names a number.
    EnableControl(IDC_SUB_SLOT, 0);
    EnableControl(IDC_SUB_PORT, 0);
}

// Refilling from the slot also returns the port to " <ALL>", which is why the port is disabled
// whatever shelf was chosen.
void CSubscriberSelectionDlg::OnShelfChange()
{
    RefillFrom(IDC_SUB_SLOT);
    EnableControl(IDC_SUB_SLOT, ComboData(*this, IDC_SUB_SHELF) != 0 ? 1 : 0);
    EnableControl(IDC_SUB_PORT, 0);
}

void CSubscriberSelectionDlg::OnSlotChange()
{
    RefillFrom(IDC_SUB_PORT);
    // A port number means something only within one slot, so " <ALL>" slots keep it disabled.
    EnableControl(IDC_SUB_PORT, ComboData(*this, IDC_SUB_SLOT) != 0 ? 1 : 0);
}

void CSubscriberSelectionDlg::RefillFrom(int comboId)
{
    RefillSubscriberPortCombos(*this, SelectionCombos(), comboId, kSubscriberSelectionKind, true);
}

// Turns the combos into the entity filter of the query, where 0 sets no limit below the NE.
EntityIndex CSubscriberSelectionDlg::ChosenEntity() const
{
    const std::uint32_t shelf = ComboData(*this, IDC_SUB_SHELF);
    if (ComboData(*this, IDC_SUB_NE) == 0 || shelf == 0)
        return 0;
    // The address stops at the first level that stands for all.
    const std::uint32_t slot = ComboData(*this, IDC_SUB_SLOT);
    // Shelf 2 with " <ALL>" slots gives 1, 2, 0, 0, 0: everything on that shelf. A port number is
    // ignored unless a slot is chosen.
    const std::uint32_t port = slot != 0 ? ComboData(*this, IDC_SUB_PORT) : 0;
    return MakeEntityIndex(1, static_cast<std::uint8_t>(shelf), static_cast<std::uint8_t>(slot),
                           static_cast<std::uint8_t>(port), 0);
}

// Runs a query rather than closing: the list is shown modally and control comes back here with the
// criteria still in place.
void CSubscriberSelectionDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const SubscriberFilters filters{form_.id, form_.idSubstring != 0, form_.name, form_.nameSubstring != 0};
    // Checked before the list is created, so a refused filter never reaches the server; the star
    // is selected for overtyping.
    if (const FilterField star = FirstLeadingStar(filters); star != FilterField::None) {
        const int control = star == FilterField::Id ? IDC_SUB_ID : IDC_SUB_NAME;
        if (auto* edit = Item<ui::Edit>(control))
            edit->SetSel(0, 1);
        ShowErrorById(IDS_ERR_LEADING_STAR, control);
        return;
    }
    CSubscriberListDlg list;
    const std::uint32_t neId = ComboData(*this, IDC_SUB_NE);
    list.SetNeEntity(static_cast<int>(neId));
    list.SetLocationId(static_cast<int>(ComboData(*this, IDC_SUB_LOCATION)));
    list.SetFilters(filters, ChosenEntity());
    list.DoModal();
    // Merged with OR, so a later query without changes doesn't erase what an earlier list
    // reported.
    SetChangeFlags(static_cast<std::uint16_t>(GetChangeFlags() | list.GetChangeFlags()));
}

// ---- the list -------------------------------------------------------------------

CSubscriberListDlg::CSubscriberListDlg(ui::Window* parent) : CKListDialog(IDD_SUBSCRIBER_LIST, parent)
{
    DeclareList({.menu = list_menu::kAddDeleteEdit,
                 .exportStem = "Subscrib",
                 .commands = {
                     {.button = IDC_MODIFY, .command = ID_MODIFY, .run = [this] { OnModify(); }, .needsRow = true},
                     {.button = IDC_ADD, .command = ID_ADD, .run = [this] { OnAdd(); }},
                     {.button = IDC_DELETE, .command = ID_DELETE, .run = [this] { OnDelete(); }, .needsRow = true},
                 }});
    // All NEs (0) are a context of their own: no NE is checked at open.
    SetContract({.open = Always(PrivilegeFunction::Subscribers, access::kQuery),
                 .reads = kTableSubscribers,
                 .writes = kTableSubscriberDelete,
                 .writesFrom = WritesFrom::Typed});
    DeclarePaging({.table = kTableSubscribers, .maxPageSize = kSubscriberWindowMax});
}

// Only stores the criteria. QuerySubscribers reads them at each query, the first one during
// OnFirstShowHook, so they must be set by then.
void CSubscriberListDlg::SetFilters(const SubscriberFilters& filters, EntityIndex entity)
{
    filters_ = filters;
    entity_ = entity;
}

void CSubscriberListDlg::OnFirstShowHook()
{
    rows_.clear();
    // Room for a full window up front, so that filling rows_ from a page doesn't reallocate it.
    rows_.reserve(static_cast<std::size_t>(kSubscriberWindowMax));
    SetImageList(IDC_LIST);
    SetSubItemImageList(IDC_LIST);
    // The columns have to be bound before the first query, because QuerySubscribers fills the
    // bound list even before it asks the server.
    BindRecords(IDS_COL_SUBSCRIBERS, rows_, SubscriberColumns());
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    QuerySubscribers();
}

void CSubscriberListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_SUB_LEGEND_ENTERPRISE, kImageEnterpriseUser, *this);
    PaintListIcon(dc, IDC_SUB_LEGEND_HOME, kImageHomeUser, *this);
}

void CSubscriberListDlg::OnRowOpen(int /*row*/) { OnModify(); }

// OK modifies the selected row, as opening a row does, and doesn't close the list.
void CSubscriberListDlg::OnOK() { OnModify(); }

int CSubscriberListDlg::Refresh(bool /*silent*/)
{
    QuerySubscribers();
    return 0;
}

// Under the data store's lock.
SubscriberRow CSubscriberListDlg::MakeRow(const SubscriberRecord& record) const
{
    SubscriberRow row;
    row.record = record;
    CDataStore& store = BaseHost().Store();
    CNeRecord* ne = store.FindNe(record.neId);
    // The row then carries the bare record, with neKnown and both names left at their defaults.
    if (ne == nullptr)
        return row;
    row.neKnown = true;
    row.neName = ne->name;
    // The mark is a flag carried inside the port index and not part of the address, so it is
    // masked out before the name is formed.
    const char* port = store.FormatEntityNameByIndex(ne, record.portIndex & ~kOutOfScopeMark, 0, 0);
    row.portName = port != nullptr ? port : "";
    // Records the scope in the row's own copy of the index, where OnAdd tests it later.
    if (ne->inScope == 0)
        row.record.portIndex |= kOutOfScopeMark;
    return row;
}

void CSubscriberListDlg::FillRows()
{
    FillBoundList(IDC_LIST);
    ui::ListView* list = List();
    for (int i = 0; list != nullptr && i < list->GetItemCount(); ++i) {
        // Sorting moves items but not their data, so the row is found through the data and not
        // through the position i.
        const auto index = static_cast<std::size_t>(list->GetItemData(i));
        if (index < rows_.size())
            SetSubItemImage(i, kSubColClass, SubscriberClassImage(rows_[index].record.subscriberClass), IDC_LIST);
    }
    UpdateListCommands();
}

void CSubscriberListDlg::QuerySubscribers()
{
    // Emptied before the query, so a failed one leaves an empty list and not rows of the previous
    // page.
    rows_.clear();
    FillRows();
    std::vector<SubscriberRecord> replies;
    // The two member pointers tell the paging which fields of the query hold the first record and
    // the page size.
    if (QueryPage(MakeSubscriberQuery(filters_, entity_), &SubscriberQuery::firstRecord, &SubscriberQuery::maxCount,
                  replies) != 0)
        return;
    {
        // The block ends the lock before the list is filled and sorted. If the lock isn't gained,
        // no row is taken over.
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        // A subscriber of an NE the client does not hold is not shown.
        for (const SubscriberRecord& r : replies)
            if (hold && store.FindNe(r.neId) != nullptr)
                rows_.push_back(MakeRow(r));
    }
    FillRows();
    // FillRows lists the rows afresh, so the order the user had chosen is applied again.
    SortList(GetSortColumn(), GetSortDirection(), IDC_LIST);
}

// Judges the row by the NE's state in the store now, not by what was true at the query. The
// pointer returned leads into rows_ and is good only until rows_ is refilled, grown or shortened.
SubscriberRow* CSubscriberListDlg::RowToChange()
{
    const int selected = SelectedRow();
    SubscriberRow* row = nullptr;
    if (selected >= 0) {
        const auto index = static_cast<std::size_t>(List()->GetItemData(selected));
        row = index < rows_.size() ? &rows_[index] : nullptr;
    }
    // Stays as it is when the NE has gone or the lock isn't gained, and CheckSubscriberRow decides
    // from that; a missing selection reaches it as a null row.
    NeNow now;
    if (row != nullptr) {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        if (CNeRecord* ne = hold ? store.FindNe(row->record.neId) : nullptr) {
            now.exists = true;
            now.inScope = ne->inScope != 0;
        }
    }
    if (const RowRefusal refusal = CheckSubscriberRow(row, now); refusal != RowRefusal::None) {
        ShowErrorById(RefusalString(refusal), IDC_LIST);
        return nullptr;
    }
    return row;
}

void CSubscriberListDlg::OnModify()
{
    SubscriberRow* row = RowToChange();
    if (row == nullptr)
        return;
    const CEntityRef port(row->record.portIndex);
    CSubscriberDataDlg dlg;
    dlg.SetNeEntity(static_cast<int>(row->record.neId), &port);
    dlg.SetAccessMode(kAccessModify);
    if (dlg.DoModal() != ui::IDOK)
        return;
    SubscriberRecord saved = dlg.GetSavedRecord();
    // The data dialog builds its record from zero and doesn't know the number, so the row's own is
    // carried over.
    saved.number = row->record.number;
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        *row = MakeRow(saved);
    }
    FillRows();
    SetChangeFlags(static_cast<std::uint16_t>(GetChangeFlags() | kChangeModify));
}

void CSubscriberListDlg::OnAdd()
{
    CSubscriberDataDlg dlg;
    // The selected row's port when the user may see its NE, else the list's context.
    bool fromRow = false;
    if (const int selected = SelectedRow(); selected >= 0) {
        const auto index = static_cast<std::size_t>(List()->GetItemData(selected));
        if (index < rows_.size()) {
            const SubscriberRecord& r = rows_[index].record;
            CDataStore& store = BaseHost().Store();
            const CStoreLock hold(store, kStorePassWaitMs);
            CNeRecord* ne = hold ? store.FindNe(r.neId) : nullptr;
            // A row outside the user's scope must not preset the new subscriber's port.
            if (ne != nullptr && ne->inScope != 0 && (r.portIndex & kOutOfScopeMark) == 0) {
                const CEntityRef port(r.portIndex);
                dlg.SetNeEntity(static_cast<int>(r.neId), &port);
                fromRow = true;
            }
        }
    }
    // Covers no selection, an NE that isn't held or is out of scope, and a lock that wasn't
    // gained.
    if (!fromRow) {
        const CEntityRef entity = GetEntity();
        dlg.SetNeEntity(GetNeId(), &entity);
    }
    dlg.SetLocationId(GetLocationId());
    dlg.SetAccessMode(kAccessAdd);
    if (dlg.DoModal() != ui::IDOK)
        return;
    SubscriberRecord saved = dlg.GetSavedRecord();
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        // As after a query, a row is shown only for an NE the store holds.
        if (!hold || store.FindNe(saved.neId) == nullptr)
            return;
        // The new subscriber is counted at the end of all matches: with a total of 40 the total
        // becomes 41 and the row gets number 41, whichever page is shown.
        SetPageTotal(Page().total + 1);
        saved.number = static_cast<std::uint32_t>(Page().total);
        rows_.push_back(MakeRow(saved));
    }
    FillRows();
    if (ui::ListView* list = List()) {
        // The new row is last in rows_ but may stand elsewhere in the list, so it is found by its
        // index, size - 1, and scrolled into view.
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (static_cast<std::size_t>(list->GetItemData(i)) == rows_.size() - 1)
                list->EnsureVisible(i);
    }
    SetChangeFlags(static_cast<std::uint16_t>(GetChangeFlags() | kChangeAdd));
}

// Removes the row only once the server has accepted the deletion; a refusal, a declined question
// or a failed write leaves the list untouched.
void CSubscriberListDlg::OnDelete()
{
    const SubscriberRow* row = RowToChange();
    if (row == nullptr || !ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), kQuestion))
        return;
    // The key the server deletes by: the NE, the port, the ID and the name
    // as the row shows them; nothing else.
    const std::size_t index = static_cast<std::size_t>(row - rows_.data());
    SubscriberRecord doomed{};
    doomed.neId = row->record.neId;
    doomed.portIndex = row->record.portIndex;
    // Copies the whole fixed-size field byte for byte, so the key matches what the server sent.
    std::memcpy(doomed.subscriberId, row->record.subscriberId, sizeof doomed.subscriberId);
    std::memcpy(doomed.name, row->record.name, sizeof doomed.name);
    const int rc = WriteRecords(comm::RecordAction::Delete, kTableSubscriberDelete,
                                std::span<const SubscriberRecord>(&doomed, 1), IDS_FAIL_UPDATE, doomed.neId);
    if (rc != 0)
        return;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    // Rows after the erased one move up: deleting index 2 of 5 turns 3 and 4 into 2 and 3. The
    // item data is stale until this refill.
    FillRows();
    SetChangeFlags(static_cast<std::uint16_t>(GetChangeFlags() | kChangeDelete));
}

} // namespace ovram
