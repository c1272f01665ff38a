#include "ui/model/PointingReport.h"

#include "engine/Sun.h"
#include "engine/Wgs84.h"
#include "ui/model/CalibrationStatus.h"
#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kDegreeSign = "\xC2\xB0";

// The separation rule, as the manual gives it.
constexpr double kLeastSeparationDeg = 10.0;
constexpr double kGoodSeparationDeg = 20.0;
constexpr double kLowElevationDeg = 5.0;
// The check: a good calibration puts the third satellite within this of the
// prediction; a misread count or a neighbouring slot lands further off.
constexpr double kCheckToleranceDeg = 0.5;
// The largest count a 16-bit sensor reads.
constexpr double kMaxSensorCount = 65535.0;

// Fixed decimals, the full stop whatever the locale. A figure that rounds
// to zero has no sign: -0.00 reads as a sign that is not there.
std::string Fixed(double value, int decimals)
{
    std::string shown = FormatFixedText(value, decimals);
    if (!shown.empty() && shown[0] == '-' && shown.find_first_not_of("-0.") == std::string::npos)
        shown.erase(0, 1);
    return shown;
}

double ValueOf(const std::string& text)
{
    double value = 0.0;
    ParseDoubleText(text, value);
    return value;
}

std::string WithPlus(const std::string& number)
{
    if (number.empty() || number[0] == '-' || number.find_first_not_of("0.") == std::string::npos)
        return number;
    return "+" + number;
}

ReportFigure None(const char* why = kMsgNone)
{
    ReportFigure figure;
    figure.dValue = std::nan("");
    figure.strText = why;
    return figure;
}

ReportFigure FromNumber(std::string number)
{
    ReportFigure figure;
    figure.bGiven = true;
    figure.dValue = ValueOf(number);
    figure.strSigned = WithPlus(number);
    figure.strNumber = std::move(number);
    return figure;
}

std::string AzimuthNumber(double azimuth)
{
    std::string text = Fixed(azimuth, 2);
    // Just short of north, rounded to it, is north.
    return text == "360.00" ? std::string("0.00") : text;
}

ReportFigure Azimuth(double azimuth)
{
    ReportFigure figure = FromNumber(AzimuthNumber(azimuth));
    figure.strText = figure.strNumber + kDegreeSign;
    return figure;
}

ReportFigure Degrees(double value)
{
    ReportFigure figure = FromNumber(Fixed(value, 2));
    figure.strText = figure.strNumber + kDegreeSign;
    return figure;
}

/// A turn whose sign matters: the window shows it signed.
ReportFigure SignedDegrees(double value)
{
    ReportFigure figure = Degrees(value);
    figure.strText = figure.strSigned + kDegreeSign;
    return figure;
}

std::string AzimuthText(double azimuth)
{
    return AzimuthNumber(azimuth) + kDegreeSign;
}

std::string DegreesText(double value)
{
    return Fixed(value, 2) + kDegreeSign;
}

