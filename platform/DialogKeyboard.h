#pragma once
// The keyboard interface that users of classic dialogs expect, over one
// window's controls in template order:
// - Tab and Shift+Tab step through the tab stops; a radio group is entered
//   at its checked button and left as a whole;
// - the arrow keys move within a radio group and check as they go;
// - a box entered from the keyboard or at opening has its text selected;
// - Enter answers with the focused push button, else the default one.
// A radio group is the run of controls from one that starts a group up to
// the next one that does.

#include "platform/Wnd.h"

#include <memory>
#include <utility>
#include <vector>

class QWidget;

class DialogKeyboard {
  public:
    explicit DialogKeyboard(const std::vector<std::unique_ptr<CWnd>>& controls)
        : m_controls(controls)
    {
    }

    /// The first enabled tab stop (a group's checked button), text selected.
    void FocusFirstTabStop() const;
    /// The next or previous tab stop from the focused control, wrapping.
    void MoveTabFocus(bool forward) const;
    /// The next or previous enabled radio button of `radio`'s run, checked.
    void MoveRadioFocus(CWnd* radio, bool forward) const;
    /// Checks `radio` and unchecks the other radio buttons of its run.
    void CheckRadioInRun(CWnd* radio) const;
    /// The command that Enter issues with `focus` focused: a focused push
    /// button's own number, else the default push button's (-1 when that
    /// is disabled), else IDOK.
    int EnterCommand(QWidget* focus) const;
    /// The radio button behind a widget, or null.
    CWnd* RadioAt(const QWidget* widget) const;
    /// The control's place in template order, -1 when it is not one of them.
    int IndexOf(const CWnd* control) const;

  private:
    std::pair<int, int> RunOf(int index) const;
    CWnd* CheckedRadioOfRun(int start) const;
    /// The control at index as Tab reaches it (a radio group's checked
    /// button), or null when it is no enabled, visible tab stop.
    CWnd* TabStopAt(int index) const;
    void FocusControl(CWnd* control, bool fromKeyboard) const;

    const std::vector<std::unique_ptr<CWnd>>& m_controls;
};
