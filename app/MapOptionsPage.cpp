/*
 * Fills a list from the map table under the store lock, lets the user change the rows through
 * CMapSettingDlg and puts the result back on Save. Each row carries its map's id as item data, and
 * maps_ holds the full definition under that id; WriteRow keeps the two in step and ReadRow
 * follows the id. Rows may move through sorting, so code that has had a modal dialog open finds
 * its row again by id. The handlers note their work in the change flags, which decide whether Save
 * does anything. Until then the data store is only read.
 */
#include "app/MapOptionsPage.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/ManagerApp.h"
#include "core/MapRecord.h"
#include "kit/ListCommands.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of the list (string IDS_COL_MAPS).
enum Column : int {
    // The numbers follow the order of the sort columns given in the constructor; a new column has
    // to go into both.
    kColId = 0,
    kColName = 1,
    kColWest = 2,
    kColEast = 3,
    kColNorth = 4,
    kColSouth = 5,
    kColFile = 6,
};

// The root map's id and what its ID cell says.
constexpr std::uint32_t kRootMapId = 0;
constexpr char kRootIdText[] = "default";
// Stands for the modified map's own id in the ids in use; no map id reaches it.
constexpr std::uint32_t kOwnIdMarker = 100000;
// Where the list's menu sits in the location lists' menus.
constexpr int kMapListMenu = 1;

// WriteRow parses this text back, so the four decimals also set the stored precision.
std::string Degrees(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    return text;
}

std::string IdText(std::uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(id));
    return text;
}

// The members are filled by position. The four bounds are all floats, so two of them swapped would
// compile without notice.
MapDefinition FromRecord(const CMapRecord& r)
{
    return {r.id, r.name, r.imageFile, r.west, r.east, r.north, r.south};
}

} // namespace

CMapOptionsPage::CMapOptionsPage() : CKListDialog(IDD_MAP_OPTIONS_PAGE)
{
    // The root map stays: its row offers no Delete.
    DeclareList({.menu = ListMenu::Locations(kMapListMenu),
                 .exportStem = "ClnOptMap",
                 .exportTitle = "Client Options - Map",
                 .commands = {{.button = IDC_SHOW, .command = ID_SHOW, .run = [this] { OnShow(); }, .needsRow = true},
                              {.button = IDC_MODIFY, .command = ID_MODIFY, .run = [this] { OnModify(); }, .needsRow = true},
                              {.button = IDC_ADD, .command = ID_ADD, .run = [this] { OnAdd(); }},
                              {.button = IDC_DELETE,
                               .command = ID_DELETE,
                               .run = [this] { OnDelete(); },
                               .rowAllows = [this](int row) { return List()->GetItemData(row) != kRootMapId; }}}});
    // The rows sort by the working copy: the ids ("default" is the root's
    // 0), names and files without regard to case, the bounds as numbers;
    // maps a column finds equal keep their places.
    using M = MapDefinition;
    // The ids and bounds compare as numbers: as text, 10 would come before 9. ovram::Column is
    // spelled out because the plain name would also find the Column enumeration of this file.
    SortRecordsBy(IDC_LIST, KeyedRecordColumns<M>(
                                [this](std::intptr_t id) -> std::optional<M> {
                                    const auto at = maps_.find(static_cast<std::uint32_t>(id));
                                    return at != maps_.end() ? std::optional<M>(at->second) : std::nullopt;
                                },
                                {KeyColumn<M>([](const M& m) { return m.id; }), CaselessColumn(&M::name),
                                 ovram::Column(&M::west), ovram::Column(&M::east), ovram::Column(&M::north),
                                 ovram::Column(&M::south), CaselessColumn(&M::file)},
                                BoundListColumns::Ties::ListOrder));
}

// The list is filled when the page is made, so that OK finds it whole even
// before the page's first show has run.
bool CMapOptionsPage::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_MAPS, IDC_LIST);
    CDataStore& store = App();
    {
        // Held over the whole walk, so that the root map, the count and the records come from one
        // state of the table.
        CStoreLock lock(store);
        AddRow(FromRecord(store.RootMap()));
        for (std::size_t i = 0; i < store.MapCount(); ++i)
            if (const CMapRecord* map = store.MapAt(i))
                AddRow(FromRecord(*map));
    }
    UpdateListCommands();
    return true;
}

