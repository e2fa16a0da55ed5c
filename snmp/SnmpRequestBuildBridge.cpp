// Request rows of the bridging and service side: multicast profiles and
// channels, IGMP, the filtering database, MAC spoofing, source-MAC access
// control, DHCP, PPPoE, VLANs and the uplink ports.
#include <cstring>

#include "snmp/SnmpFamilyBuildSupport.h"

namespace ovram::snmp::drv::fam {
namespace {

using namespace tpl;

constexpr std::span<const IxPart> kNone{};
constexpr IxPart kIxU16[] = {{Ix::U16, 0}};
constexpr IxPart kIxU32[] = {{Ix::U32, 0}};
constexpr IxPart kIxName[] = {{Ix::Name, 0}};
constexpr IxPart kIxPort[] = {{Ix::Port, 0}};
constexpr IxPart kIxIpv4[] = {{Ix::Ipv4, 0}};
constexpr IxPart kIxPvc[] = {{Ix::Port, 0}, {Ix::U8, 4}, {Ix::U16, 6}};
constexpr IxPart kIxPvcMac[] = {{Ix::Port, 0}, {Ix::U8, 4}, {Ix::U16, 6}, {Ix::Mac, 8}};
constexpr IxPart kIxMcastPortStatus[] = {{Ix::PortAuto, 0}, {Ix::Ipv4, 6}, {Ix::Ipv4, 10}};
constexpr IxPart kIxChannelMac[] = {{Ix::U16, 0}, {Ix::Mac, 2}};
constexpr IxPart kIxSpoofStatus[] = {{Ix::Mac, 0}, {Ix::Port, 8}, {Ix::U8, 12}, {Ix::U16, 14}};
constexpr IxPart kIxSpoofPort[] = {{Ix::Mac, 0}, {Ix::Port, 8}};
constexpr IxPart kIxUplink[] = {{Ix::PortUplink, 0}};
constexpr IxPart kIxPortLevel[] = {{Ix::PortLevel, 0}};
constexpr IxPart kIxOne[] = {{Ix::Const, 0, 1}};
constexpr IxPart kIxTwo[] = {{Ix::Const, 0, 2}};
constexpr IxPart kIxUplink1[] = {{Ix::Uplink, 0, 1}};
constexpr IxPart kIxUplink2[] = {{Ix::Uplink, 0, 2}};

// ---- multicast and IGMP
constexpr uint32_t kChanProfileCols[] = {2, 3, 4, 5, 6, 6};
constexpr auto kChanProfileWalk = Get(kMcastChanProfile, kChanProfileCols);
constexpr std::array<Bind, 5> kChanProfileModify{{
    {&kMcastChanProfile, 2, Vk::Text, 2}, {&kMcastChanProfile, 3, Vk::Ip, 35}, {&kMcastChanProfile, 4, Vk::U32, 40},
    {&kMcastChanProfile, 5, Vk::U8, 39}, {&kMcastChanProfile, 6, Vk::Const, 0, 1}}};
constexpr auto kChanProfileAdd = SwapFirstTwo(kChanProfileModify);
constexpr uint32_t kSvcProfileCols[] = {2, 3, 3, 3};
constexpr auto kSvcProfileWalk = Get(kMcastSvcProfile, kSvcProfileCols);
// The channel-profile bit map: 100 bytes, ids 1 to 800.
constexpr std::array<Bind, 3> kSvcProfileModify{{{&kMcastSvcProfile, 2, Vk::Octets, 33, 100},
                                                 {&kMcastSvcProfile, 3, Vk::Const, 0, 1},
                                                 {&kMcastSvcProfile, 3, Vk::Const, 0, 1}}};
constexpr std::array<Bind, 2> kSvcProfileAdd{{{&kMcastSvcProfile, 2, Vk::Octets, 33, 100},
                                              {&kMcastSvcProfile, 3, Vk::Const, 0, 1}}};
constexpr uint32_t kMcastPortCols[] = {1, 2, 3, 4, 5, 6, 6};
constexpr auto kMcastPortWalk = Get(kMcastPort, kMcastPortCols);
constexpr std::array<Bind, 6> kMcastPortModify{{
    {&kMcastPort, 1, Vk::U8, 4}, {&kMcastPort, 2, Vk::U16, 6}, {&kMcastPort, 3, Vk::U16, 8},
    {&kMcastPort, 4, Vk::U8, 10}, {&kMcastPort, 5, Vk::Text, 11}, {&kMcastPort, 6, Vk::U32, 44}}};
constexpr auto kMcastPortAdd = SwapFirstTwo(kMcastPortModify);
constexpr std::array<Bind, 1> kMcastPortDelete{{{&kMcastPort, 6, Vk::Const, 0, 6}}};
constexpr auto kGroupWalk = Range<2, 7>(kMcastGroup);
constexpr auto kMcastPortStatusWalk = Range<3, 4>(kMcastPortStatus);
constexpr auto kChanStatusWalk = Range<3, 3>(kMcastChanStatus);
constexpr std::array<Bind, 2> kSnoopGet{{{&kIgmp, 1}, {&kIgmp, 3}}};
constexpr std::array<Bind, 2> kSnoopSet{{{&kIgmp, 3, Vk::U32, 8}, {&kIgmp, 1, Vk::OneTwo, 0}}};
constexpr auto kProxyGet = Range<1, 4>(kIgmpProxy);
constexpr std::array<Bind, 4> kProxySet{{{&kIgmpProxy, 2, Vk::U8, 4}, {&kIgmpProxy, 1, Vk::OneTwo, 0},
                                         {&kIgmpProxy, 3, Vk::U8, 5}, {&kIgmpProxy, 4, Vk::OneTwo, 8}}};
constexpr uint32_t kIgmpCols[] = {3, 5, 6, 7};
constexpr uint32_t kProxyCols[] = {2, 3, 4, 1};
constexpr auto kIgmpBothGet = Cat(Range<1, 3>(kIgmpGeneral), Get(kIgmp, kIgmpCols), Get(kIgmpProxy, kProxyCols));
constexpr std::array<Bind, 10> kIgmpBothSet{{
    {&kIgmpGeneral, 1, Vk::U32, 0}, {&kIgmpGeneral, 2, Vk::U32, 36}, {&kIgmpGeneral, 3, Vk::U32, 40},
    {&kIgmp, 3, Vk::U32, 8}, {&kIgmp, 5, Vk::OneTwo, 24}, {&kIgmp, 6, Vk::U8, 28}, {&kIgmp, 7, Vk::U32, 32},
    {&kIgmpProxy, 2, Vk::U8, 12}, {&kIgmpProxy, 3, Vk::U32, 16}, {&kIgmpProxy, 4, Vk::OneTwo, 20}}};

// ---- filtering database, MAC spoofing and access control
constexpr auto kFdbConfiguredWalk = Range<2, 4>(kFdbConfigured);
constexpr std::array<Bind, 1> kFdbConfiguredDelete{{{&kFdbConfigured, 4, Vk::Const, 0, 6}}};
constexpr std::array<Bind, 1> kStaticMacAdd{{{&kFdbConfigured, 4, Vk::Const, 0, 1}}};
constexpr auto kFdbWalk = Range<2, 4>(kFdb);
constexpr std::array<Bind, 1> kFdbDelete{{{&kFdb, 4, Vk::Const, 0, 6}}};
constexpr auto kMacControlGet = Range<7, 13>(kMacControl);
constexpr std::array<Bind, 6> kMacControlSet{{
    {&kMacControl, 1, Vk::U32, 0}, {&kMacControl, 2, Vk::Mac, 4}, {&kMacControl, 3, Vk::Port, 12},
    {&kMacControl, 4, Vk::U8, 16}, {&kMacControl, 5, Vk::U16, 18}, {&kMacControl, 6, Vk::Const, 0, 0}}};
constexpr std::array<Bind, 6> kSpoofControlSet{{
    kMacControlSet[1], kMacControlSet[0], kMacControlSet[2], kMacControlSet[3], kMacControlSet[4],
    {&kMacControl, 6, Vk::Const, 0, 1}}};
constexpr auto kSpoofStatusWalk = Range<2, 3>(kSpoofStatus);
constexpr auto kSpoofPortWalk = Range<2, 2>(kSpoofPort);
constexpr std::array<Bind, 1> kSpoofPortSet{{{&kSpoofPort, 2, Vk::U32, 12}}};
constexpr auto kAclWalk = Range<2, 3>(kAcl);
constexpr std::array<Bind, 1> kAclAdd{{{&kAcl, 3, Vk::U32, 16}}};
constexpr std::array<Bind, 1> kAclDelete{{{&kAcl, 3, Vk::Const, 0, 0}}};

// Only the two actions the NE knows (4 and 5) may be written.
int PrepareAclAdd(const FamilyRequest&, const BuildEnv&, const NeView&, Msg* request, Msg*, BindingList*, uint8_t*,
                  std::span<const Bind>*)
{
    if (request->recordSize < 20)
        return kNetDrvParseFailed;
    uint32_t action = 0;
    std::memcpy(&action, Records(request) + 16, 4);
    return action == 4 || action == 5 ? 0 : kNetDrvParseFailed;
}

// ---- DHCP, PPPoE and VLANs
constexpr auto kRelayGet = Range<1, 2>(kDhcp);
constexpr std::array<Bind, 2> kRelaySet{{{&kDhcp, 2, Vk::OneTwo, 4}, {&kDhcp, 1, Vk::OneTwo, 0}}};
constexpr auto kAgentWalk = Range<1, 2>(kDhcpAgent);
constexpr std::array<Bind, 1> kAgentSet{{{&kDhcpAgent, 2, Vk::Text, 85}}};
constexpr uint32_t kServerCols[] = {2, 2, 2};
constexpr auto kServerWalk = Get(kDhcpServer, kServerCols);
constexpr std::array<Bind, 2> kServerAdd{{{&kDhcpServer, 2, Vk::Const, 0, 1}, {&kDhcpServer, 2, Vk::Const, 0, 1}}};
constexpr std::array<Bind, 1> kServerDelete{{{&kDhcpServer, 2, Vk::Const, 0, 6}}};
constexpr auto kBroadcastGet = Range<5, 7>(kDhcp);
constexpr std::array<Bind, 3> kBroadcastSet{{{&kDhcp, 6, Vk::U32, 4}, {&kDhcp, 5, Vk::OneTwo, 0},
                                             {&kDhcp, 7, Vk::U32, 8}}};
constexpr auto kDhcpSessionWalk = Range<3, 7>(kDhcpSession);
constexpr std::array<Bind, 2> kPppoeGet{{{&kPppoe, 1}, {&kPppoe, 1}}};
constexpr std::array<Bind, 1> kPppoeSet{{{&kPppoe, 1, Vk::OneTwo, 0}}};
constexpr auto kPppoeSessionWalk = Range<3, 5>(kPppoeSession);
constexpr auto kVlanWalk = Range<2, 2>(kVlanStatic);
constexpr uint32_t kMacLimitCols[] = {3, 2};
constexpr auto kMacLimitGet = Get(kVlanMacLimit, kMacLimitCols);
constexpr std::array<Bind, 2> kMacLimitSet{{{&kVlanMacLimit, 2, Vk::U32, 4}, {&kVlanMacLimit, 3, Vk::U32, 8}}};
constexpr uint32_t kProtoVlanCols[] = {2, 3, 4, 4};
constexpr auto kProtoVlanWalk = Get(kProtoVlanEntry, kProtoVlanCols);
constexpr std::array<Bind, 3> kProtoVlanModify{{{&kProtoVlanEntry, 2, Vk::Text, 2},
                                                {&kProtoVlanEntry, 3, Vk::U16, 36},
                                                {&kProtoVlanEntry, 4, Vk::U32, 40}}};
constexpr auto kProtoVlanAdd = SwapFirstTwo(kProtoVlanModify);
constexpr std::array<Bind, 1> kProtoVlanDelete{{{&kProtoVlanEntry, 4, Vk::Const, 0, 6}}};
constexpr std::array<Bind, 2> kProtoVlanSettingGet{{{&kProtoVlan, 1}, {&kProtoVlan, 1}}};
constexpr std::array<Bind, 1> kProtoVlanSettingSet{{{&kProtoVlan, 1, Vk::OneTwo, 0}}};

// ---- uplink ports
constexpr uint32_t kTrunkIfCols[] = {10, 11, 12, 13, 14, 16, 17, 18, 19, 20};
constexpr auto kTrunkCountersGet = Cat(Get(kIfEntry, kTrunkIfCols), Range<1, 2>(kTrunkCounters));
constexpr std::array<Bind, 3> kTrunkStateWalk{{{&kIfEntry, 7}, {&kIfEntry, 8}, {&kTrunkState, 1}}};
constexpr std::array<Bind, 2> kTrunkStateSet{{{&kIfEntry, 7, Vk::U32, 4}, {&kTrunkState, 1, Vk::OneTwo, 12}}};
constexpr std::array<Bind, 2> kTrunkModeWalk{{{&kTrunkMode, 1}, {&kTrunkMode, 1}}};
constexpr std::array<Bind, 1> kTrunkModeSet{{{&kTrunkMode, 1, Vk::TwoOne, 4}}};
constexpr auto kSfpWalk = Range<1, 15>(kSfp);
constexpr std::array<Bind, 3> kTrunkVlansWalk{{{&kTrunkMode, 2}, {&kTrunkMode, 2}, {&kTrunkMode, 2}}};
// The VLAN bit map: 512 bytes, VLANs 1 to 4095.
constexpr std::array<Bind, 1> kTrunkVlansSet{{{&kTrunkMode, 2, Vk::Octets, 4, 512}}};
constexpr std::array<Bind, 3> kTrunkVlanListWalk{{{&kTrunkVlanList, 1}, {&kTrunkVlanList, 1}, {&kTrunkVlanList, 1}}};
constexpr auto kLagGet = Cat(Range<2, 3>(kLagGroup, kIxOne), Range<2, 3>(kLagGroup, kIxTwo),
                             Range<2, 3>(kLagFlags, kIxOne), Range<2, 3>(kLagFlags, kIxTwo), Range<3, 4>(kLag));
constexpr std::array<Bind, 10> kLagSet{{
    {&kLagFlags, 2, Vk::OneZero, 8, 0, kIxOne}, {&kLagFlags, 3, Vk::OneZero, 12, 0, kIxOne},
    {&kLagFlags, 2, Vk::OneZero, 16, 0, kIxTwo}, {&kLagFlags, 3, Vk::OneZero, 20, 0, kIxTwo},
    {&kLagGroup, 2, Vk::U8, 24, 0, kIxOne}, {&kLagGroup, 3, Vk::U16, 26, 0, kIxOne},
    {&kLagGroup, 2, Vk::U8, 28, 0, kIxTwo}, {&kLagGroup, 3, Vk::U16, 30, 0, kIxTwo},
    {&kLag, 3, Vk::U32, 0}, {&kLag, 4, Vk::U16, 4}}};
constexpr uint32_t kLacpCols[] = {2, 3, 5, 7, 9, 11, 12, 14, 15, 17, 19, 21, 23};
constexpr auto kLacpGet = Cat(Get(kLacpPort, kLacpCols, kIxUplink1), Get(kLacpPort, kLacpCols, kIxUplink2));
constexpr std::array<Bind, 2> kLagTrunkGet{{{&kLag, 5}, {&kLag, 5}}};
constexpr std::array<Bind, 1> kLagTrunkSet{{{&kLag, 5, Vk::OneTwo, 0}}};
constexpr std::array<Bind, 1> kRstpSwitch{{{&kRstp, 1}}};
constexpr std::array<Bind, 2> kStpTail{{{&kStp, 16}, {&kStp, 17}}};
constexpr std::array<Bind, 1> kUplinkSpeed{{{&kIfEntry, 6, Vk::Null, 0, 0, kIxUplink1}}};
constexpr auto kRstpGet = Cat(kRstpSwitch, Range<2, 9>(kStp), Range<11, 14>(kStp), kStpTail, kUplinkSpeed);
constexpr std::array<Bind, 7> kRstpSet{{
    {&kRstp, 1, Vk::OneTwo, 0}, {&kStp, 2, Vk::U16, 8}, {&kStp, 12, Vk::Hundredths, 16},
    {&kStp, 13, Vk::Hundredths, 17}, {&kStp, 14, Vk::Hundredths, 18}, {&kStp, 16, Vk::U32, 4},
    {&kStp, 17, Vk::U8, 19}}};
constexpr uint32_t kStpPortCols[] = {2, 3, 4, 6, 7, 8, 9, 10, 11};
constexpr auto kRstpPortWalk = Cat(Get(kStpPort, kStpPortCols), Range<1, 6>(kStpExtPort));
constexpr std::array<Bind, 6> kRstpPortSet{{
    {&kStpPort, 2, Vk::U8, 4}, {&kStpPort, 4, Vk::OneTwo, 8}, {&kStpExtPort, 1, Vk::OneTwo, 16},
    {&kStpExtPort, 2, Vk::OneTwo, 20}, {&kStpExtPort, 4, Vk::U32, 24}, {&kStpExtPort, 6, Vk::U32, 12}}};
// Priorities 0 to 7 are the last sub-id of these two tables.
constexpr std::array<Bind, 2> kDscpSwitchTwice{{{&kDscp, 1}, {&kDscp, 1}}};
constexpr std::array<Bind, 1> kDscpSwitchSet{{{&kDscp, 1, Vk::OneTwo, 8}}};
constexpr auto kCosGet = Cat(Range<0, 7>(kCosQueue), Range<0, 7>(kDscpMap), kDscpSwitchTwice);
constexpr auto CosSet()
{
    std::array<Bind, 16> a{};
    for (uint32_t q = 0; q < 8; ++q) {
        a[q] = Bind{&kCosQueue, q, Vk::U8, static_cast<uint16_t>(q)};
        a[8 + q] = Bind{&kDscpMap, q, Vk::U32, static_cast<uint16_t>(12 + 4 * q)};
    }
    return a;
}
constexpr auto kCosSet = Cat(CosSet(), kDscpSwitchSet);

// Walks whose index is the port alone start one below the first port, so
// that the first GetNext returns the first port's own row.
constexpr FamilyRequest kRequests[] = {
    // code type pdu walk more0 trim minus1 entityOff index binds prepare
    {440, 1, 0, Wk::Walk, true, false, false, 0, kIxU16, S(kChanProfileWalk)},
    {440, 2, 0, Wk::None, false, false, false, 0, kIxU16, S(kChanProfileModify)},
    {441, 2, 0, Wk::None, false, false, false, 0, kIxU16, S(kChanProfileAdd)},
    {450, 1, 0, Wk::Walk, true, true, false, 0, kIxName, S(kSvcProfileWalk)},
    {450, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kSvcProfileModify)},
    {451, 2, 0, Wk::None, false, true, false, 0, kIxName, S(kSvcProfileAdd)},
    {470, 1, 0, Wk::Entity, true, false, true, 0, kIxPort, S(kMcastPortWalk)},
    {470, 2, 0, Wk::None, false, false, false, 0, kIxPort, S(kMcastPortModify)},
    {471, 2, 0, Wk::None, false, false, false, 0, kIxPort, S(kMcastPortAdd)},
    {472, 2, 0, Wk::None, false, false, false, 0, kIxPort, S(kMcastPortDelete)},
    {478, 1, 0, Wk::Entity, false, false, false, 0, kIxPvcMac, S(kFdbConfiguredWalk)},
    {479, 2, 0, Wk::None, false, false, false, 0, kIxPvcMac, S(kFdbConfiguredDelete)},
    {480, 1, 0, Wk::Entity, false, false, false, 0, kIxPvcMac, S(kFdbWalk)},
    {481, 1, 0, Wk::Walk, false, false, false, 0, kIxU16, S(kVlanWalk)},
    {482, 2, 0, Wk::None, false, false, false, 0, kIxPvcMac, S(kStaticMacAdd)},
    {483, 2, 0, Wk::None, false, false, false, 0, kIxPvcMac, S(kFdbDelete)},
    {484, 1, 0, Wk::None, false, false, false, 0, kNone, S(kMacControlGet)},
    {484, 2, 0, Wk::None, false, false, false, 0, kNone, S(kMacControlSet)},
    {485, 1, 0, Wk::Walk, false, false, false, 0, kIxSpoofStatus, S(kSpoofStatusWalk)},
    {486, 1, 0, Wk::Entity, false, false, false, 8, kIxSpoofPort, S(kSpoofPortWalk)},
    {486, 2, 0, Wk::None, false, false, false, 0, kIxSpoofPort, S(kSpoofPortSet)},
    {487, 1, 0, Wk::None, false, false, false, 0, kNone, S(kMacControlGet)},
    {487, 2, 0, Wk::None, false, false, false, 0, kNone, S(kSpoofControlSet)},
    {490, 1, 0, Wk::GetOrWalk, false, false, false, 0, kIxIpv4, S(kGroupWalk)},
    {491, 1, 0, Wk::Entity, false, false, false, 0, kIxMcastPortStatus, S(kMcastPortStatusWalk)},
    {492, 1, 0, Wk::Walk, false, false, false, 0, kIxChannelMac, S(kChanStatusWalk)},
    {493, 1, 0, Wk::None, false, false, false, 0, kNone, S(kSnoopGet)},
    {493, 2, 0, Wk::None, false, false, false, 0, kNone, S(kSnoopSet)},
    {494, 1, 0, Wk::None, false, false, false, 0, kNone, S(kProxyGet)},
    {494, 2, 0, Wk::None, false, false, false, 0, kNone, S(kProxySet)},
    {495, 1, 0, Wk::None, false, false, false, 0, kNone, S(kIgmpBothGet)},
    {495, 2, 0, Wk::None, false, false, false, 0, kNone, S(kIgmpBothSet)},
    {500, 1, 0, Wk::None, false, false, false, 0, kNone, S(kRelayGet)},
    {500, 2, 0, Wk::None, false, false, false, 0, kNone, S(kRelaySet)},
    {501, 1, 0, Wk::EntityDrop, false, false, true, 0, kIxPort, S(kAgentWalk)},
    {501, 2, 0, Wk::None, false, false, false, 0, kIxPort, S(kAgentSet)},
    {502, 1, 0, Wk::Walk, true, false, false, 0, kIxIpv4, S(kServerWalk)},
    {503, 2, 0, Wk::None, false, false, false, 0, kIxIpv4, S(kServerAdd)},
    {504, 2, 0, Wk::None, false, false, false, 0, kIxIpv4, S(kServerDelete)},
    {505, 1, 0, Wk::None, false, false, false, 0, kNone, S(kBroadcastGet)},
    {505, 2, 0, Wk::None, false, false, false, 0, kNone, S(kBroadcastSet)},
    {506, 1, 0, Wk::EntityDrop, false, false, false, 0, kIxPvc, S(kDhcpSessionWalk)},
    {510, 1, 0, Wk::None, false, false, false, 0, kNone, S(kPppoeGet)},
    {510, 2, 0, Wk::None, false, false, false, 0, kNone, S(kPppoeSet)},
    {511, 1, 0, Wk::EntityDrop, false, false, false, 0, kIxPvc, S(kPppoeSessionWalk)},
    {520, 1, 0, Wk::Entity, true, false, false, 0, kIxPvcMac, S(kAclWalk)},
    {521, 2, 0, Wk::None, false, false, false, 0, kIxPvcMac, S(kAclAdd), PrepareAclAdd},
    {522, 2, 0, Wk::None, false, false, false, 0, kIxPvcMac, S(kAclDelete)},
    {530, 1, 0, Wk::None, false, false, false, 0, kIxU32, S(kMacLimitGet)},
    {530, 2, 0, Wk::None, false, false, false, 0, kIxU16, S(kMacLimitSet)},
    {540, 1, 0, Wk::Walk, true, false, false, 0, kIxU16, S(kProtoVlanWalk)},
    {540, 2, 0, Wk::None, false, false, false, 0, kIxU16, S(kProtoVlanModify)},
    {541, 1, 0, Wk::Walk, true, false, false, 0, kIxU16, S(kProtoVlanWalk)},
    {541, 2, 0, Wk::None, false, false, false, 0, kIxU16, S(kProtoVlanAdd)},
    // The entry's id is the u16 at 0, its name follows at 2: a wider read
    // would fold the name into the index.
    {542, 2, 0, Wk::None, false, false, false, 0, kIxU16, S(kProtoVlanDelete)},
    {543, 1, 0, Wk::None, false, false, false, 0, kNone, S(kProtoVlanSettingGet)},
    {543, 2, 0, Wk::None, false, false, false, 0, kNone, S(kProtoVlanSettingSet)},
    {700, 1, 0, Wk::None, false, false, false, 0, kIxUplink, S(kTrunkCountersGet)},
    {710, 1, 0, Wk::Uplink, false, false, false, 0, kIxUplink, S(kTrunkStateWalk)},
    {710, 2, 0, Wk::None, false, false, false, 0, kIxUplink, S(kTrunkStateSet)},
    {711, 1, 0, Wk::None, false, false, false, 0, kNone, S(kLagGet)},
    {711, 2, 0, Wk::None, false, false, false, 0, kNone, S(kLagSet)},
    {712, 1, 0, Wk::None, false, false, false, 0, kNone, S(kLacpGet)},
    {713, 1, 0, Wk::None, false, false, false, 0, kNone, S(kLagTrunkGet)},
    {713, 2, 0, Wk::None, false, false, false, 0, kNone, S(kLagTrunkSet)},
    {714, 1, 0, Wk::None, false, false, false, 0, kNone, S(kRstpGet)},
    {714, 2, 0, Wk::None, false, false, false, 0, kNone, S(kRstpSet)},
    {715, 1, 0, Wk::Walk, false, false, false, 0, kIxPortLevel, S(kRstpPortWalk)},
    {715, 2, 0, Wk::None, false, false, false, 0, kIxPortLevel, S(kRstpPortSet)},
    {716, 1, 0, Wk::None, false, false, false, 0, kNone, S(kCosGet)},
    {716, 2, 0, Wk::None, false, false, false, 0, kNone, S(kCosSet)},
    {717, 1, 0, Wk::Uplink, false, false, false, 0, kIxUplink, S(kTrunkModeWalk)},
    {717, 2, 0, Wk::None, false, false, false, 0, kIxUplink, S(kTrunkModeSet)},
    {720, 1, 0, Wk::Uplink, false, false, false, 0, kIxUplink, S(kSfpWalk)},
    {725, 1, 0, Wk::Uplink, false, false, false, 0, kIxUplink, S(kTrunkVlansWalk)},
    {725, 2, 0, Wk::None, false, false, false, 0, kIxUplink, S(kTrunkVlansSet)},
    {726, 1, 0, Wk::Uplink, false, false, false, 0, kIxUplink, S(kTrunkVlanListWalk)},
};

} // namespace

std::span<const FamilyRequest> BridgeRequests() { return kRequests; }

} // namespace ovram::snmp::drv::fam
