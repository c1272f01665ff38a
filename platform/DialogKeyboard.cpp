#include "platform/DialogKeyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include <algorithm>

std::pair<int, int> DialogKeyboard::RunOf(int index) const
{
    int start = index;
    while (start > 0 && !m_controls[static_cast<std::size_t>(start)]->StartsGroup())
        --start;
    int end = index + 1;
    while (end < static_cast<int>(m_controls.size()) &&
           !m_controls[static_cast<std::size_t>(end)]->StartsGroup())
        ++end;
    return {start, end};
}

CWnd* DialogKeyboard::CheckedRadioOfRun(int start) const
{
    const auto [first, end] = RunOf(start);
    for (int i = first; i < end; ++i) {
        CWnd* c = m_controls[static_cast<std::size_t>(i)].get();
        if (c->IsRadioButton() && c->GetCheck())
            return c;
    }
    return nullptr;
}

void DialogKeyboard::FocusControl(CWnd* control, bool fromKeyboard) const
{
    QWidget* widget = control->GetSafeHwnd();
    widget->setFocus(fromKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
    // A box entered from the keyboard or at opening has its text selected.
    control->SelectAllText();
}

CWnd* DialogKeyboard::TabStopAt(int index) const
{
    CWnd* control = m_controls[static_cast<std::size_t>(index)].get();
    const QWidget* w = control->GetSafeHwnd();
    if (!(control->GetStyle() & WS_TABSTOP) || !w->isEnabled() || w->isHidden())
        return nullptr;
    // A radio group is entered at its checked button.
    if (control->IsRadioButton()) {
        if (CWnd* checked = CheckedRadioOfRun(index))
            return checked;
    }
    return control;
}

void DialogKeyboard::FocusFirstTabStop() const
{
    for (int i = 0; i < static_cast<int>(m_controls.size()); ++i) {
        if (CWnd* target = TabStopAt(i)) {
            FocusControl(target, false);
            return;
        }
    }
}

void DialogKeyboard::MoveTabFocus(bool forward) const
{
    const int count = static_cast<int>(m_controls.size());
    if (count == 0)
        return;
    QWidget* focus = QApplication::focusWidget();
    int current = -1;
    for (int i = 0; i < count; ++i) {
        if (m_controls[static_cast<std::size_t>(i)]->GetSafeHwnd() == focus)
            current = i;
    }
    // Backing out of a radio group starts from the group's first button,
    // or Shift+Tab from its second button would land in the group again.
    if (!forward && current >= 0 && m_controls[static_cast<std::size_t>(current)]->IsRadioButton())
        current = RunOf(current).first;
    if (current < 0)
        current = forward ? count - 1 : 0;

    for (int step = 1; step <= count; ++step) {
        const int i = ((forward ? current + step : current - step) % count + count) % count;
        if (CWnd* target = TabStopAt(i)) {
            FocusControl(target, true);
            return;
        }
    }
}

void DialogKeyboard::MoveRadioFocus(CWnd* radio, bool forward) const
{
    const auto [start, end] = RunOf(IndexOf(radio));
    std::vector<CWnd*> radios;
    for (int i = start; i < end; ++i) {
        CWnd* c = m_controls[static_cast<std::size_t>(i)].get();
        if (c->IsRadioButton() && c->GetSafeHwnd()->isEnabled())
            radios.push_back(c);
    }
    const auto at = std::find(radios.begin(), radios.end(), radio);
    if (radios.size() < 2 || at == radios.end())
        return;
    const auto n = static_cast<std::ptrdiff_t>(radios.size());
    const std::ptrdiff_t next = ((at - radios.begin()) + (forward ? 1 : -1) + n) % n;
    CWnd* target = radios[static_cast<std::size_t>(next)];
    target->GetSafeHwnd()->setFocus(Qt::TabFocusReason);
    // The arrows check as they go, as an automatic radio button does.
    static_cast<QAbstractButton*>(target->GetSafeHwnd())->click();
}

void DialogKeyboard::CheckRadioInRun(CWnd* radio) const
{
    const auto [start, end] = RunOf(IndexOf(radio));
    for (int i = start; i < end; ++i) {
        CWnd* c = m_controls[static_cast<std::size_t>(i)].get();
        if (c->IsRadioButton())
            c->SetCheck(c == radio);
    }
}

int DialogKeyboard::EnterCommand(QWidget* focus) const
{
    // A focused push button answers Enter itself; otherwise the default one.
    for (const auto& control : m_controls) {
        if (control->GetKind() == ControlKind::PushButton && control->GetSafeHwnd() == focus)
            return control->GetDlgCtrlID();
    }
    for (const auto& control : m_controls) {
        if (control->GetKind() == ControlKind::PushButton &&
            (control->GetStyle() & BS_DEFPUSHBUTTON))
            return control->GetSafeHwnd()->isEnabled() ? control->GetDlgCtrlID() : -1;
    }
    return IDOK;
}

CWnd* DialogKeyboard::RadioAt(const QWidget* widget) const
{
    for (const auto& control : m_controls) {
        if (control->GetSafeHwnd() == widget && control->IsRadioButton())
            return control.get();
    }
    return nullptr;
}

int DialogKeyboard::IndexOf(const CWnd* control) const
{
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].get() == control)
            return static_cast<int>(i);
    }
    return -1;
}
