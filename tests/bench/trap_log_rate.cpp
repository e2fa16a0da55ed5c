// Notification rate into the trap log: the server simulator sends alarm
// notifications at a paced rate to the client logged on to it, the running
// client (its main frame refreshing every 200 ms, the trap log in front)
// lists them. A rate passes when every notification sent is listed.
//
//   BM_TrapLogRate/<rate>   one second of notifications at that rate
//   BM_TrapLogBurst/<n>     n notifications sent as fast as the simulator can
//                           (a shelf failing)
//   BM_TrapLogSustained/<rate>  five seconds at that rate
//
// Counters: sent, listed, lost (sent and not listed), and for the burst and
// sustained cases applied (notification datagrams the driver decoded and
// handed to the data store), dropped (datagrams the notification socket's
// full queue dropped: the system's drop counter of the socket) and
// undecoded (datagrams the decoder refused).
//   BM_TrapLogRows/<n>      the view's own work for n entries put in the
//                           trap ring a refresh's worth (100) at a time, each
//                           refresh listing them on top; the last argument
//                           lists 2,000 entries into a full ring of 20,000,
//                           each new row replacing the oldest. Counters:
//                           cpu_us_per_row and us_per_row (the refreshes'
//                           UI-thread CPU and wall time per row listed), and
//                           events_ms (the layout and painting after each).
//
// Sustained traffic outgrows the trap ring, so there lost is the datagrams
// sent (two per notification) less those applied. The highest rate with
// lost = 0 is the figure to report. The simulator runs in the same process; each notification is an
// alarm change of one port of CO-A-DSLAM-1 (one datagram) followed by the
// server's alarm summary (a second one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MainFrame.h"
#include "comm/EmsNetDrv.h"
#include "core/EntityAlarmRecord.h"
#include "core/IniFile.h"
#include "fault_pm/TrapLogView.h"
#include "res/ids/Dialogs.h"
#include "tests/bench/LoggedOnClient.h"

namespace {

using namespace ovram;

// The running client, logged on to the simulator, the trap log in front.
class Client : public bench::LoggedOnClient {
public:
    Client()
        : LoggedOnClient([](const std::string& ini) {
              // The largest trap ring: every notification of a run fits.
              (void)WriteIniString("ALARM", "TRAPLOGSIZE", "20000", ini.c_str());
          })
    {
        if (!LoggedOn())
            return;
        CMainFrame* frame = app->GetMainFrame();
        Pump(std::chrono::milliseconds(500));
        const std::vector<std::uint8_t> tabs = frame->GetTabCodes();
        const auto at = std::find(tabs.begin(), tabs.end(), kViewTrapLog);
        if (at == tabs.end())
            return;
        frame->SwitchRightView(static_cast<int>(at - tabs.begin()));
        trapLog = dynamic_cast<CTrapLogView*>(frame->GetRightView());
        Pump(std::chrono::milliseconds(300));
    }

    // A listed notification's ring entry, which BM_TrapLogRows copies:
    // false when none came.
    bool TakeSample()
    {
        trapLog->OnReset();
        Pump(std::chrono::milliseconds(100));
        if (server->Control("notify-alarm 1 10103 2 2 64 64") != "ok")
            return false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Listed() == 0 && std::chrono::steady_clock::now() < end)
            Pump(std::chrono::milliseconds(20));
        return Listed() > 0 && app->GetMainFrame()->GetOldestTrap(&sample);
    }

    comm::CEmsNetDrv* Driver() const { return dynamic_cast<comm::CEmsNetDrv*>(app->GetCommDriver()); }
    bool Ready() const { return trapLog != nullptr && trapLog->IsFirstShowDone() != 0; }
    std::size_t Listed() const { return static_cast<std::size_t>(trapLog->Item<ui::ListView>(IDC_LIST)->GetItemCount()); }
    static void Pump(std::chrono::milliseconds span)
    {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end)
            ui::ProcessEvents(2);
    }

    CTrapLogView* trapLog = nullptr;
    TrapRingEntry sample{};
};

// Made by main before the benchmarks run and ended before the window
// system goes.
Client* g_client = nullptr;

