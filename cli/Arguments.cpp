#include "cli/Arguments.h"

#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"
#include "ui/model/SignedAngle.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

namespace {

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsHemisphereLetter(char c)
{
    const char upper = UpperAscii(c);
    return upper == 'N' || upper == 'S' || upper == 'E' || upper == 'W';
}

// Where the first ':' is, by a loop: the parts are a few characters long,
// and a batch reads millions of them.
std::size_t FindColon(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':') {
            return i;
        }
    }
    return std::string_view::npos;
}

bool Fail(std::string& error, std::string_view name, std::string_view rule)
{
    error = FillMessage(kMsgCliNamed, name, rule);
    return false;
}

// A box reads no more than its first 31 characters and never sees the rest.
// A command line shows the whole argument, so a longer part is refused
// rather than read in part.
bool RefuseLongPart(std::string_view name, std::string& error)
{
    return Fail(
        error, name,
        FillMessage(kMsgCliNumberTooLong, FormatIntText(static_cast<int>(kMaxNumberTextChars))));
}

enum class PartFault { TooLong, NotANumber, OutOfRange };

// A number part's refusal, kept out of the way of the reading itself:
// "NAME(QUALIFIER): rule".
template <class T>
[[gnu::cold, gnu::noinline]] bool RefuseNumberPart(PartFault fault, std::string_view name,
                                                   std::string_view qualifier, T minimum, T maximum,
                                                   std::string& error)
{
    const std::string partName = std::string(name).append(qualifier);
    constexpr bool kDecimal = std::is_same_v<T, double>;
    switch (fault) {
    case PartFault::TooLong:
        return RefuseLongPart(partName, error);
    case PartFault::NotANumber:
        return Fail(error, partName, kDecimal ? kMsgParseReal : kMsgParseInt);
    case PartFault::OutOfRange:
        break;
    }
    const auto format = [](T bound) {
        if constexpr (kDecimal)
            return FormatDoubleText(bound);
        else
            return FormatIntText(bound);
    };
    return Fail(error, partName,
                FillMessage(kDecimal ? kMsgParseRealRange : kMsgParseIntRange, format(minimum),
                            format(maximum)));
}

// A number part by its box's rules (ParseDoubleText or ParseIntText), then
// the form's range check, written so that a NaN fails it too. A refusal
// names the part as name followed by qualifier, built only then: a batch
// reads millions of good parts.
template <class T>
bool ReadNumberPart(std::string_view text, std::string_view name, std::string_view qualifier,
                    T minimum, T maximum, T& number, std::string& error)
{
    if (text.size() > kMaxNumberTextChars) {
        return RefuseNumberPart(PartFault::TooLong, name, qualifier, minimum, maximum, error);
    }
    T value{};
    bool parsed = false;
    if constexpr (std::is_same_v<T, double>)
        parsed = ParseDoubleText(text, value);
    else
        parsed = ParseIntText(text, value);
    if (!parsed) {
        return RefuseNumberPart(PartFault::NotANumber, name, qualifier, minimum, maximum, error);
    }
    if (!(value >= minimum && value <= maximum)) {
        return RefuseNumberPart(PartFault::OutOfRange, name, qualifier, minimum, maximum, error);
    }
    number = value;
    return true;
}

// The degree box: 0 to the angle's maximum.
bool ReadDegrees(std::string_view text, double maximum, std::string_view name, double& degrees,
                 std::string& error)
{
    return ReadNumberPart(text, name, {}, 0.0, maximum, degrees, error);
}

// The minute box: 0 to 59.
bool ReadMinutes(std::string_view text, std::string_view name, int& minutes, std::string& error)
{
    return ReadNumberPart(text, name, kMsgCliMinutesPart, 0, kMaxMinutes, minutes, error);
}

// The angle's refusals that build their text, out of the way of the reading.
[[gnu::cold, gnu::noinline]] bool RefuseLetter(bool latitude, std::string_view letters, char letter,
                                               std::string_view name, std::string& error)
{
    return Fail(error, name,
                FillMessage(latitude ? kMsgCliLatitudeTakes : kMsgCliLongitudeTakes, letters,
                            std::string(1, letter)));
}

[[gnu::cold, gnu::noinline]] bool
RefuseMinutesWithoutLetter(std::string_view letters, std::string_view name, std::string& error)
{
    return Fail(error, name, FillMessage(kMsgCliMinutesNeedLetter, letters));
}

} // namespace

