#include "engine/Magnetic.h"

#include <GeographicLib/MagneticModel.hpp>

#include <cmath>
#include <exception>
#include <memory>

namespace {

struct LoadedModel {
    std::filesystem::path folder;
    std::unique_ptr<GeographicLib::MagneticModel> model; ///< null when unreadable
};

const GeographicLib::MagneticModel* ModelIn(const std::filesystem::path& folder)
{
    static LoadedModel loaded;
    static bool tried = false;
    if (!tried || loaded.folder != folder) {
        tried = true;
        loaded.folder = folder;
        loaded.model.reset();
        try {
            loaded.model =
                std::make_unique<GeographicLib::MagneticModel>(kMagneticModelName, folder.string());
        } catch (const std::exception&) {
            // GeographicErr for a missing or corrupt file: no model.
        }
    }
    return loaded.model.get();
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

MagneticDeclination ComputeMagneticDeclination(const std::filesystem::path& folder,
                                               double dSiteLatDeg, double dSiteLonDeg,
                                               double dSiteHeightM, double dDecimalYear)
{
    const double nan = std::nan("");
    // GeographicLib would extrapolate outside its years without a word; a
    // declination five years stale can be off by a degree.
    if (!(dDecimalYear >= kMagneticModelFirstYear && dDecimalYear < kMagneticModelEndYear)) {
        return {MagOutsideModelYears, nan, nan};
    }
    const GeographicLib::MagneticModel* model = ModelIn(folder);
    if (model == nullptr) {
        return {MagModelMissing, nan, nan};
    }
    double east = 0.0;
    double north = 0.0;
    double up = 0.0;
    (*model)(dDecimalYear, dSiteLatDeg, dSiteLonDeg, dSiteHeightM, east, north, up);
    double horizontal = 0.0;
    double total = 0.0;
    double declination = 0.0;
    double inclination = 0.0;
    GeographicLib::MagneticModel::FieldComponents(east, north, up, horizontal, total, declination,
                                                  inclination);
    return {MagOk, declination, horizontal};
}

CompassStatus JudgeCompass(double dHorizontalFieldNT)
{
    if (!(dHorizontalFieldNT >= kCompassBlackoutBelowNT))
        return CompassUnreliable;
    return dHorizontalFieldNT < kCompassCautionBelowNT ? CompassCaution : CompassOk;
}

double DecimalYear(int year, int month, int day)
{
    static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = IsLeapYear(year);
    int dayOfYear = kDaysBefore[(month - 1) % 12] + day;
    if (leap && month > 2) {
        ++dayOfYear;
    }
    return year + (dayOfYear - 1) / (leap ? 366.0 : 365.0);
}

double MagneticAzimuth(double dTrueAzimuthDeg, double dDeclinationDeg)
{
    double azimuth = std::fmod(dTrueAzimuthDeg - dDeclinationDeg, 360.0);
    if (azimuth < 0.0) {
        azimuth += 360.0;
    }
    if (azimuth >= 360.0) {
        azimuth = 0.0;
    }
    return azimuth;
}

std::filesystem::path MagneticModelFolderFor(const std::filesystem::path& executablePath)
{
    return executablePath.parent_path() / ".." / "share" / "ostraven" / "magnetic";
}
