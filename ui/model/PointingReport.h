#pragma once
// What every front end shows about pointing at the satellites and checking a
// calibration on a third: each figure as a value and as its shown text, each
// verdict with its sentence. Qt-free. The Pointing window lays this out, the
// command line prints it, the web form shows it; none of them computes,
// rounds or words a figure itself, so that no two can disagree.
//
// One rule for the horizon, judged on the shown figure: a satellite is below
// the horizon when its elevation, rounded to two decimals, is below 0.00. An
// elevation shown as 0.00 is on the horizon, not below it, and is never shown
// as -0.00. Likewise a satellite whose elevation is shown as 90.00 stands
// overhead, where its azimuth (and its skew) has no meaning.
//
// One height for the horizon: whatever judges the calibration, the pair's
// verdict and the check, is judged at height 0, as the form, solve, check
// and batch judge a case, so that no front end calls a pair good that
// another refuses. Each satellite's figures and its horizon row are for the
// site's height, as look gives them; the row names the height when it is
// not 0 ("below the horizon at 2000 m").

#include "engine/AzimuthCalibration.h"
#include "engine/Magnetic.h"
#include "engine/Pointing.h"
#include "engine/Sun.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One figure. When bGiven is false there is none to show: dValue is NaN,
/// strNumber and strSigned are empty and strText says why ("none").
struct ReportFigure {
    bool bGiven = false;
    /// The value that the shown text gives (rounded as shown): what JSON and
    /// CSV carry, so that they agree with the text.
    double dValue = 0.0;
    /// The number as a command line prints it: "196.84", "-9.93", "16";
    /// never "-0.00", nor "360.00" for an azimuth.
    std::string strNumber;
    /// strNumber with a plus sign where a sign means something and the
    /// value is not zero: "+0.13", "+16".
    std::string strSigned;
    /// As the window shows it, with its unit: "196.84\u00b0", "+1.50\u00b0",
    /// "37912.9 km", "101.00\u00b0 W".
    std::string strText;
};

/// One satellite seen from the site.
struct SatelliteReport {
    double dLongitudeDeg = 0.0;   ///< signed, east positive, -0 made 0
    PointingAngles look{};        ///< as computed, unrounded
    ReportFigure longitude;       ///< strNumber as entered ("%.15g"), strText "101.00\u00b0 W"
    ReportFigure trueAzimuth;     ///< none when overhead
    ReportFigure magneticAzimuth; ///< none when overhead or without a declination
    ReportFigure elevation;
    ReportFigure skew;          ///< none when overhead
    ReportFigure range;         ///< kilometres
    bool bBelowHorizon = false; ///< the shown elevation is below 0.00
    bool bOverhead = false;     ///< the shown elevation is 90.00
    /// "above the horizon", "on the horizon", "below the horizon"; at a
    /// height other than 0 with it: "below the horizon at 2000 m".
    std::string strHorizon;
};

/// How well the first two satellites suit a calibration, in the order that
/// they are judged; at height 0, as the form judges them.
enum class PairVerdict {
    BelowHorizon, ///< one of them is below the horizon
    Overhead,     ///< one of them stands overhead: it has no azimuth
    TooClose,     ///< less than 10 degrees apart in azimuth
    LowElevation, ///< one of them stands under 5 degrees
    Usable,       ///< 10 to 20 degrees apart
    Good,         ///< 20 degrees or more apart
};

struct PairReport {
    PairVerdict nVerdict = PairVerdict::Good;
    int nSatellite = 0;      ///< 1 or 2: the one the verdict names, else 0
    ReportFigure separation; ///< in true azimuth, the short way round, at height 0
    std::string strVerdict;  ///< the window's sentence, two lines
};

struct MagneticReport {
    MagneticStatus nStatus = MagModelMissing;
    std::string strDate; ///< the model's date, YYYY-MM-DD
    ReportFigure
        declination; ///< strText "+1.50\u00b0 (east), WMM2025 for 2026-06-01", or "None: why"
    std::string strWhyNone; ///< why there is none, in lower case; empty when MagOk
    /// Where a compass can be trusted; judged only when MagOk.
    std::optional<CompassStatus> compass;
    /// "ok", "caution" or "unreliable" as look's JSON gives it; empty when
    /// not judged.
    std::string strCompass;
    /// The sentence for a caution or an unreliable compass; else empty.
    std::string strCompassSentence;
    ReportFigure horizontalField; ///< nT, whole; none unless MagOk
};

