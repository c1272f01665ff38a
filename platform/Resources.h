#pragma once
// Resources by number: dialog templates, strings and icons. The dialog
// layer looks them up here; the program fills the registry with its own
// data before its first window opens.

#include "platform/Win.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class ControlKind { Edit, RadioButton, PushButton, Static, GroupBox, Icon };

/// One control of a template. Rectangles are in dialog units.
struct DialogItemTemplate {
    int id; ///< control number; -1 for static items without one
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;
    std::uint32_t style;
    UINT resourceId = 0; ///< the icon shown by an Icon item
    /// What a screen reader calls the control, where its own text does not
    /// say (an edit box is named by the label and row beside it).
    const char* accessibleName = nullptr;
    const char* accessibleDescription = nullptr;
};

/// A window's layout: caption, size in dialog units, styles, font and its
/// controls in order. That order is the tab order and delimits radio groups.
struct DialogTemplate {
    const char* caption;
    int x, y, cx, cy;
    std::uint32_t style;
    std::uint32_t exStyle;
    const char* fontName;
    int pointSize;
    std::span<const DialogItemTemplate> items;
    /// The window's accessible description (its hint or note).
    const char* accessibleDescription = nullptr;
};

void RegisterDialogTemplate(UINT id, const DialogTemplate* dialogTemplate);
const DialogTemplate* FindDialogTemplate(UINT id);
/// The numbers of every registered template, in ascending order.
std::vector<UINT> RegisteredDialogTemplates();

void RegisterStringResource(UINT id, const char* text);
/// The string's text, or an empty string when there is none.
std::string LoadStringResource(UINT id);

/// Registers an icon as the bytes of an .ico file, which must outlive the
/// registry (static data).
void RegisterIconResource(UINT id, std::span<const unsigned char> icoFile);
/// The icon at the system's standard size and its smaller image; null when
/// absent or unreadable. Loaded once, kept for the process's life.
HICON LoadIconResource(UINT id);
