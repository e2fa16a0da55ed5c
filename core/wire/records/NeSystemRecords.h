#pragma once
// Records of the NE system tables the server relays to one NE: clock, firmware
// upgrade state, MIB-II system group, boot device and boards (tables 300 to 323).

#include "core/wire/records/RecordLayout.h"

namespace ovram {

#pragma pack(push, 1)

// Table 300.
struct NeTimeRecord {
    std::uint32_t upTime;           // +0 seconds
    std::uint32_t dateTime;         // +4 time value
    std::uint16_t notCarried;       // +8
    std::uint8_t reserved10[2];     // +10
};
OVRAM_RECORD_SIZE(NeTimeRecord, 12);
OVRAM_FIELD_AT(NeTimeRecord, notCarried, 8);

// Table 301.
struct NeUpgradeRecord {
    std::uint32_t neId;             // +0
    char firmwareVersion[21];       // +4
    char ftpUser[17];               // +25
    char ftpPassword[17];           // +42
    std::uint8_t reserved59;        // +59
    std::uint32_t lastResult;       // +60 1 success
    char lastFile[24];              // +64
    std::uint32_t lastTime;         // +88
};
OVRAM_RECORD_SIZE(NeUpgradeRecord, 92);
OVRAM_FIELD_AT(NeUpgradeRecord, ftpUser, 25);
OVRAM_FIELD_AT(NeUpgradeRecord, ftpPassword, 42);
OVRAM_FIELD_AT(NeUpgradeRecord, lastResult, 60);
OVRAM_FIELD_AT(NeUpgradeRecord, lastFile, 64);
OVRAM_FIELD_AT(NeUpgradeRecord, lastTime, 88);

// Table 303.
struct NeMib2SystemRecord {
    char description[256];          // +0
    char objectId[256];             // +256
    std::uint32_t upTime;           // +512 seconds
    std::uint8_t services;          // +516
    std::uint8_t inBandMac[6];      // +517
    std::uint8_t outBandMac[6];     // +523
    char contact[256];              // +529
    char name[256];                 // +785
    char location[256];             // +1041
    std::uint8_t inBandAddress[4];  // +1297
    std::uint8_t inBandMask[4];     // +1301
    std::uint8_t reserved1305;      // +1305
    std::uint16_t managementVlan;   // +1306
    std::uint8_t outBandAddress[4]; // +1308
    std::uint8_t outBandMask[4];    // +1312
    std::uint8_t gateway[4];        // +1316
};
OVRAM_RECORD_SIZE(NeMib2SystemRecord, 1320);
OVRAM_FIELD_AT(NeMib2SystemRecord, upTime, 512);
OVRAM_FIELD_AT(NeMib2SystemRecord, inBandMac, 517);
OVRAM_FIELD_AT(NeMib2SystemRecord, outBandMac, 523);
OVRAM_FIELD_AT(NeMib2SystemRecord, contact, 529);
OVRAM_FIELD_AT(NeMib2SystemRecord, name, 785);
OVRAM_FIELD_AT(NeMib2SystemRecord, location, 1041);
OVRAM_FIELD_AT(NeMib2SystemRecord, inBandAddress, 1297);
OVRAM_FIELD_AT(NeMib2SystemRecord, managementVlan, 1306);
OVRAM_FIELD_AT(NeMib2SystemRecord, outBandAddress, 1308);
OVRAM_FIELD_AT(NeMib2SystemRecord, gateway, 1316);

// Table 310.
struct BootDeviceRecord {
    std::uint32_t secondValue;      // +0 second value of the reply
    std::uint32_t bootPartition;    // +4 what a request sets
};
OVRAM_RECORD_SIZE(BootDeviceRecord, 8);

// Table 323. The image-file name is 20 characters: the 21 bytes from +95 end
// right where the up time starts, so no longer text can be stored without
// overwriting the fields behind it.
struct BoardRecord {
    std::uint32_t entityIndex;      // +0
    std::uint32_t plannedType;      // +4
    std::uint32_t onlineType;       // +8
    char softwareVersion[21];       // +12
    char hardwareVersion[21];       // +33
    char serialNumber[41];          // +54
    char imageFile[21];             // +95
    std::uint32_t upTime;           // +116
    std::uint32_t statusFlag;       // +120
    std::uint32_t aal5Encapsulation;    // +124 1 the first choice, else VC multiplexing
    std::uint32_t vlanTagPassThrough;   // +128 configured, 1 enabled
    std::uint16_t runTimeTagPassThrough;// +132 1 enabled, 2 disabled
    std::uint8_t reserved134[2];    // +134
    std::uint32_t serviceTypeControl;   // +136 1 enabled
    std::uint32_t taggedMode;       // +140 configured, 1 tagged only
    std::uint32_t runTimeTaggedMode;// +144
};
OVRAM_RECORD_SIZE(BoardRecord, 148);
OVRAM_FIELD_AT(BoardRecord, softwareVersion, 12);
OVRAM_FIELD_AT(BoardRecord, hardwareVersion, 33);
OVRAM_FIELD_AT(BoardRecord, serialNumber, 54);
OVRAM_FIELD_AT(BoardRecord, imageFile, 95);
OVRAM_FIELD_AT(BoardRecord, upTime, 116);
OVRAM_FIELD_AT(BoardRecord, aal5Encapsulation, 124);
OVRAM_FIELD_AT(BoardRecord, runTimeTagPassThrough, 132);
OVRAM_FIELD_AT(BoardRecord, serviceTypeControl, 136);
OVRAM_FIELD_AT(BoardRecord, runTimeTaggedMode, 144);

#pragma pack(pop)

} // namespace ovram
