#pragma once
// The text a ping run writes its lines to. A worker thread appends while a
// dialog's timer on the user-interface thread reads and trims it, so every
// access takes the lock.

#include <mutex>
#include <string>
#include <string_view>

namespace ovram::icmp {

class CPingOutput {
public:
    void Append(std::string_view text);
    [[nodiscard]] std::string Text() const;
    [[nodiscard]] size_t Size() const;
    void Clear();
    // Runs `edit` on the text with the lock held, for a reader that cuts the
    // text while a worker may be appending to it.
    template <typename F>
    void Edit(F&& edit)
    {
        std::lock_guard<std::mutex> hold(lock_);
        edit(text_);
    }

private:
    mutable std::mutex lock_;
    std::string text_;
};

} // namespace ovram::icmp
