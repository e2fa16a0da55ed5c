/*
 * Lets the user pick a line card by shelf and slot and supplies that card's VLAN bitmap to the
 * list dialog it derives from. The first show fills both combos and then refreshes; a later shelf
 * change refills only the slots and leaves the list alone. The combos hold the choice: ReadBitmap
 * takes shelf and slot from them at each call.
 */
#include "xdsl/ForwardingBroadcastVlansDlg.h"

#include "core/NeRecord.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "core/StoreLock.h"
#include "res/ids/BridgeVlans.h"
#include "res/ids/Dialogs.h"
#include "res/ids/PmPorts.h"

namespace ovram {

namespace {

// The shelves and slots that hold line ports.
constexpr int kPortKindXdslLine = 9;

std::uint8_t ChosenNumber(const ui::ComboBox* combo)
{
    // The number is the item's data, not its position in the list. Without a selection the result
    // is 0, which ReadBitmap takes as no card.
    const int at = combo->GetCurSel();
    return static_cast<std::uint8_t>(at >= 0 ? combo->GetItemData(at) : 0);
}

} // namespace

CXdslForwardingBroadcastVlansDlg::CXdslForwardingBroadcastVlansDlg(ui::Window* parent)
    : CVlanNumberListDlg(IDD_XDSL_BROADCAST_VLANS, PrivilegeFunction::VcToVlan, kTableBroadcastVlans, "xDslBcFlt",
                         parent)
{
    OnCommandCode(IDC_SEL_SHELF, ui::CBN_SELCHANGE, [this] { FillSlots(); });
}

void CXdslForwardingBroadcastVlansDlg::OnFirstShowHook()
{
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        if (ne != nullptr) {
            const EntityAddress at = GetEntity().Address();
            auto* shelves = Item<ui::ComboBox>(IDC_SEL_SHELF);
            FillShelfCombo(shelves, ne, &at, kPortKindXdslLine, 0);
            // One shelf leaves nothing to choose.
            if (shelves->GetCount() < 2) {
                shelves->SetCurSel(0);
                EnableControl(IDC_SEL_SHELF, 0);
            }
            const std::uint8_t shelf = ChosenNumber(shelves);
            // A context address on the chosen shelf is passed on whole, so its slot is not lost;
            // otherwise the slots start from the bare shelf. The enclosing block ends before
            // Refresh, so the store lock is released by then.
            const EntityAddress start =
                at.count >= kLevelShelf && at.shelf == shelf ? at : MakeEntityAddress(1, shelf, 0, 0, 0);
            FillSlotCombo(Item<ui::ComboBox>(IDC_SEL_SLOT), ne, &start, kPortKindXdslLine, 0);
        }
    }
    SetTitle(title::kNe | title::kLocation);
    (void)Refresh(false);
}

void CXdslForwardingBroadcastVlansDlg::FillSlots()
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    // Without the lock or the NE the slot combo keeps its old entries.
    if (ne == nullptr)
        return;
    const EntityAddress shelf = MakeEntityAddress(1, ChosenNumber(Item<ui::ComboBox>(IDC_SEL_SHELF)), 0, 0, 0);
    FillSlotCombo(Item<ui::ComboBox>(IDC_SEL_SLOT), ne, &shelf, kPortKindXdslLine, 0);
}

int CXdslForwardingBroadcastVlansDlg::ReadBitmap(VlanBitmapRecord& bitmap, bool& found)
{
    // Cleared first, so the early return below reports no bitmap while its 0 sends no query.
    found = false;
    const std::uint8_t shelf = ChosenNumber(Item<ui::ComboBox>(IDC_SEL_SHELF));
    const std::uint8_t slot = ChosenNumber(Item<ui::ComboBox>(IDC_SEL_SLOT));
    const EntityAddress card = MakeEntityAddress(1, shelf, slot, 0, 0);
    // Only a line card has broadcast VLANs to list.
    if (shelf == 0 || slot == 0 || card.count != kLevelSlot)
        return 0;
    return QueryBitmap(kTableBroadcastVlans, EntityAddressToIndexByValue(card), bitmap, found);
}

} // namespace ovram
