/*
 * Lists the locations in the user's scope, either the whole tree or the subtree of one location,
 * and runs the show, modify, add, delete and alarm commands on them. Each row carries its location
 * id as item data, and that id, not the row index, links the list to the data store. Commands take
 * the id from SelectedLocation, open a CLocationDlg or send a request, and then bring the rows up
 * to date. FillList, FillSubtree, AddRow and WriteRow read store records directly, so their
 * callers hold the CStoreLock.
 */
#include "app/LocationListDlg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/CommandTable.h"
#include "app/LocationDlg.h"
#include "core/DataStore.h"
#include "core/wire/layouts/LocationRecords.h"
#include "kit/BaseHost.h"
#include "kit/ListCommands.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of the list (string IDS_COL_LOCATIONS).
enum Column : int {
    // These numbers have to agree with the order of the headings in IDS_COL_LOCATIONS and with the
    // order of the sort columns given in the constructor.
    kColNumber = 0,
    kColName = 1,
    kColSuperior = 2,
    kColContact = 3,
    kColTelephone = 4,
    kColMobile = 5,
    kColEmail = 6,
};

// The superior of a root location.
constexpr char kRootName[] = "<Root>";
// List pictures of a location by its worst alarm state 0..4, and otherwise.
constexpr int kImageLocationFirst = 41;
constexpr int kImageLocationOther = 46;
constexpr std::uint32_t kWorstStates = 5;
// The location name a delete request carries.
constexpr std::size_t kDeleteNameChars = 20;
// Where the list's menu sits in the location lists' menus.
constexpr int kGroupListMenu = 0;


// Follows the store's parent link, so the store must be locked; the name returned is a copy and
// may outlive the lock.
std::string SuperiorName(const CLocationRecord& location)
{
    const CLocationRecord* parent = location.GetParent();
    return parent != nullptr ? std::string(parent->name) : std::string(kRootName);
}

} // namespace


CLocationListDlg::CLocationListDlg(ui::Window* parent) : CKListDialog(IDD_LOCATION_LIST, parent)
{
    // Each entry ties a button and a menu command to one handler. The entries marked needsRow act
    // on the selected location; adding works without a selection. The alarm entries also depend on
    // HasAlarmCriteria, which OnAlarms asks again before opening anything.
    DeclareList({.menu = ListMenu::Locations(kGroupListMenu),
                 .exportStem = "Location",
                 .commands = {{.button = IDC_SHOW, .command = ID_SHOW, .run = [this] { OnShow(); }, .needsRow = true},
                              {.button = IDC_MODIFY, .command = ID_MODIFY, .run = [this] { OnModify(); }, .needsRow = true},
                              {.button = IDC_ADD, .command = ID_ADD, .run = [this] { OnAdd(); }},
                              {.button = IDC_DELETE, .command = ID_DELETE, .run = [this] { OnDelete(); }, .needsRow = true},
                              {.button = IDC_ACTIVE_ALARM,
                               .command = ID_NE_ACTIVE_ALARM,
                               .run = [this] { OnAlarms(cmd::kCriteriaActive); },
                               .needsRow = true,
                               .available = &HasAlarmCriteria},
                              {.button = IDC_HISTORY_ALARM,
                               .command = ID_NE_HISTORY_ALARM,
                               .run = [this] { OnAlarms(cmd::kCriteriaHistory); },
                               .needsRow = true,
                               .available = &HasAlarmCriteria}}});
    // Its one write is the delete of the location the person chose.
    SetContract({.open = Always(PrivilegeFunction::Locations, access::kQuery),
                 .needs = Needs::ChosenLocation,
                 .writes = kTableLocationDelete,
                 .writesFrom = WritesFrom::Typed});
    // The rows sort by their locations as the store holds them when the
    // header is clicked, a location gone since the fill first, texts without
    // regard to case; locations a column finds equal keep their places. The
    // number column sorts as the superior column does.
    using F = LocationSortFacts;
    // Built once and used twice, for the number column and for the superior column.
    const ListColumn<F> superior = CaselessColumn(&F::superior);
    SortRecordsBy(IDC_LIST, KeyedRecordColumns<F>([this](const std::vector<std::intptr_t>& ids) { return FactsOf(ids); },
                                                  {superior, CaselessColumn(&F::name), superior,
                                                   CaselessColumn(&F::contact), CaselessColumn(&F::telephone),
                                                   CaselessColumn(&F::mobile), CaselessColumn(&F::email)},
                                                  BoundListColumns::Ties::ListOrder));
}

