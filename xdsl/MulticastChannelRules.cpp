#include "xdsl/MulticastChannelRules.h"

#include <algorithm>
#include <string>

#include "kit/KDialog.h"
#include "kit/MessageOps.h"
#include "kit/ServedInMode.h"
#include "platform/MessageBox.h"
#include "res/ids/Shell.h"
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

int McastEnableUnservedWhy()
{
    return UnservedWhy(kTablePortMacLimitCheck, kEmsModify) != 0 || UnservedWhy(kTableVlanMacLimits, kEmsQuery) != 0
               ? IDS_WHY_SERVER_LACKS_CHECK
               : 0;
}

bool AnswersNoSuchRecord(std::string_view errorText)
{
    return errorText.find(kNoSuchRecordStatus) != std::string_view::npos;
}

std::optional<bool> WithinVlanMacLimit(CKDialog& dialog, std::uint16_t vlanId, std::uint8_t channelLimit,
                                       const ExistingChannel& existing)
{
    const auto used = ReadVlanMacLimitUse(dialog, vlanId);
    if (!used)
        return std::nullopt;
    // A reply that came is weighed, or leaves nothing to weigh when it holds
    // no limit: the NE answers a VLAN it keeps no MAC limit record for with
    // the agent's "unknown variable". Any other failure (no answer, the
    // agent's or the driver's error) is no "no limit": the driver's box
    // tells it and the channel is not written unchecked.
    VlanMacLimitRecord limitKey{};
    limitKey.vlanId = vlanId;
    std::vector<VlanMacLimitRecord> limits;
    std::string errorText;
    const int result = dialog.QuerySilently(kTableVlanMacLimits, limitKey, limits, {.errorText = &errorText});
    if (result == kNetDrvReplyError && AnswersNoSuchRecord(errorText)) {
        limits.clear();
    } else if (result != 0) {
        const std::string box = result == kNetDrvReplyError ? ComposeErrorMessage(IDS_FAIL_QUERY, errorText)
                                                            : FormatNetDrvError(IDS_FAIL_QUERY, result);
        (void)ShowMessageDialog(box.c_str(), ui::MB_OK);
        return std::nullopt;
    }
    return !VlanLimitExceeded(*used, limits, channelLimit, existing);
}

} // namespace ovram
