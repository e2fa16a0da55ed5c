/*
 * Hands messages to a worker thread through a mutex-guarded queue and runs that worker. Start
 * empties and reopens the queue before the thread exists; the thread runs the caller's body on it,
 * closes it and then sets the finished flag. Posts are therefore refused from the body's return
 * until the next Start. Join waits for that flag first, which is what gives it a timeout, and then
 * joins the thread itself.
 */
#include "platform/ThreadMessages.h"

#include <chrono>

namespace ovram::ui {

bool MessageQueue::Post(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_)
            return false;
        queue_.push_back(ThreadMessage{msg, wParam, lParam});
    }
    ready_.notify_one();
    return true;
}

bool MessageQueue::Get(ThreadMessage& m)
{
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return !queue_.empty(); });
    m = queue_.front();
    queue_.pop_front();
    return m.msg != WM_QUIT;
}

bool MessageQueue::Peek(ThreadMessage& m, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (timeoutMs > 0)
        ready_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !queue_.empty(); });
    if (queue_.empty())
        return false;
    m = queue_.front();
    queue_.pop_front();
    return true;
}

std::size_t MessageQueue::Size() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void MessageQueue::Close()
{
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    queue_.clear();
}

void MessageQueue::Reopen()
{
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = false;
    queue_.clear();
}

MessageThread::~MessageThread()
{
    if (thread_.joinable()) {
        // Destroying a joinable std::thread would end the program. The join lasts until the body
        // returns, so a body has to heed WM_QUIT.
        queue_.Post(WM_QUIT);
        thread_.join();
    }
}

bool MessageThread::Start(std::function<void(MessageQueue&)> body)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_ || thread_.joinable())
        return false;
    running_ = true;
    done_ = false;
    // Messages posted before this point are dropped, so post after Start has returned.
    queue_.Reopen();
    thread_ = std::thread([this, body = std::move(body)] {
        body(queue_);
        queue_.Close();
        {
            std::lock_guard<std::mutex> l(mutex_);
            running_ = false;
            done_ = true;
        }
        doneCv_.notify_all();
    });
    return true;
}

bool MessageThread::PostThreadMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    return queue_.Post(msg, wParam, lParam);
}

bool MessageThread::Join(int timeoutMs)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (timeoutMs < 0)
            doneCv_.wait(lock, [this] { return done_; });
        else if (!doneCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return done_; }))
            return false;
    }
    // The flag is set shortly before the thread really ends. Joining here waits out the rest and
    // lets Start succeed again, since it refuses a joinable thread.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
    return true;
}

bool MessageThread::IsRunning() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

std::thread::id MessageThread::Id() const { return thread_.get_id(); }

} // namespace ovram::ui
