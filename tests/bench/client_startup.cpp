// The client as a person meets it: start-up up to the login dialog shown,
// and log-on up to the location tree drawn in the main frame, against the
// server simulator over loopback, with the sample network and with a
// generated network of 1,000 NEs in 100 locations. Then one refresh cycle of
// the frame over that network, with the tree to rebuild and with nothing
// changed: a cycle has the 100 ms of a tick at most.
//
// Start-up and log-on are timed once per iteration (manual time); the
// working directory is the sample of data/, the ping the real ICMP engine.
// Those cases start their clock when the application object is made, so
// they leave out what happens before: loading the program and its
// libraries, the resources, the window system. BM_ExecToLoginDialog times
// that too: it starts the client executable and stops its clock when the
// client has drawn the login dialog (its first paint flushed to the X
// server, which the client reports on a pipe), 45 runs and their median (it
// needs a display: run the benchmark under xvfb-run -a), with the map of the
// dialog, a bare dialog of the toolkit with the same controls (the anchor)
// and the in-process start-up beside it, in turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#if OVRAM_BENCH_XCB
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <optional>
#include <vector>
#endif

#include "app/GroupView.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "core/IniFile.h"
#include "kit/KDialog.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/TestDriver.h"
#include "res/Resources.h"
#include "res/ids/Shell.h"
#include "tests/app/AppFixture.h"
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

std::string GeneratedNetwork(const std::string& folder, int nes = kNes, int locations = kLocations)
{
    const std::string file = folder + "/network.dat";
    std::ofstream out(file);
    std::ifstream sample(SourcePath("tools/server_sim/network.dat"));
    for (std::string line; std::getline(sample, line);)
        if (line.rfind("privilege ", 0) == 0 || line.rfind("user ", 0) == 0)
            out << line << '\n';
    for (int id = 1; id <= locations; ++id) {
        const int parent = id <= kRegions ? 0 : 1 + (id - kRegions - 1) % kRegions;
        out << "location id=" << id << " parent=" << parent << " name=" << (parent == 0 ? "Region " : "Office ") << id
            << '\n';
    }
    for (int id = 1; id <= nes; ++id)
        out << "ne id=" << id << " location=" << 1 + (id - 1) % locations << " name=DSLAM-" << id << " ip=10."
            << id / 250 << '.' << id % 250 << ".1 port=161 model=" << (id % 2 == 0 ? 4 : 2) << " community=public\n";
    return file;
}

struct Timings {
    double startupSeconds = 0;
    double logonSeconds = 0;
    bool ok = false;
};

