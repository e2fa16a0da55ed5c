#pragma once
// CEmsNetDrv: the driver of server mode. One TCP connection to the server
// carries framed PDUs (a reply may come as numbered packets, a large PDU in
// 600,000-byte pieces); a keep-alive thread pings the server and reconnects;
// a listener thread receives the server's notifications as UDP datagrams.
// Requests are turned into PDUs and back by the catalogue (comm/EmsCodec.h).

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "comm/EmsPdu.h"
#include "comm/NetDrv.h"

namespace ovram::comm {

inline constexpr uint32_t kMaxClientPdu = 600000;
inline constexpr uint16_t kFirstNotificationPort = 19461;
inline constexpr std::size_t kNotificationAreaSize = 4080;
inline constexpr std::size_t kMaxDatagramSize = 1600;

class CEmsNetDrv : public CNetDrv {
public:
    CEmsNetDrv();
    ~CEmsNetDrv() override;

    [[nodiscard]] int EmsRelogin() override;
    [[nodiscard]] int EmsInit(int32_t timeoutMs, uint8_t retries) override;
    int EmsShutdown() override;
    [[nodiscard]] int EmsConnect(const uint8_t address[4], uint16_t port, const char* text1,
                                 const char* text2) override;

    [[nodiscard]] virtual int EncodeEmsRequest(EmsMsg* message, CEmsPdu& pdu);
    // Decodes `length` bytes (0: trust the length word) into `reply`, whose
    // records go to `area` of `capacity` bytes.
    [[nodiscard]] virtual int DecodeEmsReply(const uint8_t* pdu, uint32_t length, EmsMsg* reply, uint8_t* area,
                                             std::size_t capacity, CEmsPdu* pduObject);
    virtual int CheckOperationLog(const CEmsPdu& pdu);
    virtual int SendOperationLog(const CEmsPdu& pdu);
    // The USERLOG record (186 bytes) for a request PDU: 0 when built, 1 when
    // the request is not logged, kNetDrvParseFailed when its class or function has no name.
    int BuildOperationLogRecord(const CEmsPdu& pdu, uint8_t* record);
    virtual int GetOperationNames(uint32_t cid, uint32_t fid, char* text, int size);
    virtual void LogEmsPdu(int direction, const uint8_t* pdu);
    virtual uint32_t NextInvokeId();

    // Settings and hooks (set before EmsInit where they concern the threads).
    void SetDirectory(const IEmsDirectory* directory) { directory_.store(directory); }
    // The logged-in user; the log-on record is built from it.
    void SetSession(const EmsSession& session);
    void SetPduLog(IPduLogSink* sink) { pduLog_.store(sink); }
    // The per-request trace flag passed with sent PDUs to the PDU log.
    void SetPduTrace(int on) { pduTrace_ = on; }
    void SetOperationLog(bool on) { opLog_ = on; }
    void SetPingInterval(uint32_t ms) { pingIntervalMs_ = ms; }
    // The NE the main frame shows (0 none): its alarms are queried at re-log-on.
    void SetCurrentNeProvider(std::function<uint32_t()> provider);
    // Where the listener binds and the first port it tries.
    void SetNotificationBind(const std::string& address, uint16_t firstPort);
    uint16_t GetUdpPort() const { return udpPort_.load(); }
    // Notification datagrams the socket's queue had to drop since the driver
    // was made (the system's drop counter of the socket), and notifications
    // decoded and handed to the dispatcher.
    uint64_t LostNotifications() const { return lostNotifications_.load(); }
    uint64_t NotificationsApplied() const { return notificationsApplied_.load(); }
    // Datagrams the decoder could not decode (unknown PDU or NE).
    uint64_t NotificationsUndecoded() const { return notificationsUndecoded_.load(); }
    // Datagrams read and not taken: from another sender, cut short, or not
    // one whole PDU.
    uint64_t DatagramsRefused() const { return datagramsRefused_.load(); }

protected:
    void AgentRoutine_Connect(NetDrvRequest* slot) override;
    void AgentRoutine_Disconnect(NetDrvRequest* slot) override;
    void AgentRoutine_Send(NetDrvRequest* slot) override;
    void AgentRoutine_Recv(NetDrvRequest* slot) override;
    void WaitForData(uint32_t ms) override;

private:
    void SendStep(NetDrvRequest* slot);
    bool SendBytes(const uint8_t* data, std::size_t size, NetDrvRequest* slot, uint32_t invoke, int* status);
    void DisconnectStep();
    void DropJoined();
    void PollRoutine();
    // The listener reads its socket; the decoder (a thread of the listener's)
    // decodes and dispatches what was read.
    void TrapRoutine();
    void DecodeRoutine(void* ring, void* signal, std::atomic<uint32_t>* lostDatagrams);
    // Says that the socket dropped `count` datagrams (communication log, PDU
    // log, the dispatcher's host) and counts them.
    void ReportLostNotifications(uint32_t count);
    // Asks the server again for the alarm states that lost notifications
    // may have changed.
    void ResyncAlarmStates();
    int SendDirect(EmsMsg* message);
    EmsCodecContext Context();
    static uint16_t WaitUdpPort(void* self);
    void CommLog(const char* fmt, ...);

