/*
 * Defines the object identifiers that the requests and replies of these tables are built on. Each
 * MakeTemplate call gives a root, the path below it and a total length, which counts root, path,
 * column and index together. The total therefore has to change whenever the path or the width of
 * the index does. Bindings and reply groups keep the address of a template, and inline constexpr
 * gives each one a single object for the whole program.
 */
#pragma once
// Templates of the xDSL, profile, performance, bridging, multicast and trunk
// tables (same form as the NE system ones in SnmpDrvBinding.h).

#include "snmp/SnmpDrvBinding.h"

namespace ovram::snmp::drv::tpl {

// A template with a value stored at a position after the placeholders (the
// SHDSL endpoint tables name wire pair 1 and the interval kind that way).
constexpr OidTemplate WithStored(OidTemplate t, uint8_t pos, uint32_t value)
{
    // The position counts from zero over the whole identifier, root included. In
    // kShdslEndpointCurr six sub-ids of mib-2 and five of path put the column at 11, ifIndex at
    // 12, unit at 13, side at 14 and the stored wire pair at 15, the last of 16. The template is
    // passed by value, so the argument itself stays unchanged and calls can be nested.
    t.ids[pos] = value;
    return t;
}

// ---- standard tables
inline constexpr OidTemplate kIfEntry = MakeTemplate(Root::Mib2, {2, 2, 1}, 11);
// The length of 14 is six sub-ids for mib-2, six for the path, one for the column and one for
// ifIndex.
inline constexpr OidTemplate kAdslLine = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 1, 1}, 14);
inline constexpr OidTemplate kAtucPhys = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 2, 1}, 14);
inline constexpr OidTemplate kAturPhys = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 3, 1}, 14);
inline constexpr OidTemplate kAtucChan = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 4, 1}, 14);
inline constexpr OidTemplate kAturChan = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 5, 1}, 14);
inline constexpr OidTemplate kAtucPerf = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 6, 1}, 14);
inline constexpr OidTemplate kAturPerf = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 7, 1}, 14);
// An interval number follows ifIndex, which makes the length 15 instead of 14.
inline constexpr OidTemplate kAtucInterval = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 8, 1}, 15);
inline constexpr OidTemplate kAturInterval = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 9, 1}, 15);
inline constexpr OidTemplate kAtucChanPerf = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 10, 1}, 14);
inline constexpr OidTemplate kAturChanPerf = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 11, 1}, 14);
// Indexed by name: after 6 + 6 + 1 sub-ids, 32 of the 45 are left for the characters, the same
// limit as kMaxNameIndex in SnmpFamilyBuild.cpp.
inline constexpr OidTemplate kLineConfProfile = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 14, 1}, 45);
inline constexpr OidTemplate kAlarmConfProfile = MakeTemplate(Root::Mib2, {10, 94, 1, 1, 15, 1}, 45);
// In this branch a current table is followed by its interval table, 18 and 19 for ATU-C, 20 and 21
// for ATU-R. The base tables above alternate between the two ends instead, so the numbers can't be
// carried over by a fixed step.
inline constexpr OidTemplate kAtucPerfExt = MakeTemplate(Root::Mib2, {10, 94, 3, 1, 18, 1}, 14);
inline constexpr OidTemplate kAturPerfExt = MakeTemplate(Root::Mib2, {10, 94, 3, 1, 20, 1}, 14);
inline constexpr OidTemplate kAtucIntervalExt = MakeTemplate(Root::Mib2, {10, 94, 3, 1, 19, 1}, 15);
inline constexpr OidTemplate kAturIntervalExt = MakeTemplate(Root::Mib2, {10, 94, 3, 1, 21, 1}, 15);
inline constexpr OidTemplate kConfProfileExt = MakeTemplate(Root::Mib2, {10, 94, 3, 1, 22, 1}, 45);
inline constexpr OidTemplate kAlarmConfProfileExt = MakeTemplate(Root::Mib2, {10, 94, 3, 1, 23, 1}, 45);
inline constexpr OidTemplate kVlanStatic = MakeTemplate(Root::Mib2, {17, 7, 1, 4, 3, 1}, 14);
// A group of scalars, marked by the last argument. The object number stands where a table has its
// column, and one closing sub-id follows: 6 + 2 + 1 + 1 = 10.
inline constexpr OidTemplate kStp = MakeTemplate(Root::Mib2, {17, 2}, 10, true);
inline constexpr OidTemplate kStpPort = MakeTemplate(Root::Mib2, {17, 2, 15, 1}, 12);
inline constexpr OidTemplate kStpExtPort = MakeTemplate(Root::Mib2, {17, 2, 19, 1}, 12);
// The IEEE link aggregation MIB lies outside mib-2, so its path is written from the first arc. Ten
// path sub-ids, a column and one index sub-id give 12.
inline constexpr OidTemplate kLacpPort =
    MakeTemplate(Root::Absolute, {1, 2, 840, 10006, 300, 43, 1, 2, 1, 1}, 12);
