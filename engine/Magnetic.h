#pragma once
// Magnetic declination from the World Magnetic Model 2025, through
// GeographicLib's MagneticModel, so that a compass bearing can be turned
// into the true azimuth that the pointing angles give, and back.

#include <filesystem>
#include <string>

/// The model's file name (wmm2025.wmm, with wmm2025.wmm.cof beside it).
inline constexpr const char* kMagneticModelName = "wmm2025";
/// The years the model is valid for: from 2025.0 up to, not including, 2030.0.
inline constexpr double kMagneticModelFirstYear = 2025.0;
inline constexpr double kMagneticModelEndYear = 2030.0;

enum MagneticStatus {
    MagOk,                ///< the declination was computed
    MagOutsideModelYears, ///< the date lies outside 2025.0 to 2030.0
    MagModelMissing,      ///< the model's files are missing or unreadable
};

struct MagneticDeclination {
    MagneticStatus nStatus;
    double dDeclinationDeg;    ///< east positive; NaN unless MagOk
    double dHorizontalFieldNT; ///< the field's horizontal intensity, nT; NaN unless MagOk
};

/// Where a compass can be trusted, by the horizontal intensity, with the
/// zones published with the World Magnetic Model: a caution zone from 2000
/// to 6000 nT, and a blackout zone below 2000 nT.
inline constexpr double kCompassBlackoutBelowNT = 2000.0;
inline constexpr double kCompassCautionBelowNT = 6000.0;

enum CompassStatus {
    CompassOk,         ///< 6000 nT or more
    CompassCaution,    ///< 2000 nT up to 6000 nT
    CompassUnreliable, ///< below 2000 nT
};

/// The zone of a horizontal intensity; NaN counts as unreliable.
CompassStatus JudgeCompass(double dHorizontalFieldNT);

/// Given:
///   folder        the folder holding the model's two files
///   dSiteLatDeg   geodetic latitude, degrees, north positive, -90..90
///   dSiteLonDeg   longitude, degrees, east positive
///   dSiteHeightM  height above the WGS 84 ellipsoid, metres
///   dDecimalYear  the date as a decimal year (DecimalYear)
/// Returned:
///   the declination (the angle from true north to magnetic north,
///   positive east) and the horizontal intensity, or why there is none.
/// Notes:
///   The model is read once per folder and kept. Not thread-safe.
MagneticDeclination ComputeMagneticDeclination(const std::filesystem::path& folder,
                                               double dSiteLatDeg, double dSiteLonDeg,
                                               double dSiteHeightM, double dDecimalYear);

/// year + (day of the year - 1) / days in the year, for a Gregorian date.
/// No validation beyond what the caller did.
double DecimalYear(int year, int month, int day);

/// The magnetic azimuth of a true azimuth under a declination: true less
/// declination, in 0 <= az < 360.
double MagneticAzimuth(double dTrueAzimuthDeg, double dDeclinationDeg);

/// Where the model is installed relative to an executable at
/// `executablePath`: <its folder>/../share/ostraven/magnetic.
std::filesystem::path MagneticModelFolderFor(const std::filesystem::path& executablePath);
