#pragma once
// The check command: the count that a calibration predicts at a third
// satellite, and how far the count read there lies from it.

#include "cli/Solve.h"
#include "ui/model/PointingReport.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

/// Reads the case as solve does, then the third satellite's longitude
/// (SAT3_LON) and, when given, the count read there (SAT3_COUNT). Writes
///   Predicted count: 31934
///   Difference: +16 counts, +0.13 degrees
/// (the second line only with a count), or with json one object with
/// predicted_count (an integer, rounded half away from zero),
/// difference_counts and difference_degrees (null without a count; the
/// degrees also null when the two counts are equal and the line has no
/// slope) and the status. The status is the one solve gives the case when
/// that is not ok; else sat3_below_horizon when the site cannot see the
/// third satellite, prediction_out_of_range when the prediction lies
/// outside 0..65535 (neither writes a prediction), else ok. Returns kExitOk
/// for ok; kExitNoCalibration with the reasons on err (the prediction is
/// still written, except below the horizon, out of range, or when solve
/// gives no values); kExitBadInput with the refused argument's line on err.
int RunCheck(const CaseTexts& texts, std::string_view sat3Lon,
             std::optional<std::string_view> sat3Count, bool json, std::ostream& out,
             std::ostream& err);

/// Why a check on a third satellite cannot hold, as one line: below the
/// horizon, or a prediction out of range given unwrapped; empty otherwise.
std::string CheckMessage(const CheckReport& report);
