/*
 * Lays out, byte for byte, the records of an NE's bridging, multicast, DHCP, access-control and
 * trunk tables, as plain structs without methods. One-byte packing puts a field right behind the
 * one before it, so the offsets noted beside the fields are the running sum of the sizes, and
 * reserved bytes spell out the gaps. The macros after a struct check this at compile time: the
 * size check catches a changed length, the offset checks catch fields that moved within an
 * unchanged length. Adding or resizing a field therefore means adjusting the reserved bytes and
 * the checks with it.
 */
#pragma once
// Records of the layer-2 tables of an NE: filtering database, VLAN membership,
// IGMP groups and snooping, multicast aging, IGMP settings, DHCP relay, agent
// information, relay servers, source-MAC access control and the trunk tables
// (tables 480 to 522, 710 to 716).

#include "core/wire/records/RecordLayout.h"

namespace ovram {

#pragma pack(push, 1)

// Table 480 query key; it starts with the entity whose ports are listed.
struct FdbQueryKey {
    std::uint32_t entityIndex;      // +0
    // Twelve of the key's 16 bytes carry no named value, but they count towards its length and
    // cannot be dropped.
    std::uint8_t reserved4[12];     // +4
};
OVRAM_RECORD_SIZE(FdbQueryKey, 16);

// Table 480 reply.
struct FdbEntryRecord {
    // The first 16 bytes match SourceMacAclRecord field for field. The two part at +16, where this
    // one has a status and that one an action, and in length, 28 against 20 bytes.
    std::uint32_t portIndex;        // +0
    std::uint8_t vpi;               // +4
    std::uint8_t reserved5;         // +5
    // Multi-byte numbers are stored low byte first: VCI 300 is 0x012C, so +6 holds 0x2C and +7
    // holds 0x01.
    std::uint16_t vci;              // +6
    std::uint8_t mac[6];            // +8
    std::uint8_t reserved14[2];     // +14
    std::uint32_t status;           // +16
    std::uint8_t reserved20[8];     // +20
};
OVRAM_RECORD_SIZE(FdbEntryRecord, 28);
OVRAM_FIELD_AT(FdbEntryRecord, mac, 8);
OVRAM_FIELD_AT(FdbEntryRecord, status, 16);

// Table 481 reply.
struct VlanMembershipRecord {
    std::uint16_t vlanId;           // +0
    // A map of 85 bytes has room for 680 bits. Tables 490 and 492 carry maps of the same width, so
    // a new port limit has to change all three records. Here three bytes follow it: 2 + 85 + 3 =
    // 90.
    std::uint8_t portBits[85];      // +2
    std::uint8_t reserved87[3];     // +87
};
OVRAM_RECORD_SIZE(VlanMembershipRecord, 90);

// Table 490 query key; it starts with the group address.
struct MulticastGroupQueryKey {
    std::uint8_t groupAddress[4];   // +0
};
OVRAM_RECORD_SIZE(MulticastGroupQueryKey, 4);

// Table 490 reply.
struct MulticastGroupRecord {
    std::uint8_t groupAddress[4];   // +0
    std::uint16_t zero;             // +4
    std::uint8_t reserved6[2];      // +6
    std::uint32_t portIndex;        // +8
    std::uint8_t address[4];        // +12
    std::uint16_t value16;          // +16
    std::uint8_t reserved18[2];     // +18
    std::uint32_t value20;          // +20
    // Runs from +24 to +108; the three bytes behind it round the record up to 112.
    std::uint8_t portBits[85];      // +24
    std::uint8_t reserved109[3];    // +109
};
OVRAM_RECORD_SIZE(MulticastGroupRecord, 112);
OVRAM_FIELD_AT(MulticastGroupRecord, portIndex, 8);
OVRAM_FIELD_AT(MulticastGroupRecord, value16, 16);
OVRAM_FIELD_AT(MulticastGroupRecord, value20, 20);
OVRAM_FIELD_AT(MulticastGroupRecord, portBits, 24);

// Table 491 reply (the query key is an EntityIndexRecord of the port).
struct MulticastChannelStatusRecord {
    std::uint32_t portIndex;        // +0
    std::uint16_t vlanId;           // +4
    // Follows the two-byte VLAN ID directly and so lies off a four-byte boundary. Copy its bytes
    // instead of reading them through a cast 32-bit pointer.
    std::uint8_t address[4];        // +6
    std::uint8_t reserved10[10];    // +10
    std::uint32_t state;            // +20
};
OVRAM_RECORD_SIZE(MulticastChannelStatusRecord, 24);
OVRAM_FIELD_AT(MulticastChannelStatusRecord, address, 6);
OVRAM_FIELD_AT(MulticastChannelStatusRecord, state, 20);

// Table 492 reply.
struct IgmpSnoopingRecord {
    std::uint16_t vlanId;           // +0
    std::uint8_t groupMac[6];       // +2
    // Starts at 2 + 6 = 8 and is followed by a single reserved byte, not three as in the other
    // port maps: 8 + 85 + 1 = 94.
    std::uint8_t portBits[85];      // +8
    std::uint8_t reserved93;        // +93
};
OVRAM_RECORD_SIZE(IgmpSnoopingRecord, 94);
OVRAM_FIELD_AT(IgmpSnoopingRecord, portBits, 8);

// Table 493.
struct MulticastAgingRecord {
    std::uint32_t enabled;          // +0 1 on
    std::uint32_t one;              // +4 1 in replies
    std::uint32_t agingTime;        // +8
    std::uint8_t reserved12[8];     // +12
};
OVRAM_RECORD_SIZE(MulticastAgingRecord, 20);
OVRAM_FIELD_AT(MulticastAgingRecord, agingTime, 8);

// Table 495.
struct IgmpSettingRecord {
    std::uint32_t value0;           // +0
    std::uint32_t flag4;            // +4 1 on
    std::uint32_t value8;           // +8
    std::uint8_t value12;           // +12
    std::uint8_t reserved13[3];     // +13
    std::uint32_t value16;          // +16
    std::uint32_t flag20;           // +20 1 on
    // The named values end at +24; these 20 bytes still belong to the record and bring it to 44.
    std::uint8_t notCarried[20];    // +24
};
OVRAM_RECORD_SIZE(IgmpSettingRecord, 44);
OVRAM_FIELD_AT(IgmpSettingRecord, value12, 12);
OVRAM_FIELD_AT(IgmpSettingRecord, value16, 16);
OVRAM_FIELD_AT(IgmpSettingRecord, flag20, 20);

// Table 500.
struct DhcpSettingRecord {
    std::uint32_t relayEnabled;     // +0 1 on
    std::uint32_t secondFlag;       // +4 1 on
};
OVRAM_RECORD_SIZE(DhcpSettingRecord, 8);

// Table 501 (the query key is an entity index, 0 = whole NE).
struct AgentIdRecord {
    std::uint32_t portIndex;        // +0
    // Both texts have 81 bytes, room for 80 characters and a terminating zero. The second one
    // therefore starts at 4 + 81 = 85 and ends at 166, where two reserved bytes complete the 168.
    char circuitId[81];             // +4
    char remoteId[81];              // +85
    std::uint8_t reserved166[2];    // +166
};
OVRAM_RECORD_SIZE(AgentIdRecord, 168);
OVRAM_FIELD_AT(AgentIdRecord, remoteId, 85);

// Tables 502 to 504.
struct DhcpRelayServerRecord {
    std::uint8_t address[4];        // +0
    std::uint16_t vlanId;           // +4
    std::uint8_t reserved6[2];      // +6
    // A deleted server still has its address and VLAN in the record, so look at this value before
    // taking the entry as a relay server in use.
    std::uint32_t state;            // +8 1 active, 6 deleted
};
OVRAM_RECORD_SIZE(DhcpRelayServerRecord, 12);
OVRAM_FIELD_AT(DhcpRelayServerRecord, state, 8);

// Tables 520 to 522 (the query key is an entity index).
struct SourceMacAclRecord {
    std::uint32_t portIndex;        // +0
    std::uint8_t vpi;               // +4
    std::uint8_t reserved5;         // +5
    std::uint16_t vci;              // +6
    std::uint8_t mac[6];            // +8
    std::uint8_t reserved14[2];     // +14
    // Not a flag: both listed values are non-zero, so a plain truth test would take a deny for a
    // permit.
    std::uint32_t action;           // +16 4 deny, 5 permit
};
OVRAM_RECORD_SIZE(SourceMacAclRecord, 20);
OVRAM_FIELD_AT(SourceMacAclRecord, mac, 8);
OVRAM_FIELD_AT(SourceMacAclRecord, action, 16);

// Table 710.
struct TrunkPortRecord {
    std::uint32_t portIndex;        // +0
    // Neither listed value is 0, so compare this and the next field with 1 or 2 instead of testing
    // them as booleans.
    std::uint32_t state1;           // +4 1 or 2
    std::uint32_t state2;           // +8 1 or 2
    std::uint8_t reserved12[4];     // +12
};
OVRAM_RECORD_SIZE(TrunkPortRecord, 16);

// Table 711.
struct LacpRecord {
    std::uint32_t mode;             // +0 1 LACP
    std::uint16_t systemPriority;   // +4
    std::uint8_t reserved6[2];      // +6
    std::uint32_t flag8;            // +8 1 on
    std::uint32_t flag12;           // +12
    std::uint32_t flag16;           // +16
    std::uint32_t flag20;           // +20
    // Two groups of the same shape close the record, each a one-byte setting, a reserved byte and
    // a two-byte value, at 24, 25, 26 and at 28, 29, 30. The reserved byte keeps the value on an
    // even offset.
    std::uint8_t setting24;         // +24 1 or 2
    std::uint8_t reserved25;        // +25
    std::uint16_t value26;          // +26
    std::uint8_t setting28;         // +28 1 or 2
    std::uint8_t reserved29;        // +29
    std::uint16_t value30;          // +30
};
OVRAM_RECORD_SIZE(LacpRecord, 32);
OVRAM_FIELD_AT(LacpRecord, flag8, 8);
OVRAM_FIELD_AT(LacpRecord, setting24, 24);
OVRAM_FIELD_AT(LacpRecord, value26, 26);
OVRAM_FIELD_AT(LacpRecord, setting28, 28);
OVRAM_FIELD_AT(LacpRecord, value30, 30);

// Table 712 reply; names after the columns of the status list.
struct LacpStatusRecord {
    std::uint32_t portIndex;        // +0
    std::uint32_t aggregatorId;     // +4
    // Actor and partner fill two 16-byte blocks of the same order, from +8 and from +24. A partner
    // field lies 16 bytes behind its actor twin, such as the system ID at 10 and 26 or the state
    // at 22 and 38, so a change to one block belongs in the other too.
    std::uint16_t actorSystemPriority;  // +8
    std::uint8_t actorSystemId[6];  // +10
    std::uint16_t actorKey;         // +16
    std::uint16_t actorPortPriority;// +18
    std::uint16_t actorPort;        // +20
    std::uint8_t actorState;        // +22
    std::uint8_t reserved23;        // +23
    std::uint16_t partnerSystemPriority;// +24
    std::uint8_t partnerSystemId[6];// +26
    std::uint16_t partnerKey;       // +32
    std::uint16_t partnerPortPriority;  // +34
    std::uint16_t partnerPort;      // +36
    std::uint8_t partnerState;      // +38
    std::uint8_t reserved39;        // +39
};
OVRAM_RECORD_SIZE(LacpStatusRecord, 40);
OVRAM_FIELD_AT(LacpStatusRecord, actorSystemId, 10);
OVRAM_FIELD_AT(LacpStatusRecord, actorState, 22);
OVRAM_FIELD_AT(LacpStatusRecord, partnerSystemId, 26);
OVRAM_FIELD_AT(LacpStatusRecord, partnerState, 38);

// Table 714.
struct RstpBridgeRecord {
    std::uint32_t adminState;       // +0 1 enabled
    // A protocol number, not a flag: RSTP is 2, so a test for 1 would miss it.
    std::uint32_t version;          // +4 0 STP, 2 RSTP
    std::uint16_t priority;         // +8
    std::uint8_t reserved10[6];     // +10
    // The timers appear twice, the bridge's own here and the root's from +44. In a spanning tree
    // the root's values are the ones in force, so the two sets can differ.
    std::uint8_t maxAge;            // +16
    std::uint8_t helloTime;         // +17
    std::uint8_t forwardDelay;      // +18
    std::uint8_t txHoldCount;       // +19
    std::uint32_t timeSinceChange;  // +20
    std::uint32_t changeCount;      // +24
    // Priority and MAC together form the root's bridge ID: two bytes at 28 and six at 30, ending
    // at 36 where the cost starts.
    std::uint16_t rootPriority;     // +28
    std::uint8_t rootMac[6];        // +30
    std::uint32_t rootCost;         // +36
    std::uint32_t rootPort;         // +40 entity index
    std::uint8_t rootMaxAge;        // +44
    std::uint8_t rootHelloTime;     // +45
    std::uint8_t rootForwardDelay;  // +46
    std::uint8_t reserved47;        // +47
};
OVRAM_RECORD_SIZE(RstpBridgeRecord, 48);
OVRAM_FIELD_AT(RstpBridgeRecord, maxAge, 16);
OVRAM_FIELD_AT(RstpBridgeRecord, timeSinceChange, 20);
OVRAM_FIELD_AT(RstpBridgeRecord, rootPriority, 28);
OVRAM_FIELD_AT(RstpBridgeRecord, rootMac, 30);
OVRAM_FIELD_AT(RstpBridgeRecord, rootCost, 36);
OVRAM_FIELD_AT(RstpBridgeRecord, rootMaxAge, 44);

// Table 715.
struct RstpPortRecord {
    std::uint32_t portIndex;        // +0 trunk port
    std::uint8_t priority;          // +4
    std::uint8_t reserved5[3];      // +5
    std::uint32_t rstpEnabled;      // +8
    // Configured values stand before +28 and running ones from there on: this cost has its
    // counterpart at +32, the edge setting at +40 and point-to-point at +44. The two can differ,
    // so one cannot stand in for the other.
    std::uint32_t pathCost;         // +12 configured
    std::uint32_t protocolMigration;// +16
    std::uint32_t edgePort;         // +20 configured
    std::uint32_t pointToPoint;     // +24 configured
    std::uint32_t portState;        // +28
    std::uint32_t pathCostInUse;    // +32
    std::uint32_t forwardTransitions;   // +36
    std::uint32_t edgePortState;    // +40
    std::uint32_t pointToPointState;// +44
    std::uint8_t notCarried[24];    // +48 designated root, cost, bridge and port
};
OVRAM_RECORD_SIZE(RstpPortRecord, 72);
OVRAM_FIELD_AT(RstpPortRecord, rstpEnabled, 8);
OVRAM_FIELD_AT(RstpPortRecord, pointToPointState, 44);

// Table 716 request.
struct CosMappingRecord {
    // The index is the priority and the element the queue: queueOfPriority[5], at byte +5, is the
    // queue for priority 5.
    std::uint8_t queueOfPriority[8];// +0 queue of 802.1p priority 0..7
    std::uint8_t notCarried[36];    // +8 DSCP re-mapping
};
OVRAM_RECORD_SIZE(CosMappingRecord, 44);

// Table 716 reply.
struct CosMappingReplyRecord {
    // The reply begins with the same eight bytes as the request but is 16 bytes long, not 44.
    // Laying the request's struct over a reply would reach 28 bytes past its end.
    std::uint8_t queueOfPriority[8];// +0
    std::uint8_t reserved8[8];      // +8
};
OVRAM_RECORD_SIZE(CosMappingReplyRecord, 16);

#pragma pack(pop)

} // namespace ovram
