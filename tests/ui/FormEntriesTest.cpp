// The text reader that the web form runs: the form's own list of fields
// over box texts, with the form's refusals, order, write-back and results.

#include "ui/model/FormEntries.h"
#include "ui/model/PointingReport.h"

#include "WorkedCaseEntries.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(FormEntries, TheOpenedFormShowsZeroAndRefusesTheFirstCount)
{
    const FormEntries opened = WriteFormEntries(FormValues{});
    for (const std::string& text : opened.texts)
        EXPECT_EQ(text, "0");
    for (const int choice : opened.choices)
        EXPECT_EQ(choice, 0);

    FormValues values;
    const FormCalculation c = CalculateForm(opened, values, FirstSatelliteBelowHorizon);
    EXPECT_EQ(c.kind, FormCalculation::Refused);
    EXPECT_EQ(c.refusal.controlId, IDC_SAT1_AZ_COUNT);
    EXPECT_EQ(c.refusal.message, "Please enter an integer between 40 and 65000.");
}

TEST(FormEntries, TheFirstBadEntryInTransferOrderIsReported)
{
    struct Row {
        const char* what;
        std::vector<std::pair<int, const char*>> texts;
        int refusedId;
        const char* message;
    };
    const Row rows[] = {
        {"satellite 2's degrees before satellite 1's",
         {{IDC_SAT1_LON_DEG, "x"}, {IDC_SAT2_LON_DEG, "181"}},
         IDC_SAT2_LON_DEG,
         "Please enter a number between 0 and 180."},
        {"satellite 1's minutes before satellite 2's",
         {{IDC_SAT2_LON_MIN, "60"}, {IDC_SAT1_LON_MIN, "59.5"}},
         IDC_SAT1_LON_MIN,
         "Please enter an integer."},
        {"a minutes box before a count",
         {{IDC_SAT2_LON_MIN, "+0"}, {IDC_SAT1_AZ_COUNT, "39"}},
         IDC_SAT2_LON_MIN,
         "Please enter an integer."},
        {"the latitude's own range",
         {{IDC_SITE_LAT_DEG, "1e999"}},
         IDC_SITE_LAT_DEG,
         "Please enter a number between 0 and 90."},
        {"the second count",
         {{IDC_SAT2_AZ_COUNT, "2147483648"}},
         IDC_SAT2_AZ_COUNT,
         "Please enter an integer between 40 and 65000."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FormEntries e = FirstWorkedCaseEntries();
        for (const auto& [id, text] : row.texts)
            e.Text(id) = text;
        FormValues values;
        const FormRefusal refusal = ReadFormEntries(e, values);
        EXPECT_EQ(refusal.controlId, row.refusedId);
        EXPECT_EQ(refusal.message, row.message);
    }
}

TEST(FormEntries, AValueRefusedByItsRangeIsStoredAndTheLaterOnesAreNot)
{
    FormEntries e = FirstWorkedCaseEntries();
    e.Text(IDC_SAT2_LON_DEG) = "181";
    FormValues values;
    values.m_dSat1LonDeg = 7.0;
    ReadFormEntries(e, values);
    EXPECT_EQ(values.m_dSiteLonDeg, 90.0);
    EXPECT_EQ(values.m_dSat2LonDeg, 181.0);
    EXPECT_EQ(values.m_dSat1LonDeg, 7.0);
}

// The Solution window's "%7ld": right-aligned in seven places.
std::string SevenWide(std::int32_t value)
{
    std::string digits = std::to_string(value);
    return std::string(digits.size() < 7 ? 7 - digits.size() : 0, ' ') + digits;
}

TEST(FormEntries, TheWorkedCasesAreSolved)
{
    for (const WorkedCase& worked : kWorkedCases) {
        SCOPED_TRACE(worked.name);
        FormValues values;
        const FormCalculation c =
            CalculateForm(WorkedCaseEntries(worked), values, FirstSatelliteBelowHorizon);
        if (worked.tooClose) {
            EXPECT_EQ(c.kind, FormCalculation::TooClose);
            continue;
        }
        ASSERT_EQ(c.kind, FormCalculation::Solved);
        EXPECT_EQ(c.solution.scaleFactor, SevenWide(worked.scale));
        EXPECT_EQ(c.solution.offset,
                  worked.offsetOutOfRange ? std::string("ERROR") : SevenWide(worked.offset));
        EXPECT_EQ(c.solution.constant, SevenWide(worked.constant));
    }
}

TEST(FormEntries, TooCloseClearsTheSatellitesAndShowsTheSiteInItsOwnForm)
{
    FormEntries e = FirstWorkedCaseEntries();
    e.Text(IDC_SITE_LAT_DEG) = "045.50";
    e.Text(IDC_SITE_LAT_MIN) = "07";
    e.Text(IDC_SAT2_LON_DEG) = "101";
    e.Choice(IDC_SITE_NORTH) = 1;
    FormValues values;
    const FormCalculation c = CalculateForm(e, values, FirstSatelliteBelowHorizon);
    ASSERT_EQ(c.kind, FormCalculation::TooClose);
    EXPECT_EQ(c.message, "Please choose two satellites with more seperation!");
    EXPECT_EQ(c.focusId, IDC_SAT1_LON_DEG);
    EXPECT_EQ(c.written.Text(IDC_SITE_LAT_DEG), "45.5");
    EXPECT_EQ(c.written.Text(IDC_SITE_LAT_MIN), "7");
    EXPECT_EQ(c.written.Text(IDC_SITE_LON_DEG), "90");
    for (const int id : {IDC_SAT1_LON_DEG, IDC_SAT1_LON_MIN, IDC_SAT1_AZ_COUNT, IDC_SAT2_LON_DEG,
                         IDC_SAT2_LON_MIN, IDC_SAT2_AZ_COUNT})
        EXPECT_EQ(c.written.Text(id), "0") << id;
    EXPECT_EQ(c.written.choices, (std::array<int, 4>{1, 1, 1, 1}));
}

} // namespace

