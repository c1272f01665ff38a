#include "support/ModalHelpers.h"

#include "platform/Dialog.h"

#include <QAbstractButton>
#include <QElapsedTimer>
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

void WhenNextModal(QWidget* current, std::function<void(QWidget*)> body, int milliseconds)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    const QPointer<QWidget> before(current);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, clock, before, body = std::move(body), milliseconds] {
                         QWidget* modal = QApplication::activeModalWidget();
                         const bool opened = modal && modal != before.data() && modal->isVisible();
                         if (!opened && clock->elapsed() <= milliseconds)
                             return;
                         timer->stop();
                         timer->deleteLater();
                         delete clock;
                         if (opened)
                             body(modal);
                         else
                             ADD_FAILURE() << "no modal window opened";
                     });
    timer->start();
}

void ChooseFromSystemMenu(const QString& entry, QStringList* seen, Qt::Key key,
                          Qt::KeyboardModifiers modifiers)
{
    QTimer::singleShot(30, [entry, seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) {
            if (seen)
                *seen << a->text();
            if (a->text() == entry)
                menu->setActiveAction(a);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
