#include "engine/SunOutage.h"

#include "engine/Sun.h"
#include "engine/Wgs84.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kAuKm = 149597870.7;
constexpr double kDaySeconds = 86400.0;
// The Sun's hour angle turns once a solar day, give or take 0.03 %.
constexpr double kHourAngleDegPerSecond = 360.0 / kDaySeconds;

// The Sun's declination changes by at most 0.41 degrees a day (at the
// equinoxes, the Earth near perihelion); the parallax moves the topocentric
// one by at most 0.0025 degrees either way over a day.
constexpr double kDeclinationDegPerDay = 0.42;
constexpr double kParallaxSlackDeg = 0.01;
// The Sun's largest apparent radius, at perihelion (0.2710 degrees).
constexpr double kLargestSunRadiusDeg = 0.272;
// Positions this far apart rule days out.
constexpr double kScreenStepSeconds = 4.0 * kDaySeconds;
// The moments are solved to this, well under the second they are given to.
constexpr double kToleranceSeconds = 1e-3;

using Vec = std::array<double, 3>;

double Dot(const Vec& a, const Vec& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec Cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// East, north, up.
Vec FromAzimuthElevation(double dAzimuthDeg, double dElevationDeg)
{
    const double az = dAzimuthDeg * kDegToRad;
    const double el = dElevationDeg * kDegToRad;
    return {std::cos(el) * std::sin(az), std::cos(el) * std::cos(az), std::sin(el)};
}

// The angle between two unit vectors, degrees; atan2 keeps small angles
// exact where an arccosine of the dot product would lose them.
double AngleBetweenDeg(const Vec& a, const Vec& b)
{
    const Vec c = Cross(a, b);
    return std::atan2(std::sqrt(Dot(c, c)), Dot(a, b)) * kRadToDeg;
}

// The one horizon rule that every front end shows: below when the
// elevation, written to two decimals, is below 0.00 (-0.00 is 0.00).
bool ShownBelowHorizon(double dElevationDeg)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", dElevationDeg);
    return text[0] == '-' &&
           std::string_view(text).find_first_not_of("-0.") != std::string_view::npos;
}

// The Earth-Sun distance, au: the leading terms of VSOP87's R series, which
// the full series differs from by less than 2e-5 au (an apparent radius
// 5e-6 degrees off). t in Julian millennia of TT from J2000.0.
double SunDistanceAu(double t)
{
    struct Term {
        double a;
        double b;
        double c;
    };
    constexpr Term kR0[] = {
        {100013989.0, 0.0, 0.0},        {1670700.0, 3.0984635, 6283.07585},
        {13956.0, 3.05525, 12566.1517}, {3084.0, 5.1985, 77713.7715},
        {1628.0, 1.1739, 5753.3849},    {1576.0, 2.8469, 7860.4194},
        {925.0, 5.453, 11506.77},       {542.0, 4.564, 3930.21},
        {472.0, 3.661, 5884.927},       {346.0, 0.964, 5507.553},
        {329.0, 5.9, 5223.694},         {307.0, 0.299, 5573.143},
    };
    constexpr Term kR1[] = {
        {103019.0, 1.10749, 6283.07585}, {1721.0, 1.0644, 12566.1517}, {702.0, 3.142, 0.0}};
    constexpr Term kR2[] = {{4359.0, 5.7846, 6283.0758}};
    const auto sum = [t](const auto& terms) {
        double s = 0.0;
        for (const Term& term : terms) {
            s += term.a * std::cos(term.b + term.c * t);
        }
        return s;
    };
    return (sum(kR0) + t * (sum(kR1) + t * sum(kR2))) / 1e8;
}

