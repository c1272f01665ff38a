#pragma once
// The texts with which the program refuses an entry, in one Qt-free place,
// so that every front end tells the operator the same thing in the same
// words. %1 and %2 stand for the range's minimum and maximum. The refusals
// are the dialog layer's own texts, which the form shows.

#include "platform/StandardTexts.h"

#include <initializer_list>
#include <span>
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

// The Pointing window's controls as a screen reader names them. %1 is a
// satellite's number. A verdict's or a time's label is named with its shown
// text after its name, so that the reader says both.
inline constexpr const char* kNameSatLongitude = "Satellite %1 longitude";
inline constexpr const char* kNameSatTrueAzimuth = "Satellite %1 true azimuth";
inline constexpr const char* kNameSatMagneticAzimuth = "Satellite %1 magnetic azimuth";
inline constexpr const char* kNameSatElevation = "Satellite %1 elevation";
inline constexpr const char* kNameSatSkew = "Satellite %1 polarisation skew";
inline constexpr const char* kNameSatRange = "Satellite %1 slant range";
inline constexpr const char* kNameSatHorizon = "Satellite %1 horizon";
inline constexpr const char* kNameDeclination = "Magnetic declination";
inline constexpr const char* kNameSeparation = "Azimuth separation of satellites 1 and 2";
inline constexpr const char* kNamePairVerdict = "Whether satellites 1 and 2 suit a calibration";
inline constexpr const char* kNamePredicted = "Count predicted at satellite 3";
inline constexpr const char* kNameDifference = "Count read at satellite 3 less the predicted count";
inline constexpr const char* kNameCheckVerdict = "Check of the calibration";
inline constexpr const char* kNameSkyPlot = "Sky plot";
inline constexpr const char* kNameSunNow = "Time now";
inline constexpr const char* kNameSunAzimuth = "Sun's true azimuth now";
inline constexpr const char* kNameSunElevation = "Sun's geometric elevation now";
inline constexpr const char* kNameSunTimesHeading = "Shadow times";
inline constexpr const char* kNameSunTimes = "Satellite %1 shadow times";
// The Solution window's results as a screen reader names them, and what it
// reads of each as the window opens: %1 the result's name, %2 its number.
inline constexpr const char* kNameScaleFactor = "Azimuth Scale Factor";
inline constexpr const char* kNameOffset = "Azimuth Offset";
inline constexpr const char* kNameConstant = "Azimuth Constant";
inline constexpr const char* kMsgResultSaid = "%1: %2.";
/// A label's name and its shown text, joined: %1 the name, %2 the text on
/// one line.
inline constexpr const char* kNameWithText = "%1: %2";

/// What to do where the magnetic model's files are missing: the Debian
/// package that brings them, which both programs depend on.
inline constexpr const char* kMsgMagneticModelInstall = "install the package ostraven-data";
/// The Solution window's note on results that passed the 32-bit range.
inline constexpr const char* kMsgNegativeValues = "Negative values signify calculation errors.";

// ---- The window "Calibrate from more satellites..." ----------------------
// Its figures as a screen reader names them (%1 a satellite's number), and
// what it says where the fit's own verdict is silent.
inline constexpr const char* kNameFitOffLine = "Satellite %1 count less the line's";
inline constexpr const char* kNameFitOffOthers =
    "Satellite %1 count less the line through the others";
inline constexpr const char* kNameFitVerdict = "Verdict on the readings";
/// Calculate with fewer than two rows filled in; the focus goes to the
/// first empty row.
inline constexpr const char* kMsgFitNeedsTwo =
    "Enter at least two satellites, each with its longitude and its azimuth count.";
/// Every reading lies within the check's tolerance of the line through the
/// others; or there are only two, which the check needs a third beside.
inline constexpr const char* kMsgFitAllOnLine =
    "Every reading is within 0.5\xC2\xB0 of the line through the others.";
inline constexpr const char* kMsgFitTwoOnly =
    "With two satellites the line is the form's: add a third to check the readings.";
/// The window's description, which a screen reader reads as it opens.
inline constexpr const char* kMsgFitDescription =
    "The azimuth scale factor, offset and constant from the readings of two to eight "
    "satellites at once, and how far each reading is off the line.";

// ---------------------------------------------------------------------------
// The command line's sentences (ostraven-cli), on standard error unless said
// otherwise. Each is written to the letter: the program's tests and the
// manual's examples quote them.

