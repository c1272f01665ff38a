#include "LookAngle.h"

#include <cmath>

LookAngleState g_lookAngleState{};

namespace detail = look_angle_detail;

void ComputeSiteFrame()
{
    LookAngleState& s = g_lookAngleState;
    const double lat = s.dSiteLatRad;
    const double lon = s.dSiteLonRad;
    const double cosLat = std::cos(lat);
    const double sinLat = std::sin(lat);
    const double cosLon = std::cos(lon);
    const double sinLon = std::sin(lon);
    detail::BuildSiteFrame(lat, cosLat, sinLat, cosLon, sinLon, s.vUp, s.vEast, s.vSouth,
                           s.vSitePos);
}

void ComputeSatelliteVector()
{
    LookAngleState& s = g_lookAngleState;
    const double latS = s.dSatLatRad;
    const double lonS = s.dSatLonRad;
    const double sinLatS = std::sin(latS);
    const double cosLatS = std::cos(latS);
    const double cosLonS = std::cos(lonS);
    const double sinLonS = std::sin(lonS);
    detail::BuildSatelliteVector(sinLatS, cosLatS, cosLonS, sinLonS, s.vSitePos, s.vUp, s.vEast,
                                 s.vSouth, s.vSatPos, s.vTopo);
}

double ComputeLookAngle()
{
    const LookAngleState& s = g_lookAngleState;
    return detail::AngleOffMeridian(s.vTopo.y, detail::ReciprocalLength(s.vTopo));
}
