/*
 * Shows, for one VLAN at a time, which line-card ports and uplink ports of an NE are members of
 * it. The first show builds the grid from the NE's line-card slots, reads the membership records
 * in a single query and fills the VLAN box; choosing another VLAN then only repaints the cells
 * from the stored bitmaps. Grid rows and bitmap bits are both computed from a slot's position in
 * the LineCardSlots result, so that order and slotCount_ tie the two together. The grid must exist
 * before a VLAN is shown.
 */
#include "xdsl/VlanMembershipListDlg.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/RowColors.h"
#include "core/StoreLock.h"
#include "res/ids/BridgeVlanLimits.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The port kind of EntityHasPortKind that names positions taking line ports.
constexpr int kLineCardKind = 9;
// List pictures of a member and a nonmember port.
constexpr int kImageMember = 29;
constexpr int kImageNonmember = 30;
// A port cell is at least as wide as its picture beside the cell margins.
constexpr int kPictureWidth = 16;
// Rows banded five white, five light green.
constexpr RowColorEntry kBands[] = {{5, 0x000000, 0xFFFFFF}, {5, 0x000000, ui::Rgb(128, 255, 128)}};
// The byte of the stored bitmap that takes the byte the record's bit position names.
constexpr std::size_t kPositionByte = kMembershipBytes - 1;

std::string Number(unsigned n) { return std::to_string(n); }

} // namespace

// Walks the shelves and then the slots of each in ascending order, and keeps those that
// EntityHasPortKind accepts for line ports. The order matters: an entry's position in the result
// is the slot number MembershipPortBit takes. The result is empty when the NE's type has no model,
// and a shelf without a model is skipped. Both callers in these dialogs hold the store lock around
// the call.
std::vector<EntityIndex> LineCardSlots(CDataStore& store, CNeRecord& ne)
{
    std::vector<EntityIndex> slots;
    const CEntityModel* neModel = store.FindEntityModel(ne.root.GetDetectedType());
    if (neModel == nullptr)
        return slots;
    for (int s = 1; s <= neModel->ChildCount(); ++s) {
        const auto shelf = static_cast<std::uint8_t>(s);
        const CEntityModel* shelfModel =
            store.FindEntityModel(GetEntityTypeByAddress(&ne, MakeEntityAddress(1, shelf, 0, 0, 0)));
        if (shelfModel == nullptr)
            continue;
        for (int t = 1; t <= shelfModel->ChildCount(); ++t) {
            const EntityAddress slot = MakeEntityAddress(1, shelf, static_cast<std::uint8_t>(t), 0, 0);
            if (EntityHasPortKind(shelfModel, &slot, kLineCardKind, 0) == 1)
                slots.push_back(EntityAddressToIndex(&slot));
        }
    }
    return slots;
}

// Slots count from 0 and ports from 1, so slot 0 port 1 is bit 0 and slot 1 port 1 is bit
// kPortsPerLineCard.
int MembershipPortBit(int slot, int port) { return kPortsPerLineCard * slot + port - 1; }

// The uplinks, counted from 0, follow directly after the last port of the last line-card slot.
// Their bits therefore move with the number of slots: a wrong slotCount reads other ports' bits.
int MembershipUplinkBit(int slotCount, int uplink) { return kPortsPerLineCard * slotCount + uplink; }

bool MembershipBitSet(const MembershipBits& bits, int bit)
{
    // An NE with more line-card slots than the bitmap covers: the ports past
    // it are not known to be members.
    if (bit < 0 || static_cast<std::size_t>(bit) / 8 >= bits.size())
        return false;
    // The most significant bit of a byte comes first: bit 10 is in byte 1 under the mask 0x80 >> 2
    // = 0x20.
    return (bits[static_cast<std::size_t>(bit) / 8] & (0x80u >> (bit % 8))) != 0;
}

// Copies the record's bytes, then replaces the one at kPositionByte with the byte that
// portBitCount falls in. With a portBitCount of 20, 20 / 8 = 2, so that byte takes the value of
// portBits[2].
MembershipBits StoredMembership(const VlanMembershipRecord& record)
{
    MembershipBits bits{};
    std::copy_n(record.portBits, bits.size(), bits.begin());
    // A position past the bitmap names no byte of it: nothing is copied then.
    const std::size_t named = record.portBitCount / 8u;
    if (named < bits.size())
        bits[kPositionByte] = record.portBits[named];
    return bits;
}

