// Server PDU throughput: encoding and decoding a 1,000-record table reply,
// and one whole transaction against the simulator on loopback (which includes
// the 150 ms flush that starts every transaction by design).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/EmsCodec.h"
#include "comm/EmsNetDrv.h"
#include "comm/codecs/LogonRecords.h"
#include "core/Md5.h"
#include "tests/support/TestWriteRoad.h"
#include "tools/server_sim/SimServer.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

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
    rq.records = reinterpret_cast<const uint8_t*>(users.data());
    return rq;
}

void BM_Encode1000UserRecords(benchmark::State& state)
{
    const auto users = SampleUsers(1000);
    const EmsRequestView rq = UserModify(users);
    const EmsCodecContext ctx = Context();
    for (auto _ : state) {
        CEmsPdu pdu;
        if (EncodeEmsPdu(ctx, rq, pdu) != 0)
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(pdu.Buffer());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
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
    CEmsPdu reply;
    (void)reply.Build(kCidAccount, kFidQueryReply, 7, 0, 1000, 1000, kAccountUnitSize);
    (void)reply.SetData(request.GetRecords());
    std::vector<uint8_t> area(1000 * sizeof(UserDataRecord));
    for (auto _ : state) {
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

void BM_TransactionRoundTrip(benchmark::State& state)
{
    sim::SimOptions o;
    o.port = 0;
    o.controlPort = 0;
    o.dataFile = std::string(OVRAM_SOURCE_DIR) + "/tools/server_sim/network.dat";
    sim::SimServer server(o);
    std::string err;
    if (!server.Start(&err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    CEmsNetDrv drv;
    drv.SetNotificationBind("127.0.0.1", 0);
    drv.SetPingInterval(600000);
    EmsSession s;
    s.userName = "admin";
    s.digest = Md5Hex("admin").substr(0, 10);
    drv.SetSession(s);
    const uint8_t lo[4] = {127, 0, 0, 1};
    uint8_t one = 0;
    EmsMsg logon{};
    (void)BuildEmsMsg(&logon, kEmsModify, kTableLogon, 1, &one, 0);
    EmsMsg* reply = nullptr;
    if (drv.EmsInit(5000, 0) != 0 || drv.EmsConnect(lo, server.Port(), "admin", "") != 0
        || drv.RequestEmsMsg(test::Pass(), &logon, &reply, 0, -2, 0) != 0 || reply->type == kEmsError) {
        state.SkipWithError("log-on failed");
        return;
    }
    EmsMsg query{};
    (void)BuildEmsMsg(&query, kEmsQuery, 10, 1, &one, 0);
    for (auto _ : state) {
        if (drv.RequestEmsMsg(test::Pass(), &query, &reply, 0, -2, 0) != 0 || reply->recordCount != 3)
            state.SkipWithError("query failed");
    }
    (void)drv.EmsShutdown();
    server.Stop();
}
BENCHMARK(BM_TransactionRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
