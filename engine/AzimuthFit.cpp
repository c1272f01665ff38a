#include "engine/AzimuthFit.h"

#include "engine/AzimuthCalibration.h"
#include "engine/LookAngle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr double kSlopeMultiplier = 100.0;
constexpr double kRadToDeg = 180.0;
// Tenths of a degree per radian, as the solver measures its working azimuth.
constexpr double kTenthsPerRadian = kRadToDeg * kTenthsPerDegreeRad;
// The degrees shown to two decimals exceed kFitToleranceDeg exactly when
// their magnitude is this double or more: 0.505 itself is not a double, and
// its nearest lies above it, where "%.2f" gives 0.51.
constexpr double kShownBeyondTolerance = 0.505;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The solver's conversions, in its order of operations, so that a working
// azimuth here is the one SolveAzimuthCalibration works with.
double DegreesToRadians(double degrees)
{
    return (degrees * kPi) * kOneOver180;
}

struct Point {
    double dAzimuth;     ///< working azimuth, tenths of a degree
    double dLookAngle;   ///< radians
    std::int32_t nCount; ///< the reading
    double dLongitude;   ///< signed degrees
};

std::vector<Point> WorkingPoints(const AzimuthFitInput& input)
{
    LookAngleState& s = g_lookAngleState;
    s.dSiteLatRad = DegreesToRadians(input.dSiteLatitude);
    s.dSiteLonRad = DegreesToRadians(input.dSiteLongitude);
    ComputeSiteFrame();
    std::vector<Point> points;
    points.reserve(input.satellites.size());
    for (const AzimuthFitSatellite& sat : input.satellites) {
        s.dSatLonRad = DegreesToRadians(sat.dLongitude);
        ComputeSatelliteVector();
        const double a = ComputeLookAngle();
        points.push_back({(a * kRadToDeg) * kTenthsPerDegreeRad, a, sat.nAzCount, sat.dLongitude});
    }
    return points;
}

/// A line through some of the points, unrounded, with what the solver's
/// rules need of it.
struct Line {
    bool bSeparated = false; ///< false: too close for a line, nothing else set
    double dOffset = 0.0;    ///< counts at working azimuth 0
    double dSlope = 0.0;     ///< m, counts per tenth of a degree x100
    double dConstant = 0.0;  ///< |slope|, counts per radian, unrounded
};

// Ordinary least squares of count on working azimuth, about the means so
// that the sums stay small. Too close when the azimuths spread less than the
// solver's least separation (or a look angle is NaN).
Line LeastSquaresLine(const std::vector<const Point*>& points)
{
    Line line;
    if (points.size() < 2)
        return line;
    double least = points.front()->dAzimuth;
    double most = least;
    double sumAz = 0.0;
    double sumCount = 0.0;
    for (const Point* p : points) {
        least = std::min(least, p->dAzimuth);
        most = std::max(most, p->dAzimuth);
        sumAz += p->dAzimuth;
        sumCount += static_cast<double>(p->nCount);
    }
    if (!(most - least >= kMinAzimuthSeparation) || std::isnan(sumAz))
        return line;
    const auto n = static_cast<double>(points.size());
    const double meanAz = sumAz / n;
    const double meanCount = sumCount / n;
    double sxx = 0.0;
    double sxy = 0.0;
    for (const Point* p : points) {
        const double dx = p->dAzimuth - meanAz;
        sxx += dx * dx;
        sxy += dx * (static_cast<double>(p->nCount) - meanCount);
    }
    const double perTenth = sxy / sxx;
    line.bSeparated = true;
    line.dOffset = meanCount - perTenth * meanAz;
    line.dSlope = perTenth * kSlopeMultiplier;
    line.dConstant = std::fabs(perTenth * kTenthsPerRadian);
    return line;
}

bool CountsAllEqual(const std::vector<const Point*>& points)
{
    return std::all_of(points.begin(), points.end(),
                       [&](const Point* p) { return p->nCount == points.front()->nCount; });
}

double LineCountAt(double offset, double slope, double azimuth)
{
    return offset + slope * azimuth / kSlopeMultiplier;
}

// A reading less a line's count as shown, and that in degrees of working
// azimuth: m / 10 counts per degree. NaN degrees for a flat line.
void Difference(double predicted, double slope, std::int32_t count, double& counts, double& degrees)
{
    // Rounded half away from zero as RoundToInt32 rounds, without its wrap:
    // a prediction far off the sensor's range stays far off.
    counts = static_cast<double>(count) - std::round(predicted);
    const double countsPerDegree = slope / 10.0;
    degrees = countsPerDegree == 0.0 ? kNaN : counts / countsPerDegree;
}

