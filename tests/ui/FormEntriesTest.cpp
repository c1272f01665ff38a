// The text reader that the web form runs: the form's own list of fields
// over box texts, with the form's refusals, order and write-back.

#include "ui/model/FormEntries.h"

#include "WorkedCaseEntries.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every text written from default values is "0" and every choice 0. Read back, the boxes before
// the first count accept "0", so the first count, below its 40, is the first refusal.
TEST(FormEntries, TheOpenedFormShowsZeroAndRefusesTheFirstCount)
{
    const FormEntries opened = WriteFormEntries(FormValues{});
    for (const std::string& text : opened.texts)
        EXPECT_EQ(text, "0");
    for (const int choice : opened.choices)
        EXPECT_EQ(choice, 0);

    FormValues values;
    const FormRefusal refusal = ReadFormEntries(opened, values);
    EXPECT_EQ(refusal.controlId, IDC_SAT1_AZ_COUNT);
    EXPECT_EQ(refusal.message, "Please enter an integer between 40 and 65000.");
}

// Each row spoils one or two entries of a case that otherwise reads. When two are spoiled, the one
// refused shows which is transferred first. "+0" fails as an integer, "1e999" reads as infinity
// and fails the 0 to 90 range, and "2147483648" saturates and then fails the count's range.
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
        // Fresh entries for each row, so one row's changes never carry into the next.
        FormEntries e = FirstWorkedCaseEntries();
        for (const auto& [id, text] : row.texts)
            e.Text(id) = text;
        FormValues values;
        const FormRefusal refusal = ReadFormEntries(e, values);
        EXPECT_EQ(refusal.controlId, row.refusedId);
        EXPECT_EQ(refusal.message, row.message);
    }
}

// The read stops at the first refusal but still stores the refused value. The site's longitude,
// read earlier, holds the worked case's 90, and satellite 2's 181 is kept. Satellite 1's degrees
// come later in the order, so they keep the 7 set here.
TEST(FormEntries, AValueRefusedByItsRangeIsStoredAndTheLaterOnesAreNot)
{
    FormEntries e = FirstWorkedCaseEntries();
    e.Text(IDC_SAT2_LON_DEG) = "181";
    FormValues values;
    // A value the read would overwrite, so an untouched field can be told apart.
    values.m_dSat1LonDeg = 7.0;
    ReadFormEntries(e, values);
    EXPECT_EQ(values.m_dSiteLonDeg, 90.0);
    EXPECT_EQ(values.m_dSat2LonDeg, 181.0);
    EXPECT_EQ(values.m_dSat1LonDeg, 7.0);
}

} // namespace
