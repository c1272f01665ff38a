#include "ui/model/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <locale.h>
#include <system_error>

#include <fast_float/fast_float.h>

// Classification by hand rather than <cctype>: only ASCII counts, whatever
// the locale, and a char beyond ASCII is just another character. IsBlank
// and TrimBlanks are inline in the header, for the command line's batch.
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsSign(char c)
{
    return c == '+' || c == '-';
}
bool IsExponentLetter(char c)
{
    return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
    }
    return pos;
}

bool IsSignAt(std::string_view text, std::size_t pos)
{
    return pos < text.size() && IsSign(text[pos]);
}

// The character that decides whether a 0 counts; the end of the text reads
// as '\0', which never does.
char LeadChar(std::string_view text, std::size_t pos)
{
    return pos < text.size() ? text[pos] : '\0';
}

#if OSTRAVEN_NUMBER_TEXT_PORTABLE
// Made once. For "C" the C library hands out its built-in locale object, so
// no write ever allocates for it.
locale_t CLocale()
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return cLocale;
}
#endif

} // namespace

namespace {

// How both readers end: a 0 counts only when it was written starting with
// the digit 0, and nothing but blanks may follow the number.
template <class T>
bool AcceptNumber(T result, char lead, std::string_view text, std::size_t end, T& value)
{
    if (result == T{0} && lead != '0') {
        return false;
    }
    if (SkipBlanks(text, end) != text.size()) {
        return false;
    }
    value = result;
    return true;
}

} // namespace

bool ParseIntText(std::string_view boxText, int& value)
{
    const std::string_view text = boxText.substr(0, kMaxNumberTextChars);
    const std::size_t start = SkipBlanks(text, 0);
    const char lead = LeadChar(text, start);

    std::size_t end = start;
    const bool negative = IsSignAt(text, end) && text[end] == '-';
    if (IsSignAt(text, end)) {
        ++end;
    }
    const std::size_t digitsStart = end;
    // Held just past the 32-bit range, so that 31 digits cannot overflow it.
    constexpr std::int64_t kPastRange = std::int64_t{INT_MAX} + 2;
    std::int64_t magnitude = 0;
    for (; end < text.size() && IsDigit(text[end]); ++end) {
        magnitude = std::min(magnitude * 10 + (text[end] - '0'), kPastRange);
    }

    int result = 0;
    if (end == digitsStart) {
        end = start; // a sign alone is no number: nothing is read
    } else if (negative) {
        result = static_cast<int>(std::max(-magnitude, std::int64_t{INT_MIN}));
    } else {
        result = static_cast<int>(std::min(magnitude, std::int64_t{INT_MAX}));
    }

    return AcceptNumber(result, lead, text, end, value);
}

bool ParseDoubleText(std::string_view boxText, double& value)
{
    const std::string_view text = boxText.substr(0, kMaxNumberTextChars);
    const std::size_t start = SkipBlanks(text, 0);
    const char lead = LeadChar(text, start);

    // The longest leading part that forms a number.
    std::size_t end = start;
    if (IsSignAt(text, end)) {
        ++end;
    }
    const std::size_t mantissaStart = end;
    end = SkipDigits(text, end);
    bool anyDigit = end > mantissaStart;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = SkipDigits(text, end + 1);
        if (anyDigit || fractionEnd > end + 1) {
            anyDigit = true;
            end = fractionEnd;
        }
    }
    if (!anyDigit) {
        // No number: the value would be 0, and the lead character cannot be
        // the digit 0 here, so the text is refused.
        return false;
    }
    bool dExponent = false;
    if (end < text.size() && IsExponentLetter(text[end])) {
        std::size_t exponent = end + 1;
        if (IsSignAt(text, exponent)) {
            ++exponent;
        }
        const std::size_t exponentEnd = SkipDigits(text, exponent);
        if (exponentEnd > exponent) {
            dExponent = text[end] == 'd' || text[end] == 'D';
            end = exponentEnd;
        } // otherwise the letter stays behind as unread text
    }

    // fast_float converts, correctly rounded as strtod is in the "C"
    // locale, with the full stop as the point whatever the locale, on the
    // text where it stands, the same on every build. It takes no '+' and
    // knows no d exponent: the sign is passed over, and a number with a d
    // is copied with e in its place.
    const char* first = text.data() + start;
    const char* last = text.data() + end;
    if (*first == '+') {
        ++first;
    }
    char number[kMaxNumberTextChars + 1];
    if (dExponent) {
        std::size_t length = 0;
        for (const char* c = first; c != last; ++c) {
            number[length++] = IsExponentLetter(*c) ? 'e' : *c;
        }
        first = number;
        last = number + length;
    }
    double result = 0.0;
    const fast_float::from_chars_result read = fast_float::from_chars(first, last, result);
    if (read.ec != std::errc{} || read.ptr != last) {
        return false; // the grammar and fast_float disagree: cannot happen
    }
    // Too large a magnitude gives a signed infinity; below the normal range
    // the result may be a subnormal, which counts as 0.
    if (std::fabs(result) < DBL_MIN) {
        result = std::copysign(0.0, result);
    }

    return AcceptNumber(result, lead, text, end, value);
}

