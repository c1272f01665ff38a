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
/// The form admits 90 degrees and 59 minutes; a site to point from lies on
/// the Earth.
inline constexpr const char* kMsgPointingPastPole =
    "A site for pointing lies at most 90 degrees from the equator.";
/// The Debian package that brings the magnetic model's files, which both
/// programs depend on.
inline constexpr const char* kMagneticModelPackage = "ostraven-data";
/// The Pointing window's declination where the magnetic model's files are
/// missing: what to install.
inline constexpr const char* kMsgMagneticModelMissing =
    "None: the magnetic model is not installed; install the package ostraven-data";
/// The Solution window's note on results that passed the 32-bit range.
inline constexpr const char* kMsgNegativeValues = "Negative values signify calculation errors.";

/// Each %1 of the template replaced by first and each %2 by second, every
/// other character copied; a filled value is not filled again.
std::string FillMessage(std::string_view messageTemplate, std::string_view first,
                        std::string_view second = {});
