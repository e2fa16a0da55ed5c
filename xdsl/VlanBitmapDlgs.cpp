/*
 * Shows which VLANs an uplink port belongs to, as an editable grid and as a read-only number list.
 * Both ask the NE for a bitmap record keyed by the port and turn its bits into cells. In the grid,
 * the cell pictures are the working state: a click swaps a picture, and OK builds a new bitmap
 * from the pictures and writes it. The list is rebuilt from a fresh query at each refresh, with
 * its port taken from a combo box that is filled before the first one. Free functions at the top
 * do the conversions between bits, VLAN numbers and cells.
 */
#include "xdsl/VlanBitmapDlgs.h"

#include <algorithm>
#include <cstdio>

#include "bridge/UplinkPorts.h"
#include "core/BitArray.h"
#include "core/NeRecord.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "core/StoreLock.h"
#include "res/ids/BridgeVlans.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/PmPorts.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr int kController = 1;
// The grid has no port box: it reads and writes this one uplink port.
constexpr int kUplinkPort2 = 2;
// The trunk ports of a controller slot, as the port box offers them.
constexpr int kPortKindTrunk = 11;
// A VLAN cell is no wider than its picture and the cell margins, and no
// narrower either.
constexpr int kPictureWidth = 16;
// The grid's rows: five white, then five light green.
constexpr std::uint32_t kBandRows = 5;
const RowColorEntry kGridBands[] = {{kBandRows, 0x000000, ui::Rgb(255, 255, 255)},
                                    {kBandRows, 0x000000, ui::Rgb(128, 255, 128)}};
// A VLAN cell's hidden text, which the export and tests read.
constexpr const char* kJoinedText = "Y";
constexpr const char* kLeftText = "N";

} // namespace

// Cells fill row by row from the first VLAN column. The VLAN that lies kVlansPerGridRow above
// kFirstGridVlan has offset kVlansPerGridRow, so it opens row 1. A VLAN outside the grid gets a
// default cell.
VlanGridCell GridCellOfVlan(unsigned vlan)
{
    if (vlan < kFirstGridVlan || vlan > kLastGridVlan)
        return {};
    const unsigned at = vlan - kFirstGridVlan;
    return {static_cast<int>(at / kVlansPerGridRow), kGridFirstVlanColumn + static_cast<int>(at % kVlansPerGridRow)};
}

// The inverse of GridCellOfVlan. Answers 0 for the label columns, for places outside the grid and
// for the cells left over after the last VLAN; callers take 0 as "no VLAN here", so the two
// functions must change together.
unsigned VlanOfGridCell(int row, int column)
{
    if (row < 0 || row >= kManualVlanGridRows || column < kGridFirstVlanColumn ||
        column >= kGridFirstVlanColumn + kVlansPerGridRow)
        return 0;
    const unsigned vlan = static_cast<unsigned>(row * kVlansPerGridRow + (column - kGridFirstVlanColumn)) + kFirstGridVlan;
    return vlan <= kLastGridVlan ? vlan : 0;
}

std::array<std::string, 2> GridRowLabels(int row)
{
    const unsigned first = static_cast<unsigned>(row * kVlansPerGridRow) + kFirstGridVlan;
    // The last row may be only partly used, so its range ends at the last VLAN and not at the
    // row's full width.
    const unsigned last = std::min<unsigned>(first + kVlansPerGridRow - 1, kLastGridVlan);
    // Room for two ten-digit numbers, the dash and the terminator, which makes 22. The width of
    // four pads short numbers so that the ranges line up.
    char range[24];
    std::snprintf(range, sizeof range, "%4u-%4u", first, last);
    return {std::to_string(row + 1), range};
}

// Walks every bit of the record from 0 up, not just the VLANs the grid offers, so the result is in
// ascending order without duplicates.
std::vector<unsigned> MemberVlans(const VlanBitmapRecord& record)
{
    std::vector<unsigned> vlans;
    for (unsigned v = 0; v < kVlanBitCount; ++v)
        if (GetBit(record.bits, v) == 1)
            vlans.push_back(v);
    return vlans;
}

