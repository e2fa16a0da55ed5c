#pragma once
// The calling thread's CPU time, for benchmarks that report what the
// user-interface thread spent: on a busy machine the wall clock also counts
// the time other processes had the core.

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

namespace ovram::bench {

inline double ThreadCpuSeconds()
{
    timespec ts{};
    (void)clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// Two kinds of work in turn, a batch of each per iteration, in this thread
// (each call returns false when it failed): the counters <first>_us and
// <second>_us are each one's CPU time per call, <first>_over_<second>
// their ratio, and the iteration time is the first's per call.
template <class First, class Second>
void CpuInTurn(benchmark::State& state, const std::string& firstName, First first, const std::string& secondName,
               Second second)
{
    constexpr int kBatch = 200;
    double firstCpu = 0, secondCpu = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        bool ok = true;
        for (int i = 0; i < kBatch; ++i)
            ok = first() && ok;
        const double middle = ThreadCpuSeconds();
        for (int i = 0; i < kBatch; ++i)
            ok = second() && ok;
        const double end = ThreadCpuSeconds();
        if (!ok) {
            state.SkipWithError("a call in turn failed");
            break;
        }
        firstCpu += middle - start;
        secondCpu += end - middle;
        state.SetIterationTime((middle - start) / kBatch);
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters[firstName + "_us"] = calls > 0 ? 1e6 * firstCpu / calls : 0;
    state.counters[secondName + "_us"] = calls > 0 ? 1e6 * secondCpu / calls : 0;
    state.counters[firstName + "_over_" + secondName] = secondCpu > 0 ? firstCpu / secondCpu : 0;
}

} // namespace ovram::bench
