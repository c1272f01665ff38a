// The input form's model: its opening, the step of Calculate that both
// front ends run (message, write back, Solution window, focus, in that
// order), and the choice that a system command makes.

#include "ui/model/FormModel.h"
#include "ui/model/PointingReport.h"

#include "WorkedCaseEntries.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// Compared in full against the step's message text, so any change in wording must be made here
// too.
constexpr const char* kSat1Below = "Satellite 1 is below the horizon at this site. Check its "
                                   "longitude and its East/West choice.";
constexpr const char* kSat2Below = "Satellite 2 is below the horizon at this site. Check its "
                                   "longitude and its East/West choice.";
constexpr const char* kCountRange = "Please enter an integer between 40 and 65000.";
constexpr const char* kTooClose = "Please choose two satellites with more seperation!";

// The opening is the same all-zero form that the write of default values gives, plus the focus to
// set.
TEST(FormModel, OpensWithZeroesAndTheFocusInTheLatitude)
{
    const FormOpening opening = OpenForm();
    for (const std::string& text : opening.entries.texts)
        EXPECT_EQ(text, "0");
    for (const int choice : opening.entries.choices)
        EXPECT_EQ(choice, 0);
    EXPECT_EQ(opening.focusId, IDC_SITE_LAT_DEG);
}

