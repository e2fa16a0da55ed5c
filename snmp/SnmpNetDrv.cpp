/*
 * Runs an SNMP driver on two threads of its own beside the base class's request handling. The poll
 * thread parks until CanRequest releases it, does one poll or reconnect, pauses and parks again,
 * while the trap thread sits in the trap listener until quit_ is set. Poll requests go through
 * RequestEmsMsg like a client's; AgentRoutine_Send carries a request out over link_ and records in
 * neSilent_ whether the NE answered, which sets the pace of the next poll. The connect step
 * publishes the NE's address and port in atomics for both threads. Shutdown has to join the
 * threads before the base class and the link go down.
 */
#include "snmp/SnmpNetDrv.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "comm/CommLog.h"
#include "core/Settings.h"
#include "core/ThreadMutex.h"
#include "core/wire/NetDrvError.h"
#include "snmp/SnmpPduLogHook.h"
#include "snmp/SnmpProfileDelete.h"
#include "snmp/SnmpSendStep.h"
#include "snmp/SnmpTrapListener.h"

namespace ovram::snmp {

using comm::NetDrvRequest;

SnmpDriverSettings ReadSnmpDriverSettings(const char* iniFile)
{
    // Constructing a std::string from a null pointer is undefined, so a null file name becomes an
    // empty one first.
    const std::string file = iniFile != nullptr ? iniFile : "";
    SnmpDriverSettings s;
    s.snmpWaitMs = static_cast<uint32_t>(ReadSetting(Setting::SnmpWait, file));
    s.snmpRetry = static_cast<uint32_t>(ReadSetting(Setting::SnmpRetry, file));
    s.trapPort = static_cast<int>(ReadSetting(Setting::SnmpTrapPort, file));
    s.poll = drv::ReadPollSettings(iniFile);
    return s;
}

CSnmpNetDrv::CSnmpNetDrv(drv::ISnmpDrvHost& host, SnmpDriverSettings settings)
    : host_(host), settings_(settings), ping_(&icmp::DefaultPingEngine()),
      link_(std::make_unique<drv::CSnmpMgrLink>())
{
    // These fields are inherited, so they cannot stand in the initialiser list and are set once
    // the base class has been built.
    mode_ = 2;
    timeout_ = 3000;
    retries_ = 3;
}

CSnmpNetDrv::~CSnmpNetDrv()
{
    (void)EmsShutdown();
}

// The peer as currently set, which may already differ from neAddress_, the copy taken at the last
// connect step.
uint32_t CSnmpNetDrv::NeAddress() const
{
    return peerAddress_.load();
}

int CSnmpNetDrv::EmsInit(int32_t timeoutMs, uint8_t retries)
{
    // The base class comes first: if it fails, no thread has been started and there is nothing to
    // undo.
    const int rc = CNetDrv::EmsInit(timeoutMs, retries);
    if (rc != 0)
        return rc;
    // Clearing quit_ and resumed_ lets the driver start again after a shutdown, which leaves quit_
    // set; the new poll thread then parks until CanRequest lets it go.
    quit_ = false;
    {
        std::lock_guard<std::mutex> g(wakeMutex_);
        resumed_ = false;
    }
    pollSuspended_ = false;
    // Set before the threads start, because each routine clears its own flag on leaving; setting
    // it afterwards could overwrite that and report a finished thread as running.
    pollRunning_ = true;
    trapRunning_ = true;
    pollThread_ = std::thread(&CSnmpNetDrv::PollRoutine, this);
    trapThread_ = std::thread(&CSnmpNetDrv::TrapRoutine, this);
    std::this_thread::yield();
    return 0;
}

// May be called repeatedly: once the base is down and both threads are joined, a further call
// returns kNetDrvNotInitialized, so the destructor can call it unconditionally.
int CSnmpNetDrv::EmsShutdown()
{
    if (!IsInitialised() && !pollThread_.joinable() && !trapThread_.joinable())
        return kNetDrvNotInitialized;
    {
        // The flags change under the mutex so that a waiter cannot test its condition, miss the
        // notify and then sleep on.
        std::lock_guard<std::mutex> g(wakeMutex_);
        quit_ = true;
        resumed_ = true;  // a suspended poll thread must see the quit
    }
    wake_.notify_all();
    // The threads use the base class's requests and flags, so both must have ended before the base
    // shuts down; the link is closed last.
    if (pollThread_.joinable())
        pollThread_.join();
    if (trapThread_.joinable())
        trapThread_.join();
    (void)CNetDrv::EmsShutdown();
    link_->Close();
    return 0;
}

// Not a pure query: answering 1 also releases the parked poll thread for one round. It answers 0
// while a poll or its pause is under way, so frequent calls cannot speed polling up. The state it
// changes is mutable because the method is const.
int CSnmpNetDrv::CanRequest() const
{
    if (!CNetDrv::CanRequest() || !pollRunning_.load() || !pollSuspended_.load())
        return 0;
    {
        std::lock_guard<std::mutex> g(wakeMutex_);
        resumed_ = true;
    }
    wake_.notify_all();
    return 1;
}

void CSnmpNetDrv::AgentRoutine_Disconnect(NetDrvRequest* slot)
{
    link_->Close();
    slot->status = 0;
    ClearFlag(comm::kFlagConnected | comm::kFlagConnecting);
    WriteNetDrvCommLog("AgentRoutine_Disconnect");
}

void CSnmpNetDrv::AgentRoutine_Connect(NetDrvRequest* slot)
{
    // The disconnect step writes status 0 into the slot it is given. Working on a copy keeps the
    // caller's request from looking finished before the connect has been tried.
    NetDrvRequest copy = *slot;
    AgentRoutine_Disconnect(&copy);
    // Published before the ping, so the poll and trap threads follow the new NE even when this
    // connect fails.
    neAddress_ = NeAddress();
    nePort_ = peerPort_.load();
    if (!drv::PingNeOnce(*ping_, NeAddress())) {
        // The NE does not answer at all: say so now rather than leaving the
        // caller to wait for its connect deadline.
        slot->status = kNetDrvNotConnected;
        return;
    }
    SetFlag(comm::kFlagConnecting);
    char dotted[16];
    const std::array<uint8_t, 4> peer = PeerAddress();
    std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", peer[0], peer[1], peer[2], peer[3]);
    if (!link_->Open(dotted, peerPort_.load(), text2_, settings_.snmpWaitMs, settings_.snmpRetry)) {
        slot->status = kNetDrvConnectionCreateFailed;
        ClearFlag(comm::kFlagConnecting);
        return;
    }
    slot->status = 0;
    ClearFlag(comm::kFlagConnecting);
    SetFlag(comm::kFlagConnected);
    char line[96];
    std::snprintf(line, sizeof line, "AgentRoutine_Connect: %s %u %u", dotted, settings_.snmpWaitMs,
                  settings_.snmpRetry);
    WriteNetDrvCommLog(line);
}

void CSnmpNetDrv::AgentRoutine_Send(NetDrvRequest* slot)
{
    // The base step runs on a copy, so its success does not show in the real slot; only a failure
    // is carried over and ends the step.
    NetDrvRequest copy = *slot;
    copy.status = 0;
    CNetDrv::AgentRoutine_Send(&copy);
    if (copy.status.load() != 0) {
        slot->status = copy.status.load();
        return;
    }
    char line[64];
    std::snprintf(line, sizeof line, "AgentRoutine_Send: MsgID = %lu", static_cast<unsigned long>(slot->sequence));
    WriteNetDrvCommLog(line);
    slot->invokeId = 0;
    slot->noReply = 1;

    drv::SendStepEnv env;
    env.host = &host_;
    env.link = link_.get();
    env.pass = &AgentPass();
    env.ping = ping_;
    env.neAddress = NeAddress();
    env.nePort = peerPort_.load();
    // The reply header takes the first kEmsMsgSize bytes of the receive area and the records
    // follow it, so the room for records is the rest.
    env.capacity = comm::kReceiveAreaSize - kEmsMsgSize;
    env.deadline = slot->deadline;
    // Reads the live slot rather than a copy, so a cancellation posted by the requester is seen
    // while the step runs.
    env.cancelled = [slot] { return slot->status.load() == kNetDrvCancelled; };
    const uint32_t requester = slot->requester;
    env.log = [this, requester](uint8_t type, const drv::BindingList& l, int32_t es, int32_t ei) {
        LogSnmpPdu(requester, type, l, es, ei);
    };
    env.fromUserInterface = host_.IsUserInterfaceThread(requester);
    env.multiStepBuild = [this](int32_t& state, EmsMsg* request, EmsMsg* reply, drv::BindingList& list,
                                uint8_t& pdu, uint32_t& tolerated) {
        return BuildMultiStepRequest(state, request, reply, list, pdu, tolerated);
    };
    env.multiStepTranslate = [this](int32_t& state, const drv::BindingList& list, EmsMsg* request, EmsMsg* reply,
                                    int32_t es, int32_t ei) {
        return TranslateMultiStepReply(state, list, request, reply, es, ei);
    };

    auto* reply = reinterpret_cast<EmsMsg*>(slot->buffer);
    // How the silent flag moves below, with a snmpWaitMs of 2000: a request unanswered after 900
    // ms does not make an answering NE silent, but leaves a silent one silent; one unanswered
    // after 2000 ms sets the flag.
    int rc = drv::RunSendStep(env, slot->message, reply, slot->buffer + kEmsMsgSize);
    // An NE is silent after a request it left unanswered for a whole SNMP
    // wait (a walk's last request may have had less time than that).
    if (env.unanswered && (neSilent_.load() || env.unansweredWaitMs >= settings_.snmpWaitMs))
        neSilent_ = true;
    else if (env.answered)
        neSilent_ = false;
    if (env.disconnect) {
        // Again a copy, so the 0 written by the disconnect step never reaches the requester; the
        // slot gets kNetDrvNotConnected instead.
        NetDrvRequest closing = *slot;
        AgentRoutine_Disconnect(&closing);
        rc = kNetDrvNotConnected;
    }
    // A cancellation or disconnect the requester posted meanwhile stays.
    uint32_t current = slot->status.load();
    // A failed exchange reloads current, so a cancellation arriving between the load and the store
    // ends the loop instead of being overwritten.
    while (current != kNetDrvCancelled && current != kNetDrvNotConnected &&
           !slot->status.compare_exchange_weak(current, static_cast<uint32_t>(rc))) {
    }
}

void CSnmpNetDrv::LogSnmpPdu(uint32_t threadId, uint8_t pduType, const drv::BindingList& list, int32_t errorStatus,
                             int32_t errorIndex)
{
    // Id 0 is let through explicitly, since pollThreadId_ is also 0 until the poll thread has
    // started.
    if (threadId != 0 && threadId == pollThreadId_.load())
        return;
    drv::LogSnmpPdu(host_, pduType, list, errorStatus, errorIndex);
}

int CSnmpNetDrv::BuildMultiStepRequest(int32_t& state, EmsMsg* request, EmsMsg* reply, drv::BindingList& list,
                                       uint8_t& pduType, uint32_t& errorTolerated)
{
    const drv::MultiStepEnv env{&host_, NeAddress(), nePort_.load(), comm::kReceiveAreaSize - kEmsMsgSize};
    return drv::BuildMultiStepRequest(env, state, request, reply, &list, &pduType, &errorTolerated);
}

// The SNMP error status and index are accepted for overriding classes but not used here.
int CSnmpNetDrv::TranslateMultiStepReply(int32_t& state, const drv::BindingList& list, EmsMsg* request,
                                         EmsMsg* reply, int32_t, int32_t)
{
    const drv::MultiStepEnv env{&host_, NeAddress(), nePort_.load(), comm::kReceiveAreaSize - kEmsMsgSize};
    return drv::TranslateMultiStepReply(env, &state, list, request, reply);
}

void CSnmpNetDrv::SummarizeNeAlarms()
{
    drv::SummarizeNeAlarms(host_, neAddress_.load(), nePort_.load());
}

// Returns true after the full time and false once quit_ is set. A notify from CanRequest does not
// shorten the sleep, as the condition tests quit_ alone.
bool CSnmpNetDrv::SleepUnlessQuit(uint32_t ms)
{
    std::unique_lock<std::mutex> lk(wakeMutex_);
    return !wake_.wait_for(lk, std::chrono::milliseconds(ms), [this] { return quit_.load(); });
}

void CSnmpNetDrv::PollRoutine()
{
    pollThreadId_ = GetCurrentThreadId();
    WriteNetDrvThreadLog("PollRoutine", pollThreadId_.load());
    drv::CAlarmPoller poller(host_, neAddress_.load(), nePort_.load(), settings_.poll);
    const drv::CAlarmPoller::Transaction transaction = [this](EmsMsg* request, EmsMsg** reply) {
        return RequestEmsMsg(request, reply, 0, 15000, 0);
    };
    const drv::CAlarmPoller::Transaction probe = [this](EmsMsg* request, EmsMsg** reply) {
        return RequestEmsMsg(request, reply, 0, kSilentPollMs, 0);
    };
    for (;;) {
        {
            // Taking resumed_ back under the same lock makes each release good for one round;
            // several releases before the thread wakes count as one.
            std::unique_lock<std::mutex> lk(wakeMutex_);
            pollSuspended_ = true;
            wake_.wait(lk, [this] { return resumed_; });
            resumed_ = false;
            pollSuspended_ = false;
        }
        if (quit_.load())
            break;
        poller.SetNe(neAddress_.load(), nePort_.load());
        // Online without a connection: the NE is marked out of service and a reconnect is started
        // unless one is already under way. The round then ends, so another attempt needs a new
        // release from CanRequest.
        if (IsOnline() && !IsInTransaction() && !IsConnected()) {
            drv::NeView ne;
            if (host_.FindNe(neAddress_.load(), nePort_.load(), &ne))
                host_.SetNeOutOfService(ne.neId);
            if (!IsConnecting()) {
                (void)EmsReconnect();
                poller.ResetPack();
            }
            (void)SleepUnlessQuit(settings_.poll.eachWaitMs);
            continue;
        }
        // While the NE is not answering, the first exchange gets kSilentPollMs instead of 15000
        // ms, so a dead NE holds the driver only briefly.
        uint32_t pause = poller.PollOnce(poller.Answering() ? transaction : probe, transaction);
        lastPolledEntity_ = poller.LastEntity();
        poller.NoteAnswering(!neSilent_.load());
        // A silent NE is asked again only after a round's pause: the driver
        // stays free for the person's requests meanwhile.
        if (!poller.Answering())
            pause = std::max(pause, settings_.poll.roundWaitMs);
        if (!SleepUnlessQuit(pause))
            break;
        // EndOfPoll gives an additional pause in milliseconds, 0 meaning none.
        if (const uint32_t pack = poller.EndOfPoll(); pack != 0 && !SleepUnlessQuit(pack))
            break;
    }
    pollRunning_ = false;
}

void CSnmpNetDrv::TrapRoutine()
{
    const uint32_t self = GetCurrentThreadId();
    WriteNetDrvThreadLog("TrapRoutine", self);
    drv::TrapEnv env;
    env.host = &host_;
    // Read at each call, so the listener follows a port changed by a later connect.
    env.portOf = [this] { return nePort_.load(); };
    env.log = [this, self](const drv::BindingList& list) {
        // The log is shared with request traffic, so the driver mutex is taken first; if it is not
        // obtained in time, the trap goes unlogged rather than blocking the listener.
        if (MutexLock(2u * static_cast<uint32_t>(GetTimeout())) == 0) {
            LogSnmpPdu(self, 0xA7, list, 0, 0);
            (void)MutexUnlock();
        }
    };
    env.onShortQueue = [](int granted) {
        // A burst of traps longer than this queue is lost before it is read.
        char line[96];
        std::snprintf(line, sizeof line, "TrapRoutine: trap receive queue %d bytes of %d asked", granted,
                      drv::kTrapKernelBufferBytes);
        WriteNetDrvCommLog(line);
    };
    auto failed = [this] {
        WriteNetDrvCommLog("TrapRoutine: Fail to open SNMP trap port");
        // The user interface pointer may be null, in which case the failure shows up in the log
        // alone.
        if (comm::INetDrvUi* ui = ui_.load())
            ui->ShowMessageDialog("Fail to open SNMP trap port");
    };
    (void)drv::RunTrapListener(env, settings_.trapPort, quit_, failed);
    trapRunning_ = false;
}

} // namespace ovram::snmp
