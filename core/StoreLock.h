#pragma once
// The data lock around one use of the data store. Drivers' threads apply
// notifications to the store meanwhile, so a dialog or view that walks the
// location tree, reads alarm states or rebuilds the map table holds the lock
// for that, and never across a request or a nested dialog (the frame's tick
// on this thread would take the lock as its own and release it); a driver
// holds it for one look-up. A thread that already holds it (the frame's
// refresh pass, a driver's batch) takes nothing.

#include <cstdint>

#include "core/DataStore.h"
#include "core/ThreadMutex.h"

namespace ovram {

// How long one pass of a window over the store on the user-interface thread
// waits: long enough for a notification thread to apply one message.
inline constexpr std::uint32_t kStorePassWaitMs = 10000;

class CStoreLock {
public:
    // waitMs: how long to wait while another thread holds the lock (0: not
    // at all, for painting).
    explicit CStoreLock(CDataStore& store, std::uint32_t waitMs = kInfinite)
        : store_(store), outer_(store.DataLock().IsHeldByCaller()), taken_(!outer_ && store.LockData(waitMs) == 1)
    {
    }
    ~CStoreLock()
    {
        if (taken_)
            store_.UnlockData();
    }
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;

    // False when the lock could not be had in time: read nothing then.
    bool Held() const { return outer_ || taken_; }
    explicit operator bool() const { return Held(); }

private:
    CDataStore& store_;
    bool outer_;
    bool taken_;
};

} // namespace ovram
