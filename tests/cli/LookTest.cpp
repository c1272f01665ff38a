/*
 * Runs the look command through RunCliOn and checks what it prints, both as text lines and as
 * JSON. Each satellite longitude gives one line or one array element, carrying azimuth, elevation,
 * slant range, skew, magnetic azimuth and declination. One test walks a table of whole expected
 * outputs. The others search the output for fragments: rounding at the horizon and at due north,
 * minus zero, height, refusals of bad input, and the compass notes where the horizontal field is
 * weak. Most runs pass the same fixed --date, so the magnetic figures stay fixed.
 */
#include "CliRun.h"

#include "cli/Report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The figures are the engine's, which the pointing tests hold to a
// published table and an independent formula; here what matters is how
// they are shown: every figure of a whole line, the slant range included.

struct PrintedLook {
    // Given to SCOPED_TRACE, so a failure inside the loop names its row.
    const char* name;
    // The words after the program name, the command first; latitudes and longitudes may be bare
    // numbers, may carry a hemisphere letter, or may be degrees:minutes.
    std::vector<std::string> args;
    // The whole standard output, every line ending in a newline; it is compared for equality, so a
    // change in any digit of any figure fails the row.
    std::string out;
};

// In the JSON row "0:30W" is read as 30 minutes west and shown as longitude -0.5. In the first row
// the satellite at 100 has elevation -15.42, so only its line gains ", below the horizon".
const PrintedLook kPrintedLooks[] = {
    {"OneLinePerSatellite",
     {"look", "45N", "0", "0", "10E", "100E", "--date", "2026-06-01"},
     "Satellite at 0: azimuth 180.00, elevation 38.20, range 37913.1 km, skew 0.00, "
     "magnetic azimuth 178.50, declination 1.50\n"
     "Satellite at 10: azimuth 165.99, elevation 37.25, range 37989.3 km, skew -9.93, "
     "magnetic azimuth 164.49, declination 1.50\n"
     "Satellite at 100: azimuth 82.86, elevation -15.42, range 43411.0 km, skew -44.86, "
     "magnetic azimuth 81.36, declination 1.50, below the horizon\n"},
    {"OneJsonArray",
     {"look", "45", "0", "0:30W", "100", "--json", "--date", "2026-06-01"},
     "[{\"longitude\": -0.5, \"azimuth\": 180.71, \"elevation\": 38.2, \"range_km\": "
     "37913.3, \"below_horizon\": false, \"skew\": 0.5, \"magnetic_azimuth\": 179.21, "
     "\"declination\": 1.5, \"compass\": \"ok\"}, {\"longitude\": 100.0, \"azimuth\": 82.86, "
     "\"elevation\": -15.42, \"range_km\": 43411.0, \"below_horizon\": true, \"skew\": "
     "-44.86, \"magnetic_azimuth\": 81.36, \"declination\": 1.5, \"compass\": "
     "\"ok\"}]\n"},
    // A satellite a hair below the horizon shows the rounded figure's sign:
    // 0.00, on the horizon, not -0.00 below it.
    {"AnElevationThatRoundsToZeroHasNoSign",
     {"look", "0", "0", "81.302", "--date", "2026-06-01"},
     "Satellite at 81.302: azimuth 90.00, elevation 0.00, range 41679.2 km, "
     "skew 90.00, magnetic azimuth 93.84, declination -3.84\n"},
    // Straight overhead a satellite has no azimuth, nor a skew.
    {"OverheadThereIsNoAzimuth",
     {"look", "0", "0", "0", "--date", "2026-06-01"},
     "Satellite at 0: azimuth none, elevation 90.00, range 35786.0 km, skew "
     "none, magnetic azimuth none, declination -3.84\n"},
    {"OverheadThereIsNoAzimuthInJson",
     {"look", "--json", "0", "0", "0", "--date", "2026-06-01"},
     "[{\"longitude\": 0.0, \"azimuth\": null, \"elevation\": 90.0, "
     "\"range_km\": 35786.0, \"below_horizon\": false, \"skew\": null, "
     "\"magnetic_azimuth\": null, \"declination\": -3.84, "
     "\"compass\": \"ok\"}]\n"},
    {"HeightMovesTheSiteUp",
     {"look", "45", "0", "10", "--height", "9000", "--date", "2026-06-01"},
     "Satellite at 10: azimuth 165.99, elevation 37.24, range 37983.9 km, "
     "skew -9.93, magnetic azimuth 164.51, declination 1.48\n"},
};

TEST(LookTest, PrintsEveryFigure)
{
    for (const PrintedLook& row : kPrintedLooks) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunCliOn(row.args);
        // A good run exits with kExitOk and writes nothing to standard error.
        EXPECT_EQ(run.status, kExitOk);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, row.out);
    }
}