std::vector<std::vector<std::string>> VlanRowsOfFive(const std::vector<unsigned>& vlans)
{
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < vlans.size(); ++i) {
        // A row is begun only when a VLAN is there to go into it. So rows.back() exists at the
        // first VLAN, and no row is ever empty, which Refresh relies on when it takes each row's
        // front cell. With five to a row, seven VLANs make a row of five and a row of two.
        if (i % kVlansPerListRow == 0)
            rows.emplace_back();
        rows.back().push_back(std::to_string(vlans[i]));
    }
    return rows;
}

// The pointer leads into the given vector and holds only while that vector lives and isn't
// changed. Null when no record has the key.
const VlanBitmapRecord* FindVlanBitmap(const std::vector<VlanBitmapRecord>& records, EntityIndex key)
{
    const auto it = std::find_if(records.begin(), records.end(),
                                 [key](const VlanBitmapRecord& r) { return r.portIndex == key; });
    return it != records.end() ? &*it : nullptr;
}

// ---- the manual VLAN grid ---------------------------------------------------

CManualVlanSettingDlg::CManualVlanSettingDlg(ui::Window* parent) : CKDialog(IDD_MANUAL_VLAN_SETTING, parent)
{
    // Opened to show; OK asks 'm' again before it writes. A failed read
    // leaves every cell at leave, and OK would take the port out of every
    // VLAN: OK waits for the read.
    SetContract({.open = ByMode(PrivilegeFunction::UplinkVlans),
                 .needs = Needs::Ne,
                 .reads = kTableTrunkManualVlans,
                 .okWaitsForRead = true,
                 .writes = kTableTrunkManualVlans,
                 .writesFrom = WritesFrom::Read});
    // A click on a label column or beside the rows also arrives here; ClickCell drops it because
    // it maps to VLAN 0.
    OnNotifyId(IDC_LIST, ui::NM_CLICK, [this](ui::NotifyInfo& n) { ClickCell(n.item, n.subItem); });
}

bool CManualVlanSettingDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    // The cell pictures need their own list: they carry the joined state that IsJoined reads back.
    SetSubItemImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_MANUAL_VLANS, IDC_LIST);
    // A cell's VLAN follows from its row's place: the grid is never sorted.
    SetSortDisabled(1);
    SetRowColorMode(kRowColorsCycle);
    SetRowColors(static_cast<int>(std::size(kGridBands)), kGridBands);
    return true;
}

void CManualVlanSettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    // The grid is built before the query, so ShowBitmap has rows to write to, and a failed read
    // still leaves a complete grid on screen.
    BuildGrid();
    // Kept in a member because FromGrid puts the same port key into the record that OK writes.
    port2_ = UplinkPortOf(static_cast<std::uint32_t>(GetNeId()), kUplinkPort2).index;
    VlanBitmapRecord key{};
    key.portIndex = port2_;
    std::vector<VlanBitmapRecord> rows;
    int rc = Query(kTableTrunkManualVlans, key, rows, IDS_FAIL_QUERY);
    // A reply without a record is no read: its bitmap would be all leave.
    if (rc == 0 && rows.empty())
        rc = kNetDrvNoData;
    // MarkRead is told of the outcome in both cases, as the contract makes OK wait for a good
    // read. On failure current_ keeps what it had.
    if (MarkRead(rc) != 0)
        return;
    current_ = rows.back();
    ShowBitmap(current_);
}

