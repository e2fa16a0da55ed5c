#pragma once
// The pickers the alarm dialogs fill: which NEs belong to a chosen location,
// and the shelf, slot and port combo boxes of an NE (item data = the level's
// number, texts = the models' child names or the numbers).

#include <cstdint>
#include <string>

#include "core/EntityAddress.h"

namespace ovram {

namespace ui {
class ComboBox;
}

class CDataStore;
class CLocationRecord;
class CNeRecord;

// Whether an NE counts as one of the selected location's: never for an NE
// outside the user's scope (or, with managedOnly, one not in service as
// planned); yes when it lies in that location, or has no location and the
// whole network (0) is selected; with includeSub also for the whole network
// or a location above the NE's.
bool NeMatchesLocation(CDataStore& store, const CNeRecord* ne, std::uint32_t selectedLocation, bool includeSub,
                       bool managedOnly);

// The locations a user picks from: a user bound to a location sees that
// location's subtree; everyone else an item for the whole network (data 0,
// text wholeNetwork) and then the whole tree, depth first; only locations in
// the user's scope, item data the location id. The item of selectId is
// selected, else the first.
void FillLocationPicker(CDataStore& store, ui::ComboBox& combo, const std::string& wholeNetwork,
                        std::uint32_t selectId);

// The shelves of the NE, the slots of address's shelf, the ports of
// address's slot, after a leading item (data 0) when leading is given; the
// item of the address's level is selected, else the first. A slot without
// ports of its own offers the ports 1 up to the level's maximum.
void FillShelfComboEx(CDataStore& store, ui::ComboBox& combo, CNeRecord* ne, const EntityAddress& address,
                      const char* leading);
void FillSlotComboEx(CDataStore& store, ui::ComboBox& combo, CNeRecord* ne, const EntityAddress& address,
                     const char* leading);
void FillPortComboEx(CDataStore& store, ui::ComboBox& combo, CNeRecord* ne, const EntityAddress& address,
                     const char* leading);

} // namespace ovram
