#include "comm/EmsNetDrv.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "comm/CoalescedWork.h"
#include "comm/CommLog.h"
#include "comm/EmsCodec.h"
#include "comm/EmsPduLogMask.h"
#include "comm/SocketDropCounter.h"
#include "comm/codecs/LogonRecords.h"
#include "core/NetAddress.h"
#include "core/wire/NetDrvError.h"

namespace ovram::comm {

namespace {

constexpr uint32_t kJoinedLimit = 16 * kMaxPduSize;   // bound of a joined answer
// The notification socket's receive queue (the system may grant less).
constexpr int kNotificationSocketBuffer = 4 * 1024 * 1024;
// Bytes of datagrams read and waiting to be decoded (some 40,000
// notification datagrams); past these the socket keeps them.
constexpr std::size_t kNotificationRingBytes = 8 * 1024 * 1024;
// Decodings of one datagram before it is given up.
constexpr int kDecodeAttempts = 3;
// Datagrams taken from the socket in one call.
constexpr std::size_t kReadBatch = 64;
// Datagrams decoded under one hold of the driver mutex.
constexpr std::size_t kNotificationBatch = 256;
// An overflow of the notification socket is one episode while its drop
// reports keep coming: it is over once none came for kOverflowQuiet, and
// the alarm states are asked for again then, once. An episode that goes
// on past kOverflowLong is resynchronised once more while it lasts.
constexpr auto kOverflowQuiet = std::chrono::milliseconds(300);
constexpr auto kOverflowLong = std::chrono::seconds(5);

// Whether a reply's function answers a request's: the request's own, or
// the answer function of the request's.
bool AnswersFunction(uint32_t replyFid, uint32_t requestFid)
{
    static constexpr uint32_t kAnswered[][2] = {
        {kFidQuery, kFidQueryReply},   {kFidModify, kFidModifyReply}, {kFidDelete, kFidDeleteReply},
        {kFidCreate, kFidCreateReply}, {kFidLogon, kFidLogonReply},   {kFidLogoff, kFidLogoffReply},
        {kFidSend, kFidSendReply},
    };
    if (replyFid == requestFid)
        return true;
    for (const auto& pair : kAnswered)
        if (pair[0] == requestFid && pair[1] == replyFid)
            return true;
    return false;
}

// A notification decoded by the listener, waiting to be dispatched.
struct DecodedNotification {
    EmsMsg msg{};
    alignas(EmsMsg) uint8_t area[kNotificationAreaSize];
};

void SetBlocking(int fd, bool blocking)
{
    const int fl = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, blocking ? (fl & ~O_NONBLOCK) : (fl | O_NONBLOCK));
}

bool WouldBlock(int e) { return e == EAGAIN || e == EWOULDBLOCK || e == EINTR; }

void PollFd(int fd, short events, int ms)
{
    if (fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    pollfd p{fd, events, 0};
    (void)::poll(&p, 1, ms);
}

} // namespace

CEmsNetDrv::CEmsNetDrv()
{
    mode_ = 1;
    timeout_ = 35000;
    retries_ = 0;
}

CEmsNetDrv::~CEmsNetDrv() { (void)CEmsNetDrv::EmsShutdown(); }

void CEmsNetDrv::SetSession(const EmsSession& session)
{
    std::lock_guard<std::mutex> lock(sessionMutex_);
    session_ = session;
}

void CEmsNetDrv::SetCurrentNeProvider(std::function<uint32_t()> provider)
{
    std::lock_guard<std::mutex> lock(providerMutex_);
    currentNe_ = std::move(provider);
}

void CEmsNetDrv::SetNotificationBind(const std::string& address, uint16_t firstPort)
{
    udpBind_ = address;
    udpFirstPort_ = firstPort == 0 ? kFirstNotificationPort : firstPort;
}

void CEmsNetDrv::CommLog(const char* fmt, ...)
{
    char text[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    WriteNetDrvCommLog(text);
}

uint16_t CEmsNetDrv::WaitUdpPort(void* self)
{
    auto* d = static_cast<CEmsNetDrv*>(self);
    for (int i = 0; i < 1000 && d->udpPort_.load() == 0 && d->trapRunning_.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return d->udpPort_.load();
}

EmsCodecContext CEmsNetDrv::Context()
{
    EmsCodecContext ctx;
    ctx.directory = directory_.load();
    ctx.session = &session_;
    ctx.waitUdpPort = &CEmsNetDrv::WaitUdpPort;
    ctx.waitArg = this;
    return ctx;
}

uint32_t CEmsNetDrv::NextInvokeId()
{
    uint32_t old = invokeCounter_.load();
    for (;;) {
        const uint32_t next = old >= 999999 ? 101 : old + 1;
        if (invokeCounter_.compare_exchange_weak(old, next))
            return old;
    }
}

int CEmsNetDrv::EmsInit(int32_t timeoutMs, uint8_t retries)
{
    const int r = CNetDrv::EmsInit(timeoutMs, retries);
    if (r != 0)
        return r;
    ClearFlag(kFlagInitialised);
    invokeCounter_ = 101;
    sock_ = -1;
    udpPort_ = 0;
    consumed_ = 0;
    DropJoined();
    pollQueue_.Clear();
    trapQueue_.Clear();
    pollRunning_ = true;
    trapRunning_ = true;
    pollThread_ = std::thread([this] { PollRoutine(); });
    trapThread_ = std::thread([this] { TrapRoutine(); });
    std::this_thread::yield();
    SetFlag(kFlagInitialised);
    return 0;
}

int CEmsNetDrv::EmsShutdown()
{
    if (!IsInitialised() && !pollThread_.joinable() && !trapThread_.joinable() && !agent_.joinable())
        return kNetDrvNotInitialized;
    for (auto* pair : {&pollRunning_, &trapRunning_}) {
        ThreadMessageQueue& q = pair == &pollRunning_ ? pollQueue_ : trapQueue_;
        while (pair->load()) {
            q.Post(ThreadMsg::Quit);
            for (int i = 0; i < 50 && pair->load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (pollThread_.joinable())
        pollThread_.join();
    if (trapThread_.joinable())
        trapThread_.join();
    return CNetDrv::EmsShutdown();
}

int CEmsNetDrv::EmsConnect(const uint8_t address[4], uint16_t port, const char* text1, const char* text2)
{
    return CNetDrv::EmsConnect(address, port, text1, text2);
}

int CEmsNetDrv::EmsRelogin()
{
    int r = CNetDrv::EmsRelogin();
    if (r != 0)
        return r;
    // After a reconnection on the worker itself, the log-on goes straight to
    // the socket: the worker must not wait on the driver mutex (a requester
    // holds it) nor post to itself. A reconnection that holds the mutex sends
    // under it, so nothing else goes out before the log-on.
    const bool direct = OnWorkerThread();
    const bool held = !direct && HoldsMutex();
    auto send = [&](EmsMsg* m) {
        if (direct)
            return SendDirect(m);
        return held ? SendHeld(m, uint32_t(GetTimeout()), SteadyNowMs()) : SendEmsMsg(m, -2);
    };
    uint8_t one = 0;
    EmsMsg logon{};
    (void)BuildEmsMsg(&logon, kEmsModify, kTableLogon, 1, &one, 0);
    if ((r = send(&logon)) != 0)
        return r;
    uint32_t ne = 0;
    {
        std::lock_guard<std::mutex> lock(providerMutex_);
        if (currentNe_)
            ne = currentNe_();
    }
    if (ne != 0) {
        uint32_t unused = 0;
        EmsMsg alarms{};
        (void)BuildEmsMsg(&alarms, kEmsQuery, kTableCurrentAlarms, 4, &unused, ne);
        if ((r = send(&alarms)) != 0)
            return r;
    }
    uint32_t on = 1;
    EmsMsg subscribe{};
    (void)BuildEmsMsg(&subscribe, kEmsModify, kTableAlarmSubscription, 4, &on, 0);
    return send(&subscribe);
}

int CEmsNetDrv::SendDirect(EmsMsg* message)
{
    NetDrvRequest slot;
    slot.owner = this;
    slot.operation = kOpSend;
    slot.message = message;
    slot.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(GetTimeout());
    slot.status = kNetDrvTransactionPending;
    SendStep(&slot);
    return int(slot.status.load());
}

void CEmsNetDrv::WaitForData(uint32_t ms) { PollFd(sock_.load(), POLLIN, int(ms)); }

void CEmsNetDrv::AgentRoutine_Connect(NetDrvRequest* slot)
{
    DisconnectStep();
    SetFlag(kFlagConnecting);
    consumed_ = 0;
    DropJoined();
    sent_.fill(SentRequest{});
    loggedOff_ = false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        slot->status = kNetDrvConnectionCreateFailed;
        ClearFlag(kFlagConnecting);
        return;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(peerPort_.load());
    a.sin_addr.s_addr = peerAddress_.load();
    SetBlocking(fd, true);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        slot->status = uint32_t(errno);
        ::close(fd);
        ClearFlag(kFlagConnecting);
        return;
    }
    SetBlocking(fd, false);
    int sndbuf = 600000, rcvbuf = 1800000, one = 1;
    (void)::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sndbuf, sizeof sndbuf);
    (void)::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
    (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sock_ = fd;
    slot->status = 0;
    connectionGeneration_.fetch_add(1);
    ClearFlag(kFlagConnecting);
    SetFlag(kFlagConnected);
    CommLog("AgentRoutine_Connect: %s %u", FormatIpAddress(PeerAddress().data()).c_str(), unsigned(peerPort_.load()));
}

void CEmsNetDrv::DisconnectStep()
{
    const int fd = sock_.exchange(-1);
    if (fd >= 0) {
        SetBlocking(fd, true);
        ::close(fd);
    }
    ClearFlag(kFlagConnected);
    CommLog("AgentRoutine_Disconnect");
}

void CEmsNetDrv::AgentRoutine_Disconnect(NetDrvRequest* slot)
{
    DisconnectStep();
    slot->status = 0;
}

void CEmsNetDrv::DropJoined()
{
    joined_.clear();
    joined_.shrink_to_fit();
    joinedFirstCount_ = 0;
}

// Sends all bytes; would-block waits end at the slot's deadline, and a PDU
// that cannot be sent whole drops the connection so the stream never goes out
// of step. False with *status set on failure.
bool CEmsNetDrv::SendBytes(const uint8_t* data, std::size_t size, NetDrvRequest* slot, uint32_t invoke,
                           int* status)
{
    int zeroSends = 0;
    std::size_t left = size;
    while (left > 0) {
        const int fd = sock_.load();
        const std::size_t chunk = left < kMaxClientPdu ? left : kMaxClientPdu;
        const ssize_t n = fd < 0 ? -1 : ::send(fd, data + (size - left), chunk, MSG_NOSIGNAL);
        if (n < 0 && fd >= 0 && WouldBlock(errno)) {
            if (slot->DeadlinePassed()) {
                DisconnectStep();
                *status = kNetDrvTimeout;
                CommLog("AgentRoutine_Send: IvkID = %lu error = %d!!!/%lu", (unsigned long)invoke, kNetDrvTimeout,
                        (unsigned long)left);
                return false;
            }
            PollFd(fd, POLLOUT, 10);
            continue;
        }
        if (n < 0) {
            const int e = fd < 0 ? kNetDrvNotConnected : errno;
            DisconnectStep();
            *status = e;
            CommLog("AgentRoutine_Send: IvkID = %lu error = %d!!!/%lu", (unsigned long)invoke, e, (unsigned long)left);
            return false;
        }
        if (n == 0) {
            if (++zeroSends >= 100) {
                DisconnectStep();
                *status = kNetDrvSendFailed;
                CommLog("AgentRoutine_Send: IvkID = %lu try too many times!!!/%lu", (unsigned long)invoke,
                        (unsigned long)left);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        zeroSends = 0;
        left -= std::size_t(n);
        CommLog("AgentRoutine_Send: IvkID = %lu Out/LeftSize = %lu/%lu", (unsigned long)invoke, (unsigned long)n,
                (unsigned long)left);
    }
    return true;
}

void CEmsNetDrv::AgentRoutine_Send(NetDrvRequest* slot)
{
    // The plain step (reconnect when needed) reports on a copy: its status 0
    // must not tell the requester that the send is done before it is.
    NetDrvRequest pre = *slot;
    CNetDrv::AgentRoutine_Send(&pre);
    if (pre.status.load() != 0) {
        slot->status = pre.status.load();
        return;
    }
    SendStep(slot);
}

void CEmsNetDrv::SendStep(NetDrvRequest* slot)
{
    EmsMsg* msg = slot->message;
    if (msg == nullptr) {
        slot->status = kNetDrvBadParameter;
        return;
    }
    // Once this session has logged off, the server's keep-alive is owed no
    // answer: one still queued would reach a server that no longer knows us.
    if (msg->tableCode == kTablePingAnswer && loggedOff_) {
        CommLog("AgentRoutine_Send: keep-alive answer after the log-off, not sent");
        slot->status = kNetDrvLoginFailed;
        return;
    }
    if (msg->tableCode == kTableLogoff)
        loggedOff_ = true;
    else if (msg->tableCode == kTableLogon)
        loggedOff_ = false;
    CEmsPdu pdu;
    if (opLog_ && msg->tableCode == kTableLogoff) {
        // The log-off is recorded before it is sent: afterwards the server
        // no longer takes records from this session.
        msg->invokeId = NextInvokeId();
        if (EncodeEmsRequest(msg, pdu) == 0)
            (void)CheckOperationLog(pdu);
    }
    const uint32_t invoke = NextInvokeId();
    slot->invokeId = invoke;
    msg->invokeId = invoke;
    CommLog("AgentRoutine_Send: ReqID = %lu", (unsigned long)invoke);
    const int enc = EncodeEmsRequest(msg, pdu);
    if (enc != 0) {
        slot->status = uint32_t(enc);
        return;
    }
    sent_[invoke % kSentKept] = SentRequest{invoke, uint16_t(pdu.Cid()), uint16_t(pdu.Fid()), msg->tableCode};
    const uint32_t size = pdu.Size();
    if (size > kMaxClientPdu) {
        CommLog("AgentRoutine_Send: IvkID = %lu PDUSize = %lu, too large!!!", (unsigned long)invoke,
                (unsigned long)size);
        slot->status = kNetDrvSendFailed;
        return;
    }
    LogEmsPdu(1, pdu.Buffer());
    CommLog("AgentRoutine_Send: IvkID = %lu PDUSize = %lu", (unsigned long)invoke, (unsigned long)size);
    int status = 0;
    if (!SendBytes(pdu.Buffer(), size, slot, invoke, &status)) {
        slot->status = uint32_t(status);
        return;
    }
    (void)CheckOperationLog(pdu);
    slot->noReply = 0;
    slot->status = 0;
}

void CEmsNetDrv::AgentRoutine_Recv(NetDrvRequest* slot)
{
    CNetDrv::AgentRoutine_Recv(slot);
    if (slot->status.load() != kNetDrvNoData)
        return;

    for (;;) {
        // Header: peek what is still missing behind what an earlier receive took.
        const bool awaitingContinuation = !joined_.empty();
        const int maxAttempts = awaitingContinuation ? 200 : 100;
        int attempts = 0;
        ssize_t avail = 0;
        for (;;) {
            const int fd = sock_.load();
            avail = fd < 0 ? -1 : ::recv(fd, header_ + consumed_, kPduHeaderSize - std::size_t(consumed_), MSG_PEEK);
            if (avail < 0) {
                const int e = fd < 0 ? kNetDrvNotConnected : errno;
                if (!awaitingContinuation || !WouldBlock(e)) {
                    if (WouldBlock(e) && fd >= 0) {
                        slot->status = kNetDrvNoData;
                    } else {
                        DisconnectStep();
                        slot->status = uint32_t(e);
                        CommLog("AgentRoutine_Recv: error = %d!!!", e);
                    }
                    return;
                }
                avail = 0;
            } else if (avail == 0 && kPduHeaderSize - std::size_t(consumed_) > 0) {
                // An orderly close by the server: an idle client must notice
                // it too, not only one that is in the middle of a PDU.
                DisconnectStep();
                slot->status = kNetDrvReceiveFailed;
                CommLog("AgentRoutine_Recv: connection closed by peer!!!");
                return;
            }
            if (std::size_t(consumed_) + std::size_t(avail) >= kPduHeaderSize)
                break;
            if (++attempts >= maxAttempts || slot->DeadlinePassed()) {
                // Keep what came; the next receive completes the header.
                if (avail > 0) {
                    const ssize_t took = ::recv(sock_.load(), header_ + consumed_, std::size_t(avail), 0);
                    if (took > 0)
                        consumed_ += int(took);
                }
                DropJoined();
                slot->status = kNetDrvNoData;
                CommLog("AgentRoutine_Recv: try too many times!!!");
                return;
            }
            PollFd(sock_.load(), POLLIN, 10);
        }
        bool headerTaken = false;
        if (consumed_ > 0) {
            std::size_t need = kPduHeaderSize - std::size_t(consumed_);
            while (need > 0) {
                const ssize_t n = ::recv(sock_.load(), header_ + (kPduHeaderSize - need), need, 0);
                if (n <= 0) {
                    DisconnectStep();
                    slot->status = kNetDrvReceiveFailed;
                    return;
                }
                need -= std::size_t(n);
            }
            headerTaken = true;
            consumed_ = 0;
        }
        const uint32_t size = EmsPduLength(header_);
        if (size == 0 || size < kPduHeaderSize) {
            CommLog(size == 0 ? "AgentRoutine_Recv: header PDUSize = 0, empty!!!"
                              : "AgentRoutine_Recv: header PDUSize = %lu, too small!!!",
                    (unsigned long)size);
            DisconnectStep();
            DropJoined();
            slot->status = kNetDrvReceiveError;
            return;
        }
        if (size > kMaxPduSize) {
            CommLog("AgentRoutine_Recv: header PDUSize = %lu, too large!!!", (unsigned long)size);
            DisconnectStep();
            DropJoined();
            slot->status = kNetDrvReceiveError;
            return;
        }
        const uint32_t pieces = (size - 1) / kMaxClientPdu + 1;
        const std::size_t wireSize = std::size_t(size) + 4u * (pieces - 1);
        std::unique_ptr<uint8_t[]> buf(new (std::nothrow) uint8_t[wireSize]());
        if (!buf) {
            CommLog("AgentRoutine_Recv: memory insufficient!!!");
            DisconnectStep();
            slot->status = kNetDrvNoMemory;
            return;
        }
        std::size_t have = 0;
        CommLog("AgentRoutine_Recv: PDULeft = %lu", (unsigned long)wireSize);
        if (headerTaken) {
            std::memcpy(buf.get(), header_, kPduHeaderSize);
            have = kPduHeaderSize;
            CommLog("AgentRoutine_Recv: PDUHdrSize/PDULeft = %lu/%lu", (unsigned long)kPduHeaderSize,
                    (unsigned long)(wireSize - have));
        }
        int empty = 0;
        while (have < wireSize) {
            const int fd = sock_.load();
            std::size_t chunk = wireSize - have;
            if (chunk > kMaxClientPdu)
                chunk = kMaxClientPdu;
            const ssize_t n = fd < 0 ? -1 : ::recv(fd, buf.get() + have, chunk, 0);
            if (n < 0 && fd >= 0 && WouldBlock(errno)) {
                // A server that stops in the middle of a PDU keeps the worker
                // no longer than the slot allows.
                if (slot->DeadlinePassed()) {
                    DisconnectStep();
                    DropJoined();
                    slot->status = kNetDrvReceiveFailed;
                    CommLog("AgentRoutine_Recv: error = %d!!!", kNetDrvTimeout);
                    return;
                }
                PollFd(fd, POLLIN, 10);
                continue;
            }
            if (n < 0) {
                const int e = fd < 0 ? kNetDrvNotConnected : errno;
                DisconnectStep();
                DropJoined();
                slot->status = uint32_t(e);
                CommLog("AgentRoutine_Recv: error = %d!!!", e);
                return;
            }
            if (n == 0) {
                if (++empty >= 100) {
                    DisconnectStep();
                    DropJoined();
                    slot->status = kNetDrvReceiveFailed;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            empty = 0;
            have += std::size_t(n);
            CommLog("AgentRoutine_Recv: RecvSize/PDULeft = %lu/%lu", (unsigned long)n,
                    (unsigned long)(wireSize - have));
        }
        // Every piece after the first came behind 4 extra bytes: close the gaps.
        for (uint32_t j = 1; j < pieces; ++j) {
            const std::size_t dst = std::size_t(j) * kMaxClientPdu;
            const std::size_t len = std::min<std::size_t>(kMaxClientPdu, size - dst);
            std::memmove(buf.get() + dst, buf.get() + dst + 4u * j, len);
        }
        uint8_t* pdu = buf.get();
        LogEmsPdu(0, pdu);
        const long seq = ReadPduField(pdu, kPduMsgSeq);
        const long num = ReadPduField(pdu, kPduMsgNum);
        char invokeText[8] = {};
        std::memcpy(invokeText, pdu + kPduInvokeId.offset, kPduInvokeId.width);
        invokeText[7] = '\0';
        CommLog("AgentRoutine_Recv: IvkID = %s packet = %ld/%ld", invokeText, seq, num);
        if (!(1 <= seq && seq <= num && num <= 999)) {
            DisconnectStep();
            DropJoined();
            slot->status = kNetDrvReceiveError;
            CommLog("AgentRoutine_Recv: try too many times!!!");
            return;
        }
        const long realCount = std::max(0L, ReadPduField(pdu, kPduRealCount));
        const long unit = std::max(0L, ReadPduField(pdu, kPduUnitSize));
        const uint64_t recordBytes = uint64_t(realCount) * uint64_t(unit);
        if (kPduHeaderSize + recordBytes > size) {
            // The header announces more records than the PDU holds.
            DisconnectStep();
            DropJoined();
            slot->status = kNetDrvReceiveError;
            CommLog("AgentRoutine_Recv: header RealCount/UnitSize beyond PDUSize!!!");
            return;
        }
        if (joined_.empty()) {
            if (seq != 1) {
                DisconnectStep();
                slot->status = kNetDrvReceiveError;
                CommLog("AgentRoutine_Recv: continuous packets missing!!!");
                return;
            }
            if (num > 1) {
                const uint64_t joinedSize = kPduHeaderSize + recordBytes * uint64_t(num);
                if (joinedSize > kJoinedLimit) {
                    DisconnectStep();
                    slot->status = kNetDrvReceiveError;
                    CommLog("AgentRoutine_Recv: joined PDUSize = %lu, too large!!!", (unsigned long)joinedSize);
                    return;
                }
                try {
                    joined_.assign(std::size_t(joinedSize), 0);
                } catch (...) {
                    CommLog("AgentRoutine_Recv: memory insufficient!!!");
                    DisconnectStep();
                    slot->status = kNetDrvNoMemory;
                    return;
                }
                std::memcpy(joined_.data(), pdu, kPduHeaderSize + std::size_t(recordBytes));
                const uint32_t word = uint32_t(joinedSize - 4);
                joined_[0] = uint8_t(word);
                joined_[1] = uint8_t(word >> 8);
                joined_[2] = uint8_t(word >> 16);
                joined_[3] = uint8_t(word >> 24);
                joinedFirstCount_ = uint32_t(realCount);
                continue;
            }
        } else {
            uint8_t* j = joined_.data();
            const long jseq = ReadPduField(j, kPduMsgSeq);
            const long jcount = ReadPduField(j, kPduRealCount);
            const PduField same[] = {kPduReserved1, kPduReserved2, kPduCid, kPduFid, kPduInvokeId,
                                     kPduSocketId, kPduNe, kPduTotalCount, kPduUnitSize, kPduMsgNum};
            bool ok = seq == jseq + 1 && uint32_t(realCount) <= joinedFirstCount_;
            for (const PduField& f : same)
                ok = ok && std::memcmp(j + f.offset, pdu + f.offset, f.width) == 0;
            const uint64_t at = kPduHeaderSize + uint64_t(jcount) * uint64_t(unit);
            ok = ok && at + recordBytes <= joined_.size();
            if (!ok) {
                DisconnectStep();
                DropJoined();
                slot->status = kNetDrvReceiveError;
                CommLog("AgentRoutine_Recv: continuous packets missing!!!");
                return;
            }
            std::memcpy(j + at, pdu + kPduHeaderSize, std::size_t(recordBytes));
            WritePduField(j, kPduRealCount, (unsigned long)(jcount + realCount));
            WritePduField(j, kPduMsgSeq, (unsigned long)seq);
            if (seq < num)
                continue;
        }
        // A single PDU, or the last packet of a joined answer.
        std::vector<uint8_t> whole;
        const uint8_t* bytes = pdu;
        uint32_t length = size;
        if (!joined_.empty()) {
            whole.swap(joined_);
            DropJoined();
            bytes = whole.data();
            length = uint32_t(whole.size());
        }
        CEmsPdu object;
        auto* reply = reinterpret_cast<EmsMsg*>(slot->buffer);
        int r = DecodeEmsReply(bytes, length, reply, slot->buffer + sizeof(EmsMsg),
                               kReceiveAreaSize - sizeof(EmsMsg), &object);
        if (r == 0) {
            const uint32_t awaited = slot->message != nullptr ? slot->message->invokeId : 0;
            const ReplyVerdict verdict = JudgeReply(object, *reply, awaited);
            // Dropped: what else waits on the connection is read instead.
            if (verdict == ReplyVerdict::Drop)
                continue;
            if (verdict == ReplyVerdict::Fail)
                r = kNetDrvParseFailed;
        }
        slot->status = uint32_t(r);
        slot->invokeId = object.InvokeId();
        return;
    }
}

const CEmsNetDrv::SentRequest* CEmsNetDrv::FindSent(uint32_t invokeId) const
{
    const SentRequest& s = sent_[invokeId % kSentKept];
    return invokeId != 0 && s.invokeId == invokeId ? &s : nullptr;
}

CEmsNetDrv::ReplyVerdict CEmsNetDrv::JudgeReply(const CEmsPdu& pdu, const EmsMsg& reply, uint32_t awaited)
{
    const uint32_t invoke = pdu.InvokeId();
    const SentRequest* sent = FindSent(invoke);
    // The answer to a request is of the request's own class and table (or
    // the error reply): a function of the same class that makes another
    // table (a delete where a query was asked) would reach the data store as
    // that table's change. An add sent as a modify is answered as the modify
    // it was: its own function makes the store's table.
    const auto answersSent = [&] {
        return pdu.Fid() == kFidError ||
               (pdu.Cid() == sent->cid && (reply.tableCode == sent->tableCode || AnswersFunction(pdu.Fid(), sent->fid)));
    };
    if (sent != nullptr && invoke == awaited) {
        if (answersSent())
            return ReplyVerdict::Take;
        CommLog("AgentRoutine_Recv: IvkID = %lu answered with class %lu table %lu (function %lu), not %lu table %lu!!!",
                (unsigned long)invoke, (unsigned long)pdu.Cid(), (unsigned long)reply.tableCode,
                (unsigned long)pdu.Fid(), (unsigned long)sent->cid, (unsigned long)sent->tableCode);
        return ReplyVerdict::Fail;
    }
    // What the server sends of its own accord: its notification functions
    // and its keep-alive, which asks for an answer and answers nothing.
    if (reply.type == kEmsNotify || (pdu.Cid() == kCidPing && pdu.Fid() == kFidCreate))
        return ReplyVerdict::Take;
    // A late reply to an earlier request of this connection goes on to the
    // data store; a reply to nothing sent here, or one that is not its
    // request's answer, is stale or forged and must change nothing.
    if (sent == nullptr) {
        CommLog("AgentRoutine_Recv: IvkID = %lu class %lu table %lu answers no request sent, dropped!!!",
                (unsigned long)invoke, (unsigned long)pdu.Cid(), (unsigned long)reply.tableCode);
        return ReplyVerdict::Drop;
    }
    if (answersSent())
        return ReplyVerdict::Take;
    CommLog("AgentRoutine_Recv: IvkID = %lu late with class %lu table %lu (function %lu), not %lu table %lu, dropped!!!",
            (unsigned long)invoke, (unsigned long)pdu.Cid(), (unsigned long)reply.tableCode, (unsigned long)pdu.Fid(),
            (unsigned long)sent->cid, (unsigned long)sent->tableCode);
    return ReplyVerdict::Drop;
}

int CEmsNetDrv::EncodeEmsRequest(EmsMsg* message, CEmsPdu& pdu)
{
    if (message == nullptr)
        return kNetDrvParseFailed;
    EmsRequestView rq;
    rq.invokeId = message->invokeId;
    rq.type = message->type;
    rq.neId = message->neId;
    rq.tableCode = message->tableCode;
    rq.recordCount = message->recordCount;
    rq.recordSize = message->recordSize;
    rq.records = static_cast<const uint8_t*>(EmsMsgRecords(message));
    std::lock_guard<std::mutex> lock(sessionMutex_);
    return EncodeEmsPdu(Context(), rq, pdu);
}

int CEmsNetDrv::DecodeEmsReply(const uint8_t* pdu, uint32_t length, EmsMsg* reply, uint8_t* area,
                               std::size_t capacity, CEmsPdu* pduObject)
{
    if (pdu == nullptr || reply == nullptr || area == nullptr)
        return kNetDrvParseFailed;
    (void)BuildEmsMsg(reply, kEmsError, 0, 0, nullptr, 0);
    EmsReplyOut out;
    out.records = area;
    out.capacity = capacity;
    int r;
    {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        r = DecodeEmsPdu(Context(), pdu, length, pduObject, out);
    }
    (void)InitEmsMsg(reply, out.type, out.tableCode, out.recordSize, area, out.neId);
    reply->recordCount = out.recordCount;
    reply->totalCount = out.totalCount;
    reply->invokeId = out.invokeId;
    return r == 0 ? 0 : kNetDrvParseFailed;
}

// ---- notification listener ----------------------------------------------

namespace {

// The datagrams taken from the socket and not yet decoded, packed one after
// the other in a ring of bytes written by the reader and emptied by the
// decoder, one thread each, so neither ever waits on the other's lock. A
// full ring stops the reader, and the datagrams that come meanwhile wait in
// the socket's own queue instead of being read and thrown away.
class DatagramRing {
public:
    explicit DatagramRing(std::size_t bytes) : bytes_(bytes) {}

    // Room for a datagram of the largest size at the writing place (the
    // place moves to the start when the end has too little); false when
    // the ring is too full for one.
    bool Reserve()
    {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t pos = tail % bytes_.size();
        const std::size_t left = bytes_.size() - pos;
        if (left < kEntry) {
            if (Free(tail) < left + kEntry)
                return false;
            // The reader skips the rest of the ring from a wrap mark on.
            if (left >= sizeof(uint16_t))
                PutLength(pos, kWrapMark);
            tail_.store(tail + left, std::memory_order_release);
            return true;
        }
        return Free(tail) >= kEntry;
    }
    // Where Reserve made room for the datagram.
    uint8_t* WriteSlot() { return &bytes_[tail_.load(std::memory_order_relaxed) % bytes_.size() + kHeader]; }
    void Commit(std::size_t length)
    {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        PutLength(tail % bytes_.size(), uint16_t(length));
        tail_.store(tail + Aligned(kHeader + length), std::memory_order_release);
    }
    // How many datagrams of the largest size fit for certain.
    std::size_t Room() const
    {
        const std::size_t free = Free(tail_.load(std::memory_order_relaxed));
        return free < 2 * kEntry ? 0 : free / kEntry - 1;
    }
    bool Empty() const { return tail_.load(std::memory_order_acquire) == head_.load(std::memory_order_relaxed); }

    // The decoder reads from a cursor of its own and releases up to it.
    std::size_t Cursor() const { return head_.load(std::memory_order_relaxed); }
    // The datagram at the cursor, which moves past it; null when none.
    const uint8_t* Next(std::size_t* cursor, std::size_t* length)
    {
        const std::size_t tail = tail_.load(std::memory_order_acquire);
        for (;;) {
            if (*cursor == tail)
                return nullptr;
            const std::size_t pos = *cursor % bytes_.size();
            const std::size_t left = bytes_.size() - pos;
            if (left < kEntry) {
                *cursor += left;   // a wrap mark, or too little to hold one
                continue;
            }
            uint16_t n = 0;
            std::memcpy(&n, &bytes_[pos], sizeof n);
            *length = n;
            *cursor += Aligned(kHeader + n);
            return &bytes_[pos + kHeader];
        }
    }
    void Release(std::size_t cursor) { head_.store(cursor, std::memory_order_release); }

private:
    // An entry: its length (2 bytes), padding, then the datagram; entries
    // start at multiples of 8.
    static constexpr std::size_t kHeader = 8;
    static constexpr std::size_t kEntry = kHeader + kMaxDatagramSize;
    static constexpr uint16_t kWrapMark = 0xFFFF;
    static constexpr std::size_t Aligned(std::size_t n) { return (n + 7) & ~std::size_t{7}; }
    std::size_t Free(std::size_t tail) const { return bytes_.size() - (tail - head_.load(std::memory_order_acquire)); }
    void PutLength(std::size_t pos, uint16_t n) { std::memcpy(&bytes_[pos], &n, sizeof n); }

    std::vector<uint8_t> bytes_;
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
};

// Wakes the decoder when the reader has put datagrams in the ring, and the
// reader when the decoder has made room.
struct RingSignal {
    std::mutex mutex;
    std::condition_variable cv;
    bool stop = false;
    void Notify()
    {
        { std::lock_guard<std::mutex> lock(mutex); }
        cv.notify_all();
    }
    template <class Pred>
    void WaitFor(std::chrono::milliseconds ms, Pred ready)
    {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait_for(lock, ms, [&] { return stop || ready(); });
    }
};

} // namespace

void CEmsNetDrv::TrapRoutine()
{
    WriteNetDrvThreadLog("TrapRoutine", GetCurrentThreadId());
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool bound = false;
    if (fd >= 0) {
        // A burst of alarms (a shelf failing) comes faster than it can be
        // applied: the socket's queue holds it meanwhile, as large a queue as
        // the system grants.
        (void)::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kNotificationSocketBuffer, sizeof kNotificationSocketBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        if (::inet_pton(AF_INET, udpBind_.c_str(), &a.sin_addr) == 1) {
            for (uint32_t port = udpFirstPort_; port <= 65535 && !bound; ++port) {
                a.sin_port = htons(uint16_t(port));
                if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                    bound = true;
                    udpPort_ = uint16_t(port);
                }
            }
        }
        if (bound)
            SetBlocking(fd, false);
    }
    if (!bound) {
        // No port to listen on: the log-on will fail without one.
        if (fd >= 0)
            ::close(fd);
        trapRunning_ = false;
        return;
    }

    DatagramRing ring(kNotificationRingBytes);
    RingSignal signal;
    std::atomic<uint32_t> lostDatagrams{0};
    // Decoding and applying run on a thread of their own, so that waiting
    // for the driver mutex or the data lock never stops the socket being read.
    std::thread decoder([&] { DecodeRoutine(&ring, &signal, &lostDatagrams); });

    SocketDropCounter socketDrops(fd);
    std::vector<uint8_t> staging(kReadBatch * kMaxDatagramSize);
    std::vector<mmsghdr> msgs(kReadBatch);
    std::vector<iovec> iov(kReadBatch);
    std::vector<sockaddr_in> senders(kReadBatch);
    for (;;) {
        ThreadMessageQueue::Item item;
        if (trapQueue_.Get(&item, std::chrono::milliseconds(0)) && item.msg == ThreadMsg::Quit)
            break;
        if (ring.Room() == 0) {
            // What comes now waits in the socket's queue until there is room.
            signal.WaitFor(std::chrono::milliseconds(10), [&] { return ring.Room() != 0; });
            if (const uint32_t dropped = socketDrops.Take(); dropped != 0)
                lostDatagrams.fetch_add(dropped);
            continue;
        }
        PollFd(fd, POLLIN, 10);
        std::size_t taken = 0;
        // Many datagrams a call: a burst is taken out of the socket's queue
        // at the pace it comes in.
        for (;;) {
            const unsigned room = unsigned(std::min<std::size_t>(kReadBatch, ring.Room()));
            if (room == 0)
                break;
            for (unsigned i = 0; i < room; ++i) {
                iov[i] = {&staging[i * kMaxDatagramSize], kMaxDatagramSize};
                msgs[i] = {};
                msgs[i].msg_hdr.msg_name = &senders[i];
                msgs[i].msg_hdr.msg_namelen = sizeof senders[i];
                msgs[i].msg_hdr.msg_iov = &iov[i];
                msgs[i].msg_hdr.msg_iovlen = 1;
            }
            const int got = ::recvmmsg(fd, msgs.data(), room, MSG_DONTWAIT, nullptr);
            if (got <= 0)
                break;
            for (int i = 0; i < got; ++i) {
                const std::size_t n = msgs[std::size_t(i)].msg_len;
                const uint8_t* d = &staging[std::size_t(i) * kMaxDatagramSize];
                // Only whole datagrams of the server, whose length word matches.
                if ((msgs[std::size_t(i)].msg_hdr.msg_flags & MSG_TRUNC) != 0 || n < kPduHeaderSize ||
                    EmsPduLength(d) != uint32_t(n) || senders[std::size_t(i)].sin_addr.s_addr != peerAddress_.load() ||
                    peerAddress_.load() == 0) {
                    datagramsRefused_.fetch_add(1);
                    continue;
                }
                // The batch is sized to the ring's room; should a notification
                // still find none, it is lost like one the socket dropped.
                if (!ring.Reserve()) {
                    lostDatagrams.fetch_add(1);
                    continue;
                }
                std::memcpy(ring.WriteSlot(), d, n);
                ring.Commit(n);
                ++taken;
            }
            signal.Notify();
            if (unsigned(got) < room)
                break;
        }
        // The system counts what the socket's full queue turned away.
        if (const uint32_t dropped = socketDrops.Take(); dropped != 0) {
            lostDatagrams.fetch_add(dropped);
            taken = 1;
        }
        if (taken != 0)
            signal.Notify();
    }
    {
        std::lock_guard<std::mutex> lock(signal.mutex);
        signal.stop = true;
    }
    signal.cv.notify_all();
    decoder.join();
    ::close(fd);
    trapRunning_ = false;
}

void CEmsNetDrv::DecodeRoutine(void* ringPtr, void* signalPtr, std::atomic<uint32_t>* lostDatagrams)
{
    auto& ring = *static_cast<DatagramRing*>(ringPtr);
    auto& signal = *static_cast<RingSignal*>(signalPtr);
    // The decoded notifications of one batch; the storage is made once and
    // reused for every batch.
    std::vector<DecodedNotification> decoded(kNotificationBatch);
    std::vector<EmsMsg*> ready;
    ready.reserve(kNotificationBatch);
    // One resynchronisation at a time, asked once per overflow episode (and
    // once more while a long one lasts), never once per drop report.
    CoalescedWork resync([this] { ResyncAlarmStates(); });
    using Clock = std::chrono::steady_clock;
    bool inEpisode = false;
    Clock::time_point episodeStart{};
    Clock::time_point lastDrop{};
    bool resyncedDuringEpisode = false;
    for (;;) {
        signal.WaitFor(std::chrono::milliseconds(10), [&] { return !ring.Empty(); });
        {
            std::lock_guard<std::mutex> lock(signal.mutex);
            if (signal.stop)
                break;
        }
        const uint32_t dropped = lostDatagrams->exchange(0);
        const auto now = Clock::now();
        if (dropped != 0) {
            ReportLostNotifications(dropped);
            if (!inEpisode) {
                inEpisode = true;
                episodeStart = now;
                resyncedDuringEpisode = false;
            }
            lastDrop = now;
        }
        if (inEpisode && now - lastDrop >= kOverflowQuiet) {
            inEpisode = false;
            resync.Ask();
        } else if (inEpisode && !resyncedDuringEpisode && now - episodeStart >= kOverflowLong) {
            resyncedDuringEpisode = true;
            resync.Ask();
        }
        if (ring.Empty())
            continue;
        // Decoding and the PDU log share the driver mutex with the
        // transactions. The mutex serves its waiters in order: the decoder
        // waits as long as a transaction may last and so keeps its place
        // behind the transaction in progress. A wait that still fails keeps
        // the datagrams for the next round; the socket is read meanwhile.
        if (MutexLock(uint32_t(std::max<int32_t>(1, GetTimeout()))) != 0)
            continue;
        // In its turn it decodes what is there by then, also what came while
        // it waited, so that none waits for a further transaction.
        ready.clear();
        std::size_t cursor = ring.Cursor();
        std::size_t length = 0;
        const uint8_t* d = nullptr;
        for (std::size_t k = 0; k < kNotificationBatch && (d = ring.Next(&cursor, &length)) != nullptr; ++k) {
            DecodedNotification& n = decoded[k];
            LogEmsPdu(0, d);
            // The decoder looks NEs up in the data store, and a look-up that
            // cannot get the data lock in time finds nothing: a notification
            // of a known NE is not given up for a long view refresh.
            bool ok = false;
            for (int attempt = 0; attempt < kDecodeAttempts && !ok; ++attempt) {
                (void)InitEmsMsg(&n.msg, kEmsReply, 0, 0, n.area, 0);
                ok = DecodeEmsReply(d, uint32_t(length), &n.msg, n.area, sizeof n.area, nullptr) == 0;
            }
            if (ok)
                ready.push_back(&n.msg);
            else
                notificationsUndecoded_.fetch_add(1);
        }
        (void)MutexUnlock();
        ring.Release(cursor);
        signal.Notify();
        // The dispatcher takes the data lock itself, outside the driver mutex.
        for (EmsMsg* m : ready)
            Dispatch(m);
        notificationsApplied_.fetch_add(ready.size());
    }
}

void CEmsNetDrv::ReportLostNotifications(uint32_t count)
{
    lostNotifications_.fetch_add(count);
    char text[160];
    std::snprintf(text, sizeof text, "%u notification datagrams lost by the receive queue; alarm states resynchronised",
                  count);
    CommLog("%s", text);
    if (IPduLogSink* sink = pduLog_.load())
        sink->LogNote(text);
    if (INotificationSink* sink = sink_.load())
        sink->NotificationsLost(count);
}

void CEmsNetDrv::ResyncAlarmStates()
{
    if (!IsConnected())
        return;
    // What the alarm synchronisation of the frame would fetch, sent without
    // waiting for the answers (they are applied as they come): the states
    // the location tree shows for every NE, and the current NE's alarms.
    uint8_t one = 0;
    EmsMsg states{};
    (void)BuildEmsMsg(&states, kEmsQuery, kTableNeStates, 1, &one, 0);
    (void)SendEmsMsg(&states, -2);
    uint32_t ne = 0;
    {
        std::lock_guard<std::mutex> lock(providerMutex_);
        if (currentNe_)
            ne = currentNe_();
    }
    if (ne != 0) {
        EmsMsg sync{};
        (void)BuildEmsMsg(&sync, kEmsModify, kTableAlarmSync, 1, &one, ne);
        (void)SendEmsMsg(&sync, -2);
    }
}

// ---- keep-alive ------------------------------------------------------------

void CEmsNetDrv::PollRoutine()
{
    WriteNetDrvThreadLog("PollRoutine", GetCurrentThreadId());
    uint8_t one = 0;
    EmsMsg ping{};
    (void)BuildEmsMsg(&ping, kEmsModify, kTablePing, 1, &one, 0);
    uint32_t tick = 0;
    for (;;) {
        ThreadMessageQueue::Item item;
        if (pollQueue_.Get(&item, std::chrono::milliseconds(10)) && item.msg == ThreadMsg::Quit)
            break;
        if (IsOnline() && !HasFlag(kFlagInTransaction)) {
            if (IsConnecting())
                continue;
            const uint64_t generation = ConnectionGeneration();
            if (!IsConnected()) {
                (void)ReconnectFrom(generation);
                tick = 0;
            } else {
                if (tick % 100 == 99) {
                    EmsMsg* got = nullptr;
                    while (!HasFlag(kFlagInTransaction) && RecvEmsMsg(&got, 100) == 0) {
                    }
                }
                if (tick >= pingIntervalMs_.load() / 10) {
                    EmsMsg* reply = nullptr;
                    if (RequestEmsMsg(&ping, &reply, 0, 5000, 0) != 0)
                        (void)ReconnectFrom(generation);
                    tick = 0;
                }
            }
        }
        ++tick;
    }
    pollRunning_ = false;
}

// ---- operation log and PDU-log hook -----------------------------------------

namespace {

struct CidName {
    uint16_t cid;
    const char* name;
};
// Object names; "\x1b" marks names that carry their own action.
constexpr CidName kObjectNames[] = {
    {1, "xDSL line profile"}, {2, "xDSL PM threshold profile"}, {3, "alarm definition"},
    {4, "xDSL IP traffic profile"}, {5, "xDSL Multicast channel profile"}, {6, "xDSL multicast service profile"},
    {11, "xDSL line profile template"}, {12, "xDSL PM threshold profile template"},
    {13, "alarm definition template"}, {14, "xDSL IP traffic profile template"},
    {15, "xDSL multicast channel profile template"}, {16, "xDSL multicast service profile template"},
    {21, "NE"}, {22, "location"}, {23, "line port setting"}, {24, "VC-to-VLAN"}, {25, "alarm"},
    {26, "user account"}, {29, "multicast VC-to-VLAN"}, {30, "long-term xDSL PM"}, {41, "entity\x1breset"},
    {44, "server management option"}, {45, "NE backup file"}, {46, "NE backup file"},
    {49, "board setting\x1bmodify"}, {50, "DB backup file"}, {51, "DB backup file"},
    {53, "user access control list"}, {55, "NE system time"}, {56, "subscriber"},
    {57, "trigger of alarm notification"}, {60, "server system time"}, {62, "firmware upgrade"},
    {80, "NE snmp manager"}, {81, "MAC aging"}, {82, "IGMP snooping"}, {86, "auto-discovery IP range"},
    {87, "relay input"}, {90, "ISP for IPoA"}, {91, "xDSL line loop diagnosis"}, {93, "auto-discovery found NE"},
    {94, "xDSL access control list"}, {95, "DHCP"}, {96, "DHCP server"}, {97, "DHCP option 82"},
    {111, "NE snmp community"}, {112, "xDSL line loop monitoring"}, {116, "IGMP snooping/proxy"}, {120, "LACP"},
    {122, "trunk port setting"}, {123, "RSTP BRIDGE"}, {124, "RSTP PORT"}, {125, "NE MIB2 system-MIB"},
    {126, "NE user account"}, {127, "CoS priority-queue mapping"}, {128, "NE boot partition"},
};
constexpr CidName kActionNames[] = {
    {4, "modify"}, {5, "modify"}, {6, "delete"}, {7, "delete"}, {8, "create"}, {9, "create"}, {43, "create"},
    {10, "delete all"}, {15, "logon"}, {16, "logon"}, {25, "logoff"}, {26, "logoff"}, {44, "restore"},
    {45, "acknowledge"}, {46, "upload"}, {47, "download"}, {52, "loopback"},
};

template <std::size_t N>
const char* FindName(const CidName (&t)[N], uint32_t n)
{
    for (const CidName& e : t)
        if (e.cid == n)
            return e.name;
    return nullptr;
}

// Texts a person typed go into the log without control characters, so they
// cannot forge the separators or break the log's lines.
std::string Clean(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            out += c;
    return out;
}

// How the description and the NE field of one class are built.
enum class NeField : uint8_t { None, NeId, TextAt, ByAddress };
struct OpLogRule {
    uint16_t cid;
    uint16_t fids[4];       // functions logged (0 ends)
    uint16_t bare[2];       // functions logged without description (0 ends)
    NeField ne;
    int16_t neTextAt;       // for NeField::TextAt
    const char* format;     // description: see Describe()
};
// Description formats: "T<n>" text at n, "P<n>" xDSL port name of the number
// at n, "U<n>" trunk port name, "E<n>" entity name of the index at n, other
// characters are copied. Classes with logic of their own have format null.
constexpr OpLogRule kOpLogRules[] = {
    {1, {4, 6, 8}, {10}, NeField::NeId, 0, "T0"},
    {2, {4, 6, 8}, {10}, NeField::NeId, 0, "T0"},
    {4, {4, 6, 8}, {10}, NeField::NeId, 0, "T0"},
    {6, {4, 6, 8}, {10}, NeField::NeId, 0, "T0"},
    {11, {4, 6, 8}, {10}, NeField::None, 0, "T0"},
    {12, {4, 6, 8}, {10}, NeField::None, 0, "T0"},
    {14, {4, 6, 8}, {10}, NeField::None, 0, "T0"},
    {16, {4, 6, 8}, {10}, NeField::None, 0, "T0"},
    {3, {4}, {}, NeField::NeId, 0, nullptr},
    {13, {4}, {}, NeField::None, 0, nullptr},
    {5, {4, 6, 8}, {10}, NeField::NeId, 0, "ID:T0 / NAME:T8"},
    {15, {4, 6, 8}, {10}, NeField::None, 0, "ID:T0 / NAME:T8"},
    {21, {4, 6, 8}, {}, NeField::TextAt, 0, "T12 (T41)"},
    {22, {4, 6, 8}, {}, NeField::None, 0, "T18"},
    {23, {4}, {}, NeField::NeId, 0, "P0"},
    {24, {4, 6, 8}, {}, NeField::NeId, 0, "P0 T8/T12"},
    {29, {4, 6, 8}, {}, NeField::NeId, 0, "P0 T8/T12"},
    {25, {45}, {}, NeField::NeId, 0, "E0"},
    {26, {4, 6, 8}, {15, 25}, NeField::None, 0, "T6"},
    {30, {4, 6, 8}, {}, NeField::TextAt, 0, "P6"},
    {41, {8}, {}, NeField::NeId, 0, nullptr},
    {44, {4}, {}, NeField::None, 0, ""},
    {53, {4}, {}, NeField::None, 0, ""},
    {60, {4}, {}, NeField::None, 0, ""},
    {45, {43, 44}, {}, NeField::ByAddress, 0, "T16"},
    {46, {6}, {}, NeField::ByAddress, 0, "T16"},
    {49, {4, 6, 8}, {}, NeField::None, 0, "E0"},
    {50, {43, 44}, {46, 47}, NeField::None, 0, "T0"},
    {51, {6}, {}, NeField::None, 0, "T0"},
    {93, {6}, {}, NeField::None, 0, "T0"},
    {56, {4, 6, 8}, {}, NeField::TextAt, 12, "PORT:P39 / ID:T18 / NAME:T47"},
    {57, {4, 6, 8}, {}, NeField::TextAt, 0, nullptr},
    {62, {4}, {}, NeField::NeId, 0, ""},
    {80, {4, 6, 8}, {}, NeField::NeId, 0, "T0"},
    {90, {4, 6, 8}, {}, NeField::NeId, 0, "T0"},
    // The community is the secret itself: the log names the NE only.
    {111, {4, 6, 8}, {}, NeField::NeId, 0, ""},
    {126, {4, 6, 8}, {}, NeField::NeId, 0, "T0"},
    {86, {6, 8}, {}, NeField::None, 0, "T0-T16"},
    {87, {4}, {}, NeField::NeId, 0, "E0"},
    {91, {4}, {}, NeField::NeId, 0, nullptr},
    {94, {4}, {}, NeField::NeId, 0, nullptr},
    {96, {6, 8}, {}, NeField::NeId, 0, "T0"},
    {122, {4}, {}, NeField::NeId, 0, "U0"},
};

} // namespace

int CEmsNetDrv::GetOperationNames(uint32_t cid, uint32_t fid, char* text, int size)
{
    if (text == nullptr || size <= 1)
        return -1;
    const char* object = FindName(kObjectNames, cid);
    const char* action = FindName(kActionNames, fid);
    if (object == nullptr || action == nullptr)
        return 0;
    std::string t;
    if (cid == 41 || cid == 49) {
        t = std::string(object) + "\x1b";
    } else {
        if (fid == 15 || fid == 16 || fid == 25 || fid == 26)
            object = "user";
        t = std::string(object) + "\x1b" + action + "\x1b";
    }
    const std::size_t n = std::min<std::size_t>(t.size(), std::size_t(size - 1));
    std::memcpy(text, t.data(), n);
    text[n] = '\0';
    return int(n);
}

int CEmsNetDrv::CheckOperationLog(const CEmsPdu& pdu)
{
    if (!opLog_ || !IsInTransaction() || IsRequestSent())
        return 0;
    return SendOperationLog(pdu);
}

int CEmsNetDrv::BuildOperationLogRecord(const CEmsPdu& pdu, uint8_t* rec)
{
    std::memset(rec, 0, kUserLogUnitSize);
    char* op = reinterpret_cast<char*>(rec + 23);
    if (GetOperationNames(pdu.Cid(), pdu.Fid(), op, 121) <= 0)
        return kNetDrvParseFailed;
    const OpLogRule* rule = nullptr;
    for (const OpLogRule& r : kOpLogRules)
        if (r.cid == pdu.Cid())
            rule = &r;
    if (rule == nullptr)
        return 1;
    bool logged = false, bare = false;
    for (uint16_t f : rule->fids)
        logged = logged || (f != 0 && f == pdu.Fid());
    for (uint16_t f : rule->bare)
        bare = bare || (f != 0 && f == pdu.Fid());
    if (!logged && !bare)
        return 1;

    const IEmsDirectory* dir = directory_.load();
    EmsNeInfo ne;
    const bool haveNe = dir != nullptr && dir->FindNe(pdu.NeId(), &ne);
    const uint8_t* first = pdu.GetRecord(0);
    const TextReader in(first, first != nullptr ? pdu.RecordSize() : 0);
    auto text = [&](std::size_t off) { return Clean(in.Text(off, pdu.RecordSize())); };
    auto port = [&](std::size_t off, int kind) {
        return haveNe ? Clean(dir->PortName(ne.id, uint32_t(in.Uint(off, 12)), kind)) : std::string();
    };
    auto entity = [&](std::size_t off) {
        return haveNe ? Clean(dir->EntityName(ne.id, uint32_t(in.Uint(off, 12)))) : std::string();
    };
    std::string desc;
    std::string opText = op;
    bool skip = false;
    if (pdu.TotalCount() > 0 && first != nullptr && !bare) {
        if (rule->format != nullptr) {
            for (const char* p = rule->format; *p != '\0';) {
                if ((*p == 'T' || *p == 'P' || *p == 'U' || *p == 'E') && p[1] >= '0' && p[1] <= '9') {
                    const char kind = *p++;
                    std::size_t off = 0;
                    while (*p >= '0' && *p <= '9')
                        off = off * 10 + std::size_t(*p++ - '0');
                    desc += kind == 'T' ? text(off) : kind == 'P' ? port(off, 64) : kind == 'U' ? port(off, 65) : entity(off);
                } else {
                    desc += *p++;
                }
            }
        } else {
            switch (pdu.Cid()) {
            case 3:
            case 13: {
                const uint32_t type = uint32_t(in.Uint(3, 12));
                const std::string model = dir != nullptr ? dir->ModelName(type) : "";
                desc = "MODEL:" + Clean(model);
                const std::string alarm = dir != nullptr ? dir->AlarmName(type, uint32_t(in.Uint(11, 12))) : "";
                if (!alarm.empty())
                    desc += " / ALARM:" + Clean(alarm);
                break;
            }
            case 41: {
                const std::string t = in.Text(0, pdu.RecordSize());
                const std::string word = t.substr(0, t.find('|'));
                const std::string arg = t.find('|') == std::string::npos ? "" : t.substr(t.find('|') + 1);
                const uint32_t number = uint32_t(std::strtoul(arg.c_str(), nullptr, 10));
                if (word == "REBOOT")
                    opText = "entity\x1breset\x1bNE";
                else if (word == "RESET-CARD")
                    opText = "entity\x1breset\x1b" "CARD:" + (haveNe ? Clean(dir->EntityName(ne.id, number)) : "");
                else if (word == "RESET-PORT")
                    opText = "entity\x1breset\x1bPORT:" + (haveNe ? Clean(dir->PortName(ne.id, number, 64)) : "");
                else if (word == "CM")
                    opText = "flash memory\x1bwrite\x1b";
                else
                    skip = true;
                break;
            }
            case 57: {
                desc = "ID:" + text(6);
                const std::string model = dir != nullptr ? dir->ModelName(uint32_t(in.Uint(14, 8))) : "";
                if (!model.empty())
                    desc += " / MODEL:" + Clean(model);
                break;
            }
            case 91:
                if (in.Uint(41, 12) == 1)
                    desc = port(0, 64);
                break;
            case 94:
                opText = in.First(36) == '3' ? "xDSL access control list\x1b" "delete\x1b"
                                             : "xDSL access control list\x1b" "create\x1b";
                desc = port(0, 64) + " " + text(8) + "/" + text(12);
                break;
            default:
                break;
            }
        }
    }
    if (skip)
        return 1;
    std::string whole = opText + desc;
    if (whole.size() > 120)
        whole.resize(120);
    std::memset(rec + 23, 0, 121);
    std::memcpy(rec + 23, whole.data(), whole.size());

    TextWriter w(rec, kUserLogUnitSize);
    w.Text(0, 12, "0");
    {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        w.Text(12, 11, Clean(session_.userName).substr(0, 10).c_str());
    }
    sockaddr_in local{};
    socklen_t len = sizeof local;
    const int fd = sock_.load();
    if (fd >= 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0)
        w.Ip(144, 16, reinterpret_cast<const uint8_t*>(&local.sin_addr));
    w.Text(160, 20, FormatDateTime(std::time(nullptr)).c_str());
    switch (rule->ne) {
    case NeField::None:
        break;
    case NeField::NeId:
        w.Uint(180, 6, pdu.NeId());
        break;
    case NeField::TextAt:
        if (!(pdu.Cid() == 21 && pdu.Fid() == 6))
            w.Text(180, 6, text(std::size_t(rule->neTextAt)).substr(0, 5).c_str());
        break;
    case NeField::ByAddress: {
        uint8_t ip[4];
        in.Ip(0, 16, ip);
        const uint32_t id = dir != nullptr ? dir->FindNeByAddress(ip, 161) : 0;
        if (id != 0)
            w.Uint(180, 6, id);
        break;
    }
    }
    return 0;
}

int CEmsNetDrv::SendOperationLog(const CEmsPdu& pdu)
{
    uint8_t rec[kUserLogUnitSize];
    const int built = BuildOperationLogRecord(pdu, rec);
    if (built != 0)
        return built == 1 ? 0 : built;
    CEmsPdu log;
    if (log.Build(kCidUserLog, kFidCreate, 0, 0, 1, 1, kUserLogUnitSize) != 0 || log.SetData(rec) != 0)
        return kNetDrvSendFailed;
    LogEmsPdu(1, log.Buffer());
    // The record goes out whole or the connection is dropped: a partial
    // record would leave the server reading the next PDU from its middle.
    NetDrvRequest bound;
    bound.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(GetTimeout());
    int status = 0;
    if (!SendBytes(log.Buffer(), log.Size(), &bound, 0, &status))
        return kNetDrvSendFailed;
    return 0;
}

void CEmsNetDrv::LogEmsPdu(int direction, const uint8_t* pdu)
{
    IPduLogSink* sink = pduLog_.load();
    if (sink == nullptr || pdu == nullptr)
        return;
    // The log gets a copy with every credential blanked; the PDU on the wire keeps them.
    const std::vector<uint8_t> copy = CopyPduForLog(pdu);
    if (copy.empty())
        return;
    (void)sink->LogEmsPdu(copy.data(), copy.size(), direction, direction == 1 ? pduTrace_.load() : 0);
}

} // namespace ovram::comm
