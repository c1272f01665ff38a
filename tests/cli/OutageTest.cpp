/*
 * Runs the outage command through RunCliOn and checks how it reads its arguments and shows the Sun
 * outages the engine finds. The text lines are checked against the JSON of the same run. The
 * antenna may be given by beamwidth or by dish and band. Other tests cover satellites below the
 * horizon, days with the Sun below the horizon, the default year, refusals, the ends of each range
 * and the iCalendar output. Outage builds a command line from its pieces, Lines splits output into
 * lines, and kKu is the antenna most runs share.
 */
#include "CliRun.h"

#include "cli/Report.h"
#include "engine/SunOutage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The figures are the engine's, which its own tests hold to a brute-force
// scan; here what matters is how they are read and shown.

const std::vector<std::string> kKu = {"--diameter", "1.2", "--frequency", "12"};

// Puts "outage" first and the antenna words last; args is taken by value, so the caller's vector
// is left as it was.
std::vector<std::string> Outage(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.begin(), "outage");
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Only text ended by a newline counts as a line: an empty output gives no lines, and anything
// after the last newline is dropped.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Each pass looks for the next newline from just past the previous one.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return lines;
}

TEST(OutageCommand, OneLinePerOutageAsTheJsonGivesIt)
{
    // The same command line run twice, once as text and once as JSON, so each text line can be
    // held to its JSON outage.
    const CliRun text = RunCliOn(Outage({"40N", "90W", "101W", "--year", "2027"}, kKu));
    const CliRun json = RunCliOn(Outage({"40N", "90W", "101W", "--year", "2027", "--json"}, kKu));
    ASSERT_EQ(text.status, kExitOk) << text.err;
    ASSERT_EQ(json.status, kExitOk) << json.err;
    EXPECT_EQ(text.err, "");

    // Parsed in order, to see the keys' order.
    const nlohmann::ordered_json array = nlohmann::ordered_json::parse(json.out);
    // One satellite was given, so the array has one element.
    ASSERT_EQ(array.size(), 1u);
    const nlohmann::ordered_json& satellite = array[0];
    // The keys, in their order.
    std::vector<std::string> keys;
    for (const auto& [key, value] : satellite.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"longitude", "azimuth", "elevation", "below_horizon",
                                              "beamwidth", "half_angle", "outages"}));
    EXPECT_EQ(satellite["longitude"], -101.0);
    // Compared exactly as doubles: the output rounds to fixed decimals, and parsing gives back
    // that same double.
    EXPECT_EQ(satellite["azimuth"], 196.84);
    EXPECT_EQ(satellite["below_horizon"], false);
    EXPECT_EQ(satellite["beamwidth"], 1.457);
    EXPECT_EQ(satellite["half_angle"], 0.995);

    const std::vector<std::string> lines = Lines(text.out);
    // One text line per outage, in the same order; at least four, so the loop checks more than a
    // single day.
    ASSERT_EQ(lines.size(), satellite["outages"].size());
    ASSERT_GE(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::ordered_json& o = satellite["outages"][i];
        std::vector<std::string> outageKeys;
        for (const auto& [key, value] : o.items()) {
            outageKeys.push_back(key);
        }
        EXPECT_EQ(outageKeys, (std::vector<std::string>{"start", "peak", "end", "separation",
                                                        "azimuth_rate", "elevation_rate"}));
        // The first ten characters of a timestamp are the date and everything from the twelfth on
        // is the time, so a line gives the date once and then the three times.
        const std::string start = o["start"];
        const std::string peak = o["peak"];
        const std::string end = o["end"];
        char separation[16];
        // Three decimals, as the line shows the separation.
        std::snprintf(separation, sizeof separation, "%.3f", o["separation"].get<double>());
        // All three on one day here: the Sun passes at midday.
        EXPECT_EQ(lines[i], "Satellite at -101: " + start.substr(0, 10) + " " + start.substr(11) +
                                " to " + end.substr(11) + ", peak " + peak.substr(11) + ", " +
                                separation + "\xC2\xB0 apart");
        // The Sun moves west, through the south, a quarter of a degree a
        // minute.
        EXPECT_GT(o["azimuth_rate"].get<double>(), 0.1);
        // Between 0.1 and 0.5 degrees a minute, which brackets the Sun's quarter of a degree.
        EXPECT_LT(o["azimuth_rate"].get<double>(), 0.5);
    }
}

