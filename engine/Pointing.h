#pragma once
// Pointing angles: where a technician must point an antenna to find a
// geostationary satellite, on the WGS 84 ellipsoid. A separate, exact
// computation beside the calibration; it shares nothing with the spherical
// arithmetic of the calibration, which stays as the controllers expect it.

/// Radius of the geostationary orbit from the Earth's centre, kilometres.
/// The circular orbit whose period is one sidereal day (86164.09 s) under
/// GM = 398600.4418 km^3/s^2: (GM T^2 / 4 pi^2)^(1/3) = 42164.1695 km. The
/// satellite-communications texts and the ITU round it to 42164 km, which
/// moves no angle by 0.001 degree but shortens every slant range by up to
/// 0.2 km, and the ranges are shown to 0.1 km.
inline constexpr double kGeostationaryRadiusKm = 42164.17;

/// The look of one satellite from one site.
struct PointingAngles {
    double dAzimuthDeg;   ///< true azimuth, degrees clockwise from north, 0 <= az < 360
    double dElevationDeg; ///< elevation above the ellipsoid's tangent plane, degrees
    double dRangeKm;      ///< slant range from the site to the satellite, km
};

/// Given:
///   dSiteLatDeg    site geodetic latitude, degrees, north positive, -90..90
///   dSiteLonDeg    site longitude, degrees, east positive (any value)
///   dSiteHeightM   site height above the WGS 84 ellipsoid, metres
///   dSatLonDeg     satellite longitude, degrees, east positive (any value)
/// Returned:
///   the true azimuth, the elevation and the slant range of the satellite,
///   which lies on the equator at kGeostationaryRadiusKm from the Earth's
///   centre.
/// Notes:
///   - The geometry is GeographicLib's (Geocentric::WGS84, LocalCartesian):
///     the site's east-north-up frame, its up axis normal to the ellipsoid.
///   - A negative elevation means the satellite is below the horizon.
///   - No argument is validated. A latitude beyond 90 degrees in magnitude
///     gives NaNs; at a pole the azimuth is measured in the frame that the
///     given longitude orients.
PointingAngles ComputePointingAngles(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                                     double dSatLonDeg);

/// ComputePointingAngles with the satellite at dOrbitRadiusKm from the
/// Earth's centre instead, for tables worked out with another radius.
PointingAngles ComputePointingAnglesAtRadius(double dSiteLatDeg, double dSiteLonDeg,
                                             double dSiteHeightM, double dSatLonDeg,
                                             double dOrbitRadiusKm);

/// Given the same site and satellite as ComputePointingAngles.
/// Returned:
///   the polarisation (feed) skew, degrees in (-90, 90]: the turn,
///   clockwise as seen from behind the antenna looking at the satellite,
///   that brings the site's vertical, projected across the line of sight,
///   onto the satellite's reference polarisation (parallel to the Earth's
///   axis at the satellite), projected likewise. North of the equator a
///   satellite to the east gives a negative skew.
/// Notes:
///   - The vector construction on WGS 84, the vertical normal to the
///     ellipsoid; far from the Earth it tends to
///     atan(sin(site lon - sat lon) / tan(site lat)).
///   - NaN where the line of sight is vertical (a satellite straight
///     overhead), which has no skew. Given below the horizon too.
double ComputePolarisationSkew(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                               double dSatLonDeg);

/// ComputePolarisationSkew with the satellite at dOrbitRadiusKm instead.
double ComputePolarisationSkewAtRadius(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                                       double dSatLonDeg, double dOrbitRadiusKm);