// A working directory made from the sample of data/, the client pointed at
// the simulator's port.
void PrepareWork(const std::string& work, std::uint16_t port)
{
    for (const auto& entry : fs::directory_iterator(SourcePath("data")))
        fs::copy(entry.path(), work + "/" + entry.path().filename().string(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string ini = work + "/Ovram.ini";
    (void)WriteIniString("SYSTEM", "SERVERIP", "127.0.0.1", ini.c_str());
    (void)WriteIniString("LINK", "SERVERPORT", std::to_string(port).c_str(), ini.c_str());
}

// Starts the client in a fresh working directory against the simulator and
// logs on as admin; the application stays for the caller.
Timings StartAndLogOn(const std::string& work, std::uint16_t port, std::unique_ptr<CManagerApp>& app)
{
    PrepareWork(work, port);

    Timings t;
    Clock::time_point started, shown, pressed;
    bool dialogSeen = false;
    // Taken as the dialog's modal loop starts: the clock stops at the end
    // of its first show, not at the router's next look.
    test::ModalRouter router;
    router.OnOpen(IDD_LOGIN, [&](ui::Dialog& d) {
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

#if OVRAM_BENCH_XCB
// The X server's top-level windows as they are mapped, and the client's own
// word that a dialog was drawn. Without a window manager (Xvfb) a program's
// top-level windows are the root's children.
class StartWatch {
public:
    StartWatch() : conn_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(conn_) != 0)
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(conn_);
        ok_ = true;
    }
    ~StartWatch() { xcb_disconnect(conn_); }
    StartWatch(const StartWatch&) = delete;
    StartWatch& operator=(const StartWatch&) = delete;
    bool Ok() const { return ok_; }

    struct Seen {
        std::optional<Clock::time_point> mapped, drawn;
    };

    // When a window titled prefix... was mapped and when the client said it
    // drew it (a line "drawn <title>" on `drawnFd`); waits for the drawing
    // until the deadline or until the process `child` ends.
    Seen WaitForDrawn(const std::string& prefix, int drawnFd, pid_t child, Clock::time_point deadline)
    {
        Seen seen;
        std::string lines;
        while (Clock::now() < deadline && !seen.drawn) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
                const auto now = Clock::now();
                const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : 0;
                std::free(e);
                if (mapped && !seen.mapped && Title(window).rfind(prefix, 0) == 0)
                    seen.mapped = now;
            }
            char buf[512];
            const ssize_t n = ::read(drawnFd, buf, sizeof buf);
            const auto now = Clock::now();
            if (n > 0) {
                lines.append(buf, static_cast<std::size_t>(n));
                for (std::size_t eol; (eol = lines.find('\n')) != std::string::npos; lines.erase(0, eol + 1))
                    if (lines.compare(0, 6 + prefix.size(), "drawn " + prefix) == 0)
                        seen.drawn = now;
                continue;
            }
            if (xcb_connection_has_error(conn_) != 0 || ::waitpid(child, nullptr, WNOHANG) == child)
                break;
            pollfd p[2] = {{xcb_get_file_descriptor(conn_), POLLIN, 0}, {drawnFd, POLLIN, 0}};
            (void)::poll(p, 2, 50);
        }
        return seen;
    }

private:
    std::string Title(xcb_window_t window)
    {
        const xcb_get_property_cookie_t c =
            xcb_get_property(conn_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        xcb_get_property_reply_t* r = xcb_get_property_reply(conn_, c, nullptr);
        if (r == nullptr)
            return {};
        std::string title(static_cast<const char*>(xcb_get_property_value(r)),
                          static_cast<std::size_t>(xcb_get_property_value_length(r)));
        std::free(r);
        return title;
    }

    xcb_connection_t* conn_;
    xcb_window_t root_ = 0;
    bool ok_ = false;
};

// The descriptor the client reports its drawn dialogs on.
constexpr int kDrawnFd = 3;

// Starts a program (the client executable or the anchor) in `work` on the
// display, `drawnWrite` its descriptor kDrawnFd for the drawn reports; its
// output goes to a file there. Between fork and exec only what is safe in a
// child of a threaded process.
pid_t StartProgram(const char* program, const std::string& work, int drawnWrite)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("OVRAM_REPORT_DRAWN_FD=", 0) != 0)
            env.push_back(entry);
    }
    env.emplace_back("QT_QPA_PLATFORM=xcb");
    env.emplace_back("OVRAM_REPORT_DRAWN_FD=" + std::to_string(kDrawnFd));
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string log = work + "/client.log";
    char* const argv[] = {const_cast<char*>(program), nullptr};
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (::chdir(work.c_str()) != 0 || fd < 0)
        ::_exit(127);
    (void)::dup2(fd, 1);
    (void)::dup2(fd, 2);
    // dup2 onto itself would leave close-on-exec set.
    if (drawnWrite == kDrawnFd)
        (void)::fcntl(kDrawnFd, F_SETFD, 0);
    else if (::dup2(drawnWrite, kDrawnFd) != kDrawnFd)
        ::_exit(127);
    ::execve(program, argv, envp.data());
    ::_exit(127);
}

