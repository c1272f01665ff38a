#include "engine/Sun.h"

#include "engine/Wgs84.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// One periodic term A cos(B + C t) of the Earth's heliocentric series, t in
// Julian millennia of TT from J2000.0.
struct PeriodicTerm {
    double a;
    double b;
    double c;
};

// The truncated VSOP87 series of the algorithm's Table A4.2, units of 1e-8
// radian (L, B) and 1e-8 au (R).
constexpr PeriodicTerm kL0[] = {
    {175347046.0, 0.0, 0.0},       {3341656.0, 4.6692568, 6283.07585},
    {34894.0, 4.6261, 12566.1517}, {3497.0, 2.7441, 5753.3849},
    {3418.0, 2.8289, 3.5231},      {3136.0, 3.6277, 77713.7715},
    {2676.0, 4.4181, 7860.4194},   {2343.0, 6.1352, 3930.2097},
    {1324.0, 0.7425, 11506.7698},  {1273.0, 2.0371, 529.691},
    {1199.0, 1.1096, 1577.3435},   {990.0, 5.233, 5884.927},
    {902.0, 2.045, 26.298},        {857.0, 3.508, 398.149},
    {780.0, 1.179, 5223.694},      {753.0, 2.533, 5507.553},
    {505.0, 4.583, 18849.228},     {492.0, 4.205, 775.523},
    {357.0, 2.92, 0.067},          {317.0, 5.849, 11790.629},
    {284.0, 1.899, 796.298},       {271.0, 0.315, 10977.079},
    {243.0, 0.345, 5486.778},      {206.0, 4.806, 2544.314},
    {205.0, 1.869, 5573.143},      {202.0, 2.458, 6069.777},
    {156.0, 0.833, 213.299},       {132.0, 3.411, 2942.463},
    {126.0, 1.083, 20.775},        {115.0, 0.645, 0.98},
    {103.0, 0.636, 4694.003},      {102.0, 0.976, 15720.839},
    {102.0, 4.267, 7.114},         {99.0, 6.21, 2146.17},
    {98.0, 0.68, 155.42},          {86.0, 5.98, 161000.69},
    {85.0, 1.3, 6275.96},          {85.0, 3.67, 71430.7},
    {80.0, 1.81, 17260.15},        {79.0, 3.04, 12036.46},
    {75.0, 1.76, 5088.63},         {74.0, 3.5, 3154.69},
    {74.0, 4.68, 801.82},          {70.0, 0.83, 9437.76},
    {62.0, 3.98, 8827.39},         {61.0, 1.82, 7084.9},
    {57.0, 2.78, 6286.6},          {56.0, 4.39, 14143.5},
    {56.0, 3.47, 6279.55},         {52.0, 0.19, 12139.55},
    {52.0, 1.33, 1748.02},         {51.0, 0.28, 5856.48},
    {49.0, 0.49, 1194.45},         {41.0, 5.37, 8429.24},
    {41.0, 2.4, 19651.05},         {39.0, 6.17, 10447.39},
    {37.0, 6.04, 10213.29},        {37.0, 2.57, 1059.38},
    {36.0, 1.71, 2352.87},         {36.0, 1.78, 6812.77},
    {33.0, 0.59, 17789.85},        {30.0, 0.44, 83996.85},
    {30.0, 2.74, 1349.87},         {25.0, 3.16, 4690.48},
};
constexpr PeriodicTerm kL1[] = {
    {628331966747.0, 0.0, 0.0},   {206059.0, 2.678235, 6283.07585},
    {4303.0, 2.6351, 12566.1517}, {425.0, 1.59, 3.523},
    {119.0, 5.796, 26.298},       {109.0, 2.966, 1577.344},
    {93.0, 2.59, 18849.23},       {72.0, 1.14, 529.69},
    {68.0, 1.87, 398.15},         {67.0, 4.41, 5507.55},
    {59.0, 2.89, 5223.69},        {56.0, 2.17, 155.42},
    {45.0, 0.4, 796.3},           {36.0, 0.47, 775.52},
    {29.0, 2.65, 7.11},           {21.0, 5.34, 0.98},
    {19.0, 1.85, 5486.78},        {19.0, 4.97, 213.3},
    {17.0, 2.99, 6275.96},        {16.0, 0.03, 2544.31},
    {16.0, 1.43, 2146.17},        {15.0, 1.21, 10977.08},
    {12.0, 2.83, 1748.02},        {12.0, 3.26, 5088.63},
    {12.0, 5.27, 1194.45},        {12.0, 2.08, 4694.0},
    {11.0, 0.77, 553.57},         {10.0, 1.3, 6286.6},
    {10.0, 4.24, 1349.87},        {9.0, 2.7, 242.73},
    {9.0, 5.64, 951.72},          {8.0, 5.3, 2352.87},
    {6.0, 2.65, 9437.76},         {6.0, 4.67, 4690.48},
};
constexpr PeriodicTerm kL2[] = {
    {52919.0, 0.0, 0.0},    {8720.0, 1.0721, 6283.0758}, {309.0, 0.867, 12566.152},
    {27.0, 0.05, 3.52},     {16.0, 5.19, 26.3},          {16.0, 3.68, 155.42},
    {10.0, 0.76, 18849.23}, {9.0, 2.06, 77713.77},       {7.0, 0.83, 775.52},
    {5.0, 4.66, 1577.34},   {4.0, 1.03, 7.11},           {4.0, 3.44, 5573.14},
    {3.0, 5.14, 796.3},     {3.0, 6.05, 5507.55},        {3.0, 1.19, 242.73},
    {3.0, 6.12, 529.69},    {3.0, 0.31, 398.15},         {3.0, 2.28, 553.57},
    {2.0, 4.38, 5223.69},   {2.0, 3.75, 0.98},
};
constexpr PeriodicTerm kL3[] = {
    {289.0, 5.844, 6283.076}, {35.0, 0.0, 0.0},     {17.0, 5.49, 12566.15}, {3.0, 5.2, 155.42},
    {1.0, 4.72, 3.52},        {1.0, 5.3, 18849.23}, {1.0, 5.97, 242.73},
};
constexpr PeriodicTerm kL4[] = {{114.0, 3.142, 0.0}, {8.0, 4.13, 6283.08}, {1.0, 3.84, 12566.15}};
constexpr PeriodicTerm kL5[] = {{1.0, 3.14, 0.0}};

