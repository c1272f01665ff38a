// The window "Calibrate from more satellites...": its opening from the form,
// its reading of the rows, its refusals and what Calculate shows, against
// the form's solver and the fit's own report.

#include "WorkedCaseEntries.h"

#include "engine/AzimuthCalibration.h"
#include "platform/Win.h"
#include "ui/model/FitModel.h"
#include "ui/model/FitReport.h"
#include "ui/model/Messages.h"
#include "ui/model/SignedAngle.h"
#include "ui/model/SolutionModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// The shown text of a control; fails the test when it is not listed.
std::string ShownOf(const ShownTexts& shown, int id)
{
    for (const ShownText& s : shown) {
        if (s.controlId == id)
            return s.text;
    }
    ADD_FAILURE() << "control " << id << " is not shown";
    return {};
}

// The window opened on the first worked case.
FitEntries OpenedOnFirstCase(FitValues& values)
{
    const FitOpening opening = OpenFitFromForm(FirstWorkedCaseEntries());
    EXPECT_EQ(opening.refusal.controlId, 0) << opening.refusal.message;
    values = opening.values;
    return WriteFitEntries(values);
}

// A row typed in: degrees, minutes, 0 East or 1 West, count.
void Type(FitEntries& e, int row, std::string deg, std::string min, int side, std::string count)
{
    e.Text(FitRowId(row, kFitLonDeg)) = std::move(deg);
    e.Text(FitRowId(row, kFitLonMin)) = std::move(min);
    e.Choice(FitRowId(row, kFitEast)) = side;
    e.Text(FitRowId(row, kFitCount)) = std::move(count);
}

TEST(FitModel, OpensWithTheFormsSiteAndSatellites)
{
    FitValues values;
    const FitEntries e = OpenedOnFirstCase(values);
    EXPECT_DOUBLE_EQ(values.m_dSiteLatitude, 40.0);
    EXPECT_DOUBLE_EQ(values.m_dSiteLongitude, -90.0);
    EXPECT_EQ(e.Text(FitRowId(0, kFitLonDeg)), "101");
    EXPECT_EQ(e.Choice(FitRowId(0, kFitEast)), 1);
    EXPECT_EQ(e.Text(FitRowId(0, kFitCount)), "30000");
    EXPECT_EQ(e.Text(FitRowId(1, kFitLonDeg)), "72");
    EXPECT_EQ(e.Text(FitRowId(1, kFitCount)), "34000");
    for (int row = 2; row < kFitRows; ++row) {
        EXPECT_EQ(e.Text(FitRowId(row, kFitLonDeg)), "") << row;
        EXPECT_EQ(e.Text(FitRowId(row, kFitCount)), "") << row;
    }
}

TEST(FitModel, OpeningWithoutCountsLeavesThemBlankAndRefusesWhatTheFormRefuses)
{
    FormEntries form = FirstWorkedCaseEntries();
    form.Text(IDC_SAT2_AZ_COUNT) = "";
    FitOpening opening = OpenFitFromForm(form);
    ASSERT_EQ(opening.refusal.controlId, 0);
    const FitEntries e = WriteFitEntries(opening.values);
    EXPECT_EQ(e.Text(FitRowId(0, kFitCount)), "");
    EXPECT_EQ(e.Text(FitRowId(1, kFitCount)), "");

    form.Text(IDC_SITE_LON_DEG) = "181";
    opening = OpenFitFromForm(form);
    EXPECT_EQ(opening.refusal.controlId, IDC_SITE_LON_DEG);
    EXPECT_FALSE(opening.refusal.message.empty());
}

