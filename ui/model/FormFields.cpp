/*
 * Turns the form's fields into the solver's input, clears the satellite fields, and words the
 * refusals for values outside a range.
 */
#include "ui/model/FormFields.h"

#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"
#include "ui/model/SignedAngle.h"

#include <cmath>

AzimuthCalibrationInput MakeCalibrationInput(const FormValues& f)
{
    // Each angle is signed from its degrees, minutes and side; the values must stand in
    // AzimuthCalibrationInput's member order.
    return {SignedDegrees(f.m_dSiteLatDeg, f.m_nSiteLatMin, f.m_nSiteLatHemisphere),
            SignedDegrees(f.m_dSiteLonDeg, f.m_nSiteLonMin, f.m_nSiteLonSide),
            SignedDegrees(f.m_dSat1LonDeg, f.m_nSat1LonMin, f.m_nSat1LonSide),
            SignedDegrees(f.m_dSat2LonDeg, f.m_nSat2LonMin, f.m_nSat2LonSide),
            f.m_nSat1AzCount,
            f.m_nSat2AzCount};
}

void ClearSatelliteFields(FormValues& f)
{
    f.m_dSat1LonDeg = 0.0;
    f.m_nSat1LonMin = 0;
    f.m_nSat1AzCount = 0;
    f.m_dSat2LonDeg = 0.0;
    f.m_nSat2LonMin = 0;
    f.m_nSat2AzCount = 0;
}

std::string DoubleRangeRefusal(double value, double minimum, double maximum)
{
    // NaN fails both comparisons, so it is tested on its own and refused too.
    if (value < minimum || value > maximum || std::isnan(value))
        return FillMessage(kMsgParseRealRange, FormatDoubleText(minimum),
                           FormatDoubleText(maximum));
    return {};
}

std::string IntRangeRefusal(int value, int minimum, int maximum)
{
    if (value < minimum || value > maximum)
        return FillMessage(kMsgParseIntRange, FormatIntText(minimum), FormatIntText(maximum));
    return {};
}