std::string DateText(int year, int month, int day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

/// The two satellites' difference in true azimuth, the short way round.
double AzimuthSeparation(double first, double second)
{
    const double d = std::fabs(first - second);
    return std::min(d, 360.0 - d);
}

SatelliteReport LookAt(const PointingReportInput& in, double longitude,
                       const MagneticDeclination& magnetic)
{
    SatelliteReport s;
    s.dLongitudeDeg = longitude + 0.0;
    s.look = ComputePointingAngles(in.dSiteLatitudeDeg, in.dSiteLongitudeDeg, in.dSiteHeightM,
                                   s.dLongitudeDeg);

    s.longitude = FromNumber(LongitudeNumberText(s.dLongitudeDeg));
    s.longitude.dValue = s.dLongitudeDeg;
    const std::string magnitude = Fixed(std::fabs(s.dLongitudeDeg), 2);
    s.longitude.strText = magnitude + kDegreeSign;
    if (magnitude != "0.00" && magnitude != "180.00")
        s.longitude.strText += s.dLongitudeDeg < 0.0 ? " W" : " E";

    s.elevation = Degrees(s.look.dElevationDeg);
    s.bBelowHorizon = IsBelowHorizonAsShown(s.look.dElevationDeg);
    s.bOverhead = IsOverheadAsShown(s.look.dElevationDeg);
    s.strHorizon = s.bBelowHorizon                   ? kMsgBelowHorizon
                   : s.elevation.strNumber == "0.00" ? kMsgOnHorizon
                                                     : kMsgAboveHorizon;
    // The calibration's verdicts are judged at height 0; a row for another
    // height says so, lest it seem to contradict them.
    if (in.dSiteHeightM != 0.0)
        s.strHorizon =
            FillMessage(kMsgHorizonAtHeight, s.strHorizon, FormatDoubleText(in.dSiteHeightM));
    if (s.bOverhead) {
        s.trueAzimuth = None(kMsgNoneOverhead);
        s.magneticAzimuth = None(kMsgNoneOverhead);
        s.skew = None(kMsgNoneOverhead);
    } else {
        s.trueAzimuth = Azimuth(s.look.dAzimuthDeg);
        s.magneticAzimuth = None();
        if (magnetic.nStatus == MagOk) {
            // Where a compass fails, no magnetic azimuth is given at all; where
            // it is doubtful, it says so beside the figure.
            const CompassStatus compass = JudgeCompass(magnetic.dHorizontalFieldNT);
            if (compass == CompassUnreliable) {
                s.magneticAzimuth = None(kMsgNoneUnreliable);
            } else {
                s.magneticAzimuth =
                    Azimuth(MagneticAzimuth(s.look.dAzimuthDeg, magnetic.dDeclinationDeg));
                if (compass == CompassCaution)
                    s.magneticAzimuth.strText =
                        FillMessage(kMsgMagneticAzimuthCaution, s.magneticAzimuth.strText);
            }
        }
        const double skew = ComputePolarisationSkew(in.dSiteLatitudeDeg, in.dSiteLongitudeDeg,
                                                    in.dSiteHeightM, s.dLongitudeDeg);
        s.skew = std::isnan(skew) ? None(kMsgNoneOverhead) : SignedDegrees(skew);
    }
    s.range = FromNumber(Fixed(s.look.dRangeKm, 1));
    s.range.strText = s.range.strNumber + " km";
    return s;
}

MagneticReport JudgeMagnetic(const PointingReportInput& in, const MagneticDeclination& magnetic)
{
    MagneticReport m;
    m.nStatus = magnetic.nStatus;
    m.strDate = DateText(in.nYear, in.nMonth, in.nDay);
    if (magnetic.nStatus == MagOk) {
        m.declination = SignedDegrees(magnetic.dDeclinationDeg);
        const std::string degrees = m.declination.strText;
        m.declination.strText =
            FillMessage(m.declination.dValue < 0.0 ? kMsgDeclinationWest : kMsgDeclinationEast,
                        degrees, m.strDate);
        m.horizontalField = FromNumber(Fixed(magnetic.dHorizontalFieldNT, 0));
        m.horizontalField.strText = m.horizontalField.strNumber + " nT";
        m.compass = JudgeCompass(magnetic.dHorizontalFieldNT);
        const std::string side =
            FillMessage(m.declination.dValue < 0.0 ? "%1 (west)" : "%1 (east)", degrees);
        switch (*m.compass) {
        case CompassOk:
            m.strCompass = "ok";
            break;
        case CompassCaution:
            m.strCompass = "caution";
            m.strCompassSentence = FillMessage(kMsgCompassCaution, m.horizontalField.strNumber);
            m.declination.strText = FillMessage(kMsgDeclinationCaution, side);
            break;
        case CompassUnreliable:
            m.strCompass = "unreliable";
            m.strCompassSentence = FillMessage(kMsgCompassUnreliable, m.horizontalField.strNumber);
            m.declination.strText = FillMessage(kMsgDeclinationUnreliable, side);
            break;
        }
        return m;
    }
    m.strWhyNone = magnetic.nStatus == MagOutsideModelYears
                       ? FillMessage(kMsgMagneticOutsideYears, m.strDate)
                       : std::string(kMsgMagneticModelMissing);
    m.declination = None();
    m.declination.strText = FillMessage(kMsgDeclinationNone, m.strWhyNone);
    if (magnetic.nStatus == MagModelMissing)
        m.declination.strText += std::string("; ") + kMsgMagneticModelInstall;
    m.horizontalField = None();
    return m;
}

PairReport JudgePair(const SatelliteReport& first, const SatelliteReport& second)
{
    PairReport pair;
    const SatelliteReport* both[] = {&first, &second};
    const auto which = [&](auto rule) {
        for (int i = 0; i < 2; ++i)
            if (rule(*both[i]))
                return i + 1;
        return 0;
    };
    const auto name = [](int n) { return std::to_string(n); };
    const bool overhead = first.bOverhead || second.bOverhead;
    pair.separation =
        overhead ? None(kMsgNoneOverhead)
                 : Degrees(AzimuthSeparation(first.look.dAzimuthDeg, second.look.dAzimuthDeg));
    if (int n = which([](const SatelliteReport& s) { return s.bBelowHorizon; }); n != 0) {
        pair = {PairVerdict::BelowHorizon, n, pair.separation,
                FillMessage(kMsgPairBelowHorizon, name(n))};
    } else if (n = which([](const SatelliteReport& s) { return s.bOverhead; }); n != 0) {
        pair = {PairVerdict::Overhead, n, pair.separation, FillMessage(kMsgPairOverhead, name(n))};
    } else if (pair.separation.dValue < kLeastSeparationDeg) {
        pair = {PairVerdict::TooClose, 0, pair.separation, kMsgPairTooClose};
    } else if (n = which(
                   [](const SatelliteReport& s) { return s.elevation.dValue < kLowElevationDeg; });
               n != 0) {
        pair = {PairVerdict::LowElevation, n, pair.separation,
                FillMessage(kMsgPairLowElevation, name(n))};
    } else if (pair.separation.dValue < kGoodSeparationDeg) {
        pair = {PairVerdict::Usable, 0, pair.separation, kMsgPairUsable};
    } else {
        pair = {PairVerdict::Good, 0, pair.separation, kMsgPairGood};
    }
    return pair;
}

// ---- The Sun ----------------------------------------------------------

constexpr std::int64_t kDaySeconds = 86400;
// The Sun's path is drawn from a point every ten minutes: a smooth curve at
// the plot's size, and cheap enough to redo each minute.
constexpr std::int64_t kSunPathStepSeconds = 600;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

std::string ClockText(std::int64_t seconds, bool withSeconds)
{
    const std::int64_t inDay = seconds - FloorDiv(seconds, kDaySeconds) * kDaySeconds;
    char text[16];
    if (withSeconds)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(inDay / 3600),
                      static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
    else
        std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(inDay / 3600),
                      static_cast<int>(inDay / 60 % 60));
    return text;
}

