#include "snmp/SnmpAlarmPoll.h"

#include <cstring>

#include "core/IniFile.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"

namespace ovram::snmp::drv {

PollSettings ReadPollSettings(const char* iniFile)
{
    PollSettings s;
    s.eachWaitMs = ReadIniULongRange("ALARM", "POLLEACHWAIT", 10, iniFile, 5, 100, 1);
    s.packCount = ReadIniULongRange("ALARM", "POLLPACKCNT", 20, iniFile, 5, 100, 1);
    s.packWaitMs = ReadIniULongRange("ALARM", "POLLPACKWAIT", 1000, iniFile, 5, 60000, 1);
    s.roundWaitMs = ReadIniULongRange("ALARM", "POLLROUNDWAIT", 10000, iniFile, 1000, 600000, 1);
    return s;
}

void SummarizeNeAlarms(ISnmpDrvHost& host, uint32_t address, uint16_t port)
{
    NeView ne;
    if (!host.FindNe(address, port, &ne))
        return;
    uint32_t counts[5] = {};
    for (int32_t severity : host.ChildSeverities(ne.neId)) {
        if (severity == 0 || severity == 99)
            continue;  // no alarm on this entity
        if (severity >= 1 && severity <= 4)
            ++counts[severity - 1];
        else
            ++counts[4];
    }
    for (int k = 0; k < 5; ++k)
        host.SetActiveAlarmCount(k + 1, counts[k]);
}

uint32_t CAlarmPoller::PollOnce(const Transaction& alarmPoll, const Transaction& boardWalk)
{
    uint8_t record[4];
    std::memcpy(record, &lastEntity_, 4);
    Msg request{};
    (void)BuildEmsMsg(&request, kEmsGetNext, kTableCurrentAlarms, 4, record, 0);
    Msg* reply = nullptr;
    const int rc = alarmPoll(&request, &reply);
    NeView ne;
    const bool haveNe = host_.FindNe(address_, port_, &ne);
    if (rc == 0) {
        if (reply && reply->recordCount > 0 && reply->recordSize >= 12) {
            const uint8_t* row = Records(reply);
            uint32_t entity = 0;
            int32_t severity = 0;
            std::memcpy(&entity, row, 4);
            std::memcpy(&severity, row + 8, 4);
            lastEntity_ = entity;
            if (haveNe)
                host_.RaiseNeSeverity(ne.neId, severity);
        }
        return settings_.eachWaitMs;
    }
    if (rc == kNetDrvParseFailed) {
        // The GetNext ran past the alarm table: the round is complete.
        lastEntity_ = 0;
        if (haveNe) {
            host_.UpdateNeSeverityFromChildren(ne.neId);
            SummarizeNeAlarms(host_, address_, port_);
        }
        uint8_t one = 0;
        Msg boards{};
        (void)BuildEmsMsg(&boards, kEmsQuery, kTableBoards, 1, &one, 0);
        Msg* boardReply = nullptr;
        (void)boardWalk(&boards, &boardReply);
        return settings_.roundWaitMs;
    }
    return settings_.eachWaitMs;
}

uint32_t CAlarmPoller::EndOfPoll()
{
    if (++counter_ < settings_.packCount)
        return 0;
    counter_ = 0;
    return settings_.packWaitMs;
}

} // namespace ovram::snmp::drv
