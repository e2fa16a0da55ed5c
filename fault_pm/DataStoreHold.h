#pragma once
// The data store's lock for one pass of an alarm window over the store on
// the user-interface thread, waiting long enough for a notification thread
// to apply one message. Inside the frame's refresh pass the caller holds it
// already, and then the pass neither takes nor releases it.

#include <cstdint>

#include "kit/StoreLock.h"

namespace ovram {

class CDataStoreHold : public CStoreLock {
public:
    static constexpr std::uint32_t kWaitMs = 10000;

    explicit CDataStoreHold(CDataStore& store) : CStoreLock(&store, kWaitMs) {}
};

} // namespace ovram
