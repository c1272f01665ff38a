#pragma once
// What the input form admits in each box, in one Qt-free place, so that
// every front end refuses exactly what the form refuses.

/// Degrees of a latitude, 0 to 90; of a longitude, 0 to 180.
inline constexpr double kMaxLatitudeDegrees = 90.0;
inline constexpr double kMaxLongitudeDegrees = 180.0;
/// Minutes of any angle, 0 to 59.
inline constexpr int kMaxMinutes = 59;
/// Least and greatest azimuth count.
inline constexpr int kMinAzimuthCount = 40;
inline constexpr int kMaxAzimuthCount = 65000;
/// The site's height for pointing, metres above the WGS 84 ellipsoid: from
/// the shore of the Dead Sea to above the highest summit.
inline constexpr double kMinPointingHeightM = -1000.0;
inline constexpr double kMaxPointingHeightM = 10000.0;