constexpr PeriodicTerm kB0[] = {{280.0, 3.199, 84334.662},
                                {102.0, 5.422, 5507.553},
                                {80.0, 3.88, 5223.69},
                                {44.0, 3.7, 2352.87},
                                {32.0, 4.0, 1577.34}};
constexpr PeriodicTerm kB1[] = {{9.0, 3.9, 5507.55}, {6.0, 1.73, 5223.69}};

constexpr PeriodicTerm kR0[] = {
    {100013989.0, 0.0, 0.0},        {1670700.0, 3.0984635, 6283.07585},
    {13956.0, 3.05525, 12566.1517}, {3084.0, 5.1985, 77713.7715},
    {1628.0, 1.1739, 5753.3849},    {1576.0, 2.8469, 7860.4194},
    {925.0, 5.453, 11506.77},       {542.0, 4.564, 3930.21},
    {472.0, 3.661, 5884.927},       {346.0, 0.964, 5507.553},
    {329.0, 5.9, 5223.694},         {307.0, 0.299, 5573.143},
    {243.0, 4.273, 11790.629},      {212.0, 5.847, 1577.344},
    {186.0, 5.022, 10977.079},      {175.0, 3.012, 18849.228},
    {110.0, 5.055, 5486.778},       {98.0, 0.89, 6069.78},
    {86.0, 5.69, 15720.84},         {86.0, 1.27, 161000.69},
    {65.0, 0.27, 17260.15},         {63.0, 0.92, 529.69},
    {57.0, 2.01, 83996.85},         {56.0, 5.24, 71430.7},
    {49.0, 3.25, 2544.31},          {47.0, 2.58, 775.52},
    {45.0, 5.54, 9437.76},          {43.0, 6.01, 6275.96},
    {39.0, 5.36, 4694.0},           {38.0, 2.39, 8827.39},
    {37.0, 0.83, 19651.05},         {37.0, 4.9, 12139.55},
    {36.0, 1.67, 12036.46},         {35.0, 1.84, 2942.46},
    {33.0, 0.24, 7084.9},           {32.0, 0.18, 5088.63},
    {32.0, 1.78, 398.15},           {28.0, 1.21, 6286.6},
    {28.0, 1.9, 6279.55},           {26.0, 4.59, 10447.39},
};
constexpr PeriodicTerm kR1[] = {
    {103019.0, 1.10749, 6283.07585},
    {1721.0, 1.0644, 12566.1517},
    {702.0, 3.142, 0.0},
    {32.0, 1.02, 18849.23},
    {31.0, 2.84, 5507.55},
    {25.0, 1.32, 5223.69},
    {18.0, 1.42, 1577.34},
    {10.0, 5.91, 10977.08},
    {9.0, 1.42, 6275.96},
    {9.0, 0.27, 5486.78},
};
constexpr PeriodicTerm kR2[] = {{4359.0, 5.7846, 6283.0758}, {124.0, 5.579, 12566.152},
                                {12.0, 3.14, 0.0},           {9.0, 3.63, 77713.77},
                                {6.0, 1.87, 5573.14},        {3.0, 5.47, 18849.23}};
