// The built ostraven-cli batch under hostile conditions: a read that fails
// part of the way through a file, stop signals while it skips input and
// while its output is blocked, memory under endless empty lines and under
// long fields that wander from column to column, a quoted record of 2 MB,
// non-blocking descriptors, and the messages for words it does not know.
// Waits here are only guards against a hang: nothing is timed.

#include "CliProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string kHeader = "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count\n";
const std::string kRow = "40N,90W,101W,30000,72W,34000\n";
const std::string kRowOut = "40N,90W,101W,30000,72W,34000,1230,31519,7047,ok,\n";
const std::string kHeaderOut =
    "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count,scale_factor,offset,constant,"
    "status,message\n";

// The memory bound that the manual gives for a batch run.
constexpr long kMemoryBoundKiB = 32 * 1024;

long Lines(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n');
}

// Finish, with the child killed if it has not ended within the guard's
// time: a hang then shows as status 137 instead of a test that never ends.
int FinishGuarded(ChildProcess& child, int seconds = 60)
{
    std::atomic<bool> done{false};
    std::thread guard([&done, &child, seconds] {
        for (int i = 0; i < seconds * 100 && !done; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        if (!done) {
            kill(child.Pid(), SIGKILL);
        }
    });
    const int status = child.Finish();
    done = true;
    guard.join();
    return status;
}

// Polls condition until it holds; false when the guard's time runs out.
bool WaitUntil(const std::function<bool()>& condition, int seconds = 60)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::string ProcFile(pid_t pid, const char* name)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A number from a /proc file's "Key: value" line, or -1.
long ProcValue(pid_t pid, const char* name, const std::string& key)
{
    const std::string text = ProcFile(pid, name);
    const std::size_t at = text.find(key + ":");
    return at == std::string::npos ? -1 : std::atol(text.c_str() + at + key.size() + 1);
}

// The system call the child waits in (from /proc/PID/syscall), or -1.
long SystemCall(pid_t pid)
{
    const std::string text = ProcFile(pid, "syscall");
    return text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))
               ? -1
               : std::atol(text.c_str());
}

bool HasEnded(pid_t pid)
{
    const std::string stat = ProcFile(pid, "stat");
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 3, ") Z") == 0;
}

int QueuedBytes(int fd)
{
    int queued = 0;
    return ioctl(fd, FIONREAD, &queued) == 0 ? queued : -1;
}

// Reads fd to its end on a thread of its own.
class Drain {
  public:
    explicit Drain(int fd)
        : m_thread([this, fd] {
              char buffer[65536];
              for (;;) {
                  const ssize_t got = read(fd, buffer, sizeof buffer);
                  if (got < 0 && errno == EINTR) {
                      continue;
                  }
                  if (got <= 0) {
                      break;
                  }
                  m_text.append(buffer, static_cast<std::size_t>(got));
              }
              close(fd);
          })
    {
    }
    const std::string& Join()
    {
        m_thread.join();
        return m_text;
    }

  private:
    std::string m_text;
    std::thread m_thread;
};

class HostileTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { signal(SIGPIPE, SIG_IGN); }
    void SetUp() override { ASSERT_TRUE(m_scratch.Made()); }
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    ScratchDir m_scratch{"hostile"};
    const std::filesystem::path& m_dir = m_scratch.Path();
};

