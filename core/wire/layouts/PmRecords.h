#pragma once
// Records of performance monitoring: long-term PM items and records (tables 100
// to 115), current and 15-minute ADSL counters (600 to 619), trunk counters
// (700) and the SHDSL counters of one endpoint (810, 811). Every counter is a u32.

#include "core/wire/layouts/RecordLayout.h"

namespace ovram {

#pragma pack(push, 1)

// Tables 100 to 102.
struct LongTermPmItemRecord {
    std::uint32_t portIndex;        // +0
    std::uint8_t itemCode;          // +4 a character; the add dialog sets '0'
    std::uint8_t reserved5[3];      // +5
    std::uint32_t startTime;        // +8
    std::uint32_t stopTime;         // +12
};
OVRAM_RECORD_SIZE(LongTermPmItemRecord, 16);

// Tables 110 to 115 requests.
struct LongTermPmQuery {
    std::uint32_t portIndex;        // +0
    std::uint32_t fromTime;         // +4
    std::uint32_t toTime;           // +8
};
OVRAM_RECORD_SIZE(LongTermPmQuery, 12);

// One block of line counters of an interval (current 15 minutes, current day).
struct AdslCurrentPmRecord {
    std::uint32_t portIndex;        // +0
    // current 15 minutes
    std::uint32_t q15Elapsed;       // +4
    std::uint32_t q15Loss;          // +8
    std::uint32_t q15Es;            // +12
    std::uint32_t q15Ses;           // +16
    std::uint32_t q15Uas;           // +20
    std::uint32_t q15TxCells;       // +24 ATU-C only
    std::uint32_t q15RxCells;       // +28 ATU-C only
    std::uint32_t q15Cv;            // +32
    std::uint32_t q15FullInits;     // +36 ATU-C only
    std::uint32_t q15FailedInits;   // +40 ATU-C only
    // current day
    std::uint32_t dayElapsed;       // +44
    std::uint32_t dayLoss;          // +48
    std::uint32_t dayEs;            // +52
    std::uint32_t daySes;           // +56
    std::uint32_t dayUas;           // +60
    std::uint32_t dayTxCells;       // +64
    std::uint32_t dayRxCells;       // +68
    std::uint32_t dayCv;            // +72
    std::uint32_t dayFullInits;     // +76
    std::uint32_t dayFailedInits;   // +80
    // previous day
    std::uint32_t prevLoss;         // +84
    std::uint32_t prevEs;           // +88
    std::uint32_t prevSes;          // +92
    std::uint32_t prevUas;          // +96
    std::uint32_t prevTxCells;      // +100
    std::uint32_t prevRxCells;      // +104
    std::uint32_t prevCv;           // +108
    std::uint32_t prevFullInits;    // +112
    std::uint32_t prevFailedInits;  // +116
};
OVRAM_RECORD_SIZE(AdslCurrentPmRecord, 120);
OVRAM_FIELD_AT(AdslCurrentPmRecord, dayElapsed, 44);
OVRAM_FIELD_AT(AdslCurrentPmRecord, prevLoss, 84);
OVRAM_FIELD_AT(AdslCurrentPmRecord, prevFailedInits, 116);

// Tables 602 to 605.
struct AdslChannelPmRecord {
    std::uint32_t portIndex;        // +0
    std::uint32_t q15Elapsed;       // +4
    std::uint32_t q15Blocks[4];     // +8 received, transmitted, corrected, uncorrectable
    std::uint32_t dayElapsed;       // +24
    std::uint32_t dayBlocks[4];     // +28
    std::uint32_t prevBlocks[4];    // +44
};
OVRAM_RECORD_SIZE(AdslChannelPmRecord, 60);
OVRAM_FIELD_AT(AdslChannelPmRecord, dayElapsed, 24);
OVRAM_FIELD_AT(AdslChannelPmRecord, prevBlocks, 44);

// Tables 110, 111, 616 and 617.
struct AdslIntervalPmRecord {
    std::uint32_t portIndex;        // +0
    std::uint8_t intervalNumber;    // +4 not carried by the server
    std::uint8_t reserved5[3];      // +5
    std::uint32_t loss;             // +8
    std::uint32_t es;               // +12
    std::uint32_t ses;              // +16
    std::uint32_t uas;              // +20
    std::uint32_t txCells;          // +24
    std::uint32_t rxCells;          // +28
    std::uint32_t cv;               // +32
    std::uint32_t fullInits;        // +36
    std::uint32_t failedInits;      // +40
    std::uint32_t time;             // +44
};
OVRAM_RECORD_SIZE(AdslIntervalPmRecord, 48);
OVRAM_FIELD_AT(AdslIntervalPmRecord, loss, 8);
OVRAM_FIELD_AT(AdslIntervalPmRecord, time, 44);

// Tables 112 to 115, 610, 611, 618, 619.
struct AdslChannelIntervalPmRecord {
    std::uint32_t portIndex;        // +0
    std::uint32_t blocks[4];        // +4
    std::uint32_t time;             // +20
};
OVRAM_RECORD_SIZE(AdslChannelIntervalPmRecord, 24);

// Table 700.
struct TrunkPmRecord {
    std::uint32_t portIndex;        // +0
    std::uint32_t rxOctets;         // +4
    std::uint32_t rxUnicast;        // +8
    std::uint32_t rxNonUnicast;     // +12
    std::uint32_t rxDiscarded;      // +16
    std::uint32_t rxErrors;         // +20
    std::uint32_t txOctets;         // +24
    std::uint32_t txUnicast;        // +28
    std::uint32_t txNonUnicast;     // +32
    std::uint32_t txDiscarded;      // +36
    std::uint32_t txErrors;         // +40
    std::uint32_t rxPause;          // +44 not carried by the server
    std::uint32_t txPause;          // +48 not carried by the server
};
OVRAM_RECORD_SIZE(TrunkPmRecord, 52);
OVRAM_FIELD_AT(TrunkPmRecord, rxPause, 44);

// SHDSL counters of one interval: errored, severely errored and unavailable
// seconds, loss-of-sync-word seconds and CRC anomalies.
struct ShdslCounters {
    std::uint32_t es;               // +0
    std::uint32_t ses;              // +4
    std::uint32_t uas;              // +8
    std::uint32_t losws;            // +12
    std::uint32_t crcAnomalies;     // +16
};
OVRAM_RECORD_SIZE(ShdslCounters, 20);

// Table 810 reply; the request is its first eight bytes (port and unit).
struct ShdslCurrentPmRecord {
    std::uint32_t portIndex;        // +0
    std::uint32_t unit;             // +4
    std::uint32_t q15Elapsed;       // +8
    ShdslCounters q15;              // +12
    std::uint32_t dayElapsed;       // +32
    ShdslCounters day;              // +36
    ShdslCounters prevDay;          // +56
};
OVRAM_RECORD_SIZE(ShdslCurrentPmRecord, 76);
OVRAM_FIELD_AT(ShdslCurrentPmRecord, q15, 12);
OVRAM_FIELD_AT(ShdslCurrentPmRecord, day, 36);
OVRAM_FIELD_AT(ShdslCurrentPmRecord, prevDay, 56);

// Table 811 reply; the request is its first twelve bytes (port, unit, 0).
struct ShdslIntervalPmRecord {
    std::uint32_t portIndex;        // +0
    std::uint32_t unit;             // +4
    std::uint8_t intervalNumber;    // +8
    std::uint8_t reserved9[3];      // +9
    ShdslCounters counters;         // +12
    std::uint32_t time;             // +32 end of the interval
};
OVRAM_RECORD_SIZE(ShdslIntervalPmRecord, 36);
OVRAM_FIELD_AT(ShdslIntervalPmRecord, counters, 12);
OVRAM_FIELD_AT(ShdslIntervalPmRecord, time, 32);

#pragma pack(pop)

} // namespace ovram