// If the row cannot be inserted, maps_ is left alone too and holds no map without a row.
void CMapOptionsPage::AddRow(const MapDefinition& map)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    const int row = list->InsertItem(list->GetItemCount(), "");
    if (row >= 0)
        WriteRow(row, map);
}

// The one place that sets a row's cells, its item data and its maps_ entry, for new and for
// modified maps alike.
void CMapOptionsPage::WriteRow(int row, const MapDefinition& map)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    // What is stored is what the row shows.
    MapDefinition shown = map;
    shown.name = map.name.substr(0, CMapSettingDlg::kMaxName);
    shown.file = map.file.substr(0, CMapSettingDlg::kMaxFile);
    const struct {
        int column;
        float MapDefinition::*bound;
    } kBounds[] = {
        {kColWest, &MapDefinition::west},
        {kColEast, &MapDefinition::east},
        {kColNorth, &MapDefinition::north},
        {kColSouth, &MapDefinition::south},
    };
    for (const auto& b : kBounds) {
        // The stored bound is parsed back from the cell's text: 10.00004 is shown as 10.0000 and
        // kept as 10, so sorting and Save use the number the user sees.
        const std::string text = Degrees(map.*b.bound);
        shown.*b.bound = static_cast<float>(std::strtod(text.c_str(), nullptr));
        list->SetItemText(row, b.column, text);
    }
    list->SetItemData(row, static_cast<std::intptr_t>(map.id));
    list->SetItemText(row, kColId, map.id == kRootMapId ? kRootIdText : IdText(map.id));
    list->SetItemText(row, kColName, shown.name);
    list->SetItemText(row, kColFile, shown.file);
    // Replaces an entry with the same id. Modify keeps a map's id, so no entry stays behind under
    // an old one.
    maps_[map.id] = shown;
}

// Reads through the id, not the cells; an id without an entry gives a default MapDefinition.
MapDefinition CMapOptionsPage::ReadRow(int row) const
{
    const auto it = maps_.find(static_cast<std::uint32_t>(Item<ui::ListView>(IDC_LIST)->GetItemData(row)));
    return it != maps_.end() ? it->second : MapDefinition{};
}

// With rows 0, 3 and 7, own 3 and the marker as `instead`, the result is {100000, 7}: the modified
// map does not collide with itself. OnAdd passes the root's id twice, and as that row is skipped
// nothing is replaced.
std::vector<std::uint32_t> CMapOptionsPage::IdsInUse(std::uint32_t own, std::uint32_t instead) const
{
    const auto* list = Item<ui::ListView>(IDC_LIST);
    std::vector<std::uint32_t> ids;
    for (int r = 0; r < list->GetItemCount(); ++r) {
        const auto id = static_cast<std::uint32_t>(list->GetItemData(r));
        if (id != kRootMapId)
            ids.push_back(id == own ? instead : id);
    }
    return ids;
}

// Returns a negative row after showing the error, so callers only have to leave.
int CMapOptionsPage::SelectedRow()
{
    const int row = Item<ui::ListView>(IDC_LIST)->GetFirstSelected();
    if (row < 0)
        ShowErrorById(IDS_ERR_SELECT_ONE);
    return row;
}

// Save does not look at kChangeShow, so viewing a map alone causes no writing.
void CMapOptionsPage::OnShow()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    CMapSettingDlg dlg;
    dlg.SetAccessMode(kAccessShow);
    dlg.SetMap(ReadRow(row));
    dlg.DoModal();
    AddChange(kChangeShow);
}

