#pragma once
// The location and NE pickers of the diagnostic dialogs (ping, traceroute,
// the server's checks, the command line): a location combo of the company
// (the whole network) and the in-scope locations depth first, or the user's
// own location and its subtree; and an NE combo of the chosen location's
// NEs in name order, with those of its sub-locations unless
// [DIALOG] INCLSUBNE is off. Item data: the location or NE id.
// The callers hold the data lock.

#include <cstdint>

namespace ovram {

class CKDialog;

// Selects selectId when listed, else the first item.
void FillDiagLocationCombo(CKDialog& dialog, int comboId, std::uint32_t selectId);
// Selects neId when listed, else the first item (none when empty).
void FillDiagNeCombo(CKDialog& dialog, int comboId, std::uint32_t locationId, std::uint32_t neId);
// The selected item's data; 0 when nothing is selected.
[[nodiscard]] std::uint32_t SelectedComboData(CKDialog& dialog, int comboId);

// The pickers of a diagnostic dialog (its location and NE combos of the
// shared ids), under the data lock: both filled from the dialog's context,
// or, after a location change, the NE combo refilled with the chosen NE
// kept where it is still listed.
void FillDiagPickers(CKDialog& dialog);
void RefillDiagNeCombo(CKDialog& dialog);

} // namespace ovram
