#include "app/AppResources.h"

#include "app/Version.h"
#include "platform/IconFile.h"
#include "platform/Resources.h"
#include "ui/model/Messages.h"
#include "ui/model/ResourceIds.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <array>
#include <span>

extern const unsigned char kAppIconFile[];
extern const std::size_t kAppIconFileSize;
extern const unsigned char kThemeIcon16Png[];
extern const std::size_t kThemeIcon16PngSize;
extern const unsigned char kThemeIcon32Png[];
extern const std::size_t kThemeIcon32PngSize;
extern const unsigned char kThemeIcon48Png[];
extern const std::size_t kThemeIcon48PngSize;

namespace {

constexpr const char* kDialogFont = "MS Sans Serif";
constexpr int kDialogPointSize = 8;

// Style keys of the templates.
constexpr std::uint32_t kEdit = WS_BORDER | ES_RIGHT | WS_TABSTOP | ES_NUMBER;
constexpr std::uint32_t kRadioFirst = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr std::uint32_t kRadioNext = BS_AUTORADIOBUTTON;
constexpr std::uint32_t kGroupBox = BS_GROUPBOX;
constexpr std::uint32_t kLabel = SS_CENTERIMAGE | WS_GROUP;
constexpr std::uint32_t kResultBox = WS_BORDER | ES_READONLY | ES_RIGHT;
// The Pointing window's height takes a sign and a fraction as typed; its
// declination is a sentence.
constexpr std::uint32_t kSignedEdit = WS_BORDER | ES_RIGHT | WS_TABSTOP;
constexpr std::uint32_t kTextBox = WS_BORDER | ES_READONLY;
// The Pointing window's figures are tab stops, so that a keyboard and a
// screen reader reach each one; the Solution window's results keep the
// form's own style.
constexpr std::uint32_t kFigureBox = kResultBox | WS_TABSTOP;
constexpr std::uint32_t kFigureText = kTextBox | WS_TABSTOP;

using K = ControlKind;

constexpr const char* kFormHint = "All angles can be entered as positive degrees and minutes;\n"
                                  "or as positive decimal degrees with the minutes box as zero.";

const DialogItemTemplate kCalFormItems[] = {
    {IDC_SITE_LAT_DEG, K::Edit, nullptr, 53, 18, 35, 14, kEdit, 0, "Antenna latitude, degrees"},
    {IDC_SITE_LAT_MIN, K::Edit, nullptr, 89, 18, 13, 14, kEdit, 0, "Antenna latitude, minutes"},
    {IDC_SITE_NORTH, K::RadioButton, "North", 114, 18, 33, 14, kRadioFirst, 0, nullptr,
     "Antenna latitude"},
    {IDC_SITE_SOUTH, K::RadioButton, "South", 149, 18, 35, 14, kRadioNext, 0, nullptr,
     "Antenna latitude"},
    {IDC_SITE_LON_DEG, K::Edit, nullptr, 53, 35, 35, 14, kEdit, 0, "Antenna longitude, degrees"},
    {IDC_SITE_LON_MIN, K::Edit, nullptr, 89, 35, 13, 14, kEdit, 0, "Antenna longitude, minutes"},
    {IDC_SITE_EAST, K::RadioButton, "East", 114, 35, 33, 14, kRadioFirst, 0, nullptr,
     "Antenna longitude"},
    {IDC_SITE_WEST, K::RadioButton, "West", 149, 35, 35, 14, kRadioNext, 0, nullptr,
     "Antenna longitude"},
    {IDC_SAT1_LON_DEG, K::Edit, nullptr, 70, 72, 35, 14, kEdit, 0,
     "Satellite 1 longitude, degrees"},
    {IDC_SAT1_LON_MIN, K::Edit, nullptr, 106, 72, 13, 14, kEdit, 0,
     "Satellite 1 longitude, minutes"},
    {IDC_SAT1_EAST, K::RadioButton, "East", 131, 72, 33, 14, kRadioFirst, 0, nullptr,
     "Satellite 1 longitude"},
    {IDC_SAT1_WEST, K::RadioButton, "West", 166, 72, 32, 14, kRadioNext, 0, nullptr,
     "Satellite 1 longitude"},
    {IDC_SAT1_AZ_COUNT, K::Edit, nullptr, 70, 89, 35, 14, kEdit, 0, "Satellite 1 azimuth count"},
    {IDC_SAT2_LON_DEG, K::Edit, nullptr, 70, 128, 35, 14, kEdit, 0,
     "Satellite 2 longitude, degrees"},
    {IDC_SAT2_LON_MIN, K::Edit, nullptr, 106, 128, 13, 14, kEdit, 0,
     "Satellite 2 longitude, minutes"},
    {IDC_SAT2_EAST, K::RadioButton, "East", 131, 128, 33, 14, kRadioFirst, 0, nullptr,
     "Satellite 2 longitude"},
    {IDC_SAT2_WEST, K::RadioButton, "West", 166, 128, 32, 14, kRadioNext, 0, nullptr,
     "Satellite 2 longitude"},
    {IDC_SAT2_AZ_COUNT, K::Edit, nullptr, 70, 145, 35, 14, kEdit, 0, "Satellite 2 azimuth count"},
    {IDC_CALCULATE, K::PushButton, "Calculate", 63, 177, 89, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {-1, K::GroupBox, "Antenna Location", 7, 7, 202, 50, kGroupBox},
    {-1, K::Static, "Latitude:", 15, 18, 28, 14, kLabel},
    {-1, K::Static, "Longitude:", 15, 35, 34, 14, kLabel},
    {-1, K::GroupBox, "Satellite 1 Data", 7, 61, 202, 51, kGroupBox},
    {-1, K::Static, "Longitude:", 15, 72, 33, 14, kLabel},
    {-1, K::Static, "Azimuth Count:", 15, 89, 48, 14, kLabel},
    {-1, K::Static, kFormHint, 7, 200, 202, 19, SS_CENTER | SS_SUNKEN | WS_GROUP},
    {-1, K::GroupBox, "Satellite 2 Data", 7, 118, 202, 49, kGroupBox},
    {-1, K::Static, "Longitude:", 15, 128, 33, 14, kLabel},
    {-1, K::Static, "Azimuth Count:", 15, 145, 48, 14, kLabel},
};

const DialogTemplate kCalForm{
    "Ostraven",
    0,
    0,
    216,
    226,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | WS_VISIBLE,
    WS_EX_APPWINDOW,
    kDialogFont,
    kDialogPointSize,
    kCalFormItems,
    kFormHint,
};

const DialogItemTemplate kSolutionItems[] = {
    {IDCANCEL, K::PushButton, "Close", 47, 68, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDC_AZ_SCALE_FACTOR, K::Edit, nullptr, 103, 7, 35, 14, kResultBox, 0, "Azimuth Scale Factor"},
    {IDC_AZ_OFFSET, K::Edit, nullptr, 103, 25, 35, 14, kResultBox, 0, "Azimuth Offset"},
    {IDC_AZ_CONSTANT, K::Edit, nullptr, 103, 43, 35, 14, kResultBox, 0, "Azimuth Constant"},
    {-1, K::Static, "Azimuth Scale Factor:", 7, 7, 69, 14, kLabel},
    {-1, K::Static, "Azimuth Offset:", 7, 25, 51, 14, kLabel},
    {-1, K::Static, "Azimuth Constant:", 7, 43, 74, 14, kLabel},
    {-1, K::Static, kMsgNegativeValues, 7, 93, 131, 11, SS_SUNKEN | SS_CENTERIMAGE | WS_GROUP},
};

const DialogTemplate kSolution{
    "Solution",
    0,
    0,
    145,
    111,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    kDialogFont,
    kDialogPointSize,
    kSolutionItems,
    kMsgNegativeValues,
};

const DialogItemTemplate kAboutItems[] = {
    {-1, K::Icon, nullptr, 7, 19, 21, 20, SS_ICON, IDI_APP},
    {-1, K::Static, "Ostraven Applet", 40, 10, 119, 8, SS_LEFT | SS_NOPREFIX | WS_GROUP},
    {-1, K::Static, OSTRAVEN_ABOUT_NOTICE, 40, 25, 119, 8, SS_LEFT | WS_GROUP},
    {IDOK, K::PushButton, "OK", 178, 7, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {-1, K::Static, OSTRAVEN_MAKER, 40, 43, 119, 8, SS_LEFT | WS_GROUP},
};

const DialogTemplate kAbout{
    "About Ostraven",
    0,
    0,
    235,
    58,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    kDialogFont,
    kDialogPointSize,
    kAboutItems,
};

const DialogItemTemplate kPointingItems[] = {
    {IDC_PT_HEIGHT, K::Edit, nullptr, 57, 15, 35, 14, kSignedEdit, 0, "Antenna height, metres"},
    {IDC_PT_SAT3_LON_DEG, K::Edit, nullptr, 53, 46, 35, 14, kEdit, 0,
     "Satellite 3 longitude, degrees"},
    {IDC_PT_SAT3_LON_MIN, K::Edit, nullptr, 89, 46, 13, 14, kEdit, 0,
     "Satellite 3 longitude, minutes"},
    {IDC_PT_SAT3_EAST, K::RadioButton, "East", 108, 46, 30, 14, kRadioFirst, 0, nullptr,
     "Satellite 3 longitude"},
    {IDC_PT_SAT3_WEST, K::RadioButton, "West", 140, 46, 32, 14, kRadioNext, 0, nullptr,
     "Satellite 3 longitude"},
    {IDC_PT_SAT3_AZ_COUNT, K::Edit, nullptr, 228, 46, 35, 14, kEdit, 0,
     "Satellite 3 azimuth count"},
    {IDC_PT_CALCULATE, K::PushButton, "Calculate", 272, 46, 54, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {-1, K::GroupBox, "Antenna", 7, 4, 326, 30, kGroupBox},
    {-1, K::Static, "Height (m):", 15, 15, 40, 14, kLabel},
    {-1, K::Static, "Declination:", 100, 15, 42, 14, kLabel},
    {IDC_PT_DECLINATION, K::Edit, nullptr, 144, 15, 182, 14, kFigureText},
    {-1, K::GroupBox, "Satellite 3, to check the calibration", 7, 36, 326, 29, kGroupBox},
    {-1, K::Static, "Longitude:", 15, 46, 36, 14, kLabel},
    {-1, K::Static, "Azimuth Count:", 176, 46, 50, 14, kLabel},
    {-1, K::Static, "Satellite 1", 95, 68, 75, 10, SS_CENTER | WS_GROUP},
    {-1, K::Static, "Satellite 2", 175, 68, 75, 10, SS_CENTER | WS_GROUP},
    {-1, K::Static, "Satellite 3", 255, 68, 75, 10, SS_CENTER | WS_GROUP},
    {-1, K::Static, "Longitude:", 7, 79, 85, 13, kLabel},
    {PointingValueId(0, kPtLongitude), K::Edit, nullptr, 95, 79, 75, 13, kFigureBox},
    {PointingValueId(1, kPtLongitude), K::Edit, nullptr, 175, 79, 75, 13, kFigureBox},
    {PointingValueId(2, kPtLongitude), K::Edit, nullptr, 255, 79, 75, 13, kFigureBox},
    {-1, K::Static, "True azimuth:", 7, 93, 85, 13, kLabel},
    {PointingValueId(0, kPtTrueAzimuth), K::Edit, nullptr, 95, 93, 75, 13, kFigureBox},
    {PointingValueId(1, kPtTrueAzimuth), K::Edit, nullptr, 175, 93, 75, 13, kFigureBox},
    {PointingValueId(2, kPtTrueAzimuth), K::Edit, nullptr, 255, 93, 75, 13, kFigureBox},
    {-1, K::Static, "Magnetic azimuth:", 7, 107, 85, 13, kLabel},
    {PointingValueId(0, kPtMagneticAzimuth), K::Edit, nullptr, 95, 107, 75, 13, kFigureBox},
    {PointingValueId(1, kPtMagneticAzimuth), K::Edit, nullptr, 175, 107, 75, 13, kFigureBox},
    {PointingValueId(2, kPtMagneticAzimuth), K::Edit, nullptr, 255, 107, 75, 13, kFigureBox},
    {-1, K::Static, "Elevation:", 7, 121, 85, 13, kLabel},
    {PointingValueId(0, kPtElevation), K::Edit, nullptr, 95, 121, 75, 13, kFigureBox},
    {PointingValueId(1, kPtElevation), K::Edit, nullptr, 175, 121, 75, 13, kFigureBox},
    {PointingValueId(2, kPtElevation), K::Edit, nullptr, 255, 121, 75, 13, kFigureBox},
    {-1, K::Static, "Skew:", 7, 135, 85, 13, kLabel},
    {PointingValueId(0, kPtSkew), K::Edit, nullptr, 95, 135, 75, 13, kFigureBox},
    {PointingValueId(1, kPtSkew), K::Edit, nullptr, 175, 135, 75, 13, kFigureBox},
    {PointingValueId(2, kPtSkew), K::Edit, nullptr, 255, 135, 75, 13, kFigureBox},
    {-1, K::Static, "Slant range:", 7, 149, 85, 13, kLabel},
    {PointingValueId(0, kPtRange), K::Edit, nullptr, 95, 149, 75, 13, kFigureBox},
    {PointingValueId(1, kPtRange), K::Edit, nullptr, 175, 149, 75, 13, kFigureBox},
    {PointingValueId(2, kPtRange), K::Edit, nullptr, 255, 149, 75, 13, kFigureBox},
    {-1, K::Static, "Horizon:", 7, 163, 85, 13, kLabel},
    {PointingValueId(0, kPtHorizon), K::Edit, nullptr, 95, 163, 75, 13, kFigureBox},
    {PointingValueId(1, kPtHorizon), K::Edit, nullptr, 175, 163, 75, 13, kFigureBox},
    {PointingValueId(2, kPtHorizon), K::Edit, nullptr, 255, 163, 75, 13, kFigureBox},
    {-1, K::Static, "Azimuth separation:", 7, 180, 85, 13, kLabel},
    {IDC_PT_SEPARATION, K::Edit, nullptr, 95, 180, 75, 13, kFigureBox},
    {IDC_PT_SEPARATION_HINT, K::Static, "", 175, 177, 155, 20, SS_LEFT | WS_GROUP},
    {-1, K::Static, "Predicted count:", 7, 201, 85, 13, kLabel},
    {IDC_PT_PREDICTED, K::Edit, nullptr, 95, 201, 75, 13, kFigureBox},
    {-1, K::Static, "Difference:", 175, 201, 40, 13, kLabel},
    {IDC_PT_DIFFERENCE, K::Edit, nullptr, 217, 201, 113, 13, kFigureBox},
    {IDC_PT_CHECK_TEXT, K::Static, "", 7, 218, 326, 20, SS_CENTER | SS_SUNKEN | WS_GROUP},
    {IDC_PT_SKY_PLOT, K::Static, "", 7, 242, 531, 100, SS_LEFT | WS_GROUP},
    {-1, K::GroupBox, "The Sun, for true north", 340, 4, 198, 212, kGroupBox},
    {-1, K::Static, "Now:", 348, 15, 44, 13, kLabel},
    {IDC_PT_SUN_NOW, K::Edit, nullptr, 394, 15, 138, 13, kFigureText},
    {-1, K::Static, "Azimuth:", 348, 30, 44, 13, kLabel},
    {IDC_PT_SUN_AZIMUTH, K::Edit, nullptr, 394, 30, 138, 13, kFigureText},
    {-1, K::Static, "Elevation:", 348, 45, 44, 13, kLabel},
    {IDC_PT_SUN_ELEVATION, K::Edit, nullptr, 394, 45, 138, 13, kFigureText},
    {IDC_PT_SUN_TIMES_HEADING, K::Static, "", 348, 64, 184, 10, SS_LEFT | WS_GROUP},
    // Three lines a satellite: a time, its caution and the shadow's
    // direction, or two times and the direction.
    {-1, K::Static, "Satellite 1:", 348, 77, 44, 20, kLabel},
    {SunTimesId(0), K::Static, "", 394, 77, 138, 30, SS_LEFT | SS_SUNKEN | WS_GROUP},
    {-1, K::Static, "Satellite 2:", 348, 111, 44, 20, kLabel},
    {SunTimesId(1), K::Static, "", 394, 111, 138, 30, SS_LEFT | SS_SUNKEN | WS_GROUP},
    {-1, K::Static, "Satellite 3:", 348, 145, 44, 20, kLabel},
    {SunTimesId(2), K::Static, "", 394, 145, 138, 30, SS_LEFT | SS_SUNKEN | WS_GROUP},
    {-1, K::Static, kMsgSunNote, 348, 180, 184, 30, SS_LEFT | WS_GROUP},
    // Close comes last in the Tab order, after every figure.
    {IDCANCEL, K::PushButton, "Close", 247, 347, 50, 14, WS_TABSTOP},
};

const DialogTemplate kPointing{
    "Pointing and check",
    0,
    0,
    545,
    366,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    kDialogFont,
    kDialogPointSize,
    kPointingItems,
    "Where to point the antenna at each satellite, how to turn the feed, the check "
    "of the calibration on a third satellite, and the Sun's direction for true north.",
};

// Eight satellites, two to a line of the window, in reading order; the
// figures are tab stops, as the Pointing window's are.
const DialogItemTemplate kFitItems[] = {
    {FitRowId(0, kFitLonDeg), K::Edit, nullptr, 57, 15, 35, 14, kEdit, 0,
     "Satellite 1 longitude, degrees"},
    {FitRowId(0, kFitLonMin), K::Edit, nullptr, 93, 15, 13, 14, kEdit, 0,
     "Satellite 1 longitude, minutes"},
    {FitRowId(0, kFitEast), K::RadioButton, "East", 115, 15, 30, 14, kRadioFirst, 0, nullptr,
     "Satellite 1 longitude"},
    {FitRowId(0, kFitWest), K::RadioButton, "West", 147, 15, 32, 14, kRadioNext, 0, nullptr,
     "Satellite 1 longitude"},
    {FitRowId(0, kFitCount), K::Edit, nullptr, 67, 31, 35, 14, kEdit, 0,
     "Satellite 1 azimuth count"},
    {FitRowId(0, kFitOffLine), K::Edit, nullptr, 153, 31, 82, 14, kFigureBox},
    {FitRowId(0, kFitOffOthers), K::Edit, nullptr, 153, 47, 82, 14, kFigureBox},
    {-1, K::GroupBox, "Satellite 1", 7, 4, 232, 61, kGroupBox},
    {-1, K::Static, "Longitude:", 15, 15, 36, 14, kLabel},
    {-1, K::Static, "Azimuth Count:", 15, 31, 50, 14, kLabel},
    {-1, K::Static, "Off the line:", 107, 31, 44, 14, kLabel},
    {-1, K::Static, "Off the others:", 99, 47, 52, 14, kLabel},
    {FitRowId(1, kFitLonDeg), K::Edit, nullptr, 295, 15, 35, 14, kEdit, 0,
     "Satellite 2 longitude, degrees"},
    {FitRowId(1, kFitLonMin), K::Edit, nullptr, 331, 15, 13, 14, kEdit, 0,
     "Satellite 2 longitude, minutes"},
    {FitRowId(1, kFitEast), K::RadioButton, "East", 353, 15, 30, 14, kRadioFirst, 0, nullptr,
     "Satellite 2 longitude"},
    {FitRowId(1, kFitWest), K::RadioButton, "West", 385, 15, 32, 14, kRadioNext, 0, nullptr,
     "Satellite 2 longitude"},
    {FitRowId(1, kFitCount), K::Edit, nullptr, 305, 31, 35, 14, kEdit, 0,
     "Satellite 2 azimuth count"},
    {FitRowId(1, kFitOffLine), K::Edit, nullptr, 391, 31, 82, 14, kFigureBox},
    {FitRowId(1, kFitOffOthers), K::Edit, nullptr, 391, 47, 82, 14, kFigureBox},
    {-1, K::GroupBox, "Satellite 2", 245, 4, 232, 61, kGroupBox},
    {-1, K::Static, "Longitude:", 253, 15, 36, 14, kLabel},
    {-1, K::Static, "Azimuth Count:", 253, 31, 50, 14, kLabel},
    {-1, K::Static, "Off the line:", 345, 31, 44, 14, kLabel},
    {-1, K::Static, "Off the others:", 337, 47, 52, 14, kLabel},
    {FitRowId(2, kFitLonDeg), K::Edit, nullptr, 57, 79, 35, 14, kEdit, 0,
     "Satellite 3 longitude, degrees"},
    {FitRowId(2, kFitLonMin), K::Edit, nullptr, 93, 79, 13, 14, kEdit, 0,
     "Satellite 3 longitude, minutes"},
    {FitRowId(2, kFitEast), K::RadioButton, "East", 115, 79, 30, 14, kRadioFirst, 0, nullptr,
     "Satellite 3 longitude"},
    {FitRowId(2, kFitWest), K::RadioButton, "West", 147, 79, 32, 14, kRadioNext, 0, nullptr,
     "Satellite 3 longitude"},
    {FitRowId(2, kFitCount), K::Edit, nullptr, 67, 95, 35, 14, kEdit, 0,
     "Satellite 3 azimuth count"},
    {FitRowId(2, kFitOffLine), K::Edit, nullptr, 153, 95, 82, 14, kFigureBox},
    {FitRowId(2, kFitOffOthers), K::Edit, nullptr, 153, 111, 82, 14, kFigureBox},
    {-1, K::GroupBox, "Satellite 3", 7, 68, 232, 61, kGroupBox},
    {-1, K::Static, "Longitude:", 15, 79, 36, 14, kLabel},
    {-1, K::Static, "Azimuth Count:", 15, 95, 50, 14, kLabel},
    {-1, K::Static, "Off the line:", 107, 95, 44, 14, kLabel},
    {-1, K::Static, "Off the others:", 99, 111, 52, 14, kLabel},
    {FitRowId(3, kFitLonDeg), K::Edit, nullptr, 295, 79, 35, 14, kEdit, 0,
     "Satellite 4 longitude, degrees"},
    {FitRowId(3, kFitLonMin), K::Edit, nullptr, 331, 79, 13, 14, kEdit, 0,
     "Satellite 4 longitude, minutes"},
    {FitRowId(3, kFitEast), K::RadioButton, "East", 353, 79, 30, 14, kRadioFirst, 0, nullptr,
     "Satellite 4 longitude"},
    {FitRowId(3, kFitWest), K::RadioButton, "West", 385, 79, 32, 14, kRadioNext, 0, nullptr,
     "Satellite 4 longitude"},
    {FitRowId(3, kFitCount), K::Edit, nullptr, 305, 95, 35, 14, kEdit, 0,
     "Satellite 4 azimuth count"},
    {FitRowId(3, kFitOffLine), K::Edit, nullptr, 391, 95, 82, 14, kFigureBox},
    {FitRowId(3, kFitOffOthers), K::Edit, nullptr, 391, 111, 82, 14, kFigureBox},
    {-1, K::GroupBox, "Satellite 4", 245, 68, 232, 61, kGroupBox},
    {-1, K::Static, "Longitude:", 253, 79, 36, 14, kLabel},
    {-1, K::Static, "Azimuth Count:", 253, 95, 50, 14, kLabel},
    {-1, K::Static, "Off the line:", 345, 95, 44, 14, kLabel},
    {-1, K::Static, "Off the others:", 337, 111, 52, 14, kLabel},
    {FitRowId(4, kFitLonDeg), K::Edit, nullptr, 57, 143, 35, 14, kEdit, 0,
     "Satellite 5 longitude, degrees"},
    {FitRowId(4, kFitLonMin), K::Edit, nullptr, 93, 143, 13, 14, kEdit, 0,
     "Satellite 5 longitude, minutes"},
    {FitRowId(4, kFitEast), K::RadioButton, "East", 115, 143, 30, 14, kRadioFirst, 0, nullptr,
     "Satellite 5 longitude"},
    {FitRowId(4, kFitWest), K::RadioButton, "West", 147, 143, 32, 14, kRadioNext, 0, nullptr,
     "Satellite 5 longitude"},
    {FitRowId(4, kFitCount), K::Edit, nullptr, 67, 159, 35, 14, kEdit, 0,
     "Satellite 5 azimuth count"},
    {FitRowId(4, kFitOffLine), K::Edit, nullptr, 153, 159, 82, 14, kFigureBox},
    {FitRowId(4, kFitOffOthers), K::Edit, nullptr, 153, 175, 82, 14, kFigureBox},
    {-1, K::GroupBox, "Satellite 5", 7, 132, 232, 61, kGroupBox},
    {-1, K::Static, "Longitude:", 15, 143, 36, 14, kLabel},
    {-1, K::Static, "Azimuth Count:", 15, 159, 50, 14, kLabel},
    {-1, K::Static, "Off the line:", 107, 159, 44, 14, kLabel},
    {-1, K::Static, "Off the others:", 99, 175, 52, 14, kLabel},
    {FitRowId(5, kFitLonDeg), K::Edit, nullptr, 295, 143, 35, 14, kEdit, 0,
     "Satellite 6 longitude, degrees"},
    {FitRowId(5, kFitLonMin), K::Edit, nullptr, 331, 143, 13, 14, kEdit, 0,
     "Satellite 6 longitude, minutes"},
    {FitRowId(5, kFitEast), K::RadioButton, "East", 353, 143, 30, 14, kRadioFirst, 0, nullptr,
     "Satellite 6 longitude"},
    {FitRowId(5, kFitWest), K::RadioButton, "West", 385, 143, 32, 14, kRadioNext, 0, nullptr,
     "Satellite 6 longitude"},
    {FitRowId(5, kFitCount), K::Edit, nullptr, 305, 159, 35, 14, kEdit, 0,
     "Satellite 6 azimuth count"},
    {FitRowId(5, kFitOffLine), K::Edit, nullptr, 391, 159, 82, 14, kFigureBox},
    {FitRowId(5, kFitOffOthers), K::Edit, nullptr, 391, 175, 82, 14, kFigureBox},
    {-1, K::GroupBox, "Satellite 6", 245, 132, 232, 61, kGroupBox},
    {-1, K::Static, "Longitude:", 253, 143, 36, 14, kLabel},
    {-1, K::Static, "Azimuth Count:", 253, 159, 50, 14, kLabel},
    {-1, K::Static, "Off the line:", 345, 159, 44, 14, kLabel},
    {-1, K::Static, "Off the others:", 337, 175, 52, 14, kLabel},
    {FitRowId(6, kFitLonDeg), K::Edit, nullptr, 57, 207, 35, 14, kEdit, 0,
     "Satellite 7 longitude, degrees"},
    {FitRowId(6, kFitLonMin), K::Edit, nullptr, 93, 207, 13, 14, kEdit, 0,
     "Satellite 7 longitude, minutes"},
    {FitRowId(6, kFitEast), K::RadioButton, "East", 115, 207, 30, 14, kRadioFirst, 0, nullptr,
     "Satellite 7 longitude"},
    {FitRowId(6, kFitWest), K::RadioButton, "West", 147, 207, 32, 14, kRadioNext, 0, nullptr,
     "Satellite 7 longitude"},
    {FitRowId(6, kFitCount), K::Edit, nullptr, 67, 223, 35, 14, kEdit, 0,
     "Satellite 7 azimuth count"},
    {FitRowId(6, kFitOffLine), K::Edit, nullptr, 153, 223, 82, 14, kFigureBox},
    {FitRowId(6, kFitOffOthers), K::Edit, nullptr, 153, 239, 82, 14, kFigureBox},
    {-1, K::GroupBox, "Satellite 7", 7, 196, 232, 61, kGroupBox},
    {-1, K::Static, "Longitude:", 15, 207, 36, 14, kLabel},
    {-1, K::Static, "Azimuth Count:", 15, 223, 50, 14, kLabel},
    {-1, K::Static, "Off the line:", 107, 223, 44, 14, kLabel},
    {-1, K::Static, "Off the others:", 99, 239, 52, 14, kLabel},
    {FitRowId(7, kFitLonDeg), K::Edit, nullptr, 295, 207, 35, 14, kEdit, 0,
     "Satellite 8 longitude, degrees"},
    {FitRowId(7, kFitLonMin), K::Edit, nullptr, 331, 207, 13, 14, kEdit, 0,
     "Satellite 8 longitude, minutes"},
    {FitRowId(7, kFitEast), K::RadioButton, "East", 353, 207, 30, 14, kRadioFirst, 0, nullptr,
     "Satellite 8 longitude"},
    {FitRowId(7, kFitWest), K::RadioButton, "West", 385, 207, 32, 14, kRadioNext, 0, nullptr,
     "Satellite 8 longitude"},
    {FitRowId(7, kFitCount), K::Edit, nullptr, 305, 223, 35, 14, kEdit, 0,
     "Satellite 8 azimuth count"},
    {FitRowId(7, kFitOffLine), K::Edit, nullptr, 391, 223, 82, 14, kFigureBox},
    {FitRowId(7, kFitOffOthers), K::Edit, nullptr, 391, 239, 82, 14, kFigureBox},
    {-1, K::GroupBox, "Satellite 8", 245, 196, 232, 61, kGroupBox},
    {-1, K::Static, "Longitude:", 253, 207, 36, 14, kLabel},
    {-1, K::Static, "Azimuth Count:", 253, 223, 50, 14, kLabel},
    {-1, K::Static, "Off the line:", 345, 223, 44, 14, kLabel},
    {-1, K::Static, "Off the others:", 337, 239, 52, 14, kLabel},
    {IDC_FIT_CALCULATE, K::PushButton, "Calculate", 7, 318, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDC_FIT_SCALE_FACTOR, K::Edit, nullptr, 80, 262, 50, 14, kFigureBox},
    {IDC_FIT_OFFSET, K::Edit, nullptr, 80, 279, 50, 14, kFigureBox},
    {IDC_FIT_CONSTANT, K::Edit, nullptr, 80, 296, 50, 14, kFigureBox},
    {-1, K::Static, "Azimuth Scale Factor:", 7, 262, 71, 14, kLabel},
    {-1, K::Static, "Azimuth Offset:", 7, 279, 71, 14, kLabel},
    {-1, K::Static, "Azimuth Constant:", 7, 296, 71, 14, kLabel},
    {IDC_FIT_VERDICT, K::Static, "", 138, 262, 339, 48, SS_LEFT | SS_SUNKEN | WS_GROUP},
    {IDC_FIT_HELP, K::PushButton, "Help", 367, 318, 50, 14, WS_TABSTOP},
    {IDCANCEL, K::PushButton, "Close", 427, 318, 50, 14, WS_TABSTOP},
};

const DialogTemplate kFit{
    "Calibrate from more satellites",
    0,
    0,
    484,
    339,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    kDialogFont,
    kDialogPointSize,
    kFitItems,
    kMsgFitDescription,
};

struct StringEntry {
    unsigned id;
    const char* text;
};

const StringEntry kStrings[] = {
    {IDS_ABOUT_MENU, "&About Ostraven..."},
    {IDS_SATELLITES_TOO_CLOSE, kMsgSatellitesTooClose},
    {IDS_POINTING_MENU, "&Pointing and check..."},
    {IDS_POINTING_PAST_POLE, kMsgPointingPastPole},
    {IDS_FIT_MENU, "Ca&librate from more satellites..."},
};

const VersionString kVersionStrings[] = {
    {"Comments",
     "This program is will calculate the azimuth scale factor, offset, and constant (used for "
     "tracking) "
     "given antenna lat/lon and the longitudes,  azimuth counts, and elevation counts from two "
     "geostationary satellites."},
    {"CompanyName", OSTRAVEN_MAKER},
    {"FileDescription", "Ostraven Applet"},
    {"FileVersion", OSTRAVEN_VERSION_COMMAS},
    {"InternalName", "Ostraven"},
    {"LegalCopyright", OSTRAVEN_LEGAL_NOTICE},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "ostraven"},
    {"PrivateBuild", ""},
    {"ProductName", "Ostraven Applet"},
    {"ProductVersion", OSTRAVEN_VERSION_COMMAS},
    {"SpecialBuild", ""},
};

const VersionRecord kVersionRecord{
    {OSTRAVEN_VERSION_MAJOR, OSTRAVEN_VERSION_MINOR, OSTRAVEN_VERSION_PATCH,
     OSTRAVEN_VERSION_TWEAK},
    {OSTRAVEN_VERSION_MAJOR, OSTRAVEN_VERSION_MINOR, OSTRAVEN_VERSION_PATCH,
     OSTRAVEN_VERSION_TWEAK},
    0x3F,
    0,
    0x40004,
    1,
    0,
    0,
    "040904b0",
    0x0409,
    1200,
    kVersionStrings,
    std::size(kVersionStrings),
};

/// The icon the desktop's theme has for the program (the hicolor PNGs that
/// are installed with the desktop entry), at the sizes a window shows.
QIcon ThemeIcon()
{
    const std::span<const unsigned char> images[] = {
        {kThemeIcon16Png, kThemeIcon16PngSize},
        {kThemeIcon32Png, kThemeIcon32PngSize},
        {kThemeIcon48Png, kThemeIcon48PngSize},
    };
    QIcon icon;
    for (const auto& png : images) {
        const QImage image = ReadPngImage(png);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

const VersionRecord& AppVersionRecord()
{
    return kVersionRecord;
}

void RegisterAppResources()
{
    RegisterDialogTemplate(IDD_CAL_FORM, &kCalForm);
    RegisterDialogTemplate(IDD_SOLUTION, &kSolution);
    RegisterDialogTemplate(IDD_ABOUT, &kAbout);
    RegisterDialogTemplate(IDD_POINTING, &kPointing);
    RegisterDialogTemplate(IDD_FIT, &kFit);
    for (const StringEntry& s : kStrings)
        RegisterStringResource(s.id, s.text);
    RegisterIconResource(IDI_APP, {kAppIconFile, kAppIconFileSize});
    // The application's icon: a window takes from it the sizes that its own
    // icon lacks.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setWindowIcon(ThemeIcon());
}
