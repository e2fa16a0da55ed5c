#include "bridge/LinePortBoxes.h"

#include "core/NeRecord.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/KDialog.h"
#include "core/StoreLock.h"
#include "res/ids/PmPorts.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The line ports of an NE are the ports the boxes offer.
constexpr int kPortKindXdslLine = 9;
// The shelf of a dialog without a shelf box.
constexpr std::uint8_t kFirstShelf = 1;

} // namespace

std::uint8_t CLinePortBoxes::Chosen(int comboId) const
{
    if (comboId == IDC_SEL_SHELF && !kind_.withShelf)
        return kFirstShelf;
    const auto* combo = dialog_.Item<ui::ComboBox>(comboId);
    const int at = combo->GetCurSel();
    return static_cast<std::uint8_t>(at >= 0 ? combo->GetItemData(at) : 0);
}

void CLinePortBoxes::Fill()
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(dialog_.GetNeId())) : nullptr;
    if (ne == nullptr)
        return;
    EntityAddress at = dialog_.GetEntity().Address();
    if (kind_.withShelf) {
        auto* shelf = dialog_.Item<ui::ComboBox>(IDC_SEL_SHELF);
        FillShelfCombo(shelf, ne, &at, kPortKindXdslLine, 0);
        at.shelf = Chosen(IDC_SEL_SHELF);
        // One shelf leaves nothing to choose.
        if (shelf->GetCount() < 2) {
            (void)shelf->SetCurSel(0);
            dialog_.EnableControl(IDC_SEL_SHELF, 0);
        }
    } else if (at.count < kLevelSlot || at.shelf != kFirstShelf) {
        // An entity off the first shelf (or the NE itself) chooses no slot.
        at = MakeEntityAddress(1, kFirstShelf, 0, 0, 0);
    }
    FillSlotCombo(dialog_.Item<ui::ComboBox>(IDC_SEL_SLOT), ne, &at, kPortKindXdslLine, 0);
    // The ports of the slot the box shows, whichever the entity named.
    if (const std::uint8_t slot = Chosen(IDC_SEL_SLOT); slot != at.slot)
        at = MakeEntityAddress(1, at.shelf, slot, 0, 0);
    FillPorts(ne, at);
}

void CLinePortBoxes::FillPorts(CNeRecord* ne, const EntityAddress& at)
{
    auto* ports = dialog_.Item<ui::ComboBox>(IDC_SEL_PORT);
    if (kind_.withAll)
        FillPortComboEx(ports, ne, &at, kPortKindXdslLine, ui::LoadString(IDS_ALL).c_str(), 0, 0);
    else
        FillPortCombo(ports, ne, &at, kPortKindXdslLine, 0);
}

void CLinePortBoxes::RefillFrom(int comboId)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(dialog_.GetNeId())) : nullptr;
    if (ne == nullptr)
        return;
    if (comboId == IDC_SEL_SLOT) {
        const EntityAddress shelf = MakeEntityAddress(1, Chosen(IDC_SEL_SHELF), 0, 0, 0);
        FillSlotCombo(dialog_.Item<ui::ComboBox>(IDC_SEL_SLOT), ne, &shelf, kPortKindXdslLine, 0);
    }
    FillPorts(ne, MakeEntityAddress(1, Chosen(IDC_SEL_SHELF), Chosen(IDC_SEL_SLOT), 0, 0));
}

EntityAddress CLinePortBoxes::Selected() const
{
    const std::uint8_t shelf = Chosen(IDC_SEL_SHELF), slot = Chosen(IDC_SEL_SLOT), port = Chosen(IDC_SEL_PORT);
    if (shelf == 0 || slot == 0)
        return {};
    // Port data 0 is " <ALL>": the address ends at the slot.
    return MakeEntityAddress(1, shelf, slot, port, 0);
}

int CLinePortBoxes::FirstEmpty() const
{
    for (int id : {IDC_SEL_SHELF, IDC_SEL_SLOT, IDC_SEL_PORT}) {
        if (id == IDC_SEL_SHELF && !kind_.withShelf)
            continue;
        if (dialog_.Item<ui::ComboBox>(id)->GetCurSel() < 0)
            return id;
    }
    return 0;
}

} // namespace ovram
