// The one-pass readers of a batch's plain fields against the full readers,
// and the in-place readers of a line against the one-pass readers:
// whatever text the plain reader takes, the full reader takes too, with the
// very same bits; whatever it leaves, it leaves untouched. The batch falls
// back to the full reader for the rest, so its decisions and values are
// the full reader's on every text.

#include "cli/PlainNumbers.h"
#include "cli/Arguments.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr AngleKind kLat = AngleKind::Latitude;
constexpr AngleKind kLon = AngleKind::Longitude;
constexpr double kUntouched = -1234.5;
constexpr std::int32_t kUntouchedCount = -77;

bool SameBits(double first, double second)
{
    return std::memcmp(&first, &second, sizeof first) == 0;
}

// Runs both readers on text; false (with a failure) when they disagree.
// taken tells whether the plain reader took it.
void CompareAngle(std::string_view text, AngleKind kind, bool* taken = nullptr)
{
    double plain = kUntouched;
    const bool plainRead = ReadPlainAngle(text, kind, plain);
    double full = kUntouched;
    std::string error;
    const bool fullRead = ReadAngle(text, kind, "ANGLE", full, error);
    if (plainRead) {
        EXPECT_TRUE(fullRead) << '"' << text << "\" taken by the plain reader, refused: " << error;
        EXPECT_TRUE(SameBits(plain, full))
            << '"' << text << "\" plain " << plain << ", full " << full;
    } else {
        EXPECT_TRUE(SameBits(plain, kUntouched)) << '"' << text << "\" left, but changed";
    }
    // The in-place reader on the same text as a field of a line: it stops
    // where the field ends exactly when the plain reader takes the field.
    if (text.find_first_of(",\r\n") == std::string_view::npos) {
        for (const std::string_view after : {"\n", ",7\r\n"}) {
            const std::string line = std::string(text) + std::string(after);
            double scanned = kUntouched;
            const char* const stop = ScanPlainAngle(line.data(), kind, scanned);
            const bool scanRead = stop == line.data() + text.size();
            EXPECT_EQ(scanRead, plainRead) << '"' << text << "\" in a line";
            if (scanRead && plainRead) {
                EXPECT_TRUE(SameBits(scanned, plain))
                    << '"' << text << "\" in a line " << scanned << ", alone " << plain;
            }
        }
    }
    if (taken != nullptr) {
        *taken = plainRead;
    }
}

void CompareCount(std::string_view text, bool* taken = nullptr)
{
    std::int32_t plain = kUntouchedCount;
    const bool plainRead = ReadPlainCount(text, plain);
    std::int32_t full = kUntouchedCount;
    std::string error;
    const bool fullRead = ReadCount(text, "COUNT", full, error);
    if (plainRead) {
        EXPECT_TRUE(fullRead) << '"' << text << "\" taken by the plain reader, refused: " << error;
        EXPECT_EQ(plain, full) << '"' << text << '"';
    } else {
        EXPECT_EQ(plain, kUntouchedCount) << '"' << text << "\" left, but changed";
    }
    if (text.find_first_of(",\r\n") == std::string_view::npos) {
        for (const std::string_view after : {"\n", ",7\r\n"}) {
            const std::string line = std::string(text) + std::string(after);
            std::int32_t scanned = kUntouchedCount;
            const char* const stop = ScanPlainCount(line.data(), scanned);
            const bool scanRead = stop == line.data() + text.size();
            EXPECT_EQ(scanRead, plainRead) << '"' << text << "\" in a line";
            if (scanRead && plainRead) {
                EXPECT_EQ(scanned, plain) << '"' << text << "\" in a line";
            }
        }
    }
    if (taken != nullptr) {
        *taken = plainRead;
    }
}

TEST(PlainNumbersTest, TakesThePlainShapesAsTheFullReaderReadsThem)
{
    const struct {
        const char* text;
        AngleKind kind;
    } plain[] = {
        {"40", kLat},
        {"-90", kLon},
        {"+10", kLon},
        {"-0", kLon},
        {"-0.0", kLat},
        {"0", kLat},
        {"000.000", kLat},
        {"90", kLat},
        {"90.000000000000", kLat},
        {"180", kLon},
        {"-180", kLon},
        {"-23.5", kLat},
        {"-46.625", kLon},
        {"0.1", kLon},
        {"0.3", kLon},
        {"0.00000000000001", kLat},
        {"89.9999999999999", kLat},
        {"123.456789012345", kLon},
        {"179.999999999999", kLon},
        {"40N", kLat},
        {"40n", kLat},
        {"33:30S", kLat},
        {"33:30s", kLat},
        {"151E", kLon},
        {"5e", kLon},
        {"0:7W", kLon},
        {"0:0W", kLon},
        {"0:00S", kLat},
        {"0S", kLat},
        {"28:12E", kLon},
        {"51:28N", kLat},
        {"90:59N", kLat},
        {"180:59W", kLon},
        {"180:059W", kLon},
        {"51.5:30N", kLat},
        {"1:000000059E", kLon},
        {"0.1167W", kLon},
    };
    for (const auto& row : plain) {
        bool taken = false;
        CompareAngle(row.text, row.kind, &taken);
        EXPECT_TRUE(taken) << '"' << row.text << "\" is a plain shape";
    }
    for (const char* text : {"40", "65000", "30000", "040", "0000065000", "000000040"}) {
        bool taken = false;
        CompareCount(text, &taken);
        EXPECT_EQ(taken, std::string_view(text) != "0000065000") << '"' << text << '"';
    }
}