// Minimises f on [a, b] to within tol: Brent's method, golden sections with
// parabolic steps where they help. fMin is set to f at the minimum.
template <class F> double MinimiseBrent(const F& f, double a, double b, double tol, double& fMin)
{
    constexpr double kGolden = 0.3819660112501051;
    double x = a + kGolden * (b - a);
    double w = x;
    double v = x;
    double fx = f(x);
    double fw = fx;
    double fv = fx;
    double d = 0.0;
    double e = 0.0;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const double middle = 0.5 * (a + b);
        if (std::fabs(x - middle) <= 2.0 * tol - 0.5 * (b - a)) {
            break;
        }
        bool golden = true;
        if (std::fabs(e) > tol) {
            const double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0) {
                p = -p;
            } else {
                q = -q;
            }
            const double previous = e;
            e = d;
            if (std::fabs(p) < std::fabs(0.5 * q * previous) && p > q * (a - x) &&
                p < q * (b - x)) {
                d = p / q;
                const double u = x + d;
                if (u - a < 2.0 * tol || b - u < 2.0 * tol) {
                    d = middle >= x ? tol : -tol;
                }
                golden = false;
            }
        }
        if (golden) {
            e = x >= middle ? a - x : b - x;
            d = kGolden * e;
        }
        const double u = std::fabs(d) >= tol ? x + d : x + (d > 0.0 ? tol : -tol);
        const double fu = f(u);
        if (fu <= fx) {
            (u >= x ? a : b) = x;
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    fMin = fx;
    return x;
}

// The root of f between a (f > 0 there) and b (f <= 0), to within tol: the
// Illinois variant of regula falsi, which halves the weight of an end kept
// twice so that both ends close in.
template <class F> double FindRoot(const F& f, double a, double fa, double b, double fb, double tol)
{
    int kept = 0;
    for (int iteration = 0; iteration < 200 && std::fabs(b - a) > tol; ++iteration) {
        double c = (a * fb - b * fa) / (fb - fa);
        if (!(c > std::min(a, b) && c < std::max(a, b))) {
            c = 0.5 * (a + b);
        }
        const double fc = f(c);
        if (fc > 0.0) {
            a = c;
            fa = fc;
            if (kept == -1) {
                fb *= 0.5;
            }
            kept = -1;
        } else {
            b = c;
            fb = fc;
            if (kept == 1) {
                fa *= 0.5;
            }
            kept = 1;
        }
    }
    return 0.5 * (a + b);
}

// The Sun and the satellite from one site.
class OutageGeometry {
  public:
    OutageGeometry(double lat, double lon, double height, const Vec& satellite)
        : m_lat(lat), m_lon(lon), m_height(height), m_satellite(satellite)
    {
        const double phi = lat * kDegToRad;
        // The site's equatorial frame in its east-north-up axes: the pole,
        // the equator's point on the meridian, and west, where the hour
        // angle grows.
        m_pole = {0.0, std::cos(phi), std::sin(phi)};
        m_meridian = {0.0, -std::sin(phi), std::cos(phi)};
        m_west = Cross(m_meridian, m_pole);
        m_satDeclination = Declination(satellite);
        m_satHourAngle = HourAngle(satellite);
    }

    struct Sun {
        SunPosition position;
        Vec direction;
    };

    Sun At(double t) const
    {
        const SunPosition p = ComputeSunPosition(m_lat, m_lon, m_height, t);
        return {p, FromAzimuthElevation(p.dAzimuthDeg, p.dElevationDeg)};
    }

    double SeparationDeg(const Sun& sun) const
    {
        return AngleBetweenDeg(sun.direction, m_satellite);
    }
    double Closeness(const Sun& sun) const { return Dot(sun.direction, m_satellite); }

    // The Sun's declination less the satellite's: the separation is never
    // less than its magnitude.
    double DeclinationGapDeg(const Sun& sun) const
    {
        return Declination(sun.direction) - m_satDeclination;
    }

    // The Sun's hour angle less the satellite's, degrees, -180..180.
    double HourAngleGapDeg(const Sun& sun) const
    {
        return std::remainder(HourAngle(sun.direction) - m_satHourAngle, 360.0);
    }

    // Beyond this the Sun's disc is clear of the beam.
    double HalfAngleDeg(double halfBeam, double t, const Sun& sun) const
    {
        return halfBeam + ComputeSunApparentRadiusDeg(t, sun.position.dElevationDeg);
    }

  private:
    double Declination(const Vec& v) const
    {
        return std::asin(std::clamp(Dot(v, m_pole), -1.0, 1.0)) * kRadToDeg;
    }
    double HourAngle(const Vec& v) const
    {
        return std::atan2(Dot(v, m_west), Dot(v, m_meridian)) * kRadToDeg;
    }

    double m_lat;
    double m_lon;
    double m_height;
    Vec m_satellite;
    Vec m_pole{};
    Vec m_meridian{};
    Vec m_west{};
    double m_satDeclination = 0.0;
    double m_satHourAngle = 0.0;
};

