#pragma once
// Records of the alarm and event tables: definitions, history, statistics,
// acknowledgements, subscription, summary, digital inputs and hardware
// monitoring. The alarm record itself (`EntityAlarmRecord`) belongs to the
// data store, which applies it.

#include "core/wire/layouts/RecordLayout.h"

namespace ovram {

#pragma pack(push, 1)

// Tables 145 (server templates) and 327 (one NE).
struct AlarmDefinitionRecord {
    std::uint32_t entityModel;      // +0 vendor type
    std::uint8_t alarmNumber;       // +4 0..31
    std::uint8_t reserved5[3];      // +5
    std::uint32_t neVendorType;     // +8 0..99
    char name[17];                  // +12 not carried by the server
    char description[80];           // +29 not carried by the server
    std::uint8_t reserved109[3];    // +109
    std::uint32_t severity;         // +112 0 none .. 5 info
    std::uint32_t reporting;        // +116 1 reported
    std::uint32_t suppressedBy;     // +120 bit n = alarm n suppresses this one
};
OVRAM_RECORD_SIZE(AlarmDefinitionRecord, 124);
OVRAM_FIELD_AT(AlarmDefinitionRecord, neVendorType, 8);
OVRAM_FIELD_AT(AlarmDefinitionRecord, description, 29);
OVRAM_FIELD_AT(AlarmDefinitionRecord, severity, 112);
OVRAM_FIELD_AT(AlarmDefinitionRecord, reporting, 116);
OVRAM_FIELD_AT(AlarmDefinitionRecord, suppressedBy, 120);

// Table 328 request in server mode: which alarms and events, and which page
// of them.
struct AlarmEventCriteriaRecord {
    std::uint32_t firstEntity;      // +0
    std::uint32_t lastEntity;       // +4
    std::uint32_t severity;         // +8 0 any
    std::uint32_t startTime;        // +12 0 none
    std::uint32_t endTime;          // +16 0 none
    std::uint32_t firstRecord;      // +20 1-based
    std::uint32_t maxCount;         // +24 records wanted
    std::uint32_t locationId;       // +28 0 any
    std::uint32_t modelType;        // +32 vendor type, 0 any
    std::uint32_t alarmMask;        // +36 bit i = alarm i of that model, 0 any
    std::uint32_t onlyAcknowledged; // +40 1 = acknowledged records only
    std::uint32_t activeMode;       // +44 1 active alarms, 0 history
};
OVRAM_RECORD_SIZE(AlarmEventCriteriaRecord, 48);
OVRAM_FIELD_AT(AlarmEventCriteriaRecord, firstRecord, 20);
OVRAM_FIELD_AT(AlarmEventCriteriaRecord, locationId, 28);
OVRAM_FIELD_AT(AlarmEventCriteriaRecord, modelType, 32);
OVRAM_FIELD_AT(AlarmEventCriteriaRecord, activeMode, 44);
using AlarmEventQuery = AlarmEventCriteriaRecord;

// Table 328 reply in server mode. The detected type is the planned one (the
// model that names the alarm bits), as in the data store's alarm record.
struct HistoryAlarmRecord {
    std::uint32_t recordNumber;     // +0
    std::uint32_t entityIndex;      // +4
    std::uint32_t alarmBits;        // +8
    std::uint32_t severity;         // +12
    std::uint32_t serviceEffect;    // +16
    std::uint32_t detectedType;     // +20
    std::uint32_t provisionedType;  // +24
    std::uint32_t occurTime;        // +28
    std::uint32_t receiveTime;      // +32
    std::uint32_t clearTime;        // +36
    char locationName[21];          // +40
    char neName[21];                // +61
    char ackUser[11];               // +82
    std::uint8_t reserved93[3];     // +93
    std::uint32_t ackTime;          // +96
    std::uint32_t category;         // +100
};
OVRAM_RECORD_SIZE(HistoryAlarmRecord, 104);
OVRAM_FIELD_AT(HistoryAlarmRecord, locationName, 40);
OVRAM_FIELD_AT(HistoryAlarmRecord, neName, 61);
OVRAM_FIELD_AT(HistoryAlarmRecord, ackUser, 82);
OVRAM_FIELD_AT(HistoryAlarmRecord, ackTime, 96);
using AlarmEventRecord = HistoryAlarmRecord;

// Tables 328 and 329 of an NE in direct control: one entry of the NE's own
// alarm and event log.
struct NeAlarmLogRecord {
    std::uint32_t sequence;         // +0
    std::uint32_t entityIndex;      // +4
    std::uint32_t plannedType;      // +8
    std::uint32_t detectedType;     // +12
    std::uint32_t alarmBits;        // +16
    std::uint32_t time;             // +20 NE seconds
    std::uint32_t cleared;          // +24 1 cleared
    std::uint32_t category;         // +28 1 equipment, 2 communication
};
OVRAM_RECORD_SIZE(NeAlarmLogRecord, 32);

// Their request: the first and last sequence wanted (328), or 0 and the
// number of entries wanted from the head of the log (329).
struct NeAlarmLogQuery {
    std::uint32_t first;            // +0
    std::uint32_t second;           // +4
};
OVRAM_RECORD_SIZE(NeAlarmLogQuery, 8);

// Table 331 request and reply.
struct AlarmStatisticsCriteria {
    std::uint32_t firstEntity;      // +0
    std::uint32_t lastEntity;       // +4
    std::uint32_t severity;         // +8 0 any
    std::uint32_t startTime;        // +12
    std::uint32_t endTime;          // +16
};
OVRAM_RECORD_SIZE(AlarmStatisticsCriteria, 20);

struct AlarmStatisticsRecord {
    std::uint32_t entityIndex;      // +0
    std::uint32_t severity;         // +4
    std::uint32_t count;            // +8
};
OVRAM_RECORD_SIZE(AlarmStatisticsRecord, 12);

// Table 333.
struct AlarmAckRecord {
    std::uint32_t entityIndex;      // +0
    char ackUser[12];               // +4 at most 10 characters
    std::uint32_t ackTime;          // +16
    char comment[64];               // +20 at most 60 characters
};
OVRAM_RECORD_SIZE(AlarmAckRecord, 84);
OVRAM_FIELD_AT(AlarmAckRecord, ackTime, 16);
OVRAM_FIELD_AT(AlarmAckRecord, comment, 20);

// Table 334.
struct AlarmSubscriptionRecord {
    std::uint32_t subscribe;        // +0 1 = send me notifications
};
OVRAM_RECORD_SIZE(AlarmSubscriptionRecord, 4);

// Table 335.
struct AlarmSummaryRecord {
    std::uint32_t critical;         // +0 severity 1
    std::uint32_t major;            // +4 severity 2
    std::uint32_t minor;            // +8 severity 3
};
OVRAM_RECORD_SIZE(AlarmSummaryRecord, 12);

// Table 336.
struct DigitalInputRecord {
    std::uint32_t inputNumber;      // +0
    char name[33];                  // +4
    std::uint8_t reserved37[3];     // +37
    std::uint32_t state;            // +40 normal state: 1 opened, 2 closed
    std::uint32_t adminState;       // +44 not carried by the server
    std::uint32_t currentState;     // +48 not carried by the server
};
OVRAM_RECORD_SIZE(DigitalInputRecord, 52);
OVRAM_FIELD_AT(DigitalInputRecord, state, 40);

// Table 339.
struct NeAlarmOutputRecord {
    std::uint32_t outputNumber;     // +0
    char name[33];                  // +4
    std::uint8_t reserved37;        // +37
    std::uint16_t severityMask;     // +38 bit 0 critical .. bit 3 warning
    std::uint32_t adminState;       // +40
    std::uint32_t currentState;     // +44 read only
};
OVRAM_RECORD_SIZE(NeAlarmOutputRecord, 48);
OVRAM_FIELD_AT(NeAlarmOutputRecord, severityMask, 38);

// Table 337 reply.
struct HardwareMonitorRecord {
    std::uint32_t index0;           // +0 slot and sensor
    std::uint32_t index1;           // +4
    std::uint32_t index2;           // +8
    char name[256];                 // +12
    std::uint32_t currentValue;     // +268
    std::uint32_t referenceValue;   // +272 not carried by the server
    std::uint32_t lowThreshold;     // +276
    std::uint32_t highThreshold;    // +280
};
OVRAM_RECORD_SIZE(HardwareMonitorRecord, 284);
OVRAM_FIELD_AT(HardwareMonitorRecord, currentValue, 268);
OVRAM_FIELD_AT(HardwareMonitorRecord, highThreshold, 280);

// Table 338.
struct TemperatureThresholdRecord {
    std::int32_t high;              // +0
    std::int32_t low;               // +4
};
OVRAM_RECORD_SIZE(TemperatureThresholdRecord, 8);

#pragma pack(pop)

} // namespace ovram
