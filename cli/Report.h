#pragma once
// How ostraven-cli ends and how it says why.

#include <ostream>
#include <string>
#include <string_view>

/// Exit statuses, the same for every command.
enum ExitStatus : int {
    kExitOk = 0,            ///< every result usable
    kExitNoCalibration = 1, ///< a result is not usable: too close, ERROR, negative, a bad row
    kExitBadInput = 2,      ///< bad usage, bad input, or output that could not be written
};

inline constexpr std::string_view kProgramName = "ostraven-cli";

/// text with every control character written as a C escape (\n, \r, \t,
/// \xHH), so that a file name or an argument that holds a line break still
/// makes one line of a message.
std::string EscapeControls(std::string_view text);

/// Writes "ostraven-cli: message" as one line to err, its control
/// characters escaped.
void ReportError(std::ostream& err, std::string_view message);
