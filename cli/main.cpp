// ostraven-cli: the calibration and the pointing angles from the command
// line, with no display.

#include "cli/Cli.h"
#include "cli/FdStreams.h"
#include "cli/StopSignals.h"

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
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
