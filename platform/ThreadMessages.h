#pragma once
// Message queues between threads: a worker thread waits for messages
// (WM_USER and up carry the program's own meaning, WM_QUIT asks it to end)
// and other threads post to it. No window system involved.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/Messages.h"

namespace ovram::ui {

struct ThreadMessage {
    std::uint32_t msg = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

class MessageQueue {
public:
    // False when the queue no longer takes messages (its thread has ended).
    bool Post(std::uint32_t msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
    // Waits for the next message; false when it is WM_QUIT (m holds it).
    bool Get(ThreadMessage& m);
    // Takes the next message if one arrives within timeoutMs (0: only what is
    // waiting now); false when none came.
    bool Peek(ThreadMessage& m, int timeoutMs = 0);
    std::size_t Size() const;
    // Refuses further messages and drops what is waiting.
    void Close();
    // Takes messages again, starting empty.
    void Reopen();

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<ThreadMessage> queue_;
    bool closed_ = false;
};

// A thread with its own message queue.
class MessageThread {
public:
    MessageThread() = default;
    // Posts WM_QUIT and waits for the thread to end.
    ~MessageThread();
    MessageThread(const MessageThread&) = delete;
    MessageThread& operator=(const MessageThread&) = delete;

    // Runs body(queue) on a new thread; false while an earlier thread has
    // not been joined.
    [[nodiscard]] bool Start(std::function<void(MessageQueue&)> body);
    bool PostThreadMessage(std::uint32_t msg, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
    bool PostQuit() { return PostThreadMessage(WM_QUIT); }
    // Waits up to timeoutMs (-1: for ever) for the body to return; true when it has.
    bool Join(int timeoutMs = -1);
    bool IsRunning() const;
    std::thread::id Id() const;

private:
    MessageQueue queue_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable doneCv_;
    bool running_ = false;
    bool done_ = true;
};

} // namespace ovram::ui
