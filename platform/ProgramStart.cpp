/*
 * Finds a program, starts it with posix_spawn and leaves a detached thread waiting for its end.
 * That thread collects the exit status and, on failure, hands the callback to the user-interface
 * thread, so StartProgram itself returns without waiting for the program.
 */
#include "platform/ProgramStart.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/Application.h"

extern char** environ;

namespace ovram::ui {

namespace {

bool IsExecutableFile(const std::string& path)
{
    // The regular-file test matters because a directory can pass the X_OK test too.
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string FindProgram(std::string_view name)
{
    if (name.empty())
        return {};
    const std::string wanted(name);
    if (wanted.find('/') != std::string::npos)
        return IsExecutableFile(wanted) ? wanted : std::string{};
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        // With no colon left, substr takes the whole rest. For "/usr/bin::bin:/bin" the empty
        // entry and "bin" are skipped, and /usr/bin and /bin are tried in that order.
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        if (dir.empty() || dir.front() != '/')
            continue;
        std::string candidate(dir);
        candidate += '/';
        candidate += wanted;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

bool StartProgram(const std::vector<std::string>& argv, std::function<void()> failed)
{
    if (argv.empty())
        return false;
    const std::string program = FindProgram(argv.front());
    if (program.empty())
        return false;
    // posix_spawn wants an array of char pointers ended by a null one. The pointers lead into
    // argv, which outlives the call.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0)
        return false;
    // The thread may outlive this call, so it owns copies of all it uses; mutable allows the
    // callback to be moved on.
    std::thread([pid, failed = std::move(failed)]() mutable {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, 0);
        const bool ok = ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok && failed)
            PostToGuiThread(std::move(failed));
    }).detach();
    return true;
}

bool OpenWithDesktop(const std::string& path, std::function<void()> failed)
{
    return StartProgram({"xdg-open", path}, std::move(failed));
}

} // namespace ovram::ui
