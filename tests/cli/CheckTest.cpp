// The check command, and look's magnetic values outside the model's years.
#include "CliRun.h"

#include "cli/ModelDate.h"
#include "cli/Report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The model as the build lays it out; the tests run from elsewhere than
// the installed shape.
[[maybe_unused]] const bool kModelFolderSet = [] {
    SetCliMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    return true;
}();

// The worked example, by hand. Site 40 N, 90 W; satellite 1 at 101 W read
// 30000, satellite 2 at 72 W read 34000: the solver's line has the offset
// 31518.919708 and the slope m = 1229.852511 counts per tenth of a degree
// (x100). Satellite 3 at 87 W, on the calibration's sphere (radii 3960 and
// 26242 miles, pi taken as 3.141593):
//   site    = 3960 (cos 90W cos 40, sin 90W cos 40, sin 40)
//           = (-0.0005, -3033.5358, 2545.4392)
//   sat 3   = 26242 (cos 87W, sin 87W, 0) = (1373.3958, -26206.0365, 0)
//   D       = sat 3 - site = (1373.3963, -23172.5007, -2545.4392), |D| = 23352.3075
//   East    = -sin(90W) D.x + cos(90W) D.y = 1373.4003
//   A3      = asin(1373.4003 / 23352.3075) = 0.0588461 rad
//   az3     = A3 x 180 x 3.183098510851024 = 33.71635 tenths of a degree
//   count   = 31518.919708 + 1229.852511 x 33.71635 / 100 = 31933.58, shown 31934.
// A count of 31950 read there is 16 counts more; m / 10 = 122.985 counts
// make a degree, so 16 / 122.985 = 0.13 degrees.
TEST(CheckTest, PredictsTheWorkedExample)
{
    const CliRun run = RunCliOn({"check", "40N", "90W", "101W", "30000", "72W", "34000", "87W"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "Predicted count: 31934\n");

    const CliRun read =
        RunCliOn({"check", "40N", "90W", "101W", "30000", "72W", "34000", "87W", "31950"});
    EXPECT_EQ(read.out, "Predicted count: 31934\nDifference: +16 counts, +0.13 degrees\n");

    const CliRun json =
        RunCliOn({"check", "--json", "40", "-90", "-101", "30000", "-72", "34000", "-87", "31800"});
    EXPECT_EQ(json.out, "{\"predicted_count\": 31934, \"difference_counts\": -134, "
                        "\"difference_degrees\": -1.09, \"status\": \"ok\"}\n");
    const CliRun noCount =
        RunCliOn({"check", "--json", "40", "-90", "-101", "30000", "-72", "34000", "-87"});
    EXPECT_EQ(noCount.out, "{\"predicted_count\": 31934, \"difference_counts\": null, "
                           "\"difference_degrees\": null, \"status\": \"ok\"}\n");
}

TEST(CheckTest, StatusesAndMessagesAreSolves)
{
    const struct {
        std::vector<std::string> args;
        int status;
        const char* out;
        const char* err;
    } rows[] = {
        {{"check", "40N", "90W", "101W", "30000", "101W", "34000", "87W"},
         kExitNoCalibration,
         "",
         "ostraven-cli: Please choose two satellites with more seperation!\n"},
        {{"check", "--json", "40N", "90W", "101W", "30000", "101W", "34000", "87W", "31950"},
         kExitNoCalibration,
         "{\"predicted_count\": null, \"difference_counts\": null, \"difference_degrees\": null, "
         "\"status\": \"too_close\"}\n",
         "ostraven-cli: Please choose two satellites with more seperation!\n"},
        {{"check", "40N", "90W", "101W", "30000", "72W", "34000", "181W"},
         kExitBadInput,
         "",
         nullptr},
        {{"check", "40N", "90W", "101W", "30000", "72W", "34000", "87W", "39"},
         kExitBadInput,
         "",
         nullptr},
        {{"check", "40N", "90W", "101W", "30000", "72W", "34000"}, kExitBadInput, "", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args.back());
        const CliRun run = RunCliOn(row.args);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.out, row.out);
        if (row.err)
            EXPECT_EQ(run.err, row.err);
        else
            EXPECT_NE(run.err, "");
    }
    // The same refusal text as solve's for the same bad count.
    const CliRun solve = RunCliOn({"solve", "40N", "90W", "101W", "39", "72W", "34000"});
    const CliRun check = RunCliOn({"check", "40N", "90W", "101W", "39", "72W", "34000", "87W"});
    EXPECT_EQ(check.err, solve.err);
    EXPECT_EQ(check.status, solve.status);
}

