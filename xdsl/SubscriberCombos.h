#pragma once
// The location, NE, shelf, slot and port combos both subscriber dialogs
// choose a port with: the locations of the user's scope (the whole network
// first for a user without one), the NEs of the chosen location (and of
// those below it with [DIALOG] INCLSUBNE), and the NE's shelves, slots and
// ports that hold xDSL line ports. The selection puts " <ALL>" (item data
// 0) before the NEs and each level; the data dialog chooses a real port.

#include <cstdint>

namespace ovram {

namespace ui {
class Dialog;
}

struct SubscriberPortCombos {
    int location, ne, shelf, slot, port;
};

// The port kinds of the combos: the selection's (entities holding xDSL
// line ports, with their port counts) and the data dialog's.
inline constexpr int kSubscriberSelectionKind = 5;
inline constexpr int kSubscriberDataKind = 9;

// The selected item's data, 0 when none is selected.
std::uint32_t ComboData(const ui::Dialog& dialog, int comboId);
// Selects the item with that data; the selection stays when none has it.
void SelectComboData(ui::Dialog& dialog, int comboId, std::uint32_t data);

void FillSubscriberLocations(ui::Dialog& dialog, const SubscriberPortCombos& ids, std::uint32_t locationId);
// The NEs of the location, keeping neId chosen where listed (else the
// first item); withAll puts " <ALL>" first.
void FillSubscriberNes(ui::Dialog& dialog, const SubscriberPortCombos& ids, std::uint32_t locationId,
                       std::uint32_t neId, bool withAll);
// Refills the port levels of the chosen NE from fromCombo down, each
// keeping its chosen number where still listed.
void RefillSubscriberPortCombos(ui::Dialog& dialog, const SubscriberPortCombos& ids, int fromCombo, int kind,
                                bool withAll);

} // namespace ovram
