// What a batch costs against the calibration itself: rows per second for a
// file of a million rows, beside the solver's time per call on the same
// cases, in the same run; then the two in paired rounds, whose median
// ratio is the figure to quote. The target is a row in at most twice the
// time of a call: reading and writing cost no more than the calibration.
//
// Then the memory of the real program: the peak resident set of
// ostraven-cli batch on a file of a thousand rows and on one of a million.
// It streams, so the two should differ by less than a mebibyte.

#include "cli/Arguments.h"
#include "cli/Batch.h"
#include "cli/Solve.h"
#include "engine/AzimuthCalibration.h"

#include "bench/BestRunReporter.h"
#include "bench/Rounds.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kBatchRows = 1000000;

// The cases as technicians type them: signed decimals, hemisphere letters,
// degrees and minutes; the counts vary from row to row.
const std::array<CaseTexts, 6> kCaseShapes = {{
    {"40", "-90", "-101", "30000", "-72", "34000"},
    {"33:30S", "151E", "156E", "30000", "140E", "34000"},
    {"40N", "0", "0", "30000", "20E", "34000"},
    {"40", "90W", "80W", "30000", "100W", "34000"},
    {"51:28N", "0:7W", "28:12E", "12040", "30W", "48810"},
    {"-23.5", "-46.625", "-61", "20500", "-43", "27750"},
}};

std::string RowText(std::size_t i)
{
    const CaseTexts& shape = kCaseShapes[i % kCaseShapes.size()];
    const std::size_t wobble = (i / kCaseShapes.size()) % 997;
    std::string row;
    for (std::size_t c = 0; c < shape.size(); ++c) {
        if (c > 0) {
            row.push_back(',');
        }
        if (c == 3 || c == 5) {
            row += std::to_string(std::stoi(std::string(shape[c])) + static_cast<int>(wobble));
        } else {
            row.append(shape[c]);
        }
    }
    return row;
}

constexpr const char* kHeader = "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count\n";

std::string BatchFile(std::size_t rows)
{
    std::string text = kHeader;
    text.reserve(rows * 40);
    for (std::size_t i = 0; i < rows; ++i) {
        text += RowText(i);
        text.push_back('\n');
    }
    return text;
}

// The same rows written a row at a time, so that this process stays small.
void WriteBatchFile(const std::filesystem::path& path, std::size_t rows)
{
    std::ofstream file(path, std::ios::binary);
    file << kHeader;
    for (std::size_t i = 0; i < rows; ++i) {
        file << RowText(i) << '\n';
    }
}

const std::string& MillionRows()
{
    static const std::string text = BatchFile(kBatchRows);
    return text;
}

// The same rows' cases, read as the batch reads them, for the solver alone.
const std::vector<AzimuthCalibrationInput>& RowInputs()
{
    static const std::vector<AzimuthCalibrationInput> inputs = [] {
        std::vector<AzimuthCalibrationInput> read;
        for (std::size_t i = 0; i < 4096; ++i) {
            const std::string row = RowText(i);
            std::array<std::string, 6> parts;
            std::size_t start = 0;
            for (std::size_t c = 0; c < parts.size(); ++c) {
                const std::size_t comma = row.find(',', start);
                parts[c] = row.substr(start, comma - start);
                start = comma + 1;
            }
            CaseTexts texts;
            for (std::size_t c = 0; c < parts.size(); ++c) {
                texts[c] = parts[c];
            }
            AzimuthCalibrationInput input{};
            std::string error;
            if (!ReadCase(texts, kBatchColumnNames, input, error)) {
                std::fprintf(stderr, "bench row refused: %s\n", error.c_str());
                std::abort();
            }
            read.push_back(input);
        }
        return read;
    }();
    return inputs;
}

