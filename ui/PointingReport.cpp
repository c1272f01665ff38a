/*
 * Builds the pointing report the window shows for one site and date. Each satellite longitude
 * becomes elevation, true and magnetic azimuth, polarisation skew and range, each held as a
 * ReportFigure: the rounded number, a signed form, display text and a value parsed back from that
 * number. MakePointingReport computes the magnetic declination once and shares it with every
 * satellite. It then judges the first two satellites as a pair, runs the third-satellite
 * calibration check when both counts are given, and plots the sky last from the finished satellite
 * reports. Horizon, overhead and threshold decisions are taken on the two-decimal figure as shown,
 * so every verdict agrees with the text beside it.
 */
#include "ui/PointingReport.h"

#include "ui/Messages.h"
#include "ui/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Appended to every angle's display text and tick label.
constexpr const char* kDegreeSign = "\xC2\xB0";

// The separation rule, as the manual gives it.
constexpr double kLeastSeparationDeg = 10.0;
// Pair separations from the least up to this are Usable; from this up they are Good.
constexpr double kGoodSeparationDeg = 20.0;
// Below this elevation a pair is LowElevation, a rule tried only after the horizon, overhead and
// too-close rules pass.
constexpr double kLowElevationDeg = 5.0;
// The check: a good calibration puts the third satellite within this of the
// prediction; a misread count or a neighbouring slot lands further off.
constexpr double kCheckToleranceDeg = 0.5;

// Fixed decimals, the full stop whatever the locale. A figure that rounds
// to zero has no sign: -0.00 reads as a sign that is not there.
std::string Fixed(double value, int decimals)
{
    std::string shown = FormatFixedText(value, decimals);
    // For example, -0.001 at two decimals gives "-0.00". No character outside "-0." is found, so
    // the sign goes and "0.00" is returned. "-0.10" keeps its sign because of the '1'.
    if (!shown.empty() && shown[0] == '-' && shown.find_first_not_of("-0.") == std::string::npos)
        shown.erase(0, 1);
    return shown;
}

double ValueOf(const std::string& text)
{
    // The result of ParseDoubleText is not checked, and value starts at 0.0.
    double value = 0.0;
    ParseDoubleText(text, value);
    return value;
}

std::string WithPlus(const std::string& number)
{
    // Positive figures gain a plus, so "12.50" becomes "+12.50". Negative figures, zero written as
    // "0.00" and empty text are returned as they are.
    if (number.empty() || number[0] == '-' || number.find_first_not_of("0.") == std::string::npos)
        return number;
    return "+" + number;
}

ReportFigure None(const char* why = kMsgNone)
{
    ReportFigure figure;
    // NaN makes every threshold comparison on this figure false. strText carries the reason the
    // box is empty.
    figure.dValue = std::nan("");
    figure.strText = why;
    return figure;
}

ReportFigure FromNumber(std::string number)
{
    ReportFigure figure;
    figure.bGiven = true;
    // The value is parsed back from the rounded text, so later comparisons use the figure as
    // shown. A separation of 9.996 reads "10.00" and is not TooClose. ValueOf and WithPlus must
    // run before the move empties number.
    figure.dValue = ValueOf(number);
    figure.strSigned = WithPlus(number);
    figure.strNumber = std::move(number);
    return figure;
}

std::string AzimuthNumber(double azimuth)
{
    // For example, 359.996 rounds to "360.00" and is shown as "0.00".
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
    // Only the display text changes; strNumber stays unsigned for uses such as range-free
    // comparisons and messages.
    figure.strText = figure.strSigned + kDegreeSign;
    return figure;
}

std::string AzimuthText(double azimuth)
{
    // Plain text for the sky description sentences, with no ReportFigure around it.
    return AzimuthNumber(azimuth) + kDegreeSign;
}

std::string DegreesText(double value)
{
    return Fixed(value, 2) + kDegreeSign;
}