constexpr PeriodicTerm kR3[] = {{145.0, 4.273, 6283.076}, {7.0, 3.92, 12566.15}};
constexpr PeriodicTerm kR4[] = {{4.0, 2.56, 6283.08}};

// One term of the 1980 IAU nutation series (Table A4.3): the multiples of
// the five fundamental arguments, then dpsi = (a + b T) sin and
// deps = (c + d T) cos, units of 0.0001 arcsecond.
struct NutationTerm {
    std::array<int, 5> y;
    double a;
    double b;
    double c;
    double d;
};

constexpr NutationTerm kNutation[] = {
    {{0, 0, 0, 0, 1}, -171996, -174.2, 92025, 8.9},
    {{-2, 0, 0, 2, 2}, -13187, -1.6, 5736, -3.1},
    {{0, 0, 0, 2, 2}, -2274, -0.2, 977, -0.5},
    {{0, 0, 0, 0, 2}, 2062, 0.2, -895, 0.5},
    {{0, 1, 0, 0, 0}, 1426, -3.4, 54, -0.1},
    {{0, 0, 1, 0, 0}, 712, 0.1, -7, 0},
    {{-2, 1, 0, 2, 2}, -517, 1.2, 224, -0.6},
    {{0, 0, 0, 2, 1}, -386, -0.4, 200, 0},
    {{0, 0, 1, 2, 2}, -301, 0, 129, -0.1},
    {{-2, -1, 0, 2, 2}, 217, -0.5, -95, 0.3},
    {{-2, 0, 1, 0, 0}, -158, 0, 0, 0},
    {{-2, 0, 0, 2, 1}, 129, 0.1, -70, 0},
    {{0, 0, -1, 2, 2}, 123, 0, -53, 0},
    {{2, 0, 0, 0, 0}, 63, 0, 0, 0},
    {{0, 0, 1, 0, 1}, 63, 0.1, -33, 0},
    {{2, 0, -1, 2, 2}, -59, 0, 26, 0},
    {{0, 0, -1, 0, 1}, -58, -0.1, 32, 0},
    {{0, 0, 1, 2, 1}, -51, 0, 27, 0},
    {{-2, 0, 2, 0, 0}, 48, 0, 0, 0},
    {{0, 0, -2, 2, 1}, 46, 0, -24, 0},
    {{2, 0, 0, 2, 2}, -38, 0, 16, 0},
    {{0, 0, 2, 2, 2}, -31, 0, 13, 0},
    {{0, 0, 2, 0, 0}, 29, 0, 0, 0},
    {{-2, 0, 1, 2, 2}, 29, 0, -12, 0},
    {{0, 0, 0, 2, 0}, 26, 0, 0, 0},
    {{-2, 0, 0, 2, 0}, -22, 0, 0, 0},
    {{0, 0, -1, 2, 1}, 21, 0, -10, 0},
    {{0, 2, 0, 0, 0}, 17, -0.1, 0, 0},
    {{2, 0, -1, 0, 1}, 16, 0, -8, 0},
    {{-2, 2, 0, 2, 2}, -16, 0.1, 7, 0},
    {{0, 1, 0, 0, 1}, -15, 0, 9, 0},
    {{-2, 0, 1, 0, 1}, -13, 0, 7, 0},
    {{0, -1, 0, 0, 1}, -12, 0, 6, 0},
    {{0, 0, 2, -2, 0}, 11, 0, 0, 0},
    {{2, 0, -1, 2, 1}, -10, 0, 5, 0},
    {{2, 0, 1, 2, 2}, -8, 0, 3, 0},
    {{0, 1, 0, 2, 2}, 7, 0, -3, 0},
    {{-2, 1, 1, 0, 0}, -7, 0, 0, 0},
    {{0, -1, 0, 2, 2}, -7, 0, 3, 0},
    {{2, 0, 0, 2, 1}, -7, 0, 3, 0},
    {{2, 0, 1, 0, 0}, 6, 0, 0, 0},
    {{-2, 0, 2, 2, 2}, 6, 0, -3, 0},
    {{-2, 0, 1, 2, 1}, 6, 0, -3, 0},
    {{2, 0, -2, 0, 1}, -6, 0, 3, 0},
    {{2, 0, 0, 0, 1}, -6, 0, 3, 0},
    {{0, -1, 1, 0, 0}, 5, 0, 0, 0},
    {{-2, -1, 0, 2, 1}, -5, 0, 3, 0},
    {{-2, 0, 0, 0, 1}, -5, 0, 3, 0},
    {{0, 0, 2, 2, 1}, -5, 0, 3, 0},
    {{-2, 0, 2, 0, 1}, 4, 0, 0, 0},
    {{-2, 1, 0, 2, 1}, 4, 0, 0, 0},
    {{0, 0, 1, -2, 0}, 4, 0, 0, 0},
    {{-1, 0, 1, 0, 0}, -4, 0, 0, 0},
    {{-2, 1, 0, 0, 0}, -4, 0, 0, 0},
    {{1, 0, 0, 0, 0}, -4, 0, 0, 0},
    {{0, 0, 1, 2, 0}, 3, 0, 0, 0},
    {{0, 0, -2, 2, 2}, -3, 0, 0, 0},
    {{-1, -1, 1, 0, 0}, -3, 0, 0, 0},
    {{0, 1, 1, 0, 0}, -3, 0, 0, 0},
    {{0, -1, 1, 2, 2}, -3, 0, 0, 0},
    {{2, -1, -1, 2, 2}, -3, 0, 0, 0},
    {{0, 0, 3, 2, 2}, -3, 0, 0, 0},
    {{2, -1, 0, 2, 2}, -3, 0, 0, 0},
};

