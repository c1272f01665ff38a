// The fit command: with two satellites it answers as solve does, on any
// case; with more it gives each reading's differences and names the one
// that is off; its statuses, its refusals and its JSON.
#include "CliRun.h"

#include "cli/Report.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Args(std::initializer_list<const char*> words)
{
    return {words.begin(), words.end()};
}

// One angle typed as an operator might type it: a signed decimal, or
// degrees and minutes with a letter.
std::string AngleText(double degrees, bool latitude, int style)
{
    char text[64];
    if (style == 0) {
        std::snprintf(text, sizeof text, "%.6f", degrees);
        return text;
    }
    const double magnitude = std::fabs(degrees);
    const int whole = static_cast<int>(magnitude);
    const int minutes = static_cast<int>((magnitude - whole) * 60.0);
    const char letter = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    std::snprintf(text, sizeof text, "%d:%d%c", whole, minutes, letter);
    return text;
}

TEST(FitPairTest, AnswersAsSolveOnRandomCases)
{
    std::mt19937_64 rng(2);
    std::uniform_real_distribution<double> lat(-90.0, 90.0);
    std::uniform_real_distribution<double> lon(-180.0, 180.0);
    std::uniform_real_distribution<double> near(-60.0, 60.0);
    std::uniform_int_distribution<int> count(40, 65000);
    for (int i = 0; i < 1500; ++i) {
        const int style = i % 2;
        const double siteLat = i % 50 == 7 ? 90.9 : lat(rng) * (i % 3 == 0 ? 1.0 : 0.7);
        const double siteLon = lon(rng);
        // Most pairs where the site can see them; some anywhere.
        const auto satellite = [&] { return i % 5 == 0 ? lon(rng) : siteLon + near(rng); };
        double sat1 = satellite();
        double sat2 = i % 40 == 9 ? sat1 : satellite();
        sat1 = std::remainder(sat1, 360.0);
        sat2 = std::remainder(sat2, 360.0);
        const int count1 = count(rng);
        const int count2 = i % 30 == 4 ? count1 : count(rng);
        std::vector<std::string> args = {siteLat > 90.0 ? std::string("90:59N")
                                                        : AngleText(siteLat, true, style),
                                         AngleText(siteLon, false, style),
                                         AngleText(sat1, false, style),
                                         std::to_string(count1),
                                         AngleText(sat2, false, style),
                                         std::to_string(count2)};
        std::vector<std::string> solveArgs = {"solve"};
        std::vector<std::string> fitArgs = {"fit"};
        solveArgs.insert(solveArgs.end(), args.begin(), args.end());
        fitArgs.insert(fitArgs.end(), args.begin(), args.end());
        SCOPED_TRACE(testing::PrintToString(fitArgs));

        const CliRun solved = RunCliOn(solveArgs);
        const CliRun fitted = RunCliOn(fitArgs);
        EXPECT_EQ(fitted.status, solved.status);
        EXPECT_EQ(fitted.err, solved.err);
        EXPECT_EQ(fitted.out.substr(0, solved.out.size()), solved.out);

        solveArgs.push_back("--json");
        fitArgs.push_back("--json");
        const auto solveJson = nlohmann::json::parse(RunCliOn(solveArgs).out);
        const CliRun fitRun = RunCliOn(fitArgs);
        const auto fitJson = nlohmann::json::parse(fitRun.out);
        for (const char* key : {"scale_factor", "offset", "constant", "status"})
            EXPECT_EQ(fitJson[key], solveJson[key]) << key;
        EXPECT_EQ(fitRun.status, solved.status);
        if (HasFailure())
            return;
    }
}

TEST(FitTest, WritesEachReadingsDifferences)
{
    // The first worked case with satellite 3 read 16 counts over the
    // check's prediction (31934) and satellite 4 on the line (32900). The
    // differences from the fitted line add up to 0, as a least-squares
    // line's do; the line through the others at satellite 3 is, to the
    // count, the check's line through 1 and 2, since 4 lies on it.
    const CliRun run = RunCliOn(Args(
        {"fit", "40N", "90W", "101W", "30000", "72W", "34000", "87W", "31950", "80W", "32900"}));
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "Azimuth Scale Factor: 1229\n"
                       "Azimuth Offset: 31523\n"
                       "Azimuth Constant: 7043\n"
                       "Satellite 1 at -101: fitted count 30005, difference -5 counts, -0.04 "
                       "degrees; the others predict 30028, difference -28 counts, -0.23 degrees\n"
                       "Satellite 2 at -72: fitted count 34003, difference -3 counts, -0.02 "
                       "degrees; the others predict 34008, difference -8 counts, -0.06 degrees\n"
                       "Satellite 3 at -87: fitted count 31938, difference +12 counts, +0.10 "
                       "degrees; the others predict 31934, difference +16 counts, +0.13 degrees\n"
                       "Satellite 4 at -80: fitted count 32904, difference -4 counts, -0.03 "
                       "degrees; the others predict 32905, difference -5 counts, -0.04 degrees\n");
}