/// The check of a calibration on a third satellite, in the order that its
/// conditions are judged. The check is the calibration's: it is judged as
/// the form, solve and check judge a case, at height 0, whatever height the
/// Pointing window is given.
enum class CheckStatus {
    NeedsCounts, ///< no counts at satellites 1 and 2 (the window's alone)
    // The calibration cannot go into the controller: no check, whatever
    // satellite 3 gives. In CalibrationStatus's order.
    PairUnseen,    ///< satellite 1 or 2 is below the horizon: not solved
    TooClose,      ///< satellites 1 and 2 fit no line
    CountsEqual,   ///< equal counts at 1 and 2: the sensor did not move
    NegativeValue, ///< the scale factor or the constant passed the 32-bit range
    OffsetError,   ///< the offset does not fit (ERROR)
    // The calibration can be taken.
    NeedsSatellite, ///< no third satellite
    BelowHorizon,   ///< the third satellite is below the horizon
    Overhead,       ///< the third satellite stands overhead
    OutOfRange,     ///< the prediction lies outside 0..65535: the line cannot hold there
    NeedsCount,     ///< no count read at the third satellite
    Holds,          ///< within 0.5 degrees of the prediction
    Off,            ///< further off
};

struct CheckReport {
    CheckStatus nStatus = CheckStatus::NeedsCounts;
    /// Given once the calibration can be taken and satellite 3 is given,
    /// seen, and predicted within 0..65535.
    ReportFigure predictedCount;
    /// The prediction before any rounding, once the calibration can be
    /// taken and satellite 3 is given: what OutOfRange reports in words.
    double dUnwrappedPrediction = 0.0;
    ReportFigure differenceCounts;  ///< read less predicted; strText "+16 counts"
    ReportFigure differenceDegrees; ///< strText "+0.13\u00b0"
    std::string strDifference;      ///< the window's box: "+16 counts, +0.13\u00b0"
    std::string strVerdict;         ///< the window's sentence, two lines
    /// The command line's status: the calibration's own ("too_close",
    /// "offset_error", ...) when it cannot be taken, "sat3_below_horizon",
    /// "sat3_overhead", "prediction_out_of_range", else "ok"; empty for
    /// NeedsCounts and NeedsSatellite, which only the window meets.
    std::string_view svName;
    /// Why the check gives no figures or fails, as one line for the command
    /// line; empty when svName is "ok" or empty.
    std::string strMessage;
    /// Whether svName is "ok".
    bool IsOk() const { return svName == "ok"; }
};

/// The sky plot: the visible geostationary arc in azimuth (across, from the
/// plot's centre) and elevation, with its marks, scale and description.
struct SkyPoint {
    double dAcrossDeg;    ///< azimuth less the centre's, -180..180; 0 overhead
    double dElevationDeg; ///< 0..90
};
struct SkyMark {
    SkyPoint at;
    std::string strLabel;
    SkyPoint toward{}; ///< for a longitude, the arc a little further east
};
struct SkyTick {
    double dDeg; ///< across for an azimuth tick, elevation for an elevation tick
    std::string strLabel;
};
struct SkyPlotReport {
    std::vector<SkyPoint> arc;       ///< not below the horizon, west to east
    std::vector<SkyMark> longitudes; ///< every 10 degrees of orbital longitude
    std::vector<SkyMark> satellites; ///< the report's satellites not below the horizon
    double dCentreAzimuthDeg = 180.0;
    /// The plot's extent: across from dLeftDeg to dRightDeg, elevation from 0
    /// to dTopDeg (above 90 only to leave room for a name).
    double dLeftDeg = 0.0;
    double dRightDeg = 0.0;
    double dTopDeg = 0.0;
    std::vector<SkyTick> elevationTicks; ///< every 10 degrees, 0 to 90 at most
    std::vector<SkyTick> azimuthTicks;   ///< every 30 degrees
    std::string strCaption;              ///< under the azimuth ticks
    std::string strEmpty;                ///< painted instead when the arc is empty
    std::string strDescription;          ///< for a screen reader
    /// With the Sun section: the Sun's path over the local day, above the
    /// horizon, in pieces (broken where it leaves the horizon or crosses
    /// the plot's back edge), each from morning to evening; and the Sun now,
    /// when it is above the horizon. The extent above takes them in.
    std::vector<std::vector<SkyPoint>> sunPath;
    std::optional<SkyPoint> sunNow;
    std::string strSunLabel; ///< beside the Sun's mark
};

