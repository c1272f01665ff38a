#pragma once
// Reaching a window's boxes and buttons by number, and typing into a box as
// an operator does, for the tests that drive the program's windows.

#include "platform/Dialog.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QTest>

inline QLineEdit* Box(CDialog& dlg, int id)
{
    return static_cast<QLineEdit*>(dlg.GetDlgItem(id)->GetSafeHwnd());
}

inline QRadioButton* Radio(CDialog& dlg, int id)
{
    return static_cast<QRadioButton*>(dlg.GetDlgItem(id)->GetSafeHwnd());
}

/// Clicks into a box, selects its text, deletes it and types the new one,
/// so that an empty text leaves the box empty.
inline void TypeInto(CDialog& dlg, int id, const QString& text)
{
    QLineEdit* box = Box(dlg, id);
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}
