#include "engine/Sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The reference figures are ERFA's (scripts/sun-reference.py): the apparent
// topocentric place, geometric elevation, UT1 = UTC and ERFA's own
// leap-second table, for 206 sites and instants from 1972 to 2100.
constexpr double kToleranceDeg = 0.01;

std::vector<std::vector<std::string>> ReadCsv(const char* path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << path;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(file, line); // the header
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, ',')) {
            fields.push_back(field);
        }
        if (!line.empty() && line.back() == ',') {
            fields.emplace_back();
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

std::int64_t UtcSeconds(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%dZ", &y, &mo, &d, &h, &mi, &s), 6) << text;
    return DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

double AzimuthDifference(double a, double b)
{
    return std::remainder(a - b, 360.0);
}

TEST(SunPosition, AgreesWithAnIndependentEphemerisFrom1972To2100)
{
    const auto rows = ReadCsv(OSTRAVEN_SUN_POSITIONS);
    ASSERT_GE(rows.size(), 200u);
    double worstAz = 0.0;
    double worstEl = 0.0;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 6u);
        const double t = static_cast<double>(UtcSeconds(row[3]));
        const SunPosition sun =
            ComputeSunPosition(std::stod(row[0]), std::stod(row[1]), std::stod(row[2]), t);
        const double dAz = std::fabs(AzimuthDifference(sun.dAzimuthDeg, std::stod(row[4])));
        const double dEl = std::fabs(sun.dElevationDeg - std::stod(row[5]));
        EXPECT_LE(dAz, kToleranceDeg) << row[0] << " " << row[1] << " " << row[3];
        EXPECT_LE(dEl, kToleranceDeg) << row[0] << " " << row[1] << " " << row[3];
        EXPECT_GE(sun.dAzimuthDeg, 0.0);
        EXPECT_LT(sun.dAzimuthDeg, 360.0);
        worstAz = std::max(worstAz, dAz);
        worstEl = std::max(worstEl, dEl);
    }
    std::printf("worst difference from the reference: azimuth %.5f, elevation %.5f degrees\n",
                worstAz, worstEl);
}

TEST(SunPosition, TaiMinusUtcFollowsTheLeapSecondTable)
{
    struct Case {
        const char* utc;
        double seconds;
    };
    const Case cases[] = {
        {"1971-12-31T23:59:59Z", 10.0}, // before the table: its first value
        {"1972-01-01T00:00:00Z", 10.0}, {"1972-06-30T23:59:59Z", 10.0},
        {"1972-07-01T00:00:00Z", 11.0}, {"1999-01-01T00:00:00Z", 32.0},
        {"2016-12-31T23:59:59Z", 36.0}, {"2017-01-01T00:00:00Z", 37.0},
        {"2100-12-31T23:59:59Z", 37.0}, // the last value holds on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaiMinusUtcSeconds(static_cast<double>(UtcSeconds(c.utc))), c.seconds) << c.utc;
    }
}

// 23:59:60 exists at the end of the days before each step of the table,
// and on no other: not on the day before the table starts, nor after its
// last step.
TEST(SunPosition, LeapSecondsEndTheDaysBeforeTheTablesSteps)
{
    struct Case {
        const char* name;
        int y, m, d;
        bool leap;
    };
    const Case cases[] = {
        {"the first", 1972, 6, 30, true},
        {"a year's end", 1998, 12, 31, true},
        {"the last", 2016, 12, 31, true},
        {"the eve of the table, 1972-01-01 its start, not a step", 1971, 12, 31, false},
        {"a day after a leap second's", 2017, 1, 1, false},
        {"a June's end with none", 2016, 6, 30, false},
        {"a year's end with none", 2017, 12, 31, false},
        {"an ordinary day", 2026, 6, 21, false},
    };
    int leaps = 0;
    for (std::int64_t day = DaysFromCivil(1972, 1, 1); day <= DaysFromCivil(2100, 12, 31); ++day)
        leaps += EndsWithLeapSecond(day);
    EXPECT_EQ(leaps, 27); // 37 - 10 seconds
    for (const Case& c : cases)
        EXPECT_EQ(EndsWithLeapSecond(DaysFromCivil(c.y, c.m, c.d)), c.leap) << c.name;
}