std::string DayText(std::int64_t seconds)
{
    int year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(FloorDiv(seconds, kDaySeconds), year, month, day);
    return DateText(year, month, day);
}

/// "+05:30", "-05:00", "+00:00".
std::string OffsetText(int offsetSeconds)
{
    const int minutes = std::abs(offsetSeconds) / 60;
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", offsetSeconds < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return text;
}

int LocalOffsetAt(const PointingReportInput& in, std::int64_t utcSeconds)
{
    return in.localOffsetAt ? in.localOffsetAt(utcSeconds) : in.nLocalOffsetSeconds;
}

/// Today, local: the UTC instants of its first second and of the next
/// day's, with the offsets the clocks keep then (a day of a change of the
/// clocks is 23 or 25 hours long).
struct LocalDay {
    std::int64_t nStartUtc;
    std::int64_t nEndUtc;
};

LocalDay TodayLocal(const PointingReportInput& in)
{
    const std::int64_t now = *in.nNowUtcSeconds;
    const std::int64_t midnight =
        FloorDiv(now + in.nLocalOffsetSeconds, kDaySeconds) * kDaySeconds; // local clock
    const std::int64_t start = midnight - in.nLocalOffsetSeconds;
    const std::int64_t end = midnight + kDaySeconds - in.nLocalOffsetSeconds;
    return {midnight - LocalOffsetAt(in, start), midnight + kDaySeconds - LocalOffsetAt(in, end)};
}

SunSatelliteReport ShadowTimes(const PointingReportInput& in, const LocalDay& today,
                               const SatelliteReport& satellite, int number)
{
    SunSatelliteReport r;
    r.nSatellite = number;
    r.bBelowHorizon = satellite.bBelowHorizon;
    r.bOverhead = satellite.bOverhead;
    // A wrong East or West gives a satellite below the horizon a believable
    // azimuth, and an overhead one has none: no time for either.
    if (r.bBelowHorizon || r.bOverhead) {
        r.strText = r.bBelowHorizon ? kMsgSunNoTimeBelow : kMsgSunNoTimeOverhead;
        return r;
    }
    // The local day spans parts of two UTC days, each solved whole.
    for (std::int64_t day = FloorDiv(today.nStartUtc, kDaySeconds);
         day <= FloorDiv(today.nEndUtc - 1, kDaySeconds); ++day) {
        for (const SunShadowTime& found :
             FindSunShadowTimes(in.dSiteLatitudeDeg, in.dSiteLongitudeDeg, in.dSiteHeightM,
                                satellite.look.dAzimuthDeg, day * kDaySeconds)) {
            // A root at 24:00 of one UTC day is 00:00 of the next.
            const bool again =
                !r.times.empty() && found.nUtcSeconds - r.times.back().nUtcSeconds <= 1;
            if (found.nUtcSeconds >= today.nStartUtc && found.nUtcSeconds < today.nEndUtc && !again)
                r.times.push_back(MakeSunTimeReport(found, satellite.look.dAzimuthDeg,
                                                    LocalOffsetAt(in, found.nUtcSeconds)));
        }
    }
    for (const SunTimeReport& t : r.times)
        r.strText += (r.strText.empty() ? "" : "\n") + t.strText;
    if (r.times.empty())
        r.strText = kMsgSunNoTime;
    else
        r.strText += "\n" + FillMessage(kMsgSunShadowToward, r.times.front().shadowAzimuth.strText);
    return r;
}

