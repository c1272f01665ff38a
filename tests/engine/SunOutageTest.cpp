#include "engine/SunOutage.h"
#include "engine/Pointing.h"
#include "engine/Sun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

std::array<double, 3> Direction(double azimuthDeg, double elevationDeg)
{
    return {std::cos(elevationDeg * kRad) * std::sin(azimuthDeg * kRad),
            std::cos(elevationDeg * kRad) * std::cos(azimuthDeg * kRad),
            std::sin(elevationDeg * kRad)};
}

// The separation by the law of cosines on the two directions, written apart
// from the engine's.
double Separation(double lat, double lon, double height, const PointingAngles& satellite, double t,
                  SunPosition* sunOut = nullptr)
{
    const SunPosition sun = ComputeSunPosition(lat, lon, height, t);
    if (sunOut != nullptr) {
        *sunOut = sun;
    }
    const std::array<double, 3> a = Direction(sun.dAzimuthDeg, sun.dElevationDeg);
    const std::array<double, 3> b = Direction(satellite.dAzimuthDeg, satellite.dElevationDeg);
    const double dot = std::clamp(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], -1.0, 1.0);
    return std::acos(dot) / kRad;
}

struct Case {
    const char* name;
    double lat;
    double lon;
    double height;
    double satLon;
    double beamwidth;
    int year;
};

// Sites north and south, high and low, with and without height, and dishes
// from a small Ku-band one to a large C-band one.
const Case kCases[] = {
    {"MidwestKuBand", 40.0, -90.0, 0.0, -101.0, ComputeBeamwidthDeg(1.2, 12e9), 2027},
    {"CapeTownCBand", -33.9, 18.4, 1500.0, 20.0, ComputeBeamwidthDeg(2.4, 4e9), 2031},
    {"SingaporeSmallDish", 1.3, 103.8, 30.0, 105.5, ComputeBeamwidthDeg(0.6, 12e9), 2026},
    {"AlaskaLowSatellite", 64.8, -147.7, 200.0, -129.0, ComputeBeamwidthDeg(3.7, 4e9), 2044},
};

class SunOutageCase : public ::testing::TestWithParam<Case> {};

// The outages as a brute-force scan finds them, independent of the solver:
// every minute of every day of the two seasons, then every second around
// each day's least separation and out to where the disc leaves the beam.
struct Scanned {
    std::int64_t start;
    std::int64_t peak;
    std::int64_t end;
    double separation;
    double halfAngle;
    double sunElevation;
};

std::vector<Scanned> ScanSeason(const Case& c, int month0, int day0, int days)
{
    const PointingAngles satellite = ComputePointingAngles(c.lat, c.lon, c.height, c.satLon);
    const auto sep = [&](std::int64_t t) {
        return Separation(c.lat, c.lon, c.height, satellite, static_cast<double>(t));
    };
    const auto half = [&](std::int64_t t) {
        const SunPosition sun = ComputeSunPosition(c.lat, c.lon, c.height, static_cast<double>(t));
        return c.beamwidth / 2.0 +
               ComputeSunApparentRadiusDeg(static_cast<double>(t), sun.dElevationDeg);
    };
    std::vector<Scanned> found;
    const std::int64_t first = DaysFromCivil(c.year, month0, day0) * 86400;
    // Minimum of every minute, then the least of its neighbourhood by the
    // second; the daily minimum is the only one in a day.
    std::int64_t lastPeak = -1;
    for (int d = 0; d < days; ++d) {
        std::int64_t best = first + d * 86400;
        double bestSep = 1e9;
        for (std::int64_t t = first + d * 86400; t < first + (d + 1) * 86400; t += 60) {
            const double s = sep(t);
            if (s < bestSep) {
                bestSep = s;
                best = t;
            }
        }
        if (bestSep > c.beamwidth / 2.0 + 0.28) {
            continue;
        }
        std::int64_t peak = best;
        for (std::int64_t t = best - 90; t <= best + 90; ++t) {
            const double s = sep(t);
            if (s < bestSep) {
                bestSep = s;
                peak = t;
            }
        }
        if (peak == lastPeak || bestSep > half(peak)) {
            continue;
        }
        lastPeak = peak;
        std::int64_t start = peak;
        while (sep(start - 1) <= half(start - 1)) {
            --start;
        }
        std::int64_t end = peak;
        while (sep(end + 1) <= half(end + 1)) {
            ++end;
        }
        SunPosition sun{};
        Separation(c.lat, c.lon, c.height, satellite, static_cast<double>(peak), &sun);
        found.push_back({start, peak, end, bestSep, half(peak), sun.dElevationDeg});
    }
    return found;
}

