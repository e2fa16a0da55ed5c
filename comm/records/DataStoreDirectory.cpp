/*
 * Answers questions about NEs from the shared data store on behalf of the record codecs. Each
 * look-up opens a DataLockScope, returns false or 0 when the lock was not obtained, and copies
 * plain values out before the scope ends, so no CNeRecord pointer leaves the locked section. A
 * caller cannot tell a lock timeout from an unknown NE.
 */
#include "comm/records/DataStoreDirectory.h"

#include <cstring>

#include "core/DataStore.h"
#include "core/NeRecord.h"

namespace ovram::comm {

namespace {

// The codecs run on the driver's threads while the dispatcher may change the
// data store: every look-up holds the data lock, unless its caller already
// does (the lock does not nest).
class DataLockScope {
public:
    explicit DataLockScope(CDataStore& store) : store_(store)
    {
        // A caller that already holds the lock gets held_ without locked_, so the destructor
        // leaves that caller's lock in place.
        if (store_.DataLock().IsHeldByCaller()) {
            held_ = true;
            return;
        }
        locked_ = store_.LockData(CDataStoreDirectory::kLockWaitMs) == 1;
        held_ = locked_;
    }
    ~DataLockScope()
    {
        if (locked_)
            store_.UnlockData();
    }
    DataLockScope(const DataLockScope&) = delete;
    DataLockScope& operator=(const DataLockScope&) = delete;
    bool Held() const { return held_; }

private:
    CDataStore& store_;
    bool locked_ = false;
    bool held_ = false;
};

} // namespace

bool CDataStoreDirectory::FindNe(uint32_t neId, EmsNeInfo* out) const
{
    DataLockScope lock(store_);
    if (!lock.Held())
        return false;
    CNeRecord* ne = store_.FindNe(neId);
    if (ne == nullptr)
        return false;
    out->id = ne->neId;
    out->modelType = ne->root.GetDetectedType();
    std::memcpy(out->ip, ne->ip, 4);
    out->port = ne->port;
    return true;
}

uint32_t CDataStoreDirectory::FindNeByAddress(const uint8_t ip[4], uint16_t port) const
{
    DataLockScope lock(store_);
    if (!lock.Held())
        return 0;
    CNeRecord* ne = store_.FindNeByAddress(ip, port);
    // 0 means no match here, so it cannot double as the id of a real NE.
    return ne != nullptr ? ne->neId : 0;
}

bool CDataStoreDirectory::GetNeAlarmState(uint32_t neId, NeAlarmState* out) const
{
    DataLockScope lock(store_);
    if (!lock.Held())
        return false;
    CNeRecord* ne = store_.FindNe(neId);
    if (ne == nullptr)
        return false;
    out->suppressed = uint32_t(ne->IsEntitySuppressed(1));
    out->acknowledged = uint32_t(ne->IsEntityAcknowledged(1));
    out->occurTime = ne->root.GetOccurTime();
    out->receiveTime = ne->root.GetReceiveTime();
    return true;
}

bool CDataStoreDirectory::HasEntityModel(uint32_t neId, uint32_t entityIndex) const
{
    DataLockScope lock(store_);
    if (!lock.Held())
        return false;
    CNeRecord* ne = store_.FindNe(neId);
    // The null test has to come first, because the entity type is looked up through ne.
    return ne != nullptr && store_.FindEntityModel(GetEntityTypeByIndex(ne, entityIndex)) != nullptr;
}

} // namespace ovram::comm
