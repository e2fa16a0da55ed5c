#pragma once
// CXdslFastProvisionDlg: one set of port settings and one PVC pattern for
// every xDSL line port of a range of line cards of one type. "List" checks
// the pattern (VPI/VCI overflow, the names chosen, the IP count, and with
// static IP the address rules of the cards whose service type control is
// on) and hands it to the fast provision list, which plans and runs it.
// The dialog stays open for further ranges.
//
//   CXdslFastProvisionDlg dlg(frame);
//   dlg.SetNeEntity(neId, &selected);   // a card or port preselects its type and range
//   dlg.DoModal();

#include <cstdint>
#include <string>
#include <vector>

#include "kit/KTabDialog.h"
#include "xdsl/FastProvisionPlan.h"
#include "xdsl/VcVlanPages.h"

namespace ovram {

// The entries of a profile list by line kind.
inline constexpr std::intptr_t kFpKindAdsl = 1;
inline constexpr std::intptr_t kFpKindShdsl = 2;

// "Port Setting": the ports' state and their line, PM threshold and
// traffic policing profiles. The two hidden lists keep the profiles of
// both line kinds; the card type picks which the visible lists show.
class CXdslPortSettingPage : public CKDialog {
public:
    CXdslPortSettingPage();
    int stateIndex = 0; // 0 Enable, 1 Disable

    void AddProfile(bool pm, const std::string& name, std::intptr_t kind);
    void AddPolicing(const std::string& name);
    // The visible line lists take the hidden entries of the kind, each
    // starting at " <none>"; SHDSL hides the policing controls.
    void ApplyKind(std::intptr_t kind);
    // The chosen name, empty for " <none>".
    std::string Chosen(int comboId) const;

protected:
    bool OnInitDialog() override;

private:
    void SyncShow(int comboId, int showId);
    void ShowChosen(int comboId);
    std::intptr_t kind_ = kFpKindAdsl;
};

struct FpChannelValues {
    std::uint8_t vpiStart = 0;
    std::uint8_t vpiIncrement = 0;
    std::uint16_t vciStart = 32;
    std::uint16_t vciIncrement = 1;
    std::uint16_t vlanStart = 1;
    std::int16_t vlanIncrement = 1;
    std::uint8_t pvcsPerPort = 1;
    int continuous = 0;
};

// What the two "Channel Setting" pages share: the VPI, VCI and PVC
// pattern and the admin state. The VPI and VCI increments exclude each
// other: one made non-zero sets the other to 0, one made zero sets the
// other to 1.
class CFpChannelPage : public CKDialog {
public:
    FpChannelValues values;
    int stateIndex = 0; // 0 Enable, 1 Disable

protected:
    explicit CFpChannelPage(int templateId);

private:
    void IncrementChanged(bool vpi, int value);
    void IncrementLeft(bool vpi);
};

// "Channel Setting" of bridged channels: the shared pattern and the VLAN
// pattern, which is this page's alone.
class CFpBridgedChannelPage final : public CFpChannelPage {
public:
    CFpBridgedChannelPage();
};

// "Channel Setting" of routed channels: the shared pattern only.
class CFpRoutedChannelPage final : public CFpChannelPage {
public:
    CFpRoutedChannelPage();
};

struct FpServiceValues {
    int typeIndex = kServiceIndexStaticIp;
    std::uint8_t ipCount = 1;
    std::uint8_t baseAddress[4] = {};
    std::uint16_t ipIncrement = 1;
};

class CFpServiceTypePage : public CKDialog {
public:
    CFpServiceTypePage();
    FpServiceValues values;
    void EnableTypeList(bool enable);

protected:
    bool OnInitDialog() override;

private:
    void ShowCountLabel(int typeIndex);
};

class CXdslFastProvisionDlg : public CKTabDialog {
public:
    explicit CXdslFastProvisionDlg(ui::Window* parent = nullptr);

    CXdslPortSettingPage portPage;
    CFpBridgedChannelPage bridgedPage;
    CFpRoutedChannelPage routedPage;
    CVcIpTrafficProfilePage ipTrafficPage;
    CVcUserPriorityPage userPriorityPage;
    CVcMacLimitPage macLimitPage;
    CVcNextHopPage nextHopPage;
    CFpServiceTypePage serviceTypePage;

    bool IsRouted() const { return routed_; }
    // The settings the last List press handed to the list.
    const FastProvisionSettings& LastSettings() const { return last_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;

private:
    bool FillTypes();
    void FillSlots(int shelfId, int slotId);
    bool ReadProfiles();
    void OnTypeChange();
    void RangeCheck();
    void SwitchMode(bool routed);
    void OnList();
    bool StaticIpChecked(FastProvisionSettings& s);
    std::uint8_t Chosen(int comboId) const;
    CFpChannelPage& ChannelPage()
    {
        if (routed_)
            return routedPage;
        return bridgedPage;
    }

    bool routed_ = false;
    bool modeEnabled_ = true;
    FastProvisionSettings last_;
};

} // namespace ovram
