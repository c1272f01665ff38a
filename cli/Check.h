#pragma once
// The check command: the count that a calibration predicts at a third
// satellite, and how far the count read there lies from it.

#include "cli/Solve.h"

#include <optional>
#include <ostream>
#include <string_view>

/// Reads the case as solve does, then the third satellite's longitude
/// (SAT3_LON) and, when given, the count read there (SAT3_COUNT). Writes
///   Predicted count: 31934
///   Difference: +16 counts, +0.13 degrees
/// (the second line only with a count), or with json one object with
/// predicted_count (an integer, rounded half away from zero),
/// difference_counts and difference_degrees (null without a count; the
/// degrees also null when the two counts are equal and the line has no
/// slope) and the status that solve gives the same case. Returns what solve
/// returns for the case: kExitOk; kExitNoCalibration with the reason on err
/// (the prediction is still written, except when the satellites are too
/// close); kExitBadInput with the refused argument's line on err.
int RunCheck(const CaseTexts& texts, std::string_view sat3Lon,
             std::optional<std::string_view> sat3Count, bool json, std::ostream& out,
             std::ostream& err);