TEST(OutageCommand, TheAntennaByItsBeamwidthOrByItsDishAndBand)
{
    // 1.2 m at 12 GHz is a beamwidth of 1.4573 degrees.
    const CliRun dish = RunCliOn(Outage({"40N", "90W", "101W", "--year", "2027"}, kKu));
    // Output identical to the dish run means 1.457326 degrees gives the same outages as 1.2 m at
    // 12 GHz.
    const CliRun beam =
        RunCliOn({"outage", "40N", "90W", "101W", "--year", "2027", "--beamwidth", "1.457326"});
    EXPECT_EQ(beam.status, kExitOk);
    EXPECT_EQ(beam.out, dish.out);
    // A wider beam: longer outages on more days.
    const CliRun wide =
        RunCliOn({"outage", "40N", "90W", "101W", "--year", "2027", "--beamwidth", "3"});
    // A 3 degree beam against 1.457 must give more lines, which here means more outages.
    EXPECT_GT(Lines(wide.out).size(), Lines(dish.out).size());
}

TEST(OutageCommand, SatellitesBelowTheHorizonSaySoAndExitOne)
{
    // From 40N 0E both satellites are below the horizon. The exit is kExitNoCalibration, not
    // kExitOk, with one line each in the order given.
    CliRun run = RunCliOn(Outage({"40N", "0E", "100W", "101W", "--year", "2027"}, kKu));
    EXPECT_EQ(run.status, kExitNoCalibration);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Satellite at -100: below the horizon at this site, so no outage.");
    EXPECT_EQ(lines[1], "Satellite at -101: below the horizon at this site, so no outage.");

    // JSON keeps the satellite but marks it below the horizon, with a negative elevation and an
    // empty outage list.
    run = RunCliOn(Outage({"40N", "0E", "100W", "--year", "2027", "--json"}, kKu));
    EXPECT_EQ(run.status, kExitNoCalibration);
    const nlohmann::json satellite = nlohmann::json::parse(run.out)[0];
    EXPECT_EQ(satellite["below_horizon"], true);
    EXPECT_LT(satellite["elevation"].get<double>(), 0.0);
    EXPECT_TRUE(satellite["outages"].empty());

    // The calendar cannot say so: standard error does.
    run = RunCliOn(Outage({"40N", "0E", "100W", "--year", "2027", "--ics"}, kKu));
    EXPECT_EQ(run.status, kExitNoCalibration);
    EXPECT_EQ(run.err,
              "ostraven-cli: Satellite at -100: below the horizon at this site, so no outage.\n");
    EXPECT_EQ(run.out.find("BEGIN:VEVENT"), std::string::npos);
}

TEST(OutageCommand, DaysWithTheSunBelowTheHorizonAtThePeakSaySo)
{
    // From 50N 0E a satellite at 76.3W stands a quarter of a degree above
    // the western horizon: the Sun sets behind it on some days, and on
    // others passes behind it out of sight.
    const CliRun run =
        RunCliOn({"outage", "50N", "0E", "76.3W", "--year", "2027", "--beamwidth", "1.5"});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    // The engine is called with the same site, satellite, beamwidth and year; its count of days
    // with the Sun below the horizon is the count of such lines expected.
    const SunOutageCalendar calendar = FindSunOutages(50.0, 0.0, 0.0, -76.3, 1.5, 2027);
    // Without this check, zero lines would match zero days and the test would pass without testing
    // anything.
    ASSERT_FALSE(calendar.sunBelowHorizon.empty());
    std::size_t below = 0;
    for (const std::string& line : Lines(run.out)) {
        if (line.ends_with(", the Sun below the horizon at the peak, so no outage.")) {
            ++below;
            EXPECT_TRUE(line.starts_with("Satellite at -76.3: 2027-")) << line;
        }
    }
    EXPECT_EQ(below, calendar.sunBelowHorizon.size());
}

TEST(OutageCommand, ASatelliteOverheadHasNoAzimuth)
{
    // The smallest beamwidth, with the satellite straight above a site at 0 N 0 E.
    const CliRun run =
        RunCliOn({"outage", "0", "0", "0", "--year", "2027", "--beamwidth", "0.01", "--json"});
    EXPECT_EQ(run.status, kExitOk);
    // Straight overhead a satellite has no azimuth.
    const nlohmann::json satellite = nlohmann::json::parse(run.out)[0];
    EXPECT_TRUE(satellite["azimuth"].is_null());
    EXPECT_EQ(satellite["elevation"], 90.0);
}