// Each press of Calculate from the worked case, changed as the row says:
// what the window is asked to do.
TEST(FormModel, EachPressOfCalculateAsksForOneStep)
{
    // One row per press: the entries to change, and the kind, message, focus and selection the
    // window is told to use.
    struct Row {
        const char* what;
        std::vector<std::pair<int, const char*>> texts;
        std::vector<std::pair<int, int>> choices;
        FormStep::Kind kind;
        const char* message; // nullptr: no message box
        int focusId;
        bool selectAll;
    };
    // The rows fix the order of the checks. A bad entry comes before the horizon, satellite 1
    // before satellite 2, and the horizon before the separation check. Two equal longitudes (101
    // and 101) count as too close. A site at 90 degrees 59 minutes passes the read yet sees no
    // satellite. Only refusals select the focused box's text.
    const Row rows[] = {
        {"the worked case is solved", {}, {}, FormStep::Solved, nullptr, IDC_SITE_LAT_DEG, false},
        {"a refused entry",
         {{IDC_SAT1_AZ_COUNT, "39"}},
         {},
         FormStep::Refused,
         kCountRange,
         IDC_SAT1_AZ_COUNT,
         true},
        {"satellite 1 on the wrong side",
         {},
         {{IDC_SAT1_EAST, 0}},
         FormStep::Refused,
         kSat1Below,
         IDC_SAT1_LON_DEG,
         true},
        {"satellite 2 on the wrong side",
         {},
         {{IDC_SAT2_EAST, 0}},
         FormStep::Refused,
         kSat2Below,
         IDC_SAT2_LON_DEG,
         true},
        {"both below: satellite 1 is named",
         {},
         {{IDC_SAT1_EAST, 0}, {IDC_SAT2_EAST, 0}},
         FormStep::Refused,
         kSat1Below,
         IDC_SAT1_LON_DEG,
         true},
        {"too close and below: the horizon is told",
         {{IDC_SAT2_LON_DEG, "101"}},
         {{IDC_SAT1_EAST, 0}, {IDC_SAT2_EAST, 0}},
         FormStep::Refused,
         kSat1Below,
         IDC_SAT1_LON_DEG,
         true},
        {"a site past the pole sees no satellite",
         {{IDC_SITE_LAT_DEG, "90"}, {IDC_SITE_LAT_MIN, "59"}},
         {},
         FormStep::Refused,
         kSat1Below,
         IDC_SAT1_LON_DEG,
         true},
        {"a bad count is still refused before the horizon",
         {{IDC_SAT2_AZ_COUNT, "39"}},
         {{IDC_SAT1_EAST, 0}},
         FormStep::Refused,
         kCountRange,
         IDC_SAT2_AZ_COUNT,
         true},
        {"the same satellite twice is too close",
         {{IDC_SAT2_LON_DEG, "101"}},
         {},
         FormStep::TooClose,
         kTooClose,
         IDC_SAT1_LON_DEG,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FormEntries e = FirstWorkedCaseEntries();
        for (const auto& [id, text] : row.texts)
            e.Text(id) = text;
        for (const auto& [id, choice] : row.choices)
            e.Choice(id) = choice;
        FormValues values;
        // The horizon test is passed in as a function, and FirstSatelliteBelowHorizon is the one
        // used throughout. Only the step is kept here; the written entries are checked further
        // down.
        const FormStep step = CalculateForm(e, values, FirstSatelliteBelowHorizon).step;
        EXPECT_EQ(step.kind, row.kind);
        // A message is shown exactly when the row names one, and an unshown message has empty
        // text.
        EXPECT_EQ(step.message.Shows(), row.message != nullptr);
        EXPECT_EQ(step.message.text, row.message ? row.message : "");
        // Only the too-close step writes entries back to the window.
        EXPECT_EQ(step.writeBack, row.kind == FormStep::TooClose);
        EXPECT_EQ(step.focusId, row.focusId);
        EXPECT_EQ(step.selectAll, row.selectAll);
        // A step that did not solve carries an empty solution, so the window has nothing stale to
        // show.
        if (row.kind != FormStep::Solved) {
            EXPECT_TRUE(step.solution.m_strAzOffset.empty());
        }
    }
}

// The Solution window's "%7ld": right-aligned in seven places.
std::string SevenWide(std::int32_t value)
{
    // Pads with blanks on the left up to seven characters and never cuts. For example, 1234 gives
    // three blanks then "1234", -5 gives five blanks then "-5", and an eight-character number
    // comes back unchanged.
    std::string digits = std::to_string(value);
    return std::string(digits.size() < 7 ? 7 - digits.size() : 0, ' ') + digits;
}

TEST(FormModel, TheSolvedStepCarriesTheSolutionWindowsTextsForEveryWorkedCase)
{
    // Every worked case is pressed through the whole form, entries included, not only through the
    // calculation.
    for (const WorkedCase& worked : kWorkedCases) {
        SCOPED_TRACE(worked.name);
        FormValues values;
        const FormStep step =
            CalculateForm(WorkedCaseEntries(worked), values, FirstSatelliteBelowHorizon).step;
        // A too-close case has no solution to compare, so only its kind is checked.
        if (worked.tooClose) {
            EXPECT_EQ(step.kind, FormStep::TooClose);
            continue;
        }
        // ASSERT, since the solution texts below mean nothing unless the step solved.
        ASSERT_EQ(step.kind, FormStep::Solved);
        EXPECT_EQ(step.solution.m_strAzScaleFactor, SevenWide(worked.scale));
        // An offset out of range shows the word ERROR in place of the padded number.
        EXPECT_EQ(step.solution.m_strAzOffset,
                  worked.offsetOutOfRange ? std::string("ERROR") : SevenWide(worked.offset));
        EXPECT_EQ(step.solution.m_strAzConstant, SevenWide(worked.constant));
    }
}

// The desktop reads with its field transfer and then runs the step after
// the read alone: the same step as the texts' whole press.
TEST(FormModel, TheStepAfterTheReadIsTheWholePressOnceEveryEntryIsRead)
{
    // One case per outcome, each changing one choice of the worked case.
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"solved", {IDC_SITE_EAST, 1}},
        {"below the horizon", {IDC_SAT1_EAST, 0}},
    };
    for (const auto& [what, choice] : cases) {
        SCOPED_TRACE(what);
        FormEntries e = FirstWorkedCaseEntries();
        e.Choice(choice.first) = choice.second;
        FormValues whole;
        const FormStep pressed = CalculateForm(e, whole, FirstSatelliteBelowHorizon).step;
        FormValues read;
        // A control id of 0 means the read refused nothing, so the step after it sees every value.
        ASSERT_EQ(ReadFormEntries(e, read).controlId, 0);
        // Takes only the values read, not the texts, so it gives the same step however the entries
        // were read.
        const FormStep after = CalculateAfterRead(read, FirstSatelliteBelowHorizon);
        EXPECT_EQ(after.kind, pressed.kind);
        EXPECT_EQ(after.message.text, pressed.message.text);
        EXPECT_EQ(after.focusId, pressed.focusId);
        EXPECT_EQ(after.solution.m_strAzConstant, pressed.solution.m_strAzConstant);
    }
}

