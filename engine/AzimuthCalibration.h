#pragma once
// Azimuth calibration: fits the straight line through the two points
// (working azimuth, count) of two geostationary satellites and yields the
// three integers that the tracking controller takes.
//
// Working azimuths are in tenths of a degree, measured with pi taken as
// 3.141593, the value the controllers' calibrations have always used; the
// full-precision value shifts the unrounded results and can move a count. No range is checked here:
// the input form checks degrees, minutes and counts before calling.

#include <cstdint>

/// One calibration case; angles in signed decimal degrees, N and E positive.
struct AzimuthCalibrationInput {
    double dSiteLatitude;
    double dSiteLongitude;
    double dSat1Longitude;
    double dSat2Longitude;
    std::int32_t nSat1AzCount; ///< count read while pointed at satellite 1
    std::int32_t nSat2AzCount; ///< count read while pointed at satellite 2
};

enum AzimuthCalibrationStatus {
    AzCalOk,                 ///< the three results were computed
    AzCalSatellitesTooClose, ///< working azimuths too close to fit a line
};

struct AzimuthCalibrationResult {
    AzimuthCalibrationStatus nStatus;
    std::int32_t nScaleFactor; ///< |slope|, counts per tenth of a degree, x100
    std::int32_t nOffset;      ///< 0..32766 or 32770..65535; 0 when out of range
    bool bOffsetOutOfRange;    ///< the form shows "ERROR" instead of the offset
    std::int32_t nConstant;    ///< |slope|, counts per radian
};

/// pi as every degree/radian conversion of this program takes it.
inline constexpr double kPi = 3.141593;
/// 1/180, degrees to radians together with kPi.
inline constexpr double kOneOver180 = 0.005555555555555556;
/// The double nearest 10 / 3.141593: (radians x 180) x this = tenths of a degree.
inline constexpr double kTenthsPerDegreeRad = 3.183098510851024;
/// Least separation of the working azimuths, and the slope-source threshold.
inline constexpr double kMinAzimuthSeparation = 1e-06;

/// Given the case. Returns the status and, with AzCalOk, the scale factor,
/// offset and constant. Overwrites g_lookAngleState (after the call it holds
/// the site frame and satellite 2's vectors) and keeps nothing else.
/// Never fails other than through AzCalSatellitesTooClose.
AzimuthCalibrationResult SolveAzimuthCalibration(const AzimuthCalibrationInput& input);

/// The line fit of the solver from its working values on: separation test,
/// offset, slope and the three rounded results. Given the working azimuths
/// az1, az2 (tenths of a degree), the look angles a1Rad, a2Rad they came
/// from, and the two counts. Exposed so that thresholds which no real
/// geometry hits exactly can be exercised.
AzimuthCalibrationResult FitAzimuthLine(double az1, double az2, double a1Rad, double a2Rad,
                                        std::int32_t count1, std::int32_t count2);

/// The rounding of a fitted line into the three results, FitAzimuthLine's
/// rules for any fit: the scale factor |slope| and the constant (a magnitude,
/// counts per radian) rounded by RoundToInt32, a magnitude past the 32-bit
/// range delivered negative; the offset rounded, in range or flagged, and
/// mapped to 0..65535. slope is m, counts per tenth of a degree x100. The
/// status is AzCalOk.
AzimuthCalibrationResult RoundAzimuthResults(double offset, double slope, double constant);

/// The check of a calibration on a third satellite, under the solver's own
/// spherical model: the count that the fitted line gives at the third
/// satellite's working azimuth.
struct ThirdSatelliteCheck {
    AzimuthCalibrationStatus nStatus; ///< AzCalSatellitesTooClose: nothing else is set
    double dOffset;                   ///< the solver's unrounded offset, counts
    double dSlope;                    ///< its signed slope m, counts per tenth of a degree x100
    double dWorkingAzimuth3;          ///< the third satellite's working azimuth, tenths of a degree
    double dPredictedCount;           ///< dOffset + dSlope x dWorkingAzimuth3 / 100, unrounded
};

/// Given the calibration case and the third satellite's longitude (signed
/// decimal degrees). Returns the prediction, or AzCalSatellitesTooClose
/// exactly when SolveAzimuthCalibration would. Overwrites g_lookAngleState
/// (it then holds the third satellite's vectors). The fit is the solver's
/// own code, so the line is the solver's to the last bit.
ThirdSatelliteCheck PredictThirdSatelliteCount(const AzimuthCalibrationInput& input,
                                               double dSat3Longitude);

/// The measured count less the predicted one (rounded half away from zero,
/// as shown), in degrees of working azimuth: counts over m / 10. NaN when the slope is exactly 0
/// or the check has no line. Equal counts seldom leave a slope of exactly 0 but a rounding
/// leftover of about 1e-12, which gives absurd degrees: callers judge those on the counts.
double CheckDifferenceDegrees(const ThirdSatelliteCheck& check, std::int32_t measuredCount);

/// Rounds half away from zero to a signed 32-bit integer, the way the
/// controllers' original tooling did: truncate to 64 bits, keep the low 32
/// bits, then step by one when the dropped part is at least one half.
/// Outside -2147483648.5..2147483647.5 the result wraps modulo 2^32; NaN
/// gives 0; an infinity or a magnitude of 2^63 or more gives +1 or -1.
std::int32_t RoundToInt32(double x);
