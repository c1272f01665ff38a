#pragma once
// What a window shows, in the shape that every front end loops over: one
// list of texts, each with its control and what a screen reader says of
// it. The desktop window and the page put each entry where its control is;
// neither names a box by its number to put a text in it.

#include <string>
#include <vector>

/// The control number that stands for the window itself in a list: its
/// accessible name and description.
inline constexpr int kShownWindow = 0;

/// One text that a window shows. An empty name or description leaves the
/// template's own; an entry for the window itself has no text.
struct ShownText {
    int controlId = kShownWindow;
    std::string text;
    std::string name;        ///< its accessible name; empty leaves the template's
    std::string description; ///< its accessible description; empty leaves the template's
};

/// A window's texts, in the order a reader meets them on screen.
using ShownTexts = std::vector<ShownText>;
