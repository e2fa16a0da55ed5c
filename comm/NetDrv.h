#pragma once
// CNetDrv: the communication driver every dialog talks to. One request becomes
// one synchronous transaction: the caller locks the driver, hands the work to
// the driver's worker thread (AgentRoutine, the only thread that touches the
// transport) through a slot of a 256-entry ring, waits, and gets the reply in
// the driver's receive buffer, where it stays until the next request.
//
// The transport steps are virtual; the plain driver has none (every request
// to a driver that was never initialised fails with kNetDrvNotInitialized). The server driver
// is CEmsNetDrv.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comm/NetDrvHooks.h"
#include "comm/ReceiveArea.h"
#include "comm/ThreadMessageQueue.h"
#include "core/DateTime.h"
#include "core/ThreadMutex.h"
#include "core/wire/EmsMsg.h"

namespace ovram::comm {

using SteadyTime = std::chrono::steady_clock::time_point;

// Largest record payload of one request.
inline constexpr uint32_t kSendAreaRecordBytes = 599956;
// The receive area: room for the largest answer a driver takes, sixteen
// maximal server PDUs joined (the log-on NE list of a carrier's network
// passes a single PDU's size). Only what answers use of it occupies memory.
inline constexpr uint32_t kReceiveAreaSize = 16 * 1024000;
inline constexpr uint32_t kDefaultTimeoutMarker = uint32_t(-2);   // "the driver's default"

enum NetDrvOperation : uint8_t {
    kOpConnect = 1,
    kOpDisconnect = 2,
    kOpSend = 3,
    kOpReceive = 4,
    kOpQuit = 5,
    // A receive that takes only what is waiting now: with nothing there it
    // ends at once (no data) instead of waiting out its slot's time. The
    // worker runs it as a receive (kOpReceive) that does not wait.
    kOpReceiveWaiting = 6,
};

enum NetDrvFlag : uint16_t {
    kFlagInitialised = 0x01,
    kFlagConnected = 0x02,
    kFlagConnecting = 0x04,
    kFlagInTransaction = 0x08,
    kFlagAgentBusy = 0x10,
    kFlagRequestSent = 0x20,
    kFlagRequestDone = 0x40,
    kFlagOnline = 0x80,
};

// A request slot. The status word is the only field two threads write (the
// requester: cancel, time-out, disconnect; the worker: the result).
struct NetDrvRequest {
    CNetDrv* owner = nullptr;
    uint32_t requester = 0;
    uint32_t sequence = 0;
    SteadyTime deadline{};
    DayMsTime deadlineStamp{};   // the deadline as the agent log prints it
    uint8_t operation = 0;
    EmsMsg* message = nullptr;
    uint8_t* buffer = nullptr;
    std::atomic<uint32_t> status{0};
    uint32_t noReply = 0;
    uint32_t invokeId = 0;
    // A receive asked as kOpReceiveWaiting: it takes only what is waiting.
    bool takeWaitingOnly = false;
    // What the worker runs from: `message` points at this copy of the
    // requester's message, and a send's records at `records`. A requester
    // that stopped waiting may copy its next message into the send area (or
    // leave the scope its records lie in) while the worker still builds from
    // this one.
    EmsMsg ownMessage{};
    std::shared_ptr<const std::vector<uint8_t>> records;

    NetDrvRequest() = default;
    NetDrvRequest(const NetDrvRequest& o) { *this = o; }
    NetDrvRequest& operator=(const NetDrvRequest& o)
    {
        owner = o.owner;
        requester = o.requester;
        sequence = o.sequence;
        deadline = o.deadline;
        deadlineStamp = o.deadlineStamp;
        operation = o.operation;
        message = o.message;
        buffer = o.buffer;
        status.store(o.status.load());
        noReply = o.noReply;
        invokeId = o.invokeId;
        takeWaitingOnly = o.takeWaitingOnly;
        ownMessage = o.ownMessage;
        records = o.records;
        // A copy's message stays the original's: what the worker runs from.
        return *this;
    }
    bool DeadlinePassed() const { return std::chrono::steady_clock::now() >= deadline; }
};

class CNetDrv {
public:
    CNetDrv();
    virtual ~CNetDrv();
    CNetDrv(const CNetDrv&) = delete;
    CNetDrv& operator=(const CNetDrv&) = delete;

