// The built ostraven-cli against real descriptors: output that cannot be
// written (a full disk, a read-only descriptor, a closed pipe), a batch
// whose output is its input, a socket reset part of the way through, rows
// typed into a pipe, and the stop signals.

#include "CliProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kHeader = "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count\n";
const std::string kRow = "40N,90W,101W,30000,72W,34000\n";
const std::string kRowOut = "40N,90W,101W,30000,72W,34000,1230,31519,7047,ok,\n";

class StreamsTest : public ::testing::Test {
  protected:
    // A write to a child that has ended must fail, not end the test; each
    // child gets SIGPIPE back unless it is to ignore it.
    static void SetUpTestSuite() { signal(SIGPIPE, SIG_IGN); }
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.Made());
        std::ofstream(m_dir / "fleet.csv") << kHeader << kRow << kRow;
    }
    std::string File() const { return (m_dir / "fleet.csv").string(); }
    ScratchDir m_scratch{"streams"};
    const std::filesystem::path& m_dir = m_scratch.Path();
};

long Lines(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n');
}

// Every command, with output that goes nowhere: one line and status 2,
// never 0.
TEST_F(StreamsTest, AFailedWriteIsAFailureForEveryCommand)
{
    const std::vector<std::vector<std::string>> commands = {
        {"solve", "40N", "90W", "101W", "30000", "72W", "34000"},
        {"solve", "--json", "40", "-90", "-101", "30000", "-72", "34000"},
        {"look", "40N", "90W", "101W"},
        {"--help"},
        {"--version"},
        {"batch", File()},
    };
    const struct {
        const char* name;
        const char* path;
        int flags;
        bool pipe;
        const char* reason;
    } outputs[] = {
        {"FullDisk", "/dev/full", O_WRONLY, false, "No space left on device"},
        {"ReadOnly", "/dev/null", O_RDONLY, false, "Bad file descriptor"},
        {"ClosedPipe", nullptr, 0, true, "Broken pipe"},
    };
    for (const auto& output : outputs) {
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(output.name) + " " + command[0] + " " + command.back());
            int fd = -1;
            int ends[2] = {-1, -1};
            if (output.pipe) {
                ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
                close(ends[0]); // nobody reads
                fd = ends[1];
            } else {
                fd = open(output.path, output.flags | O_CLOEXEC);
                ASSERT_GE(fd, 0);
            }
            ChildProcess child(CliCommand(command), {.stdoutFd = fd, .ignoreSigpipe = true});
            close(fd);
            ASSERT_TRUE(child.Spawned());
            EXPECT_EQ(child.Finish(), 2);
            EXPECT_EQ(child.Errors(),
                      std::string("ostraven-cli: the output could not be written: ") +
                          output.reason + "\n");
        }
    }
}

// An endless input into a full disk ends at the first block written.
TEST_F(StreamsTest, AnEndlessBatchIntoAFullDiskStops)
{
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    ChildProcess child(CliCommand({"batch"}), {.stdoutFd = full});
    close(full);
    ASSERT_TRUE(child.Write(kHeader));
    std::string block;
    for (int i = 0; i < 1000; ++i) {
        block += kRow;
    }
    // 3 GB at most; the child stops long before, and the write fails.
    int blocks = 0;
    while (blocks < 100000 && child.Write(block)) {
        ++blocks;
    }
    EXPECT_LT(blocks, 100000);
    EXPECT_EQ(child.Finish(), 2);
    EXPECT_EQ(child.Errors(),
              "ostraven-cli: the output could not be written: No space left on device\n");
}