struct PointingReportInput {
    double dSiteLatitudeDeg = 0.0; ///< signed, north positive, -90..90
    double dSiteLongitudeDeg = 0.0;
    double dSiteHeightM = 0.0;
    std::vector<double> satelliteLongitudesDeg; ///< the window's two, or look's any number
    /// The magnetic model's date and folder.
    int nYear = 2026;
    int nMonth = 1;
    int nDay = 1;
    std::filesystem::path magneticModelFolder;
    /// The counts at the first two satellites, when read.
    std::optional<std::int32_t> nSat1Count;
    std::optional<std::int32_t> nSat2Count;
    /// The third satellite and the count read at it, when given.
    std::optional<double> dSat3LongitudeDeg;
    std::optional<std::int32_t> nSat3Count;
    bool bSkyPlot = false; ///< work out the sky plot too
    /// The Sun section, when given: the instant now, POSIX seconds (UTC),
    /// and the local time's offset from UTC then, seconds east.
    std::optional<std::int64_t> nNowUtcSeconds;
    int nLocalOffsetSeconds = 0;
    /// The local offset at another instant of the day, so that a shadow
    /// time after a change of the clocks is shown right; when empty,
    /// nLocalOffsetSeconds holds all day.
    std::function<int(std::int64_t)> localOffsetAt;
};

/// Whether a shadow can be read well at a shadow time: a Sun above 80
/// degrees casts a short shadow and turns fast in azimuth, one below 10
/// degrees a long and faint one over the ground's unevenness. Judged on the
/// shown elevation.
enum class SunCaution {
    None,
    SunHigh, ///< shown above 80.00
    SunLow,  ///< shown below 10.00
};

/// One time today when the Sun stands at a satellite's azimuth: the shadow
/// of a vertical stick then points straight away from the satellite.
struct SunTimeReport {
    std::int64_t nUtcSeconds = 0;
    std::string strUtc;        ///< "2026-06-21T18:23:16Z", as the command line gives it
    std::string strLocalClock; ///< "13:23:16"
    std::string strUtcClock;   ///< "18:23:16"
    ReportFigure sunElevation; ///< geometric
    /// The shadow's direction, the satellite's azimuth plus 180 degrees,
    /// written as every azimuth is.
    ReportFigure shadowAzimuth;
    SunCaution nCaution = SunCaution::None;
    /// "sun_high", "sun_low", or empty for none: JSON's caution.
    std::string_view svCaution;
    /// The caution's words, or empty: "caution: the Sun above 80 degrees".
    std::string strCaution;
    /// "13:23:16 (18:23:16 UTC), Sun 72.83\u00b0 high", with the caution on
    /// a line of its own below it.
    std::string strText;
};

/// A satellite's shadow times today, in order.
struct SunSatelliteReport {
    int nSatellite = 0; ///< 1, 2 or 3, as the window numbers them
    /// A satellite below the horizon at the site (at its height, as look
    /// judges it) or overhead has no shadow time that could be used.
    bool bBelowHorizon = false;
    bool bOverhead = false;
    std::vector<SunTimeReport> times;
    /// The window's box: one time a line and then the shadow's direction,
    /// or why there is none.
    std::string strText;
};

