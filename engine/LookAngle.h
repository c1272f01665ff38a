#pragma once
// Look-angle geometry of a geostationary satellite seen from a site on a
// spherical Earth.
//
// Every operation works on the one module-level working record
// g_lookAngleState. No argument is validated and no error is reported: the
// callers hand in radians that the input form has already range-checked.
// The arithmetic follows a fixed order of operations; do not "simplify" a
// sum or a product, since a reordered sum can change the last bit and with
// it a rounded calibration count.

/// Three doubles in the Earth-centred, Earth-fixed frame (x toward latitude
/// 0 / longitude 0, y toward longitude 90 E, z toward the north pole), in
/// miles for positions and dimensionless for unit vectors. The line of
/// sight uses the same layout for its (South, East, Up) components.
struct Vector3 {
    double x;
    double y;
    double z;
};

/// Radius of the Earth, miles.
inline constexpr double kEarthRadiusMiles = 3960.0;
/// Radius of the geostationary orbit from the Earth's centre, miles.
inline constexpr double kOrbitRadiusMiles = 26242.0;

/// The engine's working record: one instance, at module level, starting all
/// zero, overwritten by every calculation.
struct LookAngleState {
    double dSiteLonRad;  ///< site longitude, radians, east positive
    double dSiteLatRad;  ///< site latitude, radians, north positive
    double dSatLatRad;   ///< satellite latitude, radians; always 0.0
    double dSatLonRad;   ///< satellite longitude, radians, east positive
    Vector3 vTopo;       ///< line of sight as (South, East, Up), miles
    Vector3 vSatPos;     ///< satellite position, miles
    Vector3 vSitePos;    ///< site position, miles
    Vector3 vUp;         ///< unit vector straight up at the site
    Vector3 vEast;       ///< unit vector east (west for a southern site)
    Vector3 vSouth;      ///< unit vector south (north for a southern site)
};

/// The single working record. Unguarded: one calculation at a time, on the
/// user-interface thread.
extern LookAngleState g_lookAngleState;

/// Given dSiteLatRad, dSiteLonRad. Returned vUp, vEast, vSouth, vSitePos.
/// Notes: for a site not north of the equator (lat not >= 0, so -0.0 is
/// north) vSouth and vEast are reversed, so that the first axis always
/// points toward the equator and the frame stays right-handed.
void ComputeSiteFrame();

/// Given dSatLatRad, dSatLonRad and the frame of the last ComputeSiteFrame.
/// Returned vSatPos and vTopo (line of sight projected on the site frame).
void ComputeSatelliteVector();

/// Given vTopo of the last ComputeSatelliteVector. Returns the angle in
/// radians (-pi/2..pi/2) between the line of sight and the site's meridian
/// plane, positive toward vEast. NaN when rounding pushes the arcsine's
/// argument past 1 in magnitude; no message.
double ComputeLookAngle();

/// Returns sqrt((x*x + y*y) + z*z).
double VectorLength(const Vector3& v);

/// Negates each component in place (an exact sign change).
void NegateVector(Vector3& v);
