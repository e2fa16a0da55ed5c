#pragma once
// Records of the NE commands the server forwards (tables 2, 340 to 346) and of
// the NE management settings it relays (302, 304 to 309, 316 to 318).

#include "core/wire/layouts/RecordLayout.h"

namespace ovram {

#pragma pack(push, 1)

// Table 2 (request and the reply of an unrecognised command echo): a
// NUL-terminated command line of at most 1023 characters.
struct CommandLineRecord {
    char text[1024];
};
OVRAM_RECORD_SIZE(CommandLineRecord, 1024);

// The reply of a command that carries nothing back (the keep-alive 6 and the
// commands 315, 340, 343): one zero byte.
struct CommandEchoRecord {
    std::uint8_t zero;
};
OVRAM_RECORD_SIZE(CommandEchoRecord, 1);

// Tables 341 (card) and 342 (port) requests, the port reset's echo, and the
// current alarm of one entity (325).
struct EntityIndexRecord {
    std::uint32_t entityIndex;
};
OVRAM_RECORD_SIZE(EntityIndexRecord, 4);

// Table 344.
struct AtmOamLoopbackRecord {
    std::uint32_t portIndex;        // +0
    std::uint8_t vpi;               // +4
    std::uint8_t reserved5;         // +5
    std::uint16_t vci;              // +6
    std::uint32_t segment;          // +8
    std::uint32_t endToEnd;         // +12
};
OVRAM_RECORD_SIZE(AtmOamLoopbackRecord, 16);
OVRAM_FIELD_AT(AtmOamLoopbackRecord, vci, 6);

// Table 302.
struct MacAgingRecord {
    std::uint32_t enabled;          // +0 1 on
    std::uint32_t agingTime;        // +4
};
OVRAM_RECORD_SIZE(MacAgingRecord, 8);

// Tables 304 to 306.
struct NeSnmpManagerRecord {
    std::uint8_t address[4];        // +0
    char community[21];             // +4
    std::uint8_t reserved25[3];     // +25
    std::uint32_t trapVersion;      // +28 1 v2c, else v1
    std::uint32_t rowState;         // +32 1 active, 6 deleted
};
OVRAM_RECORD_SIZE(NeSnmpManagerRecord, 36);
OVRAM_FIELD_AT(NeSnmpManagerRecord, trapVersion, 28);

// Tables 307 to 309.
struct NeSnmpCommunityRecord {
    char community[21];             // +0
    std::uint8_t reserved21[3];     // +21
    std::uint32_t permission;       // +24 2 read/write/create, else read-only
    std::uint32_t rowState;         // +28
};
OVRAM_RECORD_SIZE(NeSnmpCommunityRecord, 32);
OVRAM_FIELD_AT(NeSnmpCommunityRecord, permission, 24);

// Tables 316 to 318.
struct NeUserAccountRecord {
    char userName[17];              // +0
    char password[17];              // +17
    std::uint8_t reserved34[2];     // +34
    std::uint32_t level;            // +36 2 administrator, else guest
    std::uint32_t rowState;         // +40
};
OVRAM_RECORD_SIZE(NeUserAccountRecord, 44);
OVRAM_FIELD_AT(NeUserAccountRecord, password, 17);
OVRAM_FIELD_AT(NeUserAccountRecord, level, 36);

#pragma pack(pop)

} // namespace ovram
