#pragma once
// WGS 84: the ellipsoid's defining constants, once for every computation of
// our own on it (the Sun's parallax, the quick horizon test below), and the
// quick horizon test for geostationary satellites that rests on them.
// GeographicLib carries its own copy for the pointing angles; both are the
// published definition, so they agree to the last bit.

#include "engine/Pointing.h"

#include <cmath>

/// The equatorial radius, metres.
inline constexpr double kWgs84EquatorialRadiusM = 6378137.0;
/// The flattening, f.
inline constexpr double kWgs84Flattening = 1.0 / 298.257223563;
/// 1 - f: the polar axis over the equatorial.
inline constexpr double kWgs84OneMinusFlattening = 1.0 - kWgs84Flattening;
/// The first eccentricity squared, f (2 - f).
inline constexpr double kWgs84EccentricitySquared = kWgs84Flattening * (2.0 - kWgs84Flattening);

/// A quick judgement of a geostationary satellite against the horizon of a
/// site at height 0 on WGS 84, for callers that judge millions of cases.
/// The same geometry as ComputePointingAngles', in plain vectors turned so
/// that the site stands at longitude 0, where a satellite's place needs only
/// the cosine of its longitude from the site.
/// Given:
///   dSiteLatDeg   site geodetic latitude, degrees, -90..90 (to the constructor)
///   dSiteLonDeg   site longitude, degrees, east positive
///   dSatLonDeg    satellite longitude, degrees, east positive
/// Returned by Judge:
///   +1 where the satellite's elevation is 0.01 degrees or more, -1 where it
///   is -0.02 degrees or less, 0 between, where the caller decides on the
///   exact elevation.
/// Notes:
///   - The two bounds lie far outside the rounding of either computation and
///     far inside their difference, so that a quick verdict never differs
///     from the exact one.
///   - No argument is validated.
class QuickGeostationaryHorizon {
  public:
    explicit QuickGeostationaryHorizon(double dSiteLatDeg)
    {
        constexpr double kA = kWgs84EquatorialRadiusM / 1000.0; // km
        constexpr double kE2 = kWgs84EccentricitySquared;
        const double sinLat = std::sin(dSiteLatDeg * kRad);
        m_cosLat = std::cos(dSiteLatDeg * kRad);
        const double n = kA / std::sqrt(1.0 - kE2 * sinLat * sinLat);
        // The site's distance along its own up, and its squared distance
        // from the Earth's centre.
        m_siteUp = n * (m_cosLat * m_cosLat + (1.0 - kE2) * sinLat * sinLat);
        const double x = n * m_cosLat;
        const double z = n * (1.0 - kE2) * sinLat;
        m_siteSquared = x * x + z * z;
        m_siteX = x;
    }

    int Judge(double dSiteLonDeg, double dSatLonDeg) const
    {
        constexpr double kR = kGeostationaryRadiusKm;
        const double c = std::cos((dSatLonDeg - dSiteLonDeg) * kRad);
        const double up = kR * m_cosLat * c - m_siteUp;
        const double squared = kR * kR - 2.0 * kR * m_siteX * c + m_siteSquared;
        // sin(0.01 degrees) and sin(0.02 degrees), squared.
        constexpr double kAbove = 3.0461741e-8;
        constexpr double kBelow = 1.2184696e-7;
        if (up >= 0.0 && up * up >= kAbove * squared)
            return 1;
        if (up < 0.0 && up * up >= kBelow * squared)
            return -1;
        return 0;
    }

  private:
    static constexpr double kRad = 3.14159265358979323846 / 180.0;
    double m_cosLat = 0.0;
    double m_siteUp = 0.0;
    double m_siteX = 0.0;
    double m_siteSquared = 0.0;
};

/// Sees() is true where a geostationary satellite stands so far above the
/// horizon that no trigonometry is needed to see it: the site's latitude and
/// the satellite's longitude from the site are each under 90 degrees, and
/// the cosine of its angle from the site (their cosines' product) is at
/// least 0.16. The orbit then rises 368 km or more above the site's
/// horizontal plane, where QuickGeostationaryHorizon needs 8.5 km to call it
/// clearly above. Each cosine is bounded from below by its Taylor polynomial
/// cut after a negative term, which holds up to pi. Nearly every case that a
/// batch judges falls here.
class ClearGeostationarySky {
  public:
    explicit ClearGeostationarySky(double dSiteLatDeg)
    {
        const double latitude = std::fabs(dSiteLatDeg);
        m_latCos = latitude < 90.0 ? CosAtLeast(latitude) : 0.0;
    }

    bool Sees(double dSiteLonDeg, double dSatLonDeg) const
    {
        double apart = std::fabs(dSatLonDeg - dSiteLonDeg);
        if (apart > 180.0)
            apart = 360.0 - apart;
        if (!(apart < 90.0))
            return false;
        const double apartCos = CosAtLeast(apart);
        return m_latCos > 0.0 && apartCos > 0.0 && m_latCos * apartCos >= 0.16;
    }

  private:
    // 1 - x^2/2 + x^4/24 - x^6/720; the constants' rounding is far inside
    // the margin.
    static double CosAtLeast(double degrees)
    {
        constexpr double kRad = 3.14159265358979323846 / 180.0;
        const double x2 = degrees * degrees * (kRad * kRad);
        return 1.0 - x2 * (0.5 - x2 * (1.0 / 24.0 - x2 * (1.0 / 720.0)));
    }

    double m_latCos = 0.0;
};
