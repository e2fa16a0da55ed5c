#pragma once
// The fast provision plan, apart from the windows: the settings the fast
// provision dialog collects, the ports of a card range, and the rows the
// fast provision list shows and carries out (one port row, then one row per
// PVC with its own VPI, VCI, VLAN and addresses).
//
//   FastProvisionSettings s = ...;                       // from the dialog
//   const auto ports = FastProvisionPorts(store, ne, s); // data lock held
//   const FastProvisionPlan plan = ExpandFastProvisionPlan(s, ports);
//   if (plan.refusal != 0) ...the plan is refused (VLAN overflow)...
//
// The dialog's own checks before it hands the settings on are here too:
// the VPI/VCI overflow and the static-IP address rules.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/EntityAddress.h"

namespace ovram {

class CDataStore;
class CNeRecord;

// What the model file gives ADSL and SHDSL line cards as their
// provisioning class; the card type list offers only these.
inline constexpr std::uint8_t kProvClassAdslLineCard = 0x01;
inline constexpr std::uint8_t kProvClassShdslLineCard = 0x06;
// The port kind of xDSL line ports (slots of line cards, their line ports).
inline constexpr int kPortKindXdslLine = 9;
// The port positions a line card provisions.
inline constexpr std::uint8_t kProvClassAdslLinePort = 0x40;
inline constexpr std::uint8_t kProvClassShdslLinePort = 0x43;

inline constexpr std::uint32_t kFpModeRouted = 1;
inline constexpr std::uint32_t kFpModeBridged = 2;
inline constexpr std::uint32_t kFpServicePppoe = 1;
inline constexpr std::uint32_t kFpServiceDhcp = 2;
inline constexpr std::uint32_t kFpServiceStaticIp = 4;
inline constexpr std::uint16_t kFpVlanMin = 1;
inline constexpr std::uint16_t kFpVlanMax = 4094;

// One List press of the fast provision dialog.
struct FastProvisionSettings {
    EntityAddress from{};   // NE, shelf, slot
    EntityAddress to{};
    std::uint32_t cardType = 0;     // the line-card model's vendor type
    bool shdsl = false;             // the card type is an SHDSL line card
    bool portEnabled = true;
    std::string lineProfile, pmThresholdProfile, policingProfile; // empty: none
    bool pvcEnabled = true;
    std::uint32_t mode = kFpModeBridged;
    std::uint8_t vpiStart = 0, vpiIncrement = 0;
    std::uint16_t vciStart = 32, vciIncrement = 1;
    std::uint16_t vlanStart = 1;
    std::int16_t vlanIncrement = 1;
    bool vlanContinuous = false;
    std::uint8_t pvcsPerPort = 1;
    std::uint8_t userPriority = 0;
    std::uint8_t macCount = 1;
    std::uint32_t nonAged = 0;      // 1 Disable, 0 Enable
    std::string ipTrafficProfile, nextHop;
    std::uint32_t serviceType = kFpServiceStaticIp;
    std::array<std::uint8_t, 4> baseAddress{};
    std::uint8_t ipCount = 1;
    std::uint16_t ipIncrementPerPort = 1;
    bool staticIpControl = false;   // a card in range has service type control on
    int resultMessage = 0;          // the string the list refuses the plan with

    bool Routed() const { return mode == kFpModeRouted; }
};

// A line port of the card range: its entity key and name.
struct FastProvisionPort {
    std::uint32_t portIndex = 0;
    std::string name;
};

// One row of the plan. A port row carries the port only; a PVC row its
// channel: VPI, VCI, VLAN (bridged) and the address it is given.
struct FastProvisionRow {
    bool isPort = false;
    std::uint32_t portIndex = 0;
    std::uint32_t portNumber = 0;   // running from 1 (port rows)
    std::string portName;
    std::uint8_t vpi = 0;
    std::uint16_t vci = 0;
    std::uint16_t vlan = 0;
    std::array<std::uint8_t, 4> address{}; // what the row sends (0.0.0.0 when unused)
};

struct FastProvisionPlan {
    std::vector<FastProvisionRow> rows;
    int refusal = 0; // string id; rows are empty then
};

// The line ports of the card range, in shelf, slot and port order. Each
// shelf from the From to the To shelf whose model is known; on each the
// slots from the From to the To slot; a slot holding another card than the
// chosen type is left out, an empty slot counts as holding that type.
// The caller holds the data lock.
std::vector<FastProvisionPort> FastProvisionPorts(CDataStore& store, CNeRecord* ne,
                                                  const FastProvisionSettings& settings);

// Expands the settings over the ports. A VLAN leaving 1..4094 refuses the
// whole plan (IDS_ERR_VLAN_OVERFLOW).
FastProvisionPlan ExpandFastProvisionPlan(const FastProvisionSettings& settings,
                                          const std::vector<FastProvisionPort>& ports);

// The list's texts of a row: No., Slot-Port, VPI, VCI, VLAN / Next-hop,
// Base IP / Count.
std::array<std::string, 6> FastProvisionRowTexts(const FastProvisionSettings& settings, const FastProvisionRow& row);

// Static addresses as 32-bit numbers, first octet highest. A base ending
// in .255 moves on to .1 of the next /24; one ending in .0 to .1 of its own.
std::uint32_t FastProvisionBase(std::uint32_t address);
// The address after one PVC's: count further, and 2 more when the last
// octet wrapped or is 255, so that no .255 or .0 is handed out.
std::uint32_t FastProvisionNextAddress(std::uint32_t address, std::uint8_t count);

// The dialog's checks of the channel pattern before the list: which of the
// VPI (1) or VCI (2) planned for the last PVC of a port leaves its range
// (0 none). n is the PVCs per port as typed.
int FastProvisionOverflow(std::uint8_t vpiStart, std::uint8_t vpiIncrement, std::uint16_t vciStart,
                          std::uint16_t vciIncrement, std::uint8_t pvcsPerPort);
inline constexpr int kOverflowVpi = 1;
inline constexpr int kOverflowVci = 2;

// The static-IP rules a card in range with service type control on asks:
// 0, IDS_ERR_IP_ADDRESS, or IDS_ERR_IP_COUNT_ABOVE_INCREMENT.
int FastProvisionStaticIpRefusal(const std::array<std::uint8_t, 4>& base, std::uint8_t ipCount,
                                 std::uint16_t ipIncrementPerPort);

// Whether a board of slot `slot` lies in the range (shelf and slot each
// compared on its own, as the plan walks them).
bool FastProvisionSlotInRange(const FastProvisionSettings& settings, const EntityAddress& slot);

} // namespace ovram
