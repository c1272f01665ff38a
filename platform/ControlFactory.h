#pragma once
// Builds a window's Qt widgets from its template: the window's font,
// caption, size and frame, and one control per item, placed in dialog
// units and wired to report its notifications.

#include "platform/Resources.h"
#include "platform/Wnd.h"

#include <QFont>
#include <QIcon>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

/// Dialog base units of a font: the average width of the 52 letters A-Z and
/// a-z, rounded, and the font's height. Dialog units become pixels as
/// x * width / 4 and y * height / 8.
QSize BaseUnits(const QFont& font);

/// The point size of Qt's general font where no desktop theme sets one (its
/// generic Unix theme's 9 points, offscreen and on X11 and Wayland alike).
inline constexpr qreal kUntouchedDesktopPoints = 9.0;

/// How much larger than untouched the desktop's general font is: its point
/// size over kUntouchedDesktopPoints, 1 when it has none. Templates' fonts
/// are scaled by it, so that a window in dialog units grows with the
/// desktop's font as it does with the screen's scale factor, and an
/// untouched desktop keeps the templates' own sizes exactly.
qreal DesktopFontScale();

/// The font a window of template `t` is drawn in.
QFont TemplateFont(const DialogTemplate& t);

/// The width that a control of the dialog layer gives its text: a label's
/// contents inside its margins, less the indent that a framed label keeps
/// from its frame, on both sides; a radio button's beside its indicator; a
/// push button's inside its bevel; a group box's title inside its frame.
/// -1 for a widget that shows no text.
int TextRoom(const QWidget* control);

/// Lets every line of the control's text show whole in its TextRoom: at
/// the window's font when it fits; else with its letters drawn up to a
/// pixel closer; else in a smaller font, as a read-only box shrinks its
/// number. The templates were laid out for a narrower dialog font, and a
/// larger desktop font or another style narrows the room further.
void FitTextToRoom(QWidget* control);

/// A window's icon as the window system gets it: `own`'s images, and the
/// application icon's images at the sizes `own` lacks, so that docks and
/// task switchers on dense screens find a large one.
QIcon WindowIconWithApplicationSizes(const QIcon& own);

/// Where the controls report. Both must outlive the controls.
struct ControlEvents {
    /// A notification: the control's number and BN_CLICKED, EN_CHANGE,
    /// EN_SETFOCUS or EN_KILLFOCUS.
    std::function<void(UINT id, UINT code)> command;
    /// A radio button was clicked, before its BN_CLICKED.
    std::function<void(CWnd* radio)> radioClicked;
};

/// Sets `window` up from the template and creates its controls, in
/// template order, as children of it.
std::vector<std::unique_ptr<CWnd>> CreateDialogControls(const DialogTemplate& t, QWidget* window,
                                                        const ControlEvents& events);
