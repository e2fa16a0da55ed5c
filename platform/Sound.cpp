/*
 * Plays one sound at a time by spawning a command-line player, or hands the path to a replacement
 * callback when one is set. One mutex guards both the callback and the pid of the running child,
 * so playing, stopping and swapping the callback never interleave. The callback runs with that
 * mutex held, so it must not call back into these locking functions.
 */
#include "platform/Sound.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <vector>

extern char** environ;

namespace ovram::ui {

namespace {

std::mutex& Lock()
{
    static std::mutex m;
    return m;
}

// An empty function, the initial state, means the system player is used.
SoundPlayer& Replacement()
{
    static SoundPlayer player;
    return player;
}

pid_t g_playing = -1;

// Known command-line players, tried in order; run directly (no shell), the
// file name passed as one argument.
const char* FindPlayer()
{
    static const char* const candidates[] = {"/usr/bin/paplay", "/usr/bin/aplay", "/usr/bin/pw-play"};
    for (const char* c : candidates)
        if (access(c, X_OK) == 0)
            return c;
    return nullptr;
}

void StopLocked()
{
    if (g_playing > 0) {
        // A child that has already ended stays a zombie until waitpid collects it, so this also
        // cleans up after a sound that finished by itself.
        kill(g_playing, SIGTERM);
        waitpid(g_playing, nullptr, 0);
        g_playing = -1;
    }
}

} // namespace

bool HasSoundPlayer() { return FindPlayer() != nullptr; }

void SetSoundPlayer(SoundPlayer player)
{
    std::lock_guard<std::mutex> lock(Lock());
    Replacement() = std::move(player);
}

bool PlaySoundFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(Lock());
    if (Replacement())
        return Replacement()(path);
    // Stopping comes before the checks below, so a request that fails for a bad path still
    // silences the previous sound.
    StopLocked();
    struct stat st{};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const char* player = FindPlayer();
    if (player == nullptr)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string flag = std::string(player).find("aplay") != std::string::npos ? "-q" : "--";
    std::vector<char*> argv{const_cast<char*>(player), const_cast<char*>(flag.c_str()),
                            const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, player, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    g_playing = pid;
    return true;
}

void StopSound()
{
    std::lock_guard<std::mutex> lock(Lock());
    if (!Replacement())
        StopLocked();
}

} // namespace ovram::ui
