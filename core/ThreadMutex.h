#pragma once
// The program's one lock primitive: a process-local mutex that knows which
// thread holds it, refuses recursive entry and caps every wait.
//
// Waiters are served in the order they came. A thread that releases the lock
// and asks for it again at once queues behind those already waiting, so a
// busy thread cannot keep the others out (a notification listener waits for
// the transaction in progress, not for every transaction after it). A wait
// that times out leaves the queue.
//
// A lock whose holder thread has ended without releasing it is taken over by
// the next thread that waits for it, so a dead thread cannot block the program
// for ever. A holder that is alive keeps its lock however long others wait:
// a timed-out wait returns 0 and leaves the lock alone, so two threads are
// never inside the lock at once.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace ovram {

// The operating-system id of the calling thread (what a lock records as owner).
[[nodiscard]] std::uint32_t GetCurrentThreadId();
// Whether a thread of this process with that id still runs.
[[nodiscard]] bool IsThreadAlive(std::uint32_t threadId);

inline constexpr std::uint32_t kThreadMutexSignature = 0x5A5A5A5A;
// Waits are capped to this (also an "infinite" wait).
inline constexpr std::uint32_t kThreadMutexMaxWait = 600000;
// A timed-out wait at least this long may take over a lock whose holder has ended.
inline constexpr std::uint32_t kThreadMutexTakeOverWait = 120000;
inline constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

class CThreadMutex {
public:
    CThreadMutex() = default;
    ~CThreadMutex();
    CThreadMutex(const CThreadMutex&) = delete;
    CThreadMutex& operator=(const CThreadMutex&) = delete;

    // Close(), then a new mutex; owned != 0: the caller holds it from the start.
    // Returns 1 when a mutex exists afterwards.
    int Create(int owned = 0);
    // Unlock() (only releases when the caller holds it), then forget the mutex.
    void Close();
    // 1 when the caller now holds the lock; 0 without a mutex, on recursive
    // entry (the caller keeps the lock) or when the wait timed out.
    [[nodiscard]] int Lock(std::uint32_t timeoutMs);
    // 1 when released; only the holder releases, anyone else gets 0.
    int Unlock();

    [[nodiscard]] bool HasHandle() const;
    [[nodiscard]] bool IsOwned() const;
    [[nodiscard]] std::uint32_t Owner() const; // 0 when nobody holds it
    // How many threads wait in line for the lock now.
    [[nodiscard]] std::size_t Waiting() const;
    // Asked on every lock and notification: a read of the holder's id, no
    // lock taken.
    [[nodiscard]] bool IsHeldByCaller() const;

protected:
    struct State;
    [[nodiscard]] std::shared_ptr<State> Handle() const;
    // Makes the caller the holder of a lock whose holder thread has ended.
    bool TakeOverAbandoned(const std::shared_ptr<State>& s);

private:
    int WaitOn(const std::shared_ptr<State>& s, std::uint32_t timeoutMs);

    std::uint32_t signature_ = kThreadMutexSignature;
    mutable std::mutex handleGuard_; // guards handle_ itself, never held while waiting
    std::shared_ptr<State> handle_;
    // The thread that holds the current handle, 0 when none: written under
    // the state's mutex by the thread that takes or gives up the lock. A
    // thread reads its own id here only while it holds the lock, since no
    // other thread ever writes that id.
    std::atomic<std::uint32_t> holder_{0};
};

// The data-store lock. LockData(t): Lock(t); when that fails after a wait of
// more than 60000 ms and the holder thread has ended, the caller takes the
// lock over. 1 when the caller now holds the lock (also when it already held it).
class CDataLock : public CThreadMutex {
public:
    static constexpr std::uint32_t kTakeOverAbove = 60000;
    CDataLock() { Create(0); }
    [[nodiscard]] int LockData(std::uint32_t timeoutMs);
    int UnlockData() { return Unlock(); }
};

// Appends source to target in 16 KB blocks, deletes source, and deletes target
// when it then exceeds `limit` bytes. Paths go through NativePath().
// 1 when done; 0 for a null path or an unreadable source; when the target
// cannot be opened the source is left as it is and 0 is returned.
int AppendFileAndTrim(const char* source, const char* target, std::uint64_t limit);

} // namespace ovram
