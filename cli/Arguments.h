#pragma once
// How the command line reads an angle, an azimuth count and a height: the
// input form's number rules and ranges, with the sign or a hemisphere
// letter in place of the form's North/South and East/West buttons.
//
// An angle is one of
//   - signed decimal degrees, north and east positive: 51.5, -0.1167;
//   - degrees, or degrees:minutes, then a hemisphere letter: 51.5N,
//     0.1167W, 51:30N, 0:7W. N and S for a latitude, E and W for a
//     longitude, in either case.
// The degrees are read as the form's degree box reads its text, the
// minutes as its minute box does, and each is checked against the form's
// range: degrees 0 to 90 for a latitude and 0 to 180 for a longitude (for a
// signed decimal, its magnitude), minutes 0 to 59. The sign or the letter
// then plays the part of the form's buttons: S, W or a minus sign is
// choice 1. Blanks around the whole argument, or around a part, are
// skipped, as the boxes skip them.
//
// Every refusal is one line that names the argument and the rule it broke:
// "SITE_LAT: Please enter a number between 0 and 90.".

#include "ui/model/EntryRanges.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class AngleKind {
    Latitude,  ///< degrees 0..90, letters N and S
    Longitude, ///< degrees 0..180, letters E and W
};

/// An angle as the form holds it: the degree box, the minute box and the
/// index of the checked button (0 North or East, 1 South or West).
struct AngleEntry {
    double dDegrees;
    int nMinutes;
    int nChoice;
};

/// Reads text as an angle of the given kind. On success fills entry and
/// returns true; otherwise sets error to "NAME: rule" (name as given) and
/// returns false, leaving entry as it was.
bool ReadAngleEntry(std::string_view text, AngleKind kind, std::string_view name, AngleEntry& entry,
                    std::string& error);

/// ReadAngleEntry, then the form's composition (SignedDegrees): signed
/// decimal degrees, north and east positive.
bool ReadAngle(std::string_view text, AngleKind kind, std::string_view name, double& degrees,
               std::string& error);

/// Reads text as an azimuth count, as the form's count box reads it, and
/// checks it against 40..65000.
bool ReadCount(std::string_view text, std::string_view name, std::int32_t& count,
               std::string& error);

/// Reads text as a decimal number of metres (the degree box's rules, a
/// sign allowed) and checks it against the Pointing window's range,
/// kMinPointingHeightM..kMaxPointingHeightM.
bool ReadHeight(std::string_view text, std::string_view name, double& metres, std::string& error);

/// The site that look and sun point from: SITE_LAT and SITE_LON as angles,
/// on the Earth (the form takes 90 degrees and 59 minutes, past the pole),
/// and --height when given (0 m otherwise).
bool ReadPointingSite(std::string_view siteLat, std::string_view siteLon,
                      std::optional<std::string_view> height, double& latitude, double& longitude,
                      double& heightM, std::string& error);
