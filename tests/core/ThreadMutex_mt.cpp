#include "core/ThreadMutex.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace ovram;
using namespace std::chrono;

namespace {

// Runs f on a thread of its own and waits for it to end.
template <typename F>
auto OnOtherThread(F f)
{
    decltype(f()) result{};
    std::thread t([&] { result = f(); });
    t.join();
    return result;
}

// A thread that takes the lock and holds it until told to let go.
class Holder {
public:
    explicit Holder(CThreadMutex& m) : m_(m)
    {
        t_ = std::thread([this] {
            locked_ = m_.Lock(0);
            tid_ = GetCurrentThreadId();
            ready_ = true;
            while (!release_)
                std::this_thread::sleep_for(milliseconds(1));
            m_.Unlock();
        });
        while (!ready_)
            std::this_thread::sleep_for(milliseconds(1));
    }
    ~Holder() { Release(); }
    void Release()
    {
        release_ = true;
        if (t_.joinable())
            t_.join();
    }
    bool Locked() const { return locked_ == 1; }
    std::uint32_t Tid() const { return tid_; }

private:
    CThreadMutex& m_;
    std::thread t_;
    std::atomic<int> locked_{0};
    std::atomic<std::uint32_t> tid_{0};
    std::atomic<bool> ready_{false}, release_{false};
};


// Owners are told apart by the kernel's thread id, which each thread keeps
// once asked; a forked child (whose thread carries the parent's variables)
// has an id of its own, or it would pass for the owner of a lock its
// parent's thread holds.
TEST(ThreadIds, AreTheKernelsPerThreadAndAForkedChildHasItsOwn)
{
    const std::uint32_t mine = GetCurrentThreadId();
    EXPECT_EQ(mine, static_cast<std::uint32_t>(::syscall(SYS_gettid)));
    EXPECT_EQ(GetCurrentThreadId(), mine);
    const std::uint32_t other = OnOtherThread([] { return GetCurrentThreadId(); });
    EXPECT_NE(other, mine);
    EXPECT_NE(other, 0u);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(GetCurrentThreadId() == static_cast<std::uint32_t>(::getpid()) ? 0 : 1);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child took its parent's thread id";
}

TEST(ThreadMutex, NoMutexNoLock)
{
    CThreadMutex m;
    EXPECT_FALSE(m.HasHandle());
    EXPECT_EQ(m.Lock(0), 0);
    EXPECT_EQ(m.Unlock(), 0);
    EXPECT_EQ(m.Owner(), 0u);
}

TEST(ThreadMutex, HolderCannotEnterTwiceAndKeepsTheLock)
{
    CThreadMutex m;
    ASSERT_EQ(m.Create(0), 1);
    EXPECT_EQ(m.Lock(0), 1);
    EXPECT_EQ(m.Owner(), GetCurrentThreadId());
    EXPECT_EQ(m.Lock(1000), 0); // returns at once, no self-deadlock
    EXPECT_TRUE(m.IsHeldByCaller());
    EXPECT_EQ(m.Unlock(), 1);
    EXPECT_EQ(m.Unlock(), 0);
    EXPECT_FALSE(m.IsOwned());
}

TEST(ThreadMutex, OnlyTheHolderReleases)
{
    CThreadMutex m;
    ASSERT_EQ(m.Create(1), 1); // created held by this thread
    EXPECT_EQ(m.Owner(), GetCurrentThreadId());
    EXPECT_EQ(OnOtherThread([&] { return m.Unlock(); }), 0);
    EXPECT_TRUE(m.IsHeldByCaller());
    EXPECT_EQ(OnOtherThread([&] { return m.Lock(0); }), 0);
    EXPECT_EQ(m.Unlock(), 1);
    EXPECT_EQ(OnOtherThread([&] { return m.Lock(0); }), 1); // that thread then ends holding it
}

TEST(ThreadMutex, ZeroTimeoutReturnsAtOnce)
{
    CThreadMutex m;
    ASSERT_EQ(m.Create(0), 1);
    Holder h(m);
    ASSERT_TRUE(h.Locked());
    // A wait would last until the holder lets go, below.
    const auto start = steady_clock::now();
    EXPECT_EQ(m.Lock(0), 0);
    EXPECT_LT(steady_clock::now() - start, milliseconds(1000));
    h.Release();
    EXPECT_EQ(m.Lock(0), 1);
    m.Unlock();
}

TEST(ThreadMutex, TimedOutWaitLeavesALiveHolderAlone)
{
    CThreadMutex m;
    ASSERT_EQ(m.Create(0), 1);
    Holder h(m);
    const auto start = steady_clock::now();
    EXPECT_EQ(m.Lock(250), 0);
    EXPECT_GE(steady_clock::now() - start, milliseconds(250));
    EXPECT_EQ(m.Owner(), h.Tid());
    CDataLock data;
    Holder hd(data);
    EXPECT_EQ(data.LockData(150), 0);
    EXPECT_EQ(data.Owner(), hd.Tid());
}

TEST(ThreadMutex, LongWaitGetsTheLockWhenTheHolderReleasesNotBefore)
{
    // A wait far above the take-over threshold must still wait for a live holder.
    CThreadMutex m;
    ASSERT_EQ(m.Create(0), 1);
    auto h = std::make_unique<Holder>(m);
    std::atomic<bool> released{false};
    std::thread releaser([&] {
        std::this_thread::sleep_for(milliseconds(300));
        released = true;
        h->Release();
    });
    const auto start = steady_clock::now();
    EXPECT_EQ(m.Lock(kThreadMutexTakeOverWait), 1);
    EXPECT_TRUE(released.load());
    // Woken by the release, not at the end of the wait.
    EXPECT_LT(steady_clock::now() - start, milliseconds(kThreadMutexTakeOverWait / 2));
    EXPECT_EQ(m.Owner(), GetCurrentThreadId());
    m.Unlock();
    releaser.join();
}

TEST(ThreadMutex, LockOfAThreadThatEndedIsTakenOver)
{
    CThreadMutex m;
    ASSERT_EQ(m.Create(0), 1);
    std::uint32_t dead = 0;
    std::thread t([&] {
        ASSERT_EQ(m.Lock(0), 1);
        dead = GetCurrentThreadId();
    }); // ends without Unlock
    t.join();
    ASSERT_NE(dead, 0u);
    EXPECT_TRUE(test::WaitFor([&] { return !IsThreadAlive(dead); }));
    EXPECT_TRUE(IsThreadAlive(GetCurrentThreadId()));
    EXPECT_EQ(m.Lock(0), 1);
    EXPECT_EQ(m.Owner(), GetCurrentThreadId());
    EXPECT_EQ(m.Unlock(), 1);
}

TEST(ThreadMutex, WaiterOfAReplacedMutexGetsTheNewOne)
{
    CThreadMutex m;
    ASSERT_EQ(m.Create(0), 1);
    Holder h(m);
    std::atomic<int> got{-1};
    std::thread waiter([&] {
        got = m.Lock(test::kFunctionWaitMs);
        if (got == 1)
            m.Unlock();
    });
    ASSERT_TRUE(test::WaitFor([&] { return m.Waiting() == 1; })) << "the waiter never came in line";
    ASSERT_EQ(m.Create(0), 1); // replaces the mutex the waiter waits on
    waiter.join();
    EXPECT_EQ(got.load(), 1);
}

TEST(ThreadMutex, KeepsThreadsOutOfEachOther)
{
    CThreadMutex m;
    ASSERT_EQ(m.Create(0), 1);
    int counter = 0; // guarded by m only
    std::atomic<int> inside{0}, overlaps{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                ASSERT_EQ(m.Lock(kInfinite), 1);
                if (inside.fetch_add(1) != 0)
                    ++overlaps;
                ++counter;
                inside.fetch_sub(1);
                ASSERT_EQ(m.Unlock(), 1);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 800);
    EXPECT_EQ(overlaps.load(), 0);
}

TEST(DataLock, HolderEntersAgainAndFreeLockIsTakenAtOnce)
{
    CDataLock lock;
    EXPECT_EQ(lock.LockData(0), 1);
    EXPECT_EQ(lock.LockData(0), 1); // already held: still 1
    EXPECT_EQ(lock.Lock(0), 0);     // the plain lock refuses recursion
    EXPECT_EQ(OnOtherThread([&] { return lock.LockData(0); }), 0);
    EXPECT_EQ(lock.UnlockData(), 1);
    EXPECT_EQ(OnOtherThread([&] { return lock.UnlockData(); }), 0);
}

TEST(DataLock, LockOfAThreadThatEndedIsTakenOver)
{
    CDataLock lock;
    std::uint32_t dead = 0;
    std::thread([&] {
        ASSERT_EQ(lock.LockData(0), 1);
        dead = GetCurrentThreadId();
    }).join();
    EXPECT_TRUE(test::WaitFor([&] { return !IsThreadAlive(dead); }));
    EXPECT_EQ(lock.LockData(CDataLock::kTakeOverAbove + 1), 1);
    EXPECT_EQ(lock.Owner(), GetCurrentThreadId());
    lock.UnlockData();
}

namespace {
struct ProbedMutex : CThreadMutex {
    bool TryTakeOver() { return TakeOverAbandoned(Handle()); }
};
} // namespace

TEST(ThreadMutex, TakeOverAfterALongWaitNeedsAHolderThatEnded)
{
    // What a timed-out wait of 120 s or more may do, decided without waiting that long.
    ProbedMutex m;
    ASSERT_EQ(m.Create(0), 1);
    {
        Holder h(m);
        EXPECT_FALSE(m.TryTakeOver());
        EXPECT_EQ(m.Owner(), h.Tid());
    }
    std::uint32_t dead = 0;
    std::thread([&] {
        ASSERT_EQ(m.Lock(0), 1);
        dead = GetCurrentThreadId();
    }).join();
    EXPECT_TRUE(test::WaitFor([&] { return !IsThreadAlive(dead); }));
    EXPECT_TRUE(m.TryTakeOver());
    EXPECT_EQ(m.Owner(), GetCurrentThreadId());
    EXPECT_EQ(m.Unlock(), 1);
}

namespace {

// A lock held by another thread, and waiters that come one after another and
// note the order in which they get it.
class ThreadMutexLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m.Create(0), 1);
        holder = std::make_unique<Holder>(m);
    }
    void TearDown() override { JoinAll(); }
    // A waiter that waits `waitMs` for the lock, notes `name` when it has it,
    // holds it a moment and lets go; `result` is what its Lock returned.
    // The next one comes once this one is in line (or already gave up):
    // while the holder keeps the lock, every waiter that came is in line or
    // has given up. (Those that ended are counted first: one that leaves
    // the line between the two looks is then counted in neither, never in
    // both.)
    void Come(std::uint32_t waitMs, char name, std::atomic<int>& result)
    {
        const int came = static_cast<int>(waiters.size()) + 1;
        waiters.emplace_back([this, waitMs, name, &result] {
            result = m.Lock(waitMs);
            ++gaveUpOrServed;
            if (result == 1) {
                {
                    std::lock_guard<std::mutex> g(orderGuard);
                    order += name;
                }
                std::this_thread::sleep_for(milliseconds(5));
                m.Unlock();
            }
        });
        ASSERT_TRUE(test::WaitFor([&] {
            const int ended = gaveUpOrServed;
            return ended + static_cast<int>(m.Waiting()) == came;
        })) << "waiter " << name << " never came in line";
    }
    void JoinAll()
    {
        for (auto& t : waiters)
            if (t.joinable())
                t.join();
    }
    std::string Order()
    {
        std::lock_guard<std::mutex> g(orderGuard);
        return order;
    }

    CThreadMutex m;
    std::unique_ptr<Holder> holder;
    std::vector<std::thread> waiters;
    std::atomic<int> gaveUpOrServed{0};
    std::mutex orderGuard;
    std::string order;
};

} // namespace