SunReport LookAtSun(const PointingReportInput& in, const PointingReport& report)
{
    SunReport sun;
    const std::int64_t now = *in.nNowUtcSeconds;
    sun.nNowUtcSeconds = now;
    sun.nLocalOffsetSeconds = in.nLocalOffsetSeconds;
    const std::int64_t local = now + in.nLocalOffsetSeconds;
    sun.strLocalDate = DayText(local);
    std::string utc = ClockText(now, true);
    if (DayText(now) != sun.strLocalDate)
        utc = DayText(now) + " " + utc;
    sun.strNow = FillMessage(kMsgSunNow, sun.strLocalDate + " " + ClockText(local, true), utc);

    const SunPosition position = ComputeSunPosition(in.dSiteLatitudeDeg, in.dSiteLongitudeDeg,
                                                    in.dSiteHeightM, static_cast<double>(now));
    sun.azimuth = Azimuth(position.dAzimuthDeg);
    sun.elevation = Degrees(position.dElevationDeg);
    sun.elevation.strText = FillMessage(kMsgSunElevation, sun.elevation.strText);
    sun.bBelowHorizon = IsBelowHorizonAsShown(position.dElevationDeg);

    sun.strTimesHeading =
        FillMessage(kMsgSunTimesHeading, sun.strLocalDate, OffsetText(in.nLocalOffsetSeconds));
    const LocalDay today = TodayLocal(in);
    int number = 0;
    for (const SatelliteReport& s : report.satellites)
        sun.satellites.push_back(ShadowTimes(in, today, s, ++number));
    if (report.third)
        sun.satellites.push_back(ShadowTimes(in, today, *report.third, ++number));
    return sun;
}

/// The Sun's path over the local day on the plot, above the horizon, with
/// the horizon crossings put in where it rises and sets.
std::vector<std::vector<SkyPoint>> SunPathOnPlot(const PointingReportInput& in, double centre)
{
    const LocalDay today = TodayLocal(in);
    std::vector<double> instants;
    for (std::int64_t t = today.nStartUtc; t < today.nEndUtc; t += kSunPathStepSeconds)
        instants.push_back(static_cast<double>(t));
    instants.push_back(static_cast<double>(today.nEndUtc));
    const std::vector<SunPosition> path =
        ComputeSunPath(in.dSiteLatitudeDeg, in.dSiteLongitudeDeg, in.dSiteHeightM, instants);

    const auto onPlot = [&](double azimuth, double elevation) {
        return SkyPoint{std::fmod(azimuth - centre + 540.0, 360.0) - 180.0, elevation};
    };
    std::vector<std::vector<SkyPoint>> pieces;
    bool up = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const SunPosition& p = path[i];
        const bool above = p.dElevationDeg >= 0.0;
        // Round the back of the plot, where across jumps from one end to
        // the other, the path goes on in a new piece.
        const auto add = [&](const SkyPoint& at) {
            if (!pieces.back().empty() &&
                std::fabs(at.dAcrossDeg - pieces.back().back().dAcrossDeg) > 180.0)
                pieces.push_back({});
            pieces.back().push_back(at);
        };
        if (above != up && i > 0) {
            // Where it crosses the horizon, in azimuth between the two
            // points the short way round.
            const SunPosition& q = path[i - 1];
            const double f = q.dElevationDeg / (q.dElevationDeg - p.dElevationDeg);
            const double turn = std::remainder(p.dAzimuthDeg - q.dAzimuthDeg, 360.0);
            if (above)
                pieces.push_back({});
            add(onPlot(q.dAzimuthDeg + f * turn, 0.0));
        } else if (above && !up) {
            pieces.push_back({});
        }
        if (above)
            add(onPlot(p.dAzimuthDeg, p.dElevationDeg));
        up = above;
    }
    std::erase_if(pieces, [](const std::vector<SkyPoint>& piece) { return piece.size() < 2; });
    return pieces;
}

/// The sky plot's elevation scale: its top and the step of its ticks.
struct ElevationScale {
    double dTopDeg;
    double dStepDeg;
    int nDecimals; ///< of a tick's label
};

ElevationScale ScaleFor(double highestDeg)
{
    // Ten degrees a tick, up to the highest rounded up with room above for
    // a satellite's name (the scale itself stops at the zenith), as long
    // as the arc climbs ten degrees.
    if (highestDeg >= 10.0)
        return {std::ceil((highestDeg + 3.0) / 10.0) * 10.0, 10.0, 0};
    // Lower, a finer step: the coarsest that gives three ticks at least
    // above the horizon, with a third of the height again above the top.
    const struct {
        double dStep;
        int nDecimals;
    } steps[] = {{5.0, 0}, {2.0, 0},  {1.0, 0},  {0.5, 1}, {0.2, 1},
                 {0.1, 1}, {0.05, 2}, {0.02, 2}, {0.01, 2}};
    const double wanted = std::max(highestDeg, 0.0) * 1.3;
    for (const auto& step : steps) {
        const double ticks = std::ceil(wanted / step.dStep - 1e-9);
        if (ticks >= 3.0)
            return {ticks * step.dStep, step.dStep, step.nDecimals};
    }
    return {0.03, 0.01, 2};
}

// Azimuth less the plot's centre, in -180..180; the zenith, which has no
// azimuth, in the middle.
SkyPoint OnPlot(const PointingAngles& a, double centre)
{
    if (IsOverheadAsShown(a.dElevationDeg))
        return {0.0, a.dElevationDeg};
    return {std::fmod(a.dAzimuthDeg - centre + 540.0, 360.0) - 180.0, a.dElevationDeg};
}