std::string DateText(int year, int month, int day)
{
    char text[32];
    // Year, month and day zero-padded into year-month-day order.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

bool IsOverheadAsShown(double elevation)
{
    // Judged on the shown figure, so 89.996 counts as overhead.
    return Fixed(elevation, 2) == "90.00";
}

/// The two satellites' difference in true azimuth, the short way round.
double AzimuthSeparation(double first, double second)
{
    // For example, 350 and 10 give a raw difference of 340, and the short way round is 20.
    const double d = std::fabs(first - second);
    return std::min(d, 360.0 - d);
}

SatelliteReport LookAt(const PointingReportInput& in, double longitude,
                       const MagneticDeclination& magnetic)
{
    SatelliteReport s;
    // Adding 0.0 turns -0.0 into +0.0, so no longitude text shows a minus on zero.
    s.dLongitudeDeg = longitude + 0.0;
    s.look = ComputePointingAngles(in.dSiteLatitudeDeg, in.dSiteLongitudeDeg, in.dSiteHeightM,
                                   s.dLongitudeDeg);

    s.longitude = FromNumber(LongitudeNumberText(s.dLongitudeDeg));
    // The figure's text comes from LongitudeNumberText, but dValue keeps the exact longitude
    // rather than the parsed text.
    s.longitude.dValue = s.dLongitudeDeg;
    const std::string magnitude = Fixed(std::fabs(s.dLongitudeDeg), 2);
    s.longitude.strText = magnitude + kDegreeSign;
    // A longitude of -97.5 gives "97.50° W". Zero and 180 lie on neither side and get no letter.
    if (magnitude != "0.00" && magnitude != "180.00")
        s.longitude.strText += s.dLongitudeDeg < 0.0 ? " W" : " E";

    s.elevation = Degrees(s.look.dElevationDeg);
    s.bBelowHorizon = IsBelowHorizonAsShown(s.look.dElevationDeg);
    s.bOverhead = IsOverheadAsShown(s.look.dElevationDeg);
    // Rounding settles the label. -0.004 shows "0.00": its sign is dropped, so it is not below the
    // horizon and reads as on it.
    s.strHorizon = s.bBelowHorizon                   ? kMsgBelowHorizon
                   : s.elevation.strNumber == "0.00" ? kMsgOnHorizon
                                                     : kMsgAboveHorizon;
    // At the zenith azimuth has no meaning, so azimuths and skew are empty with the overhead
    // reason.
    if (s.bOverhead) {
        s.trueAzimuth = None(kMsgNoneOverhead);
        s.magneticAzimuth = None(kMsgNoneOverhead);
        s.skew = None(kMsgNoneOverhead);
    } else {
        s.trueAzimuth = Azimuth(s.look.dAzimuthDeg);
        // Magnetic azimuth needs a working model; any other status leaves it empty with the
        // default message.
        s.magneticAzimuth =
            magnetic.nStatus == MagOk
                ? Azimuth(MagneticAzimuth(s.look.dAzimuthDeg, magnetic.dDeclinationDeg))
                : None();
        const double skew = ComputePolarisationSkew(in.dSiteLatitudeDeg, in.dSiteLongitudeDeg,
                                                    in.dSiteHeightM, s.dLongitudeDeg);
        // A NaN skew from the computation is also shown with the overhead reason.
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
        // The side is picked from the rounded value, so -0.004 reads as 0.00 and takes the East
        // message.
        m.declination.strText =
            FillMessage(m.declination.dValue < 0.0 ? kMsgDeclinationWest : kMsgDeclinationEast,
                        m.declination.strText, m.strDate);
        return m;
    }
    // Every failing status other than MagOutsideModelYears gets the model-missing message.
    m.strWhyNone = magnetic.nStatus == MagOutsideModelYears
                       ? FillMessage(kMsgMagneticOutsideYears, m.strDate)
                       : std::string(kMsgMagneticModelMissing);
    m.declination = None();
    m.declination.strText = FillMessage(kMsgDeclinationNone, m.strWhyNone);
    return m;
}

PairReport JudgePair(const SatelliteReport& first, const SatelliteReport& second)
{
    PairReport pair;
    const SatelliteReport* both[] = {&first, &second};
    // Returns the 1-based number of the first satellite that meets the rule, checking satellite 1
    // first, or 0 when neither does.
    const auto which = [&](auto rule) {
        for (int i = 0; i < 2; ++i)
            if (rule(*both[i]))
                return i + 1;
        return 0;
    };
    const auto name = [](int n) { return std::to_string(n); };
    const bool overhead = first.bOverhead || second.bOverhead;
    // Separation is worked out before the verdict and carried into every outcome, including the
    // failing ones.
    pair.separation =
        overhead ? None(kMsgNoneOverhead)
                 : Degrees(AzimuthSeparation(first.look.dAzimuthDeg, second.look.dAzimuthDeg));
    // Rules run in order: below horizon, overhead, too close, low elevation, then Usable below 20
    // degrees or Good. The separation tests are reached only when neither satellite is overhead,
    // so separation holds a number there. At 9 degrees a pair is TooClose even if both satellites
    // are also low.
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

// Azimuth less the plot's centre, in -180..180; the zenith, which has no
// azimuth, in the middle.
SkyPoint OnPlot(const PointingAngles& a, double centre)
{
    // The zenith has no azimuth, so it sits at the centre line.
    if (IsOverheadAsShown(a.dElevationDeg))
        return {0.0, a.dElevationDeg};
    // Centre 180 and azimuth 10 give 370 mod 360 = 10, less 180 = -170. Azimuth 200 gives 200 -
    // 180 = 20. The result lies in -180..180.
    return {std::fmod(a.dAzimuthDeg - centre + 540.0, 360.0) - 180.0, a.dElevationDeg};
}

SkyPlotReport PlotSky(const PointingReportInput& in, const PointingReport& report)
{
    SkyPlotReport plot;
    const double lat = in.dSiteLatitudeDeg;
    const double lon = in.dSiteLongitudeDeg;
    const double height = in.dSiteHeightM;
    // The plot faces south for sites on or north of the equator and north for sites south of it.
    plot.dCentreAzimuthDeg = lat >= 0.0 ? 180.0 : 0.0;
    plot.strCaption = kMsgSkyPlotCaption;
    plot.strEmpty = kMsgSkyPlotEmpty;
    const double centre = plot.dCentreAzimuthDeg;

    // Any visible point exceeds -90, so the first point plotted sets the highest.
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
        // firstAz is the azimuth of the most westerly visible longitude and lastAz that of the
        // most easterly, since steps run from west to east.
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
    // For a site at -3.2, ceil(-9.32) = -9 and floor(8.68) = 8, giving ticks from 90W to 80E.
    const auto last = static_cast<int>(std::floor((lon + 90.0) / 10.0));
    for (int ten = first; ten <= last; ++ten) {
        const double tick = ten * 10.0;
        const PointingAngles a = ComputePointingAngles(lat, lon, height, tick);
        if (IsBelowHorizonAsShown(a.dElevationDeg))
            continue;
        // A point a quarter degree east of the tick, stored with it.
        const PointingAngles east = ComputePointingAngles(lat, lon, height, tick + 0.25);
        // remainder brings the tick into -180..180, so 190 becomes -170 and is labelled "170W".
        // The values 0 and ±180 get no letter.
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
    // The third satellite is numbered after the listed ones; each number is the 1-based place in
    // this list.
    std::vector<const SatelliteReport*> shown;
    for (const SatelliteReport& s : report.satellites)
        shown.push_back(&s);
    if (report.third)
        shown.push_back(&*report.third);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const SatelliteReport& s = *shown[i];
        const std::string number = std::to_string(i + 1);
        // A satellite below the horizon is only described, never plotted.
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

    // With no visible arc, the extents and ticks keep their defaults.
    if (plot.arc.empty())
        return plot;
    // Azimuth across (the arc's extent and a margin), elevation up from the
    // horizon to the arc's top rounded up to ten degrees, with room above
    // for a satellite's name; the scale itself stops at the zenith.
    double left = 1e9;
    double right = -1e9;
    // Starting top at 10 makes the plot at least 20 degrees tall.
    double top = 10.0;
    for (const SkyPoint& pt : plot.arc) {
        left = std::min(left, pt.dAcrossDeg);
        right = std::max(right, pt.dAcrossDeg);
        top = std::max(top, pt.dElevationDeg);
    }
    // An arc spanning -62 to 58 gives floor(-6.7) × 10 = -70 and ceil(6.3) × 10 = 70. A top of
    // 42.3 gives ceil(4.53) × 10 = 50.
    plot.dLeftDeg = std::floor((left - 5.0) / 10.0) * 10.0;
    plot.dRightDeg = std::ceil((right + 5.0) / 10.0) * 10.0;
    plot.dTopDeg = std::ceil((top + 3.0) / 10.0) * 10.0;
    // Ticks every ten degrees up to the top, stopping at 90. The 0.01 lets the last tick survive
    // rounding.
    for (int el = 0; el <= std::min(plot.dTopDeg, 90.0) + 0.01; el += 10)
        plot.elevationTicks.push_back({static_cast<double>(el), std::to_string(el) + kDegreeSign});
    for (double az = std::ceil(plot.dLeftDeg / 30.0) * 30.0; az <= plot.dRightDeg + 0.01;
         az += 30.0) {
        // Ticks every 30 degrees across are labelled in true azimuth. With centre 180, across -60
        // gives 840 mod 360 = 120°.
        const long shownAz = std::lround(std::fmod(az + centre + 720.0, 360.0));
        plot.azimuthTicks.push_back({az, std::to_string(shownAz) + kDegreeSign});
    }
    return plot;
}

// A check with no figures: the boxes stay empty.
CheckReport EmptyCheck(CheckStatus status, const char* verdict)
{
    CheckReport c;
    c.nStatus = status;
    c.strVerdict = verdict;
    for (ReportFigure* figure : {&c.predictedCount, &c.differenceCounts, &c.differenceDegrees})
        *figure = None("");
    return c;
}

} // namespace

bool IsBelowHorizonAsShown(double dElevationDeg)
{
    // The sign is read from the rounded text, so -0.004 is not below the horizon but -0.01 is.
    return Fixed(dElevationDeg, 2)[0] == '-';
}

std::string LongitudeNumberText(double dLongitudeDeg)
{
    // Adding 0.0 keeps -0.0 from being written with a minus.
    return FormatDoubleText(dLongitudeDeg + 0.0);
}

CheckReport MakeCheckReport(const AzimuthCalibrationInput& calibration,
                            std::optional<double> dSat3LongitudeDeg,
                            std::optional<std::int32_t> nSat3Count, const SatelliteReport* sat3Look)
{
    // Every calibration status other than AzCalOk is reported as TooClose with empty boxes.
    CheckReport c = EmptyCheck(CheckStatus::TooClose, kMsgCheckTooClose);
    // The calibration is tried even without a third longitude, using 0.0, so its own status is
    // checked first. The prediction is then used only when a longitude was given.
    const ThirdSatelliteCheck result =
        PredictThirdSatelliteCount(calibration, dSat3LongitudeDeg.value_or(0.0));
    if (result.nStatus != AzCalOk)
        return c;
    if (!dSat3LongitudeDeg) {
        c.nStatus = CheckStatus::NeedsSatellite;
        c.strVerdict = kMsgCheckNeedsSatellite;
        return c;
    }
    // The count difference uses this rounded count, while the degree difference is computed from
    // the unrounded result.
    const std::int32_t predicted = RoundToInt32(result.dPredictedCount);
    c.predictedCount = FromNumber(FormatIntText(predicted));
    c.predictedCount.strText = c.predictedCount.strNumber;
    // With no third-satellite report the horizon and overhead checks are skipped.
    if (sat3Look != nullptr && sat3Look->bBelowHorizon) {
        c.nStatus = CheckStatus::BelowHorizon;
        c.strVerdict = kMsgCheckBelowHorizon;
        return c;
    }
    if (sat3Look != nullptr && sat3Look->bOverhead) {
        c.nStatus = CheckStatus::Overhead;
        c.strVerdict = kMsgCheckOverhead;
        return c;
    }
    if (!nSat3Count) {
        c.nStatus = CheckStatus::NeedsCount;
        c.strVerdict = kMsgCheckNeedsCount;
        return c;
    }
    // The measured count less the prediction: a count of 1203 against 1200 shows "+3 counts".
    c.differenceCounts = FromNumber(FormatIntText(*nSat3Count - predicted));
    c.differenceCounts.strText = c.differenceCounts.strSigned + " counts";
    c.strDifference = c.differenceCounts.strText;
    const double degrees = CheckDifferenceDegrees(result, *nSat3Count);
    if (std::isnan(degrees)) {
        c.nStatus = CheckStatus::NoSlope;
        c.strVerdict = kMsgCheckNoSlope;
        c.differenceDegrees.strText = kMsgCheckNoDegrees;
        return c;
    }
    c.differenceDegrees = SignedDegrees(degrees);
    c.strDifference += ", " + c.differenceDegrees.strText;
    // The tolerance applies to the rounded figure, so 0.504 shows "0.50" and holds.
    const bool holds = std::fabs(c.differenceDegrees.dValue) <= kCheckToleranceDeg;
    c.nStatus = holds ? CheckStatus::Holds : CheckStatus::Off;
    c.strVerdict = holds ? kMsgCheckHolds : kMsgCheckOff;
    return c;
}

PointingReport MakePointingReport(const PointingReportInput& in)
{
    PointingReport report;
    // One declination for the site and date, shared by every LookAt call.
    const MagneticDeclination magnetic = ComputeMagneticDeclination(
        in.magneticModelFolder, in.dSiteLatitudeDeg, in.dSiteLongitudeDeg, in.dSiteHeightM,
        DecimalYear(in.nYear, in.nMonth, in.nDay));
    report.magnetic = JudgeMagnetic(in, magnetic);
    for (const double longitude : in.satelliteLongitudesDeg)
        report.satellites.push_back(LookAt(in, longitude, magnetic));
    if (in.dSat3LongitudeDeg)
        report.third = LookAt(in, *in.dSat3LongitudeDeg, magnetic);

    // With fewer than two satellites the pair and check keep their defaults.
    if (report.satellites.size() >= 2) {
        report.pair = JudgePair(report.satellites[0], report.satellites[1]);
        if (!in.nSat1Count || !in.nSat2Count) {
            report.check = EmptyCheck(CheckStatus::NeedsCounts, kMsgCheckNeedsCounts);
        } else {
            // The calibration always uses the first two listed longitudes and their counts.
            const AzimuthCalibrationInput calibration{
                in.dSiteLatitudeDeg,          in.dSiteLongitudeDeg, in.satelliteLongitudesDeg[0],
                in.satelliteLongitudesDeg[1], *in.nSat1Count,       *in.nSat2Count};
            report.check = MakeCheckReport(calibration, in.dSat3LongitudeDeg, in.nSat3Count,
                                           report.third ? &*report.third : nullptr);
        }
    }
    // Runs last because it reads the finished satellite and third reports.
    if (in.bSkyPlot)
        report.skyPlot = PlotSky(in, report);
    return report;
}