// Both vectors have kVlanIdMax + 1 entries so that a VLAN id indexes them directly; entry 0 stays
// unused. present_ is kept apart from bits_ because a VLAN whose bitmap is all zero is still
// listed.
CVlanMembershipListDlg::CVlanMembershipListDlg(ui::Window* parent)
    : CKListDialog(IDD_VLAN_MEMBERSHIP_LIST, parent), present_(kVlanIdMax + 1u, false), bits_(kVlanIdMax + 1u)
{
    SetAccessMode(kAccessShow);
    DeclareList({.menu = list_menu::kGeneric, .exportStem = "xDslVdb"});
    SetContract({.open = ByMode(PrivilegeFunction::VcToVlan), .needs = Needs::Ne, .reads = kTableVlanMembership});
    OnCommandCode(IDC_VLAN_MEMBERSHIP_VLANS, ui::CBN_SELCHANGE, [this] { ShowSelectedVlan(); });
}

bool CVlanMembershipListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    SetSubItemImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_VLAN_MEMBERSHIP, IDC_LIST);
    // ShowSelectedVlan finds a port's row by arithmetic, so the rows must stay in the order
    // BuildGrid gave them.
    SetSortDisabled(1);
    // The grid sizes its columns itself once it is built.
    SetAutoSizeOnFirstShow(0);
    SetRowColorMode(kRowColorsCycle);
    SetRowColors({kBands[0], kBands[1]});
    // The port cells show their picture; their Y/N is for the export.
    for (int c = kColFirstPort; c < kColFirstPort + kPortsPerRow; ++c)
        SetColumnTextHidden(c, 1, IDC_LIST);
    return true;
}

void CVlanMembershipListDlg::OnFirstShowHook()
{
    // A refusal at open closes the dialog after its first show: read nothing then.
    if (IsEnded())
        return;
    SetTitle(title::kNe | title::kLocation);
    BuildGrid();
    // After a failed read the grid stays as built, with its ports shown as nonmembers and no VLAN
    // to choose.
    if (!ReadMembership())
        return;
    auto* vlans = Item<ui::ComboBox>(IDC_VLAN_MEMBERSHIP_VLANS);
    for (std::uint16_t v = kVlanIdMin; v <= kVlanIdMax; ++v)
        if (present_[v]) {
            const int at = vlans->AddString(Number(v));
            // The item data carries the VLAN id, so later lookups need neither the text nor the
            // item's position.
            vlans->SetItemData(at, v);
        }
    if (vlans->GetCount() == 0) {
        ShowErrorById(IDS_ERR_NO_DATA, IDC_VLAN_MEMBERSHIP_VLANS);
        EndDialog(ui::IDCANCEL);
        return;
    }
    // Selecting from code raises no CBN_SELCHANGE in Win32, so the first VLAN is shown by an
    // explicit call.
    vlans->SetCurSel(0);
    ShowSelectedVlan();
}