TEST(FitModel, RefusesTheFirstBadEntryInItsBox)
{
    struct Case {
        const char* name;
        int row;
        const char* deg;
        const char* min;
        const char* count;
        int focus;
        std::string message;
    };
    const Case cases[] = {
        {"degrees not a number", 2, "8x", "0", "31000", FitRowId(2, kFitLonDeg), kMsgParseReal},
        {"degrees past 180", 2, "181", "0", "31000", FitRowId(2, kFitLonDeg),
         FillMessage(kMsgParseRealRange, "0", "180")},
        {"minutes past 59", 2, "87", "60", "31000", FitRowId(2, kFitLonMin),
         FillMessage(kMsgParseIntRange, "0", "59")},
        {"count below 40", 2, "87", "0", "39", FitRowId(2, kFitCount),
         FillMessage(kMsgParseIntRange, "40", "65000")},
        {"count missing", 5, "87", "0", "", FitRowId(5, kFitCount), kMsgParseInt},
        {"below the horizon", 3, "90", "0", "31000", FitRowId(3, kFitLonDeg),
         FillMessage(kMsgSatelliteBelowHorizon, "4")},
    };
    for (const Case& c : cases) {
        FitValues values;
        FitEntries e = OpenedOnFirstCase(values);
        // 90 degrees East is far round the world from 90 West.
        Type(e, c.row, c.deg, c.min, c.focus == FitRowId(3, kFitLonDeg) ? 0 : 1, c.count);
        const FitCalculation calc = CalculateFitEntries(e, values);
        EXPECT_EQ(calc.refusal.controlId, c.focus) << c.name;
        EXPECT_EQ(calc.refusal.message, c.message) << c.name;
        EXPECT_TRUE(calc.shown.empty()) << c.name;
    }
}

TEST(FitModel, NeedsTwoRowsAndFocusesTheFirstEmptyOne)
{
    FitValues values;
    FitEntries e = OpenedOnFirstCase(values);
    e.Text(FitRowId(0, kFitLonDeg)) = " ";
    const FitCalculation calc = CalculateFitEntries(e, values);
    EXPECT_EQ(calc.refusal.controlId, FitRowId(0, kFitLonDeg));
    EXPECT_EQ(calc.refusal.message, kMsgFitNeedsTwo);
}

TEST(FitModel, TwoRowsShowTheSolutionWindowsTexts)
{
    for (const WorkedCase& c : kWorkedCases) {
        if (c.tooClose)
            continue;
        const FitOpening opening = OpenFitFromForm(WorkedCaseEntries(c));
        ASSERT_EQ(opening.refusal.controlId, 0) << c.name;
        FitValues values = opening.values;
        const FitCalculation calc = CalculateFitEntries(WriteFitEntries(values), values);
        if (calc.refusal.controlId != 0)
            continue; // a case the form refuses at the horizon
        const SolutionFields expected = MakeSolutionFields(SolveAzimuthCalibration(
            {c.siteLat, c.siteLon, c.sat1Lon, c.sat2Lon, c.count1, c.count2}));
        EXPECT_EQ(ShownOf(calc.shown, IDC_FIT_SCALE_FACTOR), expected.m_strAzScaleFactor) << c.name;
        EXPECT_EQ(ShownOf(calc.shown, IDC_FIT_OFFSET), expected.m_strAzOffset) << c.name;
        EXPECT_EQ(ShownOf(calc.shown, IDC_FIT_CONSTANT), expected.m_strAzConstant) << c.name;
    }
}

