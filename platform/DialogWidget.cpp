#include "platform/DialogWidget.h"

#include "platform/Controls.h"

#include <QAccessible>
#include <QCoreApplication>

namespace {

// Screen readers see the radio buttons as radio buttons, in their groups.
QAccessibleInterface* DialogAccessibleFactory(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<DialogWidget*>(object))
        return CreateGroupedWindowAccessible(window);
    return CreateRadioAccessible(object);
}

// What the Menu key and Shift+F10 open at `at`: the same as a right-click
// there, asked for as the window system asks for it.
void RequestContextMenu(QWidget* at)
{
    const QPoint pos = at->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, pos, at->mapToGlobal(pos),
                              Qt::NoModifier);
    QCoreApplication::sendEvent(at, &request);
}

} // namespace

DialogWidget::DialogWidget(CDialog& dialog, QWidget* owner) : QDialog(owner), m_dialog(dialog)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&DialogAccessibleFactory);
        return true;
    }();
    static_cast<void>(factoryInstalled);
    DropEarlyAccessible(this);
}

bool DialogWidget::HandleKey(QKeyEvent* event, QWidget* target)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();

    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        m_dialog.m_keyboard->MoveTabFocus(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        m_dialog.PressEnter(target);
        return true;
    }
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        m_dialog.OnCommand(IDCANCEL, BN_CLICKED);
        return true;
    }
    if (key == Qt::Key_F4 && mods == Qt::AltModifier) {
        // A window manager takes Alt+F4 for itself; without one it is the
        // window menu's Close.
        m_dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    if (key == Qt::Key_F1) {
        // F1 with a modifier does nothing at all.
        if (mods == Qt::NoModifier)
            CDialog::IssueHelpCommand(&m_dialog);
        return true;
    }
    if (key == Qt::Key_Space && mods == Qt::AltModifier) {
        m_dialog.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return true;
    }
    // The keyboard follows the mouse: in a box its edit menu, elsewhere the
    // window menu. An X server sends the Menu key's request itself, ahead
    // of the key, and the menu it opens then takes the key; offscreen and
    // for Shift+F10 nobody does, so ask here.
    if ((key == Qt::Key_Menu && mods == Qt::NoModifier) ||
        (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        RequestContextMenu(target);
        return true;
    }
    const bool arrow =
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    if (arrow && mods == Qt::NoModifier) {
        if (CWnd* radio = m_dialog.m_keyboard->RadioAt(target)) {
            m_dialog.m_keyboard->MoveRadioFocus(radio, key == Qt::Key_Down || key == Qt::Key_Right);
            return true;
        }
    }
    return false;
}
