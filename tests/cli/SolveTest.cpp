/*
 * Runs argument lists for the solve subcommand through RunCliOn and compares the exit status,
 * standard output and standard error exactly. Solved turns each worked case into its expected
 * text, and SolveCases puts those together with hand-written cases in one parameter list. Every
 * entry in that list is checked twice, once as plain lines and once with --json, against the same
 * status and error line. A second table checks usage errors: each must exit with kExitBadInput and
 * print one line on standard error, matched whole or by its start. The help and version tests
 * search the printed text for commands, angle forms, ranges and exit statuses.
 */
#include "CliRun.h"

#include "cli/Report.h"
#include "support/WorkedCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Puts "solve" first and --json last; entries is taken by value, so the caller's vector is left as
// it was. For example, Solve({"40N"}, true) gives {"solve", "40N", "--json"}.
Args Solve(Args entries, bool json = false)
{
    entries.insert(entries.begin(), "solve");
    if (json) {
        entries.push_back("--json");
    }
    return entries;
}

// The offset is taken as text so that "ERROR" can stand in its place. Lines(0, "30000", 0) gives
// "Azimuth Scale Factor: 0\nAzimuth Offset: 30000\nAzimuth Constant: 0\n".
std::string Lines(int scale, const std::string& offset, int constant)
{
    return "Azimuth Scale Factor: " + std::to_string(scale) + "\nAzimuth Offset: " + offset +
           "\nAzimuth Constant: " + std::to_string(constant) + "\n";
}

// A too-close pair prints nothing on standard output in the line form; the whole message goes to
// standard error.
const char* const kTooCloseLine =
    "ostraven-cli: Please choose two satellites with more seperation!\n";
// In the JSON form of the same result all three numbers are null, and the error line is unchanged.
const char* const kTooCloseJson =
    "{\"scale_factor\": null, \"offset\": null, \"constant\": null, \"status\": \"too_close\"}\n";

// ---------------------------------------------------------------------------
// The seven worked cases, each typed the way a technician might type it:
// with hemisphere letters, with degrees and minutes, and as signed decimals.

struct SolveCase {
    // Used as the test's name and by PrintTo, so it must be unique and must not hold anything but
    // letters, digits and underscores.
    const char* name;
    Args entries;
    int status;
    // Standard output expected without --json.
    std::string lines;
    // Standard output expected with --json.
    std::string json;
    // Standard error expected; it is the same in both forms.
    std::string err;
};

// Lets gtest show only the case's name for a failing parameter, not a dump of its bytes.
void PrintTo(const SolveCase& c, std::ostream* os)
{
    *os << c.name;
}

// The worked cases' results, as solve prints them.
SolveCase Solved(const char* name, const WorkedCase& w, Args entries)
{
    // A too-close pair gives no numbers at all, so the line text is empty.
    if (w.tooClose)
        return {name, std::move(entries), kExitNoCalibration, "", kTooCloseJson, kTooCloseLine};
    // The JSON text up to "status" is shared by the two cases below; an out-of-range offset is
    // written as null while the scale and constant keep their numbers.
    const std::string numbers = "{\"scale_factor\": " + std::to_string(w.scale) + ", \"offset\": " +
                                (w.offsetOutOfRange ? "null" : std::to_string(w.offset)) +
                                ", \"constant\": " + std::to_string(w.constant) + ", \"status\": ";
    // An out-of-range offset still prints all three lines, with ERROR for the offset. The exit
    // status is kExitNoCalibration, and standard error stays empty.
    if (w.offsetOutOfRange)
        return {name,
                std::move(entries),
                kExitNoCalibration,
                Lines(w.scale, "ERROR", w.constant),
                numbers + "\"offset_error\"}\n",
                ""};
    // Only this branch exits with kExitOk.
    return {name,
            std::move(entries),
            kExitOk,
            Lines(w.scale, std::to_string(w.offset), w.constant),
            numbers + "\"ok\"}\n",
            ""};
}