TEST(PlainNumbersTest, LeavesEveryOtherTextToTheFullReader)
{
    // Blanks, exponents, more than 15 digits, a point without a digit on
    // both sides, signs with letters, letters of the other kind, refusals.
    const struct {
        const char* text;
        AngleKind kind;
    } left[] = {
        {"", kLat},
        {" 40", kLat},
        {"40 ", kLat},
        {"\t40", kLat},
        {"4 0", kLat},
        {"- 5", kLon},
        {"--5", kLon},
        {"+-5", kLon},
        {"-", kLon},
        {"+", kLon},
        {".5", kLon},
        {"5.", kLon},
        {"-.5", kLon},
        {"0.", kLat},
        {"1.2.3", kLon},
        {"4.55e1", kLat},
        {"1d1E", kLon},
        {"1E2", kLon},
        {"1e1", kLon},
        {"inf", kLon},
        {"nan", kLon},
        {"-nan", kLon},
        {"1e400", kLon},
        {"1e-400", kLon},
        {"0x10", kLon},
        {"1234567890123456", kLon},
        {"0.0000000000000001", kLat},
        {"90.0000000000001", kLat},
        {"90.1", kLat},
        {"181", kLon},
        {"-91", kLat},
        {"-40N", kLat},
        {"+40N", kLat},
        {"-0:7W", kLon},
        {"40E", kLat},
        {"40N", kLon},
        {"40X", kLat},
        {"N", kLat},
        {"5NN", kLat},
        {"5:", kLat},
        {":30N", kLat},
        {"5:30", kLat},
        {"5:30:1N", kLat},
        {"5:60N", kLat},
        {"5:-1N", kLat},
        {"5:+1N", kLat},
        {"5: 1N", kLat},
        {"5:1 N", kLat},
        {"5:1.5N", kLat},
        {"5:1234567890N", kLat},
        {"5.:30N", kLat},
        {"\xD9\xA1", kLat},
        {"40\xCE", kLat},
        {"40\x6E\x6E", kLat},
    };
    for (const auto& row : left) {
        bool taken = true;
        CompareAngle(row.text, row.kind, &taken);
        EXPECT_FALSE(taken) << '"' << row.text << "\" is not a plain shape";
    }
    for (const char* text :
         {"", "39", "65001", "0", "00000", "+30000", "-30000", " 30000", "30000 ", "3e4", "30000.0",
          "30000N", "0x10", "1234567890", "2147483648", "9999999999"}) {
        bool taken = true;
        CompareCount(text, &taken);
        EXPECT_FALSE(taken) << '"' << text << '"';
    }
}

// Decimals of every length up to and past the plain reader's 15 digits,
// the point anywhere: the one division must round as the full reader does.
TEST(PlainNumbersTest, RoundsEveryDecimalAsTheFullReader)
{
    std::mt19937_64 random(20261217);
    std::string text;
    for (int i = 0; i < 300000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 17);
        const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
        // At most three whole digits, as angles have: the rest are the
        // fraction, so that the values lie in range and are read.
        const int whole = std::min(point, 3);
        text.clear();
        const int sign = static_cast<int>(random() % 3);
        if (sign > 0) {
            text.push_back(sign == 1 ? '-' : '+');
        }
        for (int d = 0; d < digits; ++d) {
            if (d == whole && d > 0) {
                text.push_back('.');
            }
            text.push_back(static_cast<char>('0' + random() % 10));
        }
        const bool letter = sign == 0 && random() % 2 == 0;
        if (letter) {
            if (random() % 2 == 0) {
                text.push_back(':');
                text.append(std::to_string(random() % 60));
            }
            text.push_back("NSEWnsew"[random() % 8]);
        }
        CompareAngle(text, kLat);
        CompareAngle(text, kLon);
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

// Random texts from the characters that matter to either reader.
TEST(PlainNumbersTest, AgreesWithTheFullReaderOnRandomTexts)
{
    constexpr std::string_view kAlphabet = "0123456789000.:::+-NSEWnsewdDeE \t\"x";
    std::mt19937_64 random(17122026);
    std::string text;
    for (int i = 0; i < 300000; ++i) {
        text.clear();
        const std::size_t length = random() % 12;
        for (std::size_t c = 0; c < length; ++c) {
            text.push_back(kAlphabet[random() % kAlphabet.size()]);
        }
        CompareAngle(text, kLat);
        CompareAngle(text, kLon);
        CompareCount(text);
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

// The integers batch writes, against std::to_chars: every value to
// 200,000, and the edges beyond.
TEST(PlainNumbersTest, WritesIntegersAsToCharsDoes)
{
    std::vector<std::int32_t> values;
    for (std::int32_t v = -1000; v <= 200000; ++v) {
        values.push_back(v);
    }
    for (const std::int32_t v : {INT32_MIN, INT32_MIN + 1, -99999, 999999, 1000000, INT32_MAX}) {
        values.push_back(v);
    }
    for (const std::int32_t v : values) {
        char written[16];
        char expected[16];
        const char* const end = WritePlainInt(written, v);
        const char* const expectedEnd = std::to_chars(expected, expected + 16, v).ptr;
        ASSERT_EQ(std::string_view(written, static_cast<std::size_t>(end - written)),
                  std::string_view(expected, static_cast<std::size_t>(expectedEnd - expected)))
            << v;
    }
}

} // namespace
