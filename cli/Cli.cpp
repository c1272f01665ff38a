#include "cli/Cli.h"

#include "cli/Batch.h"
#include "cli/Check.h"
#include "cli/FdStreams.h"
#include "cli/Fit.h"
#include "cli/Look.h"
#include "cli/Outage.h"
#include "cli/Report.h"
#include "cli/Solve.h"
#include "cli/StopSignals.h"
#include "cli/Sun.h"
#include "ui/model/Messages.h"

#include <CLI/CLI.hpp>

#include <array>
#include <limits>
#include <optional>
#include <string_view>

#ifndef OSTRAVEN_VERSION
#error "OSTRAVEN_VERSION must be defined by the build"
#endif

namespace {

constexpr const char* kDescription =
    "Calibrates the azimuth axis of a satellite-tracking antenna from two geostationary\n"
    "satellites, as the Ostraven form does, or from more, and finds the satellites'\n"
    "pointing angles.";

constexpr const char* kFooter =
    "Angles:\n"
    "  signed decimal degrees, north and east positive:    51.5   -0.1167\n"
    "  degrees, or degrees:minutes, with N, S, E or W:      51.5N  0.1167W  51:30N  0:7W\n"
    "  (letters in either case; N or S for a latitude, E or W for a longitude;\n"
    "  a negative value that starts with a point, such as -.5, must follow --)\n"
    "Ranges, as the form admits them:\n"
    "  latitude degrees 0 to 90, longitude degrees 0 to 180 (for a signed decimal,\n"
    "  its magnitude), minutes 0 to 59, azimuth counts 40 to 65000; look's --height\n"
    "  -1000 to 10000 metres above the WGS 84 ellipsoid; outage's --diameter 0.3 to\n"
    "  30 m, --frequency 1 to 50 GHz, --beamwidth 0.01 to 70 degrees, --year 1972\n"
    "  to 2100\n"
    "Exit status:\n"
    "  0 every result usable; 1 no usable calibration (a satellite below the horizon,\n"
    "  satellites too close, equal counts, offset ERROR, a negative value, a check\n"
    "  that cannot hold, a fit's reading off the line through the others, a sun\n"
    "  satellite below the horizon or overhead, or a batch row that is not ok); 2 bad\n"
    "  usage or input, or output that cannot be written; 130, 143, 129 batch stopped\n"
    "  by SIGINT, SIGTERM, SIGHUP\n"
    "See ostraven-cli(1).";

// CLI11's messages may end in blanks; ReportError escapes any line break
// that an argument brings into them.
std::string TrimEnd(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) {
        text.pop_back();
    }
    return text;
}

// CLI11 takes an argument that starts with one - for a short option, so a
// signed angle that is not a plain number (-inf, -x) would be reported as
// an unknown option or, worse, as a later argument that is missing. After
// the command's name every such argument but -h is the command's own: the
// arguments go on as the command's options, then --, then its positional
// arguments in their order. An option that takes a value keeps it, as
// --name=value. Arguments that need none of this go on unchanged.
std::vector<std::string> SortArguments(const CLI::App& app, const std::vector<std::string>& args)
{
    std::size_t i = 0;
    while (i < args.size() && args[i].starts_with('-') && args[i] != "--") {
        ++i;
    }
    if (i == args.size()) {
        return args;
    }
    const std::vector<const CLI::App*> named = app.get_subcommands(
        [&name = args[i]](const CLI::App* command) { return command->check_name(name); });
    if (named.empty()) {
        return args;
    }
    const CLI::App& command = *named.front();
    std::vector<std::string> front(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(i + 1));
    std::vector<std::string> positional;
    bool needed = false;
    for (++i; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            positional.insert(positional.end(), args.begin() + static_cast<std::ptrdiff_t>(i + 1),
                              args.end());
            break;
        }
        if (arg == "-h" || (arg.starts_with("--") && arg.size() > 2)) {
            const CLI::Option* option = command.get_option_no_throw(arg);
            if (option != nullptr && option->get_items_expected_min() > 0 &&
                arg.find('=') == std::string::npos && i + 1 < args.size() && args[i + 1].empty()) {
                // --name= would leave CLI11 waiting for a value, and it would
                // take the -- that follows: an empty value goes on apart.
                front.push_back(arg);
                front.push_back(args[++i]);
            } else if (option != nullptr && option->get_items_expected_min() > 0 &&
                       arg.find('=') == std::string::npos && i + 1 < args.size()) {
                front.push_back(arg + "=" + args[++i]);
            } else if (arg.ends_with('=') && arg.find('=') + 1 == arg.size()) {
                front.push_back(arg.substr(0, arg.size() - 1));
                front.emplace_back();
            } else {
                front.push_back(arg);
            }
        } else {
            needed = needed || (arg.size() > 1 && arg[0] == '-');
            positional.push_back(arg);
        }
    }
    if (!needed) {
        return args;
    }
    if (!positional.empty()) {
        front.emplace_back("--");
        front.insert(front.end(), positional.begin(), positional.end());
    }
    return front;
}

