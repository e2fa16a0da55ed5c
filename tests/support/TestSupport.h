#pragma once
// Helpers shared by the tests: source paths, scratch folders, free loopback
// ports and child processes (test peers) stopped by their process id.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace ovram::test {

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

// A loopback port that was free a moment ago (bound to port 0 and released).
int FreeTcpPort();
int FreeUdpPort();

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

// Polls until pred() holds or the time is up.
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(10))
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

} // namespace ovram::test
