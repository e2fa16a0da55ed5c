#include "comm/NetDrv.h"

#include <cstring>
#include <ctime>
#include <new>
#include <vector>

#include "comm/CommLog.h"
#include "core/NetAddress.h"
#include "core/wire/NetDrvError.h"

namespace ovram::comm {

namespace {

// A change of state that no one announced is still seen this soon; every
// change the driver makes itself wakes its waiters at once.
constexpr auto kWaitRecheck = std::chrono::milliseconds(50);
// How long a requester waits for the worker to finish the step it is busy
// with before the driver reports it busy (10,000 looks 10 ms apart).
constexpr auto kBusyWorkerWait = std::chrono::seconds(100);
// How long a request waits for another thread's transaction to end before
// it fails as "in transaction" (100 looks 10 ms apart).
constexpr auto kOtherTransactionWait = std::chrono::seconds(1);
// The worker is asked again to quit this often until it has ended.
constexpr auto kQuitRepeat = std::chrono::milliseconds(500);

std::uintptr_t Addr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

SteadyTime After(std::chrono::milliseconds wait) { return std::chrono::steady_clock::now() + wait; }

uint32_t RemainingMs(SteadyTime deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? uint32_t(left.count()) : 0;
}

} // namespace

bool IsNewerInvokeId(uint32_t received, uint32_t awaited)
{
    constexpr uint32_t kFirst = 101, kLast = 999999, kSpan = kLast - kFirst + 1;
    if (received < kFirst || received > kLast || awaited < kFirst || awaited > kLast)
        return false;
    const uint32_t d = (received + kSpan - awaited) % kSpan;
    return d != 0 && d < kSpan / 2;
}

int64_t SteadyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CNetDrv::NotifyWaiters()
{
    // Taken and given back so that a waiter between its look and its sleep
    // cannot miss the change.
    { std::lock_guard<std::mutex> lock(waitMutex_); }
    waitCv_.notify_all();
}

bool CNetDrv::WaitUntil(const std::function<bool()>& ready, SteadyTime deadline)
{
    std::unique_lock<std::mutex> lock(waitMutex_);
    for (;;) {
        if (ready())
            return true;
        const SteadyTime now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        waitCv_.wait_until(lock, std::min(deadline, now + kWaitRecheck));
    }
}

void CNetDrv::WhenRequestDone(std::function<void()> wake)
{
    {
        std::lock_guard<std::mutex> lock(doneWakeMutex_);
        // The request routine marks itself done before it looks for a
        // wake: one set after that look finds the mark.
        if (!HasFlag(kFlagRequestDone)) {
            doneWake_ = std::move(wake);
            return;
        }
    }
    if (wake)
        wake();
}

void CNetDrv::WaitSlot(NetDrvRequest* s, SteadyTime deadline)
{
    if (WaitUntil([s] { return s->status.load() != kNetDrvTransactionPending; }, deadline))
        return;
    uint32_t pending = kNetDrvTransactionPending;
    s->status.compare_exchange_strong(pending, kNetDrvTimeout);
}

CNetDrv::CNetDrv()
{
    lastReconnectMs_ = SteadyNowMs();
    for (auto& s : ring_)
        s.owner = this;
}

CNetDrv::~CNetDrv()
{
    CNetDrv::EmsShutdown();
    mutex_.Close();
}

bool CNetDrv::OnWorkerThread() const
{
    return agentId_.load() == std::this_thread::get_id();
}

int CNetDrv::EmsRelogin()
{
    if (!IsConnected())
        return kNetDrvNotConnected;
    if (!IsOnline())
        return kNetDrvLoginFailed;
    return 0;
}

uint32_t CNetDrv::NextSequence()
{
    uint32_t old = sequence_.load();
    for (;;) {
        const uint32_t result = old == 0 ? 1 : old;
        const uint32_t next = old == 0 ? 2 : old + 1;
        if (sequence_.compare_exchange_weak(old, next))
            return result;
    }
}

EmsMsg* CNetDrv::OwnCopy(NetDrvRequest& slot, uint8_t operation, const EmsMsg* message)
{
    slot.records.reset();
    if (message == nullptr)
        return nullptr;
    slot.ownMessage = *message;
    // Only a send reads the records; the other steps name the message in the
    // worker's log alone.
    const void* records = EmsMsgRecords(message);
    const std::size_t bytes = std::size_t(message->recordCount) * message->recordSize;
    if (operation == kOpSend && records != nullptr && bytes != 0) {
        const auto* first = static_cast<const uint8_t*>(records);
        auto copy = std::make_shared<const std::vector<uint8_t>>(first, first + bytes);
        SetEmsMsgRecords(&slot.ownMessage, copy->data());
        slot.records = std::move(copy);
    } else if (operation == kOpSend) {
        SetEmsMsgRecords(&slot.ownMessage, records);
    } else {
        SetEmsMsgRecords(&slot.ownMessage, nullptr);
    }
    return &slot.ownMessage;
}

NetDrvRequest* CNetDrv::SendOneNetDrvMsg(uint8_t operation, uint32_t timeoutMs, EmsMsg* message, uint8_t* buffer,
                                         int wait)
{
    if (timeoutMs < 150)
        timeoutMs = 150;
    if (timeoutMs > 3600000)
        timeoutMs = 3600000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    if (operation == kOpDisconnect) {
        for (auto& s : ring_)
            s.status = kNetDrvNotConnected;
        NotifyWaiters();
    }
    const bool fromWorker = OnWorkerThread();
    if (!fromWorker && !WaitUntil([this] { return !IsAgentBusy(); }, After(kBusyWorkerWait)))
        return nullptr;
    NetDrvRequest* s = &ring_[NextSequence() & 0xFF];
    s->owner = this;
    s->requester = GetCurrentThreadId();
    s->sequence = sequence_.load();
    s->deadline = deadline;
    s->deadlineStamp = GetDayMsNow();
    DayMsAdd(&s->deadlineStamp, int32_t(timeoutMs));
    // A receive of what is waiting is a receive to the worker and its log.
    s->takeWaitingOnly = operation == kOpReceiveWaiting;
    if (operation == kOpReceiveWaiting)
        operation = kOpReceive;
    s->operation = operation;
    s->message = OwnCopy(*s, operation, message);
    s->buffer = buffer;
    s->noReply = 0;
    s->invokeId = 0;
    s->status = kNetDrvTransactionPending;
    if (const uint64_t active = activeTransaction_.load(); active != 0 && stoppedTransaction_.load() == active) {
        // The transaction was stopped between two of its steps.
        s->status = kNetDrvCancelled;
        return s;
    }
    if (!agentRunning_) {
        s->status = kNetDrvAgentError;
        return s;
    }
    agentQueue_.Post(ThreadMsg::User, s);
    if (wait == 0 || fromWorker)
        return s;
    (void)WaitUntil(
        [s] {
            const uint32_t st = s->status.load();
            return st != kNetDrvTransactionPending && st != kNetDrvAgentBusy;
        },
        s->deadline);
    return s;
}

void CNetDrv::CancelRequest(NetDrvRequest* slot)
{
    if (slot != nullptr)
        slot->status = kNetDrvCancelled;
    NotifyWaiters();
}

NetDrvRequest* CNetDrv::GetCurrentRequest() { return current_.load(); }

void CNetDrv::AgentRoutine_Connect(NetDrvRequest* slot) { slot->status = 0; }
void CNetDrv::AgentRoutine_Disconnect(NetDrvRequest* slot) { slot->status = 0; }

bool CNetDrv::Reconnect(NetDrvRequest* slot)
{
    if (IsConnected())
        return true;
    AgentRoutine_Connect(slot);
    if (!IsConnected()) {
        slot->status = kNetDrvNotConnected;
        return false;
    }
    (void)EmsRelogin();
    return true;
}

void CNetDrv::AgentRoutine_Send(NetDrvRequest* slot)
{
    if (!Reconnect(slot))
        return;
    slot->status = 0;
    slot->noReply = 0;
}

void CNetDrv::AgentRoutine_Recv(NetDrvRequest* slot)
{
    if (!Reconnect(slot))
        return;
    slot->status = kNetDrvNoData;
}

void CNetDrv::WaitForData(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint8_t CNetDrv::GetMode() const { return mode_; }
uint16_t CNetDrv::GetFlags() const { return flags_.load(); }
int CNetDrv::IsInitialised() const { return HasFlag(kFlagInitialised) ? 1 : 0; }
int CNetDrv::IsConnected() const { return IsInitialised() && HasFlag(kFlagConnected) ? 1 : 0; }
int CNetDrv::IsConnecting() const { return IsInitialised() && HasFlag(kFlagConnecting) ? 1 : 0; }
int CNetDrv::IsInTransaction() const { return IsConnected() && HasFlag(kFlagInTransaction) ? 1 : 0; }
int CNetDrv::IsAgentBusy() const { return IsInitialised() && HasFlag(kFlagAgentBusy) ? 1 : 0; }
int CNetDrv::IsRequestSent() const { return IsInitialised() && HasFlag(kFlagRequestSent) ? 1 : 0; }
int CNetDrv::IsRequestDone() const { return IsInitialised() && HasFlag(kFlagRequestDone) ? 1 : 0; }
int CNetDrv::IsOnline() const { return IsInitialised() && HasFlag(kFlagOnline) ? 1 : 0; }

int CNetDrv::SetOnline(int on)
{
    if (on)
        SetFlag(kFlagOnline);
    else
        ClearFlag(kFlagOnline);
    return on;
}

void CNetDrv::StartThread(std::thread& t, void (CNetDrv::*fn)())
{
    t = std::thread([this, fn] { (this->*fn)(); });
}

int CNetDrv::EmsInit(int32_t timeoutMs, uint8_t retries)
{
    (void)CNetDrv::EmsShutdown();
    // The time-zone state is set up once here, before the driver's threads
    // start stamping their logs and deadlines concurrently.
    tzset();
    WriteNetDrvThreadLog("MainThread", GetCurrentThreadId());
    if (timeoutMs != 0)
        timeout_ = timeoutMs;
    retries_ = retries;
    const bool area = recvArea_.Reserve(kReceiveAreaSize);
    mutex_.Create(0);
    if (!mutex_.HasHandle() || !area) {
        WriteNetDrvLog("EmsInit", 0, kNetDrvMutexCreateFailed);
        return kNetDrvMutexCreateFailed;
    }
    agentQueue_.Clear();
    agentRunning_ = true;
    StartThread(agent_, &CNetDrv::AgentRoutine);
    SetFlag(kFlagInitialised);
    std::this_thread::yield();
    WriteNetDrvLog("EmsInit", 0, 0);
    return 0;
}

int CNetDrv::EmsShutdown()
{
    if (!IsInitialised() && !agent_.joinable())
        return kNetDrvNotInitialized;
    if (IsConnected() || IsConnecting())
        (void)EmsDisconnect();
    while (agentRunning_) {
        agentQueue_.Post(ThreadMsg::Quit);
        (void)WaitUntil([this] { return !agentRunning_; }, After(kQuitRepeat));
    }
    if (agent_.joinable())
        agent_.join();
    ClearFlag(0xFFFF);
    WriteNetDrvLog("EmsShutdown", 0, 0);
    return 0;
}

void CNetDrv::AgentRoutine()
{
    agentId_ = std::this_thread::get_id();
    WriteNetDrvThreadLog("AgentRoutine", GetCurrentThreadId());
    for (;;) {
        ThreadMessageQueue::Item item;
        if (!agentQueue_.Get(&item, std::chrono::milliseconds(200)))
            continue;
        if (item.msg == ThreadMsg::Quit)
            break;
        auto* s = static_cast<NetDrvRequest*>(item.param);
        current_ = s;
        const uint32_t st = s->status.load();
        if (st == kNetDrvCancelled || st == kNetDrvNotConnected)
            continue;
        if (s->DeadlinePassed()) {
            s->status = kNetDrvTimeout;
            NotifyWaiters();
            continue;
        }
        // The log names what the agent was asked to run, taken before the
        // run: once the requester is answered, another thread may reuse the
        // send area the message lies in (the keep-alive does).
        NetDrvAgentLogEntry entry;
        entry.deadline = s->deadlineStamp;
        entry.threadId = s->requester;
        entry.operation = s->operation;
        entry.hasMessage = s->message != nullptr;
        if (s->message != nullptr) {
            entry.tableCode = s->message->tableCode;
            entry.type = s->message->type;
        }
        SetFlag(kFlagAgentBusy);
        bool quit = false;
        switch (s->operation) {
        case kOpConnect:
            AgentRoutine_Connect(s);
            break;
        case kOpDisconnect:
            AgentRoutine_Disconnect(s);
            break;
        case kOpSend:
            AgentRoutine_Send(s);
            break;
        case kOpReceive:
            RunReceive(s);
            break;
        case kOpQuit:
            s->status = 0;
            quit = true;
            break;
        default:
            s->status = kNetDrvAgentError;
            break;
        }
        ClearFlag(kFlagAgentBusy);
        // The requester waits for the slot's result: it is woken, not left
        // to look again later.
        NotifyWaiters();
        WriteNetDrvAgentLog(&entry);
        if (quit)
            break;
    }
    agentId_ = std::thread::id();
    agentRunning_ = false;
    NotifyWaiters();
}

void CNetDrv::RunReceive(NetDrvRequest* slot)
{
    for (;;) {
        NetDrvRequest copy = *slot;
        copy.status = 0;
        AgentRoutine_Recv(&copy);
        const uint32_t got = copy.status.load();
        if (got != kNetDrvNoData) {
            uint32_t pending = kNetDrvTransactionPending;
            slot->invokeId = copy.invokeId;
            slot->noReply = copy.noReply;
            slot->status.compare_exchange_strong(pending, got);
            return;
        }
        if (slot->takeWaitingOnly || slot->DeadlinePassed()) {
            uint32_t pending = kNetDrvTransactionPending;
            slot->status.compare_exchange_strong(pending, kNetDrvNoData);
            return;
        }
        const uint32_t st = slot->status.load();
        if (st == kNetDrvCancelled || st == kNetDrvNotConnected)
            return;
        WaitForData(10);
    }
}

int CNetDrv::PrepareSendArea(EmsMsg* message)
{
    const void* records = EmsMsgRecords(message);
    if (message->recordCount != 0 && message->recordSize != 0 && records != nullptr) {
        // An oversized request is refused: cutting it would report success
        // for records that were never sent.
        if (uint64_t(message->recordCount) * message->recordSize > kSendAreaRecordBytes)
            return kNetDrvSendFailed;
    } else {
        SetEmsMsgRecords(message, nullptr);
        message->recordCount = 0;
        message->recordSize = 0;
    }
    std::memcpy(&sendArea_, message, sizeof(EmsMsg));
    return 0;
}

void CNetDrv::Dispatch(EmsMsg* msg)
{
    if (msg == nullptr || msg->applied != 0)
        return;
    if (INotificationSink* sink = sink_.load())
        sink->ApplyServerNotification(msg);
}

NetDrvRequest* CNetDrv::RunOneNetDrvMsg(uint8_t operation, uint32_t timeoutMs, EmsMsg* message, uint8_t* buffer,
                                        SteadyTime deadline)
{
    NetDrvRequest* s = SendOneNetDrvMsg(operation, timeoutMs, message, buffer, 1);
    if (s != nullptr)
        WaitSlot(s, deadline);
    return s;
}

int CNetDrv::RunOneWithin(uint8_t operation, uint32_t timeoutMs, int64_t startMs)
{
    // The worker gets what is left of the caller's time-out, and the caller
    // waits for it until the same moment: the time spent on the mutex counts
    // once.
    const int64_t left = std::max<int64_t>(0, int64_t(timeoutMs) - (SteadyNowMs() - startMs));
    NetDrvRequest* s = SendOneNetDrvMsg(operation, uint32_t(left), &sendArea_, recvArea_.Data(), 1);
    if (s == nullptr)
        return kNetDrvAgentBusy;
    WaitSlot(s, std::chrono::steady_clock::now() + std::chrono::milliseconds(left));
    return int(s->status.load());
}

void CNetDrv::RequestRoutine(NetDrvRequest* tx)
{
    ClearFlag(kFlagRequestSent);
    uint32_t status = 0;
    const char* tag = "RequestRoutine-Recv";
    auto* reply = reinterpret_cast<EmsMsg*>(tx->buffer);
    // The invoke id of the request a receive waits for travels in the
    // message the receive is given: none while messages that came before
    // the request are handed on.
    tx->message->invokeId = 0;

    // Messages that arrived before this request are handed on first. Each
    // receive takes what is waiting and ends at once when nothing is: what
    // comes later is handed on by the wait for the reply just the same, so
    // waiting out the slot's 150 ms would only delay every transaction.
    for (;;) {
        NetDrvRequest* s = RunOneNetDrvMsg(kOpReceiveWaiting, 0, tx->message, tx->buffer, tx->deadline);
        if (s == nullptr) {
            status = kNetDrvAgentBusy;
            tag = "RequestRoutine-SendOneNetDrvMsg";
            goto done;
        }
        const uint32_t st = s->status.load();
        // A flush slot lives 150 ms. When the worker reaches it later (it
        // was still finishing a step whose requester had given up, or the
        // machine is loaded), the slot has run out unread: nothing waited to
        // be handed on, and the transaction still has its own time, which
        // the check below holds it to.
        if (st == kNetDrvNoData || st == kNetDrvTimeout)
            break;
        if (st == 0) {
            Dispatch(reply);
            continue;
        }
        status = st;
        tag = "RequestRoutine-Flush";
        goto done;
    }
    if (tx->DeadlinePassed()) {
        status = kNetDrvTimeout;
        tag = "RequestRoutine-Flush";
        goto done;
    }
    {
        NetDrvRequest* s = RunOneNetDrvMsg(kOpSend, RemainingMs(tx->deadline), tx->message, tx->buffer, tx->deadline);
        if (s == nullptr) {
            status = kNetDrvAgentBusy;
            tag = "RequestRoutine-SendOneNetDrvMsg";
            goto done;
        }
        if (s->status.load() != 0) {
            status = s->status.load();
            tag = "RequestRoutine-Send";
            goto done;
        }
        SetFlag(kFlagRequestSent);
        if (s->noReply)
            goto success;
        reply->invokeId = 0;
        const uint32_t awaited = s->invokeId;
        tx->message->invokeId = awaited;
        for (;;) {
            if (tx->DeadlinePassed()) {
                status = kNetDrvTimeout;
                goto done;
            }
            NetDrvRequest* r =
                RunOneNetDrvMsg(kOpReceive, RemainingMs(tx->deadline), tx->message, tx->buffer, tx->deadline);
            if (r == nullptr) {
                status = kNetDrvAgentBusy;
                tag = "RequestRoutine-SendOneNetDrvMsg";
                goto done;
            }
            const uint32_t st = r->status.load();
            if (st == kNetDrvNoData)
                continue;
            if (st != 0) {
                status = st;
                goto done;
            }
            if (r->invokeId == awaited)
                break;
            // A notification, or the late reply to an earlier request.
            Dispatch(reply);
            if (IsNewerInvokeId(r->invokeId, awaited)) {
                status = kNetDrvNoData;
                goto done;
            }
        }
    }
success:
    Dispatch(reply);
    status = 0;
done:
    tx->status = status;
    SetFlag(kFlagRequestDone);
    NotifyWaiters();
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(doneWakeMutex_);
        wake.swap(doneWake_);
    }
    if (wake)
        wake();
    WriteNetDrvLog(tag, Addr(tx->message), int(status));
}

int CNetDrv::RequestEmsMsg(EmsMsg* message, EmsMsg** reply, unsigned titleId, int32_t timeoutMs, int showProgress)
{
    if (reply == nullptr)
        return kNetDrvBadParameter;
    return RunRequest(message, reply, titleId, timeoutMs, showProgress ? WaitKind::DriverDialog : WaitKind::None,
                      nullptr, nullptr, nullptr);
}

int CNetDrv::RequestAndRead(EmsMsg* message, unsigned titleId, int32_t timeoutMs, IRequestWait* wait,
                            const ReplyReader& read, std::string* errorText)
{
    if (!read)
        return kNetDrvBadParameter;
    return RunRequest(message, nullptr, titleId, timeoutMs, wait != nullptr ? WaitKind::CallerDialog : WaitKind::None,
                      wait, &read, errorText);
}

namespace {

// The running transaction as a caller's wait dialog sees it.
class RunningTransaction : public INetDrvTransaction {
public:
    explicit RunningTransaction(CNetDrv& driver) : driver_(driver) {}
    bool IsDone() const override { return driver_.IsRequestDone() != 0; }
    void Cancel() override { driver_.CancelCurrent(); }
    void WhenDone(std::function<void()> wake) override { driver_.WhenRequestDone(std::move(wake)); }

private:
    CNetDrv& driver_;
};

// The text of an error reply, bounded by its record.
std::string ErrorReplyText(const EmsMsg& reply)
{
    const auto* text = static_cast<const char*>(EmsMsgRecords(&reply));
    if (text == nullptr || reply.recordCount == 0)
        return {};
    return std::string(text, strnlen(text, reply.recordSize));
}

// A failed request whose caller names a failure title is reported to the
// person; one the person stopped is not.
void ReportFailure(INetDrvUi* ui, unsigned titleId, int result)
{
    if (titleId != 0 && result != kNetDrvCancelled && ui != nullptr)
        ui->ShowMessageDialog(FormatNetDrvError(titleId, result));
}

} // namespace

int CNetDrv::RunRequest(EmsMsg* message, EmsMsg** reply, unsigned titleId, int32_t timeoutMs, WaitKind waitKind,
                        IRequestWait* wait, const ReplyReader* read, std::string* errorText)
{
    if (message == nullptr)
        return kNetDrvBadParameter;
    // A request that cannot even start (the driver busy with the alarm poll
    // of a silent NE, say) fails as much as one left unanswered: a caller
    // that names a failure title has the person told either way.
    const auto notStarted = [&](int code) {
        ReportFailure(ui_.load(), titleId, code);
        return code;
    };
    if (!IsInitialised())
        return notStarted(kNetDrvNotInitialized);
    if (!IsConnected())
        return notStarted(kNetDrvNotConnected);
    if (!WaitUntil([this] { return !IsInTransaction(); }, After(kOtherTransactionWait)))
        return notStarted(kNetDrvInTransaction);
    const uint32_t timeout = ResolveTimeout(timeoutMs);
    const auto start = std::chrono::steady_clock::now();
    const int lock = MutexLock(timeout);
    if (lock != 0) {
        WriteNetDrvLog("RequestEmsMsg-MutexLock", Addr(message), lock);
        return notStarted(lock);
    }
    SetFlag(kFlagInTransaction);
    activeTransaction_ = ++transactionCount_;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    int result;
    bool errorReply = false;
    std::string errorReplyText;
    int readResult = 0;
    if (uint64_t(spent.count()) >= timeout) {
        activeTransaction_ = 0;
        (void)MutexUnlock();
        ClearFlag(kFlagInTransaction);
        NotifyWaiters();
        result = kNetDrvTimeout;
    } else {
        NetDrvRequest* tx = &ring_[NextSequence() & 0xFF];
        tx->owner = this;
        tx->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout - uint32_t(spent.count()));
        result = PrepareSendArea(message);
        if (result == 0) {
            tx->message = &sendArea_;
            tx->buffer = recvArea_.Data();
            tx->status = 0;
            {
                std::lock_guard<std::mutex> lock(doneWakeMutex_);
                doneWake_ = nullptr;
                ClearFlag(kFlagRequestDone);
            }
            // Read while the driver is still held: the next request, of any
            // thread, reuses the receive buffer.
            const auto readReply = [&] {
                if (tx->status.load() != 0)
                    return;
                const auto* got = reinterpret_cast<const EmsMsg*>(recvArea_.Data());
                errorReply = got->type == kEmsError;
                if (errorReply)
                    errorReplyText = ErrorReplyText(*got);
                else if (read != nullptr)
                    readResult = (*read)(*got);
            };
            if (waitKind != WaitKind::None) {
                // The reply is read on the request thread: a page of records
                // is copied out there, and the calling thread (the user
                // interface's) only lists what it gets. The join hands the
                // results over.
                std::thread worker([this, tx, &readReply] {
                    RequestRoutine(tx);
                    readReply();
                });
                if (waitKind == WaitKind::CallerDialog) {
                    RunningTransaction running(*this);
                    wait->Wait(running);
                } else if (INetDrvUi* ui = ui_.load(); ui != nullptr) {
                    ui->RunWaitDialog(*this);
                }
                // The request routine ends by its deadline; its thread is
                // joined once it says so.
                while (!WaitUntil([this] { return HasFlag(kFlagRequestDone); }, After(kQuitRepeat))) {
                }
                worker.join();
            } else {
                RequestRoutine(tx);
                readReply();
            }
            result = int(tx->status.load());
            if (result == 0)
                result = readResult;
        }
        activeTransaction_ = 0;
        (void)MutexUnlock();
        ClearFlag(kFlagInTransaction);
        NotifyWaiters();
    }
    INetDrvUi* ui = ui_.load();
    if (result == 0) {
        if (reply != nullptr)
            *reply = reinterpret_cast<EmsMsg*>(recvArea_.Data());
        // An error reply is a failure for a caller that reads records or
        // names a failure title; a plain caller gets it as the reply.
        if (errorReply && (titleId != 0 || read != nullptr)) {
            if (titleId != 0 && ui != nullptr)
                ui->ShowMessageDialog(ComposeErrorMessage(titleId, errorReplyText));
            if (errorText != nullptr)
                *errorText = errorReplyText;
            result = kNetDrvReplyError;
        }
    } else {
        ReportFailure(ui, titleId, result);
    }
    WriteNetDrvLog("RequestEmsMsg", Addr(message), result);
    return result;
}

