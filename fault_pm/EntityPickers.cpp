/*
 * Fills location, shelf, slot and port combo boxes from the data store, and tests whether an NE
 * falls under a picked location. The three entity pickers share one path: FillLevel lists the
 * children of the node above, then SelectLevel chooses among them by item data. That data is a
 * location id or a level number, with 0 for the leading item. No lock is taken here although
 * records and nodes are followed by pointer, so the caller must keep them valid for the whole
 * call.
 */
#include "fault_pm/EntityPickers.h"

#include <string>

#include "core/DataStore.h"
#include "core/EntityNode.h"
#include "core/LocationRecord.h"
#include "core/NeRecord.h"
#include "platform/Window.h"

namespace ovram {

namespace {

// Adds one item per child position of the node at `parent` (or numbers
// 1..fallback when the node has no children), named as the models name it.
void FillLevel(CDataStore& store, ui::ComboBox& combo, CNeRecord* ne, const EntityAddress& parent, int level,
               const char* leading)
{
    combo.ResetContent();
    if (leading != nullptr) {
        const int at = combo.AddString(leading);
        (void)combo.SetItemData(at, 0);
    }
    const CEntityNode* node = ne != nullptr ? FindEntityByAddress(ne, parent) : nullptr;
    // With no NE, or no node at the parent address, the count is 0 and only the leading item
    // remains.
    int count = node != nullptr ? node->UsedChildren() : 0;
    if (node != nullptr && count == 0 && level == kLevelPort)
        count = store.GetMaxEntityLevel(kLevelPort);
    // A port maximum of 8 for a slot without children lists ports 1 to 8. A shelf or slot level
    // without children gets no such fallback.
    for (int n = 1; n <= count; ++n) {
        EntityAddress child = parent;
        // The child is the parent's address one level deeper: slot 3 below shelf 2 keeps shelf 2
        // and takes the slot level as its count.
        child.count = level;
        if (level == kLevelShelf)
            child.shelf = static_cast<std::uint8_t>(n);
        else if (level == kLevelSlot)
            child.slot = static_cast<std::uint8_t>(n);
        else
            child.port = static_cast<std::uint8_t>(n);
        const int at = combo.AddString(store.FormatEntityLevel(ne, child));
        (void)combo.SetItemData(at, static_cast<std::uint32_t>(n));
    }
}

void SelectLevel(ui::ComboBox& combo, std::uint8_t value)
{
    // Zero is not searched for; it selects the first item, as does a number missing from the list.
    const int at = value != 0 ? combo.FindItemData(value) : -1;
    (void)combo.SetCurSel(at >= 0 ? at : 0);
}

} // namespace

void FillLocationPicker(CDataStore& store, ui::ComboBox& combo, const std::string& wholeNetwork,
                        std::uint32_t selectId)
{
    combo.ResetContent();
    CLocationRecord* scope = store.UserScope() != 0 ? store.FindLocation(store.UserScope()) : nullptr;
    CLocationRecord* start = scope;
    if (start == nullptr) {
        (void)combo.SetItemData(combo.AddString(wholeNetwork), 0);
        // The whole-network item is already in, so it stays on top and is what the fallback at the
        // end selects.
        start = store.FirstRootLocation();
    }
    const auto walk = [&](auto&& self, CLocationRecord* location) -> void {
        for (; location != nullptr; location = location->GetNextSibling()) {
            // A location out of scope gets no item, but its children are still visited, so one in
            // scope further down is found.
            if (location->inScope == 1) {
                const int at = combo.AddString(location->name);
                (void)combo.SetItemData(at, location->id);
                if (location->id == selectId)
                    (void)combo.SetCurSel(at);
            }
            self(self, location->GetFirstChild());
            // Below a scope location only its own subtree belongs to the user.
            if (location == scope)
                break;
        }
    };
    walk(walk, start);
    if (combo.GetCurSel() < 0)
        (void)combo.SetCurSel(0);
}

bool NeMatchesLocation(CDataStore& store, const CNeRecord* ne, std::uint32_t selectedLocation, bool includeSub,
                       bool managedOnly)
{
    if (ne == nullptr || ne->inScope == 0)
        return false;
    if (managedOnly && !ne->root.IsManaged())
        return false;
    const auto neLocation = static_cast<std::uint32_t>(ne->locationId);
    CLocationRecord* location = neLocation != 0 ? store.FindLocation(neLocation) : nullptr;
    // An NE whose location id has no record counts as having no location, so picking the whole
    // network matches it even without includeSub.
    if (neLocation == selectedLocation || (location == nullptr && selectedLocation == 0))
        return true;
    if (!includeSub)
        return false;
    // For an NE in location 12 below location 5, picking 12 has matched above, while picking 5
    // gets here and matches through HasAncestor.
    return selectedLocation == 0 || (location != nullptr && location->HasAncestor(selectedLocation) != 0);
}

void FillShelfComboEx(CDataStore& store, ui::ComboBox& combo, CNeRecord* ne, const EntityAddress& address,
                      const char* leading)
{
    FillLevel(store, combo, ne, MakeEntityAddress(1, 0, 0, 0, 0), kLevelShelf, leading);
    // An address that does not reach the shelf level selects the first item. The slot and port
    // pickers follow the same rule.
    SelectLevel(combo, address.count >= kLevelShelf ? address.shelf : 0);
}

void FillSlotComboEx(CDataStore& store, ui::ComboBox& combo, CNeRecord* ne, const EntityAddress& address,
                     const char* leading)
{
    FillLevel(store, combo, ne, MakeEntityAddress(1, address.shelf, 0, 0, 0), kLevelSlot, leading);
    SelectLevel(combo, address.count >= kLevelSlot ? address.slot : 0);
}

void FillPortComboEx(CDataStore& store, ui::ComboBox& combo, CNeRecord* ne, const EntityAddress& address,
                     const char* leading)
{
    // The ports come from the shelf and slot in the address; its count only decides whether a port
    // is selected.
    FillLevel(store, combo, ne, MakeEntityAddress(1, address.shelf, address.slot, 0, 0), kLevelPort, leading);
    SelectLevel(combo, address.count >= kLevelPort ? address.port : 0);
}

} // namespace ovram
