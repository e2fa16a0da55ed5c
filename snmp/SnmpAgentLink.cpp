/*
 * Runs single Get, GetNext or Set exchanges over one manager session, each held to the time budget
 * its caller gives. The time-out and retry count passed to Open are kept here, because Exchange
 * derives fresh session time-outs from them on each call; a tight budget in one call does not
 * shorten the next.
 */
#include "snmp/SnmpAgentLink.h"

#include <algorithm>

namespace ovram::snmp::drv {

bool CSnmpMgrLink::Open(const std::string& address, uint16_t port, const std::string& community,
                        uint32_t timeoutMs, uint32_t retries)
{
    Close();
    session_ = SnmpMgrOpen(address, community, timeoutMs, retries, port, version_);
    timeoutMs_ = timeoutMs;
    retries_ = retries;
    return session_ != nullptr;
}

void CSnmpMgrLink::Close()
{
    if (session_)
        SnmpMgrClose(session_);
    session_.reset();
}

bool CSnmpMgrLink::Exchange(uint8_t pduType, const comm::WritePass* pass, BindingList& list, int32_t& errorStatus,
                            int32_t& errorIndex, uint32_t budgetMs)
{
    if (!session_ || budgetMs == 0)
        return false;
    // Each try waits the configured time-out, but all tries together stay
    // within the budget, so a late answer never lands in the next transaction.
    const uint32_t wait = std::max<uint32_t>(1, std::min(timeoutMs_, budgetMs));
    // With 3000 ms, 3 retries and a budget of 7000 ms, wait is 3000 and tries is min(4, 2) = 2, so
    // one retry.
    const uint32_t tries = std::min<uint32_t>(retries_ + 1, std::max<uint32_t>(1, budgetMs / wait));
    session_->SetTimeouts(wait, tries - 1);
    scratch_.list = std::move(list);
    const bool ok = pass != nullptr ? SnmpMgrSet(*pass, session_.get(), scratch_, errorStatus, errorIndex)
                                    : SnmpMgrRequest(session_.get(), pduType, scratch_, errorStatus, errorIndex);
    list = std::move(scratch_.list);
    scratch_.list.clear();
    return ok;
}

} // namespace ovram::snmp::drv
