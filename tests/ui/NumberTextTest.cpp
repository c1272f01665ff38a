#include "ui/model/NumberText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <new>
#include <string>
#include <string_view>

// Counts every allocation through operator new in this test program, so that
// a test can show that reading a number allocates nothing.
namespace {
std::atomic<long> allocationCount{0};
}

void* operator new(std::size_t size)
{
    ++allocationCount;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// Not inlined, so that the compiler never pairs its own idea of operator new
// with the free() inside and warns about a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace std::string_literals;

constexpr double kInf = std::numeric_limits<double>::infinity();

// "40", then blanks up to the 31st character, then the tail.
std::string FortyPaddedTo31(const std::string& tail)
{
    return "40" + std::string(29, ' ') + tail;
}

struct IntCase {
    std::string text;
    int value;
};

struct DoubleCase {
    std::string text;
    double value;
};

std::string Shown(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return '"' + out + '"';
}

TEST(ParseIntText, AcceptsIntegers)
{
    const IntCase cases[] = {
        {"0", 0},
        {"00", 0},
        {" 0 ", 0},
        {"\t0\t", 0},
        {"45", 45},
        {"  45  ", 45},
        {"07", 7},
        {"+7", 7},
        {"-5", -5},
        {"65000", 65000},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        // Beyond 32 bits saturates; the range check that follows reports it.
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"9999999999999999999999999999999", INT_MAX},
        // Only the first 31 characters are seen.
        {FortyPaddedTo31("x"), 40},
        {FortyPaddedTo31("5"), 40},
        {std::string(31, '0') + "1", 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        int value = 12345;
        EXPECT_TRUE(ParseIntText(c.text, value));
        EXPECT_EQ(value, c.value);
    }
}

TEST(ParseIntText, RefusesOtherTextsAndKeepsValue)
{
    const std::string cases[] = {
        "",
        "   ",
        "+0",
        "-0",
        "+",
        "-",
        "- 1",
        "+-1",
        "59.5",
        "1 2",
        "12a",
        "a12",
        "0x10",
        "1e3",
        "0-",
        "\n1", // only space and tab are blanks
        "1\r",
        "12\0"s,                           // a NUL is a character like any other
        "\xEF\xBC\x91",                    // fullwidth digit one
        "1\xC2\xA0",                       // no-break space
        "40" + std::string(28, ' ') + "x", // x is the 31st character, still seen
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(Shown(text));
        int value = 12345;
        EXPECT_FALSE(ParseIntText(text, value));
        EXPECT_EQ(value, 12345);
    }
}

TEST(ParseDoubleText, AcceptsNumbers)
{
    const DoubleCase cases[] = {
        {"0", 0.0},
        {"0.0", 0.0},
        {"0.", 0.0},
        {"00.000", 0.0},
        {"0e5", 0.0},
        {"  45  ", 45.0},
        {"\t45", 45.0},
        {".5", 0.5},
        {"1.", 1.0},
        {"12.5", 12.5},
        {"+1.5", 1.5},
        {"-5", -5.0},
        {"045.50", 45.5},
        {"4.55e1", 45.5},
        {"1d1", 10.0},
        {"1D1", 10.0},
        {"1E+1", 10.0},
        {"25e-1", 2.5},
        {"5.e1", 50.0},
        {"2.2250738585072014e-308", DBL_MIN},
        {"1.7976931348623157e308", DBL_MAX},
        {"1e999", kInf},
        {"-1e999", -kInf},
        // Too small comes out as 0, which counts because the lead is a 0.
        {"0.1e-400", 0.0},
        {FortyPaddedTo31("x"), 40.0},
        {FortyPaddedTo31("5"), 40.0},
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        double value = 12345.0;
        EXPECT_TRUE(ParseDoubleText(c.text, value));
        EXPECT_EQ(value, c.value);
    }
}

TEST(ParseDoubleText, RefusesOtherTextsAndKeepsValue)
{
    const std::string cases[] = {
        "",
        "   ",
        ".",
        "+",
        "-",
        ".0",
        "+0",
        "-0.0",
        "1e-400", // 0 only because it is too small
        "1e-310", // below the normal range
        "-1e-400",
        "12,5",
        "1,000",
        "1e",
        "1e+",
        "1e-x",
        "1d",
        "e5",
        ".e1",
        "1.2.3",
        "1e5e5",
        "--1",
        "5 x",
        "inf",
        "nan",
        "infinity",
        "0x1p3",
        "1\n",
        "1.5\0"s,
        "\xEF\xBC\x95", // fullwidth digit five
        "5\xC2\xA0",    // no-break space
        "40" + std::string(28, ' ') + "x",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(Shown(text));
        double value = 12345.0;
        EXPECT_FALSE(ParseDoubleText(text, value));
        EXPECT_EQ(value, 12345.0);
    }
}

TEST(FormatDoubleText, WritesFifteenDigitsAndThreeDigitExponent)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {12.5, "12.5"},
        {45.5, "45.5"},
        {90.0, "90"},
        {-5.0, "-5"},
        {0.1, "0.1"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00001, "1e-005"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {123456789012345.6, "123456789012346"},
        {1e15, "1e+015"},
        {999999999999999.5, "1e+015"}, // rounding carries into the exponent
        {1e20, "1e+020"},
        {1.5e-100, "1.5e-100"},
        {1e300, "1e+300"},
        {DBL_MAX, "1.79769313486232e+308"},
        {DBL_MIN, "2.2250738585072e-308"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDoubleText(c.value), c.text);
    }
}

