#pragma once
// The built ostraven-cli as a child process, started as a shell starts it.

#include "support/ChildProcess.h"

#include <string>
#include <string_view>
#include <vector>

/// The program's argument list with these arguments.
inline std::vector<std::string> CliCommand(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{OSTRAVEN_CLI_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

/// Runs the program to its end with this input and these environment
/// changes ("NAME=value" sets, "NAME" removes).
inline ChildRun RunCliProgram(const std::vector<std::string>& args, std::string_view input = {},
                              const std::vector<std::string>& environment = {})
{
    return RunChild(CliCommand(args), input, environment);
}