// The Sun in a leap second is a second of the Earth's turn on from
// 23:59:59, as at the next midnight, which is a second later in TT: the
// Sun's own motion in that second is a hundred-thousandth of a degree.
TEST(SunPosition, InALeapSecondTheSunIsASecondOnFrom235959)
{
    const std::int64_t day = DaysFromCivil(2016, 12, 31);
    for (const double lat : {40.0, -33.9, 0.0}) {
        const SunPosition before =
            ComputeSunPosition(lat, 151.2, 0.0, static_cast<double>(day * 86400 + 86399));
        const SunPosition in = ComputeSunPositionInLeapSecond(lat, 151.2, 0.0, day);
        const SunPosition after =
            ComputeSunPosition(lat, 151.2, 0.0, static_cast<double>((day + 1) * 86400));
        EXPECT_LT(std::fabs(AzimuthDifference(in.dAzimuthDeg, after.dAzimuthDeg)), 1e-4) << lat;
        EXPECT_LT(std::fabs(in.dElevationDeg - after.dElevationDeg), 1e-4) << lat;
        EXPECT_GT(std::fabs(AzimuthDifference(in.dAzimuthDeg, before.dAzimuthDeg)) +
                      std::fabs(in.dElevationDeg - before.dElevationDeg),
                  1e-3)
            << lat;
        EXPECT_FALSE(in.dAzimuthDeg == after.dAzimuthDeg && in.dElevationDeg == after.dElevationDeg)
            << lat;
    }
}

