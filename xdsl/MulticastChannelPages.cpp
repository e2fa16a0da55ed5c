#include "xdsl/MulticastChannelPages.h"

#include "kit/DialogFields.h"
#include "kit/DialogOpeners.h"
#include "platform/Dialog.h"
#include "res/ids/MulticastChannels.h"

namespace ovram {

CMulticastServiceProfileSelectDlg::CMulticastServiceProfileSelectDlg()
    : CVcNameListPage(IDD_MCAST_SERVICE_PROFILE_SELECT, IDC_MCP_PROFILE, IDC_MCP_PROFILE_SHOW)
{
}

void CMulticastServiceProfileSelectDlg::ShowRecord(const std::string& name)
{
    if (const auto& open = Opener<opens::McastServiceProfileShow>())
        open(static_cast<std::uint32_t>(GetNeId()), name);
}

bool CMulticastServiceProfileSelectDlg::CanShowRecord() const
{
    return static_cast<bool>(Opener<opens::McastServiceProfileShow>());
}

CMulticastChannelLimitDlg::CMulticastChannelLimitDlg() : CKDialog(IDD_MCAST_CHANNEL_LIMIT)
{
    // A limit the NE holds beyond what the spin steps through (0, 9) shows
    // as it is and goes back unchanged while the person leaves it.
    static const Field<McastChannelLimit> kFields[] = {
        {IDC_MCP_CHANNEL_LIMIT, &McastChannelLimit::channelLimit,
         field::Range{.min = kMcastLimitMin,
                      .max = kMcastLimitMax,
                      .spin = IDC_MCP_CHANNEL_LIMIT_SPIN,
                      .wrap = true,
                      .keepsShown = true}},
    };
    BindFields(values, kFields);
}

} // namespace ovram
