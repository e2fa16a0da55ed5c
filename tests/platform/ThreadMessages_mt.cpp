/*
 * Tests a worker thread that drains its queue with Get until a quit message ends the loop, while
 * other threads post to it. The worker bodies write to locals of the test by reference, so results
 * are read after Join has succeeded. Peek is tried on a bare queue, for its time limit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/ThreadMessages.h"

namespace ovram::ui {
namespace {

TEST(ThreadMessages, WorkerSeesMessagesInOrderAndEndsOnQuit)
{
    MessageThread worker;
    // Written by the worker without a lock; Join is what makes reading it here orderly.
    std::vector<ThreadMessage> seen;
    ASSERT_TRUE(worker.Start([&](MessageQueue& q) {
        ThreadMessage m;
        while (q.Get(m))
            seen.push_back(m);
    }));
    EXPECT_FALSE(worker.Start([](MessageQueue&) {})) << "one thread at a time";
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(worker.PostThreadMessage(WM_USER, i, -i));
    ASSERT_TRUE(worker.PostQuit());
    ASSERT_TRUE(worker.Join(10000));
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(seen[static_cast<std::size_t>(i)].msg, WM_USER);
        EXPECT_EQ(seen[static_cast<std::size_t>(i)].wParam, i);
        EXPECT_EQ(seen[static_cast<std::size_t>(i)].lParam, -i);
    }
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.PostThreadMessage(WM_USER)) << "an ended thread takes no messages";
}

TEST(ThreadMessages, ManyPostersLoseNothing)
{
    MessageThread worker;
    std::atomic<long> sum{0};
    std::atomic<int> count{0};
    ASSERT_TRUE(worker.Start([&](MessageQueue& q) {
        ThreadMessage m;
        while (q.Get(m)) {
            sum += m.wParam;
            ++count;
        }
    }));
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&worker] {
            for (int i = 1; i <= 500; ++i)
                worker.PostThreadMessage(WM_USER + 1, i);
        });
    for (auto& p : posters)
        p.join();
    // Quit goes in once the posters are joined, so it queues behind their messages; posted
    // earlier, it could end the loop with some still unread.
    worker.PostQuit();
    ASSERT_TRUE(worker.Join(10000));
    EXPECT_EQ(count.load(), 2000);
    // One poster sends 1 to 500, which adds up to 125250, and four make 501000. A lost message
    // made up for by a doubled one would pass the count but normally not the sum.
    EXPECT_EQ(sum.load(), 4L * 500 * 501 / 2);
}

TEST(ThreadMessages, PeekWaitsOnlyAsLongAsAsked)
{
    MessageQueue q;
    ThreadMessage m;
    EXPECT_FALSE(q.Peek(m));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(q.Peek(m, 30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
    std::thread later([&q] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        q.Post(WM_USER + 7, 1, 2);
    });
    EXPECT_TRUE(q.Peek(m, 5000));
    EXPECT_EQ(m.msg, WM_USER + 7);
    later.join();
}

TEST(ThreadMessages, ThreadCanBeStartedAgainAfterItWasJoined)
{
    MessageThread worker;
    for (int round = 0; round < 2; ++round) {
        // Fresh for each round: a 1 in the second shows that neither a message nor the quit was
        // left over from the first.
        std::atomic<int> got{0};
        ASSERT_TRUE(worker.Start([&](MessageQueue& q) {
            ThreadMessage m;
            while (q.Get(m))
                ++got;
        })) << round;
        worker.PostThreadMessage(WM_USER);
        worker.PostQuit();
        ASSERT_TRUE(worker.Join(10000));
        EXPECT_EQ(got.load(), 1) << round;
    }
}

} // namespace
} // namespace ovram::ui
