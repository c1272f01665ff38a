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
              "[{\"longitude\": -101.0, \"azimuth\": 196.84, \"sun_times\": [{\"time\": "
              "\"2026-06-21T18:23:16Z\", \"sun_elevation\": 72.83}]}, {\"longitude\": -72.0, "
              "\"azimuth\": 153.17, \"sun_times\": [{\"time\": \"2026-06-21T17:26:35Z\", "
              "\"sun_elevation\": 71.84}]}]\n");
    for (const nlohmann::json& satellite : nlohmann::json::parse(run.out)) {
        const double satAzimuth =
            ComputePointingAngles(40.0, -90.0, 0.0, satellite["longitude"].get<double>())
                .dAzimuthDeg;
        for (const nlohmann::json& entry : satellite["sun_times"]) {
            const std::string time = entry["time"].get<std::string>();
            const CliRun at = RunCliOn({"sun", "40N", "90W", "--time", time, "--json"});
            const double sunAzimuth = nlohmann::json::parse(at.out)["azimuth"].get<double>();
            EXPECT_LE(std::fabs(std::remainder(sunAzimuth - satAzimuth, 360.0)), 0.02) << time;
        }
    }
}

TEST(SunCommand, ShadowTimesAsLines)
{
    CliRun run = RunCliOn({"sun", "40N", "90W", "101W", "20W", "--date", "2026-12-21"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, "Satellite at -101: azimuth 196.84, Sun there at 2026-12-21T19:04:54Z "
                       "(Sun's geometric elevation 24.68)\n"
                       "Satellite at -20: azimuth 103.14, the Sun not at that azimuth on "
                       "2026-12-21\n");
    // Two noons in one UTC day, at the antimeridian.
    run = RunCliOn({"sun", "40S", "178.8E", "178.8E", "--date", "2026-09-15"});
    EXPECT_EQ(run.out, "Satellite at 178.8: azimuth 0.00, Sun there at 2026-09-15T00:00:12Z "
                       "(Sun's geometric elevation 46.90) and at 2026-09-15T23:59:50Z (Sun's "
                       "geometric elevation 47.28)\n");
    run = RunCliOn({"sun", "40N", "90W", "20W", "--date", "2026-12-21", "--json"});
    EXPECT_EQ(run.out, "[{\"longitude\": -20.0, \"azimuth\": 103.14, \"sun_times\": []}]\n");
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
    const CliRun run = RunCliOn({"sun", "95N", "90W"});
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_EQ(run.err, "ostraven-cli: SITE_LAT: Please enter a number between 0 and 90.\n");
    // A satellite at -0 is echoed as look echoes it.
    const CliRun zero = RunCliOn({"sun", "40N", "90W", "-0", "--date", "2026-06-21"});
    EXPECT_EQ(zero.status, kExitOk);
    EXPECT_TRUE(zero.out.starts_with("Satellite at 0: azimuth ")) << zero.out;
    // Past the pole, as the form's minutes allow: look's sentence, word for word.
    const CliRun pole = RunCliOn({"sun", "90:30N", "90W"});
    EXPECT_EQ(pole.status, kExitBadInput);
    EXPECT_EQ(pole.err, "ostraven-cli: SITE_LAT: A site for pointing lies at most 90 degrees from "
                        "the equator.\n");
}

} // namespace