/// Any refusal of one argument or input: %1 names it (SITE_LAT, --date,
/// "line 7", a file), %2 is the rule it breaks.
inline constexpr const char* kMsgCliNamed = "%1: %2";
/// How a refusal says where help is: %1 the program's name, or the program's
/// name and a command ("ostraven-cli look").
inline constexpr const char* kMsgCliSeeHelp = " (see %1 --help)";
/// A dash word that is neither an option nor a command: %1 the word.
inline constexpr const char* kMsgCliNoSuchOption = "%1: no such option";
/// %1 the word typed, %2 the commands, listed as kMsgCliListAnd joins them.
inline constexpr const char* kMsgCliNoSuchCommand = "%1: no such command; the commands are %2";
/// Between the items of a list, and before its last.
inline constexpr const char* kMsgCliListComma = ", ";
inline constexpr const char* kMsgCliListAnd = " and ";
/// %1 the option typed, %2 the command.
inline constexpr const char* kMsgCliCommandNoSuchOption = "%1: %2 has no such option";
/// %1 the option typed.
inline constexpr const char* kMsgCliNeedsValue = "%1: needs a value";
/// %1 the arguments left over, one blank between them.
inline constexpr const char* kMsgCliArgumentNotExpected =
    "The following argument was not expected: %1";
inline constexpr const char* kMsgCliArgumentsNotExpected =
    "The following arguments were not expected: %1";
/// %1 the argument as typed (-.5), %2 the same without its minus (.5).
inline constexpr const char* kMsgCliLeadingPoint =
    "%1: a negative number that starts with a point must follow --, or be written -0%2";
/// %1 why, from the system or kMsgCliWriteError.
inline constexpr const char* kMsgCliOutputNotWritten = "the output could not be written: %1";
/// Where the system names no cause.
inline constexpr const char* kMsgCliWriteError = "write error";
inline constexpr const char* kMsgCliReadError = "read error";

/// Refusals of a number or an angle, after kMsgCliNamed's name. %1 the most
/// characters that a box reads.
inline constexpr const char* kMsgCliNumberTooLong = "a number has at most %1 characters.";
/// After an argument's name, when its minutes are refused.
inline constexpr const char* kMsgCliMinutesPart = " (minutes)";
/// The letters an angle may end in.
inline constexpr const char* kMsgCliLatitudeLetters = "N or S";
inline constexpr const char* kMsgCliLongitudeLetters = "E or W";
/// %1 the letters it takes, %2 the letter typed.
inline constexpr const char* kMsgCliLatitudeTakes = "a latitude takes %1, not %2.";
inline constexpr const char* kMsgCliLongitudeTakes = "a longitude takes %1, not %2.";
/// %1 the letters it takes.
inline constexpr const char* kMsgCliMinutesNeedLetter =
    "degrees and minutes need a hemisphere letter, %1.";
inline constexpr const char* kMsgCliSignAndLetter = "give a sign or a hemisphere letter, not both.";
/// %1 the text typed.
inline constexpr const char* kMsgCliNotADate = "\"%1\" is not a date written YYYY-MM-DD.";
inline constexpr const char* kMsgCliNotAUtcTime =
    "\"%1\" is not a UTC time written YYYY-MM-DDTHH:MM:SSZ.";

/// solve's and check's verdicts on a calibration, beside the shared ones.
inline constexpr const char* kMsgCliOffsetOutOfRange = "the Azimuth Offset is out of range (ERROR)";
/// %1 kMsgNegativeValues, %2 kMsgCliOffsetOutOfRange.
inline constexpr const char* kMsgCliNegativeAndOffset = "%1 Also, %2.";
/// solve's lines on standard output: the Solution window's labels, %1 the
/// value, or kMsgOffsetError in place of the offset.
inline constexpr const char* kMsgCliScaleFactorLine = "Azimuth Scale Factor: %1";
inline constexpr const char* kMsgCliOffsetLine = "Azimuth Offset: %1";
inline constexpr const char* kMsgCliConstantLine = "Azimuth Constant: %1";
/// The Solution window's offset when it is out of range.
inline constexpr const char* kMsgOffsetError = "ERROR";
/// check's lines on standard output: %1 the predicted count; then %1 the
/// difference in counts, %2 kMsgCliDegrees.
inline constexpr const char* kMsgCliPredictedLine = "Predicted count: %1";
inline constexpr const char* kMsgCliDifferenceLine = "Difference: %1 counts, %2";
/// %1 the signed difference in degrees.
inline constexpr const char* kMsgCliDegrees = "%1 degrees";