/// The Sun now and every satellite's shadow times today, the local day that
/// holds the instant now.
struct SunReport {
    std::int64_t nNowUtcSeconds = 0;
    int nLocalOffsetSeconds = 0;
    /// "2026-06-21 13:00 local, 18:00 UTC"; UTC's date too when it is not
    /// the local one: "2026-06-21 21:30 local, 2026-06-22 02:30 UTC".
    std::string strNow;
    ReportFigure azimuth; ///< true
    /// Geometric, with no refraction: strText says so
    /// ("73.43\u00b0 (geometric, no refraction)").
    ReportFigure elevation;
    bool bBelowHorizon = false;                 ///< the shown elevation is below 0.00
    std::string strLocalDate;                   ///< today, local: "2026-06-21"
    std::string strTimesHeading;                ///< "Shadow times today, 2026-06-21 (UTC-05:00):"
    std::vector<SunSatelliteReport> satellites; ///< the report's satellites, the third last
};

struct PointingReport {
    std::vector<SatelliteReport> satellites; ///< one per input satellite, in order
    std::optional<SatelliteReport> third;
    MagneticReport magnetic;
    std::optional<PairReport> pair;   ///< with two satellites or more: the first two
    std::optional<CheckReport> check; ///< with two satellites or more
    std::optional<SkyPlotReport> skyPlot;
    std::optional<SunReport> sun; ///< when the input gives the time now
};

PointingReport MakePointingReport(const PointingReportInput& input);

/// The check alone, as check and batch give it and the Pointing window
/// shows it: the calibration judged first (SolveAndJudge), then satellite 3
/// from the site at height 0. Equal counts are told by the counts, not by
/// the slope, which equal counts leave as a rounding leftover.
CheckReport MakeCheckReport(const AzimuthCalibrationInput& calibration,
                            std::optional<double> dSat3LongitudeDeg,
                            std::optional<std::int32_t> nSat3Count);

/// The horizon rule on its own: below when the elevation, shown to two
/// decimals, is below 0.00.
bool IsBelowHorizonAsShown(double dElevationDeg);

/// Whether a satellite at dSatLonDeg cannot be seen from the site at height
/// 0 on WGS 84, by the rule above. A site past a pole (the form admits 90
/// degrees and 59 minutes) sees none.
bool IsBelowHorizonAtSite(double dSiteLatDeg, double dSiteLonDeg, double dSatLonDeg);

/// The first of a case's two satellites that its site cannot see, 1 or 2;
/// 0 when both are seen. Judged before the solver runs: a calibration on a
/// satellite that cannot be seen is wrong whatever numbers it gives.
int FirstSatelliteBelowHorizon(const AzimuthCalibrationInput& calibration);

/// A look at a satellite from the case's site at height 0, for the check:
/// only whether it is below the horizon or overhead is judged, by the rules
/// above.
SatelliteReport HorizonLookAtSite(const AzimuthCalibrationInput& calibration,
                                  double dSatLongitudeDeg);

/// A prediction rounded to a whole count, beyond any 32-bit range, as the
/// out-of-range messages give it: in full below 1e15 (17012345678), else
/// as FormatDoubleText writes it (1.7e+300).
std::string UnwrappedCountText(double rounded);

/// A satellite's longitude as the command line echoes it: "%.15g", never
/// "-0".
std::string LongitudeNumberText(double dLongitudeDeg);

/// An azimuth as every front end shows it: two decimals, and one that
/// rounds to 360.00 is north, 0.00.
ReportFigure AzimuthFigure(double dAzimuthDeg);
/// An angle such as an elevation: two decimals, never "-0.00".
ReportFigure DegreesFigure(double dDegrees);
/// A UTC instant as the report and the command line write it:
/// "2026-06-21T18:00:00Z".
std::string UtcInstantText(std::int64_t nUtcSeconds);

/// The rule for overhead, on its own: the elevation is shown as 90.00.
bool IsOverheadAsShown(double dElevationDeg);

/// A shadow time that FindSunShadowTimes found for a satellite at
/// dSatAzimuthDeg, with its direction and caution, its local clock at
/// nLocalOffsetSeconds from UTC.
SunTimeReport MakeSunTimeReport(const SunShadowTime& found, double dSatAzimuthDeg,
                                int nLocalOffsetSeconds);
