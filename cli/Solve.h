#pragma once
// One calibration case from its six texts, as the form would calculate it,
// and the way ostraven-cli reports the result.

#include "engine/AzimuthCalibration.h"

#include <array>
#include <ostream>
#include <string>
#include <string_view>

/// The six entries of a case, always in this order: site latitude, site
/// longitude, satellite 1 longitude, satellite 1 count, satellite 2
/// longitude, satellite 2 count.
using CaseTexts = std::array<std::string_view, 6>;

/// Their names on the command line and in a batch file's header.
inline constexpr CaseTexts kSolveArgumentNames = {"SITE_LAT",   "SITE_LON", "SAT1_LON",
                                                  "SAT1_COUNT", "SAT2_LON", "SAT2_COUNT"};
inline constexpr CaseTexts kBatchColumnNames = {"site_lat",   "site_lon", "sat1_lon",
                                                "sat1_count", "sat2_lon", "sat2_count"};

/// Reads the six texts in order, the angles by ReadAngle and the counts by
/// ReadCount, naming each by names. Stops at the first refusal, with error
/// set to its one line; input is then partly filled and means nothing.
bool ReadCase(const CaseTexts& texts, const CaseTexts& names, AzimuthCalibrationInput& input,
              std::string& error);

/// The solve command: reads the case, calculates, and writes the three
/// results to out, as lines ("Azimuth Scale Factor: 3452") or, with json, as
/// one JSON object whose status is SolveAndJudge's. Returns kExitOk;
/// kExitNoCalibration, with SolveAndJudge's message on err unless the
/// results alone say it all (an offset out of range, and nothing else, is
/// written as ERROR); or kExitBadInput with the refused argument's line on
/// err.
int RunSolve(const CaseTexts& texts, bool json, std::ostream& out, std::ostream& err);