bool CLocationListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetTitle(title::kLocation);
    SetImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_LOCATIONS, IDC_LIST);
    Item<ui::ListView>(IDC_LIST)->DeleteAllItems();
    CDataStore& store = BaseHost().Store();
    {
        CStoreLock lock(store);
        // Id 0 passes null, which lists the whole tree. An id the store does not hold gives null
        // as well, with the same result.
        FillList(GetLocationId() != 0 ? store.FindLocation(static_cast<std::uint32_t>(GetLocationId())) : nullptr);
    }
    return true;
}

// Numbering restarts with each fill. A given location is listed with what lies below it, not with
// its siblings; null goes through every root instead.
void CLocationListDlg::FillList(const CLocationRecord* location)
{
    rowNumber_ = 0;
    if (location != nullptr) {
        FillSubtree(location);
        return;
    }
    CDataStore& store = BaseHost().Store();
    for (const CLocationRecord* root = store.FirstRootLocation(); root != nullptr;
         root = root->GetNextSibling())
        FillSubtree(root);
}

// A location comes before its children, so the rows follow the tree from the top down.
void CLocationListDlg::FillSubtree(const CLocationRecord* location)
{
    // A location outside the scope has no row, but its children may.
    if (location->inScope != 0)
        AddRow(*location);
    for (const CLocationRecord* c = location->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
        FillSubtree(c);
}

void CLocationListDlg::AddRow(const CLocationRecord& location)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    char number[16];
    // Incremented before printing, so the first row is number 1.
    std::snprintf(number, sizeof number, "%u", ++rowNumber_);
    const int row = list->InsertItem(list->GetItemCount(), number);
    if (row < 0)
        return;
    // The id is what finds this row again after sorting has moved it; selection, modify, add and
    // delete all rely on it.
    list->SetItemData(row, static_cast<std::intptr_t>(location.id));
    WriteRow(row, location);
    // States 0 to 4 map to pictures 41 to 45, so state 3 shows 44; a state of 5 or more shows 46.
    const int image = location.worstStateA < kWorstStates ? kImageLocationFirst + static_cast<int>(location.worstStateA)
                                                          : kImageLocationOther;
    SetItemImage(row, image, IDC_LIST);
}

// Writes the text columns but neither the number nor the picture, so OnModify can refresh a row in
// place without disturbing its numbering.
void CLocationListDlg::WriteRow(int row, const CLocationRecord& location)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->SetItemText(row, kColName, location.name);
    list->SetItemText(row, kColSuperior, SuperiorName(location));
    list->SetItemText(row, kColContact, location.contactName);
    list->SetItemText(row, kColTelephone, location.telephone);
    list->SetItemText(row, kColMobile, location.mobile);
    list->SetItemText(row, kColEmail, location.email);
}

// Returns 0 when no row is selected, after telling the operator; callers just return on 0 and show
// no second message.
std::uint32_t CLocationListDlg::SelectedLocation()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return 0;
    }
    return static_cast<std::uint32_t>(Item<ui::ListView>(IDC_LIST)->GetItemData(row));
}

void CLocationListDlg::OnShow()
{
    const std::uint32_t id = SelectedLocation();
    if (id == 0)
        return;
    // The parent is read in a short locked block that ends before DoModal, so the store is not
    // held for as long as the dialog is open. If the location is gone, the superior stays 0.
    std::uint32_t superior = 0;
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        if (const CLocationRecord* l = store.FindLocation(id))
            superior = l->parentId;
    }
    // No access mode is set, which leaves the dialog in its default, kAccessShow.
    CLocationDlg dlg;
    dlg.SetLocation(id, superior);
    dlg.DoModal();
    SetChangeFlags(GetChangeFlags() | kChangeShow);
}

void CLocationListDlg::OnModify()
{
    const std::uint32_t id = SelectedLocation();
    if (id == 0)
        return;
    CDataStore& store = BaseHost().Store();
    std::uint32_t superior = 0;
    {
        CStoreLock lock(store);
        if (const CLocationRecord* l = store.FindLocation(id))
            superior = l->parentId;
    }
    CLocationDlg dlg;
    dlg.SetAccessMode(kAccessModify);
    dlg.SetLocation(id, superior);
    // Anything but OK means nothing was written, so the row and the change flags stay as they are.
    if (dlg.DoModal() != ui::IDOK)
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    const int row = list->FindItemData(static_cast<std::intptr_t>(id));
    if (row < 0)
        return;
    // Taken again after the dialog has closed and held to the end, because the row is rewritten
    // from records in the store.
    CStoreLock lock(store);
    const CLocationRecord* location = store.FindLocation(id);
    // The store may have lost the location while the dialog was open; its row then goes too.
    if (location == nullptr) {
        list->DeleteItem(row);
    } else {
        // Read before WriteRow replaces it, as the old name is needed to tell whether the location
        // was renamed.
        const std::string oldName = list->GetItemText(row, kColName);
        WriteRow(row, *location);
        // Its children's rows name it as their superior.
        if (oldName != location->name)
            for (int r = 0; r < list->GetItemCount(); ++r) {
                // Only direct children show this name: when "North" becomes "North 2", rows whose
                // parentId is this id change, while grandchildren keep the name of their own
                // parent.
                const CLocationRecord* child = store.FindLocation(static_cast<std::uint32_t>(list->GetItemData(r)));
                if (child != nullptr && child->parentId == id)
                    list->SetItemText(r, kColSuperior, location->name);
            }
    }
    SetChangeFlags(GetChangeFlags() | kChangeModify);
}

