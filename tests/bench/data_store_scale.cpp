// A carrier-sized network built through the dispatcher, as the log-on and the
// NEs' first pictures deliver it, and what the data store costs for it:
//
//   NE list   the log-on NE list (table 33), one message of every NE
//   states    the NE states (table 34), one message of every NE
//   cards     the boards of each NE (table 323), one message per NE
//   peak RSS  of the process that built the network and ran the rest below
//   alarm     one alarm notification (table 330, one record), mean of 20,000
//             over the NEs in turn
//   burst     10,000 alarm notifications over as many NEs (fewer NEs: in
//             turn), applied one after another
//   FindNe, FindNeByName, FindNeByAddress: mean per look-up over every NE
//
// The network is the server simulator's generated one (--generate-nes,
// --generate-locations): N NEs in N / 10 locations, DSL-4000 and DSL-2000 in
// turn, each with its line cards and controllers. Each size runs in a child
// process of its own, so that its peak RSS is its own.
//
//   bench_data_store_scale [N ...]      (default: 1000 10000)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/DataStore.h"
#include "core/EntityAlarmRecord.h"
#include "tests/bench/ScaleNetwork.h"

namespace {

using namespace ovram;
using namespace ovram::bench;
using Clock = std::chrono::steady_clock;

EntityAlarmRecord PortAlarm(bool raised)
{
    EntityAlarmRecord a{};
    a.entityIndex = 10100 + 7;  // port 7 of the line card in slot 1
    a.alarmBits = raised ? 0x2u : 0u;
    a.severity = raised ? 2 : 0;
    a.serviceEffect = 1;
    a.provisionedType = a.detectedType = 64;
    a.occurTime = a.receiveTime = 1700000000;
    a.category = 2;
    return a;
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

long PeakRssKb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

struct Figures {
    double listS = 0, statesS = 0, cardsS = 0;
    double alarmUs = 0, burstS = 0;
    double findIdNs = 0, findNameNs = 0, findAddressNs = 0;
    long peakKb = 0;
    uint64_t applied = 0, expected = 0;
    size_t neCount = 0;
};

template <typename F>
double MeanNs(size_t count, F&& f)
{
    const auto t0 = Clock::now();
    for (size_t k = 0; k < count; ++k)
        f(k);
    return Seconds(t0) * 1e9 / double(count);
}

Figures Run(uint32_t nes)
{
    Figures fig;
    CDataStore store;
    CountingDispatchHost host(0);
    store.SetDispatchHost(&host);
    LoadSampleModels(store);
    GeneratedNetwork net = GenerateNetwork(nes);
    BuildLists(net);

    Message<LocationWireRecord> locations(kTableLocations, 0, net.locations);
    (void)store.ApplyServerNotification(&locations.msg);

    Message<NeShortRecord> list(kTableNeShortList, 0, net.list);
    auto t0 = Clock::now();
    (void)store.ApplyServerNotification(&list.msg);
    fig.listS = Seconds(t0);

    Message<EntityStateRecord> states(kTableNeStates, 0, net.states);
    t0 = Clock::now();
    (void)store.ApplyServerNotification(&states.msg);
    fig.statesS = Seconds(t0);

    std::vector<Message<BoardRecord>> cards;
    cards.reserve(net.nes.size());
    for (const GeneratedNe& ne : net.nes)
        cards.emplace_back(kTableBoards, ne.id, Cards(ne.model));
    t0 = Clock::now();
    for (auto& m : cards)
        (void)store.ApplyServerNotification(&m.msg);
    fig.cardsS = Seconds(t0);
    cards.clear();
    fig.neCount = store.NeCount();

    // Alarms raise and clear port 7 of each NE's first line card in turn.
    std::vector<Message<EntityAlarmRecord>> alarms;
    const size_t alarmCount = 20000;
    alarms.reserve(alarmCount);
    for (size_t k = 0; k < alarmCount; ++k) {
        const GeneratedNe& ne = net.nes[k % net.nes.size()];
        alarms.emplace_back(kTableAlarmNotification, ne.id,
                            std::vector<EntityAlarmRecord>{PortAlarm((k / net.nes.size()) % 2 == 0)});
    }
    const uint64_t before = host.ring.load();
    t0 = Clock::now();
    for (auto& m : alarms)
        (void)store.ApplyServerNotification(&m.msg);
    fig.alarmUs = Seconds(t0) * 1e6 / double(alarmCount);

    const size_t burst = 10000;
    for (size_t k = 0; k < burst; ++k) {
        alarms[k].msg.applied = 0;
        alarms[k].records[0].alarmBits ^= 0x4u;
    }
    t0 = Clock::now();
    for (size_t k = 0; k < burst; ++k)
        (void)store.ApplyServerNotification(&alarms[k].msg);
    fig.burstS = Seconds(t0);
    fig.applied = host.ring.load() - before;
    fig.expected = alarmCount + burst;

    std::vector<const GeneratedNe*> order;
    for (const GeneratedNe& ne : net.nes)
        order.push_back(&ne);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    size_t found = 0;
    fig.findIdNs = MeanNs(order.size(), [&](size_t k) { found += store.FindNe(order[k]->id) != nullptr; });
    fig.findNameNs =
        MeanNs(order.size(), [&](size_t k) { found += store.FindNeByName(order[k]->name.c_str()) != nullptr; });
    fig.findAddressNs =
        MeanNs(order.size(), [&](size_t k) { found += store.FindNeByAddress(order[k]->ip, 161) != nullptr; });
    if (found != 3 * order.size())
        std::fprintf(stderr, "look-ups found %zu of %zu\n", found, 3 * order.size());
    fig.peakKb = PeakRssKb();
    return fig;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<uint32_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(uint32_t(std::strtoul(argv[i], nullptr, 10)));
    if (sizes.empty())
        sizes = {1000, 10000};
    std::printf("%7s %9s %9s %9s %9s %10s %9s %9s %11s %11s %9s\n", "NEs", "NE list", "states", "cards",
                "peak RSS", "alarm", "burst", "FindNe", "FindByName", "FindByAddr", "applied");
    for (uint32_t n : sizes) {
        int fds[2];
        if (n == 0 || ::pipe(fds) != 0)
            return 1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            const Figures f = Run(n);
            (void)!::write(fds[1], &f, sizeof f);
            ::_exit(0);
        }
        ::close(fds[1]);
        Figures f;
        const bool got = ::read(fds[0], &f, sizeof f) == ssize_t(sizeof f);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!got) {
            std::printf("%7u failed\n", n);
            continue;
        }
        std::printf("%7zu %8.3fs %8.3fs %8.3fs %7.1fMB %8.2fus %8.3fs %7.0fns %9.0fns %9.0fns %4llu/%llu\n",
                    f.neCount, f.listS, f.statesS, f.cardsS, double(f.peakKb) / 1024.0, f.alarmUs, f.burstS,
                    f.findIdNs, f.findNameNs, f.findAddressNs, (unsigned long long)f.applied,
                    (unsigned long long)f.expected);
        std::fflush(stdout);
    }
    return 0;
}
