#include "app/AppResources.h"

#include "app/Version.h"
#include "platform/Resources.h"
#include "ui/Messages.h"
#include "ui/ResourceIds.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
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
extern const unsigned char kThemeIcon256Png[];
extern const std::size_t kThemeIcon256PngSize;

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

struct StringEntry {
    unsigned id;
    const char* text;
};

const StringEntry kStrings[] = {
    {IDS_ABOUT_MENU, "&About Ostraven..."},
    {IDS_SATELLITES_TOO_CLOSE, kMsgSatellitesTooClose},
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
/// are installed with the desktop entry), at every size.
QIcon ThemeIcon()
{
    const std::span<const unsigned char> images[] = {
        {kThemeIcon16Png, kThemeIcon16PngSize},
        {kThemeIcon32Png, kThemeIcon32PngSize},
        {kThemeIcon48Png, kThemeIcon48PngSize},
        {kThemeIcon256Png, kThemeIcon256PngSize},
    };
    QIcon icon;
    for (const auto& png : images) {
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(png.data()),
                                                   static_cast<qsizetype>(png.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The built-in PNG reader alone; left to guess, the toolkit would
        // load every image plugin it has.
        QImageReader reader(&buffer, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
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
    for (const StringEntry& s : kStrings)
        RegisterStringResource(s.id, s.text);
    RegisterIconResource(IDI_APP, {kAppIconFile, kAppIconFileSize});
    // The application's icon: a window takes from it the sizes that its own
    // icon lacks.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setWindowIcon(ThemeIcon());
}
