#pragma once
// The Sun's direction from a site, and the times of a day when the Sun
// stands at a given azimuth: true north without a compass.
//
// The position is the Solar Position Algorithm of Reda and Andreas (NREL,
// 2004; Solar Energy 76, 577-589), stated accurate to 0.0003 degrees from
// the year -2000 to 6000: the Earth's heliocentric place from truncated
// VSOP87 series, the 1980 IAU nutation series, aberration, apparent
// sidereal time and the site's parallax. It needs the standard library
// alone, so the desktop, ostraven-cli and the WebAssembly build compile
// the same code. The site is on WGS 84; the elevation is geometric, with
// no refraction (refraction lifts the Sun and moves no azimuth).
//
// Time: a UTC instant is seconds since 1970-01-01T00:00:00Z with every day
// 86400 s long (POSIX time). UT1 is taken as equal to UTC (they differ by
// less than 0.9 s, which moves the Sun by at most 0.004 degrees), and
// TT - UTC is 32.184 s plus TAI - UTC from the leap-second table, whose
// last value holds for later dates.

#include <cstdint>
#include <span>
#include <vector>

/// The Sun seen from a site.
struct SunPosition {
    double dAzimuthDeg;   ///< true azimuth, degrees clockwise from north, 0 <= az < 360
    double dElevationDeg; ///< geometric elevation (no refraction), degrees, -90..90
};

/// First and last instant of the years the position is tested for,
/// 1972-01-01T00:00:00Z and 2100-12-31T23:59:59Z, in POSIX seconds.
inline constexpr std::int64_t kSunFirstUtcSeconds = 63072000;
inline constexpr std::int64_t kSunLastUtcSeconds = 4133980799;

/// TAI - UTC, seconds, at the UTC instant: the leap-second table from
/// 1972 on (10 s before it), its last value (37 s, since 2017-01-01)
/// holding for later dates.
double TaiMinusUtcSeconds(double dUtcSeconds);

/// Whether the UTC day nDays (counted from 1970-01-01) ends with a leap
/// second, 23:59:60, by the table: 1972-06-30 first, 2016-12-31 last.
bool EndsWithLeapSecond(std::int64_t nDays);

/// ComputeSunPosition at 23:59:60 of the UTC day nDays, one that
/// EndsWithLeapSecond: a POSIX count has no second for it. TT is one second
/// after 23:59:59's; UT is taken as the next midnight's.
SunPosition ComputeSunPositionInLeapSecond(double dSiteLatDeg, double dSiteLonDeg,
                                           double dSiteHeightM, std::int64_t nDays);

/// Given:
///   dSiteLatDeg    site geodetic latitude, degrees, north positive, -90..90
///   dSiteLonDeg    site longitude, degrees, east positive (any value)
///   dSiteHeightM   site height above the WGS 84 ellipsoid, metres
///   dUtcSeconds    the instant, POSIX seconds (UTC)
/// Returned:
///   the Sun's apparent topocentric azimuth and geometric elevation.
/// Notes:
///   - No argument is validated. At a pole the azimuth is measured in the
///     frame that the given longitude orients.
SunPosition ComputeSunPosition(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                               double dUtcSeconds);

/// ComputeSunPosition at each of the instants in turn: the Sun's path, say
/// every ten minutes of a day.
std::vector<SunPosition> ComputeSunPath(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                                        std::span<const double> utcSeconds);

/// One time when the Sun stands at the given azimuth.
struct SunShadowTime {
    std::int64_t nUtcSeconds; ///< the instant, POSIX seconds, to the nearest second
    SunPosition sun;          ///< the Sun at that second
};

/// Given the site as for ComputeSunPosition, an azimuth in degrees (a
/// satellite's, any value) and nDayUtcSeconds, the start of a UTC day
/// (a multiple of 86400).
/// Returned:
///   every instant of that day, 00:00 to 24:00 UTC, in order, when the
///   Sun's azimuth equals dAzimuthDeg with its geometric elevation above
///   zero: then the shadow of a vertical stick points straight away from
///   that azimuth. Usually none or one; two where the Sun crosses the same
///   azimuth on two successive days' passes within the one UTC day, or
///   where its azimuth turns back (in the tropics, with the Sun passing on
///   the far side of the zenith from the equator: an azimuth that no
///   geostationary satellite has from there).
/// Notes:
///   - Solved, not sampled: the Sun's horizontal direction crossed with the
///     azimuth's is a smooth function whose second derivative is bounded,
///     so each stretch of the day either has a sign change, which is then
///     bisected, or is shown to have no root, or is halved (Sun.cpp says
///     how). No root is missed.
///   - At the reported second the Sun's azimuth is within half a second of
///     its motion of dAzimuthDeg: a small angle except with the Sun near
///     the zenith, where its azimuth turns fast.
std::vector<SunShadowTime> FindSunShadowTimes(double dSiteLatDeg, double dSiteLonDeg,
                                              double dSiteHeightM, double dAzimuthDeg,
                                              std::int64_t nDayUtcSeconds);

/// The Sun at its highest.
struct SunHighest {
    double dUtcSeconds; ///< the instant, POSIX seconds, to a millisecond
    SunPosition sun;    ///< the Sun then
};

/// Given the site as for ComputeSunPosition and a span of time,
/// dFromUtcSeconds to dToUtcSeconds (later), in POSIX seconds.
/// Returned:
///   the instant in the span when the Sun's geometric elevation is
///   greatest, and the Sun then: its upper transit, when the span holds
///   one (the azimuth there is the meridian's, moved a little by the
///   declination's drift over the day), else an end of the span.
/// Notes:
///   - Solved, not sampled: the elevation is a near sinusoid of the hour
///     angle with one maximum a day, so the best of a coarse grid brackets
///     it, and a golden-section search closes in on it to a millisecond.
SunHighest FindSunHighest(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                          double dFromUtcSeconds, double dToUtcSeconds);

/// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
std::int64_t DaysFromCivil(int nYear, int nMonth, int nDay);

/// The Gregorian date of a day counted from 1970-01-01.
void CivilFromDays(std::int64_t nDays, int& nYear, int& nMonth, int& nDay);