SkyPlotReport PlotSky(const PointingReportInput& in, const PointingReport& report)
{
    SkyPlotReport plot;
    const double lat = in.dSiteLatitudeDeg;
    const double lon = in.dSiteLongitudeDeg;
    const double height = in.dSiteHeightM;
    plot.dCentreAzimuthDeg = lat >= 0.0 ? 180.0 : 0.0;
    plot.strCaption = kMsgSkyPlotCaption;
    plot.strEmpty = kMsgSkyPlotEmpty;
    const double centre = plot.dCentreAzimuthDeg;

    double highest = -90.0;
    double highestAzimuth = 0.0;
    double firstAz = 0.0;
    double lastAz = 0.0;
    // Every tenth of a degree of orbital longitude within a quarter turn
    // either side of the site; the horizon lies within 81.3 degrees.
    for (int step = -900; step <= 900; ++step) {
        const PointingAngles a = ComputePointingAngles(lat, lon, height, lon + step / 10.0);
        if (IsBelowHorizonAsShown(a.dElevationDeg))
            continue;
        if (plot.arc.empty())
            firstAz = a.dAzimuthDeg;
        plot.arc.push_back(OnPlot(a, centre));
        lastAz = a.dAzimuthDeg;
        if (a.dElevationDeg > highest) {
            highest = a.dElevationDeg;
            highestAzimuth = a.dAzimuthDeg;
        }
    }
    // A tick at every whole ten degrees of orbital longitude in that range,
    // wherever the site itself lies.
    const auto first = static_cast<int>(std::ceil((lon - 90.0) / 10.0));
    const auto last = static_cast<int>(std::floor((lon + 90.0) / 10.0));
    for (int ten = first; ten <= last; ++ten) {
        const double tick = ten * 10.0;
        const PointingAngles a = ComputePointingAngles(lat, lon, height, tick);
        if (IsBelowHorizonAsShown(a.dElevationDeg))
            continue;
        const PointingAngles east = ComputePointingAngles(lat, lon, height, tick + 0.25);
        const long whole = std::lround(std::remainder(tick, 360.0));
        const std::string label =
            std::to_string(std::labs(whole)) +
            (whole == 0 || std::labs(whole) == 180 ? "" : (whole < 0 ? "W" : "E"));
        plot.longitudes.push_back({OnPlot(a, centre), label, OnPlot(east, centre)});
    }

    if (plot.arc.empty()) {
        plot.strDescription = kMsgSkyNoArc;
    } else {
        plot.strDescription = FillMessage(kMsgSkyArc, AzimuthText(firstAz), AzimuthText(lastAz));
        plot.strDescription +=
            IsOverheadAsShown(highest)
                ? std::string(kMsgSkyHighestOverhead)
                : FillMessage(kMsgSkyHighest, DegreesText(highest), AzimuthText(highestAzimuth));
    }
    std::vector<const SatelliteReport*> shown;
    for (const SatelliteReport& s : report.satellites)
        shown.push_back(&s);
    if (report.third)
        shown.push_back(&*report.third);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const SatelliteReport& s = *shown[i];
        const std::string number = std::to_string(i + 1);
        if (s.bBelowHorizon) {
            plot.strDescription += FillMessage(kMsgSkySatelliteBelow, number);
            continue;
        }
        plot.satellites.push_back({OnPlot(s.look, centre), number});
        if (s.bOverhead) {
            plot.strDescription += FillMessage(kMsgSkySatelliteOverhead, number);
        } else {
            plot.strDescription += FillMessage(kMsgSkySatellite, number, s.trueAzimuth.strText);
            plot.strDescription += FillMessage(kMsgSkySatelliteElevation, s.elevation.strText);
        }
    }

    if (in.nNowUtcSeconds && !plot.arc.empty()) {
        plot.sunPath = SunPathOnPlot(in, centre);
        plot.strSunLabel = kMsgSkySunLabel;
        if (plot.sunPath.empty()) {
            plot.strDescription += kMsgSkySunNoPath;
        } else {
            // Its transit, solved for: a point of the drawn path can miss
            // it by a degree of azimuth, the Sun moving fast there.
            const LocalDay today = TodayLocal(in);
            const SunHighest transit =
                FindSunHighest(lat, lon, height, static_cast<double>(today.nStartUtc),
                               static_cast<double>(today.nEndUtc));
            plot.strDescription +=
                FillMessage(kMsgSkySunPath, DegreesText(transit.sun.dElevationDeg),
                            AzimuthText(transit.sun.dAzimuthDeg));
        }
        const SunPosition now =
            ComputeSunPosition(lat, lon, height, static_cast<double>(*in.nNowUtcSeconds));
        if (IsBelowHorizonAsShown(now.dElevationDeg)) {
            plot.strDescription += kMsgSkySunBelow;
        } else {
            plot.sunNow = OnPlot({now.dAzimuthDeg, now.dElevationDeg, 0.0}, centre);
            plot.strDescription += FillMessage(kMsgSkySunNow, AzimuthText(now.dAzimuthDeg),
                                               DegreesText(now.dElevationDeg));
        }
    }

    if (plot.arc.empty())
        return plot;
    // Azimuth across: the arc's extent and a margin. Elevation up from the
    // horizon to a scale that fits the arc's height, so that a low arc far
    // north still stands clear of the horizon line.
    double left = 1e9;
    double right = -1e9;
    double arcTop = 0.0;
    double sunTop = 0.0;
    const auto takeIn = [&](const SkyPoint& pt, double& top) {
        left = std::min(left, pt.dAcrossDeg);
        right = std::max(right, pt.dAcrossDeg);
        top = std::max(top, pt.dElevationDeg);
    };
    for (const SkyPoint& pt : plot.arc)
        takeIn(pt, arcTop);
    // The Sun's whole day, so that each shadow time shows where its path
    // crosses a satellite's azimuth; no further round than the back. It
    // lifts the scale to twice the arc's height at most: the arc is what
    // the plot is for, and above that the path is cut off.
    for (const std::vector<SkyPoint>& piece : plot.sunPath)
        for (const SkyPoint& pt : piece)
            takeIn(pt, sunTop);
    plot.dLeftDeg = std::max(-180.0, std::floor((left - 5.0) / 10.0) * 10.0);
    plot.dRightDeg = std::min(180.0, std::ceil((right + 5.0) / 10.0) * 10.0);
    const ElevationScale scale = ScaleFor(std::max(arcTop, std::min(sunTop, 2.0 * arcTop)));
    plot.dTopDeg = scale.dTopDeg;
    for (int i = 0; i * scale.dStepDeg <= std::min(plot.dTopDeg, 90.0) + 1e-9; ++i) {
        const double el = i * scale.dStepDeg;
        plot.elevationTicks.push_back({el, Fixed(el, i == 0 ? 0 : scale.nDecimals) + kDegreeSign});
    }
    for (double az = std::ceil(plot.dLeftDeg / 30.0) * 30.0; az <= plot.dRightDeg + 0.01;
         az += 30.0) {
        const long shownAz = std::lround(std::fmod(az + centre + 720.0, 360.0));
        plot.azimuthTicks.push_back({az, std::to_string(shownAz) + kDegreeSign});
    }
    return plot;
}