inline constexpr OidTemplate kShdslSpanConf = MakeTemplate(Root::Mib2, {10, 48, 1, 1, 1}, 13);
inline constexpr OidTemplate kShdslSpanStatus = MakeTemplate(Root::Mib2, {10, 48, 1, 2, 1}, 13);
// .column.ifIndex.unit.side.1
inline constexpr OidTemplate kShdslEndpointCurr = WithStored(MakeTemplate(Root::Mib2, {10, 48, 1, 5, 1}, 16), 15, 1);
// .column.ifIndex.unit.side.1.interval
inline constexpr OidTemplate kShdsl15Min = WithStored(MakeTemplate(Root::Mib2, {10, 48, 1, 6, 1}, 17), 15, 1);
// .column.ifIndex.unit.side.1.day, day 1
inline constexpr OidTemplate kShdsl1Day =
    WithStored(WithStored(MakeTemplate(Root::Mib2, {10, 48, 1, 7, 1}, 17), 15, 1), 16, 1);
// The path is one sub-id shorter than that of the ADSL profiles, so 44 leaves the same 32
// characters for the name.
inline constexpr OidTemplate kShdslSpanConfProfile = MakeTemplate(Root::Mib2, {10, 48, 1, 10, 1}, 44);
inline constexpr OidTemplate kShdslAlarmProfile = MakeTemplate(Root::Mib2, {10, 48, 1, 11, 1}, 44);

// ---- the NE's own xDSL objects
inline constexpr OidTemplate kPmThresholdExt = MakeTemplate(Root::Ent, {2, 2, 1, 1, 1}, 46);
// The lengths under Root::Ent work out with a root of eight sub-ids: 8 + 5 + 1 + 1 = 15 for a
// table with a single index sub-id.
inline constexpr OidTemplate kBitsAtuc = MakeTemplate(Root::Ent, {2, 2, 1, 2, 1}, 15);
inline constexpr OidTemplate kBitsAtur = MakeTemplate(Root::Ent, {2, 2, 1, 3, 1}, 15);
// Scalars again: 8 + 4 for root and path, then the object number and the closing sub-id, give 14.
inline constexpr OidTemplate kLoopDiag = MakeTemplate(Root::Ent, {2, 2, 1, 4}, 14, true);
inline constexpr OidTemplate kLoopMonitor = MakeTemplate(Root::Ent, {2, 2, 1, 14}, 14, true);
inline constexpr OidTemplate kSelt = MakeTemplate(Root::Ent, {2, 2, 1, 15}, 14, true);
inline constexpr OidTemplate kLineProfileExt = MakeTemplate(Root::Ent, {2, 2, 1, 5, 1}, 46);
inline constexpr OidTemplate kAtucPmExt = MakeTemplate(Root::Ent, {2, 2, 1, 10, 1}, 15);
inline constexpr OidTemplate kAturPmExt = MakeTemplate(Root::Ent, {2, 2, 1, 11, 1}, 15);
// The history tables have one index sub-id more than the two tables above, hence 16.
inline constexpr OidTemplate kAtucHistExt = MakeTemplate(Root::Ent, {2, 2, 1, 12, 1}, 16);
inline constexpr OidTemplate kAturHistExt = MakeTemplate(Root::Ent, {2, 2, 1, 13, 1}, 16);
inline constexpr OidTemplate kRateExt = MakeTemplate(Root::Ent, {2, 2, 1, 16, 1}, 15);
inline constexpr OidTemplate kLineSetting = MakeTemplate(Root::Ent, {2, 2, 1, 17}, 14, true);
inline constexpr OidTemplate kBcastVlan = MakeTemplate(Root::Ent, {2, 2, 1, 18, 1}, 15);
// Three index sub-ids follow the column: 8 + 4 + 1 + 3 = 16.
inline constexpr OidTemplate kPvc = MakeTemplate(Root::Ent, {2, 11, 1, 1}, 16);
inline constexpr OidTemplate kPvcCheck = MakeTemplate(Root::Ent, {2, 11, 3}, 13, true);
inline constexpr OidTemplate kIpTraffic = MakeTemplate(Root::Ent, {2, 11, 2, 2, 1}, 46);
// One path sub-id fewer than kIpTraffic, so 45 leaves the same 32 index positions as 46 does
// there.
inline constexpr OidTemplate kNextHop = MakeTemplate(Root::Ent, {2, 6, 1, 1}, 45);
inline constexpr OidTemplate kPolicingProfile = MakeTemplate(Root::Ent, {2, 16, 3, 1, 1}, 46);
inline constexpr OidTemplate kPortPolicing = MakeTemplate(Root::Ent, {2, 16, 1, 1, 1}, 15);