int CNetDrv::SendEmsMsg(EmsMsg* message, int32_t timeoutMs)
{
    if (message == nullptr)
        return kNetDrvBadParameter;
    if (!IsInitialised())
        return kNetDrvNotInitialized;
    if (!IsConnected()) {
        if (IsConnecting()) {
            WriteNetDrvLog("SendEmsMsg", Addr(message), kNetDrvConnecting);
            return kNetDrvConnecting;
        }
        if (EmsReconnect() != 0) {
            WriteNetDrvLog("SendEmsMsg-EmsReconnect", Addr(message), kNetDrvNotConnected);
            return kNetDrvNotConnected;
        }
    }
    const uint32_t timeout = ResolveTimeout(timeoutMs);
    const int64_t t0 = SteadyNowMs();
    const int lock = MutexLock(timeout);
    if (lock != 0) {
        WriteNetDrvLog("SendEmsMsg-MutexLock", Addr(message), lock);
        return lock;
    }
    const int result = SendHeld(message, timeout, t0);
    (void)MutexUnlock();
    WriteNetDrvLog(result != 0 ? "SendEmsMsg-SendOneNetDrvMsg" : "SendEmsMsg", Addr(message), result);
    return result;
}

int CNetDrv::SendHeld(EmsMsg* message, uint32_t timeoutMs, int64_t startMs)
{
    const int result = PrepareSendArea(message);
    return result != 0 ? result : RunOneWithin(kOpSend, timeoutMs, startMs);
}

