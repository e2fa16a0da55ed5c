#include "xdsl/MulticastChannelRules.h"

#include <algorithm>

#include "kit/KDialog.h"
#include "kit/MessageOps.h"
#include "platform/MessageBox.h"
#include "res/ids/Strings.h"
#include "xdsl/ConsistencyCheck.h"

namespace ovram {

PortPvcs CountEnabledPvcs(const std::vector<PvcRecord>& pvcs, std::uint32_t port)
{
    PortPvcs counted;
    counted.enabled = static_cast<int>(std::count_if(pvcs.begin(), pvcs.end(), [port](const PvcRecord& p) {
        return p.portIndex == port && p.adminState == kPvcEnabled;
    }));
    return counted;
}

int BudgetRefusal(const PortPvcs& pvcs, std::uint8_t channelLimit)
{
    if (!pvcs.AnyEnabled())
        return IDS_ERR_NO_ACTIVE_PVC;
    if (pvcs.enabled + channelLimit > kPortChannelBudget)
        return IDS_ERR_PVC_MCAU_LIMIT;
    return 0;
}

bool AgreedToOverwrite(const std::vector<McastChannelRecord>& channels, std::uint32_t port, ExistingChannel& existing)
{
    for (const McastChannelRecord& c : channels) {
        if (c.portIndex != port)
            continue;
        existing = {true, c.channelLimit};
        if (AskMessage(IDS_ASK_OVERWRITE_CHANNEL, kQuestion) != ui::IDYES)
            return false;
    }
    return true;
}

bool VlanLimitExceeded(std::uint32_t used, const std::vector<VlanMacLimitRecord>& limits, std::uint8_t channelLimit,
                       const ExistingChannel& existing)
{
    if (limits.empty())
        return false;
    // The channel it replaces is in the NE's sum already with the same limit.
    if (existing.found && existing.channelLimit == channelLimit)
        return false;
    // Summed wide: a sum near the top of its range must not wrap below the limit.
    return std::uint64_t{used} + channelLimit > limits.front().macLimit;
}

std::optional<std::uint32_t> ReadVlanMacLimitUse(CKDialog& dialog, std::uint16_t vlanId)
{
    ConsistencyCheckRecord candidate{};
    candidate.macLimitVlanId = vlanId;
    return RunConsistencyCheck(dialog, kTablePortMacLimitCheck, candidate);
}

std::optional<bool> WithinVlanMacLimit(CKDialog& dialog, std::uint16_t vlanId, std::uint8_t channelLimit,
                                       const ExistingChannel& existing)
{
    const auto used = ReadVlanMacLimitUse(dialog, vlanId);
    if (!used)
        return std::nullopt;
    // A reply that came is weighed, or leaves nothing to weigh when it holds
    // no limit (a VLAN the NE keeps no MAC limit for is answered as an
    // unknown variable, the agent's error). A request that got no reply is
    // no "no limit": the driver's box tells it and the channel is not
    // written unchecked.
    VlanMacLimitRecord limitKey{};
    limitKey.vlanId = vlanId;
    std::vector<VlanMacLimitRecord> limits;
    const int result = dialog.QuerySilently(kTableVlanMacLimits, limitKey, limits);
    const bool replied =
        result == 0 || result == kNetDrvNoData || result == kNetDrvAgentError || result == kNetDrvReplyError;
    if (result != 0 && replied)
        limits.clear();
    else if (!replied) {
        (void)ShowErrorMessageText(FormatNetDrvError(IDS_FAIL_QUERY, result).c_str());
        return std::nullopt;
    }
    return !VlanLimitExceeded(*used, limits, channelLimit, existing);
}

McastChannelRecord ShownChannel(const McastChannelRecord& stored)
{
    // Copies, not references: the record's members are packed.
    const std::uint16_t vci = stored.vci;
    const std::uint16_t vlan = stored.vlanId;
    const std::uint8_t limit = stored.channelLimit;
    McastChannelRecord shown = stored;
    shown.vci = std::clamp(vci, kMcastVciMin, kMcastVciMax);
    shown.vlanId = std::clamp(vlan, kMcastVlanMin, kMcastVlanMax);
    shown.channelLimit = std::clamp(limit, kMcastLimitMin, kMcastLimitMax);
    return shown;
}

} // namespace ovram
