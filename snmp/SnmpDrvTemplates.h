/*
 * Turns short text notations into constant OID templates. FromSet parses the fixed part into
 * numbers, leaves zeros behind it, and records the whole length and the place where the column
 * goes; WithStored then puts constants into the few templates that need one behind the
 * placeholders. The results are constexpr objects that threads can share without a lock, and kAll
 * points at them for checks. A user's copy is cut at the stored length, so the length, counted by
 * hand for each template, matters as much as the numbers.
 */
#pragma once
// The OID templates every binding of the direct-control driver is made from,
// and that its request rows and reply forms are written against: constant
// object identifiers with zero placeholders for the column and the index.
// Each is written as its fixed part in the short notation (ent.X =
// 1.3.6.1.4.1.32473.1300.X, mib-2.X = 1.3.6.1.2.1.X), what follows the fixed
// part, and its whole length. Users always take a copy of their own, set the
// column and index in it and copy it into a binding, so threads never see
// each other's sub-ids.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ovram::snmp::drv {

// An OID of fixed length with placeholder sub-ids (zeros) for the column and
// the index. Column position = length of the fixed part.
struct OidTemplate {
    // Must hold the longest template: a 32-number name under ent. with five further fixed numbers
    // takes 8 + 5 + 1 + 32 = 46 sub-ids. Entries from `length` on are spare zeros and no part of
    // the OID.
    std::array<uint32_t, 48> ids{};
    // The end cannot be found by looking for zeros in ids, because a zero may be a real sub-id,
    // such as the index of a scalar.
    uint8_t length = 0;     // whole template, placeholders included
    // Equals `length`, one past the last sub-id, when the template has no column, so it is not
    // always a position that may be written. Otherwise the index starts at columnPos + 1.
    uint8_t columnPos = 0;  // 0-based position of the column (or object) sub-id
    bool scalar = false;    // .object.0: the index is the stored 0
    // Both texts are views, not copies, so the characters must outlive the template; string
    // literals do.
    std::string_view fixed; // the fixed part in the short notation
    std::string_view shape; // what follows the fixed part: ".column.name(32)", ".object.0 (scalar)", ...
};

// Builds a template from its fixed part in the short notation ("ent.X" under
// the enterprise subtree, "mib-2.X" under mib-2, else a full dotted OID),
// what follows it, and its total length. A shape ".object.0" makes a scalar;
// a shape that is no dotted list ("none", "27 zero sub-ids") has no column and
// is used as stored. A notation that is not one of these gives an empty
// template, which the checks of the set reject.
constexpr OidTemplate FromSet(std::string_view fixed, std::string_view shape, uint8_t length)
{
    // Starting from all zeros is what makes the placeholders: nothing below writes behind the
    // fixed part.
    OidTemplate t{};
    t.fixed = fixed;
    t.shape = shape;
    uint8_t n = 0;
    std::string_view rest = fixed;
    // The dot belongs to the test and to the four characters removed below, so that the text left
    // starts with a digit. "ent.2.1" gives the eight prefix numbers and leaves "2.1" to be parsed.
    if (rest.starts_with("ent.")) {
        for (uint32_t v : {1u, 3u, 6u, 1u, 4u, 1u, 32473u, 1300u})
            t.ids[n++] = v;
        rest.remove_prefix(4);
    } else if (rest.starts_with("mib-2.")) {
        // Six numbers against eight for "ent.", so with equally many numbers after the prefix the
        // column lies two places earlier here.
        for (uint32_t v : {1u, 3u, 6u, 1u, 2u, 1u})
            t.ids[n++] = v;
        rest.remove_prefix(6);
    }
    uint32_t v = 0;
    bool digits = false;
    // Runs one step past the last character, so that the end of the text closes the last number as
    // a dot does. For "2.1", k = 1 stores the 2 and k = 3 stores the 1.
    for (size_t k = 0; k <= rest.size(); ++k) {
        // The size test has to stand first: it keeps rest[k] from being read when k is at the end.
        if (k == rest.size() || rest[k] == '.') {
            // No digit since the last dot means an empty part: empty text, or a leading, doubled
            // or trailing dot. The second test stops a long notation before it writes past the
            // array.
            if (!digits || n >= t.ids.size())
                return OidTemplate{};
            t.ids[n++] = v;
            v = 0;
            digits = false;
        } else if (rest[k] >= '0' && rest[k] <= '9') {
            v = v * 10 + static_cast<uint32_t>(rest[k] - '0');
            digits = true;
        } else {
            // An unknown prefix ends here too, since its letters were not removed above. The
            // template returned has length 0, so a copy of it is an empty OID.
            return OidTemplate{};
        }
    }
    t.columnPos = shape.starts_with(".") ? n : length;
    // Taken as passed, neither derived from the shape nor compared with n. It has to be the fixed
    // count plus one for the column and one for each number of the index, so a change of either
    // text means counting again.
    t.length = length;
    // Only the start is compared, so the " (scalar)" behind it plays no part.
    t.scalar = shape.starts_with(".object.0");
    return t;
}