int CNetDrv::RecvEmsMsg(EmsMsg** reply, int32_t timeoutMs)
{
    if (reply == nullptr)
        return kNetDrvBadParameter;
    if (!IsInitialised())
        return kNetDrvNotInitialized;
    const uint32_t timeout = ResolveTimeout(timeoutMs);
    const int64_t t0 = SteadyNowMs();
    const int lock = MutexLock(timeout);
    if (lock != 0) {
        WriteNetDrvLog("RecvEmsMsg-MutexLock", 0, lock);
        return lock;
    }
    *reply = nullptr;
    auto* buf = reinterpret_cast<EmsMsg*>(recvArea_.Data());
    buf->invokeId = 0;
    // No request waits for what comes here.
    sendArea_.invokeId = 0;
    const int result = RunOneWithin(kOpReceive, timeout, t0);
    if (result != 0) {
        (void)MutexUnlock();
        WriteNetDrvLog("RecvEmsMsg-SendOneNetDrvMsg", 0, result);
        return result;
    }
    // Once the mutex is free the receive area belongs to the next
    // transaction, which overwrites it: what is handed on is a copy taken
    // while the mutex is still held.
    EmsMsg copy = *buf;
    std::vector<uint8_t> records;
    if (const auto* base = static_cast<const uint8_t*>(EmsMsgRecords(buf)); base != nullptr)
        records.assign(base, base + std::size_t(buf->recordCount) * buf->recordSize);
    SetEmsMsgRecords(&copy, records.empty() ? nullptr : records.data());
    buf->applied = 1;
    (void)MutexUnlock();
    Dispatch(&copy);
    *reply = buf;
    return 0;
}

