// The built ostraven-cli itself, started as a shell starts it: its exit
// status, its standard output and its one line of standard error. Under the
// sanitizer build the program runs instrumented, so these runs check it too.

#include "CliProgram.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ProgramRun = ChildRun;

// Starts the program with an argument list (no shell), feeds it input and
// collects both of its outputs until it exits.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& input = {})
{
    // RunCliProgram starts the program. A failed start is only recorded, with the non-fatal
    // ADD_FAILURE, and the run is still returned so that the caller's own expectations report what
    // is missing.
    ProgramRun run = RunCliProgram(args, input);
    if (!run.spawned) {
        ADD_FAILURE() << "the program did not start";
    }
    return run;
}

class ProgramTest : public ::testing::Test {
  protected:
    // With SIGPIPE ignored once for the whole suite, a write into a child that has already exited
    // fails with an error instead of ending the test process.
    static void SetUpTestSuite() { signal(SIGPIPE, SIG_IGN); }
};

// Counts newline characters only, so text without a final newline counts one line short: "" gives
// 0, and "a\nb" gives 1.
long Lines(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n');
}

TEST_F(ProgramTest, AnswersVersionAndHelp)
{
    ProgramRun run = RunProgram({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("ostraven-cli ") + OSTRAVEN_VERSION + "\n");
    EXPECT_EQ(run.err, "");

    run = RunProgram({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("solve"), std::string::npos);
    EXPECT_NE(run.out.find("51:30N"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

TEST_F(ProgramTest, ExitsByTheUsabilityOfTheCalibration)
{
    // Each row gives the arguments, the exit status, and how many lines each output must hold. For
    // example, 101W given for both satellites exits 1 with one error line, while the signed row
    // with counts 1000 and 40000 exits 1 yet still prints three lines.
    const struct {
        std::vector<std::string> args;
        int status;
        long outLines;
        long errLines;
    } rows[] = {
        {{"solve", "40N", "90W", "101W", "30000", "72W", "34000"}, 0, 3, 0},
        {{"solve", "40N", "90W", "101W", "30000", "72W", "34000", "--json"}, 0, 1, 0},
        {{"solve", "40N", "90W", "101W", "30000", "101W", "34000"}, 1, 0, 1},
        {{"solve", "40", "-90", "-100", "1000", "-101", "40000"}, 1, 3, 0},
        {{"solve", "91", "90W", "101W", "30000", "72W", "34000"}, 2, 0, 1},
        {{"solve", "40N"}, 2, 0, 1},
        {{}, 2, 0, 1},
        {{"--bogus"}, 2, 0, 1},
        {{"look", "45", "0", "10", "--json"}, 0, 1, 0},
        {{"look", "45", "0", "10W", "100E"}, 0, 2, 0},
        {{"batch", "/nonexistent/ostraven/cases.csv"}, 2, 0, 1},
    };
    for (const auto& row : rows) {
        std::string joined;
        for (const std::string& arg : row.args) {
            joined += arg + ' ';
        }
        // The row's arguments, joined with spaces, label any failure inside this iteration.
        SCOPED_TRACE(joined);
        const ProgramRun run = RunProgram(row.args);
        EXPECT_EQ(run.status, row.status) << run.err;
        EXPECT_EQ(Lines(run.out), row.outLines) << run.out;
        EXPECT_EQ(Lines(run.err), row.errLines) << run.err;
        if (row.errLines > 0) {
            EXPECT_TRUE(run.err.starts_with("ostraven-cli: ")) << run.err;
        }
    }
}

TEST_F(ProgramTest, BatchStreamsStandardInput)
{
    std::string input = "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count\n";
    for (int i = 0; i < 5000; ++i) {
        input += "40,-90,-101,30000,-72,34000\n";
    }
    // The 5000 usable rows, 28 bytes each, are followed by one row that names -101 twice. The run
    // must therefore exit 1, with standard error left empty.
    input += "40,-90,-101,30000,-101,34000\n";
    const ProgramRun run = RunProgram({"batch"}, input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    // One header line, then 5000 result lines, then the line for the final row.
    EXPECT_EQ(Lines(run.out), 5002);
    EXPECT_TRUE(run.out.ends_with("40,-90,-101,30000,-101,34000,,,,too_close,"
                                  "Please choose two satellites with more seperation!\n"));
}

} // namespace
