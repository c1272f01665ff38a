#pragma once
// The shapes in which nearly every angle and count of a batch file comes,
// read in one pass: a batch reads millions of them, and the full readers
// (ReadAngle, ReadCount) pass each through several layers of rules.
//
// Each reader here takes only texts that the full reader accepts, and gives
// exactly the value that it gives; for any other text it returns false
// without a word, and the caller hands the text to the full reader, which
// decides and explains. The shapes, without a blank anywhere:
//   - an angle: D, with or without a sign before it; or D, then a
//     hemisphere letter of the angle's kind; or D:M, then such a letter.
//     D is 1 to 15 digits in all, with at most one full stop between two
//     of them; M is 1 to 9 digits.
//   - a count: 1 to 9 digits.
// Up to 15 digits the digits form an integer that a double holds exactly,
// as it holds every power of ten to 10^15, so that their one division is
// rounded as a correctly rounded reader rounds the decimal.

#include "cli/Arguments.h"
#include "ui/EntryRanges.h"
#include "ui/SignedAngle.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plain_numbers {

inline constexpr std::size_t kMaxDecimalDigits = 15;
inline constexpr std::size_t kMaxIntegerDigits = 9;

inline constexpr double kPowersOfTen[kMaxDecimalDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

inline bool IsDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// Reads digits from at up to the first other character (or end), adding
// them to number, which wraps beyond 19 digits; returns where they stop.
inline const char* AddDigits(const char* at, const char* end, std::uint64_t& number)
{
    for (; at != end; ++at) {
        const auto digit = static_cast<unsigned char>(*at - '0');
        if (digit > 9) {
            break;
        }
        number = number * 10 + digit;
    }
    return at;
}

// Digits, then optionally a full stop and more digits, from text[pos] up
// to the first other character; false unless there are 1 to 15 digits,
// with at least one on each side of a full stop.
inline bool ReadDecimal(std::string_view text, std::size_t& pos, double& value)
{
    const char* const end = text.data() + text.size();
    const char* const start = text.data() + pos;
    std::uint64_t mantissa = 0;
    const char* at = AddDigits(start, end, mantissa);
    std::size_t digits = static_cast<std::size_t>(at - start);
    std::size_t fraction = 0;
    if (digits == 0 || digits > kMaxDecimalDigits) {
        return false;
    }
    if (at != end && *at == '.') {
        const char* const fractionStart = at + 1;
        at = AddDigits(fractionStart, end, mantissa);
        fraction = static_cast<std::size_t>(at - fractionStart);
        digits += fraction;
        if (fraction == 0 || digits > kMaxDecimalDigits) {
            return false;
        }
    }
    pos = static_cast<std::size_t>(at - text.data());
    // At most 15 digits: the integer, below 10^15, converts exactly. A
    // whole number needs no division, whose latency would hold up the
    // range check that follows.
    const double whole = static_cast<double>(static_cast<std::int64_t>(mantissa));
    value = fraction == 0 ? whole : whole / kPowersOfTen[fraction];
    return true;
}

// 1 to 9 digits from text[pos] up to the first other character.
inline bool ReadDigits(std::string_view text, std::size_t& pos, std::int32_t& value)
{
    const std::size_t start = pos;
    std::int32_t number = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        if (pos - start == kMaxIntegerDigits) {
            return false;
        }
        number = number * 10 + (text[pos] - '0');
    }
    if (pos == start) {
        return false;
    }
    value = number;
    return true;
}

} // namespace plain_numbers

/// An angle in one of the plain shapes, as ReadAngle reads it; false, with
/// degrees untouched, for any other text.
[[gnu::always_inline]] inline bool ReadPlainAngle(std::string_view text, AngleKind kind,
                                                  double& degrees)
{
    using namespace plain_numbers;
    if (text.empty()) {
        return false;
    }
    const bool latitude = kind == AngleKind::Latitude;
    const double maximum = latitude ? kMaxLatitudeDegrees : kMaxLongitudeDegrees;
    std::size_t pos = 0;
    int choice = 0;
    const char first = text[0];
    const bool signed_ = first == '-' || first == '+';
    if (signed_) {
        choice = first == '-' ? 1 : 0;
        pos = 1;
    }
    double magnitude = 0.0;
    if (!ReadDecimal(text, pos, magnitude) || !(magnitude <= maximum)) {
        return false;
    }
    int minutes = 0;
    if (pos != text.size()) {
        if (signed_) {
            return false;
        }
        if (text[pos] == ':') {
            ++pos;
            std::int32_t read = 0;
            if (!ReadDigits(text, pos, read) || read > kMaxMinutes) {
                return false;
            }
            minutes = read;
        }
        if (pos + 1 != text.size()) {
            return false;
        }
        const char letter = static_cast<char>(text[pos] & ~0x20); // upper case, for letters
        const char positive = latitude ? 'N' : 'E';
        const char negative = latitude ? 'S' : 'W';
        if (letter != positive && letter != negative) {
            return false;
        }
        choice = letter == negative ? 1 : 0;
    }
    // Without minutes SignedDegrees adds 0 to a magnitude of 0 or more and
    // multiplies by 1 or -1, which leaves it or negates it exactly.
    degrees = minutes != 0  ? SignedDegrees(magnitude, minutes, choice)
              : choice != 0 ? -magnitude
                            : magnitude;
    return true;
}