TEST(FitModel, EachRowShowsItsOwnSatellitesDifferencesAndTheWorstIsNamedByItsRow)
{
    FitValues values;
    FitEntries e = OpenedOnFirstCase(values);
    // Rows 1, 2, 4 and 6 filled, rows 3 and 5 left empty: row 4 read on the
    // form's line, row 6 a degree off it (the line runs at 12.30 counts a
    // tenth of a degree).
    const AzimuthCalibrationInput form{40.0, -90.0, -101.0, -72.0, 30000, 34000};
    const auto onLine = [&](double lon) {
        return static_cast<int>(std::lround(PredictThirdSatelliteCount(form, lon).dPredictedCount));
    };
    const int count4 = onLine(-87.0);
    const int count6 = onLine(-97.0) + 123;
    Type(e, 3, "87", "0", 1, std::to_string(count4));
    Type(e, 5, "97", "0", 1, std::to_string(count6));
    const FitCalculation calc = CalculateFitEntries(e, values);
    ASSERT_EQ(calc.refusal.controlId, 0) << calc.refusal.message;
    ASSERT_TRUE(calc.report);
    EXPECT_EQ(calc.rows, (std::vector<int>{0, 1, 3, 5}));

    const FitReport expected = MakeFitReport(
        {40.0, -90.0, {{-101.0, 30000}, {-72.0, 34000}, {-87.0, count4}, {-97.0, count6}}});
    for (std::size_t i = 0; i < calc.rows.size(); ++i) {
        EXPECT_EQ(ShownOf(calc.shown, FitRowId(calc.rows[i], kFitOffLine)),
                  expected.satellites[i].strResidual);
        EXPECT_EQ(ShownOf(calc.shown, FitRowId(calc.rows[i], kFitOffOthers)),
                  expected.satellites[i].strOthersDifference);
    }
    for (const int empty : {2, 4, 6, 7}) {
        EXPECT_EQ(ShownOf(calc.shown, FitRowId(empty, kFitOffLine)), "");
        EXPECT_EQ(ShownOf(calc.shown, FitRowId(empty, kFitOffOthers)), "");
    }
    EXPECT_EQ(ShownOf(calc.shown, IDC_FIT_SCALE_FACTOR),
              FormatResultText(expected.result.nScaleFactor));
    EXPECT_EQ(ShownOf(calc.shown, IDC_FIT_CONSTANT), FormatResultText(expected.result.nConstant));
    // The report names the fourth satellite it was given; the window names
    // the row it stands in.
    const std::string verdict = ShownOf(calc.shown, IDC_FIT_VERDICT);
    ASSERT_EQ(expected.result.nStatus, AzimuthFitStatus::PoorFit);
    EXPECT_EQ(expected.result.nWorst, 4);
    EXPECT_EQ(verdict.rfind("Satellite 6's count is ", 0), 0u) << verdict;
    EXPECT_NE(verdict.find("off the line through the others."), std::string::npos) << verdict;
}

TEST(FitModel, ReadingsOnTheLineSaySo)
{
    FitValues values;
    FitEntries e = OpenedOnFirstCase(values);
    const AzimuthCalibrationInput form{40.0, -90.0, -101.0, -72.0, 30000, 34000};
    const int count =
        static_cast<int>(std::lround(PredictThirdSatelliteCount(form, -87.0).dPredictedCount));
    FitCalculation calc = CalculateFitEntries(e, values);
    EXPECT_EQ(ShownOf(calc.shown, IDC_FIT_VERDICT), kMsgFitTwoOnly);
    Type(e, 2, "87", "0", 1, std::to_string(count));
    calc = CalculateFitEntries(e, values);
    EXPECT_EQ(ShownOf(calc.shown, IDC_FIT_VERDICT), kMsgFitAllOnLine);
}

TEST(FitModel, TheColumnHoldsEveryControlOnce)
{
    std::vector<int> seen;
    for (const ColumnSection& section : FitColumn())
        for (const ColumnRow& row : section.rows)
            seen.insert(seen.end(), row.controls.begin(), row.controls.end());
    std::vector<int> expected;
    for (int row = 0; row < kFitRows; ++row)
        for (const int offset :
             {kFitLonDeg, kFitLonMin, kFitEast, kFitCount, kFitOffLine, kFitOffOthers})
            expected.push_back(FitRowId(row, offset));
    for (const int id : {IDC_FIT_CALCULATE, IDC_FIT_SCALE_FACTOR, IDC_FIT_OFFSET, IDC_FIT_CONSTANT,
                         IDC_FIT_VERDICT, IDC_FIT_HELP, IDCANCEL})
        expected.push_back(id);
    EXPECT_EQ(seen, expected);
}

} // namespace