/// A case that the controller cannot take, of each kind, with a third
/// satellite that the site sees and a count read there.
struct UnusableCase {
    const char* what;
    std::vector<std::string> args; ///< the case, then SAT3_LON and SAT3_COUNT
    const char* status;
    const char* message;
    const char* values; ///< batch's scale_factor,offset,constant: solve's
};

const UnusableCase kUnusableCases[] = {
    {"offset out of range",
     {"40N", "90W", "100W", "1000", "101W", "40000", "100.5W", "20503"},
     "offset_error",
     "the Azimuth Offset is out of range (ERROR)",
     "348002,,1993902"},
    {"offset out of range at London",
     {"51.5N", "0.13W", "28.2E", "1000", "28.5E", "40000", "28.35E", "20500"},
     "offset_error",
     "the Azimuth Offset is out of range (ERROR)",
     "1208370,,6923449"},
    {"negative value",
     {"31.402048", "-101.000366", "-101", "60602", "-101.000093847340", "41569", "-72", "100"},
     "negative_value",
     "Negative values signify calculation errors.",
     "1774043901,51910,-2147483648"},
    {"too close",
     {"40N", "90W", "101W", "30000", "101W", "34000", "87W", "31950"},
     "too_close",
     "Please choose two satellites with more seperation!",
     ",,"},
    // Equal counts leave a slope of about 1e-12, not 0: the line's own
    // prediction there is the count, which must not pass for a check.
    {"counts equal",
     {"40N", "90W", "101W", "32000", "72W", "32000", "87W", "32000"},
     "counts_equal",
     "The two azimuth counts are equal: the sensor did not move between the satellites.",
     "0,32000,0"},
    {"satellite 1 below the horizon",
     {"40N", "90W", "101E", "30000", "72W", "34000", "87W", "31950"},
     "below_horizon",
     "Satellite 1 is below the horizon at this site. Check its longitude and its East/West "
     "choice.",
     ",,"},
};

// A calibration that the controller cannot take has no check: check and
// batch print no prediction and no difference, only why, in the words of
// the calibration's own verdict, and batch's check columns stay empty. The Pointing window says the
// same (tests/ui).
TEST(CheckTest, ACalibrationTheControllerCannotTakeHasNoCheck)
{
    std::string rows = "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count,sat3_lon,"
                       "sat3_count\n";
    std::string expected = "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count,sat3_lon,"
                           "sat3_count,scale_factor,offset,constant,status,message,"
                           "predicted_count,difference_counts,difference_degrees\n";
    for (const UnusableCase& row : kUnusableCases) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> args = {"check"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CliRun text = RunCliOn(args);
        EXPECT_EQ(text.status, kExitNoCalibration);
        EXPECT_EQ(text.out, "");
        EXPECT_EQ(text.err, std::string("ostraven-cli: ") + row.message + "\n");

        args.insert(args.begin() + 1, "--json");
        const CliRun json = RunCliOn(args);
        EXPECT_EQ(json.status, kExitNoCalibration);
        EXPECT_EQ(json.out, std::string("{\"predicted_count\": null, \"difference_counts\": null, "
                                        "\"difference_degrees\": null, \"status\": \"") +
                                row.status + "\"}\n");
        // Without a count read there, the same.
        args.pop_back();
        EXPECT_EQ(RunCliOn(args).out, json.out);

        std::string line;
        for (const std::string& field : row.args)
            line += field + ",";
        rows += line.substr(0, line.size() - 1) + "\n";
        const std::string message = row.message;
        expected += line + row.values + "," + row.status + "," +
                    (message.find(',') == std::string::npos ? message : '"' + message + '"') +
                    ",,,\n";
    }
    const CliRun batch = RunCliOn({"batch"}, rows);
    EXPECT_EQ(batch.status, kExitNoCalibration);
    EXPECT_EQ(batch.out, expected);
}

