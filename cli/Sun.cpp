/*
 * Runs the sun command in two modes. With no satellites, it gives the Sun's azimuth and elevation
 * at the site for one moment, taken from --time or from the system clock. With satellites, it
 * takes each satellite's look azimuth and lists the times FindSunShadowTimes finds for it on one
 * UTC day, given by --date or today. Both modes read the site as look does and check every moment
 * or day start against the years the Sun model covers. The result is written as lines or as a
 * single JSON line.
 */
#include "cli/Sun.h"

#include "cli/Arguments.h"
#include "cli/JsonText.h"
#include "cli/ModelDate.h"
#include "cli/Report.h"
#include "engine/Pointing.h"
#include "engine/Sun.h"
#include "ui/model/Messages.h"
#include "ui/model/PointingReport.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>

namespace {

// Both bounds are inclusive. Every moment and every day start passes this check before any Sun
// calculation uses it.
bool InYears(std::int64_t seconds)
{
    return seconds >= kSunFirstUtcSeconds && seconds <= kSunLastUtcSeconds;
}

// A moment that sun reads: POSIX seconds, or the leap second 23:59:60 of
// a day, which POSIX counts leave out.
struct SunMoment {
    std::int64_t nSeconds = 0; ///< in a leap second, its day's 23:59:59
    // Only ReadUtcTime sets this, for a seconds field of 60. MomentText then writes the seconds
    // back as 60 instead of 59.
    bool bLeap = false;
};

// YYYY-MM-DDTHH:MM:SSZ, a real date and a time of day; 23:59:60 only on a
// day that ends with a leap second.
bool ReadUtcTime(std::string_view text, std::string_view name, SunMoment& moment,
                 std::string& error)
{
    ModelDate date{};
    int hour = 0;
    int minute = 0;
    int second = 0;
    // ReadModelDate's own message is thrown away, so any fault of shape or date is reported below
    // as a single not-a-UTC-time message.
    std::string ignored;
    // The layout is fixed: 'T' at 10, ':' at 13 and 16, 'Z' at 19, and two digits each at 11, 14
    // and 17. A 60th second passes only at 23:59, so 12:00:60 is refused here, before any
    // leap-second check.
    const bool shaped =
        text.size() == 20 && text[10] == 'T' && text[13] == ':' && text[16] == ':' &&
        text[19] == 'Z' && ReadModelDate(text.substr(0, 10), name, date, ignored) &&
        ReadDigits(text.substr(11, 2), hour) && ReadDigits(text.substr(14, 2), minute) &&
        ReadDigits(text.substr(17, 2), second) && hour < 24 && minute < 60 &&
        (second < 60 || (second == 60 && hour == 23 && minute == 59));
    if (!shaped) {
        error = FillMessage(kMsgCliNamed, name, FillMessage(kMsgCliNotAUtcTime, text));
        return false;
    }
    const std::int64_t day = DaysFromCivil(date.nYear, date.nMonth, date.nDay);
    moment.bLeap = second == 60;
    // For example, 23:59:60 is counted as 23*3600 + 59*60 + 59 = 86399 seconds into its day, the
    // same count as 23:59:59, with bLeap telling them apart.
    moment.nSeconds = day * 86400 + hour * 3600 + minute * 60 + (moment.bLeap ? 59 : second);
    if (!InYears(moment.nSeconds)) {
        error = FillMessage(kMsgCliNamed, name, FillMessage(kMsgCliSunOutsideYears, text));
        return false;
    }
    // A :60 is accepted only on a day that EndsWithLeapSecond accepts, and the message names that
    // day's date.
    if (moment.bLeap && !EndsWithLeapSecond(day)) {
        error = FillMessage(kMsgCliNamed, name,
                            FillMessage(kMsgCliNoLeapSecond, text, FormatModelDate(date)));
        return false;
    }
    return true;
}

std::string MomentText(const SunMoment& moment)
{
    // In the YYYY-MM-DDTHH:MM:SSZ shape, positions 17 and 18 hold the seconds, so a leap moment
    // stored as :59 is written as :60.
    std::string text = UtcInstantText(moment.nSeconds);
    if (moment.bLeap)
        text.replace(17, 2, "60");
    return text;
}

std::int64_t NowUtcSeconds()
{
    using namespace std::chrono;
    // Whole seconds since the system clock's epoch, which C++20 fixes as the Unix epoch.
    // duration_cast truncates any fraction of a second.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

int RunSun(std::string_view siteLat, std::string_view siteLon,
           const std::vector<std::string>& satLons, std::optional<std::string_view> height,
           std::optional<std::string_view> time, std::optional<std::string_view> date, bool json,
           std::ostream& out, std::ostream& err)
{
    std::string error;
    double dSiteLat = 0.0;
    double dSiteLon = 0.0;
    double dHeightM = 0.0;
    // Site text that is refused ends the run before either mode is chosen.
    if (!ReadPointingSite(siteLat, siteLon, height, dSiteLat, dSiteLon, dHeightM, error)) {
        ReportError(err, error);
        return kExitBadInput;
    }

    if (satLons.empty()) {
        // --date belongs to the satellite mode only, so here it is refused, not ignored.
        if (date) {
            ReportError(err, kMsgCliSunDateNeedsSatellites);
            return kExitBadInput;
        }
        // The clock's reading is the default and --time replaces it. Only the clock's value is
        // range-checked in this function, because ReadUtcTime checks its own.
        SunMoment t{NowUtcSeconds(), false};
        if (time) {
            if (!ReadUtcTime(*time, "--time", t, error)) {
                ReportError(err, error);
                return kExitBadInput;
            }
        } else if (!InYears(t.nSeconds)) {
            ReportError(err,
                        FillMessage(kMsgCliSunOutsideYears,
                                    FillMessage(kMsgCliSunClockTime, UtcInstantText(t.nSeconds))));
            return kExitBadInput;
        }
        // A leap second goes to its own routine along with its day number, nSeconds / 86400. Every
        // other moment goes in as POSIX seconds.
        const SunPosition sun =
            t.bLeap
                ? ComputeSunPositionInLeapSecond(dSiteLat, dSiteLon, dHeightM, t.nSeconds / 86400)
                : ComputeSunPosition(dSiteLat, dSiteLon, dHeightM, static_cast<double>(t.nSeconds));
        const ReportFigure azimuth = AzimuthFigure(sun.dAzimuthDeg);
        const ReportFigure elevation = DegreesFigure(sun.dElevationDeg);
        const bool below = IsBelowHorizonAsShown(sun.dElevationDeg);
        if (json) {
            nlohmann::ordered_json object;
            object["time"] = MomentText(t);
            object["azimuth"] = azimuth.dValue;
            object["elevation"] = elevation.dValue;
            object["below_horizon"] = below;
            out << DumpJsonLine(object) << '\n';
        } else {
            out << FillMessageList(kMsgCliSunLine,
                                   {MomentText(t), azimuth.strNumber, elevation.strNumber})
                << (below ? FillMessage(kMsgCliBelowHorizonPart, kMsgBelowHorizon) : std::string())
                << '\n';
        }
        return kExitOk;
    }

    // --time is refused in this mode, which always covers a whole day.
    if (time) {
        ReportError(err, kMsgCliSunTimeWithSatellites);
        return kExitBadInput;
    }
    ModelDate day = TodayUtc();
    if (date && !ReadModelDate(*date, "--date", day, error)) {
        ReportError(err, error);
        return kExitBadInput;
    }
    // The day's start is its day count since the epoch times 86400; day 2, for example, starts at
    // second 172800.
    const std::int64_t dayStart = DaysFromCivil(day.nYear, day.nMonth, day.nDay) * 86400;
    if (!InYears(dayStart)) {
        const std::string dayText = FormatModelDate(day);
        // The message names --date when the day came from that option, and otherwise says the day
        // is today.
        ReportError(
            err,
            date ? FillMessage(kMsgCliNamed, "--date", FillMessage(kMsgCliSunOutsideYears, dayText))
                 : FillMessage(kMsgCliSunOutsideYears, FillMessage(kMsgCliSunToday, dayText)));
        return kExitBadInput;
    }

    // Lines and JSON are built for every satellite and written only after the loop. A longitude
    // refused partway through therefore returns kExitBadInput with nothing on out.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    std::string lines;
    bool usable = true;
    for (std::size_t i = 0; i < satLons.size(); ++i) {
        // This names the argument in error messages: SAT_LON when there is only one, or SAT_LON 2
        // for the second of several.
        const std::string name =
            satLons.size() == 1 ? std::string("SAT_LON") : "SAT_LON " + std::to_string(i + 1);
        double dSatLon = 0.0;
        if (!ReadAngle(satLons[i], AngleKind::Longitude, name, dSatLon, error)) {
            ReportError(err, error);
            return kExitBadInput;
        }
        // Judged as look judges it, at the site's height.
        const PointingAngles look = ComputePointingAngles(dSiteLat, dSiteLon, dHeightM, dSatLon);
        const ReportFigure elevation = DegreesFigure(look.dElevationDeg);
        const bool below = IsBelowHorizonAsShown(look.dElevationDeg);
        const bool overhead = IsOverheadAsShown(look.dElevationDeg);
        const ReportFigure azimuth = AzimuthFigure(look.dAzimuthDeg);

        nlohmann::ordered_json object;
        // Under IEEE arithmetic, -0.0 + 0.0 gives +0.0.
        object["longitude"] = dSatLon + 0.0; // never -0
        // For an overhead satellite the azimuth is written as null, not as a number.
        object["azimuth"] =
            overhead ? nlohmann::ordered_json() : nlohmann::ordered_json(azimuth.dValue);
        object["elevation"] = elevation.dValue;
        object["below_horizon"] = below;
        object["sun_times"] = nlohmann::ordered_json::array();
        if (below || overhead) {
            // No time to offer: a wrong hemisphere would give a believable one.
            usable = false;
            // Such a satellite still gets its JSON object, with an empty sun_times, and its own
            // line.
            lines += FillMessage(kMsgCliShadowUnusable, LongitudeNumberText(dSatLon),
                                 below ? kMsgSunNoTimeBelow : kMsgSunNoTimeOverhead);
            lines += '\n';
            array.push_back(std::move(object));
            continue;
        }
        const std::vector<SunShadowTime> times =
            FindSunShadowTimes(dSiteLat, dSiteLon, dHeightM, look.dAzimuthDeg, dayStart);
        lines += FillMessage(kMsgCliShadowLine, LongitudeNumberText(dSatLon), azimuth.strNumber);
        if (times.empty()) {
            // When the day has no times, the line gets the none part with the date, and it still
            // ends in a single newline.
            lines += FillMessage(kMsgCliShadowNone, FormatModelDate(day));
        }
        for (std::size_t k = 0; k < times.size(); ++k) {
            const SunTimeReport t = MakeSunTimeReport(times[k], look.dAzimuthDeg, 0);
            nlohmann::ordered_json entry;
            entry["time"] = t.strUtc;
            entry["sun_elevation"] = t.sunElevation.dValue;
            entry["shadow_azimuth"] = t.shadowAzimuth.dValue;
            // An empty caution becomes null, not an empty string.
            entry["caution"] = t.svCaution.empty() ? nlohmann::ordered_json()
                                                   : nlohmann::ordered_json(t.svCaution);
            object["sun_times"].push_back(std::move(entry));
            // Every time for a satellite is added to the same line. The first uses
            // kMsgCliShadowFirst and later ones kMsgCliShadowNext, and the caution part is added
            // only when there is one.
            lines += FillMessageList(k == 0 ? kMsgCliShadowFirst : kMsgCliShadowNext,
                                     {t.strUtc, t.sunElevation.strNumber,
                                      FillMessage(kMsgSunShadowToward, t.shadowAzimuth.strNumber),
                                      t.strCaution.empty()
                                          ? std::string()
                                          : FillMessage(kMsgCliShadowCaution, t.strCaution)});
        }
        lines += '\n';
        array.push_back(std::move(object));
    }
    if (json) {
        // The array holds one object per satellite, in the order the arguments were given.
        out << DumpJsonLine(array) << '\n';
    } else {
        out << lines;
    }
    // Every satellite's result usable, or not.
    return usable ? kExitOk : kExitNoCalibration;
}
