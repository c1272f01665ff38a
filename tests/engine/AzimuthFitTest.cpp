// The fit through two or more readings: with two it is the form's solver to
// the last bit; with more it agrees with an independent least-squares fit
// (scripts/fit-reference.py, committed as data); each reading's line through
// the others is the third-satellite check's; and a lone reading peaked a
// degree off is the one named.
#include "engine/AzimuthFit.h"
#include "engine/AzimuthCalibration.h"
#include "support/WorkedCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::uint64_t Bits(double x)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

const char* StatusName(AzimuthFitStatus status)
{
    switch (status) {
    case AzimuthFitStatus::Ok:
        return "ok";
    case AzimuthFitStatus::BelowHorizon:
        return "below_horizon";
    case AzimuthFitStatus::TooClose:
        return "too_close";
    case AzimuthFitStatus::CountsEqual:
        return "counts_equal";
    case AzimuthFitStatus::NegativeValue:
        return "negative_value";
    case AzimuthFitStatus::OffsetError:
        return "offset_error";
    case AzimuthFitStatus::PoorFit:
        return "poor_fit";
    }
    return "?";
}

AzimuthFitInput PairInput(const AzimuthCalibrationInput& c)
{
    return {c.dSiteLatitude,
            c.dSiteLongitude,
            {{c.dSat1Longitude, c.nSat1AzCount}, {c.dSat2Longitude, c.nSat2AzCount}}};
}

// The two-satellite fit against the solver: the three integers and the
// status, bit for bit; each working azimuth the solver's own.
void ExpectSolversOwn(const AzimuthCalibrationInput& c)
{
    const AzimuthCalibrationResult solved = SolveAzimuthCalibration(c);
    const AzimuthFitResult fit = FitAzimuthCalibration(PairInput(c));
    ASSERT_EQ(fit.readings.size(), 2U);
    if (solved.nStatus == AzCalSatellitesTooClose) {
        EXPECT_EQ(fit.nStatus, AzimuthFitStatus::TooClose);
        return;
    }
    EXPECT_EQ(fit.nScaleFactor, solved.nScaleFactor);
    EXPECT_EQ(fit.nOffset, solved.nOffset);
    EXPECT_EQ(fit.bOffsetOutOfRange, solved.bOffsetOutOfRange);
    EXPECT_EQ(fit.nConstant, solved.nConstant);
    const AzimuthFitStatus expected =
        c.nSat1AzCount == c.nSat2AzCount                  ? AzimuthFitStatus::CountsEqual
        : solved.nScaleFactor < 0 || solved.nConstant < 0 ? AzimuthFitStatus::NegativeValue
        : solved.bOffsetOutOfRange                        ? AzimuthFitStatus::OffsetError
                                                          : AzimuthFitStatus::Ok;
    EXPECT_EQ(fit.nStatus, expected);
    EXPECT_EQ(fit.nWorst, 0);
    const ThirdSatelliteCheck at1 = PredictThirdSatelliteCount(c, c.dSat1Longitude);
    const ThirdSatelliteCheck at2 = PredictThirdSatelliteCount(c, c.dSat2Longitude);
    EXPECT_EQ(Bits(fit.readings[0].dWorkingAzimuth), Bits(at1.dWorkingAzimuth3));
    EXPECT_EQ(Bits(fit.readings[1].dWorkingAzimuth), Bits(at2.dWorkingAzimuth3));
    EXPECT_EQ(Bits(fit.readings[1].dFittedCount), Bits(at2.dPredictedCount));
    for (const AzimuthFitReading& reading : fit.readings) {
        EXPECT_FALSE(reading.dOthersPredictedCount);
        EXPECT_FALSE(reading.dOthersDifferenceCounts);
        EXPECT_FALSE(reading.dOthersDifferenceDegrees);
    }
}

TEST(AzimuthFitPairTest, WorkedCasesAreTheSolversOwn)
{
    for (const WorkedCase& w : kWorkedCases) {
        SCOPED_TRACE(w.name);
        ExpectSolversOwn({w.siteLat, w.siteLon, w.sat1Lon, w.sat2Lon, w.count1, w.count2});
    }
}