TEST_F(ThreadMutexLine, WaitersAreServedInTheOrderTheyCame)
{
    std::atomic<int> ra{-1}, rb{-1}, rc{-1};
    Come(test::kFunctionWaitMs, 'A', ra);
    Come(test::kFunctionWaitMs, 'B', rb);
    Come(test::kFunctionWaitMs, 'C', rc);
    holder->Release();
    JoinAll();
    EXPECT_EQ(Order(), "ABC");
    EXPECT_EQ(ra.load() + rb.load() + rc.load(), 3);
}

TEST_F(ThreadMutexLine, AWaiterThatGaveUpLeavesTheLine)
{
    std::atomic<int> ra{-1}, rb{-1};
    Come(100, 'A', ra);
    Come(test::kFunctionWaitMs, 'B', rb);
    ASSERT_TRUE(test::WaitFor([&] { return ra.load() != -1; }));
    EXPECT_EQ(ra.load(), 0) << "A's wait ends at its time-out while the holder keeps the lock";
    const auto released = steady_clock::now();
    holder->Release();
    JoinAll();
    EXPECT_EQ(rb.load(), 1) << "B, behind the one who gave up, is served";
    EXPECT_LT(steady_clock::now() - released, test::kFunctionWait / 2) << "B was served by the release, not its time-out";
    EXPECT_EQ(Order(), "B");
    EXPECT_EQ(m.Lock(0), 1) << "nobody is left in line";
    m.Unlock();
}