// A stream over text that is already in memory, and one that keeps nothing.
class ViewBuffer : public std::streambuf {
  public:
    explicit ViewBuffer(const std::string& text)
    {
        char* const begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

class DiscardBuffer : public std::streambuf {
  public:
    std::size_t Bytes() const { return m_bytes; }

  protected:
    int_type overflow(int_type c) override
    {
        ++m_bytes;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize count) override
    {
        m_bytes += static_cast<std::size_t>(count);
        return count;
    }

  private:
    std::size_t m_bytes = 0;
};

void BM_SolverPerCall(benchmark::State& state)
{
    const std::vector<AzimuthCalibrationInput>& inputs = RowInputs();
    std::size_t i = 0;
    for (auto _ : state) {
        AzimuthCalibrationResult result = SolveAzimuthCalibration(inputs[i]);
        benchmark::DoNotOptimize(result);
        i = (i + 1) % inputs.size();
    }
}

void BM_BatchMillionRows(benchmark::State& state)
{
    const std::string& text = MillionRows();
    for (auto _ : state) {
        ViewBuffer in(text);
        std::istream input(&in);
        DiscardBuffer out;
        std::ostream output(&out);
        std::ostream err(nullptr);
        const int status = RunBatch(input, "bench", output, err);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(out.Bytes());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kBatchRows));
}

BENCHMARK(BM_SolverPerCall)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BatchMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

struct PairedRatio {
    double row;   // median ns per batch row over the rounds
    double call;  // median ns per solver call
    double ratio; // median over the rounds of row / call
};

// A shared machine's speed drifts by a third from one second to the next,
// so that runs of the two a second apart can differ more than the two do.
// Each round therefore times a stretch of each back to back: the solver
// on the rows' cases, and batch on the next 20,000 rows of the million,
// each slice a file with its header. The figure is the median of the
// rounds' own ratios.
PairedRatio MeasurePairedRatio()
{
    constexpr std::size_t kSliceRows = 20000;
    constexpr std::size_t kSlices = kBatchRows / kSliceRows;
    constexpr int kRounds = 101;
    std::vector<std::string> slices(kSlices);
    for (std::size_t s = 0; s < kSlices; ++s) {
        slices[s] = kHeader;
        for (std::size_t i = s * kSliceRows; i < (s + 1) * kSliceRows; ++i) {
            slices[s] += RowText(i);
            slices[s].push_back('\n');
        }
    }
    const std::vector<AzimuthCalibrationInput>& inputs = RowInputs();
    std::vector<double> rows;
    std::vector<double> calls;
    std::vector<double> ratios;
    std::size_t next = 0;
    for (int round = 0; round < kRounds; ++round) {
        double times[2];
        // Alternate which goes first, so that neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            const bool solver = (k == 0) == (round % 2 == 0);
            const double t0 = ThreadCpuNs();
            if (solver) {
                for (std::size_t i = 0; i < kSliceRows; ++i) {
                    AzimuthCalibrationResult result = SolveAzimuthCalibration(inputs[next]);
                    benchmark::DoNotOptimize(result);
                    next = (next + 1) % inputs.size();
                }
            } else {
                ViewBuffer in(slices[static_cast<std::size_t>(round) % kSlices]);
                std::istream input(&in);
                DiscardBuffer out;
                std::ostream output(&out);
                std::ostream err(nullptr);
                benchmark::DoNotOptimize(RunBatch(input, "bench", output, err));
                benchmark::DoNotOptimize(out.Bytes());
            }
            times[solver ? 1 : 0] = (ThreadCpuNs() - t0) / static_cast<double>(kSliceRows);
        }
        rows.push_back(times[0]);
        calls.push_back(times[1]);
        ratios.push_back(times[0] / times[1]);
    }
    return {Median(rows), Median(calls), Median(ratios)};
}

// Peak resident set, KiB, of ostraven-cli batch on file, its output thrown
// away; -1 when it could not be run. Linux counts into a child's peak the
// peak of the process it was started from (posix_spawn shares this one's
// memory until the exec), so this runs before the bench holds its million
// rows, and the caller shows its own peak as the floor of the figure.
long PeakRssKiB(const std::string& file)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = OSTRAVEN_CLI_PROGRAM;
    std::string command = "batch";
    std::string path = file;
    char* argv[] = {program.data(), command.data(), path.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        return -1;
    }
    return usage.ru_maxrss;
}

void ReportPeakRss()
{
    char pattern[] = "/tmp/ostraven-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::printf("peak RSS: no scratch directory\n");
        return;
    }
    const std::filesystem::path dir = pattern;
    const std::filesystem::path small = dir / "rows-1000.csv";
    const std::filesystem::path large = dir / "rows-1000000.csv";
    WriteBatchFile(small, 1000);
    WriteBatchFile(large, kBatchRows);

    const long smallKiB = PeakRssKiB(small.string());
    const long largeKiB = PeakRssKiB(large.string());
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (smallKiB < 0 || largeKiB < 0) {
        std::printf("peak RSS: ostraven-cli could not be run (%s)\n", OSTRAVEN_CLI_PROGRAM);
        return;
    }
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("peak RSS of ostraven-cli batch: 1000 rows %ld KiB, 1000000 rows %ld KiB, "
                "difference %ld KiB (target under 1024 KiB; floor, this process: %ld KiB)\n",
                smallKiB, largeKiB, largeKiB - smallKiB, self.ru_maxrss);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ReportPeakRss(); // first, while this process is small
    RowInputs();
    MillionRows(); // made before the clock starts

    BestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double solver = reporter.Best("BM_SolverPerCall");
    const double batch = reporter.Best("BM_BatchMillionRows");
    if (!std::isnan(solver) && !std::isnan(batch)) {
        const double perRow = batch / static_cast<double>(kBatchRows);
        std::printf("a million rows: %.0f rows/s, %.1f ns per row; solver %.1f ns per call\n",
                    1.0 / perRow, perRow * 1e9, solver * 1e9);
    }
    const PairedRatio paired = MeasurePairedRatio();
    std::printf("paired rounds: batch %.1f ns per row, solver %.1f ns per call, ratio row/call "
                "%.2f (target at most 2.00)\n",
                paired.row, paired.call, paired.ratio);
    return 0;
}