TEST(LookMagneticTest, OutsideTheModelsYearsTheValuesAreNoneAndOneLineSaysWhy)
{
    const CliRun run = RunCliOn({"look", "40N", "90W", "101W", "72W", "--date", "2031-01-01"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err,
              "ostraven-cli: no magnetic azimuth: 2031-01-01 lies outside WMM2025's years, "
              "2025.0 to 2030.0.\n");
    EXPECT_NE(run.out.find("skew 12.90, magnetic azimuth none, declination none\n"),
              std::string::npos)
        << run.out;
    const CliRun json = RunCliOn({"look", "40N", "90W", "101W", "--json", "--date", "2024-12-31"});
    EXPECT_NE(json.out.find("\"magnetic_azimuth\": null, \"declination\": null"), std::string::npos)
        << json.out;
}

TEST(LookMagneticTest, WithoutTheModelOneLineNamesThePackageToInstall)
{
    SetCliMagneticModelFolder("/nonexistent/ostraven/magnetic");
    const CliRun run = RunCliOn({"look", "40N", "90W", "101W", "--date", "2026-01-01"});
    SetCliMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "ostraven-cli: no magnetic azimuth: the magnetic model is not installed in "
                       "/nonexistent/ostraven/magnetic; install the package ostraven-data.\n");
    EXPECT_NE(run.out.find("magnetic azimuth none, declination none\n"), std::string::npos)
        << run.out;
}

TEST(LookMagneticTest, ABadDateIsRefused)
{
    for (const char* date : {"2026-02-30", "2026-6-1", "yesterday", "2026-13-01"}) {
        const CliRun run = RunCliOn({"look", "40N", "90W", "101W", "--date", date});
        EXPECT_EQ(run.status, kExitBadInput) << date;
        EXPECT_EQ(run.err, std::string("ostraven-cli: --date: \"") + date +
                               "\" is not a date written YYYY-MM-DD.\n");
    }
}