// As cat refuses it: `batch f.csv >> f.csv` and `batch < f.csv >> f.csv`.
TEST_F(StreamsTest, RefusesToReadItsOwnOutput)
{
    for (const bool fromStdin : {false, true}) {
        SCOPED_TRACE(fromStdin ? "standard input" : "named file");
        const int append = open(File().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(append, 0);
        const int input = fromStdin ? open(File().c_str(), O_RDONLY | O_CLOEXEC) : -1;
        ChildProcess child(CliCommand(fromStdin ? std::vector<std::string>{"batch"}
                                                : std::vector<std::string>{"batch", File()}),
                           {.stdinFd = input, .stdoutFd = append});
        close(append);
        if (input >= 0) {
            close(input);
        }
        EXPECT_EQ(child.Finish(), 2);
        EXPECT_EQ(child.Errors(),
                  "ostraven-cli: " + std::string(fromStdin ? "standard input" : File()) +
                      ": is also the output; write the results to another file\n");
        EXPECT_EQ(std::filesystem::file_size(File()), kHeader.size() + 2 * kRow.size());
    }
}

// A TCP peer that resets the connection after 5000 rows and part of one
// more: the whole rows come through, the cut one is no row, and the run
// fails.
TEST_F(StreamsTest, ASocketResetLeavesOutTheUnfinishedRecord)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const int server = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(server, 0);
    close(listener);

    ChildProcess child(CliCommand({"batch"}), {.stdinFd = client});
    close(client);
    std::string rows = kHeader;
    for (int i = 0; i < 5000; ++i) {
        rows += kRow;
    }
    const auto send = [server](const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t put = write(server, text.data() + done, text.size() - done);
            if (put <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(put);
        }
        return true;
    };
    ASSERT_TRUE(send(rows));
    // The child flushes once it has read everything there is: the rows are
    // all in, so the reset cannot overtake them.
    const std::string last = "status,message\n" + [] {
        std::string all;
        for (int i = 0; i < 5000; ++i) {
            all += kRowOut;
        }
        return all;
    }();
    ASSERT_TRUE(child.ReadOutputUntil(last, 30));
    ASSERT_TRUE(send("40N,90W,101W,30000,72W,3400"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const linger reset = {1, 0};
    ASSERT_EQ(setsockopt(server, SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    close(server);

    EXPECT_EQ(child.Finish(), 2);
    EXPECT_EQ(Lines(child.Output()), 5001);
    EXPECT_TRUE(child.Output().ends_with(kRowOut));
    EXPECT_EQ(child.Output().find(",3400,"), std::string::npos);
    EXPECT_EQ(child.Errors(), "ostraven-cli: standard input: reading failed part of the way "
                              "through: Connection reset by peer; the record at line 5002 is "
                              "unreadable and was left out\n");
}

// A row typed into a pipe is answered at once, while the pipe stays open;
// then each stop signal ends the run with its status and whole rows only.
TEST_F(StreamsTest, AnswersEachTypedRowAndStopsOnASignal)
{
    const struct {
        int signal;
        int status;
    } rows[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.signal);
        ChildProcess child(CliCommand({"batch"}));
        ASSERT_TRUE(child.Write(kHeader + kRow));
        ASSERT_TRUE(child.ReadOutputUntil(kRowOut, 30)) << child.Output();
        ASSERT_TRUE(child.Write("40N,90W,80W,30000,100W,34000\n"));
        ASSERT_TRUE(child.ReadOutputUntil("1781,32000,10204,ok,\n", 30)) << child.Output();
        ASSERT_TRUE(child.Signal(row.signal));
        EXPECT_EQ(child.Finish(), row.status);
        EXPECT_EQ(Lines(child.Output()), 3);
        EXPECT_EQ(child.Errors(), "");
    }
}

// Signals that come while rows stream through: the output always ends with
// a whole row.
TEST_F(StreamsTest, AStopSignalNeverLeavesACutRow)
{
    std::string block;
    for (int i = 0; i < 2000; ++i) {
        block += kRow;
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGTERM}) {
        SCOPED_TRACE(signal);
        ChildProcess child(CliCommand({"batch"}));
        ASSERT_TRUE(child.Write(kHeader + block));
        ASSERT_TRUE(child.ReadOutputUntil(kRowOut, 30));
        std::thread feeder([&child, &block] {
            for (int i = 0; i < 50 && child.Write(block); ++i) {
            }
        });
        ASSERT_TRUE(child.ReadOutputUntil(kRowOut + kRowOut + kRowOut, 30));
        kill(child.Pid(), signal);
        const int status = child.Finish();
        feeder.join();
        EXPECT_EQ(status, 128 + signal);
        ASSERT_FALSE(child.Output().empty());
        EXPECT_EQ(child.Output().back(), '\n');
        const std::string& out = child.Output();
        const std::size_t lastStart = out.rfind('\n', out.size() - 2) + 1;
        const std::string lastLine = out.substr(lastStart);
        EXPECT_TRUE(lastLine == kRowOut || lastStart == 0) << lastLine;
    }
}

} // namespace
