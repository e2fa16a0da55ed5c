#pragma once
// The calling thread's CPU time, for benchmarks that report what the
// user-interface thread spent: on a busy machine the wall clock also counts
// the time other processes had the core.

#include <ctime>

namespace ovram::bench {

inline double ThreadCpuSeconds()
{
    timespec ts{};
    (void)clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

} // namespace ovram::bench