TEST(AzimuthFitPairTest, RandomCasesAreTheSolversOwn)
{
    std::mt19937_64 rng(34);
    std::uniform_real_distribution<double> lat(-90.0, 90.0);
    std::uniform_real_distribution<double> lon(-180.0, 180.0);
    std::uniform_int_distribution<std::int32_t> count(40, 65000);
    std::uniform_real_distribution<double> near(-1e-5, 1e-5);
    for (int i = 0; i < 20000; ++i) {
        AzimuthCalibrationInput c{lat(rng), lon(rng), lon(rng), lon(rng), count(rng), count(rng)};
        // Every fourth pair nearly on top of each other, for the too-close,
        // negative and out-of-range roads; every tenth with equal counts.
        if (i % 4 == 1)
            c.dSat2Longitude = c.dSat1Longitude + near(rng);
        if (i % 10 == 3)
            c.nSat2AzCount = c.nSat1AzCount;
        // The form's entries: whole minutes, as some operators type them.
        if (i % 3 == 2) {
            for (double* angle : {&c.dSiteLatitude, &c.dSiteLongitude, &c.dSat1Longitude})
                *angle = std::round(*angle * 60.0) / 60.0;
        }
        SCOPED_TRACE(i);
        ExpectSolversOwn(c);
        if (HasFailure())
            return;
    }
}

// With three readings, each one's line through the others is the form's
// line through that pair, and its difference is the check's.
TEST(AzimuthFitThreeTest, EachLineThroughTheOthersIsTheCheck)
{
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> lat(-70.0, 70.0);
    std::uniform_real_distribution<double> apart(-60.0, 60.0);
    std::uniform_int_distribution<std::int32_t> count(40, 65000);
    for (int i = 0; i < 2000; ++i) {
        const double site = lat(rng) * 2.5;
        AzimuthFitInput in{lat(rng), site, {}};
        for (int s = 0; s < 3; ++s)
            in.satellites.push_back({site + apart(rng), count(rng)});
        const AzimuthFitResult fit = FitAzimuthCalibration(in);
        for (std::size_t k = 0; k < 3; ++k) {
            const AzimuthFitSatellite& a = in.satellites[(k + 1) % 3];
            const AzimuthFitSatellite& b = in.satellites[(k + 2) % 3];
            const bool inOrder = (k + 1) % 3 < (k + 2) % 3;
            const AzimuthFitSatellite& first = inOrder ? a : b;
            const AzimuthFitSatellite& second = inOrder ? b : a;
            const AzimuthCalibrationInput pair{in.dSiteLatitude, in.dSiteLongitude,
                                               first.dLongitude, second.dLongitude,
                                               first.nAzCount,   second.nAzCount};
            const ThirdSatelliteCheck check =
                PredictThirdSatelliteCount(pair, in.satellites[k].dLongitude);
            const AzimuthFitReading& reading = fit.readings[k];
            SCOPED_TRACE(testing::Message() << "case " << i << ", satellite " << k + 1);
            ASSERT_EQ(check.nStatus, AzCalOk);
            // Equal counts at the other two fit no line, as the check fits
            // none on a calibration with equal counts.
            if (first.nAzCount == second.nAzCount) {
                EXPECT_FALSE(reading.dOthersPredictedCount);
                continue;
            }
            ASSERT_TRUE(reading.dOthersPredictedCount);
            EXPECT_EQ(Bits(*reading.dOthersPredictedCount), Bits(check.dPredictedCount));
            EXPECT_EQ(*reading.dOthersDifferenceCounts,
                      in.satellites[k].nAzCount - RoundToInt32(check.dPredictedCount));
            const double degrees = CheckDifferenceDegrees(check, in.satellites[k].nAzCount);
            EXPECT_EQ(Bits(*reading.dOthersDifferenceDegrees), Bits(degrees));
        }
    }
}

// ---- Against the independent fit -------------------------------------

