/*
 * Lays out the byte images of per-port requests, replies and settings as plain structs, so a
 * buffer can be filled or read field by field. One-byte packing is in force for all the structs
 * and restored at the end, which means the compiler inserts no padding and the reserved members
 * fill the gaps by hand. Packing also lowers each struct's alignment to one byte, so the address
 * of a wider member may be unaligned. The assertions after each struct tie it to its stated size
 * and, for longer ones, to selected offsets. Inserting or widening a member therefore stops the
 * build until the layout is reconsidered.
 */
#pragma once
// Records of the per-port tables of an NE: ADSL port settings, PVCs and their
// consistency checks, multicast channels of a port, IPoA next hops,
// subscribers, rate status, bits allocation, the loop tests, the power-state
// command and the SHDSL line ports (tables 400 to 472, 630, 661 to 669, 808,
// 809).

#include "core/wire/layouts/RecordLayout.h"

namespace ovram {

#pragma pack(push, 1)

// Query key of the port tables (410, 470, 630 and others): 0 = every port of the NE.
struct PortQueryKey {
    std::uint32_t entityIndex;      // +0
    // Counts towards the eight bytes asserted below; without it the key would shrink to four and
    // the build would stop.
    std::uint32_t unused;           // +4
};
OVRAM_RECORD_SIZE(PortQueryKey, 8);

// Table 630.
struct AdslPortRecord {
    std::uint32_t portIndex;        // +0
    std::uint8_t reserved4[8];      // +4
    // Three 33-byte names follow each other without gaps: 12 + 33 = 45, 45 + 33 = 78, 78 + 33 =
    // 111. The single reserved byte then brings adminState to 112, a multiple of four. A 33-byte
    // field has room for 32 characters and a terminating zero.
    char lineProfile[33];           // +12
    char pmThresholdProfile[33];    // +45
    char policingProfile[33];       // +78 not carried by the server
    std::uint8_t reserved111;       // +111
    std::uint32_t adminState;       // +112 1 enabled, 2 disabled
    std::uint32_t linkStatus;       // +116 1, 2, 3
    char subscriber[21];            // +120
    std::uint8_t reserved141[3];    // +141
    // This coding is not that of PvcRecord::serviceType, so a value must be translated between the
    // two. DHCP is 3 here but 2 there, and the register's 2 for fixed IP would read as DHCP in a
    // PVC.
    std::uint32_t subscriberService;// +144 the subscriber register's coding: 1 PPPoE, 3 DHCP, else fixed IP
    // Compare with 2 to find enterprise users: every other value, zero included, counts as home.
    std::uint32_t subscriberClass;  // +148 2 enterprise, else home
};
OVRAM_RECORD_SIZE(AdslPortRecord, 152);
// The size check alone would miss two members of equal width changing places; the offset checks
// catch that for the fields they name.
OVRAM_FIELD_AT(AdslPortRecord, lineProfile, 12);
OVRAM_FIELD_AT(AdslPortRecord, pmThresholdProfile, 45);
OVRAM_FIELD_AT(AdslPortRecord, policingProfile, 78);
OVRAM_FIELD_AT(AdslPortRecord, adminState, 112);
OVRAM_FIELD_AT(AdslPortRecord, subscriber, 120);
OVRAM_FIELD_AT(AdslPortRecord, subscriberService, 144);
OVRAM_FIELD_AT(AdslPortRecord, subscriberClass, 148);

// Tables 410 to 412: one VC-to-VLAN mapping.
struct PvcRecord {
    std::uint32_t portIndex;        // +0
    // vpi and vci lie at +4 and +6 in PvcRecord, ConsistencyCheckRecord and McastChannelRecord
    // alike, but vlanId does not: it is at +12 here and at +8 in the other two.
    std::uint8_t vpi;               // +4
    std::uint8_t reserved5;         // +5
    std::uint16_t vci;              // +6
    std::uint32_t rfc2684Mode;      // +8 1 routed, 2 bridged
    // The type is wider than the value: an 802.1Q VLAN id has 12 bits and an 802.1p priority
    // three, so range checks have to happen before these fields are filled.
    std::uint16_t vlanId;           // +12
    std::uint8_t priority;          // +14 802.1p
    std::uint8_t macLimit;          // +15
    char nextHop[33];               // +16
    char ipTrafficProfile[33];      // +49
    std::uint8_t reserved82[2];     // +82
    std::uint32_t serviceType;      // +84 1 PPPoE, 2 DHCP, 4 static IP
    std::uint8_t baseAddress[4];    // +88
    std::uint8_t ipCount;           // +92
    std::uint8_t reserved93[3];     // +93
    std::uint32_t linkStatus;       // +96 1 up
    // Zero versus non-zero is no test for an enabled PVC, since disabled, rejected and deleted
    // rows carry non-zero values too; compare with 1.
    std::uint32_t adminState;       // +100 1 enabled, 2 disabled, 3 rejected, 6 deleted
    std::uint32_t flag;             // +104 not carried
};
OVRAM_RECORD_SIZE(PvcRecord, 108);
OVRAM_FIELD_AT(PvcRecord, vci, 6);
OVRAM_FIELD_AT(PvcRecord, rfc2684Mode, 8);
OVRAM_FIELD_AT(PvcRecord, vlanId, 12);
OVRAM_FIELD_AT(PvcRecord, nextHop, 16);
OVRAM_FIELD_AT(PvcRecord, ipTrafficProfile, 49);
OVRAM_FIELD_AT(PvcRecord, serviceType, 84);
OVRAM_FIELD_AT(PvcRecord, baseAddress, 88);
OVRAM_FIELD_AT(PvcRecord, ipCount, 92);
OVRAM_FIELD_AT(PvcRecord, linkStatus, 96);
OVRAM_FIELD_AT(PvcRecord, adminState, 100);

// Tables 413 to 417: the NE's checks of a candidate PVC (413), IP traffic
// profile (414), policing profile (415), port MAC limit (416) and board
// setting (417). Each table uses its own fields; the others stay zero.
struct ConsistencyCheckRecord {
    std::uint32_t portIndex;        // +0
    std::uint8_t vpi;               // +4
    std::uint8_t reserved5;         // +5
    std::uint16_t vci;              // +6
    // Bytes 8 to 15 hold the same four settings as in PvcRecord but in another order, so a PVC
    // must be copied field by field. Copied as a block, a PVC with rfc2684Mode 2 would show up
    // here as VLAN 2 with priority 0. From nextHop at +16 to ipCount at +92 the offsets agree
    // again.
    std::uint16_t vlanId;           // +8
    std::uint8_t priority;          // +10 802.1p
    std::uint8_t macLimit;          // +11
    std::uint32_t rfc2684Mode;      // +12
    char nextHop[33];               // +16
    char ipTrafficProfile[33];      // +49 of the PVC
    std::uint8_t reserved82[2];     // +82
    std::uint32_t serviceType;      // +84
    std::uint8_t baseAddress[4];    // +88
    std::uint8_t ipCount;           // +92
    // Starts at an odd offset because characters need no alignment. The two names end at 93 + 33 +
    // 33 = 159, and one reserved byte makes boardSlot even.
    char policingProfile[33];       // +93
    // Separate from the PVC's own profile name at +49; the two must not be swapped, as the tables
    // use different fields.
    char checkedIpTrafficProfile[33];   // +126 the profile being modified
    std::uint8_t reserved159;       // +159
    std::uint16_t boardSlot;        // +160
    std::uint16_t macLimitVlanId;   // +162
    // Can only be read together with the table number. The value 3 is two rule bits, 0x1 and 0x2,
    // when it is a mask, but a total of three addresses when it is a sum.
    std::uint32_t verdict;          // +164 rule mask, or the sum of the MAC limits
};
OVRAM_RECORD_SIZE(ConsistencyCheckRecord, 168);
OVRAM_FIELD_AT(ConsistencyCheckRecord, rfc2684Mode, 12);
OVRAM_FIELD_AT(ConsistencyCheckRecord, ipTrafficProfile, 49);
OVRAM_FIELD_AT(ConsistencyCheckRecord, serviceType, 84);
OVRAM_FIELD_AT(ConsistencyCheckRecord, policingProfile, 93);
OVRAM_FIELD_AT(ConsistencyCheckRecord, checkedIpTrafficProfile, 126);
OVRAM_FIELD_AT(ConsistencyCheckRecord, boardSlot, 160);
OVRAM_FIELD_AT(ConsistencyCheckRecord, verdict, 164);

// Tables 470 to 472.
struct McastChannelRecord {
    std::uint32_t portIndex;        // +0
    std::uint8_t vpi;               // +4
    std::uint8_t reserved5;         // +5
    std::uint16_t vci;              // +6
    std::uint16_t vlanId;           // +8
    std::uint8_t channelLimit;      // +10
    // 11 + 33 = 44, so adminState lands on a multiple of four with no reserved bytes between.
    char serviceProfile[33];        // +11
    std::uint32_t adminState;       // +44 not carried by the server
};
OVRAM_RECORD_SIZE(McastChannelRecord, 48);
OVRAM_FIELD_AT(McastChannelRecord, vlanId, 8);
OVRAM_FIELD_AT(McastChannelRecord, serviceProfile, 11);
OVRAM_FIELD_AT(McastChannelRecord, adminState, 44);

// Tables 420 to 422.
struct IpoaNextHopRecord {
    // This record begins with a name, not a port index, so code that takes the first four bytes of
    // a row as its port must not be used on it.
    char name[33];                  // +0
    std::uint8_t address[4];        // +33
    std::uint8_t reserved37;        // +37
    std::uint16_t vlanId;           // +38
    std::uint8_t mac[6];            // +40
    std::uint8_t reserved46[2];     // +46
    std::uint32_t state;            // +48 1 active, 6 deleted
};
OVRAM_RECORD_SIZE(IpoaNextHopRecord, 52);
OVRAM_FIELD_AT(IpoaNextHopRecord, address, 33);
OVRAM_FIELD_AT(IpoaNextHopRecord, vlanId, 38);
OVRAM_FIELD_AT(IpoaNextHopRecord, mac, 40);
OVRAM_FIELD_AT(IpoaNextHopRecord, state, 48);

// Table 400 query; the NE is the message's NE id (0 = any).
struct SubscriberQuery {
    // Both texts have the widths and order they have in SubscriberRecord, only 12 bytes earlier: 0
    // and 21 here, 12 and 33 there.
    char subscriberId[21];          // +0
    char name[21];                  // +21
    std::uint8_t reserved42[2];     // +42
    std::uint32_t entityIndex;      // +44 0 = any
    std::uint32_t firstRecord;      // +48
    std::uint32_t maxCount;         // +52
};
OVRAM_RECORD_SIZE(SubscriberQuery, 56);
OVRAM_FIELD_AT(SubscriberQuery, entityIndex, 44);

// Tables 400 to 402.
struct SubscriberRecord {
    std::uint32_t number;           // +0
    std::uint32_t neId;             // +4
    std::uint32_t portIndex;        // +8
    char subscriberId[21];          // +12
    char name[21];                  // +33
    std::uint8_t reserved54[2];     // +54
    std::uint32_t service;          // +56 1 PPPoE, 2 fixed IP, 3 DHCP
    std::uint32_t subscriberClass;  // +60 1 home user, 2 enterprise user
    // The four contact texts run to the end of the record without a gap: 64 + 21 = 85, + 21 = 106,
    // + 61 = 167, + 121 = 288. Changing one width moves the texts after it and alters the total
    // size.
    char telephone[21];             // +64
    char mobile[21];                // +85
    char email[61];                 // +106
    char address[121];              // +167
};
OVRAM_RECORD_SIZE(SubscriberRecord, 288);
OVRAM_FIELD_AT(SubscriberRecord, subscriberId, 12);
OVRAM_FIELD_AT(SubscriberRecord, name, 33);
OVRAM_FIELD_AT(SubscriberRecord, service, 56);
OVRAM_FIELD_AT(SubscriberRecord, subscriberClass, 60);
OVRAM_FIELD_AT(SubscriberRecord, telephone, 64);
OVRAM_FIELD_AT(SubscriberRecord, mobile, 85);
OVRAM_FIELD_AT(SubscriberRecord, email, 106);
OVRAM_FIELD_AT(SubscriberRecord, address, 167);

// Table 661 reply; names after the standard ADSL line MIB.
struct AdslRateStatusRecord {
    std::uint32_t portIndex;        // +0
    // The ATU-C and ATU-R halves are not mirror images. Output power follows attenuation here, but
    // comes after the three rates on the ATU-R side, so one half cannot be read with the offsets
    // of the other.
    std::uint16_t atucSnrMargin;    // +4
    std::uint16_t atucAttenuation;  // +6
    std::uint16_t atucOutputPower;  // +8
    std::uint8_t reserved10[2];     // +10
    std::uint32_t atucAttainableRate;   // +12
    std::uint32_t atucCurrentRate;  // +16
    std::uint32_t atucPreviousRate; // +20
    std::uint16_t atucInterleaveDelay;  // +24
    std::uint8_t reserved26[2];     // +26
    std::uint32_t atucCrcBlockLength;   // +28
    char atucVendorId[12];          // +32
    // Signed and scaled by 100: a value of 250 means 2.5 symbol times.
    std::int16_t atucCurrentInp;    // +44 0.01 symbol time; not carried by the server
    std::uint16_t aturSnrMargin;    // +46
    std::uint16_t aturAttenuation;  // +48
    std::uint8_t reserved50[2];     // +50
    std::uint32_t aturAttainableRate;   // +52
    std::uint32_t aturCurrentRate;  // +56
    std::uint32_t aturPreviousRate; // +60
    std::uint16_t aturOutputPower;  // +64
    std::uint16_t aturInterleaveDelay;  // +66
    std::uint32_t aturCrcBlockLength;   // +68
    // The vendor extension, not carried by the server.
    std::int16_t aturCurrentInp;    // +72
    std::uint8_t reserved74[2];     // +74
    std::uint32_t lineStandard;     // +76
    std::uint32_t powerManagementMode;  // +80 1 automatic
    // L3 has two codes, so a test for it must accept both 2 and 3.
    std::uint32_t powerState;       // +84 0 L0, 1 L2, 2 and 3 L3
    std::uint8_t reserved88[4];     // +88
};
OVRAM_RECORD_SIZE(AdslRateStatusRecord, 92);
OVRAM_FIELD_AT(AdslRateStatusRecord, atucAttainableRate, 12);
OVRAM_FIELD_AT(AdslRateStatusRecord, atucInterleaveDelay, 24);
OVRAM_FIELD_AT(AdslRateStatusRecord, atucCrcBlockLength, 28);
OVRAM_FIELD_AT(AdslRateStatusRecord, atucVendorId, 32);
OVRAM_FIELD_AT(AdslRateStatusRecord, aturSnrMargin, 46);
OVRAM_FIELD_AT(AdslRateStatusRecord, aturAttainableRate, 52);
OVRAM_FIELD_AT(AdslRateStatusRecord, aturOutputPower, 64);
OVRAM_FIELD_AT(AdslRateStatusRecord, aturCrcBlockLength, 68);
OVRAM_FIELD_AT(AdslRateStatusRecord, aturCurrentInp, 72);
OVRAM_FIELD_AT(AdslRateStatusRecord, lineStandard, 76);
OVRAM_FIELD_AT(AdslRateStatusRecord, powerState, 84);

// Table 662 reply.
struct BitsAllocationRecord {
    std::uint32_t portIndex;        // +0
    // Element i lies at byte 4 + i. The split into 512 downstream and 64 upstream entries recurs
    // in the loop test results.
    std::uint8_t downstream[512];   // +4 bits per tone
    std::uint8_t upstream[64];      // +516
};
OVRAM_RECORD_SIZE(BitsAllocationRecord, 580);
OVRAM_FIELD_AT(BitsAllocationRecord, upstream, 516);

// Table 663.
struct LoopDiagnosisControlRecord {
    std::uint32_t portIndex;        // +0
    char profileName[33];           // +4
    std::uint8_t reserved37[3];     // +37
    // The first 40 bytes match LoopDiagnosisResultRecord, but at +40 this record has the command
    // and the result has its status.
    std::uint32_t command;          // +40 2 = stop
    std::uint32_t status1;          // +44
    std::uint32_t status2;          // +48
};
OVRAM_RECORD_SIZE(LoopDiagnosisControlRecord, 52);
OVRAM_FIELD_AT(LoopDiagnosisControlRecord, command, 40);

// Table 664 reply.
struct LoopDiagnosisResultRecord {
    std::uint32_t portIndex;        // +0
    char profileName[33];           // +4
    std::uint8_t reserved37[3];     // +37
    std::uint32_t status;           // +40
    // The digits in the names from here to up66 are the byte offsets, so moving one of these
    // fields would make its name wrong too.
    std::uint32_t value44;          // +44
    std::uint16_t down48;           // +48
    std::uint16_t down50;           // +50
    std::uint16_t down52;           // +52
    std::uint16_t down54;           // +54
    std::uint32_t value56;          // +56
    std::uint16_t up60;             // +60
    std::uint16_t up62;             // +62
    std::uint16_t up64;             // +64
    std::uint16_t up66;             // +66
    // The hlog arrays take two bytes per entry, the qln and snr arrays one: 68 + 512 * 2 = 1092,
    // and 1092 + 64 * 2 = 1220.
    std::uint16_t hlogDown[512];    // +68
    std::uint16_t hlogUp[64];       // +1092
    std::uint8_t qlnDown[512];      // +1220
    std::uint8_t qlnUp[64];         // +1732
    std::uint8_t snrDown[512];      // +1796
    std::uint8_t snrUp[64];         // +2308
};
OVRAM_RECORD_SIZE(LoopDiagnosisResultRecord, 2372);
OVRAM_FIELD_AT(LoopDiagnosisResultRecord, status, 40);
OVRAM_FIELD_AT(LoopDiagnosisResultRecord, value56, 56);
OVRAM_FIELD_AT(LoopDiagnosisResultRecord, hlogDown, 68);
OVRAM_FIELD_AT(LoopDiagnosisResultRecord, hlogUp, 1092);
OVRAM_FIELD_AT(LoopDiagnosisResultRecord, qlnDown, 1220);
OVRAM_FIELD_AT(LoopDiagnosisResultRecord, qlnUp, 1732);
OVRAM_FIELD_AT(LoopDiagnosisResultRecord, snrDown, 1796);
OVRAM_FIELD_AT(LoopDiagnosisResultRecord, snrUp, 2308);

// Table 665.
struct LoopMonitoringControlRecord {
    std::uint32_t portIndex;        // +0
    // A zero-filled record counts as a start request, so the stop value has to be set explicitly.
    std::uint32_t command;          // +4 2 = stop, else start
    std::uint32_t status1;          // +8
    std::uint32_t status2;          // +12
};
OVRAM_RECORD_SIZE(LoopMonitoringControlRecord, 16);

// Table 666 reply.
struct LoopMonitoringResultRecord {
    std::uint32_t portIndex;        // +0
    std::uint32_t status;           // +4
    // These four arrays have the order and widths of those in LoopDiagnosisResultRecord, each 60
    // bytes earlier (8 against 68, 1672 against 1732). There are no snr arrays after them.
    std::uint16_t hlogDown[512];    // +8
    std::uint16_t hlogUp[64];       // +1032
    std::uint8_t qlnDown[512];      // +1160
    std::uint8_t qlnUp[64];         // +1672
};
OVRAM_RECORD_SIZE(LoopMonitoringResultRecord, 1736);
OVRAM_FIELD_AT(LoopMonitoringResultRecord, hlogUp, 1032);
OVRAM_FIELD_AT(LoopMonitoringResultRecord, qlnDown, 1160);
OVRAM_FIELD_AT(LoopMonitoringResultRecord, qlnUp, 1672);

// Table 667: the single-ended loop test of a port.
struct SeltStatusRecord {
    std::uint32_t portIndex;        // +0
    std::uint32_t command;          // +4 1 start
    std::uint32_t state;            // +8
    std::uint32_t failureReason;    // +12
};
OVRAM_RECORD_SIZE(SeltStatusRecord, 16);

// Table 668 reply.
struct SeltResultRecord {
    std::uint32_t portIndex;        // +0
    // Check this before using the gauge and the length, which count as a measurement only when it
    // is 2.
    std::uint32_t resultState;      // +4 2 valid
    std::uint32_t wireGauge;        // +8 1 24 AWG, 2 26 AWG
    std::uint32_t reachLength;      // +12 feet
};
OVRAM_RECORD_SIZE(SeltResultRecord, 16);

// Table 669.
struct AdslPowerStateCommandRecord {
    std::uint32_t portIndex;        // +0
    // A state read from AdslRateStatusRecord cannot be sent back unchecked: its code 3 also means
    // L3, while the command codes end at 2.
    std::uint32_t powerState;       // +4 0 L0, 1 L2, 2 L3
};
OVRAM_RECORD_SIZE(AdslPowerStateCommandRecord, 8);

// Table 808.
struct ShdslPortRecord {
    std::uint32_t portIndex;        // +0
    char lineProfile[33];           // +4
    char pmThresholdProfile[33];    // +37
    std::uint8_t reserved70[2];     // +70
    std::uint32_t adminState;       // +72 1 enabled, 2 disabled
    std::uint32_t linkStatus;       // +76 1 up
    // Three bytes longer than the subscriber field of AdslPortRecord, which fills 80 to 104
    // without reserved bytes. Bound a copy between the two by the smaller field, 21 bytes.
    char subscriber[24];            // +80
    std::uint32_t subscriberService;// +104
    std::uint32_t subscriberClass;  // +108
};
OVRAM_RECORD_SIZE(ShdslPortRecord, 112);
OVRAM_FIELD_AT(ShdslPortRecord, pmThresholdProfile, 37);
OVRAM_FIELD_AT(ShdslPortRecord, adminState, 72);
OVRAM_FIELD_AT(ShdslPortRecord, subscriber, 80);
OVRAM_FIELD_AT(ShdslPortRecord, subscriberClass, 108);

// Table 809 reply; names after the SHDSL line MIB.
struct ShdslRateStatusRecord {
    std::uint32_t portIndex;        // +0
    // The same codes as transmissionMode in ShdslLineProfileRecord, so the two can be compared
    // directly.
    std::uint32_t transmissionMode; // +4 64 annex B, 128 annex A
    // IP traffic profiles state their rates in kbps, so 2304 there corresponds to 2304000 here.
    std::uint32_t attainableRate;   // +8 bit/s
    std::uint32_t actualRate;       // +12 bit/s
    std::uint32_t stucSnrMargin;    // +16 dB
    std::uint32_t sturSnrMargin;    // +20
    std::uint32_t stucAttenuation;  // +24 dB
    std::uint32_t sturAttenuation;  // +28
};
OVRAM_RECORD_SIZE(ShdslRateStatusRecord, 32);

#pragma pack(pop)

} // namespace ovram
