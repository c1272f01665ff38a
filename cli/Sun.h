#pragma once
// The sun command: the Sun's direction from the site, or the times of a day
// when the Sun stands at each satellite's azimuth.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// Reads the site as look reads it, the height in metres above the WGS 84
/// ellipsoid (0 when absent), and either:
///   - no satellites: the Sun at `time` (YYYY-MM-DDTHH:MM:SSZ, now when
///     absent; 23:59:60 on a day that ends with a leap second), one line
///       Sun at 2026-06-21T18:00:00Z: azimuth 178.49, geometric elevation 73.43
///     with ", below the horizon" added when the elevation is negative; or
///     with json one object {time, azimuth, elevation, below_horizon};
///   - satellites: for each one a line with its azimuth and the times of
///     `date` (YYYY-MM-DD, UTC today when absent) when the Sun stands at it,
///       Satellite at -101: azimuth 196.84, Sun there at
///       2026-06-21T18:23:16Z (Sun's geometric elevation 72.83, shadow
///       toward 16.84)
///     with "; caution: ..." inside the brackets where the Sun is above 80
///     or below 10 degrees, ", the Sun not at that azimuth on 2026-06-21"
///     where it never is, and for a satellite below the horizon (as look
///     judges it, at the height) or overhead only why it has no time; or
///     with json one array of {longitude, azimuth (null overhead),
///     elevation, below_horizon, sun_times}, each sun_times entry {time,
///     sun_elevation, shadow_azimuth, caution (null, "sun_high" or
///     "sun_low")}.
/// Times and dates lie from 1972 to 2100. Elevations are geometric, with no
/// refraction. Returns kExitOk; kExitNoCalibration when a satellite has no
/// shadow time that could be used; or kExitBadInput with the refused
/// argument's line on err.
int RunSun(std::string_view siteLat, std::string_view siteLon,
           const std::vector<std::string>& satLons, std::optional<std::string_view> height,
           std::optional<std::string_view> time, std::optional<std::string_view> date, bool json,
           std::ostream& out, std::ostream& err);
