// PDU encode and decode with a record of each server record family: a request
// of 100 client records is encoded into its text records, and the server's
// echo of it is decoded back into client records.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

#include "comm/EmsCodec.h"
#include "comm/codecs/AlarmRecords.h"
#include "comm/codecs/BridgeRecords.h"
#include "comm/codecs/CommandRecords.h"
#include "comm/codecs/LocationRecords.h"
#include "comm/codecs/NeSystemRecords.h"
#include "comm/codecs/PmRecords.h"
#include "comm/codecs/ProfileRecords.h"
#include "comm/codecs/RecordCodecSupport.h"
#include "comm/codecs/XdslPortRecords.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// Answers the codec's lookups from constants, so no network model is needed. It knows a single NE,
// number 7, which is the id that Request and the built reply use.
class BenchDirectory : public IEmsDirectory, public IEmsRecordDirectory {
public:
    bool FindNe(uint32_t id, EmsNeInfo* out) const override
    {
        if (id != 7)
            return false;
        out->id = 7;
        out->modelType = 2;
        const uint8_t ip[4] = {10, 0, 0, 7};
        std::memcpy(out->ip, ip, 4);
        out->port = 161;
        return true;
    }
    // Any address resolves to NE 7, whatever is asked.
    uint32_t FindNeByAddress(const uint8_t*, uint16_t) const override { return 7; }
    bool GetNeAlarmState(uint32_t, NeAlarmState* out) const override
    {
        *out = {};
        return true;
    }
    std::string TopLocationName() const override { return "Network"; }
    bool HasEntityModel(uint32_t, uint32_t) const override { return true; }
};

// What a benchmark needs to know of one table: its code, the request type, the function id under
// which the reply is built, and the raw bytes of one client record.
struct Family {
    uint16_t code;
    uint8_t type;
    uint16_t echoFid;
    std::vector<uint8_t> record;
};

