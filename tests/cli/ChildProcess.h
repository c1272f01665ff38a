#pragma once
// The built ostraven-cli as a child process whose standard input, output
// and error the test holds itself: pipes by default, or any descriptor
// (a file, /dev/full, a socket). No shell is involved.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

class ChildProcess {
  public:
    struct Options {
        int stdinFd = -1;  ///< given to the child as it is; -1 for a pipe
        int stdoutFd = -1; ///< likewise
        bool ignoreSigpipe = false;
    };

    ChildProcess(const std::vector<std::string>& args, const Options& options)
    {
        int in[2] = {-1, -1};
        int out[2] = {-1, -1};
        int err[2] = {-1, -1};
        if ((options.stdinFd < 0 && pipe2(in, O_CLOEXEC) != 0) ||
            (options.stdoutFd < 0 && pipe2(out, O_CLOEXEC) != 0) || pipe2(err, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, options.stdinFd >= 0 ? options.stdinFd : in[0],
                                         STDIN_FILENO);
        posix_spawn_file_actions_adddup2(
            &actions, options.stdoutFd >= 0 ? options.stdoutFd : out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t set;
        sigemptyset(&set);
        if (!options.ignoreSigpipe) {
            sigaddset(&set, SIGPIPE);
        }
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGHUP);
        posix_spawnattr_setsigdefault(&attributes, &set);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

        std::vector<std::string> argvText{OSTRAVEN_CLI_PROGRAM};
        argvText.insert(argvText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : argvText) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        // The test ignores SIGPIPE; the child gets it as asked.
        if (options.ignoreSigpipe) {
            signal(SIGPIPE, SIG_IGN);
        }
        m_spawned = posix_spawn(&m_pid, OSTRAVEN_CLI_PROGRAM, &actions, &attributes, argv.data(),
                                environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        for (const int fd : {in[0], out[1], err[1]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        m_in = in[1];
        m_out = out[0];
        m_err = err[0];
    }

    ~ChildProcess()
    {
        CloseInput();
        if (m_spawned && m_status < 0) {
            kill(m_pid, SIGKILL);
            Wait();
        }
        for (const int fd : {m_out, m_err}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    bool Spawned() const { return m_spawned; }
    pid_t Pid() const { return m_pid; }

    /// Writes all of text to the child's input; false when it is closed.
    bool Write(const std::string& text)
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

    void CloseInput()
    {
        if (m_in >= 0) {
            close(m_in);
            m_in = -1;
        }
    }

    /// Reads the child's output until it holds needle or seconds pass;
    /// true when it does.
    bool ReadOutputUntil(const std::string& needle, int seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (m_output.find(needle) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0 || !ReadSome(m_out, m_output, static_cast<int>(left))) {
                return m_output.find(needle) != std::string::npos;
            }
        }
        return true;
    }

    /// Reads both outputs to their ends and waits for the exit; the exit
    /// status, or 128 plus the signal that ended the child.
    int Finish()
    {
        CloseInput();
        while (m_out >= 0 || m_err >= 0) {
            pollfd polls[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
            if (poll(polls, 2, 60000) <= 0) {
                break;
            }
            for (int i = 0; i < 2; ++i) {
                int& fd = i == 0 ? m_out : m_err;
                if (fd >= 0 && polls[i].revents != 0 &&
                    !ReadSome(fd, i == 0 ? m_output : m_errors, 0)) {
                    close(fd);
                    fd = -1;
                }
            }
        }
        return Wait();
    }

    int Wait()
    {
        if (m_status < 0 && m_spawned) {
            int status = 0;
            while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return m_status;
    }

    const std::string& Output() const { return m_output; }
    const std::string& Errors() const { return m_errors; }

  private:
    // One read of fd into sink, waiting at most timeoutMs; false at its end.
    static bool ReadSome(int fd, std::string& sink, int timeoutMs)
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

    pid_t m_pid = -1;
    bool m_spawned = false;
    int m_in = -1;
    int m_out = -1;
    int m_err = -1;
    int m_status = -1;
    std::string m_output;
    std::string m_errors;
};