template <std::size_t N> double SumSeries(const PeriodicTerm (&terms)[N], double jme)
{
    double sum = 0.0;
    for (const PeriodicTerm& term : terms) {
        sum += term.a * std::cos(term.b + term.c * jme);
    }
    return sum;
}

// POSIX seconds of 2000-01-01T12:00:00Z, the epoch J2000.0 (in UT).
constexpr double kJ2000UtcSeconds = 946728000.0;

// The Sun seen from the site, as a unit vector in the site's east, north
// and up axes (up normal to the ellipsoid).
struct LocalVector {
    double east;
    double north;
    double up;
};

// ttMinusUt: TT - UT, seconds, which the table gives for every instant but
// a leap second's.
LocalVector SunLocalVector(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                           double dUtcSeconds, double ttMinusUt)
{
    const double daysUt = (dUtcSeconds - kJ2000UtcSeconds) / 86400.0;
    const double jc = daysUt / 36525.0;
    const double jce = (daysUt + ttMinusUt / 86400.0) / 36525.0;
    const double jme = jce / 10.0;

    // The Earth's heliocentric ecliptic place, then the Sun's geocentric.
    const double l =
        (SumSeries(kL0, jme) +
         jme * (SumSeries(kL1, jme) +
                jme * (SumSeries(kL2, jme) +
                       jme * (SumSeries(kL3, jme) +
                              jme * (SumSeries(kL4, jme) + jme * SumSeries(kL5, jme)))))) /
        1e8;
    const double b = (SumSeries(kB0, jme) + jme * SumSeries(kB1, jme)) / 1e8;
    const double r = (SumSeries(kR0, jme) +
                      jme * (SumSeries(kR1, jme) +
                             jme * (SumSeries(kR2, jme) +
                                    jme * (SumSeries(kR3, jme) + jme * SumSeries(kR4, jme))))) /
                     1e8;
    const double theta = std::remainder(l * kRadToDeg + 180.0, 360.0);
    const double beta = -b * kRadToDeg;

    // Nutation in longitude and obliquity. The fundamental arguments, in
    // degrees: the Moon's mean elongation from the Sun, the Sun's and the
    // Moon's mean anomalies, the Moon's argument of latitude and the
    // longitude of its ascending node.
    const double jce2 = jce * jce;
    const double jce3 = jce2 * jce;
    const std::array<double, 5> x = {
        297.85036 + 445267.111480 * jce - 0.0019142 * jce2 + jce3 / 189474.0,
        357.52772 + 35999.050340 * jce - 0.0001603 * jce2 - jce3 / 300000.0,
        134.96298 + 477198.867398 * jce + 0.0086972 * jce2 + jce3 / 56250.0,
        93.27191 + 483202.017538 * jce - 0.0036825 * jce2 + jce3 / 327270.0,
        125.04452 - 1934.136261 * jce + 0.0020708 * jce2 + jce3 / 450000.0,
    };
    double dpsi = 0.0;
    double deps = 0.0;
    for (const NutationTerm& term : kNutation) {
        double argument = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            argument += x[i] * term.y[i];
        }
        argument = std::remainder(argument, 360.0) * kDegToRad;
        dpsi += (term.a + term.b * jce) * std::sin(argument);
        deps += (term.c + term.d * jce) * std::cos(argument);
    }
    dpsi /= 36000000.0;
    deps /= 36000000.0;

    // The true obliquity of the ecliptic (Laskar's polynomial), degrees.
    const double u = jme / 10.0;
    const double eps0 =
        84381.448 +
        u * (-4680.93 +
             u * (-1.55 +
                  u * (1999.25 +
                       u * (-51.38 +
                            u * (-249.67 +
                                 u * (-39.05 +
                                      u * (7.12 + u * (27.87 + u * (5.79 + u * 2.45)))))))));
    const double eps = eps0 / 3600.0 + deps;

    // Aberration, then the apparent longitude and the geocentric right
    // ascension and declination.
    const double aberration = -20.4898 / (3600.0 * r);
    const double lambda = (theta + dpsi + aberration) * kDegToRad;
    const double epsRad = eps * kDegToRad;
    const double betaRad = beta * kDegToRad;
    const double alpha =
        std::atan2(std::sin(lambda) * std::cos(epsRad) - std::tan(betaRad) * std::sin(epsRad),
                   std::cos(lambda));
    const double delta = std::asin(std::sin(betaRad) * std::cos(epsRad) +
                                   std::cos(betaRad) * std::sin(epsRad) * std::sin(lambda));

    // Apparent sidereal time at Greenwich, degrees, and the local hour
    // angle.
    const double nu0 =
        280.46061837 + 360.98564736629 * daysUt + 0.000387933 * jc * jc - jc * jc * jc / 38710000.0;
    const double nu = std::remainder(nu0, 360.0) + dpsi * std::cos(epsRad);
    const double hourAngle =
        std::remainder(nu + dSiteLonDeg - alpha * kRadToDeg, 360.0) * kDegToRad;

    // Parallax: the Sun seen from the site rather than the Earth's centre.
    const double phi = dSiteLatDeg * kDegToRad;
    const double xi = 8.794 / (3600.0 * r) * kDegToRad;
    const double uRad = std::atan(kWgs84OneMinusFlattening * std::tan(phi));
    const double xTerm = std::cos(uRad) + dSiteHeightM / kWgs84EquatorialRadiusM * std::cos(phi);
    const double yTerm = kWgs84OneMinusFlattening * std::sin(uRad) +
                         dSiteHeightM / kWgs84EquatorialRadiusM * std::sin(phi);
    const double denominator = std::cos(delta) - xTerm * std::sin(xi) * std::cos(hourAngle);
    const double dAlpha = std::atan2(-xTerm * std::sin(xi) * std::sin(hourAngle), denominator);
    const double deltaTopo =
        std::atan2((std::sin(delta) - yTerm * std::sin(xi)) * std::cos(dAlpha), denominator);
    const double hTopo = hourAngle - dAlpha;

    const double cosDelta = std::cos(deltaTopo);
    const double sinDelta = std::sin(deltaTopo);
    const double cosH = std::cos(hTopo);
    return LocalVector{
        -cosDelta * std::sin(hTopo),
        sinDelta * std::cos(phi) - cosDelta * cosH * std::sin(phi),
        sinDelta * std::sin(phi) + cosDelta * cosH * std::cos(phi),
    };
}

