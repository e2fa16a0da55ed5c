#pragma once
// Helpers shared by the tests: source paths, scratch folders, free loopback
// ports and child processes (test peers) stopped by their process id.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <vector>

namespace ovram::test {

// Waits of tests of a function (a dialog's read and write, a round trip, a
// walk of the simulated NE): far beyond what a loaded machine takes, so such
// a test fails on a fault, never because the machine is busy. They are
// given to the program through its settings (SERVERWAIT, SNMPWAIT), not by
// changing its defaults. A test of time-out behaviour sets its own short
// wait against a silent or stopped peer.
inline constexpr std::uint32_t kFunctionWaitMs = 60000;
inline constexpr std::chrono::milliseconds kFunctionWait{kFunctionWaitMs};

// What a test case may take at most, waits included: past it the test
// process says which case it was, what the case was waiting for (the notes
// below) and exits with a failure, well before CTest's limit for the suite.
inline constexpr std::chrono::seconds kCaseBound{300};

// A note of what the running test waits for (a dialog, a message, a
// request), printed when the case passes its bound. Notes nest; a note is
// dropped with its scope.
class WaitNote {
public:
    explicit WaitNote(std::string what);
    ~WaitNote();
    WaitNote(const WaitNote&) = delete;
    WaitNote& operator=(const WaitNote&) = delete;

private:
    std::uint64_t id_;
};
// A note that stays until the case ends or the same key is noted again
// (the last modal dialog a router saw, say).
void NoteLast(const std::string& key, const std::string& what);
// The case bound's watchdog, started once by the test main.
void StartCaseWatchdog(std::chrono::seconds bound = kCaseBound);

// Absolute path of a file in the source tree ("data/Ovram.ini").
std::string SourcePath(const std::string& relative);

// A fresh folder under the build tree, removed with everything in it on scope exit.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Copies a file or folder of the source tree into this folder.
    void CopyFromSource(const std::string& relative, const std::string& as = "") const;

private:
    std::string path_;
};

// A loopback port for a test peer: free a moment ago, outside the kernel's
// ephemeral range and claimed by this process, so that no other socket or
// test process is given it before the peer binds it.
int FreeTcpPort();
int FreeUdpPort();

// A UDP socket bound to a loopback port (0: any the system gives), or -1.
int BindLoopbackUdp(int port);

// Datagrams this machine dropped before any socket received them: loopback
// traffic queued faster than the kernel hands it on is dropped from the
// backlog of the receiving core (the second column of softnet_stat, in hex
// per core). No receiving socket sees, or can count, those.
std::uint64_t BacklogDrops();

// The thread of a peer written in a test: it serves while Running(), and
// Stop() (or the end) asks it to end and waits for it.
class ServingThread {
public:
    ~ServingThread() { Stop(); }
    void Start(std::function<void()> serve)
    {
        Stop();
        running_ = true;
        thread_ = std::thread(std::move(serve));
    }
    void Stop()
    {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
    }
    bool Running() const { return running_; }

private:
    std::atomic<bool> running_{false};
    std::thread thread_;
};

// A test peer: started with fork/exec, stopped by its process id (SIGTERM,
// then SIGKILL), never by name.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // argv[0] is the program path. Output goes to logFile when given.
    bool Start(const std::vector<std::string>& argv, const std::string& logFile = "");
    void Stop();
    bool Running();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// Polls until pred() holds or the time is up: by default a bound no loaded
// machine reaches, so that only a fault runs it out.
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = kFunctionWait)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        struct timespec ts{0, 10'000'000};
        nanosleep(&ts, nullptr);
    }
    return true;
}

// Reads a whole file; empty when unreadable.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// Names more models in the text of a model file (EntInfo.dat), after the
// ones it lists, whatever their count; false when it lists no count.
bool AppendModelNames(std::string& modelFile, std::initializer_list<const char*> names);

} // namespace ovram::test
