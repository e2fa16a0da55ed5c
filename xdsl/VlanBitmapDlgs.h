#pragma once
// The VLANs of a 512-byte bitmap (VLAN v is bit v, most significant bit of
// each byte first), as the uplink and line card dialogs show them:
//
// - the manual VLAN grid of uplink port 2 of the first controller, one cell
//   per VLAN 1..4094, ten a row, each cell's picture telling join or leave;
//   a click on a cell toggles it and OK sends the bitmap the cells make;
// - lists of the member VLANs, five numbers a row: the VLANs a trunk port
//   carries, and those whose broadcasts a line card forwards
//   (ForwardingBroadcastVlansDlg.h). Both lists share one base.
//
//   CManualVlanSettingDlg dlg;   // CTrunkVlanListDlg alike: the NE itself
//   dlg.SetNeEntity(neId);
//   dlg.DoModal();

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/PrivilegeFunctions.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

// The VLAN ids a bitmap can name (0..4095) and those the grid offers.
inline constexpr unsigned kVlanBitCount = 4096;
inline constexpr unsigned kFirstGridVlan = 1;
inline constexpr unsigned kLastGridVlan = 4094;
inline constexpr int kVlansPerGridRow = 10;
inline constexpr int kManualVlanGridRows = 410;
// Columns of the grid before its VLAN cells: the row number and its range.
inline constexpr int kGridFirstVlanColumn = 2;
inline constexpr int kVlansPerListRow = 5;

// The grid cell of a VLAN (row from 0, column from kGridFirstVlanColumn);
// row -1 for an id outside 1..4094.
struct VlanGridCell {
    int row = -1;
    int column = -1;
};
VlanGridCell GridCellOfVlan(unsigned vlan);
// The VLAN of a grid cell; 0 when the cell holds none (the number and range
// columns, a column past the last VLAN of row 409, a row out of range).
unsigned VlanOfGridCell(int row, int column);
// The texts of a grid row's number and range columns ("1", "   1-  10").
std::array<std::string, 2> GridRowLabels(int row);

// The member VLANs of a bitmap in ascending order (0..4095).
std::vector<unsigned> MemberVlans(const VlanBitmapRecord& record);
// The member VLANs written five to a row, left to right.
std::vector<std::vector<std::string>> VlanRowsOfFive(const std::vector<unsigned>& vlans);
// The record of a reply that carries the key; null when none does.
const VlanBitmapRecord* FindVlanBitmap(const std::vector<VlanBitmapRecord>& records, EntityIndex key);

class CManualVlanSettingDlg : public CKDialog {
public:
    // List pictures of a VLAN cell.
    static constexpr int kImageJoin = 29;
    static constexpr int kImageLeave = 30;

    explicit CManualVlanSettingDlg(ui::Window* parent = nullptr);

    // The bitmap as last read or written.
    const VlanBitmapRecord& Current() const { return current_; }
    // The bitmap the grid's cells make now.
    VlanBitmapRecord FromGrid() const;
    bool IsJoined(unsigned vlan) const;
    // A click on a cell: VLAN cells toggle, others do nothing.
    void ClickCell(int row, int column);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnOK() override;

private:
    void BuildGrid();
    void ShowBitmap(const VlanBitmapRecord& bitmap);
    void ShowCell(int row, int column, bool joined);
    // The list row of grid row `row`, -1 when the list has none.
    int ListRowOf(int row) const;

    VlanBitmapRecord current_{};
    EntityIndex port2_ = 0;
};

// A list of member VLANs, five a row, re-read only by Refresh: what sets a
// kind apart is where its bitmap comes from.
class CVlanNumberListDlg : public CKListDialog {
public:
    int Refresh(bool silent) override;

protected:
    CVlanNumberListDlg(int templateId, PrivilegeFunction function, TableCode table, const char* exportStem,
                       ui::Window* parent);

    bool OnInitDialog() override;

    // Reads the kind's table for what its boxes choose: 0 with `found` set
    // to whether the reply held the chosen key's record (then in `bitmap`),
    // or the driver's code.
    virtual int ReadBitmap(VlanBitmapRecord& bitmap, bool& found) = 0;
    // Queries the contract's table with a key of that index and a zero
    // bitmap and finds the record of that key.
    int QueryBitmap(TableCode table, EntityIndex key, VlanBitmapRecord& bitmap, bool& found);
};

// The VLANs an uplink port of the first controller carries.
class CTrunkVlanListDlg : public CVlanNumberListDlg {
public:
    explicit CTrunkVlanListDlg(ui::Window* parent = nullptr);

protected:
    void OnFirstShowHook() override;
    int ReadBitmap(VlanBitmapRecord& bitmap, bool& found) override;
};

} // namespace ovram
