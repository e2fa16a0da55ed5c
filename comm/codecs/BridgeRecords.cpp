/*
 * Converts bridging, multicast, DHCP, trunk, RSTP and CoS records between the client's binary
 * structs and the server's fixed-width text records. Slot arrays tie a struct member to a text
 * offset, a width and a conversion, and the layouts built from them are bound to table codes and
 * command ids by the request and reply tables. A request row encodes the client record through its
 * layout, and a reply row decodes the text back, often through the same layout. Source-MAC access
 * control and CoS mapping replies need hand-written functions, because the text there decides the
 * table code or collapses into one record. The tables hold no mutable state, and kBridgeFamily is
 * the one object visible outside.
 */
#include "comm/codecs/BridgeRecords.h"

#include "comm/EmsLayout.h"
#include "comm/codecs/RecordCodecSupport.h"
#include "core/EntityAddress.h"

namespace ovram::comm {

namespace {

// The server's text records carry 85 bytes of port bits; the client records
// hold room for the NE's longer lists.
constexpr std::size_t kPortBitsCarried = 85;

// Queries keyed by an entity (the range of PortNumbers below it), a group
// or a port.
using GroupKey = MulticastGroupQueryKey;
// The group address fills bytes 0 to 15, enough for the longest dotted IPv4 text (15 characters)
// and a terminator. No slot claims the remaining bytes of the 148-byte query, and the request row
// repeats that 148, so the two numbers must be changed together.
constexpr EmsSlot kGroupQuerySlots[] = {OVRAM_SLOT(GroupKey, groupAddress, 0, 16, Ip)};
constexpr EmsLayout kGroupQuery = Layout(kGroupQuerySlots, sizeof(GroupKey), 148);

// The replies of those queries, read only. Port bit lists carry 85 bytes.
using Fdb = FdbEntryRecord;
// The slots lie back to back: 0+8=8, 8+18=26, 26+4=30, 30+6=36, 36+8=44. Widening one moves the
// offset of every slot after it as well as the total in the layout. All are marked Reply, as the
// query for this table is encoded by kPortBoundsQuery instead.
constexpr EmsSlot kFdbEntrySlots[] = {
    OVRAM_SLOT(Fdb, portIndex, 0, 8, LinePort, Reply),
    OVRAM_SLOT(Fdb, mac, 8, 18, Mac, Reply),
    OVRAM_SLOT(Fdb, vpi, 26, 4, Int, Reply),
    OVRAM_SLOT(Fdb, vci, 30, 6, Uint, Reply),
    OVRAM_SLOT(Fdb, status, 36, 8, Uint, Reply),
};
constexpr EmsLayout kFdbEntry = Layout(kFdbEntrySlots, sizeof(Fdb), 44);

using Vlan = VlanMembershipRecord;
// Five bytes leave room for a four-digit VLAN id and a terminator. The port list follows as raw
// bytes, not digits, so 5+85 gives the 90 that both the layout and the reply row state.
constexpr EmsSlot kVlanMembershipSlots[] = {
    OVRAM_SLOT(Vlan, vlanId, 0, 5, Int, Reply),
    OVRAM_SLOT(Vlan, portBits, 5, kPortBitsCarried, Bytes, Reply),
};
constexpr EmsLayout kVlanMembership = Layout(kVlanMembershipSlots, sizeof(Vlan), 90);

using Group = MulticastGroupRecord;
// The two addresses share one format and differ only by offset: the group at 0, the second address
// at 16. The port list is last, at 64, so a different kPortBitsCarried would change the total of
// 149 but no other offset here.
constexpr EmsSlot kMulticastGroupSlots[] = {
    OVRAM_SLOT(Group, groupAddress, 0, 16, Ip, Reply),
    OVRAM_SLOT(Group, address, 16, 16, Ip, Reply),
    OVRAM_SLOT(Group, portIndex, 32, 8, LinePort, Reply),
    OVRAM_SLOT(Group, upTime, 40, 12, Uint, Reply),
    OVRAM_SLOT(Group, memberCount, 52, 12, Uint, Reply),
    OVRAM_SLOT(Group, portBits, 64, kPortBitsCarried, Bytes, Reply),
};
constexpr EmsLayout kMulticastGroup = Layout(kMulticastGroupSlots, sizeof(Group), 149);

using ChannelStatus = MulticastChannelStatusRecord;
// The same 31 bytes serve as the size of the query and of the reply, although the query writes its
// text through kLinePortQuery and these slots are read only.
constexpr EmsSlot kChannelStatusSlots[] = {
    OVRAM_SLOT(ChannelStatus, portIndex, 0, 8, LinePort, Reply),
    OVRAM_SLOT(ChannelStatus, vlanId, 8, 5, Uint, Reply),
    OVRAM_SLOT(ChannelStatus, address, 13, 16, Ip, Reply),
    OVRAM_SLOT(ChannelStatus, state, 29, 2, Uint, Reply),
};
constexpr EmsLayout kChannelStatus = Layout(kChannelStatusSlots, sizeof(ChannelStatus), 31);

using Snooping = IgmpSnoopingEntryRecord;
// The MAC sits between the VLAN and the port list, so the list starts at 5+18=23 and ends at
// 23+85=108. The VLAN slot matches the one in kVlanMembershipSlots, but the port list does not
// share its offset.
constexpr EmsSlot kSnoopingSlots[] = {
    OVRAM_SLOT(Snooping, vlanId, 0, 5, Int, Reply),
    OVRAM_SLOT(Snooping, groupMac, 5, 18, Mac, Reply),
    OVRAM_SLOT(Snooping, portBits, 23, kPortBitsCarried, Bytes, Reply),
};
constexpr EmsLayout kSnooping = Layout(kSnoopingSlots, sizeof(Snooping), 108);

// Multicast aging, IGMP settings, DHCP relay. The aging reply's second
// member is always 1.
using Aging = IgmpSnoopingRecord;
// Slots without a direction mark work both ways, so this one layout encodes the modify request and
// decodes both the query reply and the modify reply. The constant slot takes no text bytes, which
// is why the total is 2+8=10.
constexpr EmsSlot kAgingSlots[] = {
    OVRAM_SLOT(Aging, enabled, 0, 2, Switch),
    OVRAM_SLOT(Aging, agingTime, 2, 8, Uint),
    OVRAM_CONSTANT_SLOT(Aging, one, 1),
};
constexpr EmsLayout kAging = Layout(kAgingSlots, sizeof(Aging), 10);

// IGMP settings: one value is read back into its low byte alone.
using Igmp = IgmpSettingRecord;
// value16 has two slots over the same text bytes, 14 to 17. The request slot covers the whole
// member, while the reply slot addresses a single byte of it through Item(0, 1), so a value read
// back can be at most 255. Keeping both at offset 14 leaves flag20 at 18 in either direction.
constexpr EmsSlot kIgmpSlots[] = {
    OVRAM_SLOT(Igmp, value0, 0, 2, Uint),
    OVRAM_SLOT(Igmp, flag4, 2, 2, Switch),
    OVRAM_SLOT(Igmp, value8, 4, 8, Uint),
    OVRAM_SLOT(Igmp, value12, 12, 2, Uint),
    OVRAM_SLOT(Igmp, value16, 14, 4, Uint, Request),
    EmsSlot{OVRAM_AT(Igmp, value16).Item(0, 1), 14, 4, EmsSlotKind::Uint, EmsSlotWay::Reply},
    OVRAM_SLOT(Igmp, flag20, 18, 2, Switch),
};
constexpr EmsLayout kIgmp = Layout(kIgmpSlots, sizeof(Igmp), 20);

using Dhcp = DhcpSettingRecord;
// Both flags can be set as well as read. The query request sends no record at all, so these four
// bytes appear in the modify request and in the replies.
constexpr EmsSlot kDhcpSettingSlots[] = {
    OVRAM_SLOT(Dhcp, relayEnabled, 0, 2, Switch),
    OVRAM_SLOT(Dhcp, secondFlag, 2, 2, Switch),
};
constexpr EmsLayout kDhcpSetting = Layout(kDhcpSettingSlots, sizeof(Dhcp), 4);

// Agent information (DHCP option 82): only the remote id can be set.
using Agent = AgentIdRecord;
// circuitId is marked Reply, so a modify takes no value for bytes 8 to 88 from the client record.
// remoteId still stays at 8+81=89 in the request, because both directions share one text format of
// 170 bytes.
constexpr EmsSlot kAgentIdSlots[] = {
    OVRAM_SLOT(Agent, portIndex, 0, 8, LinePort),
    OVRAM_SLOT(Agent, circuitId, 8, 81, Text, Reply),
    OVRAM_SLOT(Agent, remoteId, 89, 81, Text),
};
constexpr EmsLayout kAgentId = Layout(kAgentIdSlots, sizeof(Agent), 170);

// DHCP relay servers; a delete sends the address alone. A request gives the
// VLAN a wider slot than the reply.
using Relay = DhcpRelayServerRecord;
// The request's seven VLAN bytes (16 to 22) cover exactly the reply's five VLAN bytes and two
// state bytes, so both directions end at 23. Reading a reply with the wider slot would run into
// the state at 21. The address must remain the first slot, since the delete layout below is cut
// from the front of this list.
constexpr EmsSlot kRelayServerSlots[] = {
    OVRAM_SLOT(Relay, address, 0, 16, Ip),
    OVRAM_SLOT(Relay, vlanId, 16, 7, Uint, Request),
    OVRAM_SLOT(Relay, vlanId, 16, 5, Uint, Reply),
    OVRAM_SLOT(Relay, state, 21, 2, RowState, Reply),
};
constexpr EmsLayout kRelayServer = Layout(kRelayServerSlots, sizeof(Relay), 23);
// Slots are taken by position, not by name: the 1 keeps the address and drops the VLAN and the
// state. The delete row still declares a 23-byte text record, and the delete reply row names 16
// bytes, the address alone.
constexpr EmsLayout kRelayServerKey = FirstSlots(kRelayServer, 1);

// Source-MAC access control. Deny and permit go out as the codes the replies
// carry for them ('4', '5'); their names would be cut to the same two bytes
// by the 2-byte slot and the server could not tell them apart. A delete is '3'.

// The reply's three codes (deny, permit, anything else) are read by hand.
using Acl = SourceMacAclRecord;
// These four slots identify the entry and are shared by the reply, the set and the delete. Bytes
// 36 and 37 hold the action, which each of the three handles differently, so it is left out here
// although the layout's 38 already counts it.
constexpr EmsSlot kAclSlots[] = {
    OVRAM_SLOT(Acl, portIndex, 0, 8, LinePort),
    OVRAM_SLOT(Acl, vpi, 8, 4, Uint),
    OVRAM_SLOT(Acl, vci, 12, 6, Uint),
    OVRAM_SLOT(Acl, mac, 18, 18, Mac),
};
constexpr EmsLayout kAcl = Layout(kAclSlots, sizeof(Acl), 38);
// A choice has only two outcomes, so it fits the request alone: action 4 goes out as "4" and any
// other value as "5". The reply has a third outcome and is handled by DecodeAcl.
constexpr EmsChoice kDenyOrPermit{4, "4", "5", '4', 4, 5};
constexpr EmsSlot kAclActionSlots[] = {OVRAM_CHOICE_SLOT(Acl, action, 36, 2, Request, kDenyOrPermit)};
// The joined list holds the four shared slots and then the action, filling the record:
// 8+4+6+18=36, plus 2 makes 38. A change to kAclSlots thereby reaches the set and the delete
// alike.
constexpr auto kAclSetSlots = JoinSlots(std::span(kAclSlots), std::span(kAclActionSlots));
constexpr EmsLayout kAclSet = Layout(kAclSetSlots, sizeof(Acl), 38);
// The code comes from the layout, not from the client record, so whatever action the caller left
// in the record, "3" is sent. The delete row uses the same command id, function and size as the
// set and add rows, which makes these two bytes the only thing that marks the request as a delete.
constexpr EmsSlot kAclDeleteCode[] = {OVRAM_LITERAL_SLOT(36, 2, "3")};
constexpr auto kAclDeleteSlots = JoinSlots(std::span(kAclSlots), std::span(kAclDeleteCode));
constexpr EmsLayout kAclDelete = Layout(kAclDeleteSlots, sizeof(Acl), 38);

// Runs the four shared slots first and then fills in the action by hand. A reply with '4' at
// offset 36 yields 4, '5' yields 5, and '3' or anything else yields 0, so a zero action in the
// client record means that neither deny nor permit was reported.
bool DecodeAcl(const EmsDecodeArgs& a, const TextReader& in, uint8_t* client)
{
    return DecodeSlotsThen<SourceMacAclRecord>(kAcl.slots, a, in, client, [&](SourceMacAclRecord& r) {
        // Only the first of the two action bytes is examined; the second has no influence on the
        // result.
        const char action = in.First(36);
        r.action = action == '4' ? 4 : action == '5' ? 5 : 0;
    });
}

// A reply whose action is neither deny nor permit answers a delete.
bool AclReplyTable(const EmsDecodeArgs& a, EmsReplyOut& out)
{
    // One record decides for the whole reply, so the scan stops at the first action that is
    // neither code. Actions 4, 5, 3 switch the reply to the delete table at the third record. If
    // every record is a deny or permit, or there are no records, the table code stays as it was on
    // entry.
    for (uint32_t i = 0; i < a.pdu.RecordCount(); ++i) {
        const TextReader in(a.pdu.GetRecord(i), a.pdu.RecordSize());
        const char action = in.First(36);
        // This test must agree with the mapping in DecodeAcl. A further action code accepted there
        // but not here would make its replies count as deletes.
        if (action != '4' && action != '5') {
            out.tableCode = kTableSourceMacAclDelete;
            break;
        }
    }
    // This function only redirects the table code; it never rejects a reply, whatever the actions
    // are.
    return true;
}

// Trunk ports, link aggregation.

// A trunk port's state goes out as 2 or 1; the reply's, 1 or anything else,
// sets both states.
constexpr EmsChoice kOneElseTwoByNumber{1, "1", "2", '1', 1, 2, true};
using TrunkPort = TrunkPortRecord;
// Text bytes 8 and 9 feed two members. A reply with '1' sets state1 and state2 to 1, and one with
// '0' sets both to 2. A request sends state1 alone, so a change made only to state2 does not reach
// the server.
constexpr EmsSlot kTrunkPortSlots[] = {
    OVRAM_SLOT(TrunkPort, portIndex, 0, 8, UplinkPort),
    OVRAM_SLOT(TrunkPort, state1, 8, 2, OneOrTwo, Request),
    OVRAM_CHOICE_SLOT(TrunkPort, state1, 8, 2, Reply, kOneElseTwoByNumber),
    OVRAM_CHOICE_SLOT(TrunkPort, state2, 8, 2, Reply, kOneElseTwoByNumber),
};
constexpr EmsLayout kTrunkPort = Layout(kTrunkPortSlots, sizeof(TrunkPort), 10);

// Link aggregation: the reply's mode is always LACP, and its last setting
// reads 2 for anything but '1'.
constexpr EmsChoice kOneElseTwo{1, "1", "2", '1', 1, 2};
using Lacp = LacpRecord;
// mode is handled by two entries: the first writes bytes 0 and 1 of a request, and the constant at
// the end sets the member to 1 on a reply without reading those bytes. setting28 has its own
// choice so that a reply of '0', for example, reads as 2. The text slots run without gaps to
// 30+8=38.
constexpr EmsSlot kLacpSlots[] = {
    OVRAM_SLOT(Lacp, mode, 0, 2, Switch, Request),
    OVRAM_SLOT(Lacp, systemPriority, 2, 8, Uint),
    OVRAM_SLOT(Lacp, flag8, 10, 2, Flag),
    OVRAM_SLOT(Lacp, flag12, 12, 2, Flag),
    OVRAM_SLOT(Lacp, flag16, 14, 2, Flag),
    OVRAM_SLOT(Lacp, flag20, 16, 2, Flag),
    OVRAM_SLOT(Lacp, setting24, 18, 2, OneOrTwo),
    OVRAM_SLOT(Lacp, value26, 20, 8, Uint),
    OVRAM_CHOICE_SLOT(Lacp, setting28, 28, 2, Both, kOneElseTwo),
    OVRAM_SLOT(Lacp, value30, 30, 8, Uint),
    OVRAM_CONSTANT_SLOT(Lacp, mode, 1),
};
constexpr EmsLayout kLacp = Layout(kLacpSlots, sizeof(Lacp), 38);

using LacpState = LacpStatusRecord;
// After the port, the actor's fields take bytes 8 to 63 and the partner's take 64 to 111. The two
// groups have the same widths in the same order, except that aggregatorId adds 8 bytes on the
// actor's side, so partner offsets are not the actor's plus a constant.
constexpr EmsSlot kLacpStatusSlots[] = {
    OVRAM_SLOT(LacpState, portIndex, 0, 8, UplinkPort, Reply),
    OVRAM_SLOT(LacpState, actorSystemPriority, 8, 6, Uint, Reply),
    OVRAM_SLOT(LacpState, actorSystemId, 14, 18, Mac, Reply),
    OVRAM_SLOT(LacpState, actorKey, 32, 6, Uint, Reply),
    OVRAM_SLOT(LacpState, aggregatorId, 38, 8, Uint, Reply),
    OVRAM_SLOT(LacpState, actorPort, 46, 8, Uint, Reply),
    OVRAM_SLOT(LacpState, actorPortPriority, 54, 6, Uint, Reply),
    OVRAM_SLOT(LacpState, actorState, 60, 4, Uint, Reply),
    OVRAM_SLOT(LacpState, partnerSystemPriority, 64, 6, Uint, Reply),
    OVRAM_SLOT(LacpState, partnerSystemId, 70, 18, Mac, Reply),
    OVRAM_SLOT(LacpState, partnerKey, 88, 6, Uint, Reply),
    OVRAM_SLOT(LacpState, partnerPort, 94, 8, Uint, Reply),
    OVRAM_SLOT(LacpState, partnerPortPriority, 102, 6, Uint, Reply),
    OVRAM_SLOT(LacpState, partnerState, 108, 4, Uint, Reply),
};
constexpr EmsLayout kLacpStatus = Layout(kLacpStatusSlots, sizeof(LacpState), 112);

// RSTP. The NE names bridge ports by their uplink number on controller slot 1.
// The bridge's version reads 0 for a leading '0', else 2; its root's
// priority is hexadecimal.
constexpr EmsChoice kStpOrRstp{0, nullptr, nullptr, '0', 0, 2};
using Bridge = RstpBridgeRecord;
// Each slot carries its own offset, so the list need not follow the text: rootPriority at 46 and
// rootPort at 81 come last but fill the gaps before rootMac at 51 and rootMaxAge at 93. The
// settable members end at 19+3=22, the size the modify reply row gives. As hexadecimal, a root
// priority of "8000" means 32768, whereas the bridge's own priority is decimal.
constexpr EmsSlot kRstpBridgeSlots[] = {
    OVRAM_SLOT(Bridge, adminState, 0, 2, Switch),
    OVRAM_SLOT(Bridge, version, 2, 2, Uint, Request),
    OVRAM_CHOICE_SLOT(Bridge, version, 2, 2, Reply, kStpOrRstp),
    OVRAM_SLOT(Bridge, txHoldCount, 4, 3, Uint),
    OVRAM_SLOT(Bridge, priority, 7, 6, Uint),
    OVRAM_SLOT(Bridge, maxAge, 13, 3, Uint),
    OVRAM_SLOT(Bridge, helloTime, 16, 3, Uint),
    OVRAM_SLOT(Bridge, forwardDelay, 19, 3, Uint),
    OVRAM_SLOT(Bridge, timeSinceChange, 22, 12, Uint, Reply),
    OVRAM_SLOT(Bridge, changeCount, 34, 12, Uint, Reply),
    OVRAM_SLOT(Bridge, rootMac, 51, 18, Mac, Reply),
    OVRAM_SLOT(Bridge, rootCost, 69, 12, Uint, Reply),
    OVRAM_SLOT(Bridge, rootMaxAge, 93, 3, Uint, Reply),
    OVRAM_SLOT(Bridge, rootHelloTime, 96, 3, Uint, Reply),
    OVRAM_SLOT(Bridge, rootForwardDelay, 99, 3, Uint, Reply),
    OVRAM_SLOT(Bridge, rootPriority, 46, 5, Hex, Reply),
    OVRAM_SLOT(Bridge, rootPort, 81, 12, ControllerPort, Reply),
};
constexpr EmsLayout kRstpBridge = Layout(kRstpBridgeSlots, sizeof(Bridge), 102);

// A request gives a bridge port's priority and path cost wider slots than
// the reply.
using BridgePort = RstpPortRecord;
// The wide request slots overlap fields that exist only in the reply. The request's priority takes
// bytes 8 to 13, where a reply has a four-byte priority and then portState at 12. The request's
// path cost takes 38 to 61, where a reply has pathCost and pathCostInUse, 12 bytes each. Using the
// request widths to read a reply would mix neighbouring fields.
constexpr EmsSlot kRstpPortSlots[] = {
    OVRAM_SLOT(BridgePort, portIndex, 0, 8, ControllerPort),
    OVRAM_SLOT(BridgePort, priority, 8, 6, Uint, Request),
    OVRAM_SLOT(BridgePort, priority, 8, 4, Uint, Reply),
    OVRAM_SLOT(BridgePort, portState, 12, 2, Uint, Reply),
    OVRAM_SLOT(BridgePort, rstpEnabled, 14, 14, Switch),
    OVRAM_SLOT(BridgePort, forwardTransitions, 16, 12, Uint, Reply),
    OVRAM_SLOT(BridgePort, protocolMigration, 28, 2, Switch),
    OVRAM_SLOT(BridgePort, edgePort, 30, 4, Switch),
    OVRAM_SLOT(BridgePort, edgePortState, 32, 2, Switch, Reply),
    OVRAM_SLOT(BridgePort, pointToPoint, 34, 4, Uint),
    OVRAM_SLOT(BridgePort, pointToPointState, 36, 2, Switch, Reply),
    OVRAM_SLOT(BridgePort, pathCost, 38, 24, Uint, Request),
    OVRAM_SLOT(BridgePort, pathCost, 38, 12, Uint, Reply),
    OVRAM_SLOT(BridgePort, pathCostInUse, 50, 12, Uint, Reply),
};
constexpr EmsLayout kRstpPort = Layout(kRstpPortSlots, sizeof(BridgePort), 62);

// CoS queue mapping: eight text records, one per 802.1p priority.
using Cos = CosMappingRecord;
// The priority is not a client member: it is the index of the text record being written, and the
// second slot picks the queue for that same index. With queueOfPriority[5] equal to 6, the sixth
// text record carries "5" at offset 0 and "6" at offset 2. The trailing 8 in the modify row
// matches the eight records.
constexpr EmsSlot kCosMappingSlots[] = {
    OVRAM_ARG_SLOT(0, 2, RecordIndex),
    OVRAM_EACH_SLOT(Cos, queueOfPriority, 2, 2, Uint),
};
constexpr EmsLayout kCosMapping = Layout(kCosMappingSlots, sizeof(Cos), 4);

// The reply is one record: the default queues, changed by every text record
// that names a valid priority. It counts the one record it builds.
bool CosMappingReply(const EmsDecodeArgs& a, EmsReplyOut& out)
{
    // The reply has its own client type, CosMappingReplyRecord, so kCosMapping cannot decode it
    // and the reply rows name this function in place of a layout decoder. The record starts
    // zeroed, so any member not set below is 0.
    CosMappingReplyRecord r{};
    // The array is indexed by priority, so priority 0 defaults to queue 3 and priority 3 to queue
    // 4. If the reply names only priority 5 with queue 2, the result is 3, 1, 2, 4, 5, 2, 7, 8. A
    // reply without records gives the defaults unchanged.
    static constexpr uint8_t kDefaultQueues[8] = {3, 1, 2, 4, 5, 6, 7, 8};
    std::memcpy(r.queueOfPriority, kDefaultQueues, sizeof kDefaultQueues);
    for (uint32_t i = 0; i < a.pdu.RecordCount(); ++i) {
        const TextReader in(a.pdu.GetRecord(i), a.pdu.RecordSize());
        const unsigned long priority = in.Uint(0, 2);
        // Two text bytes can hold up to 99, which would write far beyond the eight entries. The
        // value is unsigned, so the upper bound is enough. Records with an invalid priority are
        // skipped, and when a priority occurs twice the later record wins.
        if (priority <= 7)
            r.queueOfPriority[priority] = uint8_t(in.Uint(2, 2));
    }
    StoreRecord(out.records, r);
    // The count is fixed at 1 even when eight text records were read, because they all went into
    // the single record stored above.
    out.recordCount = 1;
    return true;
}

// These ids travel to the server and back. Each is used by at least one request row and one reply
// row, so a changed number affects both directions at once.
constexpr uint16_t kCidAcl = 94;
constexpr uint16_t kCidMulticastAge = 82;
constexpr uint16_t kCidForwardingTable = 83;
constexpr uint16_t kCidIgmpSnoopTable = 84;
constexpr uint16_t kCidCurrentVlan = 85;
constexpr uint16_t kCidDhcpRelay = 95;
constexpr uint16_t kCidDhcpRelayServer = 96;
constexpr uint16_t kCidDhcpOption82 = 97;
constexpr uint16_t kCidIgmp = 116;
constexpr uint16_t kCidIgmpProxyGroup = 117;
constexpr uint16_t kCidIgmpProxyMember = 118;
constexpr uint16_t kCidLacp = 120;
constexpr uint16_t kCidLacpStatus = 121;
constexpr uint16_t kCidUge = 122;
constexpr uint16_t kCidRstpBridge = 123;
constexpr uint16_t kCidRstpPort = 124;
constexpr uint16_t kCidCosQueueMapping = 127;

// A query about an entity has a single 32-bit key as its client record. The forwarding table,
// proxy member, agent information and access control queries use this size.
constexpr uint32_t kKey = sizeof(uint32_t);
constexpr auto Known = EmsNeRule::Known;
constexpr auto One = EmsRecords::One;
constexpr auto Each = EmsRecords::Each;
constexpr auto None = EmsRecords::None;

// The second column separates queries (1) from changes (2) of the same table, so a table may have
// a row for each. Rows marked None have size 0 and no encoder. Where an encoder is a layout, the
// text size in the row must fit that layout, and the sizeof must name the struct its slots were
// built on. The bridge settings are sent as One, unlike the other changes, which are sent as Each.
constexpr EmsRequestCase kRequests[] = {
    {kTableFdb, 1, kCidForwardingTable, kFidQuery, One, 32, Known, kKey, EncodeByLayout<kPortBoundsQuery>},
    {kTableVlanMembership, 1, kCidCurrentVlan, kFidQuery, None, 0, Known, 0, nullptr},
    {kTableIgmpProxyGroups, 1, kCidIgmpProxyGroup, kFidQuery, One, 148, Known, sizeof(MulticastGroupQueryKey), EncodeByLayout<kGroupQuery>},
    {kTableIgmpProxyMembers, 1, kCidIgmpProxyMember, kFidQuery, One, 31, Known, kKey, EncodeByLayout<kLinePortQuery>},
    {kTableIgmpSnoopingTable, 1, kCidIgmpSnoopTable, kFidQuery, None, 0, Known, 0, nullptr},
    {kTableMcastAging, 1, kCidMulticastAge, kFidQuery, One, 10, Known, 0, nullptr},
    {kTableMcastAging, 2, kCidMulticastAge, kFidModify, Each, 10, Known, sizeof(IgmpSnoopingRecord), EncodeByLayout<kAging>},
    {kTableIgmpSettings, 1, kCidIgmp, kFidQuery, One, 20, Known, 0, nullptr},
    {kTableIgmpSettings, 2, kCidIgmp, kFidModify, Each, 20, Known, sizeof(IgmpSettingRecord), EncodeByLayout<kIgmp>},
    {kTableDhcpRelay, 1, kCidDhcpRelay, kFidQuery, None, 0, Known, 0, nullptr},
    {kTableDhcpRelay, 2, kCidDhcpRelay, kFidModify, Each, 4, Known, sizeof(DhcpSettingRecord), EncodeByLayout<kDhcpSetting>},
    {kTableDhcpAgentInfo, 1, kCidDhcpOption82, kFidQuery, One, kPortRangeQuerySize, Known, kKey, EncodeByLayout<kPortRangeQuery>},
    {kTableDhcpAgentInfo, 2, kCidDhcpOption82, kFidModify, Each, 170, Known, sizeof(AgentIdRecord), EncodeByLayout<kAgentId>},
    {kTableDhcpRelayServers, 1, kCidDhcpRelayServer, kFidQuery, One, 23, Known, 0, nullptr},
    // Relay servers are added and removed without looking the NE up.
    {kTableDhcpRelayServerCreate, 2, kCidDhcpRelayServer, kFidCreate, Each, 23, EmsNeRule::Msg, sizeof(DhcpRelayServerRecord), EncodeByLayout<kRelayServer>},
    {kTableDhcpRelayServerDelete, 2, kCidDhcpRelayServer, kFidDelete, Each, 23, EmsNeRule::Msg, sizeof(DhcpRelayServerRecord), EncodeByLayout<kRelayServerKey>},
    {kTableSourceMacAcl, 1, kCidAcl, kFidQuery, One, kPortRangeQuerySize, Known, kKey, EncodeByLayout<kPortRangeQuery>},
    {kTableSourceMacAcl, 2, kCidAcl, kFidModify, Each, 38, Known, sizeof(SourceMacAclRecord), EncodeByLayout<kAclSet>},
    {kTableSourceMacAclAdd, 2, kCidAcl, kFidModify, Each, 38, Known, sizeof(SourceMacAclRecord), EncodeByLayout<kAclSet>},
    {kTableSourceMacAclDelete, 2, kCidAcl, kFidModify, Each, 38, Known, sizeof(SourceMacAclRecord), EncodeByLayout<kAclDelete>},
    {kTableTrunkPorts, 1, kCidUge, kFidQuery, None, 0, Known, 0, nullptr},
    // The slots name what a trunk port's request carries: not its auto-negotiation.
    {kTableTrunkPorts, 2, kCidUge, kFidModify, Each, 10, Known, sizeof(TrunkPortRecord), EncodeByLayout<kTrunkPort>,
     0, EmsUnit::Fixed, &kTrunkPort},
    {kTableLinkAggregation, 1, kCidLacp, kFidQuery, None, 0, Known, 0, nullptr},
    {kTableLinkAggregation, 2, kCidLacp, kFidModify, Each, 38, Known, sizeof(LacpRecord), EncodeByLayout<kLacp>},
    {kTableLacpStatus, 1, kCidLacpStatus, kFidQuery, None, 0, Known, 0, nullptr},
    {kTableRstpBridge, 1, kCidRstpBridge, kFidQuery, None, 0, Known, 0, nullptr},
    {kTableRstpBridge, 2, kCidRstpBridge, kFidModify, One, 102, Known, sizeof(RstpBridgeRecord), EncodeByLayout<kRstpBridge>},
    {kTableRstpPorts, 1, kCidRstpPort, kFidQuery, One, 62, Known, 0, nullptr},
    {kTableRstpPorts, 2, kCidRstpPort, kFidModify, Each, 62, Known, sizeof(RstpPortRecord), EncodeByLayout<kRstpPort>},
    {kTableCosMapping, 1, kCidCosQueueMapping, kFidQuery, None, 0, Known, 0, nullptr},
    {kTableCosMapping, 2, kCidCosQueueMapping, kFidModify, Each, 4, Known, sizeof(CosMappingRecord), EncodeByLayout<kCosMapping>, 8},
};

// Rows are told apart by command id and function. Setting and adding an access control entry send
// the same function and layout, so their modify replies share one row, filed under the add table
// unless AclReplyTable switches it to the delete table. The fifth column is a text size that may
// stop short of the full layout: 22 for a bridge modify reply, which ends before the reply-only
// fields, and 16 for a relay server create or delete.
constexpr EmsReplyCase kReplies[] = {
    {kCidForwardingTable, kFidQueryReply, kTableFdb, sizeof(FdbEntryRecord), 37, Known, false, DecodeByLayout<kFdbEntry>, nullptr},
    {kCidCurrentVlan, kFidQueryReply, kTableVlanMembership, sizeof(VlanMembershipRecord), 90, Known, false, DecodeByLayout<kVlanMembership>, nullptr},
    {kCidIgmpProxyGroup, kFidQueryReply, kTableIgmpProxyGroups, sizeof(MulticastGroupRecord), 148, Known, false, DecodeByLayout<kMulticastGroup>, nullptr},
    {kCidIgmpProxyMember, kFidQueryReply, kTableIgmpProxyMembers, sizeof(MulticastChannelStatusRecord), 31, Known, false, DecodeByLayout<kChannelStatus>, nullptr},
    {kCidIgmpSnoopTable, kFidQueryReply, kTableIgmpSnoopingTable, sizeof(IgmpSnoopingEntryRecord), 108, Known, false, DecodeByLayout<kSnooping>, nullptr},
    {kCidMulticastAge, kFidQueryReply, kTableMcastAging, sizeof(IgmpSnoopingRecord), 10, Known, true, DecodeByLayout<kAging>, nullptr},
    {kCidMulticastAge, kFidModify, kTableMcastAging, sizeof(IgmpSnoopingRecord), 10, Known, true, DecodeByLayout<kAging>, nullptr},
    {kCidIgmp, kFidQueryReply, kTableIgmpSettings, sizeof(IgmpSettingRecord), 20, Known, true, DecodeByLayout<kIgmp>, nullptr},
    {kCidIgmp, kFidModify, kTableIgmpSettings, sizeof(IgmpSettingRecord), 20, Known, true, DecodeByLayout<kIgmp>, nullptr},
    {kCidDhcpRelay, kFidQueryReply, kTableDhcpRelay, sizeof(DhcpSettingRecord), 4, Known, true, DecodeByLayout<kDhcpSetting>, nullptr},
    {kCidDhcpRelay, kFidModify, kTableDhcpRelay, sizeof(DhcpSettingRecord), 4, Known, true, DecodeByLayout<kDhcpSetting>, nullptr},
    {kCidDhcpOption82, kFidQueryReply, kTableDhcpAgentInfo, sizeof(AgentIdRecord), 170, Known, false, DecodeByLayout<kAgentId>, nullptr},
    {kCidDhcpRelayServer, kFidQueryReply, kTableDhcpRelayServers, sizeof(DhcpRelayServerRecord), 23, Known, false, DecodeByLayout<kRelayServer>, nullptr},
    {kCidDhcpRelayServer, kFidCreate, kTableDhcpRelayServerCreate, sizeof(DhcpRelayServerRecord), 16, Known, false, DecodeByLayout<kRelayServer>, nullptr},
    {kCidDhcpRelayServer, kFidDelete, kTableDhcpRelayServerDelete, sizeof(DhcpRelayServerRecord), 16, Known, false, DecodeByLayout<kRelayServer>, nullptr},
    {kCidAcl, kFidQueryReply, kTableSourceMacAcl, sizeof(SourceMacAclRecord), 38, Known, false, DecodeAcl, AclReplyTable},
    {kCidAcl, kFidModify, kTableSourceMacAclAdd, sizeof(SourceMacAclRecord), 38, Known, false, DecodeAcl, AclReplyTable},
    {kCidUge, kFidQueryReply, kTableTrunkPorts, sizeof(TrunkPortRecord), 10, Known, false, DecodeByLayout<kTrunkPort>, nullptr},
    {kCidUge, kFidModify, kTableTrunkPorts, sizeof(TrunkPortRecord), 10, Known, false, DecodeByLayout<kTrunkPort>, nullptr},
    {kCidLacp, kFidQueryReply, kTableLinkAggregation, sizeof(LacpRecord), 38, Known, true, DecodeByLayout<kLacp>, nullptr},
    {kCidLacp, kFidModify, kTableLinkAggregation, sizeof(LacpRecord), 38, Known, true, DecodeByLayout<kLacp>, nullptr},
    {kCidLacpStatus, kFidQueryReply, kTableLacpStatus, sizeof(LacpStatusRecord), 112, Known, false, DecodeByLayout<kLacpStatus>, nullptr},
    {kCidRstpBridge, kFidQueryReply, kTableRstpBridge, sizeof(RstpBridgeRecord), 102, Known, true, DecodeByLayout<kRstpBridge>, nullptr},
    {kCidRstpBridge, kFidModify, kTableRstpBridge, sizeof(RstpBridgeRecord), 22, Known, true, DecodeByLayout<kRstpBridge>, nullptr},
    {kCidRstpPort, kFidQueryReply, kTableRstpPorts, sizeof(RstpPortRecord), 62, Known, false, DecodeByLayout<kRstpPort>, nullptr},
    {kCidRstpPort, kFidModify, kTableRstpPorts, sizeof(RstpPortRecord), 62, Known, false, DecodeByLayout<kRstpPort>, nullptr},
    {kCidCosQueueMapping, kFidQueryReply, kTableCosMapping, sizeof(CosMappingReplyRecord), 4, Known, true, nullptr, CosMappingReply},
    {kCidCosQueueMapping, kFidModify, kTableCosMapping, sizeof(CosMappingReplyRecord), 4, Known, true, nullptr, CosMappingReply},
};

} // namespace

// The extern declaration in the header gives this const object external linkage; without it, a
// const at namespace scope would be private to this source. The slots, layouts and rows stay in
// the unnamed namespace, so names such as kRequests or Aging can be reused by another codec
// without a clash.
const EmsRecordFamily kBridgeFamily = MakeEmsFamily("bridging, multicast, DHCP and trunk ports", kRequests, kReplies);

} // namespace ovram::comm