LocalVector SunLocalVector(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                           double dUtcSeconds);

SunPosition PositionOf(const LocalVector& v)
{
    double azimuth = std::atan2(v.east, v.north) * kRadToDeg;
    if (azimuth < 0.0) {
        azimuth += 360.0;
    }
    if (azimuth >= 360.0) {
        azimuth = 0.0;
    }
    return SunPosition{azimuth, std::atan2(v.up, std::hypot(v.east, v.north)) * kRadToDeg};
}

// TAI - UTC from each date of the table on, as days since 1970-01-01.
struct LeapStep {
    std::int64_t nDays;
    double dSeconds;
};

constexpr LeapStep kLeapSeconds[] = {
    {730, 10},   {912, 11},   {1096, 12},  {1461, 13},  {1826, 14},  {2191, 15},  {2557, 16},
    {2922, 17},  {3287, 18},  {3652, 19},  {4199, 20},  {4564, 21},  {4929, 22},  {5660, 23},
    {6574, 24},  {7305, 25},  {7670, 26},  {8217, 27},  {8582, 28},  {8947, 29},  {9496, 30},
    {10043, 31}, {10592, 32}, {13149, 33}, {14245, 34}, {15522, 35}, {16617, 36}, {17167, 37},
};

LocalVector SunLocalVector(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                           double dUtcSeconds)
{
    return SunLocalVector(dSiteLatDeg, dSiteLonDeg, dSiteHeightM, dUtcSeconds,
                          32.184 + TaiMinusUtcSeconds(dUtcSeconds));
}

} // namespace

