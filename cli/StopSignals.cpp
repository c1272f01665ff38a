#include "cli/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void RecordStopSignal(int signal)
{
    if (g_stopSignal == 0) {
        g_stopSignal = signal;
    }
}

} // namespace

void CatchStopSignals()
{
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
