/*
 * Gives each of the program's resources a fixed number: dialog templates, strings, the application
 * icon, a system-menu command, and the controls of the input form and the Solution window.
 * Dialogs, strings and the icon are unsigned, while control numbers are int to match the int ids
 * that the field-transfer entries take.
 */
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
// The Solution window's numbers 1014 to 1016 fall between the form's 1013 and 1021, since control
// numbers need only differ within one window.
inline constexpr int IDC_AZ_OFFSET = 1015;
inline constexpr int IDC_AZ_CONSTANT = 1016;
