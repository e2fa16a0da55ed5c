#pragma once
// Which line ports and uplink ports of an NE belong to a VLAN (table 481),
// and the line-card slots they are counted over. One record per VLAN
// carries a bitmap: port p (1..48) of line-card slot i (0, 1, ... in shelf
// and slot order, empty planned positions included) is bit 48 i + p - 1,
// uplink port k (0, 1) bit 48 N + k for N line-card slots. A bit beyond the
// 85 bytes the record carries reads as not set.
//
// CVlanMembershipListDlg shows the bitmap of the VLAN chosen from those the
// NE lists as a grid: five rows per line-card slot (ten ports a row) and one
// row of the uplinks.
//
//   CVlanMembershipListDlg dlg;
//   dlg.SetNeEntity(neId, &entity);
//   dlg.DoModal();

#include <array>
#include <cstdint>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

class CDataStore;
class CNeRecord;

inline constexpr int kPortsPerLineCard = 48;
inline constexpr int kUplinkPorts = 2;
inline constexpr std::uint16_t kVlanIdMin = 1;
inline constexpr std::uint16_t kVlanIdMax = 4094;
inline constexpr std::size_t kMembershipBytes = 85;
using MembershipBits = std::array<std::uint8_t, kMembershipBytes>;

// The NE's line-card slots: shelves 1 to the NE model's count, slots 1 to
// each shelf model's count, every position that takes line ports.
std::vector<EntityIndex> LineCardSlots(CDataStore& store, CNeRecord& ne);

// Bit of port (1..48) of line-card slot (0-based); bit of uplink (0-based).
int MembershipPortBit(int slot, int port);
int MembershipUplinkBit(int slotCount, int uplink);
// Whether the bit is set; a bit outside the bitmap is not.
bool MembershipBitSet(const MembershipBits& bits, int bit);
// The bitmap as kept from a record: its 85 bytes, with byte 84 taking the
// byte the record's bit position names when that byte lies in the bitmap.
MembershipBits StoredMembership(const VlanMembershipRecord& record);

class CVlanMembershipListDlg : public CKListDialog {
public:
    enum Column : int { kColNumber, kColSlot, kColPorts, kColFirstPort };
    static constexpr int kPortsPerRow = 10;
    static constexpr int kRowsPerSlot = 5;

    explicit CVlanMembershipListDlg(ui::Window* parent = nullptr);

    // The VLANs listed, in increasing order.
    std::vector<std::uint16_t> ListedVlans() const;

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;

private:
    void BuildGrid();
    bool ReadMembership();
    void ShowSelectedVlan();
    void SetPortCell(int row, int column, bool member);

    std::vector<bool> present_;
    std::vector<MembershipBits> bits_;
    int slotCount_ = 0;
};

} // namespace ovram
