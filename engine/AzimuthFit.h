#pragma once
// Azimuth calibration from two or more satellites: the straight line of
// count on working azimuth through every reading, and how far each reading
// lies from it and from the line through the others.
//
// With exactly two satellites this is SolveAzimuthCalibration: the same
// three integers and status to the last bit. With more, each satellite's
// working azimuth is the solver's own (tenths of a degree, pi as 3.141593),
// the line is the ordinary least-squares one, and the integers follow the
// solver's rules (FitAzimuthLine): the scale factor from the slope, the
// offset with its 16-bit range, the constant in counts per radian, each
// rounded by RoundToInt32 and a magnitude that does not fit delivered
// negative.
//
// The horizon needs GeographicLib, which the engine does without: the
// caller refuses a satellite below the horizon before the fit (see
// ui/model/FitReport.h) and reports it with AzimuthFitStatus::BelowHorizon.

#include <cstdint>
#include <optional>
#include <vector>

/// One satellite's reading: its longitude, signed degrees, east positive,
/// and the count read while pointed at it.
struct AzimuthFitSatellite {
    double dLongitude;
    std::int32_t nAzCount;
};

/// The least and the most satellites that the front ends take.
inline constexpr int kMinFitSatellites = 2;
inline constexpr int kMaxFitSatellites = 12;

struct AzimuthFitInput {
    double dSiteLatitude; ///< signed degrees, north positive
    double dSiteLongitude;
    std::vector<AzimuthFitSatellite> satellites; ///< kMinFitSatellites..kMaxFitSatellites
};

/// The outcome, in the order in which it is judged: the first that applies.
enum class AzimuthFitStatus {
    Ok,            ///< the three values can go into the controller
    BelowHorizon,  ///< set by the caller: a satellite cannot be seen; nothing fitted
    TooClose,      ///< the working azimuths spread too little for a line; no values
    CountsEqual,   ///< every count is the same: the sensor did not move
    NegativeValue, ///< the scale factor or the constant passed the 32-bit range
    OffsetError,   ///< the offset does not fit (ERROR); the other two are sound
    PoorFit,       ///< usable values, but a reading is off the line through the others
};

/// The off-line tolerance: the third-satellite check's, 0.5 degrees, as the
/// degrees are shown to two decimals.
inline constexpr double kFitToleranceDeg = 0.5;

struct AzimuthFitReading {
    /// The solver's working azimuth, tenths of a degree.
    double dWorkingAzimuth = 0.0;
    /// The line's count at it, unrounded; NaN without a line.
    double dFittedCount = 0.0;
    /// The reading less the fitted count as shown (rounded half away from
    /// zero), so that counts and degrees agree; the degrees over the line's
    /// slope. NaN without a line, and the degrees NaN for a flat line.
    double dResidualCounts = 0.0;
    double dResidualDegrees = 0.0;
    /// Three or more satellites: the count that the line through the
    /// others predicts here (unrounded), and the reading less it, in counts
    /// (less the prediction as shown) and degrees (over that line's slope).
    /// Empty with two satellites, and where the others fit no line: too
    /// close together, or their counts all equal.
    std::optional<double> dOthersPredictedCount;
    std::optional<double> dOthersDifferenceCounts;
    std::optional<double> dOthersDifferenceDegrees;
};

struct AzimuthFitResult {
    AzimuthFitStatus nStatus = AzimuthFitStatus::TooClose;
    std::int32_t nScaleFactor = 0; ///< as AzimuthCalibrationResult's
    std::int32_t nOffset = 0;
    bool bOffsetOutOfRange = false;
    std::int32_t nConstant = 0;
    /// The unrounded line: count = dOffset + dSlope x working azimuth / 100.
    double dOffset = 0.0;
    double dSlope = 0.0;
    std::vector<AzimuthFitReading> readings; ///< one per input satellite, in order
    int nBelowHorizon = 0;                   ///< 1-based satellite refused before the fit, else 0
    int nWorst = 0; ///< with PoorFit, the 1-based satellite furthest off the others' line; else 0
    /// Whether there are three numbers to give (not below the horizon, not
    /// too close).
    bool HasValues() const
    {
        return nStatus != AzimuthFitStatus::BelowHorizon && nStatus != AzimuthFitStatus::TooClose;
    }
};

/// Fits the line through every reading. Judges every status but
/// BelowHorizon, which is the caller's. PoorFit is judged only on values
/// that are otherwise Ok: when a reading is more than kFitToleranceDeg off
/// the line through the others, nWorst names the one furthest off. A
/// calibration that the controller cannot take is refused for that reason
/// first, as the third-satellite check refuses it. Fewer than two
/// satellites fit no line: TooClose. Overwrites g_lookAngleState.
AzimuthFitResult FitAzimuthCalibration(const AzimuthFitInput& input);