// Spans of time, in POSIX seconds, that may hold a moment with the Sun
// within maxHalfAngle of the satellite; everything outside them is ruled
// out. Between two positions the declination gap, moving at most
// kDeclinationDegPerDay, cannot dip below the mean of its two ends less half
// the step's worth of that motion.
std::vector<std::array<double, 2>> CandidateSpans(const OutageGeometry& geometry, double from,
                                                  double to, double maxHalfAngle)
{
    std::vector<std::array<double, 2>> spans;
    const double slack = kDeclinationDegPerDay * (kScreenStepSeconds / kDaySeconds) / 2.0;
    double t0 = from;
    double gap0 = std::fabs(geometry.DeclinationGapDeg(geometry.At(t0)));
    while (t0 < to) {
        const double t1 = t0 + kScreenStepSeconds;
        const double gap1 = std::fabs(geometry.DeclinationGapDeg(geometry.At(t1)));
        if ((gap0 + gap1) / 2.0 - slack - kParallaxSlackDeg <= maxHalfAngle) {
            if (!spans.empty() && spans.back()[1] == t0) {
                spans.back()[1] = t1;
            } else {
                spans.push_back({t0, t1});
            }
        }
        t0 = t1;
        gap0 = gap1;
    }
    return spans;
}

} // namespace

double ComputeBeamwidthDeg(double dDiameterM, double dFrequencyHz)
{
    return 70.0 * (kSpeedOfLightMPerS / dFrequencyHz) / dDiameterM;
}

double ComputeSunApparentRadiusDeg(double dUtcSeconds, double dSunElevationDeg)
{
    constexpr double kJ2000UtcSeconds = 946728000.0;
    const double tt = dUtcSeconds + 32.184 + TaiMinusUtcSeconds(dUtcSeconds);
    const double millennia = (tt - kJ2000UtcSeconds) / (kDaySeconds * 365250.0);
    // The site stands nearer the Sun than the Earth's centre by its
    // distance from the centre times the sine of the Sun's elevation, to
    // within a few kilometres.
    const double siteKm = kWgs84EquatorialRadiusM / 1000.0;
    const double distanceKm =
        SunDistanceAu(millennia) * kAuKm - siteKm * std::sin(dSunElevationDeg * kDegToRad);
    return std::asin(kSunRadiusKm / distanceKm) * kRadToDeg;
}

double SunOutageHalfAngleDeg(double dBeamwidthDeg)
{
    return dBeamwidthDeg / 2.0 + std::asin(kSunRadiusKm / kAuKm) * kRadToDeg;
}

