#pragma once
// A program started by a test as a child process, with an argument list and
// no shell: its standard input, output and error are pipes the test holds,
// or any descriptor it gives (a file, /dev/full, a socket, its own output).
// Every C++ test that starts a program goes through here, so that each one
// collects its child, reads both outputs without stalling it, and can
// never leave it running.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

class ChildProcess {
  public:
    /// A descriptor the child gets as a pipe whose other end the test holds.
    static constexpr int kPipe = -1;
    /// A descriptor the child starts without (as a shell's `>&-`).
    static constexpr int kClosed = -2;

    struct Options {
        int stdinFd = kPipe;  ///< given to the child as it is, kPipe or kClosed
        int stdoutFd = kPipe; ///< likewise
        int stderrFd = kPipe; ///< likewise
        /// The child starts with SIGPIPE ignored; the test ignores it from
        /// then on too, since only an inherited ignore reaches the child.
        /// Otherwise the child gets SIGPIPE's default back.
        bool ignoreSigpipe = false;
        /// Over the test's own environment: "NAME=value" sets a variable,
        /// a bare "NAME" removes it.
        std::vector<std::string> environment = {};
    };

    /// Starts argv[0] with the arguments argv; a name without a slash is
    /// looked up on PATH. SIGINT, SIGTERM, SIGHUP (and SIGPIPE, unless
    /// ignored) have their defaults in the child, and no signal is blocked.
    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    explicit ChildProcess(const std::vector<std::string>& argv);
    /// A child still running is killed and collected.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Spawned() const { return m_spawned; }
    /// Why it did not start (an errno value), or 0.
    int SpawnError() const { return m_spawnError; }
    pid_t Pid() const { return m_pid; }

    /// Writes all of text to the child's input; false when it is closed.
    bool Write(std::string_view text);
    void CloseInput();

    /// Reads the child's output until it holds needle or seconds pass;
    /// true when it does.
    bool ReadOutputUntil(const std::string& needle, int seconds);

    /// Sends a signal to the child while it runs; false once it has ended.
    bool Signal(int signal);

    /// Writes input (as the child takes it, so that neither side waits for
    /// the other), closes the input, reads both outputs to their ends and
    /// collects the child. A child that has not ended within timeout is
    /// killed (TimedOut()). Returns Status().
    int Finish(std::string_view input = {},
               std::chrono::milliseconds timeout = std::chrono::seconds(60));

    /// Waits for the child to end without reading its outputs, so for a
    /// child whose outputs go elsewhere; false when timeout passed first.
    bool WaitFor(std::chrono::milliseconds timeout);
    /// Waits for the child to end, however long; returns Status().
    int Wait();

    /// The exit status, or 128 plus the signal that ended the child, as a
    /// shell reports it; -1 while it runs or when it never started.
    int Status() const { return m_status; }
    /// True when the child ended by exiting rather than by a signal.
    bool Exited() const { return m_exited; }
    int ExitCode() const { return m_exited ? m_status : -1; }
    /// True when Finish had to kill the child.
    bool TimedOut() const { return m_timedOut; }

    const std::string& Output() const { return m_output; }
    const std::string& Errors() const { return m_errors; }

  private:
    bool Reap(bool block);

    pid_t m_pid = -1;
    bool m_spawned = false;
    int m_spawnError = 0;
    int m_in = -1;
    int m_out = -1;
    int m_err = -1;
    int m_status = -1;
    bool m_exited = false;
    bool m_timedOut = false;
    std::string m_output;
    std::string m_errors;
};

/// What a finished child left: its status as ChildProcess::Status() gives
/// it and both of its outputs.
struct ChildRun {
    bool spawned = false;
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs argv to its end with this input and these environment changes
/// (ChildProcess::Options::environment), as a shell runs a command.
ChildRun RunChild(const std::vector<std::string>& argv, std::string_view input = {},
                  const std::vector<std::string>& environment = {});