// Each worked case typed as a technician might type it, by the case whose
// results it must give.
const struct {
    const char* name;
    // Name of the WorkedCase whose results these entries must give, looked up by WorkedCaseNamed.
    const char* workedCase;
    // The six arguments in solve's order: site latitude and longitude, then each satellite's
    // longitude followed by its count.
    Args entries;
} kSpelledWorkedCases[] = {
    {"NorthernSiteLetters",
     "NorthernSiteSatellitesBothSides",
     {"40N", "90W", "101W", "30000", "72W", "34000"}},
    {"NorthernSiteSigned",
     "NorthernSiteSatellitesBothSides",
     {"40", "-90", "-101", "30000", "-72", "34000"}},
    {"SouthernSiteMinutes", "SouthernSite", {"33:30S", "151E", "156:0E", "30000", "140e", "34000"}},
    {"Satellite1OnMeridian", "Satellite1OnMeridian", {"40:0N", "0", "0E", "30000", "20", "34000"}},
    {"SymmetricAboutMeridian",
     "SymmetricAboutMeridian",
     {"40", "90:0W", "80W", "30000", "-100", "34000"}},
    {"NegativeOffset", "NegativeOffset", {"40N", "-90", "100W", "100", "120w", "5000"}},
    {"OffsetOutOfRange", "OffsetOutOfRange", {"40", "-90", "-100", "1000", "-101", "40000"}},
    {"SameLongitudeTwice", "SameLongitudeTwice", {"40N", "90W", "101W", "30000", "-101", "34000"}},
    // Exchanging the satellites with their counts changes nothing.
    {"SatellitesExchanged",
     "NorthernSiteSatellitesBothSides",
     {"40N", "90W", "72W", "34000", "101W", "30000"}},
};

// The cases around them, each with what it prints.
const SolveCase kOtherCases[] = {
    // Close but not too close: the constant passes the 32-bit range and comes
    // out negative, which the Solution window's note calls an error.
    {"NegativeConstant",
     {"40", "-90", "-101", "30000", "-101.00005", "34000"},
     kExitNoCalibration,
     Lines(714050495, "ERROR", -203759776),
     "{\"scale_factor\": 714050495, \"offset\": null, \"constant\": -203759776, \"status\": "
     "\"negative_value\"}\n",
     "ostraven-cli: Negative values signify calculation errors. Also, the Azimuth Offset is out "
     "of range (ERROR).\n"},
    // A negative constant with the offset in range is no "ok" either.
    {"NegativeConstantOffsetInRange",
     {"31.402048", "-101.000366", "-101", "60602", "-101.000093847340", "41569"},
     kExitNoCalibration,
     Lines(1774043901, "51910", std::numeric_limits<int>::min()),
     "{\"scale_factor\": 1774043901, \"offset\": 51910, \"constant\": -2147483648, "
     "\"status\": \"negative_value\"}\n",
     "ostraven-cli: Negative values signify calculation errors.\n"},
    // One East/West slip: satellite 1 lies 53.85 degrees below the horizon,
    // and a calibration on it would look as good as any.
    {"Satellite1BelowHorizon",
     {"40N", "90W", "101E", "30000", "72W", "34000"},
     kExitNoCalibration,
     "",
     "{\"scale_factor\": null, \"offset\": null, \"constant\": null, \"status\": "
     "\"below_horizon\"}\n",
     "ostraven-cli: Satellite 1 is below the horizon at this site. Check its longitude and its "
     "East/West choice.\n"},
    // Too close and below: the horizon is told, as on the form.
    {"BelowHorizonAndTooClose",
     {"40N", "90W", "90E", "30000", "90E", "34000"},
     kExitNoCalibration,
     "",
     "{\"scale_factor\": null, \"offset\": null, \"constant\": null, \"status\": "
     "\"below_horizon\"}\n",
     "ostraven-cli: Satellite 1 is below the horizon at this site. Check its longitude and its "
     "East/West choice.\n"},
    {"Satellite2BelowHorizon",
     {"40N", "90W", "101W", "30000", "72E", "34000"},
     kExitNoCalibration,
     "",
     "{\"scale_factor\": null, \"offset\": null, \"constant\": null, \"status\": "
     "\"below_horizon\"}\n",
     "ostraven-cli: Satellite 2 is below the horizon at this site. Check its longitude and its "
     "East/West choice.\n"},
    // A site past the pole, which the form's boxes admit, sees nothing.
    {"SitePastThePole",
     {"90:59N", "90W", "101W", "30000", "72W", "34000"},
     kExitNoCalibration,
     "",
     "{\"scale_factor\": null, \"offset\": null, \"constant\": null, \"status\": "
     "\"below_horizon\"}\n",
     "ostraven-cli: Satellite 1 is below the horizon at this site. Check its longitude and its "
     "East/West choice.\n"},
    // The sensor did not move: the engine's 0, the count and 0, not usable.
    {"CountsEqual",
     {"40N", "90W", "101W", "30000", "72W", "30000"},
     kExitNoCalibration,
     Lines(0, "30000", 0),
     "{\"scale_factor\": 0, \"offset\": 30000, \"constant\": 0, \"status\": "
     "\"counts_equal\"}\n",
     "ostraven-cli: The two azimuth counts are equal: the sensor did not move between the "
     "satellites.\n"},
};