TEST(FormatFixedText, WritesFixedDecimalsWithAFullStop)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {196.8449, 2, "196.84"}, {196.845001, 2, "196.85"},
        {-0.004, 2, "-0.00"},    {37594.66, 1, "37594.7"},
        {12.5, 0, "12"},         {13.5, 0, "14"},
        {359.999, 2, "360.00"},  {1e39, 0, "999999999999999939709166371603178586112"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFixedText(c.value, c.decimals), c.text);
    }
    // Too large to write in fixed form, and not a number: the general text.
    EXPECT_EQ(FormatFixedText(1e300, 2), "1e+300");
    EXPECT_EQ(FormatFixedText(kInf, 2), "inf");
}

TEST(FormatIntText, WritesPlainDecimal)
{
    EXPECT_EQ(FormatIntText(0), "0");
    EXPECT_EQ(FormatIntText(7), "7");
    EXPECT_EQ(FormatIntText(-5), "-5");
    EXPECT_EQ(FormatIntText(INT_MAX), "2147483647");
    EXPECT_EQ(FormatIntText(INT_MIN), "-2147483648");
}

TEST(NumberText, WriteAfterReadShowsValueInItsOwnForm)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"045.50", "45.5"},
        {"4.55e1", "45.5"},
        {" 1d-5 ", "1e-005"},
        {"0.", "0"},
        // Up to 15 significant digits come back as the same number.
        {"0.123456789012345", "0.123456789012345"},
        {"1.23456789012345e-100", "1.23456789012345e-100"},
        {"9.99999999999999e307", "9.99999999999999e+307"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        double value = 0.0;
        ASSERT_TRUE(ParseDoubleText(c.typed, value));
        EXPECT_EQ(FormatDoubleText(value), c.shown);
    }

    int count = 0;
    ASSERT_TRUE(ParseIntText("07", count));
    EXPECT_EQ(FormatIntText(count), "7");
}

TEST(NumberText, ReadingAllocatesNothing)
{
    // Longer than any small-buffer optimisation, so that a copy would show.
    const std::string padding(100, ' ');
    const std::string doubleText = "  1.25e1" + padding;
    const std::string intText = "  125" + padding;
    const std::string refusedText = "1,5" + padding;
    double d = 0.0;
    int i = 0;
    const long before = allocationCount;
    const bool doubleRead = ParseDoubleText(doubleText, d);
    const bool intRead = ParseIntText(intText, i);
    const bool refused = !ParseDoubleText(refusedText, d);
    const long allocations = allocationCount - before;
    EXPECT_TRUE(doubleRead && intRead && refused);
    EXPECT_EQ(allocations, 0);
}

// QApplication sets the C library's locale from the environment; under
// de_DE the point must still be a full stop, reading and writing.
class GermanLocale : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (const char* current = std::setlocale(LC_ALL, nullptr)) {
            savedCLocale_ = current;
        }
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            const char* ci = std::getenv("CI");
            if (ci != nullptr && std::string_view(ci) == "true") {
                FAIL() << "locale de_DE.UTF-8 is missing; scripts/install-deps.sh generates it";
            }
            GTEST_SKIP() << "locale de_DE.UTF-8 is missing; scripts/install-deps.sh generates it";
        }
        savedCppLocale_ = std::locale::global(std::locale("de_DE.UTF-8"));
        switched_ = true;
    }

    void TearDown() override
    {
        if (switched_) {
            std::locale::global(savedCppLocale_);
        }
        std::setlocale(LC_ALL, savedCLocale_.c_str());
    }

  private:
    std::string savedCLocale_ = "C";
    std::locale savedCppLocale_;
    bool switched_ = false;
};

TEST_F(GermanLocale, PointIsAFullStop)
{
    // Proves the locale took hold: the C library itself now writes a comma.
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 12.5);
    ASSERT_STREQ(printed, "12,5");

    double value = 0.0;
    EXPECT_TRUE(ParseDoubleText("12.5", value));
    EXPECT_EQ(value, 12.5);
    value = 7.0;
    EXPECT_FALSE(ParseDoubleText("12,5", value));
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(FormatDoubleText(12.5), "12.5");
    EXPECT_EQ(FormatDoubleText(1e-5), "1e-005");
}

} // namespace
