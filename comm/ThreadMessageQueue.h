#pragma once
// The thread messages the driver threads exchange: a request slot posted to
// the worker, or the request to quit. One queue per receiving thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace ovram::comm {

enum class ThreadMsg : uint8_t { User, Quit };

class ThreadMessageQueue {
public:
    struct Item {
        ThreadMsg msg;
        void* param;
    };
    void Post(ThreadMsg msg, void* param = nullptr)
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            q_.push_back(Item{msg, param});
        }
        cv_.notify_one();
    }
    // Waits at most `wait` for a message; false when none came.
    bool Get(Item* out, std::chrono::milliseconds wait)
    {
        std::unique_lock<std::mutex> lock(m_);
        if (!cv_.wait_for(lock, wait, [&] { return !q_.empty(); }))
            return false;
        *out = q_.front();
        q_.pop_front();
        return true;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_);
        q_.clear();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Item> q_;
};

} // namespace ovram::comm
