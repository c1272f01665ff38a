/*
 * Runs a dialog built from a template as a modal window and routes its messages and commands.
 * DoModal finds the template, creates a DialogWidget on its stack, builds the controls, calls
 * OnInitDialog, places the window and executes it; a Closing guard clears the controls, the system
 * menu and the widget pointer on every way out. Notifications go through OnCommand to the dialog's
 * message map and then to the application, and are dropped while fields are being transferred.
 * OpenDialogs lists the dialogs whose DoModal is running, for FromFocus and for closing windows
 * destroyed from outside. Placement comes in two steps: PlaceCentred centres the client area, and
 * CentreFrameOnceKnown centres the frame once the window is shown.
 */
#include "platform/Dialog.h"

#include "platform/ControlFactory.h"
#include "platform/DialogWidget.h"
#include "platform/Exceptions.h"
#include "platform/FieldTransfer.h"
#include "platform/MessageBox.h"
#include "platform/ResourceIds.h"
#include "platform/WinApp.h"
#include "platform/WindowManager.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <new>

namespace {

std::vector<CDialog*>& OpenDialogs()
{
    // Entries are added by DoModal and removed by its Closing guard, so nested modals appear in
    // the order they were opened.
    static std::vector<CDialog*> dialogs;
    return dialogs;
}

} // namespace

void ReactivateWindow(QWidget* window)
{
    window->activateWindow();
    // The deprecated setter is used only when Qt still reports another window as active after
    // activateWindow.
    if (QApplication::activeWindow() != window) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(window);
        QT_WARNING_POP
    }
    // The widget side alone can leave the platform's focus window behind,
    // on the popup that just closed: ask the platform too.
    if (QWindow* native = window->windowHandle();
        native && QGuiApplication::focusWindow() != native)
        native->requestActivate();
}

namespace {
// OK and Cancel clicks reach OnOK and OnCancel; entries not found here are looked up in
// CCmdTarget's map.
const MessageMapEntry kDialogEntries[] = {
    OnCommandEntry(BN_CLICKED, IDOK, &CDialog::OnOK),
    OnCommandEntry(BN_CLICKED, IDCANCEL, &CDialog::OnCancel),
    kEndOfMessageMap,
};
} // namespace

const MessageMap CDialog::messageMap{&CCmdTarget::messageMap, kDialogEntries};

const MessageMap* CDialog::GetMessageMap() const
{
    return &messageMap;
}

CDialog::CDialog(UINT templateId, CDialog* parent)
    : m_templateId(templateId), m_parent(parent),
      m_keyboard(std::make_unique<DialogKeyboard>(m_controls))
{
}

CDialog::~CDialog()
{
    // Clears the application's main window pointer only when it still refers to this dialog.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
}

QWidget* CDialog::GetSafeHwnd() const
{
    return m_widget;
}

QWidget* CDialog::ResolveOwner() const
{
    // The parent's widget, which is null when that dialog is not running; otherwise the
    // application's main window when it is another dialog.
    if (m_parent)
        return m_parent->GetSafeHwnd();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd && app->m_pMainWnd != this)
        return app->m_pMainWnd->GetSafeHwnd();
    return nullptr;
}

namespace {

/// The top-left corner that keeps a rectangle of `size` inside `available`,
/// as near `topLeft` as it can; the top-left edge wins when it cannot fit.
QPoint ClampedToArea(QPoint topLeft, QSize size, const QRect& available)
{
    // For example, in a 1920 by 1080 area a 400 by 300 window asked at (1700, -20) lands at (1520,
    // 0); a window wider than the area gets the area's left edge.
    const int maxX = available.x() + available.width() - size.width();
    const int maxY = available.y() + available.height() - size.height();
    return {std::clamp(topLeft.x(), available.left(), std::max(available.left(), maxX)),
            std::clamp(topLeft.y(), available.top(), std::max(available.top(), maxY))};
}

} // namespace

