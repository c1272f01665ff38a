#pragma once
// Helpers for driving modal windows from a test without ever hanging it:
// every modal that appears is seen, recorded and closed by a timer that
// keeps running inside nested loops.

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <source_location>
#include <string>
#include <utility>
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

/// A watcher armed by WhenNextModal: `body` runs inside the next modal other
/// than `current` that opens within the time, once. It belongs to the scope
/// that armed it, so that it can never fire in a later test with references
/// into this one; a watcher that saw nothing notes the failure, at the line
/// that armed it, when its time runs out or its scope ends.
class ModalWatch {
  public:
    ModalWatch(QWidget* current, std::function<void(QWidget*)> body, int milliseconds,
               std::source_location armedAt);
    ~ModalWatch();
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

  private:
    void Poll();
    void NoteNoneOpened();
    QTimer m_timer;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_before;
    std::function<void(QWidget*)> m_body;
    int m_milliseconds;
    std::source_location m_armedAt;
    bool m_done = false;
};

/// Arms a watcher for the next modal; keep what it returns for as long as
/// the modal may take to open.
[[nodiscard]] inline ModalWatch
WhenNextModal(QWidget* current, std::function<void(QWidget*)> body, int milliseconds = 5000,
              std::source_location armedAt = std::source_location::current())
{
    return ModalWatch(current, std::move(body), milliseconds, armedAt);
}

/// Opens the system menu from the focused widget with `key` and chooses the
/// entry whose text is `entry`; `seen`, when given, receives every entry's
/// text in order. Returns once the menu has been answered, or with a test
/// failure when no menu opened.
void ChooseFromSystemMenu(const QString& entry, QStringList* seen = nullptr,
                          Qt::Key key = Qt::Key_Space,
                          Qt::KeyboardModifiers modifiers = Qt::AltModifier);

/// The widget that has the keyboard focus now.
inline QWidget* Focused()
{
    return QApplication::focusWidget();
}