// JSON agrees with the line on a hair below the horizon.
TEST(LookTest, AnElevationThatRoundsToZeroHasNoSignInJson)
{
    // Only fragments are searched for, so the magnetic figures, which a missing --date leaves
    // free, are not checked here.
    const CliRun run = RunCliOn({"look", "0", "0", "81.302", "--json"});
    // The trailing ", " keeps a longer figure such as 0.01 from matching 0.0.
    EXPECT_NE(run.out.find("\"elevation\": 0.0, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"below_horizon\": false"), std::string::npos) << run.out;
}

// The horizon is judged on the shown elevation, as the Pointing window
// judges it: 0.00 is on the horizon, -0.01 below it, in the line and in
// JSON alike. From 0 N 0 E, 81.302483 E stands 0.003 degrees below the
// horizon, 81.3047 E 0.0052 degrees.
TEST(LookTest, TheHorizonIsTheShownElevations)
{
    // elevation is the text line's two decimals; jsonElevation is the JSON form, which drops
    // trailing zeros; below is expected the same in both forms.
    const struct {
        const char* satLon;
        const char* elevation;
        const char* jsonElevation;
        bool below;
    } rows[] = {
        {"81.302483", "0.00", "0.0", false},
        {"81.3044", "0.00", "0.0", false},
        {"81.3047", "-0.01", "-0.01", true},
    };
    // At 81.302483 E the elevation is -0.003 and rounds to 0.00, so the satellite is on the
    // horizon; at 81.3047 E it is -0.0052, rounds to -0.01 and is below it.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.satLon);
        const CliRun text = RunCliOn({"look", "0", "0", row.satLon, "--date", "2026-06-01"});
        EXPECT_NE(text.out.find(std::string(", elevation ") + row.elevation + ", "),
                  std::string::npos)
            << text.out;
        // The text line marks a satellite below the horizon only by this suffix.
        EXPECT_EQ(text.out.ends_with(", below the horizon\n"), row.below) << text.out;
        const CliRun json =
            RunCliOn({"look", "--json", "0", "0", row.satLon, "--date", "2026-06-01"});
        EXPECT_NE(json.out.find(std::string("\"elevation\": ") + row.jsonElevation + ", "),
                  std::string::npos)
            << json.out;
        // The JSON flag must follow the shown elevation, just as the text line does.
        EXPECT_NE(
            json.out.find(std::string("\"below_horizon\": ") + (row.below ? "true" : "false")),
            std::string::npos)
            << json.out;
    }
}

// -0 is 0, as a longitude and as a height.
TEST(LookTest, MinusZeroIsZero)
{
    // The reference output, with plain 0 everywhere; both minus-zero forms must print exactly the
    // same bytes.
    const CliRun plain = RunCliOn({"look", "45", "0", "0", "--date", "2026-06-01"});
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"look", "45", "0", "-0", "--date", "2026-06-01"},
          std::vector<std::string>{"look", "45", "-0", "0", "--height", "-0", "--date",
                                   "2026-06-01"}}) {
        // args[3] is "-0" in the first command line and "0" in the second, so the trace tells the
        // two apart.
        SCOPED_TRACE(args[3]);
        const CliRun run = RunCliOn(args);
        EXPECT_EQ(run.status, kExitOk);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, plain.out);
    }
    // The longitude is shown as 0, not -0, in the text here and in the JSON below.
    EXPECT_TRUE(plain.out.starts_with("Satellite at 0: ")) << plain.out;
    const CliRun json = RunCliOn({"look", "--json", "45", "0", "-0", "--date", "2026-06-01"});
    EXPECT_TRUE(json.out.starts_with("[{\"longitude\": 0.0, ")) << json.out;
}