TEST(SunPosition, CalendarDaysRoundTrip)
{
    struct Case {
        int y, m, d;
        std::int64_t days;
    };
    const Case cases[] = {
        {1970, 1, 1, 0},      {1972, 1, 1, 730},   {2000, 2, 29, 11016}, {2000, 3, 1, 11017},
        {2100, 2, 28, 47540}, {2100, 3, 1, 47541}, {1969, 12, 31, -1},   {2100, 12, 31, 47846},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysFromCivil(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
        int y = 0, m = 0, d = 0;
        CivilFromDays(c.days, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
    EXPECT_EQ(kSunFirstUtcSeconds, DaysFromCivil(1972, 1, 1) * 86400);
    EXPECT_EQ(kSunLastUtcSeconds, DaysFromCivil(2101, 1, 1) * 86400 - 1);
}

// ERFA's shadow times, found by its own search; each case's rows in order,
// one row with an empty time where there is none.
TEST(SunShadowTimes, AgreeWithTheReferenceAndPutTheSunOnTheAzimuth)
{
    const auto rows = ReadCsv(OSTRAVEN_SUN_SHADOW_TIMES);
    ASSERT_FALSE(rows.empty());
    std::size_t i = 0;
    while (i < rows.size()) {
        const auto& first = rows[i];
        ASSERT_EQ(first.size(), 8u);
        const double lat = std::stod(first[0]);
        const double lon = std::stod(first[1]);
        const double height = std::stod(first[2]);
        const double azimuth = std::stod(first[5]);
        const std::int64_t day = UtcSeconds(first[4] + "T00:00:00Z");
        std::vector<double> expected;
        std::size_t j = i;
        for (; j < rows.size() && rows[j][0] == first[0] && rows[j][1] == first[1] &&
               rows[j][3] == first[3] && rows[j][4] == first[4];
             ++j) {
            if (!rows[j][6].empty()) {
                expected.push_back(std::stod(rows[j][6]));
            }
        }
        const std::string name =
            first[0] + " " + first[1] + " satellite " + first[3] + " " + first[4];
        const std::vector<SunShadowTime> found = FindSunShadowTimes(lat, lon, height, azimuth, day);
        ASSERT_EQ(found.size(), expected.size()) << name;
        for (std::size_t k = 0; k < found.size(); ++k) {
            EXPECT_NEAR(static_cast<double>(found[k].nUtcSeconds - day), expected[k], 1.0) << name;
            EXPECT_LE(std::fabs(AzimuthDifference(found[k].sun.dAzimuthDeg, azimuth)), 0.02)
                << name;
            EXPECT_GT(found[k].sun.dElevationDeg, 0.0) << name;
            const SunPosition again =
                ComputeSunPosition(lat, lon, height, static_cast<double>(found[k].nUtcSeconds));
            EXPECT_EQ(again.dAzimuthDeg, found[k].sun.dAzimuthDeg) << name;
        }
        i = j;
    }
}

// Cases the reference's minute-by-minute search does not reach: the Sun
// near the zenith, a touch, the pole, and the day's edges.
TEST(SunShadowTimes, HardCases)
{
    struct Case {
        const char* name;
        double lat, lon, azimuth;
        int y, m, d;
        std::size_t count;
    };
    const Case cases[] = {
        // The tropics in June, south of the Sun's path: it never stands in
        // the southern half of the sky.
        {"TropicSunNorth", 23.4, 0.0, 180.0, 2026, 6, 21, 0},
        // Noon 1.3 degrees from the zenith: the azimuth sweeps 180 degrees
        // within minutes, and is still found.
        {"NearZenith", 24.7, 0.0, 180.0, 2026, 6, 21, 1},
        // In the tropics, with the Sun on the far side of the zenith, its
        // morning azimuth turns back at 68.6927 degrees: just short of that
        // it is crossed twice, four minutes apart, within one stretch of
        // the solver's grid; just past it, never.
        {"TurnsBackTwice", 10.0, 0.0, 68.6917, 2026, 6, 21, 2},
        {"TurnsBackShort", 10.0, 0.0, 68.7027, 2026, 6, 21, 0},
        // The midnight Sun goes round the whole horizon: one time for any
        // azimuth, north included.
        {"MidnightSunNorth", 78.2, 15.6, 0.0, 2026, 6, 21, 1},
        {"MidnightSunEast", 78.2, 15.6, 90.0, 2026, 6, 21, 1},
        // The polar night: the Sun never rises.
        {"PolarNight", 78.2, 15.6, 180.0, 2026, 12, 21, 0},
        // The equator at an equinox, 14:46 UTC: at noon the Sun passes
        // 0.1 degrees south of the zenith, so due south once; in June it
        // stays north.
        {"EquatorEquinox", 0.0, 0.0, 180.0, 2026, 3, 20, 1},
        {"EquatorJune", 0.0, 0.0, 180.0, 2026, 6, 21, 0},
    };
    for (const Case& c : cases) {
        const std::int64_t day = DaysFromCivil(c.y, c.m, c.d) * 86400;
        const std::vector<SunShadowTime> found =
            FindSunShadowTimes(c.lat, c.lon, 0.0, c.azimuth, day);
        EXPECT_EQ(found.size(), c.count) << c.name;
        for (const SunShadowTime& t : found) {
            EXPECT_GE(t.nUtcSeconds, day) << c.name;
            EXPECT_LT(t.nUtcSeconds, day + 86400) << c.name;
            EXPECT_GT(t.sun.dElevationDeg, 0.0) << c.name;
            // Half a second of the Sun's motion at the azimuth.
            const double before =
                ComputeSunPosition(c.lat, c.lon, 0.0, static_cast<double>(t.nUtcSeconds) - 0.5)
                    .dAzimuthDeg;
            const double after =
                ComputeSunPosition(c.lat, c.lon, 0.0, static_cast<double>(t.nUtcSeconds) + 0.5)
                    .dAzimuthDeg;
            const double halfSecond = 0.5 * std::fabs(AzimuthDifference(after, before)) + 1e-6;
            EXPECT_LE(std::fabs(AzimuthDifference(t.sun.dAzimuthDeg, c.azimuth)), halfSecond)
                << c.name;
        }
    }
}

// No root missed: every crossing that a search every ten seconds sees, with
// the Sun clearly up, is among the solver's times, for random sites,
// azimuths and days.
TEST(SunShadowTimes, MissNoCrossingThatADenseSearchSees)
{
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int crossings = 0;
    for (int k = 0; k < 40; ++k) {
        const double lat = std::asin(2.0 * unit(random) - 1.0) * 180.0 / std::numbers::pi;
        const double lon = 360.0 * unit(random) - 180.0;
        const double azimuth = 360.0 * unit(random);
        const std::int64_t day =
            (DaysFromCivil(1972, 1, 1) + static_cast<std::int64_t>(unit(random) * 47000.0)) * 86400;
        const std::vector<SunShadowTime> found = FindSunShadowTimes(lat, lon, 0.0, azimuth, day);
        const auto across = [&](std::int64_t t, double& along, double& elevation) {
            const SunPosition sun = ComputeSunPosition(lat, lon, 0.0, static_cast<double>(t));
            const double d = (sun.dAzimuthDeg - azimuth) * std::numbers::pi / 180.0;
            along = std::cos(d);
            elevation = sun.dElevationDeg;
            return std::sin(d);
        };
        double along0 = 0.0;
        double elevation0 = 0.0;
        double g0 = across(day, along0, elevation0);
        for (std::int64_t t = day + 10; t < day + 86400; t += 10) {
            double along1 = 0.0;
            double elevation1 = 0.0;
            const double g1 = across(t, along1, elevation1);
            if ((g0 < 0.0) != (g1 < 0.0) && along1 > 0.0 && elevation0 > 0.05 &&
                elevation1 > 0.05) {
                ++crossings;
                bool matched = false;
                for (const SunShadowTime& time : found) {
                    matched = matched || (time.nUtcSeconds >= t - 11 && time.nUtcSeconds <= t + 1);
                }
                EXPECT_TRUE(matched)
                    << "lat " << lat << " lon " << lon << " azimuth " << azimuth << " at " << t;
            }
            g0 = g1;
            elevation0 = elevation1;
        }
    }
    EXPECT_GT(crossings, 10);
}

} // namespace
