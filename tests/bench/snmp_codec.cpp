// Our SNMP codec and manager layer side by side with net-snmp's library:
//  - decoding and encoding the captured 50-binding GetResponse (our manager's
//    decode both into reused storage and into fresh storage per message, the
//    form that compares with net-snmp's PDU per message);
//  - CPU per GetNext while walking a 100 x 5 table of the simulated NE;
//  - decoding and encoding by ours and by net-snmp in turn (BM_InTurn_*):
//    alternating batches in one run, so that both meet the same machine,
//    with the ratio ours / net-snmp (below 1: ours is faster);
//  - BM_InTurn_TrapDecode/<case>: a trap decoded the way the trap listener
//    does it (the message parsed, its bindings converted into the driver's
//    form) against net-snmp's parse of the same datagram, in turn. Cases:
//    0 the captured v2c trap, 1 the NE's alarm-table trap, 2 the same as an
//    inform. BM_InTurn_TrapDecodeParser/<case>: the same through the message
//    parser and the conversion of its objects (the way SNMPv1 traps are
//    decoded, and every trap was before the direct decode).
// Times are the benchmark thread's CPU time, so the agent's work is not
// counted on either side.
#include "snmp/SnmpMessageParser.h"
#include "snmp/SnmpMgr.h"
#include "snmp/SnmpOidOps.h"
#include "snmp/SnmpTrapListener.h"
#include "tests/snmp/SnmpNetDrvTrapImage.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "tests/bench/ThreadCpu.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>


