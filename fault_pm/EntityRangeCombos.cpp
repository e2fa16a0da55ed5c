/*
 * Keeps three dependent combo boxes in step, so that a change at one level rebuilds those below
 * it. Fill sets up all three for a context and then runs the change handler of the deepest level
 * picked. The shelf and slot handlers go through FillBelow, which looks the NE up again under the
 * store lock, since it may have gone in the meantime. Picked turns the selections back into an
 * address and a subtree flag. PickedTime stands apart and joins two time controls into one value.
 */
#include "fault_pm/EntityRangeCombos.h"

#include <ctime>
#include <string>

#include "core/NeRecord.h"
#include "core/DateTime.h"
#include "core/StoreLock.h"
#include "fault_pm/EntityPickers.h"
#include "kit/BaseHost.h"
#include "kit/KDialog.h"
#include "res/ids/Strings.h"

namespace ovram {

std::uint32_t PickedTime(const ui::Dialog& dialog, int dateId, int timeId)
{
    const auto* date = dialog.Item<ui::DateTimeControl>(dateId);
    const auto* time = dialog.Item<ui::DateTimeControl>(timeId);
    if (date == nullptr || time == nullptr)
        return 0;
    const ui::DateTime d = date->GetTime();
    const ui::DateTime t = time->GetTime();
    const std::time_t v = LocalCalendarToTime(d.year, d.month, d.day, t.hour, t.minute, t.second);
    // A negative result, such as a time before 1970, becomes 0, which callers cannot tell from a
    // missing control.
    return v < 0 ? 0 : static_cast<std::uint32_t>(v);
}

std::uint8_t CEntityRangeCombos::Selected(int comboId) const
{
    const auto* combo = dialog_.Item<ui::ComboBox>(comboId);
    const int at = combo != nullptr ? combo->GetCurSel() : -1;
    // Level numbers are stored from a byte, and both reserved values fit in one, so the cast loses
    // nothing.
    return at >= 0 ? static_cast<std::uint8_t>(combo->GetItemData(at)) : kNoneItem;
}

void CEntityRangeCombos::OnlyItem(int comboId, bool all)
{
    auto* combo = dialog_.Item<ui::ComboBox>(comboId);
    combo->ResetContent();
    const int at = combo->AddString(ui::LoadString(all ? IDS_ALL : IDS_NONE));
    (void)combo->SetItemData(at, all ? kAllItem : kNoneItem);
    (void)combo->SetCurSel(at);
    // One item leaves nothing to choose. FillBelow enables the combo again once the level has
    // entries of its own.
    dialog_.EnableControl(comboId, 0);
}

void CEntityRangeCombos::DisableAll()
{
    for (int id : {ids_.shelf, ids_.slot, ids_.port})
        dialog_.EnableControl(id, 0);
}

// Uses ne without taking a lock around it, so the record must stay valid during the call. The
// order shelf, slot, port is fixed, because each level reads the selection just made above it.
void CEntityRangeCombos::Fill(CNeRecord* ne, const EntityAddress& context)
{
    if (ne == nullptr) {
        for (int id : {ids_.shelf, ids_.slot, ids_.port})
            OnlyItem(id, true);
        return;
    }
    CDataStore& store = BaseHost().Store();
    const std::string none = ui::LoadString(IDS_NONE);
    auto& shelf = *dialog_.Item<ui::ComboBox>(ids_.shelf);
    FillShelfComboEx(store, shelf, ne, context, none.c_str());
    // The count includes the none item: two shelves make 3 items and get the all item, a single
    // shelf makes 2 and does not. Picked relies on this.
    if (shelf.GetCount() > 2)
        (void)shelf.SetItemData(shelf.AddString(ui::LoadString(IDS_ALL)), kAllItem);
    const EntityAddress atShelf = MakeEntityAddress(1, Selected(ids_.shelf), 0, 0, 0);
    // The context is passed on only if it reaches the slot level, so that its slot gets selected.
    // Otherwise the shelf's own address is used, which selects none.
    FillSlotComboEx(store, *dialog_.Item<ui::ComboBox>(ids_.slot), ne,
                    atShelf.count >= kLevelShelf && context.count >= kLevelSlot ? context : atShelf, none.c_str());
    const EntityAddress atSlot = MakeEntityAddress(1, Selected(ids_.shelf), Selected(ids_.slot), 0, 0);
    FillPortComboEx(store, *dialog_.Item<ui::ComboBox>(ids_.port), ne,
                    atSlot.count >= kLevelSlot && context.count >= kLevelPort ? context : atSlot, none.c_str());
    const EntityAddress picked =
        MakeEntityAddress(1, Selected(ids_.shelf), Selected(ids_.slot), Selected(ids_.port), 0);
    // The handler refills what lies below the deepest pick and leaves it on all: a context of
    // shelf 1, slot 3 keeps both and ends with the port combo on all.
    switch (picked.count) {
    case kLevelShelf:
        OnShelfChanged();
        break;
    case kLevelSlot:
        OnSlotChanged();
        break;
    case kLevelPort:
        OnPortChanged();
        break;
    // No shelf is picked yet. The last item is the all item with several shelves, and the shelf
    // itself with just one.
    default:
        (void)shelf.SetCurSel(shelf.GetCount() - 1);
        OnShelfChanged();
        break;
    }
}

void CEntityRangeCombos::OnShelfChanged()
{
    const std::uint8_t shelf = Selected(ids_.shelf);
    // False means the NE is gone and the combos are already disabled. Otherwise the slot combo now
    // stands on all or none, not on a real slot, so the port combo gets the one matching item.
    if (FillBelow(ids_.slot, MakeEntityAddress(1, shelf, 0, 0, 0), kLevelShelf, shelf))
        OnlyItem(ids_.port, Selected(ids_.slot) == kAllItem);
}

void CEntityRangeCombos::OnSlotChanged()
{
    const std::uint8_t slot = Selected(ids_.slot);
    (void)FillBelow(ids_.port, MakeEntityAddress(1, Selected(ids_.shelf), slot, 0, 0), kLevelSlot, slot);
}

bool CEntityRangeCombos::FillBelow(int comboId, const EntityAddress& address, int level, std::uint8_t picked)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(dialog_.GetNeId())) : nullptr;
    if (ne == nullptr) {
        DisableAll();
        return false;
    }
    if (address.count != level) {
        // Below nothing there is nothing to pick; below all, all.
        OnlyItem(comboId, picked == kAllItem);
        return true;
    }
    auto& combo = *dialog_.Item<ui::ComboBox>(comboId);
    dialog_.EnableControl(comboId, 1);
    const std::string none = ui::LoadString(IDS_NONE);
    if (level == kLevelShelf)
        FillSlotComboEx(store, combo, ne, address, none.c_str());
    else
        FillPortComboEx(store, combo, ne, address, none.c_str());
    // The all item goes last and is selected, so a new pick starts with everything below it
    // included.
    const int at = combo.AddString(ui::LoadString(IDS_ALL));
    (void)combo.SetItemData(at, kAllItem);
    (void)combo.SetCurSel(at);
    return true;
}