// Sets environment variables for the children started while it lives.
class ChildEnvironment {
  public:
    explicit ChildEnvironment(std::vector<std::pair<std::string, std::string>> variables)
        : m_variables(std::move(variables))
    {
        for (const auto& [name, value] : m_variables) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ChildEnvironment()
    {
        for (const auto& [name, value] : m_variables) {
            unsetenv(name.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::string>> m_variables;
};

// A read that fails part of the way through a regular file, as a bad sector
// does: every whole row before the failure is answered, and the message
// names the line of the record that was really cut. From a named file and
// from standard input, with the failure early and late in the file.
TEST_F(HostileTest, AReadErrorLosesNoWholeRowAndNamesTheCutLine)
{
    std::string text = kHeader;
    for (int i = 0; i < 40000; ++i) {
        text += kRow;
    }
    const std::string path = Write("fleet.csv", text);
    std::string asan = "verify_asan_link_order=0";
    if (const char* options = std::getenv("ASAN_OPTIONS")) {
        asan = std::string(options) + ":" + asan;
    }
    for (const std::size_t at : {std::size_t{200}, std::size_t{1000000}}) {
        for (const bool fromStdin : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "EIO at " << at << (fromStdin ? " stdin" : ""));
            const long wholeLines = std::count(text.begin(), text.begin() + at, '\n');
            const int input = fromStdin ? open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
            ChildEnvironment environment({{"LD_PRELOAD", OSTRAVEN_READ_FAULT_SHIM},
                                          {"OSTRAVEN_TEST_EIO_AT", std::to_string(at)},
                                          {"ASAN_OPTIONS", asan}});
            ChildProcess child(CliCommand(fromStdin ? std::vector<std::string>{"batch"}
                                                    : std::vector<std::string>{"batch", path}),
                               {.stdinFd = input, .stdoutFd = -1, .ignoreSigpipe = false});
            if (input >= 0) {
                close(input);
            }
            ASSERT_TRUE(child.Spawned());
            EXPECT_EQ(FinishGuarded(child), 2);
            EXPECT_EQ(Lines(child.Output()), wholeLines);
            EXPECT_TRUE(child.Output().ends_with(kRowOut)) << child.Output().substr(0, 300);
            EXPECT_EQ(child.Errors(),
                      "ostraven-cli: " + std::string(fromStdin ? "standard input" : path) +
                          ": reading failed part of the way through: "
                          "Input/output error; the record at line " +
                          std::to_string(wholeLines + 1) + " is unreadable and was left out\n");
        }
    }
}

// Each stop signal in each of the states where the run did not look for
// one: skipping a line that never ends (/dev/zero), skipping empty lines
// that keep coming, and waiting on a pipe that nobody reads.
TEST_F(HostileTest, EachStopSignalStopsInEveryState)
{
    std::string rows = kHeader;
    for (int i = 0; i < 20000; ++i) {
        rows += kRow;
    }
    const std::string fleet = Write("fleet.csv", rows);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        {
            SCOPED_TRACE(::testing::Message() << "skipping a line, signal " << signal);
            ChildProcess child(CliCommand({"batch", "/dev/zero"}), {});
            ASSERT_TRUE(child.Spawned());
            // Well past the reader's 1 MiB limit, so skipping.
            ASSERT_TRUE(WaitUntil([&] { return ProcValue(child.Pid(), "io", "rchar") > 8 << 20; }));
            kill(child.Pid(), signal);
            EXPECT_EQ(FinishGuarded(child), 128 + signal);
            EXPECT_EQ(child.Output(), "");
            EXPECT_EQ(child.Errors(), "");
        }
        {
            SCOPED_TRACE(::testing::Message() << "skipping empty lines, signal " << signal);
            // As `yes '' | ostraven-cli batch`: a writer that keeps the pipe
            // full, so that no read ever waits.
            int ends[2] = {-1, -1};
            ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
            ASSERT_EQ(write(ends[1], kHeader.data(), kHeader.size()),
                      static_cast<ssize_t>(kHeader.size()));
            ChildProcess writer({"yes", ""}, {.stdoutFd = ends[1]});
            close(ends[1]);
            ASSERT_TRUE(writer.Spawned());
            ChildProcess child(CliCommand({"batch"}),
                               {.stdinFd = ends[0], .stdoutFd = -1, .ignoreSigpipe = false});
            close(ends[0]);
            ASSERT_TRUE(child.Spawned());
            const bool fed =
                WaitUntil([&] { return ProcValue(child.Pid(), "io", "rchar") > 16 << 20; });
            kill(child.Pid(), signal);
            const int status = FinishGuarded(child);
            writer.Signal(SIGKILL);
            writer.Wait();
            ASSERT_TRUE(fed);
            EXPECT_EQ(status, 128 + signal);
            EXPECT_EQ(child.Output(), kHeaderOut);
            EXPECT_EQ(child.Errors(), "");
        }
        {
            SCOPED_TRACE(::testing::Message() << "blocked output, signal " << signal);
            int ends[2] = {-1, -1};
            ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
            const int capacity = fcntl(ends[0], F_GETPIPE_SZ);
            ChildProcess child(CliCommand({"batch", fleet}),
                               {.stdinFd = -1, .stdoutFd = ends[1], .ignoreSigpipe = false});
            close(ends[1]);
            ASSERT_TRUE(child.Spawned());
            // The pipe is full and the child waits to write more.
            ASSERT_TRUE(WaitUntil([&] {
                const long call = SystemCall(child.Pid());
                return QueuedBytes(ends[0]) > capacity / 2 && (call == 1 || call == 7);
            }));
            kill(child.Pid(), signal);
            const int status = FinishGuarded(child);
            Drain output(ends[0]);
            const std::string& text = output.Join();
            EXPECT_EQ(status, 128 + signal);
            EXPECT_EQ(child.Errors(), "");
            ASSERT_TRUE(text.starts_with(kHeaderOut));
            EXPECT_TRUE(text.ends_with(kRowOut)) << text.substr(text.size() - 100);
        }
    }
}

// The peak resident set stays under the manual's bound: endless empty
// lines (as from `yes ''`), and long fields that move one column on in
// each row, each of which a column would otherwise keep.
TEST_F(HostileTest, MemoryStaysWithinTheBound)
{
    std::string wideHeader = kHeader.substr(0, kHeader.size() - 1);
    std::string wideRow = kRow.substr(0, kRow.size() - 1);
    constexpr int kExtraColumns = 60;
    for (int c = 0; c < kExtraColumns; ++c) {
        wideHeader += ",c" + std::to_string(c);
    }
    const std::string lastRow = "40N,90W,80W,30000,100W,34000";
    const std::string lastRowOut = ",1781,32000,10204,ok,\n";
    const struct {
        const char* name;
        std::string header;
        std::function<std::string(int)> block;
        int blocks;
        std::string last;
    } inputs[] = {
        {"empty lines", kHeader, [](int) { return std::string(std::size_t{1} << 20, '\n'); }, 512,
         lastRow + "\n"},
        {"wandering long field", wideHeader + "\n",
         [&wideRow](int i) {
             std::string row = wideRow;
             for (int c = 0; c < kExtraColumns; ++c) {
                 row += ',';
                 if (c == i) {
                     row += std::string(1000000, 'x');
                 }
             }
             return row + "\n";
         },
         kExtraColumns, lastRow + std::string(kExtraColumns, ',') + "\n"},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        ChildProcess child(CliCommand({"batch"}), {});
        ASSERT_TRUE(child.Spawned());
        ASSERT_TRUE(child.Write(input.header));
        std::thread feeder([&child, &input] {
            for (int i = 0; i < input.blocks && child.Write(input.block(i)); ++i) {
            }
            child.Write(input.last);
        });
        // The row after all of it is answered while the input is still
        // open, so the child is still there to be measured.
        const bool answered = child.ReadOutputUntil(lastRowOut, 120);
        feeder.join();
        const long peakKiB = ProcValue(child.Pid(), "status", "VmHWM");
        EXPECT_EQ(FinishGuarded(child), 0);
        ASSERT_TRUE(answered);
#if defined(__SANITIZE_ADDRESS__)
        (void)peakKiB; // the sanitizer's own memory says nothing of the program's
#else
        EXPECT_GT(peakKiB, 0);
        EXPECT_LT(peakKiB, kMemoryBoundKiB);
        std::printf("peak resident set, %s: %ld KiB\n", input.name, peakKiB);
#endif
    }
}

// A well-formed quoted record of 2 MB over 20,001 lines is one invalid row,
// and the row after it is read as it stands.
TEST_F(HostileTest, AQuotedRecordBeyondTheLimitIsOneInvalidRow)
{
    std::string text = kHeader + kRow + "40N,\"";
    for (int i = 0; i < 20000; ++i) {
        text += std::string(99, 'y') + "\n";
    }
    text += "\",101W,30000,72W,34000\n" + kRow;
    ChildProcess child(CliCommand({"batch", Write("long.csv", text)}), {});
    ASSERT_TRUE(child.Spawned());
    EXPECT_EQ(FinishGuarded(child), 1);
    EXPECT_EQ(child.Output(), kHeaderOut + kRowOut +
                                  ",,,,,,,,,invalid,line 3: the record is too long (is a quote "
                                  "left open?)\n" +
                                  kRowOut);
    EXPECT_EQ(child.Errors(), "");
}

// Descriptors left non-blocking are waited on: standard input that the
// writer has not caught up with, and standard output that the reader has
// not drained.
TEST_F(HostileTest, ANonBlockingInputIsWaitedOn)
{
    {
        int ends[2] = {-1, -1};
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
        ChildProcess child(CliCommand({"batch"}),
                           {.stdinFd = ends[0], .stdoutFd = -1, .ignoreSigpipe = false});
        close(ends[0]);
        ASSERT_TRUE(child.Spawned());
        const auto send = [fd = ends[1]](const std::string& text) {
            return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        };
        ASSERT_TRUE(send(kHeader + kRow));
        ASSERT_TRUE(child.ReadOutputUntil(kRowOut, 60));
        // The child has caught up with its writer and waits for more.
        ASSERT_TRUE(
            WaitUntil([&child] { return SystemCall(child.Pid()) == 7 || HasEnded(child.Pid()); }));
        ASSERT_TRUE(send(kRow));
        close(ends[1]);
        EXPECT_EQ(FinishGuarded(child), 0);
        EXPECT_EQ(child.Output(), kHeaderOut + kRowOut + kRowOut);
        EXPECT_EQ(child.Errors(), "");
    }
}

TEST_F(HostileTest, ANonBlockingOutputIsWaitedOn)
{
    {
        std::string rows = kHeader;
        std::string expected = kHeaderOut;
        for (int i = 0; i < 20000; ++i) {
            rows += kRow;
            expected += kRowOut;
        }
        int ends[2] = {-1, -1};
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
        const int capacity = fcntl(ends[0], F_GETPIPE_SZ);
        ChildProcess child(CliCommand({"batch", Write("fleet.csv", rows)}),
                           {.stdinFd = -1, .stdoutFd = ends[1], .ignoreSigpipe = false});
        close(ends[1]);
        ASSERT_TRUE(child.Spawned());
        // Only once the pipe is full is it read.
        ASSERT_TRUE(WaitUntil([&] { return QueuedBytes(ends[0]) > capacity / 2; }));
        Drain output(ends[0]);
        EXPECT_EQ(FinishGuarded(child), 0);
        EXPECT_EQ(output.Join(), expected);
        EXPECT_EQ(child.Errors(), "");
    }
}

// A word that the program does not know is named as it was typed, with no
// -- that the user never typed, and a fault in the input as what it is.
TEST_F(HostileTest, NamesTheWordThatIsWrong)
{
    const std::string crOnly =
        Write("cr.csv", "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count\r" +
                            kRow.substr(0, kRow.size() - 1) + "\r");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"solve", "-x", "40", "-90", "-101", "30000", "-72", "34000"},
         "-x: solve has no such option (see ostraven-cli solve --help)"},
        {{"solve", "40", "-90", "-101", "30000", "-72", "34000", "--version"},
         "--version: solve has no such option (see ostraven-cli solve --help)"},
        {{"solve", "--jsn", "40", "-90", "-101", "30000", "-72", "34000"},
         "--jsn: solve has no such option (see ostraven-cli solve --help)"},
        {{"solve", "40", "-90", "-101", "30000", "-72", "34000", "7"},
         "The following argument was not expected: 7 (see ostraven-cli --help)"},
        {{"look", "40N", "90W", "30W", "--date"},
         "--date: needs a value (see ostraven-cli look --help)"},
        {{"look", "40N", "90W", "-30", "--date"},
         "--date: needs a value (see ostraven-cli look --help)"},
        {{"frobnicate"},
         "frobnicate: no such command; the commands are solve, batch, look, check, fit, sun and "
         "outage (see ostraven-cli --help)"},
        {{"--frob"}, "--frob: no such option (see ostraven-cli --help)"},
        {{"batch", crOnly},
         crOnly + ": line 1: the header row has a CR that no LF follows: lines that end in CR "
                  "alone are not read as lines; end them with LF or CRLF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        ChildProcess child(CliCommand(c.args), {});
        ASSERT_TRUE(child.Spawned());
        EXPECT_EQ(FinishGuarded(child), 2);
        EXPECT_EQ(child.Output(), "");
        EXPECT_EQ(child.Errors(), "ostraven-cli: " + c.err + "\n");
    }
}

