// The client as a person meets it: start-up up to the login dialog shown,
// and log-on up to the location tree drawn in the main frame, against the
// server simulator over loopback, with the sample network and with a
// generated network of 1,000 NEs in 100 locations. Then one refresh cycle of
// the frame over that network, with the tree to rebuild and with nothing
// changed: a cycle has the 100 ms of a tick at most.
//
// Start-up and log-on are timed once per iteration (manual time); the
// working directory is the sample of data/, the ping the real ICMP engine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GroupView.h"
#include "app/KDialog.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "core/IniFile.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/TestDriver.h"
#include "res/Resources.h"
#include "res/ids/Shell.h"
#include "tools/server_sim/SimServer.h"

using namespace ovram;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLocations = 100;
constexpr int kNes = 1000;
// Locations of the generated network: 10 regions of 9 offices each.
constexpr int kRegions = 10;

std::string SourcePath(const std::string& relative) { return std::string(OVRAM_SOURCE_DIR) + "/" + relative; }

// A folder of its own under the system's temporary folder, removed at the end.
struct ScratchDir {
    ScratchDir()
    {
        char pattern[] = "/tmp/ovram-bench.XXXXXX";
        path = ::mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    std::string path;
};

std::string GeneratedNetwork(const std::string& folder)
{
    const std::string file = folder + "/network.dat";
    std::ofstream out(file);
    std::ifstream sample(SourcePath("tools/server_sim/network.dat"));
    for (std::string line; std::getline(sample, line);)
        if (line.rfind("privilege ", 0) == 0 || line.rfind("user ", 0) == 0)
            out << line << '\n';
    for (int id = 1; id <= kLocations; ++id) {
        const int parent = id <= kRegions ? 0 : 1 + (id - kRegions - 1) % kRegions;
        out << "location id=" << id << " parent=" << parent << " name=" << (parent == 0 ? "Region " : "Office ") << id
            << '\n';
    }
    for (int id = 1; id <= kNes; ++id)
        out << "ne id=" << id << " location=" << 1 + (id - 1) % kLocations << " name=DSLAM-" << id << " ip=10."
            << id / 250 << '.' << id % 250 << ".1 port=161 model=" << (id % 2 == 0 ? 4 : 2) << " community=public\n";
    return file;
}

struct Timings {
    double startupSeconds = 0;
    double logonSeconds = 0;
    bool ok = false;
};

// Starts the client in a fresh working directory against the simulator and
// logs on as admin; the application stays for the caller.
Timings StartAndLogOn(const std::string& work, std::uint16_t port, std::unique_ptr<CManagerApp>& app)
{
    for (const auto& entry : fs::directory_iterator(SourcePath("data")))
        fs::copy(entry.path(), work + "/" + entry.path().filename().string(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string ini = work + "/Ovram.ini";
    (void)WriteIniString("SYSTEM", "SERVERIP", "127.0.0.1", ini.c_str());
    (void)WriteIniString("LINK", "SERVERPORT", std::to_string(port).c_str(), ini.c_str());

    Timings t;
    Clock::time_point started, shown, pressed;
    bool dialogSeen = false;
    ui::test::OnNextModal([&](ui::Dialog& d) {
        auto& login = dynamic_cast<CKDialog&>(d);
        while (login.IsFirstShowDone() == 0)
            ui::ProcessEvents(1);
        shown = Clock::now();
        dialogSeen = true;
        (void)ui::test::Type(d, IDC_LOGIN_USER, "admin");
        (void)ui::test::Type(d, IDC_LOGIN_PASSWORD, "admin");
        pressed = Clock::now();
        (void)ui::test::Click(d, IDC_LOGIN);
    });
    started = Clock::now();
    app = std::make_unique<CManagerApp>();
    app->SetWorkingDirectory(work);
    if (app->InitInstance() == 0 || !dialogSeen)
        return t;
    CMainFrame* frame = app->GetMainFrame();
    auto* tree = frame != nullptr ? dynamic_cast<CGroupView*>(frame->GetTreeView()) : nullptr;
    if (tree == nullptr)
        return t;
    // Drawn: the tree has shown itself and the frame's refresh has filled it.
    const auto limit = Clock::now() + std::chrono::seconds(30);
    while ((tree->IsFirstShowDone() == 0 || frame->GetRefreshCount() == 0) && Clock::now() < limit)
        ui::ProcessEvents(1);
    ui::ProcessEvents(0);
    const auto drawn = Clock::now();
    t.startupSeconds = std::chrono::duration<double>(shown - started).count();
    t.logonSeconds = std::chrono::duration<double>(drawn - pressed).count();
    t.ok = frame->GetRefreshCount() > 0;
    return t;
}

class SimulatorOf {
public:
    explicit SimulatorOf(const std::string& data)
    {
        sim::SimOptions o;
        o.port = 0;
        o.controlPort = 0;
        o.dataFile = data;
        server_ = std::make_unique<sim::SimServer>(o);
        std::string error;
        ok_ = server_->Start(&error);
    }
    ~SimulatorOf() { server_->Stop(); }
    bool Ok() const { return ok_; }
    std::uint16_t Port() const { return server_->Port(); }

private:
    std::unique_ptr<sim::SimServer> server_;
    bool ok_ = false;
};

void StartUpAndLogOn(benchmark::State& state, bool generated)
{
    ScratchDir scratch;
    const std::string data = generated ? GeneratedNetwork(scratch.path) : SourcePath("tools/server_sim/network.dat");
    SimulatorOf sim(data);
    if (!sim.Ok()) {
        state.SkipWithError("the server simulator did not start");
        return;
    }
    double logon = 0, worstStartup = 0, worstLogon = 0;
    for (auto _ : state) {
        ScratchDir work;
        std::unique_ptr<CManagerApp> app;
        const Timings t = StartAndLogOn(work.path, sim.Port(), app);
        if (!t.ok) {
            state.SkipWithError("the client did not reach the main frame");
            break;
        }
        state.SetIterationTime(t.startupSeconds);
        logon += t.logonSeconds;
        worstStartup = std::max(worstStartup, t.startupSeconds);
        worstLogon = std::max(worstLogon, t.logonSeconds);
        state.counters["nes"] = static_cast<double>(app->NeCount());
        (void)app->ExitInstance();
        app.reset();
        ui::ProcessEvents(0);
    }
    if (state.iterations() > 0)
        state.counters["logon_to_tree_ms"] = 1000.0 * logon / static_cast<double>(state.iterations());
    state.counters["worst_startup_ms"] = 1000.0 * worstStartup;
    state.counters["worst_logon_ms"] = 1000.0 * worstLogon;
}

void BM_StartUpToLoginAndLogOnToTree_Sample(benchmark::State& state) { StartUpAndLogOn(state, false); }
void BM_StartUpToLoginAndLogOnToTree_1000Nes(benchmark::State& state) { StartUpAndLogOn(state, true); }
BENCHMARK(BM_StartUpToLoginAndLogOnToTree_Sample)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToLoginAndLogOnToTree_1000Nes)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// One refresh cycle of the frame over 1,000 NEs: with the tree to rebuild
// (every change flag set) and with nothing changed.
void RefreshCycle(benchmark::State& state, bool changed)
{
    ScratchDir scratch;
    SimulatorOf sim(GeneratedNetwork(scratch.path));
    ScratchDir work;
    std::unique_ptr<CManagerApp> app;
    if (!sim.Ok() || !StartAndLogOn(work.path, sim.Port(), app).ok) {
        state.SkipWithError("the client did not reach the main frame");
        return;
    }
    CMainFrame* frame = app->GetMainFrame();
    frame->StopTimers(); // the cycle is run here alone
    for (auto _ : state) {
        if (app->LockData(1000) != 1) {
            state.SkipWithError("the data lock was busy");
            break;
        }
        if (changed) {
            app->locationTreeChanged = 1;
            app->locationDataChanged = 1;
            app->neDataChanged = 1;
        }
        frame->RefreshViews();
        app->UnlockData();
    }
    state.counters["nes"] = static_cast<double>(app->NeCount());
    (void)app->ExitInstance();
}

void BM_RefreshCycle1000Nes_TreeRebuilt(benchmark::State& state) { RefreshCycle(state, true); }
void BM_RefreshCycle1000Nes_NothingChanged(benchmark::State& state) { RefreshCycle(state, false); }
BENCHMARK(BM_RefreshCycle1000Nes_TreeRebuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshCycle1000Nes_NothingChanged)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string error;
    if (!res::InstallResources(&error)) {
        std::fprintf(stderr, "%s", error.c_str());
        return 1;
    }
    ui::InitGui();
    // Nothing in these runs should ask; an answer keeps a stray box from waiting.
    ui::SetMessageBoxAnswerer([](const std::string& text, const std::string&, unsigned) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return ui::IDOK;
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