void CEntityRangeCombos::OnPortChanged()
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    // Nothing lies below a port, so only the NE's continued presence is checked.
    if (!hold || store.FindNe(static_cast<std::uint32_t>(dialog_.GetNeId())) == nullptr)
        DisableAll();
}

CEntityRangeCombos::Pick CEntityRangeCombos::Picked() const
{
    const std::uint8_t shelf = Selected(ids_.shelf);
    const std::uint8_t slot = Selected(ids_.slot);
    const std::uint8_t port = Selected(ids_.port);
    Pick p;
    p.entity = MakeEntityAddress(1, shelf, slot, port, 0);
    switch (p.entity.count) {
    case kLevelShelf:
        // Shelf 2 with its slots on all gives subtree 1; with the slots on none it is shelf 2
        // alone, subtree 0.
        p.subtree = slot == kAllItem ? 1 : 0;
        // All slots of the only shelf are the whole NE; " <none>" is the
        // shelf alone.
        if (slot == kAllItem && dialog_.Item<ui::ComboBox>(ids_.shelf)->GetCount() == 2)
            p.entity = MakeEntityAddress(1, 0, 0, 0, 0);
        break;
    case kLevelSlot:
        p.subtree = port == kAllItem ? 1 : 0;
        break;
    case kLevelPort:
        p.subtree = 0;
        break;
    default:
        // No real shelf is picked. Combos filled for a null NE hold only the all item, so they end
        // up here with subtree 1.
        p.subtree = shelf == kAllItem ? 1 : 0;
        break;
    }
    return p;
}

} // namespace ovram
