/*
 * Answers client PDUs over TCP from an in-memory network and sends notifications as UDP datagrams,
 * while a line-based control socket injects faults, changes data and reports counters. The accept
 * thread gives each connection its own thread, which reads one PDU at a time and passes it to
 * HandlePdu. Handlers run under netMutex_; their answers and notes gather in a SessionContext and
 * go out once that lock is free. Where locks nest here, netMutex_ is taken before sessionsMutex_
 * or faultMutex_. Start opens the sockets before its threads run, and Stop joins the threads
 * before closing them.
 */
#include "tools/server_sim/SimServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "comm/EmsCatalogue.h"
#include "comm/EmsText.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {

using comm::CEmsPdu;

uint32_t NowSeconds() { return uint32_t(std::time(nullptr)); }

namespace {

// Serves twice: as the largest request ServeSession accepts and as the piece length after which
// WireForm inserts its extra bytes.
constexpr uint32_t kPiece = 600000;
constexpr std::size_t kMaxDatagram = 1600;
// The most alarms one burst command sends.
constexpr uint32_t kMaxBurst = 100000;

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Loops because send may take only part of the buffer. MSG_NOSIGNAL turns a write to a closed peer
// into an error return; without it the SIGPIPE would end the whole process. The caller holds the
// session's write lock where other threads may write to the same socket.
bool WriteAll(int fd, const uint8_t* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += k;
        n -= std::size_t(k);
    }
    return true;
}

// Reads exactly n bytes; false on close, error or stop.
bool ReadAll(int fd, uint8_t* p, std::size_t n, const std::atomic<bool>& stop)
{
    while (n > 0) {
        pollfd pfd{fd, POLLIN, 0};
        // The 100 ms limit bounds how long a silent client can delay a stop: the flag is looked at
        // after every wait, before any byte is read.
        const int r = ::poll(&pfd, 1, 100);
        if (stop)
            return false;
        if (r <= 0)
            continue;
        const ssize_t k = ::recv(fd, p, n, 0);
        // A result of 0 means that the peer closed its side, so a PDU cut off in the middle ends
        // in false just as an error does.
        if (k <= 0) {
            if (k < 0 && errno == EINTR)
                continue;
            return false;
        }
        p += k;
        n -= std::size_t(k);
    }
    return true;
}

// Opens a TCP or UDP socket on an IPv4 address and returns its descriptor, or -1 with nothing left
// open. Port 0 lets the system choose a free port, which is why the port is read back through
// getsockname and handed out in bound; callers that don't need it pass null.
int Listen(const std::string& addr, uint16_t port, int type, uint16_t* bound)
{
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    // The chain stops at the first step that fails, so one branch closes the descriptor for all of
    // them. Only a stream socket is put into the listening state, since a datagram socket has no
    // connections to accept.
    if (::inet_pton(AF_INET, addr.c_str(), &a.sin_addr) != 1
        || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
        || (type == SOCK_STREAM && ::listen(fd, 16) != 0)) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    if (bound != nullptr)
        *bound = ntohs(a.sin_port);
    return fd;
}

// One PDU with the given header values and records.
std::vector<uint8_t> MakePdu(uint16_t cid, uint16_t fid, uint32_t invoke, uint32_t ne,
                             const std::vector<TextRecord>& recs, std::size_t first, std::size_t count,
                             uint32_t unit, uint32_t total, uint32_t seq, uint32_t num)
{
    CEmsPdu pdu;
    // A refused build gives an empty vector, which SendReply takes as nothing to send. Without
    // records the unit size is passed as 0, whatever the caller gave.
    if (pdu.Build(cid, fid, invoke, ne, uint32_t(count), total, count ? unit : 0) != 0)
        return {};
    for (std::size_t i = 0; i < count; ++i) {
        const TextRecord& r = recs[first + i];
        // At most one unit is copied, so a record longer than the unit is cut and cannot run into
        // the next record's place.
        std::memcpy(pdu.GetRecord(uint32_t(i)), r.data(), r.size() < unit ? r.size() : unit);
    }
    std::vector<uint8_t> out(pdu.Buffer(), pdu.Buffer() + pdu.Size());
    comm::WritePduField(out.data(), comm::kPduMsgSeq, seq);
    comm::WritePduField(out.data(), comm::kPduMsgNum, num);
    return out;
}

// A PDU above 600,000 bytes travels with 4 extra bytes before every further piece.
std::vector<uint8_t> WireForm(const std::vector<uint8_t>& pdu)
{
    if (pdu.size() <= kPiece)
        return pdu;
    std::vector<uint8_t> out;
    // Example: 1,300,000 bytes go out as pieces of 600,000, 600,000 and 100,000 with 4 filler
    // bytes before the second and the third, 1,300,008 bytes in all. Exactly 600,000 bytes travel
    // unchanged.
    for (std::size_t off = 0; off < pdu.size(); off += kPiece) {
        if (off != 0)
            out.insert(out.end(), 4, uint8_t(0xEE));
        const std::size_t n = pdu.size() - off < kPiece ? pdu.size() - off : kPiece;
        out.insert(out.end(), pdu.begin() + long(off), pdu.begin() + long(off + n));
    }
    return out;
}

// Overwrites the first four bytes, lowest byte first, so 0xFFFFFFFC is stored as FC FF FF FF. The
// PDU must hold at least four bytes; its real size stays as it was, so the word and the bytes sent
// can be made to disagree.
void SetLengthWord(std::vector<uint8_t>& pdu, uint32_t word)
{
    pdu[0] = uint8_t(word);
    pdu[1] = uint8_t(word >> 8);
    pdu[2] = uint8_t(word >> 16);
    pdu[3] = uint8_t(word >> 24);
}

} // namespace

// State of one client connection, shared by its own thread, the control and ping threads and
// whoever holds a copy of the session list. The shared pointer keeps it alive after it has left
// the list, so a holder must check fd under writeMutex before it writes.
struct SimServer::Session {
    // Closed and set to -1 only by the session's own thread, under writeMutex. That thread may
    // therefore read from it without the lock, while others need the lock to use it.
    int fd = -1;
    // Held for a whole PDU, so that a ping from another thread cannot land between the bytes of a
    // reply.
    std::mutex writeMutex;
    SimSessionInfo info;   // guarded by the server's network mutex
    std::atomic<bool> closed{false};
    // Keep-alive bookkeeping of this connection: pings the server sent, and
    // whether the client has logged on (and off) on it.
    std::atomic<uint32_t> pingsSent{0};
    // Compared with pingsSent: an answer that raises this count above the pings sent counts as
    // stray.
    std::atomic<uint32_t> pingAnswers{0};
    std::atomic<uint32_t> logons{0};
    std::atomic<bool> loggedOff{false};
    // Notification datagrams sent to this client, and whether a request of
    // its is being handled (its answers and notifications not all out yet).
    std::atomic<uint64_t> notesSent{0};
    std::atomic<bool> handling{false};
};

