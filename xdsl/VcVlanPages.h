#pragma once
// The tab pages of a PVC's settings: IP traffic profile, VLAN and priority,
// MAC limit, user priority, next hop and service type. The VC-to-VLAN
// setting dialog shows them by RFC 2684 mode; the fast provision dialog
// takes the first four again. Each page keeps its values in a small form
// that its fields exchange (UpdateData); the two name pages hold a list
// of names with a Show button that opens the named record in show mode.

#include <cstdint>
#include <string>
#include <vector>

#include "kit/KDialog.h"

namespace ovram {

// Limits of a PVC's fields as the NE takes them.
inline constexpr std::uint16_t kPvcVlanMin = 1;
inline constexpr std::uint16_t kPvcVlanMax = 4094;
inline constexpr std::uint8_t kPvcPriorityMax = 7;
inline constexpr std::uint8_t kPvcMacLimitMin = 1;
inline constexpr std::uint8_t kPvcMacLimitMax = 8;
inline constexpr std::uint8_t kPvcIpCountMin = 1;
inline constexpr std::uint8_t kPvcIpCountMax = 8;

// A list of names (IP traffic profiles, next hops) with its Show button,
// enabled while a name is selected.
class CVcNameListPage : public CKDialog {
public:
    // Fills the list in the given order and selects the first name.
    void SetNames(const std::vector<std::string>& names);
    // Selects the entry spelled exactly so; false, and no selection, when
    // the list has none.
    bool SelectName(const std::string& name);
    // The selected name; empty when none is selected.
    std::string SelectedName() const;
    int ListId() const { return listId_; }

protected:
    CVcNameListPage(int templateId, int listId, int showId);
    bool OnInitDialog() override;
    // Opens the named record in show mode for the page's NE.
    virtual void ShowRecord(const std::string& name) = 0;
    // Whether Show can open anything (a dialog another folder registers
    // may not be there): false keeps the button greyed.
    virtual bool CanShowRecord() const { return true; }

private:
    void Fill();
    void SyncShow();

    int listId_;
    int showId_;
    std::vector<std::string> names_;
    int selected_ = -1;
};

class CVcIpTrafficProfilePage : public CVcNameListPage {
public:
    CVcIpTrafficProfilePage();

protected:
    void ShowRecord(const std::string& name) override;
};

class CVcNextHopPage : public CVcNameListPage {
public:
    CVcNextHopPage();

protected:
    void ShowRecord(const std::string& name) override;
};

struct VcVlanPriority {
    std::uint16_t vlanId = kPvcVlanMin;
    std::uint8_t priority = 0;
};
// "802.1Q/1P": the VLAN of a bridged PVC and its 802.1p priority.
class CVcVlanPriorityPage : public CKDialog {
public:
    CVcVlanPriorityPage();
    VcVlanPriority values;
};

struct VcUserPriority {
    std::uint8_t priority = 0;
};
// "802.1P": the priority of a routed PVC.
class CVcUserPriorityPage : public CKDialog {
public:
    CVcUserPriorityPage();
    VcUserPriority values;
};

struct VcMacLimit {
    std::uint8_t macCount = kPvcMacLimitMin;
    int nonAgedIndex = 1; // 0 Enable, 1 Disable
};
class CVcMacLimitPage : public CKDialog {
public:
    CVcMacLimitPage();
    VcMacLimit values;
};

// Service types in list order.
inline constexpr int kServiceIndexPppoe = 0;
inline constexpr int kServiceIndexDhcp = 1;
inline constexpr int kServiceIndexStaticIp = 2;
std::uint32_t ServiceTypeOfIndex(int index);
int IndexOfServiceType(std::uint32_t serviceType);

struct VcServiceType {
    int typeIndex = kServiceIndexStaticIp;
    std::uint8_t ipCount = kPvcIpCountMin;
    std::uint8_t baseAddress[4] = {};
};
class CVcServiceTypePage : public CKDialog {
public:
    CVcServiceTypePage();
    VcServiceType values;

    // The label of the IP count for a service type: DHCP a maximum, static
    // IP a continuous count; PPPoE leaves it as it is.
    void ShowCountLabel(int typeIndex);
    void EnableTypeList(bool enable);

protected:
    bool OnInitDialog() override;
};

} // namespace ovram
