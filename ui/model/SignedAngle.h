#pragma once
// How an angle entered as degrees, minutes and a hemisphere becomes signed
// decimal degrees. Qt-free, so that every front end composes an angle the
// same way and gives the same integers for the same entries.

/// The double nearest 1/60. The minutes are multiplied by it, not divided
/// by 60: the two differ in the last bit for 23, 31 and 46 minutes.
inline constexpr double kDegreesPerMinute = 0.016666666666666666;

/// (degrees + minutes x kDegreesPerMinute), negated for choice 1 (South or
/// West); choice 0 is North or East. The sum is formed before the sign is
/// applied. No range is checked.
double SignedDegrees(double degrees, int minutes, int choice);
