#pragma once
// The outage command: the Sun outage calendar of a year for each satellite,
// as lines, as JSON or as an iCalendar file.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// The antenna and the calendar's year, as typed; each absent when not given.
struct OutageOptions {
    std::optional<std::string_view> diameter;  ///< metres, with frequency
    std::optional<std::string_view> frequency; ///< GHz, with diameter
    std::optional<std::string_view> beamwidth; ///< the 3 dB beamwidth, degrees, alone
    std::optional<std::string_view> year;      ///< YYYY, the current UTC year when absent
    std::optional<std::string_view> height;    ///< metres above the WGS 84 ellipsoid (0)
    bool bJson = false;
    bool bIcs = false;
};

/// Ranges refused rather than guessed at: a dish this small or this large,
/// or a frequency outside the bands where the beamwidth formula holds.
inline constexpr double kMinOutageDiameterM = 0.3;
inline constexpr double kMaxOutageDiameterM = 30.0;
inline constexpr double kMinOutageFrequencyGhz = 1.0;
inline constexpr double kMaxOutageFrequencyGhz = 50.0;
/// Every beamwidth that the diameters and frequencies above give (0.014 to
/// 70 degrees) lies in this range.
inline constexpr double kMinOutageBeamwidthDeg = 0.01;
inline constexpr double kMaxOutageBeamwidthDeg = 70.0;

/// Reads the site as look reads it and the satellites as sun reads them,
/// then writes each satellite's outages of the year:
///   - lines, one per outage,
///       Satellite at -101: 2027-03-04 18:04:12Z to 18:11:50Z, peak
///       18:08:01Z, 0.124° apart
///     (a moment on another UTC day than the start has its date), one line
///     for each day whose peak has the Sun below the horizon, and one for a
///     satellite below the horizon or without outages;
///   - with bJson one array of {longitude, azimuth, elevation,
///     below_horizon, beamwidth, half_angle, outages}, each outage {start,
///     peak, end, separation, azimuth_rate, elevation_rate};
///   - with bIcs an iCalendar file (RFC 5545), one event per outage.
/// Returns kExitOk; kExitNoCalibration when a satellite is below the
/// horizon (then, with bIcs, its line goes to err); kExitBadInput with the
/// refused argument's line on err.
int RunOutage(std::string_view siteLat, std::string_view siteLon,
              const std::vector<std::string>& satLons, const OutageOptions& options,
              std::ostream& out, std::ostream& err);
