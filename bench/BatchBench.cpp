// What a batch costs against the calibration itself: rows per second for a
// file of a million rows, beside the solver's time per call on the same
// cases, in the same run. The target is a row in at most twice the time of
// a call: reading and writing cost no more than the calibration.
//
// Then the memory of the real program: the peak resident set of
// ostraven-cli batch on a file of a thousand rows and on one of a million.
// It streams, so the two should differ by less than a mebibyte.

#include "cli/Arguments.h"
#include "cli/Batch.h"
#include "cli/Solve.h"
#include "engine/AzimuthCalibration.h"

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

// Nine rounds, each a solver run and then a batch run: a burst of someone
// else's work on a shared machine then spoils a round, which the median of
// the rounds' ratios leaves out, rather than one side of one ratio.
constexpr int kRounds = 9;

void RegisterRounds()
{
    for (int i = 0; i < kRounds; ++i) {
        benchmark::RegisterBenchmark("BM_SolverPerCall", BM_SolverPerCall)
            ->Unit(benchmark::kNanosecond)
            ->MinTime(0.1);
        benchmark::RegisterBenchmark("BM_BatchMillionRows", BM_BatchMillionRows)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

// Shows the runs as usual and keeps each one's CPU time per iteration, in
// the order they ran.
class RoundsReporter : public benchmark::ConsoleReporter {
  public:
    RoundsReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            (run.run_name.function_name == "BM_SolverPerCall" ? m_solver : m_batch)
                .push_back(seconds);
        }
    }

    const std::vector<double>& Solver() const { return m_solver; }
    const std::vector<double>& Batch() const { return m_batch; }

  private:
    std::vector<double> m_solver;
    std::vector<double> m_batch;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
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

    RegisterRounds();
    RoundsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::vector<double>& solver = reporter.Solver();
    const std::vector<double>& batch = reporter.Batch();
    if (solver.empty() || solver.size() != batch.size()) {
        std::printf("ratio: needs both BM_SolverPerCall and BM_BatchMillionRows, round by round\n");
        return 0;
    }
    std::vector<double> perRow;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        perRow.push_back(batch[i] / static_cast<double>(kBatchRows));
        ratios.push_back(perRow.back() / solver[i]);
    }
    const double row = Median(perRow);
    std::printf("batch: %.0f rows/s, %.1f ns per row; solver %.1f ns per call (medians of %zu "
                "rounds); median ratio row/call %.2f, rounds %.2f to %.2f (target at most 2.00)\n",
                1.0 / row, row * 1e9, Median(solver) * 1e9, ratios.size(), Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    return 0;
}
