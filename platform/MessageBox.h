#pragma once

#include <string_view>

/// The program's one way of telling the operator something: a modal box
/// over the active window with the text, one OK button and the warning
/// icon, captioned with the program's title. Returns when dismissed, with
/// the window under it active again.
void ShowMessage(std::string_view text);
