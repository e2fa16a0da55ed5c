#pragma once
// The trap ring: the main frame's bounded, numbered store of the alarm and
// event records the logged-in user may see. The notification threads append
// whole batches; the trap-log view reads one entry at a time at its own pace.
// Entries carry sequence numbers, so a reader that fell behind learns what it
// missed and goes on with the oldest entry still kept.
//
// Every operation tries the ring's lock without waiting and gives up when it
// is busy (a batch is then dropped whole, a read says "nothing"), so no thread
// ever blocks on the ring. Appending never allocates: the entries are
// allocated once per reset and written in place.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/ManagerApp.h"
#include "core/ThreadMutex.h"

namespace ovram {

struct EntityAlarmRecord;

#pragma pack(push, 1)
struct TrapRingEntry {
    std::uint32_t sequence;     // +0  0, 1, 2, ... in order of appending
    std::uint32_t neId;         // +4
    std::uint32_t entityIndex;  // +8  1 = the NE, else shelf x 10000 + slot x 100 + port
    std::uint32_t alarmBits;    // +12 0 = cleared
    std::int32_t severity;      // +16 0..5
    std::uint32_t secondState;  // +20 the record's service-effect word, unchanged
    std::uint32_t onlineType;   // +24
    std::uint32_t plannedType;  // +28
    std::int32_t occurTime;     // +32 seconds since 1970
    std::int32_t receiveTime;   // +36
    std::uint32_t category;     // +40
};
#pragma pack(pop)
static_assert(sizeof(TrapRingEntry) == 44);
static_assert(offsetof(TrapRingEntry, severity) == 16);
static_assert(offsetof(TrapRingEntry, secondState) == 20);
static_assert(offsetof(TrapRingEntry, occurTime) == 32);
static_assert(offsetof(TrapRingEntry, category) == 40);

// The category of an entry that stands for notifications the server sent
// and the program never received (alarmBits holds how many datagrams).
inline constexpr std::uint32_t kTrapCategoryLost = 0xFFFFFFFFu;

class CTrapRing {
public:
    explicit CTrapRing(std::uint32_t capacity = 1000);

    // Empties the ring and sizes it anew (capacity clamped to 1..20000).
    void Reset(std::uint32_t capacity);
    // Appends the records of one batch of an NE that the filter lets through,
    // normalising each record's severity in place; the caller has checked the
    // user's right and the NE's scope. 1 when the batch was examined, 0 when
    // it was dropped whole (no records, busy lock, no entries).
    int Add(std::uint32_t neId, std::uint32_t neLocationId, EntityAlarmRecord* records,
            std::uint32_t count, const TrapLogFilter& filter);
    // Appends an entry saying that `datagrams` notification datagrams were
    // lost at `when`, whatever the filter. Unlike a batch of alarms it waits
    // briefly for a busy lock, as it cannot be sent again. False when it
    // could not be added.
    bool AddLost(std::uint32_t datagrams, std::int32_t when);
    // The oldest entry kept; false when empty, no output or the lock is busy.
    bool GetOldest(TrapRingEntry* out);
    // The entry after the one passed (only its sequence number is read), or
    // the oldest kept when that one has been overwritten; false when nothing
    // is newer, no entry is given or the lock is busy.
    bool GetNext(TrapRingEntry* inOut);
    // Numbering restarts at 0; false when the lock is busy.
    bool Clear();

    std::uint32_t Count() const { return count_; }
    std::uint32_t Capacity() const { return capacity_; }

    // Severity as the ring stores it: below 0 is 5, 99 is 0, above 5 is 5.
    static std::int32_t NormalizeSeverity(std::int32_t severity);

private:
    // Taken with zero wait; it refuses a second entry by its holder too.
    CThreadMutex lock_;
    std::uint32_t count_ = 0;
    std::uint32_t capacity_ = 0;
    std::unique_ptr<TrapRingEntry[]> entries_;
};

} // namespace ovram
