#include "AzimuthCalibration.h"

#include "LookAngle.h"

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

// RoundToInt32 itself, inlinable into the fit.
inline std::int32_t RoundHalfAwayToInt32(double x)
{
    const std::int32_t sign = (x >= 0.0) ? 1 : -1;

    // Out-of-range conversions are defined here as the pattern with only the
    // top bit set, whose low 32 bits are 0; the hardware is not asked.
    std::int64_t truncated = std::numeric_limits<std::int64_t>::min();
    if (std::fabs(x) < kTwoPow63)
        truncated = static_cast<std::int64_t>(x);
    std::int32_t i = static_cast<std::int32_t>(static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(truncated)));

    if (std::fabs(x - static_cast<double>(i)) >= 0.5) {
        // Unsigned arithmetic so that 2147483647 + 1 wraps without overflow.
        i = static_cast<std::int32_t>(static_cast<std::uint32_t>(i) +
                                      static_cast<std::uint32_t>(sign));
    }
    return i;
}

// A magnitude that wrapped past 32 bits could come out positive and pass for
// a real calibration; the Solution window tells operators that negative
// values mark an error, so such a value is delivered as the most negative one.
std::int32_t RoundMagnitude(double magnitude)
{
    const std::int32_t rounded = RoundHalfAwayToInt32(magnitude);
    if (magnitude >= kInt32RoundLimit && rounded >= 0)
        return std::numeric_limits<std::int32_t>::min();
    return rounded;
}

// The fit lives here, inlinable, so that the solver's call of it costs no
// more than its arithmetic; FitAzimuthLine is the same code for other callers.
inline AzimuthCalibrationResult FitLine(double az1, double az2, double a1Rad, double a2Rad,
                                        std::int32_t count1, std::int32_t count2)
{
    AzimuthCalibrationResult result{AzCalOk, 0, 0, false, 0};

    const double d = az1 - az2;
    // "not >=" also catches a NaN difference from a NaN look angle.
    if (!(std::fabs(d) >= kMinAzimuthSeparation)) {
        result.nStatus = AzCalSatellitesTooClose;
        return result;
    }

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
    result.nScaleFactor = RoundMagnitude(std::fabs(m));

    // Judged on the unrounded value as well, so that an offset of 2^32 or
    // more cannot wrap back into range and pass for a real one.
    const std::int32_t o = RoundHalfAwayToInt32(offset);
    if (!(std::fabs(offset) < kOffsetRoundLimit) || o >= kOffsetOutOfRange ||
        o <= -kOffsetOutOfRange) {
        result.bOffsetOutOfRange = true;
    } else {
        result.nOffset = (o < 0) ? o + kOffsetWrap : o;
    }

    // Exact in 32 bits for every count the form admits; computed unsigned so
    // that no other caller's counts can overflow.
    const auto countDiff = static_cast<std::int32_t>(static_cast<std::uint32_t>(count1) -
                                                     static_cast<std::uint32_t>(count2));
    const double constant = std::fabs(static_cast<double>(countDiff) / (a1Rad - a2Rad));
    result.nConstant = RoundMagnitude(constant);

    return result;
}

}  // namespace

std::int32_t RoundToInt32(double x)
{
    return RoundHalfAwayToInt32(x);
}

AzimuthCalibrationResult FitAzimuthLine(double az1, double az2, double a1Rad, double a2Rad,
                                        std::int32_t count1, std::int32_t count2)
{
    return FitLine(az1, az2, a1Rad, a2Rad, count1, count2);
}

AzimuthCalibrationResult SolveAzimuthCalibration(const AzimuthCalibrationInput& input)
{
    namespace detail = look_angle_detail;
    LookAngleState& s = g_lookAngleState;

    const double siteLat = DegreesToRadians(input.dSiteLatitude);
    const double siteLon = DegreesToRadians(input.dSiteLongitude);
    const double sat1Lon = DegreesToRadians(input.dSat1Longitude);
    const double sat2Lon = DegreesToRadians(input.dSat2Longitude);
    const double satLat = s.dSatLatRad;

    // The same steps as ComputeSiteFrame, then ComputeSatelliteVector and
    // ComputeLookAngle for each satellite, on the same values and in the same
    // order of operations. Only the scheduling differs: every sine and cosine
    // is taken first, then both satellites are worked side by side, so that
    // neither satellite's chain of dependent steps waits for the other's.
    const double cosLat = std::cos(siteLat);
    const double sinLat = std::sin(siteLat);
    const double cosLon = std::cos(siteLon);
    const double sinLon = std::sin(siteLon);
    const double cosSat1 = std::cos(sat1Lon);
    const double sinSat1 = std::sin(sat1Lon);
    const double cosSat2 = std::cos(sat2Lon);
    const double sinSat2 = std::sin(sat2Lon);
    // The satellite latitude is one field that nothing writes between the
    // two satellites, so its sine and cosine serve both.
    const double sinSatLat = std::sin(satLat);
    const double cosSatLat = std::cos(satLat);

    // The site frame and satellite 2's vectors go straight into the record,
    // where the step-by-step calculation leaves them; satellite 1's vectors,
    // which that calculation overwrites, stay local.
    s.dSiteLatRad = siteLat;
    s.dSiteLonRad = siteLon;
    detail::BuildSiteFrame(siteLat, cosLat, sinLat, cosLon, sinLon, s.vUp, s.vEast, s.vSouth,
                           s.vSitePos);

    Vector3 vSatPos1;
    Vector3 vTopo1;
    detail::BuildSatelliteVector(sinSatLat, cosSatLat, cosSat1, sinSat1, s.vSitePos, s.vUp, s.vEast,
                                 s.vSouth, vSatPos1, vTopo1);
    s.dSatLonRad = sat2Lon;
    detail::BuildSatelliteVector(sinSatLat, cosSatLat, cosSat2, sinSat2, s.vSitePos, s.vUp, s.vEast,
                                 s.vSouth, s.vSatPos, s.vTopo);

    const double k1 = detail::ReciprocalLength(vTopo1);
    const double k2 = detail::ReciprocalLength(s.vTopo);
    const double a1 = detail::AngleOffMeridian(vTopo1.y, k1);
    const double a2 = detail::AngleOffMeridian(s.vTopo.y, k2);
    const double az1 = WorkingAzimuth(a1);
    const double az2 = WorkingAzimuth(a2);

    return FitLine(az1, az2, a1, a2, input.nSat1AzCount, input.nSat2AzCount);
}
