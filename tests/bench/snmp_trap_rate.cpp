// Trap burst benchmark: datagrams are sent to the trap listener on loopback
// at a paced rate; a rate passes when every datagram sent was handled.
//
//   BM_TrapRate/<rate>/0  the captured v2c trap (../shared/bench/trap_v2c.bin);
//                         counted when the listener has handled it (parsed,
//                         sender checked, translated or dropped)
//   BM_TrapRate/<rate>/1  an alarm-table trap of the NE; counted when its
//                         notification reached the dispatcher (the trap ring)
//
// Counters: sent, delivered, lost. The highest rate with lost = 0 is the
// figure to report.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "snmp/SnmpTrapListener.h"
#include "tests/snmp/SnmpNetDrvFixture.h"
#include "tests/snmp/SnmpNetDrvTrapImage.h"

namespace {

using namespace ovram;
using namespace ovram::snmp::drv;

class CountingHost : public test::FakeHost {
public:
    std::atomic<uint64_t> ring{0};
    void ApplyNotification(Msg*) override { ring.fetch_add(1, std::memory_order_relaxed); }
};

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

std::vector<uint8_t> Captured()
{
    // The shared folder sits beside the main checkout; a worktree lies one level deeper.
    for (const char* up : {"/../shared", "/../../shared"}) {
        std::ifstream f(std::string(OVRAM_SOURCE_DIR) + up + "/bench/trap_v2c.bin", std::ios::binary);
        if (f)
            return {std::istreambuf_iterator<char>(f), {}};
    }
    return {};
}

void BM_TrapRate(benchmark::State& state)
{
    const auto rate = static_cast<uint64_t>(state.range(0));
    const bool alarm = state.range(1) == 1;
    const std::vector<uint8_t> trap =
        alarm ? test::AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true) : Captured();
    if (trap.empty()) {
        state.SkipWithError("captured trap not found");
        return;
    }
    CountingHost host;
    std::atomic<uint64_t> handled{0};
    TrapEnv env;
    env.host = &host;
    env.onResult = [&](TrapResult) { handled.fetch_add(1, std::memory_order_relaxed); };
    const int port = FreePort();
    std::atomic<bool> stop{false}, bound{false};
    std::thread listener([&] { (void)RunTrapListener(env, port, stop, {}, [&] { bound = true; }); });
    while (!bound.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const uint64_t count = rate / 2;  // half a second of traffic
    uint64_t sent = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (uint64_t k = 0; k < count; ++k) {
            const auto due = start + std::chrono::nanoseconds(k * 1'000'000'000ULL / rate);
            while (std::chrono::steady_clock::now() < due) {
            }
            if (::sendto(fd, trap.data(), trap.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) > 0)
                ++sent;
        }
        const auto& counter = alarm ? host.ring : handled;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (counter.load() < sent && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
    stop = true;
    listener.join();
    const uint64_t delivered = alarm ? host.ring.load() : handled.load();
    state.counters["sent"] = static_cast<double>(sent);
    state.counters["delivered"] = static_cast<double>(delivered);
    state.counters["lost"] = static_cast<double>(sent - std::min(sent, delivered));
}

BENCHMARK(BM_TrapRate)
    ->ArgsProduct({{5000, 10000, 20000, 40000, 80000, 160000, 320000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
