#pragma once
// The NE's consistency checks of a planned change (tables 413 to 417). The
// client stores the candidate with a modify of the check table and reads
// the verdict back with a query of the same table: a mask of the rules the
// change would break (or, for 416, a sum of MAC limits). The NE decides;
// the client only turns the rule bits into messages and refuses.
//
//   const auto verdict = RunConsistencyCheck(dialog, kTableIpTrafficProfileCheck, candidate);
//   if (!verdict) return;                       // the check could not be made: no change
//   if (CheckRuleSet(*verdict, kRuleBroadcastDrop)) ...refuse...
//
// The PVC verdict (413) is read in one order by every dialog that adds or
// modifies a PVC: PvcVerdictMessage gives the message of the first rule
// that refuses the candidate, or 0.

#include <cstdint>
#include <optional>

#include "core/wire/TableCodes.h"
#include "core/wire/layouts/XdslPortRecords.h"

namespace ovram {

class CKDialog;

// Bits of the rule mask; one numbering shared by the check tables.
inline constexpr unsigned kRuleVlansFull = 0;          // with kRuleVlansFullToo, on an add
inline constexpr unsigned kRuleNoCardLimits = 1;       // bits 5 and 7 are not examined
inline constexpr unsigned kRuleVpiVciVariety = 5;
inline constexpr unsigned kRuleVlansFullToo = 6;
inline constexpr unsigned kRulePvcAndMcau = 7;
inline constexpr unsigned kRuleBroadcastDrop = 14;     // 413, and 414 (a profile used by DHCP/PPPoE PVCs)
inline constexpr unsigned kRuleIpAddress = 15;         // 413, and 417 (static IP invalid)
inline constexpr unsigned kRuleIpCount = 18;
inline constexpr unsigned kRuleMcauOnlyActive = 19;    // a disabled candidate
inline constexpr unsigned kRuleMacAmount = 20;
inline constexpr unsigned kRuleSameMode = 21;
inline constexpr unsigned kRuleRoutedIpAmount = 22;
inline constexpr unsigned kRuleOneOfService = 24;
inline constexpr unsigned kRuleDscpPppoe = 25;         // 413, and 415
inline constexpr unsigned kRuleStaticIpConflict = 26;  // 413, and 417
inline constexpr unsigned kRuleVlanMacLimit = 27;

// Service types of a PVC.
inline constexpr std::uint32_t kServicePppoe = 1;
inline constexpr std::uint32_t kServiceDhcp = 2;
inline constexpr std::uint32_t kServiceStaticIp = 4;
// Administrative states of a PVC.
inline constexpr std::uint32_t kPvcEnabled = 1;
inline constexpr std::uint32_t kPvcDisabled = 2;
inline constexpr std::uint32_t kPvcRejected = 3;

// A rule counts only when its bit is set in a mask that is not zero.
[[nodiscard]] bool CheckRuleSet(std::uint32_t mask, unsigned bit);

// The string id of the first rule of a PVC verdict that refuses the
// candidate, 0 when none does. A mask that is not above zero read as a
// signed number (bit 31 set included) is no violation.
[[nodiscard]] int PvcVerdictMessage(std::uint32_t mask, bool adding, bool enabled, std::uint32_t serviceType);

// The two requests of a check through the dialog's base (the write right
// of the dialog asked again, its wait dialog, its NE): the verdict, or
// nothing when the check could not be made (the failure was shown). A
// reply without a record of the check table is no verdict: "Fail to query".
[[nodiscard]] std::optional<std::uint32_t> RunConsistencyCheck(CKDialog& dialog, TableCode table,
                                                               const ConsistencyCheckRecord& candidate);

// The check record of a PVC about to be added or modified (413).
[[nodiscard]] ConsistencyCheckRecord PvcCheckCandidate(const PvcRecord& pvc);

} // namespace ovram
