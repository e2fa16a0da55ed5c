#pragma once
// The NE's live multicast state, read-only:
//  - the channels the clients on the ports of one line card watch, with the
//    client's address and state, for one port or all ports of the card
//    (table 491);
//  - the groups the NE knows and, for the chosen group, which line ports
//    and uplinks are members, drawn as a matrix of member and non-member
//    icons, five rows of ten ports a line card and one row of the two
//    uplinks (table 490).
// Both open only while the NE runs IGMP snooping or proxy: the main frame's
// commands ask IgmpRunsOn (the NE's IGMP mode, table 495) first.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/EntityAddress.h"
#include "core/PrivilegeFunctions.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

namespace mcast {

// One row of the channel status list, as its cells read.
struct ChannelStatusRow {
    std::uint32_t number = 0; // from 1
    std::string port;
    std::string channel;
    std::string vlan;
    std::string clientIp;
    std::string clientMac;
    std::string state;
    std::string phyIdx;
};

const char* ChannelStateText(std::uint32_t state);
ChannelStatusRow ChannelStatusCells(std::uint32_t number, const std::string& portName, EntityIndex port,
                                    const MulticastChannelStatusRecord& r);

// The list's order for a sort column (1 Slot-Port .. 6 State): its keys one
// after another until one differs; No. and PhyIdx keep the rows' numbers.
int CompareChannelStatus(int column, const ChannelStatusRow& a, const ChannelStatusRow& b);

// The membership matrix: five rows of ten ports for each line card, then
// the uplinks' row; the port cells start at column 3.
inline constexpr int kMatrixRowsPerCard = 5;
inline constexpr int kMatrixPortsPerRow = 10;
inline constexpr int kMatrixFirstPortColumn = 3;
inline constexpr int kPortsPerCard = 48;
inline constexpr unsigned kMembershipBits = sizeof(MulticastGroupRecord::portBits) * 8;

// Whether a membership bit is set (most significant bit of each byte
// first); a bit past the record's field is not.
bool MembershipBit(const MulticastGroupRecord& group, unsigned bit);
// The (row, column) cells a group's members take for that many line cards.
std::vector<std::pair<int, int>> MemberCells(const MulticastGroupRecord& group, int cardCount);
// The group list's entry: the address padded "%3u", the VLAN after it
// unless 0.
std::string GroupEntryText(const MulticastGroupRecord& group);

} // namespace mcast

class CMulticastChannelStatusListDlg : public CKListDialog {
public:
    enum Column : int {
        kColNo,
        kColSlotPort,
        kColChannel,
        kColVlan,
        kColClientIp,
        kColClientMac,
        kColState,
        kColPhyIdx
    };

    explicit CMulticastChannelStatusListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;

private:
    void FillCombos();
    void OnShelfChanged();
    void OnSlotChanged();
    int QueryCard();
    void Fill();
    std::uint8_t Chosen(int comboId) const;

    std::vector<MulticastChannelStatusRecord> records_;
    std::vector<mcast::ChannelStatusRow> rows_;
};

class CMulticastGroupMembershipListDlg : public CKListDialog {
public:
    explicit CMulticastGroupMembershipListDlg(ui::Window* parent = nullptr);

    int Refresh(bool silent) override;
    // Line cards in the matrix.
    int CardCount() const { return cardCount_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnListSelChanged(int item, int listId) override;

private:
    void BuildMatrix();
    void ListGroups();
    void ShowSelection();

    std::vector<MulticastGroupRecord> groups_;
    int cardCount_ = 0;
    int uplinkRow_ = -1;
};

// Whether the NE runs IGMP snooping or proxy; says why not (mode off, or
// the driver's box of a failed read) itself.
bool IgmpRunsOn(std::uint32_t neId);

} // namespace ovram