// A check with no figures: the boxes stay empty.
CheckReport EmptyCheck(CheckStatus status, std::string verdict)
{
    CheckReport c;
    c.nStatus = status;
    c.strVerdict = std::move(verdict);
    for (ReportFigure* figure : {&c.predictedCount, &c.differenceCounts, &c.differenceDegrees})
        *figure = None("");
    return c;
}

// A clause made a sentence, for the window, which shows it on a line of its
// own: "the Azimuth Offset is out of range (ERROR)" begins with a capital
// and ends with a full stop there.
std::string AsSentence(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?')
        text.push_back('.');
    return text;
}

// No check on a calibration that the controller cannot take: the window and
// the command line say why in the calibration's own words.
CheckReport NoCalibrationCheck(const CalibrationVerdict& verdict)
{
    CheckStatus status = CheckStatus::OffsetError;
    switch (verdict.nStatus) {
    case CalibrationStatus::Ok: // not met: the caller checks
    case CalibrationStatus::OffsetError:
        status = CheckStatus::OffsetError;
        break;
    case CalibrationStatus::BelowHorizon:
        status = CheckStatus::PairUnseen;
        break;
    case CalibrationStatus::TooClose:
        status = CheckStatus::TooClose;
        break;
    case CalibrationStatus::CountsEqual:
        status = CheckStatus::CountsEqual;
        break;
    case CalibrationStatus::NegativeValue:
        status = CheckStatus::NegativeValue;
        break;
    }
    CheckReport c =
        EmptyCheck(status, FillMessage(kMsgCheckNoCalibration, AsSentence(verdict.strMessage)));
    c.svName = verdict.svName;
    c.strMessage = verdict.strMessage;
    return c;
}

} // namespace

std::string UnwrappedCountText(double rounded)
{
    // Whole numbers in full while a double holds them exactly.
    if (std::fabs(rounded) < 1e15)
        return FormatFixedText(rounded + 0.0, 0);
    return FormatDoubleText(rounded);
}

bool IsBelowHorizonAsShown(double dElevationDeg)
{
    return Fixed(dElevationDeg, 2)[0] == '-';
}

namespace {

bool IsBelowHorizonJudged(const QuickGeostationaryHorizon& horizon, double dSiteLatDeg,
                          double dSiteLonDeg, double dSatLonDeg)
{
    // Far from the shown boundary the quick figure decides; near it, the
    // pointing angles themselves, as the report shows them.
    if (const int judged = horizon.Judge(dSiteLonDeg, dSatLonDeg); judged != 0)
        return judged < 0;
    return IsBelowHorizonAsShown(
        ComputePointingAngles(dSiteLatDeg, dSiteLonDeg, 0.0, dSatLonDeg).dElevationDeg);
}

} // namespace

