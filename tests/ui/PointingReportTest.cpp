// The pointing report: the rules that every front end shows alike, at the
// boundaries where a rounded figure and its verdict could part.
#include "ui/model/PointingReport.h"

#include "engine/AzimuthCalibration.h"
#include "engine/Sun.h"
#include "ui/model/CalibrationStatus.h"
#include "ui/model/FormEntries.h"
#include "ui/model/FormModel.h"
#include "ui/model/PointingEntries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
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

/// A case that the controller cannot take, of each kind, with a third
/// satellite that the site sees: what the window and the command line say.
struct UnusableCase {
    const char* what;
    const char* name; ///< the command line's status
    double dSiteLat, dSiteLon, dSat1Lon;
    std::int32_t nSat1Count;
    double dSat2Lon;
    std::int32_t nSat2Count;
    double dSat3Lon;
    std::int32_t nSat3Count;
    CheckStatus status;
    const char* message;  ///< solve's message for the case, one line
    const char* sentence; ///< the window's first line
    AzimuthCalibrationInput Calibration() const
    {
        return {dSiteLat, dSiteLon, dSat1Lon, dSat2Lon, nSat1Count, nSat2Count};
    }
};

const UnusableCase kUnusableCases[] = {
    {"offset out of range", "offset_error", 40.0, -90.0, -100.0, 1000, -101.0, 40000, -100.5, 20503,
     CheckStatus::OffsetError, "the Azimuth Offset is out of range (ERROR)",
     "The Azimuth Offset is out of range (ERROR)."},
    {"offset out of range at London", "offset_error", 51.5, -0.13, 28.2, 1000, 28.5, 40000, 28.35,
     20500, CheckStatus::OffsetError, "the Azimuth Offset is out of range (ERROR)",
     "The Azimuth Offset is out of range (ERROR)."},
    {"negative value", "negative_value", 31.402048, -101.000366, -101.0, 60602, -101.000093847340,
     41569, -72.0, 100, CheckStatus::NegativeValue, "Negative values signify calculation errors.",
     "Negative values signify calculation errors."},
    {"negative value and offset", "negative_value", 31.402048, -101.000366, -101.0, 65000,
     -101.0005, 41569, -72.0, 100, CheckStatus::NegativeValue,
     "Negative values signify calculation errors. Also, the Azimuth Offset is out of range "
     "(ERROR).",
     "Negative values signify calculation errors. Also, the Azimuth Offset is out of range "
     "(ERROR)."},
    {"too close", "too_close", 40.0, -90.0, -101.0, 30000, -101.0, 34000, -87.0, 31950,
     CheckStatus::TooClose, "Please choose two satellites with more seperation!",
     "Please choose two satellites with more seperation!"},
    {"counts equal", "counts_equal", 40.0, -90.0, -101.0, 32000, -72.0, 32000, -87.0, 32010,
     CheckStatus::CountsEqual,
     "The two azimuth counts are equal: the sensor did not move between the satellites.",
     "The two azimuth counts are equal: the sensor did not move between the satellites."},
    {"satellite 1 below the horizon", "below_horizon", 40.0, -90.0, 101.0, 30000, -72.0, 34000,
     -87.0, 31950, CheckStatus::PairUnseen,
     "Satellite 1 is below the horizon at this site. Check its longitude and its East/West "
     "choice.",
     "Satellite 1 is below the horizon at this site. Check its longitude and its East/West "
     "choice."},
    {"satellite 2 below the horizon", "below_horizon", 40.0, -90.0, -101.0, 30000, 72.0, 34000,
     -87.0, 31950, CheckStatus::PairUnseen,
     "Satellite 2 is below the horizon at this site. Check its longitude and its East/West "
     "choice.",
     "Satellite 2 is below the horizon at this site. Check its longitude and its East/West "
     "choice."},
};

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
        // Counts that the controller can take: 30000 and 34000 here put
        // the offset out of range.
        in.nSat1Count = 34000;
        in.nSat2Count = 30000;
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
        // The pair and the check follow the same rule: a calibration on a
        // satellite below the horizon has no check.
        EXPECT_EQ(report.pair->nVerdict,
                  row.below ? PairVerdict::BelowHorizon : PairVerdict::LowElevation);
        EXPECT_EQ(report.check->nStatus,
                  row.below ? CheckStatus::PairUnseen : CheckStatus::NeedsCount);
        EXPECT_EQ(HorizonLookAtSite({0.0, 0.0, row.satLon, -20.0, 34000, 30000}, row.satLon)
                      .bBelowHorizon,
                  row.below);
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
    const AzimuthCalibrationInput same{40.0, -90.0, -101.0, -101.0, 30000, 34000};
    c = MakeCheckReport(same, -87.0, 31950);
    EXPECT_EQ(c.nStatus, CheckStatus::TooClose);
    EXPECT_FALSE(c.predictedCount.bGiven);
    EXPECT_EQ(c.predictedCount.strText, "");
}

