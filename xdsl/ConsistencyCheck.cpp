/*
 * Carries a candidate change to the NE through a dialog and ranks the rule bits of a PVC verdict
 * into one message. PvcCheckCandidate builds the record, RunConsistencyCheck returns the mask and
 * PvcVerdictMessage reads it. Callers must keep an absent verdict apart from a mask of 0: the
 * first means no answer, the second no violation.
 */
#include "xdsl/ConsistencyCheck.h"

#include <cstring>
#include <vector>

#include "core/BitArray.h"
#include "kit/KDialog.h"
#include "kit/ServedInMode.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslServices.h"

namespace ovram {

namespace {

struct Rule {
    unsigned bit;
    int message;
};

// Rules of an enabled candidate, after the card limits, in the order the
// verdict is read.
constexpr Rule kEnabledRules[] = {
    {kRuleIpCount, IDS_STATIC_IP_COUNT},        {kRuleMacAmount, IDS_PVC_MAC_AMOUNT},
    {kRuleRoutedIpAmount, IDS_PVC_ROUTED_IP_AMOUNT}, {kRuleVlanMacLimit, IDS_ERR_VLAN_MAC_LIMIT_CHANNEL},
    {kRuleIpAddress, IDS_ERR_IP_ADDRESS},       {kRuleSameMode, IDS_PVC_SAME_MODE},
};
// Kept apart from kEnabledRules because the one-channel-per-service test, which also needs the
// service type, is read between the two tables.
constexpr Rule kEnabledLastRules[] = {
    {kRuleDscpPppoe, IDS_PVC_DSCP_NO_PPPOE},
    {kRuleStaticIpConflict, IDS_PVC_STATIC_IP_CONFLICT},
};

} // namespace

bool CheckRuleSet(std::uint32_t mask, unsigned bit) { return TestBit32(mask, bit) == 1; }

int PvcVerdictMessage(std::uint32_t mask, bool adding, bool enabled, std::uint32_t serviceType)
{
    // The cast makes bit 31 a sign: 0x80004000 ends here with 0 although bit 14 is set.
    if (static_cast<std::int32_t>(mask) <= 0)
        return 0;
    // Both bits are required: on an add, 0x41 (bits 0 and 6) is refused here, while 0x01 alone
    // falls through.
    if (adding && CheckRuleSet(mask, kRuleVlansFull) && CheckRuleSet(mask, kRuleVlansFullToo))
        return IDS_PVC_EIGHT_VLANS;
    if (enabled) {
        // Bit 1 lifts the two card limits: 0x20 reports the VPI/VCI maximum, but 0x22 passes on to
        // the later rules.
        if (!CheckRuleSet(mask, kRuleNoCardLimits)) {
            if (CheckRuleSet(mask, kRuleVpiVciVariety))
                return IDS_PVC_VPI_VCI_MAXIMUM;
            if (CheckRuleSet(mask, kRulePvcAndMcau))
                return IDS_ERR_PVC_MCAU_LIMIT;
        }
        for (const Rule& r : kEnabledRules)
            if (CheckRuleSet(mask, r.bit))
                return r.message;
        // One PPPoE and one DHCP channel a port; static IP channels are not counted.
        if (CheckRuleSet(mask, kRuleOneOfService)) {
            if (serviceType == kServicePppoe)
                return IDS_PVC_ONE_PPPOE;
            if (serviceType == kServiceDhcp)
                return IDS_PVC_ONE_DHCP;
        }
        for (const Rule& r : kEnabledLastRules)
            if (CheckRuleSet(mask, r.bit))
                return r.message;
    } else if (CheckRuleSet(mask, kRuleMcauOnlyActive)) {
        return IDS_PVC_MCAU_ONLY_ACTIVE;
    }
    // Reached by enabled and disabled candidates alike, and last, so any rule matched above hides
    // this message.
    if (CheckRuleSet(mask, kRuleBroadcastDrop))
        return IDS_PVC_BROADCAST_DROP;
    return 0;
}

std::optional<std::uint32_t> RunConsistencyCheck(CKDialog& dialog, TableCode table,
                                                 const ConsistencyCheckRecord& candidate)
{
    // A mode that cannot carry the check sends nothing and says so.
    if (RefuseUnserved(table, kEmsModify, IDS_FAIL_UPDATE))
        return std::nullopt;
    // Write needs somewhere to put the reply, but the verdict is taken from the query below, not
    // from this echo.
    std::vector<std::uint8_t> echo;
    if (dialog.Write(dialog.ActionRight(comm::RecordAction::Modify), comm::RecordAction::Modify, table, candidate,
                     echo, IDS_FAIL_UPDATE) != 0)
        return std::nullopt;
    const ConsistencyCheckRecord any{};
    std::vector<ConsistencyCheckRecord> verdict;
    if (dialog.Query(table, any, verdict, IDS_FAIL_QUERY) != 0)
        return std::nullopt;
    // A check that could not be read must not let the change through.
    if (verdict.empty()) {
        dialog.ShowErrorById(IDS_FAIL_QUERY);
        return std::nullopt;
    }
    // One candidate was stored, so the first record is the answer and further ones are ignored.
    return verdict.front().verdict;
}

ConsistencyCheckRecord PvcCheckCandidate(const PvcRecord& pvc)
{
    // Fields that are not copied below, the verdict among them, keep their initial value.
    ConsistencyCheckRecord c{};
    c.portIndex = pvc.portIndex;
    c.vpi = pvc.vpi;
    c.vci = pvc.vci;
    c.vlanId = pvc.vlanId;
    c.priority = pvc.priority;
    c.macLimit = pvc.macLimit;
    c.rfc2684Mode = pvc.rfc2684Mode;
    // The sizes are those of the destination, so the PVC record's arrays must be at least as long
    // as the check record's.
    std::memcpy(c.nextHop, pvc.nextHop, sizeof c.nextHop);
    std::memcpy(c.ipTrafficProfile, pvc.ipTrafficProfile, sizeof c.ipTrafficProfile);
    c.serviceType = pvc.serviceType;
    std::memcpy(c.baseAddress, pvc.baseAddress, sizeof c.baseAddress);
    c.ipCount = pvc.ipCount;
    return c;
}

} // namespace ovram
