// The tests' way of starting programs, on the system's own small tools:
// what a test hands the child arrives, what the child writes comes back
// whole, and a child that hangs or is signalled is reported as such.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <cerrno>
#include <string>

namespace {

using namespace std::chrono_literals;

class ChildProcessTest : public ::testing::Test {
  protected:
    // A child that stops reading must not end the test.
    static void SetUpTestSuite() { signal(SIGPIPE, SIG_IGN); }
};

TEST_F(ChildProcessTest, InputLargerThanAPipeComesBackWholeOnBothOutputs)
{
    // cat on both outputs at once: a helper that wrote all the input before
    // reading would stall against a child that cannot write.
    std::string input;
    for (int i = 0; input.size() < 1 << 20; ++i)
        input += std::to_string(i) + '\n';
    const ChildRun run = RunChild({"sh", "-c", "tee /dev/stderr"}, input);
    ASSERT_TRUE(run.spawned);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, input);
    EXPECT_EQ(run.err, input);
}

TEST_F(ChildProcessTest, EnvironmentChangesReachTheChildAndNothingElseChanges)
{
    ASSERT_EQ(setenv("OSTRAVEN_TEST_KEPT", "kept", 1), 0);
    ASSERT_EQ(setenv("OSTRAVEN_TEST_REMOVED", "there", 1), 0);
    ASSERT_EQ(setenv("OSTRAVEN_TEST_CHANGED", "old", 1), 0);
    const ChildRun run = RunChild(
        {"sh", "-c",
         "echo \"$OSTRAVEN_TEST_KEPT,${OSTRAVEN_TEST_REMOVED-unset},"
         "$OSTRAVEN_TEST_CHANGED,$OSTRAVEN_TEST_NEW\""},
        {}, {"OSTRAVEN_TEST_REMOVED", "OSTRAVEN_TEST_CHANGED=new=1", "OSTRAVEN_TEST_NEW="});
    EXPECT_EQ(run.out, "kept,unset,new=1,\n");
    EXPECT_STREQ(getenv("OSTRAVEN_TEST_CHANGED"), "old") << "the test's own environment";
}

TEST_F(ChildProcessTest, ReportsHowTheChildEnded)
{
    const struct {
        const char* name;
        const char* script;
        int signal;
        int status;
        bool exited;
    } rows[] = {
        {"exit 3", "exit 3", 0, 3, true},
        {"SIGTERM", "echo up; exec sleep 30", SIGTERM, 128 + SIGTERM, false},
        {"SIGINT", "echo up; exec sleep 30", SIGINT, 128 + SIGINT, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ChildProcess child({"sh", "-c", row.script});
        ASSERT_TRUE(child.Spawned());
        if (row.signal != 0) {
            ASSERT_TRUE(child.ReadOutputUntil("up\n", 30));
            EXPECT_TRUE(child.Signal(row.signal));
        }
        EXPECT_EQ(child.Finish(), row.status);
        EXPECT_EQ(child.Exited(), row.exited);
        EXPECT_FALSE(child.TimedOut());
        EXPECT_FALSE(child.Signal(SIGTERM)) << "an ended child takes no signal";
    }
}

TEST_F(ChildProcessTest, AChildThatDoesNotEndInTimeIsKilled)
{
    ChildProcess child({"sleep", "30"});
    ASSERT_TRUE(child.Spawned());
    EXPECT_FALSE(child.WaitFor(50ms));
    EXPECT_EQ(child.Finish({}, 100ms), 128 + SIGKILL);
    EXPECT_TRUE(child.TimedOut());
    EXPECT_FALSE(child.Exited());
}

TEST_F(ChildProcessTest, AProgramThatCannotStartSaysWhy)
{
    for (const char* program : {"/nonexistent/ostraven-test", "ostraven-test-not-on-path"}) {
        SCOPED_TRACE(program);
        ChildProcess child({program});
        EXPECT_FALSE(child.Spawned());
        EXPECT_EQ(child.SpawnError(), ENOENT);
        EXPECT_EQ(child.Finish(), -1);
        EXPECT_FALSE(RunChild({program}).spawned);
    }
}

} // namespace
