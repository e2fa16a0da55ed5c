/*
 * Shows the trap managers of one NE as list rows and keeps the rows in step with what is added or
 * deleted. Fill queries the records and writes one row for each it can append; OnAdd runs the
 * setting dialog and puts the record it sent into the same list. OnDelete goes the other way and
 * rebuilds a delete key from the row's text. The address column therefore doubles as the key of a
 * row, and its text must stay in a form ParseIpAddress can read back.
 */
#include "ne/NeSnmpManagerIpAddressListDlg.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/NetAddress.h"
#include "core/TextFields.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/CommandRecords.h"
#include "ne/NeDlg.h"
#include "ne/NeSnmpManagerSettingDlg.h"
#include "ne/NeTextChecks.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of the list (string IDS_COL_SNMP_MANAGERS).
enum Column : int { kColNumber = 0, kColAddress = 1, kColCommunity = 2, kColVersion = 3 };


} // namespace

CNeSnmpManagerIpAddressListDlg::CNeSnmpManagerIpAddressListDlg(ui::Window* parent)
    : CNeSnmpListDlg(IDD_NE_SNMP_MANAGER_LIST, IDS_COL_SNMP_MANAGERS, PrivilegeFunction::SnmpManagers,
                     kTableTrapManagerDelete, parent)
{
    // The list shows the community column, so its export is marked as holding secrets.
    DeclareList({.menu = list_menu::kAddDelete,
                 .exportStem = "SnmpMgr",
                 .exportHoldsSecrets = true,
                 .commands = {
                     {.button = IDC_ADD, .command = ID_ADD, .run = [this] { OnAdd(); }},
                     {.button = IDC_DELETE, .command = ID_DELETE, .run = [this] { OnDelete(); }, .needsRow = true},
                 }});
    SortCellsBy(IDC_LIST, {{CellOrder::None}, {CellOrder::Address}, {CellOrder::Text}, {CellOrder::Text}});
}

void CNeSnmpManagerIpAddressListDlg::Fill()
{
    std::vector<NeSnmpManagerRecord> rows;
    if (Query<kTableTrapManagers>(rows, IDS_FAIL_QUERY) != 0)
        return;
    for (const NeSnmpManagerRecord& r : rows) {
        // A negative index means no row to write to; that record is passed over and the loop goes
        // on.
        const int row = AppendRow(r.rowState);
        if (row >= 0)
            WriteRow(row, r);
    }
}

void CNeSnmpManagerIpAddressListDlg::WriteRow(int row, const NeSnmpManagerRecord& r)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->SetItemText(row, kColAddress, FormatIpAddress(r.address));
    list->SetItemText(row, kColCommunity, FieldText(r.community));
    list->SetItemText(row, kColVersion, TrapVersionText(r.trapVersion));
}

void CNeSnmpManagerIpAddressListDlg::OnAdd()
{
    CNeSnmpManagerSettingDlg dlg(this);
    // The NE has to be set before DoModal, as the dialog's contract needs one.
    dlg.SetNeEntity(GetNeId());
    if (dlg.DoModal() != ui::IDOK)
        return;
    const NeSnmpManagerRecord& r = dlg.GetRecord();
    // Adding a known address rewrites its row.
    if (const int row = KeyedRow(kColAddress, FormatIpAddress(r.address), r.rowState); row >= 0)
        WriteRow(row, r);
}

void CNeSnmpManagerIpAddressListDlg::OnDelete()
{
    const int row = RowToDelete();
    if (row < 0)
        return;
    // Only the address is filled in and the other fields stay zero: the address alone names the
    // manager to delete.
    NeSnmpManagerRecord key{};
    const IpAddr address = ParseIpAddress(Item<ui::ListView>(IDC_LIST)->GetItemText(row, kColAddress).c_str());
    std::memcpy(key.address, address.data(), sizeof key.address);
    DeleteRow(row, key, kTableTrapManagerDelete, IDS_FAIL_DELETE);
}

} // namespace ovram