std::string SeeHelp(std::string_view command = {})
{
    std::string program(kProgramName);
    if (!command.empty()) {
        program.append(" ").append(command);
    }
    return FillMessage(kMsgCliSeeHelp, program);
}

std::string OptionName(const std::string& arg)
{
    return arg.substr(0, arg.find('='));
}

bool IsDashWord(const std::string& arg)
{
    return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.';
}

// The faults in the words as typed that CLI11 would report by another word:
// an unknown command or option ("A subcommand is required"), an option that
// needs a value and has none, or one argument too many, which once the
// arguments are sorted (SortArguments) would be reported beside a -- that
// the user never typed, or as the last argument instead of the dash word
// that took a place. Empty when there is none of these.
std::string FindWrongWord(const CLI::App& app, const std::vector<std::string>& args)
{
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with('-'); ++i) {
        if (args[i] == "--") {
            return {};
        }
        if (app.get_option_no_throw(OptionName(args[i])) == nullptr) {
            return FillMessage(kMsgCliNoSuchOption, args[i]) + SeeHelp();
        }
    }
    if (i == args.size()) {
        return {};
    }
    const std::vector<const CLI::App*> named = app.get_subcommands(
        [&name = args[i]](const CLI::App* command) { return command->check_name(name); });
    if (named.empty()) {
        std::string names;
        const std::vector<const CLI::App*> all = app.get_subcommands({});
        for (std::size_t c = 0; c < all.size(); ++c) {
            names += c == 0 ? "" : (c + 1 == all.size() ? kMsgCliListAnd : kMsgCliListComma);
            names += all[c]->get_name();
        }
        return FillMessage(kMsgCliNoSuchCommand, args[i], names) + SeeHelp();
    }
    const CLI::App& command = *named.front();
    const std::string& name = command.get_name();
    std::vector<std::string> positional;
    std::string dashWord;
    for (++i; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            positional.insert(positional.end(), args.begin() + static_cast<std::ptrdiff_t>(i + 1),
                              args.end());
            break;
        }
        if (arg == "-h") {
            continue;
        }
        if (arg.starts_with("--")) {
            const CLI::Option* option = command.get_option_no_throw(OptionName(arg));
            if (option == nullptr) {
                return FillMessage(kMsgCliCommandNoSuchOption, arg, name) + SeeHelp(name);
            }
            if (option->get_items_expected_min() > 0 && arg.find('=') == std::string::npos) {
                if (i + 1 == args.size()) {
                    return FillMessage(kMsgCliNeedsValue, arg) + SeeHelp(name);
                }
                ++i;
            }
            continue;
        }
        if (dashWord.empty() && IsDashWord(arg)) {
            dashWord = arg;
        }
        positional.push_back(arg);
    }
    std::size_t places = 0;
    for (const CLI::Option* option :
         command.get_options([](const CLI::Option* o) { return o->get_positional(); })) {
        const int most = option->get_items_expected_max();
        places = most < 0 || places + static_cast<std::size_t>(most) < places
                     ? std::numeric_limits<std::size_t>::max()
                     : places + static_cast<std::size_t>(most);
    }
    if (positional.size() <= places) {
        return {};
    }
    if (!dashWord.empty()) {
        return FillMessage(kMsgCliCommandNoSuchOption, dashWord, name) + SeeHelp(name);
    }
    std::string extra;
    for (std::size_t p = places; p < positional.size(); ++p) {
        extra += (p == places ? "" : " ") + positional[p];
    }
    return FillMessage(positional.size() - places == 1 ? kMsgCliArgumentNotExpected
                                                       : kMsgCliArgumentsNotExpected,
                       extra) +
           SeeHelp();
}

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err)
{
    CLI::App app(kDescription, std::string(kProgramName));
    app.set_version_flag("--version", std::string(kProgramName) + " " + OSTRAVEN_VERSION,
                         "Print the version and exit");
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.footer(kFooter);
    app.require_subcommand(1);

    CaseTexts texts{};
    std::array<std::string, 6> solveArgs;
    bool solveJson = false;
    CLI::App* solve = app.add_subcommand(
        "solve", "The three calibration values for one case, as the Solution window shows them");
    const std::array<const char*, 6> solveHelp = {
        "site latitude",         "site longitude",
        "satellite 1 longitude", "satellite 1 azimuth count",
        "satellite 2 longitude", "satellite 2 azimuth count"};
    for (std::size_t i = 0; i < solveArgs.size(); ++i) {
        solve->add_option(std::string(kSolveArgumentNames[i]), solveArgs[i], solveHelp[i])
            ->required();
    }
    solve->add_flag("--json", solveJson, "Print one JSON object instead of three lines");

    std::string batchFile = "-";
    CLI::App* batch = app.add_subcommand(
        "batch", "Every case of a CSV file, with its results, as CSV on standard output");
    batch->add_option("FILE", batchFile, "the CSV file; standard input when - or absent");

    std::string lookLat;
    std::string lookLon;
    std::vector<std::string> lookSats;
    std::string lookHeight;
    bool lookJson = false;
    CLI::App* look = app.add_subcommand(
        "look", "True azimuth, elevation and slant range of each satellite from the site");
    look->add_option("SITE_LAT", lookLat, "site latitude")->required();
    look->add_option("SITE_LON", lookLon, "site longitude")->required();
    look->add_option("SAT_LON", lookSats, "satellite longitudes, one or more")->required();
    CLI::Option* heightOption =
        look->add_option("--height", lookHeight, "site height above the ellipsoid, metres (0)");
    look->add_flag("--json", lookJson, "Print one JSON array instead of lines");
    std::string lookDate;
    CLI::Option* dateOption =
        look->add_option("--date", lookDate, "the magnetic model's date, YYYY-MM-DD (UTC today)");

    std::array<std::string, 6> checkArgs;
    std::string checkSat3Lon;
    std::string checkSat3Count;
    bool checkJson = false;
    CLI::App* check = app.add_subcommand(
        "check", "The count a calibration predicts at a third satellite, and the difference");
    for (std::size_t i = 0; i < checkArgs.size(); ++i) {
        check->add_option(std::string(kSolveArgumentNames[i]), checkArgs[i], solveHelp[i])
            ->required();
    }
    check->add_option("SAT3_LON", checkSat3Lon, "satellite 3 longitude")->required();
    CLI::Option* sat3CountOption =
        check->add_option("SAT3_COUNT", checkSat3Count, "azimuth count read at satellite 3");
    check->add_flag("--json", checkJson, "Print one JSON object instead of lines");

    std::string fitLat;
    std::string fitLon;
    std::vector<std::string> fitReadings;
    bool fitJson = false;
    CLI::App* fit = app.add_subcommand(
        "fit", "The three calibration values from two or more satellites, and any reading off");
    fit->add_option("SITE_LAT", fitLat, "site latitude")->required();
    fit->add_option("SITE_LON", fitLon, "site longitude")->required();
    fit->add_option("SAT_LON_COUNT", fitReadings,
                    "each satellite's longitude, then its azimuth count: 2 to 12 satellites")
        ->required();
    fit->add_flag("--json", fitJson, "Print one JSON object instead of lines");

    std::string sunLat;
    std::string sunLon;
    std::vector<std::string> sunSats;
    std::string sunHeight;
    std::string sunTime;
    std::string sunDate;
    bool sunJson = false;
    CLI::App* sun = app.add_subcommand(
        "sun", "The Sun's azimuth and elevation, or when it stands at each satellite's azimuth");
    sun->add_option("SITE_LAT", sunLat, "site latitude")->required();
    sun->add_option("SITE_LON", sunLon, "site longitude")->required();
    sun->add_option("SAT_LON", sunSats, "satellite longitudes: their shadow times instead");
    CLI::Option* sunHeightOption =
        sun->add_option("--height", sunHeight, "site height above the ellipsoid, metres (0)");
    CLI::Option* sunTimeOption =
        sun->add_option("--time", sunTime, "the Sun's moment, YYYY-MM-DDTHH:MM:SSZ (now)");
    CLI::Option* sunDateOption =
        sun->add_option("--date", sunDate, "the shadow times' day, YYYY-MM-DD (UTC today)");
    sun->add_flag("--json", sunJson, "Print JSON instead of lines");

    std::string outageLat;
    std::string outageLon;
    std::vector<std::string> outageSats;
    std::array<std::string, 5> outageValues;
    OutageOptions outageOptions;
    CLI::App* outage = app.add_subcommand(
        "outage", "The year's Sun outages: when the Sun passes behind each satellite");
    outage->add_option("SITE_LAT", outageLat, "site latitude")->required();
    outage->add_option("SITE_LON", outageLon, "site longitude")->required();
    outage->add_option("SAT_LON", outageSats, "satellite longitudes, one or more")->required();
    const std::array<CLI::Option*, 5> outageValueOptions = {
        outage->add_option("--diameter", outageValues[0], "the antenna's diameter, metres"),
        outage->add_option("--frequency", outageValues[1], "the frequency, GHz"),
        outage->add_option("--beamwidth", outageValues[2],
                           "the 3 dB beamwidth, degrees, in place of the two above"),
        outage->add_option("--year", outageValues[3], "the UTC year, YYYY (this year)"),
        outage->add_option("--height", outageValues[4],
                           "site height above the ellipsoid, metres (0)")};
    outage->add_flag("--json", outageOptions.bJson, "Print one JSON array instead of lines");
    outage->add_flag("--ics", outageOptions.bIcs, "Print an iCalendar file, one event an outage");

    // CLI11 takes -.5 for an option; -0.5 and -5 it leaves alone.
    for (const std::string& arg : args) {
        if (arg == "--") {
            break;
        }
        if (arg.size() >= 2 && arg[0] == '-' && arg[1] == '.') {
            ReportError(err, FillMessage(kMsgCliLeadingPoint, arg, arg.substr(1)));
            return kExitBadInput;
        }
    }

    if (const std::string wrong = FindWrongWord(app, args); !wrong.empty()) {
        ReportError(err, wrong);
        return kExitBadInput;
    }

    try {
        const std::vector<std::string> sorted = SortArguments(app, args);
        std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        return kExitOk;
    } catch (const CLI::ParseError& error) {
        ReportError(err, TrimEnd(error.what()) + SeeHelp());
        return kExitBadInput;
    }

    if (solve->parsed()) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = solveArgs[i];
        }
        return RunSolve(texts, solveJson, out, err);
    }
    if (batch->parsed()) {
        return RunBatchFile(batchFile, in, out, err);
    }
    if (check->parsed()) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = checkArgs[i];
        }
        std::optional<std::string_view> sat3Count;
        if (sat3CountOption->count() > 0) {
            sat3Count = checkSat3Count;
        }
        return RunCheck(texts, checkSat3Lon, sat3Count, checkJson, out, err);
    }
    if (fit->parsed()) {
        return RunFit(fitLat, fitLon, fitReadings, fitJson, out, err);
    }
    if (sun->parsed()) {
        const auto given = [](const CLI::Option* option, const std::string& value) {
            return option->count() > 0 ? std::optional<std::string_view>(value) : std::nullopt;
        };
        return RunSun(sunLat, sunLon, sunSats, given(sunHeightOption, sunHeight),
                      given(sunTimeOption, sunTime), given(sunDateOption, sunDate), sunJson, out,
                      err);
    }
    if (outage->parsed()) {
        const std::array<std::optional<std::string_view>*, 5> targets = {
            &outageOptions.diameter, &outageOptions.frequency, &outageOptions.beamwidth,
            &outageOptions.year, &outageOptions.height};
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (outageValueOptions[i]->count() > 0) {
                *targets[i] = outageValues[i];
            }
        }
        return RunOutage(outageLat, outageLon, outageSats, outageOptions, out, err);
    }
    std::optional<std::string_view> height;
    if (heightOption->count() > 0) {
        height = lookHeight;
    }
    std::optional<std::string_view> date;
    if (dateOption->count() > 0) {
        date = lookDate;
    }
    return RunLook(lookLat, lookLon, lookSats, height, lookJson, out, err, date);
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err)
{
    int status = RunCommand(args, in, out, err);
    // Every command's output is checked here, once it is all flushed: a
    // full disk, a closed pipe or a read-only descriptor is a failure.
    out.flush();
    // Output dropped because a stop signal came while it waited is no
    // failure: the exit status says that the run was stopped.
    if (!out && !(StopSignal() != 0 && OutputStoppedByASignal(out.rdbuf()))) {
        ReportError(err, FillMessage(kMsgCliOutputNotWritten, DescribeWriteFailure(out.rdbuf())));
        status = kExitBadInput;
    }
    if (const int signal = StopSignal(); signal != 0) {
        status = 128 + signal;
    }
    return status;
}
