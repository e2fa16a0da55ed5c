#pragma once
// The boxes of a dialog that chooses an NE's line card or one of its ports:
// shelf (IDC_SEL_SHELF), slot (IDC_SEL_SLOT) and port (IDC_SEL_PORT), or
// slot and port alone on the NE's first shelf. Filled for the dialog's
// entity, refilled below a box the user changed, the port box with " <ALL>"
// first where a whole card may be chosen.
//
//   CLinePortBoxes boxes_{*this, LinePortBoxes{.withAll = true}};
//   OnCommandCode(IDC_SEL_SLOT, ui::CBN_SELCHANGE, [this] { boxes_.RefillFrom(IDC_SEL_PORT); });
//   ...boxes_.Fill() at first show; boxes_.Selected() names the card or port.

#include "core/EntityAddress.h"

namespace ovram {

class CKDialog;
class CNeRecord;

struct LinePortBoxes {
    // The port box starts with " <ALL>": the whole card may be chosen.
    bool withAll = false;
    // The dialog has a shelf box; without one the boxes stay on the first shelf.
    bool withShelf = true;
};

class CLinePortBoxes {
public:
    CLinePortBoxes(CKDialog& dialog, LinePortBoxes kind) : dialog_(dialog), kind_(kind) {}
    CLinePortBoxes(CKDialog& dialog, bool withAll) : CLinePortBoxes(dialog, LinePortBoxes{.withAll = withAll}) {}

    void Fill();
    // After the user changed the box above comboId (the shelf: slot, the slot: port).
    void RefillFrom(int comboId);
    // The entity the boxes name: a slot (port " <ALL>") or a port; count 0
    // when they name neither.
    EntityAddress Selected() const;
    // The first box with nothing chosen, 0 when each has a choice.
    int FirstEmpty() const;

private:
    // The position a box has chosen (its item data), 0 when none; the
    // first shelf when the dialog has no shelf box.
    std::uint8_t Chosen(int comboId) const;
    void FillPorts(CNeRecord* ne, const EntityAddress& at);

    CKDialog& dialog_;
    LinePortBoxes kind_;
};

} // namespace ovram