int CNetDrv::EmsConnect(const uint8_t address[4], uint16_t port, const char* text1, const char* text2)
{
    if (address == nullptr || IsIpAddressZero(address) || port == 0)
        return kNetDrvBadParameter;
    if (!IsInitialised())
        return kNetDrvNotInitialized;
    if (IsConnected())
        return kNetDrvNotDisconnected;
    if (IsConnecting())
        return kNetDrvConnecting;
    const int lock = MutexLock(kDefaultTimeoutMarker);
    if (lock != 0) {
        WriteNetDrvLog("EmsConnect-MutexLock", 0, lock);
        return lock;
    }
    const int result = ConnectHeld(address, port, text1, text2);
    (void)MutexUnlock();
    WriteNetDrvLog("EmsConnect-SendOneNetDrvMsg", 0, result);
    return result;
}

int CNetDrv::ConnectHeld(const uint8_t address[4], uint16_t port, const char* text1, const char* text2)
{
    SetFlag(kFlagConnecting);
    uint32_t word = 0;
    std::memcpy(&word, address, 4);
    peerAddress_.store(word);
    peerPort_.store(port);
    if (text1 != text1_) {
        std::memset(text1_, 0, sizeof text1_);
        if (text1 != nullptr)
            std::strncpy(text1_, text1, sizeof text1_ - 1);
    }
    if (text2 != text2_) {
        std::memset(text2_, 0, sizeof text2_);
        if (text2 != nullptr)
            std::strncpy(text2_, text2, sizeof text2_ - 1);
    }
    NetDrvRequest* s = SendOneNetDrvMsg(kOpConnect, 60000, nullptr, nullptr, 1);
    const int result = s == nullptr ? kNetDrvNotConnected : int(s->status.load());
    if (s == nullptr || result != 0)
        ClearFlag(kFlagConnecting);
    return result;
}

