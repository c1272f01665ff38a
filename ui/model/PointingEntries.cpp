#include "ui/model/PointingEntries.h"

#include "ui/model/EntryRanges.h"
#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"
#include "ui/model/SignedAngle.h"

#include <cmath>

namespace {

bool IsBlankText(const std::string& text)
{
    return TrimBlanks(text).empty();
}

bool ReadDouble(const std::string& text, int id, double& value, double minimum, double maximum,
                FormRefusal& refusal)
{
    std::string message;
    if (!ParseDoubleText(text, value))
        message = kMsgParseReal;
    else
        message = DoubleRangeRefusal(value, minimum, maximum);
    if (message.empty())
        return true;
    refusal = {id, message};
    return false;
}

bool ReadInt(const std::string& text, int id, int& value, int minimum, int maximum,
             FormRefusal& refusal)
{
    std::string message;
    if (!ParseIntText(text, value))
        message = kMsgParseInt;
    else
        message = IntRangeRefusal(value, minimum, maximum);
    if (message.empty())
        return true;
    refusal = {id, message};
    return false;
}

} // namespace

PointingEntries InitialPointingEntries()
{
    PointingEntries entries;
    entries.height = FormatDoubleText(0.0);
    entries.sat3LonMin = FormatIntText(0);
    return entries;
}

PointingOpening OpenPointingFromForm(const FormEntries& form)
{
    PointingOpening opening;
    FormValues values;
    opening.refusal = ReadFormAngles(form, values);
    if (opening.refusal.controlId != 0)
        return opening;
    const AzimuthCalibrationInput angles = MakeCalibrationInput(values);
    if (std::fabs(angles.dSiteLatitude) > kMaxLatitudeDegrees) {
        opening.refusal = {IDC_SITE_LAT_DEG, kMsgPointingPastPole};
        return opening;
    }
    PointingReportInput& in = opening.input;
    in.dSiteLatitudeDeg = angles.dSiteLatitude;
    in.dSiteLongitudeDeg = angles.dSiteLongitude;
    in.satelliteLongitudesDeg = {angles.dSat1Longitude, angles.dSat2Longitude};
    if (ReadFormCountsQuietly(form, values)) {
        in.nSat1Count = values.m_nSat1AzCount;
        in.nSat2Count = values.m_nSat2AzCount;
    }
    return opening;
}

FormRefusal ReadPointingEntries(const PointingEntries& entries, PointingReportInput& input)
{
    FormRefusal refusal;
    double height = 0.0;
    if (!ReadDouble(entries.height, IDC_PT_HEIGHT, height, kMinPointingHeightM, kMaxPointingHeightM,
                    refusal))
        return refusal;
    input.dSiteHeightM = height;
    input.dSat3LongitudeDeg.reset();
    input.nSat3Count.reset();
    if (IsBlankText(entries.sat3LonDeg))
        return refusal;
    double degrees = 0.0;
    int minutes = 0;
    if (!ReadDouble(entries.sat3LonDeg, IDC_PT_SAT3_LON_DEG, degrees, 0.0, kMaxLongitudeDegrees,
                    refusal) ||
        !ReadInt(entries.sat3LonMin, IDC_PT_SAT3_LON_MIN, minutes, 0, kMaxMinutes, refusal))
        return refusal;
    input.dSat3LongitudeDeg = SignedDegrees(degrees, minutes, entries.sat3Side);
    if (IsBlankText(entries.sat3Count))
        return refusal;
    int count = 0;
    if (!ReadInt(entries.sat3Count, IDC_PT_SAT3_AZ_COUNT, count, kMinAzimuthCount, kMaxAzimuthCount,
                 refusal))
        return refusal;
    input.nSat3Count = count;
    return refusal;
}