TEST(FitTest, NamesTheReadingThatIsOff)
{
    // Satellite 4 read 120 counts low: 0.98 degrees off the line through
    // the others. It pulls satellite 2's line through the others 1.05
    // degrees off satellite 2, but satellite 4 is the one named.
    const CliRun run = RunCliOn(Args(
        {"fit", "40N", "90W", "101W", "30000", "72W", "34000", "87W", "31934", "80W", "32780"}));
    EXPECT_EQ(run.status, kExitNoCalibration);
    EXPECT_EQ(run.err, "");
    const std::string verdict = "Satellite 4's count is 0.98\xC2\xB0 off the line through the "
                                "others. Peak the antenna on it again, or leave it out.\n";
    ASSERT_GE(run.out.size(), verdict.size());
    EXPECT_EQ(run.out.substr(run.out.size() - verdict.size()), verdict);
    EXPECT_EQ(run.out.substr(0, 27), "Azimuth Scale Factor: 1218\n");

    const CliRun json = RunCliOn(Args({"fit", "--json", "40N", "90W", "101W", "30000", "72W",
                                       "34000", "87W", "31934", "80W", "32780"}));
    EXPECT_EQ(json.status, kExitNoCalibration);
    const auto object = nlohmann::json::parse(json.out);
    EXPECT_EQ(object["status"], "poor_fit");
    EXPECT_EQ(object["message"], verdict.substr(0, verdict.size() - 1));
    EXPECT_EQ(object["satellites"][3]["others_difference_degrees"], -0.98);
    EXPECT_EQ(object["satellites"][1]["others_difference_degrees"], 1.05);
}

TEST(FitTest, JsonHasExactlyItsKeys)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool others;
    } rows[] = {
        {"TwoSatellites", Args({"fit", "--json", "40", "-90", "-101", "30000", "-72", "34000"}),
         false},
        {"ThreeSatellites",
         Args({"fit", "--json", "40", "-90", "-101", "30000", "-72", "34000", "-87", "31950"}),
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunCliOn(row.args);
        const auto object = nlohmann::ordered_json::parse(run.out);
        std::vector<std::string> keys;
        for (const auto& item : object.items())
            keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"scale_factor", "offset", "constant", "status",
                                                  "message", "satellites"}));
        EXPECT_TRUE(object["message"].is_null());
        ASSERT_EQ(object["satellites"].size(), row.args.size() / 2 - 2);
        for (const auto& sat : object["satellites"]) {
            std::vector<std::string> satKeys;
            for (const auto& item : sat.items())
                satKeys.push_back(item.key());
            EXPECT_EQ(satKeys, (std::vector<std::string>{
                                   "longitude", "count", "fitted_count", "residual_counts",
                                   "residual_degrees", "others_predicted_count",
                                   "others_difference_counts", "others_difference_degrees"}));
            EXPECT_TRUE(sat["fitted_count"].is_number_integer());
            EXPECT_TRUE(sat["residual_counts"].is_number_integer());
            for (const char* key : {"others_predicted_count", "others_difference_counts",
                                    "others_difference_degrees"})
                EXPECT_EQ(sat[key].is_null(), !row.others) << key;
        }
        EXPECT_EQ(object["satellites"][0]["longitude"], -101.0);
        EXPECT_EQ(object["satellites"][0]["count"], 30000);
    }
}

