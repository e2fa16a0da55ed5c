#pragma once
// The shelf, slot and port combo boxes of the alarm criteria dialogs: each
// level lists the NE's entities after " <none>", with " <ALL>" for
// everything below the level above; a level below nothing offers only
// " <none>", below all only " <ALL>". What is picked gives the entity and
// whether everything below it counts too.

#include <cstdint>

#include "core/EntityAddress.h"

namespace ovram {

namespace ui {
class Dialog;
}

class CKDialog;
class CNeRecord;

class CEntityRangeCombos {
public:
    // Item data besides the level numbers.
    static constexpr std::uint8_t kNoneItem = 0;
    static constexpr std::uint8_t kAllItem = 255;

    struct Ids {
        int shelf;
        int slot;
        int port;
    };
    struct Pick {
        EntityAddress entity;
        int subtree = 0;
    };

    CEntityRangeCombos(CKDialog& dialog, Ids ids) : dialog_(dialog), ids_(ids) {}

    // Fills the three levels for the NE (null: " <ALL>" alone in each) with
    // the context's levels selected; a context above the shelves picks the
    // last shelf item.
    void Fill(CNeRecord* ne, const EntityAddress& context);
    void OnShelfChanged();
    void OnSlotChanged();
    void OnPortChanged();
    // The selected item's data of a combo (kNoneItem when none).
    std::uint8_t Selected(int comboId) const;
    // The entity picked and whether all below it counts: a level reading
    // " <ALL>" under a real one takes the subtree; " <ALL>" slots of an NE
    // with a single shelf stand for the whole NE.
    Pick Picked() const;

private:
    void OnlyItem(int comboId, bool all);
    void DisableAll();
    bool FillBelow(int comboId, const EntityAddress& address, int level, std::uint8_t picked);

    CKDialog& dialog_;
    Ids ids_;
};

// A date picker's day at a time picker's time, local, as seconds since 1970
// (0 when it cannot be had).
std::uint32_t PickedTime(const ui::Dialog& dialog, int dateId, int timeId);

} // namespace ovram
