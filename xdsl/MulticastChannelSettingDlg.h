#pragma once
// CXdslMulticastChannelSettingDlg: shows, adds or modifies the multicast
// channel of an ADSL line port (one a port): its VC, VLAN, state, and on
// its pages the multicast service profile and the channel limit.
//
//   CXdslMulticastChannelSettingDlg dlg;
//   dlg.SetNeEntity(neId, &port);          // add mode: any entity of the NE preselects the port
//   dlg.SetAccessMode(kAccessModify);      // kAccessShow, kAccessAdd
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetRecord() ...   // what was written; GetEntity(): its port
//
// OK of an enabled channel runs the rules of MulticastChannelRules.h (an
// enabled PVC, the port's budget, the VLAN's MAC limit); an add asks before
// it overwrites the channel the port has. In show and modify mode OK waits
// until the channel and the profile names were read, so a failed read never
// writes defaults over a channel.

#include <cstdint>

#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/KTabDialog.h"
#include "xdsl/MulticastChannelPages.h"

namespace ovram {

class CXdslMulticastChannelSettingDlg : public CKTabDialog {
public:
    explicit CXdslMulticastChannelSettingDlg(ui::Window* parent = nullptr);

    const McastChannelRecord& GetRecord() const { return record_; }

    CMulticastServiceProfileSelectDlg profilePage;
    CMulticastChannelLimitDlg limitPage;

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    // OK held, saying why, while an enabled channel cannot be checked.
    void HoldOkWhileEnabling();
    bool ReadProfileNames();
    void LoadChannel();
    McastChannelRecord Candidate() const;
    // The checks of an enabled or overwritten channel; false: refused (shown).
    bool PassesRules(const McastChannelRecord& channel, bool adding);

    // The VC, VLAN and state edited; the port, limit and profile come from
    // their combos and pages.
    McastChannelRecord channel_{};
    McastChannelRecord record_{};
};

} // namespace ovram
