/*
 * Checks the command line's readers for angles, counts and heights against tables of texts they
 * accept and texts they refuse. Each accepted angle row gives the form's entries it must read as.
 * ReadAngle's value must then equal SignedDegrees of those entries, bit for bit. Each refused row
 * gives the exact one-line error, and the output arguments must come back untouched. Counts and
 * heights are tested in loops under SCOPED_TRACE, and FillMessage's placeholder filling comes
 * last.
 */
#include "cli/Arguments.h"
#include "ui/model/Messages.h"

#include "ui/model/SignedAngle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// Compares the two doubles' bytes, not their values, so -0.0 and 0.0 count as different, which
// EXPECT_EQ would treat as equal.
bool SameBits(double first, double second)
{
    return std::memcmp(&first, &second, sizeof first) == 0;
}

// ---------------------------------------------------------------------------
// Angles that are read, with the form's entries they stand for.

struct AcceptedAngle {
    const char* name;
    const char* text;
    AngleKind kind;
    // As the rows fill it in, nChoice is 1 for a minus sign or an S or W letter and 0 otherwise,
    // while dDegrees and nMinutes hold the unsigned magnitude.
    AngleEntry entry;
};

// gtest's printing hook, so a failing row shows its name rather than the struct's bytes.
void PrintTo(const AcceptedAngle& row, std::ostream* os)
{
    *os << row.name;
}

constexpr AngleKind kLat = AngleKind::Latitude;
constexpr AngleKind kLon = AngleKind::Longitude;

// In "1d1E" the d is an exponent, giving 1 x 10^1 = 10, and the E after it is the hemisphere.
// "90:59N" and "180:59W" are accepted, so the range limit applies to the degrees and the minutes
// apart, not to their sum.
const AcceptedAngle kAcceptedAngles[] = {
    {"SignedDecimalNorth", "51.5", kLat, {51.5, 0, 0}},
    {"SignedDecimalWest", "-0.1167", kLon, {0.1167, 0, 1}},
    {"SignedDecimalSouth", "-33.5", kLat, {33.5, 0, 1}},
    {"PlusSign", "+10", kLon, {10.0, 0, 0}},
    {"MinusZeroIsWestOfZero", "-0", kLon, {0.0, 0, 1}},
    {"DegreesNorth", "51.5N", kLat, {51.5, 0, 0}},
    {"DegreesWest", "0.1167W", kLon, {0.1167, 0, 1}},
    {"DegreesMinutesNorth", "51:30N", kLat, {51.0, 30, 0}},
    {"DegreesMinutesWest", "0:7W", kLon, {0.0, 7, 1}},
    {"DegreesMinutesEast", "151:0E", kLon, {151.0, 0, 0}},
    {"LowerCaseLetters", "51:30s", kLat, {51.0, 30, 1}},
    {"LowerCaseEast", "5e", kLon, {5.0, 0, 0}},
    {"BlanksAroundTheWhole", " \t45 ", kLat, {45.0, 0, 0}},
    {"BlanksAroundTheParts", "45 : 30 S", kLat, {45.0, 30, 1}},
    {"PointFive", ".5E", kLon, {0.5, 0, 0}},
    {"ZeroPoint", "0.", kLat, {0.0, 0, 0}},
    {"DoubleZeroMinutes", "10:00N", kLat, {10.0, 0, 0}},
    {"ExponentE", "4.55e1", kLat, {45.5, 0, 0}},
    {"ExponentDThenLetter", "1d1E", kLon, {10.0, 0, 0}},
    {"LatitudeLimits", "90:59N", kLat, {90.0, 59, 0}},
    {"LongitudeLimits", "180:59W", kLon, {180.0, 59, 1}},
    {"SignedDecimalAtTheLimit", "-180", kLon, {180.0, 0, 1}},
    {"FractionAndMinutes", "10.5:30S", kLat, {10.5, 30, 1}},
};

class AcceptedAngleTest : public ::testing::TestWithParam<AcceptedAngle> {};