void StopClient(pid_t pid)
{
    (void)::kill(pid, SIGTERM);
    for (int i = 0; i < 200 && ::waitpid(pid, nullptr, WNOHANG) != pid; ++i)
        ::usleep(10'000);
    if (::kill(pid, 0) == 0) {
        (void)::kill(pid, SIGKILL);
        (void)::waitpid(pid, nullptr, 0);
    }
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 == 1 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// One start of a program from exec to its login dialog drawn: when its
// window was mapped and when it said it drew it, from the exec.
struct ExecRun {
    std::optional<double> mapped, drawn;
};

ExecRun ExecToDrawn(StartWatch& watch, const char* program, std::uint16_t port)
{
    ScratchDir work;
    PrepareWork(work.path, port);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return {};
    const auto started = Clock::now();
    const pid_t child = StartProgram(program, work.path, pipeFds[1]);
    ::close(pipeFds[1]);
    const auto seen = watch.WaitForDrawn("Login", pipeFds[0], child, started + std::chrono::seconds(60));
    StopClient(child);
    ::close(pipeFds[0]);
    ExecRun run;
    if (seen.drawn)
        run.drawn = std::chrono::duration<double>(*seen.drawn - started).count();
    if (seen.mapped)
        run.mapped = std::chrono::duration<double>(*seen.mapped - started).count();
    return run;
}

// From exec of the client to its login dialog drawn on the display (the
// client's report that its first paint went out), with the dialog's map
// beside it. In turn with it, alternating which goes first: the anchor, the
// same controls on a bare dialog of the toolkit started the same way, so
// that the ratio of the two says what the client adds to what any dialog of
// the toolkit costs; and the in-process start-up (from the application
// object), which leaves out loading the program and the window system.
// Figures are medians of the runs, with the lowest and highest; the
// anchor's ratio is the client's median over the anchor's, and its spread
// the lowest and highest ratio of the two runs of one turn.
void BM_ExecToLoginDialog(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display: run under xvfb-run -a");
        return;
    }
    StartWatch watch;
    SimulatorOf sim(SourcePath("tools/server_sim/network.dat"));
    if (!watch.Ok() || !sim.Ok()) {
        state.SkipWithError("no X connection or no simulator");
        return;
    }
    std::vector<double> drawn, mapped, anchor, turnRatios, inProcess;
    bool anchorFirst = false;
    for (auto _ : state) {
        ExecRun client, bare;
        if (anchorFirst)
            bare = ExecToDrawn(watch, OVRAM_ANCHOR_EXE, sim.Port());
        client = ExecToDrawn(watch, OVRAM_CLIENT_EXE, sim.Port());
        if (!anchorFirst)
            bare = ExecToDrawn(watch, OVRAM_ANCHOR_EXE, sim.Port());
        anchorFirst = !anchorFirst;
        if (!client.drawn) {
            state.SkipWithError("the client's login dialog was not drawn (see client.log)");
            break;
        }
        if (!bare.drawn) {
            state.SkipWithError("the anchor's dialog was not drawn");
            break;
        }
        state.SetIterationTime(*client.drawn);
        drawn.push_back(*client.drawn);
        anchor.push_back(*bare.drawn);
        turnRatios.push_back(*client.drawn / *bare.drawn);
        if (client.mapped)
            mapped.push_back(*client.mapped);
        ScratchDir other;
        std::unique_ptr<CManagerApp> app;
        const Timings t = StartAndLogOn(other.path, sim.Port(), app);
        inProcess.push_back(t.startupSeconds);
        if (app) {
            (void)app->ExitInstance();
            app.reset();
        }
        ui::ProcessEvents(0);
    }
    if (drawn.empty())
        return;
    const double median = Median(drawn);
    state.counters["drawn_median_ms"] = 1000.0 * median;
    state.counters["drawn_min_ms"] = 1000.0 * *std::min_element(drawn.begin(), drawn.end());
    state.counters["drawn_max_ms"] = 1000.0 * *std::max_element(drawn.begin(), drawn.end());
    state.counters["drawn_under_150ms"] =
        static_cast<double>(std::count_if(drawn.begin(), drawn.end(), [](double s) { return s < 0.150; }));
    state.counters["anchor_median_ms"] = 1000.0 * Median(anchor);
    state.counters["over_anchor"] = median / Median(anchor);
    state.counters["over_anchor_min"] = *std::min_element(turnRatios.begin(), turnRatios.end());
    state.counters["over_anchor_max"] = *std::max_element(turnRatios.begin(), turnRatios.end());
    state.counters["mapped_median_ms"] = 1000.0 * Median(mapped);
    state.counters["in_process_median_ms"] = 1000.0 * Median(inProcess);
    state.counters["exec_over_in_process"] = Median(inProcess) > 0 ? median / Median(inProcess) : 0;
}
BENCHMARK(BM_ExecToLoginDialog)->Iterations(45)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

void BM_StartUpToLoginAndLogOnToTree_Sample(benchmark::State& state) { StartUpAndLogOn(state, false); }
void BM_StartUpToLoginAndLogOnToTree_1000Nes(benchmark::State& state) { StartUpAndLogOn(state, true); }
BENCHMARK(BM_StartUpToLoginAndLogOnToTree_Sample)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToLoginAndLogOnToTree_1000Nes)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// One refresh cycle of the frame over 1,000 NEs: with the tree to rebuild
// (every change flag set) and with nothing changed.
void RefreshCycle(benchmark::State& state, bool changed, int nes = kNes)
{
    ScratchDir scratch;
    SimulatorOf sim(GeneratedNetwork(scratch.path, nes, nes / 10));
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
// The same at 10,000 NEs in 1,000 locations: the cycle should grow with
// the network at most.
void BM_RefreshCycle10000Nes_NothingChanged(benchmark::State& state) { RefreshCycle(state, false, 10 * kNes); }
BENCHMARK(BM_RefreshCycle10000Nes_NothingChanged)->Unit(benchmark::kMillisecond);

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
