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
//
// Batch reads a line's fields in place (ScanPlainAngle, ScanPlainCount);
// a field on its own is read by the same code on a copy (ReadPlainAngle,
// ReadPlainCount). WritePlainInt writes batch's three values.

#include "cli/Arguments.h"
#include "ui/model/EntryRanges.h"
#include "ui/model/SignedAngle.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace plain_numbers {

inline constexpr std::size_t kMaxDecimalDigits = 15;
inline constexpr std::size_t kMaxIntegerDigits = 9;

inline constexpr double kPowersOfTen[kMaxDecimalDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// In place, in a line: from at, up to the first byte that no plain shape
// has there, which is where they return. The line must end in a CR or an
// LF that may be read: that byte stops every scan, so that none needs the
// line's end. The caller then takes the text only when the byte returned
// ends the field (a comma, or the end of the line); nullptr means a shape
// was begun and broken, where the field is not plain either way.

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

namespace plain_numbers {

// The longest text of a plain shape: a sign or nothing, 15 digits and a
// full stop, a colon, 9 digits of minutes and a letter.
inline constexpr std::size_t kMaxPlainBytes = 1 + kMaxDecimalDigits + 1 + 1 + kMaxIntegerDigits + 1;

// Reads a field alone with a line's reader: copied, with an LF after it,
// where the reader stops; true when it stopped at the field's end.
template <typename Scan> bool ReadAsLine(std::string_view text, Scan scan)
{
    if (text.empty() || text.size() > kMaxPlainBytes) {
        return false;
    }
    char line[kMaxPlainBytes + 1];
    std::memcpy(line, text.data(), text.size());
    line[text.size()] = '\n';
    return scan(static_cast<const char*>(line)) == line + text.size();
}

} // namespace plain_numbers

/// An angle in one of the plain shapes, as ReadAngle reads it; false, with
/// degrees untouched, for any other text.
inline bool ReadPlainAngle(std::string_view text, AngleKind kind, double& degrees)
{
    double read = 0.0;
    if (!plain_numbers::ReadAsLine(
            text, [&](const char* at) { return ScanPlainAngle(at, kind, read); })) {
        return false;
    }
    degrees = read;
    return true;
}

/// A count in the plain shape, as ReadCount reads it; false, with count
/// untouched, for any other text.
inline bool ReadPlainCount(std::string_view text, std::int32_t& count)
{
    std::int32_t read = 0;
    if (!plain_numbers::ReadAsLine(text,
                                   [&](const char* at) { return ScanPlainCount(at, read); })) {
        return false;
    }
    count = read;
    return true;
}

namespace plain_numbers {

// The decimal digits of 0 to 99, two by two.
inline constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

} // namespace plain_numbers

/// Writes value in decimal at put, as std::to_chars writes it, and returns
/// the end; at most 11 bytes. Batch's values are nearly always 0 to 99999:
/// those are written two digits at a time from a table, their length found
/// by comparisons.
inline char* WritePlainInt(char* put, std::int32_t value)
{
    if (value < 0 || value > 99999) {
        constexpr std::ptrdiff_t kIntChars = 11; // -2147483648
        return std::to_chars(put, put + kIntChars, value).ptr;
    }
    const auto v = static_cast<std::uint32_t>(value);
    const auto pair = [](char* at, std::uint32_t twoDigits) {
        std::memcpy(at, &plain_numbers::kDigitPairs[2 * twoDigits], 2);
    };
    if (v < 10) {
        *put = static_cast<char>('0' + v);
        return put + 1;
    }
    if (v < 100) {
        pair(put, v);
        return put + 2;
    }
    if (v < 1000) {
        *put = static_cast<char>('0' + v / 100);
        pair(put + 1, v % 100);
        return put + 3;
    }
    if (v < 10000) {
        pair(put, v / 100);
        pair(put + 2, v % 100);
        return put + 4;
    }
    *put = static_cast<char>('0' + v / 10000);
    pair(put + 1, v / 100 % 100);
    pair(put + 3, v % 100);
    return put + 5;
}