TEST_P(SunOutageCase, EveryOutageIsTheOneThatAScanFinds)
{
    const Case& c = GetParam();
    const SunOutageCalendar calendar =
        FindSunOutages(c.lat, c.lon, c.height, c.satLon, c.beamwidth, c.year);
    ASSERT_FALSE(calendar.bSatelliteBelowHorizon);
    std::vector<Scanned> scanned = ScanSeason(c, 2, 1, 89);
    const std::vector<Scanned> autumn = ScanSeason(c, 8, 10, 83);
    scanned.insert(scanned.end(), autumn.begin(), autumn.end());
    ASSERT_FALSE(scanned.empty());

    // Days whose least separation is within a hair of the half-angle give
    // an outage of a second or none, as rounding falls; they are left out
    // of the count both ways.
    const auto marginal = [](double separation, double halfAngle) {
        return std::fabs(separation - halfAngle) < 0.0005;
    };
    std::vector<SunOutage> solved;
    for (const SunOutage& o : calendar.outages) {
        if (!marginal(o.dSeparationDeg, o.dHalfAngleDeg))
            solved.push_back(o);
    }
    std::vector<Scanned> expected;
    for (const Scanned& s : scanned) {
        if (!marginal(s.separation, s.halfAngle) && s.sunElevation >= -0.005)
            expected.push_back(s);
    }
    ASSERT_EQ(solved.size(), expected.size());
    for (std::size_t i = 0; i < solved.size(); ++i) {
        const std::string when = std::to_string(expected[i].peak);
        EXPECT_LE(std::llabs(solved[i].nPeakUtcSeconds - expected[i].peak), 1) << when;
        EXPECT_LE(std::llabs(solved[i].nStartUtcSeconds - expected[i].start), 1) << when;
        EXPECT_LE(std::llabs(solved[i].nEndUtcSeconds - expected[i].end), 1) << when;
        EXPECT_NEAR(solved[i].dSeparationDeg, expected[i].separation, 0.0005) << when;
    }
}

TEST_P(SunOutageCase, OutagesAreOrderedWithinTheYearAndInsideTheHalfAngle)
{
    const Case& c = GetParam();
    const SunOutageCalendar calendar =
        FindSunOutages(c.lat, c.lon, c.height, c.satLon, c.beamwidth, c.year);
    const std::int64_t yearStart = DaysFromCivil(c.year, 1, 1) * 86400;
    const std::int64_t yearEnd = DaysFromCivil(c.year + 1, 1, 1) * 86400;
    // Two seasons, one around each equinox.
    ASSERT_GE(calendar.outages.size(), 2u);
    std::int64_t previous = yearStart - 1;
    int springs = 0;
    for (const SunOutage& o : calendar.outages) {
        EXPECT_GT(o.nPeakUtcSeconds, previous);
        EXPECT_LT(o.nPeakUtcSeconds, yearEnd);
        EXPECT_LE(o.nStartUtcSeconds, o.nPeakUtcSeconds);
        EXPECT_LE(o.nPeakUtcSeconds, o.nEndUtcSeconds);
        EXPECT_LE(o.dSeparationDeg, o.dHalfAngleDeg);
        EXPECT_GE(o.dSunElevationDeg, -0.005);
        // The half-angle is half the beam and a Sun's radius of 0.262 to
        // 0.271 degrees.
        EXPECT_GT(o.dHalfAngleDeg - c.beamwidth / 2.0, 0.262);
        EXPECT_LT(o.dHalfAngleDeg - c.beamwidth / 2.0, 0.271);
        springs += o.nPeakUtcSeconds < DaysFromCivil(c.year, 6, 21) * 86400 ? 1 : 0;
        previous = o.nPeakUtcSeconds;
    }
    EXPECT_GT(springs, 0);
    EXPECT_LT(springs, static_cast<int>(calendar.outages.size()));
}

