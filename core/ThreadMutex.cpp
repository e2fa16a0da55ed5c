#include "core/ThreadMutex.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

#include "core/FileAccess.h"
#include "core/PathUtil.h"

namespace ovram {

struct CThreadMutex::State {
    std::mutex m;
    std::condition_variable cv;
    bool held = false;
    std::uint32_t owner = 0;
    bool closed = false; // replaced or closed: waiters must look at the current handle
    std::uint64_t nextTicket = 0;
    std::deque<std::uint64_t> line; // tickets of the waiting threads, first come first

    void Leave(std::uint64_t ticket)
    {
        for (auto it = line.begin(); it != line.end(); ++it)
            if (*it == ticket) {
                line.erase(it);
                break;
            }
        // The next in line may be free to go now.
        cv.notify_all();
    }
};

namespace {

thread_local std::uint32_t t_threadId = 0;

} // namespace

std::uint32_t GetCurrentThreadId()
{
    // The kernel is asked once per thread: the data lock asks on every
    // notification, thousands of times a second in a trap storm. A forked
    // child's thread is another thread under the same variables, so it asks
    // again.
    if (t_threadId == 0) {
        static const int forgetInChild = ::pthread_atfork(nullptr, nullptr, [] { t_threadId = 0; });
        (void)forgetInChild;
        t_threadId = static_cast<std::uint32_t>(::syscall(SYS_gettid));
    }
    return t_threadId;
}

bool IsThreadAlive(std::uint32_t threadId)
{
    if (threadId == 0)
        return false;
    // A thread that has returned may linger a moment as a dying task: its
    // state letter tells. Without /proc, ask the kernel whether the id exists.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%u/stat", threadId);
    if (std::FILE* f = std::fopen(path, "re")) {
        char buf[512];
        const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = '\0';
        const char* close = std::strrchr(buf, ')');
        if (close == nullptr || close[1] != ' ')
            return true;
        const char state = close[2];
        return state != 'Z' && state != 'X' && state != 'x';
    }
    if (::syscall(SYS_tgkill, ::getpid(), static_cast<pid_t>(threadId), 0) == 0)
        return ::access("/proc/self/task", F_OK) != 0; // /proc present: the task is gone
    return errno == EPERM;
}

CThreadMutex::~CThreadMutex()
{
    Close();
    signature_ = 0;
}

std::shared_ptr<CThreadMutex::State> CThreadMutex::Handle() const
{
    std::lock_guard lock(handleGuard_);
    return handle_;
}

int CThreadMutex::Create(int owned)
{
    if (signature_ != kThreadMutexSignature)
        return 0;
    Close();
    auto s = std::make_shared<State>();
    if (owned) {
        s->held = true;
        s->owner = GetCurrentThreadId();
    }
    std::lock_guard lock(handleGuard_);
    handle_ = std::move(s);
    holder_.store(owned ? GetCurrentThreadId() : 0, std::memory_order_relaxed);
    return 1;
}

void CThreadMutex::Close()
{
    if (signature_ != kThreadMutexSignature)
        return;
    Unlock();
    std::shared_ptr<State> old;
    {
        std::lock_guard lock(handleGuard_);
        old.swap(handle_);
    }
    if (old) {
        std::lock_guard lock(old->m);
        holder_.store(0, std::memory_order_relaxed);
        old->closed = true;
        old->cv.notify_all();
    }
}

bool CThreadMutex::TakeOverAbandoned(const std::shared_ptr<State>& s)
{
    if (!s)
        return false;
    std::lock_guard lock(s->m);
    if (s->closed)
        return false;
    const std::uint32_t me = GetCurrentThreadId();
    if (!s->held || s->owner == me || !IsThreadAlive(s->owner)) {
        s->held = true;
        s->owner = me;
        holder_.store(me, std::memory_order_relaxed);
        return true;
    }
    return false;
}

// 1 acquired, 0 timed out, -1 the handle was closed or replaced meanwhile.
// The lock goes to the first thread in line once nobody holds it (or its
// holder has ended without releasing it).
int CThreadMutex::WaitOn(const std::shared_ptr<State>& s, std::uint32_t timeoutMs)
{
    using namespace std::chrono;
    const std::uint32_t me = GetCurrentThreadId();
    const auto end = steady_clock::now() + milliseconds(timeoutMs);
    std::unique_lock lock(s->m);
    if (s->closed)
        return -1;
    const std::uint64_t ticket = s->nextTicket++;
    s->line.push_back(ticket);
    for (;;) {
        if (s->closed) {
            s->Leave(ticket);
            return -1;
        }
        if (s->line.front() == ticket && (!s->held || !IsThreadAlive(s->owner))) {
            s->line.pop_front();
            s->held = true;
            s->owner = me;
            holder_.store(me, std::memory_order_relaxed);
            return 1;
        }
        const auto now = steady_clock::now();
        if (now >= end) {
            s->Leave(ticket);
            return 0;
        }
        // Wake now and then to notice a holder that has ended.
        s->cv.wait_for(lock, std::min<steady_clock::duration>(end - now, milliseconds(100)));
    }
}

int CThreadMutex::Lock(std::uint32_t timeoutMs)
{
    if (signature_ != kThreadMutexSignature)
        return 0;
    auto s = Handle();
    if (!s)
        return 0;
    if (IsHeldByCaller())
        return 0;
    if (timeoutMs > kThreadMutexMaxWait)
        timeoutMs = kThreadMutexMaxWait;

    int r = WaitOn(s, timeoutMs);
    if (r == 1)
        return 1;
    if (r == 0) {
        // A long wait may take the lock over, but only from a holder that no
        // longer exists; a live holder keeps it.
        if (timeoutMs >= kThreadMutexTakeOverWait && TakeOverAbandoned(s))
            return 1;
        return 0;
    }
    // The mutex was replaced under us: try the current one after a pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    s = Handle();
    if (!s)
        return 0;
    return WaitOn(s, timeoutMs) == 1 ? 1 : 0;
}

int CThreadMutex::Unlock()
{
    if (signature_ != kThreadMutexSignature)
        return 0;
    auto s = Handle();
    if (!s)
        return 0;
    std::lock_guard lock(s->m);
    if (!s->held || s->owner != GetCurrentThreadId())
        return 0;
    s->held = false;
    s->owner = 0;
    holder_.store(0, std::memory_order_relaxed);
    // Every waiter looks whether it is first in line; only that one goes.
    s->cv.notify_all();
    return 1;
}

bool CThreadMutex::HasHandle() const
{
    return signature_ == kThreadMutexSignature && Handle() != nullptr;
}

bool CThreadMutex::IsOwned() const
{
    auto s = Handle();
    if (!s)
        return false;
    std::lock_guard lock(s->m);
    return s->held;
}

std::uint32_t CThreadMutex::Owner() const
{
    auto s = Handle();
    if (!s)
        return 0;
    std::lock_guard lock(s->m);
    return s->held ? s->owner : 0;
}

std::size_t CThreadMutex::Waiting() const
{
    auto s = Handle();
    if (!s)
        return 0;
    std::lock_guard lock(s->m);
    return s->line.size();
}

bool CThreadMutex::IsHeldByCaller() const
{
    return holder_.load(std::memory_order_relaxed) == GetCurrentThreadId();
}

int CDataLock::LockData(std::uint32_t timeoutMs)
{
    if (IsHeldByCaller())
        return 1;
    if (Lock(timeoutMs))
        return 1;
    if (timeoutMs > kTakeOverAbove && TakeOverAbandoned(Handle()))
        return 1;
    return IsHeldByCaller() ? 1 : 0;
}

int AppendFileAndTrim(const char* source, const char* target, std::uint64_t limit)
{
    if (source == nullptr || target == nullptr)
        return 0;
    const std::string src = NativePath(source);
    const std::string dst = NativePath(target);
    std::vector<char> buf(16384);
    // Logs of fixed names: neither is taken through a link planted under
    // its name. The backup keeps the readers the log has.
    struct stat logStat{};
    const int inFd = ::open(src.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (inFd < 0 || ::fstat(inFd, &logStat) != 0 || !S_ISREG(logStat.st_mode)) {
        if (inFd >= 0)
            ::close(inFd);
        return 0;
    }
    std::FILE* in = ::fdopen(inFd, "rb");
    if (in == nullptr) {
        ::close(inFd);
        return 0;
    }
    const FileReaders readers = (logStat.st_mode & 077) == 0 ? FileReaders::Owner : FileReaders::Everyone;
    const int outFd = OpenForAppend(dst, readers);
    std::FILE* out = outFd >= 0 ? ::fdopen(outFd, "ab") : nullptr;
    if (out == nullptr) {
        if (outFd >= 0)
            ::close(outFd);
        std::fclose(in);
        return 0;
    }
    bool complete = true;
    for (;;) {
        const std::size_t n = std::fread(buf.data(), 1, buf.size(), in);
        if (n > 0 && std::fwrite(buf.data(), 1, n, out) != n) {
            complete = false;
            break;
        }
        if (n < buf.size()) {
            complete = !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0)
        complete = false;
    // Keep the log when its lines did not all reach the backup.
    if (complete)
        std::remove(src.c_str());
    struct stat st{};
    if (::stat(dst.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > limit)
        std::remove(dst.c_str());
    return complete ? 1 : 0;
}

} // namespace ovram
