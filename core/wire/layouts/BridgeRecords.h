#pragma once
// Records of the layer-2 tables of an NE: filtering database and its checks,
// MAC spoofing, VLAN membership and MAC limits, protocol VLANs, IGMP groups,
// snooping, proxy and settings, DHCP relay, agent information, relay servers,
// broadcast control and sessions, PPPoE, source-MAC access control and the
// trunk tables (tables 478 to 543, 670, 710 to 726).

#include "core/wire/layouts/RecordLayout.h"

namespace ovram {

#pragma pack(push, 1)

// Table 480 query key; it starts with the entity whose ports are listed.
struct FdbQueryKey {
    std::uint32_t entityIndex;      // +0
    std::uint8_t reserved4[12];     // +4
};
OVRAM_RECORD_SIZE(FdbQueryKey, 16);

// Table 480 reply.
struct FdbEntryRecord {
    std::uint32_t portIndex;        // +0
    std::uint8_t vpi;               // +4
    std::uint8_t reserved5;         // +5
    std::uint16_t vci;              // +6
    std::uint8_t mac[6];            // +8
    std::uint8_t reserved14[2];     // +14
    std::uint32_t status;           // +16
    std::uint16_t vlanId;           // +20 not carried by the server
    std::uint8_t reserved22[2];     // +22
    std::uint32_t requestCode;      // +24 6 in a delete; the row state the NE echoes
};
OVRAM_RECORD_SIZE(FdbEntryRecord, 28);
OVRAM_FIELD_AT(FdbEntryRecord, mac, 8);
OVRAM_FIELD_AT(FdbEntryRecord, status, 16);
OVRAM_FIELD_AT(FdbEntryRecord, vlanId, 20);
OVRAM_FIELD_AT(FdbEntryRecord, requestCode, 24);

// Tables 484 and 487: a candidate entry the NE checks against its filtering
// database, and the entry it collides with.
struct FdbCheckRecord {
    std::uint32_t status;           // +0 4 deny, 5 permit, 7 static
    std::uint8_t mac[6];            // +4
    std::uint8_t reserved10[2];     // +10
    std::uint32_t portIndex;        // +12
    std::uint8_t vpi;               // +16
    std::uint8_t reserved17;        // +17
    std::uint16_t vci;              // +18
    std::uint32_t verdict;          // +20
    std::uint32_t existingStatus;   // +24
    std::uint8_t existingMac[6];    // +28
    std::uint8_t reserved34[2];     // +34
    std::uint32_t existingPortIndex;// +36
    std::uint8_t existingVpi;       // +40
    std::uint8_t reserved41;        // +41
    std::uint16_t existingVci;      // +42
    std::uint16_t value44;          // +44 the NE's object 13
    std::uint8_t reserved46[2];     // +46
};
OVRAM_RECORD_SIZE(FdbCheckRecord, 48);
OVRAM_FIELD_AT(FdbCheckRecord, portIndex, 12);
OVRAM_FIELD_AT(FdbCheckRecord, vci, 18);
OVRAM_FIELD_AT(FdbCheckRecord, existingMac, 28);
OVRAM_FIELD_AT(FdbCheckRecord, existingPortIndex, 36);
OVRAM_FIELD_AT(FdbCheckRecord, existingVci, 42);
OVRAM_FIELD_AT(FdbCheckRecord, value44, 44);

// Table 485 reply.
struct MacSpoofingRecord {
    std::uint8_t mac[6];            // +0
    std::uint8_t reserved6[2];      // +6
    std::uint32_t portIndex;        // +8
    std::uint8_t vpi;               // +12
    std::uint8_t reserved13;        // +13
    std::uint16_t vci;              // +14
    std::uint16_t vlanId;           // +16
    std::uint8_t reserved18[2];     // +18
    std::uint32_t status;           // +20
};
OVRAM_RECORD_SIZE(MacSpoofingRecord, 24);
OVRAM_FIELD_AT(MacSpoofingRecord, vci, 14);
OVRAM_FIELD_AT(MacSpoofingRecord, status, 20);

// Table 486.
struct MacSpoofingActionRecord {
    std::uint8_t mac[6];            // +0
    std::uint8_t reserved6[2];      // +6
    std::uint32_t portIndex;        // +8
    std::uint32_t action;           // +12 1 permit, 2 deny all
};
OVRAM_RECORD_SIZE(MacSpoofingActionRecord, 16);

// Table 481 reply. The server carries the first 85 bytes of the port bits.
struct VlanMembershipRecord {
    std::uint16_t vlanId;           // +0
    std::uint8_t portBits[86];      // +2
    std::uint16_t portBitCount;     // +88 not carried by the server
};
OVRAM_RECORD_SIZE(VlanMembershipRecord, 90);
OVRAM_FIELD_AT(VlanMembershipRecord, portBitCount, 88);

// Table 530, query key and set record.
struct VlanMacLimitRecord {
    std::uint16_t vlanId;           // +0
    std::uint8_t reserved2[2];      // +2
    std::uint32_t macLimit;         // +4
    std::uint32_t adminState;       // +8 1 enabled, 2 disabled
};
OVRAM_RECORD_SIZE(VlanMacLimitRecord, 12);

// Tables 540 to 542.
struct ProtocolVlanRecord {
    std::uint16_t etherType;        // +0 the key
    char name[33];                  // +2
    std::uint8_t reserved35;        // +35
    std::uint16_t vlanId;           // +36
    std::uint8_t reserved38[2];     // +38
    std::uint32_t adminState;       // +40 1 enabled, 2 disabled, 6 deleted
};
OVRAM_RECORD_SIZE(ProtocolVlanRecord, 44);
OVRAM_FIELD_AT(ProtocolVlanRecord, vlanId, 36);
OVRAM_FIELD_AT(ProtocolVlanRecord, adminState, 40);

// Table 490 query key; it starts with the group address.
struct MulticastGroupQueryKey {
    std::uint8_t groupAddress[4];   // +0
};
OVRAM_RECORD_SIZE(MulticastGroupQueryKey, 4);

// Table 490 reply. The server carries the first 85 bytes of the port bits and
// no VLAN id.
struct MulticastGroupRecord {
    std::uint8_t groupAddress[4];   // +0
    std::uint16_t vlanId;           // +4
    std::uint8_t reserved6[2];      // +6
    std::uint32_t portIndex;        // +8 the last reporter's port
    std::uint8_t address[4];        // +12 the last reporter
    std::uint16_t memberCount;      // +16
    std::uint8_t reserved18[2];     // +18
    std::uint32_t upTime;           // +20 seconds since the group was learnt
    std::uint8_t portBits[88];      // +24
};
OVRAM_RECORD_SIZE(MulticastGroupRecord, 112);
OVRAM_FIELD_AT(MulticastGroupRecord, portIndex, 8);
OVRAM_FIELD_AT(MulticastGroupRecord, memberCount, 16);
OVRAM_FIELD_AT(MulticastGroupRecord, upTime, 20);
OVRAM_FIELD_AT(MulticastGroupRecord, portBits, 24);

// Table 491 reply (the query key is an EntityIndexRecord of the port).
struct MulticastChannelStatusRecord {
    std::uint32_t portIndex;        // +0
    std::uint16_t vlanId;           // +4
    std::uint8_t address[4];        // +6 the channel's group
    std::uint8_t clientAddress[4];  // +10 not carried by the server
    std::uint8_t clientMac[6];      // +14 not carried by the server
    std::uint32_t state;            // +20
};
OVRAM_RECORD_SIZE(MulticastChannelStatusRecord, 24);
OVRAM_FIELD_AT(MulticastChannelStatusRecord, address, 6);
OVRAM_FIELD_AT(MulticastChannelStatusRecord, clientMac, 14);
OVRAM_FIELD_AT(MulticastChannelStatusRecord, state, 20);

// Table 492 reply. The server carries the first 85 bytes of the port bits.
struct IgmpSnoopingEntryRecord {
    std::uint16_t vlanId;           // +0
    std::uint8_t groupMac[6];       // +2
    std::uint8_t portBits[86];      // +8
};
OVRAM_RECORD_SIZE(IgmpSnoopingEntryRecord, 94);
OVRAM_FIELD_AT(IgmpSnoopingEntryRecord, portBits, 8);

// Table 493: IGMP snooping and its MAC aging.
struct IgmpSnoopingRecord {
    std::uint32_t enabled;          // +0 1 on
    std::uint32_t one;              // +4 1 in the server's replies
    std::uint32_t agingTime;        // +8 seconds
    std::uint8_t reserved12[8];     // +12
};
OVRAM_RECORD_SIZE(IgmpSnoopingRecord, 20);
OVRAM_FIELD_AT(IgmpSnoopingRecord, agingTime, 8);

// Table 494.
struct IgmpProxyRecord {
    std::uint32_t enabled;          // +0 1 on
    std::uint8_t robustness;        // +4 query retries
    std::uint8_t queryInterval;     // +5 seconds
    std::uint8_t reserved6[2];      // +6
    std::uint32_t immediateLeave;   // +8 1 on
};
OVRAM_RECORD_SIZE(IgmpProxyRecord, 12);
OVRAM_FIELD_AT(IgmpProxyRecord, immediateLeave, 8);

// Table 495.
struct IgmpSettingRecord {
    std::uint32_t value0;           // +0
    std::uint32_t flag4;            // +4 1 on
    std::uint32_t value8;           // +8
    std::uint8_t value12;           // +12
    std::uint8_t reserved13[3];     // +13
    std::uint32_t value16;          // +16
    std::uint32_t flag20;           // +20 1 on
    // The snooping and version settings, not carried by the server.
    std::uint32_t snoopingImmediateLeave;   // +24 1 on
    std::uint8_t snoopingQueryRetries;      // +28
    std::uint8_t reserved29[3];     // +29
    std::uint32_t snoopingQueryInterval;    // +32 tenths of a second
    std::uint32_t queryVersion;     // +36 2, 3 or 100 automatic
    std::uint32_t reportVersion;    // +40
};
OVRAM_RECORD_SIZE(IgmpSettingRecord, 44);
OVRAM_FIELD_AT(IgmpSettingRecord, value12, 12);
OVRAM_FIELD_AT(IgmpSettingRecord, value16, 16);
OVRAM_FIELD_AT(IgmpSettingRecord, flag20, 20);
OVRAM_FIELD_AT(IgmpSettingRecord, snoopingQueryRetries, 28);
OVRAM_FIELD_AT(IgmpSettingRecord, reportVersion, 40);

// Table 500.
struct DhcpSettingRecord {
    std::uint32_t relayEnabled;     // +0 1 on
    std::uint32_t secondFlag;       // +4 1 on
};
OVRAM_RECORD_SIZE(DhcpSettingRecord, 8);

// Table 501 (the query key is an entity index, 0 = whole NE).
struct AgentIdRecord {
    std::uint32_t portIndex;        // +0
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
    std::uint32_t state;            // +8 1 active, 6 deleted
};
OVRAM_RECORD_SIZE(DhcpRelayServerRecord, 12);
OVRAM_FIELD_AT(DhcpRelayServerRecord, state, 8);

// Table 505.
struct DhcpBroadcastControlRecord {
    std::uint32_t adminState;       // +0 1 enabled
    std::uint32_t rateLimit;        // +4 packets per second
    std::uint32_t violationAction;  // +8
};
OVRAM_RECORD_SIZE(DhcpBroadcastControlRecord, 12);

// Table 506 reply.
struct DhcpSessionRecord {
    std::uint32_t portIndex;        // +0
    std::uint8_t vpi;               // +4
    std::uint8_t reserved5;         // +5
    std::uint16_t vci;              // +6
    std::uint16_t vlanId;           // +8
    std::uint8_t reserved10[2];     // +10
    std::uint32_t transactionId;    // +12
    std::uint8_t clientMac[6];      // +16
    std::uint8_t address[4];        // +22
    std::uint8_t reserved26[2];     // +26
    std::uint32_t state;            // +28
};
OVRAM_RECORD_SIZE(DhcpSessionRecord, 32);
OVRAM_FIELD_AT(DhcpSessionRecord, transactionId, 12);
OVRAM_FIELD_AT(DhcpSessionRecord, address, 22);
OVRAM_FIELD_AT(DhcpSessionRecord, state, 28);

// Table 510.
struct PppoeSettingRecord {
    std::uint32_t subOptions;       // +0 1 enabled
};
OVRAM_RECORD_SIZE(PppoeSettingRecord, 4);

// Table 511 reply.
struct PppoeSessionRecord {
    std::uint32_t portIndex;        // +0
    std::uint8_t vpi;               // +4
    std::uint8_t reserved5;         // +5
    std::uint16_t vci;              // +6
    std::uint32_t sessionId;        // +8
    std::uint8_t sourceMac[6];      // +12
    std::uint8_t reserved18[2];     // +18
    std::uint32_t state;            // +20
};
OVRAM_RECORD_SIZE(PppoeSessionRecord, 24);
OVRAM_FIELD_AT(PppoeSessionRecord, sourceMac, 12);
OVRAM_FIELD_AT(PppoeSessionRecord, state, 20);

// Tables 520 to 522 (the query key is an entity index).
struct SourceMacAclRecord {
    std::uint32_t portIndex;        // +0
    std::uint8_t vpi;               // +4
    std::uint8_t reserved5;         // +5
    std::uint16_t vci;              // +6
    std::uint8_t mac[6];            // +8
    std::uint16_t vlanId;           // +14 not carried by the server
    std::uint32_t action;           // +16 4 deny, 5 permit
};
OVRAM_RECORD_SIZE(SourceMacAclRecord, 20);
OVRAM_FIELD_AT(SourceMacAclRecord, mac, 8);
OVRAM_FIELD_AT(SourceMacAclRecord, action, 16);

// Table 710.
struct TrunkPortRecord {
    std::uint32_t portIndex;        // +0
    std::uint32_t state1;           // +4 1 or 2
    std::uint32_t state2;           // +8 1 or 2
    std::uint32_t autoNegotiation;  // +12 1 on; not carried by the server
};
OVRAM_RECORD_SIZE(TrunkPortRecord, 16);

// Table 717.
struct TrunkPortModeRecord {
    std::uint32_t portIndex;        // +0
    std::uint32_t mode;             // +4 1 uplink, 0 subtend
};
OVRAM_RECORD_SIZE(TrunkPortModeRecord, 8);

// Tables 670 (forwarding broadcast VLANs), 725 and 726 (trunk VLANs).
struct VlanBitmapRecord {
    std::uint32_t portIndex;        // +0 the port, or the key of the table
    std::uint8_t bits[512];         // +4 VLAN v is bit 0x80 >> (v % 8) of byte v / 8
};
OVRAM_RECORD_SIZE(VlanBitmapRecord, 516);

// Table 711.
struct LacpRecord {
    std::uint32_t mode;             // +0 1 LACP
    std::uint16_t systemPriority;   // +4
    std::uint8_t reserved6[2];      // +6
    std::uint32_t flag8;            // +8 1 on
    std::uint32_t flag12;           // +12
    std::uint32_t flag16;           // +16
    std::uint32_t flag20;           // +20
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
    std::uint32_t version;          // +4 0 STP, 2 RSTP
    std::uint16_t priority;         // +8
    std::uint8_t bridgeMac[6];      // +10 not carried by the server
    std::uint8_t maxAge;            // +16
    std::uint8_t helloTime;         // +17
    std::uint8_t forwardDelay;      // +18
    std::uint8_t txHoldCount;       // +19
    std::uint32_t timeSinceChange;  // +20
    std::uint32_t changeCount;      // +24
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
    std::uint32_t pathCost;         // +12 configured
    std::uint32_t protocolMigration;// +16
    std::uint32_t edgePort;         // +20 configured
    std::uint32_t pointToPoint;     // +24 configured
    std::uint32_t portState;        // +28
    std::uint32_t pathCostInUse;    // +32
    std::uint32_t forwardTransitions;   // +36
    std::uint32_t edgePortState;    // +40
    std::uint32_t pointToPointState;// +44
    // The designated root, cost, bridge and port, not carried by the server.
    std::uint16_t designatedRootPriority;   // +48
    std::uint8_t designatedRootMac[6];      // +50
    std::uint32_t designatedCost;   // +56
    std::uint16_t designatedBridgePriority; // +60
    std::uint8_t designatedBridgeMac[6];    // +62
    std::uint16_t designatedPort;   // +68
    std::uint8_t reserved70[2];     // +70
};
OVRAM_RECORD_SIZE(RstpPortRecord, 72);
OVRAM_FIELD_AT(RstpPortRecord, rstpEnabled, 8);
OVRAM_FIELD_AT(RstpPortRecord, pointToPointState, 44);
OVRAM_FIELD_AT(RstpPortRecord, designatedRootMac, 50);
OVRAM_FIELD_AT(RstpPortRecord, designatedBridgeMac, 62);
OVRAM_FIELD_AT(RstpPortRecord, designatedPort, 68);

// Table 716 (the server's reply is a CosMappingReplyRecord).
struct CosMappingRecord {
    std::uint8_t queueOfPriority[8];// +0 queue of 802.1p priority 0..7
    // DSCP re-mapping, not carried by the server.
    std::uint32_t dscpEnabled;      // +8 1 on
    std::uint32_t dscpOfPriority[8];// +12
};
OVRAM_RECORD_SIZE(CosMappingRecord, 44);
OVRAM_FIELD_AT(CosMappingRecord, dscpOfPriority, 12);

// Table 716 reply of the server.
struct CosMappingReplyRecord {
    std::uint8_t queueOfPriority[8];// +0
    std::uint8_t reserved8[8];      // +8
};
OVRAM_RECORD_SIZE(CosMappingReplyRecord, 16);

// Table 720 reply; names after the SFP module's identification data.
struct SfpInfoRecord {
    std::uint32_t portIndex;        // +0
    std::uint16_t identifier;       // +4 3 SFP
    std::uint16_t connector;        // +6
    std::uint8_t transceiver[8];    // +8 compliance bits
    std::uint16_t encoding;         // +16
    std::uint16_t bitRate;          // +18 100 Mbit/s
    std::uint16_t length9umKm;      // +20
    std::uint16_t length9um;        // +22 100 m
    std::uint16_t length50um;       // +24 10 m
    std::uint16_t length62um;       // +26 10 m
    std::uint16_t lengthCopper;     // +28 m
    char vendorName[17];            // +30
    std::uint8_t vendorOui[3];      // +47
    char partNumber[17];            // +50
    char revision[17];              // +67
    std::uint16_t wavelength;       // +84 nm
    std::uint8_t reserved86[2];     // +86
};
OVRAM_RECORD_SIZE(SfpInfoRecord, 88);
OVRAM_FIELD_AT(SfpInfoRecord, vendorName, 30);
OVRAM_FIELD_AT(SfpInfoRecord, vendorOui, 47);
OVRAM_FIELD_AT(SfpInfoRecord, partNumber, 50);
OVRAM_FIELD_AT(SfpInfoRecord, revision, 67);
OVRAM_FIELD_AT(SfpInfoRecord, wavelength, 84);

#pragma pack(pop)

} // namespace ovram
