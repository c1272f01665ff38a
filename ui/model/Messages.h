#pragma once
// The texts with which the program refuses an entry, in one Qt-free place,
// so that every front end tells the operator the same thing in the same
// words. %1 and %2 stand for the range's minimum and maximum. The refusals
// are the dialog layer's own texts, which the form shows.

#include "platform/StandardTexts.h"

#include <string>
#include <string_view>

/// An integer box's text is refused.
inline constexpr const char* kMsgParseInt = kTextParseInt;
/// A decimal box's text is refused.
inline constexpr const char* kMsgParseReal = kTextParseReal;
/// An integer lies outside its range; %1 and %2 written as FormatIntText does.
inline constexpr const char* kMsgParseIntRange = kTextParseIntRange;
/// A decimal number lies outside its range; %1 and %2 written as
/// FormatDoubleText does, so 0, 90 and 180 appear as such.
inline constexpr const char* kMsgParseRealRange = kTextParseRealRange;
/// The two satellites' working azimuths are too close to fit a line.
inline constexpr const char* kMsgSatellitesTooClose =
    "Please choose two satellites with more seperation!";
/// A satellite of the case cannot be seen from the site: %1 is 1 or 2. The
/// form refuses the case before the solver, and so do solve and batch.
inline constexpr const char* kMsgSatelliteBelowHorizon =
    "Satellite %1 is below the horizon at this site. Check its longitude and its East/West choice.";
/// The two counts of a case are equal: the engine's line has no slope.
inline constexpr const char* kMsgCountsEqual =
    "The two azimuth counts are equal: the sensor did not move between the satellites.";
/// The command line's check on a third satellite that cannot hold.
inline constexpr const char* kMsgSat3BelowHorizon =
    "Satellite 3 is below the horizon at this site: no prediction.";
/// %1: the predicted count, unwrapped.
inline constexpr const char* kMsgPredictionOutOfRange =
    "The calibration predicts a count of %1 at satellite 3, outside the sensor's 0 to 65535: "
    "no prediction.";
/// The form admits 90 degrees and 59 minutes; a site to point from lies on
/// the Earth.
inline constexpr const char* kMsgPointingPastPole =
    "A site for pointing lies at most 90 degrees from the equator.";

// The pointing report's sentences. %1 names a satellite by its number, or
// gives a date. A "\n" breaks the Pointing window's two-line labels.
inline constexpr const char* kMsgAboveHorizon = "above the horizon";
inline constexpr const char* kMsgOnHorizon = "on the horizon";
inline constexpr const char* kMsgBelowHorizon = "below the horizon";
/// In place of a figure that cannot be given.
inline constexpr const char* kMsgNone = "none";
/// In place of an azimuth or a skew at the zenith.
inline constexpr const char* kMsgNoneOverhead = "none (overhead)";
inline constexpr const char* kMsgPairBelowHorizon =
    "Satellite %1 is below the horizon:\nchoose another.";
inline constexpr const char* kMsgPairOverhead =
    "Satellite %1 stands overhead: it has\nno azimuth, choose another.";
inline constexpr const char* kMsgPairTooClose =
    "Too close together for a good line:\nchoose satellites 10\xC2\xB0 or more apart.";
inline constexpr const char* kMsgPairLowElevation =
    "Satellite %1 stands under 5\xC2\xB0:\nobstacles may hide it.";
inline constexpr const char* kMsgPairUsable =
    "Usable; 20\xC2\xB0 or more apart makes\na misread count matter less.";
inline constexpr const char* kMsgPairGood = "Well apart: a good pair\nfor a calibration.";
/// The declination when the model has it: %1 the signed degrees, %2 the date.
inline constexpr const char* kMsgDeclinationEast = "%1 (east), WMM2025 for %2";
inline constexpr const char* kMsgDeclinationWest = "%1 (west), WMM2025 for %2";
/// Why there is no declination: %1 the date.
inline constexpr const char* kMsgMagneticOutsideYears =
    "%1 lies outside WMM2025's years, 2025.0 to 2030.0";
inline constexpr const char* kMsgMagneticModelMissing = "the magnetic model is not installed";
/// The window's declination box without one: %1 why.
inline constexpr const char* kMsgDeclinationNone = "None: %1";
/// A compass where the Earth's horizontal field is weak: the World Magnetic
/// Model's caution zone (2000 to 6000 nT) and blackout zone (below 2000 nT).
/// %1: the horizontal intensity in nT.
inline constexpr const char* kMsgCompassCaution =
    "The horizontal magnetic field is weak here (%1 nT): take a compass bearing with caution.";
inline constexpr const char* kMsgCompassUnreliable =
    "A compass is unreliable here: the horizontal magnetic field is too weak (%1 nT), "
    "so no magnetic azimuth is given.";
/// The window's declination box in those zones: %1 the signed degrees.
inline constexpr const char* kMsgDeclinationCaution = "%1, weak field: compass caution";
inline constexpr const char* kMsgDeclinationUnreliable = "%1, compass unreliable here";
/// The window's magnetic azimuth in the caution zone: %1 the azimuth.
inline constexpr const char* kMsgMagneticAzimuthCaution = "%1 caution";
/// In place of a magnetic azimuth in the blackout zone.
inline constexpr const char* kMsgNoneUnreliable = "unreliable";
/// The command line's line without one: %1 why.
inline constexpr const char* kMsgNoMagneticAzimuth = "no magnetic azimuth: %1.";
inline constexpr const char* kMsgCheckNeedsCounts =
    "The check needs the counts at satellites 1 and 2:\nenter both on the form first.";
