#include "MessageBox.h"

#include "Dialog.h"
#include "WinApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

void ShowMessage(std::string_view text)
{
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr)
        owner = QApplication::activeWindow();
    if (owner == nullptr) {
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
            owner = app->m_pMainWnd->GetSafeHwnd();
    }
    const CWinApp* app = AfxGetApp();
    const QString caption = app ? QString::fromStdString(app->m_pszAppName) : QString();

    QMessageBox box(QMessageBox::Warning, caption,
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok, owner);
    // Our texts are plain; a '<' in them must not turn into markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    const QPointer<QWidget> guard(owner);
    box.exec();
    // Offscreen and bare X servers leave nothing active after a modal box.
    if (guard && guard->isVisible())
        ReactivateWindow(guard);
}
