#pragma once
// The data lock around a dialog's use of the data store. Drivers' threads
// apply notifications to the store meanwhile, so a dialog that walks the
// location tree or rebuilds the map table holds the lock for that, and never
// across a request or a nested dialog (the frame's tick on this thread would
// take the lock as its own and release it). Inside the frame's refresh pass
// the thread already holds it; nothing is taken then.

#include "core/DataStore.h"

namespace ovram {

class CStoreLock {
public:
    explicit CStoreLock(CDataStore* store) : store_(store)
    {
        if (store_ != nullptr && !store_->DataLock().IsHeldByCaller())
            taken_ = store_->LockData(kInfinite) == 1;
    }
    ~CStoreLock()
    {
        if (taken_)
            store_->UnlockData();
    }
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;

private:
    CDataStore* store_;
    bool taken_ = false;
};

} // namespace ovram