// The line through every point but the one at skip, and that point's
// difference from it. Two others are the form's own pair: the check's line,
// to the last bit.
void CheckOnOthers(const AzimuthFitInput& input, const std::vector<Point>& points, std::size_t skip,
                   AzimuthFitReading& reading)
{
    std::vector<const Point*> others;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (i != skip)
            others.push_back(&points[i]);
    if (CountsAllEqual(others))
        return;
    const Point& at = points[skip];
    double predicted = 0.0;
    double slope = 0.0;
    if (others.size() == 2) {
        const AzimuthCalibrationInput pair{input.dSiteLatitude,   input.dSiteLongitude,
                                           others[0]->dLongitude, others[1]->dLongitude,
                                           others[0]->nCount,     others[1]->nCount};
        const ThirdSatelliteCheck check = PredictThirdSatelliteCount(pair, at.dLongitude);
        if (check.nStatus != AzCalOk)
            return;
        predicted = check.dPredictedCount;
        slope = check.dSlope;
    } else {
        const Line line = LeastSquaresLine(others);
        if (!line.bSeparated)
            return;
        predicted = LineCountAt(line.dOffset, line.dSlope, at.dAzimuth);
        slope = line.dSlope;
    }
    double counts = 0.0;
    double degrees = 0.0;
    Difference(predicted, slope, at.nCount, counts, degrees);
    reading.dOthersPredictedCount = predicted;
    reading.dOthersDifferenceCounts = counts;
    if (!std::isnan(degrees))
        reading.dOthersDifferenceDegrees = degrees;
}

AzimuthFitStatus JudgeValues(const AzimuthFitResult& result, bool countsEqual)
{
    if (countsEqual)
        return AzimuthFitStatus::CountsEqual;
    if (result.nScaleFactor < 0 || result.nConstant < 0)
        return AzimuthFitStatus::NegativeValue;
    if (result.bOffsetOutOfRange)
        return AzimuthFitStatus::OffsetError;
    return AzimuthFitStatus::Ok;
}

} // namespace

AzimuthFitResult FitAzimuthCalibration(const AzimuthFitInput& input)
{
    AzimuthFitResult result;
    if (input.satellites.size() < 2)
        return result;
    const std::vector<Point> points = WorkingPoints(input);
    std::vector<const Point*> all;
    for (const Point& p : points)
        all.push_back(&p);

    AzimuthCalibrationResult rounded{};
    Line line;
    if (points.size() == 2) {
        // Two readings are the form's case: its solver, and its line.
        const AzimuthCalibrationInput pair{input.dSiteLatitude,  input.dSiteLongitude,
                                           points[0].dLongitude, points[1].dLongitude,
                                           points[0].nCount,     points[1].nCount};
        rounded = SolveAzimuthCalibration(pair);
        if (rounded.nStatus == AzCalOk) {
            const ThirdSatelliteCheck check = PredictThirdSatelliteCount(pair, pair.dSat1Longitude);
            line = {true, check.dOffset, check.dSlope, 0.0};
        }
    } else {
        line = LeastSquaresLine(all);
        if (line.bSeparated)
            rounded = RoundAzimuthResults(line.dOffset, line.dSlope, line.dConstant);
    }

    result.readings.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        AzimuthFitReading& reading = result.readings[i];
        reading.dWorkingAzimuth = points[i].dAzimuth;
        reading.dFittedCount = kNaN;
        reading.dResidualCounts = kNaN;
        reading.dResidualDegrees = kNaN;
    }
    if (!line.bSeparated) {
        result.nStatus = AzimuthFitStatus::TooClose;
        return result;
    }
    result.nScaleFactor = rounded.nScaleFactor;
    result.nOffset = rounded.nOffset;
    result.bOffsetOutOfRange = rounded.bOffsetOutOfRange;
    result.nConstant = rounded.nConstant;
    result.dOffset = line.dOffset;
    result.dSlope = line.dSlope;
    result.nStatus = JudgeValues(result, CountsAllEqual(all));

    for (std::size_t i = 0; i < points.size(); ++i) {
        AzimuthFitReading& reading = result.readings[i];
        reading.dFittedCount = LineCountAt(line.dOffset, line.dSlope, points[i].dAzimuth);
        Difference(reading.dFittedCount, line.dSlope, points[i].nCount, reading.dResidualCounts,
                   reading.dResidualDegrees);
        if (points.size() >= 3)
            CheckOnOthers(input, points, i, reading);
    }

    if (result.nStatus != AzimuthFitStatus::Ok)
        return result;
    // Only the worst is named: one bad reading pulls every other's line too.
    double worst = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::optional<double>& degrees = result.readings[i].dOthersDifferenceDegrees;
        if (degrees && std::fabs(*degrees) >= kShownBeyondTolerance &&
            std::fabs(*degrees) > worst) {
            worst = std::fabs(*degrees);
            result.nWorst = static_cast<int>(i) + 1;
        }
    }
    if (result.nWorst != 0)
        result.nStatus = AzimuthFitStatus::PoorFit;
    return result;
}