void BM_TrapLogRate(benchmark::State& state)
{
    Client& client = *g_client;
    if (!client.Ready()) {
        state.SkipWithError("the client did not come up");
        return;
    }
    const auto rate = static_cast<std::uint64_t>(state.range(0));
    const std::uint64_t count = rate; // one second of traffic
    std::uint64_t sent = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        client.trapLog->OnReset();
        std::atomic<std::uint64_t> done{0};
        std::atomic<bool> finished{false};
        // The simulator's control runs on a thread of its own, as its
        // control port does; the client's event loop runs here.
        std::thread sender([&] {
            const auto start = std::chrono::steady_clock::now();
            for (std::uint64_t k = 0; k < count; ++k) {
                const auto due = start + std::chrono::nanoseconds(k * 1'000'000'000ULL / rate);
                while (std::chrono::steady_clock::now() < due) {
                }
                if (client.server->Control("notify-alarm 1 10103 2 2 64 64") == "ok")
                    done.fetch_add(1);
            }
            finished = true;
        });
        while (!finished.load())
            ui::ProcessEvents(2);
        sender.join();
        // What is on its way lands within a few refresh periods.
        std::size_t last = 0;
        auto quietSince = std::chrono::steady_clock::now();
        while (client.Listed() < done.load() &&
               std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(1500)) {
            Client::Pump(std::chrono::milliseconds(50));
            if (client.Listed() != last) {
                last = client.Listed();
                quietSince = std::chrono::steady_clock::now();
            }
        }
        sent += done.load();
        listed += client.Listed();
    }
    state.counters["sent"] = static_cast<double>(sent);
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["lost"] = static_cast<double>(sent - std::min<std::uint64_t>(sent, listed));
}

// Waits, pumping the client's events, until nothing new has been listed or
// applied for 3 s (or `done` says all is in).
void Settle(Client& client, const std::function<bool()>& done)
{
    comm::CEmsNetDrv* drv = client.Driver();
    std::size_t last = 0;
    std::uint64_t lastApplied = 0;
    auto quietSince = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(3000)) {
        Client::Pump(std::chrono::milliseconds(50));
        if (client.Listed() != last || drv->NotificationsApplied() != lastApplied) {
            last = client.Listed();
            lastApplied = drv->NotificationsApplied();
            quietSince = std::chrono::steady_clock::now();
        }
    }
}

void BM_TrapLogBurst(benchmark::State& state)
{
    Client& client = *g_client;
    comm::CEmsNetDrv* drv = client.Ready() ? client.Driver() : nullptr;
    if (drv == nullptr) {
        state.SkipWithError("the client did not come up");
        return;
    }
    const auto count = static_cast<std::uint64_t>(state.range(0));
    std::uint64_t sent = 0, listed = 0, applied = 0, dropped = 0, undecoded = 0;
    double listedAfter = 0;
    for (auto _ : state) {
        client.trapLog->OnReset();
        Client::Pump(std::chrono::milliseconds(100));
        const std::uint64_t applied0 = drv->NotificationsApplied();
        const std::uint64_t dropped0 = drv->LostNotifications();
        const std::uint64_t undecoded0 = drv->NotificationsUndecoded();
        std::atomic<bool> finished{false};
        std::atomic<bool> ok{false};
        const auto start = std::chrono::steady_clock::now();
        std::thread sender([&] {
            ok = client.server->Control("notify-burst " + std::to_string(count) + " 1 10103 2") == "ok";
            finished = true;
        });
        while (!finished.load())
            ui::ProcessEvents(2);
        sender.join();
        Settle(client, [&] { return client.Listed() >= count; });
        if (client.Listed() >= count)
            listedAfter += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sent += ok ? count : 0;
        listed += client.Listed();
        applied += drv->NotificationsApplied() - applied0;
        dropped += drv->LostNotifications() - dropped0;
        undecoded += drv->NotificationsUndecoded() - undecoded0;
    }
    state.counters["sent"] = static_cast<double>(sent);
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["lost"] = static_cast<double>(sent - std::min<std::uint64_t>(sent, listed));
    state.counters["applied"] = static_cast<double>(applied);
    state.counters["dropped"] = static_cast<double>(dropped);
    state.counters["undecoded"] = static_cast<double>(undecoded);
    state.counters["listed_s"] = listedAfter / static_cast<double>(state.iterations());
}