// Spelled worked cases come first and the hand-written ones follow. Each entry in
// kSpelledWorkedCases becomes one SolveCase, whose expected results come from the worked case it
// names.
std::vector<SolveCase> SolveCases()
{
    std::vector<SolveCase> cases;
    for (const auto& row : kSpelledWorkedCases)
        cases.push_back(Solved(row.name, WorkedCaseNamed(row.workedCase), row.entries));
    // kOtherCases already holds its expected text, so it is copied in as it stands.
    cases.insert(cases.end(), std::begin(kOtherCases), std::end(kOtherCases));
    return cases;
}

class SolveCaseTest : public ::testing::TestWithParam<SolveCase> {};

TEST_P(SolveCaseTest, PrintsTheSolutionWindowsLines)
{
    const SolveCase& c = GetParam();
    // Plain form: the entries are run with no --json, and the three lines must match exactly.
    const CliRun run = RunCliOn(Solve(c.entries));
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.lines);
    EXPECT_EQ(run.err, c.err);
}

TEST_P(SolveCaseTest, PrintsOneJsonObject)
{
    const SolveCase& c = GetParam();
    // The same entries with --json appended, which must print one JSON object on one line.
    const CliRun run = RunCliOn(Solve(c.entries, true));
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.json);
    EXPECT_EQ(run.err, c.err);
}