    // The operations every driver keeps, in their order; the worker's own
    // (slots and transport steps) are protected below.
    [[nodiscard]] virtual int EmsRelogin();
    virtual uint8_t GetMode() const;
    virtual uint16_t GetFlags() const;
    virtual int IsInitialised() const;
    virtual int IsConnected() const;
    virtual int IsConnecting() const;
    virtual int IsInTransaction() const;
    virtual int IsAgentBusy() const;
    virtual int IsRequestSent() const;
    virtual int IsRequestDone() const;
    virtual int IsOnline() const;
    virtual int SetOnline(int on);
    [[nodiscard]] virtual int EmsInit(int32_t timeoutMs, uint8_t retries);
    virtual int EmsShutdown();
    [[nodiscard]] virtual int EmsConnect(const uint8_t address[4], uint16_t port, const char* text1,
                                         const char* text2);
    [[nodiscard]] virtual int EmsConnectByText(const char* address, uint16_t port, const char* text1,
                                               const char* text2);
    virtual int EmsDisconnect();
    [[nodiscard]] virtual int EmsReconnect();
    // The connection the driver holds, counted: every successful connect
    // makes a new one. What was meant for one connection (a keep-alive
    // answer, a reconnection after its failure) is dropped once it is gone.
    uint64_t ConnectionGeneration() const { return connectionGeneration_.load(); }
    // EmsReconnect for the connection `failed` that a caller saw fail: when
    // another thread has meanwhile connected and logged on again, that newer
    // connection is kept and nothing is done (0). The decision is taken under
    // the driver mutex, which a reconnection holds to the end of its log-on.
    [[nodiscard]] int ReconnectFrom(uint64_t failed);
    // SendEmsMsg on connection `generation` only: kNetDrvNotConnected, and
    // nothing sent nor reconnected, when that connection is gone.
    [[nodiscard]] int SendOnConnection(EmsMsg* message, int32_t timeoutMs, uint64_t generation);
    virtual int32_t GetTimeout() const;
    virtual void SetTimeout(int32_t ms);
    virtual uint8_t GetRetries() const;
    virtual void SetRetries(uint8_t count);
    [[nodiscard]] virtual int MutexLock(uint32_t timeoutMs);
    virtual int MutexUnlock();
    virtual int IsMutexLocked() const;
    virtual uint32_t GetMutexOwner() const;
    [[nodiscard]] virtual int SendEmsMsg(EmsMsg* message, int32_t timeoutMs);
    [[nodiscard]] virtual int RecvEmsMsg(EmsMsg** reply, int32_t timeoutMs);
    [[nodiscard]] virtual int RequestEmsMsg(EmsMsg* message, EmsMsg** reply, unsigned titleId, int32_t timeoutMs,
                                            int showProgress);
    virtual void CancelCurrent();
    virtual int CanRequest() const;

    // Reads a successful reply while the driver still holds it: 0, or a
    // driver code that becomes the request's result.
    using ReplyReader = std::function<int(const EmsMsg& reply)>;
    // RequestEmsMsg for callers that copy what they need out of the reply:
    // `read` runs before the driver is free for the next request, so no other
    // thread's request can overwrite the reply meanwhile. `wait` (null: none)
    // is the caller's wait dialog over this request. An error reply is not
    // read: the result is kNetDrvReplyError, its text goes to `errorText`
    // (may be null) and, with a title, to the failure box.
    [[nodiscard]] int RequestAndRead(EmsMsg* message, unsigned titleId, int32_t timeoutMs, IRequestWait* wait,
                                     const ReplyReader& read, std::string* errorText = nullptr);

