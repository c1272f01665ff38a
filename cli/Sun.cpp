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

bool InYears(std::int64_t seconds)
{
    return seconds >= kSunFirstUtcSeconds && seconds <= kSunLastUtcSeconds;
}

// YYYY-MM-DDTHH:MM:SSZ, a real date and a time of day (no leap second).
bool ReadUtcTime(std::string_view text, std::string_view name, std::int64_t& seconds,
                 std::string& error)
{
    ModelDate date{};
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::string ignored;
    const bool shaped =
        text.size() == 20 && text[10] == 'T' && text[13] == ':' && text[16] == ':' &&
        text[19] == 'Z' && ReadModelDate(text.substr(0, 10), name, date, ignored) &&
        ReadDigits(text.substr(11, 2), hour) && ReadDigits(text.substr(14, 2), minute) &&
        ReadDigits(text.substr(17, 2), second) && hour < 24 && minute < 60 && second < 60;
    if (!shaped) {
        error = FillMessage(kMsgCliNamed, name, FillMessage(kMsgCliNotAUtcTime, text));
        return false;
    }
    seconds = DaysFromCivil(date.nYear, date.nMonth, date.nDay) * 86400 + hour * 3600 +
              minute * 60 + second;
    if (!InYears(seconds)) {
        error = FillMessage(kMsgCliNamed, name, FillMessage(kMsgCliSunOutsideYears, text));
        return false;
    }
    return true;
}

std::int64_t NowUtcSeconds()
{
    using namespace std::chrono;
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
    if (!ReadPointingSite(siteLat, siteLon, height, dSiteLat, dSiteLon, dHeightM, error)) {
        ReportError(err, error);
        return kExitBadInput;
    }

    if (satLons.empty()) {
        if (date) {
            ReportError(err, kMsgCliSunDateNeedsSatellites);
            return kExitBadInput;
        }
        std::int64_t t = NowUtcSeconds();
        if (time) {
            if (!ReadUtcTime(*time, "--time", t, error)) {
                ReportError(err, error);
                return kExitBadInput;
            }
        } else if (!InYears(t)) {
            ReportError(err, FillMessage(kMsgCliSunOutsideYears,
                                         FillMessage(kMsgCliSunClockTime, UtcInstantText(t))));
            return kExitBadInput;
        }
        const SunPosition sun =
            ComputeSunPosition(dSiteLat, dSiteLon, dHeightM, static_cast<double>(t));
        const ReportFigure azimuth = AzimuthFigure(sun.dAzimuthDeg);
        const ReportFigure elevation = DegreesFigure(sun.dElevationDeg);
        const bool below = IsBelowHorizonAsShown(sun.dElevationDeg);
        if (json) {
            nlohmann::ordered_json object;
            object["time"] = UtcInstantText(t);
            object["azimuth"] = azimuth.dValue;
            object["elevation"] = elevation.dValue;
            object["below_horizon"] = below;
            out << DumpJsonLine(object) << '\n';
        } else {
            out << FillMessageList(kMsgCliSunLine,
                                   {UtcInstantText(t), azimuth.strNumber, elevation.strNumber})
                << (below ? FillMessage(kMsgCliBelowHorizonPart, kMsgBelowHorizon) : std::string())
                << '\n';
        }
        return kExitOk;
    }

    if (time) {
        ReportError(err, kMsgCliSunTimeWithSatellites);
        return kExitBadInput;
    }
    ModelDate day = TodayUtc();
    if (date && !ReadModelDate(*date, "--date", day, error)) {
        ReportError(err, error);
        return kExitBadInput;
    }
    const std::int64_t dayStart = DaysFromCivil(day.nYear, day.nMonth, day.nDay) * 86400;
    if (!InYears(dayStart)) {
        const std::string dayText = FormatModelDate(day);
        ReportError(
            err,
            date ? FillMessage(kMsgCliNamed, "--date", FillMessage(kMsgCliSunOutsideYears, dayText))
                 : FillMessage(kMsgCliSunOutsideYears, FillMessage(kMsgCliSunToday, dayText)));
        return kExitBadInput;
    }

    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    std::string lines;
    for (std::size_t i = 0; i < satLons.size(); ++i) {
        const std::string name =
            satLons.size() == 1 ? std::string("SAT_LON") : "SAT_LON " + std::to_string(i + 1);
        double dSatLon = 0.0;
        if (!ReadAngle(satLons[i], AngleKind::Longitude, name, dSatLon, error)) {
            ReportError(err, error);
            return kExitBadInput;
        }
        const PointingAngles look = ComputePointingAngles(dSiteLat, dSiteLon, dHeightM, dSatLon);
        const ReportFigure azimuth = AzimuthFigure(look.dAzimuthDeg);
        const std::vector<SunShadowTime> times =
            FindSunShadowTimes(dSiteLat, dSiteLon, dHeightM, look.dAzimuthDeg, dayStart);

        nlohmann::ordered_json object;
        object["longitude"] = dSatLon + 0.0; // never -0
        object["azimuth"] = azimuth.dValue;
        object["sun_times"] = nlohmann::ordered_json::array();
        lines += FillMessage(kMsgCliShadowLine, LongitudeNumberText(dSatLon), azimuth.strNumber);
        if (times.empty()) {
            lines += FillMessage(kMsgCliShadowNone, FormatModelDate(day));
        }
        for (std::size_t k = 0; k < times.size(); ++k) {
            const std::string when = UtcInstantText(times[k].nUtcSeconds);
            const ReportFigure elevation = DegreesFigure(times[k].sun.dElevationDeg);
            nlohmann::ordered_json entry;
            entry["time"] = when;
            entry["sun_elevation"] = elevation.dValue;
            object["sun_times"].push_back(std::move(entry));
            lines += FillMessage(k == 0 ? kMsgCliShadowFirst : kMsgCliShadowNext, when,
                                 elevation.strNumber);
        }
        lines += '\n';
        array.push_back(std::move(object));
    }
    if (json) {
        out << DumpJsonLine(array) << '\n';
    } else {
        out << lines;
    }
    return kExitOk;
}
