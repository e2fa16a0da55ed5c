/*
 * Carries a ping run's data between threads: results pass through resultLock_ as whole copies,
 * while the request fields are read and written without a lock and so must be settled before the
 * run starts. LimitPingRequest takes the session number along with the clamped fields, and
 * IsPingRunCurrent compares that copy with the owner's live counter.
 */
#include "core/icmp/PingRequest.h"

#include <algorithm>

#include "core/icmp/PingSessionCounter.h"

namespace ovram::icmp {
namespace {

// Numbers the runs that have no owner, so that concurrent runs on raw
// sockets still use different sequence numbers; nothing checks it.
CPingSessionCounter& UnownedSessions()
{
    static CPingSessionCounter counter;
    return counter;
}

} // namespace

// Written by hand because a mutex cannot be copied; the new record gets its own. A field added to
// the record must be added here and in operator=.
PingRequest::PingRequest(const PingRequest& other)
    : session(other.session), address(other.address), count(other.count), timeoutMs(other.timeoutMs),
      dataSize(other.dataSize), ttl(other.ttl), tos(other.tos), dontFragment(other.dontFragment),
      owner(other.owner), output(other.output), result_(other.Result())
{
}

PingRequest& PingRequest::operator=(const PingRequest& other)
{
    if (this == &other)
        return *this;
    session = other.session;
    address = other.address;
    count = other.count;
    timeoutMs = other.timeoutMs;
    dataSize = other.dataSize;
    ttl = other.ttl;
    tos = other.tos;
    dontFragment = other.dontFragment;
    owner = other.owner;
    output = other.output;
    // Result() has released the other record's lock before SetResult takes this one, so the two
    // are never held together.
    SetResult(other.Result());
    return *this;
}

PingResult PingRequest::Result() const
{
    std::lock_guard<std::mutex> hold(resultLock_);
    return result_;
}

void PingRequest::SetResult(const PingResult& result)
{
    std::lock_guard<std::mutex> hold(resultLock_);
    result_ = result;
}

void PingRequest::SetAnswerCounts(uint32_t replies, uint32_t answers)
{
    std::lock_guard<std::mutex> hold(resultLock_);
    result_.replies = replies;
    result_.answers = answers;
}

PingSettings LimitPingRequest(const PingRequest& request)
{
    PingSettings s;
    s.session = request.session;
    s.address = request.address;
    // A count of 200 becomes 99, which keeps echo numbers below kPingSequenceStep: session 2 uses
    // sequences 201 to 299 and never reaches session 3's.
    s.count = std::min(request.count, kPingMaxCount);
    s.timeoutMs = std::clamp(request.timeoutMs, kPingMinTimeoutMs, kPingMaxTimeoutMs);
    s.dataSize = std::clamp(request.dataSize, kPingMinDataSize, kPingMaxDataSize);
    s.ttl = std::max(request.ttl, kPingMinTtl);
    s.tos = request.tos;
    s.dontFragment = request.dontFragment != 0;
    s.owner = request.owner;
    return s;
}

void NextPingSession(PingRequest* request)
{
    if (!request)
        return;
    request->session = (request->owner ? *request->owner : UnownedSessions()).Take();
}

bool IsPingRunCurrent(const CPingSessionCounter* owner, uint8_t session)
{
    return !owner || owner->IsCurrent(session);
}

} // namespace ovram::icmp
