#pragma once
// The check command: the count that a calibration predicts at a third
// satellite, and how far the count read there lies from it.

#include "cli/Solve.h"
#include "ui/model/PointingReport.h"

#include <optional>
#include <ostream>
#include <string_view>

/// Reads the case as solve does, then the third satellite's longitude
/// (SAT3_LON) and, when given, the count read there (SAT3_COUNT). Writes
///   Predicted count: 31934
///   Difference: +16 counts, +0.13 degrees
/// (the second line only with a count), or with json one object with
/// predicted_count (an integer, rounded half away from zero),
/// difference_counts and difference_degrees (null without a count) and the
/// status. The status is MakeCheckReport's, the Pointing window's verdict in
/// a word: the one solve gives the case when that is not ok, for a
/// calibration that the controller cannot take has no check; else
/// sat3_below_horizon or sat3_overhead when the site (at height 0) cannot
/// see the third satellite or sees it straight overhead,
/// prediction_out_of_range when the prediction lies outside 0..65535, else
/// ok. Only ok writes a prediction. Returns kExitOk for ok;
/// kExitNoCalibration with the reason on err; kExitBadInput with the
/// refused argument's line on err.
int RunCheck(const CaseTexts& texts, std::string_view sat3Lon,
             std::optional<std::string_view> sat3Count, bool json, std::ostream& out,
             std::ostream& err);
