#pragma once
// What the board dialogs decide from the models and the slot's board record,
// apart from the windows: which planned types a slot may take, what kind of
// slot it is, which options a planned model has, and which question a change
// asks before it is sent.

#include <cstdint>
#include <string>
#include <vector>

#include "core/EntityAddress.h"

namespace ovram {

class CDataStore;
class CNeRecord;

// The menu classes of line-card models whose ATM and VLAN options the board
// setting offers: an ADSL card has all four, an SHDSL card pass-through and
// tagged mode only.
inline constexpr std::uint8_t kMenuClassAdslCard = 9;
inline constexpr std::uint8_t kMenuClassShdslCard = 28;

// Flags the data store keeps on a slot's node from its board record.
inline constexpr std::uint32_t kSlotRunTimeUntagged = 0x08;
inline constexpr std::uint32_t kSlotTaggedModeFixed = 0x10;

// One choice of the planned-type combo.
struct PlannedTypeChoice {
    std::string name;
    std::uint32_t vendorType = 1; // nothing planned
};

// " <none>" first, then every card model the slot's shelf takes at the
// slot's position: of the NE's model (or of any), the one the shelf fixes
// there when it fixes one. The caller holds the data lock.
std::vector<PlannedTypeChoice> PlannedTypeChoices(CDataStore& store, CNeRecord& ne, const EntityAddress& slot);

// The kind of slot by what its shelf accepts at its position.
enum class SlotKind : std::uint8_t {
    Other,     // planned type and the system's tagged mode
    LineCard,  // ADSL or SHDSL cards: ATM and VLAN options
    Uplink,    // controllers: the tagged mode columns only
};
SlotKind KindOfSlot(CDataStore& store, CNeRecord& ne, const EntityAddress& slot);

// The option radios of a line card, by its planned model's menu class.
struct BoardOptionsEnabled {
    bool aal5 = false;
    bool passThrough = false;
    bool serviceType = false;
    bool taggedMode = false;
    bool operator==(const BoardOptionsEnabled&) const = default;
};
BoardOptionsEnabled OptionsOfMenuClass(std::uint8_t menuClass);

// The four radio indexes of a line card (0 the first button: LLC, Enable,
// Enable, Tagged-Only).
struct BoardOptionIndexes {
    int aal5 = 0;
    int passThrough = 0;
    int serviceType = 0;
    int taggedMode = 0;
    bool operator==(const BoardOptionIndexes&) const = default;
};

// The question a line card's change asks: 0 none (nothing changed), the
// reset warning when the card in service resets for the change, else the
// plain question. controllerUntagged: the NE's first controller runs
// Untagged-Only.
int BoardChangeQuestion(const BoardOptionIndexes& read, const BoardOptionIndexes& now, bool inService,
                        bool controllerUntagged);

} // namespace ovram