// A check that cannot hold is never called one that holds: no prediction
// at a satellite below the horizon or beyond the sensor's counts.
TEST(PointingReportTest, ACheckThatCannotHoldSaysSo)
{
    const AzimuthCalibrationInput steep{40.0, -90.0, -101.0, -72.0, 1000, 65000};
    CheckReport c = MakeCheckReport(steep, -50.0, 30000);
    EXPECT_EQ(c.nStatus, CheckStatus::OutOfRange);
    EXPECT_FALSE(c.predictedCount.bGiven);
    EXPECT_EQ(c.strDifference, "");
    EXPECT_EQ(c.strVerdict,
              "The line predicts 112565 here, outside\n0 to 65535: it cannot hold there.");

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

// A calibration that the controller cannot take has no check, whatever
// satellite 3 reads: even a count right on the line's prediction there is
// never said to hold. The window says why in the words that solve, check
// and batch print for the case, over a line that says there is no check.
TEST(PointingReportTest, ACalibrationTheControllerCannotTakeHasNoCheck)
{
    for (const UnusableCase& row : kUnusableCases) {
        SCOPED_TRACE(row.what);
        const AzimuthCalibrationInput calibration = row.Calibration();
        // The count that the line itself predicts at satellite 3.
        const std::int32_t onTheLine =
            RoundToInt32(PredictThirdSatelliteCount(calibration, row.dSat3Lon).dPredictedCount);

        PointingReportInput in = Site(calibration.dSiteLatitude, calibration.dSiteLongitude,
                                      {calibration.dSat1Longitude, calibration.dSat2Longitude});
        in.nSat1Count = calibration.nSat1AzCount;
        in.nSat2Count = calibration.nSat2AzCount;
        for (const std::optional<double> sat3 :
             {std::optional<double>(row.dSat3Lon), std::optional<double>()}) {
            in.dSat3LongitudeDeg = sat3;
            for (const std::optional<std::int32_t> count :
                 {std::optional<std::int32_t>(onTheLine),
                  std::optional<std::int32_t>(row.nSat3Count), std::optional<std::int32_t>()}) {
                in.nSat3Count = count;
                const PointingReport report = MakePointingReport(in);
                const CheckReport& c = *report.check;
                EXPECT_EQ(c.nStatus, row.status);
                EXPECT_EQ(c.strVerdict, std::string(row.sentence) +
                                            "\nNo check: the controller cannot take this "
                                            "calibration.");
                EXPECT_EQ(c.svName, row.name);
                EXPECT_EQ(c.strMessage, row.message);
                EXPECT_FALSE(c.IsOk());
                for (const ReportFigure* figure :
                     {&c.predictedCount, &c.differenceCounts, &c.differenceDegrees}) {
                    EXPECT_FALSE(figure->bGiven);
                    EXPECT_EQ(figure->strText, "");
                }
                EXPECT_EQ(c.strDifference, "");
            }
        }
        // The same judge without the window: check and batch run it.
        const CheckReport alone = MakeCheckReport(calibration, row.dSat3Lon, onTheLine);
        EXPECT_EQ(alone.nStatus, row.status);
        EXPECT_EQ(alone.strMessage, row.message);
        // The reason is the calibration's own verdict, word for word.
        AzimuthCalibrationResult result{};
        EXPECT_EQ(SolveAndJudge(calibration, result).strMessage, row.message);
    }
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

// The form and the Pointing window judge a calibration's horizon alike, at
// any height in the window: both at height 0, the form's. The window's own
// rows are for its height, and say so when it is not 0. Read from the same
// boxes as each front end reads them.
TEST(PointingReportTest, TheFormAndTheWindowJudgeTheHorizonAlikeAtAnyHeight)
{
    const struct {
        const char* what;
        int latDeg, latMin, south;
        int lonDeg, lonMin, west;
        int sat1Deg, sat1Min, sat1West;
        int sat2Deg, sat2Min, sat2West;
        int unseen; ///< the form's refusal: 1 or 2, else 0
    } rows[] = {
        // 0.00 high at 0 m, -0.01 at 2000 m.
        {"168 38' W from 40 N 90 W", 40, 0, 0, 90, 0, 1, 168, 38, 1, 72, 0, 1, 0},
        {"168 39' W from 40 N 90 W", 40, 0, 0, 90, 0, 1, 168, 39, 1, 72, 0, 1, 1},
        {"near the north pole, both seen", 81, 17, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0},
        {"near the north pole, satellite 2 unseen", 81, 18, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 2},
        {"near the south pole, both seen", 81, 0, 1, 170, 0, 0, 170, 0, 0, 175, 0, 1, 0},
        {"near the south pole, satellite 2 unseen", 80, 30, 1, 170, 0, 0, 150, 0, 0, 140, 0, 0, 2},
        {"on the equator, the edge", 0, 0, 0, 0, 0, 0, 81, 18, 0, 20, 0, 1, 0},
        {"on the equator, past the edge", 0, 0, 0, 0, 0, 0, 81, 19, 0, 20, 0, 1, 1},
    };
    for (const auto& row : rows) {
        FormValues values;
        values.m_dSiteLatDeg = row.latDeg;
        values.m_nSiteLatMin = row.latMin;
        values.m_nSiteLatHemisphere = row.south;
        values.m_dSiteLonDeg = row.lonDeg;
        values.m_nSiteLonMin = row.lonMin;
        values.m_nSiteLonSide = row.west;
        values.m_dSat1LonDeg = row.sat1Deg;
        values.m_nSat1LonMin = row.sat1Min;
        values.m_nSat1LonSide = row.sat1West;
        values.m_dSat2LonDeg = row.sat2Deg;
        values.m_nSat2LonMin = row.sat2Min;
        values.m_nSat2LonSide = row.sat2West;
        values.m_nSat1AzCount = 34000;
        values.m_nSat2AzCount = 30000;
        const FormEntries form = WriteFormEntries(values);
        FormValues read;
        const FormCalculation calculated = CalculateForm(form, read, FirstSatelliteBelowHorizon);
        const bool refused = calculated.step.kind == FormStep::Refused;
        for (const char* height : {"0", "2000"}) {
            SCOPED_TRACE(std::string(row.what) + " at " + height + " m");
            ASSERT_EQ(refused, row.unseen != 0);
            PointingOpening opening = OpenPointingFromForm(form);
            ASSERT_EQ(opening.refusal.controlId, 0);
            PointingEntries entries = InitialPointingEntries();
            entries.Text(IDC_PT_HEIGHT) = height;
            // Satellite 3 at satellite 1's place: check and batch judge it
            // at height 0 too.
            entries.Text(IDC_PT_SAT3_LON_DEG) = std::to_string(row.sat1Deg);
            entries.Text(IDC_PT_SAT3_LON_MIN) = std::to_string(row.sat1Min);
            entries.sat3Side = row.sat1West;
            entries.Text(IDC_PT_SAT3_AZ_COUNT) = "34000";
            ASSERT_EQ(ReadPointingEntries(entries, opening.values).controlId, 0);
            const PointingReportInput input = MakePointingInput(opening.values, {}, {});
            const PointingReport report = MakePointingReport(input);
            const AzimuthCalibrationInput calibration{input.dSiteLatitudeDeg,
                                                      input.dSiteLongitudeDeg,
                                                      input.satelliteLongitudesDeg[0],
                                                      input.satelliteLongitudesDeg[1],
                                                      34000,
                                                      30000};
            const CheckReport alone = MakeCheckReport(calibration, *input.dSat3LongitudeDeg, 34000);
            EXPECT_EQ(report.check->nStatus, alone.nStatus);
            EXPECT_EQ(report.check->strVerdict, alone.strVerdict);

            EXPECT_EQ(report.pair->nVerdict == PairVerdict::BelowHorizon, row.unseen != 0);
            EXPECT_EQ(report.check->nStatus == CheckStatus::PairUnseen, row.unseen != 0);
            if (row.unseen != 0) {
                EXPECT_EQ(report.pair->nSatellite, row.unseen);
                // The form's refusal, word for word.
                EXPECT_EQ(report.check->strMessage, calculated.step.message.text);
            }
            for (const SatelliteReport& s : report.satellites) {
                const std::string suffix = std::string(" at ") + height + " m";
                EXPECT_EQ(s.strHorizon.ends_with(suffix), std::string(height) != "0")
                    << s.strHorizon;
            }
        }
    }
}

// The check's own look at satellite 3 (at height 0, as check and batch
// take it) finds it overhead exactly where the report shows 90.00, on the
// equator under the satellite and a hair around it.
TEST(PointingReportTest, TheChecksLookFindsOverheadWhereTheReportDoes)
{
    std::mt19937_64 random(20260621);
    std::uniform_real_distribution<double> near(-0.02, 0.02);
    int overhead = 0;
    for (int i = 0; i < 400; ++i) {
        const double siteLat = i % 4 == 0 ? 0.0 : near(random);
        const double siteLon = std::uniform_real_distribution<double>(-180.0, 180.0)(random);
        const double satLon = siteLon + (i % 4 == 1 ? 0.0 : near(random));
        PointingReportInput in = Site(siteLat, siteLon, {satLon});
        in.magneticModelFolder.clear();
        const bool shown = MakePointingReport(in).satellites[0].bOverhead;
        EXPECT_EQ(HorizonLookAtSite({siteLat, siteLon, 0.0, 0.0, 0, 0}, satLon).bOverhead, shown)
            << siteLat << " " << siteLon << " " << satLon;
        overhead += shown;
    }
    EXPECT_GT(overhead, 50);
    EXPECT_LT(overhead, 400);
}

// The quick judgement that batch runs on every row says what the shown
// elevation says, everywhere and most of all near the horizon.
TEST(PointingReportTest, TheQuickHorizonAgreesWithTheShownElevation)
{
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> lat(-90.0, 90.0);
    std::uniform_real_distribution<double> lon(-180.0, 180.0);
    int nearEdge = 0;
    for (int i = 0; i < 20000; ++i) {
        const double siteLat = lat(random);
        const double siteLon = lon(random);
        double satLon = lon(random);
        // Half of the cases on the horizon's edge: the satellite moved to
        // where the elevation crosses zero, found by halving.
        if (i % 2 == 1) {
            double up = siteLon;
            double down = siteLon + 180.0;
            if (ComputePointingAngles(siteLat, siteLon, 0.0, up).dElevationDeg < 0.0)
                continue; // a site that sees no satellite at all
            for (int k = 0; k < 60; ++k) {
                const double mid = (up + down) / 2.0;
                (ComputePointingAngles(siteLat, siteLon, 0.0, mid).dElevationDeg >= 0.0 ? up
                                                                                        : down) =
                    mid;
            }
            satLon = up + std::uniform_real_distribution<double>(-0.02, 0.02)(random);
            ++nearEdge;
        }
        const double shown = ComputePointingAngles(siteLat, siteLon, 0.0, satLon).dElevationDeg;
        ASSERT_EQ(IsBelowHorizonAtSite(siteLat, siteLon, satLon), IsBelowHorizonAsShown(shown))
            << siteLat << " " << siteLon << " " << satLon << " " << shown;
    }
    EXPECT_GT(nearEdge, 5000);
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

/// POSIX seconds of a UTC date and time.
std::int64_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// The shadow times against an independent ephemeris's (the engine's tests'
// data, tests/engine/data/sun-shadow-times.csv), found over the local day
// that holds the instant now, and shown in local time and in UTC.
TEST(PointingReportTest, TheSunsShadowTimesToday)
{
    constexpr int cdt = -5 * 3600;
    const auto northAmerica = [](std::int64_t t) {
        // A change of the clocks at 18:00 UTC, for the sake of the test.
        return t < Utc(2026, 6, 21, 18, 0, 0) ? -5 * 3600 : -6 * 3600;
    };
    const struct {
        const char* name;
        double lat, lon;
        std::vector<double> satellites;
        std::int64_t now;
        int offset;
        std::function<int(std::int64_t)> offsetAt;
        const char* shownNow;
        const char* heading;
        std::vector<std::string> times; ///< each satellite's box
        std::vector<std::string> utc;   ///< the first satellite's times, as the CLI gives them
    } rows[] = {
        {"the first worked case at 13:00 local",
         40.0,
         -90.0,
         {-101.0, -72.0},
         Utc(2026, 6, 21, 18, 0, 0),
         cdt,
         {},
         "2026-06-21 13:00:00 local, 18:00:00 UTC",
         "Shadow times today, 2026-06-21 (UTC-05:00):",
         {"13:23:16 (18:23:16 UTC), Sun 72.83\xC2\xB0 high\n"
          "shadow toward 16.84\xC2\xB0",
          "12:26:35 (17:26:35 UTC), Sun 71.84\xC2\xB0 high\n"
          "shadow toward 333.17\xC2\xB0"},
         {"2026-06-21T18:23:16Z"}},
        {"in the evening, UTC already on the next day",
         40.0,
         -90.0,
         {-101.0, -72.0},
         Utc(2026, 6, 22, 2, 30, 0),
         cdt,
         {},
         "2026-06-21 21:30:00 local, 2026-06-22 02:30:00 UTC",
         "Shadow times today, 2026-06-21 (UTC-05:00):",
         {"13:23:16 (18:23:16 UTC), Sun 72.83\xC2\xB0 high\n"
          "shadow toward 16.84\xC2\xB0",
          "12:26:35 (17:26:35 UTC), Sun 71.84\xC2\xB0 high\n"
          "shadow toward 333.17\xC2\xB0"},
         {"2026-06-21T18:23:16Z"}},
        {"a change of the clocks during the day",
         40.0,
         -90.0,
         {-101.0, -72.0},
         Utc(2026, 6, 21, 12, 0, 0),
         cdt,
         northAmerica,
         "2026-06-21 07:00:00 local, 12:00:00 UTC",
         "Shadow times today, 2026-06-21 (UTC-05:00):",
         {"12:23:16 (18:23:16 UTC), Sun 72.83\xC2\xB0 high\n"
          "shadow toward 16.84\xC2\xB0",
          "12:26:35 (17:26:35 UTC), Sun 71.84\xC2\xB0 high\n"
          "shadow toward 333.17\xC2\xB0"},
         {"2026-06-21T18:23:16Z"}},
        {"twice in one UTC day, the Sun due north at noon",
         -40.0,
         178.8,
         {178.8, 170.0},
         Utc(2026, 9, 15, 6, 0, 0),
         0,
         {},
         "2026-09-15 06:00:00 local, 06:00:00 UTC",
         "Shadow times today, 2026-09-15 (UTC+00:00):",
         {"00:00:12 (00:00:12 UTC), Sun 46.90\xC2\xB0 high\n"
          "23:59:50 (23:59:50 UTC), Sun 47.28\xC2\xB0 high\n"
          "shadow toward 180.00\xC2\xB0",
          ""},
         {"2026-09-15T00:00:12Z", "2026-09-15T23:59:50Z"}},
        {"the same, the local day from noon UTC to noon UTC",
         -40.0,
         178.8,
         {178.8, 170.0},
         Utc(2026, 9, 15, 6, 0, 0),
         12 * 3600,
         {},
         "2026-09-15 18:00:00 local, 06:00:00 UTC",
         "Shadow times today, 2026-09-15 (UTC+12:00):",
         {"12:00:12 (00:00:12 UTC), Sun 46.90\xC2\xB0 high\nshadow toward 180.00\xC2\xB0", ""},
         {"2026-09-15T00:00:12Z"}},
        {"none below the horizon: a wrong East or West would give a believable time",
         40.0,
         0.0,
         {-100.0, 10.0},
         Utc(2026, 6, 21, 12, 0, 0),
         0,
         {},
         "2026-06-21 12:00:00 local, 12:00:00 UTC",
         "Shadow times today, 2026-06-21 (UTC+00:00):",
         {"below the horizon at this site, so no shadow time.", ""},
         {}},
        {"a caution with the Sun near the zenith",
         5.0,
         0.0,
         {-5.0, 10.0},
         Utc(2026, 4, 1, 12, 0, 0),
         0,
         {},
         "2026-04-01 12:00:00 local, 12:00:00 UTC",
         "Shadow times today, 2026-04-01 (UTC+00:00):",
         {"12:05:13 (12:05:13 UTC), Sun 89.51\xC2\xB0 high\n"
          "caution: the Sun above 80 degrees\n"
          "shadow toward 45.14\xC2\xB0",
          ""},
         {"2026-04-01T12:05:13Z"}},
        {"and with the Sun near the horizon",
         60.0,
         0.0,
         {30.0, 10.0},
         Utc(2026, 12, 21, 9, 0, 0),
         0,
         {},
         "2026-12-21 09:00:00 local, 09:00:00 UTC",
         "Shadow times today, 2026-12-21 (UTC+00:00):",
         {"09:29:11 (09:29:11 UTC), Sun 1.20\xC2\xB0 high\n"
          "caution: the Sun below 10 degrees\n"
          "shadow toward 326.29\xC2\xB0",
          ""},
         {"2026-12-21T09:29:11Z"}},
        {"an overhead satellite none",
         0.0,
         -20.0,
         {-20.0, 10.0},
         Utc(2026, 12, 21, 12, 0, 0),
         -3600,
         {},
         "2026-12-21 11:00:00 local, 12:00:00 UTC",
         "Shadow times today, 2026-12-21 (UTC-01:00):",
         {"overhead, so no shadow time.", ""},
         {}},
        {"none at an azimuth the Sun reaches only at night",
         40.0,
         -90.0,
         {-20.0, -72.0},
         Utc(2026, 12, 21, 18, 0, 0),
         -6 * 3600,
         {},
         "2026-12-21 12:00:00 local, 18:00:00 UTC",
         "Shadow times today, 2026-12-21 (UTC-06:00):",
         {"none today", ""},
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PointingReportInput in = Site(row.lat, row.lon, row.satellites);
        in.nNowUtcSeconds = row.now;
        in.nLocalOffsetSeconds = row.offset;
        in.localOffsetAt = row.offsetAt;
        const PointingReport report = MakePointingReport(in);
        ASSERT_TRUE(report.sun.has_value());
        const SunReport& sun = *report.sun;
        EXPECT_EQ(sun.strNow, row.shownNow);
        EXPECT_EQ(sun.strTimesHeading, row.heading);
        ASSERT_EQ(sun.satellites.size(), row.satellites.size());
        for (std::size_t i = 0; i < row.times.size(); ++i) {
            EXPECT_EQ(sun.satellites[i].nSatellite, static_cast<int>(i + 1));
            if (!row.times[i].empty()) {
                EXPECT_EQ(sun.satellites[i].strText, row.times[i]) << "satellite " << i + 1;
            }
        }
        std::vector<std::string> utc;
        for (const SunTimeReport& t : sun.satellites[0].times) {
            utc.push_back(t.strUtc);
            // Straight away from the satellite, and a caution by the Sun's
            // elevation as shown.
            const double away = std::remainder(
                t.shadowAzimuth.dValue - report.satellites[0].trueAzimuth.dValue - 180.0, 360.0);
            EXPECT_LE(std::fabs(away), 0.005) << t.strUtc;
            const double e = t.sunElevation.dValue;
            EXPECT_EQ(t.svCaution, e > 80.0 ? "sun_high" : e < 10.0 ? "sun_low" : "") << t.strUtc;
        }
        EXPECT_EQ(utc, row.utc);
        EXPECT_EQ(sun.satellites[0].bBelowHorizon, report.satellites[0].bBelowHorizon);
        EXPECT_EQ(sun.satellites[0].bOverhead, report.satellites[0].bOverhead);
    }
}

// The Sun now, from the same ephemeris: 40 N 90 W at 2026-06-21T18:00:00Z,
// azimuth 178.493882, elevation 73.431980; its elevation said to be
// geometric wherever it is shown.
TEST(PointingReportTest, TheSunNowAndItsPathOnTheSkyPlot)
{
    PointingReportInput in = Site(40.0, -90.0, {-101.0, -72.0});
    in.nNowUtcSeconds = Utc(2026, 6, 21, 18, 0, 0);
    in.nLocalOffsetSeconds = -5 * 3600;
    in.bSkyPlot = true;
    const PointingReport report = MakePointingReport(in);
    ASSERT_TRUE(report.sun && report.skyPlot);
    EXPECT_EQ(report.sun->azimuth.strText, "178.49\xC2\xB0");
    EXPECT_EQ(report.sun->elevation.strNumber, "73.43");
    EXPECT_EQ(report.sun->elevation.strText, "73.43\xC2\xB0 (geometric, no refraction)");
    EXPECT_FALSE(report.sun->bBelowHorizon);

    const SkyPlotReport& plot = *report.skyPlot;
    ASSERT_TRUE(plot.sunNow.has_value());
    EXPECT_NEAR(plot.sunNow->dAcrossDeg, 178.493882 - 180.0, 1e-3);
    EXPECT_NEAR(plot.sunNow->dElevationDeg, 73.431980, 1e-3);
    EXPECT_EQ(plot.strSunLabel, "Sun");
    EXPECT_NE(plot.strDescription.find(
                  " The Sun now at azimuth 178.49\xC2\xB0, elevation 73.43\xC2\xB0."),
              std::string::npos)
        << plot.strDescription;
    // One piece from sunrise to sunset, on the horizon at both ends, within
    // the plot, crossing satellite 1's azimuth at its shadow time's
    // elevation.
    ASSERT_EQ(plot.sunPath.size(), 1u);
    const std::vector<SkyPoint>& path = plot.sunPath.front();
    EXPECT_EQ(path.front().dElevationDeg, 0.0);
    EXPECT_EQ(path.back().dElevationDeg, 0.0);
    EXPECT_LT(path.front().dAcrossDeg, path.back().dAcrossDeg); // east to west
    for (const SkyPoint& pt : path) {
        EXPECT_GE(pt.dAcrossDeg, plot.dLeftDeg);
        EXPECT_LE(pt.dAcrossDeg, plot.dRightDeg);
        EXPECT_GE(pt.dElevationDeg, 0.0);
        EXPECT_LE(pt.dElevationDeg, plot.dTopDeg);
    }
    const double across = plot.satellites[0].at.dAcrossDeg;
    for (std::size_t i = 1; i < path.size(); ++i) {
        if ((path[i - 1].dAcrossDeg - across) * (path[i].dAcrossDeg - across) > 0.0)
            continue;
        const double f =
            (across - path[i - 1].dAcrossDeg) / (path[i].dAcrossDeg - path[i - 1].dAcrossDeg);
        const double elevation =
            path[i - 1].dElevationDeg + f * (path[i].dElevationDeg - path[i - 1].dElevationDeg);
        EXPECT_NEAR(elevation, 72.832659, 0.2);
    }
}

// The Sun's highest point in the plot's description is its transit, solved
// for: against the highest of the engine's positions a second apart, not a
// point of the drawn path ten minutes apart (which is off by a degree and
// more at the solstice near the zenith, 356.97 for 0.00 at 40 S). Near an
// equinox the declination's drift moves the highest point off the meridian
// by a tenth of a degree, which the search follows.
TEST(PointingReportTest, TheSunsHighestPointIsItsTransit)
{
    const struct {
        const char* name;
        double lat, lon;
        int offset;
        int month, day;
    } rows[] = {
        {"40 N 90 W in December", 40.0, -90.0, -6 * 3600, 12, 17},
        {"40 S 90 W in December", -40.0, -90.0, -6 * 3600, 12, 17},
        {"0 N 0 E in December", 0.0, 0.0, 0, 12, 17},
        {"40 N 90 W at the equinox", 40.0, -90.0, -5 * 3600, 3, 20},
        {"35 S 151 E in June", -33.865, 151.21, 10 * 3600, 6, 21},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PointingReportInput in = Site(row.lat, row.lon, {row.lon - 11.0, row.lon + 18.0});
        in.bSkyPlot = true;
        in.nLocalOffsetSeconds = row.offset;
        const std::int64_t midnight = Utc(2026, row.month, row.day, 0, 0, 0) - row.offset;
        in.nNowUtcSeconds = midnight + 9 * 3600;
        const PointingReport report = MakePointingReport(in);
        ASSERT_TRUE(report.skyPlot.has_value());
        const std::string& description = report.skyPlot->strDescription;
        const std::string lead = " The Sun's path today is drawn, highest at elevation ";
        const std::size_t at = description.find(lead);
        ASSERT_NE(at, std::string::npos) << description;
        const std::string rest = description.substr(at + lead.size());
        const std::size_t azimuthAt = rest.find(" at azimuth ");
        ASSERT_NE(azimuthAt, std::string::npos) << description;
        const double elevation = std::stod(rest);
        const double azimuth = std::stod(rest.substr(azimuthAt + 12));

        // A minute apart over the day, then a second apart about the best.
        double best = -90.0;
        double bestAzimuth = 0.0;
        std::int64_t bestAt = midnight;
        const auto look = [&](std::int64_t from, std::int64_t to, std::int64_t step) {
            for (std::int64_t t = from; t <= to; t += step) {
                const SunPosition sun =
                    ComputeSunPosition(row.lat, row.lon, 0.0, static_cast<double>(t));
                if (sun.dElevationDeg > best) {
                    best = sun.dElevationDeg;
                    bestAzimuth = sun.dAzimuthDeg;
                    bestAt = t;
                }
            }
        };
        look(midnight, midnight + 86400, 60);
        look(bestAt - 60, bestAt + 60, 1);
        EXPECT_NEAR(elevation, best, 0.006);
        EXPECT_NEAR(std::remainder(azimuth - bestAzimuth, 360.0), 0.0, 0.05)
            << azimuth << " against " << bestAzimuth;
    }
}

// Far north the Sun circles the sky all day in summer, across the plot's
// back edge, and stays down in winter; at night it has no mark.
TEST(PointingReportTest, TheSunsPathFarNorth)
{
    PointingReportInput in = Site(71.0, 25.0, {5.0, 40.0});
    in.bSkyPlot = true;
    in.nLocalOffsetSeconds = 3 * 3600;
    in.nNowUtcSeconds = Utc(2026, 6, 21, 22, 0, 0);
    const PointingReport summer = MakePointingReport(in);
    ASSERT_TRUE(summer.skyPlot.has_value());
    const SkyPlotReport& plot = *summer.skyPlot;
    EXPECT_GE(plot.sunPath.size(), 2u);
    for (const std::vector<SkyPoint>& piece : plot.sunPath)
        for (std::size_t i = 1; i < piece.size(); ++i)
            EXPECT_LT(std::fabs(piece[i].dAcrossDeg - piece[i - 1].dAcrossDeg), 10.0) << i;
    EXPECT_EQ(plot.dLeftDeg, -180.0);
    EXPECT_EQ(plot.dRightDeg, 180.0);
    EXPECT_TRUE(plot.sunNow.has_value()); // the midnight Sun

    in.nNowUtcSeconds = Utc(2026, 12, 21, 22, 0, 0);
    const PointingReport winter = MakePointingReport(in);
    EXPECT_TRUE(winter.skyPlot->sunPath.empty());
    EXPECT_FALSE(winter.skyPlot->sunNow.has_value());
    EXPECT_TRUE(winter.sun->bBelowHorizon);
    EXPECT_NE(winter.skyPlot->strDescription.find(" The Sun stays below the horizon all day. The "
                                                  "Sun is below the horizon now."),
              std::string::npos)
        << winter.skyPlot->strDescription;
    EXPECT_EQ(winter.sun->satellites[0].strText, "none today");
}

} // namespace
