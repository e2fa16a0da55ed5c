#pragma once
// The client's single record for the alarm state of one entity: the answer to
// an alarm query (table 325), an alarm notification (330) and the alarm
// synchronisation answer (332), from the server or translated from an NE.

#include <cstddef>
#include <cstdint>

namespace ovram {

#pragma pack(push, 1)
struct EntityAlarmRecord {
    std::uint32_t entityIndex;     // +0
    std::uint32_t alarmBits;       // +4 bit n = alarm n of the model; bit 0 also "lost"
    std::int32_t severity;         // +8 0 none, 1 critical .. 5 info, 99 none
    std::int32_t serviceEffect;    // +12 0 none, 1 SA, 2 NSA, 99 other
    std::int32_t provisionedType;  // +16
    std::int32_t detectedType;     // +20
    std::uint32_t suppressed;      // +24 applied in direct-control mode only
    std::uint32_t acknowledged;    // +28
    std::uint32_t occurTime;       // +32 seconds since 1970
    std::uint32_t receiveTime;     // +36
    char ackUser[12];              // +40 at most 10 characters
    std::uint32_t ackTime;         // +52
    std::int32_t category;         // +56 0 none, 1 equipment, 2 communication, 3 environment
};
#pragma pack(pop)
static_assert(sizeof(EntityAlarmRecord) == 60);
static_assert(offsetof(EntityAlarmRecord, severity) == 8);
static_assert(offsetof(EntityAlarmRecord, detectedType) == 20);
static_assert(offsetof(EntityAlarmRecord, suppressed) == 24);
static_assert(offsetof(EntityAlarmRecord, occurTime) == 32);
static_assert(offsetof(EntityAlarmRecord, ackUser) == 40);
static_assert(offsetof(EntityAlarmRecord, ackTime) == 52);
static_assert(offsetof(EntityAlarmRecord, category) == 56);

} // namespace ovram