    // Runs `wake` once the running request is done, on the thread that
    // finished it, or at once when it is done already (null: none). A new
    // request forgets a wake that was left.
    void WhenRequestDone(std::function<void()> wake);

    // Hooks of the layers above (may be null).
    void SetNotificationSink(INotificationSink* sink) { sink_.store(sink); }
    void SetUi(INetDrvUi* ui) { ui_.store(ui); }
    uint8_t* ReceiveBuffer() const { return recvArea_.Data(); }
    // The peer's address in network byte order, as four bytes.
    std::array<uint8_t, 4> PeerAddress() const
    {
        std::array<uint8_t, 4> a;
        const uint32_t w = peerAddress_.load();
        std::memcpy(a.data(), &w, 4);
        return a;
    }
    uint16_t PeerPort() const { return peerPort_.load(); }
    const char* ConnectText1() const { return text1_; }

protected:
    // The worker's slots and the transport steps a driver overrides.
    virtual NetDrvRequest* SendOneNetDrvMsg(uint8_t operation, uint32_t timeoutMs, EmsMsg* message,
                                            uint8_t* buffer, int wait);
    // Copies the message (and a send's records) into the slot; the copy the
    // worker is to run from, or null.
    static EmsMsg* OwnCopy(NetDrvRequest& slot, uint8_t operation, const EmsMsg* message);
    virtual void CancelRequest(NetDrvRequest* slot);
    virtual NetDrvRequest* GetCurrentRequest();
    virtual uint32_t NextSequence();
    virtual void AgentRoutine_Connect(NetDrvRequest* slot);
    virtual void AgentRoutine_Disconnect(NetDrvRequest* slot);
    virtual void AgentRoutine_Send(NetDrvRequest* slot);
    virtual void AgentRoutine_Recv(NetDrvRequest* slot);

    // How a transaction waits: on the calling thread, or on a request thread
    // under the driver's wait dialog or under the caller's own.
    enum class WaitKind : uint8_t { None, DriverDialog, CallerDialog };
    // The one transaction behind RequestEmsMsg and RequestAndRead.
    int RunRequest(EmsMsg* message, EmsMsg** reply, unsigned titleId, int32_t timeoutMs, WaitKind waitKind,
                   IRequestWait* wait, const ReplyReader* read, std::string* errorText);
    // The request routine of one transaction (run on the caller's thread or on
    // a request thread under the wait dialog).
    void RequestRoutine(NetDrvRequest* slot);
    // Bounds and copies the request header into the send area; 0 or kNetDrvSendFailed.
    int PrepareSendArea(EmsMsg* message);
    // Hands a received message to the dispatcher unless it was applied.
    void Dispatch(EmsMsg* msg);
    // Hands one operation to the worker and waits for it until `deadline`;
    // null when the worker's slot is taken.
    NetDrvRequest* RunOneNetDrvMsg(uint8_t operation, uint32_t timeoutMs, EmsMsg* message, uint8_t* buffer,
                                   SteadyTime deadline);
    // Runs one operation on the driver's own send area and receive buffer
    // within what is left of `timeoutMs` for a call that began at `startMs`
    // (SteadyNowMs): the slot's status, or kNetDrvAgentBusy when the
    // worker's slot is taken.
    int RunOneWithin(uint8_t operation, uint32_t timeoutMs, int64_t startMs);
    // A worker step on a dropped connection first connects and logs on
    // again; false (the slot marked not connected) when that fails.
    bool Reconnect(NetDrvRequest* slot);
    // The connect, disconnect and send of EmsConnect, EmsDisconnect and
    // SendEmsMsg, for a caller that holds the driver mutex (a reconnection
    // keeps it until its log-on has gone out).
    int ConnectHeld(const uint8_t address[4], uint16_t port, const char* text1, const char* text2);
    int DisconnectHeld();
    int SendHeld(EmsMsg* message, uint32_t timeoutMs, int64_t startMs);
    bool HoldsMutex() const { return mutex_.IsHeldByCaller(); }
    // Between receive attempts of the worker: waits at most `ms` for data.
    virtual void WaitForData(uint32_t ms);
    // True when the calling thread is the worker.
    bool OnWorkerThread() const;
    // Wakes every thread waiting in WaitUntil: a slot's status, the worker's
    // busy flag, a transaction's end or the worker's end may have changed.
    void NotifyWaiters();
    // Waits until `ready` holds or `deadline` passes; whether it holds. A
    // change that wakes nobody is still seen within kWaitRecheck.
    bool WaitUntil(const std::function<bool()>& ready, SteadyTime deadline);
    void SetFlag(uint16_t bits) { flags_.fetch_or(bits); }
    void ClearFlag(uint16_t bits) { flags_.fetch_and(uint16_t(~bits)); }
    bool HasFlag(uint16_t bits) const { return (flags_.load() & bits) == bits; }
    uint32_t ResolveTimeout(int32_t ms) const { return ms == -2 ? uint32_t(timeout_.load()) : uint32_t(ms); }
    void StartThread(std::thread& t, void (CNetDrv::*fn)());