void CLocationListDlg::OnAdd()
{
    // The new location is proposed under the selected row, or else under the location the list was
    // opened for; that may be 0, meaning no superior is proposed. The operator can still choose
    // another one in the dialog.
    const int row = SelectedRow();
    const std::uint32_t superior = row >= 0 ? static_cast<std::uint32_t>(Item<ui::ListView>(IDC_LIST)->GetItemData(row))
                                            : static_cast<std::uint32_t>(GetLocationId());
    CLocationDlg dlg;
    dlg.SetAccessMode(kAccessAdd);
    dlg.SetLocation(0, superior);
    if (dlg.DoModal() != ui::IDOK)
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    // The list is filled anew instead of getting one more row, so the new location lands at its
    // place in the tree and the numbers run on without gaps.
    list->DeleteAllItems();
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        FillList(GetLocationId() != 0 ? store.FindLocation(static_cast<std::uint32_t>(GetLocationId())) : nullptr);
    }
    // There may be no row to select, for example when the new location was put under a superior
    // outside the subtree listed here.
    const int added = list->FindItemData(static_cast<std::intptr_t>(dlg.GetLocationId()));
    if (added >= 0) {
        list->EnsureVisible(added);
        list->SelectItem(added);
    }
    SetChangeFlags(GetChangeFlags() | kChangeAdd);
}

void CLocationListDlg::OnDelete()
{
    const std::uint32_t id = SelectedLocation();
    // The id is tested first, so without a selection the delete question is not asked.
    if (id == 0 || !ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), kWarningQuestion))
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    const int row = list->FindItemData(static_cast<std::intptr_t>(id));
    LocationWireRecord request{};
    request.locationId = id;
    // The request carries the name as the list shows it, cut to 20 characters. The record starts
    // zeroed, so whatever part of the name field the copy does not reach stays zero.
    const std::string name = list->GetItemText(row, kColName).substr(0, kDeleteNameChars);
    std::memcpy(request.name, name.data(), name.size());
    std::vector<LocationWireRecord> replies;
    // A failed delete keeps the row and sets no change flag.
    if (Write(comm::RecordAction::Delete, kTableLocationDelete, request, replies, IDS_FAIL_DELETE) != 0)
        return;
    // Looked up by id again after the exchange with the server, so the removal does not depend on
    // an index taken before it.
    list->DeleteItem(list->FindItemData(static_cast<std::intptr_t>(id)));
    SetChangeFlags(GetChangeFlags() | kChangeDelete);
}

// The value of active goes to the alarm criteria unchanged; the two alarm commands differ in
// nothing else.
void CLocationListDlg::OnAlarms(int active)
{
    const std::uint32_t id = SelectedLocation();
    if (id != 0 && HasAlarmCriteria())
        Opener<opens::AlarmCriteria>()(id, active);
}

// Returns one entry per id in the order given, so positions match the caller's list. If ids are 7,
// 9 and 12 and the store no longer holds 9, the middle entry is empty. One lock covers the whole
// pass, so the facts compared come from a single state of the store; if it cannot be had, all
// entries are empty.
std::vector<std::optional<CLocationListDlg::LocationSortFacts>>
CLocationListDlg::FactsOf(const std::vector<std::intptr_t>& ids)
{
    std::vector<std::optional<LocationSortFacts>> facts(ids.size());
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    if (!lock)
        return facts;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const CLocationRecord* l = store.FindLocation(static_cast<std::uint32_t>(ids[i]));
        if (l == nullptr)
            continue;
        const CLocationRecord* parent = l->GetParent();
        // A root has an empty superior here, not the "<Root>" its row shows, so it sorts by the
        // empty text.
        facts[i] = LocationSortFacts{l->name,      parent != nullptr ? parent->name : "",
                                     l->contactName, l->telephone, l->mobile, l->email};
    }
    return facts;
}

} // namespace ovram