TEST(FormEntries, ASatelliteBelowTheHorizonIsRefusedBeforeTheSolver)
{
    const char* const one = "Satellite 1 is below the horizon at this site. Check its longitude "
                            "and its East/West choice.";
    const char* const two = "Satellite 2 is below the horizon at this site. Check its longitude "
                            "and its East/West choice.";
    struct Row {
        const char* what;
        std::vector<std::pair<int, const char*>> texts;
        std::vector<std::pair<int, int>> choices;
        int refusedId;
        const char* message;
    };
    const Row rows[] = {
        {"satellite 1 on the wrong side", {}, {{IDC_SAT1_EAST, 0}}, IDC_SAT1_LON_DEG, one},
        {"satellite 2 on the wrong side", {}, {{IDC_SAT2_EAST, 0}}, IDC_SAT2_LON_DEG, two},
        {"both below: satellite 1 is named",
         {},
         {{IDC_SAT1_EAST, 0}, {IDC_SAT2_EAST, 0}},
         IDC_SAT1_LON_DEG,
         one},
        {"too close and below: the horizon is told",
         {{IDC_SAT2_LON_DEG, "101"}},
         {{IDC_SAT1_EAST, 0}, {IDC_SAT2_EAST, 0}},
         IDC_SAT1_LON_DEG,
         one},
        {"a site past the pole sees no satellite",
         {{IDC_SITE_LAT_DEG, "90"}, {IDC_SITE_LAT_MIN, "59"}},
         {},
         IDC_SAT1_LON_DEG,
         one},
        {"a bad count is still refused first",
         {{IDC_SAT2_AZ_COUNT, "39"}},
         {{IDC_SAT1_EAST, 0}},
         IDC_SAT2_AZ_COUNT,
         "Please enter an integer between 40 and 65000."},
    };
    for (const Row& row : rows) {
        FormEntries e = FirstWorkedCaseEntries();
        for (const auto& [id, text] : row.texts)
            e.Text(id) = text;
        for (const auto& [id, choice] : row.choices)
            e.Choice(id) = choice;
        FormValues values;
        const FormCalculation c = CalculateForm(e, values, FirstSatelliteBelowHorizon);
        EXPECT_EQ(c.kind, FormCalculation::Refused) << row.what;
        EXPECT_EQ(c.refusal.controlId, row.refusedId) << row.what;
        EXPECT_EQ(c.refusal.message, row.message) << row.what;
    }
}

TEST(FormEntries, TheHorizonRefusalLeavesTheFieldsAsRead)
{
    FormEntries e = FirstWorkedCaseEntries();
    e.Choice(IDC_SAT1_EAST) = 0;
    FormValues values;
    CalculateForm(e, values, FirstSatelliteBelowHorizon);
    // Nothing is cleared, as after any refused entry.
    EXPECT_EQ(values.m_dSat1LonDeg, 101.0);
    EXPECT_EQ(values.m_nSat1AzCount, 30000);
    EXPECT_EQ(values.m_nSat2AzCount, 34000);
}
