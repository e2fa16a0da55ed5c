/*
 * Fills the combos a subscriber dialog chooses a port with and reads the choice back. The item
 * data carries the meaning: a location, NE, shelf, slot or port number, with 0 for " <ALL>".
 * Control runs downwards: the chosen location limits the NEs, and the chosen NE and the levels
 * above decide what a lower level lists. The fill functions take the store lock themselves, and a
 * dialog must call them from the top level down.
 */
#include "xdsl/SubscriberCombos.h"

#include <string>
#include <utility>

#include "core/NeRecord.h"
#include "core/Settings.h"
#include "core/StoreLock.h"
#include "fault_pm/EntityPickers.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "res/ids/Strings.h"

namespace ovram {

// A missing combo, no selection and the " <ALL>" item all give 0, so callers can't tell them
// apart.
std::uint32_t ComboData(const ui::Dialog& dialog, int comboId)
{
    const auto* combo = dialog.Item<ui::ComboBox>(comboId);
    const int at = combo != nullptr ? combo->GetCurSel() : -1;
    return at >= 0 ? static_cast<std::uint32_t>(combo->GetItemData(at)) : 0;
}

void SelectComboData(ui::Dialog& dialog, int comboId, std::uint32_t data)
{
    auto* combo = dialog.Item<ui::ComboBox>(comboId);
    if (const int at = combo != nullptr ? combo->FindItemData(data) : -1; at >= 0)
        (void)combo->SetCurSel(at);
}

void FillSubscriberLocations(ui::Dialog& dialog, const SubscriberPortCombos& ids, std::uint32_t locationId)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    if (hold)
        FillLocationPicker(store, *dialog.Item<ui::ComboBox>(ids.location), BaseHost().Settings().company,
                           locationId);
}

void FillSubscriberNes(ui::Dialog& dialog, const SubscriberPortCombos& ids, std::uint32_t locationId,
                       std::uint32_t neId, bool withAll)
{
    CDataStore& store = BaseHost().Store();
    auto* combo = dialog.Item<ui::ComboBox>(ids.ne);
    combo->ResetContent();
    // Data 0 makes ComboData report this item as no particular NE.
    if (withAll)
        (void)combo->SetItemData(combo->AddString(ui::LoadString(IDS_ALL)), 0);
    const int includeSub = ReadSetting(Setting::IncludeSubNe, BaseHost().ProfilePath()) != 0 ? 1 : 0;
    const CStoreLock hold(store, kStorePassWaitMs);
    // The combo was emptied before the lock was asked for, so without the lock it holds at most "
    // <ALL>".
    if (hold)
        for (CNeRecord* ne = store.FirstNe(); ne != nullptr; ne = ne->next)
            if (NeMatchesLocation(ne, store.FindLocation(ne->locationId), locationId, includeSub, 0) == 1)
                (void)combo->SetItemData(combo->AddString(ne->name), ne->neId);
    (void)combo->SetCurSel(0);
    // The first item is the fallback; neId replaces it only where the location lists it.
    SelectComboData(dialog, ids.ne, neId);
}

void RefillSubscriberPortCombos(ui::Dialog& dialog, const SubscriberPortCombos& ids, int fromCombo, int kind,
                                bool withAll)
{
    using Fill = void (*)(ui::ComboBox*, CNeRecord*, const EntityAddress*, int, const char*, int, int);
    const std::pair<int, Fill> levels[] = {
        {ids.shelf, &FillShelfComboEx}, {ids.slot, &FillSlotComboEx}, {ids.port, &FillPortComboEx}};
    const std::string all = withAll ? ui::LoadString(IDS_ALL) : std::string();
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    CNeRecord* ne = hold ? store.FindNe(ComboData(dialog, ids.ne)) : nullptr;
    bool filling = false;
    for (const auto& [combo, fill] : levels) {
        // Turns true at fromCombo and stays so: from the slot combo, the shelf is left alone and
        // slot and port are refilled.
        filling = filling || combo == fromCombo;
        if (!filling)
            continue;
        if (ne == nullptr) {
            dialog.Item<ui::ComboBox>(combo)->ResetContent();
            continue;
        }
        const auto number = [&](int id) { return static_cast<std::uint8_t>(ComboData(dialog, id)); };
        // The levels above keep what they show; the level filled keeps its
        // number, or with " <ALL>" returns to it.
        const auto own = [&](int id) { return withAll ? std::uint8_t{0} : number(id); };
        const std::uint8_t shelf = combo == ids.shelf ? own(ids.shelf) : number(ids.shelf);
        // Numbers are read anew for each level, so a port fill sees the slot that the slot fill
        // just left selected. Refilling from the slot with 2/3/4 chosen and no " <ALL>" passes
        // shelf 2, slot 3, port 0 for the slots, then 2, 3, 4 for the ports if slot 3 stayed
        // selected.
        const std::uint8_t slot = combo == ids.shelf ? 0 : combo == ids.slot ? own(ids.slot) : number(ids.slot);
        const std::uint8_t port = combo == ids.port ? own(ids.port) : 0;
        const EntityAddress at = MakeEntityAddress(1, shelf, slot, port, 0);
        fill(dialog.Item<ui::ComboBox>(combo), ne, &at, kind, withAll ? all.c_str() : nullptr, withAll ? 0 : 1, 0);
    }
}

} // namespace ovram
