#include "cli/Look.h"

#include "cli/Arguments.h"
#include "cli/JsonText.h"
#include "cli/ModelDate.h"
#include "cli/Report.h"
#include "engine/Magnetic.h"
#include "engine/Pointing.h"
#include "ui/Messages.h"
#include "ui/NumberText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace {

// Fixed decimals by to_chars: the full stop whatever the locale.
std::string FormatFixed(double value, int decimals)
{
    char text[64];
    const std::to_chars_result written =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc{}) {
        return FormatDoubleText(value);
    }
    return std::string(text, written.ptr);
}

// The shown text's own value, so that the JSON and the lines agree.
double ValueOf(const std::string& text)
{
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

struct LookRow {
    double dLongitude;
    std::string strAzimuth;
    std::string strElevation;
    std::string strRange;
    bool bBelowHorizon;
    std::string strSkew;            ///< empty: none (a satellite overhead)
    std::string strMagneticAzimuth; ///< empty: no model for the date
};

} // namespace

int RunLook(std::string_view siteLat, std::string_view siteLon,
            const std::vector<std::string>& satLons, std::optional<std::string_view> height,
            bool json, std::ostream& out, std::ostream& err, std::optional<std::string_view> date)
{
    std::string error;
    double dSiteLat = 0.0;
    double dSiteLon = 0.0;
    double dHeightM = 0.0;
    if (!ReadAngle(siteLat, AngleKind::Latitude, "SITE_LAT", dSiteLat, error) ||
        !ReadAngle(siteLon, AngleKind::Longitude, "SITE_LON", dSiteLon, error)) {
        ReportError(err, error);
        return kExitBadInput;
    }
    // The form takes 90 degrees and 59 minutes, past the pole; a site for
    // pointing must lie on the Earth.
    if (std::fabs(dSiteLat) > 90.0) {
        ReportError(err, "SITE_LAT: a site for pointing lies at most 90 degrees from the equator.");
        return kExitBadInput;
    }
    if (height && !ReadHeight(*height, "--height", dHeightM, error)) {
        ReportError(err, error);
        return kExitBadInput;
    }
    ModelDate modelDate = TodayUtc();
    if (date && !ReadModelDate(*date, "--date", modelDate, error)) {
        ReportError(err, error);
        return kExitBadInput;
    }
    const MagneticDeclination magnetic =
        ComputeMagneticDeclination(CliMagneticModelFolder(), dSiteLat, dSiteLon, dHeightM,
                                   DecimalYear(modelDate.nYear, modelDate.nMonth, modelDate.nDay));
    std::string declination;
    if (magnetic.nStatus == MagOk) {
        declination = FormatFixed(magnetic.dDeclinationDeg, 2);
        if (declination == "-0.00")
            declination = "0.00";
    } else {
        ReportError(err, magnetic.nStatus == MagOutsideModelYears
                             ? "no magnetic azimuth: " + FormatModelDate(modelDate) +
                                   " lies outside the years of the World Magnetic Model 2025, "
                                   "2025.0 to 2030.0."
                             : std::string("no magnetic azimuth: the magnetic model is not "
                                           "installed in ") +
                                   CliMagneticModelFolder().string() + "; install the package " +
                                   kMagneticModelPackage + ".");
    }

    std::vector<LookRow> rows;
    rows.reserve(satLons.size());
    for (std::size_t i = 0; i < satLons.size(); ++i) {
        const std::string name =
            satLons.size() == 1 ? std::string("SAT_LON") : "SAT_LON " + std::to_string(i + 1);
        double dSatLon = 0.0;
        if (!ReadAngle(satLons[i], AngleKind::Longitude, name, dSatLon, error)) {
            ReportError(err, error);
            return kExitBadInput;
        }
        const PointingAngles look = ComputePointingAngles(dSiteLat, dSiteLon, dHeightM, dSatLon);
        std::string azimuth = FormatFixed(look.dAzimuthDeg, 2);
        if (azimuth == "360.00") {
            azimuth = "0.00"; // just short of north, rounded to it
        }
        // The shown figure decides: an elevation that rounds to zero is
        // "0.00", on the horizon, never "-0.00" below it.
        std::string elevation = FormatFixed(look.dElevationDeg, 2);
        if (elevation == "-0.00") {
            elevation = "0.00";
        }
        const bool below = elevation.starts_with('-');
        const double skew = ComputePolarisationSkew(dSiteLat, dSiteLon, dHeightM, dSatLon);
        std::string skewText = std::isnan(skew) ? std::string() : FormatFixed(skew, 2);
        if (skewText == "-0.00")
            skewText = "0.00";
        std::string magneticText;
        if (magnetic.nStatus == MagOk) {
            magneticText =
                FormatFixed(MagneticAzimuth(look.dAzimuthDeg, magnetic.dDeclinationDeg), 2);
            if (magneticText == "360.00")
                magneticText = "0.00";
        }
        rows.push_back({dSatLon, azimuth, std::move(elevation), FormatFixed(look.dRangeKm, 1),
                        below, std::move(skewText), std::move(magneticText)});
    }

    if (json) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const LookRow& row : rows) {
            nlohmann::ordered_json object;
            object["longitude"] = row.dLongitude;
            object["azimuth"] = ValueOf(row.strAzimuth);
            object["elevation"] = ValueOf(row.strElevation);
            object["range_km"] = ValueOf(row.strRange);
            object["below_horizon"] = row.bBelowHorizon;
            object["skew"] = nullptr;
            if (!row.strSkew.empty())
                object["skew"] = ValueOf(row.strSkew);
            object["magnetic_azimuth"] = nullptr;
            object["declination"] = nullptr;
            if (!row.strMagneticAzimuth.empty()) {
                object["magnetic_azimuth"] = ValueOf(row.strMagneticAzimuth);
                object["declination"] = ValueOf(declination);
            }
            array.push_back(std::move(object));
        }
        out << DumpJsonLine(array) << '\n';
        return kExitOk;
    }
    for (const LookRow& row : rows) {
        out << "Satellite at " << FormatDoubleText(row.dLongitude) << ": azimuth " << row.strAzimuth
            << ", elevation " << row.strElevation << ", range " << row.strRange << " km"
            << ", skew " << (row.strSkew.empty() ? "none" : row.strSkew) << ", magnetic azimuth "
            << (row.strMagneticAzimuth.empty() ? "none" : row.strMagneticAzimuth)
            << ", declination " << (declination.empty() ? "none" : declination)
            << (row.bBelowHorizon ? ", below the horizon" : "") << '\n';
    }
    return kExitOk;
}