std::string FormatDoubleText(double value)
{
    // A whole number below 10^15 has at most 15 digits, which %.15g writes
    // as they stand; the integer writer gives the same without the general
    // one's tables, which the form's start-up would otherwise page in.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        const auto whole = static_cast<long long>(value);
        return whole == 0 && std::signbit(value) ? std::string("-0") : std::to_string(whole);
    }
    // The longest result, -1.23456789012345e-308, fits.
    char printed[32];
#if OSTRAVEN_NUMBER_TEXT_PORTABLE
    // printf itself, with this thread switched to the "C" locale for the
    // call so that the point is a full stop whatever the process's locale.
    const locale_t cLocale = CLocale();
    const locale_t previous = cLocale != locale_t{} ? uselocale(cLocale) : locale_t{};
    const int count = std::snprintf(printed, sizeof printed, "%.*g", 15, value);
    if (previous != locale_t{}) {
        uselocale(previous);
    }
    const std::string_view text(printed, count > 0 ? static_cast<std::size_t>(count) : 0);
#else
    // to_chars writes as printf does in the "C" locale, whatever the
    // process's locale.
    const std::to_chars_result written = std::to_chars(std::begin(printed), std::end(printed),
                                                       value, std::chars_format::general, 15);
    const std::string_view text(printed, static_cast<std::size_t>(written.ptr - printed));
#endif

    const std::size_t letter = text.find('e');
    if (letter == std::string_view::npos) {
        return std::string(text);
    }
    // printf writes at least two exponent digits; the boxes show three.
    const std::size_t digitsAt = letter + 2; // past the letter and its sign
    const std::size_t digitCount = text.size() - digitsAt;
    std::string out(text.substr(0, digitsAt));
    if (digitCount < 3) {
        out.append(3 - digitCount, '0');
    }
    out.append(text.substr(digitsAt));
    return out;
}

std::string FormatFixedText(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 17);
    // Beyond 1e40 a fixed text outgrows the buffer; no shown figure is
    // near it.
    if (!std::isfinite(value) || std::fabs(value) >= 1e40) {
        return FormatDoubleText(value);
    }
    char printed[64];
#if OSTRAVEN_NUMBER_TEXT_PORTABLE
    const locale_t cLocale = CLocale();
    const locale_t previous = cLocale != locale_t{} ? uselocale(cLocale) : locale_t{};
    const int count = std::snprintf(printed, sizeof printed, "%.*f", decimals, value);
    if (previous != locale_t{}) {
        uselocale(previous);
    }
    return std::string(printed, count > 0 ? static_cast<std::size_t>(count) : 0);
#else
    const std::to_chars_result written = std::to_chars(std::begin(printed), std::end(printed),
                                                       value, std::chars_format::fixed, decimals);
    return std::string(printed, static_cast<std::size_t>(written.ptr - printed));
#endif
}

std::string FormatIntText(int value)
{
    char printed[16];
    const std::to_chars_result written =
        std::to_chars(std::begin(printed), std::end(printed), value);
    return std::string(printed, written.ptr);
}