/// look's line on standard output, one per satellite: %1 its longitude, %2
/// the true azimuth, %3 the elevation, %4 the slant range, %5 the skew, %6
/// the magnetic azimuth, %7 the declination (each figure kMsgNone where
/// none); kMsgCliBelowHorizonPart follows it for a satellite below.
inline constexpr const char* kMsgCliLookLine =
    "Satellite at %1: azimuth %2, elevation %3, range %4 km, skew %5, magnetic azimuth %6, "
    "declination %7";
/// %1 kMsgBelowHorizon; after look's and sun's lines.
inline constexpr const char* kMsgCliBelowHorizonPart = ", %1";
/// Why there is no magnetic azimuth where the model is missing: %1 the
/// reason, %2 the folder looked in, %3 kMsgMagneticModelInstall.
inline constexpr const char* kMsgCliModelMissingIn = "%1 in %2; %3";

/// sun's refusals. %1 a time or a date, or one of the two below.
inline constexpr const char* kMsgCliSunOutsideYears =
    "%1 lies outside the years the Sun is computed for, 1972 to 2100.";
/// %1 the clock's time now.
inline constexpr const char* kMsgCliSunClockTime = "the clock's time, %1,";
/// %1 today's date.
inline constexpr const char* kMsgCliSunToday = "today, %1";
inline constexpr const char* kMsgCliSunDateNeedsSatellites =
    "--date: the shadow times' date needs satellites; for the Sun at one moment give --time.";
inline constexpr const char* kMsgCliSunTimeWithSatellites =
    "--time: with satellites the command gives the shadow times of a day; give --date.";
/// sun's line for one moment: %1 the time, %2 the azimuth, %3 the
/// elevation; kMsgCliBelowHorizonPart follows it when the Sun is below.
inline constexpr const char* kMsgCliSunLine = "Sun at %1: azimuth %2, geometric elevation %3";
/// sun's line for a satellite: %1 its longitude, %2 its azimuth; then
/// either no time, with %1 the date, or each shadow time, %1 the time and
/// %2 the Sun's elevation then.
/// %3 the shadow's direction (kMsgSunShadowToward), %4 a caution
/// (kMsgCliShadowCaution) or nothing.
inline constexpr const char* kMsgCliShadowLine = "Satellite at %1: azimuth %2";
inline constexpr const char* kMsgCliShadowNone = ", the Sun not at that azimuth on %1";
inline constexpr const char* kMsgCliShadowFirst =
    ", Sun there at %1 (Sun's geometric elevation %2, %3%4)";
inline constexpr const char* kMsgCliShadowNext = " and at %1 (Sun's geometric elevation %2, %3%4)";
/// %1 kMsgSunCautionHigh or kMsgSunCautionLow.
inline constexpr const char* kMsgCliShadowCaution = "; %1";
/// sun's line for a satellite with no shadow time that could be used: %1
/// its longitude, %2 kMsgSunNoTimeBelow or kMsgSunNoTimeOverhead.
inline constexpr const char* kMsgCliShadowUnusable = "Satellite at %1: %2";
/// --time at 23:59:60 of a day that ends without a leap second: %1 the
/// time as given, %2 its date.
inline constexpr const char* kMsgCliNoLeapSecond =
    "%1 is no leap second: the leap-second table has none at the end of %2.";

/// Shadow times that could not be used, and what goes with one that can,
/// in the window's boxes and in sun's lines alike.
inline constexpr const char* kMsgSunNoTimeBelow =
    "below the horizon at this site, so no shadow time.";
inline constexpr const char* kMsgSunNoTimeOverhead = "overhead, so no shadow time.";
/// %1 the shadow's direction, an azimuth written as every azimuth is.
inline constexpr const char* kMsgSunShadowToward = "shadow toward %1";
inline constexpr const char* kMsgSunCautionHigh = "caution: the Sun above 80 degrees";
inline constexpr const char* kMsgSunCautionLow = "caution: the Sun below 10 degrees";