// What a handler sees: the request and a place for its answers.
class SessionContext : public SimContext {
public:
    // Keeps references only, so the server, the session and the request must outlive the context.
    // HandlePdu makes it on its stack for a single request.
    SessionContext(SimServer& server, SimServer::Session& session, const CEmsPdu& request)
        : server_(server), session_(session), request_(request)
    {
    }
    const CEmsPdu& Request() const override { return request_; }
    SimNetwork& Network() override { return server_.net_; }
    SimSessionInfo& Session() override { return session_.info; }
    void Reply(uint16_t fid, const std::vector<TextRecord>& records, uint32_t unitSize, uint32_t neId,
               uint16_t cid) override
    {
        // Nothing is sent here, because the handler runs with the network mutex held. The answer
        // waits in the list until HandlePdu has released it, and several answers leave in the
        // order they were added. A class of 0 stands for the request's own class.
        Answer a;
        a.cid = cid != 0 ? cid : uint16_t(request_.Cid());
        a.fid = fid;
        a.ne = neId;
        a.records = records;
        a.unit = unitSize;
        answers.push_back(std::move(a));
    }
    void ReplyPage(uint16_t fid, const std::vector<TextRecord>& records, uint32_t unitSize, uint32_t total,
                   uint32_t neId) override
    {
        Reply(fid, records, unitSize, neId, 0);
        // Reply has just appended the answer, so the last element is the one to mark. The total
        // lets a page of 50 records out of 1,000 announce 1,000; a total of 0 falls back to the
        // number of records sent.
        answers.back().total = total;
    }
    void ReplyError(const std::string& text) override
    {
        // One byte more than the text, so that the record ends in a zero: "not logged on" has 13
        // characters and gives a record of 14 bytes.
        TextRecord r(text.size() + 1, 0);
        std::copy(text.begin(), text.end(), r.begin());
        Reply(comm::kFidError, {r}, uint32_t(r.size()), 0, 0);
    }
    void Notify(uint16_t cid, uint16_t fid, uint32_t neId, const std::vector<TextRecord>& records,
                uint32_t unitSize, const std::string& toUser) override
    {
        notes.push_back(Note{cid, fid, neId, records, unitSize, toUser});
    }
    std::vector<SimSessionInfo> LoggedOnSessions() override
    {
        // Reads the sessions' info, which the network mutex guards. HandlePdu already holds that
        // mutex while a handler runs, so taking it again here would deadlock.
        std::vector<SimSessionInfo> on;
        for (const std::shared_ptr<SimServer::Session>& s : server_.Sessions())
            if (s->info.loggedOn && !s->closed)
                on.push_back(s->info);
        return on;
    }
    void NotifyOthers(uint16_t cid, uint16_t fid, uint32_t neId, const std::vector<TextRecord>& records,
                      uint32_t unitSize) override
    {
        notes.push_back(Note{cid, fid, neId, records, unitSize, "", true});
    }

    // One reply waiting to be sent. HandlePdu may spread its records over several packets, which
    // then share the class, function, NE and total.
    struct Answer {
        uint16_t cid = 0, fid = 0;
        uint32_t ne = 0;
        std::vector<TextRecord> records;
        uint32_t unit = 0;
        uint32_t total = 0; // 0: the records' count
    };
    // One notification waiting to be sent. An empty toUser addresses every logged-on client;
    // othersOnly leaves out the session whose request caused it.
    struct Note {
        uint16_t cid, fid;
        uint32_t ne;
        std::vector<TextRecord> records;
        uint32_t unit;
        std::string toUser;
        bool othersOnly = false;
    };
    std::vector<Answer> answers;
    std::vector<Note> notes;

private:
    SimServer& server_;
    SimServer::Session& session_;
    const CEmsPdu& request_;
};

// Reads one item per line: a kind followed by key=value words. A word that doesn't start with a
// key continues the previous value, so "user name=ab comment=two words" gives the comment "two
// words". Items are appended to net as they are read, so on failure those of the earlier lines are
// already in it.
bool LoadNetworkFile(const std::string& path, SimNetwork& net, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        if (error)
            *error = "cannot open " + path;
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Everything from the first '#' on is dropped, also inside a value, so a value cannot
        // contain that character. A line left empty by this is skipped.
        const auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string kind, word;
        if (!(words >> kind))
            continue;
        SimItem item;
        item.kind = kind;
        std::string key;
        while (words >> word) {
            const auto eq = word.find('=');
            // A key is one or more lower-case letters, digits or underscores before the first '='.
            // "a=b=c" sets a to "b=c", while "A=b" or "=b" is not a key and joins the value before
            // it.
            bool isKey = eq != std::string::npos && eq > 0;
            for (std::size_t i = 0; isKey && i < eq; ++i)
                isKey = (word[i] >= 'a' && word[i] <= 'z') || (word[i] >= '0' && word[i] <= '9') || word[i] == '_';
            if (isKey) {
                key = word.substr(0, eq);
                item.fields[key] = word.substr(eq + 1);
            } else if (!key.empty()) {
                // Words are joined by a single space, whatever spacing the line had between them.
                item.fields[key] += " " + word;
            } else {
                if (error)
                    *error = path + ":" + std::to_string(lineNo) + ": value without key";
                return false;
            }
        }
        net.items.push_back(std::move(item));
    }
    return true;
}

SimServer::SimServer(SimOptions options) : options_(std::move(options)) {}

SimServer::~SimServer() { Stop(); }

// Fills the given network instead of the server's own, so that Start and the reset command build
// it the same way. The file comes first and generated entries are added to it; with neither
// configured the network is left as passed in.
bool SimServer::LoadNetwork(SimNetwork& net, std::string* error) const
{
    if (!options_.dataFile.empty() && !LoadNetworkFile(options_.dataFile, net, error))
        return false;
    if (options_.generateNes != 0 || options_.generateLocations != 0)
        GenerateNetwork(net, options_.generateNes, options_.generateLocations);
    return true;
}

