#pragma once
// Client records of the log-on, user-account and server-administration tables
// (binary, little-endian, packed; offsets as the dialogs read them).

#include <cstddef>
#include <cstdint>

namespace ovram {

#pragma pack(push, 1)

// Table 4: the server's clock.
struct ServerClockRecord {
    uint32_t time;                // +0
};
static_assert(sizeof(ServerClockRecord) == 4);

// Table 3.
struct ServerOptionsRecord {
    uint8_t snmpTimeout;          // +0 seconds
    uint8_t snmpRetries;          // +1
    uint8_t reserved2[2];
    uint32_t alarmPollMinutes;    // +4
    uint8_t historyAlarmDays;     // +8
    uint8_t pmDays;               // +9
    uint8_t oneDayPmDays;         // +10
    uint8_t reserved11;
    uint16_t operationLogDays;    // +12
    char smtpServer[61];          // +14
    char mailSender[61];          // +75
    uint32_t profileAutoSync;     // +136 1 on
    uint32_t timeSyncPeriod;      // +140 seconds
    uint16_t agentPort;           // +144
    uint8_t reserved146[2];
    uint32_t trapSending;         // +148 1 on
    char community[21];           // +152
    uint8_t managers[5][4];       // +173
    uint8_t reserved193;
    uint16_t trapPorts[5];        // +194
    uint32_t allowUnknown;        // +204 1 on
};
static_assert(sizeof(ServerOptionsRecord) == 208);
static_assert(offsetof(ServerOptionsRecord, smtpServer) == 14);
static_assert(offsetof(ServerOptionsRecord, community) == 152);
static_assert(offsetof(ServerOptionsRecord, managers) == 173);
static_assert(offsetof(ServerOptionsRecord, trapPorts) == 194);
static_assert(offsetof(ServerOptionsRecord, allowUnknown) == 204);

// Table 7 reply.
struct ServerMonitorRecord {
    uint32_t freeSwapKb;   // +0
    uint32_t freeMemKb;    // +4
    uint8_t cpuPercent;    // +8
    uint8_t reserved[3];
};
static_assert(sizeof(ServerMonitorRecord) == 12);

// Tables 8 and 9.
struct MailRecord {
    char sender[11];       // +0
    uint8_t senderIp[4];   // +11
    char addressee[11];    // +15 empty = all users
    char text[1000];       // +26
};
static_assert(sizeof(MailRecord) == 1026);
static_assert(offsetof(MailRecord, text) == 26);

// Tables 10, 11, 13, 14.
struct UserDataRecord {
    char name[11];         // +0
    char digest[11];       // +11 first 10 hex digits of the password's MD5
    char fullName[21];     // +22
    char telephone[21];    // +43
    char division[21];     // +64
    char address[61];      // +85
    uint8_t reserved146[2];
    uint32_t scopeId;      // +148 location scope
    char role[3];          // +152 "A", "B" or "C"
    char comment[61];      // +155
};
static_assert(sizeof(UserDataRecord) == 216);
static_assert(offsetof(UserDataRecord, scopeId) == 148);
static_assert(offsetof(UserDataRecord, comment) == 155);

// Table 15.
struct PrivilegeTableRecord {
    char admin[128];       // +0
    char manager[128];     // +128
    char user[128];        // +256
};
static_assert(sizeof(PrivilegeTableRecord) == 384);

// Table 16 request.
struct OperationLogQuery {
    char userName[12];     // +0
    uint32_t startTime;    // +12 0 = none
    uint32_t endTime;      // +16 0 = none
    uint32_t firstRecord;  // +20
    uint32_t recordCount;  // +24
};
static_assert(sizeof(OperationLogQuery) == 28);

// Tables 16 and 17 replies.
struct UserOperationLogRecord {
    uint32_t sequence;     // +0
    char userName[12];     // +4
    uint32_t neId;         // +16
    char text[121];        // +20 function ESC action ESC parameters
    uint8_t ip[4];         // +141
    uint8_t reserved145[3];
    uint32_t time;         // +148
};
static_assert(sizeof(UserOperationLogRecord) == 152);
static_assert(offsetof(UserOperationLogRecord, ip) == 141);

// Table 18 reply.
struct OnlineUserRecord {
    UserDataRecord user;   // +0
    uint32_t loginTime;    // +216
    uint8_t loginIp[4];    // +220
};
static_assert(sizeof(OnlineUserRecord) == 224);

// Tables 35 to 37.
struct AlarmNotificationTriggerRecord {
    uint32_t triggerId;    // +0
    uint32_t neId;         // +4
    uint32_t entityType;   // +8
    uint32_t alarmMask;    // +12 bit n = alarm definition n
    uint32_t threshold;    // +16
    char email[64];        // +20
};
static_assert(sizeof(AlarmNotificationTriggerRecord) == 84);
// Table 35 query key.
struct AlarmTriggerListKey {
    uint32_t firstRecord;  // +0 (0 is sent as 1)
    uint32_t maxCount;     // +4
};
static_assert(sizeof(AlarmTriggerListKey) == 8);

// Table 40: three schedules (NE auto-backup, database auto-backup, NE write to flash).
struct BackupSchedule {
    uint32_t enabled;      // +0 non-zero = on
    uint8_t hour;          // +4 24 = every hour (third schedule only)
    uint8_t minute;        // +5
    uint8_t weekday;       // +6 0..6, 7 = every day
    uint8_t reserved7;
};
struct ServerBackupScheduleRecord {
    BackupSchedule schedule[3];
};
static_assert(sizeof(ServerBackupScheduleRecord) == 24);

// Tables 41 to 44.
struct NeBackupFileRecord {
    uint32_t neId;         // +0
    char fileName[61];     // +4
    uint8_t reserved65[7];
};
static_assert(sizeof(NeBackupFileRecord) == 72);

// Tables 45 to 48.
struct DbBackupFileRecord {
    uint8_t reserved0[4];
    char fileName[61];     // +4
    uint8_t reserved65[3];
    uint32_t size;         // +68 bytes
};
static_assert(sizeof(DbBackupFileRecord) == 72);
static_assert(offsetof(DbBackupFileRecord, size) == 68);

// Tables 50 to 52.
struct ProfileKindFlags {
    uint32_t all;            // +0 1 = all kinds
    uint32_t lineProfiles;   // +4
    uint32_t pmThreshold;    // +8
    uint32_t mcastChannel;   // +12
    uint32_t mcastService;   // +16
    uint32_t ipTraffic;      // +20
    uint32_t alarmDefs;      // +24
};
static_assert(sizeof(ProfileKindFlags) == 28);

#pragma pack(pop)

} // namespace ovram