#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> LoadCapture()
{
    std::ifstream in(std::string(OVRAM_SOURCE_DIR) + "/tests/bench/data/getresp50.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::uint8_t>& Capture()
{
    static const std::vector<std::uint8_t> bytes = LoadCapture();
    return bytes;
}

// ---- decode / encode of the capture ---------------------------------------

void BM_Decode_Ours_Message(benchmark::State& state)
{
    const auto& bytes = Capture();
    for (auto _ : state) {
        ovram::CSnmpMessageParser parser;
        if (!parser.Parse(bytes.data(), bytes.size()))
            state.SkipWithError("parse failed");
        auto msg = parser.Detach();
        benchmark::DoNotOptimize(msg.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The manager's decode into the same binding list every time: the storage of
// the previous answer is reused, as a walk that keeps its list does.
void BM_Decode_Ours_Manager_Reused(benchmark::State& state)
{
    const auto& bytes = Capture();
    std::vector<ovram::SnmpVarBind> binds;
    for (auto _ : state) {
        std::int32_t id, status, index;
        if (!ovram::SnmpMgrDecodeResponse(bytes.data(), bytes.size(), id, status, index, binds))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(binds.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The manager's decode into a new binding list, freed after each message: what
// a single request costs, and what net-snmp does with its PDU.
void BM_Decode_Ours_Manager_Fresh(benchmark::State& state)
{
    const auto& bytes = Capture();
    for (auto _ : state) {
        std::vector<ovram::SnmpVarBind> binds;
        std::int32_t id, status, index;
        if (!ovram::SnmpMgrDecodeResponse(bytes.data(), bytes.size(), id, status, index, binds))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(binds.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

netsnmp_session* NetSnmpCodecSession()
{
    static netsnmp_session session = [] {
        netsnmp_session s;
        snmp_sess_init(&s);
        s.version = SNMP_VERSION_2c;
        return s;
    }();
    return &session;
}

void BM_Decode_NetSnmp(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes = Capture();
    for (auto _ : state) {
        netsnmp_pdu* pdu = static_cast<netsnmp_pdu*>(calloc(1, sizeof(netsnmp_pdu)));
        if (snmp_parse(nullptr, NetSnmpCodecSession(), pdu, bytes.data(), bytes.size()) != 0)
            state.SkipWithError("snmp_parse failed");
        benchmark::DoNotOptimize(pdu->variables);
        snmp_free_pdu(pdu);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Encode_Ours_Message(benchmark::State& state)
{
    const auto& bytes = Capture();
    ovram::CSnmpMessageParser parser;
    if (!parser.Parse(bytes.data(), bytes.size())) {
        state.SkipWithError("parse failed");
        return;
    }
    const auto msg = parser.Detach();
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        out.resize(msg->GetEncodedSize());
        std::uint8_t* p = out.data();
        msg->Encode(p);
        benchmark::DoNotOptimize(out.data());
    }
    if (out != bytes)
        state.SkipWithError("encoding differs from the capture");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Encode_Ours_Manager(benchmark::State& state)
{
    const auto& bytes = Capture();
    ovram::SnmpVarBindList list;
    std::int32_t id, status, index;
    if (!ovram::SnmpMgrDecodeResponse(bytes.data(), bytes.size(), id, status, index, list.list)) {
        state.SkipWithError("decode failed");
        return;
    }
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        // A Set carries the values; it is the same size as the response.
        ovram::SnmpMgrEncodeRequest(out, ovram::SnmpVersion::V2c, "public", ovram::ber::kSetRequest, id, list);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

void BM_Encode_NetSnmp(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes = Capture();
    netsnmp_pdu* pdu = static_cast<netsnmp_pdu*>(calloc(1, sizeof(netsnmp_pdu)));
    if (snmp_parse(nullptr, NetSnmpCodecSession(), pdu, bytes.data(), bytes.size()) != 0) {
        state.SkipWithError("snmp_parse failed");
        snmp_free_pdu(pdu);
        return;
    }
    std::vector<u_char> buf(65536);
    size_t used = 0;
    for (auto _ : state) {
        u_char* pkt = buf.data();
        size_t len = buf.size();
        size_t offset = 0;
        if (snmp_build(&pkt, &len, &offset, NetSnmpCodecSession(), pdu) != 0)
            state.SkipWithError("snmp_build failed");
        used = offset ? offset : len;
        benchmark::DoNotOptimize(pkt);
    }
    snmp_free_pdu(pdu);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * used));
}

// ---- GetNext walk of a 100 x 5 table --------------------------------------

struct WalkAgent {
    std::string folder;
    std::unique_ptr<ovram::nesim::SimulatedNe> ne;

    WalkAgent()
    {
        char tmpl[] = "/tmp/ovram-bench-XXXXXX";
        if (!mkdtemp(tmpl))
            return;
        folder = tmpl;
        std::string rows = "\n# 100 x 5 table for the walk benchmark\n";
        for (int col = 1; col <= 5; ++col)
            for (int row = 1; row <= 100; ++row)
                rows += "ent.2.98.1.1." + std::to_string(col) + "." + std::to_string(row) + " INTEGER ro "
                    + std::to_string(row * 10 + col) + "\n";
        ne = std::make_unique<ovram::nesim::SimulatedNe>(folder);
        ovram::nesim::SimulatedNeOptions options;
        options.extraData = rows;
        if (!ne->Start(options))
            ne.reset();
    }
    ~WalkAgent()
    {
        ne.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

WalkAgent& Agent()
{
    static WalkAgent agent;
    return agent;
}

const ovram::SnmpOid& TableRoot()
{
    static const ovram::SnmpOid root = ovram::ExpandOidNotation("ent.2.98.1.1");
    return root;
}

bool InTable(const ovram::SnmpOid& name)
{
    const auto& root = TableRoot();
    return name.size() > root.size() && std::equal(root.begin(), root.end(), name.begin());
}

void BM_WalkGetNext_Ours(benchmark::State& state)
{
    if (!Agent().ne) {
        state.SkipWithError("simulated NE did not start");
        return;
    }
    auto session = ovram::SnmpMgrOpen("127.0.0.1", "public", 3000, 1,
                                      static_cast<std::uint16_t>(Agent().ne->Port()));
    ovram::SnmpVarBindList list;
    list.list.push_back({TableRoot(), {}});
    std::int64_t cells = 0;
    for (auto _ : state) {
        std::int32_t status = 0, index = 0;
        if (!ovram::SnmpMgrRequest(session.get(), ovram::ber::kGetNextRequest, list, status, index) || status != 0) {
            state.SkipWithError("GetNext failed");
            break;
        }
        if (InTable(list.list[0].name)) {
            ++cells;
        } else {
            list.list[0].name = TableRoot(); // walk again from the start
            list.list[0].value = {};
        }
    }
    state.counters["cells"] = static_cast<double>(cells);
}

void BM_WalkGetNext_NetSnmp(benchmark::State& state)
{
    if (!Agent().ne) {
        state.SkipWithError("simulated NE did not start");
        return;
    }
    netsnmp_session settings;
    snmp_sess_init(&settings);
    const std::string peer = "udp:127.0.0.1:" + std::to_string(Agent().ne->Port());
    std::string community = "public";
    settings.peername = const_cast<char*>(peer.c_str());
    settings.version = SNMP_VERSION_2c;
    settings.community = reinterpret_cast<u_char*>(community.data());
    settings.community_len = community.size();
    settings.timeout = 3000000;
    settings.retries = 1;
    netsnmp_session* ss = snmp_open(&settings);
    if (!ss) {
        state.SkipWithError("snmp_open failed");
        return;
    }
    const auto& root = TableRoot();
    std::vector<oid> name(root.begin(), root.end());
    std::int64_t cells = 0;
    for (auto _ : state) {
        netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GETNEXT);
        snmp_add_null_var(pdu, name.data(), name.size());
        netsnmp_pdu* response = nullptr;
        const int rc = snmp_synch_response(ss, pdu, &response);
        if (rc != STAT_SUCCESS || !response || response->errstat != SNMP_ERR_NOERROR || !response->variables) {
            if (response)
                snmp_free_pdu(response);
            state.SkipWithError("GetNext failed");
            break;
        }
        const netsnmp_variable_list* v = response->variables;
        ovram::SnmpOid next(v->name, v->name + v->name_length);
        if (InTable(next) && v->type != SNMP_ENDOFMIBVIEW) {
            name.assign(v->name, v->name + v->name_length);
            ++cells;
        } else {
            name.assign(root.begin(), root.end());
        }
        snmp_free_pdu(response);
    }
    snmp_close(ss);
    state.counters["cells"] = static_cast<double>(cells);
}

// ---- ours and net-snmp in turn ---------------------------------------------


// net-snmp's decode of one message into a PDU of its own, the anchor of the
// decode comparisons.
bool NetSnmpParse(std::vector<std::uint8_t>& bytes)
{
    netsnmp_pdu* pdu = static_cast<netsnmp_pdu*>(calloc(1, sizeof(netsnmp_pdu)));
    const bool ok = snmp_parse(nullptr, NetSnmpCodecSession(), pdu, bytes.data(), bytes.size()) == 0;
    benchmark::DoNotOptimize(pdu->variables);
    snmp_free_pdu(pdu);
    return ok;
}

// One batch of ours, then one of net-snmp's, per iteration; the iteration
// time is ours.
template <class Ours, class Anchor>
void InTurn(benchmark::State& state, Ours ours, Anchor anchor)
{
    ovram::bench::CpuInTurn(state, "ours", ours, "netsnmp", anchor);
}

void BM_InTurn_Decode(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes = Capture();
    InTurn(
        state,
        [&] {
            std::vector<ovram::SnmpVarBind> binds;
            std::int32_t id, status, index;
            const bool ok = ovram::SnmpMgrDecodeResponse(bytes.data(), bytes.size(), id, status, index, binds);
            benchmark::DoNotOptimize(binds.data());
            return ok;
        },
        [&] { return NetSnmpParse(bytes); });
}

std::vector<std::uint8_t> TrapCase(std::int64_t which)
{
    using namespace ovram::snmp::drv;
    if (which == 1)
        return test::AlarmTrap(10312, std::make_unique<ovram::CSnmpV2TrapPdu>(), true);
    if (which == 2)
        return test::AlarmTrap(10312, std::make_unique<ovram::CSnmpInformPdu>(), true);
    std::ifstream f(std::string(OVRAM_SOURCE_DIR) + "/tests/bench/data/trap_v2c.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void BM_InTurn_TrapDecode(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes = TrapCase(state.range(0));
    if (bytes.empty()) {
        state.SkipWithError("trap not found");
        return;
    }
    // The listener decodes into storage kept from trap to trap.
    ovram::snmp::drv::BindingList list;
    InTurn(
        state,
        [&] {
            ovram::snmp::drv::DecodedTrap trap;
            const bool ok = ovram::snmp::drv::DecodeTrap(bytes.data(), bytes.size(), &trap, &list) &&
                            ovram::snmp::drv::TakeTrapBindings(trap, &list);
            benchmark::DoNotOptimize(list.data());
            return ok;
        },
        [&] { return NetSnmpParse(bytes); });
}

// The same through the message parser and the conversion of its objects, the
// way SNMPv1 traps are still decoded.
void BM_InTurn_TrapDecodeParser(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes = TrapCase(state.range(0));
    if (bytes.empty()) {
        state.SkipWithError("trap not found");
        return;
    }
    ovram::snmp::drv::BindingList list;
    InTurn(
        state,
        [&] {
            ovram::CSnmpMessageParser parser;
            if (!parser.Parse(bytes.data(), bytes.size()))
                return false;
            const std::unique_ptr<ovram::CSnmpMessage> msg = parser.Detach();
            const bool ok = msg && ovram::snmp::drv::ConvertTrapBindings(*msg, &list);
            benchmark::DoNotOptimize(list.data());
            return ok;
        },
        [&] { return NetSnmpParse(bytes); });
}

void BM_InTurn_Encode(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes = Capture();
    ovram::SnmpVarBindList list;
    std::int32_t id, status, index;
    netsnmp_pdu* pdu = static_cast<netsnmp_pdu*>(calloc(1, sizeof(netsnmp_pdu)));
    if (!ovram::SnmpMgrDecodeResponse(bytes.data(), bytes.size(), id, status, index, list.list) ||
        snmp_parse(nullptr, NetSnmpCodecSession(), pdu, bytes.data(), bytes.size()) != 0) {
        state.SkipWithError("the capture did not decode");
        snmp_free_pdu(pdu);
        return;
    }
    std::vector<std::uint8_t> out;
    std::vector<u_char> buf(65536);
    InTurn(
        state,
        [&] {
            ovram::SnmpMgrEncodeRequest(out, ovram::SnmpVersion::V2c, "public", ovram::ber::kSetRequest, id, list);
            benchmark::DoNotOptimize(out.data());
            return !out.empty();
        },
        [&] {
            u_char* pkt = buf.data();
            size_t len = buf.size();
            size_t offset = 0;
            const bool ok = snmp_build(&pkt, &len, &offset, NetSnmpCodecSession(), pdu) == 0;
            benchmark::DoNotOptimize(pkt);
            return ok;
        });
    snmp_free_pdu(pdu);
}

} // namespace

BENCHMARK(BM_Decode_Ours_Message);
BENCHMARK(BM_Decode_Ours_Manager_Reused);
BENCHMARK(BM_Decode_Ours_Manager_Fresh);
BENCHMARK(BM_Decode_NetSnmp);
BENCHMARK(BM_Encode_Ours_Message);
BENCHMARK(BM_Encode_Ours_Manager);
BENCHMARK(BM_Encode_NetSnmp);
BENCHMARK(BM_WalkGetNext_Ours)->Iterations(2000);
BENCHMARK(BM_WalkGetNext_NetSnmp)->Iterations(2000);
BENCHMARK(BM_InTurn_Decode)->Iterations(200)->UseManualTime();
BENCHMARK(BM_InTurn_Encode)->Iterations(200)->UseManualTime();
BENCHMARK(BM_InTurn_TrapDecode)->DenseRange(0, 2)->Iterations(200)->UseManualTime();
BENCHMARK(BM_InTurn_TrapDecodeParser)->DenseRange(0, 2)->Iterations(200)->UseManualTime();

int main(int argc, char** argv)
{
    // net-snmp's library: no MIB files and no configuration of this machine.
    setenv("MIBS", "", 1);
    setenv("MIBDIRS", "/nonexistent", 1);
    setenv("SNMPCONFPATH", "/nonexistent", 1);
    setenv("SNMP_PERSISTENT_DIR", "/tmp", 0);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    init_snmp("ovram-bench");
    if (Capture().empty()) {
        std::fprintf(stderr, "getresp50.bin not found\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    snmp_shutdown("ovram-bench");
    return 0;
}
