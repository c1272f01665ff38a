#include "engine/Pointing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <ostream>

namespace {

// ---------------------------------------------------------------------------
// Published look angles.
//
// Soler, T. and Eisemann, D. W. (1994), "Determination of look angles to
// geostationary communication satellites", Journal of Surveying Engineering
// 120(3), 115-127 (U.S. National Geodetic Survey), tabulate the geodetic
// azimuth and elevation of geostationary satellites, worked on the GRS 80
// ellipsoid, from a site at 45 N, 0 E at height 0. GRS 80 and WGS 84 differ
// in the flattening's ninth digit only, far below these four decimals.
//
// The table's satellites stand further out than 42164 km: its own horizon
// entry (77.6914 degrees, elevation 0.0000) lies on the horizon for an orbit
// radius of 42241.6 km, and with that one radius every other entry agrees
// to 0.0002 degrees. The elevations are therefore checked at that radius;
// the azimuths, which hardly depend on it, at 42164 km too.

constexpr double kTableRadiusKm = 42241.6;
constexpr double kPublishedTolerance = 0.001; // well inside the 0.01 degree pointing needs

struct PublishedLook {
    const char* name;
    double satLonDeg;
    double azimuthDeg;
    double elevationDeg;
};

void PrintTo(const PublishedLook& row, std::ostream* os)
{
    *os << row.name;
}

const PublishedLook kSolerEisemann45N[] = {
    {"SameMeridian", 0.0, 180.0000, 38.2164},
    {"East10", 10.0, 165.9883, 37.2629},
    {"East20", 20.0, 152.7459, 34.5215},
    {"East30", 30.0, 140.7453, 30.2941},
    {"East40", 40.0, 130.0943, 24.9504},
    {"East50", 50.0, 120.6540, 18.8367},
    {"East60", 60.0, 112.1789, 12.2358},
    {"East70", 70.0, 104.4038, 5.3646},
    {"East75", 75.0, 100.6996, 1.8804},
    {"EastNearHorizon", 77.6865, 98.7453, 0.0034},
    {"EastOnHorizon", 77.6914, 98.7418, 0.0000},
    {"West10", -10.0, 194.0117, 37.2629},
    {"West20", -20.0, 207.2541, 34.5215},
    {"West30", -30.0, 219.2547, 30.2941},
    {"West40", -40.0, 229.9057, 24.9504},
    {"West50", -50.0, 239.3460, 18.8367},
    {"West60", -60.0, 247.8211, 12.2358},
    {"West70", -70.0, 255.5962, 5.3646},
    {"West75", -75.0, 259.3004, 1.8804},
    {"WestNearHorizon", -77.6865, 261.2547, 0.0034},
    {"WestOnHorizon", -77.6914, 261.2582, 0.0000},
};

class PublishedLookTest : public ::testing::TestWithParam<PublishedLook> {};

TEST_P(PublishedLookTest, MatchesTheTableAtItsRadius)
{
    const PublishedLook& row = GetParam();
    const PointingAngles look =
        ComputePointingAnglesAtRadius(45.0, 0.0, 0.0, row.satLonDeg, kTableRadiusKm);
    EXPECT_NEAR(look.dAzimuthDeg, row.azimuthDeg, kPublishedTolerance);
    EXPECT_NEAR(look.dElevationDeg, row.elevationDeg, kPublishedTolerance);
}

TEST_P(PublishedLookTest, AzimuthMatchesTheTableAtTheGeostationaryRadius)
{
    const PublishedLook& row = GetParam();
    const PointingAngles look = ComputePointingAngles(45.0, 0.0, 0.0, row.satLonDeg);
    EXPECT_NEAR(look.dAzimuthDeg, row.azimuthDeg, kPublishedTolerance);
}

INSTANTIATE_TEST_SUITE_P(SolerEisemann1994, PublishedLookTest,
                         ::testing::ValuesIn(kSolerEisemann45N),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------
// A second, independent computation: the site's Earth-centred position on
// WGS 84 from its geodetic coordinates, the line of sight turned into the
// site's east-north-up frame by the textbook rotation, all written out here.

struct Enu {
    double east;
    double north;
    double up;
};

constexpr double kRad = std::numbers::pi / 180.0;

/// The site's Earth-centred position on WGS 84, in metres, written out here
/// rather than taken from GeographicLib.
std::array<double, 3> ReferenceSite(double latDeg, double lonDeg, double heightM)
{
    constexpr double a = 6378137.0;
    constexpr double f = 1.0 / 298.257223563;
    constexpr double e2 = f * (2.0 - f);
    const double lat = latDeg * kRad;
    const double lon = lonDeg * kRad;
    const double sinLat = std::sin(lat);
    const double n = a / std::sqrt(1.0 - e2 * sinLat * sinLat);
    return {(n + heightM) * std::cos(lat) * std::cos(lon),
            (n + heightM) * std::cos(lat) * std::sin(lon), (n * (1.0 - e2) + heightM) * sinLat};
}

PointingAngles ReferenceLook(double latDeg, double lonDeg, double heightM, double satLonDeg)
{
    constexpr double rad = kRad;
    const double lat = latDeg * rad;
    const double lon = lonDeg * rad;
    const double sinLat = std::sin(lat);
    const auto [x, y, z] = ReferenceSite(latDeg, lonDeg, heightM);

    const double r = kGeostationaryRadiusKm * 1000.0;
    const double dx = r * std::cos(satLonDeg * rad) - x;
    const double dy = r * std::sin(satLonDeg * rad) - y;
    const double dz = 0.0 - z;
    const Enu enu{
        -std::sin(lon) * dx + std::cos(lon) * dy,
        -sinLat * std::cos(lon) * dx - sinLat * std::sin(lon) * dy + std::cos(lat) * dz,
        std::cos(lat) * std::cos(lon) * dx + std::cos(lat) * std::sin(lon) * dy + sinLat * dz,
    };
    double azimuth = std::atan2(enu.east, enu.north) / rad;
    if (azimuth < 0.0) {
        azimuth += 360.0;
    }
    const double horizontal = std::sqrt(enu.east * enu.east + enu.north * enu.north);
    return {azimuth, std::atan2(enu.up, horizontal) / rad,
            std::sqrt(dx * dx + dy * dy + dz * dz) / 1000.0};
}

// Angles that differ by less than this in degrees, wrapping at 360.
bool AzimuthsAgree(double first, double second, double tolerance)
{
    const double difference = std::fabs(first - second);
    return difference <= tolerance || std::fabs(difference - 360.0) <= tolerance;
}

TEST(PointingTest, AgreesWithAnIndependentFormulaOverTheGlobe)
{
    const double heights[] = {-430.0, 0.0, 4200.0};
    for (double lat = -85.0; lat <= 85.0; lat += 17.0) {
        for (double lon = -180.0; lon <= 180.0; lon += 45.0) {
            for (double sat = -175.0; sat <= 180.0; sat += 35.0) {
                for (const double height : heights) {
                    SCOPED_TRACE(::testing::Message() << "site " << lat << ", " << lon << " at "
                                                      << height << " m, satellite " << sat);
                    const PointingAngles look = ComputePointingAngles(lat, lon, height, sat);
                    const PointingAngles reference = ReferenceLook(lat, lon, height, sat);
                    // Straight up or straight down (a satellite overhead, or
                    // one at the antipode) has no azimuth to compare.
                    if (std::fabs(reference.dElevationDeg) < 89.999) {
                        EXPECT_TRUE(AzimuthsAgree(look.dAzimuthDeg, reference.dAzimuthDeg, 1e-8))
                            << look.dAzimuthDeg << " vs " << reference.dAzimuthDeg;
                    }
                    EXPECT_NEAR(look.dElevationDeg, reference.dElevationDeg, 1e-8);
                    EXPECT_NEAR(look.dRangeKm, reference.dRangeKm, 1e-6);
                    EXPECT_GE(look.dAzimuthDeg, 0.0);
                    EXPECT_LT(look.dAzimuthDeg, 360.0);
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Geometry that needs no table.

TEST(PointingTest, SatelliteOverheadOnTheEquator)
{
    const PointingAngles look = ComputePointingAngles(0.0, 20.0, 0.0, 20.0);
    EXPECT_NEAR(look.dElevationDeg, 90.0, 1e-9);
    EXPECT_NEAR(look.dRangeKm, kGeostationaryRadiusKm - 6378.137, 1e-9);
}

// Due south and due north are where azimuths wrap; north must come out as 0,
// never as 360 or -0.
TEST(PointingTest, SatelliteOnTheSiteMeridianIsDueSouthOrDueNorth)
{
    const PointingAngles north = ComputePointingAngles(40.0, -90.0, 0.0, -90.0);
    EXPECT_NEAR(north.dAzimuthDeg, 180.0, 1e-9);
    const PointingAngles south = ComputePointingAngles(-33.5, 151.0, 0.0, 151.0);
    EXPECT_GE(south.dAzimuthDeg, 0.0);
    EXPECT_FALSE(std::signbit(south.dAzimuthDeg));
    EXPECT_TRUE(AzimuthsAgree(south.dAzimuthDeg, 0.0, 1e-9)) << south.dAzimuthDeg;
    EXPECT_LT(south.dAzimuthDeg, 360.0);
}

TEST(PointingTest, HeightRaisesTheSiteAlongItsNormal)
{
    const PointingAngles low = ComputePointingAngles(45.0, 0.0, 0.0, 0.0);
    const PointingAngles high = ComputePointingAngles(45.0, 0.0, 3000.0, 0.0);
    EXPECT_LT(high.dRangeKm, low.dRangeKm);
    EXPECT_NEAR(high.dAzimuthDeg, low.dAzimuthDeg, 1e-9);
}

TEST(PointingTest, SatelliteBeyondTheHorizonHasNegativeElevation)
{
    EXPECT_LT(ComputePointingAngles(45.0, 0.0, 0.0, 100.0).dElevationDeg, 0.0);
    EXPECT_LT(ComputePointingAngles(90.0, 0.0, 0.0, 0.0).dElevationDeg, 0.0);
    EXPECT_LT(ComputePointingAngles(0.0, 0.0, 0.0, 180.0).dElevationDeg, -80.0);
}

// ---------------------------------------------------------------------------
// Polarisation skew.
//
// An independent formulation: the polarisation planes as their normals.
// The plane that holds the line of sight and the Earth's axis direction at
// the satellite, and the plane that holds the line of sight and the site's
// vertical; the skew is the signed angle between their normals, about the
// line of sight. The site's position is ReferenceSite's.

double ReferenceSkew(double latDeg, double lonDeg, double heightM, double satLonDeg,
                     double radiusKm)
{
    constexpr double rad = kRad;
    const double lat = latDeg * rad;
    const double lon = lonDeg * rad;
    const std::array<double, 3> site = ReferenceSite(latDeg, lonDeg, heightM);
    const double up[3] = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                          std::sin(lat)};
    const double r = radiusKm * 1000.0;
    double l[3] = {r * std::cos(satLonDeg * rad) - site[0], r * std::sin(satLonDeg * rad) - site[1],
                   -site[2]};
    const double len = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    for (double& c : l)
        c /= len;
    auto cross = [](const double* p, const double* q, double* out) {
        out[0] = p[1] * q[2] - p[2] * q[1];
        out[1] = p[2] * q[0] - p[0] * q[2];
        out[2] = p[0] * q[1] - p[1] * q[0];
    };
    const double axis[3] = {0.0, 0.0, 1.0};
    double nVertical[3];
    double nAxis[3];
    cross(l, up, nVertical);
    cross(l, axis, nAxis);
    double both[3];
    cross(nVertical, nAxis, both);
    const double sine = both[0] * l[0] + both[1] * l[1] + both[2] * l[2];
    const double cosine =
        nVertical[0] * nAxis[0] + nVertical[1] * nAxis[1] + nVertical[2] * nAxis[2];
    double skew = std::atan2(sine, cosine) / rad;
    if (skew > 90.0)
        skew -= 180.0;
    else if (skew <= -90.0)
        skew += 180.0;
    return skew;
}

double FarFieldSkew(double latDeg, double lonDeg, double satLonDeg)
{
    constexpr double rad = std::numbers::pi / 180.0;
    return std::atan(std::sin((lonDeg - satLonDeg) * rad) / std::tan(latDeg * rad)) / rad;
}

// The skew's own sign convention, in the cases a technician knows by heart.
TEST(SkewTest, NorthOfTheEquatorASatelliteToTheEastTurnsTheFeedNegative)
{
    EXPECT_LT(ComputePolarisationSkew(40.0, -90.0, 0.0, -72.0), 0.0);
    EXPECT_GT(ComputePolarisationSkew(40.0, -90.0, 0.0, -101.0), 0.0);
    EXPECT_GT(ComputePolarisationSkew(-33.5, 151.0, 0.0, 156.0), 0.0);
    EXPECT_NEAR(ComputePolarisationSkew(40.0, -90.0, 0.0, -90.0), 0.0, 1e-9);
}

TEST(SkewTest, AgreesWithThePlaneNormalsOverTheGlobe)
{
    for (double lat = -85.0; lat <= 85.0; lat += 17.0) {
        for (double lon = -180.0; lon <= 180.0; lon += 45.0) {
            for (double sat = -175.0; sat <= 180.0; sat += 35.0) {
                for (const double height : {0.0, 4200.0}) {
                    SCOPED_TRACE(::testing::Message() << "site " << lat << ", " << lon << " at "
                                                      << height << " m, satellite " << sat);
                    // A vertical line of sight, up or down, has no skew.
                    if (std::fabs(ComputePointingAngles(lat, lon, height, sat).dElevationDeg) >
                        89.999) {
                        EXPECT_TRUE(std::isnan(ComputePolarisationSkew(lat, lon, height, sat)));
                        continue;
                    }
                    const double skew = ComputePolarisationSkew(lat, lon, height, sat);
                    const double reference =
                        ReferenceSkew(lat, lon, height, sat, kGeostationaryRadiusKm);
                    // Near +-90 the fold may put one at -89.999 and the other at 90.
                    const double difference = std::fabs(skew - reference);
                    EXPECT_TRUE(difference < 0.01 || std::fabs(difference - 180.0) < 0.01)
                        << skew << " vs " << reference;
                }
            }
        }
    }
}

TEST(SkewTest, TendsToTheFarFieldFormulaAsTheOrbitGrows)
{
    struct Site {
        double lat, lon, sat;
    };
    const Site sites[] = {{40.0, -90.0, -72.0},
                          {40.0, -90.0, -101.0},
                          {-33.5, 151.0, 140.0},
                          {60.0, 10.0, 40.0},
                          {12.0, 100.0, 80.0}};
    for (const Site& s : sites) {
        SCOPED_TRACE(::testing::Message() << s.lat << ", " << s.lon << " to " << s.sat);
        const double farField = FarFieldSkew(s.lat, s.lon, s.sat);
        double previous = 1e9;
        for (const double radiusKm : {42164.0, 1e5, 1e6, 1e7, 1e9}) {
            const double error = std::fabs(
                ComputePolarisationSkewAtRadius(s.lat, s.lon, 0.0, s.sat, radiusKm) - farField);
            EXPECT_LE(error, previous + 1e-12) << radiusKm;
            previous = error;
        }
        EXPECT_LT(previous, 1e-4);
    }
}

TEST(SkewTest, AVerticalLineOfSightHasNoSkew)
{
    EXPECT_TRUE(std::isnan(ComputePolarisationSkew(0.0, 20.0, 0.0, 20.0)));
}

} // namespace
