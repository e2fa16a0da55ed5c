#pragma once
// What a line port's multicast channel must pass before it is written
// enabled, shared by the channel setting dialog and the multicast fast
// provision:
//  - the port has an enabled PVC to carry it, and its enabled PVCs and the
//    channel limit stay within the port's budget of 8;
//  - the MAC limits already used in the channel's VLAN (the NE's sum, from
//    the port MAC-limit check) plus the channel limit stay within the
//    VLAN's MAC limit. A VLAN without a MAC limit record has no limit, and
//    a channel that overwrites one of the same limit adds nothing.
// A disabled channel passes without any of them.
//
//   const PortPvcs pvcs = CountEnabledPvcs(rows, port);
//   if (const int refusal = BudgetRefusal(pvcs, limit)) ...show refusal...
//   const auto verdict = ReadVlanMacLimitUse(dialog, vlan);   // the NE's sum; nothing: refused
//   if (VlanLimitExceeded(*verdict, limitRecords, limit, existing)) ...IDS_ERR_VLAN_MAC_LIMIT_CHANNEL...

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/PrivilegeFunctions.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"

namespace ovram {

class CKDialog;

// Field limits of a port's channel as the NE takes them.
inline constexpr std::uint16_t kMcastVciMin = 32;
inline constexpr std::uint16_t kMcastVciMax = 65535;
inline constexpr std::uint16_t kMcastVlanMin = 1;
inline constexpr std::uint16_t kMcastVlanMax = 4094;
inline constexpr std::uint8_t kMcastLimitMin = 1;
inline constexpr std::uint8_t kMcastLimitMax = 5;
// Enabled PVCs and the channel limit a port carries at most together.
inline constexpr int kPortChannelBudget = 8;
inline constexpr std::uint32_t kMcastEnabled = 1;
inline constexpr std::uint32_t kMcastDisabled = 2;

// The enabled PVCs of one port among PVC records (others' rows ignored).
struct PortPvcs {
    int enabled = 0;
    bool AnyEnabled() const { return enabled > 0; }
};
[[nodiscard]] PortPvcs CountEnabledPvcs(const std::vector<PvcRecord>& pvcs, std::uint32_t port);

// The refusal of an enabled channel by the port's PVCs: no enabled PVC
// (IDS_ERR_NO_ACTIVE_PVC), over the budget (IDS_ERR_PVC_MCAU_LIMIT), or 0.
[[nodiscard]] int BudgetRefusal(const PortPvcs& pvcs, std::uint8_t channelLimit);

// The channel already on the port, found before an add overwrites it.
struct ExistingChannel {
    bool found = false;
    std::uint8_t channelLimit = 0;
};

// Asks before an add overwrites the channel the port has (among channel
// records, others' rows ignored) and notes it in existing; false when the
// person did not agree.
[[nodiscard]] bool AgreedToOverwrite(const std::vector<McastChannelRecord>& channels, std::uint32_t port,
                                     ExistingChannel& existing);

// Why an enabled channel cannot be written in this mode: its rules ask the
// NE's port MAC-limit check and the VLAN's MAC limit, which not every mode
// serves (the reason's string); 0 when they can be asked.
[[nodiscard]] int McastEnableUnservedWhy();

// Whether the channel limit takes the VLAN past its MAC limit. limits: the
// answer to the VLAN's MAC limit query (empty: no limit). used: the NE's
// sum of the MAC limits already used in the VLAN.
[[nodiscard]] bool VlanLimitExceeded(std::uint32_t used, const std::vector<VlanMacLimitRecord>& limits,
                                     std::uint8_t channelLimit, const ExistingChannel& existing);

// The agent's error reply that says the record asked for does not exist
// (an unknown variable, error status 2): an answer, not a failed request.
inline constexpr std::string_view kNoSuchRecordStatus = "error stat: 2\n";
[[nodiscard]] bool AnswersNoSuchRecord(std::string_view errorText);

// The NE's sum of the MAC limits used in a VLAN (the port MAC-limit check
// through the dialog's base), or nothing when it could not be read (the
// failure was shown): a check that could not be made refuses.
[[nodiscard]] std::optional<std::uint32_t> ReadVlanMacLimitUse(CKDialog& dialog, std::uint16_t vlanId);

// The VLAN rule of an enabled channel through the dialog's base: the NE's
// sum of the MAC limits used in the VLAN, plus the channel limit, within
// the VLAN's MAC limit. Nothing when the sum or the VLAN's limit could not
// be read (the failure was shown): a check that could not be made refuses.
[[nodiscard]] std::optional<bool> WithinVlanMacLimit(CKDialog& dialog, std::uint16_t vlanId,
                                                     std::uint8_t channelLimit, const ExistingChannel& existing);

} // namespace ovram
