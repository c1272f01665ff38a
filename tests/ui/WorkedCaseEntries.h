#pragma once
// The form's boxes holding the first worked case, for the tests of the
// Qt-free readers that run the form's list of fields over texts.

#include "ui/model/FormEntries.h"
#include "ui/model/ResourceIds.h"

/// 40 N, 90 W; satellite 1 at 101 W read 30000, satellite 2 at 72 W read
/// 34000.
inline FormEntries WorkedCase()
{
    FormEntries e = WriteFormEntries(FormValues{});
    e.Text(IDC_SITE_LAT_DEG) = "40";
    e.Text(IDC_SITE_LON_DEG) = "90";
    e.Text(IDC_SAT1_LON_DEG) = "101";
    e.Text(IDC_SAT1_AZ_COUNT) = "30000";
    e.Text(IDC_SAT2_LON_DEG) = "72";
    e.Text(IDC_SAT2_AZ_COUNT) = "34000";
    e.Choice(IDC_SITE_EAST) = 1;
    e.Choice(IDC_SAT1_EAST) = 1;
    e.Choice(IDC_SAT2_EAST) = 1;
    return e;
}
