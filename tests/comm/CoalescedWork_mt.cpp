#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "comm/CoalescedWork.h"

namespace ovram::comm {
namespace {

using namespace std::chrono_literals;

// A job that counts its rounds and, while the test holds it, waits inside
// its first round.
struct HeldJob {
    std::mutex m;
    std::condition_variable changed;
    int rounds = 0;
    bool held = true;
    void Run()
    {
        std::unique_lock<std::mutex> lock(m);
        ++rounds;
        changed.notify_all();
        changed.wait_for(lock, 10s, [&] { return !held; });
    }
    bool WaitRounds(int n)
    {
        std::unique_lock<std::mutex> lock(m);
        return changed.wait_for(lock, 10s, [&] { return rounds >= n; });
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m);
            held = false;
        }
        changed.notify_all();
    }
    int Rounds()
    {
        std::lock_guard<std::mutex> lock(m);
        return rounds;
    }
};

TEST(CoalescedWork, AsksWhileItRunsMakeOneMoreRoundAndNoneIsLost)
{
    HeldJob job;
    {
        CoalescedWork work([&] { job.Run(); });
        EXPECT_EQ(0, job.Rounds()) << "nothing runs before it is asked for";
        work.Ask();
        ASSERT_TRUE(job.WaitRounds(1)) << "the first round never started";
        // Asked three times during the first round: one round more.
        work.Ask();
        work.Ask();
        work.Ask();
        job.Release();
        ASSERT_TRUE(job.WaitRounds(2)) << "the asks during the first round were lost";
        // Once it is idle, an ask starts a round again. (A round more for
        // the asks of the first would have followed the second at once.)
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(2, job.Rounds()) << "the asks of one round were not made one";
        work.Ask();
        ASSERT_TRUE(job.WaitRounds(3)) << "an ask after the rounds ended was lost";
    }
    EXPECT_EQ(3, job.Rounds()) << "ending it waited for the round in progress and started none";
}

} // namespace
} // namespace ovram::comm