// Lays out kRowsPerSlot rows for each line-card slot and one last row for the uplinks, with each
// port cell a nonmember at first. ShowSelectedVlan relies on this layout, so change both together.
void CVlanMembershipListDlg::BuildGrid()
{
    ui::ListView* list = List();
    list->DeleteAllItems();
    std::vector<EntityIndex> slots;
    std::vector<std::string> names;
    {
        CDataStore& store = BaseHost().Store();
        // The lock covers only the store lookups; the names are copied into strings so that the
        // list can be filled after it is released. An NE that is not found leaves slots empty, so
        // the name loop never runs with a null ne and only the uplink row appears.
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        if (ne != nullptr)
            slots = LineCardSlots(store, *ne);
        for (EntityIndex slot : slots) {
            const char* name = store.FormatEntityName(ne, EntityIndexToAddress(slot), 0, 0);
            names.emplace_back(name != nullptr ? name : "");
        }
    }
    slotCount_ = static_cast<int>(slots.size());
    // Appends a row numbered from 1 and returns its index. The item data is the slot's entity
    // index, or 0 for the uplink row.
    const auto addRow = [list](std::intptr_t data) {
        const int row = list->InsertItem(list->GetItemCount(), Number(static_cast<unsigned>(list->GetItemCount() + 1)));
        list->SetItemData(row, data);
        return row;
    };
    for (std::size_t i = 0; i < slots.size(); ++i)
        for (int r = 0; r < kRowsPerSlot; ++r) {
            const int firstPort = r * kPortsPerRow + 1;
            // The last row of a slot may hold fewer ports than it has columns; the cells left over
            // stay blank.
            const int lastPort = std::min(firstPort + kPortsPerRow - 1, kPortsPerLineCard);
            const int row = addRow(static_cast<std::intptr_t>(slots[i]));
            if (r == 0)
                list->SetItemText(row, kColSlot, names[i]);
            char range[16];
            std::snprintf(range, sizeof range, "%02d-%02d", firstPort, lastPort);
            list->SetItemText(row, kColPorts, range);
            for (int p = firstPort; p <= lastPort; ++p)
                SetPortCell(row, kColFirstPort + (p - 1) % kPortsPerRow, false);
        }
    const int uplinks = addRow(0);
    list->SetItemText(uplinks, kColSlot, "NC");
    list->SetItemText(uplinks, kColPorts, "GE");
    for (int k = 0; k < kUplinkPorts; ++k)
        SetPortCell(uplinks, kColFirstPort + k, false);
    // The port columns fit their pictures and keep that width; the slot and
    // port-range columns share what is left.
    AutoSizeColumns(IDC_LIST, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const int least = GetCellMargin(1) + GetCellMargin(0) + kPictureWidth;
    for (int c = kColFirstPort; c < kColFirstPort + kPortsPerRow; ++c) {
        list->SetColumnWidth(c, std::max(list->GetColumnWidth(c), least));
        SetColumnFixedWidth(c, 1);
    }
    AutoSizeColumns(IDC_LIST, {kColNumber, kColSlot, kColPorts});
}

// Key 0 asks for no particular VLAN, and the reply's records are filed by VLAN id. False means the
// read failed; an empty reply returns true and leaves it to the caller to report that there is no
// data.
bool CVlanMembershipListDlg::ReadMembership()
{
    const std::uint16_t anyVlan = 0;
    std::vector<VlanMembershipRecord> records;
    if (Read(anyVlan, records) != 0)
        return false;
    for (const VlanMembershipRecord& r : records) {
        // The ids index present_ and bits_, so one outside the range must be dropped before it is
        // used. If a VLAN comes twice, its last record counts.
        if (r.vlanId < kVlanIdMin || r.vlanId > kVlanIdMax)
            continue;
        present_[r.vlanId] = true;
        bits_[r.vlanId] = StoredMembership(r);
    }
    return true;
}

// Sets the text and the picture together so that the export and the screen agree.
void CVlanMembershipListDlg::SetPortCell(int row, int column, bool member)
{
    List()->SetItemText(row, column, member ? "Y" : "N");
    SetSubItemImage(row, column, member ? kImageMember : kImageNonmember, IDC_LIST);
}

// Repaints each port cell from the stored bitmap without asking the NE. With ten ports a row, port
// 11 of slot 0 goes to row 10 / 10 = 1, first port column, and is bit 10 of the bitmap.
void CVlanMembershipListDlg::ShowSelectedVlan()
{
    auto* vlans = Item<ui::ComboBox>(IDC_VLAN_MEMBERSHIP_VLANS);
    const int chosen = vlans->GetCurSel();
    if (chosen < 0)
        return;
    const auto vlan = static_cast<std::uint16_t>(vlans->GetItemData(chosen));
    if (vlan < kVlanIdMin || vlan > kVlanIdMax)
        return;
    const MembershipBits& bits = bits_[vlan];
    // The uplink row comes after the rows of all the slots, so its index is also the number of
    // slot rows.
    const int uplinkRow = kRowsPerSlot * slotCount_;
    for (int i = 0; i < slotCount_; ++i)
        for (int p = 1; p <= kPortsPerLineCard; ++p)
            SetPortCell(kRowsPerSlot * i + (p - 1) / kPortsPerRow, kColFirstPort + (p - 1) % kPortsPerRow,
                        MembershipBitSet(bits, MembershipPortBit(i, p)));
    for (int k = 0; k < kUplinkPorts; ++k)
        SetPortCell(uplinkRow, kColFirstPort + k, MembershipBitSet(bits, MembershipUplinkBit(slotCount_, k)));
}

// Takes the ids from the box's item data, in the order the box holds them; the result is empty
// until the first show has filled it.
std::vector<std::uint16_t> CVlanMembershipListDlg::ListedVlans() const
{
    std::vector<std::uint16_t> listed;
    const auto* vlans = Item<ui::ComboBox>(IDC_VLAN_MEMBERSHIP_VLANS);
    for (int i = 0; i < vlans->GetCount(); ++i)
        listed.push_back(static_cast<std::uint16_t>(vlans->GetItemData(i)));
    return listed;
}

void CVlanMembershipListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    // The legend uses the same pictures as the port cells, so a changed picture constant changes
    // both.
    PaintListIcon(dc, IDC_VLAN_LEGEND_MEMBER, kImageMember, *this);
    PaintListIcon(dc, IDC_VLAN_LEGEND_NONMEMBER, kImageNonmember, *this);
}

} // namespace ovram
