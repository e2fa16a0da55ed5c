#include "tests/support/TestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace ovram::test {

std::string SourcePath(const std::string& relative)
{
    return std::string(OVRAM_SOURCE_DIR) + "/" + relative;
}

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    const fs::path base = fs::path(OVRAM_BINARY_DIR) / "test-tmp";
    fs::create_directories(base);
    for (;;) {
        fs::path p = base / ("t" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        if (fs::create_directory(p)) {
            path_ = p.string();
            return;
        }
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::CopyFromSource(const std::string& relative, const std::string& as) const
{
    const fs::path from = SourcePath(relative);
    const fs::path to = fs::path(path_) / (as.empty() ? from.filename().string() : as);
    if (to.has_parent_path())
        fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Whether a socket of this type can bind the port on loopback now.
static bool CanBind(int type, int port)
{
    const int fd = socket(AF_INET, type, 0);
    if (fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// The lowest port the kernel gives to a socket bound to port 0.
static int EphemeralLow()
{
    std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 32768;
    in >> low;
    return low;
}

// A peer's port is chosen here and bound later by the peer, so it must be one
// nothing else can take in between. The kernel's ephemeral ports can't be:
// any outgoing socket (an SNMP request, a connection to a server) of this or
// another test may be given the same one, and the peer then fails to bind.
// So ports come from below that range, and a claim file per port, naming the
// claiming process, keeps parallel test processes from choosing the same
// one; a dead process's claim is taken over. The ports are the machine's, so
// the claims lie where the tests of every checkout and build see them: with
// claims of its own, a build's tests running beside another's took the same
// port, and a case that started its simulated NE again on its port found the
// other's NE there.
static int FreePort(int type)
{
    constexpr int kLowest = 10000;
    const int high = EphemeralLow();
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    std::error_code ec;
    fs::path shared = fs::temp_directory_path(ec);
    if (ec)
        shared = fs::path(OVRAM_BINARY_DIR);
    const fs::path claims = shared / "ovram-test-ports";
    if (fs::create_directories(claims, ec))
        fs::permissions(claims, fs::perms::all | fs::perms::sticky_bit, ec);
    static std::uint32_t seed = static_cast<std::uint32_t>(getpid()) * 2654435761u ^ static_cast<std::uint32_t>(time(nullptr));
    for (int attempt = 0; high - kLowest > 1000 && attempt < 4000; ++attempt) {
        seed = seed * 1664525u + 1013904223u;
        const int port = kLowest + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(high - kLowest));
        const std::string claim = (claims / std::to_string(port)).string();
        int fd = open(claim.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        if (fd < 0) {
            long owner = 0;
            std::ifstream(claim) >> owner;
            const bool alive = owner > 0 && (kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM);
            if (alive || owner == getpid())
                continue;
            // A claim left by a process that is gone, or one still being
            // written: only a rename that wins takes it over.
            const std::string mine = claim + "." + std::to_string(getpid());
            std::ofstream(mine) << getpid() << '\n';
            long now = 0;
            std::ifstream(claim) >> now;
            if (now != owner || rename(mine.c_str(), claim.c_str()) != 0) {
                unlink(mine.c_str());
                continue;
            }
        } else {
            const std::string pid = std::to_string(getpid()) + "\n";
            (void)!write(fd, pid.data(), pid.size());
            close(fd);
        }
        if (CanBind(type, port))
            return port;
    }
    // No range below the ephemeral one (an unusual kernel setting): a port
    // the kernel picks, as a last resort.
    const int fd = socket(AF_INET, type, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int port = -1;
    socklen_t len = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

int FreeTcpPort() { return FreePort(SOCK_STREAM); }
int FreeUdpPort() { return FreePort(SOCK_DGRAM); }

int BindLoopbackUdp(int port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return fd;
    ::close(fd);
    return -1;
}

std::uint64_t BacklogDrops()
{
    std::ifstream in("/proc/net/softnet_stat");
    std::uint64_t total = 0;
    std::string processed, dropped, rest;
    while (in >> processed >> dropped && std::getline(in, rest))
        total += std::stoull(dropped, nullptr, 16);
    return total;
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& logFile)
{
    Stop();
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        setpgid(0, 0);
        int out = logFile.empty() ? open("/dev/null", O_WRONLY)
                                  : open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        int in = open("/dev/null", O_RDONLY);
        if (in >= 0)
            dup2(in, 0);
        execv(args[0], args.data());
        _exit(127);
    }
    pid_ = pid;
    return true;
}

bool ChildProcess::Running()
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void ChildProcess::Stop()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        struct timespec ts{0, 10'000'000};
        nanosleep(&ts, nullptr);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool AppendModelNames(std::string& modelFile, std::initializer_list<const char*> names)
{
    static constexpr std::string_view kCount = "MODELCNT=";
    const std::size_t at = modelFile.find(kCount);
    if (at == std::string::npos)
        return false;
    const std::size_t digits = at + kCount.size();
    const std::size_t end = modelFile.find_first_not_of("0123456789", digits);
    int count = std::atoi(modelFile.substr(digits, end - digits).c_str());
    std::string added = std::string(kCount) + std::to_string(count + static_cast<int>(names.size()));
    for (const char* name : names)
        added += "\nMODEL" + std::to_string(++count) + "=" + name;
    modelFile.replace(at, end - at, added);
    return true;
}

namespace {

// What the watchdog reads: the running case, since when, and its notes.
struct CaseState {
    std::mutex m;
    std::string name;
    std::chrono::steady_clock::time_point started;
    bool running = false;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::string> notes;
    std::map<std::string, std::string> lasts;
};

CaseState& State()
{
    static CaseState* state = new CaseState; // outlives every static destructor the watchdog might race
    return *state;
}

// The peers this process started (snmpd, FTP servers) would outlive an
// exit that skips destructors: each child is stopped by its own id (its
// process group, where it leads one).
void StopOwnChildren()
{
    const pid_t self = getpid();
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return;
    while (dirent* e = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        pid_t group = 0;
        fields >> state >> parent >> group;
        if (parent != self)
            continue;
        kill(group == pid ? -pid : pid, SIGTERM);
    }
    closedir(proc);
}

class CaseClock : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        CaseState& s = State();
        std::lock_guard<std::mutex> lock(s.m);
        s.name = std::string(info.test_suite_name()) + "." + info.name();
        s.started = std::chrono::steady_clock::now();
        s.running = true;
        s.lasts.clear();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        CaseState& s = State();
        std::lock_guard<std::mutex> lock(s.m);
        s.running = false;
        s.lasts.clear();
    }
};

} // namespace

WaitNote::WaitNote(std::string what)
{
    CaseState& s = State();
    std::lock_guard<std::mutex> lock(s.m);
    id_ = s.nextId++;
    s.notes[id_] = std::move(what);
}

WaitNote::~WaitNote()
{
    CaseState& s = State();
    std::lock_guard<std::mutex> lock(s.m);
    s.notes.erase(id_);
}

void NoteLast(const std::string& key, const std::string& what)
{
    CaseState& s = State();
    std::lock_guard<std::mutex> lock(s.m);
    s.lasts[key] = what;
}

// Every thread's stack, written to standard error by gdb where the machine
// has it, so that a hang is diagnosed from the log of a run nobody watched.
// The dump is bounded: a debugger that cannot attach does not hold the case.
void DumpThreadStacks()
{
    const std::string pid = std::to_string(getpid());
    // Where the kernel lets only a process's ancestors trace it, the
    // debugger (a child) is let in explicitly.
    (void)prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const pid_t child = fork();
    if (child == 0) {
        (void)dup2(STDERR_FILENO, STDOUT_FILENO);
        execlp("timeout", "timeout", "90", "gdb", "-p", pid.c_str(), "-batch", "-nx", "-ex", "thread apply all bt 30",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0)
        (void)waitpid(child, nullptr, 0);
}

void StartCaseWatchdog(std::chrono::seconds bound)
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseClock);
    std::thread([bound] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            CaseState& s = State();
            std::unique_lock<std::mutex> lock(s.m);
            if (!s.running || std::chrono::steady_clock::now() - s.started < bound)
                continue;
            std::string report = "\n[  BOUND   ] " + s.name + " did not end within " + std::to_string(bound.count()) +
                " s; it was waiting for:\n";
            if (s.notes.empty() && s.lasts.empty())
                report += "  (nothing noted: a thread or a loop of the test itself)\n";
            for (const auto& [id, what] : s.notes)
                report += "  " + what + "\n";
            for (const auto& [key, what] : s.lasts)
                report += "  " + key + ": " + what + "\n";
            lock.unlock();
            std::fputs(report.c_str(), stderr);
            std::fflush(stderr);
            std::fflush(stdout);
            DumpThreadStacks();
            StopOwnChildren();
            _exit(1);
        }
    }).detach();
}

} // namespace ovram::test
