/*
 * Converts between three forms of an equipment position: a levelled address (ne, shelf, slot,
 * port, subPort), a packed decimal index and a port number that depends on model and port kind.
 * Addresses are built through MakeEntityAddress, which cuts them at the first level that is zero
 * or above its limit, and indexes are packed from that result. The limits are shared and
 * adjustable, so the same input can convert differently after they change. Zero or an empty
 * address stands for "no such entity" throughout. CEntityRef holds an index with its matching
 * address, and the range helpers at the end reuse the same packing.
 */
#include "core/EntityAddress.h"

#include <algorithm>
#include <atomic>

namespace ovram {

namespace {

// Holds the values ResetEntityLevelMax restores, so it must stay equal to the initializer of
// g_levelMax.
constexpr uint8_t kDefaultLevelMax[5] = {1, 1, 24, 48, 1};

// Read by every thread that converts an address; written by the model loader.
std::atomic<uint8_t> g_levelMax[5] = {1, 1, 24, 48, 1};

constexpr uint8_t kUplinkBase = 21;
constexpr uint32_t kUplinkShelfStride = 674;

// Highest slot whose line ports SetFromPortNumber accepts; 0 marks a model without port numbers.
int LineSlotLimit(uint32_t neModelType)
{
    if (neModelType == kNeModelSmall)
        return 4;
    if (neModelType == kNeModelLarge)
        return 14;
    return 0;
}

// Must agree with the slot ControllerSlotAddress gives for controller 1, since uplink numbers are
// decoded to this slot.
uint8_t UplinkSlot(uint32_t neModelType)
{
    if (neModelType == kNeModelSmall)
        return 5;
    if (neModelType == kNeModelLarge)
        return 21;
    return 0;
}

} // namespace

// Levels count from 1. An unknown level has limit 0, which no nonzero value can satisfy.
uint8_t GetEntityLevelMax(int level)
{
    if (level < 1 || level > 5)
        return 0;
    // Relaxed order gives an untorn value but no ordering between levels, so a conversion that
    // overlaps an update may see a mix of old and new limits.
    return g_levelMax[level - 1].load(std::memory_order_relaxed);
}

void SetEntityLevelMax(int level, uint8_t value)
{
    if (level < 1 || level > 5)
        return;
    g_levelMax[level - 1].store(value, std::memory_order_relaxed);
}

void ResetEntityLevelMax()
{
    for (int i = 0; i < 5; ++i)
        g_levelMax[i].store(kDefaultLevelMax[i], std::memory_order_relaxed);
}

// Levels beyond count read as 0 even if their field holds a leftover value, so callers can treat 0
// as "not given".
uint8_t EntityAddress::Level(int level) const
{
    if (level < 1 || level > count)
        return 0;
    switch (level) {
    case 1: return ne;
    case 2: return shelf;
    case 3: return slot;
    case 4: return port;
    default: return subPort;
    }
}

// Drops leftovers beyond count, then shortens the address at its first invalid level: count 4 with
// 1, 1, 0, 3 becomes count 2 with 1, 1. The old fields are all read before the assignment replaces
// them.
void EntityAddress::Normalize()
{
    const int n = count;
    *this = MakeEntityAddress(n >= 1 ? ne : 0, n >= 2 ? shelf : 0, n >= 3 ? slot : 0,
                              n >= 4 ? port : 0, n >= 5 ? subPort : 0);
}

// Works on a copy and clears the deepest level as well as lowering count, so no stale value
// remains in the result. A count outside 1 to 5 gives an empty address.
EntityAddress EntityAddress::Parent() const
{
    EntityAddress p = *this;
    if (p.count <= 0 || p.count > 5)
        return EntityAddress{};
    switch (p.count) {
    case 1: p.ne = 0; break;
    case 2: p.shelf = 0; break;
    case 3: p.slot = 0; break;
    case 4: p.port = 0; break;
    default: p.subPort = 0; break;
    }
    --p.count;
    return p;
}

EntityAddress ParentAddress(EntityAddress address)
{
    return address.Parent();
}

EntityAddress MakeEntityAddress(uint8_t ne, uint8_t shelf, uint8_t slot, uint8_t port,
                                uint8_t subPort)
{
    const uint8_t values[5] = {ne, shelf, slot, port, subPort};
    EntityAddress a;
    // Stops at the first gap or excess, because a level has no meaning without those above it.
    // With the default limits 1, 1, 0, 5 yields count 2 and the port is discarded.
    for (int i = 0; i < 5; ++i) {
        if (values[i] == 0 || values[i] > GetEntityLevelMax(i + 1))
            break;
        a.count = i + 1;
    }
    if (a.count >= 1) a.ne = ne;
    if (a.count >= 2) a.shelf = shelf;
    if (a.count >= 3) a.slot = slot;
    if (a.count >= 4) a.port = port;
    if (a.count >= 5) a.subPort = subPort;
    return a;
}

// Packs shelf, slot and port as decimal digits: 1, 1, 2, 3 becomes 10203, and slot 2 alone becomes
// 10200. Once a shelf is present ne is not encoded, and subPort never is, so a five-level address
// shares the index of its port.
EntityIndex MakeEntityIndex(uint8_t ne, uint8_t shelf, uint8_t slot, uint8_t port,
                            uint8_t subPort)
{
    const EntityAddress a = MakeEntityAddress(ne, shelf, slot, port, subPort);
    switch (a.count) {
    case 0: return 0;
    case 1: return a.ne;
    case 2: return a.shelf * 10000u;
    case 3: return a.shelf * 10000u + a.slot * 100u;
    default: return a.shelf * 10000u + a.slot * 100u + a.port;
    }
}

EntityIndex EntityAddressToIndexByValue(EntityAddress a)
{
    return MakeEntityIndex(a.Level(1), a.Level(2), a.Level(3), a.Level(4), a.Level(5));
}

EntityIndex EntityAddressToIndex(const EntityAddress* address)
{
    return address ? EntityAddressToIndexByValue(*address) : 0;
}

// Inverse of MakeEntityIndex for ne 1 and a single-digit shelf. Any other index, or one above the
// current limits, gives an empty address.
EntityAddress EntityIndexToAddress(EntityIndex index)
{
    EntityAddress a;
    if (index == 0)
        return a;
    if (index == 1) {
        a.count = 1;
        a.ne = 1;
        return a;
    }
    if (index < 10000 || index > 99999)
        return a;
    const uint32_t shelf = index / 10000;
    const uint32_t slot = (index / 100) % 100;
    const uint32_t port = index % 100;
    if (shelf > GetEntityLevelMax(2) || slot > GetEntityLevelMax(3) || port > GetEntityLevelMax(4))
        return a;
    // A port without a slot, such as 10005, is something MakeEntityIndex cannot produce.
    if (slot == 0 && port != 0)
        return a;
    a.ne = 1;
    a.shelf = static_cast<uint8_t>(shelf);
    a.slot = static_cast<uint8_t>(slot);
    a.port = static_cast<uint8_t>(port);
    // Zero digits mark missing levels: 10000 has count 2, 10200 count 3 and 10203 count 4.
    a.count = slot == 0 ? 2 : (port == 0 ? 3 : 4);
    return a;
}

EntityAddress ParentAddressOfIndex(EntityIndex index)
{
    return EntityIndexToAddress(index).Parent();
}

EntityIndex ParentEntityIndex(EntityIndex index)
{
    return EntityAddressToIndexByValue(ParentAddressOfIndex(index));
}

CEntityRef::CEntityRef(EntityIndex index)
{
    (void)SetIndex(index);
}

CEntityRef::CEntityRef(const EntityAddress* address)
{
    SetAddress(address);
}

// Returns -1 and keeps the previous state when the index is invalid. Index 0 is accepted and
// clears the reference.
int CEntityRef::SetIndex(EntityIndex index)
{
    const EntityAddress a = EntityIndexToAddress(index);
    if (index != 0 && a.count == 0)
        return -1;
    index_ = index;
    address_ = a;
    return 0;
}

// The address is rebuilt from the index instead of copied, which keeps both members in step;
// subPort is lost on the way. Null clears the reference.
void CEntityRef::SetAddress(const EntityAddress* address)
{
    index_ = EntityAddressToIndex(address);
    address_ = EntityIndexToAddress(index_);
}

void CEntityRef::SetLevels(uint8_t ne, uint8_t shelf, uint8_t slot, uint8_t port, uint8_t subPort)
{
    index_ = MakeEntityIndex(ne, shelf, slot, port, subPort);
    address_ = EntityIndexToAddress(index_);
}

namespace {

// 1 when upper is a proper ancestor of lower; index 0 is nobody's ancestor.
int IsBelow(EntityIndex lower, EntityIndex upper)
{
    if (upper == 0)
        return 0;
    // Each step removes one level, so the walk must end: 10203, 10200, 10000, 1, 0. An invalid
    // lower index has parent 0 and is below nothing.
    for (EntityIndex p = ParentEntityIndex(lower); p != 0; p = ParentEntityIndex(p))
        if (p == upper)
            return 1;
    return 0;
}

} // namespace

int CEntityRef::IsAncestorOf(EntityIndex index) const { return IsBelow(index, index_); }

int CEntityRef::IsDescendantOf(EntityIndex index) const { return IsBelow(index_, index); }

int CEntityRef::IsDescendantOfAddress(const EntityAddress* address) const
{
    return IsDescendantOf(EntityAddressToIndex(address));
}

// Returns 0 for whatever has no number. Shelf and selector are checked but not encoded, so they
// cannot be recovered from a line number.
PortNumber MakePortNumber(uint8_t shelf, uint8_t slot, uint8_t port, uint8_t selector,
                          uint32_t neModelType, uint32_t portKind, uint8_t firstPort)
{
    if (selector > GetEntityLevelMax(5) || firstPort < 1 || firstPort > port)
        return 0;
    // Requires shelf, slot and port all to be valid; a shortened address has a smaller count.
    if (MakeEntityAddress(1, shelf, slot, port, 0).count != 4)
        return 0;
    if (neModelType != kNeModelSmall && neModelType != kNeModelLarge)
        return 0;
    if (portKind == kPortKindXdsl || portKind == kPortKindShdsl)
        return slot * 100u + port;
    if (portKind == kPortKindUplink) {
        // Cannot go negative, since firstPort is at most port here. With firstPort 1, ports 1 and
        // 2 give 21 and 22, and port 3 gives 0.
        const uint32_t offset = static_cast<uint32_t>(port - firstPort);
        return offset < 2 ? kUplinkBase + offset : 0;
    }
    return 0;
}

PortNumber MakePortNumberByValue(EntityAddress a, uint8_t selector, uint32_t neModelType,
                                 uint32_t portKind, uint8_t firstPort)
{
    return MakePortNumber(a.Level(2), a.Level(3), a.Level(4), selector, neModelType, portKind,
                          firstPort);
}

PortNumber CEntityRef::GetPortNumber(uint8_t selector, uint32_t neModelType, uint32_t portKind,
                                     uint8_t firstPort) const
{
    if (address_.count != 4)
        return 0;
    return MakePortNumberByValue(address_, selector, neModelType, portKind, firstPort);
}

// Returns -1 only for an unknown port kind. A number that cannot be decoded also returns 0 and
// leaves the reference unchanged, so callers must look at the index to learn the outcome.
int CEntityRef::SetFromPortNumber(PortNumber n, uint32_t neModelType, uint32_t portKind,
                                  uint8_t firstPort)
{
    const bool line = portKind == kPortKindXdsl || portKind == kPortKindShdsl;
    if (!line && portKind != kPortKindUplink)
        return -1;
    if (firstPort < 1 || firstPort > GetEntityLevelMax(4))
        return 0;
    if (line) {
        const int limit = LineSlotLimit(neModelType);
        // The lower bound also keeps the unsigned subtraction below from wrapping.
        if (limit == 0 || n < 101)
            return 0;
        // Shifting by 101 makes both parts count from zero: 203 gives 102, hence slot 2 and port
        // 3. 200 gives slot 1 and port 100, which the default port limit rejects.
        const uint32_t slot = (n - 101) / 100 + 1;
        const uint32_t port = (n - 101) % 100 + 1;
        if (slot > static_cast<uint32_t>(limit) || port > GetEntityLevelMax(4))
            return 0;
        SetLevels(1, 1, static_cast<uint8_t>(slot), static_cast<uint8_t>(port), 0);
        return 0;
    }
    const uint8_t slot = UplinkSlot(neModelType);
    // Numbers below the first uplink number would wrap around.
    if (slot == 0 || n < kUplinkBase)
        return 0;
    const uint32_t m = n - kUplinkBase;
    // Each shelf takes a block of 674 numbers, of which only the first two are used: 22 is shelf 1
    // port 2, and 695 decodes to shelf 2 port 1.
    const uint32_t shelf = m / kUplinkShelfStride + 1;
    const uint32_t port = m % kUplinkShelfStride + 1;
    // The shelf check protects the narrowing to uint8_t below.
    if (port > 2 || shelf > 255)
        return 0;
    SetLevels(1, static_cast<uint8_t>(shelf), slot, static_cast<uint8_t>(port), 0);
    return 0;
}

PortNumber EntityIndexToPortNumber(EntityIndex index, uint32_t neModelType, uint32_t portKind)
{
    return CEntityRef(index).GetPortNumber(0, neModelType, portKind, 1);
}

PortNumber EntityIndexToPortNumberEx(EntityIndex index, int flag, uint32_t neModelType,
                                     uint32_t portKind)
{
    return CEntityRef(index).GetPortNumber(flag ? 2 : 1, neModelType, portKind, 1);
}

EntityIndex PortNumberToEntityIndex(PortNumber number, uint32_t neModelType, uint32_t portKind)
{
    // Starts from a fresh reference because the status does not report a rejected number; the
    // index then simply stays as constructed.
    CEntityRef ref;
    (void)ref.SetFromPortNumber(number, neModelType, portKind, 1);
    return ref.Index();
}

int IsPortNumberKind2(PortNumber number)
{
    return number % 10 == 2 ? 1 : 0;
}

EntityIndex PortNumberToEntityIndexEx(PortNumber number, int* flag, uint32_t neModelType,
                                      uint32_t portKind)
{
    // The flag comes from the last decimal digit alone and is written even when the number does
    // not convert. Null skips it.
    if (flag)
        *flag = IsPortNumberKind2(number);
    return PortNumberToEntityIndex(number, neModelType, portKind);
}

EntityAddress ControllerSlotAddress(int controller, uint32_t neModelType)
{
    if (neModelType == kNeModelSmall && controller == 1)
        return MakeEntityAddress(1, 1, 5, 0, 0);
    if (neModelType == kNeModelLarge && (controller == 1 || controller == 2))
        return MakeEntityAddress(1, 1, static_cast<uint8_t>(20 + controller), 0, 0);
    return EntityAddress{};
}

EntityAddress ControllerPortAddress(int controller, int uplinkPort, uint32_t neModelType)
{
    const EntityAddress slot = ControllerSlotAddress(controller, neModelType);
    // The count can fall short of 3 if the slot limit is lower than the controller's slot, not
    // only for an unknown controller.
    if (slot.count != 3 || (uplinkPort != 1 && uplinkPort != 2))
        return EntityAddress{};
    return MakeEntityAddress(1, slot.shelf, slot.slot, static_cast<uint8_t>(uplinkPort), 0);
}

namespace {

// Keeps the levels the address has and fills those down to depth with 1 or the limit. For slot
// 10200 and depth 4 the default bounds are 10201 and 10248. Without a usable address the whole of
// ne 1 is covered.
EntityIndex SubtreeBound(const EntityAddress* address, int depth, bool maximum)
{
    EntityAddress a;
    if (address && address->count >= 1 && address->count <= 5)
        a = *address;
    else
        a = MakeEntityAddress(1, 0, 0, 0, 0);
    uint8_t v[5];
    for (int level = 1; level <= 5; ++level) {
        if (level <= a.count)
            v[level - 1] = a.Level(level);
        else if (level <= depth)
            v[level - 1] = maximum ? GetEntityLevelMax(level) : 1;
        else
            v[level - 1] = 0;
    }
    return MakeEntityIndex(v[0], v[1], v[2], v[3], v[4]);
}

// Missing levels are filled with 1 or their limit, so an empty address spans 101 to 2448 for the
// large model by default. The slot of controller 1 switches to uplink numbers, giving 21 to 22.
PortNumber PortRangeBound(const EntityAddress* address, uint32_t neModelType, bool maximum)
{
    // Model type 1 is handled as the large model here only; the other conversions return 0 for it
    // unless it equals a known model constant.
    if (neModelType == 1)
        neModelType = kNeModelLarge;
    EntityAddress a;
    if (address && address->count >= 1 && address->count <= 5)
        a = *address;
    auto pick = [&](int level) -> uint8_t {
        const uint8_t own = a.Level(level);
        if (own != 0)
            return own;
        return maximum ? GetEntityLevelMax(level) : 1;
    };
    const uint8_t shelf = pick(2);
    const uint8_t slot = pick(3);
    uint8_t port = pick(4);
    uint32_t kind = kPortKindXdsl;
    const EntityAddress controller = ControllerSlotAddress(1, neModelType);
    if (a.count >= 3 && controller.count == 3 && a.slot == controller.slot) {
        kind = kPortKindUplink;
        // A controller has two uplinks: the range of the whole card ends at
        // the second, not at the port-level maximum, which has no number.
        if (maximum && a.Level(4) == 0)
            port = std::min<uint8_t>(port, 2);
    }
    return MakePortNumber(shelf, slot, port, 0, neModelType, kind, 1);
}

} // namespace

EntityIndex EntitySubtreeMinIndex(const EntityAddress* address, int depth)
{
    return SubtreeBound(address, depth, false);
}

EntityIndex EntitySubtreeMaxIndex(const EntityAddress* address, int depth)
{
    return SubtreeBound(address, depth, true);
}

PortNumber PortNumberRangeMin(const EntityAddress* address, uint32_t neModelType)
{
    return PortRangeBound(address, neModelType, false);
}

PortNumber PortNumberRangeMax(const EntityAddress* address, uint32_t neModelType)
{
    return PortRangeBound(address, neModelType, true);
}

} // namespace ovram