bool IsBelowHorizonAtSite(double dSiteLatDeg, double dSiteLonDeg, double dSatLonDeg)
{
    if (!(std::fabs(dSiteLatDeg) <= 90.0))
        return true;
    if (ClearGeostationarySky(dSiteLatDeg).Sees(dSiteLonDeg, dSatLonDeg))
        return false;
    return IsBelowHorizonJudged(QuickGeostationaryHorizon(dSiteLatDeg), dSiteLatDeg, dSiteLonDeg,
                                dSatLonDeg);
}

int FirstSatelliteBelowHorizon(const AzimuthCalibrationInput& calibration)
{
    if (!(std::fabs(calibration.dSiteLatitude) <= 90.0))
        return 1;
    if (const ClearGeostationarySky sky(calibration.dSiteLatitude);
        sky.Sees(calibration.dSiteLongitude, calibration.dSat1Longitude) &&
        sky.Sees(calibration.dSiteLongitude, calibration.dSat2Longitude))
        return 0;
    const QuickGeostationaryHorizon horizon(calibration.dSiteLatitude);
    if (IsBelowHorizonJudged(horizon, calibration.dSiteLatitude, calibration.dSiteLongitude,
                             calibration.dSat1Longitude))
        return 1;
    if (IsBelowHorizonJudged(horizon, calibration.dSiteLatitude, calibration.dSiteLongitude,
                             calibration.dSat2Longitude))
        return 2;
    return 0;
}

SatelliteReport HorizonLookAtSite(const AzimuthCalibrationInput& calibration,
                                  double dSatLongitudeDeg)
{
    SatelliteReport s;
    s.dLongitudeDeg = dSatLongitudeDeg + 0.0;
    const double lat = calibration.dSiteLatitude;
    const double lon = calibration.dSiteLongitude;
    s.bBelowHorizon = IsBelowHorizonAtSite(lat, lon, s.dLongitudeDeg);
    // Only a site within a hair of the point under the satellite sees it
    // within 0.005 degrees of the zenith (0.1 degrees away it stands below
    // 89.88): elsewhere no exact look is needed.
    if (!s.bBelowHorizon && std::fabs(lat) < 0.1 &&
        std::fabs(std::remainder(s.dLongitudeDeg - lon, 360.0)) < 0.1)
        s.bOverhead =
            IsOverheadAsShown(ComputePointingAngles(lat, lon, 0.0, s.dLongitudeDeg).dElevationDeg);
    return s;
}

std::string LongitudeNumberText(double dLongitudeDeg)
{
    return FormatDoubleText(dLongitudeDeg + 0.0);
}

ReportFigure AzimuthFigure(double dAzimuthDeg)
{
    return Azimuth(dAzimuthDeg);
}

ReportFigure DegreesFigure(double dDegrees)
{
    return Degrees(dDegrees);
}

bool IsOverheadAsShown(double dElevationDeg)
{
    return Fixed(dElevationDeg, 2) == "90.00";
}

SunTimeReport MakeSunTimeReport(const SunShadowTime& found, double dSatAzimuthDeg,
                                int nLocalOffsetSeconds)
{
    SunTimeReport t;
    t.nUtcSeconds = found.nUtcSeconds;
    t.strUtc = UtcInstantText(t.nUtcSeconds);
    t.strUtcClock = ClockText(t.nUtcSeconds, true);
    t.strLocalClock = ClockText(t.nUtcSeconds + nLocalOffsetSeconds, true);
    t.sunElevation = Degrees(found.sun.dElevationDeg);
    t.shadowAzimuth =
        Azimuth(dSatAzimuthDeg >= 180.0 ? dSatAzimuthDeg - 180.0 : dSatAzimuthDeg + 180.0);
    if (t.sunElevation.dValue > 80.0) {
        t.nCaution = SunCaution::SunHigh;
        t.svCaution = "sun_high";
        t.strCaution = kMsgSunCautionHigh;
    } else if (t.sunElevation.dValue < 10.0) {
        t.nCaution = SunCaution::SunLow;
        t.svCaution = "sun_low";
        t.strCaution = kMsgSunCautionLow;
    }
    t.strText = FillMessage(kMsgSunTime, t.strLocalClock, t.strUtcClock) +
                FillMessage(kMsgSunTimeElevation, t.sunElevation.strText);
    if (!t.strCaution.empty())
        t.strText += "\n" + t.strCaution;
    return t;
}

std::string UtcInstantText(std::int64_t nUtcSeconds)
{
    return DayText(nUtcSeconds) + "T" + ClockText(nUtcSeconds, true) + "Z";
}

