#pragma once
// The input form's Calculate flow without its window: the boxes' texts and
// the buttons' choices in, the one refusal, the too-close write-back or the
// Solution window's three texts out. A front end without Qt (the web form)
// runs this. The texts are read and written by running the form's own list
// of fields (ui/model/FormFields.h), which the desktop form runs through its
// field transfer.

#include "ui/model/FormFields.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// What the form's controls hold: each box's text as the transfer reads it
/// (8-bit, see BoxTextFromUtf16), in the order of kFormBoxIds, and each
/// pair's choice, in the order of kFormGroupIds: 0 North or East, 1 South
/// or West, -1 when neither button is checked.
struct FormEntries {
    std::array<std::string, kFormBoxIds.size()> texts;
    std::array<int, kFormGroupIds.size()> choices{};

    /// The text of the box with this control number; the number must be one
    /// of kFormBoxIds.
    std::string& Text(int boxId);
    const std::string& Text(int boxId) const;
    /// The choice of the pair whose first button has this number.
    int& Choice(int firstButtonId);
    int Choice(int firstButtonId) const;
};

/// The first refused entry: the box that gets the focus, and the message.
struct FormRefusal {
    int controlId = 0;
    std::string message;
};

/// Reads every entry in transfer order with its checks into values, and
/// stops at the first refusal, which it returns (controlId 0 when every
/// entry was accepted). As the form does, the entries before the refused
/// one are stored, and a value refused by its range is stored too.
FormRefusal ReadFormEntries(const FormEntries& entries, FormValues& values);

/// The angles alone, as the form reads them when the Pointing window opens:
/// the first refusal, as ReadFormEntries gives it.
FormRefusal ReadFormAngles(const FormEntries& entries, FormValues& values);

/// The two counts, read by the form's rules but silently: whether both are
/// there and in range. The Pointing window opens before they are known.
bool ReadFormCountsQuietly(const FormEntries& entries, FormValues& values);

/// The texts and choices that writing the values into the form shows.
FormEntries WriteFormEntries(const FormValues& values);

/// "%7ld": right-aligned in at least seven characters.
std::string FormatResultText(std::int32_t value);

/// The Solution window's three texts; the offset is "ERROR" when it is out
/// of range.
struct SolutionTexts {
    std::string scaleFactor;
    std::string offset;
    std::string constant;
};
SolutionTexts MakeSolutionTexts(const AzimuthCalibrationResult& result);

/// One press of Calculate.
struct FormCalculation {
    enum Kind { Refused, TooClose, Solved };
    Kind kind = Refused;
    FormRefusal refusal;    ///< Refused: the box and its message
    std::string message;    ///< TooClose: the message shown
    FormEntries written;    ///< TooClose: what every box and pair shows after
    int focusId = 0;        ///< TooClose: the box that gets the focus
    SolutionTexts solution; ///< Solved: the Solution window's texts
};

/// Judges the case's satellites at its site before the solver: 1 or 2 for
/// the first that the site cannot see, 0 when it sees both.
/// FirstSatelliteBelowHorizon (ui/model/PointingReport.h) is the one judge; it is
/// passed in because it rests on GeographicLib, which ui_core does not.
using HorizonJudge = int (*)(const AzimuthCalibrationInput&);

/// The refusal of a case whose satellite 1 or 2 is below the horizon: its
/// longitude degree box, and the message naming it.
FormRefusal HorizonRefusal(int satellite);

/// Reads the entries into values; once every entry is accepted, refuses a
/// satellite that belowHorizon judges below the horizon, as a refused entry
/// is refused; solves, and on too close clears the six satellite values and
/// writes all of them back, as the form does.
FormCalculation CalculateForm(const FormEntries& entries, FormValues& values,
                              HorizonJudge belowHorizon);

/// A box's text as the transfer reads it from the toolkit's UTF-16: each
/// code unit below 0x80 as itself, any other as the byte 0x80, which no
/// rule accepts.
std::string BoxTextFromUtf16(std::u16string_view text);
