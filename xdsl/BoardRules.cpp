/*
 * Works out what the board dialogs may offer and ask, from entity models and option indexes. The
 * slot functions start from the parent shelf's model, found through ShelfModel and NodeModel,
 * because the shelf decides what fits at a position. They walk the data store, while the two
 * option functions depend on their arguments alone and can be called without it.
 */
#include "xdsl/BoardRules.h"

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "kit/EntityCombos.h"
#include "platform/Resources.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The port kinds of EntityHasPortKind that name line-card and uplink slots.
constexpr int kKindLineCardSlot = 9;
constexpr int kKindUplinkSlot = 10;

bool KnownType(std::uint32_t type) { return type != kTypeEmpty && type != kTypeUnknown; }

// The model of a node: its planned one, or what is online when nothing is planned.
const CEntityModel* NodeModel(CDataStore& store, const CEntityNode* node)
{
    // Lets ShelfModel pass on a failed address lookup without a test of its own.
    if (node == nullptr)
        return nullptr;
    // The planned model wins even while a different card is online. The detected type also serves
    // when the planned type has no model in the store.
    if (const CEntityModel* m = store.FindEntityModel(node->GetProvisionedTypeRaw()); m != nullptr)
        return m;
    return store.FindEntityModel(node->GetDetectedType());
}

const CEntityModel* ShelfModel(CDataStore& store, CNeRecord& ne, const EntityAddress& slot)
{
    return NodeModel(store, FindEntityByAddress(&ne, ParentAddress(slot)));
}

} // namespace

std::vector<PlannedTypeChoice> PlannedTypeChoices(CDataStore& store, CNeRecord& ne, const EntityAddress& slot)
{
    std::vector<PlannedTypeChoice> choices{{ui::LoadString(IDS_NONE), kTypeEmpty}};
    const CEntityModel* shelf = ShelfModel(store, ne, slot);
    // Slot 0 has to stop here: the subtraction below would wrap it to position 255.
    if (shelf == nullptr || slot.count != kLevelSlot || slot.slot == 0)
        return choices;
    // Shelf positions count from 0, so slot 1 is position 0.
    const auto position = static_cast<std::uint8_t>(slot.slot - 1);
    const std::uint32_t neModel = ne.root.GetProvisionedTypeRaw();
    const std::uint32_t fixed = shelf->GetChildFixed(position);
    const CModelCatalog& models = store.Models();
    for (std::size_t i = 0; i < models.ModelCount(); ++i) {
        const CEntityModel* m = models.ModelAt(i);
        if (m->level != kLevelSlot)
            continue;
        // A model bound to another NE model is dropped; an empty or unknown NE type on the model
        // leaves it usable in any NE.
        if (m->neVendorType != neModel && KnownType(m->neVendorType))
            continue;
        if (KnownType(fixed) && m->vendorType != fixed)
            continue;
        if (shelf->AcceptsProvClass(position, m->provClass) == 0)
            continue;
        choices.push_back({m->GetDisplayName(), m->vendorType});
    }
    return choices;
}

SlotKind KindOfSlot(CDataStore& store, CNeRecord& ne, const EntityAddress& slot)
{
    const CEntityModel* shelf = ShelfModel(store, ne, slot);
    // Line card is tested first, so a shelf position that accepts both kinds counts as a line-card
    // slot.
    if (EntityHasPortKind(shelf, &slot, kKindLineCardSlot, 0) == 1)
        return SlotKind::LineCard;
    if (EntityHasPortKind(shelf, &slot, kKindUplinkSlot, 0) == 1)
        return SlotKind::Uplink;
    return SlotKind::Other;
}

BoardOptionsEnabled OptionsOfMenuClass(std::uint8_t menuClass)
{
    if (menuClass == kMenuClassAdslCard)
        return {true, true, true, true};
    if (menuClass == kMenuClassShdslCard)
        return {false, true, false, true};
    return {};
}

int BoardChangeQuestion(const BoardOptionIndexes& read, const BoardOptionIndexes& now, bool inService,
                        bool controllerUntagged)
{
    if (read == now)
        return 0;
    const bool aal5 = read.aal5 != now.aal5;
    const bool passThrough = read.passThrough != now.passThrough;
    const bool serviceType = read.serviceType != now.serviceType;
    const bool tagged = read.taggedMode != now.taggedMode;
    // Judged by the new mode, not the one read: a switch to index 0 together with a pass-through
    // change warns too.
    const bool taggedOnly = now.taggedMode == 0;
    // The card resets when its ATM side changes, when its tagged mode changes
    // while the system tags, or when pass-through changes on a tagging card.
    const bool resets = controllerUntagged ? (aal5 || serviceType) : (aal5 || serviceType || tagged);
    // With an untagged controller and a card in service, changing just the tagged mode from 1 to 0
    // gives the plain question; changing pass-through as well gives the reset warning.
    if (inService && (resets || (passThrough && taggedOnly)))
        return IDS_ASK_RESET_LINE_CARD;
    return IDS_ASK_MODIFY;
}

} // namespace ovram