TEST(FitTest, EachStatusWithItsExitAndMessage)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* status;
        int exit;
        const char* err; ///< the message on standard error, or ""
    } rows[] = {
        {"Ok", Args({"40", "-90", "-101", "30000", "-72", "34000", "-87", "31950"}), "ok", kExitOk,
         ""},
        {"ThirdBelowHorizon", Args({"40", "-90", "-101", "30000", "-72", "34000", "90", "31950"}),
         "below_horizon", kExitNoCalibration,
         "Satellite 3 is below the horizon at this site. Check its longitude and its East/West "
         "choice."},
        {"SitePastThePole",
         Args({"90:59N", "90W", "101W", "30000", "72W", "34000", "87W", "31950"}), "below_horizon",
         kExitNoCalibration,
         "Satellite 1 is below the horizon at this site. Check its longitude and its East/West "
         "choice."},
        {"TooClose", Args({"40", "-90", "-101", "30000", "-101", "34000", "-101", "32000"}),
         "too_close", kExitNoCalibration,
         "The satellites are too close together for a line: choose satellites further apart."},
        {"TooCloseTwo", Args({"40", "-90", "-101", "30000", "-101", "34000"}), "too_close",
         kExitNoCalibration, "Please choose two satellites with more seperation!"},
        {"CountsEqual", Args({"40", "-90", "-101", "30000", "-72", "30000", "-87", "30000"}),
         "counts_equal", kExitNoCalibration,
         "The azimuth counts are all equal: the sensor did not move between the satellites."},
        {"NegativeValues",
         Args({"40", "-90", "-101", "30000", "-101.00005", "34000", "-101.00002", "31600"}),
         "negative_value", kExitNoCalibration,
         "Negative values signify calculation errors. Also, the Azimuth Offset is out of range "
         "(ERROR)."},
        {"OffsetError", Args({"40", "-90", "-100", "1000", "-101", "40000", "-100.5", "20500"}),
         "offset_error", kExitNoCalibration, ""},
        {"PoorFit", Args({"40", "-90", "-101", "30000", "-72", "34000", "-87", "32074"}),
         "poor_fit", kExitNoCalibration, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool json : {false, true}) {
            std::vector<std::string> args = {"fit"};
            if (json)
                args.push_back("--json");
            args.insert(args.end(), row.args.begin(), row.args.end());
            const CliRun run = RunCliOn(args);
            EXPECT_EQ(run.status, row.exit);
            EXPECT_EQ(run.err, *row.err ? std::string("ostraven-cli: ") + row.err + "\n" : "");
            if (json) {
                EXPECT_EQ(nlohmann::json::parse(run.out)["status"], row.status);
            }
        }
    }
}

TEST(FitTest, RefusesBadInputByName)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* err;
    } rows[] = {
        {"OneSatellite", Args({"fit", "40", "-90", "-101", "30000"}),
         "SAT_LON COUNT: give 2 to 12 satellites, each as SAT_LON COUNT."},
        {"LongitudeWithoutCount",
         Args({"fit", "40", "-90", "-101", "30000", "-72", "34000", "-87"}),
         "SAT_LON COUNT: give 2 to 12 satellites, each as SAT_LON COUNT."},
        {"ThirteenSatellites",
         Args({"fit", "40",  "-90", "-101", "300", "-100", "301", "-99", "302", "-98",
               "303", "-97", "304", "-96",  "305", "-95",  "306", "-94", "307", "-93",
               "308", "-92", "309", "-91",  "310", "-90",  "311", "-89", "312"}),
         "SAT_LON COUNT: give 2 to 12 satellites, each as SAT_LON COUNT."},
        {"SiteLatitude", Args({"fit", "91", "-90", "-101", "30000", "-72", "34000"}),
         "SITE_LAT: Please enter a number between 0 and 90."},
        {"ThirdLongitude",
         Args({"fit", "40", "-90", "-101", "30000", "-72", "34000", "87N", "31950"}),
         "SAT3_LON: a longitude takes E or W, not N."},
        {"FourthCount",
         Args({"fit", "40", "-90", "-101", "30000", "-72", "34000", "-87", "31950", "-80", "39"}),
         "SAT4_COUNT: Please enter an integer between 40 and 65000."},
        {"NoArguments", Args({"fit"}), nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunCliOn(row.args);
        EXPECT_EQ(run.status, kExitBadInput);
        EXPECT_EQ(run.out, "");
        if (row.err) {
            EXPECT_EQ(run.err, std::string("ostraven-cli: ") + row.err + "\n");
        } else {
            EXPECT_NE(run.err, "");
        }
    }
}

} // namespace