/// batch's refusals of its input: the file or "standard input", a line
/// (kMsgCliLine, %1 its number), or a column (%1 its name).
inline constexpr const char* kMsgCliStandardInput = "standard input";
inline constexpr const char* kMsgCliLine = "line %1";
inline constexpr const char* kMsgCliCannotOpen = "cannot be opened: %1";
inline constexpr const char* kMsgCliIsDirectory = "is a directory";
inline constexpr const char* kMsgCliIsAlsoOutput =
    "is also the output; write the results to another file";
/// %1 why, from the system or kMsgCliReadError.
inline constexpr const char* kMsgCliCannotRead = "cannot be read: %1";
inline constexpr const char* kMsgCliNoHeader = "there is no header row";
inline constexpr const char* kMsgCliReadFailedPartway =
    "reading failed part of the way through: %1";
/// After kMsgCliReadFailedPartway: %1 the record's line.
inline constexpr const char* kMsgCliRecordLeftOut =
    "; the record at %1 is unreadable and was left out";
inline constexpr const char* kMsgCliHeaderBareCr =
    "the header row has a CR that no LF follows: lines that end in CR alone are not read as "
    "lines; end them with LF or CRLF";
/// %1 a CSV problem, below.
inline constexpr const char* kMsgCliHeaderMalformed = "the header row is malformed: %1";
inline constexpr const char* kMsgCliColumnTwice = "the header names the column %1 twice";
inline constexpr const char* kMsgCliColumnOfBatch =
    "the header already has the column %1, which batch adds (is this a batch's output?)";
/// %1 the columns missing, kMsgCliListComma between them.
inline constexpr const char* kMsgCliColumnsMissing = "the header row has no column %1";
inline constexpr const char* kMsgCliSat3CountAlone =
    "the header has the column sat3_count but no sat3_lon";
/// A row's refusal, in its message column: after a CSV problem, %1 the
/// column; %1 the line, %2 the row's fields, %3 the header's; before the
/// fields beyond the header's, written as CSV.
inline constexpr const char* kMsgCliInColumn = ", in the column %1";
inline constexpr const char* kMsgCliFieldCount = "%1: the row has %2 fields, the header %3";
inline constexpr const char* kMsgCliBeyondHeader = "; beyond the header: ";
/// What is wrong with a CSV record.
inline constexpr const char* kMsgCsvNoProblem = "no problem";
inline constexpr const char* kMsgCsvQuoteInUnquoted =
    "a quote inside a field that does not start with one";
inline constexpr const char* kMsgCsvTextAfterQuote = "text after the closing quote of a field";
inline constexpr const char* kMsgCsvUnterminatedQuote =
    "a quoted field that is not closed properly";
inline constexpr const char* kMsgCsvRecordTooLong =
    "the record is too long (is a quote left open?)";
inline constexpr const char* kMsgCsvQuoteNeverClosed =
    "the record is too long, and a quote in it is never closed: the rest of the input is part of "
    "it";
inline constexpr const char* kMsgCsvUnknownProblem = "unknown problem";

// ---------------------------------------------------------------------------
// The page's own sentences (web/site/*.js): what only a browser has, its
// location, its compass, its offline copy, and the few words of its window
// frames. The page looks each up by the name that PageMessages() gives it.

/// The form's phone layout and the Pointing window: the location button,
/// then its status line while the browser looks, and what it found.
inline constexpr const char* kMsgPageUseLocation = "Use my location";
inline constexpr const char* kMsgPageFindingLocation = "Finding your location...";
inline constexpr const char* kMsgPageAskingLocation =
    "Asking the browser for the location\xE2\x80\xA6";
inline constexpr const char* kMsgPageLocationUnsupported =
    "This browser cannot give your location here, so nothing was changed.";
inline constexpr const char* kMsgPageLocationDenied =
    "The browser was not allowed to give your location, so nothing was changed.";
inline constexpr const char* kMsgPageLocationTimedOut =
    "Your location was not found in time, so nothing was changed.";
inline constexpr const char* kMsgPageLocationUnavailable =
    "Your location is not available now, so nothing was changed.";
inline constexpr const char* kMsgPageLocationNoAccuracy =
    "Location found; the browser gives no accuracy.";
/// %1 the accuracy in metres.
inline constexpr const char* kMsgPageLocationAccuracy = "Location found, accurate to about %1 m.";
/// The Pointing window's status line adds the height: %1 the sentence
/// above, %2 the height's accuracy in metres.
inline constexpr const char* kMsgPageNoHeight =
    "%1 It gave no height, so the height was left as it was.";
