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

// Elapsed time, and the time this thread ran meanwhile: on a busy machine
// the second tells the store's cost from the waits for a processor.
struct Span {
    double wall = 0, cpu = 0;
};

double ThreadCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

template <typename F>
Span Time(F&& f)
{
    const auto wall0 = Clock::now();
    const double cpu0 = ThreadCpuSeconds();
    f();
    return {std::chrono::duration<double>(Clock::now() - wall0).count(), ThreadCpuSeconds() - cpu0};
}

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
    Span list, states, cards, alarms, burst, findId, findName, findAddress;
    size_t alarmCount = 0, burstCount = 0, lookUps = 0;
    long peakKb = 0;
    uint64_t applied = 0;
    size_t neCount = 0, locationCount = 0;
};

Figures Run(uint32_t nes)
{
    Figures fig;
    CDataStore store;
    CountingDispatchHost host(0);
    store.SetDispatchHost(&host);
    LoadSampleModels(store);
    GeneratedNetwork net = GenerateNetwork(nes);
    BuildLists(net);
    fig.locationCount = net.locations.size();

    Message<LocationWireRecord> locations(kTableLocations, 0, net.locations);
    (void)store.ApplyServerNotification(&locations.msg);
    Message<NeShortRecord> list(kTableNeShortList, 0, net.list);
    fig.list = Time([&] { (void)store.ApplyServerNotification(&list.msg); });
    Message<EntityStateRecord> states(kTableNeStates, 0, net.states);
    fig.states = Time([&] { (void)store.ApplyServerNotification(&states.msg); });
    std::vector<Message<BoardRecord>> cards;
    cards.reserve(net.nes.size());
    for (const GeneratedNe& ne : net.nes)
        cards.emplace_back(kTableBoards, ne.id, Cards(ne.model));
    fig.cards = Time([&] {
        for (auto& m : cards)
            (void)store.ApplyServerNotification(&m.msg);
    });
    cards.clear();
    fig.neCount = store.NeCount();

    // Alarms raise and clear port 7 of each NE's first line card in turn.
    fig.alarmCount = 20000;
    std::vector<Message<EntityAlarmRecord>> alarms;
    alarms.reserve(fig.alarmCount);
    for (size_t k = 0; k < fig.alarmCount; ++k) {
        const GeneratedNe& ne = net.nes[k % net.nes.size()];
        alarms.emplace_back(kTableAlarmNotification, ne.id,
                            std::vector<EntityAlarmRecord>{PortAlarm((k / net.nes.size()) % 2 == 0)});
    }
    const uint64_t before = host.ring.load();
    fig.alarms = Time([&] {
        for (auto& m : alarms)
            (void)store.ApplyServerNotification(&m.msg);
    });
    fig.burstCount = 10000;
    for (size_t k = 0; k < fig.burstCount; ++k) {
        alarms[k].msg.applied = 0;
        alarms[k].records[0].alarmBits ^= 0x4u;
    }
    fig.burst = Time([&] {
        for (size_t k = 0; k < fig.burstCount; ++k)
            (void)store.ApplyServerNotification(&alarms[k].msg);
    });
    fig.applied = host.ring.load() - before;

    std::vector<const GeneratedNe*> order;
    for (const GeneratedNe& ne : net.nes)
        order.push_back(&ne);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    fig.lookUps = order.size();
    size_t found = 0;
    fig.findId = Time([&] {
        for (const GeneratedNe* ne : order)
            found += store.FindNe(ne->id) != nullptr;
    });
    fig.findName = Time([&] {
        for (const GeneratedNe* ne : order)
            found += store.FindNeByName(ne->name.c_str()) != nullptr;
    });
    fig.findAddress = Time([&] {
        for (const GeneratedNe* ne : order)
            found += store.FindNeByAddress(ne->ip, 161) != nullptr;
    });
    if (found != 3 * order.size())
        std::fprintf(stderr, "look-ups found %zu of %zu\n", found, 3 * order.size());
    fig.peakKb = PeakRssKb();
    return fig;
}

void Print(const Figures& f)
{
    auto line = [](const char* what, const Span& s, double scale, const char* unit, size_t per = 1) {
        std::printf("  %-28s %10.3f %-2s  (cpu %.3f %s)\n", what, s.wall * scale / double(per), unit,
                    s.cpu * scale / double(per), unit);
    };
    std::printf("%zu NEs in %zu locations\n", f.neCount, f.locationCount);
    line("NE list applied", f.list, 1, "s");
    line("NE states applied", f.states, 1, "s");
    line("cards applied", f.cards, 1, "s");
    std::printf("  %-28s %10.1f MB\n", "peak RSS", double(f.peakKb) / 1024.0);
    line("one alarm notification", f.alarms, 1e6, "us", f.alarmCount);
    line("burst of 10,000 alarms", f.burst, 1, "s");
    line("FindNe", f.findId, 1e9, "ns", f.lookUps);
    line("FindNeByName", f.findName, 1e9, "ns", f.lookUps);
    line("FindNeByAddress", f.findAddress, 1e9, "ns", f.lookUps);
    std::printf("  %-28s %10llu of %zu\n", "alarms that reached the ring", (unsigned long long)f.applied,
                f.alarmCount + f.burstCount);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<uint32_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(uint32_t(std::strtoul(argv[i], nullptr, 10)));
    if (sizes.empty())
        sizes = {1000, 10000};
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
            std::printf("%u NEs: failed\n", n);
            continue;
        }
        Print(f);
    }
    return 0;
}
