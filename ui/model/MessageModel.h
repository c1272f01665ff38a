#pragma once
// The message box's model: the one way the program tells the operator
// something. Its caption is the program's title and its one button OK,
// both the dialog layer's; the model gives the message and what a screen
// reader hears of it.

#include "ui/model/WindowModel.h"

#include <string>

/// The number of a message box's text, as the dialog manager numbers it.
inline constexpr int kMessageTextId = 0xFFFF;

struct MessageModel {
    std::string text; ///< empty: no message box at all

    bool Shows() const { return !text.empty(); }
    /// The message as the box's text and as the box's description, so that
    /// it is read out with the caption as the box opens.
    ShownTexts Shown() const;
};