std::vector<std::vector<std::string>> ReadCsv(const char* path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(file, line); // the header
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, ','))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// Whether an unrounded value lies so near a half that rounding may go
// either way.
bool NearTie(double x)
{
    const double fraction = std::fabs(x) - std::floor(std::fabs(x));
    return std::fabs(fraction - 0.5) < 1e-6;
}

struct ReferenceReading {
    double workingAzimuth;
    double fittedCount;
    double othersPredicted;
    double othersCounts;
    double othersDegrees;
};

TEST(AzimuthFitReferenceTest, ThreeToEightReadingsMatchTheIndependentFit)
{
    const auto cases = ReadCsv(OSTRAVEN_FIT_CASES);
    const auto readingRows = ReadCsv(OSTRAVEN_FIT_READINGS);
    ASSERT_GE(cases.size(), 100U);
    std::size_t next = 0;
    for (const auto& row : cases) {
        ASSERT_EQ(row.size(), 12U);
        const std::string& name = row[0];
        SCOPED_TRACE(name);
        AzimuthFitInput in{std::stod(row[1]), std::stod(row[2]), {}};
        std::stringstream readings(row[3]);
        std::string reading;
        while (std::getline(readings, reading, ';')) {
            const std::size_t colon = reading.find(':');
            in.satellites.push_back(
                {std::stod(reading.substr(0, colon)),
                 static_cast<std::int32_t>(std::stol(reading.substr(colon + 1)))});
        }
        const AzimuthFitResult fit = FitAzimuthCalibration(in);
        const double offsetRaw = std::stod(row[7]);
        const double slopeRaw = std::stod(row[8]);
        const double constantRaw = std::stod(row[9]);

        EXPECT_NEAR(fit.dOffset, offsetRaw, 1e-4);
        EXPECT_NEAR(fit.dSlope, slopeRaw, 1e-5);
        if (!NearTie(slopeRaw)) {
            EXPECT_EQ(fit.nScaleFactor, std::stol(row[4]));
        }
        if (!NearTie(offsetRaw)) {
            if (row[5] == "ERROR") {
                EXPECT_TRUE(fit.bOffsetOutOfRange);
            } else {
                EXPECT_EQ(fit.nOffset, std::stol(row[5]));
            }
        }
        if (!NearTie(constantRaw)) {
            EXPECT_EQ(fit.nConstant, std::stol(row[6]));
        }
        EXPECT_STREQ(StatusName(fit.nStatus), row[10].c_str());
        EXPECT_EQ(fit.nWorst, std::stoi(row[11]));

        ASSERT_EQ(fit.readings.size(), in.satellites.size());
        for (std::size_t i = 0; i < in.satellites.size(); ++i, ++next) {
            ASSERT_LT(next, readingRows.size());
            const auto& r = readingRows[next];
            ASSERT_EQ(r[0], name);
            ASSERT_EQ(std::stoul(r[1]), i + 1);
            const ReferenceReading ref{std::stod(r[2]), std::stod(r[3]), std::stod(r[4]),
                                       std::stod(r[5]), std::stod(r[6])};
            const AzimuthFitReading& got = fit.readings[i];
            SCOPED_TRACE(testing::Message() << "satellite " << i + 1);
            EXPECT_NEAR(got.dWorkingAzimuth, ref.workingAzimuth, 1e-9);
            EXPECT_NEAR(got.dFittedCount, ref.fittedCount, 1e-4);
            ASSERT_TRUE(got.dOthersPredictedCount);
            EXPECT_NEAR(*got.dOthersPredictedCount, ref.othersPredicted, 1e-4);
            if (!NearTie(ref.othersPredicted)) {
                EXPECT_EQ(*got.dOthersDifferenceCounts, ref.othersCounts);
                EXPECT_NEAR(*got.dOthersDifferenceDegrees, ref.othersDegrees, 1e-6);
            }
        }
    }
    EXPECT_EQ(next, readingRows.size());
}

// ---- The statuses ----------------------------------------------------