// The too-close write-back rewrites the site's texts from their values. "045.50" reads as 45.5 and
// is written "45.5", and "07" becomes "7". Every satellite box returns to "0" and all four choices
// come back as 1.
TEST(FormModel, TooCloseClearsTheSatellitesAndWritesTheSiteInItsOwnForm)
{
    FormEntries e = FirstWorkedCaseEntries();
    e.Text(IDC_SITE_LAT_DEG) = "045.50";
    e.Text(IDC_SITE_LAT_MIN) = "07";
    e.Text(IDC_SAT2_LON_DEG) = "101";
    e.Choice(IDC_SITE_NORTH) = 1;
    FormValues values;
    const FormCalculation c = CalculateForm(e, values, FirstSatelliteBelowHorizon);
    ASSERT_EQ(c.step.kind, FormStep::TooClose);
    EXPECT_EQ(c.written.Text(IDC_SITE_LAT_DEG), "45.5");
    EXPECT_EQ(c.written.Text(IDC_SITE_LAT_MIN), "7");
    EXPECT_EQ(c.written.Text(IDC_SITE_LON_DEG), "90");
    for (const int id : {IDC_SAT1_LON_DEG, IDC_SAT1_LON_MIN, IDC_SAT1_AZ_COUNT, IDC_SAT2_LON_DEG,
                         IDC_SAT2_LON_MIN, IDC_SAT2_AZ_COUNT})
        EXPECT_EQ(c.written.Text(id), "0") << id;
    // The expected choices are all 1, whatever the entries held before the press.
    EXPECT_EQ(c.written.choices, (std::array<int, 4>{1, 1, 1, 1}));
    // The values behind the boxes are cleared the same way.
    EXPECT_EQ(values.m_dSat1LonDeg, 0.0);
    EXPECT_EQ(values.m_nSat2AzCount, 0);
    EXPECT_EQ(values.m_dSiteLatDeg, 45.5);
}

// A horizon refusal comes after a complete read, so every value stays as read, counts included,
// and nothing is cleared.
TEST(FormModel, ARefusalLeavesTheFieldsAsReadAndWritesNothingBack)
{
    FormEntries e = FirstWorkedCaseEntries();
    e.Choice(IDC_SAT1_EAST) = 0;
    FormValues values;
    const FormCalculation c = CalculateForm(e, values, FirstSatelliteBelowHorizon);
    EXPECT_FALSE(c.step.writeBack);
    EXPECT_EQ(values.m_dSat1LonDeg, 101.0);
    EXPECT_EQ(values.m_nSat1AzCount, 30000);
    EXPECT_EQ(values.m_nSat2AzCount, 34000);
}

TEST(FormModel, ASystemCommandOpensAboutPointingOrNothingOfItsOwn)
{
    // The system's low four bits are ignored, so IDM_POINTING + 3 still chooses Pointing. Commands
    // that match neither, Close among them, give Default, which leaves the command to the window's
    // own handling.
    const std::pair<unsigned, FormMenuChoice> rows[] = {
        {IDM_ABOUT, FormMenuChoice::About},
        {IDM_ABOUT | 0xF, FormMenuChoice::About}, // the low four bits are the system's
        {IDM_POINTING, FormMenuChoice::Pointing},
        {IDM_POINTING + 3, FormMenuChoice::Pointing},
        {0, FormMenuChoice::Default},
        {0x20, FormMenuChoice::Default},
        {0xF060, FormMenuChoice::Default}, // Close
        {0x10010, FormMenuChoice::About},  // only the mask's bits are compared
    };
    // The command id is printed with a failure, since the rows carry no names.
    for (const auto& [id, choice] : rows)
        EXPECT_EQ(ChooseFormSystemCommand(id), choice) << id;
}

} // namespace
