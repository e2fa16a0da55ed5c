/*
 * Shows one NE's SNMP communities and keeps the full record behind each row in records_, under the
 * running number the row carries as item data. Fill reads the NE record and the community table;
 * modify and delete then start from the stored records, not from cell texts. Changes go out
 * through the setting dialog or DeleteRow, and the list is patched row by row only after they
 * report success.
 */
#include "ne/NeSnmpCommunityListDlg.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/DataStore.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/LocationRecords.h"
#include "kit/BaseHost.h"
#include "core/StoreLock.h"
#include "ne/NeDlg.h"
#include "ne/NeSnmpCommunitySettingDlg.h"
#include "ne/NeTextChecks.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of the list (string IDS_COL_SNMP_COMMUNITIES); the last, hidden
// one holds the permission as a number.
enum Column : int { kColNumber = 0, kColName = 1, kColPermission = 2, kColPermissionValue = 3 };

} // namespace

CNeSnmpCommunityListDlg::CNeSnmpCommunityListDlg(ui::Window* parent)
    : CNeSnmpListDlg(IDD_NE_SNMP_COMMUNITY_LIST, IDS_COL_SNMP_COMMUNITIES, PrivilegeFunction::SnmpCommunities,
                     kTableCommunityDelete, parent)
{
    DeclareList({.menu = list_menu::kAddDeleteEdit,
                 .exportStem = "SnmpCommunity",
                 .exportHoldsSecrets = true,
                 .commands = EditCommands([this] { OnModify(); }, [this] { OnAdd(); }, [this] { OnDelete(); })});
    SortCellsBy(IDC_LIST, {{CellOrder::None}, {CellOrder::Text}, {CellOrder::Text}, {CellOrder::None}});
}

void CNeSnmpCommunityListDlg::Fill()
{
    // The NE's record is fetched again so the community the client uses is
    // the NE's current one.
    std::vector<NeWireRecord> ne;
    // Either failed query returns before the list is cleared, so the rows already shown and their
    // records stay, and ListRead is not reached.
    if (Query<kTableNes>(std::uint8_t{0}, ne) != 0)
        return;
    std::vector<NeSnmpCommunityRecord> rows;
    if (Query<kTableCommunities>(rows, IDS_FAIL_QUERY) != 0)
        return;

    std::string own;
    const bool mayChange = MayUse(PrivilegeFunction::SnmpCommunities, access::kModify);
    {
        // The lock covers only the lookup and the copy into own; it is released before the list is
        // touched.
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        if (CNeRecord* record = store.FindNe(static_cast<std::uint32_t>(GetNeId())); record != nullptr)
            own = FieldText(record->community);
    }
    // Whoever uses a read / write community may see them all; otherwise the
    // read / write communities are secrets of those allowed to change them.
    bool ownReadWrite = false;
    // The first record with the client's own name decides. If none matches, ownReadWrite stays
    // false and the stricter rule applies.
    for (const NeSnmpCommunityRecord& r : rows) {
        if (FieldText(r.community) == own) {
            ownReadWrite = r.permission == kPermissionReadWrite;
            break;
        }
    }
    Item<ui::ListView>(IDC_LIST)->DeleteAllItems();
    // Numbers and records_ must be reset together, because the numbers are the map's keys.
    RestartNumbers();
    records_.clear();
    for (const NeSnmpCommunityRecord& r : rows) {
        // A skipped record takes no number: if the second of three is hidden, the other two are
        // numbered 1 and 2.
        if (r.permission == kPermissionReadWrite && !ownReadWrite && !mayChange)
            continue;
        const int row = AppendRow(r.rowState);
        if (row >= 0)
            WriteRow(row, r);
    }
    ListRead();
}

void CNeSnmpCommunityListDlg::WriteRow(int row, const NeSnmpCommunityRecord& r)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    // Item data is the key because a row's index shifts. After row 0 of three is deleted, the new
    // row 0 still carries 2 and finds its own record.
    records_[list->GetItemData(row)] = r;
    const std::uint32_t permission = r.permission;
    list->SetItemText(row, kColName, FieldText(r.community));
    list->SetItemText(row, kColPermission, PermissionText(permission));
    list->SetItemText(row, kColPermissionValue, permission == kPermissionReadWrite ? "2" : "1");
}

void CNeSnmpCommunityListDlg::OnModify()
{
    const int row = RowToModify();
    if (row < 0)
        return;
    CNeSnmpCommunitySettingDlg dlg(this);
    // The record the list read, not its row's texts.
    dlg.SetRecord(records_[Item<ui::ListView>(IDC_LIST)->GetItemData(row)]);
    if (!RunSetting(dlg, kAccessModify))
        return;
    // WriteRow leaves the state mark alone, so it is renewed separately.
    WriteRow(row, dlg.GetRecord());
    SetRowState(row, dlg.GetRecord().rowState);
}

void CNeSnmpCommunityListDlg::OnAdd()
{
    if (ReadOnly())
        return;
    CNeSnmpCommunitySettingDlg dlg(this);
    if (!RunSetting(dlg, kAccessAdd))
        return;
    const NeSnmpCommunityRecord& r = dlg.GetRecord();
    const std::string name = FieldText(r.community);
    // Adding an existing name rewrites its row.
    if (const int row = KeyedRow(kColName, name, r.rowState); row >= 0)
        WriteRow(row, r);
}

void CNeSnmpCommunityListDlg::OnDelete()
{
    if (ReadOnly())
        return;
    const int row = RowToDelete();
    if (row < 0)
        return;
    // Only the name identifies the community; the key's other fields stay zero. The whole
    // fixed-size field is copied, so the NE gets the bytes it sent.
    NeSnmpCommunityRecord key{};
    std::memcpy(key.community, records_[Item<ui::ListView>(IDC_LIST)->GetItemData(row)].community,
                sizeof key.community);
    // The entry in records_ outlives the row, but its number is not given out again before Fill
    // clears the map.
    DeleteRow(row, key, kTableCommunityDelete, IDS_FAIL_DELETE);
}

void OpenNeSnmpCommunityList(std::uint32_t neId, std::uint8_t accessMode, ui::Window* parent)
{
    CNeSnmpCommunityListDlg dlg(parent);
    // NE and access mode must be set before DoModal, since the first show already fills the list.
    dlg.SetNeEntity(static_cast<int>(neId));
    dlg.SetAccessMode(accessMode);
    dlg.DoModal();
}

} // namespace ovram