inline constexpr const char* kMsgPageHeightAccuracy = "%1 The height is accurate to about %2 m.";
inline constexpr const char* kMsgPageHeightNoAccuracy =
    "%1 It did not say how accurate the height is.";
/// The Pointing window's compass, on a phone: the button where the browser
/// asks first, the heading (%1 whole degrees), each satellite's line (%1
/// its number, %2 its magnetic azimuth, %3 which way to turn), the turn
/// under a satellite in one column (%1 the heading, %2 the turn), and the
/// note under them.
inline constexpr const char* kMsgPageUseCompass = "Use the compass";
inline constexpr const char* kMsgPageCompassHeading = "Compass heading: %1\xC2\xB0 (magnetic)";
inline constexpr const char* kMsgPageCompassSatellite = "Satellite %1: magnetic azimuth %2";
inline constexpr const char* kMsgPageCompassSatelliteTurn = "Satellite %1: magnetic azimuth %2, %3";
inline constexpr const char* kMsgPageCompassTurnSlot = "Compass %1\xC2\xB0: %2";
/// Which way to turn: %1 whole degrees.
inline constexpr const char* kMsgPageTurnRight = "turn %1\xC2\xB0 right";
inline constexpr const char* kMsgPageTurnLeft = "turn %1\xC2\xB0 left";
inline constexpr const char* kMsgPageOnIt = "on it";
inline constexpr const char* kMsgPageSteelWarning =
    "Steel nearby (the mount, a vehicle, a roof) deflects a phone\xE2\x80\x99s compass: read it a "
    "few steps clear of it.";
/// The site bar's status line on the offline copy; %1 one of the reasons
/// that follow it.
inline constexpr const char* kMsgPageOfflineReady = "Ready to work offline.";
inline constexpr const char* kMsgPageOfflineSaving = "Saving a copy for offline use...";
inline constexpr const char* kMsgPageNewVersion = "A new version is ready.";
/// The button beside it that takes the new version.
inline constexpr const char* kMsgPageReload = "Reload";
inline constexpr const char* kMsgPageOfflineNotReady = "Not ready to work offline: %1.";
inline constexpr const char* kMsgPageOfflineNoWorker =
    "this browser cannot keep a copy of the site";
inline constexpr const char* kMsgPageOfflineNotHttps = "the site is not served over HTTPS";
inline constexpr const char* kMsgPageOfflineNoAnswer = "the offline copy did not answer";
inline constexpr const char* kMsgPageOfflineNotKept = "the browser did not keep it";
/// %1 the browser's own words.
inline constexpr const char* kMsgPageOfflineRefused = "the browser refused it (%1)";
/// In place of the form when the page cannot start: %1 the browser's error.
inline constexpr const char* kMsgPageStartFailed = "Ostraven could not start in this browser: %1";
/// A message box, when the Pointing window's files cannot be fetched.
inline constexpr const char* kMsgPagePointingNotLoaded =
    "The Pointing window could not be loaded. Check the connection, then open it again.";
/// The window frames' buttons, as a screen reader names them, and the
/// message box's one button.
inline constexpr const char* kMsgPageWindowMenu = "Window menu";
inline constexpr const char* kMsgPageHelp = "Help";
inline constexpr const char* kMsgPageClose = "Close";
inline constexpr const char* kMsgPageOk = "OK";

/// One entry of the page's catalogue: the name the page looks it up by, and
/// its text.
struct NamedMessage {
    const char* name;
    const char* text;
};

/// The page's catalogue: its own sentences above, and the two of the form's
/// that the page once had of its own. Names are stable and unique.
std::span<const NamedMessage> PageMessages();

/// Each %1 to %9 of the template replaced by the argument of that number,
/// where there is one, every other character copied as it stands; a filled
/// value is not filled again.
std::string FillMessageList(std::string_view messageTemplate,
                            std::initializer_list<std::string_view> arguments);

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

// ---- A calibration from two or more satellites --------------------------
// The fit through every reading, and the check of each reading on the line
// through the others. With two satellites the form's own sentences stand.

/// %1 the satellite's number, %2 its difference from the line through the
/// others, degrees to two decimals, without a sign.
inline constexpr const char* kMsgFitPoorReading =
    "Satellite %1's count is %2\xC2\xB0 off the line through the others. Peak the antenna on it "
    "again, or leave it out.";
