#pragma once
// The worked cases: the form's entries as signed decimal degrees (north and
// east positive) with their two counts, and the three integers they give,
// or the too-close refusal. One list for every test that solves or types
// them; the rows are tests/support/worked-cases.json's, which the browser
// tests read too.

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

struct WorkedCase {
    const char* name;
    double siteLat;
    double siteLon;
    double sat1Lon;
    std::int32_t count1;
    double sat2Lon;
    std::int32_t count2;
    bool tooClose;         ///< satellites too close together: no results
    std::int32_t scale;    ///< the Azimuth Scale Factor
    bool offsetOutOfRange; ///< the offset shows ERROR
    std::int32_t offset;   ///< the Azimuth Offset, when in range
    std::int32_t constant; ///< the Azimuth Constant
};

/// A test named by its case.
inline void PrintTo(const WorkedCase& c, std::ostream* os)
{
    *os << c.name;
}

inline constexpr WorkedCase kWorkedCases[] = {
#include "support/WorkedCasesData.inc"
};

/// The worked case of that name; a misspelt name is the test's own fault.
inline const WorkedCase& WorkedCaseNamed(std::string_view name)
{
    for (const WorkedCase& c : kWorkedCases) {
        if (name == c.name)
            return c;
    }
    throw std::invalid_argument("no worked case is named " + std::string(name));
}

/// The first worked case: 40 N 90 W, satellite 1 at 101 W read 30000,
/// satellite 2 at 72 W read 34000; 1230, 31519, 7047.
inline const WorkedCase& FirstWorkedCase()
{
    return kWorkedCases[0];
}

/// One angle as the operator enters it on the form: degree text, minute
/// text and hemisphere letter. The worked cases' angles are whole degrees or
/// whole minutes.
struct FormAngle {
    std::string degrees;
    std::string minutes;
    char hemisphere; ///< N, S, E or W
};

inline FormAngle ToFormAngle(double value, char positive, char negative)
{
    const double magnitude = value < 0.0 ? -value : value;
    const auto degrees = static_cast<long>(magnitude);
    const auto minutes = static_cast<long>((magnitude - static_cast<double>(degrees)) * 60.0 + 0.5);
    return {std::to_string(degrees), std::to_string(minutes), value < 0.0 ? negative : positive};
}

inline FormAngle FormLatitude(double value)
{
    return ToFormAngle(value, 'N', 'S');
}

inline FormAngle FormLongitude(double value)
{
    return ToFormAngle(value, 'E', 'W');
}