SunOutageCalendar FindSunOutages(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                                 double dSatLonDeg, double dBeamwidthDeg, int nYear)
{
    SunOutageCalendar calendar;
    calendar.satellite = ComputePointingAngles(dSiteLatDeg, dSiteLonDeg, dSiteHeightM, dSatLonDeg);
    calendar.dBeamwidthDeg = dBeamwidthDeg;
    calendar.dHalfAngleDeg = SunOutageHalfAngleDeg(dBeamwidthDeg);
    calendar.bSatelliteBelowHorizon = ShownBelowHorizon(calendar.satellite.dElevationDeg);
    if (calendar.bSatelliteBelowHorizon) {
        return calendar;
    }

    const OutageGeometry geometry(
        dSiteLatDeg, dSiteLonDeg, dSiteHeightM,
        FromAzimuthElevation(calendar.satellite.dAzimuthDeg, calendar.satellite.dElevationDeg));
    const double halfBeam = dBeamwidthDeg / 2.0;
    const double yearStart = static_cast<double>(DaysFromCivil(nYear, 1, 1)) * kDaySeconds;
    const double yearEnd = static_cast<double>(DaysFromCivil(nYear + 1, 1, 1)) * kDaySeconds;

    // A peak just inside the year may belong to a pass whose hour-angle
    // crossing lies just outside it: a day's margin on either side.
    const std::vector<std::array<double, 2>> spans = CandidateSpans(
        geometry, yearStart - kDaySeconds, yearEnd + kDaySeconds, halfBeam + kLargestSunRadiusDeg);

    double lastCrossing = -1e300;
    for (const std::array<double, 2>& span : spans) {
        // The Sun's crossings of the satellite's hour angle, one a day: the
        // least separation of each day lies within seconds of its crossing.
        // The first is the one after an hour before the span.
        double t = span[0] - 3600.0;
        double gap = geometry.HourAngleGapDeg(geometry.At(t));
        t += (gap > 0.0 ? 360.0 - gap : -gap) / kHourAngleDegPerSecond;
        while (t < span[1] + 3600.0) {
            // Two steps of Newton's method with the mean rate place the
            // crossing to well under a second.
            for (int step = 0; step < 2; ++step) {
                t -= geometry.HourAngleGapDeg(geometry.At(t)) / kHourAngleDegPerSecond;
            }
            const double crossing = t;
            t = crossing + kDaySeconds;
            // Adjacent spans may hand over the same day.
            if (crossing - lastCrossing < kDaySeconds / 2.0) {
                continue;
            }
            lastCrossing = crossing;

            // The least separation, within a quarter of an hour of the
            // crossing (the day's minimum is there, a single one), with the
            // time taken from the crossing so that the tolerance is not
            // swamped by the size of POSIX seconds.
            const auto farness = [&](double tau) {
                return -geometry.Closeness(geometry.At(crossing + tau));
            };
            double ignored = 0.0;
            const double tauPeak =
                MinimiseBrent(farness, -900.0, 900.0, kToleranceSeconds, ignored);
            const double peak = crossing + tauPeak;
            const OutageGeometry::Sun sunAtPeak = geometry.At(peak);
            const double separation = geometry.SeparationDeg(sunAtPeak);
            const double halfAngle = geometry.HalfAngleDeg(halfBeam, peak, sunAtPeak);
            if (separation > halfAngle) {
                continue;
            }
            const std::int64_t peakSecond = std::llround(peak);
            if (peakSecond < static_cast<std::int64_t>(yearStart) ||
                peakSecond >= static_cast<std::int64_t>(yearEnd)) {
                continue;
            }
            if (ShownBelowHorizon(sunAtPeak.position.dElevationDeg)) {
                calendar.sunBelowHorizon.push_back(
                    {peakSecond, separation, sunAtPeak.position.dElevationDeg});
                continue;
            }

            // Inside the half-angle at the peak, outside it on either side
            // within hours: the separation grows steadily away from the
            // peak. The first step out is a guess from the Sun's rate across
            // the sky; it is doubled until it lands outside.
            const auto outside = [&](double tau) {
                const double when = crossing + tau;
                const OutageGeometry::Sun sun = geometry.At(when);
                return geometry.SeparationDeg(sun) - geometry.HalfAngleDeg(halfBeam, when, sun);
            };
            const double fPeak = separation - halfAngle;
            const double guess = 1.2 * std::sqrt(halfAngle * halfAngle - separation * separation) /
                                     kHourAngleDegPerSecond +
                                 30.0;
            const auto edge = [&](double direction) {
                double step = guess;
                double f = outside(tauPeak + direction * step);
                while (f <= 0.0 && step < kDaySeconds / 2.0) {
                    step *= 2.0;
                    f = outside(tauPeak + direction * step);
                }
                return FindRoot(outside, tauPeak + direction * step, f, tauPeak, fPeak,
                                kToleranceSeconds);
            };
            const double tauStart = edge(-1.0);
            const double tauEnd = edge(1.0);

            // The Sun's motion at the peak, over a minute centred on it.
            const SunPosition before = geometry.At(peak - 30.0).position;
            const SunPosition after = geometry.At(peak + 30.0).position;
            SunOutage outage{};
            outage.nStartUtcSeconds = std::llround(crossing + tauStart);
            outage.nPeakUtcSeconds = peakSecond;
            outage.nEndUtcSeconds = std::llround(crossing + tauEnd);
            outage.dSeparationDeg = separation;
            outage.dHalfAngleDeg = halfAngle;
            outage.dAzimuthRateDegPerMin =
                std::remainder(after.dAzimuthDeg - before.dAzimuthDeg, 360.0);
            outage.dElevationRateDegPerMin = after.dElevationDeg - before.dElevationDeg;
            outage.dSunElevationDeg = sunAtPeak.position.dElevationDeg;
            calendar.outages.push_back(outage);
        }
    }
    return calendar;
}
