// The check of a calibration on a third satellite: the fitted line's count
// at the third satellite's working azimuth, under the solver's own model.
#include "engine/AzimuthCalibration.h"
#include "engine/LookAngle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr AzimuthCalibrationInput kFirstCase{40.0, -90.0, -101.0, -72.0, 30000, 34000};

// The working azimuth by the look-angle operations themselves, with pi as
// the solver takes it.
double WorkingAzimuthOf(const AzimuthCalibrationInput& in, double satLonDeg)
{
    auto rad = [](double deg) { return (deg * 3.141593) * 0.005555555555555556; };
    g_lookAngleState.dSiteLatRad = rad(in.dSiteLatitude);
    g_lookAngleState.dSiteLonRad = rad(in.dSiteLongitude);
    ComputeSiteFrame();
    g_lookAngleState.dSatLonRad = rad(satLonDeg);
    ComputeSatelliteVector();
    return (ComputeLookAngle() * 180.0) * 3.183098510851024;
}

TEST(ThirdSatelliteCheckTest, PredictsTheCountOnTheLineThroughTheTwoReadings)
{
    const ThirdSatelliteCheck check = PredictThirdSatelliteCount(kFirstCase, -87.0);
    ASSERT_EQ(check.nStatus, AzCalOk);
    const double az1 = WorkingAzimuthOf(kFirstCase, -101.0);
    const double az2 = WorkingAzimuthOf(kFirstCase, -72.0);
    const double az3 = WorkingAzimuthOf(kFirstCase, -87.0);
    EXPECT_EQ(check.dWorkingAzimuth3, az3);
    // Two-point form of the same line.
    const double onLine = 30000.0 + (34000.0 - 30000.0) * (az3 - az1) / (az2 - az1);
    EXPECT_NEAR(check.dPredictedCount, onLine, 1e-7);
    // The solver's intermediate values of the first worked case.
    EXPECT_NEAR(check.dOffset, 31518.919708, 1e-6);
    EXPECT_NEAR(check.dSlope, 1229.852511, 1e-6);
    EXPECT_EQ(RoundToInt32(check.dPredictedCount), 31934);
}

TEST(ThirdSatelliteCheckTest, TheLinePassesThroughBothReadingsAndGivesTheSolversResults)
{
    const AzimuthCalibrationInput cases[] = {
        kFirstCase,
        {-33.5, 151.0, 156.0, 140.0, 30000, 34000},
        {40.0, 0.0, 0.0, 20.0, 30000, 34000},
        {40.0, -90.0, -100.0, -120.0, 100, 5000},
    };
    for (const AzimuthCalibrationInput& in : cases) {
        SCOPED_TRACE(::testing::Message() << in.dSiteLatitude << ", " << in.dSiteLongitude);
        const AzimuthCalibrationResult solved = SolveAzimuthCalibration(in);
        const ThirdSatelliteCheck at1 = PredictThirdSatelliteCount(in, in.dSat1Longitude);
        const ThirdSatelliteCheck at2 = PredictThirdSatelliteCount(in, in.dSat2Longitude);
        EXPECT_NEAR(at1.dPredictedCount, in.nSat1AzCount, 1e-6);
        EXPECT_NEAR(at2.dPredictedCount, in.nSat2AzCount, 1e-6);
        EXPECT_EQ(RoundToInt32(std::fabs(at1.dSlope)), solved.nScaleFactor);
        const std::int32_t offset = RoundToInt32(at1.dOffset);
        EXPECT_EQ(offset < 0 ? offset + 65536 : offset, solved.nOffset);
    }
}

TEST(ThirdSatelliteCheckTest, TooCloseExactlyWhenTheSolverSaysSo)
{
    const AzimuthCalibrationInput same{40.0, -90.0, -101.0, -101.0, 30000, 34000};
    EXPECT_EQ(PredictThirdSatelliteCount(same, -87.0).nStatus, AzCalSatellitesTooClose);
    EXPECT_EQ(SolveAzimuthCalibration(same).nStatus, AzCalSatellitesTooClose);
}

TEST(ThirdSatelliteCheckTest, DifferenceInDegreesIsCountsOverTheSlope)
{
    const ThirdSatelliteCheck check = PredictThirdSatelliteCount(kFirstCase, -87.0);
    // m / 10 counts per degree: 122.985 counts is one degree of azimuth.
    const double oneDegree = check.dSlope / 10.0;
    const auto measured =
        static_cast<std::int32_t>(std::lround(check.dPredictedCount + 2 * oneDegree));
    EXPECT_NEAR(CheckDifferenceDegrees(check, measured),
                (measured - RoundToInt32(check.dPredictedCount)) / oneDegree, 1e-12);
    EXPECT_NEAR(CheckDifferenceDegrees(check, measured), 2.0, 0.01);

    const AzimuthCalibrationInput equalCounts{40.0, -90.0, -101.0, -72.0, 32000, 32000};
    const ThirdSatelliteCheck flat = PredictThirdSatelliteCount(equalCounts, -87.0);
    EXPECT_EQ(flat.dPredictedCount, 32000.0);
    EXPECT_TRUE(std::isnan(CheckDifferenceDegrees(flat, 32100)));
}

TEST(ThirdSatelliteCheckTest, LeavesTheNextCalculationAsItWas)
{
    const AzimuthCalibrationResult before = SolveAzimuthCalibration(kFirstCase);
    PredictThirdSatelliteCount(kFirstCase, 60.0);
    const AzimuthCalibrationResult after = SolveAzimuthCalibration(kFirstCase);
    EXPECT_EQ(after.nScaleFactor, before.nScaleFactor);
    EXPECT_EQ(after.nOffset, before.nOffset);
    EXPECT_EQ(after.nConstant, before.nConstant);
}

} // namespace
