#pragma once
// The data store's lock for one pass of an alarm window over the store on
// the user-interface thread. The notification threads change the store only
// under this lock; inside the frame's refresh pass the caller holds it
// already, and then the pass neither takes nor releases it.

#include <cstdint>

#include "core/DataStore.h"

namespace ovram {

class CDataStoreHold {
public:
    // Long enough for a notification thread to apply one message.
    static constexpr std::uint32_t kWaitMs = 10000;

    explicit CDataStoreHold(CDataStore& store)
        : store_(store), outer_(store.DataLock().IsHeldByCaller()), held_(outer_ || store.LockData(kWaitMs) == 1)
    {
    }
    ~CDataStoreHold()
    {
        if (held_ && !outer_)
            store_.UnlockData();
    }
    CDataStoreHold(const CDataStoreHold&) = delete;
    CDataStoreHold& operator=(const CDataStoreHold&) = delete;

    // False when the store could not be had: the pass reads nothing.
    explicit operator bool() const { return held_; }

private:
    CDataStore& store_;
    bool outer_;
    bool held_;
};

} // namespace ovram