void CManualVlanSettingDlg::BuildGrid()
{
    ui::ListView* list = GetListCtrlById(IDC_LIST);
    if (list == nullptr)
        return;
    list->DeleteAllItems();
    for (int row = 0; row < kManualVlanGridRows; ++row) {
        const std::array<std::string, 2> labels = GridRowLabels(row);
        const int at = list->InsertItem(row, labels[0]);
        if (at < 0)
            return;
        list->SetItemData(at, row);
        list->SetItemText(at, 1, labels[1]);
        // Cells after the last VLAN get neither text nor picture, so they stay blank.
        for (int column = kGridFirstVlanColumn; column < kGridFirstVlanColumn + kVlansPerGridRow; ++column)
            if (VlanOfGridCell(row, column) != 0)
                ShowCell(row, column, false);
    }
    const int vlanColumnsEnd = kGridFirstVlanColumn + kVlansPerGridRow;
    // This list of columns is written out by hand and must follow kGridFirstVlanColumn and
    // kVlansPerGridRow if either changes.
    AutoSizeColumns(IDC_LIST, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const int narrowest = GetCellMargin(1) + GetCellMargin(0) + kPictureWidth;
    for (int column = kGridFirstVlanColumn; column < list->GetColumnCount(); ++column) {
        // A VLAN column keeps its measured width unless that is below the minimum: with margins
        // adding up to 4 the minimum is 20, so 14 becomes 20 and 30 stays. Columns beyond the
        // VLANs are hidden with width 0.
        list->SetColumnWidth(column, column < vlanColumnsEnd ? std::max(list->GetColumnWidth(column), narrowest) : 0);
        SetColumnFixedWidth(column, 1);
    }
}

// Grid row and list row are the same number because sorting is off. The check gives -1 when the
// list is missing or holds fewer rows than expected, as when BuildGrid stopped at a failed insert.
int CManualVlanSettingDlg::ListRowOf(int row) const
{
    const ui::ListView* list = GetListCtrlById(IDC_LIST);
    return list != nullptr && row >= 0 && row < list->GetItemCount() ? row : -1;
}

// Text and picture are set together so that they can't disagree: the export reads the one,
// IsJoined the other. A row that isn't in the list is ignored.
void CManualVlanSettingDlg::ShowCell(int row, int column, bool joined)
{
    ui::ListView* list = GetListCtrlById(IDC_LIST);
    const int at = ListRowOf(row);
    if (list == nullptr || at < 0)
        return;
    list->SetItemText(at, column, joined ? kJoinedText : kLeftText);
    SetSubItemImage(at, column, joined ? kImageJoin : kImageLeave, IDC_LIST);
}

void CManualVlanSettingDlg::ShowBitmap(const VlanBitmapRecord& bitmap)
{
    // Every grid VLAN is written, leaves as well as joins, so nothing shown earlier survives.
    for (unsigned vlan = kFirstGridVlan; vlan <= kLastGridVlan; ++vlan) {
        const VlanGridCell cell = GridCellOfVlan(vlan);
        ShowCell(cell.row, cell.column, GetBit(bitmap.bits, vlan) == 1);
    }
}

bool CManualVlanSettingDlg::IsJoined(unsigned vlan) const
{
    const VlanGridCell cell = GridCellOfVlan(vlan);
    const int at = ListRowOf(cell.row);
    // A cell without a list row counts as not joined.
    return at >= 0 && GetSubItemImage(at, cell.column, IDC_LIST) == kImageJoin;
}

// Swaps the cell on screen only. Nothing goes to the NE until OK.
void CManualVlanSettingDlg::ClickCell(int row, int column)
{
    const unsigned vlan = VlanOfGridCell(row, column);
    if (vlan == 0)
        return;
    ShowCell(row, column, !IsJoined(vlan));
}

VlanBitmapRecord CManualVlanSettingDlg::FromGrid() const
{
    // Starts from an empty record instead of current_, so a VLAN switched to leave has its bit
    // clear. Bits outside the grid's range are never set here.
    VlanBitmapRecord bitmap{};
    bitmap.portIndex = port2_;
    for (unsigned vlan = kFirstGridVlan; vlan <= kLastGridVlan; ++vlan)
        if (IsJoined(vlan))
            (void)SetBit(bitmap.bits, vlan);
    return bitmap;
}

void CManualVlanSettingDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_VLAN_JOIN_ICON, kImageJoin, *this);
    PaintListIcon(dc, IDC_VLAN_LEAVE_ICON, kImageLeave, *this);
}

void CManualVlanSettingDlg::OnOK()
{
    const VlanBitmapRecord bitmap = FromGrid();
    // A failed write leaves the dialog open with the person's cells as they are, and current_
    // still holds the bitmap last read.
    if (Write(comm::RecordAction::Modify, bitmap) != 0)
        return;
    current_ = bitmap;
    EndDialog(ui::IDOK);
}

// ---- lists of member VLANs ---------------------------------------------------

CVlanNumberListDlg::CVlanNumberListDlg(int templateId, PrivilegeFunction function, TableCode table,
                                       const char* exportStem, ui::Window* parent)
    : CKListDialog(templateId, parent)
{
    // The derived dialog supplies the table, the privilege and the export name, and later the
    // bitmap through ReadBitmap; the rest is shared.
    DeclareList({.menu = list_menu::kRefresh, .exportStem = exportStem});
    SetContract({.open = ByMode(function), .needs = Needs::Ne, .reads = table});
}