// Due north is 0.00, never 360.00, however the last digit rounds.
TEST(LookTest, DueNorthIsZero)
{
    // The satellite shares the longitude of a site south of the equator, so it lies due north; an
    // azimuth just under 360 must not print as 360.00.
    const CliRun run = RunCliOn({"look", "33:30S", "151E", "151E"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_TRUE(run.out.starts_with("Satellite at 151: azimuth 0.00, elevation ")) << run.out;
}

// The table row holds the figures themselves: at 9000 m the elevation goes from 37.25 to 37.24 and
// the range from 37989.3 to 37983.9 km. This test only checks that the output changes.
TEST(LookTest, HeightMovesTheSiteUp)
{
    const CliRun low = RunCliOn({"look", "45", "0", "10", "--date", "2026-06-01"});
    const CliRun high =
        RunCliOn({"look", "45", "0", "10", "--height", "9000", "--date", "2026-06-01"});
    EXPECT_EQ(high.status, kExitOk);
    EXPECT_NE(high.out, low.out);
}

// Each refusal exits with kExitBadInput, prints nothing to standard output, and writes one exact
// line to standard error.
TEST(LookTest, RefusesBadInputWithOneLine)
{
    // 91 fails the plain 0 to 90 range. 90:30N gets past that check but lies 90.5 degrees out, so
    // the pointing rule refuses it. The second satellite is named SAT_LON 2. "- 5" and "--5" are
    // refused as not numbers at all.
    const struct {
        std::vector<std::string> args;
        const char* err;
    } rows[] = {
        {{"look", "91", "0", "10"},
         "ostraven-cli: SITE_LAT: Please enter a number between 0 and 90.\n"},
        {{"look", "90:30N", "0", "10"},
         "ostraven-cli: SITE_LAT: A site for pointing lies at most 90 degrees from the equator.\n"},
        {{"look", "45", "0", "10E", "200W"},
         "ostraven-cli: SAT_LON 2: Please enter a number between 0 and 180.\n"},
        {{"look", "45", "0", "10N"}, "ostraven-cli: SAT_LON: a longitude takes E or W, not N.\n"},
        {{"look", "45", "0", "10", "--height", "20000"},
         "ostraven-cli: --height: Please enter a number between -1000 and 10000.\n"},
        {{"look", "45", "0", "10", "--height", "tall"},
         "ostraven-cli: --height: Please enter a number.\n"},
        {{"look", "45", "0", "10", "--height", "-1001"},
         "ostraven-cli: --height: Please enter a number between -1000 and 10000.\n"},
        {{"look", "45", "0", "10", "--height", "- 5"},
         "ostraven-cli: --height: Please enter a number.\n"},
        {{"look", "45", "0", "10", "--height", "--5"},
         "ostraven-cli: --height: Please enter a number.\n"},
        {{"look", "45", "0"}, "ostraven-cli: SAT_LON is required (see ostraven-cli --help)\n"},
    };
    // The rows have no name, so the expected message labels the trace.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.err);
        const CliRun run = RunCliOn(row.args);
        EXPECT_EQ(run.status, kExitBadInput);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, row.err);
    }
}

} // namespace

namespace {

// Where the horizontal field is weak the magnetic azimuth carries a caution,
// and where it is too weak for a compass there is none.
TEST(LookTest, SaysWhereACompassIsWeakOrUnreliable)
{
    // At this site the horizontal field is 3340 nT: a magnetic azimuth is still given, and the
    // caution is the last line of the output.
    const CliRun resolute = RunCliOn({"look", "74.70N", "94.83W", "100W", "--date", "2026-06-01"});
    EXPECT_EQ(resolute.status, kExitOk);
    EXPECT_NE(resolute.out.find("magnetic azimuth 200.45,"), std::string::npos) << resolute.out;
    EXPECT_TRUE(resolute.out.ends_with("\nThe horizontal magnetic field is weak here (3340 nT): "
                                       "take a compass bearing with caution.\n"))
        << resolute.out;
    const CliRun json =
        RunCliOn({"look", "--json", "74.70N", "94.83W", "100W", "--date", "2026-06-01"});
    EXPECT_NE(json.out.find("\"magnetic_azimuth\": 200.45, \"declination\": -15.09, "
                            "\"compass\": \"caution\"}"),
              std::string::npos)
        << json.out;

    // Here the field is 334 nT: the magnetic azimuth shows as none, while the declination is still
    // given.
    const CliRun pole = RunCliOn({"look", "64S", "136E", "136E", "--date", "2026-06-01"});
    EXPECT_NE(pole.out.find("magnetic azimuth none,"), std::string::npos) << pole.out;
    EXPECT_NE(pole.out.find("\nA compass is unreliable here: the horizontal magnetic field is too "
                            "weak (334 nT), so no magnetic azimuth is given.\n"),
              std::string::npos)
        << pole.out;
    const CliRun poleJson =
        RunCliOn({"look", "--json", "64S", "136E", "136E", "--date", "2026-06-01"});
    EXPECT_NE(poleJson.out.find("\"magnetic_azimuth\": null, \"declination\": 104.0, "
                                "\"compass\": \"unreliable\"}"),
              std::string::npos)
        << poleJson.out;

    // Without a declination there is no compass to judge.
    const CliRun outside =
        RunCliOn({"look", "--json", "40N", "90W", "101W", "--date", "2031-01-01"});
    // With a later --date there is no declination, so compass is null rather than "ok", "caution"
    // or "unreliable".
    EXPECT_NE(outside.out.find("\"compass\": null}"), std::string::npos) << outside.out;
}

} // namespace
