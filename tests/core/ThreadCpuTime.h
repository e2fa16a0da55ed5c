#pragma once
// The calling thread's own CPU time: what a drawing costs, whatever else the
// machine is busy with.

#include <chrono>
#include <ctime>

namespace ovram::test {

inline std::chrono::nanoseconds ThreadCpuTime()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

} // namespace ovram::test
