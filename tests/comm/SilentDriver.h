#pragma once
// A driver whose transport connects at once and whose peer never answers:
// every transaction on it runs until it is stopped or times out.

#include "comm/NetDrv.h"

namespace ovram::test {

class SilentDriver : public comm::CNetDrv {
public:
    void AgentRoutine_Connect(comm::NetDrvRequest* slot) override
    {
        SetFlag(comm::kFlagConnected);
        slot->status = 0;
    }
    void AgentRoutine_Disconnect(comm::NetDrvRequest* slot) override
    {
        ClearFlag(comm::kFlagConnected);
        slot->status = 0;
    }
};

} // namespace ovram::test