// Copies the object's bytes as they lie in memory, so T must be trivially copyable.
template <typename T>
std::vector<uint8_t> Bytes(const T& r)
{
    std::vector<uint8_t> b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

// The array length N is deduced from the field. At most N - 1 characters are copied, so the last
// byte is left alone and must already be zero; the callers' `r{}` sees to that. Text too long for
// the field is cut.
template <std::size_t N>
void Set(char (&dst)[N], const char* text)
{
    std::strncpy(dst, text, N - 1);
}

// One representative request per family.
Family MakeFamily(int which)
{
    // The cases follow the benchmark argument, 0 to 6, and the default stands for 7.
    switch (which) {
    case 0: {
        LocationWireRecord r{};
        r.locationId = 12;
        Set(r.name, "Central office");
        Set(r.description, "Main building, second floor");
        Set(r.email, "noc@example.org");
        return {21, 2, kFidCreate, Bytes(r)};
    }
    case 1: {
        BoardRecord r{};
        r.entityIndex = 10300;
        r.plannedType = 1148;
        r.aal5Encapsulation = 1;
        return {323, 2, kFidModify, Bytes(r)};
    }
    case 2: {
        AlarmAckRecord r{};
        r.entityIndex = 10312;
        Set(r.ackUser, "operator");
        r.ackTime = 1800000000;
        Set(r.comment, "line checked");
        return {333, 2, kFidAck, Bytes(r)};
    }
    case 3: {
        NeSnmpCommunityRecord r{};
        Set(r.community, "community");
        r.permission = 2;
        return {308, 2, kFidCreate, Bytes(r)};
    }
    case 4: {
        AdslLineProfileRecord r{};
        Set(r.name, "ADSL-8M-interleaved");
        r.rateMode = 2;
        r.coTargetSnrMargin = 60;
        r.downInterleaveMaxRate = 8128;
        return {641, 2, kFidCreate, Bytes(r)};
    }
    case 5: {
        PvcRecord r{};
        r.portIndex = 10305;
        r.vpi = 8;
        r.vci = 35;
        r.vlanId = 100;
        Set(r.ipTrafficProfile, "ip-2M");
        r.serviceType = 2;
        return {411, 2, kFidCreate, Bytes(r)};
    }
    case 6: {
        SourceMacAclRecord r{};
        r.portIndex = 10305;
        // Only the last byte is set, which makes the address 00:00:00:00:00:01.
        r.mac[5] = 1;
        r.action = 4;
        return {521, 2, kFidModify, Bytes(r)};
    }
    default: {
        LongTermPmItemRecord r{};
        r.portIndex = 10305;
        // The item code is the character '0', not the number zero.
        r.itemCode = '0';
        r.startTime = 1800000000;
        // 86400 seconds after the start, which is one day.
        r.stopTime = 1800086400;
        return {101, 2, kFidCreate, Bytes(r)};
    }
    }
}

constexpr uint32_t kRecords = 100;

// The count is always kRecords, so `records` must hold that many copies of the family's record, as
// Repeat makes them. The view only points into the vector, which has to outlive it.
EmsRequestView Request(const Family& f, const std::vector<uint8_t>& records)
{
    EmsRequestView rq;
    rq.invokeId = 555;
    rq.type = f.type;
    rq.neId = 7;
    rq.tableCode = f.code;
    rq.recordCount = kRecords;
    rq.recordSize = uint32_t(f.record.size());
    rq.records = records.data();
    return rq;
}

std::vector<uint8_t> Repeat(const Family& f)
{
    std::vector<uint8_t> all;
    for (uint32_t i = 0; i < kRecords; ++i)
        all.insert(all.end(), f.record.begin(), f.record.end());
    return all;
}

void BM_Encode(benchmark::State& state)
{
    BenchDirectory dir;
    EmsCodecContext ctx;
    ctx.directory = &dir;
    const Family f = MakeFamily(int(state.range(0)));
    const std::vector<uint8_t> records = Repeat(f);
    const EmsRequestView rq = Request(f, records);
    // One PDU serves every pass, unlike a fresh one per message, so its construction is not
    // measured.
    CEmsPdu pdu;
    for (auto _ : state) {
        if (EncodeEmsPdu(ctx, rq, pdu) != 0)
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(pdu.Buffer());
    }
    // Some tables send one text record whatever the request holds.
    state.SetItemsProcessed(int64_t(state.iterations()) * pdu.RecordCount());
    state.SetLabel("table " + std::to_string(f.code));
}

void BM_Decode(benchmark::State& state)
{
    BenchDirectory dir;
    EmsCodecContext ctx;
    ctx.directory = &dir;
    const Family f = MakeFamily(int(state.range(0)));
    const std::vector<uint8_t> records = Repeat(f);
    CEmsPdu request, reply;
    if (EncodeEmsPdu(ctx, Request(f, records), request) != 0) {
        state.SkipWithError("encode failed");
        return;
    }
    // The echo keeps the request's class, record count and record size and changes the function
    // id; 555 and 7 repeat the invoke id and NE id set in Request.
    if (reply.Build(request.Cid(), f.echoFid, 555, 7, request.RecordCount(), request.RecordCount(),
                    request.RecordSize()) != 0) {
        state.SkipWithError("reply failed");
        return;
    }
    // Bounded by the encoded count rather than kRecords, because a table may encode fewer text
    // records than the client records it was given.
    for (uint32_t i = 0; i < request.RecordCount(); ++i)
        std::memcpy(reply.GetRecord(i), request.GetRecord(i), request.RecordSize());
    // One fixed area for whichever family is chosen: 1024000 bytes leave 10240 for each of 100
    // decoded records.
    std::vector<uint8_t> area(1024000);
    for (auto _ : state) {
        EmsReplyOut out;
        out.records = area.data();
        out.capacity = area.size();
        if (DecodeEmsPdu(ctx, reply.Buffer(), reply.Size(), nullptr, out) != 0)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(area.data());
    }
    // Items are the text records in the reply, so rates of tables with different record counts
    // stay comparable per record.
    state.SetItemsProcessed(int64_t(state.iterations()) * reply.RecordCount());
    state.SetLabel("table " + std::to_string(f.code));
}

// 0 locations, 1 NE system, 2 alarms, 3 NE settings, 4 profiles, 5 xDSL ports,
// 6 bridging, 7 performance monitoring.
BENCHMARK(BM_Encode)->DenseRange(0, 7);
// DenseRange includes both ends, so this registers eight runs. A new family needs a case in
// MakeFamily and a higher upper end on both lines.
BENCHMARK(BM_Decode)->DenseRange(0, 7);

} // namespace

BENCHMARK_MAIN();
