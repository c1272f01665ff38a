#pragma once
// The form's boxes holding a worked case, for the tests of the Qt-free
// readers that run the form's list of fields over texts.

#include "support/WorkedCases.h"
#include "ui/model/FormEntries.h"
#include "ui/model/ResourceIds.h"

#include <string>

/// The boxes as the operator fills them for `c`: degrees, minutes and the
/// hemisphere of each angle, then the counts.
inline FormEntries WorkedCaseEntries(const WorkedCase& c)
{
    FormEntries e = WriteFormEntries(FormValues{});
    const auto angle = [&e](int degrees, int minutes, int east, const FormAngle& a) {
        e.Text(degrees) = a.degrees;
        e.Text(minutes) = a.minutes;
        // The second button of a pair is South or West.
        e.Choice(east) = (a.hemisphere == 'S' || a.hemisphere == 'W') ? 1 : 0;
    };
    angle(IDC_SITE_LAT_DEG, IDC_SITE_LAT_MIN, IDC_SITE_NORTH, FormLatitude(c.siteLat));
    angle(IDC_SITE_LON_DEG, IDC_SITE_LON_MIN, IDC_SITE_EAST, FormLongitude(c.siteLon));
    angle(IDC_SAT1_LON_DEG, IDC_SAT1_LON_MIN, IDC_SAT1_EAST, FormLongitude(c.sat1Lon));
    e.Text(IDC_SAT1_AZ_COUNT) = std::to_string(c.count1);
    angle(IDC_SAT2_LON_DEG, IDC_SAT2_LON_MIN, IDC_SAT2_EAST, FormLongitude(c.sat2Lon));
    e.Text(IDC_SAT2_AZ_COUNT) = std::to_string(c.count2);
    return e;
}

/// 40 N, 90 W; satellite 1 at 101 W read 30000, satellite 2 at 72 W read
/// 34000.
inline FormEntries FirstWorkedCaseEntries()
{
    return WorkedCaseEntries(FirstWorkedCase());
}
