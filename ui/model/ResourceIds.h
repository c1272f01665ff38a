#pragma once
// Numbers of the program's resources: windows, strings, the icon, the
// system-menu command and every control.

inline constexpr unsigned IDD_ABOUT = 100;
inline constexpr unsigned IDS_ABOUT_MENU = 101;
inline constexpr unsigned IDD_CAL_FORM = 102;
inline constexpr unsigned IDI_APP = 128;
inline constexpr unsigned IDD_SOLUTION = 129;
inline constexpr unsigned IDM_ABOUT = 0x0010;

/// "Please choose two satellites with more seperation!"
inline constexpr unsigned IDS_SATELLITES_TOO_CLOSE = 103;

// Input form.
inline constexpr int IDC_SITE_NORTH = 1000;
inline constexpr int IDC_SITE_SOUTH = 1001;
inline constexpr int IDC_SITE_LAT_DEG = 1002;
inline constexpr int IDC_SITE_LAT_MIN = 1003;
inline constexpr int IDC_SITE_EAST = 1004;
inline constexpr int IDC_SITE_WEST = 1005;
inline constexpr int IDC_SITE_LON_DEG = 1006;
inline constexpr int IDC_SITE_LON_MIN = 1007;
inline constexpr int IDC_SAT1_LON_DEG = 1008;
inline constexpr int IDC_SAT1_LON_MIN = 1009;
inline constexpr int IDC_SAT1_EAST = 1010;
inline constexpr int IDC_SAT1_WEST = 1011;
inline constexpr int IDC_SAT1_AZ_COUNT = 1012;
inline constexpr int IDC_CALCULATE = 1013;
inline constexpr int IDC_SAT2_LON_DEG = 1021;
inline constexpr int IDC_SAT2_LON_MIN = 1022;
inline constexpr int IDC_SAT2_EAST = 1023;
inline constexpr int IDC_SAT2_WEST = 1024;
inline constexpr int IDC_SAT2_AZ_COUNT = 1025;

// Solution window.
inline constexpr int IDC_AZ_SCALE_FACTOR = 1014;
inline constexpr int IDC_AZ_OFFSET = 1015;
inline constexpr int IDC_AZ_CONSTANT = 1016;

// Pointing window: where to point, the feed's skew, and the check of a
// calibration on a third satellite.
inline constexpr unsigned IDD_POINTING = 130;
/// "&Pointing and check...", the form's window-menu entry.
inline constexpr unsigned IDS_POINTING_MENU = 104;
/// A site past the pole, which the form's boxes admit but pointing cannot use.
inline constexpr unsigned IDS_POINTING_PAST_POLE = 105;
/// The entry's command; 48, clear of the About entry's 16 to 31.
inline constexpr unsigned IDM_POINTING = 0x0030;

inline constexpr int IDC_PT_HEIGHT = 1030;
inline constexpr int IDC_PT_DECLINATION = 1031;
inline constexpr int IDC_PT_SAT3_LON_DEG = 1032;
inline constexpr int IDC_PT_SAT3_LON_MIN = 1033;
inline constexpr int IDC_PT_SAT3_EAST = 1034;
inline constexpr int IDC_PT_SAT3_WEST = 1035;
inline constexpr int IDC_PT_SAT3_AZ_COUNT = 1036;
inline constexpr int IDC_PT_CALCULATE = 1037;
/// Per satellite n (0, 1, 2 for satellites 1, 2, 3): IDC_PT_VALUES + 10 n
/// + one of the offsets below.
inline constexpr int IDC_PT_VALUES = 1040;
inline constexpr int kPtLongitude = 0;
inline constexpr int kPtTrueAzimuth = 1;
inline constexpr int kPtMagneticAzimuth = 2;
inline constexpr int kPtElevation = 3;
inline constexpr int kPtSkew = 4;
inline constexpr int kPtRange = 5;
inline constexpr int kPtHorizon = 6;
inline constexpr int kPtValueRows = 7;
constexpr int PointingValueId(int satellite, int row)
{
    return IDC_PT_VALUES + 10 * satellite + row;
}
inline constexpr int IDC_PT_SEPARATION = 1070;
inline constexpr int IDC_PT_SEPARATION_HINT = 1071;
inline constexpr int IDC_PT_PREDICTED = 1072;
inline constexpr int IDC_PT_DIFFERENCE = 1073;
inline constexpr int IDC_PT_CHECK_TEXT = 1074;
inline constexpr int IDC_PT_SKY_PLOT = 1075;
// The Sun section: the Sun now, and each satellite's shadow times today.
inline constexpr int IDC_PT_SUN_NOW = 1100;
inline constexpr int IDC_PT_SUN_AZIMUTH = 1101;
inline constexpr int IDC_PT_SUN_ELEVATION = 1102;
inline constexpr int IDC_PT_SUN_TIMES_HEADING = 1103;
/// Satellite n's shadow times (n 0, 1, 2 for satellites 1, 2, 3).
inline constexpr int IDC_PT_SUN_TIMES = 1104;
constexpr int SunTimesId(int satellite)
{
    return IDC_PT_SUN_TIMES + satellite;
}

// "Calibrate from more satellites...": the best line through the readings
// of up to eight satellites, and the reading that is off.
inline constexpr unsigned IDD_FIT = 131;
/// "Ca&librate from more satellites...", the form's window-menu entry.
inline constexpr unsigned IDS_FIT_MENU = 106;
/// The entry's command; 64, clear of the About and Pointing entries'.
inline constexpr unsigned IDM_FIT = 0x0040;
/// Rows of satellites the window takes.
inline constexpr int kFitRows = 8;
/// Per row n (0 to 7 for satellites 1 to 8): IDC_FIT_ROWS + 10 n + one of
/// the offsets below.
inline constexpr int IDC_FIT_ROWS = 1200;
inline constexpr int kFitLonDeg = 0;
inline constexpr int kFitLonMin = 1;
inline constexpr int kFitEast = 2;
inline constexpr int kFitWest = 3;
inline constexpr int kFitCount = 4;
inline constexpr int kFitOffLine = 5;   ///< the reading less the line's count
inline constexpr int kFitOffOthers = 6; ///< the reading less the others' line's count
constexpr int FitRowId(int row, int offset)
{
    return IDC_FIT_ROWS + 10 * row + offset;
}
inline constexpr int IDC_FIT_CALCULATE = 1290;
inline constexpr int IDC_FIT_SCALE_FACTOR = 1291;
inline constexpr int IDC_FIT_OFFSET = 1292;
inline constexpr int IDC_FIT_CONSTANT = 1293;
inline constexpr int IDC_FIT_VERDICT = 1294;
inline constexpr int IDC_FIT_HELP = 1295;
