// Cost of one calibration against its floor: the sine, cosine, arcsine and
// square root calls that the solver cannot avoid, made on the very arguments
// the solver passes. The ratio solver / floor is the price of the solver's
// own arithmetic and of keeping the working record.

#include "engine/AzimuthCalibration.h"
#include "engine/LookAngle.h"

#include "bench/BestRunReporter.h"
#include "bench/Rounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

const AzimuthCalibrationInput kFirstCase{40.0, -90.0, -101.0, -72.0, 30000, 34000};

// Everything the solver hands to the mathematics library for kFirstCase,
// in the order it does so.
struct MathArguments {
    double siteLat;
    double siteLon;
    double sat1Lon;
    double sat2Lon;
    double satLat;
    double sqrt1;
    double sqrt2;
    double asin1;
    double asin2;
};

double SquaredLength(const Vector3& v)
{
    return (v.x * v.x + v.y * v.y) + v.z * v.z;
}

// Read back from the working record after real solver runs, so the floor
// takes the same paths through the library as the solver does.
bool CaptureMathArguments(MathArguments& a)
{
    LookAngleState& s = g_lookAngleState;
    SolveAzimuthCalibration(kFirstCase);
    a.siteLat = s.dSiteLatRad;
    a.siteLon = s.dSiteLonRad;
    a.satLat = s.dSatLatRad;
    a.sat2Lon = s.dSatLonRad;
    a.sqrt2 = SquaredLength(s.vTopo);
    a.asin2 = s.vTopo.y * (1.0 / std::sqrt(a.sqrt2));
    const double angle2 = ComputeLookAngle();

    // Satellite 1's vectors are overwritten by satellite 2's; redo them on
    // the frame the solver left, with its conversion of the longitude.
    s.dSatLonRad = (kFirstCase.dSat1Longitude * kPi) * kOneOver180;
    ComputeSatelliteVector();
    a.sat1Lon = s.dSatLonRad;
    a.sqrt1 = SquaredLength(s.vTopo);
    a.asin1 = s.vTopo.y * (1.0 / std::sqrt(a.sqrt1));
    const double angle1 = ComputeLookAngle();

    return std::asin(a.asin1) == angle1 && std::asin(a.asin2) == angle2;
}

// The floor's calls once: every sine and cosine first, then both square
// roots, then both arcsines: the calls the solver makes, with nothing
// between them. The satellite's latitude is taken afresh for each
// satellite, as the solver's satellite step does.
inline void RunFloor(const MathArguments& a)
{
    MathArguments in = a;
    benchmark::DoNotOptimize(in);

    double cosLat = std::cos(in.siteLat);
    double sinLat = std::sin(in.siteLat);
    double cosLon = std::cos(in.siteLon);
    double sinLon = std::sin(in.siteLon);
    double cosSat1 = std::cos(in.sat1Lon);
    double sinSat1 = std::sin(in.sat1Lon);
    double cosSat2 = std::cos(in.sat2Lon);
    double sinSat2 = std::sin(in.sat2Lon);
    double sinSatLat1 = std::sin(in.satLat);
    double cosSatLat1 = std::cos(in.satLat);
    double sinSatLat2 = std::sin(in.satLat);
    double cosSatLat2 = std::cos(in.satLat);
    benchmark::DoNotOptimize(cosLat);
    benchmark::DoNotOptimize(sinLat);
    benchmark::DoNotOptimize(cosLon);
    benchmark::DoNotOptimize(sinLon);
    benchmark::DoNotOptimize(cosSat1);
    benchmark::DoNotOptimize(sinSat1);
    benchmark::DoNotOptimize(cosSat2);
    benchmark::DoNotOptimize(sinSat2);
    benchmark::DoNotOptimize(sinSatLat1);
    benchmark::DoNotOptimize(cosSatLat1);
    benchmark::DoNotOptimize(sinSatLat2);
    benchmark::DoNotOptimize(cosSatLat2);

    double r1 = std::sqrt(in.sqrt1);
    double r2 = std::sqrt(in.sqrt2);
    benchmark::DoNotOptimize(r1);
    benchmark::DoNotOptimize(r2);

    double angle1 = std::asin(in.asin1);
    double angle2 = std::asin(in.asin2);
    benchmark::DoNotOptimize(angle1);
    benchmark::DoNotOptimize(angle2);
}

