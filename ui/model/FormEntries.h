#pragma once
// The input form's boxes as texts: read into the form's fields and written
// back from them by running the form's own list of fields
// (ui/model/FormFields.h), which the desktop form runs through its field
// transfer. A front end without Qt (the web form) reads its boxes with
// this; the form's flows are its model's (ui/model/FormModel.h).

#include "ui/model/FormFields.h"

#include <array>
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

/// A box's text as the transfer reads it from the toolkit's UTF-16: each
/// code unit below 0x80 as itself, any other as the byte 0x80, which no
/// rule accepts.
std::string BoxTextFromUtf16(std::u16string_view text);
