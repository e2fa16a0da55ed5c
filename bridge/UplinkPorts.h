#pragma once
// The two GbE uplink ports of an NE's controller 1, as the link aggregation
// and spanning tree dialogs address and title them, and the subtend check
// both make before they switch their function on.

#include <cstdint>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/layouts/BridgeRecords.h"

namespace ovram {

class CKDialog;

inline constexpr int kUplinkPortCount = 2;

struct UplinkPort {
    EntityIndex index = 0;
    // "Port " and the port's level label.
    std::string title;
};

// Uplink port 1 or 2 of the NE (an empty index when the NE or its model has
// no controller port of that number).
UplinkPort UplinkPortOf(std::uint32_t neId, int port);

// The port level (1, 2) of the uplink port an uplink PortNumber names; 0
// when it names none.
unsigned UplinkOfPortNumber(std::uint32_t neId, std::uint32_t portNumber);

// The level label of the port an entity index names; "--" when the index
// has no port level.
std::string PortLevelLabel(std::uint32_t neId, EntityIndex index);

// Whether the 717 reply puts the port in subtend mode (its own row, by key).
bool IsSubtendInReply(const std::vector<TrunkPortModeRecord>& rows, EntityIndex port);

// Reads the mode of uplink port 2 (717) for the dialog's NE, under the wait
// dialog with "Fail to query" on failure. 0 with subtend set, or the driver's
// code. In server mode, which serves no port mode, it sends nothing, and its
// box says so.
int ReadPort2Subtend(CKDialog& dialog, bool& subtend);

// Why this mode cannot read uplink port 2's mode (the tip of an OK that
// must read it first), 0 when it can.
int Port2ModeUnservedWhy();

} // namespace ovram
