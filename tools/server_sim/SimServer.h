#pragma once
// The server simulator: a TCP listener speaking the server protocol on
// loopback, one thread per client connection, UDP notifications to the port a
// client announced at log-on, and a control port through which tests inject
// faults and trigger notifications (one text command per line, answered with
// one line starting "ok" or "error").
//
// Control commands:
//   fault <name> [arg]   arms a fault for the next reply to a request (not
//                        to a keep-alive); faults queue and act once each:
//     split-header MS    the first 30 bytes, a pause of MS ms, the rest
//     close-mid          100 bytes of the reply, then the connection closes
//     stall-mid          100 bytes of the reply, then nothing more
//     size-zero | size-small | size-large
//                        length word giving a size of 0, of 4, or above 1,024,000
//     seq-first          the reply as packet 2 of 2
//     seq-order          packet 1 of 3, then packet 3
//     seq-mismatch       packet 2 of 3 with another invoke id
//     count-overrun      RealCount 5 above the records sent
//     late MS            the reply after MS ms
//     no-reply           no reply at all
//     error TEXT         an ERROR reply with TEXT instead of the answer
//     cid N | fid N      the reply with its class (function) number rewritten to N
//     late-as MS N       the reply after MS ms, its function rewritten to N
//     ahead ID N         before the reply, a copy of it with invoke id ID and
//                        function N
//   packets N            the next reply as N packets (1: one PDU, whatever its size)
//   clear                forgets armed faults
//   notify-mail TO TEXT  a mail notification (TO "*" for all) from the server's address
//   notify-foreign TO TEXT  the same from 127.0.0.2
//   notify-account NAME  an account-created notification
//   notify-alarm NE ENTITY BITS [SEVERITY [PLANNED ONLINE]]
//                        an alarm change of one entity (BITS in hex, severity 2
//                        unless given), kept as the entity's current alarm,
//                        then the network's alarm summary
//   notify-burst COUNT NE ENTITY [BITS]
//                        COUNT alarm changes of one entity (alarm bits 1, 2, ...
//                        in hexadecimal, or BITS for every one) as fast as they
//                        can be sent, each followed by the alarm summary
//   ping                 the server's keep-alive to every logged-on client (TCP)
//   drop                 closes every client connection
//   users N              adds N generated users (large answers)
//   status               "ok logons=.. logoffs=.. pings=.. ping-answers=.. userlogs=.. online=.. refused=..
//                        connections=.. open=.. relogons=.. stray-answers=.." (refused: requests answered
//                        "not logged on"; connections: accepted; open: accepted and not yet read to
//                        their end; relogons: log-ons on a connection that had logged on before;
//                        stray-answers: keep-alive answers to no ping of their connection, or after
//                        its log-off and before a new log-on)
//   last-userlog         the last operation-log record: user|object|action|text|NE
//   fault-ne NE TEXT     the next request for that NE is answered ERROR with TEXT
//   requests             "ok" and every request taken since the last
//                        requests-clear, each as CID/FID/NE/records
//   requests-clear       forgets the requests taken
//   store-set CID NE OFFSET:WIDTH=TEXT|...
//                        writes fields into the rows of a class's store (of
//                        that NE), as an NE's counters move
//   store-add CID NE OFFSET:WIDTH=TEXT|...
//                        adds a row of zeros with those fields to a class's
//                        store (of that NE); the fields may hold spaces
//   state                "ok", then what the network holds (every store seeded
//                        first, so that a first read moves nothing), one line
//                        an item (its fields as a client reads them: trimmed,
//                        those that read as empty or zero left out) or a
//                        stored row, the operation log left out: two answers
//                        differ exactly when stored data changed
//   reset                the network loaded again as the server started with
//                        it (what clients changed is gone); armed faults, NE
//                        faults, forced packets and the requests taken are
//                        forgotten; connections and their log-ons stay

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
    // A generated network added to the data file's: this many NEs, spread
    // over this many new locations (0: over the data file's locations).
    uint32_t generateNes = 0;
    uint32_t generateLocations = 0;
};

// Loads a network data file into `net`: one item per line,
// "<kind> key=value key=value ...", '#' starts a comment, a value runs to the
// next " key=" so names may hold blanks. False with a message on error.
bool LoadNetworkFile(const std::string& path, SimNetwork& net, std::string* error);

// Adds `locations` locations and `nes` NEs to `net`, numbered after the
// items it holds. A tenth of the locations (at least one) form the top level,
// the others lie below them in turn; the NEs are spread over the new locations
// in turn (over the locations already there when no new ones are asked for,
// at the top of the tree when there are none). NE names ("DSLAM-00042")
// are numbered in another order than the ids, as a real network's are; the
// NEs alternate between the two sample models and take addresses 10.a.b.c.
void GenerateNetwork(SimNetwork& net, uint32_t nes, uint32_t locations);

// One request the simulator took (keep-alives and operation-log records aside).
struct SimRequest {
    uint16_t cid = 0;
    uint16_t fid = 0;
    uint32_t neId = 0;
    uint32_t records = 0;
};

class SimServer {
public:
    explicit SimServer(SimOptions options);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    bool Start(std::string* error);
    void Stop();
    // Started and not stopped since.
    bool Running() const { return listenFd_ >= 0; }
    uint16_t Port() const { return port_; }
    uint16_t ControlPort() const { return controlPort_; }

    // Runs one control command (what a control-port line does).
    std::string Control(const std::string& line);
    // The requests taken since the last requests-clear, in order.
    std::vector<SimRequest> Requests();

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
    // One alarm change of an entity, kept as its current alarm, then the
    // network's alarm summary, to every logged-on client.
    void NotifyAlarm(uint32_t ne, uint32_t entity, const std::string& bits, const std::string& severity,
                     const std::string& planned, const std::string& online);
    void NotifyAll(uint16_t cid, uint16_t fid, uint32_t neId, const std::vector<TextRecord>& records,
                   uint32_t unitSize, const std::string& toUser, bool foreign, const Session* except = nullptr);
    std::vector<std::shared_ptr<Session>> Sessions();
    // Ends every open session's connection, both ways.
    void ShutdownSessions();

    friend class SessionContext;

    // The data file's network and the generated one, into `net`.
    bool LoadNetwork(SimNetwork& net, std::string* error) const;

    SimOptions options_;
    SimNetwork net_;
    std::mutex netMutex_;          // handlers run one at a time
    std::mutex sessionsMutex_;
    std::vector<std::shared_ptr<Session>> sessions_;
    std::mutex faultMutex_;
    std::vector<std::string> faults_;   // armed, each used once
    std::vector<std::pair<uint32_t, std::string>> neFaults_; // NE, error text; each used once
    std::vector<SimRequest> requests_;
    uint32_t forcePackets_ = 0;
    int listenFd_ = -1;
    int controlFd_ = -1;
    int udpFd_ = -1;
    int foreignUdpFd_ = -1;
    uint16_t port_ = 0;
    uint16_t controlPort_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<uint32_t> logons_{0};
    std::atomic<uint32_t> logoffs_{0};
    std::atomic<uint32_t> connections_{0};   // accepted
    std::atomic<uint32_t> relogons_{0};      // a second log-on on one connection
    std::atomic<uint32_t> strayAnswers_{0};  // keep-alive answers to no ping of their connection
    std::atomic<uint32_t> unsentNotes_{0};   // notifications the UDP socket refused to send
    std::atomic<uint32_t> clientPings_{0};
    std::atomic<uint32_t> pingAnswers_{0};
    std::atomic<uint32_t> userLogs_{0};
    std::atomic<uint32_t> refused_{0};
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
