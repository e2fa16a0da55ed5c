// Server PDU throughput: encoding and decoding a 1,000-record table reply,
// one whole transaction against the simulator on loopback, and what the
// driver adds to the simulator's answer (the same query sent straight over
// a socket of its own, in alternating turns of one run).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/EmsCodec.h"
#include "comm/EmsNetDrv.h"
#include "comm/codecs/LogonRecords.h"
#include "core/Md5.h"
#include "tools/server_sim/SimServer.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// Every record is zeroed before its strings are copied in, so the bytes after each terminator are
// the same from run to run. The names differ (user00000 to user00999 for n = 1000), and the scope
// ids cycle through 0 to 49.
std::vector<UserDataRecord> SampleUsers(std::size_t n)
{
    std::vector<UserDataRecord> users(n);
    for (std::size_t i = 0; i < n; ++i) {
        UserDataRecord& u = users[i];
        std::memset(&u, 0, sizeof u);
        std::snprintf(u.name, sizeof u.name, "user%05zu", i);
        std::strcpy(u.digest, "0123456789");
        std::strcpy(u.fullName, "Full Name Of User");
        std::strcpy(u.telephone, "555-0100");
        std::strcpy(u.division, "Operations");
        std::strcpy(u.address, "1 Exchange Street, Central Office A");
        u.scopeId = uint32_t(i % 50);
        std::strcpy(u.role, "C");
        std::strcpy(u.comment, "generated for the benchmark");
    }
    return users;
}

EmsCodecContext Context()
{
    // Static because the context holds only the session's address, which has to stay valid after
    // this function returns.
    static EmsSession session;
    EmsCodecContext ctx;
    ctx.session = &session;
    return ctx;
}

// A modify of the user table carrying every record of `users`.
EmsRequestView UserModify(const std::vector<UserDataRecord>& users)
{
    EmsRequestView rq;
    rq.type = kEmsModify;
    rq.tableCode = 10;
    rq.recordCount = uint32_t(users.size());
    rq.recordSize = sizeof(UserDataRecord);
    // The view borrows the vector's storage, so `users` must outlive the view and must not be
    // resized while it is in use. recordSize is the stride of the client's struct, not the size of
    // a record in the PDU.
    rq.records = reinterpret_cast<const uint8_t*>(users.data());
    return rq;
}

