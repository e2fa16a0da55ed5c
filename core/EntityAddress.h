#pragma once
// The three ways an equipment entity of an NE is named: the per-level
// EntityAddress, the packed EntityIndex carried in records, and the PortNumber
// by which NE tables name line and uplink ports.

#include <cstdint>

namespace ovram {

using EntityIndex = uint32_t;
using PortNumber = uint32_t;

// Entity levels as they appear in an address.
enum EntityLevel : int {
    kLevelNone = 0,
    kLevelNe = 1,
    kLevelShelf = 2,
    kLevelSlot = 3,
    kLevelPort = 4,
    kLevelSubPort = 5,
};

// Port kinds are the vendor types of the port models; NE model types the
// vendor types of the NE models. Only these combinations have port numbers.
constexpr uint32_t kPortKindXdsl = 64;
constexpr uint32_t kPortKindUplink = 65;
constexpr uint32_t kPortKindShdsl = 67;
constexpr uint32_t kNeModelSmall = 2;
constexpr uint32_t kNeModelLarge = 4;

struct EntityAddress {
    int count = 0; // valid levels, 0 = no entity
    uint8_t ne = 0;
    uint8_t shelf = 0;
    uint8_t slot = 0;
    uint8_t port = 0;
    uint8_t subPort = 0;

    uint8_t Level(int level) const; // 1-based; 0 beyond count
    void Normalize();
    EntityAddress Parent() const;
    bool operator==(const EntityAddress&) const = default;
};

// Level maxima (levels 1..5). The model file sets them; before that they are
// 1, 1, 24, 48, 1. Safe to read from any thread.
uint8_t GetEntityLevelMax(int level);
void SetEntityLevelMax(int level, uint8_t value);
void ResetEntityLevelMax();

EntityAddress MakeEntityAddress(uint8_t ne, uint8_t shelf, uint8_t slot, uint8_t port,
                                uint8_t subPort);
EntityAddress ParentAddress(EntityAddress address);
EntityIndex MakeEntityIndex(uint8_t ne, uint8_t shelf, uint8_t slot, uint8_t port,
                            uint8_t subPort);
EntityIndex EntityAddressToIndex(const EntityAddress* address);
EntityIndex EntityAddressToIndexByValue(EntityAddress address);
EntityAddress EntityIndexToAddress(EntityIndex index);
EntityAddress ParentAddressOfIndex(EntityIndex index);
EntityIndex ParentEntityIndex(EntityIndex index);

class CEntityRef {
public:
    CEntityRef() = default;
    explicit CEntityRef(EntityIndex index);
    explicit CEntityRef(const EntityAddress* address);

    [[nodiscard]] int SetIndex(EntityIndex index);
    void SetAddress(const EntityAddress* address);
    void SetLevels(uint8_t ne, uint8_t shelf, uint8_t slot, uint8_t port, uint8_t subPort);

    EntityIndex Index() const { return index_; }
    const EntityAddress& Address() const { return address_; }

    int IsAncestorOf(EntityIndex index) const;
    int IsDescendantOf(EntityIndex index) const;
    int IsDescendantOfAddress(const EntityAddress* address) const;

    PortNumber GetPortNumber(uint8_t selector, uint32_t neModelType, uint32_t portKind,
                             uint8_t firstPort) const;
    [[nodiscard]] int SetFromPortNumber(PortNumber number, uint32_t neModelType,
                                        uint32_t portKind, uint8_t firstPort);

private:
    EntityIndex index_ = 0;
    EntityAddress address_{};
};

PortNumber MakePortNumber(uint8_t shelf, uint8_t slot, uint8_t port, uint8_t selector,
                          uint32_t neModelType, uint32_t portKind, uint8_t firstPort);
PortNumber MakePortNumberByValue(EntityAddress address, uint8_t selector, uint32_t neModelType,
                                 uint32_t portKind, uint8_t firstPort);
PortNumber EntityIndexToPortNumber(EntityIndex index, uint32_t neModelType, uint32_t portKind);
PortNumber EntityIndexToPortNumberEx(EntityIndex index, int flag, uint32_t neModelType,
                                     uint32_t portKind);
EntityIndex PortNumberToEntityIndex(PortNumber number, uint32_t neModelType, uint32_t portKind);
EntityIndex PortNumberToEntityIndexEx(PortNumber number, int* flag, uint32_t neModelType,
                                      uint32_t portKind);
int IsPortNumberKind2(PortNumber number);

EntityAddress ControllerSlotAddress(int controller, uint32_t neModelType);
EntityAddress ControllerPortAddress(int controller, int uplinkPort, uint32_t neModelType);

EntityIndex EntitySubtreeMinIndex(const EntityAddress* address, int depth);
EntityIndex EntitySubtreeMaxIndex(const EntityAddress* address, int depth);
PortNumber PortNumberRangeMin(const EntityAddress* address, uint32_t neModelType);
PortNumber PortNumberRangeMax(const EntityAddress* address, uint32_t neModelType);

} // namespace ovram
