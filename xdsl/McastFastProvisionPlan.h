#pragma once
// The ports a multicast fast provision gives its channel to: every xDSL
// line port position of the cards of the chosen type in a range of slots.
// The same slot range is taken on every shelf from the first to the last
// (shelf 1 slot 3 to shelf 2 slot 4 means slots 3 and 4 of both shelves).
// A slot without a card known to the NE is planned with the chosen type's
// ports, so a card can be provisioned before it is fitted; a slot holding
// a card of another type is skipped. No window is involved: the result
// list only shows and runs the plan.
//
//   const auto ports = PlanMcastFastProvisionPorts(from, to, *chosenModel, NeEquipment(ne, store));

#include <cstdint>
#include <functional>
#include <vector>

#include "core/EntityAddress.h"

namespace ovram {

class CDataStore;
class CEntityModel;
class CNeRecord;

// What the plan reads of an NE's equipment.
struct McastPlanEquipment {
    // The shelf is in the NE's equipment with a model known.
    std::function<bool(std::uint8_t shelf)> shelfKnown;
    // The slot position of the shelf can hold line cards.
    std::function<bool(std::uint8_t shelf, std::uint8_t slot)> holdsLineCards;
    // The model of the card in the slot, null when none is known there.
    std::function<const CEntityModel*(std::uint8_t shelf, std::uint8_t slot)> cardModel;
};

// The provisioning class of an xDSL line port position.
inline constexpr std::uint8_t kXdslLinePortClass = 0x40;

// The ports in the order they are listed: shelf, then slot, then position.
// from and to are slot addresses (three levels).
[[nodiscard]] std::vector<EntityIndex> PlanMcastFastProvisionPorts(const EntityAddress& from,
                                                                   const EntityAddress& to,
                                                                   const CEntityModel& chosen,
                                                                   const McastPlanEquipment& equipment);

// The equipment of an NE of the data store (read under the caller's lock).
[[nodiscard]] McastPlanEquipment NeEquipment(CNeRecord* ne, CDataStore& store);

} // namespace ovram
