#include "platform/Menu.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

namespace {

struct SystemCommand {
    UINT id;
    const char* text;
};

constexpr SystemCommand kSystemCommands[] = {
    {SC_RESTORE, "&Restore"},
    {SC_MOVE, "&Move"},
    {SC_MINIMIZE, "Mi&nimize"},
    {SC_CLOSE, "&Close\tAlt+F4"},
};

} // namespace

std::string SystemCommandText(UINT id)
{
    for (const SystemCommand& command : kSystemCommands) {
        if (command.id == id)
            return command.text;
    }
    return {};
}

CMenu StandardSystemMenu(std::uint32_t style)
{
    CMenu menu;
    if (!(style & WS_SYSMENU))
        return menu;
    const auto append = [&menu](UINT id) {
        menu.AppendMenu(MF_STRING, id, SystemCommandText(id).c_str());
    };
    append(SC_RESTORE);
    append(SC_MOVE);
    if (style & WS_MINIMIZEBOX)
        append(SC_MINIMIZE);
    menu.AppendMenu(MF_SEPARATOR);
    append(SC_CLOSE);
    return menu;
}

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