// Standard output closed (>&-): the file that batch opens takes the lowest
// free descriptor, 1, and must not pass for the output.
TEST_F(HostileTest, AClosedStandardOutputIsNamedAsSuch)
{
    const std::string fleet = Write("fleet.csv", kHeader + kRow);
    ChildProcess child(CliCommand({"batch", fleet}), {.stdoutFd = ChildProcess::kClosed});
    ASSERT_TRUE(child.Spawned());
    EXPECT_EQ(FinishGuarded(child), 2);
    EXPECT_TRUE(child.Exited());
    EXPECT_EQ(child.Errors(),
              "ostraven-cli: the output could not be written: Bad file descriptor\n");
    EXPECT_EQ(std::filesystem::file_size(fleet), kHeader.size() + kRow.size());
}

// A stop signal while batch opens a FIFO that has no writer yet ends the
// run as a stop signal does, without a message.
TEST_F(HostileTest, AStopSignalWhileOpeningAFifoEndsQuietly)
{
    const std::string fifo = (m_dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ChildProcess child(CliCommand({"batch", fifo}), {});
    ASSERT_TRUE(child.Spawned());
    ASSERT_TRUE(WaitUntil(
        [&child] { return ProcFile(child.Pid(), "wchan").find("partner") != std::string::npos; }));
    kill(child.Pid(), SIGINT);
    EXPECT_EQ(FinishGuarded(child), 130);
    EXPECT_EQ(child.Output(), "");
    EXPECT_EQ(child.Errors(), "");
}

} // namespace
