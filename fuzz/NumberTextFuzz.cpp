// Fuzz target for the number-text rules: any bytes a box might hold, read as
// an integer and as a decimal number. A broken rule aborts with the input.
//
// Checks, beyond the sanitizers' own:
// - a refused text leaves the value as it was;
// - nothing past the 31st character changes the outcome;
// - an accepted integer, written and read again, is the same integer;
// - an accepted finite decimal, written and read again, is within half a unit
//   in its 15th significant digit, and writing that shows the same text;
// - an integer text reads as the same decimal number;
// - a written decimal agrees with printf's "%.*g" apart from the exponent's
//   width.
// The leading bytes are also taken as a raw int and a raw double, so that the
// writers see values the readers never produce.

#include "fuzz/FuzzCheck.h"
#include "ui/model/NumberText.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kSeen = kMaxNumberTextChars;
constexpr int kIntUntouched = -123456789;
constexpr double kDoubleUntouched = -1.25e-123;

[[noreturn]] void Fail(const char* what, std::string_view text)
{
    FuzzFail("number text", what, text);
}

void Check(bool holds, const char* what, std::string_view text)
{
    if (!holds)
        Fail(what, text);
}

struct IntRead {
    bool accepted;
    int value;
    bool operator==(const IntRead&) const = default;
};

struct DoubleRead {
    bool accepted;
    double value;
    // Bitwise, so that -0 and 0 differ; a read never yields a NaN.
    bool operator==(const DoubleRead& other) const
    {
        return accepted == other.accepted && std::memcmp(&value, &other.value, sizeof value) == 0;
    }
};

IntRead ReadInt(std::string_view text)
{
    int value = kIntUntouched;
    const bool accepted = ParseIntText(text, value);
    Check(accepted || value == kIntUntouched, "refused integer text changed the value", text);
    return {accepted, value};
}

DoubleRead ReadDouble(std::string_view text)
{
    double value = kDoubleUntouched;
    const bool accepted = ParseDoubleText(text, value);
    Check(accepted || value == kDoubleUntouched, "refused decimal text changed the value", text);
    if (accepted) {
        Check(!std::isnan(value), "accepted a NaN", text);
        Check(value == 0.0 || !(std::fabs(value) < DBL_MIN), "accepted a subnormal", text);
    }
    return {accepted, value};
}

// Whatever follows the 31st character must not matter.
void CheckTailUnseen(std::string_view text)
{
    if (text.size() < kSeen) {
        return;
    }
    const IntRead asInt = ReadInt(text);
    const DoubleRead asDouble = ReadDouble(text);
    const std::string_view tails[] = {
        "",
        "0",
        "9",
        "x",
        " ",
        "\t",
        ".5",
        "e5",
        "-",
        std::string_view("\0", 1),
        "9999999999999999999999999999999999999999",
    };
    std::string longer;
    for (const std::string_view tail : tails) {
        longer.assign(text.substr(0, kSeen));
        longer.append(tail);
        Check(ReadInt(longer) == asInt, "integer outcome depends on text past 31 characters", text);
        Check(ReadDouble(longer) == asDouble, "decimal outcome depends on text past 31 characters",
              text);
    }
}

void CheckWrittenInt(int value, std::string_view origin)
{
    const std::string written = FormatIntText(value);
    Check(written.size() <= kSeen, "written integer longer than a box reads", origin);
    Check(ReadInt(written) == IntRead{true, value}, "written integer does not read back", origin);
}

// Half a unit in the 15th significant digit of `written`, widened by one
// unit in the last place of a double for the rounding of the read itself.
bool WithinHalfUnitOf15thDigit(double read, double written)
{
    if (written == 0.0) {
        return read == 0.0;
    }
    const long double magnitude = std::fabs(static_cast<long double>(written));
    auto exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // log10 may land one off right next to a power of ten.
    if (std::pow(10.0L, exponent) > magnitude) {
        --exponent;
    } else if (std::pow(10.0L, exponent + 1) <= magnitude) {
        ++exponent;
    }
    const long double halfUnit = 0.5L * std::pow(10.0L, exponent - 14);
    const double above =
        std::nextafter(std::fabs(written), std::numeric_limits<double>::infinity());
    const long double slack = static_cast<long double>(above) - magnitude;
    return std::fabs(static_cast<long double>(read) - static_cast<long double>(written)) <=
           halfUnit + slack;
}

// printf in this process's "C" locale is the reference for every written
// number, except for the width of its exponent.
void CheckAgainstPrintf(double value, const std::string& written, std::string_view origin)
{
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.*g", 15, value);
    const std::string_view reference(printed);
    const std::string_view ours(written);
    const std::size_t referenceLetter = reference.find('e');
    const std::size_t ourLetter = ours.find('e');
    Check(ours.substr(0, ourLetter) == reference.substr(0, referenceLetter),
          "written number differs from printf", origin);
    if (referenceLetter == std::string_view::npos) {
        Check(ourLetter == std::string_view::npos, "written number differs from printf", origin);
        return;
    }
    Check(ourLetter != std::string_view::npos && ours.size() - ourLetter >= 5 &&
              std::atoi(printed + referenceLetter + 1) ==
                  std::atoi(written.c_str() + ourLetter + 1),
          "written exponent differs from printf or has fewer than three digits", origin);
}

void CheckWrittenDouble(double value, std::string_view origin)
{
    const std::string written = FormatDoubleText(value);
    Check(written.size() <= kSeen, "written number longer than a box reads", origin);
    CheckAgainstPrintf(value, written, origin);
    if (!std::isfinite(value)) {
        return;
    }
    // At the very ends of the range, 15 digits round out of it: the text of
    // DBL_MAX reads as an infinity and that of DBL_MIN falls below the normal
    // range and reads as a refused 0. Likewise -0 is written "-0", which the
    // lead-character rule refuses. Those are the rules, not a fault.
    const double nearest = std::strtod(written.c_str(), nullptr);
    if (std::isinf(nearest) || (nearest != 0.0 && std::fabs(nearest) < DBL_MIN) ||
        (nearest == 0.0 && std::signbit(nearest))) {
        return;
    }
    const DoubleRead back = ReadDouble(written);
    Check(back.accepted, "written number is refused", origin);
    Check(WithinHalfUnitOf15thDigit(back.value, value),
          "written number reads back further than half a unit in the 15th digit", origin);
    Check(FormatDoubleText(back.value) == written, "written number reads back to another text",
          origin);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const IntRead asInt = ReadInt(text);
    if (asInt.accepted) {
        CheckWrittenInt(asInt.value, text);
    }
    const DoubleRead asDouble = ReadDouble(text);
    if (asDouble.accepted) {
        CheckWrittenDouble(asDouble.value, text);
    }
    // Every integer text is a decimal text too, with the same value unless
    // the integer saturated.
    if (asInt.accepted && asInt.value != INT_MAX && asInt.value != INT_MIN) {
        Check(asDouble == DoubleRead{true, static_cast<double>(asInt.value)},
              "integer text reads as another decimal", text);
    }
    CheckTailUnseen(text);

    if (size >= sizeof(int)) {
        int raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        CheckWrittenInt(raw, text);
    }
    if (size >= sizeof(double)) {
        double raw = 0.0;
        std::memcpy(&raw, data, sizeof raw);
        CheckWrittenDouble(raw, text);
    }
    return 0;
}