int CNetDrv::EmsConnectByText(const char* address, uint16_t port, const char* text1, const char* text2)
{
    if (address == nullptr)
        return kNetDrvBadParameter;
    const IpAddr ip = ParseIpAddress(address);
    return EmsConnect(ip.data(), port, text1, text2);
}

int CNetDrv::EmsDisconnect()
{
    if (IsConnected() || IsConnecting()) {
        const int lock = MutexLock(60000);
        if (lock != 0)
            WriteNetDrvLog("EmsDisconnect-MutexLock", 0, lock);
        const int result = DisconnectHeld();
        if (lock == 0)
            (void)MutexUnlock();
        WriteNetDrvLog("EmsDisconnect-SendOneNetDrvMsg", 0, result);
        return result;
    }
    const int result = IsInitialised() ? kNetDrvNotConnected : kNetDrvNotInitialized;
    WriteNetDrvLog("EmsDisconnect", 0, result);
    return result;
}

int CNetDrv::DisconnectHeld()
{
    NetDrvRequest* s = SendOneNetDrvMsg(kOpDisconnect, 60000, nullptr, nullptr, 1);
    return s == nullptr ? 0 : int(s->status.load());
}

int CNetDrv::EmsReconnect()
{
    return ReconnectFrom(ConnectionGeneration());
}