bool EndsWithLeapSecond(std::int64_t nDays)
{
    // A step of the table on the next day, after its first entry (where
    // the table starts rather than steps), is a second added at the end
    // of this one.
    for (std::size_t i = 1; i < std::size(kLeapSeconds); ++i) {
        if (kLeapSeconds[i].nDays == nDays + 1) {
            return kLeapSeconds[i].dSeconds > kLeapSeconds[i - 1].dSeconds;
        }
    }
    return false;
}

SunPosition ComputeSunPositionInLeapSecond(double dSiteLatDeg, double dSiteLonDeg,
                                           double dSiteHeightM, std::int64_t nDays)
{
    // 23:59:60 is a second after 23:59:59 in TT, on the old TAI - UTC;
    // UT is taken as the next midnight's, UT1 being within a second of it.
    const double nextMidnight = static_cast<double>((nDays + 1) * 86400);
    const double taiMinusUtc = TaiMinusUtcSeconds(nextMidnight - 1.0);
    return PositionOf(
        SunLocalVector(dSiteLatDeg, dSiteLonDeg, dSiteHeightM, nextMidnight, 32.184 + taiMinusUtc));
}

double TaiMinusUtcSeconds(double dUtcSeconds)
{
    const double days = std::floor(dUtcSeconds / 86400.0);
    double seconds = kLeapSeconds[0].dSeconds;
    for (const LeapStep& step : kLeapSeconds) {
        if (days >= static_cast<double>(step.nDays)) {
            seconds = step.dSeconds;
        }
    }
    return seconds;
}

SunPosition ComputeSunPosition(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                               double dUtcSeconds)
{
    return PositionOf(SunLocalVector(dSiteLatDeg, dSiteLonDeg, dSiteHeightM, dUtcSeconds));
}

std::vector<SunPosition> ComputeSunPath(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                                        std::span<const double> utcSeconds)
{
    std::vector<SunPosition> path;
    path.reserve(utcSeconds.size());
    for (const double t : utcSeconds) {
        path.push_back(ComputeSunPosition(dSiteLatDeg, dSiteLonDeg, dSiteHeightM, t));
    }
    return path;
}

