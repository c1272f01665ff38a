#include "engine/Pointing.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/LocalCartesian.hpp>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

double Dot(const Vec& a, const Vec& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec Cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// v less its component along the unit vector l: v seen across the line of sight.
Vec AcrossLine(const Vec& v, const Vec& l)
{
    const double along = Dot(v, l);
    return {v[0] - along * l[0], v[1] - along * l[1], v[2] - along * l[2]};
}

// The skew from the site's Earth-centred position, its unit up vector and
// the satellite's position (same frame, metres).
double SkewDegrees(const Vec& site, const Vec& up, const Vec& satellite)
{
    Vec line{satellite[0] - site[0], satellite[1] - site[1], satellite[2] - site[2]};
    const double length = std::sqrt(Dot(line, line));
    for (double& c : line) {
        c /= length;
    }
    const Vec vertical = AcrossLine(up, line);
    const Vec reference = AcrossLine({0.0, 0.0, 1.0}, line);
    // Looking along the line of sight, a turn that is positive about it by
    // the right-hand rule appears clockwise.
    const double sine = Dot(line, Cross(vertical, reference));
    const double cosine = Dot(vertical, reference);
    // A vertical line of sight leaves no vertical across it; a tiny residue
    // of rounding would give an arbitrary angle.
    const double verticalLength = std::sqrt(Dot(vertical, vertical));
    if (verticalLength < 1e-12) {
        return std::nan("");
    }
    double skew = std::atan2(sine, cosine) * (180.0 / std::numbers::pi);
    // A polarisation is a line, not an arrow: fold into (-90, 90].
    if (skew > 90.0) {
        skew -= 180.0;
    } else if (skew <= -90.0) {
        skew += 180.0;
    }
    return skew;
}

} // namespace

PointingAngles ComputePointingAngles(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                                     double dSatLonDeg)
{
    return ComputePointingAnglesAtRadius(dSiteLatDeg, dSiteLonDeg, dSiteHeightM, dSatLonDeg,
                                         kGeostationaryRadiusKm);
}

PointingAngles ComputePointingAnglesAtRadius(double dSiteLatDeg, double dSiteLonDeg,
                                             double dSiteHeightM, double dSatLonDeg,
                                             double dOrbitRadiusKm)
{
    const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
    const GeographicLib::LocalCartesian site(dSiteLatDeg, dSiteLonDeg, dSiteHeightM, earth);

    // On the equator the geodetic and the geocentric latitude are both 0, so
    // the satellite's height above the ellipsoid is its radius less the
    // equatorial radius, exactly.
    const double dSatHeightM = dOrbitRadiusKm * 1000.0 - earth.EquatorialRadius();
    double dEastM = 0.0;
    double dNorthM = 0.0;
    double dUpM = 0.0;
    site.Forward(0.0, dSatLonDeg, dSatHeightM, dEastM, dNorthM, dUpM);

    constexpr double kDegPerRad = 180.0 / std::numbers::pi;
    double dAzimuthDeg = std::atan2(dEastM, dNorthM) * kDegPerRad;
    if (dAzimuthDeg < 0.0) {
        dAzimuthDeg += 360.0;
    }
    // atan2 gives -0 for a satellite due north seen at -0 east, and adding
    // 360 to a tiny negative angle can round up to 360 itself.
    if (dAzimuthDeg == 0.0 || dAzimuthDeg >= 360.0) {
        dAzimuthDeg = 0.0;
    }
    const double dHorizontalM = std::hypot(dEastM, dNorthM);

    return {dAzimuthDeg, std::atan2(dUpM, dHorizontalM) * kDegPerRad,
            std::hypot(dEastM, dNorthM, dUpM) / 1000.0};
}

double ComputePolarisationSkew(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                               double dSatLonDeg)
{
    return ComputePolarisationSkewAtRadius(dSiteLatDeg, dSiteLonDeg, dSiteHeightM, dSatLonDeg,
                                           kGeostationaryRadiusKm);
}

double ComputePolarisationSkewAtRadius(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                                       double dSatLonDeg, double dOrbitRadiusKm)
{
    const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
    Vec sitePos{};
    std::vector<double> rotation(9);
    earth.Forward(dSiteLatDeg, dSiteLonDeg, dSiteHeightM, sitePos[0], sitePos[1], sitePos[2],
                  rotation);
    // The rotation takes east-north-up into the Earth-centred frame; its
    // third column is the site's up.
    const Vec up{rotation[2], rotation[5], rotation[8]};
    Vec satPos{};
    earth.Forward(0.0, dSatLonDeg, dOrbitRadiusKm * 1000.0 - earth.EquatorialRadius(), satPos[0],
                  satPos[1], satPos[2]);
    return SkewDegrees(sitePos, up, satPos);
}