TEST(AzimuthFitStatusTest, EachStatusInItsOrder)
{
    constexpr int kAnyNamed = -1;
    const struct {
        const char* name;
        AzimuthFitInput input;
        AzimuthFitStatus status;
        int worst;
    } rows[] = {
        {"OnOneLine",
         {40.0, -90.0, {{-101.0, 30000}, {-72.0, 34000}, {-87.0, 31934}, {-80.0, 32900}}},
         AzimuthFitStatus::Ok,
         0},
        {"NoSatellite", {40.0, -90.0, {}}, AzimuthFitStatus::TooClose, 0},
        {"OneSatellite", {40.0, -90.0, {{-101.0, 30000}}}, AzimuthFitStatus::TooClose, 0},
        {"ThreeAtOneLongitude",
         {40.0, -90.0, {{-101.0, 30000}, {-101.0, 34000}, {-101.0, 32000}}},
         AzimuthFitStatus::TooClose,
         0},
        // Too close outweighs equal counts, as the form's order has it.
        {"TooCloseAndCountsEqual",
         {40.0, -90.0, {{-101.0, 30000}, {-101.0, 30000}, {-101.0, 30000}}},
         AzimuthFitStatus::TooClose,
         0},
        {"CountsAllEqual",
         {40.0, -90.0, {{-101.0, 30000}, {-72.0, 30000}, {-87.0, 30000}}},
         AzimuthFitStatus::CountsEqual,
         0},
        // Two equal at one azimuth and one apart: a line, and a slope.
        {"TwoAtOneLongitude",
         {40.0, -90.0, {{-101.0, 30000}, {-101.0, 30000}, {-72.0, 34000}}},
         AzimuthFitStatus::Ok,
         0},
        {"NegativeValues",
         {40.0, -90.0, {{-101.0, 30000}, {-101.00005, 34000}, {-101.00002, 31600}}},
         AzimuthFitStatus::NegativeValue,
         0},
        {"OffsetOutOfRange",
         {40.0, -90.0, {{-100.0, 1000}, {-101.0, 40000}, {-100.5, 20500}}},
         AzimuthFitStatus::OffsetError,
         0},
        // Satellite 3 read 140 counts high, 1.14 degrees off the others'
        // line. Of three, any could be the one: some reading is named.
        {"ThirdOffOfThree",
         {40.0, -90.0, {{-101.0, 30000}, {-72.0, 34000}, {-87.0, 32074}}},
         AzimuthFitStatus::PoorFit,
         kAnyNamed},
        // Satellite 4 read 120 counts low: 0.98 degrees off the others'
        // line, where satellite 2's line through the others, pulled by it,
        // lies 1.05 degrees off satellite 2.
        {"FourthOffOfFour",
         {40.0, -90.0, {{-101.0, 30000}, {-72.0, 34000}, {-87.0, 31934}, {-80.0, 32780}}},
         AzimuthFitStatus::PoorFit,
         4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const AzimuthFitResult fit = FitAzimuthCalibration(row.input);
        EXPECT_STREQ(StatusName(fit.nStatus), StatusName(row.status));
        if (row.worst == kAnyNamed) {
            EXPECT_NE(fit.nWorst, 0);
        } else {
            EXPECT_EQ(fit.nWorst, row.worst);
        }
        EXPECT_EQ(fit.readings.size(), row.input.satellites.size());
        EXPECT_EQ(fit.HasValues(), row.status != AzimuthFitStatus::TooClose);
    }
}

// A reading whose difference is shown as 0.50 degrees holds, as the check
// holds it; 0.51 is off. Satellite 3's count is stepped through the
// tolerance; the verdict follows the shown differences of all three.
// (Satellite 3 lies between the others, so the lines through it tip most.)
TEST(AzimuthFitStatusTest, ToleranceIsJudgedAsShown)
{
    AzimuthFitInput in{40.0, -90.0, {{-101.0, 30000}, {-72.0, 34000}, {-87.0, 31934}}};
    bool sawHolds = false;
    bool sawOff = false;
    for (std::int32_t count = 31934; count < 31934 + 90; ++count) {
        in.satellites[2].nAzCount = count;
        const AzimuthFitResult fit = FitAzimuthCalibration(in);
        bool off = false;
        for (const AzimuthFitReading& r : fit.readings) {
            char shown[32];
            std::snprintf(shown, sizeof shown, "%.2f", std::fabs(*r.dOthersDifferenceDegrees));
            off = off || std::string(shown) > "0.50";
        }
        SCOPED_TRACE(count);
        EXPECT_EQ(fit.nStatus, off ? AzimuthFitStatus::PoorFit : AzimuthFitStatus::Ok);
        sawHolds = sawHolds || !off;
        sawOff = sawOff || off;
    }
    EXPECT_TRUE(sawHolds);
    EXPECT_TRUE(sawOff);
}

// ---- The reading that is off ------------------------------------------

// Readings on one line but for the rounding of each count, then one of
// them peaked a degree off: that one is named, whichever it is and however
// the others stand about it (spread evenly, bunched with one far out, or
// bunched at two ends), also where another reading's line through the
// others, pulled by the bad one, lies further off that reading.
TEST(AzimuthFitWorstTest, TheReadingADegreeOffIsNamed)
{
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> lat(-65.0, 65.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int cases = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int n = 4 + trial % 5;
        const double siteLat = lat(rng);
        const double siteLon = (unit(rng) - 0.5) * 360.0;
        std::vector<double> lons;
        // Two bunches only of three or more each: a bunch of two that
        // disagree could have either one wrong, and no rule can tell which.
        const int layout = (trial / 5) % 3 == 2 && n < 6 ? 0 : (trial / 5) % 3;
        for (int s = 0; s < n; ++s) {
            double apart = (unit(rng) - 0.5) * 100.0;
            if (layout == 1) // bunched, and the last far out
                apart = s + 1 < n ? -40.0 + 8.0 * unit(rng) : 45.0;
            if (layout == 2) // two bunches
                apart = (s % 2 == 0 ? -40.0 : 35.0) + 6.0 * unit(rng);
            lons.push_back(siteLon + apart);
        }
        // Each satellite's working azimuth, from a fit of the readings.
        AzimuthFitInput probe{siteLat, siteLon, {}};
        for (const double l : lons)
            probe.satellites.push_back({l, 30000});
        const AzimuthFitResult azimuths = FitAzimuthCalibration(probe);
        const double perTenth = (unit(rng) < 0.5 ? -1.0 : 1.0) * (4.0 + 10.0 * unit(rng));
        const double base = 30000.0 + 2000.0 * (unit(rng) - 0.5);
        bool inRange = true;
        std::vector<std::int32_t> counts;
        for (const AzimuthFitReading& r : azimuths.readings) {
            const double c = base + perTenth * r.dWorkingAzimuth;
            inRange = inRange && c > 1000.0 && c < 64000.0;
            counts.push_back(static_cast<std::int32_t>(std::lround(c)));
        }
        if (!inRange)
            continue;
        for (int bad = 0; bad < n; ++bad) {
            AzimuthFitInput in{siteLat, siteLon, {}};
            for (int s = 0; s < n; ++s) {
                const double off = s == bad ? (trial % 2 == 0 ? 10.0 : -10.0) * perTenth : 0.0;
                in.satellites.push_back(
                    {lons[static_cast<std::size_t>(s)],
                     counts[static_cast<std::size_t>(s)] + static_cast<std::int32_t>(off)});
            }
            const AzimuthFitResult fit = FitAzimuthCalibration(in);
            if (fit.bOffsetOutOfRange)
                continue;
            ++cases;
            SCOPED_TRACE(testing::Message()
                         << "trial " << trial << ", " << n << " readings, layout " << layout
                         << ", satellite " << bad + 1 << " off");
            EXPECT_EQ(fit.nStatus, AzimuthFitStatus::PoorFit);
            EXPECT_EQ(fit.nWorst, bad + 1);
        }
        if (HasFailure())
            return;
    }
    EXPECT_GT(cases, 500);
}

} // namespace
