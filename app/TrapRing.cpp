/*
 * Keeps filtered alarm records in a fixed array used as a ring. count_ is both the number of
 * entries appended since the last reset or clear and the next sequence number, so sequence n lives
 * in slot n % capacity_. Writers fill that slot and then raise count_; readers bring their last
 * sequence number and learn from count_ whether its successor still exists.
 */
#include "app/TrapRing.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

#include "core/EntityAddress.h"
#include "core/EntityAlarmDef.h"
#include "core/EntityAlarmRecord.h"

namespace ovram {

namespace {

constexpr std::uint32_t kMinCapacity = 1;
constexpr std::uint32_t kMaxCapacity = 20000;
constexpr std::uint32_t kBelowToo = 0x80000000u; // filter bit: the entity and every entity below it
// A record's "no severity" value.
constexpr std::int32_t kSeverityUnset = 99;

// Releases the ring's lock on every way out of an operation.
class RingLock {
public:
    // With no entries the lock is not even tried, so held_ is false for that and for a busy lock
    // alike; AddLost checks entries_ to tell them apart.
    explicit RingLock(CThreadMutex& lock, bool haveEntries)
        : lock_(lock), held_(haveEntries && lock.Lock(0) == 1)
    {
    }
    ~RingLock()
    {
        if (held_)
            lock_.Unlock();
    }
    RingLock(const RingLock&) = delete;
    RingLock& operator=(const RingLock&) = delete;
    explicit operator bool() const { return held_; }

private:
    CThreadMutex& lock_;
    bool held_;
};

bool EntityPasses(std::uint32_t recordEntity, const TrapLogFilter& filter)
{
    if (filter.entityIndex == 0 || recordEntity == filter.entityIndex)
        return true;
    // This bit shares the mask with severity bits 0..5; without it, a filter on entity 10200
    // passes 10200 alone.
    if ((filter.severityMask & kBelowToo) == 0)
        return false;
    return CEntityRef(recordEntity).IsDescendantOf(filter.entityIndex) != 0;
}

} // namespace

CTrapRing::CTrapRing(std::uint32_t capacity) { Reset(capacity); }

std::int32_t CTrapRing::NormalizeSeverity(std::int32_t severity)
{
    if (severity < 0)
        return kSeverityInfo;
    // Must come before the cap below, which would turn 99 into 5 instead of 0.
    if (severity == kSeverityUnset)
        return 0;
    return std::min<std::int32_t>(severity, kSeverityInfo);
}

void CTrapRing::Reset(std::uint32_t capacity)
{
    // Only the frame resets, on its own thread, while nothing else uses the ring.
    lock_.Create(0);
    entries_.reset();
    count_ = 0;
    capacity_ = std::clamp(capacity, kMinCapacity, kMaxCapacity);
    // A failed allocation leaves entries_ null, and the operations then report failure. The clamp
    // to at least 1 keeps % capacity_ valid.
    entries_.reset(new (std::nothrow) TrapRingEntry[capacity_]);
}

int CTrapRing::Add(std::uint32_t neId, std::uint32_t neLocationId, EntityAlarmRecord* records,
                   std::uint32_t count, const TrapLogFilter& filter)
{
    if (records == nullptr)
        return 0;
    RingLock hold(lock_, entries_ != nullptr);
    if (!hold)
        return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        EntityAlarmRecord& r = records[i];
        // Runs before the filters, so skipped records come back normalised too. The result, 0..5,
        // keeps the shift below in range: severity 3 tests mask bit 0x8.
        r.severity = NormalizeSeverity(r.severity);
        if (filter.locationId != 0 && filter.locationId != neLocationId)
            continue;
        if (filter.neId != 0 && filter.neId != neId)
            continue;
        if ((filter.severityMask & (1u << r.severity)) == 0)
            continue;
        if (!EntityPasses(r.entityIndex, filter))
            continue;
        TrapRingEntry& e = entries_[count_ % capacity_];
        e.sequence = count_;
        e.neId = neId;
        e.entityIndex = r.entityIndex;
        e.alarmBits = r.alarmBits;
        e.severity = r.severity;
        e.secondState = static_cast<std::uint32_t>(r.serviceEffect);
        e.onlineType = static_cast<std::uint32_t>(r.detectedType);
        e.plannedType = static_cast<std::uint32_t>(r.provisionedType);
        e.occurTime = static_cast<std::int32_t>(r.occurTime);
        e.receiveTime = static_cast<std::int32_t>(r.receiveTime);
        e.category = static_cast<std::uint32_t>(r.category);
        ++count_;
    }
    return 1;
}

bool CTrapRing::AddLost(std::uint32_t datagrams, std::int32_t when)
{
    // A reader holds the lock for one entry's copy.
    constexpr int kTries = 200;
    for (int t = 0; t < kTries; ++t) {
        RingLock hold(lock_, entries_ != nullptr);
        if (!hold) {
            if (entries_ == nullptr)
                return false;
            // The lock is not held here. 200 tries with this pause mean at least 10 ms before
            // giving up.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            continue;
        }
        TrapRingEntry& e = entries_[count_ % capacity_];
        // The slot may still hold an older alarm, whose NE, entity and severity would otherwise
        // remain in this entry.
        e = TrapRingEntry{};
        e.sequence = count_;
        e.alarmBits = datagrams;
        e.occurTime = when;
        e.receiveTime = when;
        e.category = kTrapCategoryLost;
        ++count_;
        return true;
    }
    return false;
}

bool CTrapRing::GetOldest(TrapRingEntry* out)
{
    if (out == nullptr)
        return false;
    RingLock hold(lock_, entries_ != nullptr);
    // Once the ring has wrapped, the next slot to be written holds the oldest entry: capacity 1000
    // and count_ 1003 give slot 3, sequence 3.
    if (!hold || count_ == 0)
        return false;
    *out = entries_[count_ > capacity_ ? count_ % capacity_ : 0];
    return true;
}

bool CTrapRing::GetNext(TrapRingEntry* inOut)
{
    if (inOut == nullptr)
        return false;
    RingLock hold(lock_, entries_ != nullptr);
    if (!hold || count_ == 0)
        return false;
    const std::uint32_t s = inOut->sequence;
    // count_ is at least 1 here, so the subtraction cannot wrap. With capacity 1000 and count_
    // 1003, a reader at sequence 1 goes on with 3, since 2 is overwritten; one at 3 gets slot 4.
    if (s >= count_ - 1)
        return false;
    // Entry s + 1 overwritten: go on with the oldest one kept.
    if (count_ - s > capacity_)
        *inOut = entries_[count_ % capacity_];
    else
        *inOut = entries_[(s + 1) % capacity_];
    return true;
}

bool CTrapRing::Clear()
{
    RingLock hold(lock_, entries_ != nullptr);
    if (!hold)
        return false;
    // The old entries stay in the array, but readers go by count_ and no longer reach them.
    count_ = 0;
    return true;
}

} // namespace ovram
