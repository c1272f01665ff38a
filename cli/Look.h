#pragma once
// The look command: where to point the antenna to find each satellite.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// Reads the site and the satellites' longitudes as the solve command reads
/// its angles (the site latitude at most 90 degrees in all), and the height
/// in metres above the WGS 84 ellipsoid (0 when absent). Writes one line per
/// satellite:
///   Satellite at -30: azimuth 218.43, elevation 21.07, range 38712.4 km,
///   skew 27.50, magnetic azimuth 215.10, declination 3.33
/// with ", below the horizon" added when the elevation is negative; or, with
/// json, one JSON array of one object per satellite. The magnetic values
/// come from the World Magnetic Model 2025 at `date` (YYYY-MM-DD, UTC today
/// when absent); outside its years they are "none" (null) and one line on
/// err says why, the status still kExitOk. Returns kExitOk, or
/// kExitBadInput with the refused argument's line on err.
int RunLook(std::string_view siteLat, std::string_view siteLon,
            const std::vector<std::string>& satLons, std::optional<std::string_view> height,
            bool json, std::ostream& out, std::ostream& err,
            std::optional<std::string_view> date = std::nullopt);