inline void RunSolver(const AzimuthCalibrationInput& input)
{
    AzimuthCalibrationInput in = input;
    benchmark::DoNotOptimize(in);
    AzimuthCalibrationResult result = SolveAzimuthCalibration(in);
    benchmark::DoNotOptimize(result);
}

void BM_Solver(benchmark::State& state)
{
    for (auto _ : state)
        RunSolver(kFirstCase);
}

void BM_Floor(benchmark::State& state)
{
    MathArguments a{};
    if (!CaptureMathArguments(a)) {
        state.SkipWithError("captured arguments do not reproduce the solver's look angles");
        return;
    }
    for (auto _ : state)
        RunFloor(a);
}

struct PairedRatio {
    double solver; // best ns per call over the rounds
    double floor;
    double ratio; // median over the rounds of solver / floor
};

// The machine's speed drifts on a shared host, by a third between one
// second and the next. Runs of the two a second apart can then differ more
// than the two do; so each round times a short stretch of each, back to
// back, and the figure is the median of the rounds' own ratios.
bool MeasurePairedRatio(PairedRatio& out)
{
    MathArguments a{};
    if (!CaptureMathArguments(a))
        return false;
    constexpr int kRounds = 301;
    constexpr int kCalls = 20000;
    std::vector<double> ratios;
    ratios.reserve(kRounds);
    out.solver = out.floor = std::numeric_limits<double>::infinity();
    for (int round = 0; round < kRounds; ++round) {
        // Alternate which goes first, so that neither always follows the other.
        double times[2];
        for (int k = 0; k < 2; ++k) {
            const bool solver = (k == 0) == (round % 2 == 0);
            const double t0 = ThreadCpuNs();
            if (solver)
                for (int i = 0; i < kCalls; ++i)
                    RunSolver(kFirstCase);
            else
                for (int i = 0; i < kCalls; ++i)
                    RunFloor(a);
            times[solver ? 0 : 1] = (ThreadCpuNs() - t0) / kCalls;
        }
        out.solver = std::min(out.solver, times[0]);
        out.floor = std::min(out.floor, times[1]);
        ratios.push_back(times[0] / times[1]);
    }
    out.ratio = Median(ratios);
    return true;
}

// Best of several runs each: on a shared machine one run can lose its core.
BENCHMARK(BM_Solver)->Unit(benchmark::kNanosecond)->Repetitions(7)->ReportAggregatesOnly(false);
BENCHMARK(BM_Floor)->Unit(benchmark::kNanosecond)->Repetitions(7)->ReportAggregatesOnly(false);

} // namespace

int main(int argc, char** argv)
{
    // The solver's and the floor's runs alternate, so that a busy spell on
    // a shared machine falls on both and not on one of them alone.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    BestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double solver = reporter.Best("BM_Solver") * 1e9;
    const double floor = reporter.Best("BM_Floor") * 1e9;
    if (!std::isnan(solver) && !std::isnan(floor))
        std::printf("per call (CPU), best run of each: solver %.1f ns, floor %.1f ns, ratio %.2f\n",
                    solver, floor, solver / floor);

    PairedRatio paired{};
    if (!MeasurePairedRatio(paired)) {
        std::printf("ratio: captured arguments do not reproduce the solver's look angles\n");
        return 1;
    }
    std::printf("paired rounds: solver %.1f ns, floor %.1f ns, ratio solver/floor %.2f\n",
                paired.solver, paired.floor, paired.ratio);
    return 0;
}
