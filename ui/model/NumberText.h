#pragma once

// The texts that the number boxes of every window hold, read and written by
// one set of rules. Nothing here knows about Qt, so that the rules can be
// fuzzed and reused; a caller hands in the box's text as 8-bit characters.

#include <cstddef>
#include <string>
#include <string_view>

// A number is read from at most this many characters of its box: a buffer
// of 32 characters, terminator included. The rest of a longer text is never
// seen.
inline constexpr std::size_t kMaxNumberTextChars = 31;

// Reads a signed 32-bit integer from at most the first 31 characters of
// boxText. Blanks (space, tab) may surround the number; a magnitude beyond
// the 32-bit range saturates to INT_MAX or INT_MIN. A result of 0 counts only
// when the first non-blank character is the digit 0. Returns false and leaves
// value untouched when the text is refused. Allocates nothing.
bool ParseIntText(std::string_view boxText, int& value);

// Reads a double from at most the first 31 characters of boxText: optional
// sign, digits with an optional full stop, optional exponent introduced by
// e, E, d or D. The full stop is the point whatever the locale. Too large a
// magnitude gives a signed infinity; one below the smallest normal double
// gives 0, which, like any 0, counts only when the first non-blank character
// is the digit 0. Returns false and leaves value untouched when the text is
// refused. Allocates nothing.
bool ParseDoubleText(std::string_view boxText, double& value);

// "%.*g" with 15 significant digits, the point always a full stop and the
// exponent written with at least three digits: 1e-005, 1e+020. Infinities and
// NaNs come out as "inf", "-inf", "nan" and "-nan", as printf writes them.
std::string FormatDoubleText(double value);

// "%.*f" with the given decimals (0 to 17), the point always a full stop;
// a magnitude too large to write so gives FormatDoubleText's text.
std::string FormatFixedText(double value, int decimals);

// "%d".
std::string FormatIntText(int value);

// A blank as the boxes see one: a space or a tab, nothing else.
inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// text without the blanks before and after it.
inline std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}
