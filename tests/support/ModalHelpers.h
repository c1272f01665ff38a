#pragma once
// Helpers for driving modal windows from a test without ever hanging it:
// every modal that appears is seen, recorded and closed by a timer that
// keeps running inside nested loops.

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class CDialog;

struct SeenMessage {
    std::string caption;
    std::string text;
    QMessageBox::Icon icon;
    int buttonCount;
};

/// While alive, records every message box that opens and presses its OK
/// button. `whileShown` runs while a box is up, before it is dismissed.
class MessageCatcher {
  public:
    explicit MessageCatcher(std::function<void(const SeenMessage&)> whileShown = {});
    ~MessageCatcher();
    std::vector<SeenMessage> messages;

  private:
    void Poll();
    QTimer m_timer;
    std::function<void(const SeenMessage&)> m_whileShown;
};

/// Runs `body` once `dialog`'s modal loop has started, then closes the
/// dialog if the body left it open. A watchdog ends any modal loop still
/// running after `seconds`, so a failing test cannot hang the suite.
int RunModal(CDialog& dialog, const std::function<void()>& body, int seconds = 20);

/// Arms a watcher: `body` runs inside the next modal other than `current`
/// that opens within the time; a test failure is noted when none does.
void WhenNextModal(QWidget* current, std::function<void(QWidget*)> body, int milliseconds = 5000);

/// Opens the system menu from the focused widget with `key` and chooses the
/// entry whose text is `entry`; `seen`, when given, receives every entry's
/// text in order.
void ChooseFromSystemMenu(const QString& entry, QStringList* seen = nullptr,
                          Qt::Key key = Qt::Key_Space,
                          Qt::KeyboardModifiers modifiers = Qt::AltModifier);

/// The widget that has the keyboard focus now.
inline QWidget* Focused()
{
    return QApplication::focusWidget();
}