CheckReport MakeCheckReport(const AzimuthCalibrationInput& calibration,
                            std::optional<double> dSat3LongitudeDeg,
                            std::optional<std::int32_t> nSat3Count)
{
    // A line that the controller cannot take predicts nothing worth
    // checking, whatever satellite 3 reads.
    AzimuthCalibrationResult solved{};
    if (const CalibrationVerdict verdict = SolveAndJudge(calibration, solved); !verdict.IsUsable())
        return NoCalibrationCheck(verdict);
    if (!dSat3LongitudeDeg)
        return EmptyCheck(CheckStatus::NeedsSatellite, kMsgCheckNeedsSatellite);
    const ThirdSatelliteCheck result = PredictThirdSatelliteCount(calibration, *dSat3LongitudeDeg);
    CheckReport c = EmptyCheck(CheckStatus::NeedsCount, kMsgCheckNeedsCount);
    c.dUnwrappedPrediction = result.dPredictedCount;
    // A satellite that cannot be seen, or that has no azimuth, predicts
    // nothing that a count could be checked against.
    const SatelliteReport sat3 = HorizonLookAtSite(calibration, *dSat3LongitudeDeg);
    if (sat3.bBelowHorizon) {
        c.nStatus = CheckStatus::BelowHorizon;
        c.strVerdict = kMsgCheckBelowHorizon;
        c.svName = "sat3_below_horizon";
        c.strMessage = kMsgSat3BelowHorizon;
        return c;
    }
    if (sat3.bOverhead) {
        c.nStatus = CheckStatus::Overhead;
        c.strVerdict = kMsgCheckOverhead;
        c.svName = "sat3_overhead";
        c.strMessage = kMsgSat3Overhead;
        return c;
    }
    // No sensor reads outside 0..65535; beyond it the rounding would wrap
    // the prediction into a plausible-looking count.
    const double rounded = std::round(result.dPredictedCount);
    if (!(rounded >= 0.0 && rounded <= kMaxSensorCount)) {
        c.nStatus = CheckStatus::OutOfRange;
        c.strVerdict = FillMessage(kMsgCheckOutOfRange, UnwrappedCountText(rounded));
        c.svName = "prediction_out_of_range";
        c.strMessage = FillMessage(kMsgPredictionOutOfRange, UnwrappedCountText(rounded));
        return c;
    }
    c.svName = "ok";
    const std::int32_t predicted = RoundToInt32(result.dPredictedCount);
    c.predictedCount = FromNumber(FormatIntText(predicted));
    c.predictedCount.strText = c.predictedCount.strNumber;
    if (!nSat3Count)
        return c;
    c.differenceCounts = FromNumber(FormatIntText(*nSat3Count - predicted));
    c.differenceCounts.strText = c.differenceCounts.strSigned + " counts";
    c.differenceDegrees = SignedDegrees(CheckDifferenceDegrees(result, *nSat3Count));
    c.strDifference = c.differenceCounts.strText + ", " + c.differenceDegrees.strText;
    const bool holds = std::fabs(c.differenceDegrees.dValue) <= kCheckToleranceDeg;
    c.nStatus = holds ? CheckStatus::Holds : CheckStatus::Off;
    c.strVerdict = holds ? kMsgCheckHolds : kMsgCheckOff;
    return c;
}

PointingReport MakePointingReport(const PointingReportInput& in)
{
    PointingReport report;
    const MagneticDeclination magnetic = ComputeMagneticDeclination(
        in.magneticModelFolder, in.dSiteLatitudeDeg, in.dSiteLongitudeDeg, in.dSiteHeightM,
        DecimalYear(in.nYear, in.nMonth, in.nDay));
    report.magnetic = JudgeMagnetic(in, magnetic);
    for (const double longitude : in.satelliteLongitudesDeg)
        report.satellites.push_back(LookAt(in, longitude, magnetic));
    if (in.dSat3LongitudeDeg)
        report.third = LookAt(in, *in.dSat3LongitudeDeg, magnetic);

    if (report.satellites.size() >= 2) {
        // The pair is the calibration's: judged at height 0, as the form
        // judges it, whatever the window's height.
        if (in.dSiteHeightM == 0.0) {
            report.pair = JudgePair(report.satellites[0], report.satellites[1]);
        } else {
            PointingReportInput atZero = in;
            atZero.dSiteHeightM = 0.0;
            report.pair = JudgePair(LookAt(atZero, in.satelliteLongitudesDeg[0], magnetic),
                                    LookAt(atZero, in.satelliteLongitudesDeg[1], magnetic));
        }
        if (!in.nSat1Count || !in.nSat2Count) {
            report.check = EmptyCheck(CheckStatus::NeedsCounts, kMsgCheckNeedsCounts);
        } else {
            const AzimuthCalibrationInput calibration{
                in.dSiteLatitudeDeg,          in.dSiteLongitudeDeg, in.satelliteLongitudesDeg[0],
                in.satelliteLongitudesDeg[1], *in.nSat1Count,       *in.nSat2Count};
            report.check = MakeCheckReport(calibration, in.dSat3LongitudeDeg, in.nSat3Count);
        }
    }
    if (in.bSkyPlot)
        report.skyPlot = PlotSky(in, report);
    if (in.nNowUtcSeconds)
        report.sun = LookAtSun(in, report);
    return report;
}