void BM_TrapLogSustained(benchmark::State& state)
{
    Client& client = *g_client;
    comm::CEmsNetDrv* drv = client.Ready() ? client.Driver() : nullptr;
    if (drv == nullptr) {
        state.SkipWithError("the client did not come up");
        return;
    }
    const auto rate = static_cast<std::uint64_t>(state.range(0));
    const std::uint64_t count = rate * 5;
    std::uint64_t sent = 0, applied = 0, dropped = 0, undecoded = 0;
    for (auto _ : state) {
        client.trapLog->OnReset();
        Client::Pump(std::chrono::milliseconds(100));
        const std::uint64_t applied0 = drv->NotificationsApplied();
        const std::uint64_t dropped0 = drv->LostNotifications();
        const std::uint64_t undecoded0 = drv->NotificationsUndecoded();
        std::atomic<std::uint64_t> done{0};
        std::atomic<bool> finished{false};
        // Paced in slices of a millisecond: each slice sends what is due.
        std::thread sender([&] {
            const auto start = std::chrono::steady_clock::now();
            std::uint64_t k = 0;
            while (k < count) {
                const auto elapsed = std::chrono::steady_clock::now() - start;
                const auto due = std::min<std::uint64_t>(
                    count, static_cast<std::uint64_t>(std::chrono::duration<double>(elapsed).count() * double(rate)) + 1);
                if (due > k) {
                    const std::uint64_t n = due - k;
                    if (client.server->Control("notify-burst " + std::to_string(n) + " 1 10103 2") == "ok")
                        done.fetch_add(n);
                    k = due;
                } else {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
            finished = true;
        });
        while (!finished.load())
            ui::ProcessEvents(2);
        sender.join();
        Settle(client, [&] { return drv->NotificationsApplied() - applied0 >= 2 * done.load(); });
        sent += done.load();
        applied += drv->NotificationsApplied() - applied0;
        dropped += drv->LostNotifications() - dropped0;
        undecoded += drv->NotificationsUndecoded() - undecoded0;
    }
    state.counters["sent"] = static_cast<double>(sent);
    state.counters["applied"] = static_cast<double>(applied);
    state.counters["dropped"] = static_cast<double>(dropped);
    state.counters["undecoded"] = static_cast<double>(undecoded);
    state.counters["lost"] = static_cast<double>(2 * sent - std::min<std::uint64_t>(2 * sent, applied));
}

void BM_TrapLogRows(benchmark::State& state)
{
    Client& client = *g_client;
    if (!client.Ready() || !client.TakeSample()) {
        state.SkipWithError("the client did not come up or listed no notification");
        return;
    }
    CMainFrame* frame = client.app->GetMainFrame();
    const TrapRingEntry& e = client.sample;
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    constexpr std::uint32_t kRing = 20000, kBatch = 100;
    // Past the ring's size only the last 2,000 are timed.
    const std::uint32_t untimed = rows > kRing ? kRing : 0;
    double cpu = 0, wall = 0, events = 0;
    std::uint64_t timed = 0, batches = 0;
    for (auto _ : state) {
        client.trapLog->OnReset();
        Client::Pump(std::chrono::milliseconds(100));
        double iteration = 0;
        for (std::uint32_t n = 0; n < rows; n += kBatch) {
            EntityAlarmRecord records[kBatch];
            for (std::uint32_t k = 0; k < kBatch; ++k) {
                EntityAlarmRecord& r = records[k];
                r = EntityAlarmRecord{};
                r.entityIndex = e.entityIndex;
                r.alarmBits = e.alarmBits;
                r.severity = e.severity;
                r.serviceEffect = static_cast<std::int32_t>(e.secondState);
                r.provisionedType = static_cast<std::int32_t>(e.plannedType);
                r.detectedType = static_cast<std::int32_t>(e.onlineType);
                // A second apart: every row has dates of its own.
                r.occurTime = static_cast<std::uint32_t>(e.occurTime) + n + k;
                r.receiveTime = static_cast<std::uint32_t>(e.receiveTime) + n + k;
                r.category = static_cast<std::int32_t>(e.category);
            }
            (void)frame->AddTraps(e.neId, records, kBatch);
            const bool timing = n >= untimed;
            const auto start = std::chrono::steady_clock::now();
            const double cpu0 = bench::ThreadCpuSeconds();
            client.trapLog->Refresh();
            if (timing) {
                cpu += bench::ThreadCpuSeconds() - cpu0;
                iteration += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                timed += kBatch;
            }
            const auto painted = std::chrono::steady_clock::now();
            ui::ProcessEvents(0);
            if (timing) {
                events += std::chrono::duration<double>(std::chrono::steady_clock::now() - painted).count();
                ++batches;
            }
        }
        wall += iteration;
        state.SetIterationTime(iteration);
    }
    const double perRow = 1e6 / static_cast<double>(std::max<std::uint64_t>(1, timed));
    state.counters["listed"] = static_cast<double>(client.Listed());
    state.counters["cpu_us_per_row"] = cpu * perRow;
    state.counters["us_per_row"] = wall * perRow;
    state.counters["events_ms"] = events * 1e3 / static_cast<double>(std::max<std::uint64_t>(1, batches));
}

BENCHMARK(BM_TrapLogRows)->Arg(2000)->Arg(20000)->Arg(22000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TrapLogBurst)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_TrapLogSustained)->Arg(8000)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_TrapLogRate)
    ->Arg(250)
    ->Arg(500)
    ->Arg(750)
    ->Arg(1000)
    ->Arg(1500)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) { return bench::RunWithClient(argc, argv, g_client); }
