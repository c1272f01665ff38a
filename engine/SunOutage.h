#pragma once
// The Sun outage calendar: the days around the equinoxes when the Sun,
// seen from the site, passes behind a geostationary satellite and its noise
// floods the antenna's beam.
//
// The separation is the angle, seen from the site, between the Sun's centre
// (ComputeSunPosition: topocentric, no refraction) and the satellite
// (ComputePointingAngles, on WGS 84 with the site's height). An outage
// lasts while the Sun's disc touches the antenna's 3 dB beam: while the
// separation is at most half the 3 dB beamwidth plus the Sun's apparent
// radius, taken from its distance at that moment (photosphere 695,700 km).
// Its peak is the moment of least separation.
//
// Solved, not sampled: the Sun's declination, seen in the site's own
// equatorial frame, bounds the separation from below and moves less than
// 0.42 degrees a day, so a few dozen positions a year rule out every day
// that cannot hold an outage; on the days left each least separation is
// found by Brent's method around the moment the Sun crosses the satellite's
// hour angle, and the start and end by a bracketed root finder, each to a
// millisecond before rounding to the second.

#include "engine/Pointing.h"

#include <cstdint>
#include <vector>

/// The Sun's photosphere radius, km (IAU 2015 nominal).
inline constexpr double kSunRadiusKm = 695700.0;
/// The speed of light, m/s.
inline constexpr double kSpeedOfLightMPerS = 299792458.0;

/// The 3 dB beamwidth of a dish, degrees: 70 lambda / D, with lambda the
/// wavelength at dFrequencyHz and D = dDiameterM. No argument is validated.
double ComputeBeamwidthDeg(double dDiameterM, double dFrequencyHz);

/// The Sun's apparent radius from a site, degrees, at the UTC instant (POSIX
/// seconds), with the Sun at dSunElevationDeg there: from the Earth-Sun
/// distance (the leading terms of VSOP87) less the site's nearness towards
/// the Sun.
double ComputeSunApparentRadiusDeg(double dUtcSeconds, double dSunElevationDeg);

/// The half-angle written beside a satellite's calendar: half the beamwidth
/// plus the Sun's apparent radius at one astronomical unit (0.26645
/// degrees). Each outage is solved with the radius of its own moment, which
/// differs from this by less than 0.0046 degrees.
double SunOutageHalfAngleDeg(double dBeamwidthDeg);

/// One outage.
struct SunOutage {
    std::int64_t nStartUtcSeconds; ///< the Sun's disc enters the beam, to the nearest second
    std::int64_t nPeakUtcSeconds;  ///< least separation, to the nearest second
    std::int64_t nEndUtcSeconds;   ///< the disc leaves the beam, to the nearest second
    double dSeparationDeg;         ///< the least separation, degrees (unrounded)
    double dHalfAngleDeg;          ///< half the beamwidth plus the Sun's radius at the peak
    /// The Sun's motion across the sky at the peak, degrees per minute, in
    /// true azimuth and in elevation; the satellite is fixed, so this is the
    /// Sun's motion relative to it. A noise peak dt minutes late means the
    /// beam points where the Sun stood dt minutes after the true peak.
    double dAzimuthRateDegPerMin;
    double dElevationRateDegPerMin;
    double dSunElevationDeg; ///< geometric, at the peak
};

/// A day when the Sun passes within the half-angle of the satellite but
/// stands below the horizon at the peak: no outage, and said so.
struct SunOutageBelowHorizon {
    std::int64_t nPeakUtcSeconds;
    double dSeparationDeg;
    double dSunElevationDeg;
};

/// A year's calendar for one satellite.
struct SunOutageCalendar {
    PointingAngles satellite{};          ///< its look from the site
    bool bSatelliteBelowHorizon = false; ///< by the one horizon rule: then no outages
    double dBeamwidthDeg = 0.0;
    double dHalfAngleDeg = 0.0;                         ///< SunOutageHalfAngleDeg(dBeamwidthDeg)
    std::vector<SunOutage> outages;                     ///< by peak, every peak within the year
    std::vector<SunOutageBelowHorizon> sunBelowHorizon; ///< by peak, within the year
};

/// Given:
///   dSiteLatDeg, dSiteLonDeg, dSiteHeightM   the site, as for ComputeSunPosition
///   dSatLonDeg                               the satellite's longitude, east positive
///   dBeamwidthDeg                            the 3 dB beamwidth, degrees, > 0
///   nYear                                    the UTC year, 1972..2100
/// Returned:
///   every outage whose peak lies in that UTC year, in order, and the days
///   whose peak has the Sun below the horizon. A satellite below the
///   horizon (shown elevation below 0.00) has none.
/// Notes:
///   - Days whose least separation lies within a millisecond's motion of
///     the half-angle give an outage of a second or two, or none.
///   - No argument is validated beyond that; the site lies within 90
///     degrees of the equator.
SunOutageCalendar FindSunOutages(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                                 double dSatLonDeg, double dBeamwidthDeg, int nYear);