/// Three or more satellites whose working azimuths spread too little.
inline constexpr const char* kMsgFitTooClose =
    "The satellites are too close together for a line: choose satellites further apart.";
/// Three or more satellites, one count read at all of them.
inline constexpr const char* kMsgFitCountsEqual =
    "The azimuth counts are all equal: the sensor did not move between the satellites.";
/// A difference in counts: %1 the signed count.
inline constexpr const char* kMsgFitCounts = "%1 counts";
/// A reading's two differences together: %1 in counts, %2 in degrees.
inline constexpr const char* kMsgFitDifference = "%1, %2";
/// fit's line on standard output for each satellite: %1 its number, %2 its
/// longitude, %3 the fitted count, %4 the reading less it in counts, %5 in
/// kMsgCliDegrees (kMsgNone for a flat line); with three or more
/// satellites kMsgCliFitOthersPart follows, %1 the others' prediction, %2
/// and %3 the reading less it likewise, or kMsgCliFitNoOthers where the
/// others fit no line.
inline constexpr const char* kMsgCliFitSatelliteLine =
    "Satellite %1 at %2: fitted count %3, difference %4 counts, %5";
inline constexpr const char* kMsgCliFitOthersPart =
    "; the others predict %1, difference %2 counts, %3";
inline constexpr const char* kMsgCliFitNoOthers = "; the others fit no line";
/// fit's refusal of its satellites: %1 the most it takes.
inline constexpr const char* kMsgCliFitSatelliteCount =
    "give 2 to %1 satellites, each as SAT_LON COUNT.";
/// The arguments that fit gives that refusal under.
inline constexpr const char* kMsgCliFitSatellitesName = "SAT_LON COUNT";

// ---- The Sun outage calendar (ostraven-cli outage) ----------------------
// One line per outage on standard output, and the command's refusals.

/// %1 the satellite's longitude, %2 the start (date and time), %3 the end,
/// %4 the peak (each a time alone on the start's UTC day, else with its
/// date), %5 the least separation in degrees.
inline constexpr const char* kMsgCliOutageLine =
    "Satellite at %1: %2 to %3, peak %4, %5\xC2\xB0 apart";
/// %1 the satellite's longitude, %2 the peak's date and time.
inline constexpr const char* kMsgCliOutageSunBelow =
    "Satellite at %1: %2, the Sun below the horizon at the peak, so no outage.";
/// %1 the satellite's longitude.
inline constexpr const char* kMsgCliOutageSatelliteBelow =
    "Satellite at %1: below the horizon at this site, so no outage.";
/// %1 the satellite's longitude, %2 the year.
inline constexpr const char* kMsgCliOutageNone = "Satellite at %1: no Sun outage in %2.";
/// The antenna's options, after kMsgCliNamed's name where they name one.
inline constexpr const char* kMsgCliOutageNoAntenna =
    "the antenna is missing: give --diameter and --frequency, or --beamwidth.";
inline constexpr const char* kMsgCliOutageBeamwidthAlone =
    "give the beamwidth, or the diameter and the frequency, not both.";
/// %1 the option that is missing.
inline constexpr const char* kMsgCliOutageNeedsBoth = "needs %1 too, or give --beamwidth alone.";
inline constexpr const char* kMsgCliOutageJsonOrIcs = "give --json or --ics, not both.";
/// %1 the text typed.
inline constexpr const char* kMsgCliNotAYear = "\"%1\" is not a year written YYYY.";
/// After kMsgCliSunOutsideYears' %1 when no --year is given: %1 the year.
inline constexpr const char* kMsgCliOutageThisYear = "this year, %1,";
/// The iCalendar event: %1 the satellite's longitude; then %1 the peak, %2
/// the least separation, %3 and %4 the Sun's motion at the peak in azimuth
/// and in elevation (degrees per minute, signed), %5 the beamwidth, %6 the
/// half-angle.
inline constexpr const char* kMsgIcsOutageSummary = "Sun outage: satellite at %1";
inline constexpr const char* kMsgIcsOutageDescription =
    "Peak %1, %2\xC2\xB0 apart. The Sun moves %3\xC2\xB0/min in azimuth and %4\xC2\xB0/min in "
    "elevation then. Beamwidth %5\xC2\xB0, half-angle %6\xC2\xB0.";