namespace {

// The shadow times are the roots of g(t) = sin(az(t) - A) cos(el(t)), the
// Sun's unit vector dotted with the horizontal unit vector a quarter turn
// anticlockwise of the azimuth A. g is smooth where the azimuth is not
// (at the zenith, and where az - A wraps), and it is zero at az = A and at
// az = A + 180 degrees; the second kind is told apart by the sign of the
// other horizontal component, cos(az - A) cos(el).
//
// Why no root can be missed: seen from the site, the Sun's unit vector
// turns about the Earth's axis at the apparent solar rate, less than the
// sidereal rate kOmega, while its declination drifts by at most 0.4
// degrees a day and the parallax (9 arcseconds) turns with it. So
// |g''| <= |v''| <= kOmega^2 to within a part in ten thousand, and
// kMaxSecondDerivative allows ten per cent more. On a stretch [t0, t1] of
// width w, g lies above its chord less (w^2 / 8) kMaxSecondDerivative, so
// if g(t0) and g(t1) have the same sign and both exceed that in magnitude
// the stretch holds no root. A stretch with a sign change is bisected to
// its root; any other is halved and each half looked at again, down to
// kSmallestStretch, where a root could only be the Sun's azimuth touching
// A and turning back (and is taken where the azimuth comes within
// kTouchDeg). A stretch with a sign change holds one root, not three: g is
// nearly R sin(H + c1) + c2 in the hour angle H, so g' changes sign twice
// a day, twelve hours apart, never twice in one stretch.
constexpr double kOmega = 7.2921159e-5; // the Earth's sidereal rate, rad/s
constexpr double kMaxSecondDerivative = 1.1 * kOmega * kOmega;
constexpr double kGridSeconds = 600.0;
constexpr double kSmallestStretch = 0.5;
constexpr double kRootTolerance = 1e-3;
constexpr double kTouchDeg = 0.005;

struct ShadowProblem {
    double dLat;
    double dLon;
    double dHeight;
    double dSinA;
    double dCosA;

    // g(t), and the other horizontal component, cos(az - A) cos(el).
    double Across(double t, double* along = nullptr) const
    {
        const LocalVector v = SunLocalVector(dLat, dLon, dHeight, t);
        if (along != nullptr) {
            *along = v.east * dSinA + v.north * dCosA;
        }
        return v.east * dCosA - v.north * dSinA;
    }
};

void AddRoot(const ShadowProblem& p, double t, std::int64_t nDay, std::vector<SunShadowTime>& roots)
{
    double along = 0.0;
    p.Across(t, &along);
    if (!(along > 0.0)) {
        return; // the Sun opposite the azimuth
    }
    std::int64_t second = static_cast<std::int64_t>(std::llround(t));
    second = std::min(std::max(second, nDay), nDay + 86399);
    const SunPosition sun =
        ComputeSunPosition(p.dLat, p.dLon, p.dHeight, static_cast<double>(second));
    if (!(sun.dElevationDeg > 0.0)) {
        return;
    }
    if (!roots.empty() && roots.back().nUtcSeconds == second) {
        return;
    }
    roots.push_back({second, sun});
}

void SearchStretch(const ShadowProblem& p, double t0, double g0, double t1, double g1,
                   std::int64_t nDay, std::vector<SunShadowTime>& roots)
{
    if (g0 == 0.0) {
        AddRoot(p, t0, nDay, roots);
        return;
    }
    if (g1 != 0.0 && (g0 < 0.0) != (g1 < 0.0)) {
        double a = t0;
        double b = t1;
        double ga = g0;
        while (b - a > kRootTolerance) {
            const double m = 0.5 * (a + b);
            const double gm = p.Across(m);
            if (gm == 0.0) {
                a = b = m;
                break;
            }
            if ((gm < 0.0) == (ga < 0.0)) {
                a = m;
                ga = gm;
            } else {
                b = m;
            }
        }
        AddRoot(p, 0.5 * (a + b), nDay, roots);
        return;
    }
    const double w = t1 - t0;
    const double sag = kMaxSecondDerivative * w * w / 8.0;
    if (std::min(std::fabs(g0), std::fabs(g1)) > sag) {
        return; // no root: shown by the bound
    }
    const double m = 0.5 * (t0 + t1);
    double along = 0.0;
    const double gm = p.Across(m, &along);
    if (w <= kSmallestStretch) {
        // A touch: the azimuth reaches A and turns back within the stretch.
        if (along > 0.0 && std::fabs(std::atan2(gm, along)) * kRadToDeg < kTouchDeg) {
            AddRoot(p, m, nDay, roots);
        }
        return;
    }
    SearchStretch(p, t0, g0, m, gm, nDay, roots);
    if (gm != 0.0) {
        SearchStretch(p, m, gm, t1, g1, nDay, roots);
    }
}

} // namespace

