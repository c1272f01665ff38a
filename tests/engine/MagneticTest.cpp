// The magnetic declination against the World Magnetic Model 2025's own test
// values, read from a data file with one row per test point.
#include "engine/Magnetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kModelFolder = OSTRAVEN_MAGNETIC_MODEL_DIR;

struct TestValue {
    double year;
    double heightKm;
    double latDeg;
    double lonDeg;
    double declinationDeg;
};

std::vector<TestValue> ReadTestValues()
{
    std::vector<TestValue> values;
    std::ifstream file(OSTRAVEN_WMM_TEST_VALUES);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        TestValue v{};
        char comma = 0;
        row >> v.year >> comma >> v.heightKm >> comma >> v.latDeg >> comma >> v.lonDeg >> comma >>
            v.declinationDeg;
        if (row)
            values.push_back(v);
    }
    return values;
}

TEST(MagneticTest, DeclinationMatchesTheModelsTestValues)
{
    const std::vector<TestValue> values = ReadTestValues();
    ASSERT_EQ(values.size(), 100u) << "ten dates from 2025.0 to 2029.5, ten points each";
    for (const TestValue& v : values) {
        SCOPED_TRACE(::testing::Message() << v.year << " at " << v.latDeg << ", " << v.lonDeg
                                          << ", " << v.heightKm << " km");
        const MagneticDeclination d = ComputeMagneticDeclination(kModelFolder, v.latDeg, v.lonDeg,
                                                                 v.heightKm * 1000.0, v.year);
        ASSERT_EQ(d.nStatus, MagOk);
        // Published to two decimals: ours must round to the same.
        EXPECT_NEAR(d.dDeclinationDeg, v.declinationDeg, 0.005 + 1e-9);
    }
}

TEST(MagneticTest, OutsideTheModelsYearsThereIsNoDeclination)
{
    for (const double year : {2024.999, 2030.0, 2031.5, std::nan("")}) {
        const MagneticDeclination d =
            ComputeMagneticDeclination(kModelFolder, 40.0, -90.0, 0.0, year);
        EXPECT_EQ(d.nStatus, MagOutsideModelYears) << year;
        EXPECT_TRUE(std::isnan(d.dDeclinationDeg));
    }
    EXPECT_EQ(ComputeMagneticDeclination(kModelFolder, 40.0, -90.0, 0.0, 2025.0).nStatus, MagOk);
    EXPECT_EQ(ComputeMagneticDeclination(kModelFolder, 40.0, -90.0, 0.0, 2029.999).nStatus, MagOk);
}

TEST(MagneticTest, AMissingModelIsSaidSo)
{
    const MagneticDeclination d =
        ComputeMagneticDeclination("/nonexistent/magnetic", 40.0, -90.0, 0.0, 2026.0);
    EXPECT_EQ(d.nStatus, MagModelMissing);
    // and the real one still loads afterwards
    EXPECT_EQ(ComputeMagneticDeclination(kModelFolder, 40.0, -90.0, 0.0, 2026.0).nStatus, MagOk);
}

TEST(MagneticTest, DecimalYearCountsDaysFromTheFirstOfJanuary)
{
    EXPECT_DOUBLE_EQ(DecimalYear(2025, 1, 1), 2025.0);
    EXPECT_DOUBLE_EQ(DecimalYear(2026, 7, 2), 2026.0 + 182.0 / 365.0);
    EXPECT_DOUBLE_EQ(DecimalYear(2028, 3, 1), 2028.0 + 60.0 / 366.0);
    EXPECT_DOUBLE_EQ(DecimalYear(2029, 12, 31), 2029.0 + 364.0 / 365.0);
}

TEST(MagneticTest, MagneticAzimuthIsTrueLessDeclinationAroundTheCircle)
{
    EXPECT_DOUBLE_EQ(MagneticAzimuth(180.0, 3.5), 176.5);
    EXPECT_DOUBLE_EQ(MagneticAzimuth(10.0, 15.0), 355.0);
    EXPECT_DOUBLE_EQ(MagneticAzimuth(350.0, -15.0), 5.0);
    EXPECT_DOUBLE_EQ(MagneticAzimuth(0.0, 0.0), 0.0);
}

TEST(MagneticTest, TheModelIsFoundBesideTheInstalledShare)
{
    EXPECT_EQ(MagneticModelFolderFor("/usr/bin/ostraven").lexically_normal(),
              "/usr/share/ostraven/magnetic");
}

} // namespace
