#pragma once
// A job run on a thread of its own whenever it is asked for, never twice at
// once: the asks that come while it runs make one more round after it, not
// one each. An ask is never lost, whenever it comes.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ovram::comm {

class CoalescedWork {
public:
    explicit CoalescedWork(std::function<void()> job) : job_(std::move(job)), thread_([this] { Run(); }) {}
    ~CoalescedWork()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    CoalescedWork(const CoalescedWork&) = delete;
    CoalescedWork& operator=(const CoalescedWork&) = delete;

    void Ask()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            asked_ = true;
        }
        cv_.notify_all();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            cv_.wait(lock, [&] { return stop_ || asked_; });
            if (stop_)
                return;
            asked_ = false;
            lock.unlock();
            job_();
            lock.lock();
        }
    }

    std::function<void()> job_;
    std::mutex m_;
    std::condition_variable cv_;
    bool asked_ = false;
    bool stop_ = false;
    std::thread thread_;   // last: it starts once the members above are made
};

} // namespace ovram::comm
