#pragma once
// Connects the server driver to the data store: the dispatcher receives what
// the driver gets, and the codecs look NEs and models up in the store.
// Look-ups take the data lock with a bounded wait, so that a thread holding
// the data lock while it waits for the driver can never block the driver for
// good; a look-up that cannot get the lock finds nothing.

#include "comm/EmsCatalogue.h"
#include "comm/NetDrvHooks.h"
#include "core/DataStore.h"

namespace ovram::comm {

class CDataStoreBridge : public INotificationSink, public IEmsDirectory {
public:
    explicit CDataStoreBridge(CDataStore& store) : store_(store) {}

    void ApplyServerNotification(EmsMsg* msg) override { (void)store_.ApplyServerNotification(msg); }

    bool FindNe(uint32_t neId, EmsNeInfo* out) const override;
    uint32_t FindNeByAddress(const uint8_t ip[4], uint16_t port) const override;
    std::string ModelName(uint32_t vendorType) const override;
    std::string AlarmName(uint32_t vendorType, uint32_t alarm) const override;
    std::string EntityName(uint32_t neId, uint32_t entityIndex) const override;
    std::string PortName(uint32_t neId, uint32_t portNumber, int portKind) const override;

    static constexpr uint32_t kLockWaitMs = 2000;

private:
    CDataStore& store_;
};

} // namespace ovram::comm
