/*
 * Guards one string with a mutex: each method holds the lock for its whole body, and Text() copies
 * under it, so readers never see half an append.
 */
#include "core/icmp/PingOutput.h"

namespace ovram::icmp {

void CPingOutput::Append(std::string_view text)
{
    std::lock_guard<std::mutex> hold(lock_);
    text_.append(text);
}

std::string CPingOutput::Text() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return text_;
}

size_t CPingOutput::Size() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return text_.size();
}

void CPingOutput::Clear()
{
    std::lock_guard<std::mutex> hold(lock_);
    text_.clear();
}

} // namespace ovram::icmp
