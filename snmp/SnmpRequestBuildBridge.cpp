// Request rows of the bridging and service side: multicast profiles and
// channels, IGMP, the filtering database, MAC spoofing, source-MAC access
// control, DHCP, PPPoE, VLANs and the uplink ports.
#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "core/wire/layouts/PmRecords.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "snmp/SnmpRequestFrame.h"
#include "snmp/SnmpRequestRows.h"

namespace ovram::snmp::drv {
namespace {

using namespace tpl;
using frame::Holds;
using frame::U32Of;

// Rows that pass this empty span take no index part from the record. The link aggregation rows use
// it too, although their tables have several instances: there the single binds carry their own
// index instead.
constexpr std::span<const IxPart> kNone{};
// A fixed index of 1 with an empty field, so no byte of the record is read for it. Together with
// kIxTwo it lets one request address two instances of the same table, as kLagGet and kLagSet do.
constexpr IxPart kIxOne[] = {{Ix::Const, {}, 1}};
constexpr IxPart kIxTwo[] = {{Ix::Const, {}, 2}};
// Like kIxOne these two need no record field, but their kind is Ix::Uplink instead of Ix::Const.
// kLacpGet uses both to read two uplinks in one request, and kUplinkSpeed uses the first.
constexpr IxPart kIxUplink1[] = {{Ix::Uplink, {}, 1}};
constexpr IxPart kIxUplink2[] = {{Ix::Uplink, {}, 2}};
// Shared by the protocol VLAN switch and the trunk aggregation switch. Both set requests therefore
// take their value from the same place in the same record layout.
constexpr FieldAt kSetting = OVRAM_AT(NeSettingRecord, value);

// A filtering-database entry: its PVC and MAC.
template <typename R>
constexpr IxPart kIxPvcMacOf[] = {{Ix::Port, OVRAM_AT(R, portIndex)}, {Ix::U8, OVRAM_AT(R, vpi)},
                                  {Ix::U16, OVRAM_AT(R, vci)}, {Ix::Mac, OVRAM_AT(R, mac)}};
// An uplink port.
template <typename R>
constexpr IxPart kIxUplinkOf[] = {{Ix::PortUplink, OVRAM_AT(R, portIndex)}};

// ---- multicast and IGMP
using Channel = McastChannelProfileRecord;
// The profile is keyed by its u16 id, and its name is an ordinary column. That is why its rows
// below leave trim off, while the service profiles, which are keyed by name, turn it on.
constexpr IxPart kIxChannel[] = {{Ix::U16, OVRAM_AT(Channel, id)}};
// Column 6 stands twice, so a query carries six binds for five different columns. Anything that
// relies on the number of binds has to count six.
constexpr uint32_t kChanProfileCols[] = {2, 3, 4, 5, 6, 6};
constexpr auto kChanProfileWalk = Get(kMcastChanProfile, kChanProfileCols);
constexpr std::array<Bind, 5> kChanProfileModify{{{&kMcastChanProfile, 2, Vk::Text, OVRAM_AT(Channel, name)},
                                                  {&kMcastChanProfile, 3, Vk::Ip, OVRAM_AT(Channel, groupAddress)},
                                                  {&kMcastChanProfile, 4, Vk::U32, OVRAM_AT(Channel, downstreamRate)},
                                                  {&kMcastChanProfile, 5, Vk::U8, OVRAM_AT(Channel, queuePriority)},
                                                  SetConst(kMcastChanProfile, 6, 1)}};
// Built from kChanProfileModify at compile time, so a field added there reaches the create request
// as well. The two leading entries, name and group address, are the ones this step acts on.
// Putting another bind first would change what the create request sends first.
constexpr auto kChanProfileAdd = SwapFirstTwo(kChanProfileModify);
using Service = McastServiceProfileRecord;
// Two different columns but four binds, as column 3 is asked for three times.
constexpr uint32_t kSvcProfileCols[] = {2, 3, 3, 3};
constexpr auto kSvcProfileWalk = Get(kMcastSvcProfile, kSvcProfileCols);
// The channel-profile bit map, ids 1 to 800.
constexpr std::array<Bind, 3> kSvcProfileModify{{{&kMcastSvcProfile, 2, Vk::Octets, OVRAM_AT(Service, channelBits)},
                                                 SetConst(kMcastSvcProfile, 3, 1), SetConst(kMcastSvcProfile, 3, 1)}};
// Written out instead of being derived from kSvcProfileModify, because the two differ in length:
// the modify list sets column 3 to 1 twice, this one once. A change to the channel bits has to be
// made in both lists.
constexpr std::array<Bind, 2> kSvcProfileAdd{{{&kMcastSvcProfile, 2, Vk::Octets, OVRAM_AT(Service, channelBits)},
                                              SetConst(kMcastSvcProfile, 3, 1)}};
using PortChannel = McastChannelRecord;
// Seven binds for six columns, with column 6 repeated at the end.
constexpr uint32_t kMcastPortCols[] = {1, 2, 3, 4, 5, 6, 6};
constexpr auto kMcastPortWalk = Get(kMcastPort, kMcastPortCols);
// Unlike the channel and service profiles, which put a constant 1 into their last column, this
// list takes column 6 from adminState. The sender must fill that field for a modify and for a
// create, since kMcastPortAdd is derived from this list.
constexpr std::array<Bind, 6> kMcastPortModify{{{&kMcastPort, 1, Vk::U8, OVRAM_AT(PortChannel, vpi)},
                                                {&kMcastPort, 2, Vk::U16, OVRAM_AT(PortChannel, vci)},
                                                {&kMcastPort, 3, Vk::U16, OVRAM_AT(PortChannel, vlanId)},
                                                {&kMcastPort, 4, Vk::U8, OVRAM_AT(PortChannel, channelLimit)},
                                                {&kMcastPort, 5, Vk::Text, OVRAM_AT(PortChannel, serviceProfile)},
                                                {&kMcastPort, 6, Vk::U32, OVRAM_AT(PortChannel, adminState)}}};
constexpr auto kMcastPortAdd = SwapFirstTwo(kMcastPortModify);
// Writes 6 into the same column that a modify fills from adminState. Apart from that constant the
// request needs just the port index, so the other fields of the record are not read.
constexpr std::array<Bind, 1> kMcastPortDelete{{SetConst(kMcastPort, 6, 6)}};
using Group = MulticastGroupRecord;
// The group address is the whole key. The row that uses it walks with W::GetOrWalk, the one place
// in this table of requests where that mode occurs.
constexpr IxPart kIxGroup[] = {{Ix::Ipv4, OVRAM_AT(Group, groupAddress)}};
// Range takes both ends in, so this yields the six columns 2, 3, 4, 5, 6 and 7. The same reading
// explains Range<3, 3> further down, which is a list of one column and not an empty one.
constexpr auto kGroupWalk = Range<2, 7>(kMcastGroup);
using ChanState = MulticastChannelStatusRecord;
// Three parts make up the key: port, channel address and client address. Two clients that watch
// the same channel on the same port therefore give two rows. The parts must stay in the order of
// the table's index, or the names built from them would point at other rows.
constexpr IxPart kIxMcastPortStatus[] = {{Ix::PortAuto, OVRAM_AT(ChanState, portIndex)},
                                         {Ix::Ipv4, OVRAM_AT(ChanState, address)},
                                         {Ix::Ipv4, OVRAM_AT(ChanState, clientAddress)}};
constexpr auto kMcastPortStatusWalk = Range<3, 4>(kMcastPortStatus);
// The VLAN id comes before the group MAC. As SNMP orders rows from the leftmost sub-id, a walk
// returns the groups of VLAN 10 together before those of VLAN 11.
constexpr IxPart kIxSnoopEntry[] = {{Ix::U16, OVRAM_AT(IgmpSnoopingEntryRecord, vlanId)},
                                    {Ix::Mac, OVRAM_AT(IgmpSnoopingEntryRecord, groupMac)}};
constexpr auto kChanStatusWalk = Range<3, 3>(kMcastChanStatus);
constexpr std::array<Bind, 2> kSnoopGet{{{&kIgmp, 1}, {&kIgmp, 3}}};
// Sends column 3 before column 1, whereas kSnoopGet reads them the other way round. Each bind
// names its own column and field, so the two lists need not run in parallel.
constexpr std::array<Bind, 2> kSnoopSet{{{&kIgmp, 3, Vk::U32, OVRAM_AT(IgmpSnoopingRecord, agingTime)},
                                         {&kIgmp, 1, Vk::OneTwo, OVRAM_AT(IgmpSnoopingRecord, enabled)}}};
using Proxy = IgmpProxyRecord;
constexpr auto kProxyGet = Range<1, 4>(kIgmpProxy);
// Writes the same four columns that kProxyGet reads, but begins with column 2 and puts the enabled
// switch second.
constexpr std::array<Bind, 4> kProxySet{{{&kIgmpProxy, 2, Vk::U8, OVRAM_AT(Proxy, robustness)},
                                         {&kIgmpProxy, 1, Vk::OneTwo, OVRAM_AT(Proxy, enabled)},
                                         {&kIgmpProxy, 3, Vk::U8, OVRAM_AT(Proxy, queryInterval)},
                                         {&kIgmpProxy, 4, Vk::OneTwo, OVRAM_AT(Proxy, immediateLeave)}}};
using Igmp = IgmpSettingRecord;
constexpr uint32_t kIgmpCols[] = {3, 5, 6, 7};
constexpr uint32_t kProxyCols[] = {2, 3, 4, 1};
// Joins three tables in one query: three columns of kIgmpGeneral, four of kIgmp and four of
// kIgmpProxy, eleven binds in all. The last one is column 1 of kIgmpProxy, which kProxyCols places
// after columns 2 to 4.
constexpr auto kIgmpBothGet = Cat(Range<1, 3>(kIgmpGeneral), Get(kIgmp, kIgmpCols), Get(kIgmpProxy, kProxyCols));
// Ten binds against the eleven of kIgmpBothGet: column 1 of kIgmpProxy is read there but not
// written here. That switch is set through kProxySet, and column 1 of kIgmp through kSnoopSet.
// Several other objects are shared with those two lists, so a value written here also shows up in
// their queries.
constexpr std::array<Bind, 10> kIgmpBothSet{{
    {&kIgmpGeneral, 1, Vk::U32, OVRAM_AT(Igmp, value0)}, {&kIgmpGeneral, 2, Vk::U32, OVRAM_AT(Igmp, queryVersion)},
    {&kIgmpGeneral, 3, Vk::U32, OVRAM_AT(Igmp, reportVersion)}, {&kIgmp, 3, Vk::U32, OVRAM_AT(Igmp, value8)},
    {&kIgmp, 5, Vk::OneTwo, OVRAM_AT(Igmp, snoopingImmediateLeave)},
    {&kIgmp, 6, Vk::U8, OVRAM_AT(Igmp, snoopingQueryRetries)},
    {&kIgmp, 7, Vk::U32, OVRAM_AT(Igmp, snoopingQueryInterval)}, {&kIgmpProxy, 2, Vk::U8, OVRAM_AT(Igmp, value12)},
    {&kIgmpProxy, 3, Vk::U32, OVRAM_AT(Igmp, value16)}, {&kIgmpProxy, 4, Vk::OneTwo, OVRAM_AT(Igmp, flag20)}}};

// ---- filtering database, MAC spoofing and access control
using Fdb = FdbEntryRecord;
// The last of these three columns, 4, is the one that kStaticMacAdd sets to 1 and
// kFdbConfiguredDelete sets to 6.
constexpr auto kFdbConfiguredWalk = Range<2, 4>(kFdbConfigured);
constexpr std::array<Bind, 1> kFdbConfiguredDelete{{SetConst(kFdbConfigured, 4, 6)}};
// The port, VPI, VCI and MAC of the new entry travel in the index, so one constant is all the
// request has to write. It works on the same table as kFdbConfiguredDelete, and not on kFdb.
constexpr std::array<Bind, 1> kStaticMacAdd{{SetConst(kFdbConfigured, 4, 1)}};
constexpr auto kFdbWalk = Range<2, 4>(kFdb);
// Same column and constant as kFdbConfiguredDelete but on kFdb. Both deletes share one index
// layout, so the table named here is what tells the two requests apart.
constexpr std::array<Bind, 1> kFdbDelete{{SetConst(kFdb, 4, 6)}};
using FdbCheck = FdbCheckRecord;
// Reads columns 7 to 13, while both set lists write columns 1 to 6, so a query does not return
// what was last set. The PVC MAC control and the MAC spoofing control use this same list for their
// queries.
constexpr auto kMacControlGet = Range<7, 13>(kMacControl);
// The table has no row index, so the port, VPI, VCI and MAC go out as values instead of as parts
// of the name. Column 6 closes the list with 0 here and with 1 in kSpoofControlSet, which is how
// the two requests differ on the wire.
constexpr std::array<Bind, 6> kMacControlSet{{{&kMacControl, 1, Vk::U32, OVRAM_AT(FdbCheck, status)},
                                              {&kMacControl, 2, Vk::Mac, OVRAM_AT(FdbCheck, mac)},
                                              {&kMacControl, 3, Vk::Port, OVRAM_AT(FdbCheck, portIndex)},
                                              {&kMacControl, 4, Vk::U8, OVRAM_AT(FdbCheck, vpi)},
                                              {&kMacControl, 5, Vk::U16, OVRAM_AT(FdbCheck, vci)},
                                              SetConst(kMacControl, 6, 0)}};
// Picks its binds out of kMacControlSet by position: entries 1, 0, 2, 3 and 4 give columns 2, 1,
// 3, 4 and 5, followed by column 6 set to 1. Reordering or inserting entries in kMacControlSet
// would change this list without any compile error.
constexpr std::array<Bind, 6> kSpoofControlSet{{kMacControlSet[1], kMacControlSet[0], kMacControlSet[2],
                                                kMacControlSet[3], kMacControlSet[4], SetConst(kMacControl, 6, 1)}};
using Spoof = MacSpoofingRecord;
// The MAC leads the key, so the rows of one address follow each other in a walk, whichever ports
// and PVCs it was seen on.
constexpr IxPart kIxSpoofStatus[] = {{Ix::Mac, OVRAM_AT(Spoof, mac)}, {Ix::Port, OVRAM_AT(Spoof, portIndex)},
                                     {Ix::U8, OVRAM_AT(Spoof, vpi)}, {Ix::U16, OVRAM_AT(Spoof, vci)}};
constexpr auto kSpoofStatusWalk = Range<2, 3>(kSpoofStatus);
using SpoofAction = MacSpoofingActionRecord;
// MAC first and port second, the same leading order as kIxSpoofStatus but without the PVC. The set
// request builds its row name from these two fields too, so it needs both of them beside the
// action.
constexpr IxPart kIxSpoofPort[] = {{Ix::Mac, OVRAM_AT(SpoofAction, mac)},
                                   {Ix::Port, OVRAM_AT(SpoofAction, portIndex)}};
constexpr auto kSpoofPortWalk = Range<2, 2>(kSpoofPort);
constexpr std::array<Bind, 1> kSpoofPortSet{{{&kSpoofPort, 2, Vk::U32, OVRAM_AT(SpoofAction, action)}}};
using Acl = SourceMacAclRecord;
constexpr auto kAclWalk = Range<2, 3>(kAcl);
// The action comes straight from the record. PrepareAclAdd runs for this request and limits it to
// two values.
constexpr std::array<Bind, 1> kAclAdd{{{&kAcl, 3, Vk::U32, OVRAM_AT(Acl, action)}}};
// Deleting writes 0 into the action column, where the other delete lists here write 6.
// PrepareAclAdd refuses 0, so an add request cannot turn into a delete.
constexpr std::array<Bind, 1> kAclDelete{{SetConst(kAcl, 3, 0)}};

// Only the two actions the NE knows (4 and 5) may be written.
int PrepareAclAdd(const RequestSpec&, const BuildEnv&, const NeView&, Msg* request, Msg*, BindingList*, uint8_t*,
                  std::span<const Bind>*)
{
    // The length check has to come before U32Of: a request that ends before the action field is
    // turned down here instead of being read past its end.
    if (!Holds(request, OVRAM_AT(Acl, action)))
        return kNetDrvParseFailed;
    const uint32_t action = U32Of(request, OVRAM_AT(Acl, action));
    // Actions 4 and 5 return 0 and leave the bind list alone, so the row's own kAclAdd applies.
    // With 0, 3 or 6 the result is kNetDrvParseFailed, the same code a short request gives, so a
    // caller cannot tell the two cases apart.
    return action == 4 || action == 5 ? 0 : kNetDrvParseFailed;
}

// ---- DHCP, PPPoE and VLANs
constexpr auto kRelayGet = Range<1, 2>(kDhcp);
// Column 2 goes out before column 1. The table kDhcp also holds the broadcast control in columns 5
// to 7, which has its own record and lists, so a relay change leaves those columns alone.
constexpr std::array<Bind, 2> kRelaySet{{{&kDhcp, 2, Vk::OneTwo, OVRAM_AT(DhcpSettingRecord, secondFlag)},
                                         {&kDhcp, 1, Vk::OneTwo, OVRAM_AT(DhcpSettingRecord, relayEnabled)}}};
// Reads two columns, of which kAgentSet writes just the second, the remote id. Column 1 is not set
// by any list here.
constexpr auto kAgentWalk = Range<1, 2>(kDhcpAgent);
constexpr std::array<Bind, 1> kAgentSet{{{&kDhcpAgent, 2, Vk::Text, OVRAM_AT(AgentIdRecord, remoteId)}}};
using Server = DhcpRelayServerRecord;
constexpr IxPart kIxServer[] = {{Ix::Ipv4, OVRAM_AT(Server, address)}};
// One column asked for three times. The server's address is the key, so it comes back in the row
// name and needs no bind of its own.
constexpr uint32_t kServerCols[] = {2, 2, 2};
constexpr auto kServerWalk = Get(kDhcpServer, kServerCols);
// The address is in the index, which leaves column 2 as the one object to write. It is set to 1
// twice in the same request, while kServerDelete sets it to 6 once.
constexpr std::array<Bind, 2> kServerAdd{{SetConst(kDhcpServer, 2, 1), SetConst(kDhcpServer, 2, 1)}};
constexpr std::array<Bind, 1> kServerDelete{{SetConst(kDhcpServer, 2, 6)}};
using Broadcast = DhcpBroadcastControlRecord;
constexpr auto kBroadcastGet = Range<5, 7>(kDhcp);
// Starts with column 6, then 5, then 7, whereas kBroadcastGet reads them in rising order. All
// three sit in the table that also holds the relay switches.
constexpr std::array<Bind, 3> kBroadcastSet{{{&kDhcp, 6, Vk::U32, OVRAM_AT(Broadcast, rateLimit)},
                                             {&kDhcp, 5, Vk::OneTwo, OVRAM_AT(Broadcast, adminState)},
                                             {&kDhcp, 7, Vk::U32, OVRAM_AT(Broadcast, violationAction)}}};
// Five columns, 3 to 7. The index is the PVC, and the row walks with W::EntityDrop, as the PPPoE
// sessions do.
constexpr auto kDhcpSessionWalk = Range<3, 7>(kDhcpSession);
// Asks for the one switch twice, so the query has two binds and kPppoeSet has one.
constexpr std::array<Bind, 2> kPppoeGet{{{&kPppoe, 1}, {&kPppoe, 1}}};
constexpr std::array<Bind, 1> kPppoeSet{{{&kPppoe, 1, Vk::OneTwo, OVRAM_AT(PppoeSettingRecord, subOptions)}}};
constexpr auto kPppoeSessionWalk = Range<3, 5>(kPppoeSession);
constexpr IxPart kIxVlan[] = {{Ix::U16, OVRAM_AT(VlanMembershipRecord, vlanId)}};
constexpr auto kVlanWalk = Range<2, 2>(kVlanStatic);
using MacLimit = VlanMacLimitRecord;
constexpr IxPart kIxMacLimit[] = {{Ix::U16, OVRAM_AT(MacLimit, vlanId)}};
// Column 3, the admin state, is read before column 2, the limit itself. The set list writes 2 and
// then 3, so the position of a bind in one list says nothing about its position in the other.
constexpr uint32_t kMacLimitCols[] = {3, 2};
constexpr auto kMacLimitGet = Get(kVlanMacLimit, kMacLimitCols);
constexpr std::array<Bind, 2> kMacLimitSet{{{&kVlanMacLimit, 2, Vk::U32, OVRAM_AT(MacLimit, macLimit)},
                                            {&kVlanMacLimit, 3, Vk::U32, OVRAM_AT(MacLimit, adminState)}}};
using ProtoVlan = ProtocolVlanRecord;
// The Ethernet type is the key. To change the type of an entry, the old row has to be deleted and
// a new one added, because kProtoVlanModify can reach the name, the VLAN id and the admin state
// but not the key.
constexpr IxPart kIxProtoVlan[] = {{Ix::U16, OVRAM_AT(ProtoVlan, etherType)}};
constexpr uint32_t kProtoVlanCols[] = {2, 3, 4, 4};
constexpr auto kProtoVlanWalk = Get(kProtoVlanEntry, kProtoVlanCols);
constexpr std::array<Bind, 3> kProtoVlanModify{{{&kProtoVlanEntry, 2, Vk::Text, OVRAM_AT(ProtoVlan, name)},
                                                {&kProtoVlanEntry, 3, Vk::U16, OVRAM_AT(ProtoVlan, vlanId)},
                                                {&kProtoVlanEntry, 4, Vk::U32, OVRAM_AT(ProtoVlan, adminState)}}};
constexpr auto kProtoVlanAdd = SwapFirstTwo(kProtoVlanModify);
// Writes 6 into column 4, which a modify fills from adminState, so the delete needs nothing but
// the key from the record.
constexpr std::array<Bind, 1> kProtoVlanDelete{{SetConst(kProtoVlanEntry, 4, 6)}};
constexpr std::array<Bind, 2> kProtoVlanSettingGet{{{&kProtoVlan, 1}, {&kProtoVlan, 1}}};
constexpr std::array<Bind, 1> kProtoVlanSettingSet{{{&kProtoVlan, 1, Vk::OneTwo, kSetting}}};

// ---- uplink ports
constexpr uint32_t kTrunkIfCols[] = {10, 11, 12, 13, 14, 16, 17, 18, 19, 20};
// Ten columns of the interface table and two of the trunk counters make twelve binds under one
// uplink index.
constexpr auto kTrunkCountersGet = Cat(Get(kIfEntry, kTrunkIfCols), Range<1, 2>(kTrunkCounters));
// Column 8 of the interface table is read here but does not appear in kTrunkStateSet, which writes
// column 7 and the auto-negotiation switch.
constexpr std::array<Bind, 3> kTrunkStateWalk{{{&kIfEntry, 7}, {&kIfEntry, 8}, {&kTrunkState, 1}}};
constexpr std::array<Bind, 2> kTrunkStateSet{{{&kIfEntry, 7, Vk::U32, OVRAM_AT(TrunkPortRecord, state1)},
                                              {&kTrunkState, 1, Vk::OneTwo, OVRAM_AT(TrunkPortRecord,
                                               autoNegotiation)}}};
constexpr std::array<Bind, 2> kTrunkModeWalk{{{&kTrunkMode, 1}, {&kTrunkMode, 1}}};
// The kind is Vk::TwoOne, while the other two-valued switches here use Vk::OneTwo or Vk::OneZero.
// Changing it to match the rest would send a different number for the same mode.
constexpr std::array<Bind, 1> kTrunkModeSet{{{&kTrunkMode, 1, Vk::TwoOne, OVRAM_AT(TrunkPortModeRecord, mode)}}};
constexpr auto kSfpWalk = Range<1, 15>(kSfp);
// Three binds for the one column that holds the bit map. Column 1 of the same table is the port
// mode, which has its own record and requests.
constexpr std::array<Bind, 3> kTrunkVlansWalk{{{&kTrunkMode, 2}, {&kTrunkMode, 2}, {&kTrunkMode, 2}}};
// The VLAN bit map, VLANs 1 to 4095.
constexpr std::array<Bind, 1> kTrunkVlansSet{{{&kTrunkMode, 2, Vk::Octets, OVRAM_AT(VlanBitmapRecord, bits)}}};
constexpr std::array<Bind, 3> kTrunkVlanListWalk{{{&kTrunkVlanList, 1}, {&kTrunkVlanList, 1}, {&kTrunkVlanList, 1}}};
// Five pairs of columns, ten binds: the group settings for index 1 and 2, the flags for index 1
// and 2, then two columns of kLag without an index. A plain row index could not express this mix,
// so the row passes kNone.
constexpr auto kLagGet = Cat(Range<2, 3>(kLagGroup, kIxOne), Range<2, 3>(kLagGroup, kIxTwo),
                             Range<2, 3>(kLagFlags, kIxOne), Range<2, 3>(kLagFlags, kIxTwo), Range<3, 4>(kLag));
using Lacp = LacpRecord;
// Covers the same ten objects as kLagGet but sends the flags before the group settings. The sixth
// member of the first eight binds is their own index, and the 0 before it must stay so that the
// index lands in its place. The pairs of flags differ in nothing but kIxOne and kIxTwo, so a
// mix-up there would write the wrong group.
constexpr std::array<Bind, 10> kLagSet{{
    {&kLagFlags, 2, Vk::OneZero, OVRAM_AT(Lacp, flag8), 0, kIxOne},
    {&kLagFlags, 3, Vk::OneZero, OVRAM_AT(Lacp, flag12), 0, kIxOne},
    {&kLagFlags, 2, Vk::OneZero, OVRAM_AT(Lacp, flag16), 0, kIxTwo},
    {&kLagFlags, 3, Vk::OneZero, OVRAM_AT(Lacp, flag20), 0, kIxTwo},
    {&kLagGroup, 2, Vk::U8, OVRAM_AT(Lacp, setting24), 0, kIxOne},
    {&kLagGroup, 3, Vk::U16, OVRAM_AT(Lacp, value26), 0, kIxOne},
    {&kLagGroup, 2, Vk::U8, OVRAM_AT(Lacp, setting28), 0, kIxTwo},
    {&kLagGroup, 3, Vk::U16, OVRAM_AT(Lacp, value30), 0, kIxTwo},
    {&kLag, 3, Vk::U32, OVRAM_AT(Lacp, mode)}, {&kLag, 4, Vk::U16, OVRAM_AT(Lacp, systemPriority)}}};
constexpr uint32_t kLacpCols[] = {2, 3, 5, 7, 9, 11, 12, 14, 15, 17, 19, 21, 23};
// The thirteen columns are read once for each of the two uplinks, which makes 26 binds: the first
// 13 belong to uplink 1 and the rest to uplink 2.
constexpr auto kLacpGet = Cat(Get(kLacpPort, kLacpCols, kIxUplink1), Get(kLacpPort, kLacpCols, kIxUplink2));
constexpr std::array<Bind, 2> kLagTrunkGet{{{&kLag, 5}, {&kLag, 5}}};
constexpr std::array<Bind, 1> kLagTrunkSet{{{&kLag, 5, Vk::OneTwo, kSetting}}};
constexpr std::array<Bind, 1> kRstpSwitch{{{&kRstp, 1}}};
constexpr std::array<Bind, 2> kStpTail{{{&kStp, 16}, {&kStp, 17}}};
// Members are filled by position, so the kind, the empty field and the 0 are spelled out to reach
// the index. That index is needed because the row it ends up in, the bridge query, has none.
constexpr std::array<Bind, 1> kUplinkSpeed{{{&kIfEntry, 6, Vk::Null, {}, 0, kIxUplink1}}};
// One switch, columns 2 to 9, 11 to 14, 16 and 17 of kStp, and the uplink's column 6 add up to 1 +
// 8 + 4 + 2 + 1 = 16 binds. Columns 10 and 15 are passed over, which is why the list is put
// together from pieces.
constexpr auto kRstpGet = Cat(kRstpSwitch, Range<2, 9>(kStp), Range<11, 14>(kStp), kStpTail, kUplinkSpeed);
using Bridge = RstpBridgeRecord;
// The three times in columns 12 to 14 go out as Vk::Hundredths, unlike the plain numbers around
// them. The other columns that kRstpGet reads from kStp are not written.
constexpr std::array<Bind, 7> kRstpSet{{{&kRstp, 1, Vk::OneTwo, OVRAM_AT(Bridge, adminState)},
                                        {&kStp, 2, Vk::U16, OVRAM_AT(Bridge, priority)},
                                        {&kStp, 12, Vk::Hundredths, OVRAM_AT(Bridge, maxAge)},
                                        {&kStp, 13, Vk::Hundredths, OVRAM_AT(Bridge, helloTime)},
                                        {&kStp, 14, Vk::Hundredths, OVRAM_AT(Bridge, forwardDelay)},
                                        {&kStp, 16, Vk::U32, OVRAM_AT(Bridge, version)},
                                        {&kStp, 17, Vk::U8, OVRAM_AT(Bridge, txHoldCount)}}};
using StpPort = RstpPortRecord;
constexpr IxPart kIxStpPort[] = {{Ix::PortLevel, OVRAM_AT(StpPort, portIndex)}};
constexpr uint32_t kStpPortCols[] = {2, 3, 4, 6, 7, 8, 9, 10, 11};
// Nine columns of kStpPort and six of kStpExtPort share one port index, fifteen binds in all.
constexpr auto kRstpPortWalk = Cat(Get(kStpPort, kStpPortCols), Range<1, 6>(kStpExtPort));
// Writes six of those fifteen. The path cost goes to column 6 of kStpExtPort, and columns 3 and 5
// of that table are read but not set.
constexpr std::array<Bind, 6> kRstpPortSet{{{&kStpPort, 2, Vk::U8, OVRAM_AT(StpPort, priority)},
                                            {&kStpPort, 4, Vk::OneTwo, OVRAM_AT(StpPort, rstpEnabled)},
                                            {&kStpExtPort, 1, Vk::OneTwo, OVRAM_AT(StpPort, protocolMigration)},
                                            {&kStpExtPort, 2, Vk::OneTwo, OVRAM_AT(StpPort, edgePort)},
                                            {&kStpExtPort, 4, Vk::U32, OVRAM_AT(StpPort, pointToPoint)},
                                            {&kStpExtPort, 6, Vk::U32, OVRAM_AT(StpPort, pathCost)}}};
// Priorities 0 to 7 are the last sub-id of these two tables.
constexpr std::array<Bind, 2> kDscpSwitchTwice{{{&kDscp, 1}, {&kDscp, 1}}};
constexpr std::array<Bind, 1> kDscpSwitchSet{{{&kDscp, 1, Vk::OneTwo, OVRAM_AT(CosMappingRecord, dscpEnabled)}}};
// Eight queues, eight DSCP values and the switch twice give 18 binds. kCosSet has 17, since it
// sends the switch once.
constexpr auto kCosGet = Cat(Range<0, 7>(kCosQueue), Range<0, 7>(kDscpMap), kDscpSwitchTwice);
// Fills the list in a loop because the binds differ in nothing but the priority. The priority
// takes the place where other binds have a column number, as it is the last sub-id of both tables.
constexpr auto CosSet()
{
    using R = CosMappingRecord;
    // Two groups of eight: entries 0 to 7 for the queues, 8 to 15 for the DSCP values. The size
    // and the loop bound have to change together, or default binds would stay in the list.
    std::array<Bind, 16> a{};
    for (uint32_t q = 0; q < 8; ++q) {
        a[q] = Bind{&kCosQueue, q, Vk::U8, OVRAM_AT_ITEM(R, queueOfPriority, q)};
        // For priority 3 this is entry 11, with sub-id 3 of kDscpMap fed from dscpOfPriority[3],
        // while entry 3 holds the queue of the same priority.
        a[8 + q] = Bind{&kDscpMap, q, Vk::U32, OVRAM_AT_ITEM(R, dscpOfPriority, q)};
    }
    return a;
}
constexpr auto kCosSet = Cat(CosSet(), kDscpSwitchSet);

// Marks rows that are not limited to an entity; those walking with W::Entity or W::EntityDrop name
// a port index instead. Two flags below follow from the index: trim is set where the key is a
// name, and minus1 for the two walks by entity whose key is a port alone.
constexpr FieldAt kNoEntity{};
using W = Walk;

// Walks whose index is the port alone start one below the first port, so
// that the first GetNext returns the first port's own row.
constexpr RequestSpec kRequests[] = {
    // code type pdu walk more0 trim minus1 entity index binds prepare
    {kTableMcastChannelProfiles, kEmsQuery, 0, W::Walk, true, false, false, kNoEntity, kIxChannel, S(kChanProfileWalk)},
    {kTableMcastChannelProfiles, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxChannel,
     S(kChanProfileModify)},
    {kTableMcastChannelProfileCreate, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxChannel,
     S(kChanProfileAdd)},
    {kTableMcastServiceProfiles, kEmsQuery, 0, W::Walk, true, true, false, kNoEntity, kIxNameOf<Service>,
     S(kSvcProfileWalk)},
    {kTableMcastServiceProfiles, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<Service>,
     S(kSvcProfileModify)},
    {kTableMcastServiceProfileCreate, kEmsModify, 0, W::None, false, true, false, kNoEntity, kIxNameOf<Service>,
     S(kSvcProfileAdd)},
    {kTableMcastChannels, kEmsQuery, 0, W::Entity, true, false, true, OVRAM_AT(PortChannel, portIndex),
     kIxPortOf<PortChannel>, S(kMcastPortWalk)},
    {kTableMcastChannels, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPortOf<PortChannel>,
     S(kMcastPortModify)},
    {kTableMcastChannelCreate, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPortOf<PortChannel>,
     S(kMcastPortAdd)},
    {kTableMcastChannelDelete, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPortOf<PortChannel>,
     S(kMcastPortDelete)},
    {kTableConfiguredFdb, kEmsQuery, 0, W::Entity, false, false, false, OVRAM_AT(Fdb, portIndex), kIxPvcMacOf<Fdb>,
     S(kFdbConfiguredWalk)},
    {kTableConfiguredFdbDelete, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPvcMacOf<Fdb>,
     S(kFdbConfiguredDelete)},
    {kTableFdb, kEmsQuery, 0, W::Entity, false, false, false, OVRAM_AT(Fdb, portIndex), kIxPvcMacOf<Fdb>, S(kFdbWalk)},
    {kTableVlanMembership, kEmsQuery, 0, W::Walk, false, false, false, kNoEntity, kIxVlan, S(kVlanWalk)},
    {kTableStaticMacAdd, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPvcMacOf<Fdb>, S(kStaticMacAdd)},
    {kTableFdbDelete, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPvcMacOf<Fdb>, S(kFdbDelete)},
    {kTablePvcMacControl, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kMacControlGet)},
    {kTablePvcMacControl, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kMacControlSet)},
    {kTableMacSpoofingStatus, kEmsQuery, 0, W::Walk, false, false, false, kNoEntity, kIxSpoofStatus,
     S(kSpoofStatusWalk)},
    {kTableSpoofedMacs, kEmsQuery, 0, W::Entity, false, false, false, OVRAM_AT(SpoofAction, portIndex), kIxSpoofPort,
     S(kSpoofPortWalk)},
    {kTableSpoofedMacs, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxSpoofPort, S(kSpoofPortSet)},
    {kTableMacSpoofingControl, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kMacControlGet)},
    {kTableMacSpoofingControl, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kSpoofControlSet)},
    {kTableIgmpProxyGroups, kEmsQuery, 0, W::GetOrWalk, false, false, false, kNoEntity, kIxGroup, S(kGroupWalk)},
    {kTableIgmpProxyMembers, kEmsQuery, 0, W::Entity, false, false, false, OVRAM_AT(ChanState, portIndex),
     kIxMcastPortStatus, S(kMcastPortStatusWalk)},
    {kTableIgmpSnoopingTable, kEmsQuery, 0, W::Walk, false, false, false, kNoEntity, kIxSnoopEntry, S(kChanStatusWalk)},
    {kTableMcastAging, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kSnoopGet)},
    {kTableMcastAging, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kSnoopSet)},
    {kTableIgmpProxy, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kProxyGet)},
    {kTableIgmpProxy, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kProxySet)},
    {kTableIgmpSettings, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kIgmpBothGet)},
    {kTableIgmpSettings, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kIgmpBothSet)},
    {kTableDhcpRelay, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kRelayGet)},
    {kTableDhcpRelay, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kRelaySet)},
    {kTableDhcpAgentInfo, kEmsQuery, 0, W::EntityDrop, false, false, true, OVRAM_AT(AgentIdRecord, portIndex),
     kIxPortOf<AgentIdRecord>, S(kAgentWalk)},
    {kTableDhcpAgentInfo, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPortOf<AgentIdRecord>,
     S(kAgentSet)},
    {kTableDhcpRelayServers, kEmsQuery, 0, W::Walk, true, false, false, kNoEntity, kIxServer, S(kServerWalk)},
    {kTableDhcpRelayServerCreate, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxServer, S(kServerAdd)},
    {kTableDhcpRelayServerDelete, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxServer, S(kServerDelete)},
    {kTableDhcpBroadcastControl, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kBroadcastGet)},
    {kTableDhcpBroadcastControl, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kBroadcastSet)},
    {kTableDhcpSessions, kEmsQuery, 0, W::EntityDrop, false, false, false, OVRAM_AT(DhcpSessionRecord, portIndex),
     kIxPvcOf<DhcpSessionRecord>, S(kDhcpSessionWalk)},
    {kTablePppoeSetting, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kPppoeGet)},
    {kTablePppoeSetting, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kPppoeSet)},
    {kTablePppoeSessions, kEmsQuery, 0, W::EntityDrop, false, false, false, OVRAM_AT(PppoeSessionRecord, portIndex),
     kIxPvcOf<PppoeSessionRecord>, S(kPppoeSessionWalk)},
    {kTableSourceMacAcl, kEmsQuery, 0, W::Entity, true, false, false, OVRAM_AT(Acl, portIndex), kIxPvcMacOf<Acl>,
     S(kAclWalk)},
    {kTableSourceMacAclAdd, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPvcMacOf<Acl>, S(kAclAdd),
     PrepareAclAdd},
    {kTableSourceMacAclDelete, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxPvcMacOf<Acl>, S(kAclDelete)},
    // The VLAN id is the record's u16 key: the query reads it as the set does.
    {kTableVlanMacLimits, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kIxMacLimit, S(kMacLimitGet)},
    {kTableVlanMacLimits, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxMacLimit, S(kMacLimitSet)},
    {kTableProtocolVlans, kEmsQuery, 0, W::Walk, true, false, false, kNoEntity, kIxProtoVlan, S(kProtoVlanWalk)},
    {kTableProtocolVlans, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxProtoVlan, S(kProtoVlanModify)},
    {kTableProtocolVlanAdd, kEmsQuery, 0, W::Walk, true, false, false, kNoEntity, kIxProtoVlan, S(kProtoVlanWalk)},
    {kTableProtocolVlanAdd, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxProtoVlan, S(kProtoVlanAdd)},
    // The entry's key is its u16 Ethernet type; its name follows it and is no
    // part of the index.
    {kTableProtocolVlanDelete, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxProtoVlan,
     S(kProtoVlanDelete)},
    {kTableProtocolVlanSetting, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kProtoVlanSettingGet)},
    {kTableProtocolVlanSetting, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kProtoVlanSettingSet)},
    {kTableTrunkPm, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kIxUplinkOf<TrunkPmRecord>,
     S(kTrunkCountersGet)},
    {kTableTrunkPorts, kEmsQuery, 0, W::Uplink, false, false, false, kNoEntity, kIxUplinkOf<TrunkPortRecord>,
     S(kTrunkStateWalk)},
    {kTableTrunkPorts, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxUplinkOf<TrunkPortRecord>,
     S(kTrunkStateSet)},
    {kTableLinkAggregation, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kLagGet)},
    {kTableLinkAggregation, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kLagSet)},
    {kTableLacpStatus, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kLacpGet)},
    {kTableTrunkAggregation, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kLagTrunkGet)},
    {kTableTrunkAggregation, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kLagTrunkSet)},
    {kTableRstpBridge, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kRstpGet)},
    {kTableRstpBridge, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kRstpSet)},
    {kTableRstpPorts, kEmsQuery, 0, W::Walk, false, false, false, kNoEntity, kIxStpPort, S(kRstpPortWalk)},
    {kTableRstpPorts, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxStpPort, S(kRstpPortSet)},
    {kTableCosMapping, kEmsQuery, 0, W::None, false, false, false, kNoEntity, kNone, S(kCosGet)},
    {kTableCosMapping, kEmsModify, 0, W::None, false, false, false, kNoEntity, kNone, S(kCosSet)},
    {kTableTrunkPortMode, kEmsQuery, 0, W::Uplink, false, false, false, kNoEntity, kIxUplinkOf<TrunkPortModeRecord>,
     S(kTrunkModeWalk)},
    {kTableTrunkPortMode, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxUplinkOf<TrunkPortModeRecord>,
     S(kTrunkModeSet)},
    {kTableSfpInfo, kEmsQuery, 0, W::Uplink, false, false, false, kNoEntity, kIxUplinkOf<SfpInfoRecord>, S(kSfpWalk)},
    {kTableTrunkManualVlans, kEmsQuery, 0, W::Uplink, false, false, false, kNoEntity, kIxUplinkOf<VlanBitmapRecord>,
     S(kTrunkVlansWalk)},
    {kTableTrunkManualVlans, kEmsModify, 0, W::None, false, false, false, kNoEntity, kIxUplinkOf<VlanBitmapRecord>,
     S(kTrunkVlansSet)},
    {kTableTrunkVlanList, kEmsQuery, 0, W::Uplink, false, false, false, kNoEntity, kIxUplinkOf<VlanBitmapRecord>,
     S(kTrunkVlanListWalk)},
};

// Checked while compiling, so a bind whose kind is wider than its record field stops the build
// instead of reading neighbouring bytes at run time.
static_assert(RowsFitFields(kRequests), "a row reads past the field it names");

} // namespace

// The span refers to a constant array with static storage, so nothing is copied and it stays valid
// for as long as the program runs.
std::span<const RequestSpec> BridgeRequests() { return kRequests; }

} // namespace ovram::snmp::drv
