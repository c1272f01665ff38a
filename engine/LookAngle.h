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

#include <cmath>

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
inline double VectorLength(const Vector3& v)
{
    return std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z);
}

/// Negates each component in place (an exact sign change).
inline void NegateVector(Vector3& v)
{
    v.x = -v.x;
    v.y = -v.y;
    v.z = -v.z;
}

// The arithmetic of the operations above, on values instead of the record.
// The operations are thin wrappers over these. The solver calls them
// directly, so that it can take every sine and cosine up front and work both
// satellites side by side: their chains of dependent steps then overlap
// instead of running one after the other.
namespace look_angle_detail {

/// The site frame and position from the site latitude and the sines and
/// cosines of its latitude and longitude.
inline void BuildSiteFrame(double lat, double cosLat, double sinLat, double cosLon, double sinLon,
                           Vector3& vUp, Vector3& vEast, Vector3& vSouth, Vector3& vSitePos)
{
    vUp.z = sinLat;
    vEast.y = cosLon;

    vUp.x = cosLon * cosLat;
    vUp.y = sinLon * cosLat;

    vSouth.x = cosLon * sinLat;
    vSouth.y = sinLat * sinLon;
    vSouth.z = -cosLat;

    vEast.x = -sinLon;
    vEast.z = 0.0;

    // Written as "not >= 0" on purpose: -0.0 counts as north and keeps the
    // unreversed frame.
    if (!(lat >= 0.0)) {
        NegateVector(vSouth);
        NegateVector(vEast);
    }

    vSitePos.x = vUp.x * kEarthRadiusMiles;
    vSitePos.y = vUp.y * kEarthRadiusMiles;
    vSitePos.z = vUp.z * kEarthRadiusMiles;
}

/// The satellite position and the line of sight to it from the sines and
/// cosines of the satellite's latitude and longitude and a site frame.
inline void BuildSatelliteVector(double sinLatS, double cosLatS, double cosLonS, double sinLonS,
                                 const Vector3& vSitePos, const Vector3& vUp, const Vector3& vEast,
                                 const Vector3& vSouth, Vector3& vSatPos, Vector3& vTopo)
{
    const Vector3 sat{(cosLonS * cosLatS) * kOrbitRadiusMiles,
                      (sinLonS * cosLatS) * kOrbitRadiusMiles, sinLatS * kOrbitRadiusMiles};

    const Vector3 d{sat.x - vSitePos.x, sat.y - vSitePos.y, sat.z - vSitePos.z};

    // Each projection sums z, then y, then x.
    const Vector3 topo{(vSouth.z * d.z + vSouth.y * d.y) + vSouth.x * d.x,
                       (vEast.z * d.z + vEast.y * d.y) + vEast.x * d.x,
                       (vUp.z * d.z + vUp.y * d.y) + vUp.x * d.x};

    vSatPos = sat;
    vTopo = topo;
}

/// 1 / VectorLength(v). The look angle multiplies by this reciprocal rather
/// than dividing by the length: the two can differ in the last bit.
inline double ReciprocalLength(const Vector3& v)
{
    return 1.0 / VectorLength(v);
}

/// The look angle from the East component of the line of sight and the
/// reciprocal of its length.
inline double AngleOffMeridian(double east, double reciprocalLength)
{
    return std::asin(east * reciprocalLength);
}

}  // namespace look_angle_detail
