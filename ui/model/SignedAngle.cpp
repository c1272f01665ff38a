/*
 * Turns degrees, minutes and a hemisphere choice into signed decimal degrees.
 */
#include "ui/model/SignedAngle.h"

double SignedDegrees(double degrees, int minutes, int choice)
{
    // Choice 0 gives +1 and choice 1 gives -1.
    const double sign = static_cast<double>(1 - 2 * choice);
    return (degrees + static_cast<double>(minutes) * kDegreesPerMinute) * sign;
}
