#pragma once
// What the benchmarks that time their subjects in paired rounds share: the
// thread's CPU time, so that a preempted stretch does not count, and the
// median of the rounds' figures.

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

/// CPU time of this thread, ns.
inline double ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

/// The median; of an even count, the mean of the middle two.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}
