/*
 * Describes fixed-size binary records as plain data with no behaviour of their own. One-byte
 * packing rules out implicit padding, so every gap has to be a named reserved field and an offset
 * is simply the sum of the widths before it. After each struct, the macros restate its size and
 * selected offsets, so a change to a field's width or order must be carried through those lines
 * and the offset notes together. The packing is pushed before the first struct and popped after
 * the last, which leaves an including file's own packing unchanged.
 */
#pragma once
// Records of the location, NE, auto-discovery and NE-state tables the server
// keeps (table codes 20 to 34).

#include "core/wire/layouts/RecordLayout.h"

namespace ovram {

#pragma pack(push, 1)

// Tables 20 (query, modify), 21 (create), 22 (delete).
struct LocationWireRecord {
    std::uint32_t locationId;       // +0
    char name[21];                  // +4
    // Fills the gap after the 21-byte name: 4 + 21 = 25, and three more bytes bring parentId to
    // +28. Under one-byte packing, dropping it would move parentId to +25 and shift everything
    // behind it.
    std::uint8_t reserved25[3];     // +25
    std::uint32_t parentId;         // +28
    char description[64];           // +32
    std::uint32_t mapId;            // +96
    char contactName[21];           // +100
    char telephone[21];             // +121
    char mobile[21];                // +142
    // The last field takes 61 bytes from +163, ending at 224 with no tail padding needed.
    char email[61];                 // +163
};
OVRAM_RECORD_SIZE(LocationWireRecord, 224);
OVRAM_FIELD_AT(LocationWireRecord, parentId, 28);
OVRAM_FIELD_AT(LocationWireRecord, description, 32);
OVRAM_FIELD_AT(LocationWireRecord, mapId, 96);
OVRAM_FIELD_AT(LocationWireRecord, contactName, 100);
OVRAM_FIELD_AT(LocationWireRecord, telephone, 121);
OVRAM_FIELD_AT(LocationWireRecord, mobile, 142);
OVRAM_FIELD_AT(LocationWireRecord, email, 163);

// Tables 25 (query), 26 (create), 27 (delete).
struct AutoDiscoveryCriterionRecord {
    std::uint8_t firstAddress[4];   // +0
    std::uint8_t lastAddress[4];    // +4
    std::uint32_t neModel;          // +8 entity type
    char community[21];             // +12
    std::uint8_t reserved33[3];     // +33
    std::uint32_t state;            // +36 1 finished, else polling
};
OVRAM_RECORD_SIZE(AutoDiscoveryCriterionRecord, 40);
OVRAM_FIELD_AT(AutoDiscoveryCriterionRecord, neModel, 8);
OVRAM_FIELD_AT(AutoDiscoveryCriterionRecord, community, 12);
OVRAM_FIELD_AT(AutoDiscoveryCriterionRecord, state, 36);

// Tables 28 (query), 29 (delete).
struct DiscoveredNeRecord {
    std::uint8_t address[4];        // +0
    std::uint32_t value;            // +4 as the server reports it
    // Fixed at 256 bytes however short the text is, so a record is always 8 + 256 = 264 bytes.
    char description[256];          // +8
};
OVRAM_RECORD_SIZE(DiscoveredNeRecord, 264);
OVRAM_FIELD_AT(DiscoveredNeRecord, description, 8);

// Tables 30 (query, modify), 31 (create), 32 (delete).
struct NeWireRecord {
    std::uint32_t neId;             // +0
    std::uint32_t state;            // +4
    char name[21];                  // +8
    char ftpUser[17];               // +29
    char ftpPassword[17];           // +46
    std::uint8_t reserved63;        // +63
    std::uint32_t locationId;       // +64
    std::uint32_t model;            // +68 entity type
    std::uint8_t address[4];        // +72
    std::uint16_t port;             // +76
    // Byte arrays need no alignment, so this address can follow the two-byte port directly at +78,
    // which is not a multiple of four.
    std::uint8_t address2[4];       // +78
    std::uint8_t address3[4];       // +82
    char community[21];             // +86
    std::uint8_t reserved107;       // +107
    std::uint32_t snmpVersion;      // +108 flag
    // Both coordinates rely on a four-byte float; a wider one would move mapY off +116 and change
    // the record size.
    float mapX;                     // +112
    float mapY;                     // +116
    std::uint32_t reserved120;      // +120 cleared on decode
};
OVRAM_RECORD_SIZE(NeWireRecord, 124);
OVRAM_FIELD_AT(NeWireRecord, ftpUser, 29);
OVRAM_FIELD_AT(NeWireRecord, ftpPassword, 46);
OVRAM_FIELD_AT(NeWireRecord, locationId, 64);
OVRAM_FIELD_AT(NeWireRecord, address, 72);
OVRAM_FIELD_AT(NeWireRecord, port, 76);
OVRAM_FIELD_AT(NeWireRecord, address2, 78);
OVRAM_FIELD_AT(NeWireRecord, address3, 82);
OVRAM_FIELD_AT(NeWireRecord, community, 86);
OVRAM_FIELD_AT(NeWireRecord, snmpVersion, 108);
OVRAM_FIELD_AT(NeWireRecord, mapX, 112);
OVRAM_FIELD_AT(NeWireRecord, mapY, 116);
OVRAM_FIELD_AT(NeWireRecord, reserved120, 120);

// Table 33 reply.
struct NeShortRecord {
    std::uint32_t neId;             // +0
    std::uint32_t state;            // +4
    // Three bytes wider than the name in NeWireRecord, so locationId lands on +32 without a
    // reserved field; code copying between the two must use each array's own size.
    char name[24];                  // +8
    std::uint32_t locationId;       // +32
    std::uint32_t model;            // +36
    std::uint8_t address[4];        // +40
    std::uint8_t address2[4];       // +44
    float mapX;                     // +48
    float mapY;                     // +52
};
OVRAM_RECORD_SIZE(NeShortRecord, 56);
OVRAM_FIELD_AT(NeShortRecord, locationId, 32);
OVRAM_FIELD_AT(NeShortRecord, address, 40);
OVRAM_FIELD_AT(NeShortRecord, mapX, 48);

// Table 34 reply.
struct EntityStateRecord {
    std::uint32_t neId;             // +0
    std::uint32_t alarmBits;        // +4
    std::uint32_t severity;         // +8
    std::uint32_t serviceEffect;    // +12
    std::uint32_t provisionedType;  // +16
    std::uint32_t detectedType;     // +20
    std::uint32_t suppressed;       // +24
    std::uint32_t acknowledged;     // +28
    std::uint32_t occurTime;        // +32
    std::uint32_t receiveTime;      // +36
};
// Ten four-byte fields give 40. Swapping two of the first nine would alter neither this size nor
// the offset of receiveTime, so their order has to be kept by hand.
OVRAM_RECORD_SIZE(EntityStateRecord, 40);
OVRAM_FIELD_AT(EntityStateRecord, receiveTime, 36);

#pragma pack(pop)

} // namespace ovram
