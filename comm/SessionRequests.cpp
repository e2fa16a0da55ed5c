/*
 * Turns the session's own steps into single-record changes handed to the driver, whose result
 * codes go back unaltered. Three of them share one helper that sends a zero byte and differ only
 * in table, NE, title and progress. The others need a wider record, a typed exchange or a send
 * without a reply.
 */
#include "comm/SessionRequests.h"

#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/TableCodes.h"

namespace ovram::comm {

namespace {

// A change of one zeroed byte, whose value the peer ignores; the reply is
// applied by the transaction engine and not read here.
int SendZeroByte(CNetDrv& driver, const WritePass& pass, TableCode table, std::uint32_t neId, unsigned titleId,
                 std::int32_t timeoutMs, int showProgress)
{
    const std::uint8_t zero = 0;
    EmsMsg msg{};
    (void)BuildEmsMsg(&msg, kEmsModify, table, sizeof zero, &zero, neId);
    // The reply would lie in the driver's receive buffer only until the next request, so the
    // pointer is dropped here and never handed on.
    EmsMsg* reply = nullptr;
    return driver.RequestEmsMsg(pass, &msg, &reply, titleId, timeoutMs, showProgress);
}

} // namespace

int SessionRequests::LogOn(CNetDrv& driver, unsigned titleId, std::int32_t timeoutMs)
{
    const WritePass pass;
    return SendZeroByte(driver, pass, kTableLogon, 0, titleId, timeoutMs, 1);
}

int SessionRequests::SubscribeAlarms(CNetDrv& driver, std::int32_t timeoutMs)
{
    const WritePass pass;
    // Four bytes wide and non-zero, so this record cannot go through SendZeroByte.
    const std::uint32_t on = 1;
    EmsMsg msg{};
    (void)BuildEmsMsg(&msg, kEmsModify, kTableAlarmSubscription, sizeof on, &on, 0);
    EmsMsg* reply = nullptr;
    return driver.RequestEmsMsg(pass, &msg, &reply, 0, timeoutMs, 1);
}

int SessionRequests::SyncNeAlarms(CNetDrv& driver, std::uint32_t neId, std::int32_t timeoutMs)
{
    const WritePass pass;
    return SendZeroByte(driver, pass, kTableAlarmSync, neId, 0, timeoutMs, 1);
}

int SessionRequests::SetNeClock(CNetDrv& driver, const NeTimeRecord& time, std::uint32_t neId)
{
    const WritePass pass;
    // Takes the records of the reply, which are discarded; the caller learns only the result code.
    std::vector<NeTimeRecord> echo;
    return Modify(pass, driver, kTableNeClock, time, echo, {.neId = neId});
}

int SessionRequests::LogOff(CNetDrv& driver, std::int32_t timeoutMs)
{
    const WritePass pass;
    return SendZeroByte(driver, pass, kTableLogoff, 0, 0, timeoutMs, 0);
}

int SessionRequests::AnswerKeepAlive(CNetDrv& driver, std::uint64_t generation)
{
    const WritePass pass;
    // The answer carries one insignificant byte and needs no reply.
    const std::uint8_t one = 0;
    EmsMsg answer{};
    (void)BuildEmsMsg(&answer, kEmsModify, kTablePingAnswer, sizeof one, &one, 0);
    // A plain send on a dropped connection would first reconnect and log on again; with
    // `generation`, a late answer ends in kNetDrvNotConnected instead. The -2 selects the driver's
    // default timeout.
    return driver.SendOnConnection(pass, &answer, -2, generation);
}

} // namespace ovram::comm