TEST_P(SunOutageCase, TheRatesAreTheSunsMotionAtThePeakPerMinute)
{
    const Case& c = GetParam();
    const SunOutageCalendar calendar =
        FindSunOutages(c.lat, c.lon, c.height, c.satLon, c.beamwidth, c.year);
    for (const SunOutage& o : calendar.outages) {
        // Ten seconds either side of the peak: a sixth of a minute.
        const double t = static_cast<double>(o.nPeakUtcSeconds);
        const SunPosition before = ComputeSunPosition(c.lat, c.lon, c.height, t - 5.0);
        const SunPosition after = ComputeSunPosition(c.lat, c.lon, c.height, t + 5.0);
        const double azimuth = std::remainder(after.dAzimuthDeg - before.dAzimuthDeg, 360.0) * 6.0;
        const double elevation = (after.dElevationDeg - before.dElevationDeg) * 6.0;
        EXPECT_NEAR(o.dAzimuthRateDegPerMin, azimuth,
                    0.005 * (std::fabs(azimuth) + std::fabs(elevation)) + 1e-4);
        EXPECT_NEAR(o.dElevationRateDegPerMin, elevation,
                    0.005 * (std::fabs(azimuth) + std::fabs(elevation)) + 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Sites, SunOutageCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

TEST(SunOutage, BeamwidthIsSeventyWavelengthsOverTheDiameter)
{
    struct Dish {
        const char* name;
        double diameter;
        double frequencyHz;
        double beamwidth;
    };
    // 70 * 299792458 / f / D.
    const Dish dishes[] = {
        {"Ku-band 1.2 m", 1.2, 12e9, 1.457324},
        {"C-band 2.4 m", 2.4, 4e9, 2.185987},
        {"Ka-band 0.75 m", 0.75, 20e9, 1.399031},
        {"L-band 3 m", 3.0, 1.5e9, 4.663438},
    };
    for (const Dish& d : dishes) {
        EXPECT_NEAR(ComputeBeamwidthDeg(d.diameter, d.frequencyHz), d.beamwidth, 1e-6) << d.name;
    }
}

TEST(SunOutage, TheSunsRadiusFollowsItsDistance)
{
    // The Astronomical Almanac's low-precision distance, au, for a radius
    // written apart from the engine's.
    const auto almanac = [](double t) {
        const double n = (t - 946728000.0) / 86400.0;
        const double g = (357.529 + 0.98560028 * n) * kRad;
        const double au = 1.00014 - 0.01671 * std::cos(g) - 0.00014 * std::cos(2.0 * g);
        return std::asin(695700.0 / (au * 149597870.7)) / kRad;
    };
    struct Moment {
        const char* name;
        int year;
        int month;
        int day;
    };
    const Moment moments[] = {
        {"perihelion", 2027, 1, 3},     {"aphelion", 2027, 7, 5},
        {"March equinox", 2027, 3, 20}, {"September equinox", 2031, 9, 23},
        {"1972", 1972, 3, 1},           {"2100", 2100, 9, 30},
    };
    for (const Moment& m : moments) {
        const double t = static_cast<double>(DaysFromCivil(m.year, m.month, m.day) * 86400);
        EXPECT_NEAR(ComputeSunApparentRadiusDeg(t, 0.0), almanac(t), 0.00005) << m.name;
    }
    // Seen from under it, the Sun is an Earth's radius nearer.
    const double t = static_cast<double>(DaysFromCivil(2027, 3, 20) * 86400);
    EXPECT_GT(ComputeSunApparentRadiusDeg(t, 90.0), ComputeSunApparentRadiusDeg(t, 0.0) + 1e-5);
    EXPECT_NEAR(SunOutageHalfAngleDeg(1.0), 0.5 + 0.266453, 1e-6);
}

TEST(SunOutage, ASatelliteBelowTheHorizonHasNone)
{
    // The satellite on the far side of the Earth, and one at the pole.
    const SunOutageCalendar far = FindSunOutages(40.0, 0.0, 0.0, -100.0, 1.5, 2027);
    EXPECT_TRUE(far.bSatelliteBelowHorizon);
    EXPECT_TRUE(far.outages.empty());
    EXPECT_TRUE(far.sunBelowHorizon.empty());
    EXPECT_LT(far.satellite.dElevationDeg, 0.0);
    const SunOutageCalendar pole = FindSunOutages(90.0, 0.0, 0.0, 0.0, 1.5, 2027);
    EXPECT_TRUE(pole.bSatelliteBelowHorizon);
    EXPECT_TRUE(pole.outages.empty());
}

TEST(SunOutage, ADayWithTheSunBelowTheHorizonAtThePeakHasNone)
{
    // A satellite a little above the western horizon: the Sun sets behind
    // it, and on some days it passes below it, out of sight.
    const double lat = 50.0;
    const double lon = 0.0;
    double satLon = -70.0;
    while (ComputePointingAngles(lat, lon, 0.0, satLon - 0.01).dElevationDeg > 0.3) {
        satLon -= 0.01;
    }
    const SunOutageCalendar calendar = FindSunOutages(lat, lon, 0.0, satLon, 1.5, 2027);
    ASSERT_FALSE(calendar.bSatelliteBelowHorizon);
    ASSERT_FALSE(calendar.sunBelowHorizon.empty());
    for (const SunOutageBelowHorizon& day : calendar.sunBelowHorizon) {
        EXPECT_LT(day.dSunElevationDeg, -0.005);
        const SunPosition sun =
            ComputeSunPosition(lat, lon, 0.0, static_cast<double>(day.nPeakUtcSeconds));
        EXPECT_LT(sun.dElevationDeg, 0.0);
        for (const SunOutage& o : calendar.outages) {
            EXPECT_GT(std::llabs(o.nPeakUtcSeconds - day.nPeakUtcSeconds), 43200);
        }
    }
    for (const SunOutage& o : calendar.outages) {
        EXPECT_GE(o.dSunElevationDeg, -0.005);
    }
}

TEST(SunOutage, AWideBeamGivesLongOutagesOnManyDays)
{
    // A 0.3 m dish at 1 GHz, 70 degrees wide: the Sun is within its half
    // angle for hours on most days, and every one is still solved.
    const SunOutageCalendar calendar = FindSunOutages(40.0, -90.0, 0.0, -101.0, 70.0, 2027);
    ASSERT_GT(calendar.outages.size(), 300u);
    for (const SunOutage& o : calendar.outages) {
        EXPECT_GT(o.nEndUtcSeconds - o.nStartUtcSeconds, 3600);
        EXPECT_LT(o.nEndUtcSeconds - o.nStartUtcSeconds, 12 * 3600);
    }
}

} // namespace
