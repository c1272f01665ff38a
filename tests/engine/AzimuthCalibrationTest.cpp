#include "engine/AzimuthCalibration.h"
#include "engine/LookAngle.h"
#include "support/WorkedCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <ostream>
#include <utility>

namespace {

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

constexpr AzimuthCalibrationResult kTooClose{AzCalSatellitesTooClose, 0, 0, false, 0};

AzimuthCalibrationResult Ok(std::int32_t scale, std::int32_t offset, std::int32_t constant)
{
    return {AzCalOk, scale, offset, false, constant};
}

AzimuthCalibrationResult OkOffsetOutOfRange(std::int32_t scale, std::int32_t constant)
{
    return {AzCalOk, scale, 0, true, constant};
}

void ExpectResult(const AzimuthCalibrationResult& actual, const AzimuthCalibrationResult& expected)
{
    EXPECT_EQ(actual.nStatus, expected.nStatus);
    EXPECT_EQ(actual.nScaleFactor, expected.nScaleFactor);
    EXPECT_EQ(actual.nOffset, expected.nOffset);
    EXPECT_EQ(actual.bOffsetOutOfRange, expected.bOffsetOutOfRange);
    EXPECT_EQ(actual.nConstant, expected.nConstant);
}

// ---------------------------------------------------------------------------
// Worked cases, and the properties that every one of them must keep.

AzimuthCalibrationInput InputOf(const WorkedCase& c)
{
    return {c.siteLat, c.siteLon, c.sat1Lon, c.sat2Lon, c.count1, c.count2};
}

AzimuthCalibrationResult ExpectedOf(const WorkedCase& c)
{
    if (c.tooClose)
        return kTooClose;
    return c.offsetOutOfRange ? OkOffsetOutOfRange(c.scale, c.constant)
                              : Ok(c.scale, c.offset, c.constant);
}

class WorkedCaseTest : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedCaseTest, GivesItsResults)
{
    ExpectResult(SolveAzimuthCalibration(InputOf(GetParam())), ExpectedOf(GetParam()));
}

// The southern frame is the mirror of the northern one, so every angle
// changes sign and every result stays.
TEST_P(WorkedCaseTest, NegatedSiteLatitudeGivesSameResults)
{
    AzimuthCalibrationInput in = InputOf(GetParam());
    in.dSiteLatitude = -in.dSiteLatitude;
    ExpectResult(SolveAzimuthCalibration(in), ExpectedOf(GetParam()));
}

TEST_P(WorkedCaseTest, SiteOnEquatorIgnoresSignOfZeroLatitude)
{
    AzimuthCalibrationInput plus = InputOf(GetParam());
    plus.dSiteLatitude = 0.0;
    AzimuthCalibrationInput minus = plus;
    minus.dSiteLatitude = -0.0;
    ExpectResult(SolveAzimuthCalibration(minus), SolveAzimuthCalibration(plus));
}

TEST_P(WorkedCaseTest, SwappedSatellitesWithTheirCountsGiveSameResults)
{
    const AzimuthCalibrationInput in = InputOf(GetParam());
    const AzimuthCalibrationInput swapped{in.dSiteLatitude,  in.dSiteLongitude, in.dSat2Longitude,
                                          in.dSat1Longitude, in.nSat2AzCount,   in.nSat1AzCount};
    ExpectResult(SolveAzimuthCalibration(swapped), ExpectedOf(GetParam()));
}

// Exchanging only the counts mirrors the line: same slope magnitude, offset
// count1 + count2 - offset (checked on the first case below).
TEST_P(WorkedCaseTest, SwappedCountsKeepScaleFactorAndConstant)
{
    AzimuthCalibrationInput in = InputOf(GetParam());
    std::swap(in.nSat1AzCount, in.nSat2AzCount);
    const AzimuthCalibrationResult r = SolveAzimuthCalibration(in);
    EXPECT_EQ(r.nStatus, ExpectedOf(GetParam()).nStatus);
    EXPECT_EQ(r.nScaleFactor, ExpectedOf(GetParam()).nScaleFactor);
    EXPECT_EQ(r.nConstant, ExpectedOf(GetParam()).nConstant);
}