// Without --year, the first outage must fall in the current UTC year, read from the clock.
TEST(OutageCommand, TheCurrentYearByDefault)
{
    const CliRun run = RunCliOn(Outage({"40N", "90W", "101W", "--json"}, kKu));
    EXPECT_EQ(run.status, kExitOk);
    const nlohmann::json satellite = nlohmann::json::parse(run.out)[0];
    ASSERT_FALSE(satellite["outages"].empty());
    const std::string start = satellite["outages"][0]["start"];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    EXPECT_EQ(std::stoi(start.substr(0, 4)), utc.tm_year + 1900);
}

TEST(OutageCommand, BadArgumentsAreRefusedInOneLine)
{
    // message leaves out the program prefix and the newline, which the loop adds.
    struct Refusal {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    // "12e9" is read as a number and refused by the range. "--diameter=-1" joins the value with
    // "=" so that the minus is not taken as an option. "nan" is refused as not a number. A year
    // must be four bare digits from 1972 to 2100.
    const std::vector<Refusal> refusals = {
        {"no antenna",
         {"40N", "90W", "101W"},
         "the antenna is missing: give --diameter and --frequency, or --beamwidth."},
        {"diameter alone",
         {"40N", "90W", "101W", "--diameter", "1.2"},
         "--diameter: needs --frequency too, or give --beamwidth alone."},
        {"frequency alone",
         {"40N", "90W", "101W", "--frequency", "12"},
         "--frequency: needs --diameter too, or give --beamwidth alone."},
        {"both antennas",
         {"40N", "90W", "101W", "--beamwidth", "1", "--diameter", "1.2"},
         "--beamwidth: give the beamwidth, or the diameter and the frequency, not both."},
        {"dish too small",
         {"40N", "90W", "101W", "--diameter", "0.29", "--frequency", "12"},
         "--diameter: Please enter a number between 0.3 and 30."},
        {"dish too large",
         {"40N", "90W", "101W", "--diameter", "31", "--frequency", "12"},
         "--diameter: Please enter a number between 0.3 and 30."},
        {"frequency too low",
         {"40N", "90W", "101W", "--diameter", "1.2", "--frequency", "0.9"},
         "--frequency: Please enter a number between 1 and 50."},
        {"frequency too high",
         {"40N", "90W", "101W", "--diameter", "1.2", "--frequency", "51"},
         "--frequency: Please enter a number between 1 and 50."},
        {"frequency in Hz",
         {"40N", "90W", "101W", "--diameter", "1.2", "--frequency", "12e9"},
         "--frequency: Please enter a number between 1 and 50."},
        {"negative diameter",
         {"40N", "90W", "101W", "--diameter=-1", "--frequency", "12"},
         "--diameter: Please enter a number between 0.3 and 30."},
        {"diameter not a number",
         {"40N", "90W", "101W", "--diameter", "big", "--frequency", "12"},
         "--diameter: Please enter a number."},
        {"diameter NaN",
         {"40N", "90W", "101W", "--diameter", "nan", "--frequency", "12"},
         "--diameter: Please enter a number."},
        {"beamwidth zero",
         {"40N", "90W", "101W", "--beamwidth", "0"},
         "--beamwidth: Please enter a number between 0.01 and 70."},
        {"beamwidth too wide",
         {"40N", "90W", "101W", "--beamwidth", "71"},
         "--beamwidth: Please enter a number between 0.01 and 70."},
        {"year too early",
         {"40N", "90W", "101W", "--beamwidth", "1", "--year", "1971"},
         "--year: 1971 lies outside the years the Sun is computed for, 1972 to 2100."},
        {"year too late",
         {"40N", "90W", "101W", "--beamwidth", "1", "--year", "2101"},
         "--year: 2101 lies outside the years the Sun is computed for, 1972 to 2100."},
        {"year short",
         {"40N", "90W", "101W", "--beamwidth", "1", "--year", "27"},
         "--year: \"27\" is not a year written YYYY."},
        {"year empty",
         {"40N", "90W", "101W", "--beamwidth", "1", "--year", ""},
         "--year: \"\" is not a year written YYYY."},
        {"year signed",
         {"40N", "90W", "101W", "--beamwidth", "1", "--year", "+2027"},
         "--year: \"+2027\" is not a year written YYYY."},
        {"json and ics",
         {"40N", "90W", "101W", "--beamwidth", "1", "--json", "--ics"},
         "--ics: give --json or --ics, not both."},
        {"site latitude",
         {"91N", "90W", "101W", "--beamwidth", "1"},
         "SITE_LAT: Please enter a number between 0 and 90."},
        {"site letter",
         {"40E", "90W", "101W", "--beamwidth", "1"},
         "SITE_LAT: a latitude takes N or S, not E."},
        {"height",
         {"40N", "90W", "101W", "--beamwidth", "1", "--height", "20000"},
         "--height: Please enter a number between -1000 and 10000."},
        {"second satellite",
         {"40N", "90W", "101W", "200W", "--beamwidth", "1"},
         "SAT_LON 2: Please enter a number between 0 and 180."},
    };
    for (const Refusal& r : refusals) {
        // No antenna words are added; each row carries its own.
        const CliRun run = RunCliOn(Outage(r.args, {}));
        EXPECT_EQ(run.status, kExitBadInput) << r.name;
        EXPECT_EQ(run.out, "") << r.name;
        EXPECT_EQ(run.err, "ostraven-cli: " + r.message + "\n") << r.name;
    }
    // No satellite at all is the parser's: one line, exit 2.
    const CliRun run = RunCliOn({"outage", "40N", "90W", "--beamwidth", "1"});
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
}

TEST(OutageCommand, TheRangesEndsAreAccepted)
{
    // Both ends of every antenna range are accepted, and 2100 is the last year accepted.
    const std::vector<std::vector<std::string>> accepted = {
        {"--diameter", "0.3", "--frequency", "50"},
        {"--diameter", "30", "--frequency", "1"},
        {"--beamwidth", "0.01"},
        {"--beamwidth", "70"},
    };
    // antenna[1] is the diameter or the beamwidth, naming the row in a failure.
    for (const std::vector<std::string>& antenna : accepted) {
        const CliRun run = RunCliOn(Outage({"40N", "90W", "101W", "--year", "2100"}, antenna));
        EXPECT_EQ(run.status, kExitOk) << antenna[1] << run.err;
        EXPECT_EQ(run.err, "");
    }
}

TEST(OutageCommand, TheCalendarIsWrittenTheSameEachTime)
{
    const std::vector<std::string> args =
        Outage({"40N", "90W", "101W", "72W", "--year", "2027", "--height", "300", "--ics"}, kKu);
    // Two satellites and a height run through more of the calendar writer; both runs must write
    // the same bytes.
    const CliRun first = RunCliOn(args);
    const CliRun second = RunCliOn(args);
    ASSERT_EQ(first.status, kExitOk) << first.err;
    EXPECT_EQ(first.out, second.out);
    // Every line ends in CRLF, none longer than 75 octets.
    ASSERT_TRUE(first.out.ends_with("END:VCALENDAR\r\n"));
    std::size_t from = 0;
    // Each CRLF-ended line is at most 75 octets and holds no bare newline.
    for (std::size_t at = first.out.find("\r\n"); at != std::string::npos;
         at = first.out.find("\r\n", from)) {
        EXPECT_LE(at - from, 75u) << first.out.substr(from, at - from);
        EXPECT_EQ(first.out.substr(from, at - from).find('\n'), std::string::npos);
        from = at + 2;
    }
    // Nothing may follow the last CRLF.
    EXPECT_EQ(from, first.out.size());
}

TEST(OutageCommand, HelpNamesTheCommandItsAntennaOptionsAndTheirRanges)
{
    // The top-level help names the command and the ranges of its antenna options; "--diameter 0.3
    // to" leaves the upper end and the unit unchecked.
    const CliRun top = RunCliOn({"--help"});
    EXPECT_EQ(top.status, kExitOk);
    for (const char* expected : {"outage", "--diameter 0.3 to", "--frequency 1 to 50 GHz",
                                 "--beamwidth 0.01 to 70 degrees"}) {
        EXPECT_NE(top.out.find(expected), std::string::npos) << expected;
    }
    // The command's own help names every argument and option.
    const CliRun own = RunCliOn({"outage", "--help"});
    EXPECT_EQ(own.status, kExitOk);
    for (const char* expected : {"SITE_LAT", "SAT_LON", "--diameter", "--frequency", "--beamwidth",
                                 "--year", "--height", "--json", "--ics"}) {
        EXPECT_NE(own.out.find(expected), std::string::npos) << expected;
    }
}

} // namespace
