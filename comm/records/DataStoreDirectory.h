#pragma once
// The data store as the server driver's codecs see it: NE look-ups by id and
// address, and the few NE, location and model facts some replies need.

#include <cstdint>
#include <string>

#include "comm/records/RecordCodecSupport.h"

namespace ovram {
class CDataStore;
}

namespace ovram::comm {

class CDataStoreDirectory : public IEmsDirectory, public IEmsRecordDirectory {
public:
    explicit CDataStoreDirectory(CDataStore& store) : store_(store) {}

    // Name shown for the top of the location tree (a history alarm without a
    // location is filed under it).
    void SetTopLocationName(std::string name) { topLocationName_ = std::move(name); }

    bool FindNe(uint32_t neId, EmsNeInfo* out) const override;
    uint32_t FindNeByAddress(const uint8_t ip[4], uint16_t port) const override;
    bool GetNeAlarmState(uint32_t neId, NeAlarmState* out) const override;
    std::string TopLocationName() const override { return topLocationName_; }
    bool HasEntityModel(uint32_t neId, uint32_t entityIndex) const override;

    // How long a look-up waits for the data lock before it gives up (the NE
    // then counts as not found and the request or reply fails with 32020).
    static constexpr uint32_t kLockWaitMs = 5000;

private:
    CDataStore& store_;
    std::string topLocationName_;
};

} // namespace ovram::comm
