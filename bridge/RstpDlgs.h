#pragma once
// The rapid spanning tree (802.1w, with an STP-compatible mode) on the two
// GbE uplink ports of controller 1: "Rapid Spanning Tree Protocol for Trunk
// Ports" sets the administrative state, the version, the bridge's timers and
// priority (table 714) and each port's parameters (table 715). RSTP and
// subtend mode on uplink port 2 exclude each other. "Current Status of Rapid
// Spanning Tree Protocol" shows the bridge and the ports as they run.

#include <cstdint>
#include <string>

#include <vector>

#include "bridge/StatusItemPages.h"
#include "bridge/TrunkStatusDlg.h"
#include "core/EntityAddress.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KTabDialog.h"

namespace ovram {

namespace rstp {

inline constexpr int kBridgePriorityStep = 4096;
inline constexpr int kBridgePriorityMax = 61440;
inline constexpr int kPortPriorityStep = 16;
inline constexpr int kPortPriorityMax = 240;
inline constexpr int kMaxAgeMin = 6, kMaxAgeMax = 40;
inline constexpr int kHelloMin = 1, kHelloMax = 10;
inline constexpr int kForwardDelayMin = 4, kForwardDelayMax = 30;
inline constexpr int kTxHoldMin = 1, kTxHoldMax = 10;
inline constexpr std::uint32_t kPathCostMaxRstp = 200000000;
inline constexpr std::uint32_t kPathCostMaxStp = 65535;
// The version as the NE keeps it.
inline constexpr std::uint32_t kVersionRstp = 2;
inline constexpr std::uint32_t kVersionStp = 0;

// 0 when the bridge timers keep both rules of the protocol, else the string
// id of the first rule they break (forward delay against max age, then max
// age against hello time).
int TimerRuleRefusal(int maxAge, int helloTime, int forwardDelay);

// What the dialog makes of the NE's values: a bridge priority truncated to
// a multiple of 4096 and capped, a port priority to a multiple of 16.
std::uint16_t LoadedBridgePriority(std::uint32_t priority);
std::uint8_t LoadedPortPriority(std::uint32_t priority);

// A configured path cost within the version's range (1..200,000,000 under
// RSTP, 1..65,535 STP-compatible).
std::uint32_t ClampedPathCost(std::uint32_t cost, bool rstp);
// A port's path cost as read: 0 is the default (shown as the version's
// default cost), any other value is clamped.
struct PathCostShown {
    bool isDefault;
    std::uint32_t cost;
};
PathCostShown LoadedPathCost(std::uint32_t cost, bool rstp);

// Which controls of a port page may be used.
struct PortEnabling {
    bool enableCheck; // RSTP on the port
    bool active;      // priority, Default, edge and point-to-point
    bool migration;   // protocol migration check
    bool costWritable;
};
PortEnabling PortEnablingFor(bool adminOn, bool portEnabled, bool defaultCost, bool rstp);

// The values of the status pages' rows, in the order of their items; the
// bridge's root port is shown by its level label (rootPort).
std::vector<std::string> BridgeStatusValues(const RstpBridgeRecord& r, const std::string& rootPort);
std::vector<std::string> PortStatusValues(const RstpPortRecord& r);

} // namespace rstp

class CRstpBridgeSettingPage : public CKDialog {
public:
    CRstpBridgeSettingPage();
    struct Fields {
        std::string bridgeId;
        std::uint16_t priority = 32768;
        std::uint8_t maxAge = 0;
        std::uint8_t helloTime = 2;
        std::uint8_t forwardDelay = 15;
        std::uint8_t txHoldCount = 3;
    } fields;
    void Load(const RstpBridgeRecord& r);
    void EnableEditing(bool on);

protected:
    void DoDataExchange(ui::DataExchange& dx) override;

private:
    void OnPriorityLeft();
};

class CRstpPortSettingPage : public CKDialog {
public:
    CRstpPortSettingPage();
    struct Fields {
        std::string portId;
        int enabled = 0;
        std::uint8_t priority = 128;
        int defaultCost = 0;
        std::uint32_t pathCost = 20000;
        int edge = 0;
        int pointToPoint = 0; // combo index: 0 Yes, 1 No, 2 Auto
        int migration = 0;
    } fields;
    // Set by the dialog.
    std::uint32_t version = rstp::kVersionRstp;
    bool adminOn = true;
    EntityIndex portKey = 0;

    void Load(const RstpPortRecord& r);
    RstpPortRecord Build() const;
    // The port as read, and what the values shown of it build: what the
    // person leaves goes back as read.
    RstpPortRecord read{};
    RstpPortRecord shown{};
    // The enabling rules for the page's own controls, from what they show.
    void ApplyRules();
    // Brings a cost the version does not take into its range.
    void ClampPathCost();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
};

class CRstpTrunkPortDlg : public CKTabDialog {
public:
    explicit CRstpTrunkPortDlg(ui::Window* parent = nullptr);

    CRstpBridgeSettingPage& BridgePage() { return bridge_; }
    CRstpPortSettingPage& PortPage(int port) { return ports_[port - 1]; }
    bool HasPortTab(int port) { return IsPageShown(&ports_[port - 1]) != 0; }

    // The enabling rules; with save every page is checked first (false,
    // with the failing page in front, when one refuses).
    bool UpdateControls(bool save);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

private:
    void OnAdminButton(int state);
    void OnVersionChanged();
    int LoadPorts();
    bool AdminOn() const { return admin_ == 0; }
    // The bridge's record of what the dialog shows; what only the status
    // shows goes out as zero.
    RstpBridgeRecord BuildBridge() const;

    int admin_ = 0;   // 0 Enable, 1 Disable
    int version_ = 0; // combo index: 0 RSTP, 1 STP-Compatible
    CRstpBridgeSettingPage bridge_;
    CRstpPortSettingPage ports_[2];
    RstpBridgeRecord bridgeRead_{};
    RstpBridgeRecord bridgeShown_{};
};

class CRstpStatusDlg : public CTrunkStatusDlg {
public:
    explicit CRstpStatusDlg(ui::Window* parent = nullptr);
    CStatusItemListPage& BridgePage() { return bridge_; }
    CStatusItemListPage& PortPage(int port) { return ports_[port - 1]; }
    bool HasPortTab(int port) { return IsPageShown(&ports_[port - 1]) != 0; }
    void Refresh() override;

protected:
    bool OnInitDialog() override;

private:
    CStatusItemListPage bridge_;
    CStatusItemListPage ports_[2];
};

} // namespace ovram