// Each instance is named by its name field; gtest requires these names to be unique within the
// suite.
INSTANTIATE_TEST_SUITE_P(WorkedCases, SolveCaseTest, ::testing::ValuesIn(SolveCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------
// Bad usage and bad input: exit status 2, nothing on standard output, and
// one line on standard error that names the argument and the rule.

struct UsageCase {
    const char* name;
    Args args;
    // A trailing "..." means only the text before it must start the error line.
    std::string err; // the whole line, or its start when it ends in "..."
};

void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

// Apart from NoCommand and UnknownCommand, every row's arguments are built with Solve and so begin
// with "solve".
const UsageCase kUsageCases[] = {
    {"NoCommand", {}, "ostraven-cli: A subcommand is required (see ostraven-cli --help)\n"},
    {"UnknownCommand", {"frobnicate"}, "ostraven-cli: ..."},
    {"MissingArgument", Solve({"40N", "90W", "101W", "30000", "72W"}),
     "ostraven-cli: SAT2_COUNT is required (see ostraven-cli --help)\n"},
    {"ExtraArgument", Solve({"40N", "90W", "101W", "30000", "72W", "34000", "7"}),
     "ostraven-cli: ..."},
    {"UnknownOption", Solve({"40N", "90W", "101W", "30000", "72W", "34000", "--xml"}),
     "ostraven-cli: ..."},
    {"LatitudeOutOfRange", Solve({"91", "90W", "101W", "30000", "72W", "34000"}),
     "ostraven-cli: SITE_LAT: Please enter a number between 0 and 90.\n"},
    {"LongitudeOutOfRange", Solve({"40N", "90W", "181W", "30000", "72W", "34000"}),
     "ostraven-cli: SAT1_LON: Please enter a number between 0 and 180.\n"},
    {"MinutesOutOfRange", Solve({"40N", "90W", "101W", "30000", "72:60W", "34000"}),
     "ostraven-cli: SAT2_LON (minutes): Please enter an integer between 0 and 59.\n"},
    {"CountOutOfRange", Solve({"40N", "90W", "101W", "30000", "72W", "39"}),
     "ostraven-cli: SAT2_COUNT: Please enter an integer between 40 and 65000.\n"},
    {"CountNotAnInteger", Solve({"40N", "90W", "101W", "30000.5", "72W", "34000"}),
     "ostraven-cli: SAT1_COUNT: Please enter an integer.\n"},
    {"NotANumber", Solve({"40N", "west", "101W", "30000", "72W", "34000"}),
     "ostraven-cli: SITE_LON: Please enter a number.\n"},
    {"SignAndLetter", Solve({"-5N", "90W", "101W", "30000", "72W", "34000"}),
     "ostraven-cli: SITE_LAT: give a sign or a hemisphere letter, not both.\n"},
    {"WrongLetter", Solve({"40N", "90N", "101W", "30000", "72W", "34000"}),
     "ostraven-cli: SITE_LON: a longitude takes E or W, not N.\n"},
    // The first bad argument in the command's order is the one reported.
    {"FirstBadArgumentReported", Solve({"40N", "190W", "101W", "0", "72W", "34000"}),
     "ostraven-cli: SITE_LON: Please enter a number between 0 and 180.\n"},
    // A signed angle that CLI11 would take for an option is still the
    // argument in its place, and named as such.
    {"DashWordInPlace", Solve({"40", "-inf", "101W", "30000", "72W", "34000"}),
     "ostraven-cli: SITE_LON: Please enter a number.\n"},
    {"DashWordLast", Solve({"40", "90W", "101W", "30000", "72W", "-x"}),
     "ostraven-cli: SAT2_COUNT: Please enter an integer.\n"},
    {"LineBreakEscaped", Solve({"40N", "90W", "101W", "30000", "72W", "34000", "7\n8"}),
     "ostraven-cli: The following argument was not expected: 7\\n8 (see ostraven-cli --help)\n"},
    {"NegativeWithLeadingPoint", Solve({"40", "-.5", "101W", "30000", "72W", "34000"}),
     "ostraven-cli: -.5: a negative number that starts with a point must follow --, or be "
     "written -0.5\n"},
};

class UsageCaseTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageCaseTest, RefusesWithOneLine)
{
    const UsageCase& c = GetParam();
    const CliRun run = RunCliOn(c.args);
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_EQ(run.out, "");
    // Exactly one newline, and it must be the last character, so standard error holds a single
    // whole line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The check on back() comes after this, because back() on an empty string is undefined.
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.back(), '\n');
    const std::string ellipsis = "...";
    // For "ostraven-cli: ...", the line only has to begin with "ostraven-cli: ".
    if (c.err.ends_with(ellipsis)) {
        EXPECT_TRUE(run.err.starts_with(c.err.substr(0, c.err.size() - ellipsis.size())))
            << run.err;
    } else {
        EXPECT_EQ(run.err, c.err);
    }
}

INSTANTIATE_TEST_SUITE_P(Solve, UsageCaseTest, ::testing::ValuesIn(kUsageCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SolveTest, EverythingAfterDoubleDashIsAnArgument)
{
    // After "--", both "-.5" and "-11" are taken as positional arguments. The same "-.5" without
    // "--" is refused in NegativeWithLeadingPoint.
    const CliRun run =
        RunCliOn({"solve", "--json", "--", "40", "-.5", "-11", "30000", "-72", "34000"});
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("{\"scale_factor\": ")) << run.out;
    // The calibration itself is not checked here, only that the input was accepted; the status may
    // be kExitOk or kExitNoCalibration.
    EXPECT_NE(run.status, kExitBadInput);
}

