// Notification rate into the trap log: the server simulator sends alarm
// notifications at a paced rate to the client logged on to it, the running
// client (its main frame refreshing every 200 ms, the trap log in front)
// lists them. A rate passes when every notification sent is listed.
//
//   BM_TrapLogRate/<rate>   one second of notifications at that rate
//
// Counters: sent, listed, lost. The highest rate with lost = 0 is the figure
// to report. The simulator runs in the same process; each notification is an
// alarm change of one port of CO-A-DSLAM-1 (one datagram) followed by the
// server's alarm summary (a second one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MainFrame.h"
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

    bool Ready() const { return trapLog != nullptr && trapLog->IsFirstShowDone() != 0; }
    std::size_t Listed() const { return static_cast<std::size_t>(trapLog->Item<ui::ListView>(IDC_LIST)->GetItemCount()); }
    static void Pump(std::chrono::milliseconds span)
    {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end)
            ui::ProcessEvents(2);
    }

    CTrapLogView* trapLog = nullptr;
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