void CMapOptionsPage::OnModify()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // Copied before the dialog opens, as its id is needed afterwards to find the row.
    const MapDefinition before = ReadRow(row);
    CMapSettingDlg dlg;
    dlg.SetAccessMode(kAccessModify);
    dlg.SetMap(before);
    const std::vector<std::uint32_t> ids = IdsInUse(before.id, kOwnIdMarker);
    dlg.SetIdsInUse(ids);
    if (dlg.DoModal() != ui::IDOK)
        return;
    MapDefinition after = dlg.GetMap();
    // The root map keeps its id 0 and its "default".
    if (after.id == 0)
        after.id = before.id;
    // The row may have moved while the dialog was open (a sort).
    auto* list = Item<ui::ListView>(IDC_LIST);
    const int at = list->FindItemData(static_cast<std::intptr_t>(before.id));
    WriteRow(at >= 0 ? at : row, after);
    AddChange(kChangeModify);
}

void CMapOptionsPage::OnAdd()
{
    // The root is not in `ids`, so the limit counts only the maps besides it. The check comes
    // before the dialog, sparing the user input that could not be kept.
    const std::vector<std::uint32_t> ids = IdsInUse(kRootMapId, kRootMapId);
    if (ids.size() >= kMaxMaps) {
        ShowErrorById(IDS_ERR_MAP_TABLE_FULL, IDC_ADD);
        return;
    }
    CMapSettingDlg dlg;
    dlg.SetAccessMode(kAccessAdd);
    dlg.SetIdsInUse(ids);
    if (dlg.DoModal() != ui::IDOK)
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    AddRow(dlg.GetMap());
    // AddRow appends, so the new map is in the last row.
    list->EnsureVisible(list->GetItemCount() - 1);
    AddChange(kChangeAdd);
}

void CMapOptionsPage::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    auto* list = Item<ui::ListView>(IDC_LIST);
    const std::intptr_t id = list->GetItemData(row);
    // Checked here as well as in the command's rowAllows, so the root stays however the handler is
    // reached.
    if (id == kRootMapId) {
        ShowErrorById(IDS_ERR_CANNOT_DELETE);
        return;
    }
    if (AskMessage(IDS_ASK_DELETE, kWarningQuestion) != ui::IDYES)
        return;
    // The row is looked up again by id, since it may have moved while the question was open. The
    // id must leave both the list, which IdsInUse reads, and maps_, which the sort reads.
    list->DeleteItem(list->FindItemData(id));
    maps_.erase(static_cast<std::uint32_t>(id));
    AddChange(kChangeDelete);
}

void CMapOptionsPage::Save()
{
    if ((GetChangeFlags() & (kChangeModify | kChangeAdd | kChangeDelete)) == 0)
        return;
    CManagerApp& app = App();
    auto* list = Item<ui::ListView>(IDC_LIST);
    // The root map's row (id 0) first, then the maps by ascending id.
    SortList(kColId, 1, IDC_LIST);
    const int rows = list->GetItemCount();
    {
        // Covers the whole rebuild, so code that takes the lock does not meet a half-filled table.
        // It is released before SaveSettings writes the file.
        CStoreLock lock(app);
        // One row is the root's and needs no table entry. Four rows allocate three entries, and
        // row 3 goes into MapAt(2). With at most 100 maps the number fits the 8-bit parameter.
        app.AllocMapTable(static_cast<std::uint8_t>(rows > 0 ? rows - 1 : 0));
        app.mapsChanged = 1;
        CMapRecord& root = app.RootMap();
        for (int i = 0; i < rows; ++i) {
            // Relies on the sort above: id 0 is the smallest, so row 0 is the root.
            CMapRecord* record = i == 0 ? &root : app.MapAt(static_cast<std::size_t>(i - 1));
            if (record == nullptr)
                continue;
            const MapDefinition map = ReadRow(i);
            record->SetId(map.id);
            (void)record->SetName(map.name.c_str());
            record->SetExtent(map.west, map.east, map.north, map.south);
            (void)record->SetImageFile(map.file.c_str());
            // The root was filled in the first pass, so the maps are fitted into its new extent,
            // not the former one.
            if (i > 0)
                FitMapInside(*record, root);
            if (app.GetSettings().preload == 1)
                record->LoadImage();
        }
        // Set last, once the records have been filled.
        app.SetMapCount(app.MapCapacity());
    }
    (void)app.SaveSettings("MAP");
}

} // namespace ovram