    uint8_t mode_ = 0;
    std::atomic<uint16_t> flags_{0};
    // Read by the notification and poll threads without the driver mutex
    // while a connect may write them: atomic words, not byte arrays.
    std::atomic<uint32_t> peerAddress_{0};
    std::atomic<uint16_t> peerPort_{0};
    char text1_[128] = {};
    char text2_[128] = {};
    CThreadMutex mutex_;
    std::atomic<int32_t> timeout_{5000};
    uint8_t retries_ = 0;
    std::atomic<int64_t> lastReconnectMs_{0};
    // Raised by a driver's connect step when it has a new connection.
    std::atomic<uint64_t> connectionGeneration_{0};
    std::atomic<uint32_t> sequence_{0};
    NetDrvRequest ring_[256];
    std::atomic<NetDrvRequest*> current_{&ring_[0]};
    std::thread agent_;
    std::atomic<bool> agentRunning_{false};
    std::atomic<std::thread::id> agentId_{};
    ThreadMessageQueue agentQueue_;
    EmsMsg sendArea_{};
    CReceiveArea recvArea_;
    std::atomic<INotificationSink*> sink_{nullptr};
    std::atomic<INetDrvUi*> ui_{nullptr};
    // The transaction running (numbered, 0: none) and the one CancelCurrent
    // stopped: a Stop that lands between two steps of a transaction still
    // ends it, and a late one touches nothing that follows.
    std::atomic<uint64_t> activeTransaction_{0};
    std::atomic<uint64_t> stoppedTransaction_{0};
    uint64_t transactionCount_ = 0;
    // Where requesters, the request thread and the driver's owner wait for
    // what the worker or another requester does (NotifyWaiters).
    std::mutex waitMutex_;
    std::condition_variable waitCv_;
    // What WhenRequestDone asked to run at the request's end.
    std::mutex doneWakeMutex_;
    std::function<void()> doneWake_;

private:
    void AgentRoutine();
    void RunReceive(NetDrvRequest* slot);
    // Waits while the slot is pending; past `deadline` a still-pending slot
    // is marked kNetDrvTimeout (the worker's later result no longer counts).
    void WaitSlot(NetDrvRequest* slot, SteadyTime deadline);
};

// Invoke ids run 101 .. 999,999 and wrap to 101. A received id is newer than
// the awaited one when it lies less than half the cycle ahead of it, so a late
// reply from just before the wrap never looks newer than the awaited one. Ids
// outside the cycle (pushed messages) are never newer.
[[nodiscard]] bool IsNewerInvokeId(uint32_t received, uint32_t awaited);

// Milliseconds on the steady clock (for reconnect spacing and waits).
int64_t SteadyNowMs();

} // namespace ovram::comm