TEST_P(AcceptedAngleTest, ReadsAsTheFormsEntries)
{
    const AcceptedAngle& row = GetParam();
    // Every field starts at -1, which no row expects, so a field the reader fails to write cannot
    // match by chance.
    AngleEntry entry{-1.0, -1, -1};
    std::string error;
    ASSERT_TRUE(ReadAngleEntry(row.text, row.kind, "ANGLE", entry, error)) << error;
    EXPECT_TRUE(SameBits(entry.dDegrees, row.entry.dDegrees)) << entry.dDegrees;
    EXPECT_EQ(entry.nMinutes, row.entry.nMinutes);
    EXPECT_EQ(entry.nChoice, row.entry.nChoice);
    EXPECT_TRUE(error.empty());
}

// The same entries must give the same integers as the form: the value is
// the form's own composition of them, to the bit.
TEST_P(AcceptedAngleTest, ComposesAsTheFormDoes)
{
    const AcceptedAngle& row = GetParam();
    // Starts outside every accepted value, so an untouched output cannot pass.
    double degrees = 12345.0;
    std::string error;
    ASSERT_TRUE(ReadAngle(row.text, row.kind, "ANGLE", degrees, error)) << error;
    // For "10.5:30S" the entries {10.5, 30, 1} compose to -11.0, the same value the table in
    // AngleValueTest pins.
    const double expected =
        SignedDegrees(row.entry.dDegrees, row.entry.nMinutes, row.entry.nChoice);
    EXPECT_TRUE(SameBits(degrees, expected)) << degrees << " vs " << expected;
}