inline constexpr const char* kMsgCheckNeedsSatellite =
    "Enter a third satellite's longitude to see\nthe count the calibration predicts there.";
inline constexpr const char* kMsgCheckBelowHorizon =
    "Satellite 3 is below the horizon:\nchoose another to check on.";
inline constexpr const char* kMsgCheckOverhead =
    "Satellite 3 stands overhead: it has\nno azimuth, choose another to check on.";
inline constexpr const char* kMsgCheckNeedsCount =
    "Point at satellite 3 and enter the count\nthe sensor reads there.";
/// %1: the predicted count, unwrapped.
inline constexpr const char* kMsgCheckOutOfRange =
    "The line predicts %1 here, outside\n0 to 65535: it cannot hold there.";
inline constexpr const char* kMsgCheckHolds =
    "Within 0.5\xC2\xB0 of the prediction:\nthe calibration holds.";
inline constexpr const char* kMsgCheckOff =
    "More than 0.5\xC2\xB0 off: check the counts read,\nthe longitudes and the site.";
/// The sky plot's texts. %1 and %2 are azimuths, then elevations.
inline constexpr const char* kMsgSkyPlotCaption =
    "true azimuth; the arc's ticks every 10\xC2\xB0 of orbital longitude";
inline constexpr const char* kMsgSkyPlotEmpty =
    "No geostationary satellite is above the horizon here.";
inline constexpr const char* kMsgSkyNoArc =
    "No geostationary satellite is above the horizon from this site.";
inline constexpr const char* kMsgSkyArc = "The geostationary arc is above the horizon from azimuth "
                                          "%1 to %2,";
inline constexpr const char* kMsgSkyHighest = " highest at elevation %1 at azimuth %2.";
inline constexpr const char* kMsgSkyHighestOverhead = " highest overhead.";
inline constexpr const char* kMsgSkySatellite = " Satellite %1 at azimuth %2,";
inline constexpr const char* kMsgSkySatelliteElevation = " elevation %1.";
inline constexpr const char* kMsgSkySatelliteOverhead = " Satellite %1 stands overhead.";
inline constexpr const char* kMsgSkySatelliteBelow = " Satellite %1 is below the horizon.";
/// The Sun section. %1 and %2 are the local time and UTC, a date, or an
/// offset from UTC; its elevations are geometric, with no refraction.
inline constexpr const char* kMsgSunNow = "%1 local, %2 UTC";
inline constexpr const char* kMsgSunElevation = "%1 (geometric, no refraction)";
inline constexpr const char* kMsgSunTimesHeading = "Shadow times today, %1 (UTC%2):";
inline constexpr const char* kMsgSunTime = "%1 (%2 UTC)";
inline constexpr const char* kMsgSunTimeElevation = ", Sun %1 high";
inline constexpr const char* kMsgSunNoTime = "none today";
inline constexpr const char* kMsgSunNote = "At a shadow time a vertical stick's shadow points\n"
                                           "straight away from the satellite. Elevations are\n"
                                           "geometric: refraction is left out.";
inline constexpr const char* kMsgSkySunLabel = "Sun";
inline constexpr const char* kMsgSkySunPath =
    " The Sun's path today is drawn, highest at elevation %1 at azimuth %2.";
inline constexpr const char* kMsgSkySunNoPath = " The Sun stays below the horizon all day.";
inline constexpr const char* kMsgSkySunNow = " The Sun now at azimuth %1, elevation %2.";
inline constexpr const char* kMsgSkySunBelow = " The Sun is below the horizon now.";

/// What to do where the magnetic model's files are missing: the Debian
/// package that brings them, which both programs depend on.
inline constexpr const char* kMsgMagneticModelInstall = "install the package ostraven-data";
/// The Solution window's note on results that passed the 32-bit range.
inline constexpr const char* kMsgNegativeValues = "Negative values signify calculation errors.";

/// Each %1 of the template replaced by first and each %2 by second, every
/// other character copied; a filled value is not filled again.
std::string FillMessage(std::string_view messageTemplate, std::string_view first,
                        std::string_view second = {});

// ---- One verdict for a check, one height for the horizon ----------------
// A check on a third satellite of a calibration that the controller cannot
// take says why there is none, in the words that solve, check and batch
// print for that calibration: the command line gives the reason on one line,
// the Pointing window shows it over a second line that says there is no
// check. The calibration's verdicts are the form's, at height 0; a
// satellite's own horizon row names the site's height when it is not 0.

/// The offset's fault, as a clause: the message of solve, check and batch,
/// and the tail of the negative values' message.
inline constexpr const char* kMsgOffsetOutOfRange = "the Azimuth Offset is out of range (ERROR)";
/// The window's check on a calibration that the controller cannot take: %1
/// the reason, as a sentence.
inline constexpr const char* kMsgCheckNoCalibration =
    "%1\nNo check: the controller cannot take this calibration.";
/// The command line's check on a third satellite straight overhead.
inline constexpr const char* kMsgSat3Overhead =
    "Satellite 3 stands overhead at this site: it has no azimuth, no prediction.";
/// A satellite's horizon row at a height other than 0: %1 "above the
/// horizon", "on the horizon" or "below the horizon", %2 the height in
/// metres as the Height box reads it.
inline constexpr const char* kMsgHorizonAtHeight = "%1 at %2 m";
