#pragma once
// A window's system menu. The window manager owns the title-bar menu on
// Linux, so each window keeps its own, built from its styles, and shows it
// on Alt+Space, the context-menu key or a right-click on its background.

#include "platform/Win.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

class CMenu {
  public:
    struct Entry {
        UINT flags;
        UINT id;
        std::string text;
    };

    void AppendMenu(UINT flags, UINT id = 0, const char* text = nullptr);
    const std::vector<Entry>& Entries() const { return m_entries; }

    /// Shows the menu at a global position and returns the chosen command,
    /// or 0 when the menu was dismissed. `minimized` enables Restore and
    /// disables Move and Minimize, as a minimized window's menu does.
    /// Without a window manager (`managed` false) nothing can move or
    /// iconify the window, so Move and Minimize are disabled too.
    UINT Track(QWidget* owner, int globalX, int globalY, bool minimized, bool managed = true) const;

  private:
    std::vector<Entry> m_entries;
};

/// A window's system menu as it stands before the program appends to it,
/// from the window's styles: Restore, Move, Minimize where the window has
/// a minimize box, a separator and Close. Empty without WS_SYSMENU. The
/// web form's export writes the same list, so both show one menu.
CMenu StandardSystemMenu(std::uint32_t style);

/// The text of a standard system command, with its access key and its
/// shortcut after a tab ("&Close\tAlt+F4"); empty for any other number.
std::string SystemCommandText(UINT id);