void CDialog::PlaceCentred(QWidget* owner)
{
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The owner's frame is the reference only while it is shown and not minimised; otherwise the
    // window is centred on the work area.
    const QRect reference =
        (owner && owner->isVisible() && !owner->isMinimized()) ? owner->frameGeometry() : available;
    // The frame is not known before the window is shown: the client area
    // is centred for now, and CentreFrameOnceKnown centres the frame.
    const QSize size = m_widget->size();
    // The centre is kept for CentreFrameOnceKnown, and the flag is cleared so that step runs once
    // after this placement.
    m_centre = reference.center();
    m_frameCentred = false;
    m_widget->move(
        ClampedToArea(m_centre - QPoint(size.width() / 2, size.height() / 2), size, available));
}

void CDialog::CentreFrameOnceKnown()
{
    if (m_frameCentred || !m_widget || !m_widget->isVisible() || m_widget->isMinimized())
        return;
    const QRect frame = m_widget->frameGeometry();
    // Without a window manager there is no frame, and the client area's
    // place is already the frame's.
    if (frame.size() == m_widget->size())
        return;
    QScreen* screen = m_widget->screen();
    if (!screen)
        return;
    // The flag is set only here, so the early returns above leave a later call free to try again
    // once a frame is known.
    m_frameCentred = true;
    const QPoint topLeft = ClampedToArea(m_centre - QPoint(frame.width() / 2, frame.height() / 2),
                                         frame.size(), screen->availableGeometry());
    if (topLeft != frame.topLeft())
        m_widget->move(topLeft);
}

void CDialog::KeepOnWorkArea()
{
    QScreen* screen = m_widget ? m_widget->screen() : nullptr;
    if (!screen)
        return;
    const QRect frame = m_widget->frameGeometry();
    // Moves only when the frame overruns the screen's work area.
    const QPoint topLeft =
        ClampedToArea(frame.topLeft(), frame.size(), screen->availableGeometry());
    if (topLeft != frame.topLeft())
        m_widget->move(topLeft);
}

int CDialog::DoModal()
{
    const DialogTemplate* t = FindDialogTemplate(m_templateId);
    // A missing template ends with -1 before any window is created.
    if (t == nullptr)
        return -1;

    // Our own windows destroyed from outside close as if asked to; without
    // this the program would go on with no window to end it from.
    WatchForOutsideDestruction([](QWidget* window) {
        for (CDialog* dialog : OpenDialogs()) {
            if (dialog->GetSafeHwnd() == window)
                dialog->OnCommand(IDCANCEL, BN_CLICKED);
        }
    });
    // Declared before the window: the controls' signal handlers refer to it
    // until the last of their widgets is gone.
    const ControlEvents events{[this](UINT id, UINT code) { OnCommand(id, code); },
                               [this](CWnd* radio) { m_keyboard->CheckRadioInRun(radio); }};
    QWidget* owner = ResolveOwner();
    // The widget lives on this stack. Locals are destroyed in reverse order, so Closing runs first
    // and clears the controls while the widget still exists, and the events go last.
    DialogWidget widget(*this, owner);
    m_widget = &widget;
    // Per-run state is reset, so the same dialog object can run DoModal again.
    m_windowIcon = nullptr;
    m_ended = false;
    m_result = -1;
    OpenDialogs().push_back(this);

    struct Closing {
        CDialog& dialog;
        QWidget* owner;
        ~Closing()
        {
            auto& open = OpenDialogs();
            open.erase(std::remove(open.begin(), open.end(), &dialog), open.end());
            dialog.m_controls.clear();
            dialog.m_systemMenu.reset();
            dialog.m_widget = nullptr;
            if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == &dialog)
                app->m_pMainWnd = nullptr;
            // Offscreen and bare X servers do not hand activation back.
            if (owner && owner->isVisible())
                ReactivateWindow(owner);
        }
    } closing{*this, owner};

    m_style = t->style;
    m_controls = CreateDialogControls(*t, &widget, events);
    const bool focusFirst = OnInitDialog();
    // OnInitDialog may already have ended the dialog; the window is then never shown, and the
    // result is the one EndDialog recorded.
    if (m_ended)
        return m_result;
    PlaceCentred(owner);
    if (focusFirst)
        m_keyboard->FocusFirstTabStop();
    // exec returns the value passed to done, which replaces m_result.
    m_result = widget.exec();
    return m_result;
}

