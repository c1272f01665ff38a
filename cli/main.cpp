// ostraven-cli: the calibration and the pointing angles from the command
// line, with no display.

#include "cli/Cli.h"
#include "cli/FdStreams.h"
#include "cli/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include <iostream>
#include <string>
#include <vector>

namespace {

// A standard descriptor that was closed (as by >&-) is opened on /dev/null
// the wrong way round, so that reading it or writing it fails as a closed
// one would, and a file that the program opens cannot take its number and
// pass for standard input or output.
void HoldClosedStandardDescriptors()
{
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) {
            continue;
        }
        const int held = open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY);
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    HoldClosedStandardDescriptors();
    // Standard input and output straight over their descriptors: a batch
    // reads what a pipe holds as it comes, and a failed read or write is
    // known with the system's reason (FdStreams.h).
    FdInputBuffer inBuffer(STDIN_FILENO);
    FdOutputBuffer outBuffer(STDOUT_FILENO);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    CatchStopSignals();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunCli(args, in, out, std::cerr);
}
