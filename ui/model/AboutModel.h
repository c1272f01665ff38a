#pragma once
// The About window's model. The window has no fields and shows only its
// template's texts; what is the program's own is how it opens and closes.

/// The control that holds the focus as the window opens: OK, its only tab
/// stop.
inline constexpr int kAboutFocusId = 1;

/// Every command that reaches the window closes it: OK, Enter, Escape, the
/// close box and Close on its window menu alike.
constexpr bool AboutClosesOn(int /*commandId*/)
{
    return true;
}

/// Whether a system command of the form opens the window: any whose
/// number is IDM_ABOUT once its low four bits, which the system keeps for
/// itself, are cleared.
bool OpensAbout(unsigned systemCommand);
