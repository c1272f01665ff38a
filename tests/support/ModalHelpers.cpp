#include "support/ModalHelpers.h"

#include "platform/Dialog.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

MessageCatcher::MessageCatcher(std::function<void(const SeenMessage&)> whileShown)
    : m_whileShown(std::move(whileShown))
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start();
}

MessageCatcher::~MessageCatcher()
{
    m_timer.stop();
}

void MessageCatcher::Poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Boxes live on the stack and reuse addresses: mark the one seen.
    if (box == nullptr || box->property("ostraven.seen").toBool() || !box->isVisible())
        return;
    box->setProperty("ostraven.seen", true);
    const SeenMessage seen{box->windowTitle().toStdString(), box->text().toStdString(), box->icon(),
                           static_cast<int>(box->buttons().size())};
    messages.push_back(seen);
    if (m_whileShown)
        m_whileShown(seen);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

int RunModal(CDialog& dialog, const std::function<void()>& body, int seconds)
{
    // A timer of our own, so that a window that never reaches its loop
    // cannot leave the body to run later in someone else's.
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        body();
        if (dialog.GetSafeHwnd() && dialog.GetSafeHwnd()->isVisible())
            dialog.EndDialog(IDCANCEL);
    });
    start.start(0);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "a modal window was still open when the watchdog fired";
        // Innermost first, until nothing modal is left.
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->done(-99);
            else
                modal->hide();
        }
    });
    watchdog.start(seconds * 1000);
    return dialog.DoModal();
}

ModalWatch::ModalWatch(QWidget* current, std::function<void(QWidget*)> body, int milliseconds,
                       std::source_location armedAt)
    : m_before(current), m_body(std::move(body)), m_milliseconds(milliseconds), m_armedAt(armedAt)
{
    m_clock.start();
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start();
}

ModalWatch::~ModalWatch()
{
    m_timer.stop();
    if (!m_done)
        NoteNoneOpened();
}

void ModalWatch::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    const bool opened = modal && modal != m_before.data() && modal->isVisible();
    if (!opened && m_clock.elapsed() <= m_milliseconds)
        return;
    m_timer.stop();
    m_done = true;
    if (opened)
        m_body(modal);
    else
        NoteNoneOpened();
}

void ModalWatch::NoteNoneOpened()
{
    m_done = true;
    ADD_FAILURE_AT(m_armedAt.file_name(), static_cast<int>(m_armedAt.line()))
        << "no modal window opened for the watcher armed here";
}

void ChooseFromSystemMenu(const QString& entry, QStringList* seen, Qt::Key key,
                          Qt::KeyboardModifiers modifiers)
{
    // A timer of our own, not a single shot left behind: when no menu opens,
    // nothing may run later in another test with `seen` gone.
    QTimer choose;
    choose.setSingleShot(true);
    bool answered = false;
    QObject::connect(&choose, &QTimer::timeout, [&] {
        answered = true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu opened for " << entry.toStdString();
        for (QAction* a : menu->actions()) {
            if (seen)
                *seen << a->text();
            if (a->text() == entry)
                menu->setActiveAction(a);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    choose.start(30);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    // The menu runs its own loop, so the timer has normally fired by now.
    if (!answered && !QTest::qWaitFor([&] { return answered; }, 2000))
        ADD_FAILURE() << "the system menu was not answered: " << entry.toStdString();
}