int CNetDrv::SendOnConnection(EmsMsg* message, int32_t timeoutMs, uint64_t generation)
{
    if (message == nullptr)
        return kNetDrvBadParameter;
    if (!IsInitialised())
        return kNetDrvNotInitialized;
    const uint32_t timeout = ResolveTimeout(timeoutMs);
    const int64_t t0 = SteadyNowMs();
    const int lock = MutexLock(timeout);
    if (lock != 0)
        return lock;
    // Under the mutex no reconnection is half done: the connection is the
    // one asked for, or the message is dropped.
    const int result = IsConnected() && ConnectionGeneration() == generation ? SendHeld(message, timeout, t0)
                                                                             : kNetDrvNotConnected;
    (void)MutexUnlock();
    WriteNetDrvLog("SendOnConnection", Addr(message), result);
    return result;
}

int CNetDrv::ReconnectFrom(uint64_t failed)
{
    if (!IsInitialised())
        return kNetDrvNotInitialized;
    // Already replaced: the worker (or another thread) reconnected since.
    if (IsConnected() && ConnectionGeneration() != failed)
        return 0;
    // Two threads may find the connection down at once; only one reconnects.
    const int64_t now = SteadyNowMs();
    int64_t last = lastReconnectMs_.load();
    if (now - last < 5000 || !lastReconnectMs_.compare_exchange_strong(last, now))
        return kNetDrvReconnectTooFrequent;
    // The driver mutex is held from the disconnect to the end of the log-on:
    // a request let in between would reach the server before the log-on, be
    // refused as not logged on, and the refusal would pass for its answer.
    // Requests that come meanwhile wait their turn behind the log-on.
    const int lock = MutexLock(kDefaultTimeoutMarker);
    if (lock != 0) {
        WriteNetDrvLog("EmsReconnect-MutexLock", 0, lock);
        return lock;
    }
    // Decided again under the mutex: a reconnection that ran while this one
    // waited for it has logged on a connection that must stay.
    if (IsConnected() && ConnectionGeneration() != failed) {
        (void)MutexUnlock();
        WriteNetDrvLog("EmsReconnect-Replaced", 0, 0);
        return 0;
    }
    if (IsConnected() || IsConnecting())
        (void)DisconnectHeld();
    const std::array<uint8_t, 4> addr = PeerAddress();
    int r = ConnectHeld(addr.data(), peerPort_.load(), text1_, text2_);
    if (r != 0) {
        (void)MutexUnlock();
        WriteNetDrvLog("EmsReconnect-EmsConnect", 0, r);
        return r;
    }
    r = EmsRelogin();
    if (r != 0) {
        (void)DisconnectHeld();
        (void)MutexUnlock();
        WriteNetDrvLog("EmsReconnect-EmsRelogin", 0, r);
        return r;
    }
    (void)MutexUnlock();
    WriteNetDrvLog("EmsReconnect", 0, 0);
    return 0;
}

