#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

void CloseFd(int& fd)
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

// One read of fd into sink, waiting at most timeoutMs; false at its end.
bool ReadSome(int fd, std::string& sink, int timeoutMs)
{
    if (fd < 0) {
        return false;
    }
    pollfd one = {fd, POLLIN, 0};
    const int ready = poll(&one, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) {
        return true;
    }
    if (ready <= 0) {
        return timeoutMs == 0;
    }
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        sink.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    return got < 0 && errno == EINTR;
}

// The test's environment with the changes applied: "NAME=value" sets,
// "NAME" removes.
std::vector<std::string> Environment(const std::vector<std::string>& changes)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        result.emplace_back(*entry);
    }
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(result, [&name](const std::string& entry) {
            return entry.size() > name.size() && entry[name.size()] == '=' &&
                   entry.compare(0, name.size(), name) == 0;
        });
        if (change.find('=') != std::string::npos) {
            result.push_back(change);
        }
    }
    return result;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options)
{
    if (argv.empty()) {
        m_spawnError = EINVAL;
        return;
    }
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if ((options.stdinFd == kPipe && pipe2(in, O_CLOEXEC) != 0) ||
        (options.stdoutFd == kPipe && pipe2(out, O_CLOEXEC) != 0) ||
        (options.stderrFd == kPipe && pipe2(err, O_CLOEXEC) != 0)) {
        m_spawnError = errno;
        for (int* fd : {&in[0], &in[1], &out[0], &out[1], &err[0], &err[1]}) {
            CloseFd(*fd);
        }
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const auto give = [&actions](int given, int pipeEnd, int target) {
        if (given == kClosed) {
            posix_spawn_file_actions_addclose(&actions, target);
        } else {
            posix_spawn_file_actions_adddup2(&actions, given >= 0 ? given : pipeEnd, target);
        }
    };
    give(options.stdinFd, in[0], STDIN_FILENO);
    give(options.stdoutFd, out[1], STDOUT_FILENO);
    give(options.stderrFd, err[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    if (!options.ignoreSigpipe) {
        sigaddset(&defaults, SIGPIPE);
    }
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (options.ignoreSigpipe) {
        signal(SIGPIPE, SIG_IGN);
    }

    std::vector<std::string> argvText = argv;
    std::vector<char*> argvPointers = Pointers(argvText);
    std::vector<std::string> envText = Environment(options.environment);
    std::vector<char*> envPointers = Pointers(envText);
    const bool searchPath = argv[0].find('/') == std::string::npos;
    m_spawnError = searchPath ? posix_spawnp(&m_pid, argvText[0].c_str(), &actions, &attributes,
                                             argvPointers.data(), envPointers.data())
                              : posix_spawn(&m_pid, argvText[0].c_str(), &actions, &attributes,
                                            argvPointers.data(), envPointers.data());
    m_spawned = m_spawnError == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    for (int* fd : {&in[0], &out[1], &err[1]}) {
        CloseFd(*fd);
    }
    m_in = in[1];
    m_out = out[0];
    m_err = err[0];
    if (!m_spawned) {
        CloseFd(m_in);
        CloseFd(m_out);
        CloseFd(m_err);
    }
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv) : ChildProcess(argv, Options{}) {}

ChildProcess::~ChildProcess()
{
    CloseInput();
    if (m_spawned && m_status < 0) {
        kill(m_pid, SIGKILL);
        Wait();
    }
    CloseFd(m_out);
    CloseFd(m_err);
}

bool ChildProcess::Write(std::string_view text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(m_in, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

void ChildProcess::CloseInput()
{
    CloseFd(m_in);
}

bool ChildProcess::ReadOutputUntil(const std::string& needle, int seconds)
{
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (m_output.find(needle) == std::string::npos) {
        const int left = MillisecondsLeft(deadline);
        if (left <= 0 || !ReadSome(m_out, m_output, left)) {
            return m_output.find(needle) != std::string::npos;
        }
    }
    return true;
}

bool ChildProcess::Signal(int signal)
{
    return m_spawned && m_status < 0 && !Reap(false) && kill(m_pid, signal) == 0;
}

int ChildProcess::Finish(std::string_view input, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    std::size_t written = 0;
    if (input.empty()) {
        CloseInput();
    }
    while (m_out >= 0 || m_err >= 0 || m_in >= 0) {
        pollfd polls[3] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}, {m_in, POLLOUT, 0}};
        const int ready = poll(polls, 3, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? m_out : m_err;
            if (fd >= 0 && polls[i].revents != 0 &&
                !ReadSome(fd, i == 0 ? m_output : m_errors, 0)) {
                CloseFd(fd);
            }
        }
        if (m_in >= 0 && polls[2].revents != 0) {
            // No more than the pipe takes at once: a larger write would
            // block while the child waits for its output to be read.
            const std::size_t piece = std::min<std::size_t>(input.size() - written, PIPE_BUF);
            const ssize_t put = write(m_in, input.data() + written, piece);
            if (put > 0) {
                written += static_cast<std::size_t>(put);
            }
            if ((put < 0 && errno != EINTR && errno != EAGAIN) || put == 0 ||
                written == input.size()) {
                CloseInput();
            }
        }
    }
    CloseInput();
    if (!WaitFor(std::chrono::milliseconds(MillisecondsLeft(deadline))) && m_spawned) {
        m_timedOut = true;
        kill(m_pid, SIGKILL);
    }
    CloseFd(m_out);
    CloseFd(m_err);
    return Wait();
}

bool ChildProcess::WaitFor(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!Reap(false)) {
        if (!m_spawned || Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int ChildProcess::Wait()
{
    Reap(true);
    return m_status;
}

bool ChildProcess::Reap(bool block)
{
    if (m_status >= 0) {
        return true;
    }
    if (!m_spawned) {
        return false;
    }
    int status = 0;
    pid_t got = 0;
    while ((got = waitpid(m_pid, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    if (got != m_pid) {
        return false;
    }
    m_exited = WIFEXITED(status);
    m_status = m_exited ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

ChildRun RunChild(const std::vector<std::string>& argv, std::string_view input,
                  const std::vector<std::string>& environment)
{
    ChildProcess child(argv, {.environment = environment});
    ChildRun run;
    run.spawned = child.Spawned();
    if (!run.spawned) {
        return run;
    }
    run.status = child.Finish(input);
    run.out = child.Output();
    run.err = child.Errors();
    return run;
}
