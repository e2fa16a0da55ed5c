#pragma once
// Link aggregation of the two GbE uplink ports of controller 1: by LACP or
// statically.
//  - "Link Aggregation Setting": the aggregation type, the LACP system
//    priority, activity and timeout of the two aggregation groups, and each
//    port's group and LACP port priority (table 711);
//  - "Current Status of Link Aggregation": the type and, under LACP, the
//    actor and partner state of both ports (tables 711 and 712);
//  - "Link Aggregation for Trunk Ports": the NE's static link aggregation of
//    trunk ports on or off (table 713).
// Aggregation and subtend mode on uplink port 2 exclude each other: the
// setting is refused while port 2 is a subtend port.

#include <cstdint>
#include <string>

#include <vector>

#include "bridge/StatusItemPages.h"
#include "bridge/TrunkStatusDlg.h"
#include "core/EntityAddress.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KTabDialog.h"

namespace ovram {

// The letters of the LACP actor or partner state bits that are set, in bit
// order and joined by commas ("A,G,S,C" for 0x1D); empty for no bit.
std::string LacpStateText(std::uint8_t state);

// The values of one port's rows of the status page, in the order of its
// items; aggregatorPort is the uplink port the aggregator names.
std::vector<std::string> LacpStatusValues(const LacpStatusRecord& r, unsigned aggregatorPort);

// The type radios in their order.
enum class LagType : int { Lacp = 0, Static = 1, Disable = 2 };

// One aggregation group: activity (0 Active, 1 Passive) and timeout (0 Long,
// 1 Short) as the radios' indexes.
class CLacpSettingPage : public CKDialog {
public:
    CLacpSettingPage();
    int activity = 0;
    int timeout = 0;
    void EnableEditing(bool on);

protected:
    void DoDataExchange(ui::DataExchange& dx) override;
};

// One uplink port: its aggregation group (the combo index) and its LACP port
// priority.
class CLacpPortPriorityPage : public CKDialog {
public:
    CLacpPortPriorityPage();
    // Refills the group combo with "Group 1" up to "Group n" (at least one).
    void SetGroupCount(int count);
    struct Fields {
        int group = 0;
        std::uint16_t priority = 32768;
    } fields;
    void EnableEditing(bool on);

protected:
    bool OnInitDialog() override;

private:
    void FillGroups();
    int groupCount_ = 1;
};

class CLinkAggregationSettingDlg : public CKTabDialog {
public:
    static constexpr int kGroupCount = 2;

    explicit CLinkAggregationSettingDlg(ui::Window* parent = nullptr);

    CLacpSettingPage& GroupPage(int group) { return groups_[group - 1]; }
    CLacpPortPriorityPage& PortPage(int port) { return ports_[port - 1]; }
    LagType Type() const { return type_; }
    // After OK: the record written.
    const LacpRecord& Written() const { return written_; }

    // The enabling rules of the type; with save every page is checked first
    // (false, and the failing page in front, when one refuses).
    bool UpdateControls(bool save);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

private:
    void OnTypeButton(LagType type);
    void Load(const LacpRecord& r);
    LacpRecord Build() const;

    struct Fields {
        std::uint16_t systemPriority = 32768;
    } fields_;
    LagType type_ = LagType::Disable;
    CLacpSettingPage groups_[kGroupCount];
    CLacpPortPriorityPage ports_[2];
    LacpRecord written_{};
    // The record read, and the one the values shown of it would make: OK
    // sends the one read with what the person changed.
    LacpRecord read_{};
    LacpRecord shown_{};
};

// The static link aggregation of trunk ports.
class CTrunkLinkAggregationDlg : public CKDialog {
public:
    explicit CTrunkLinkAggregationDlg(ui::Window* parent = nullptr);

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    // Disable until read.
    NeSettingRecord setting_{};
};

class CLinkAggregationStatusDlg : public CTrunkStatusDlg {
public:
    explicit CLinkAggregationStatusDlg(ui::Window* parent = nullptr);
    CLinkAggregationGroupStatusPage& PortPage(int port) { return ports_[port - 1]; }
    void Refresh() override;

protected:
    bool OnInitDialog() override;

private:
    CLinkAggregationGroupStatusPage ports_[2];
};

void OpenLinkAggregationSettingDialog(std::uint32_t neId, const CEntityRef& entity);
void OpenTrunkLinkAggregationDialog(std::uint32_t neId);

} // namespace ovram