    std::atomic<uint32_t> invokeCounter_{101};
    // A request sent on the connection: its answer must be of its class,
    // and decode as its table or carry its own function or its answer's.
    struct SentRequest {
        uint32_t invokeId = 0;
        uint16_t cid = 0;
        uint16_t fid = 0;
        uint16_t tableCode = 0;
    };
    // The requests sent on this connection, the latest kSentKept of them by
    // invoke id (worker only): a reply that answers none of them is not
    // applied. A connection starts with none: the server answers a request
    // on the connection that carried it.
    static constexpr std::size_t kSentKept = 1024;
    // The session sent its log-off on this connection (worker only).
    bool loggedOff_ = false;
    std::array<SentRequest, kSentKept> sent_{};
    const SentRequest* FindSent(uint32_t invokeId) const;
    // Whether a received message may go on (worker only); a reply that may
    // not is noted in the communication log. `awaited`: the invoke id the
    // receive waits for (0: none).
    enum class ReplyVerdict : uint8_t { Take, Drop, Fail };
    ReplyVerdict JudgeReply(const CEmsPdu& pdu, const EmsMsg& reply, uint32_t awaited);
    std::atomic<int> sock_{-1};
    uint8_t header_[kPduHeaderSize] = {};
    int consumed_ = 0;
    std::vector<uint8_t> joined_;   // the answer being joined from packets (worker only)
    uint32_t joinedFirstCount_ = 0;
    std::thread pollThread_;
    std::thread trapThread_;
    std::atomic<bool> pollRunning_{false};
    std::atomic<bool> trapRunning_{false};
    ThreadMessageQueue pollQueue_;
    ThreadMessageQueue trapQueue_;
    std::atomic<uint16_t> udpPort_{0};
    std::atomic<uint64_t> lostNotifications_{0};
    std::atomic<uint64_t> notificationsApplied_{0};
    std::atomic<uint64_t> notificationsUndecoded_{0};
    std::atomic<uint64_t> datagramsRefused_{0};

    std::atomic<const IEmsDirectory*> directory_{nullptr};
    std::mutex sessionMutex_;
    EmsSession session_;
    std::atomic<IPduLogSink*> pduLog_{nullptr};
    std::atomic<int> pduTrace_{0};
    std::atomic<bool> opLog_{true};
    std::atomic<uint32_t> pingIntervalMs_{30000};
    std::mutex providerMutex_;
    std::function<uint32_t()> currentNe_;
    std::string udpBind_ = "0.0.0.0";
    uint16_t udpFirstPort_ = kFirstNotificationPort;
};

} // namespace ovram::comm
