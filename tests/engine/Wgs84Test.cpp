// WGS 84's constants and the quick horizon test beside them: the constants
// are GeographicLib's own, and the quick verdicts hold to their bounds
// against the exact elevation, everywhere and most of all near the horizon.
#include "engine/Wgs84.h"

#include "engine/Pointing.h"

#include <GeographicLib/Constants.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(Wgs84Test, TheConstantsAreGeographicLibsToTheLastBit)
{
    EXPECT_EQ(kWgs84EquatorialRadiusM, GeographicLib::Constants::WGS84_a());
    EXPECT_EQ(kWgs84Flattening, GeographicLib::Constants::WGS84_f());
    EXPECT_EQ(kWgs84OneMinusFlattening, 1.0 - GeographicLib::Constants::WGS84_f());
}

// The satellite's longitude where the elevation from the site crosses 0,
// east of the site, found by halving; NaN where the site sees no satellite.
double HorizonLongitude(double siteLat, double siteLon)
{
    double up = siteLon;
    double down = siteLon + 180.0;
    if (ComputePointingAngles(siteLat, siteLon, 0.0, up).dElevationDeg < 0.0)
        return std::nan("");
    for (int k = 0; k < 60; ++k) {
        const double mid = (up + down) / 2.0;
        (ComputePointingAngles(siteLat, siteLon, 0.0, mid).dElevationDeg >= 0.0 ? up : down) = mid;
    }
    return up;
}

TEST(Wgs84Test, TheQuickVerdictsHoldToTheirBounds)
{
    std::mt19937_64 random(20260601);
    std::uniform_real_distribution<double> lat(-90.0, 90.0);
    std::uniform_real_distribution<double> lon(-180.0, 180.0);
    std::uniform_real_distribution<double> nearEdge(-0.05, 0.05);
    int undecided = 0;
    for (int i = 0; i < 20000; ++i) {
        const double siteLat = lat(random);
        const double siteLon = lon(random);
        double satLon = lon(random);
        if (i % 2 == 1) {
            const double edge = HorizonLongitude(siteLat, siteLon);
            if (std::isnan(edge))
                continue;
            satLon = edge + nearEdge(random);
        }
        const double elevation = ComputePointingAngles(siteLat, siteLon, 0.0, satLon).dElevationDeg;
        SCOPED_TRACE(::testing::Message()
                     << siteLat << " " << siteLon << " " << satLon << " " << elevation);
        // A hair of slack for the two computations' own rounding.
        switch (QuickGeostationaryHorizon(siteLat).Judge(siteLon, satLon)) {
        case 1:
            ASSERT_GE(elevation, 0.01 - 1e-9);
            break;
        case -1:
            ASSERT_LE(elevation, -0.02 + 1e-9);
            break;
        default:
            ASSERT_GT(elevation, -0.02 - 1e-9);
            ASSERT_LT(elevation, 0.01 + 1e-9);
            ++undecided;
            break;
        }
        // A clear sky stands 368 km or more above the site's horizontal
        // plane, half a degree at the longest range: never near the horizon.
        if (ClearGeostationarySky(siteLat).Sees(siteLon, satLon)) {
            ASSERT_GT(elevation, 0.5);
        }
    }
    EXPECT_GT(undecided, 100); // the edge's cases did reach the undecided band
}

} // namespace
