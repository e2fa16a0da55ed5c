#pragma once
// Records of the NE system tables: clock, firmware upgrade state, MIB-II system
// group, boot device, boards, and the settings only the direct-control driver
// reads from the NE (cascading, remote NEs, DNS and time servers, redundancy,
// secured hosts, SHDSL firmware burning and the NE's files) (tables 161 to 361).

#include "core/wire/layouts/RecordLayout.h"

namespace ovram {

#pragma pack(push, 1)

// Table 300.
struct NeTimeRecord {
    std::uint32_t upTime;           // +0 seconds
    std::uint32_t dateTime;         // +4 time value
    std::int16_t timeZone;          // +8 hours; not carried by the server
    std::uint8_t reserved10[2];     // +10
};
OVRAM_RECORD_SIZE(NeTimeRecord, 12);
OVRAM_FIELD_AT(NeTimeRecord, timeZone, 8);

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

// One setting of an NE that is a single u32: the time protocol (313), the
// secured-host switch (320), the packet filter (321), the telnet time-out
// (324), the file-system format (360), the protocol-VLAN switch (543), the
// xDSL line setting (631), the aggregation of trunk ports (713), and the
// value a board command echoes (341).
struct NeSettingRecord {
    std::uint32_t value;            // +0
};
OVRAM_RECORD_SIZE(NeSettingRecord, 4);

// Table 161.
struct CascadedManagementRecord {
    std::uint32_t adminState;       // +0 1 enabled, 2 disabled
    std::uint32_t role;             // +4 1 root, 2 remote
    std::uint8_t rootAddress[4];    // +8
    std::uint8_t subnetMask[4];     // +12
};
OVRAM_RECORD_SIZE(CascadedManagementRecord, 16);
OVRAM_FIELD_AT(CascadedManagementRecord, rootAddress, 8);

// Tables 162 to 164.
struct RemoteNeRecord {
    std::uint32_t id;               // +0
    std::uint8_t address[4];        // +4
    char note[129];                 // +8
    char community[21];             // +137
    char userName[17];              // +158
    char password[17];              // +175
    std::uint32_t linkState;        // +192 1 connected, 2 disconnected
    std::uint32_t adminState;       // +196 1 enabled, 2 disabled
};
OVRAM_RECORD_SIZE(RemoteNeRecord, 200);
OVRAM_FIELD_AT(RemoteNeRecord, community, 137);
OVRAM_FIELD_AT(RemoteNeRecord, userName, 158);
OVRAM_FIELD_AT(RemoteNeRecord, password, 175);
OVRAM_FIELD_AT(RemoteNeRecord, linkState, 192);

// Table 311: three server addresses, 0.0.0.0 for none.
struct DnsServerRecord {
    std::uint8_t first[4];          // +0
    std::uint8_t second[4];         // +4
    std::uint8_t third[4];          // +8
};
OVRAM_RECORD_SIZE(DnsServerRecord, 12);

// Table 312.
struct TimeServerRecord {
    std::uint32_t protocol;         // +0 1 SNTP, 0 none
    std::uint32_t updatePeriod;     // +4 minutes
    char serverName[3][64];         // +8
    std::uint32_t serverStatus[3];  // +200 read only
};
OVRAM_RECORD_SIZE(TimeServerRecord, 212);
OVRAM_FIELD_AT(TimeServerRecord, serverStatus, 200);

// Table 314.
struct RedundancyRecord {
    std::uint32_t enabled;          // +0 1 on
    std::uint32_t period;           // +4 seconds
};
OVRAM_RECORD_SIZE(RedundancyRecord, 8);

// Table 319.
struct SecuredHostRecord {
    std::uint8_t index;             // +0
    std::uint8_t from[4];           // +1
    std::uint8_t to[4];             // +5
    std::uint8_t reserved9[3];      // +9
    std::uint32_t services;         // +12 bits 0x80 SNMP, 0x40 telnet, 0x20 FTP, 0x10 TFTP
};
OVRAM_RECORD_SIZE(SecuredHostRecord, 16);
OVRAM_FIELD_AT(SecuredHostRecord, services, 12);

// Table 322 query reply: the SHDSL firmware state of one line card.
struct ShdslFirmwareStateRecord {
    std::uint32_t entityIndex;      // +0
    std::uint32_t modelType;        // +4
    std::uint32_t state;            // +8
};
OVRAM_RECORD_SIZE(ShdslFirmwareStateRecord, 12);

// Table 322 modify: the card whose image is to be burnt.
struct ShdslBurnRecord {
    std::uint32_t entityIndex;      // +0
};
OVRAM_RECORD_SIZE(ShdslBurnRecord, 4);

// Table 361. The name is an index of at most 20 characters on the NE.
struct NeFileRecord {
    std::uint16_t device;           // +0 1, 2 or 3
    char name[21];                  // +2
    std::uint8_t reserved23;        // +23
    std::uint32_t size;             // +24
    char dateTime[20];              // +28
    std::uint16_t operation;        // +48 1 delete
    std::uint8_t reserved50[2];     // +50
};
OVRAM_RECORD_SIZE(NeFileRecord, 52);
OVRAM_FIELD_AT(NeFileRecord, size, 24);
OVRAM_FIELD_AT(NeFileRecord, dateTime, 28);
OVRAM_FIELD_AT(NeFileRecord, operation, 48);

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
