// The pointing report: the rules that every front end shows alike, at the
// boundaries where a rounded figure and its verdict could part.
#include "ui/PointingReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

PointingReportInput Site(double lat, double lon, std::vector<double> satellites)
{
    PointingReportInput in;
    in.dSiteLatitudeDeg = lat;
    in.dSiteLongitudeDeg = lon;
    in.satelliteLongitudesDeg = std::move(satellites);
    in.nYear = 2026;
    in.nMonth = 6;
    in.nDay = 1;
    in.magneticModelFolder = OSTRAVEN_MAGNETIC_MODEL_DIR;
    return in;
}

// From 0 N 0 E the horizon lies near 81.3 E; the elevation falls about a
// degree per degree of longitude there.
TEST(PointingReportTest, TheHorizonIsJudgedOnTheShownElevation)
{
    const struct {
        const char* name;
        double satLon;
        const char* elevation;
        bool below;
        const char* horizon;
    } rows[] = {
        {"a little above", 81.2975, "0.00", false, "on the horizon"},
        {"0.003 below", 81.302483, "0.00", false, "on the horizon"},
        {"0.0049 below", 81.3044, "0.00", false, "on the horizon"},
        {"0.0052 below", 81.3047, "-0.01", true, "below the horizon"},
        {"0.01 above", 81.29, "0.01", false, "above the horizon"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PointingReportInput in = Site(0.0, 0.0, {row.satLon, -20.0});
        in.nSat1Count = 30000;
        in.nSat2Count = 34000;
        in.dSat3LongitudeDeg = row.satLon;
        const PointingReport report = MakePointingReport(in);
        const SatelliteReport& s = report.satellites[0];
        EXPECT_EQ(s.elevation.strNumber, row.elevation);
        EXPECT_EQ(s.elevation.strText, std::string(row.elevation) + "\xC2\xB0");
        EXPECT_EQ(s.elevation.dValue, std::stod(row.elevation));
        EXPECT_EQ(std::signbit(s.elevation.dValue), row.below);
        EXPECT_EQ(s.bBelowHorizon, row.below);
        EXPECT_EQ(IsBelowHorizonAsShown(s.look.dElevationDeg), row.below);
        EXPECT_EQ(s.strHorizon, row.horizon);
        // The pair and the check follow the same rule.
        EXPECT_EQ(report.pair->nVerdict,
                  row.below ? PairVerdict::BelowHorizon : PairVerdict::LowElevation);
        EXPECT_EQ(report.check->nStatus,
                  row.below ? CheckStatus::BelowHorizon : CheckStatus::NeedsCount);
        ASSERT_TRUE(report.skyPlot == std::nullopt);
    }
}

TEST(PointingReportTest, FiguresAreShownAsValueAndText)
{
    PointingReportInput in = Site(40.0, -90.0, {-101.0, -72.0});
    in.dSiteHeightM = 250.0;
    const PointingReport report = MakePointingReport(in);
    const SatelliteReport& s = report.satellites[0];
    EXPECT_EQ(s.longitude.strText, "101.00\xC2\xB0 W");
    EXPECT_EQ(s.longitude.strNumber, "-101");
    EXPECT_EQ(s.trueAzimuth.strText, s.trueAzimuth.strNumber + "\xC2\xB0");
    EXPECT_EQ(s.trueAzimuth.dValue, std::stod(s.trueAzimuth.strNumber));
    EXPECT_EQ(s.skew.strText[0], '+');
    EXPECT_EQ(report.satellites[1].skew.strText[0], '-');
    EXPECT_EQ(s.range.strText, s.range.strNumber + " km");
    EXPECT_EQ(report.magnetic.nStatus, MagOk);
    EXPECT_NE(report.magnetic.declination.strText.find(", WMM2025 for 2026-06-01"),
              std::string::npos);
    EXPECT_EQ(report.pair->nVerdict, PairVerdict::Good);
    EXPECT_EQ(report.pair->strVerdict, "Well apart: a good pair\nfor a calibration.");
    EXPECT_EQ(report.check->nStatus, CheckStatus::NeedsCounts);

    in.nYear = 2031;
    in.nMonth = 1;
    const PointingReport late = MakePointingReport(in);
    EXPECT_EQ(late.magnetic.declination.strText,
              "None: 2031-01-01 lies outside WMM2025's years, 2025.0 to 2030.0");
    EXPECT_FALSE(late.satellites[0].magneticAzimuth.bGiven);
    EXPECT_EQ(late.satellites[0].magneticAzimuth.strText, "none");
}

// -0 is 0: no front end shows a sign that is not there.
TEST(PointingReportTest, MinusZeroIsShownAsZero)
{
    const PointingReport report = MakePointingReport(Site(45.0, 0.0, {-0.0, 10.0}));
    const SatelliteReport& s = report.satellites[0];
    EXPECT_EQ(s.longitude.strNumber, "0");
    EXPECT_EQ(s.longitude.strText, "0.00\xC2\xB0");
    EXPECT_FALSE(std::signbit(s.longitude.dValue));
    EXPECT_EQ(s.skew.strNumber, "0.00");
    EXPECT_EQ(s.trueAzimuth.strNumber, "180.00");
    EXPECT_EQ(LongitudeNumberText(-0.0), "0");
}

// Straight overhead there is no azimuth: neither a figure, nor a separation
// to judge the pair by, nor a check.
TEST(PointingReportTest, AnOverheadSatelliteHasNoAzimuth)
{
    PointingReportInput in = Site(0.0, 0.0, {0.0, 30.0});
    in.nSat1Count = 30000;
    in.nSat2Count = 34000;
    in.dSat3LongitudeDeg = 0.0;
    in.nSat3Count = 31000;
    const PointingReport report = MakePointingReport(in);
    const SatelliteReport& s = report.satellites[0];
    EXPECT_TRUE(s.bOverhead);
    EXPECT_EQ(s.elevation.strNumber, "90.00");
    EXPECT_FALSE(s.trueAzimuth.bGiven);
    EXPECT_FALSE(s.magneticAzimuth.bGiven);
    EXPECT_FALSE(s.skew.bGiven);
    EXPECT_EQ(s.trueAzimuth.strText, "none (overhead)");
    EXPECT_FALSE(report.pair->separation.bGiven);
    EXPECT_EQ(report.pair->nVerdict, PairVerdict::Overhead);
    EXPECT_EQ(report.pair->nSatellite, 1);
    EXPECT_EQ(report.check->nStatus, CheckStatus::Overhead);
    EXPECT_FALSE(report.satellites[1].bOverhead);
    EXPECT_TRUE(report.satellites[1].trueAzimuth.bGiven);
}

TEST(PointingReportTest, ThePairsVerdicts)
{
    const struct {
        const char* name;
        double lat, lon, sat1, sat2;
        PairVerdict verdict;
        int satellite;
    } rows[] = {
        {"good", 40.0, -90.0, -101.0, -72.0, PairVerdict::Good, 0},
        {"usable", 40.0, -90.0, -95.0, -83.0, PairVerdict::Usable, 0},
        {"too close", 40.0, -90.0, -92.0, -88.0, PairVerdict::TooClose, 0},
        {"low", 40.0, -90.0, -163.0, -90.0, PairVerdict::LowElevation, 1},
        {"below", 40.0, -90.0, -90.0, -10.0, PairVerdict::BelowHorizon, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PointingReport report =
            MakePointingReport(Site(row.lat, row.lon, {row.sat1, row.sat2}));
        EXPECT_EQ(report.pair->nVerdict, row.verdict);
        EXPECT_EQ(report.pair->nSatellite, row.satellite);
        EXPECT_FALSE(report.pair->strVerdict.empty());
    }
}

// The worked example by hand is in the command line's check tests; here
// the statuses in their order and the figures' forms.
TEST(PointingReportTest, TheCheck)
{
    const AzimuthCalibrationInput firstCase{40.0, -90.0, -101.0, -72.0, 30000, 34000};
    CheckReport c = MakeCheckReport(firstCase, -87.0, 31950);
    EXPECT_EQ(c.nStatus, CheckStatus::Holds);
    EXPECT_EQ(c.predictedCount.strNumber, "31934");
    EXPECT_EQ(c.differenceCounts.strNumber, "16");
    EXPECT_EQ(c.differenceCounts.strSigned, "+16");
    EXPECT_EQ(c.differenceDegrees.strNumber, "0.13");
    EXPECT_EQ(c.strDifference, "+16 counts, +0.13\xC2\xB0");
    EXPECT_EQ(MakeCheckReport(firstCase, -87.0, 31800).nStatus, CheckStatus::Off);
    EXPECT_EQ(MakeCheckReport(firstCase, -87.0, std::nullopt).nStatus, CheckStatus::NeedsCount);
    EXPECT_EQ(MakeCheckReport(firstCase, std::nullopt, std::nullopt).nStatus,
              CheckStatus::NeedsSatellite);
    const AzimuthCalibrationInput equal{40.0, -90.0, -101.0, -72.0, 32000, 32000};
    c = MakeCheckReport(equal, -87.0, 32010);
    EXPECT_EQ(c.nStatus, CheckStatus::NoSlope);
    EXPECT_FALSE(c.differenceDegrees.bGiven);
    EXPECT_EQ(c.strDifference, "+10 counts");
    const AzimuthCalibrationInput same{40.0, -90.0, -101.0, -101.0, 30000, 34000};
    c = MakeCheckReport(same, -87.0, 31950);
    EXPECT_EQ(c.nStatus, CheckStatus::TooClose);
    EXPECT_FALSE(c.predictedCount.bGiven);
    EXPECT_EQ(c.predictedCount.strText, "");
}

// A check that cannot hold is never called one that holds: no prediction
// at a satellite below the horizon or beyond the sensor's counts, and no
// degrees from equal counts, whose slope is a rounding leftover.
TEST(PointingReportTest, ACheckThatCannotHoldSaysSo)
{
    const AzimuthCalibrationInput equal{40.0, -90.0, -101.0, -72.0, 30000, 30000};
    CheckReport c = MakeCheckReport(equal, -80.0, 30010);
    EXPECT_EQ(c.nStatus, CheckStatus::NoSlope);
    EXPECT_FALSE(c.differenceDegrees.bGiven);
    EXPECT_EQ(c.strDifference, "+10 counts");

    const AzimuthCalibrationInput steep{40.0, -90.0, -101.0, -72.0, 1000, 65000};
    c = MakeCheckReport(steep, -50.0, 30000);
    EXPECT_EQ(c.nStatus, CheckStatus::OutOfRange);
    EXPECT_FALSE(c.predictedCount.bGiven);
    EXPECT_EQ(c.strDifference, "");
    EXPECT_EQ(c.strVerdict,
              "The line predicts 112565 here, outside\n0 to 65535: it cannot hold there.");
    // Beyond 32 bits the rounding would wrap it into a plausible count.
    const AzimuthCalibrationInput wide{31.402048,         -101.000366, -101.0,
                                       -101.000093847340, 60602,       41569};
    c = MakeCheckReport(wide, -72.0, 100);
    EXPECT_EQ(c.nStatus, CheckStatus::OutOfRange);
    EXPECT_NE(c.strVerdict.find("5833259484"), std::string::npos) << c.strVerdict;

    PointingReportInput in = Site(40.0, -90.0, {-101.0, -72.0});
    in.nSat1Count = 30000;
    in.nSat2Count = 34000;
    in.dSat3LongitudeDeg = 90.0;
    in.nSat3Count = 100;
    const PointingReport report = MakePointingReport(in);
    EXPECT_EQ(report.check->nStatus, CheckStatus::BelowHorizon);
    EXPECT_FALSE(report.check->predictedCount.bGiven);
    EXPECT_EQ(report.check->strDifference, "");
}

// The horizon judged before a calibration: height 0, the shown elevation's
// rule, and no satellite from a site past the pole.
TEST(PointingReportTest, TheCalibrationsHorizon)
{
    EXPECT_EQ(FirstSatelliteBelowHorizon({40.0, -90.0, -101.0, -72.0, 30000, 34000}), 0);
    EXPECT_EQ(FirstSatelliteBelowHorizon({40.0, -90.0, 101.0, -72.0, 30000, 34000}), 1);
    EXPECT_EQ(FirstSatelliteBelowHorizon({40.0, -90.0, -101.0, 72.0, 30000, 34000}), 2);
    EXPECT_EQ(FirstSatelliteBelowHorizon({40.0, -90.0, 101.0, 72.0, 30000, 34000}), 1);
    EXPECT_EQ(FirstSatelliteBelowHorizon({90.0 + 59 / 60.0, -90.0, -90.0, -72.0, 30000, 34000}), 1);
    EXPECT_EQ(FirstSatelliteBelowHorizon({-90.5, -90.0, -90.0, -72.0, 30000, 34000}), 1);
    // On the edge, as look shows it: 0.00 is on the horizon, -0.01 below.
    EXPECT_FALSE(IsBelowHorizonAtSite(0.0, 0.0, 81.3044));
    EXPECT_TRUE(IsBelowHorizonAtSite(0.0, 0.0, 81.3047));
}

// The World Magnetic Model's zones: a caution from 2000 to 6000 nT, no
// magnetic azimuth below 2000 nT.
TEST(PointingReportTest, TheCompassWhereTheFieldIsWeak)
{
    const struct {
        const char* name;
        double lat;
        double lon;
        const char* compass;
        bool magneticGiven;
    } rows[] = {
        {"Denver, a strong field", 39.74, -104.99, "ok", true},
        {"Resolute, about 3,370 nT", 74.70, -94.83, "caution", true},
        {"Dumont d'Urville, about 2,240 nT", -66.66, 140.01, "caution", true},
        {"by the south magnetic pole", -64.0, 136.0, "unreliable", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PointingReport report = MakePointingReport(Site(row.lat, row.lon, {row.lon}));
        ASSERT_TRUE(report.magnetic.compass.has_value());
        EXPECT_EQ(report.magnetic.strCompass, row.compass);
        EXPECT_EQ(report.magnetic.strCompassSentence.empty(), std::string(row.compass) == "ok");
        const ReportFigure& magnetic = report.satellites[0].magneticAzimuth;
        EXPECT_EQ(magnetic.bGiven, row.magneticGiven);
        const std::string text = magnetic.strText;
        if (std::string(row.compass) == "caution") {
            EXPECT_TRUE(text.ends_with(" caution")) << text;
            EXPECT_NE(report.magnetic.declination.strText.find("compass caution"),
                      std::string::npos);
        }
        if (!row.magneticGiven) {
            EXPECT_EQ(text, "unreliable");
            EXPECT_NE(report.magnetic.declination.strText.find("compass unreliable"),
                      std::string::npos);
        }
    }
    EXPECT_EQ(JudgeCompass(1999.9), CompassUnreliable);
    EXPECT_EQ(JudgeCompass(2000.0), CompassCaution);
    EXPECT_EQ(JudgeCompass(5999.9), CompassCaution);
    EXPECT_EQ(JudgeCompass(6000.0), CompassOk);
    EXPECT_EQ(JudgeCompass(std::nan("")), CompassUnreliable);
}

// On the equator the arc climbs to the zenith, where azimuth has no
// meaning: the plot goes through its middle there, without a jump, and its
// scale stops at 90 degrees.
TEST(PointingReportTest, TheSkyPlotAtTheEquator)
{
    for (const double lat : {0.0, 1.35, -1.35, 2.4}) {
        SCOPED_TRACE(lat);
        PointingReportInput in = Site(lat, 103.8, {103.8, 120.0});
        in.bSkyPlot = true;
        const PointingReport report = MakePointingReport(in);
        ASSERT_TRUE(report.skyPlot.has_value());
        const SkyPlotReport& plot = *report.skyPlot;
        ASSERT_FALSE(plot.arc.empty());
        for (std::size_t i = 1; i < plot.arc.size(); ++i)
            EXPECT_LT(std::fabs(plot.arc[i].dAcrossDeg - plot.arc[i - 1].dAcrossDeg), 95.0) << i;
        for (const SkyPoint& pt : plot.arc) {
            EXPECT_GE(pt.dAcrossDeg, plot.dLeftDeg);
            EXPECT_LE(pt.dAcrossDeg, plot.dRightDeg);
            EXPECT_LE(pt.dElevationDeg, plot.dTopDeg);
        }
        ASSERT_FALSE(plot.elevationTicks.empty());
        EXPECT_EQ(plot.elevationTicks.back().strLabel, "90\xC2\xB0");
        ASSERT_EQ(plot.satellites.size(), 2u);
        // The satellite on the site's meridian stands in the plot's middle.
        EXPECT_NEAR(plot.satellites[0].at.dAcrossDeg, 0.0, 1e-9);
    }
}

} // namespace
