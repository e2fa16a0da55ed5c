#pragma once
// The two pages of a line port's multicast channel: the multicast service
// profile it is bound to, and its channel limit. The channel setting dialog
// shows them; the multicast fast provision takes them again. The owner
// fills the profile list (SetNames) and reads both back after UpdateData.

#include <cstdint>
#include <string>

#include "kit/KDialog.h"
#include "xdsl/MulticastChannelRules.h"
#include "xdsl/VcVlanPages.h"

namespace ovram {

// "Multicast Service Profile": the profile names of the NE with a Show
// button that opens the selected one (the multicast service profile dialog,
// through its opener) and waits for it.
class CMulticastServiceProfileSelectDlg : public CVcNameListPage {
public:
    CMulticastServiceProfileSelectDlg();

protected:
    void ShowRecord(const std::string& name) override;
    bool CanShowRecord() const override;
};

struct McastChannelLimit {
    std::uint8_t channelLimit = kMcastLimitMin;
};
// "Channel Limit": a read-only number changed only with its spin.
class CMulticastChannelLimitDlg : public CKDialog {
public:
    CMulticastChannelLimitDlg();
    McastChannelLimit values;
};

} // namespace ovram
