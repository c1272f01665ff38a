#pragma once
// The batch command: a calibration file in CSV, one case per row, and the
// same rows back with their results, a row at a time.
//
// Input: a header row that names the columns site_lat, site_lon, sat1_lon,
// sat1_count, sat2_lon and sat2_count in any order (blanks around a name
// and its case do not matter); other columns are kept, and a header that
// already has one of the result columns is refused. Output: every input
// column, then scale_factor, offset, constant, status and message, and with
// a sat3_lon column (sat3_count beside it optional) predicted_count,
// difference_counts and difference_degrees. The status is SolveAndJudge's
// (ok, below_horizon, too_close, counts_equal, offset_error,
// negative_value) or invalid; for a case that is ok, the check's own
// sat3_below_horizon, sat3_overhead or prediction_out_of_range, or invalid
// for a refused sat3_lon or sat3_count, which keeps the calibration's
// columns and empties the check's. A case that is not ok has no check: its
// check columns are empty. An invalid row's message names the column, or the line, and
// the rule. A malformed field comes back as it stood in the
// input, and fields beyond the header's are quoted in the message. The
// output's line ends are those of the input's header row (CRLF or LF).
// Rows go out whenever the input has nothing more at once, and in 64 KiB
// blocks otherwise.

#include "cli/Csv.h"

#include <istream>
#include <ostream>
#include <string_view>

/// Reads the file from in (inputName names it in messages) and writes the
/// results to out. Returns kExitBadInput, before any output, when the
/// header is missing, malformed or lacks a column, or when nothing can be
/// read; kExitBadInput too when reading fails later on (a record that the
/// input did not finish is left out, and reported), and at the first write
/// that fails (which the caller reports). A stop signal ends the run after
/// the row in hand, with 128 plus its number. Otherwise kExitOk when every
/// row has a usable calibration, else kExitNoCalibration. Memory stays
/// within a fixed bound, whatever the input.
int RunBatch(std::istream& in, std::string_view inputName, std::ostream& out, std::ostream& err,
             const CsvLimits& limits = {});

/// RunBatch on the file at path, or on standardInput when path is "-";
/// refused, as cat refuses it, when the input is the very file that out
/// writes (a regular file, known by its device and inode).
int RunBatchFile(std::string_view path, std::istream& standardInput, std::ostream& out,
                 std::ostream& err);