TEST_P(WorkedCaseTest, EqualCountsGiveFlatLine)
{
    AzimuthCalibrationInput in = InputOf(GetParam());
    in.nSat2AzCount = in.nSat1AzCount;
    const AzimuthCalibrationResult expected =
        ExpectedOf(GetParam()).nStatus == AzCalOk ? Ok(0, in.nSat1AzCount, 0) : kTooClose;
    ExpectResult(SolveAzimuthCalibration(in), expected);
}

INSTANTIATE_TEST_SUITE_P(AzimuthCalibration, WorkedCaseTest, ::testing::ValuesIn(kWorkedCases));

TEST(AzimuthCalibration, SwappedCountsMirrorOffsetAboutMeanCount)
{
    // 30000 + 34000 - 31518.92 = 32481.08
    const WorkedCase& first = FirstWorkedCase();
    AzimuthCalibrationInput in = InputOf(first);
    std::swap(in.nSat1AzCount, in.nSat2AzCount);
    ExpectResult(SolveAzimuthCalibration(in), Ok(first.scale, 32481, first.constant));
}

// 0.00005 degrees apart: separated enough to go on, but the
// slope is huge, the offset far out of range and the constant past 32 bits,
// where its reduction already gives a negative value.
TEST(AzimuthCalibration, VeryCloseSatellitesGoOnWithHugeSlope)
{
    const AzimuthCalibrationResult r =
        SolveAzimuthCalibration({40.0, -90.0, -101.0, -101.00005, 30000, 34000});
    EXPECT_EQ(r.nStatus, AzCalOk);
    EXPECT_TRUE(r.bOffsetOutOfRange);
    EXPECT_EQ(r.nOffset, 0);
    EXPECT_NEAR(r.nScaleFactor, 714e6, 1e6);
    EXPECT_NEAR(r.nConstant + 4294967296.0, 4.09e9, 0.01e9);
}

// ---------------------------------------------------------------------------
// Intermediate values of the first worked case.

TEST(AzimuthCalibration, FirstCaseIntermediateValues)
{
    const AzimuthCalibrationInput firstCase{40.0, -90.0, -101.0, -72.0, 30000, 34000};
    SolveAzimuthCalibration(firstCase);

    // The record keeps the site frame and satellite 2's line of sight.
    LookAngleState& s = g_lookAngleState;
    EXPECT_DOUBLE_EQ(s.dSiteLatRad, 0.6981317777777778);
    EXPECT_DOUBLE_EQ(s.dSiteLonRad, -1.5707965);
    EXPECT_DOUBLE_EQ(s.dSatLonRad, -1.2566372000000001);
    EXPECT_EQ(s.dSatLatRad, 0.0);
    const double a2 = ComputeLookAngle();
    s.dSatLonRad = -1.7627827388888888;
    ComputeSatelliteVector();
    const double a1 = ComputeLookAngle();

    const double az1 = (a1 * 180.0) * kTenthsPerDegreeRad;
    const double az2 = (a2 * 180.0) * kTenthsPerDegreeRad;
    EXPECT_NEAR(a1, -0.215555545609, 1e-12);
    EXPECT_NEAR(az1, -123.504216522, 1e-9);
    EXPECT_NEAR(a2, 0.352099333156, 1e-12);
    EXPECT_NEAR(az2, 201.738035347, 1e-9);
    EXPECT_NEAR(az1 - az2, -325.242251869, 1e-9);

    // The fit is linear in the counts: both scaled by 1e5 and shifted by the
    // same amount, the unrounded offset, slope and constant are scaled by 1e5
    // (the shift moves only the offset), so the rounded results carry five
    // more decimals. Here 30000 and 34000 are scaled and shifted down by
    // 3151890000.
    constexpr double kScale = 1e5;
    constexpr double kShift = -3151890000.0;
    const AzimuthCalibrationInput scaled{40.0, -90.0, -101.0, -72.0, -151890000, 248110000};
    const AzimuthCalibrationResult r = SolveAzimuthCalibration(scaled);
    ASSERT_EQ(r.nStatus, AzCalOk);
    ASSERT_FALSE(r.bOffsetOutOfRange);
    EXPECT_NEAR((r.nOffset - kShift) / kScale, 31518.919708, 1e-5);
    EXPECT_NEAR(r.nScaleFactor / kScale, 1229.852511, 1e-5);
    EXPECT_NEAR(r.nConstant / kScale, 7046.535051, 1e-5);

    // The seam is the solver's own fit of these working values.
    ExpectResult(FitAzimuthLine(az1, az2, a1, a2, scaled.nSat1AzCount, scaled.nSat2AzCount), r);
}