bool SimServer::Start(std::string* error)
{
    if (!LoadNetwork(net_, error))
        return false;
    // The ports really bound are kept in port_ and controlPort_, which matters when the options
    // ask for port 0.
    listenFd_ = Listen(options_.bindAddress, options_.port, SOCK_STREAM, &port_);
    controlFd_ = Listen(options_.bindAddress, options_.controlPort, SOCK_STREAM, &controlPort_);
    udpFd_ = Listen(options_.bindAddress, 0, SOCK_DGRAM, nullptr);
    // A second source address on the loopback net for the foreign-sender fault.
    foreignUdpFd_ = Listen("127.0.0.2", 0, SOCK_DGRAM, nullptr);
    // The foreign socket is not checked: the server can run without it, and SendUdp then drops
    // just the datagrams meant to come from that address.
    if (listenFd_ < 0 || controlFd_ < 0 || udpFd_ < 0) {
        if (error)
            *error = "cannot listen on " + options_.bindAddress + ":" + std::to_string(options_.port);
        Stop();
        return false;
    }
    // Cleared before the first thread starts, since every loop ends as soon as it sees the flag
    // set.
    stop_ = false;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    controlThread_ = std::thread([this] { ControlLoop(); });
    if (options_.pingIntervalMs != 0)
        pingThread_ = std::thread([this] { PingLoop(); });
    return true;
}

