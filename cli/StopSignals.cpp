#include "cli/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;
// The self-pipe: the handler writes a byte, which is never read, so that
// every later poll() on the read end returns at once.
int g_wakeRead = -1;
int g_wakeWrite = -1;

extern "C" void RecordStopSignal(int signal)
{
    if (g_stopSignal == 0) {
        g_stopSignal = signal;
    }
    if (g_wakeWrite >= 0) {
        const int saved = errno;
        [[maybe_unused]] const ssize_t ignored = write(g_wakeWrite, "", 1);
        errno = saved;
    }
}

} // namespace

void CatchStopSignals()
{
    int ends[2] = {-1, -1};
    if (g_wakeRead < 0 && pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_wakeRead = ends[0];
        g_wakeWrite = ends[1];
    }
    struct sigaction action = {};
    action.sa_handler = RecordStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a waiting read must return
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

int StopSignal()
{
    return g_stopSignal;
}

int StopSignalFd()
{
    return g_wakeRead;
}
