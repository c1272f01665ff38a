// A year's Sun outage calendar for one satellite: the figure that the
// outage command and the Pointing window pay for each satellite. The target
// is 20 ms.

#include "engine/SunOutage.h"

#include "bench/BestRunReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

// A 1.2 m Ku-band dish in the Midwest on a satellite to its south-west, and
// a 2.4 m C-band dish far south; each a whole year.
void BM_OutageYearKu(benchmark::State& state)
{
    const double beamwidth = ComputeBeamwidthDeg(1.2, 12e9);
    for (auto _ : state) {
        SunOutageCalendar calendar = FindSunOutages(40.0, -90.0, 0.0, -101.0, beamwidth, 2027);
        benchmark::DoNotOptimize(calendar);
    }
}

void BM_OutageYearC(benchmark::State& state)
{
    const double beamwidth = ComputeBeamwidthDeg(2.4, 4e9);
    for (auto _ : state) {
        SunOutageCalendar calendar = FindSunOutages(-33.9, 18.4, 1500.0, 20.0, beamwidth, 2031);
        benchmark::DoNotOptimize(calendar);
    }
}

} // namespace

BENCHMARK(BM_OutageYearKu)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);
BENCHMARK(BM_OutageYearC)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ku = reporter.Best("BM_OutageYearKu") * 1e3;
    const double c = reporter.Best("BM_OutageYearC") * 1e3;
    if (!std::isnan(ku) && !std::isnan(c))
        std::printf("Sun outages, one satellite's year (CPU), best run: Ku 1.2 m %.2f ms, "
                    "C 2.4 m %.2f ms (target 20 ms)\n",
                    ku, c);
    return 0;
}