// A thread that takes the lock again right after releasing it (a refresh
// sending requests back to back) still lets a waiting thread in after its
// current turn.
TEST(ThreadMutex, BusyThreadCannotKeepAWaiterOut)
{
    CThreadMutex m;
    ASSERT_EQ(m.Create(0), 1);
    constexpr auto kTurn = milliseconds(10);
    std::atomic<bool> stop{false};
    std::atomic<int> turns{0};
    std::thread busy([&] {
        while (!stop) {
            if (m.Lock(kInfinite) != 1)
                continue;
            std::this_thread::sleep_for(kTurn);
            ++turns;
            m.Unlock();
        }
    });
    ASSERT_TRUE(test::WaitFor([&] { return turns.load() > 0; }));
    // Counted in the busy thread's turns, not in time: once a waiter is in
    // line, the turn in progress may end, and the next is the waiter's.
    int mostTurns = 0;
    int acquired = 0;
    for (int i = 0; i < 20; ++i) {
        // The busy thread, left in line behind the last waiter, has taken
        // its turn: whoever is seen in line from here on is this waiter, or
        // the busy thread behind it while it holds the lock.
        EXPECT_TRUE(test::WaitFor([&] { return m.Waiting() == 0; }));
        std::atomic<int> turnsWhenServed{-1};
        std::thread waiter([&] {
            if (m.Lock(test::kFunctionWaitMs) == 1) {
                turnsWhenServed = turns.load();
                m.Unlock();
            }
        });
        // Seen in line, or already served (the lock was free as it came).
        int turnsInLine = 0;
        EXPECT_TRUE(test::WaitFor([&] {
            const bool came = m.Waiting() != 0 || turnsWhenServed.load() != -1;
            turnsInLine = turns.load();
            return came;
        }));
        waiter.join();
        if (turnsWhenServed.load() != -1) {
            ++acquired;
            mostTurns = std::max(mostTurns, turnsWhenServed.load() - turnsInLine);
        }
    }
    stop = true;
    busy.join();
    EXPECT_EQ(acquired, 20);
    EXPECT_LE(mostTurns, 1) << "turns of the busy thread while a waiter stood in line";
}

} // namespace