void BM_Encode1000UserRecords(benchmark::State& state)
{
    const auto users = SampleUsers(1000);
    const EmsRequestView rq = UserModify(users);
    const EmsCodecContext ctx = Context();
    for (auto _ : state) {
        // A new PDU for each pass, so constructing and destroying it is part of the measured time.
        CEmsPdu pdu;
        if (EncodeEmsPdu(ctx, rq, pdu) != 0)
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(pdu.Buffer());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    // The PDU is gone once the loop ends, so the byte count is worked out instead of read from it:
    // 70 plus 1000 units per pass.
    state.SetBytesProcessed(state.iterations() * int64_t(70 + 1000 * kAccountUnitSize));
}
BENCHMARK(BM_Encode1000UserRecords);

void BM_Decode1000UserRecordReply(benchmark::State& state)
{
    const auto users = SampleUsers(1000);
    const EmsRequestView rq = UserModify(users);
    const EmsCodecContext ctx = Context();
    CEmsPdu request;
    (void)EncodeEmsPdu(ctx, rq, request);
    // The reply is put together from an encoded modify: its record bytes are placed unchanged
    // under a query-reply header that announces 1000 records of kAccountUnitSize each. No server
    // is needed to get decodable input.
    CEmsPdu reply;
    (void)reply.Build(kCidAccount, kFidQueryReply, 7, 0, 1000, 1000, kAccountUnitSize);
    (void)reply.SetData(request.GetRecords());
    // Room for exactly 1000 client records, allocated once so that the loop times the decoding and
    // not this allocation.
    std::vector<uint8_t> area(1000 * sizeof(UserDataRecord));
    for (auto _ : state) {
        // Set up afresh for each pass, so a record count left by the pass before cannot satisfy
        // the check below.
        EmsReplyOut out;
        out.records = area.data();
        out.capacity = area.size();
        if (DecodeEmsPdu(ctx, reply.Buffer(), reply.Size(), nullptr, out) != 0 || out.recordCount != 1000)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(area.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetBytesProcessed(state.iterations() * int64_t(reply.Size()));
}
BENCHMARK(BM_Decode1000UserRecordReply);

EmsSession AdminSession()
{
    EmsSession s;
    s.userName = "admin";
    // The digest is the first 10 of the 32 hex characters of the MD5, the same length as the
    // digests in SampleUsers.
    s.digest = Md5Hex("admin").substr(0, 10);
    return s;
}

// On failure the benchmark is already marked as skipped with the simulator's own error text, so a
// caller that gets null only has to return.
std::unique_ptr<sim::SimServer> StartSimulator(benchmark::State& state)
{
    sim::SimOptions o;
    // No fixed port is asked for; callers take the real one from Port() once the server has
    // started.
    o.port = 0;
    o.controlPort = 0;
    o.dataFile = std::string(OVRAM_SOURCE_DIR) + "/tools/server_sim/network.dat";
    auto server = std::make_unique<sim::SimServer>(o);
    std::string err;
    if (!server->Start(&err)) {
        state.SkipWithError(err.c_str());
        return nullptr;
    }
    return server;
}

// Connects the driver to the simulator and logs on as the admin.
bool LogOnDriver(CEmsNetDrv& drv, uint16_t port)
{
    drv.SetNotificationBind("127.0.0.1", 0);
    drv.SetPingInterval(600000);
    drv.SetSession(AdminSession());
    const uint8_t lo[4] = {127, 0, 0, 1};
    uint8_t one = 0;
    EmsMsg logon{};
    (void)BuildEmsMsg(&logon, kEmsModify, kTableLogon, 1, &one, 0);
    EmsMsg* reply = nullptr;
    // The order matters: initialise, connect, then log on, and the first failure stops the chain.
    // A return of 0 from the request only means that a reply came, so its type is checked too
    // before the log-on counts as done.
    return drv.EmsInit(5000, 0) == 0 && drv.EmsConnect(lo, port, "admin", "") == 0 &&
           drv.RequestEmsMsg(&logon, &reply, 0, -2, 0) == 0 && reply->type != kEmsError;
}

void BM_TransactionRoundTrip(benchmark::State& state)
{
    auto server = StartSimulator(state);
    if (!server)
        return;
    CEmsNetDrv drv;
    if (!LogOnDriver(drv, server->Port())) {
        state.SkipWithError("log-on failed");
        return;
    }
    uint8_t one = 0;
    EmsMsg query{};
    (void)BuildEmsMsg(&query, kEmsQuery, 10, 1, &one, 0);
    EmsMsg* reply = nullptr;
    for (auto _ : state) {
        // The query must bring back three user records, so an empty or partial answer is not timed
        // as a success.
        if (drv.RequestEmsMsg(&query, &reply, 0, -2, 0) != 0 || reply->recordCount != 3)
            state.SkipWithError("query failed");
    }
    (void)drv.EmsShutdown();
    server->Stop();
}
BENCHMARK(BM_TransactionRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(20);

// A client of the simulator without the driver: a blocking socket that
// sends a request PDU and reads PDUs until the one of its invoke id.
class PlainClient {
public:
    // A descriptor of -1 was never opened. Connect can fail halfway, so each socket is tested on
    // its own.
    ~PlainClient()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (udp_ >= 0)
            ::close(udp_);
    }
    // The UDP socket comes first because its port number must be known when the log-on is encoded
    // in Exchange.
    bool Connect(uint16_t port)
    {
        // The log-on names a notification port: one bound here, never read.
        udp_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in u{};
        u.sin_family = AF_INET;
        u.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof u;
        // The port in `u` is still 0, so the kernel picks a free one at bind, and getsockname then
        // writes that choice back into `u`.
        if (udp_ < 0 || ::bind(udp_, reinterpret_cast<sockaddr*>(&u), sizeof u) != 0 ||
            ::getsockname(udp_, reinterpret_cast<sockaddr*>(&u), &length) != 0)
            return false;
        udpPort_ = ntohs(u.sin_port);
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0)
            return false;
        // Without this, Nagle's algorithm could hold back a small segment while earlier data is
        // unacknowledged, and that wait would be measured as the simulator's answer time.
        int on = 1;
        (void)::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    // Sends the request of `table` and waits for its answer: false on any failure.
    bool Exchange(uint8_t type, uint16_t table)
    {
        // Each exchange takes a new id, starting at 101, so a late PDU of an earlier request
        // cannot be taken for this answer.
        const uint32_t invoke = next_++;
        uint8_t one = 0;
        EmsRequestView rq;
        rq.invokeId = invoke;
        rq.type = type;
        rq.tableCode = table;
        rq.recordCount = 1;
        rq.recordSize = 1;
        rq.records = &one;
        // Built again for each exchange, so the MD5 of the log-on digest is part of the plain
        // client's time.
        EmsSession session = AdminSession();
        EmsCodecContext ctx;
        ctx.session = &session;
        // The callback captures nothing; it finds this object through waitArg, set on the next
        // line.
        ctx.waitUdpPort = [](void* self) { return static_cast<PlainClient*>(self)->udpPort_; };
        ctx.waitArg = this;
        CEmsPdu pdu;
        if (EncodeEmsPdu(ctx, rq, pdu) != 0 || !WriteAll(pdu.Buffer(), pdu.Size()))
            return false;
        for (;;) {
            uint8_t header[kPduHeaderSize];
            if (!ReadAll(header, sizeof header))
                return false;
            const uint32_t size = EmsPduLength(header);
            // The lower bound keeps the subtraction below from wrapping round to a huge size, and
            // the upper bound limits what a received length can make the buffer grow to.
            if (size < kPduHeaderSize || size > kMaxPduSize)
                return false;
            // The body is read in full even when the PDU is not the awaited one; otherwise the
            // next header would be read from the middle of this one.
            body_.resize(size - kPduHeaderSize);
            if (!ReadAll(body_.data(), body_.size()))
                return false;
            if (uint32_t(ReadPduField(header, kPduInvokeId)) == invoke)
                return true;
        }
    }

private:
    bool WriteAll(const uint8_t* data, std::size_t size)
    {
        while (size > 0) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error return instead of a SIGPIPE that would end the process.
            const ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data += n;
            size -= std::size_t(n);
        }
        return true;
    }
    bool ReadAll(uint8_t* data, std::size_t size)
    {
        while (size > 0) {
            // One PDU can arrive in several pieces. A result of 0 means that the peer closed the
            // connection, which is a failure here because bytes are still due; a size of 0
            // succeeds without a call.
            const ssize_t n = ::recv(fd_, data, size, 0);
            if (n <= 0)
                return false;
            data += n;
            size -= std::size_t(n);
        }
        return true;
    }

    int fd_ = -1;
    int udp_ = -1;
    uint16_t udpPort_ = 0;
    uint32_t next_ = 101;
    std::vector<uint8_t> body_;
};

// Takes a copy, so the caller's samples keep their order. With an even count it gives the upper of
// the two middle values: for 200 samples v[100], the 101st smallest. An empty list gives 0.
double MedianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The users query through the driver, and the same query answered by the
// same simulator to a plain socket client, in alternating turns: the
// medians of both and what the driver adds. The driver's requester is
// woken by its reply, not by a look at its slot every so often, so the
// difference is what it does itself (the flush, two hand-overs to the
// worker, the encoding and decoding).
void BM_QueryOverPeerAnswer(benchmark::State& state)
{
    auto server = StartSimulator(state);
    if (!server)
        return;
    CEmsNetDrv drv;
    PlainClient plain;
    // Both clients log on before any timing starts, each over its own connection to the one
    // simulator.
    if (!LogOnDriver(drv, server->Port()) || !plain.Connect(server->Port()) ||
        !plain.Exchange(kEmsModify, kTableLogon)) {
        state.SkipWithError("log-on failed");
        return;
    }
    constexpr int kTurns = 200;
    uint8_t one = 0;
    EmsMsg query{};
    (void)BuildEmsMsg(&query, kEmsQuery, kTableUsers, 1, &one, 0);
    EmsMsg* reply = nullptr;
    std::vector<double> viaDriver, straight;
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    for (auto _ : state) {
        for (int i = 0; i < kTurns; ++i) {
            const auto t0 = Clock::now();
            if (!plain.Exchange(kEmsQuery, kTableUsers)) {
                state.SkipWithError("plain query failed");
                return;
            }
            // This one reading ends the plain turn and starts the driver's, so no untimed gap lies
            // between the two.
            const auto t1 = Clock::now();
            if (drv.RequestEmsMsg(&query, &reply, 0, -2, 0) != 0 || reply->recordCount != 3) {
                state.SkipWithError("query failed");
                return;
            }
            const auto t2 = Clock::now();
            straight.push_back(ms(t1 - t0));
            viaDriver.push_back(ms(t2 - t1));
        }
    }
    const double q = MedianMs(viaDriver), p = MedianMs(straight);
    state.counters["query_median_ms"] = q;
    state.counters["peer_median_ms"] = p;
    // A difference of medians, not the median of the paired differences: 0.9 ms against 0.6 ms
    // gives 0.3 ms.
    state.counters["query_minus_peer_ms"] = q - p;
    // Dereferencing is valid because any failed turn returns earlier, so both lists hold kTurns
    // values here.
    state.counters["query_max_ms"] = *std::max_element(viaDriver.begin(), viaDriver.end());
    state.counters["peer_max_ms"] = *std::max_element(straight.begin(), straight.end());
    (void)drv.EmsShutdown();
    server->Stop();
}
// One iteration already holds all 200 pairs of turns, so the reported time is that of the whole
// series; the counters carry the time per query.
BENCHMARK(BM_QueryOverPeerAnswer)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
