#include "cli/Look.h"

#include "cli/Arguments.h"
#include "cli/JsonText.h"
#include "cli/ModelDate.h"
#include "cli/Report.h"
#include "ui/model/Messages.h"
#include "ui/model/PointingReport.h"

#include <nlohmann/json.hpp>

int RunLook(std::string_view siteLat, std::string_view siteLon,
            const std::vector<std::string>& satLons, std::optional<std::string_view> height,
            bool json, std::ostream& out, std::ostream& err, std::optional<std::string_view> date)
{
    std::string error;
    double dSiteLat = 0.0;
    double dSiteLon = 0.0;
    double dHeightM = 0.0;
    if (!ReadPointingSite(siteLat, siteLon, height, dSiteLat, dSiteLon, dHeightM, error)) {
        ReportError(err, error);
        return kExitBadInput;
    }
    ModelDate modelDate = TodayUtc();
    if (date && !ReadModelDate(*date, "--date", modelDate, error)) {
        ReportError(err, error);
        return kExitBadInput;
    }
    PointingReportInput in;
    in.dSiteLatitudeDeg = dSiteLat;
    in.dSiteLongitudeDeg = dSiteLon;
    in.dSiteHeightM = dHeightM;
    in.nYear = modelDate.nYear;
    in.nMonth = modelDate.nMonth;
    in.nDay = modelDate.nDay;
    in.magneticModelFolder = CliMagneticModelFolder();
    for (std::size_t i = 0; i < satLons.size(); ++i) {
        const std::string name =
            satLons.size() == 1 ? std::string("SAT_LON") : "SAT_LON " + std::to_string(i + 1);
        double dSatLon = 0.0;
        if (!ReadAngle(satLons[i], AngleKind::Longitude, name, dSatLon, error)) {
            ReportError(err, error);
            return kExitBadInput;
        }
        in.satelliteLongitudesDeg.push_back(dSatLon);
    }
    const PointingReport report = MakePointingReport(in);
    const MagneticReport& magnetic = report.magnetic;
    if (magnetic.nStatus != MagOk) {
        std::string why = magnetic.strWhyNone;
        if (magnetic.nStatus == MagModelMissing)
            why = FillMessageList(kMsgCliModelMissingIn, {why, CliMagneticModelFolder().string(),
                                                          kMsgMagneticModelInstall});
        ReportError(err, FillMessage(kMsgNoMagneticAzimuth, why));
    }

    // A figure that cannot be given is null in JSON and "none" on a line.
    const auto number = [](const ReportFigure& figure) {
        return figure.bGiven ? figure.strNumber : std::string(kMsgNone);
    };
    const auto value = [](const ReportFigure& figure) {
        return figure.bGiven ? nlohmann::ordered_json(figure.dValue) : nlohmann::ordered_json();
    };
    if (json) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const SatelliteReport& row : report.satellites) {
            nlohmann::ordered_json object;
            object["longitude"] = row.longitude.dValue;
            object["azimuth"] = value(row.trueAzimuth);
            object["elevation"] = row.elevation.dValue;
            object["range_km"] = row.range.dValue;
            object["below_horizon"] = row.bBelowHorizon;
            object["skew"] = value(row.skew);
            object["magnetic_azimuth"] = value(row.magneticAzimuth);
            object["declination"] = value(magnetic.declination);
            object["compass"] = magnetic.strCompass.empty()
                                    ? nlohmann::ordered_json()
                                    : nlohmann::ordered_json(magnetic.strCompass);
            array.push_back(std::move(object));
        }
        out << DumpJsonLine(array) << '\n';
        return kExitOk;
    }
    for (const SatelliteReport& row : report.satellites) {
        out << FillMessageList(kMsgCliLookLine,
                               {row.longitude.strNumber, number(row.trueAzimuth),
                                row.elevation.strNumber, row.range.strNumber, number(row.skew),
                                number(row.magneticAzimuth), number(magnetic.declination)})
            << (row.bBelowHorizon ? FillMessage(kMsgCliBelowHorizonPart, kMsgBelowHorizon)
                                  : std::string())
            << '\n';
    }
    // Where the horizontal field is weak, one line says what that does to a
    // compass.
    if (!magnetic.strCompassSentence.empty())
        out << magnetic.strCompassSentence << '\n';
    return kExitOk;
}
