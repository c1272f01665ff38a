#pragma once
// The Qt window behind an open CDialog: it hands the dialog its keys, its
// painting, its close box and its context menu.

#include "platform/Dialog.h"
#include "platform/DialogKeyboard.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QShowEvent>

class DialogWidget : public QDialog {
  public:
    DialogWidget(CDialog& dialog, QWidget* owner);

    bool HandleKey(QKeyEvent* event, QWidget* target);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType())
            return HandleKey(static_cast<QKeyEvent*>(event), static_cast<QWidget*>(watched));
        return QDialog::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!HandleKey(event, this))
            QDialog::keyPressEvent(event);
    }

    bool focusNextPrevChild(bool next) override
    {
        m_dialog.m_keyboard->MoveTabFocus(next);
        return true;
    }

    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // The frame may be known only now, or with the window manager's
        // next move or resize.
        m_dialog.CentreFrameOnceKnown();
        m_dialog.KeepOnWorkArea();
        // Take the keyboard even where no window manager hands it over.
        ReactivateWindow(this);
    }

    void moveEvent(QMoveEvent* event) override
    {
        QDialog::moveEvent(event);
        m_dialog.CentreFrameOnceKnown();
    }

    void paintEvent(QPaintEvent* event) override { m_dialog.Paint(event); }

    void closeEvent(QCloseEvent* event) override
    {
        // The close box is the system menu's Close.
        event->ignore();
        m_dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // A request that no control took (a box takes it for its own edit
        // menu) opens the window menu: from the keyboard as Alt+Space does,
        // from the mouse where the click was.
        if (event->reason() == QContextMenuEvent::Keyboard)
            m_dialog.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
        else
            m_dialog.TrackSystemMenu(event->globalPos().x(), event->globalPos().y());
    }

  public:
    void reject() override { m_dialog.OnCommand(IDCANCEL, BN_CLICKED); }
    void accept() override { m_dialog.OnCommand(IDOK, BN_CLICKED); }
    void DefaultPaint(QPaintEvent* event) { QDialog::paintEvent(event); }

  private:
    CDialog& m_dialog;
};