bool ReadAngleEntry(std::string_view text, AngleKind kind, std::string_view name, AngleEntry& entry,
                    std::string& error)
{
    const bool latitude = kind == AngleKind::Latitude;
    const double maximum = latitude ? kMaxLatitudeDegrees : kMaxLongitudeDegrees;
    const std::string_view letters = latitude ? std::string_view(kMsgCliLatitudeLetters)
                                              : std::string_view(kMsgCliLongitudeLetters);
    const std::string_view body = TrimBlanks(text);

    if (!body.empty() && IsHemisphereLetter(body.back())) {
        const char letter = UpperAscii(body.back());
        const bool latitudeLetter = letter == 'N' || letter == 'S';
        if (latitudeLetter != latitude) {
            return RefuseLetter(latitude, letters, letter, name, error);
        }
        const std::string_view number = body.substr(0, body.size() - 1);
        const std::string_view unsignedNumber = TrimBlanks(number);
        if (!unsignedNumber.empty() &&
            (unsignedNumber.front() == '-' || unsignedNumber.front() == '+')) {
            return Fail(error, name, kMsgCliSignAndLetter);
        }
        const std::size_t colon = FindColon(number);
        double degrees = 0.0;
        if (!ReadDegrees(number.substr(0, colon), maximum, name, degrees, error)) {
            return false;
        }
        int minutes = 0;
        if (colon != std::string_view::npos &&
            !ReadMinutes(number.substr(colon + 1), name, minutes, error)) {
            return false;
        }
        entry = {degrees, minutes, (letter == 'S' || letter == 'W') ? 1 : 0};
        return true;
    }

    if (FindColon(body) != std::string_view::npos) {
        return RefuseMinutesWithoutLetter(letters, name, error);
    }
    // A signed decimal. The sign stands for the buttons, so what follows it
    // is read as the degree box would read it; that box never holds a sign
    // of its own, nor a blank between the sign and the digits.
    std::string_view magnitude = body;
    int choice = 0;
    if (!magnitude.empty() && (magnitude.front() == '-' || magnitude.front() == '+')) {
        choice = magnitude.front() == '-' ? 1 : 0;
        magnitude.remove_prefix(1);
        if (magnitude.empty() || IsBlank(magnitude.front()) || magnitude.front() == '-' ||
            magnitude.front() == '+') {
            return Fail(error, name, kMsgParseReal);
        }
    }
    double degrees = 0.0;
    if (!ReadDegrees(magnitude, maximum, name, degrees, error)) {
        return false;
    }
    entry = {degrees, 0, choice};
    return true;
}

bool ReadAngle(std::string_view text, AngleKind kind, std::string_view name, double& degrees,
               std::string& error)
{
    AngleEntry entry{};
    if (!ReadAngleEntry(text, kind, name, entry, error)) {
        return false;
    }
    degrees = SignedDegrees(entry.dDegrees, entry.nMinutes, entry.nChoice);
    return true;
}

bool ReadCount(std::string_view text, std::string_view name, std::int32_t& count,
               std::string& error)
{
    return ReadNumberPart(text, name, {}, kMinAzimuthCount, kMaxAzimuthCount, count, error);
}

bool ReadHeight(std::string_view text, std::string_view name, double& metres, std::string& error)
{
    // A box reads "-0" as no number, since its 0 does not start with the
    // digit 0; a height's sign is read apart from its digits, as an angle's
    // is, so that -0 is 0 m.
    if (text.size() > kMaxNumberTextChars) {
        return RefuseLongPart(name, error);
    }
    std::string_view magnitude = TrimBlanks(text);
    double sign = 1.0;
    if (!magnitude.empty() && (magnitude.front() == '-' || magnitude.front() == '+')) {
        sign = magnitude.front() == '-' ? -1.0 : 1.0;
        magnitude.remove_prefix(1);
        if (magnitude.empty() || IsBlank(magnitude.front()) || magnitude.front() == '-' ||
            magnitude.front() == '+') {
            return Fail(error, name, kMsgParseReal);
        }
    }
    double value = 0.0;
    if (!ParseDoubleText(magnitude, value)) {
        return Fail(error, name, kMsgParseReal);
    }
    value = sign * value + 0.0;
    if (!(value >= kMinPointingHeightM && value <= kMaxPointingHeightM)) {
        return Fail(error, name,
                    FillMessage(kMsgParseRealRange, FormatDoubleText(kMinPointingHeightM),
                                FormatDoubleText(kMaxPointingHeightM)));
    }
    metres = value;
    return true;
}

bool ReadPointingSite(std::string_view siteLat, std::string_view siteLon,
                      std::optional<std::string_view> height, double& latitude, double& longitude,
                      double& heightM, std::string& error)
{
    if (!ReadAngle(siteLat, AngleKind::Latitude, "SITE_LAT", latitude, error) ||
        !ReadAngle(siteLon, AngleKind::Longitude, "SITE_LON", longitude, error))
        return false;
    if (std::fabs(latitude) > 90.0) {
        error = FillMessage(kMsgCliNamed, "SITE_LAT", kMsgPointingPastPole);
        return false;
    }
    heightM = 0.0;
    return !height || ReadHeight(*height, "--height", heightM, error);
}
