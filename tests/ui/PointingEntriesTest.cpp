// The Pointing window's reading without its window, as the web form runs
// it: what opening it from the form gives, and the window's own boxes read
// in its order with its refusals.

#include "ui/model/PointingEntries.h"
#include "ui/model/Messages.h"

#include "WorkedCaseEntries.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(PointingEntries, OpeningTakesTheFormsAnglesAndTheCountsWhenBothAreGood)
{
    const PointingOpening opened = OpenPointingFromForm(FirstWorkedCaseEntries());
    ASSERT_EQ(opened.refusal.controlId, 0);
    EXPECT_EQ(opened.values.m_dSiteLatitude, 40.0);
    EXPECT_EQ(opened.values.m_dSiteLongitude, -90.0);
    EXPECT_EQ(opened.values.m_dSat1Longitude, -101.0);
    EXPECT_EQ(opened.values.m_dSat2Longitude, -72.0);
    EXPECT_TRUE(opened.values.m_bCountsRead);
    EXPECT_EQ(opened.values.m_nSat1AzCount, 30000);
    EXPECT_EQ(opened.values.m_nSat2AzCount, 34000);
    const PointingReportInput in = MakePointingInput(opened.values, {}, {});
    EXPECT_EQ(in.nSat1Count, 30000);
    EXPECT_EQ(in.nSat2Count, 34000);
    EXPECT_FALSE(in.nNowUtcSeconds.has_value()); // no clock, no Sun

    // A count that the form would refuse leaves both out, without a word.
    for (const char* count : {"", "39", "65001", "3x"}) {
        SCOPED_TRACE(count);
        FormEntries e = FirstWorkedCaseEntries();
        e.Text(IDC_SAT2_AZ_COUNT) = count;
        const PointingOpening quiet = OpenPointingFromForm(e);
        EXPECT_EQ(quiet.refusal.controlId, 0);
        EXPECT_FALSE(quiet.values.m_bCountsRead);
        const PointingReportInput quietIn = MakePointingInput(quiet.values, {}, {});
        EXPECT_FALSE(quietIn.nSat1Count.has_value());
        EXPECT_FALSE(quietIn.nSat2Count.has_value());
    }
}

TEST(PointingEntries, OpeningRefusesTheFormsFirstBadAngleAndASitePastThePole)
{
    const struct {
        int box;
        const char* text;
        int refusedAt;
        const char* message;
    } cases[] = {
        {IDC_SITE_LAT_MIN, "61", IDC_SITE_LAT_MIN, "Please enter an integer between 0 and 59."},
        {IDC_SAT1_LON_DEG, "181", IDC_SAT1_LON_DEG, "Please enter a number between 0 and 180."},
        {IDC_SITE_LON_DEG, "", IDC_SITE_LON_DEG, kMsgParseReal},
        {IDC_SITE_LAT_MIN, "30", 0, ""}, // 40 degrees 30: fine
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FormEntries e = FirstWorkedCaseEntries();
        e.Text(c.box) = c.text;
        const PointingOpening opened = OpenPointingFromForm(e);
        EXPECT_EQ(opened.refusal.controlId, c.refusedAt);
        EXPECT_EQ(opened.refusal.message, std::string(c.message));
    }
    FormEntries pole = FirstWorkedCaseEntries();
    // 90 degrees and a minute. (Assigned a character at a time: GCC 12
    // warns of a false overlap in the string's copy of a literal here.)
    pole.Text(IDC_SITE_LAT_DEG).assign(2, '9').back() = '0';
    pole.Text(IDC_SITE_LAT_MIN).assign(1, '1');
    const PointingOpening past = OpenPointingFromForm(pole);
    EXPECT_EQ(past.refusal.controlId, IDC_SITE_LAT_DEG);
    EXPECT_EQ(past.refusal.message, kMsgPointingPastPole);
}

TEST(PointingEntries, TheWindowsBoxesInTheirOrderWithTheirRules)
{
    const struct {
        const char* name;
        PointingEntries entries;
        int refusedAt;
        double height;
        std::optional<double> sat3;
        std::optional<int> count;
    } cases[] = {
        {"as it opens", InitialPointingEntries(), 0, 0.0, std::nullopt, std::nullopt},
        {"a signed height", {"-12.5", "", "junk", "", 0}, 0, -12.5, std::nullopt, std::nullopt},
        {"height too high", {"10001", "87", "0", "", 1}, IDC_PT_HEIGHT, 0, {}, {}},
        {"height not a number", {"1,5", "", "0", "", 0}, IDC_PT_HEIGHT, 0, {}, {}},
        {"satellite 3 without a count", {"0", "87", "30", "", 1}, 0, 0.0, -87.5, std::nullopt},
        {"satellite 3 east with a count", {"0", "10", "0", "31950", 0}, 0, 0.0, 10.0, 31950},
        {"satellite 3 past 180", {"0", "181", "0", "", 0}, IDC_PT_SAT3_LON_DEG, 0, {}, {}},
        {"its minutes", {"0", "87", "60", "", 0}, IDC_PT_SAT3_LON_MIN, 0, {}, {}},
        {"its count", {"0", "87", "0", "39", 0}, IDC_PT_SAT3_AZ_COUNT, 0, {}, {}},
        // No third satellite: its count is not read, whatever it holds.
        {"a count without a satellite", {"0", " ", "x", "junk", 0}, 0, 0.0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PointingValues values;
        values.m_strSat3LonDeg = "1"; // left from an earlier read
        const FormRefusal refusal = ReadPointingEntries(c.entries, values);
        EXPECT_EQ(refusal.controlId, c.refusedAt);
        EXPECT_EQ(refusal.message.empty(), c.refusedAt == 0);
        if (c.refusedAt != 0)
            continue;
        const PointingReportInput in = MakePointingInput(values, {}, {});
        EXPECT_EQ(in.dSiteHeightM, c.height);
        EXPECT_EQ(in.dSat3LongitudeDeg, c.sat3);
        EXPECT_EQ(in.nSat3Count, c.count);
    }
}

TEST(PointingEntries, TheListNamesTheBoxesInTheOrderTheWindowReadsThem)
{
    // The page sends the boxes' texts in this order: it must be the list's,
    // not the control numbers'.
    const std::array<int, 4> expected = {IDC_PT_HEIGHT, IDC_PT_SAT3_LON_DEG, IDC_PT_SAT3_LON_MIN,
                                         IDC_PT_SAT3_AZ_COUNT};
    EXPECT_EQ(PointingBoxIds(), expected);
    EXPECT_EQ(PointingGroupId(), IDC_PT_SAT3_EAST);
    const PointingEntries opening = InitialPointingEntries();
    EXPECT_EQ(opening.Text(IDC_PT_HEIGHT), "0");
    EXPECT_EQ(opening.Text(IDC_PT_SAT3_LON_DEG), "");
    EXPECT_EQ(opening.Text(IDC_PT_SAT3_LON_MIN), "0");
    EXPECT_EQ(opening.Text(IDC_PT_SAT3_AZ_COUNT), "");
    EXPECT_EQ(opening.sat3Side, 0);
    EXPECT_THROW((void)opening.Text(IDC_PT_DECLINATION), std::out_of_range);

    // What is read is written back as the window shows it.
    PointingValues values;
    const PointingEntries typed{{"12.5", "87", "30", "31950"}, 1};
    ASSERT_EQ(ReadPointingEntries(typed, values).controlId, 0);
    const PointingEntries written = WritePointingEntries(values);
    EXPECT_EQ(written.texts, typed.texts);
    EXPECT_EQ(written.sat3Side, 1);
}

} // namespace