// The lambda names each instance after its row, e.g.
// Angles/AcceptedAngleTest.ReadsAsTheFormsEntries/PlusSign.
INSTANTIATE_TEST_SUITE_P(Angles, AcceptedAngleTest, ::testing::ValuesIn(kAcceptedAngles),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(AngleValueTest, KeepsTheFormsArithmetic)
{
    // "10.5:30S" traces as 10.5 plus 30 x 1/60 = 11, negated for S. "-0" on a longitude must give
    // -0.0, which SameBits tells apart from +0.0.
    const struct {
        const char* text;
        AngleKind kind;
        double value;
    } rows[] = {
        // 23 minutes times the double nearest 1/60, not 23 / 60.
        {"0:23N", kLat, 0.3833333333333333},
        {"10.5:30S", kLat, -11.0},
        {"90:59N", kLat, 90.0 + 59 * 0.016666666666666666},
        {"-0", kLon, -0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        double degrees = 0.0;
        std::string error;
        ASSERT_TRUE(ReadAngle(row.text, row.kind, "ANGLE", degrees, error)) << error;
        EXPECT_TRUE(SameBits(degrees, row.value)) << degrees;
    }
    // Shows that the two constants really differ, so the 0:23N row tells multiplying by the
    // constant apart from dividing by 60.
    EXPECT_NE(0.3833333333333333, 23 / 60.0); // the row above would catch a division
}

// ---------------------------------------------------------------------------
// Angles that are refused, with the one line that says why.

struct RefusedAngle {
    const char* name;
    const char* text;
    AngleKind kind;
    const char* error;
};

void PrintTo(const RefusedAngle& row, std::ostream* os)
{
    *os << row.name;
}

// The limits are magnitudes, so "-91" and "91S" fail exactly as "90.5" does. "1e999" overflows and
// is refused as out of range, not as not a number. In the minutes, "-5" is out of range while "+0"
// is not an integer. The prefix of each message is the name the test passes in, so it varies
// between SITE_LAT, SITE_LON and SAT1_LON.
const RefusedAngle kRefusedAngles[] = {
    {"Empty", "", kLat, "SITE_LAT: Please enter a number."},
    {"Blank", "  ", kLat, "SITE_LAT: Please enter a number."},
    {"Word", "north", kLat, "SITE_LAT: Please enter a number."},
    {"Comma", "12,5", kLat, "SITE_LAT: Please enter a number."},
    {"PointZero", ".0", kLat, "SITE_LAT: Please enter a number."},
    {"PointZeroWithLetter", ".0N", kLat, "SITE_LAT: Please enter a number."},
    {"ExponentWithoutDigits", "1e+", kLat, "SITE_LAT: Please enter a number."},
    {"UnknownLetter", "51.5X", kLat, "SITE_LAT: Please enter a number."},
    {"LetterAlone", "N", kLat, "SITE_LAT: Please enter a number."},
    {"SignAlone", "-", kLon, "SITE_LON: Please enter a number."},
    {"DoubleSign", "--5", kLon, "SITE_LON: Please enter a number."},
    {"PlusMinus", "+-5", kLon, "SITE_LON: Please enter a number."},
    {"BlankAfterSign", "- 5", kLon, "SITE_LON: Please enter a number."},
    {"LatitudeAboveRange", "90.5", kLat, "SITE_LAT: Please enter a number between 0 and 90."},
    {"SouthAboveRange", "-91", kLat, "SITE_LAT: Please enter a number between 0 and 90."},
    {"LetterAboveRange", "91S", kLat, "SITE_LAT: Please enter a number between 0 and 90."},
    {"LongitudeAboveRange", "180.5E", kLon, "SAT1_LON: Please enter a number between 0 and 180."},
    {"WestAboveRange", "-181", kLon, "SAT1_LON: Please enter a number between 0 and 180."},
    {"Infinity", "1e999", kLat, "SITE_LAT: Please enter a number between 0 and 90."},
    {"SignAndLetter", "-5N", kLat, "SITE_LAT: give a sign or a hemisphere letter, not both."},
    {"PlusAndLetter", "+5E", kLon, "SITE_LON: give a sign or a hemisphere letter, not both."},
    {"LongitudeLetterForLatitude", "51.5E", kLat, "SITE_LAT: a latitude takes N or S, not E."},
    {"LatitudeLetterForLongitude", "10s", kLon, "SITE_LON: a longitude takes E or W, not S."},
    {"MinutesWithoutLetter", "51:30", kLat,
     "SITE_LAT: degrees and minutes need a hemisphere letter, N or S."},
    {"SignedMinutesWithoutLetter", "-0:7", kLon,
     "SITE_LON: degrees and minutes need a hemisphere letter, E or W."},
    {"MinutesAboveRange", "51:60N", kLat,
     "SITE_LAT (minutes): Please enter an integer between 0 and 59."},
    {"MinutesNegative", "51:-5N", kLat,
     "SITE_LAT (minutes): Please enter an integer between 0 and 59."},
    {"MinutesFraction", "51:59.5N", kLat, "SITE_LAT (minutes): Please enter an integer."},
    {"MinutesPlusZero", "51:+0N", kLat, "SITE_LAT (minutes): Please enter an integer."},
    {"MinutesEmpty", "51:N", kLat, "SITE_LAT (minutes): Please enter an integer."},
    {"Seconds", "51:30:10N", kLat, "SITE_LAT (minutes): Please enter an integer."},
    // Degrees are checked before minutes, as the form reads its boxes.
    {"BadDegreesAndMinutes", "95:60N", kLat, "SITE_LAT: Please enter a number between 0 and 90."},
    // A box would read the first 31 characters and never see the x.
    {"LongerThanABoxReads", "40                             x", kLat,
     "SITE_LAT: a number has at most 31 characters."},
    {"LongMinutes", "40:00000000000000000000000000000001N", kLat,
     "SITE_LAT (minutes): a number has at most 31 characters."},
};

class RefusedAngleTest : public ::testing::TestWithParam<RefusedAngle> {};

// Takes the error up to its first blank or colon. "SITE_LAT (minutes): ..." gives SITE_LAT, so the
// reader itself must add " (minutes)" to the name.
std::string NameFor(const RefusedAngle& row)
{
    return std::string(row.error).substr(0, std::string(row.error).find_first_of(" :"));
}

TEST_P(RefusedAngleTest, SaysWhichRuleAndLeavesTheValue)
{
    const RefusedAngle& row = GetParam();
    // Distinct preset values, so the checks below prove that a refused text writes none of the
    // three fields.
    AngleEntry entry{7.0, 8, 1};
    std::string error;
    EXPECT_FALSE(ReadAngleEntry(row.text, row.kind, NameFor(row), entry, error));
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(entry.dDegrees, 7.0);
    EXPECT_EQ(entry.nMinutes, 8);
    EXPECT_EQ(entry.nChoice, 1);
}

INSTANTIATE_TEST_SUITE_P(Angles, RefusedAngleTest, ::testing::ValuesIn(kRefusedAngles),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------
// Counts and heights.

TEST(CountTest, ReadsAsTheCountBoxWithinItsRange)
{
    const struct {
        const char* text;
        std::int32_t value;
    } accepted[] = {{"40", 40}, {"65000", 65000}, {" 30000 ", 30000}, {"040", 40}};
    for (const auto& row : accepted) {
        SCOPED_TRACE(row.text);
        std::int32_t count = -1;
        std::string error;
        EXPECT_TRUE(ReadCount(row.text, "SAT1_COUNT", count, error)) << error;
        EXPECT_EQ(count, row.value);
    }

    const char* const kRange = "SAT1_COUNT: Please enter an integer between 40 and 65000.";
    const char* const kInteger = "SAT1_COUNT: Please enter an integer.";
    const struct {
        const char* text;
        const char* error;
    } refused[] = {
        {"39", kRange},    {"65001", kRange},    {"-40", kRange}, {"2147483648", kRange},
        {"0", kRange},     {"+0", kInteger},     {"", kInteger},  {"30000.5", kInteger},
        {"3e4", kInteger}, {"30000N", kInteger},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.text);
        std::int32_t count = -1;
        std::string error;
        EXPECT_FALSE(ReadCount(row.text, "SAT1_COUNT", count, error));
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(count, -1);
    }
}

TEST(HeightTest, ReadsMetresWithinTheSitesRange)
{
    const struct {
        const char* text;
        double value;
    } accepted[] = {{"0", 0.0},         {"-430", -430.0}, {"8848.86", 8848.86}, {"10000", 10000.0},
                    {"-1000", -1000.0}, {"-0", 0.0},      {"+0.0", 0.0},        {" -0 ", 0.0}};
    for (const auto& row : accepted) {
        SCOPED_TRACE(row.text);
        double metres = -1.0;
        std::string error;
        EXPECT_TRUE(ReadHeight(row.text, "--height", metres, error)) << error;
        EXPECT_EQ(metres, row.value);
        EXPECT_EQ(std::signbit(metres), std::signbit(row.value)); // -0 m is 0 m
    }

    const char* const kRange = "--height: Please enter a number between -1000 and 10000.";
    const char* const kNumber = "--height: Please enter a number.";
    const struct {
        const char* text;
        const char* error;
    } refused[] = {{"10000.5", kRange}, {"-1001", kRange}, {"1e999", kRange}, {"high", kNumber},
                   {"- 0", kNumber},    {"12 m", kNumber}, {"+-5", kNumber}};
    for (const auto& row : refused) {
        SCOPED_TRACE(row.text);
        double metres = -1.0;
        std::string error;
        EXPECT_FALSE(ReadHeight(row.text, "--height", metres, error));
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(metres, -1.0);
    }
}

// Only %1 and %2 are placeholders, and each occurrence is filled.
TEST(FillMessageTest, ReplacesEachPlaceholderAndNothingElse)
{
    EXPECT_EQ(FillMessage("Please enter a number between %1 and %2.", "0", "90"),
              "Please enter a number between 0 and 90.");
    EXPECT_EQ(FillMessage("%2-%1-%2", "a", "b"), "b-a-b");
    // "%3" and a lone "%" are left as written.
    EXPECT_EQ(FillMessage("100% %3 %", "a", "b"), "100% %3 %");
    EXPECT_EQ(FillMessage("%1", "%2", "x"), "%2"); // a filled value is not filled again
}

} // namespace
