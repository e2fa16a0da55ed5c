/*
 * Lists the port indexes a channel run covers by walking a shelf and slot range and asking three
 * lookups about each place. NeEquipment builds those lookups over one NE of the store, while the
 * planner touches neither, so another source of equipment can feed it. The lookups keep the NE
 * pointer and a reference to the store, so both have to outlive them.
 */
#include "xdsl/McastFastProvisionPlan.h"

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "kit/EntityCombos.h"

namespace ovram {

namespace {

// The port kind of the xDSL line ports and the shelves and slots that hold them.
constexpr int kLinePortKind = 9;
constexpr std::uint8_t kNeLevelValue = 1;

} // namespace

std::vector<EntityIndex> PlanMcastFastProvisionPorts(const EntityAddress& from, const EntityAddress& to,
                                                     const CEntityModel& chosen, const McastPlanEquipment& equipment)
{
    std::vector<EntityIndex> ports;
    // The counter is wider than a byte: an eight-bit one would wrap from 255 to 0 and never pass a
    // last shelf of 255.
    for (unsigned shelf = from.shelf; shelf <= to.shelf; ++shelf) {
        const auto s = static_cast<std::uint8_t>(shelf);
        if (!equipment.shelfKnown(s))
            continue;
        for (unsigned slot = from.slot; slot <= to.slot; ++slot) {
            const auto c = static_cast<std::uint8_t>(slot);
            if (!equipment.holdsLineCards(s, c))
                continue;
            const CEntityModel* card = equipment.cardModel(s, c);
            const CEntityModel& model = card != nullptr ? *card : chosen;
            if (model.vendorType != chosen.vendorType)
                continue;
            // Positions count from 0 but port numbers from 1, so position 0 gives port 1.
            for (unsigned position = 0; position < model.ChildCount(); ++position)
                if (model.AcceptsProvClass(static_cast<std::uint8_t>(position), kXdslLinePortClass) != 0)
                    ports.push_back(MakeEntityIndex(kNeLevelValue, s, c, static_cast<std::uint8_t>(position + 1), 0));
        }
    }
    return ports;
}

McastPlanEquipment NeEquipment(CNeRecord* ne, CDataStore& store)
{
    const auto modelAt = [ne, &store](const EntityAddress& at) -> const CEntityModel* {
        return ne != nullptr ? store.FindEntityModel(GetEntityTypeByAddress(ne, at)) : nullptr;
    };
    McastPlanEquipment e;
    e.shelfKnown = [modelAt](std::uint8_t shelf) {
        return modelAt(MakeEntityAddress(kNeLevelValue, shelf, 0, 0, 0)) != nullptr;
    };
    e.holdsLineCards = [modelAt](std::uint8_t shelf, std::uint8_t slot) {
        const EntityAddress slotAddress = MakeEntityAddress(kNeLevelValue, shelf, slot, 0, 0);
        // The shelf's model answers for the slot, so an empty slot can still count as one for line
        // cards.
        return EntityHasPortKind(modelAt(MakeEntityAddress(kNeLevelValue, shelf, 0, 0, 0)), &slotAddress,
                                 kLinePortKind, 0) != 0;
    };
    e.cardModel = [modelAt](std::uint8_t shelf, std::uint8_t slot) {
        return modelAt(MakeEntityAddress(kNeLevelValue, shelf, slot, 0, 0));
    };
    return e;
}

} // namespace ovram