int32_t CNetDrv::GetTimeout() const { return timeout_.load(); }
void CNetDrv::SetTimeout(int32_t ms)
{
    if (ms != 0)
        timeout_ = ms;
}
uint8_t CNetDrv::GetRetries() const { return retries_; }
void CNetDrv::SetRetries(uint8_t count) { retries_ = count; }

int CNetDrv::MutexLock(uint32_t timeoutMs)
{
    if (!IsInitialised())
        return kNetDrvNotInitialized;
    if (mutex_.IsHeldByCaller())
        return kNetDrvMutexLockedTwice;
    return mutex_.Lock(timeoutMs) == 1 ? 0 : kNetDrvMutexLockFailed;
}

int CNetDrv::MutexUnlock()
{
    if (!IsInitialised())
        return kNetDrvNotInitialized;
    if (!mutex_.HasHandle() || !mutex_.IsOwned())
        return kNetDrvMutexNotLocked;
    if (!mutex_.IsHeldByCaller())
        return kNetDrvMutexNotOwner;
    return mutex_.Unlock() == 1 ? 0 : kNetDrvMutexUnlockFailed;
}

int CNetDrv::IsMutexLocked() const { return mutex_.HasHandle() && mutex_.IsOwned() ? 1 : 0; }
uint32_t CNetDrv::GetMutexOwner() const { return IsInitialised() ? mutex_.Owner() : 0; }

void CNetDrv::CancelCurrent()
{
    stoppedTransaction_ = activeTransaction_.load();
    CancelRequest(GetCurrentRequest());
}
int CNetDrv::CanRequest() const { return IsInitialised() && !IsInTransaction() ? 1 : 0; }

} // namespace ovram::comm
