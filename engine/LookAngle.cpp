#include "LookAngle.h"

#include <cmath>

LookAngleState g_lookAngleState{};

void ComputeSiteFrame()
{
    LookAngleState& s = g_lookAngleState;
    const double lat = s.dSiteLatRad;
    const double lon = s.dSiteLonRad;

    const double cosLat = std::cos(lat);
    s.vUp.z = std::sin(lat);
    s.vEast.y = std::cos(lon);
    const double sinLon = std::sin(lon);
    const double sinLat = s.vUp.z;
    const double cosLon = s.vEast.y;

    s.vUp.x = cosLon * cosLat;
    s.vUp.y = sinLon * cosLat;

    s.vSouth.x = cosLon * sinLat;
    s.vSouth.y = sinLat * sinLon;
    s.vSouth.z = -cosLat;

    s.vEast.x = -sinLon;
    s.vEast.z = 0.0;

    // Written as "not >= 0" on purpose: -0.0 counts as north and keeps the
    // unreversed frame.
    if (!(lat >= 0.0)) {
        NegateVector(s.vSouth);
        NegateVector(s.vEast);
    }

    s.vSitePos.x = s.vUp.x * kEarthRadiusMiles;
    s.vSitePos.y = s.vUp.y * kEarthRadiusMiles;
    s.vSitePos.z = s.vUp.z * kEarthRadiusMiles;
}

void ComputeSatelliteVector()
{
    LookAngleState& s = g_lookAngleState;
    const double latS = s.dSatLatRad;
    const double lonS = s.dSatLonRad;

    s.vSatPos.z = std::sin(latS);
    const double cS = std::cos(latS);
    s.vSatPos.x = (std::cos(lonS) * cS) * kOrbitRadiusMiles;
    s.vSatPos.y = (std::sin(lonS) * cS) * kOrbitRadiusMiles;
    s.vSatPos.z = s.vSatPos.z * kOrbitRadiusMiles;

    const Vector3 d{s.vSatPos.x - s.vSitePos.x,
                    s.vSatPos.y - s.vSitePos.y,
                    s.vSatPos.z - s.vSitePos.z};

    // Each projection sums z, then y, then x.
    s.vTopo.x = (s.vSouth.z * d.z + s.vSouth.y * d.y) + s.vSouth.x * d.x;
    s.vTopo.y = (s.vEast.z * d.z + s.vEast.y * d.y) + s.vEast.x * d.x;
    s.vTopo.z = (s.vUp.z * d.z + s.vUp.y * d.y) + s.vUp.x * d.x;
}

double ComputeLookAngle()
{
    const LookAngleState& s = g_lookAngleState;
    const double r = VectorLength(s.vTopo);
    // The reciprocal first, then a product: dividing by r can differ in the
    // last bit.
    const double k = 1.0 / r;
    return std::asin(s.vTopo.y * k);
}

double VectorLength(const Vector3& v)
{
    return std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z);
}

void NegateVector(Vector3& v)
{
    v.x = -v.x;
    v.y = -v.y;
    v.z = -v.z;
}