// ---------------------------------------------------------------------------
// Thresholds of the fit, reached exactly through its seam.

TEST(AzimuthCalibrationFit, SeparationThreshold)
{
    const double justBelow = std::nextafter(1e-06, 0.0);
    const struct {
        const char* name;
        double az1;
        double az2;
    } fits[] =
        {
            {"d exactly 1e-06", 2e-06, 1e-06},
            {"d exactly -1e-06", 1e-06, 2e-06},
        },
      tooClose[] = {
          {"d just below 1e-06", justBelow, 0.0},
          {"d NaN", kNaN, 1.0},
      };
    for (const auto& c : fits) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitAzimuthLine(c.az1, c.az2, 0.5, 0.25, 30000, 34000).nStatus, AzCalOk);
    }
    for (const auto& c : tooClose) {
        SCOPED_TRACE(c.name);
        ExpectResult(FitAzimuthLine(c.az1, c.az2, 0.5, 0.25, 30000, 34000), kTooClose);
    }
}

// With count 1 at 2^30 and satellite 1 a millionth of a tenth off the
// meridian, the offset rounds to count 1 exactly: a slope taken from
// satellite 1 comes out 0, the one from satellite 2 is 1 (x100 scaled).
TEST(AzimuthCalibrationFit, SlopeSourceThreshold)
{
    const double justAbove = std::nextafter(1e-06, 1.0);
    const struct {
        const char* name;
        double az1;
        std::int32_t scale;
    } cases[] = {
        {"az1 exactly 1e-06: from satellite 2", 1e-06, 1},
        {"az1 exactly -1e-06: from satellite 2", -1e-06, 1},
        {"az1 just above 1e-06: from satellite 1", justAbove, 0},
        {"az1 just below -1e-06: from satellite 1", -justAbove, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AzimuthCalibrationResult r =
            FitAzimuthLine(c.az1, 100.0, 0.5, 0.25, 1073741824, 1073741825);
        ASSERT_EQ(r.nStatus, AzCalOk);
        EXPECT_EQ(r.nScaleFactor, c.scale);
    }
}

// ---------------------------------------------------------------------------
// Offset mapping. Working azimuths x and x - 1 with counts 0 and 1 make the
// unrounded offset exactly x.

AzimuthCalibrationResult FitWithOffset(double offset)
{
    if (std::isnan(offset)) {
        // Only an infinite working azimuth gets a NaN offset past the
        // separation test.
        return FitAzimuthLine(kInf, 0.0, 0.5, 0.25, 0, 1);
    }
    const double az2 = offset - 1.0;
    EXPECT_EQ(offset - az2, 1.0) << "offset " << offset << " is not reproduced exactly";
    return FitAzimuthLine(offset, az2, 0.5, 0.25, 0, 1);
}

TEST(AzimuthCalibrationFit, OffsetMapping)
{
    constexpr std::int32_t kOut = -1;
    const struct {
        double offset;
        std::int32_t mapped; // kOut: out of range
    } cases[] = {
        {0.0, 0},
        {-0.25, 0}, // rounds to zero, not to 65536
        {-0.6, 65535},
        {-32766.0, 32770},
        {-32766.4, 32770},
        {32766.0, 32766},
        {32766.4, 32766},
        {32766.5, kOut},
        {32767.0, kOut},
        {-32766.5, kOut},
        {-32767.0, kOut},
        {-2147483648.0, kOut},
        // RoundToInt32 reduces it to 101; judged before the reduction.
        {4294967396.3, kOut},
        {kNaN, kOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        const AzimuthCalibrationResult r = FitWithOffset(c.offset);
        ASSERT_EQ(r.nStatus, AzCalOk);
        EXPECT_EQ(r.bOffsetOutOfRange, c.mapped == kOut);
        EXPECT_EQ(r.nOffset, c.mapped == kOut ? 0 : c.mapped);
    }
}

// ---------------------------------------------------------------------------
// Scale factor and constant past 32 bits. A magnitude of 2147483647.5 or
// more that RoundToInt32 would reduce to 0 or more is delivered as
// -2147483648, so that it cannot pass for a real calibration; a reduction
// that is already negative is delivered as it is.

TEST(AzimuthCalibrationFit, ScaleFactorPast32Bits)
{
    // az2 = 0 makes the offset count 2, so |slope| x 100 = |count1 - count2| x 100 / az1.
    const struct {
        const char* magnitude;
        double az1;
        std::int32_t count1;
        std::int32_t count2;
        std::int32_t scale;
    } cases[] = {
        {"2147483647", 100.0, kInt32Max, 0, kInt32Max},
        {"2147483647.5", 200.0, kInt32Max, kInt32Min, kInt32Min},
        {"2147483648", 100.0, kInt32Max, -1, -2147483647},
        {"3000000000", 100.0, kInt32Max, -852516353, -1294967295},
        {"4294967295 (reduces to 0)", 100.0, kInt32Max, kInt32Min, kInt32Min},
        {"4294967396 (reduces to 101)", 50.0, kInt32Max, -51, kInt32Min},
        {"8589934590 (reduces to -1)", 50.0, kInt32Max, kInt32Min, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magnitude);
        const AzimuthCalibrationResult r = FitAzimuthLine(c.az1, 0.0, 1.0, 0.0, c.count1, c.count2);
        ASSERT_EQ(r.nStatus, AzCalOk);
        EXPECT_EQ(r.nScaleFactor, c.scale);
    }
}

TEST(AzimuthCalibrationFit, ConstantPast32Bits)
{
    // constant = |count1 - count2| / |a1Rad - a2Rad|
    const struct {
        const char* magnitude;
        double a1Rad;
        std::int32_t count1;
        std::int32_t constant;
    } cases[] = {
        {"2147483647", 1.0, kInt32Max, kInt32Max},
        {"3000000000", 0.5, 1500000000, -1294967295},
        {"4294967296 (reduces to 1)", 0.5, kInt32Min, kInt32Min},
        {"infinity (reduces to 1)", 0.0, 1, kInt32Min},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magnitude);
        const AzimuthCalibrationResult r = FitAzimuthLine(1.0, 0.0, c.a1Rad, 0.0, c.count1, 0);
        ASSERT_EQ(r.nStatus, AzCalOk);
        EXPECT_EQ(r.nConstant, c.constant);
    }
}

// ---------------------------------------------------------------------------

TEST(RoundToInt32, HalfAwayFromZeroWithWrapAround)
{
    const struct {
        double x;
        std::int32_t rounded;
    } cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {0.5, 1},
        {0.49999999999999994, 0},
        {-0.0, 0},
        {2147483647.4, kInt32Max},
        {2147483647.5, kInt32Min},
        {-2147483648.5, kInt32Max},
        {3000000000.0, -1294967295},
        {4294967396.3, 101},
        // Largest double below 2^63: its low 32 bits are -1024, then one is added.
        {9223372036854774784.0, -1023},
        {9223372036854775808.0, 1},
        {-9223372036854775808.0, -1},
        {kInf, 1},
        {-kInf, -1},
        {kNaN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.x);
        EXPECT_EQ(RoundToInt32(c.x), c.rounded);
    }
}

} // namespace
