#pragma once
// CXdslVcVlanSettingDlg: shows, adds or modifies one PVC (VC-to-VLAN
// channel) of an ADSL line port. Its pages follow the RFC 2684 mode
// (bridged: IP traffic profile, 802.1Q/1P, MAC limit, service type; routed:
// IP traffic profile, MAC limit, 802.1P, next hop, service type).
//
//   CXdslVcVlanSettingDlg dlg;
//   dlg.SetNeEntity(neId, &portRef);       // add mode: any entity of the NE preselects the port
//   dlg.SetAccessMode(kAccessModify);      // kAccessShow, kAccessAdd
//   dlg.SetRecord(pvc);                    // show, modify: the PVC's VPI and VCI
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetRecord(), dlg.GetEntity() ...  // what was written, its port
//
// OK puts the PVC to the NE's consistency check, weighs its MAC limit
// against the PVC's filtering-database entries, asks before an enabled
// PPPoE or DHCP PVC becomes static IP, writes, and reads the PVC back: one
// the NE stored but rejected is deleted again when it was being added.
// In show and modify mode OK waits until the PVC and both name lists were
// read, so a failed read never writes defaults over a PVC.

#include <cstdint>
#include <optional>
#include <utility>

#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/KTabDialog.h"
#include "xdsl/VcVlanPages.h"

namespace ovram {

class CXdslVcVlanSettingDlg : public CKTabDialog {
public:
    explicit CXdslVcVlanSettingDlg(ui::Window* parent = nullptr);

    void SetRecord(const PvcRecord& pvc) { record_ = pvc; }
    const PvcRecord& GetRecord() const { return record_; }

    CVcIpTrafficProfilePage ipTrafficPage;
    CVcVlanPriorityPage vlanPriorityPage;
    CVcMacLimitPage macLimitPage;
    CVcUserPriorityPage userPriorityPage;
    CVcNextHopPage nextHopPage;
    CVcServiceTypePage serviceTypePage;

    bool IsRouted() const { return form_.modeIndex == kModeIndexRouted; }

    static constexpr int kModeIndexBridged = 0;
    static constexpr int kModeIndexRouted = 1;

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    // The mode combo's index, which decides the tabs shown.
    struct Form {
        int modeIndex = kModeIndexBridged;
    };

    bool ReadNames();
    bool LoadPvc();
    void OnModeChange();
    void ApplyMode(bool routed);
    PvcRecord Candidate() const;
    // The refusal of a check placed on its tab and control.
    void ShowVerdict(int messageId);
    bool MacLimitAllowed(const PvcRecord& pvc);
    bool TakeoverConfirmed(const PvcRecord& pvc);
    bool ReadBackAccepted(const PvcRecord& pvc, bool adding);

    Form form_;
    // The PVC given, edited (VC and state) and, after IDOK, written.
    PvcRecord record_{};
    std::uint16_t previousVlan_ = kPvcVlanMin;
    // The IP count and MAC limit the NE holds (modify mode), once read: a
    // pair the person left as it was refuses nothing.
    std::optional<std::pair<std::uint8_t, std::uint8_t>> readIpAndMac_;
};

} // namespace ovram