/// A count in the plain shape, as ReadCount reads it; false, with count
/// untouched, for any other text.
inline bool ReadPlainCount(std::string_view text, std::int32_t& count)
{
    // Its length known, a count is read in a loop without a test of where
    // the digits stop.
    if (text.empty() || text.size() > plain_numbers::kMaxIntegerDigits) {
        return false;
    }
    std::int32_t value = 0;
    for (const char c : text) {
        const auto digit = static_cast<unsigned char>(c - '0');
        if (digit > 9) {
            return false;
        }
        value = value * 10 + digit;
    }
    if (value < kMinAzimuthCount || value > kMaxAzimuthCount) {
        return false;
    }
    count = value;
    return true;
}

// The same shapes read in place, in a line: from at, up to the first byte
// that no plain shape has there, which is where they return. The line must
// end in a CR or an LF that may be read: that byte stops every scan, so that
// none needs the line's end. The caller then takes the text only when the
// byte returned ends the field (a comma, or the end of the line); nullptr
// means a shape was begun and broken, where the field is not plain either
// way. The two readers above, on the field alone, take the same texts and
// give the same values.
namespace plain_numbers {

// Digits from at up to the first other byte, added to number, two at a
// time: the byte after a digit is at worst the line's end.
inline const char* AddDigitsInLine(const char* at, std::uint64_t& number)
{
    for (;; at += 2) {
        const auto first = static_cast<unsigned char>(at[0] - '0');
        if (first > 9) {
            return at;
        }
        const auto second = static_cast<unsigned char>(at[1] - '0');
        if (second > 9) {
            number = number * 10 + first;
            return at + 1;
        }
        number = number * 100 + first * 10U + second;
    }
}

inline bool IsHemisphereLetter(char c)
{
    const char upper = static_cast<char>(c & ~0x20);
    return upper == 'N' || upper == 'S' || upper == 'E' || upper == 'W';
}

} // namespace plain_numbers

[[gnu::always_inline]] inline const char* ScanPlainAngle(const char* at, AngleKind kind,
                                                         double& degrees)
{
    using namespace plain_numbers;
    const bool latitude = kind == AngleKind::Latitude;
    const double maximum = latitude ? kMaxLatitudeDegrees : kMaxLongitudeDegrees;
    const bool signed_ = *at == '-' || *at == '+';
    int choice = *at == '-' ? 1 : 0;
    if (signed_) {
        ++at;
    }
    std::uint64_t mantissa = 0;
    const char* const wholeStart = at;
    at = AddDigitsInLine(at, mantissa);
    std::size_t digits = static_cast<std::size_t>(at - wholeStart);
    if (digits == 0 || digits > kMaxDecimalDigits) {
        return nullptr;
    }
    std::size_t fraction = 0;
    if (*at == '.') {
        const char* const fractionStart = at + 1;
        at = AddDigitsInLine(fractionStart, mantissa);
        fraction = static_cast<std::size_t>(at - fractionStart);
        digits += fraction;
        if (fraction == 0 || digits > kMaxDecimalDigits) {
            return nullptr;
        }
    }
    const double whole = static_cast<double>(static_cast<std::int64_t>(mantissa));
    const double magnitude = fraction == 0 ? whole : whole / kPowersOfTen[fraction];
    if (!(magnitude <= maximum)) {
        return nullptr;
    }
    int minutes = 0;
    // A signed angle ends with its digits; so does one without a letter.
    if (!signed_ && (*at == ':' || IsHemisphereLetter(*at))) {
        if (*at == ':') {
            const char* const minutesStart = ++at;
            std::uint64_t read = 0;
            at = AddDigitsInLine(at, read);
            const auto count = static_cast<std::size_t>(at - minutesStart);
            if (count == 0 || count > kMaxIntegerDigits || read > kMaxMinutes) {
                return nullptr;
            }
            minutes = static_cast<int>(read);
        }
        // Minutes need their letter; the line's CR or LF is none.
        const char letter = static_cast<char>(*at & ~0x20); // upper case, for letters
        const char positive = latitude ? 'N' : 'E';
        const char negative = latitude ? 'S' : 'W';
        if (letter != positive && letter != negative) {
            return nullptr;
        }
        choice = letter == negative ? 1 : 0;
        ++at;
    }
    degrees = minutes != 0  ? SignedDegrees(magnitude, minutes, choice)
              : choice != 0 ? -magnitude
                            : magnitude;
    return at;
}

inline const char* ScanPlainCount(const char* at, std::int32_t& count)
{
    const char* const start = at;
    std::uint64_t value = 0;
    at = plain_numbers::AddDigitsInLine(at, value);
    const auto digits = static_cast<std::size_t>(at - start);
    if (digits == 0 || digits > plain_numbers::kMaxIntegerDigits ||
        value < static_cast<std::uint64_t>(kMinAzimuthCount) ||
        value > static_cast<std::uint64_t>(kMaxAzimuthCount)) {
        return nullptr;
    }
    count = static_cast<std::int32_t>(value);
    return at;
}