// ---------------------------------------------------------------------------
// --help and --version.

TEST(HelpTest, ListsTheCommandsTheAngleFormsAndTheRanges)
{
    const CliRun run = RunCliOn({"--help"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    // Each command, the angle forms in decimal, letter and degrees:minutes spelling, and the
    // accepted ranges must all appear somewhere in the help text.
    for (const char* expected :
         {"solve", "batch", "look", "--version", "51.5", "-0.1167", "51.5N", "0.1167W", "51:30N",
          "0:7W", "0 to 90", "0 to 180", "0 to 59", "40 to 65000"}) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
    }
}

TEST(HelpTest, ListsEveryExitStatus)
{
    const CliRun run = RunCliOn({"--help"});
    const std::size_t start = run.out.find("Exit status:");
    ASSERT_NE(start, std::string::npos) << run.out;
    // The list wraps where it likes: read it as one line.
    std::string list;
    // Takes the text from "Exit status:" up to "See ". If "See " is missing, npos minus start runs
    // past the end, and substr keeps the rest of the output.
    for (const char c : run.out.substr(start, run.out.find("See ", start) - start)) {
        // Any run of spaces and line breaks becomes one space, and leading ones are dropped. For
        // example, "1 no\n   usable" becomes "1 no usable".
        if (c != ' ' && c != '\n')
            list.push_back(c);
        else if (!list.empty() && list.back() != ' ')
            list.push_back(' ');
    }
    const struct {
        const char* name;
        const char* expected;
    } rows[] = {
        {"Usable", "0 every result usable"},
        {"Unusable", "1 no usable calibration ("},
        {"BelowHorizon", "a satellite below the horizon"},
        {"TooClose", "satellites too close"},
        {"EqualCounts", "equal counts"},
        {"OffsetError", "offset ERROR"},
        {"NegativeValue", "a negative value"},
        {"CheckCannotHold", "a check that cannot hold"},
        {"FitReadingOff", "a fit's reading off the line through the others"},
        {"SunWithoutShadowTime", "a sun satellite below the horizon or overhead"},
        {"BatchRowNotOk", "a batch row that is not ok"},
        {"BadInput", "2 bad usage or input"},
        {"UnwritableOutput", "output that cannot be written"},
        {"Stopped", "130, 143, 129 batch stopped by SIGINT, SIGTERM, SIGHUP"},
    };
    // Each phrase only has to occur somewhere in the joined list, so the order of the entries is
    // not checked.
    for (const auto& row : rows)
        EXPECT_NE(list.find(row.expected), std::string::npos) << row.name << " in: " << list;
}

TEST(HelpTest, EachCommandHasItsOwn)
{
    const struct {
        const char* command;
        const char* expected;
    } rows[] = {{"solve", "SITE_LAT SITE_LON SAT1_LON SAT1_COUNT SAT2_LON SAT2_COUNT"},
                {"batch", "FILE"},
                {"look", "--height"},
                {"fit", "SITE_LAT SITE_LON SAT_LON_COUNT..."}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        // Asking a subcommand for --help must exit with kExitOk and show that command's own
        // arguments or options.
        const CliRun run = RunCliOn({row.command, "--help"});
        EXPECT_EQ(run.status, kExitOk);
        EXPECT_NE(run.out.find(row.expected), std::string::npos) << run.out;
    }
}

TEST(VersionTest, PrintsTheProjectVersion)
{
    const CliRun run = RunCliOn({"--version"});
    EXPECT_EQ(run.status, kExitOk);
    // The expected text is built from the OSTRAVEN_VERSION macro, so it follows the project's
    // version without being edited here.
    EXPECT_EQ(run.out, std::string("ostraven-cli ") + OSTRAVEN_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

} // namespace
