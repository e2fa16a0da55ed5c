#pragma once
// The compact OID templates the direct-control driver's request rows and
// reply forms are written against: constant data, users take copies. Each is
// written with the fixed part as the program's template set names it, so the
// sub-ids come from that notation and a test can hold every copy against the
// set; the length, the scalar flag and the stored values are this table's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ovram::snmp::drv {

// An OID of fixed length with placeholder sub-ids (zeros) for the column and
// the index. Column position = length of the fixed part.
struct OidTemplate {
    std::array<uint32_t, 48> ids{};
    uint8_t length = 0;     // whole template, placeholders included
    uint8_t columnPos = 0;  // 0-based position of the column (or object) sub-id
    bool scalar = false;    // .object.0: the index is the stored 0
    std::string_view fixed; // the fixed part in the template set's notation
};

// Builds a template from its fixed part in the set's short notation ("ent.X"
// under the enterprise subtree, "mib-2.X" under mib-2, else a full dotted
// OID) and its total length. A notation that is not one of these gives an
// empty template, which no test of the set accepts.
constexpr OidTemplate FromSet(std::string_view fixed, uint8_t length, bool scalar = false, bool columnless = false)
{
    OidTemplate t{};
    t.fixed = fixed;
    uint8_t n = 0;
    std::string_view rest = fixed;
    if (rest.starts_with("ent.")) {
        for (uint32_t v : {1u, 3u, 6u, 1u, 4u, 1u, 32473u, 1300u})
            t.ids[n++] = v;
        rest.remove_prefix(4);
    } else if (rest.starts_with("mib-2.")) {
        for (uint32_t v : {1u, 3u, 6u, 1u, 2u, 1u})
            t.ids[n++] = v;
        rest.remove_prefix(6);
    }
    uint32_t v = 0;
    bool digits = false;
    for (size_t k = 0; k <= rest.size(); ++k) {
        if (k == rest.size() || rest[k] == '.') {
            if (!digits || n >= t.ids.size())
                return OidTemplate{};
            t.ids[n++] = v;
            v = 0;
            digits = false;
        } else if (rest[k] >= '0' && rest[k] <= '9') {
            v = v * 10 + static_cast<uint32_t>(rest[k] - '0');
            digits = true;
        } else {
            return OidTemplate{};
        }
    }
    t.columnPos = columnless ? length : n;
    t.length = length;
    t.scalar = scalar;
    return t;
}

