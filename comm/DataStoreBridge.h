#pragma once
// Connects the server driver to the data store: the dispatcher receives what
// the driver gets, and the driver and its record codecs look NEs, models,
// locations and alarm states up in the store.
//
// Every look-up holds the data lock for its own duration. A caller that
// already holds the lock is served under it (the lock does not nest).
// Otherwise the look-up waits at most kLockWaitMs for the lock, so that a
// thread holding the data lock while it waits for the driver can never block
// the driver for good; a look-up that cannot get the lock finds nothing (the
// NE then counts as unknown and its request or reply fails with kNetDrvParseFailed).

#include <string>

#include "comm/EmsCatalogue.h"
#include "comm/NetDrvHooks.h"
#include "comm/codecs/RecordCodecSupport.h"
#include "core/DataStore.h"

namespace ovram::comm {

class CDataStoreBridge : public INotificationSink, public IEmsDirectory, public IEmsRecordDirectory {
public:
    explicit CDataStoreBridge(CDataStore& store) : store_(store) {}

    void ApplyServerNotification(EmsMsg* msg) override { (void)store_.ApplyServerNotification(msg); }
    void NotificationsLost(uint32_t count) override { store_.NoteNotificationsLost(count); }

    // Name shown for the top of the location tree (a history alarm without a
    // location is filed under it).
    void SetTopLocationName(std::string name) { topLocationName_ = std::move(name); }

    bool FindNe(uint32_t neId, EmsNeInfo* out) const override;
    uint32_t FindNeByAddress(const uint8_t ip[4], uint16_t port) const override;
    std::string ModelName(uint32_t vendorType) const override;
    std::string AlarmName(uint32_t vendorType, uint32_t alarm) const override;
    std::string EntityName(uint32_t neId, uint32_t entityIndex) const override;
    std::string PortName(uint32_t neId, uint32_t portNumber, int portKind) const override;

    bool GetNeAlarmState(uint32_t neId, NeAlarmState* out) const override;
    std::string TopLocationName() const override { return topLocationName_; }
    bool HasEntityModel(uint32_t neId, uint32_t entityIndex) const override;

    // The longest a look-up waits for a data lock another thread holds.
    static constexpr uint32_t kLockWaitMs = 2000;

private:
    // Runs `use` with the NE under the data lock; `none` when the lock cannot
    // be had or the NE is not in the store.
    template <typename Result, typename Use>
    Result WithNe(uint32_t neId, Result none, Use use) const;

    CDataStore& store_;
    std::string topLocationName_;
};

} // namespace ovram::comm