// ---- bridging, multicast and trunk
inline constexpr OidTemplate kFdb = MakeTemplate(Root::Ent, {2, 1, 9, 1, 1}, 23);
inline constexpr OidTemplate kFdbConfigured = MakeTemplate(Root::Ent, {2, 1, 9, 6, 1}, 23);
inline constexpr OidTemplate kMacControl = MakeTemplate(Root::Ent, {2, 1, 9, 5}, 14, true);
inline constexpr OidTemplate kSpoofStatus = MakeTemplate(Root::Ent, {2, 1, 9, 2, 1}, 23);
// Two index sub-ids fewer than kSpoofStatus, so the length is 21 and an index made for one does
// not fit the other.
inline constexpr OidTemplate kSpoofPort = MakeTemplate(Root::Ent, {2, 1, 9, 3, 1}, 21);
inline constexpr OidTemplate kAcl = MakeTemplate(Root::Ent, {2, 1, 9, 4, 1}, 23);
// Root and path already take 14 of the 15 sub-ids, which leaves one position after them. Other
// tables of length 15 have a path of five and so two positions left.
inline constexpr OidTemplate kCosQueue = MakeTemplate(Root::Ent, {2, 1, 18, 1, 1, 2}, 15);
inline constexpr OidTemplate kDscp = MakeTemplate(Root::Ent, {2, 16, 2}, 13, true);
// As with kCosQueue, the path of six leaves a single position.
inline constexpr OidTemplate kDscpMap = MakeTemplate(Root::Ent, {2, 16, 2, 2, 1, 1}, 15);
inline constexpr OidTemplate kMcastChanProfile = MakeTemplate(Root::Ent, {2, 5, 1, 2, 1}, 15);
inline constexpr OidTemplate kMcastPort = MakeTemplate(Root::Ent, {2, 5, 2, 1}, 14);
inline constexpr OidTemplate kMcastSvcProfile = MakeTemplate(Root::Ent, {2, 5, 3, 2, 1}, 46);
inline constexpr OidTemplate kIgmpGeneral = MakeTemplate(Root::Ent, {2, 1, 16, 3}, 14, true);
inline constexpr OidTemplate kIgmp = MakeTemplate(Root::Ent, {2, 3, 1}, 13, true);
inline constexpr OidTemplate kMcastChanStatus = MakeTemplate(Root::Ent, {2, 3, 1, 4, 1}, 21);
inline constexpr OidTemplate kIgmpProxy = MakeTemplate(Root::Ent, {2, 14}, 12, true);
// Four index sub-ids here and nine in kMcastPortStatus, after the same 8 + 4 + 1.
inline constexpr OidTemplate kMcastGroup = MakeTemplate(Root::Ent, {2, 14, 5, 1}, 17);
inline constexpr OidTemplate kMcastPortStatus = MakeTemplate(Root::Ent, {2, 14, 6, 1}, 22);
// The paths of the DHCP tables below begin with this one, so a test for this prefix alone would
// match their identifiers too.
inline constexpr OidTemplate kDhcp = MakeTemplate(Root::Ent, {2, 7}, 12, true);
inline constexpr OidTemplate kDhcpServer = MakeTemplate(Root::Ent, {2, 7, 3, 1}, 17);
inline constexpr OidTemplate kDhcpAgent = MakeTemplate(Root::Ent, {2, 7, 4, 1}, 14);
inline constexpr OidTemplate kDhcpSession = MakeTemplate(Root::Ent, {2, 7, 8, 1, 1}, 17);
inline constexpr OidTemplate kPppoe = MakeTemplate(Root::Ent, {2, 1, 20}, 13, true);
inline constexpr OidTemplate kPppoeSession = MakeTemplate(Root::Ent, {2, 19, 1, 1, 1}, 17);
// The path of six sub-ids makes the length 16, although the index is a single sub-id.
inline constexpr OidTemplate kVlanMacLimit = MakeTemplate(Root::Ent, {2, 1, 16, 5, 1, 1}, 16);
inline constexpr OidTemplate kProtoVlan = MakeTemplate(Root::Ent, {2, 1, 27}, 13, true);
inline constexpr OidTemplate kProtoVlanEntry = MakeTemplate(Root::Ent, {2, 1, 27, 2, 1}, 15);
inline constexpr OidTemplate kLag = MakeTemplate(Root::Ent, {2, 13}, 12, true);
inline constexpr OidTemplate kLagFlags = MakeTemplate(Root::Ent, {2, 13, 1, 1}, 14);
inline constexpr OidTemplate kLagGroup = MakeTemplate(Root::Ent, {2, 13, 2, 1}, 14);
inline constexpr OidTemplate kRstp = MakeTemplate(Root::Ent, {2, 1, 17}, 13, true);
// The four trunk tables differ only in the fourth path sub-id and share one index sub-id, so an
// index made for one fits the others.
inline constexpr OidTemplate kTrunkState = MakeTemplate(Root::Ent, {2, 1, 23, 2, 1}, 15);
inline constexpr OidTemplate kTrunkCounters = MakeTemplate(Root::Ent, {2, 1, 23, 3, 1}, 15);
inline constexpr OidTemplate kTrunkMode = MakeTemplate(Root::Ent, {2, 1, 23, 4, 1}, 15);
inline constexpr OidTemplate kTrunkVlanList = MakeTemplate(Root::Ent, {2, 1, 23, 5, 1}, 15);
inline constexpr OidTemplate kSfp = MakeTemplate(Root::Ent, {2, 15, 3, 1}, 14);

} // namespace ovram::snmp::drv::tpl
