// The data-store adapter's look-ups under the data lock: a lock the caller
// holds is used and left held, a free lock is taken and given back, and a
// lock another thread keeps makes the look-up give up after its bounded wait.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <cstring>
#include <mutex>
#include <thread>

#include "comm/DataStoreBridge.h"
#include "core/DataStore.h"
#include "core/NeRecord.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// Keeps the data lock on its own thread until released.
class OtherHolder {
public:
    explicit OtherHolder(CDataStore& store)
        : thread_([this, &store] {
              std::unique_lock<std::mutex> l(m_);
              locked_ = store.LockData(0) == 1;
              taken_ = true;
              cv_.notify_all();
              cv_.wait(l, [this] { return release_; });
              if (locked_)
                  store.UnlockData();
          })
    {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [this] { return taken_; });
    }
    ~OtherHolder()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            release_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    bool Locked() const { return locked_; }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool taken_ = false;
    bool release_ = false;
    bool locked_ = false;
    std::thread thread_;
};

TEST(DataStoreBridge, LookUpsHonourTheDataLockAndItsBoundedWait)
{
    CDataStore store;
    CNeRecord ne;
    ne.neId = 5;
    const uint8_t ip[4] = {10, 0, 0, 5};
    std::memcpy(ne.ip, ip, 4);
    ne.port = 161;
    ASSERT_EQ(0, store.AddNe(&ne));
    const CDataStoreBridge bridge(store);

    enum class Lock { Free, HeldByCaller, HeldByOther };
    struct Case {
        const char* what;
        Lock lock;
        bool found;
    };
    const Case cases[] = {
        {"a free lock is taken for the look-up", Lock::Free, true},
        {"the caller's own lock serves the look-up", Lock::HeldByCaller, true},
        {"a lock kept elsewhere makes the look-up give up", Lock::HeldByOther, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.lock == Lock::HeldByCaller) {
            ASSERT_EQ(1, store.LockData(0));
        }
        std::unique_ptr<OtherHolder> other;
        if (c.lock == Lock::HeldByOther) {
            other = std::make_unique<OtherHolder>(store);
            ASSERT_TRUE(other->Locked());
        }
        const auto start = std::chrono::steady_clock::now();
        EmsNeInfo info;
        EXPECT_EQ(c.found, bridge.FindNe(5, &info));
        EXPECT_EQ(c.found ? 5u : 0u, bridge.FindNeByAddress(ip, 161));
        const auto waited = std::chrono::steady_clock::now() - start;
        if (c.found) {
            EXPECT_EQ(5u, info.id);
            EXPECT_EQ(161, info.port);
        } else {
            EXPECT_GE(waited, std::chrono::milliseconds(2 * CDataStoreBridge::kLockWaitMs));
        }
        other.reset();
        if (c.lock == Lock::HeldByCaller) {
            // The look-up leaves a lock it did not take with its holder.
            EXPECT_TRUE(store.DataLock().IsHeldByCaller());
            store.UnlockData();
        }
        // Nothing stays locked behind the look-up.
        std::atomic<int> elsewhere{-1};
        std::thread([&] {
            elsewhere = store.LockData(0);
            if (elsewhere == 1)
                store.UnlockData();
        }).join();
        EXPECT_EQ(1, elsewhere.load());
    }
    EXPECT_FALSE(bridge.FindNe(0, nullptr)) << "NE id 0 names no NE";
}

} // namespace