// The SHDSL side index that goes with a unit number.
constexpr uint32_t ShdslSide(uint32_t unit) { return unit == 1 ? 2 : 1; }

namespace tpl {

// A template with a value stored at a position after the placeholders (the
// SHDSL endpoint tables name wire pair 1 and the interval kind that way).
constexpr OidTemplate WithStored(OidTemplate t, uint8_t pos, uint32_t value)
{
    // t is the function's own copy, so calls can be nested, as kShdsl1Day does. pos counts from 0
    // over the whole OID, not from the column.
    t.ids[pos] = value;
    return t;
}

// ---- NE system, access, alarm and board tables
inline constexpr OidTemplate kSystem = FromSet("mib-2.1", ".object.0 (scalar)", 9);
// Layout of the scalars: 8 + 2 = 10 fixed numbers, the object number at 10 and the stored 0 at 11,
// which makes 12.
inline constexpr OidTemplate kEntSystem = FromSet("ent.2.1", ".object.0 (scalar)", 12);
// One placeholder only: the model number itself goes to columnPos, 9, and no index follows it.
inline constexpr OidTemplate kModel = FromSet("ent.300", ".model", 10);
inline constexpr OidTemplate kInbandIf = FromSet("ent.2.1.1.1", ".object.0 (scalar)", 14);
inline constexpr OidTemplate kOutbandIf = FromSet("ent.2.1.1.2", ".object.0 (scalar)", 14);
inline constexpr OidTemplate kClock = FromSet("ent.2.1.2", ".object.0 (scalar)", 13);
// An IPv4 index takes four sub-ids: 13 fixed + 1 column + 4 = 18.
inline constexpr OidTemplate kTrapManager = FromSet("ent.2.1.6.1.1", ".column.IPv4", 18);
// The name always takes 20 sub-ids, at 14 to 33, with no count in front of it: 13 + 1 + 20 = 34.
inline constexpr OidTemplate kCommunity = FromSet("ent.2.1.7.1.1", ".column.name(20)", 34);
inline constexpr OidTemplate kSecuredHostSwitch = FromSet("ent.2.1.24", ".object.0 (scalar)", 13);
inline constexpr OidTemplate kSecuredHost = FromSet("ent.2.1.24.2.1", ".column.n", 15);
inline constexpr OidTemplate kBoard = FromSet("ent.2.1.11.1", ".column.n", 14);
inline constexpr OidTemplate kPortReset = FromSet("ent.2.1.12.1.1", ".column.port", 15);
inline constexpr OidTemplate kAlarm = FromSet("ent.2.12.1.3.1.1", ".column.n", 16);
// Two index numbers, at 15 and 16, so one sub-id longer than kAlarm, whose fixed part has the same
// size.
inline constexpr OidTemplate kAlarmDef = FromSet("ent.2.12.1.2.1.1", ".column.n.n", 17);
inline constexpr OidTemplate kAlarmLog = FromSet("ent.2.12.1.4.2.1", ".column.n", 16);
inline constexpr OidTemplate kAlarmInput = FromSet("ent.2.12.1.5.1", ".column.n", 15);
inline constexpr OidTemplate kAlarmOutput = FromSet("ent.2.12.1.6.1", ".column.n", 15);
inline constexpr OidTemplate kOamLoopback = FromSet("ent.2.1.15.1", ".object.0 (scalar)", 14);
inline constexpr OidTemplate kBridgeTp = FromSet("mib-2.17.4", ".object.0 (scalar)", 10);
inline constexpr OidTemplate kHwMonitor = FromSet("ent.2.15.1.1", ".column.n.n.n", 16);
inline constexpr OidTemplate kHwThreshold = FromSet("ent.2.15.2", ".object.0 (scalar)", 13);
// Lies under neither prefix and is therefore written in full. Its eleven numbers are the whole
// OID, so columnPos is 11, equal to the length. It ends in 0, yet scalar stays false, as that flag
// follows the shape text alone.
inline constexpr OidTemplate kTrapOid = FromSet("1.3.6.1.6.3.1.1.4.1.0", "none (used as stored)", 11);
// The width of a name differs by table; here 12 + 1 + 16 = 29.
inline constexpr OidTemplate kUserAccount = FromSet("ent.2.1.19.1", ".column.name(16)", 29);
inline constexpr OidTemplate kEntManagement = FromSet("ent.2.1.16", ".object.0 (scalar)", 13);
inline constexpr OidTemplate kBootPartition = FromSet("ent.2.1.16.2", ".object.0 (scalar)", 14);
inline constexpr OidTemplate kDns = FromSet("ent.2.1.21", ".object.0 (scalar)", 13);
inline constexpr OidTemplate kTimeServer = FromSet("ent.2.1.22", ".object.0 (scalar)", 13);
inline constexpr OidTemplate kRedundancy = FromSet("ent.2.1.16.4", ".object.0 (scalar)", 14);
inline constexpr OidTemplate kPacketFilter = FromSet("ent.2.1.25", ".object.0 (scalar)", 13);
inline constexpr OidTemplate kCascade = FromSet("ent.2.1.26", ".object.0 (scalar)", 13);
// The shape has no leading dot, so columnPos is 41, the length, and does not show where the zeros
// begin: they take 14 to 40.
inline constexpr OidTemplate kTrapSource = FromSet("ent.2.1.26.1.1.5", "27 zero sub-ids", 41);
inline constexpr OidTemplate kRemoteNe = FromSet("ent.2.1.26.4.1", ".column.n", 15);
inline constexpr OidTemplate kFileSystem = FromSet("ent.2.1.16.6", ".object.0 (scalar)", 14);
// A number stands before the name: column at 14, n at 15, name at 16 to 35.
inline constexpr OidTemplate kNeFile = FromSet("ent.2.1.16.6.2.1", ".column.n.name(20)", 36);

// ---- standard tables
inline constexpr OidTemplate kIfEntry = FromSet("mib-2.2.2.1", ".column.ifIndex", 11);
inline constexpr OidTemplate kAdslLine = FromSet("mib-2.10.94.1.1.1.1", ".column.ifIndex", 14);
inline constexpr OidTemplate kAtucPhys = FromSet("mib-2.10.94.1.1.2.1", ".column.ifIndex", 14);
inline constexpr OidTemplate kAturPhys = FromSet("mib-2.10.94.1.1.3.1", ".column.ifIndex", 14);
inline constexpr OidTemplate kAtucChan = FromSet("mib-2.10.94.1.1.4.1", ".column.ifIndex", 14);
inline constexpr OidTemplate kAturChan = FromSet("mib-2.10.94.1.1.5.1", ".column.ifIndex", 14);
inline constexpr OidTemplate kAtucPerf = FromSet("mib-2.10.94.1.1.6.1", ".column.ifIndex", 14);
inline constexpr OidTemplate kAturPerf = FromSet("mib-2.10.94.1.1.7.1", ".column.ifIndex", 14);
// The interval follows the ifIndex: column at 12, ifIndex at 13, interval at 14.
inline constexpr OidTemplate kAtucInterval = FromSet("mib-2.10.94.1.1.8.1", ".column.ifIndex.interval", 15);
inline constexpr OidTemplate kAturInterval = FromSet("mib-2.10.94.1.1.9.1", ".column.ifIndex.interval", 15);
inline constexpr OidTemplate kAtucChanPerf = FromSet("mib-2.10.94.1.1.10.1", ".column.ifIndex", 14);
inline constexpr OidTemplate kAturChanPerf = FromSet("mib-2.10.94.1.1.11.1", ".column.ifIndex", 14);
// Column at 12, name at 13 to 44.
inline constexpr OidTemplate kLineConfProfile = FromSet("mib-2.10.94.1.1.14.1", ".column.name(32)", 45);
inline constexpr OidTemplate kAlarmConfProfile = FromSet("mib-2.10.94.1.1.15.1", ".column.name(32)", 45);
// The extension tables are not numbered in the order used above: 18 and 20 go with 19 and 21 as
// their interval tables, where the base set has 6 and 7 with 8 and 9.
inline constexpr OidTemplate kAtucPerfExt = FromSet("mib-2.10.94.3.1.18.1", ".column.ifIndex", 14);
inline constexpr OidTemplate kAturPerfExt = FromSet("mib-2.10.94.3.1.20.1", ".column.ifIndex", 14);
inline constexpr OidTemplate kAtucIntervalExt = FromSet("mib-2.10.94.3.1.19.1", ".column.ifIndex.interval", 15);
inline constexpr OidTemplate kAturIntervalExt = FromSet("mib-2.10.94.3.1.21.1", ".column.ifIndex.interval", 15);
inline constexpr OidTemplate kConfProfileExt = FromSet("mib-2.10.94.3.1.22.1", ".column.name(32)", 45);
inline constexpr OidTemplate kAlarmConfProfileExt = FromSet("mib-2.10.94.3.1.23.1", ".column.name(32)", 45);
inline constexpr OidTemplate kVlanStatic = FromSet("mib-2.17.7.1.4.3.1", ".column.VLAN id", 14);
inline constexpr OidTemplate kStp = FromSet("mib-2.17.2", ".object.0 (scalar)", 10);
inline constexpr OidTemplate kStpPort = FromSet("mib-2.17.2.15.1", ".column.port", 12);
inline constexpr OidTemplate kStpExtPort = FromSet("mib-2.17.2.19.1", ".column.port", 12);
// Written in full, being under neither prefix: ten fixed numbers, column at 10, port at 11.
inline constexpr OidTemplate kLacpPort = FromSet("1.2.840.10006.300.43.1.2.1.1", ".column.port", 12);
inline constexpr OidTemplate kShdslSpanConf = FromSet("mib-2.10.48.1.1.1", ".column.ifIndex", 13);
inline constexpr OidTemplate kShdslSpanStatus = FromSet("mib-2.10.48.1.2.1", ".column.ifIndex", 13);
// .column.ifIndex.unit.side.1
inline constexpr OidTemplate kShdslEndpointCurr =
    WithStored(FromSet("mib-2.10.48.1.5.1", ".column.ifIndex.unit.side.1", 16), 15, 1);
// .column.ifIndex.unit.side.1.interval
inline constexpr OidTemplate kShdsl15Min =
    WithStored(FromSet("mib-2.10.48.1.6.1", ".column.ifIndex.unit.side.1.interval", 17), 15, 1);
// .column.ifIndex.unit.side.1.day, day 1
inline constexpr OidTemplate kShdsl1Day =
    WithStored(WithStored(FromSet("mib-2.10.48.1.7.1", ".column.ifIndex.unit.side.1.day", 17), 15, 1), 16, 1);
// The fixed part is one number shorter than that of kLineConfProfile, so the name starts at 12
// instead of 13.
inline constexpr OidTemplate kShdslSpanConfProfile = FromSet("mib-2.10.48.1.10.1", ".column.name(32)", 44);
inline constexpr OidTemplate kShdslAlarmProfile = FromSet("mib-2.10.48.1.11.1", ".column.name(32)", 44);

// ---- the NE's own xDSL objects
inline constexpr OidTemplate kPmThresholdExt = FromSet("ent.2.2.1.1.1", ".column.name(32)", 46);
inline constexpr OidTemplate kBitsAtuc = FromSet("ent.2.2.1.2.1", ".column.port", 15);
inline constexpr OidTemplate kBitsAtur = FromSet("ent.2.2.1.3.1", ".column.port", 15);
inline constexpr OidTemplate kLoopDiag = FromSet("ent.2.2.1.4", ".object.0 (scalar)", 14);
inline constexpr OidTemplate kLoopMonitor = FromSet("ent.2.2.1.14", ".object.0 (scalar)", 14);
inline constexpr OidTemplate kSelt = FromSet("ent.2.2.1.15", ".object.0 (scalar)", 14);
// At 13 + 1 + 32 = 46 this is among the longest templates, two short of the array's size.
inline constexpr OidTemplate kLineProfileExt = FromSet("ent.2.2.1.5.1", ".column.name(32)", 46);
inline constexpr OidTemplate kAtucPmExt = FromSet("ent.2.2.1.10.1", ".column.port", 15);
inline constexpr OidTemplate kAturPmExt = FromSet("ent.2.2.1.11.1", ".column.port", 15);
inline constexpr OidTemplate kAtucHistExt = FromSet("ent.2.2.1.12.1", ".column.port.interval", 16);
inline constexpr OidTemplate kAturHistExt = FromSet("ent.2.2.1.13.1", ".column.port.interval", 16);
inline constexpr OidTemplate kRateExt = FromSet("ent.2.2.1.16.1", ".column.port", 15);
inline constexpr OidTemplate kLineSetting = FromSet("ent.2.2.1.17", ".object.0 (scalar)", 14);
inline constexpr OidTemplate kBcastVlan = FromSet("ent.2.2.1.18.1", ".column.n", 15);
// Port at 13, VPI at 14, VCI at 15.
inline constexpr OidTemplate kPvc = FromSet("ent.2.11.1.1", ".column.port.VPI.VCI", 16);
inline constexpr OidTemplate kPvcCheck = FromSet("ent.2.11.3", ".object.0 (scalar)", 13);
inline constexpr OidTemplate kIpTraffic = FromSet("ent.2.11.2.2.1", ".column.name(32)", 46);
// Twelve fixed numbers, so the name starts at 13; in kIpTraffic and kPolicingProfile it starts at
// 14.
inline constexpr OidTemplate kNextHop = FromSet("ent.2.6.1.1", ".column.name(32)", 45);
inline constexpr OidTemplate kPolicingProfile = FromSet("ent.2.16.3.1.1", ".column.name(32)", 46);
inline constexpr OidTemplate kPortPolicing = FromSet("ent.2.16.1.1.1", ".column.port", 15);

// ---- bridging, multicast and trunk
inline constexpr OidTemplate kFdb = FromSet("ent.2.1.9.1.1", ".column.port.VPI.VCI.MAC(6)", 23);
// Port at 14, VPI at 15, VCI at 16, and the MAC as six sub-ids at 17 to 22.
inline constexpr OidTemplate kFdbConfigured = FromSet("ent.2.1.9.6.1", ".column.port.VPI.VCI.MAC(6)", 23);
inline constexpr OidTemplate kMacControl = FromSet("ent.2.1.9.5", ".object.0 (scalar)", 14);
// The MAC comes first here: 14 to 19, then port at 20, VPI at 21 and VCI at 22. The length is 23
// as for kFdb, so an index filled in the other order would not show in the length.
inline constexpr OidTemplate kSpoofStatus = FromSet("ent.2.1.9.2.1", ".column.MAC(6).port.VPI.VCI", 23);
inline constexpr OidTemplate kSpoofPort = FromSet("ent.2.1.9.3.1", ".column.MAC(6).port", 21);
inline constexpr OidTemplate kAcl = FromSet("ent.2.1.9.4.1", ".column.port.VPI.VCI.MAC(6)", 23);
// The column, 2, is already the last fixed number. columnPos, 14, is thus the place of the
// priority, and writing a column there would overwrite the index.
inline constexpr OidTemplate kCosQueue = FromSet("ent.2.1.18.1.1.2", ".priority (0..7)", 15);
inline constexpr OidTemplate kDscp = FromSet("ent.2.16.2", ".object.0 (scalar)", 13);
// As in kCosQueue, columnPos takes the priority, and the column is part of the fixed text.
inline constexpr OidTemplate kDscpMap = FromSet("ent.2.16.2.2.1.1", ".priority (0..7)", 15);
inline constexpr OidTemplate kMcastChanProfile = FromSet("ent.2.5.1.2.1", ".column.n", 15);
inline constexpr OidTemplate kMcastPort = FromSet("ent.2.5.2.1", ".column.port", 14);
inline constexpr OidTemplate kMcastSvcProfile = FromSet("ent.2.5.3.2.1", ".column.name(32)", 46);
inline constexpr OidTemplate kIgmpGeneral = FromSet("ent.2.1.16.3", ".object.0 (scalar)", 14);
inline constexpr OidTemplate kIgmp = FromSet("ent.2.3.1", ".object.0 (scalar)", 13);
inline constexpr OidTemplate kMcastChanStatus = FromSet("ent.2.3.1.4.1", ".column.n.MAC(6)", 21);
inline constexpr OidTemplate kIgmpProxy = FromSet("ent.2.14", ".object.0 (scalar)", 12);
inline constexpr OidTemplate kMcastGroup = FromSet("ent.2.14.5.1", ".column.IPv4", 17);
// Port at 13, then the two IPv4 values at 14 to 17 and 18 to 21.
inline constexpr OidTemplate kMcastPortStatus = FromSet("ent.2.14.6.1", ".column.port.IPv4.IPv4", 22);
inline constexpr OidTemplate kDhcp = FromSet("ent.2.7", ".object.0 (scalar)", 12);
inline constexpr OidTemplate kDhcpServer = FromSet("ent.2.7.3.1", ".column.IPv4", 17);
inline constexpr OidTemplate kDhcpAgent = FromSet("ent.2.7.4.1", ".column.port", 14);
// One more fixed number than kPvc, so the same three index parts start at 14 here and at 13 there.
inline constexpr OidTemplate kDhcpSession = FromSet("ent.2.7.8.1.1", ".column.port.VPI.VCI", 17);
inline constexpr OidTemplate kPppoe = FromSet("ent.2.1.20", ".object.0 (scalar)", 13);
inline constexpr OidTemplate kPppoeSession = FromSet("ent.2.19.1.1.1", ".column.port.VPI.VCI", 17);
inline constexpr OidTemplate kVlanMacLimit = FromSet("ent.2.1.16.5.1.1", ".column.VLAN id", 16);
inline constexpr OidTemplate kProtoVlan = FromSet("ent.2.1.27", ".object.0 (scalar)", 13);
inline constexpr OidTemplate kProtoVlanEntry = FromSet("ent.2.1.27.2.1", ".column.n", 15);
inline constexpr OidTemplate kLag = FromSet("ent.2.13", ".object.0 (scalar)", 12);
// Extends the scalar base of kLag: position 10, which takes the object number there, holds a fixed
// 1 here and a 2 in kLagGroup.
inline constexpr OidTemplate kLagFlags = FromSet("ent.2.13.1.1", ".column.n", 14);
inline constexpr OidTemplate kLagGroup = FromSet("ent.2.13.2.1", ".column.n", 14);
inline constexpr OidTemplate kRstp = FromSet("ent.2.1.17", ".object.0 (scalar)", 13);
// The four trunk tables share one layout, column at 13 and port at 14, and differ only in the
// sub-id at 11, which runs from 2 to 5.
inline constexpr OidTemplate kTrunkState = FromSet("ent.2.1.23.2.1", ".column.port", 15);
inline constexpr OidTemplate kTrunkCounters = FromSet("ent.2.1.23.3.1", ".column.port", 15);
inline constexpr OidTemplate kTrunkMode = FromSet("ent.2.1.23.4.1", ".column.port", 15);
inline constexpr OidTemplate kTrunkVlanList = FromSet("ent.2.1.23.5.1", ".column.port", 15);
// Column at 12, port at 13. A template added to the set also has to be entered in kAll by hand, or
// a check that walks the list passes it over.
inline constexpr OidTemplate kSfp = FromSet("ent.2.15.3.1", ".column.port", 14);

// Every template above, for the checks of the set.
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