std::vector<SunShadowTime> FindSunShadowTimes(double dSiteLatDeg, double dSiteLonDeg,
                                              double dSiteHeightM, double dAzimuthDeg,
                                              std::int64_t nDayUtcSeconds)
{
    const double a = dAzimuthDeg * kDegToRad;
    const ShadowProblem p{dSiteLatDeg, dSiteLonDeg, dSiteHeightM, std::sin(a), std::cos(a)};
    std::vector<SunShadowTime> roots;
    const double start = static_cast<double>(nDayUtcSeconds);
    double t0 = start;
    double g0 = p.Across(t0);
    const int cells = static_cast<int>(86400.0 / kGridSeconds);
    for (int i = 1; i <= cells; ++i) {
        const double t1 = start + i * kGridSeconds;
        const double g1 = p.Across(t1);
        SearchStretch(p, t0, g0, t1, g1, nDayUtcSeconds, roots);
        t0 = t1;
        g0 = g1;
    }
    return roots;
}

SunHighest FindSunHighest(double dSiteLatDeg, double dSiteLonDeg, double dSiteHeightM,
                          double dFromUtcSeconds, double dToUtcSeconds)
{
    // The up component of the Sun's unit vector grows with its elevation.
    const auto up = [&](double t) {
        return SunLocalVector(dSiteLatDeg, dSiteLonDeg, dSiteHeightM, t).up;
    };
    // A grid far finer than the day's one maximum and one minimum: the
    // best point of it lies within a step of the maximum, with the
    // elevation rising towards it on either side.
    const double span = std::max(0.0, dToUtcSeconds - dFromUtcSeconds);
    const int steps = std::max(1, static_cast<int>(std::ceil(span / kGridSeconds)));
    const double step = span / steps;
    int best = 0;
    double bestUp = up(dFromUtcSeconds);
    for (int i = 1; i <= steps; ++i) {
        const double u = up(dFromUtcSeconds + i * step);
        if (u > bestUp) {
            best = i;
            bestUp = u;
        }
    }
    double a = dFromUtcSeconds + std::max(0, best - 1) * step;
    double b = dFromUtcSeconds + std::min(steps, best + 1) * step;
    // Golden-section search: each step keeps the part of [a, b] that holds
    // the maximum, 0.618 of it, with one new evaluation.
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - g * (b - a);
    double d = a + g * (b - a);
    double uc = up(c);
    double ud = up(d);
    while (b - a > 1e-3) {
        if (uc >= ud) {
            b = d;
            d = c;
            ud = uc;
            c = b - g * (b - a);
            uc = up(c);
        } else {
            a = c;
            c = d;
            uc = ud;
            d = a + g * (b - a);
            ud = up(d);
        }
    }
    const double t = 0.5 * (a + b);
    return SunHighest{t, ComputeSunPosition(dSiteLatDeg, dSiteLonDeg, dSiteHeightM, t)};
}

std::int64_t DaysFromCivil(int nYear, int nMonth, int nDay)
{
    // Counted in 400-year eras that start on 1 March, so that the leap day
    // ends each year.
    const std::int64_t y = static_cast<std::int64_t>(nYear) - (nMonth <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (nMonth + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + nDay - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t nDays, int& nYear, int& nMonth, int& nDay)
{
    const std::int64_t z = nDays + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    nDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    nMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    nYear = static_cast<int>(yoe + era * 400 + (nMonth <= 2 ? 1 : 0));
}