namespace tpl {

// A template with a value stored at a position after the placeholders (the
// SHDSL endpoint tables name wire pair 1 and the interval kind that way).
constexpr OidTemplate WithStored(OidTemplate t, uint8_t pos, uint32_t value)
{
    t.ids[pos] = value;
    return t;
}

// ---- NE system, access, alarm and board tables
inline constexpr OidTemplate kSystem = FromSet("mib-2.1", 9, true);
inline constexpr OidTemplate kEntSystem = FromSet("ent.2.1", 12, true);
inline constexpr OidTemplate kModel = FromSet("ent.300", 10);
inline constexpr OidTemplate kInbandIf = FromSet("ent.2.1.1.1", 14, true);
inline constexpr OidTemplate kOutbandIf = FromSet("ent.2.1.1.2", 14, true);
inline constexpr OidTemplate kClock = FromSet("ent.2.1.2", 13, true);
inline constexpr OidTemplate kTrapManager = FromSet("ent.2.1.6.1.1", 18);
inline constexpr OidTemplate kCommunity = FromSet("ent.2.1.7.1.1", 34);
inline constexpr OidTemplate kSecuredHostSwitch = FromSet("ent.2.1.24", 13, true);
inline constexpr OidTemplate kSecuredHost = FromSet("ent.2.1.24.2.1", 15);
inline constexpr OidTemplate kBoard = FromSet("ent.2.1.11.1", 14);
inline constexpr OidTemplate kPortReset = FromSet("ent.2.1.12.1.1", 15);
inline constexpr OidTemplate kAlarm = FromSet("ent.2.12.1.3.1.1", 16);
inline constexpr OidTemplate kAlarmDef = FromSet("ent.2.12.1.2.1.1", 17);
inline constexpr OidTemplate kAlarmLog = FromSet("ent.2.12.1.4.2.1", 16);
inline constexpr OidTemplate kAlarmInput = FromSet("ent.2.12.1.5.1", 15);
inline constexpr OidTemplate kAlarmOutput = FromSet("ent.2.12.1.6.1", 15);
inline constexpr OidTemplate kOamLoopback = FromSet("ent.2.1.15.1", 14, true);
inline constexpr OidTemplate kBridgeTp = FromSet("mib-2.17.4", 10, true);
inline constexpr OidTemplate kHwMonitor = FromSet("ent.2.15.1.1", 16);
inline constexpr OidTemplate kHwThreshold = FromSet("ent.2.15.2", 13, true);
inline constexpr OidTemplate kTrapOid = FromSet("1.3.6.1.6.3.1.1.4.1.0", 11, false, true);
inline constexpr OidTemplate kUserAccount = FromSet("ent.2.1.19.1", 29);
inline constexpr OidTemplate kEntManagement = FromSet("ent.2.1.16", 13, true);
inline constexpr OidTemplate kBootPartition = FromSet("ent.2.1.16.2", 14, true);
inline constexpr OidTemplate kDns = FromSet("ent.2.1.21", 13, true);
inline constexpr OidTemplate kTimeServer = FromSet("ent.2.1.22", 13, true);
inline constexpr OidTemplate kRedundancy = FromSet("ent.2.1.16.4", 14, true);
inline constexpr OidTemplate kPacketFilter = FromSet("ent.2.1.25", 13, true);
inline constexpr OidTemplate kCascade = FromSet("ent.2.1.26", 13, true);
inline constexpr OidTemplate kTrapSource = FromSet("ent.2.1.26.1.1.5", 41, false, true);
inline constexpr OidTemplate kRemoteNe = FromSet("ent.2.1.26.4.1", 15);
inline constexpr OidTemplate kFileSystem = FromSet("ent.2.1.16.6", 14, true);
inline constexpr OidTemplate kNeFile = FromSet("ent.2.1.16.6.2.1", 36);

// ---- standard tables
inline constexpr OidTemplate kIfEntry = FromSet("mib-2.2.2.1", 11);
inline constexpr OidTemplate kAdslLine = FromSet("mib-2.10.94.1.1.1.1", 14);
inline constexpr OidTemplate kAtucPhys = FromSet("mib-2.10.94.1.1.2.1", 14);
inline constexpr OidTemplate kAturPhys = FromSet("mib-2.10.94.1.1.3.1", 14);
inline constexpr OidTemplate kAtucChan = FromSet("mib-2.10.94.1.1.4.1", 14);
inline constexpr OidTemplate kAturChan = FromSet("mib-2.10.94.1.1.5.1", 14);
inline constexpr OidTemplate kAtucPerf = FromSet("mib-2.10.94.1.1.6.1", 14);
inline constexpr OidTemplate kAturPerf = FromSet("mib-2.10.94.1.1.7.1", 14);
inline constexpr OidTemplate kAtucInterval = FromSet("mib-2.10.94.1.1.8.1", 15);
inline constexpr OidTemplate kAturInterval = FromSet("mib-2.10.94.1.1.9.1", 15);
inline constexpr OidTemplate kAtucChanPerf = FromSet("mib-2.10.94.1.1.10.1", 14);
inline constexpr OidTemplate kAturChanPerf = FromSet("mib-2.10.94.1.1.11.1", 14);
inline constexpr OidTemplate kLineConfProfile = FromSet("mib-2.10.94.1.1.14.1", 45);
inline constexpr OidTemplate kAlarmConfProfile = FromSet("mib-2.10.94.1.1.15.1", 45);
inline constexpr OidTemplate kAtucPerfExt = FromSet("mib-2.10.94.3.1.18.1", 14);
inline constexpr OidTemplate kAturPerfExt = FromSet("mib-2.10.94.3.1.20.1", 14);
inline constexpr OidTemplate kAtucIntervalExt = FromSet("mib-2.10.94.3.1.19.1", 15);
inline constexpr OidTemplate kAturIntervalExt = FromSet("mib-2.10.94.3.1.21.1", 15);
inline constexpr OidTemplate kConfProfileExt = FromSet("mib-2.10.94.3.1.22.1", 45);
inline constexpr OidTemplate kAlarmConfProfileExt = FromSet("mib-2.10.94.3.1.23.1", 45);
inline constexpr OidTemplate kVlanStatic = FromSet("mib-2.17.7.1.4.3.1", 14);
inline constexpr OidTemplate kStp = FromSet("mib-2.17.2", 10, true);
inline constexpr OidTemplate kStpPort = FromSet("mib-2.17.2.15.1", 12);
inline constexpr OidTemplate kStpExtPort = FromSet("mib-2.17.2.19.1", 12);
inline constexpr OidTemplate kLacpPort = FromSet("1.2.840.10006.300.43.1.2.1.1", 12);
inline constexpr OidTemplate kShdslSpanConf = FromSet("mib-2.10.48.1.1.1", 13);
inline constexpr OidTemplate kShdslSpanStatus = FromSet("mib-2.10.48.1.2.1", 13);
// .column.ifIndex.unit.side.1
inline constexpr OidTemplate kShdslEndpointCurr = WithStored(FromSet("mib-2.10.48.1.5.1", 16), 15, 1);
// .column.ifIndex.unit.side.1.interval
inline constexpr OidTemplate kShdsl15Min = WithStored(FromSet("mib-2.10.48.1.6.1", 17), 15, 1);
// .column.ifIndex.unit.side.1.day, day 1
inline constexpr OidTemplate kShdsl1Day = WithStored(WithStored(FromSet("mib-2.10.48.1.7.1", 17), 15, 1), 16, 1);
inline constexpr OidTemplate kShdslSpanConfProfile = FromSet("mib-2.10.48.1.10.1", 44);
inline constexpr OidTemplate kShdslAlarmProfile = FromSet("mib-2.10.48.1.11.1", 44);

// ---- the NE's own xDSL objects
inline constexpr OidTemplate kPmThresholdExt = FromSet("ent.2.2.1.1.1", 46);
inline constexpr OidTemplate kBitsAtuc = FromSet("ent.2.2.1.2.1", 15);
inline constexpr OidTemplate kBitsAtur = FromSet("ent.2.2.1.3.1", 15);
inline constexpr OidTemplate kLoopDiag = FromSet("ent.2.2.1.4", 14, true);
inline constexpr OidTemplate kLoopMonitor = FromSet("ent.2.2.1.14", 14, true);
inline constexpr OidTemplate kSelt = FromSet("ent.2.2.1.15", 14, true);
inline constexpr OidTemplate kLineProfileExt = FromSet("ent.2.2.1.5.1", 46);
inline constexpr OidTemplate kAtucPmExt = FromSet("ent.2.2.1.10.1", 15);
inline constexpr OidTemplate kAturPmExt = FromSet("ent.2.2.1.11.1", 15);
inline constexpr OidTemplate kAtucHistExt = FromSet("ent.2.2.1.12.1", 16);
inline constexpr OidTemplate kAturHistExt = FromSet("ent.2.2.1.13.1", 16);
inline constexpr OidTemplate kRateExt = FromSet("ent.2.2.1.16.1", 15);
inline constexpr OidTemplate kLineSetting = FromSet("ent.2.2.1.17", 14, true);
inline constexpr OidTemplate kBcastVlan = FromSet("ent.2.2.1.18.1", 15);
inline constexpr OidTemplate kPvc = FromSet("ent.2.11.1.1", 16);
inline constexpr OidTemplate kPvcCheck = FromSet("ent.2.11.3", 13, true);
inline constexpr OidTemplate kIpTraffic = FromSet("ent.2.11.2.2.1", 46);
inline constexpr OidTemplate kNextHop = FromSet("ent.2.6.1.1", 45);
inline constexpr OidTemplate kPolicingProfile = FromSet("ent.2.16.3.1.1", 46);
inline constexpr OidTemplate kPortPolicing = FromSet("ent.2.16.1.1.1", 15);

// ---- bridging, multicast and trunk
inline constexpr OidTemplate kFdb = FromSet("ent.2.1.9.1.1", 23);
inline constexpr OidTemplate kFdbConfigured = FromSet("ent.2.1.9.6.1", 23);
inline constexpr OidTemplate kMacControl = FromSet("ent.2.1.9.5", 14, true);
inline constexpr OidTemplate kSpoofStatus = FromSet("ent.2.1.9.2.1", 23);
inline constexpr OidTemplate kSpoofPort = FromSet("ent.2.1.9.3.1", 21);
inline constexpr OidTemplate kAcl = FromSet("ent.2.1.9.4.1", 23);
inline constexpr OidTemplate kCosQueue = FromSet("ent.2.1.18.1.1.2", 15);
inline constexpr OidTemplate kDscp = FromSet("ent.2.16.2", 13, true);
inline constexpr OidTemplate kDscpMap = FromSet("ent.2.16.2.2.1.1", 15);
inline constexpr OidTemplate kMcastChanProfile = FromSet("ent.2.5.1.2.1", 15);
inline constexpr OidTemplate kMcastPort = FromSet("ent.2.5.2.1", 14);
inline constexpr OidTemplate kMcastSvcProfile = FromSet("ent.2.5.3.2.1", 46);
inline constexpr OidTemplate kIgmpGeneral = FromSet("ent.2.1.16.3", 14, true);
inline constexpr OidTemplate kIgmp = FromSet("ent.2.3.1", 13, true);
inline constexpr OidTemplate kMcastChanStatus = FromSet("ent.2.3.1.4.1", 21);
inline constexpr OidTemplate kIgmpProxy = FromSet("ent.2.14", 12, true);
inline constexpr OidTemplate kMcastGroup = FromSet("ent.2.14.5.1", 17);
inline constexpr OidTemplate kMcastPortStatus = FromSet("ent.2.14.6.1", 22);
inline constexpr OidTemplate kDhcp = FromSet("ent.2.7", 12, true);
inline constexpr OidTemplate kDhcpServer = FromSet("ent.2.7.3.1", 17);
inline constexpr OidTemplate kDhcpAgent = FromSet("ent.2.7.4.1", 14);
inline constexpr OidTemplate kDhcpSession = FromSet("ent.2.7.8.1.1", 17);
inline constexpr OidTemplate kPppoe = FromSet("ent.2.1.20", 13, true);
inline constexpr OidTemplate kPppoeSession = FromSet("ent.2.19.1.1.1", 17);
inline constexpr OidTemplate kVlanMacLimit = FromSet("ent.2.1.16.5.1.1", 16);
inline constexpr OidTemplate kProtoVlan = FromSet("ent.2.1.27", 13, true);
inline constexpr OidTemplate kProtoVlanEntry = FromSet("ent.2.1.27.2.1", 15);
inline constexpr OidTemplate kLag = FromSet("ent.2.13", 12, true);
inline constexpr OidTemplate kLagFlags = FromSet("ent.2.13.1.1", 14);
inline constexpr OidTemplate kLagGroup = FromSet("ent.2.13.2.1", 14);
inline constexpr OidTemplate kRstp = FromSet("ent.2.1.17", 13, true);
inline constexpr OidTemplate kTrunkState = FromSet("ent.2.1.23.2.1", 15);
inline constexpr OidTemplate kTrunkCounters = FromSet("ent.2.1.23.3.1", 15);
inline constexpr OidTemplate kTrunkMode = FromSet("ent.2.1.23.4.1", 15);
inline constexpr OidTemplate kTrunkVlanList = FromSet("ent.2.1.23.5.1", 15);
inline constexpr OidTemplate kSfp = FromSet("ent.2.15.3.1", 14);

// Every template above, for the checks against the program's set.
inline constexpr const OidTemplate* kAll[] = {
    &kSystem, &kEntSystem, &kModel, &kInbandIf, &kOutbandIf, &kClock, &kTrapManager, &kCommunity, &kSecuredHostSwitch,
    &kSecuredHost, &kBoard, &kPortReset, &kAlarm, &kAlarmDef, &kAlarmLog, &kAlarmInput, &kAlarmOutput, &kOamLoopback,
    &kBridgeTp, &kHwMonitor, &kHwThreshold, &kTrapOid, &kUserAccount, &kEntManagement, &kBootPartition, &kDns,
    &kTimeServer, &kRedundancy, &kPacketFilter, &kCascade, &kTrapSource, &kRemoteNe, &kFileSystem, &kNeFile,
    &kIfEntry, &kAdslLine, &kAtucPhys, &kAturPhys, &kAtucChan, &kAturChan, &kAtucPerf, &kAturPerf, &kAtucInterval,
    &kAturInterval, &kAtucChanPerf, &kAturChanPerf, &kLineConfProfile, &kAlarmConfProfile, &kAtucPerfExt,
    &kAturPerfExt, &kAtucIntervalExt, &kAturIntervalExt, &kConfProfileExt, &kAlarmConfProfileExt, &kVlanStatic, &kStp,
    &kStpPort, &kStpExtPort, &kLacpPort, &kShdslSpanConf, &kShdslSpanStatus, &kShdslEndpointCurr, &kShdsl15Min,
    &kShdsl1Day, &kShdslSpanConfProfile, &kShdslAlarmProfile, &kPmThresholdExt, &kBitsAtuc, &kBitsAtur, &kLoopDiag,
    &kLoopMonitor, &kSelt, &kLineProfileExt, &kAtucPmExt, &kAturPmExt, &kAtucHistExt, &kAturHistExt, &kRateExt,
    &kLineSetting, &kBcastVlan, &kPvc, &kPvcCheck, &kIpTraffic, &kNextHop, &kPolicingProfile, &kPortPolicing, &kFdb,
    &kFdbConfigured, &kMacControl, &kSpoofStatus, &kSpoofPort, &kAcl, &kCosQueue, &kDscp, &kDscpMap,
    &kMcastChanProfile, &kMcastPort, &kMcastSvcProfile, &kIgmpGeneral, &kIgmp, &kMcastChanStatus, &kIgmpProxy,
    &kMcastGroup, &kMcastPortStatus, &kDhcp, &kDhcpServer, &kDhcpAgent, &kDhcpSession, &kPppoe, &kPppoeSession,
    &kVlanMacLimit, &kProtoVlan, &kProtoVlanEntry, &kLag, &kLagFlags, &kLagGroup, &kRstp, &kTrunkState,
    &kTrunkCounters, &kTrunkMode, &kTrunkVlanList, &kSfp};

} // namespace tpl
} // namespace ovram::snmp::drv
