#pragma once
// Records of the profile kinds, shared by the NE tables and the server's
// template store (NE families 430..462, 640..653, 800..806; templates 120..139).
// The state field is the SNMP row state: 1 active, 6 deleted. The server carries
// neither the traffic-policing nor the SHDSL profiles.

#include "core/wire/layouts/RecordLayout.h"

namespace ovram {

#pragma pack(push, 1)

// Field names follow the standard ADSL line MIB where they are its objects.
struct AdslLineProfileRecord {
    char name[33];                  // +0
    std::uint8_t reserved33[3];     // +33
    std::uint32_t lineType;         // +36 2 fast, else interleaved
    std::uint32_t rateMode;         // +40 1 fixed, 2 adaptive at start-up, 3 at run time
    std::int16_t coMinSnrMargin;    // +44
    std::int16_t coMaxSnrMargin;    // +46
    std::int16_t coTargetSnrMargin; // +48
    std::int16_t coUpshiftSnrMargin;    // +50
    std::int16_t coDownshiftSnrMargin;  // +52
    std::int16_t coMinUpshiftTime;  // +54
    std::int16_t coMinDownshiftTime;// +56
    std::int16_t rtMinSnrMargin;    // +58
    std::int16_t rtMaxSnrMargin;    // +60
    std::int16_t rtTargetSnrMargin; // +62
    std::int16_t rtUpshiftSnrMargin;    // +64
    std::int16_t rtDownshiftSnrMargin;  // +66
    std::int16_t rtMinUpshiftTime;  // +68
    std::int16_t rtMinDownshiftTime;// +70
    std::uint32_t downFastMinRate;  // +72
    std::uint32_t downInterleaveMinRate;    // +76
    std::uint32_t downFastMaxRate;  // +80
    std::uint32_t downInterleaveMaxRate;    // +84
    std::uint8_t downMaxInterleaveDelay;    // +88
    std::uint8_t reserved89;        // +89
    std::uint16_t downMinInp;       // +90 index of the symbol times; not carried by the server
    std::uint32_t upFastMinRate;    // +92
    std::uint32_t upInterleaveMinRate;  // +96
    std::uint32_t upFastMaxRate;    // +100
    std::uint32_t upInterleaveMaxRate;  // +104
    std::uint8_t upMaxInterleaveDelay;  // +108
    std::uint8_t reserved109;       // +109
    std::uint16_t upMinInp;         // +110 not carried by the server
    std::int16_t downVendorSetting; // +112 nominal PSD, 0.1 dBm/Hz
    std::int16_t upVendorSetting;   // +114
    // Power management, not carried by the server.
    std::uint32_t powerManagementMode;  // +116 1 automatic, 0 manual
    std::uint32_t l2MinRate;        // +120 bit/s
    std::uint32_t l2MaxRate;        // +124 bit/s
    std::uint32_t l0MinTime;        // +128 s
    std::uint32_t l2LowRateMinTime; // +132 s
    std::uint32_t l3StateRequest;   // +136 1 accept
    std::uint32_t state;            // +140
};
OVRAM_RECORD_SIZE(AdslLineProfileRecord, 144);
OVRAM_FIELD_AT(AdslLineProfileRecord, lineType, 36);
OVRAM_FIELD_AT(AdslLineProfileRecord, coMinSnrMargin, 44);
OVRAM_FIELD_AT(AdslLineProfileRecord, rtMinSnrMargin, 58);
OVRAM_FIELD_AT(AdslLineProfileRecord, rtMinDownshiftTime, 70);
OVRAM_FIELD_AT(AdslLineProfileRecord, downFastMinRate, 72);
OVRAM_FIELD_AT(AdslLineProfileRecord, downMaxInterleaveDelay, 88);
OVRAM_FIELD_AT(AdslLineProfileRecord, downMinInp, 90);
OVRAM_FIELD_AT(AdslLineProfileRecord, upFastMinRate, 92);
OVRAM_FIELD_AT(AdslLineProfileRecord, upMaxInterleaveDelay, 108);
OVRAM_FIELD_AT(AdslLineProfileRecord, upMinInp, 110);
OVRAM_FIELD_AT(AdslLineProfileRecord, downVendorSetting, 112);
OVRAM_FIELD_AT(AdslLineProfileRecord, powerManagementMode, 116);
OVRAM_FIELD_AT(AdslLineProfileRecord, l3StateRequest, 136);
OVRAM_FIELD_AT(AdslLineProfileRecord, state, 140);

struct XdslPmThresholdProfileRecord {
    char name[33];                  // +0
    std::uint8_t reserved33;        // +33
    std::uint16_t co15MinEs;        // +34
    std::uint16_t co15MinSes;       // +36
    std::uint16_t co15MinUas;       // +38
    std::uint32_t coDayEs;          // +40
    std::uint32_t coDaySes;         // +44
    std::uint32_t coDayUas;         // +48
    std::uint16_t rt15MinEs;        // +52
    std::uint16_t rt15MinSes;       // +54
    std::uint16_t rt15MinUas;       // +56
    std::uint8_t reserved58[2];     // +58
    std::uint32_t rtDayEs;          // +60
    std::uint32_t rtDaySes;         // +64
    std::uint32_t rtDayUas;         // +68
    std::uint32_t state;            // +72
};
OVRAM_RECORD_SIZE(XdslPmThresholdProfileRecord, 76);
OVRAM_FIELD_AT(XdslPmThresholdProfileRecord, co15MinEs, 34);
OVRAM_FIELD_AT(XdslPmThresholdProfileRecord, coDayEs, 40);
OVRAM_FIELD_AT(XdslPmThresholdProfileRecord, rt15MinEs, 52);
OVRAM_FIELD_AT(XdslPmThresholdProfileRecord, rtDayEs, 60);
OVRAM_FIELD_AT(XdslPmThresholdProfileRecord, state, 72);

struct IpTrafficProfileRecord {
    char name[33];                  // +0
    std::uint8_t upstreamRate;      // +33 setting
    std::uint8_t reserved34[2];     // +34
    std::uint32_t downstreamRate;   // +36 kbps
    std::uint8_t queuePriority;     // +40
    std::uint8_t reserved41[3];     // +41
    std::uint32_t state;            // +44
    std::uint32_t downstreamBroadcast;  // +48 2 drop, 3 forward; not carried by the server
};
OVRAM_RECORD_SIZE(IpTrafficProfileRecord, 52);
OVRAM_FIELD_AT(IpTrafficProfileRecord, downstreamRate, 36);
OVRAM_FIELD_AT(IpTrafficProfileRecord, queuePriority, 40);
OVRAM_FIELD_AT(IpTrafficProfileRecord, state, 44);

struct McastChannelProfileRecord {
    std::uint16_t id;               // +0 1..800
    char name[33];                  // +2
    std::uint8_t groupAddress[4];   // +35
    std::uint8_t queuePriority;     // +39
    std::uint32_t downstreamRate;   // +40 kbps
    std::uint32_t downstreamRateCopy;   // +44 the same rate again; not carried
    std::uint32_t state;            // +48
};
OVRAM_RECORD_SIZE(McastChannelProfileRecord, 52);
OVRAM_FIELD_AT(McastChannelProfileRecord, groupAddress, 35);
OVRAM_FIELD_AT(McastChannelProfileRecord, queuePriority, 39);
OVRAM_FIELD_AT(McastChannelProfileRecord, downstreamRate, 40);
OVRAM_FIELD_AT(McastChannelProfileRecord, state, 48);

struct McastServiceProfileRecord {
    char name[33];                  // +0
    std::uint8_t channelBits[100];  // +33 bit i of the map set = channel profile id i+1
    std::uint8_t reserved133[3];    // +133
    std::uint32_t state;            // +136
};
OVRAM_RECORD_SIZE(McastServiceProfileRecord, 140);
OVRAM_FIELD_AT(McastServiceProfileRecord, channelBits, 33);
OVRAM_FIELD_AT(McastServiceProfileRecord, state, 136);

// Tables 460 to 462.
struct TrafficPolicingProfileRecord {
    char name[33];                  // +0
    std::uint8_t reserved33;        // +33
    std::uint16_t upstreamCir;      // +34 Mbps
    std::uint8_t reserved36[4];     // +36
    std::uint32_t action;           // +40 to out-of-profile packets
    std::uint32_t state;            // +44
};
OVRAM_RECORD_SIZE(TrafficPolicingProfileRecord, 48);
OVRAM_FIELD_AT(TrafficPolicingProfileRecord, upstreamCir, 34);
OVRAM_FIELD_AT(TrafficPolicingProfileRecord, action, 40);

// Tables 800 to 802; names after the span profile of the SHDSL line MIB.
struct ShdslLineProfileRecord {
    char name[33];                  // +0
    std::uint8_t reserved33[3];     // +33
    std::uint32_t wireInterface;    // +36 1 two-wire, 2 four-wire
    std::uint32_t minLineRate;      // +40 bit/s
    std::uint32_t maxLineRate;      // +44 bit/s
    std::int8_t downCurrTargetMargin;   // +48 dB
    std::int8_t downWorstTargetMargin;  // +49
    std::int8_t upCurrTargetMargin;     // +50
    std::int8_t upWorstTargetMargin;    // +51
    std::uint32_t usedTargetMargins;    // +52 bits 0x80, 0x40, 0x20, 0x10 in that order
    std::uint32_t transmissionMode; // +56 128 annex A, 64 annex B
    std::uint32_t psdMask;          // +60 1 symmetric, 2 asymmetric
    std::uint32_t lineProbe;        // +64 1 disabled, 2 enabled
    std::uint32_t state;            // +68
};
OVRAM_RECORD_SIZE(ShdslLineProfileRecord, 72);
OVRAM_FIELD_AT(ShdslLineProfileRecord, wireInterface, 36);
OVRAM_FIELD_AT(ShdslLineProfileRecord, downCurrTargetMargin, 48);
OVRAM_FIELD_AT(ShdslLineProfileRecord, usedTargetMargins, 52);
OVRAM_FIELD_AT(ShdslLineProfileRecord, state, 68);

// Tables 804 to 806; thresholds of the CO side, 0 (127 for the attenuation) not set.
struct ShdslPmThresholdProfileRecord {
    char name[33];                  // +0
    std::uint8_t reserved33;        // +33
    std::int16_t loopAttenuation;   // +34 dB
    std::int16_t snrMargin;         // +36 dB
    std::uint16_t es;               // +38 15-minute counts
    std::uint16_t ses;              // +40
    std::uint16_t uas;              // +42
    std::uint16_t losws;            // +44
    std::uint16_t crcAnomalies;     // +46
    std::uint32_t state;            // +48
};
OVRAM_RECORD_SIZE(ShdslPmThresholdProfileRecord, 52);
OVRAM_FIELD_AT(ShdslPmThresholdProfileRecord, loopAttenuation, 34);
OVRAM_FIELD_AT(ShdslPmThresholdProfileRecord, crcAnomalies, 46);
OVRAM_FIELD_AT(ShdslPmThresholdProfileRecord, state, 48);

#pragma pack(pop)

} // namespace ovram