// A check that cannot hold gives no prediction at all: a third satellite
// the site cannot see or sees overhead, or a line that predicts beyond the
// sensor's counts.
TEST(CheckTest, ACheckThatCannotHoldPredictsNothing)
{
    const struct {
        std::vector<std::string> args;
        const char* json;
        const char* err;
    } rows[] = {
        {{"check", "--json", "40N", "90W", "101W", "30000", "72W", "34000", "90E", "100"},
         "{\"predicted_count\": null, \"difference_counts\": null, \"difference_degrees\": null, "
         "\"status\": \"sat3_below_horizon\"}\n",
         "ostraven-cli: Satellite 3 is below the horizon at this site: no prediction.\n"},
        {{"check", "--json", "40N", "90W", "101W", "1000", "72W", "65000", "50W", "30000"},
         "{\"predicted_count\": null, \"difference_counts\": null, \"difference_degrees\": null, "
         "\"status\": \"prediction_out_of_range\"}\n",
         "ostraven-cli: The calibration predicts a count of 112565 at satellite 3, outside the "
         "sensor's 0 to 65535: no prediction.\n"},
        // Straight overhead a satellite has no azimuth to predict from.
        {{"check", "--json", "0N", "0E", "20W", "30000", "20E", "34000", "0E", "32000"},
         "{\"predicted_count\": null, \"difference_counts\": null, \"difference_degrees\": null, "
         "\"status\": \"sat3_overhead\"}\n",
         "ostraven-cli: Satellite 3 stands overhead at this site: it has no azimuth, no "
         "prediction.\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args[8]);
        const CliRun run = RunCliOn(row.args);
        EXPECT_EQ(run.status, kExitNoCalibration);
        EXPECT_EQ(run.out, row.json);
        EXPECT_EQ(run.err, row.err);
    }
}

// batch with a third satellite: the check's columns after its own.
TEST(BatchCheckTest, Sat3ColumnsAddTheChecksColumns)
{
    const CliRun run =
        RunCliOn({"batch"}, "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count,sat3_lon,"
                            "sat3_count\n"
                            "40N,90W,101W,30000,72W,34000,87W,31950\n"
                            "40N,90W,101W,30000,72W,34000,87W,\n"
                            "40N,90W,101W,30000,72W,34000,,\n"
                            "40N,90W,101W,30000,72W,34000,87W,39\n");
    EXPECT_EQ(run.status, kExitNoCalibration);
    EXPECT_EQ(run.out,
              "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count,sat3_lon,sat3_count,"
              "scale_factor,offset,constant,status,message,predicted_count,difference_counts,"
              "difference_degrees\n"
              "40N,90W,101W,30000,72W,34000,87W,31950,1230,31519,7047,ok,,31934,16,0.13\n"
              "40N,90W,101W,30000,72W,34000,87W,,1230,31519,7047,ok,,31934,,\n"
              "40N,90W,101W,30000,72W,34000,,,1230,31519,7047,ok,,,,\n"
              "40N,90W,101W,30000,72W,34000,87W,39,1230,31519,7047,invalid,sat3_count: Please "
              "enter an integer between 40 and 65000.,,,\n");

    // The check's own verdicts take the status of a row whose calibration
    // is ok; the calibration's columns stay.
    const CliRun verdicts = RunCliOn(
        {"batch"}, "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count,sat3_lon,sat3_count\n"
                   "40N,90W,101W,30000,72W,34000,90E,100\n"
                   "40N,90W,101W,1000,72W,65000,50W,30000\n"
                   "40N,90W,101W,30000,72W,30000,80W,30010\n"
                   "0N,0E,20W,30000,20E,34000,0E,32000\n"
                   "40N,90W,101E,30000,72W,34000,87W,31950\n"
                   "40N,90W,101W,30000,72W,34000,87X,31950\n"
                   "40N,90W,101W,30000,101W,34000,87W,39\n");
    EXPECT_EQ(verdicts.status, kExitNoCalibration);
    EXPECT_EQ(verdicts.out,
              "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count,sat3_lon,sat3_count,"
              "scale_factor,offset,constant,status,message,predicted_count,difference_counts,"
              "difference_degrees\n"
              "40N,90W,101W,30000,72W,34000,90E,100,1230,31519,7047,sat3_below_horizon,Satellite 3 "
              "is below the horizon at this site: no prediction.,,,\n"
              "40N,90W,101W,1000,72W,65000,50W,30000,19678,25303,112745,prediction_out_of_range,"
              "\"The calibration predicts a count of 112565 at satellite 3, outside the sensor's "
              "0 to 65535: no prediction.\",,,\n"
              // No check on a calibration that the controller cannot take.
              "40N,90W,101W,30000,72W,30000,80W,30010,0,30000,0,counts_equal,The two azimuth "
              "counts are equal: the sensor did not move between the satellites.,,,\n"
              "0N,0E,20W,30000,20E,34000,0E,32000,853,32000,4888,sat3_overhead,\"Satellite 3 "
              "stands overhead at this site: it has no azimuth, no prediction.\",,,\n"
              "40N,90W,101E,30000,72W,34000,87W,31950,,,,below_horizon,Satellite 1 is below the "
              "horizon at this site. Check its longitude and its East/West choice.,,,\n"
              "40N,90W,101W,30000,72W,34000,87X,31950,1230,31519,7047,invalid,sat3_lon: Please "
              "enter a number.,,,\n"
              // A calibration's own fault keeps the status; the message
              // names the check's too.
              "40N,90W,101W,30000,101W,34000,87W,39,,,,too_close,Please choose two satellites "
              "with more seperation!; sat3_count: Please enter an integer between 40 and "
              "65000.,,,\n");

    const CliRun alone = RunCliOn(
        {"batch"}, "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count,sat3_count\n");
    EXPECT_EQ(alone.status, kExitBadInput);
    EXPECT_NE(alone.err.find("sat3_count but no sat3_lon"), std::string::npos) << alone.err;
}

} // namespace
