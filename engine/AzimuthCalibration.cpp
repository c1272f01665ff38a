#include "engine/AzimuthCalibration.h"

#include "engine/LookAngle.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kRadToDeg = 180.0;
constexpr double kSlopeMultiplier = 100.0;
constexpr std::int32_t kOffsetOutOfRange = 32767;
constexpr std::int32_t kOffsetWrap = 65536;
// Smallest magnitude that RoundToInt32 cannot represent without wrapping.
constexpr double kInt32RoundLimit = 2147483647.5;
// Smallest unrounded offset magnitude that rounds to 32767 or more.
constexpr double kOffsetRoundLimit = 32766.5;
constexpr double kTwoPow63 = 9223372036854775808.0;

double DegreesToRadians(double degrees)
{
    return (degrees * kPi) * kOneOver180;
}

double WorkingAzimuth(double lookAngleRad)
{
    return (lookAngleRad * kRadToDeg) * kTenthsPerDegreeRad;
}

} // namespace

std::int32_t RoundToInt32(double x)
{
    const std::int32_t sign = (x >= 0.0) ? 1 : -1;

    // Out-of-range conversions are defined here as the pattern with only the
    // top bit set, whose low 32 bits are 0; the hardware is not asked.
    std::int64_t truncated = std::numeric_limits<std::int64_t>::min();
    if (std::fabs(x) < kTwoPow63)
        truncated = static_cast<std::int64_t>(x);
    std::int32_t i = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncated)));

    if (std::fabs(x - static_cast<double>(i)) >= 0.5) {
        // Unsigned arithmetic so that 2147483647 + 1 wraps without overflow.
        i = static_cast<std::int32_t>(static_cast<std::uint32_t>(i) +
                                      static_cast<std::uint32_t>(sign));
    }
    return i;
}

namespace {

// A magnitude that wrapped past 32 bits could come out positive and pass for
// a real calibration; the Solution window tells operators that negative
// values mark an error, so such a value is delivered as the most negative one.
std::int32_t RoundMagnitude(double magnitude)
{
    const std::int32_t rounded = RoundToInt32(magnitude);
    if (magnitude >= kInt32RoundLimit && rounded >= 0)
        return std::numeric_limits<std::int32_t>::min();
    return rounded;
}

} // namespace

namespace {

/// The fitted line before any rounding: the offset (counts at working
/// azimuth 0) and the signed slope m (counts per tenth of a degree, x100).
struct LineFit {
    bool bSeparated; ///< false: too close to fit, and nothing else is set
    double dOffset;
    double dSlope;
};

// The one copy of the fit, shared by the solver and the third-satellite
// check, so that the check's line is the solver's to the last bit.
LineFit FitLine(double az1, double az2, std::int32_t count1, std::int32_t count2)
{
    const double d = az1 - az2;
    // "not >=" also catches a NaN difference from a NaN look angle.
    if (!(std::fabs(d) >= kMinAzimuthSeparation))
        return {false, 0.0, 0.0};

    const double c1 = static_cast<double>(count1);
    const double c2 = static_cast<double>(count2);
    const double p2 = c2 * az1;
    const double p1 = c1 * az2;
    const double offset = (p2 - p1) / d;

    double m;
    if (std::fabs(az1) > kMinAzimuthSeparation)
        m = ((c1 - offset) * kSlopeMultiplier) / az1;
    else
        m = ((c2 - offset) * kSlopeMultiplier) / az2;
    return {true, offset, m};
}

} // namespace

AzimuthCalibrationResult RoundAzimuthResults(double offset, double slope, double constant)
{
    AzimuthCalibrationResult result{AzCalOk, 0, 0, false, 0};
    result.nScaleFactor = RoundMagnitude(std::fabs(slope));

    // Judged on the unrounded value as well, so that an offset of 2^32 or
    // more cannot wrap back into range and pass for a real one.
    const std::int32_t o = RoundToInt32(offset);
    if (!(std::fabs(offset) < kOffsetRoundLimit) || o >= kOffsetOutOfRange ||
        o <= -kOffsetOutOfRange) {
        result.bOffsetOutOfRange = true;
    } else {
        result.nOffset = (o < 0) ? o + kOffsetWrap : o;
    }
    result.nConstant = RoundMagnitude(constant);
    return result;
}

AzimuthCalibrationResult FitAzimuthLine(double az1, double az2, double a1Rad, double a2Rad,
                                        std::int32_t count1, std::int32_t count2)
{
    const LineFit line = FitLine(az1, az2, count1, count2);
    if (!line.bSeparated)
        return {AzCalSatellitesTooClose, 0, 0, false, 0};

    // Exact in 32 bits for every count the form admits; computed unsigned so
    // that no other caller's counts can overflow.
    const auto countDiff = static_cast<std::int32_t>(static_cast<std::uint32_t>(count1) -
                                                     static_cast<std::uint32_t>(count2));
    const double constant = std::fabs(static_cast<double>(countDiff) / (a1Rad - a2Rad));
    return RoundAzimuthResults(line.dOffset, line.dSlope, constant);
}

namespace {

// The look angle of one satellite from the site frame already built.
double LookAngleAt(double satLongitudeDeg)
{
    g_lookAngleState.dSatLonRad = DegreesToRadians(satLongitudeDeg);
    ComputeSatelliteVector();
    return ComputeLookAngle();
}

void SetSite(const AzimuthCalibrationInput& input)
{
    LookAngleState& s = g_lookAngleState;
    s.dSiteLatRad = DegreesToRadians(input.dSiteLatitude);
    s.dSiteLonRad = DegreesToRadians(input.dSiteLongitude);
    ComputeSiteFrame();
}

} // namespace

AzimuthCalibrationResult SolveAzimuthCalibration(const AzimuthCalibrationInput& input)
{
    SetSite(input);
    const double a1 = LookAngleAt(input.dSat1Longitude);
    const double a2 = LookAngleAt(input.dSat2Longitude);
    return FitAzimuthLine(WorkingAzimuth(a1), WorkingAzimuth(a2), a1, a2, input.nSat1AzCount,
                          input.nSat2AzCount);
}

ThirdSatelliteCheck PredictThirdSatelliteCount(const AzimuthCalibrationInput& input,
                                               double dSat3Longitude)
{
    SetSite(input);
    const double az1 = WorkingAzimuth(LookAngleAt(input.dSat1Longitude));
    const double az2 = WorkingAzimuth(LookAngleAt(input.dSat2Longitude));
    const double az3 = WorkingAzimuth(LookAngleAt(dSat3Longitude));
    const LineFit line = FitLine(az1, az2, input.nSat1AzCount, input.nSat2AzCount);
    if (!line.bSeparated)
        return {AzCalSatellitesTooClose, 0.0, 0.0, az3, 0.0};
    return {AzCalOk, line.dOffset, line.dSlope, az3,
            line.dOffset + line.dSlope * az3 / kSlopeMultiplier};
}

double CheckDifferenceDegrees(const ThirdSatelliteCheck& check, std::int32_t measuredCount)
{
    // m counts per tenth of a degree, x100, is m / 10 counts per degree.
    const double countsPerDegree = check.dSlope / 10.0;
    if (check.nStatus != AzCalOk || countsPerDegree == 0.0)
        return std::nan("");
    // From the predicted count as shown, so that counts and degrees agree.
    const double counts = static_cast<double>(measuredCount) -
                          static_cast<double>(RoundToInt32(check.dPredictedCount));
    return counts / countsPerDegree;
}
