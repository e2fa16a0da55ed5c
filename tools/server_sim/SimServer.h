#pragma once
// The server simulator: a TCP listener speaking the server protocol on
// loopback, one thread per client connection, UDP notifications to the port a
// client announced at log-on, and a control port through which tests inject
// faults and trigger notifications (one text command per line, answered with
// one line starting "ok" or "error").

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/server_sim/SimTables.h"

namespace ovram::sim {

struct SimOptions {
    std::string bindAddress = "127.0.0.1";
    uint16_t port = 19460;         // 0: any free port
    uint16_t controlPort = 0;      // 0: any free port
    std::string dataFile;
    // The server's own keep-alive to each logged-on client; 0 = off.
    uint32_t pingIntervalMs = 0;
};

// Loads a network data file into `net`: one item per line,
// "<kind> key=value key=value ...", '#' starts a comment, a value runs to the
// next " key=" so names may hold blanks. False with a message on error.
bool LoadNetworkFile(const std::string& path, SimNetwork& net, std::string* error);

class SimServer {
public:
    explicit SimServer(SimOptions options);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    bool Start(std::string* error);
    void Stop();
    uint16_t Port() const { return port_; }
    uint16_t ControlPort() const { return controlPort_; }

    // Runs one control command (what a control-port line does).
    std::string Control(const std::string& line);

    struct Session;
    struct Fault;

private:
    void AcceptLoop();
    void ControlLoop();
    void PingLoop();
    void ServeSession(std::shared_ptr<Session> s);
    void HandlePdu(const std::shared_ptr<Session>& s, const uint8_t* bytes, uint32_t size);
    void SendReply(const std::shared_ptr<Session>& s, std::vector<uint8_t> pdu, bool isPing);
    void SendUdp(const std::shared_ptr<Session>& s, const std::vector<uint8_t>& pdu, bool foreign);
    void NotifyAll(uint16_t cid, uint16_t fid, uint32_t neId, const std::vector<TextRecord>& records,
                   uint32_t unitSize, const std::string& toUser, bool foreign);
    std::vector<std::shared_ptr<Session>> Sessions();

    friend class SessionContext;

    SimOptions options_;
    SimNetwork net_;
    std::mutex netMutex_;          // handlers run one at a time
    std::mutex sessionsMutex_;
    std::vector<std::shared_ptr<Session>> sessions_;
    std::mutex faultMutex_;
    std::vector<std::string> faults_;   // armed, each used once
    uint32_t forcePackets_ = 0;
    int listenFd_ = -1;
    int controlFd_ = -1;
    int udpFd_ = -1;
    int foreignUdpFd_ = -1;
    uint16_t port_ = 0;
    uint16_t controlPort_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<uint32_t> logons_{0};
    std::atomic<uint32_t> clientPings_{0};
    std::atomic<uint32_t> pingAnswers_{0};
    std::atomic<uint32_t> userLogs_{0};
    std::thread acceptThread_;
    std::thread controlThread_;
    std::thread pingThread_;
    std::mutex threadsMutex_;
    std::vector<std::thread> sessionThreads_;
};

// Answers a request through the registry; sets fields of the session. Used by
// the server and by tests of single handlers.
uint32_t NowSeconds();

} // namespace ovram::sim
