#pragma once
// Shows the runs as usual and keeps, per benchmark, the best CPU time per
// iteration over its repetitions, in seconds. CPU time, not wall time: on a
// shared machine a preempted iteration would otherwise count someone else's
// work.

#include <benchmark/benchmark.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

class BestRunReporter : public benchmark::ConsoleReporter {
  public:
    // Colour only on a terminal, so that logs stay free of escape codes.
    BestRunReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            const auto [it, inserted] = m_best.try_emplace(run.run_name.function_name, seconds);
            if (!inserted && seconds < it->second)
                it->second = seconds;
        }
    }

    /// Seconds per iteration; NaN when the benchmark did not run.
    double Best(const std::string& name) const
    {
        const auto it = m_best.find(name);
        return it == m_best.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
    }

  private:
    std::map<std::string, double> m_best;
};