bool CDialog::OnInitDialog()
{
    if (!UpdateFields(false)) {
        // A failed initial transfer ends the dialog with -1, so DoModal returns -1.
        EndDialog(-1);
        return false;
    }
    return true;
}

void CDialog::OnOK()
{
    // The dialog stays open when reading its fields fails.
    if (UpdateFields(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::TransferFields(CFieldTransfer&) {}

void CDialog::EndDialog(int result)
{
    m_ended = true;
    m_result = result;
    // Before the window is shown only the result is recorded; DoModal checks m_ended after
    // OnInitDialog.
    if (m_widget && m_widget->isVisible())
        m_widget->done(result);
}

bool CDialog::UpdateFields(bool read)
{
    // No notification of our own controls reaches a handler meanwhile.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_transferDepth);

    // The transfer runs in the direction given by read: true reads the controls into the fields,
    // false writes them out.
    CFieldTransfer fx(read, this);
    UINT failure = 0;
    try {
        TransferFields(fx);
        return true;
    } catch (const CUserException&) {
        // A CUserException fails the transfer without a message here.
        return false;
    } catch (const CException& e) {
        failure = e.MessageId();
    } catch (const std::bad_alloc&) {
        failure = AFX_IDP_FAILED_MEMORY_ALLOC;
    } catch (...) {
        failure = 0;
    }
    // An exception's message, the out-of-memory text, or, for unknown exceptions and empty texts,
    // the internal-failure text.
    std::string text = failure ? LoadStringResource(failure) : std::string();
    if (text.empty())
        text = LoadStringResource(AFX_IDP_INTERNAL_FAILURE);
    ShowMessage(text);
    return false;
}

CWnd* CDialog::GetDlgItem(int id)
{
    // Linear search; the first control with the number wins, and null means none.
    for (const auto& control : m_controls) {
        if (control->GetDlgCtrlID() == id)
            return control.get();
    }
    return nullptr;
}

int CDialog::IndexOfControl(const CWnd* control) const
{
    return m_keyboard->IndexOf(control);
}

CMenu* CDialog::GetSystemMenu(bool revert)
{
    // Null without a window or without WS_SYSMENU; the menu is built once and rebuilt on revert.
    if (!m_widget || !(m_style & WS_SYSMENU))
        return nullptr;
    if (!m_systemMenu || revert) {
        m_systemMenu = std::make_unique<CMenu>(StandardSystemMenu(m_style));
    }
    return m_systemMenu.get();
}

void CDialog::TrackSystemMenu(int globalX, int globalY)
{
    CMenu* menu = GetSystemMenu(false);
    if (!menu || !m_widget)
        return;
    // A zero result means nothing was chosen; m_widget is checked again after Track returns.
    const UINT id = menu->Track(m_widget, globalX, globalY, IsIconic(), WindowManagerRuns());
    // A popup takes the activation with it; hand it back as a modal does.
    if (m_widget && m_widget->isVisible())
        ReactivateWindow(m_widget);
    if (id != 0 && m_widget)
        SendMessage(WM_SYSCOMMAND, id, 0);
}

LRESULT CDialog::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // The low word is the control's number and the high word the notification code: a wParam
        // of 0x03000005 gives control 5 and code 0x0300.
        OnCommand(static_cast<UINT>(wParam & 0xFFFF), static_cast<UINT>((wParam >> 16) & 0xFFFF));
        return 0;
    case WM_SYSCOMMAND:
        // A handler in the message map takes precedence over OnSysCommand.
        if (const MessageMapEntry* entry = FindMessageEntry(WM_SYSCOMMAND, 0, 0))
            return CallMessageHandler(*this, *entry, wParam, lParam);
        OnSysCommand(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_QUERYDRAGICON:
        if (const MessageMapEntry* entry = FindMessageEntry(WM_QUERYDRAGICON, 0, 0))
            return CallMessageHandler(*this, *entry);
        return 0;
    case WM_SETICON: {
        // The handle is stored per size, but Qt's icon is replaced only for a non-null handle that
        // differs from the last one sent.
        const auto icon = reinterpret_cast<HICON>(lParam);
        (wParam == ICON_BIG ? m_bigIcon : m_smallIcon) = icon;
        // Qt keeps one window icon with every size in it; the application
        // icon adds the large sizes that the icon's own images lack. The
        // same handle as big and small icon is sent to the X server once.
        if (m_widget && icon && icon != m_windowIcon) {
            m_widget->setWindowIcon(WindowIconWithApplicationSizes(*icon));
            m_windowIcon = icon;
        }
        return 0;
    }
    case WM_ICONERASEBKGND:
        // Here wParam carries a QPainter; the client area is filled with the palette's window
        // brush.
        if (auto* painter = reinterpret_cast<QPainter*>(wParam); painter && m_widget)
            painter->fillRect(m_widget->rect(), m_widget->palette().window());
        return 1;
    default:
        return 0;
    }
}

void CDialog::OnCommand(UINT id, UINT code)
{
    if (IsTransferring() || !m_widget)
        return;
    // The dialog's message map first, then the application.
    if (OnCmdMsg(id, code))
        return;
    if (CWinApp* app = AfxGetApp())
        app->RouteCommand(id, code);
}

void CDialog::OnSysCommand(UINT id, LPARAM)
{
    if (!m_widget)
        return;
    // The low four bits are masked off, so 0xF061 is handled as 0xF060, the close command.
    switch (id & 0xFFF0) {
    case SC_CLOSE:
        // Closing goes through the Cancel command, so a mapped Cancel handler decides.
        OnCommand(IDCANCEL, BN_CLICKED);
        break;
    case SC_MINIMIZE:
        // Only a window manager iconifies; without one the window would
        // stay on screen while it claimed to be minimised.
        if (WindowManagerRuns())
            m_widget->showMinimized();
        break;
    case SC_RESTORE:
        m_widget->showNormal();
        m_widget->activateWindow();
        break;
    case SC_MOVE:
        if (QWindow* window = m_widget->windowHandle())
            window->startSystemMove();
        break;
    case SC_KEYMENU: {
        // The keyboard-invoked system menu opens at the client area's top-left corner.
        const QPoint at = m_widget->mapToGlobal(QPoint(0, 0));
        TrackSystemMenu(at.x(), at.y());
        break;
    }
    default:
        break;
    }
}

void CDialog::Paint(QPaintEvent* event)
{
    // The event is set only while Paint runs, so OnPaint outside it paints nothing.
    m_paintEvent = event;
    if (const MessageMapEntry* entry = FindMessageEntry(WM_PAINT, 0, 0))
        CallMessageHandler(*this, *entry);
    else
        OnPaint();
    m_paintEvent = nullptr;
}

void CDialog::OnPaint()
{
    if (m_widget && m_paintEvent)
        m_widget->DefaultPaint(m_paintEvent);
}

bool CDialog::IsIconic() const
{
    return m_widget && m_widget->isMinimized();
}

void CDialog::GetClientRect(CRect* rect) const
{
    *rect = CRect{};
    // An empty rectangle while no window exists.
    if (m_widget)
        *rect = CRect{0, 0, m_widget->width(), m_widget->height()};
}

CDialog* CDialog::FromFocus()
{
    QWidget* focus = QApplication::focusWidget();
    // The focused widget's window, else the active window, matched against the running dialogs.
    QWidget* window = focus ? focus->window() : QApplication::activeWindow();
    for (CDialog* dialog : OpenDialogs()) {
        if (window && dialog->GetSafeHwnd() == window)
            return dialog;
    }
    return nullptr;
}

void CDialog::IssueHelpCommand(CDialog* fallback)
{
    CWinApp* app = AfxGetApp();
    // The main window is asked before the fallback; when its map does not handle ID_HELP, the
    // application routes it.
    CDialog* target = app && app->m_pMainWnd ? app->m_pMainWnd : fallback;
    if (target == nullptr || target->OnCmdMsg(ID_HELP, 0))
        return;
    if (app)
        app->RouteCommand(ID_HELP, 0);
}

void CDialog::PressEnter(QWidget* focus)
{
    // A negative number from EnterCommand means Enter issues no command.
    if (const int id = m_keyboard->EnterCommand(focus); id >= 0)
        OnCommand(static_cast<UINT>(id), BN_CLICKED);
}