// Ends all threads and then closes the sockets. It can run again, as it does when the destructor
// follows an explicit call: by then no thread is joinable and the descriptors are -1.
void SimServer::Stop()
{
    stop_ = true;
    for (int* fd : {&listenFd_, &controlFd_}) {
        if (*fd >= 0)
            ::shutdown(*fd, SHUT_RDWR);
    }
    ShutdownSessions();
    // The accept thread is joined before the session threads are collected, so none can be added
    // after the swap below. A connection accepted after ShutdownSessions ends by itself, because
    // ServeSession checks the stop flag.
    if (acceptThread_.joinable())
        acceptThread_.join();
    if (controlThread_.joinable())
        controlThread_.join();
    if (pingThread_.joinable())
        pingThread_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(threadsMutex_);
        // The threads are taken out under the lock but joined without it.
        threads.swap(sessionThreads_);
    }
    for (auto& t : threads)
        t.join();
    // Closed last, because the threads joined above poll these descriptors or send through them. A
    // number closed earlier could be given to another socket while still in use.
    for (int* fd : {&listenFd_, &controlFd_, &udpFd_, &foreignUdpFd_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// Returns a copy of the list, so callers can walk it and write to slow clients without holding the
// list's lock. A session in the copy may end meanwhile.
std::vector<std::shared_ptr<SimServer::Session>> SimServer::Sessions()
{
    std::lock_guard<std::mutex> lock(sessionsMutex_);
    return sessions_;
}

void SimServer::ShutdownSessions()
{
    // A session that ends on its own closes its socket under its write
    // lock: read the descriptor under it too, or the number may already
    // name another socket of the process.
    for (auto& s : Sessions()) {
        std::lock_guard<std::mutex> lock(s->writeMutex);
        if (s->fd >= 0)
            ::shutdown(s->fd, SHUT_RDWR);
    }
}

void SimServer::AcceptLoop()
{
    while (!stop_) {
        pollfd pfd{listenFd_, POLLIN, 0};
        // The timeout brings the loop back to the stop flag at least every 100 ms when nobody
        // connects.
        if (::poll(&pfd, 1, 100) <= 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto s = std::make_shared<Session>();
        s->fd = fd;
        ++connections_;
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len);
        // Kept in network byte order and used by SendUdp as the target address, so notifications
        // go to the host the TCP connection came from.
        std::memcpy(s->info.peerIp, &peer.sin_addr, 4);
        {
            std::lock_guard<std::mutex> lock(sessionsMutex_);
            // Listed before its thread starts, so that the thread finds the entry when it removes
            // it at its end.
            sessions_.push_back(s);
        }
        std::lock_guard<std::mutex> lock(threadsMutex_);
        // The lambda holds its own shared pointer, which keeps the session alive for the whole run
        // of the thread. The thread object stays in the list until Stop joins it, even when its
        // client left long before.
        sessionThreads_.emplace_back([this, s] { ServeSession(s); });
    }
}

// Runs on the connection's own thread: reads the 4-byte length word, then the rest of the PDU, and
// handles it before reading the next, so requests of one client are answered in order. A bad
// length ends the connection, since the start of the next PDU can no longer be found.
void SimServer::ServeSession(std::shared_ptr<Session> s)
{
    std::vector<uint8_t> buf;
    while (!stop_ && !s->closed) {
        uint8_t head[4];
        if (!ReadAll(s->fd, head, 4, stop_))
            break;
        const uint32_t size = comm::EmsPduLength(head);
        // A client never sends more than 600,000 bytes at once.
        if (size < comm::kPduHeaderSize || size > kPiece)
            break;
        buf.assign(size, 0);
        // The length word belongs to the PDU, so it is put back in front before the whole is
        // parsed.
        std::memcpy(buf.data(), head, 4);
        if (!ReadAll(s->fd, buf.data() + 4, size - 4, stop_))
            break;
        s->handling = true;
        HandlePdu(s, buf.data(), size);
        s->handling = false;
    }
    // The end runs in steps: mark the session closed, log it off, take it out of the list, then
    // close the socket. Each lock is released before the next is taken. Threads that still hold
    // the session see fd as -1 and leave the socket alone.
    s->closed = true;
    {
        std::lock_guard<std::mutex> lock(netMutex_);
        s->info.loggedOn = false;
    }
    {
        std::lock_guard<std::mutex> lock(sessionsMutex_);
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
            if (it->get() == s.get()) {
                sessions_.erase(it);
                break;
            }
    }
    std::lock_guard<std::mutex> lock(s->writeMutex);
    ::close(s->fd);
    s->fd = -1;
}

// Takes one request through four steps: keep-alive answers are only counted, the network mutex is
// held while a handler or an injected error fills the context, then the answers are cut into
// packets and sent, and the notes follow last. A PDU that cannot be attached is dropped without an
// answer.
void SimServer::HandlePdu(const std::shared_ptr<Session>& s, const uint8_t* bytes, uint32_t size)
{
    CEmsPdu rq;
    if (rq.Attach(bytes, size) != 0)
        return;
    const uint16_t cid = uint16_t(rq.Cid());
    const uint16_t fid = uint16_t(rq.Fid());

    // Protocol-level messages: keep-alive both ways and the operation log.
    if (cid == comm::kCidPing && fid == comm::kFidCreateReply) {
        ++pingAnswers_;
        // An answer to no ping of this connection, or after its log-off.
        if (++s->pingAnswers > s->pingsSent.load() || s->loggedOff.load())
            ++strayAnswers_;
        return;
    }
    const bool isPing = cid == comm::kCidPing && fid == comm::kFidCreate;

    SessionContext ctx(*this, *s, rq);
    {
        std::lock_guard<std::mutex> lock(netMutex_);
        // Remembered so that a change made by the handler shows afterwards as a log-on or log-off,
        // without this code knowing which request caused it.
        const bool wasOn = s->info.loggedOn;
        if (isPing) {
            ++clientPings_;
            // Pings are answered before the log-on check, so a client that has not logged on gets
            // its answer too.
            ctx.Reply(comm::kFidCreateReply, std::vector<TextRecord>{}, 0, 0, 0);
        } else if (cid == comm::kCidUserLog && fid == comm::kFidCreate) {
            // An operation-log record follows a change; it is never answered.
            if (s->info.loggedOn && rq.RecordCount() == 1 && rq.RecordSize() == 186) {
                SimTextTable& log = net_.Table(comm::kCidUserLog, 186, 0, 12);
                TextRecord r(rq.GetRecord(0), rq.GetRecord(0) + 186);
                // The server numbers the entries itself: whatever the client put into the first 12
                // bytes is replaced by the row count plus one.
                PutText(r, 0, 12, std::to_string(log.rows.size() + 1));
                log.rows.push_back({0, r});
                ++userLogs_;
            }
            // Leaves before the request list and the fault queue are touched, so a log record
            // neither uses up an injected error nor shows in the "requests" answer.
            return;
        } else if (!s->info.loggedOn && !(cid == comm::kCidAccount && fid == comm::kFidLogon)) {
            ++refused_;
            ctx.ReplyError("not logged on");
        } else {
            bool errorFault = false;
            std::string errorText;
            {
                std::lock_guard<std::mutex> fl(faultMutex_);
                // Recorded before a fault or a handler decides the outcome, so requests answered
                // with an error are listed as well. Pings and requests refused for want of a
                // log-on never get here.
                requests_.push_back({cid, fid, rq.NeId(), rq.RecordCount()});
                for (auto it = neFaults_.begin(); it != neFaults_.end(); ++it)
                    if (it->first == rq.NeId()) {
                        errorText = it->second;
                        // Each NE fault works once. The loop ends right after the erase, which
                        // makes the iterator invalid.
                        neFaults_.erase(it);
                        errorFault = true;
                        break;
                    }
                // Looks for the first "error " entry anywhere in the queue, past faults of other
                // kinds, which SendReply uses up. The errorFault condition keeps this entry for a
                // later request when an NE fault has already matched. The text starts after the 6
                // characters of "error ".
                for (auto it = faults_.begin(); !errorFault && it != faults_.end(); ++it)
                    if (it->rfind("error ", 0) == 0) {
                        errorText = it->substr(6);
                        faults_.erase(it);
                        errorFault = true;
                        break;
                    }
            }
            if (errorFault) {
                ctx.ReplyError(errorText);
            } else if (SimHandlerFn fn = FindSimHandler(cid, fid)) {
                fn(ctx);
            } else {
                ctx.ReplyError("unsupported request");
            }
        }
        if (!wasOn && s->info.loggedOn) {
            ++logons_;
            if (++s->logons > 1)
                ++relogons_;
            // Logged on again on the same connection: answers are owed again.
            s->loggedOff = false;
        }
        if (wasOn && !s->info.loggedOn) {
            ++logoffs_;
            s->loggedOff = true;
        }
    }
    // The network mutex is free from here on: a delayed answer must not stop other clients, and
    // NotifyAll takes the same mutex itself.
    for (const auto& a : ctx.answers) {
        const std::size_t count = a.records.size();
        const uint64_t bytesOfRecords = uint64_t(count) * a.unit;
        uint32_t packets = 0;
        if (!isPing) {
            std::lock_guard<std::mutex> fl(faultMutex_);
            // A forced packet count serves one answer and is then cleared. Pings leave it alone,
            // so a keep-alive in between cannot use it up.
            packets = forcePackets_;
            forcePackets_ = 0;
        }
        // Large answers come as numbered packets, as a real server sends them
        // (unless a test asked for a packet count, 1 giving one large PDU).
        if (packets == 0) {
            packets = 1;
            // Finds the smallest count that brings the average to 500,000 bytes or less: 1,200,000
            // bytes give 600,000 with two packets and 400,000 with three, so three are sent.
            while (bytesOfRecords / packets > 500000)
                ++packets;
        }
        // No packet may be without records, except that an empty answer still needs one packet to
        // reach the client at all.
        if (count == 0 || packets > count)
            packets = count == 0 ? 1 : uint32_t(count);
        std::vector<uint8_t> all;
        std::size_t first = 0;
        for (uint32_t p = 0; p < packets; ++p) {
            // The remainder goes to the first packets, one record each: 10 records in 3 packets
            // make 4, 3 and 3.
            const std::size_t n = count / packets + (p < count % packets ? 1 : 0);
            std::vector<uint8_t> pdu = MakePdu(a.cid, a.fid, rq.InvokeId(), a.ne, a.records, first, n, a.unit,
                                               a.total != 0 ? a.total : uint32_t(count), p + 1, packets);
            first += n;
            // Packets are sent one by one so that faults can act on each.
            SendReply(s, std::move(pdu), isPing);
        }
    }
    // Notes go out after all answers of the request, so a client's own answer is written before
    // the notifications that its change causes.
    for (const auto& n : ctx.notes)
        NotifyAll(n.cid, n.fid, n.ne, n.records, n.unit, n.toUser, false, n.othersOnly ? s.get() : nullptr);
}

// Sends one packet, altered by at most one queued fault. Changes to header fields come first, then
// the wire form is built, and the faults that split or cut the byte stream act last, under the
// write lock. Each packet takes its own fault: with three queued, an answer of three packets uses
// one each.
void SimServer::SendReply(const std::shared_ptr<Session>& s, std::vector<uint8_t> pdu, bool isPing)
{
    if (pdu.empty())
        return;
    std::string fault;
    if (!isPing) {
        std::lock_guard<std::mutex> fl(faultMutex_);
        // An "error " entry at the front is left for HandlePdu, which answers a whole request with
        // it. Faults queued behind it wait until it is gone.
        if (!faults_.empty() && faults_.front().rfind("error ", 0) != 0) {
            fault = faults_.front();
            faults_.erase(faults_.begin());
        }
    }
    std::istringstream fs(fault);
    std::string name;
    uint32_t arg = 0, arg2 = 0;
    // A missing argument stays 0, so "late 500" gives 500 and 0. Without a fault the name is empty
    // and none of the cases below matches.
    fs >> name >> arg >> arg2;

    if (name == "no-reply")
        return;
    // The delay comes before the write lock is taken, so pings can still go out on this connection
    // meanwhile.
    if (name == "late" || name == "late-as")
        SleepMs(arg);
    // A proxy that held the answer and hands it on as another function.
    if (name == "late-as")
        comm::WritePduField(pdu.data(), comm::kPduFid, arg2);
    // Only the length word is changed in these three cases, and every byte of the PDU is still
    // sent. Adding 4 to the word used here wraps to 0 in 32 bits.
    if (name == "size-zero")
        SetLengthWord(pdu, 0xFFFFFFFCu);
    if (name == "size-small")
        SetLengthWord(pdu, 0);
    if (name == "size-large")
        SetLengthWord(pdu, comm::kMaxPduSize + 100000 - 4);
    // A proxy that rewrites the reply's class or function number.
    if (name == "cid")
        comm::WritePduField(pdu.data(), comm::kPduCid, arg);
    if (name == "fid")
        comm::WritePduField(pdu.data(), comm::kPduFid, arg);
    // The header announces five records more than the PDU carries.
    if (name == "count-overrun")
        comm::WritePduField(pdu.data(), comm::kPduRealCount,
                            unsigned(comm::ReadPduField(pdu.data(), comm::kPduRealCount) + 5));
    // The packet claims to be the second of two, though no first one was sent before it.
    if (name == "seq-first") {
        comm::WritePduField(pdu.data(), comm::kPduMsgSeq, 2);
        comm::WritePduField(pdu.data(), comm::kPduMsgNum, 2);
    }

    std::vector<uint8_t> wire = WireForm(pdu);
    std::lock_guard<std::mutex> lock(s->writeMutex);
    // The client may have gone while the answer was prepared or delayed; -1 shows that the
    // session's thread has already closed the socket.
    if (s->fd < 0)
        return;
    if (name == "ahead") {
        // A copy of the answer under another invoke id and function goes
        // first, as a forged or stale reply would.
        std::vector<uint8_t> copy = pdu;
        comm::WritePduField(copy.data(), comm::kPduInvokeId, arg);
        comm::WritePduField(copy.data(), comm::kPduFid, arg2);
        const std::vector<uint8_t> forged = WireForm(copy);
        WriteAll(s->fd, forged.data(), forged.size());
    }
    if (name == "split-header") {
        // The pause happens with the write lock held, so no ping can slip in between the two
        // parts.
        WriteAll(s->fd, wire.data(), 30);
        SleepMs(arg);
        WriteAll(s->fd, wire.data() + 30, wire.size() - 30);
        return;
    }
    if (name == "stall-mid") {
        // Part of the reply, then silence on an open connection.
        WriteAll(s->fd, wire.data(), wire.size() > 100 ? 100 : wire.size() / 2);
        return;
    }
    if (name == "close-mid") {
        WriteAll(s->fd, wire.data(), wire.size() > 100 ? 100 : wire.size() / 2);
        ::shutdown(s->fd, SHUT_RDWR);
        // Only shut down here: the session's own thread closes the descriptor once its loop ends.
        s->closed = true;
        return;
    }
    if (name == "seq-mismatch" || name == "seq-order") {
        // The answer goes out as two packets; the second one is wrong.
        const long count = comm::ReadPduField(pdu.data(), comm::kPduRealCount);
        const uint32_t unit = uint32_t(comm::ReadPduField(pdu.data(), comm::kPduUnitSize));
        std::vector<uint8_t> second = pdu;
        // Both packets announce three in all. For an answer that was a single packet,
        // "seq-mismatch" sends numbers 1 and 2, the second under the next invoke id, while
        // "seq-order" sends 1 and 3, leaving out 2.
        comm::WritePduField(pdu.data(), comm::kPduMsgNum, 3);
        comm::WritePduField(second.data(), comm::kPduMsgNum, 3);
        if (name == "seq-mismatch") {
            comm::WritePduField(second.data(), comm::kPduMsgSeq, 2);
            comm::WritePduField(second.data(), comm::kPduInvokeId,
                                unsigned(comm::ReadPduField(pdu.data(), comm::kPduInvokeId) + 1));
        } else {
            comm::WritePduField(second.data(), comm::kPduMsgSeq, 3);
        }
        (void)count;
        (void)unit;
        // The edited PDUs are sent directly, since the wire form was built before these changes.
        WriteAll(s->fd, pdu.data(), pdu.size());
        WriteAll(s->fd, second.data(), second.size());
        return;
    }
    WriteAll(s->fd, wire.data(), wire.size());
}

// Sends one datagram to the address of the client's TCP connection and its notification port. A
// port of 0 means there is nowhere to send, and the call does nothing.
void SimServer::SendUdp(const std::shared_ptr<Session>& s, const std::vector<uint8_t>& pdu, bool foreign)
{
    uint8_t ip[4];
    uint16_t port;
    {
        // Called with the network mutex held by the caller.
        std::memcpy(ip, s->info.peerIp, 4);
        port = s->info.udpPort;
    }
    if (port == 0)
        return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    std::memcpy(&to.sin_addr, ip, 4);
    const int fd = foreign ? foreignUdpFd_ : udpFd_;
    // A datagram the socket refuses never reaches the client, which cannot
    // count it: the status tells a test so.
    if (fd < 0)
        return;
    if (::sendto(fd, pdu.data(), pdu.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0)
        ++unsentNotes_;
    else
        ++s->notesSent;
}

// Sends records to every logged-on session, or just to those of toUser, leaving out the one in
// except. It locks netMutex_ itself, so a caller must not hold it, and it keeps the lock through
// all sends because SendUdp reads the session's info.
void SimServer::NotifyAll(uint16_t cid, uint16_t fid, uint32_t neId, const std::vector<TextRecord>& records,
                          uint32_t unitSize, const std::string& toUser, bool foreign, const Session* except)
{
    std::unique_lock<std::mutex> lock(netMutex_, std::defer_lock);
    // NotifyAll runs after a handler (mutex free) or from a control command.
    lock.lock();
    // Shared by all calls, so each datagram gets the next number. The remainder keeps it below
    // 1,000,000: 999999 is followed by 0.
    static std::atomic<uint32_t> invoke{900000};
    for (auto& s : Sessions()) {
        if (!s->info.loggedOn || (!toUser.empty() && s->info.userName != toUser) || s.get() == except)
            continue;
        // A datagram holds at most 1600 bytes: as many records as fit.
        const std::size_t per = unitSize == 0 ? 1 : std::max<std::size_t>(1, (kMaxDatagram - 70) / unitSize);
        std::size_t first = 0;
        // The body runs before the test, so a notification without records is still sent once.
        // Each datagram gives the total over all of them but is numbered 1 of 1.
        do {
            const std::size_t n = std::min(per, records.size() - first);
            SendUdp(s, MakePdu(cid, fid, invoke++ % 1000000, neId, records, first, n, unitSize,
                               uint32_t(records.size()), 1, 1),
                    foreign);
            first += n;
        } while (first < records.size());
    }
}

void SimServer::NotifyAlarm(uint32_t ne, uint32_t entity, const std::string& bits, const std::string& severity,
                            const std::string& planned, const std::string& online)
{
    // One alarm change, as the server passes on what an NE reported. The
    // entity's current alarm row takes the change (not acknowledged yet),
    // so that later queries, synchronisations and acknowledgements see it;
    // the types not given stay the row's. The network's alarm summary follows.
    TextRecord r(112, 0);
    TextRecord summary;
    {
        // Held only while the rows are read and changed; it must be free again before NotifyAll,
        // which takes the same mutex. The store of class 25 has to be registered, as its
        // description is dereferenced at once.
        std::lock_guard<std::mutex> lock(netMutex_);
        SimTextTable& alarms = StoreTable(net_, *FindSimStore(25));
        const std::string key = std::to_string(entity);
        SimTextTable::Row* row = nullptr;
        for (SimTextTable::Row& candidate : alarms.rows)
            if (candidate.neId == ne && GetText(candidate.record.data(), candidate.record.size(), 0, 8) == key)
                row = &candidate;
        if (row != nullptr) {
            // The change is made on a copy of the old row, so fields that are not written below
            // keep their values.
            r = row->record;
        } else {
            // The entity's first alarm: the record carries the types the
            // entity has, as a server's would, or the client would take
            // the entity for one of no model.
            const std::string type = FittedEntityType(net_, ne, entity);
            PutText(r, 23, 8, type);
            PutText(r, 31, 8, type);
        }
        PutText(r, 0, 8, key);
        PutText(r, 8, 12, bits);
        PutText(r, 20, 3, severity);
        if (!planned.empty())
            PutText(r, 23, 8, planned);
        if (!online.empty())
            PutText(r, 31, 8, online);
        const std::string now = comm::FormatWireTime(NowSeconds());
        PutText(r, 39, 20, now);
        PutText(r, 59, 20, now);
        PutText(r, 79, 11, "");
        PutText(r, 90, 20, "");
        if (row != nullptr)
            row->record = r;
        else
            alarms.rows.push_back({ne, r});
        // Computed after the row is stored and under the same lock, so the counts include this
        // change.
        summary = ActiveAlarmSummary(net_);
    }
    // The alarm goes first and the summary second. The summary carries NE 0, as it covers the
    // whole network.
    NotifyAll(25, comm::kFidModify, ne, {r}, 112, "", false);
    NotifyAll(25, comm::kFidSummary, 0, {summary}, uint32_t(summary.size()), "", false);
}

void SimServer::PingLoop()
{
    auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.pingIntervalMs);
    while (!stop_) {
        SleepMs(20);
        if (std::chrono::steady_clock::now() < next)
            continue;
        // Moves on from the planned time, not from now, so the 20 ms steps add no drift: with an
        // interval of 1000 ms, a ping sent at 1013 is still followed by one due at 2000. After a
        // long hold-up the missed pings follow on successive steps.
        next += std::chrono::milliseconds(options_.pingIntervalMs);
        (void)Control("ping");
    }
}

// Serves one control connection at a time; a second one waits in the listen queue until the first
// is closed. Bytes are gathered up to a newline, and each line gets its answer before the next is
// read. A last line without a newline is dropped.
void SimServer::ControlLoop()
{
    while (!stop_) {
        pollfd pfd{controlFd_, POLLIN, 0};
        if (::poll(&pfd, 1, 100) <= 0)
            continue;
        const int fd = ::accept4(controlFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::string line;
        char c;
        while (!stop_) {
            pollfd cp{fd, POLLIN, 0};
            const int r = ::poll(&cp, 1, 100);
            if (r == 0)
                continue;
            if (r < 0 || ::recv(fd, &c, 1, 0) != 1)
                break;
            if (c != '\n') {
                line += c;
                continue;
            }
            const std::string answer = Control(line) + "\n";
            WriteAll(fd, reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
            line.clear();
        }
        ::close(fd);
    }
}

// Returns a copy, so the caller can go through it while new requests are being recorded.
std::vector<SimRequest> SimServer::Requests()
{
    std::lock_guard<std::mutex> fl(faultMutex_);
    return requests_;
}

// Runs one command line and returns its answer without the final newline. Both the control thread
// and the ping thread call it, so each command takes the locks it needs itself, and the caller
// must hold none of them.
std::string SimServer::Control(const std::string& line)
{
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "fault") {
        std::string rest;
        std::getline(in, rest);
        while (!rest.empty() && rest.front() == ' ')
            rest.erase(rest.begin());
        static const char* const kKnown[] = {"split-header", "close-mid", "size-zero", "size-small", "size-large",
                                             "seq-first", "seq-order", "seq-mismatch", "late", "no-reply", "stall-mid",
                                             "error", "count-overrun", "cid", "fid", "late-as", "ahead"};
        bool known = false;
        // Only the start of the text is compared, so that arguments may follow the name, as in
        // "late 500".
        for (const char* k : kKnown)
            known = known || rest.rfind(k, 0) == 0;
        if (!known)
            return "error unknown fault";
        std::lock_guard<std::mutex> fl(faultMutex_);
        faults_.push_back(rest);
        return "ok";
    }
    if (cmd == "fault-ne") {
        uint32_t ne = 0;
        std::string text;
        in >> ne;
        std::getline(in, text);
        while (!text.empty() && text.front() == ' ')
            text.erase(text.begin());
        if (ne == 0 || text.empty())
            return "error fault-ne NE TEXT";
        std::lock_guard<std::mutex> fl(faultMutex_);
        neFaults_.emplace_back(ne, text);
        return "ok";
    }
    if (cmd == "requests") {
        std::string answer = "ok";
        for (const SimRequest& r : Requests())
            answer += " " + std::to_string(r.cid) + "/" + std::to_string(r.fid) + "/" + std::to_string(r.neId) + "/" +
                      std::to_string(r.records);
        return answer;
    }
    if (cmd == "requests-clear") {
        std::lock_guard<std::mutex> fl(faultMutex_);
        requests_.clear();
        return "ok";
    }
    if (cmd == "packets") {
        uint32_t n = 0;
        in >> n;
        if (n < 1 || n > 999)
            return "error packets 1..999";
        std::lock_guard<std::mutex> fl(faultMutex_);
        // Waits for the next answer that is not for a ping and replaces a count not used yet.
        forcePackets_ = n;
        return "ok";
    }
    if (cmd == "store-set") {
        unsigned cid = 0, ne = 0;
        std::string fields;
        in >> cid >> ne >> fields;
        std::lock_guard<std::mutex> lock(netMutex_);
        // The fields were read as one word, so they end at the first space; "store-add" takes the
        // rest of the line instead.
        const int rows = SetStoreFields(net_, static_cast<uint16_t>(cid), ne, fields);
        return rows < 0 ? "error no store" : "ok " + std::to_string(rows);
    }
    if (cmd == "store-add") {
        // The fields run to the end of the line: times hold a space.
        unsigned cid = 0, ne = 0;
        std::string fields;
        in >> cid >> ne;
        std::getline(in >> std::ws, fields);
        std::lock_guard<std::mutex> lock(netMutex_);
        const int rows = AddStoreRow(net_, static_cast<uint16_t>(cid), ne, fields);
        return rows < 0 ? "error no store" : "ok " + std::to_string(rows);
    }
    if (cmd == "clear") {
        std::lock_guard<std::mutex> fl(faultMutex_);
        // Faults set for an NE and the recorded requests stay; "reset" drops those as well.
        faults_.clear();
        forcePackets_ = 0;
        return "ok";
    }
    if (cmd == "state") {
        std::lock_guard<std::mutex> lock(netMutex_);
        // Rows are normally seeded on first use. Doing it here makes the state text the same
        // whether or not a client has queried a store before.
        SeedStores(net_);
        return "ok\n" + net_.StateText(comm::kCidUserLog);
    }
    if (cmd == "reset") {
        // The network as the server started with it; the connections and
        // their log-ons stay.
        SimNetwork fresh;
        std::string error;
        // Built apart from the live network and without a lock, so clients are served meanwhile,
        // and a failed load leaves the running network as it was.
        if (!LoadNetwork(fresh, &error))
            return "error " + error;
        {
            std::lock_guard<std::mutex> lock(netMutex_);
            net_ = std::move(fresh);
        }
        std::lock_guard<std::mutex> fl(faultMutex_);
        faults_.clear();
        neFaults_.clear();
        requests_.clear();
        forcePackets_ = 0;
        return "ok";
    }
    if (cmd == "status") {
        std::size_t online = 0;
        {
            std::lock_guard<std::mutex> lock(netMutex_);
            for (auto& s : Sessions())
                online += s->info.loggedOn ? 1 : 0;
        }
        // Counts every listed connection, logged on or not, so it can be higher than the online
        // count.
        const std::size_t open = Sessions().size();
        char buf[352];
        std::snprintf(buf, sizeof buf,
                      "ok logons=%u logoffs=%u pings=%u ping-answers=%u userlogs=%u online=%zu refused=%u "
                      "connections=%u open=%zu relogons=%u stray-answers=%u unsent-notes=%u",
                      logons_.load(), logoffs_.load(), clientPings_.load(), pingAnswers_.load(), userLogs_.load(), online,
                      refused_.load(), connections_.load(), open, relogons_.load(), strayAnswers_.load(),
                      unsentNotes_.load());
        return buf;
    }
    if (cmd == "notes") {
        // The notification datagrams sent to the client listening on PORT,
        // once every request read from it is answered and its notifications
        // are out; "busy" until then. A test waits for its client to have taken
        // that many before it changes what they would change.
        unsigned port = 0;
        in >> port;
        if (port == 0 || port > 65535)
            return "error notes PORT";
        uint64_t sent = 0;
        bool found = false;
        bool busy = false;
        // NotifyAll sends under this mutex, so the datagram counts cannot move while they are
        // summed. Several sessions with the same port are added together.
        std::lock_guard<std::mutex> lock(netMutex_);
        for (auto& s : Sessions()) {
            if (s->info.udpPort != port)
                continue;
            found = true;
            sent += s->notesSent.load();
            busy = busy || s->handling.load();
        }
        if (!found)
            return "error no client listens on that port";
        return busy ? "busy" : "ok " + std::to_string(sent);
    }
    if (cmd == "drop") {
        // Only shuts the sockets down. Each session's thread then sees the end of its stream and
        // cleans up, so the open count in "status" may fall a moment later.
        ShutdownSessions();
        return "ok";
    }
    if (cmd == "ping") {
        for (auto& s : Sessions()) {
            {
                // Released before the write, so a client that reads slowly does not hold up the
                // network for the others.
                std::lock_guard<std::mutex> lock(netMutex_);
                if (!s->info.loggedOn)
                    continue;
            }
            // A message the server starts carries invoke id 0: it answers no
            // request, so it can never pass for the reply a client awaits.
            std::vector<uint8_t> pdu = MakePdu(comm::kCidPing, comm::kFidCreate, 0, 0, {}, 0, 0, 0, 0, 1, 1);
            std::lock_guard<std::mutex> lock(s->writeMutex);
            if (s->fd >= 0) {
                // Counted before the write: the client could answer at once, and its answer would
                // otherwise be taken for a stray one.
                ++s->pingsSent;
                WriteAll(s->fd, pdu.data(), pdu.size());
            }
        }
        return "ok";
    }
    if (cmd == "notify-mail" || cmd == "notify-foreign" || cmd == "notify-mail-from") {
        std::string from = "server", to, text;
        if (cmd == "notify-mail-from")
            in >> from;
        in >> to;
        std::getline(in, text);
        while (!text.empty() && text.front() == ' ')
            text.erase(text.begin());
        // The four fields fill the record exactly: 11 + 1000 + 11 + 16 is 1038 bytes. A recipient
        // of "*" leaves the first field empty and the user filter open, so the mail goes to
        // everyone logged on.
        TextRecord r(1038, 0);
        PutText(r, 0, 11, to == "*" ? "" : to);
        PutText(r, 11, 1000, text);
        PutText(r, 1011, 11, from);
        PutText(r, 1022, 16, options_.bindAddress);
        NotifyAll(32, comm::kFidSend, 0, {r}, 1038, to == "*" ? "" : to, cmd == "notify-foreign");
        return "ok";
    }
    if (cmd == "notify-account") {
        // A user account created elsewhere, announced to every client.
        std::string name;
        in >> name;
        TextRecord r(282, 0);
        PutText(r, 0, 6, "0");
        PutText(r, 6, 11, name);
        PutText(r, 28, 3, "C");
        NotifyAll(comm::kCidAccount, comm::kFidCreate, 0, {r}, 282, "", false);
        return "ok";
    }
    if (cmd == "notify-alarm") {
        uint32_t ne = 0, entity = 0;
        std::string bits, severity = "2", planned, online;
        in >> ne >> entity >> bits;
        // When no severity is given the read fails and the default "2" stays. The types are read
        // only after a severity, and when empty NotifyAlarm takes them from the entity's row or
        // its fitted type.
        if (in >> severity)
            in >> planned >> online;
        if (ne == 0 || entity == 0 || bits.empty() || bits.size() > 8 || severity.size() > 2 || planned.size() > 7 ||
            online.size() > 7)
            return "error notify-alarm NE ENTITY BITS [SEVERITY [PLANNED ONLINE]]";
        NotifyAlarm(ne, entity, bits, severity, planned, online);
        return "ok";
    }
    if (cmd == "notify-burst") {
        // A shelf failing: its alarms as fast as they can be sent, each
        // numbered by its alarm bits (1, 2, ... in hexadecimal).
        uint32_t count = 0, ne = 0, entity = 0;
        std::string same;
        in >> count >> ne >> entity >> same;
        if (count == 0 || count > kMaxBurst || ne == 0 || entity == 0 || same.size() > 8)
            return "error notify-burst COUNT NE ENTITY [BITS]";
        char bits[12];
        for (uint32_t k = 1; k <= count; ++k) {
            std::snprintf(bits, sizeof bits, "%X", unsigned(k));
            // Every alarm changes the same row and is followed by a summary, so a count of 100
            // means 200 notifications to each logged-on client, while the store gains one row at
            // most. Given BITS replace the running number, so each alarm then repeats the same
            // bits.
            NotifyAlarm(ne, entity, same.empty() ? bits : same, "2", "", "");
        }
        return "ok";
    }
    if (cmd == "userlog-fill") {
        // Adds generated operation-log entries: users "admin" and "viewer" in
        // turn, one a minute back from now, every tenth for NE 1.
        unsigned n = 0;
        in >> n;
        std::lock_guard<std::mutex> lock(netMutex_);
        SimTextTable& log = net_.Table(comm::kCidUserLog, 186, 0, 12);
        const uint32_t now = NowSeconds();
        for (unsigned i = 0; i < n; ++i) {
            TextRecord r(186, 0);
            const std::size_t number = log.rows.size() + 1;
            PutText(r, 0, 12, std::to_string(number));
            PutText(r, 12, 11, number % 2 != 0 ? "admin" : "viewer");
            // The literals are split after \x1b because a hexadecimal escape takes in every hex
            // digit that follows: the "e" of "entry" would become part of it.
            PutText(r, 23, 121, "NE\x1b" "Modify\x1b" "entry " + std::to_string(number));
            PutText(r, 144, 16, "127.0.0.1");
            // The last entry added is one minute old and the first n minutes: for n = 3 they lie
            // 180, 120 and 60 seconds back, so their times rise with their numbers.
            PutText(r, 160, 20, comm::FormatWireTime(now - uint32_t(n - i) * 60));
            PutText(r, 180, 6, number % 10 == 0 ? "1" : "0");
            log.rows.push_back({0, r});
        }
        return "ok";
    }
    if (cmd == "users") {
        // Adds generated users, so that a query answer grows as large as a test needs.
        unsigned n = 0;
        in >> n;
        std::lock_guard<std::mutex> lock(netMutex_);
        // Numbering starts at the count of items of every kind, so a second call continues above
        // the first: with 5 items present, two users become u5 and u6, and the next call starts at
        // u7.
        const std::size_t base = net_.items.size();
        for (unsigned i = 0; i < n; ++i) {
            SimItem u;
            u.kind = "user";
            u.fields["name"] = "u" + std::to_string(base + i);
            u.fields["role"] = "C";
            u.fields["digest"] = "0000000000";
            u.fields["comment"] = std::string(60, 'c');
            net_.items.push_back(std::move(u));
        }
        return "ok";
    }
    if (cmd == "last-userlog") {
        std::lock_guard<std::mutex> lock(netMutex_);
        SimTextTable& log = net_.Table(comm::kCidUserLog, 186, 0, 12);
        if (log.rows.empty())
            return "error none";
        const TextRecord& r = log.rows.back().record;
        std::string text = GetText(r.data(), r.size(), 23, 121);
        // The escape characters between the parts of the text become '|', which keeps the answer
        // readable on one line. For filled entry 10 it is "ok viewer|NE|Modify|entry 10|1".
        for (char& c : text)
            if (c == 0x1B)
                c = '|';
        return "ok " + GetText(r.data(), r.size(), 12, 11) + "|" + text + "|" + GetText(r.data(), r.size(), 180, 6);
    }
    return "error unknown command";
}

} // namespace ovram::sim
