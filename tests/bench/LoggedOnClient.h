#pragma once
// The running client of the benchmarks that drive windows: the server
// simulator in this process on loopback with its sample network, and the
// client in a scratch working directory logged on to it as the
// administrator, its main frame up. A benchmark's main runs its benchmarks
// with the window system up and the client made once (RunWithClient). Its
// modal dialogs are driven as the tests drive them, through the client's
// modal router (tests/app/AppFixture.h).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/LoginDlg.h"
#include "app/ManagerApp.h"
#include "fault_pm/Register.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/TestDriver.h"
#include "res/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Shell.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SimulatedPeers.h"
#include "tests/bench/ThreadCpu.h"
#include "tests/support/TestSupport.h"

namespace ovram::bench {

class LoggedOnClient {
public:
    // configure may change Ovram.ini before the log-on; moreNetwork adds
    // lines of the benchmark's own to the simulator's sample network.
    explicit LoggedOnClient(const std::function<void(const std::string& ini)>& configure = {},
                            const std::string& moreNetwork = {})
    {
        for (const char* part : {"data/Ovram.ini", "data/EntConf", "data/Map", "data/Icon"})
            dir_.CopyFromSource(part);
        const std::string ini = dir_.File("Ovram.ini");
        std::string network = test::SourcePath("tools/server_sim/network.dat");
        if (!moreNetwork.empty()) {
            const std::string sample = network;
            network = dir_.File("network.dat");
            test::WriteFile(network, test::ReadFile(sample) + "\n" + moreNetwork);
        }
        std::string error;
        server = test::StartSimulatedServer(ini, &error, network);
        if (server == nullptr)
            return;
        if (configure)
            configure(ini);
        ui::SetMessageBoxAnswerer([](const std::string&, const std::string&, unsigned) { return ui::IDOK; });
        CLoginDlg::SetPingFunction([](icmp::PingRequest* r) {
            r->SetAnswerCounts(1, 1);
            return 0;
        });
        RegisterFaultPmViews();
        app = std::make_unique<CManagerApp>();
        app->SetWorkingDirectory(dir_.Path());
        if (app->LoadSettings(1) != 1)
            return;
        router.On(IDD_LOGIN, [](ui::Dialog& d) {
            (void)ui::test::Type(d, IDC_LOGIN_USER, "admin");
            (void)ui::test::Type(d, IDC_LOGIN_PASSWORD, "admin");
            (void)ui::test::Click(d, IDC_LOGIN);
        });
        loggedOn_ = app->Login("admin") == 1 && app->CreateMainFrame() == 1;
    }
    ~LoggedOnClient()
    {
        app.reset();
        if (server)
            server->Stop();
        CLoginDlg::SetPingFunction(nullptr);
        ui::SetMessageBoxAnswerer(nullptr);
    }
    LoggedOnClient(const LoggedOnClient&) = delete;
    LoggedOnClient& operator=(const LoggedOnClient&) = delete;

    bool LoggedOn() const { return loggedOn_; }

    std::unique_ptr<sim::SimServer> server;
    std::unique_ptr<CManagerApp> app;
    // Acts on the client's modal dialogs by template, each action once the
    // dialog's first show is over.
    test::ModalRouter router;

private:
    test::TempDir dir_;
    bool loggedOn_ = false;
};

// What a benchmark of a window measures of the dialog's own work: the wall
// time of each timed call and the user-interface thread's CPU time within
// them, reported as the counters rows and ui_thread_ms.
class UiWork {
public:
    // False, with the benchmark skipped, when the client did not come up.
    static bool Ready(benchmark::State& state, const LoggedOnClient* client)
    {
        if (client != nullptr && client->LoggedOn())
            return true;
        state.SkipWithError("the client did not come up");
        return false;
    }
    // Runs the call; its wall time in seconds.
    double Time(const std::function<void()>& call)
    {
        const auto start = std::chrono::steady_clock::now();
        const double cpu0 = ThreadCpuSeconds();
        call();
        cpu_ += ThreadCpuSeconds() - cpu0;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void Report(benchmark::State& state, std::size_t rows) const
    {
        state.counters["rows"] = static_cast<double>(rows);
        state.counters["ui_thread_ms"] =
            1e3 * cpu_ / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    }

private:
    double cpu_ = 0;
};

// Runs a paged list dialog (of that template) modally, and act in it once
// its first show is over and its range edits (firstId, lastId) hold 1..last.
template <class Dialog>
void RunPaged(test::ModalRouter& router, int templateId, Dialog& dlg, int firstId, int lastId, const char* last,
              const std::function<void(Dialog&)>& act)
{
    router.On(templateId, [&](ui::Dialog& d) {
        (void)ui::test::Type(d, firstId, "1");
        (void)ui::test::Type(d, lastId, last);
        act(dynamic_cast<Dialog&>(d));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
}

// The list window's Refresh timed once an iteration, each in a window
// opened afresh: withWindow(act) opens it and runs act while it is open.
template <class Dialog, class WithWindow>
void TimeRefreshes(benchmark::State& state, const LoggedOnClient* client, WithWindow withWindow)
{
    if (!UiWork::Ready(state, client))
        return;
    UiWork work;
    std::size_t rows = 0;
    for (auto _ : state) {
        double spent = 0;
        withWindow([&](Dialog& d) {
            spent = work.Time([&] { (void)ui::test::Click(d, IDC_REFRESH); });
            rows = static_cast<std::size_t>(d.template Item<ui::ListView>(IDC_LIST)->GetItemCount());
        });
        state.SetIterationTime(spent);
    }
    work.Report(state, rows);
}

// The body of a benchmark's main: resources and window system up, one
// client made (and pointed to by current while the benchmarks run), then
// the benchmarks.
template <class Client>
int RunWithClient(int argc, char** argv, Client*& current)
{
    // Headless, as the tests run.
    (void)::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string error;
    if (!res::InstallResources(&error))
        return 1;
    ui::InitGui();
    benchmark::Initialize(&argc, argv);
    {
        Client client;
        current = &client;
        benchmark::RunSpecifiedBenchmarks();
        current = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace ovram::bench
