// The Solution window's model: its texts from the solver's result, the
// order of its list, what it shows and reads out, and what Copy takes.

#include "ui/model/SolutionModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(SolutionModel, AResultIsWrittenRightAlignedInSevenCharacters)
{
    // Values up to seven digits get leading blanks to width seven, so 1234 gives three blanks and
    // then 1234; wider values such as 12345678 or INT32_MIN come out whole and are not cut.
    const std::pair<std::int32_t, const char*> rows[] = {
        {1234, "   1234"},         {0, "      0"},         {-5, "     -5"},
        {1234567, "1234567"},      {12345678, "12345678"}, {INT32_MIN, "-2147483648"},
        {INT32_MAX, "2147483647"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(FormatResultText(value), text) << value;
}

TEST(SolutionModel, TheOffsetOutOfRangeIsErrorAndTheOthersStillShow)
{
    AzimuthCalibrationResult result{};
    result.nScaleFactor = 348002;
    result.nOffset = 77;
    result.nConstant = 1993902;
    // Setting the flag turns only the offset text into "ERROR", while the scale factor and
    // constant keep their padding; clearing it brings back "     77".
    result.bOffsetOutOfRange = true;
    const SolutionFields fields = MakeSolutionFields(result);
    EXPECT_EQ(fields.m_strAzScaleFactor, " 348002");
    EXPECT_EQ(fields.m_strAzOffset, "ERROR");
    EXPECT_EQ(fields.m_strAzConstant, "1993902");
    result.bOffsetOutOfRange = false;
    EXPECT_EQ(MakeSolutionFields(result).m_strAzOffset, "     77");
}

// The transfer runs offset, scale factor, constant, each at most 20
// characters long.
TEST(SolutionModel, TheListPutsTheOffsetFirst)
{
    struct Recorder {
        std::vector<std::pair<int, std::string>> seen;
        // Each call is recorded as its id and text, so the vector holds the visit order.
        bool Text(int id, std::string& text, int maxChars)
        {
            EXPECT_EQ(maxChars, 20);
            seen.emplace_back(id, text);
            return true;
        }
    };
    // The one-letter texts make the order of the fields plain in the expected list.
    SolutionFields fields{"o", "s", "c"};
    Recorder recorder;
    VisitSolutionFields(fields, recorder);
    const std::vector<std::pair<int, std::string>> expected = {
        {IDC_AZ_OFFSET, "o"}, {IDC_AZ_SCALE_FACTOR, "s"}, {IDC_AZ_CONSTANT, "c"}};
    EXPECT_EQ(recorder.seen, expected);
}

TEST(SolutionModel, ShowsTheResultsTopToBottomAndReadsThemOutBeforeTheNote)
{
    // The texts go in as offset, scale factor, constant, but the first shown entry is the scale
    // factor.
    const SolutionFields fields{"ERROR", " 348002", "-2147483648"};
    const ShownTexts shown = SolutionShown(fields);
    ASSERT_EQ(shown.size(), 4u);
    const struct {
        int id;
        const char* text;
        const char* name;
    } rows[] = {
        {IDC_AZ_SCALE_FACTOR, " 348002", "Azimuth Scale Factor"},
        {IDC_AZ_OFFSET, "ERROR", "Azimuth Offset"},
        {IDC_AZ_CONSTANT, "-2147483648", "Azimuth Constant"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(shown[i].controlId, rows[i].id) << i;
        EXPECT_EQ(shown[i].text, rows[i].text) << i;
        EXPECT_EQ(shown[i].name, rows[i].name) << i;
        EXPECT_EQ(shown[i].description, "") << i;
    }
    // The fourth entry stands for the window itself. It has no text, and its description joins
    // each name with its text, leading blanks dropped (" 348002" becomes "348002"), before the
    // note.
    EXPECT_EQ(shown[3].controlId, kShownWindow);
    EXPECT_EQ(shown[3].text, "");
    EXPECT_EQ(shown[3].description,
              "Azimuth Scale Factor: 348002. Azimuth Offset: ERROR. Azimuth Constant: "
              "-2147483648. Negative values signify calculation errors.");
}

TEST(SolutionModel, CopyTakesTheNumberWithoutItsAligningBlanks)
{
    // Blanks are stripped from both ends, so "23 " gives "23" and a selection of only blanks gives
    // "".
    const std::pair<const char*, const char*> rows[] = {
        {"   1230", "1230"}, {"ERROR", "ERROR"}, {"     -5", "-5"}, {"  12", "12"},
        {"   ", ""},         {"", ""},           {"23 ", "23"},     {"1993902", "1993902"},
    };
    for (const auto& [selection, copied] : rows)
        EXPECT_EQ(CopiedResultText(selection), copied) << '"' << selection << '"';
}

} // namespace
