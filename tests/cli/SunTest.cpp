#include "CliRun.h"

#include "cli/Report.h"
#include "engine/Pointing.h"
#include "engine/Sun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The figures are the engine's, which its own tests hold to ERFA's; here
// what matters is how they are shown, and that a shadow time puts the Sun
// on the satellite's azimuth.

TEST(SunCommand, TheSunAtOneMoment)
{
    CliRun run = RunCliOn({"sun", "40N", "90W", "--time", "2026-06-21T18:00:00Z"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "Sun at 2026-06-21T18:00:00Z: azimuth 178.49, geometric elevation 73.43\n");

    // ERFA gives 178.493882 and 73.431980 (tests/engine/data/sun-positions.csv).
    run = RunCliOn({"sun", "40N", "90W", "--time", "2026-06-21T18:00:00Z", "--json"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, "{\"time\": \"2026-06-21T18:00:00Z\", \"azimuth\": 178.49, \"elevation\": "
                       "73.43, \"below_horizon\": false}\n");

    run = RunCliOn({"sun", "40", "-90", "--time", "2026-06-21T06:00:00Z"});
    EXPECT_EQ(run.out, "Sun at 2026-06-21T06:00:00Z: azimuth 359.55, geometric elevation -26.56, "
                       "below the horizon\n");
    run = RunCliOn({"sun", "40", "-90", "--time", "2026-06-21T06:00:00Z", "--json"});
    EXPECT_NE(run.out.find("\"below_horizon\": true"), std::string::npos) << run.out;
}

TEST(SunCommand, NowByDefault)
{
    const CliRun run = RunCliOn({"sun", "40N", "90W", "--json"});
    EXPECT_EQ(run.status, kExitOk);
    const nlohmann::json object = nlohmann::json::parse(run.out);
    EXPECT_EQ(object["time"].get<std::string>().size(), 20u) << run.out;
}

TEST(SunCommand, ShadowTimesPutTheSunOnEachSatellitesAzimuth)
{
    const CliRun run =
        RunCliOn({"sun", "40N", "90W", "101W", "72W", "--date", "2026-06-21", "--json"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "[{\"longitude\": -101.0, \"azimuth\": 196.84, \"elevation\": 42.37, "
              "\"below_horizon\": false, \"sun_times\": [{\"time\": \"2026-06-21T18:23:16Z\", "
              "\"sun_elevation\": 72.83, \"shadow_azimuth\": 16.84, \"caution\": null}]}, "
              "{\"longitude\": -72.0, \"azimuth\": 153.17, \"elevation\": 40.15, "
              "\"below_horizon\": false, \"sun_times\": [{\"time\": \"2026-06-21T17:26:35Z\", "
              "\"sun_elevation\": 71.84, \"shadow_azimuth\": 333.17, \"caution\": null}]}]\n");
    for (const nlohmann::json& satellite : nlohmann::json::parse(run.out)) {
        const double satAzimuth =
            ComputePointingAngles(40.0, -90.0, 0.0, satellite["longitude"].get<double>())
                .dAzimuthDeg;
        for (const nlohmann::json& entry : satellite["sun_times"]) {
            const std::string time = entry["time"].get<std::string>();
            const CliRun at = RunCliOn({"sun", "40N", "90W", "--time", time, "--json"});
            const double sunAzimuth = nlohmann::json::parse(at.out)["azimuth"].get<double>();
            EXPECT_LE(std::fabs(std::remainder(sunAzimuth - satAzimuth, 360.0)), 0.02) << time;
            // The shadow points straight away from the satellite.
            EXPECT_LE(std::fabs(std::remainder(entry["shadow_azimuth"].get<double>() -
                                                   satellite["azimuth"].get<double>() - 180.0,
                                               360.0)),
                      0.005)
                << time;
        }
    }
}

TEST(SunCommand, ShadowTimesAsLines)
{
    CliRun run = RunCliOn({"sun", "40N", "90W", "101W", "20W", "--date", "2026-12-21"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, "Satellite at -101: azimuth 196.84, Sun there at 2026-12-21T19:04:54Z "
                       "(Sun's geometric elevation 24.68, shadow toward 16.84)\n"
                       "Satellite at -20: azimuth 103.14, the Sun not at that azimuth on "
                       "2026-12-21\n");
    // Two noons in one UTC day, at the antimeridian.
    run = RunCliOn({"sun", "40S", "178.8E", "178.8E", "--date", "2026-09-15"});
    EXPECT_EQ(run.out, "Satellite at 178.8: azimuth 0.00, Sun there at 2026-09-15T00:00:12Z "
                       "(Sun's geometric elevation 46.90, shadow toward 180.00) and at "
                       "2026-09-15T23:59:50Z (Sun's geometric elevation 47.28, shadow toward "
                       "180.00)\n");
    run = RunCliOn({"sun", "40N", "90W", "20W", "--date", "2026-12-21", "--json"});
    EXPECT_EQ(run.out, "[{\"longitude\": -20.0, \"azimuth\": 103.14, \"elevation\": 6.56, "
                       "\"below_horizon\": false, \"sun_times\": []}]\n");
    EXPECT_EQ(run.status, kExitOk); // no time that day, but one another day
}

// A shadow is hard to read with the Sun near the zenith (short, its
// azimuth turning fast) or near the horizon (long and faint): a caution,
// from 80.00 and 10.00 as shown.
TEST(SunCommand, ACautionWhereTheSunIsTooHighOrTooLow)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* line;
        const char* caution; ///< JSON's, or nullptr
    };
    const Case cases[] = {
        {"near the zenith at 5 N in April",
         {"5N", "0E", "5W", "--date", "2026-04-01"},
         "Satellite at -5: azimuth 225.14, Sun there at 2026-04-01T12:05:13Z (Sun's geometric "
         "elevation 89.51, shadow toward 45.14; caution: the Sun above 80 degrees)\n",
         "sun_high"},
        {"just above the horizon at 60 N in December",
         {"60N", "0", "30E", "--date", "2026-12-21"},
         "Satellite at 30: azimuth 146.29, Sun there at 2026-12-21T09:29:11Z (Sun's geometric "
         "elevation 1.20, shadow toward 326.29; caution: the Sun below 10 degrees)\n",
         "sun_low"},
        {"between the two, none",
         {"40N", "90W", "72W", "--date", "2026-06-21"},
         "Satellite at -72: azimuth 153.17, Sun there at 2026-06-21T17:26:35Z (Sun's geometric "
         "elevation 71.84, shadow toward 333.17)\n",
         nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"sun"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliRun run = RunCliOn(args);
        EXPECT_EQ(run.status, kExitOk) << c.name;
        EXPECT_EQ(run.out, c.line) << c.name;
        args.push_back("--json");
        run = RunCliOn(args);
        const nlohmann::json entry = nlohmann::json::parse(run.out)[0]["sun_times"][0];
        const double elevation = entry["sun_elevation"].get<double>();
        if (c.caution == nullptr) {
            EXPECT_TRUE(entry["caution"].is_null()) << c.name;
            EXPECT_TRUE(elevation >= 10.0 && elevation <= 80.0) << c.name;
        } else {
            EXPECT_EQ(entry["caution"], c.caution) << c.name;
        }
    }
}

// No shadow time where none can be used: a satellite below the horizon (a
// wrong East or West gives a believable azimuth) or overhead (none), judged
// as look judges it; exit 1, as for any result that is not usable.
TEST(SunCommand, NoShadowTimeBelowTheHorizonOrOverhead)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* out;
        const char* json;
    };
    const Case cases[] = {
        {"100 W from 40 N 0 E",
         {"40N", "0E", "100W", "--date", "2026-06-21"},
         "Satellite at -100: below the horizon at this site, so no shadow time.\n",
         "[{\"longitude\": -100.0, \"azimuth\": 276.5, \"elevation\": -15.99, "
         "\"below_horizon\": true, \"sun_times\": []}]\n"},
        {"from the pole",
         {"90", "0", "0", "--date", "2026-06-21"},
         "Satellite at 0: below the horizon at this site, so no shadow time.\n",
         "[{\"longitude\": 0.0, \"azimuth\": 180.0, \"elevation\": -8.57, "
         "\"below_horizon\": true, \"sun_times\": []}]\n"},
        {"overhead",
         {"0", "0", "0", "--date", "2026-06-21"},
         "Satellite at 0: overhead, so no shadow time.\n",
         "[{\"longitude\": 0.0, \"azimuth\": null, \"elevation\": 90.0, "
         "\"below_horizon\": false, \"sun_times\": []}]\n"},
        {"overhead as shown, a thousandth of a degree off",
         {"0", "0", "0.001", "--date", "2026-06-21"},
         "Satellite at 0.001: overhead, so no shadow time.\n",
         "[{\"longitude\": 0.001, \"azimuth\": null, \"elevation\": 90.0, "
         "\"below_horizon\": false, \"sun_times\": []}]\n"},
        {"one of two, the other's time kept",
         {"40N", "90W", "101W", "100E", "--date", "2026-06-21"},
         "Satellite at -101: azimuth 196.84, Sun there at 2026-06-21T18:23:16Z (Sun's geometric "
         "elevation 72.83, shadow toward 16.84)\n"
         "Satellite at 100: below the horizon at this site, so no shadow time.\n",
         nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"sun"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliRun run = RunCliOn(args);
        EXPECT_EQ(run.status, kExitNoCalibration) << c.name;
        EXPECT_EQ(run.err, "") << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        args.push_back("--json");
        run = RunCliOn(args);
        EXPECT_EQ(run.status, kExitNoCalibration) << c.name;
        if (c.json != nullptr) {
            EXPECT_EQ(run.out, c.json) << c.name;
        }
    }
}

// 23:59:60 on the days that end with a leap second, between the Sun at
// 23:59:59 and the Sun at the next midnight.
TEST(SunCommand, ALeapSecondOnTheDaysThatHaveOne)
{
    for (const char* day : {"1972-06-30", "2016-12-31"}) {
        const std::string at = std::string(day) + "T23:59:60Z";
        const CliRun run = RunCliOn({"sun", "40N", "90W", "--time", at, "--json"});
        EXPECT_EQ(run.status, kExitOk) << at;
        const nlohmann::json object = nlohmann::json::parse(run.out);
        EXPECT_EQ(object["time"], at);
        // The Earth has turned a second on from 23:59:59, as at the next
        // midnight, a second later in TT.
        int y = 0, m = 0, d = 0;
        std::sscanf(day, "%d-%d-%d", &y, &m, &d);
        int ny = 0, nm = 0, nd = 0;
        CivilFromDays(DaysFromCivil(y, m, d) + 1, ny, nm, nd);
        char next[32];
        std::snprintf(next, sizeof next, "%04d-%02d-%02dT00:00:00Z", ny, nm, nd);
        const nlohmann::json after =
            nlohmann::json::parse(RunCliOn({"sun", "40N", "90W", "--time", next, "--json"}).out);
        EXPECT_NEAR(after["azimuth"].get<double>(), object["azimuth"].get<double>(), 0.011) << at;
        EXPECT_NEAR(after["elevation"].get<double>(), object["elevation"].get<double>(), 0.011)
            << at;
    }
    const CliRun line = RunCliOn({"sun", "40N", "90W", "--time", "2016-12-31T23:59:60Z"});
    EXPECT_TRUE(line.out.starts_with("Sun at 2016-12-31T23:59:60Z: azimuth ")) << line.out;
}

TEST(SunCommand, BadArgumentsGetOneLineAndStatusTwo)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--time", "2026-06-21"},
         "--time: \"2026-06-21\" is not a UTC time written YYYY-MM-DDTHH:MM:SSZ."},
        {{"--time", "2026-02-30T00:00:00Z"},
         "--time: \"2026-02-30T00:00:00Z\" is not a UTC time written YYYY-MM-DDTHH:MM:SSZ."},
        {{"--time", "2026-06-21T24:00:00Z"},
         "--time: \"2026-06-21T24:00:00Z\" is not a UTC time written YYYY-MM-DDTHH:MM:SSZ."},
        {{"--time", "2026-06-21T12:00:00"},
         "--time: \"2026-06-21T12:00:00\" is not a UTC time written YYYY-MM-DDTHH:MM:SSZ."},
        {{"--time", "2017-12-31T23:59:60Z"},
         "--time: 2017-12-31T23:59:60Z is no leap second: the leap-second table has none at the "
         "end of 2017-12-31."},
        {{"--time", "2016-06-30T23:59:60Z"},
         "--time: 2016-06-30T23:59:60Z is no leap second: the leap-second table has none at the "
         "end of 2016-06-30."},
        {{"--time", "2016-12-31T12:00:60Z"},
         "--time: \"2016-12-31T12:00:60Z\" is not a UTC time written YYYY-MM-DDTHH:MM:SSZ."},
        {{"--time", "2016-12-31T23:59:61Z"},
         "--time: \"2016-12-31T23:59:61Z\" is not a UTC time written YYYY-MM-DDTHH:MM:SSZ."},
        {{"--time", ""}, "--time: \"\" is not a UTC time written YYYY-MM-DDTHH:MM:SSZ."},
        {{"10W", "--date", ""}, "--date: \"\" is not a date written YYYY-MM-DD."},
        {{"--time", "1971-12-31T23:59:59Z"},
         "--time: 1971-12-31T23:59:59Z lies outside the years the Sun is computed for, 1972 to "
         "2100."},
        {{"10W", "--date", "2101-01-01"},
         "--date: 2101-01-01 lies outside the years the Sun is computed for, 1972 to 2100."},
        {{"10W", "--date", "21-06-2026"},
         "--date: \"21-06-2026\" is not a date written YYYY-MM-DD."},
        {{"--date", "2026-06-21"},
         "--date: the shadow times' date needs satellites; for the Sun at one moment give "
         "--time."},
        {{"10W", "--time", "2026-06-21T00:00:00Z"},
         "--time: with satellites the command gives the shadow times of a day; give --date."},
        {{"10N"}, "SAT_LON: a longitude takes E or W, not N."},
        {{"10W", "200E"}, "SAT_LON 2: Please enter a number between 0 and 180."},
        {{"--height", "20000"}, "--height: Please enter a number between -1000 and 10000."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"sun", "40N", "90W"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = RunCliOn(args);
        EXPECT_EQ(run.status, kExitBadInput) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err, std::string("ostraven-cli: ") + c.message + "\n");
    }
    // An empty value is quoted as given, whatever the order of the words and
    // however it is written: a signed angle makes the arguments sorted.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"sun", "40", "-90", "-100", "--date", ""},
          std::vector<std::string>{"sun", "40", "-90", "-100", "--date="},
          std::vector<std::string>{"sun", "--date", "", "40", "-90", "-100"},
          std::vector<std::string>{"look", "40", "-90", "-100", "--date", "", "--json"}}) {
        const CliRun empty = RunCliOn(args);
        EXPECT_EQ(empty.status, kExitBadInput) << args.size();
        EXPECT_EQ(empty.err, "ostraven-cli: --date: \"\" is not a date written YYYY-MM-DD.\n");
    }
    const CliRun emptyTime = RunCliOn({"sun", "40", "-90", "--time", "", "--json"});
    EXPECT_EQ(emptyTime.err,
              "ostraven-cli: --time: \"\" is not a UTC time written YYYY-MM-DDTHH:MM:SSZ.\n");
    const CliRun run = RunCliOn({"sun", "95N", "90W"});
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_EQ(run.err, "ostraven-cli: SITE_LAT: Please enter a number between 0 and 90.\n");
    // A satellite at -0 is echoed as look echoes it.
    const CliRun zero = RunCliOn({"sun", "40N", "10W", "-0", "--date", "2026-06-21"});
    EXPECT_EQ(zero.status, kExitOk);
    EXPECT_TRUE(zero.out.starts_with("Satellite at 0: azimuth ")) << zero.out;
    // Past the pole, as the form's minutes allow: look's sentence, word for word.
    const CliRun pole = RunCliOn({"sun", "90:30N", "90W"});
    EXPECT_EQ(pole.status, kExitBadInput);
    EXPECT_EQ(pole.err, "ostraven-cli: SITE_LAT: A site for pointing lies at most 90 degrees from "
                        "the equator.\n");
}

} // namespace
