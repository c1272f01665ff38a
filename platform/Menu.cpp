#include "platform/Menu.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

void CMenu::AppendMenu(UINT flags, UINT id, const char* text)
{
    m_entries.push_back({flags, id, text ? std::string(text) : std::string()});
}

UINT CMenu::Track(QWidget* owner, int globalX, int globalY, bool minimized, bool managed) const
{
    QMenu menu(owner);
    for (const Entry& entry : m_entries) {
        if (entry.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(entry.text));
        action->setData(entry.id);
        if (entry.id == SC_RESTORE)
            action->setEnabled(minimized);
        else if (entry.id == SC_MOVE || entry.id == SC_MINIMIZE)
            action->setEnabled(managed && !minimized);
    }
    const QAction* chosen = menu.exec(QPoint(globalX, globalY));
    return chosen ? chosen->data().toUInt() : 0;
}