bool CVlanNumberListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_TRUNK_VLANS, IDC_LIST);
    // Cells compare as numbers; as text, 10 would come before 9.
    SortCellsBy(IDC_LIST, std::vector<CellColumn>(kVlansPerListRow, CellColumn{CellOrder::Number}));
    return true;
}

// Keeps two outcomes apart: a non-zero result is a failed query, while 0 with found false means
// the reply has no record for this key. bitmap is written only when found is true.
int CVlanNumberListDlg::QueryBitmap(TableCode table, EntityIndex key, VlanBitmapRecord& bitmap, bool& found)
{
    VlanBitmapRecord request{};
    request.portIndex = key;
    std::vector<VlanBitmapRecord> records;
    const int rc = Query(table, request, records, IDS_FAIL_QUERY);
    const VlanBitmapRecord* record = rc == 0 ? FindVlanBitmap(records, key) : nullptr;
    found = record != nullptr;
    if (found)
        bitmap = *record;
    return rc;
}

int CVlanNumberListDlg::Refresh(bool /*silent*/)
{
    ui::ListView* list = List();
    // Emptied before the read, so that after a failure or a change of port no VLANs of an earlier
    // answer remain.
    if (list != nullptr)
        list->DeleteAllItems();
    VlanBitmapRecord bitmap{};
    bool found = false;
    const int rc = ReadBitmap(bitmap, found);
    // A port without a record returns 0 here: the list stays empty and the caller sees no error.
    if (rc != 0 || !found || list == nullptr)
        return rc;
    const std::vector<std::vector<std::string>> rows = VlanRowsOfFive(MemberVlans(bitmap));
    for (const std::vector<std::string>& cells : rows) {
        const int at = list->InsertItem(list->GetItemCount(), cells.front());
        if (at < 0)
            break;
        // The item data is the row's number at insertion.
        list->SetItemData(at, at);
        for (std::size_t c = 1; c < cells.size(); ++c)
            list->SetItemText(at, static_cast<int>(c), cells[c]);
    }
    return 0;
}

CTrunkVlanListDlg::CTrunkVlanListDlg(ui::Window* parent)
    : CVlanNumberListDlg(IDD_TRUNK_VLAN_LIST, PrivilegeFunction::UplinkVlans, kTableTrunkVlanList, "TrunkVlan",
                         parent)
{
}

void CTrunkVlanListDlg::OnFirstShowHook()
{
    {
        CDataStore& store = BaseHost().Store();
        // The inner block limits the lock to the filling of the port box, since the NE pointer is
        // good only while the lock is held. It is released before Refresh, which waits for the
        // NE's answer. If the lock isn't obtained, the box gets no ports.
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        if (ne != nullptr) {
            // The slot's address depends on the controller type detected in the NE, so it is
            // worked out from the stored record each time.
            const EntityAddress slot = ControllerSlotAddress(kController, ne->root.GetDetectedType());
            FillPortCombo(Item<ui::ComboBox>(IDC_SEL_PORT), ne, &slot, kPortKindTrunk, 0);
        }
    }
    SetTitle(title::kNe | title::kLocation);
    (void)Refresh(false);
}

int CTrunkVlanListDlg::ReadBitmap(VlanBitmapRecord& bitmap, bool& found)
{
    // Set first, because the early returns below answer 0, and only found tells the caller that
    // there is no bitmap.
    found = false;
    const auto* ports = Item<ui::ComboBox>(IDC_SEL_PORT);
    const int chosen = ports->GetCurSel();
    if (chosen < 0)
        return 0;
    // The entry's item data, not its position in the box, gives the port number.
    const int port = static_cast<int>(ports->GetItemData(chosen));
    const EntityIndex key = UplinkPortOf(static_cast<std::uint32_t>(GetNeId()), port).index;
    // A key of 0 means no such uplink port, so no query is sent and the list stays empty.
    if (key == 0)
        return 0;
    return QueryBitmap(kTableTrunkVlanList, key, bitmap, found);
}

} // namespace ovram
