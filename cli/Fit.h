#pragma once
// The fit command: the three calibration values from two or more
// satellites, and how far each reading lies off the line through the
// others.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// Reads the site (SITE_LAT, SITE_LON) and the readings, a longitude and a
/// count for each of 2 to 12 satellites, as solve reads its angles and
/// counts, naming them SAT1_LON, SAT1_COUNT, SAT2_LON and so on. Writes the
/// three values as solve writes them, one line per satellite
///   Satellite 3 at -87: fitted count 31950, difference +2 counts, +0.02 degrees;
///   the others predict 31948, difference +4 counts, +0.03 degrees
/// (on one line; the part after the semicolon with three or more
/// satellites), and the verdict when it names a reading; or, with json, one
/// JSON object. The status is MakeFitReport's; with two satellites solve's.
/// Returns kExitOk for ok; kExitNoCalibration otherwise, with the reason on
/// err as solve gives it unless the output says it all; kExitBadInput with
/// the refused argument's line on err.
int RunFit(std::string_view siteLat, std::string_view siteLon,
           const std::vector<std::string>& readings, bool json, std::ostream& out,
           std::ostream& err);
