#pragma once
// The dialog base: a window built from a numbered template, run modally,
// with the classic keyboard interface, a system menu, a message map and the
// field transfer.

#include "platform/CmdTarget.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/Win.h"
#include "platform/Wnd.h"

#include <QPoint>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QWidget;
class QPaintEvent;
class CDialog;
class CFieldTransfer;
class DialogWidget;
class DialogKeyboard;

class CDialog : public CCmdTarget {
  public:
    /// The parent is optional; without one the main window becomes the
    /// owner, unless this is the main window itself.
    explicit CDialog(UINT templateId, CDialog* parent = nullptr);
    ~CDialog() override;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    /// Builds the window from its template, runs it until it closes and
    /// returns its end code; -1 when it cannot be created.
    virtual int DoModal();
    /// Writes the fields into the controls. Returns true so that the focus
    /// goes to the first tab stop.
    virtual bool OnInitDialog();
    /// Reads the fields and closes with IDOK when every value passed.
    virtual void OnOK();
    /// Closes with IDCANCEL, reading nothing.
    virtual void OnCancel();
    /// The window's field list; the base has none.
    virtual void TransferFields(CFieldTransfer& fx);

    /// Runs the field list once: true to read (with checks), false to write.
    /// False when a value was refused (already reported) or the transfer
    /// broke off (reported here).
    bool UpdateFields(bool read);
    bool IsTransferring() const { return m_transferDepth > 0; }

    void EndDialog(int result);

    CWnd* GetDlgItem(int id);
    /// The controls in template order.
    std::span<const std::unique_ptr<CWnd>> GetControls() const { return m_controls; }
    int IndexOfControl(const CWnd* control) const;

    /// The window's own system menu, made from its styles; null without
    /// WS_SYSMENU or before the window exists.
    CMenu* GetSystemMenu(bool revert);
    /// Opens the system menu at a global position and carries out a choice.
    void TrackSystemMenu(int globalX, int globalY);

    /// WM_COMMAND (wParam = id | code << 16), WM_SYSCOMMAND, WM_SETICON,
    /// WM_ICONERASEBKGND and WM_QUERYDRAGICON.
    LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam);
    /// A command or a control's notification, as the window's map takes it.
    /// Commands that the window does not handle go on to the application.
    void OnCommand(UINT id, UINT code);

    bool IsIconic() const;
    void GetClientRect(CRect* rect) const;
    HICON GetIcon(bool big) const { return big ? m_bigIcon : m_smallIcon; }

    UINT GetTemplateId() const { return m_templateId; }
    QWidget* GetSafeHwnd() const;

    /// The open window that holds the keyboard focus, else null.
    static CDialog* FromFocus();

    /// F1 from any of the program's windows: ID_HELP to the main window
    /// (or `fallback` without one; nothing without either), and on to the
    /// application when no window takes it. It goes straight along the command route, because a
    /// refusal's message box can be up while its window's own
    /// notifications are held back.
    static void IssueHelpCommand(CDialog* fallback);

  protected:
    const MessageMap* GetMessageMap() const override;
    static const MessageMap messageMap;

    /// Default processing of a system command: Restore, Move, Minimize,
    /// Close and the keyboard menu.
    void OnSysCommand(UINT id, LPARAM param);
    /// Default painting.
    void OnPaint();

  private:
    friend class DialogWidget;

    QWidget* ResolveOwner() const;
    void PlaceCentred(QWidget* owner);
    /// Once the window manager has framed the window: centres the frame,
    /// not the client area, on the place PlaceCentred chose, within the
    /// work area. Once per run; a later move is the operator's.
    void CentreFrameOnceKnown();
    /// Once shown, with its frame known: moves the window back inside the
    /// work area where its frame overhangs it.
    void KeepOnWorkArea();
    void Paint(QPaintEvent* event);

    void PressEnter(QWidget* focus);

    UINT m_templateId;
    CDialog* m_parent;
    DialogWidget* m_widget = nullptr;
    std::vector<std::unique_ptr<CWnd>> m_controls;
    std::unique_ptr<DialogKeyboard> m_keyboard; ///< over m_controls
    std::unique_ptr<CMenu> m_systemMenu;
    std::uint32_t m_style = 0;
    int m_transferDepth = 0;
    bool m_ended = false;
    bool m_frameCentred = false;
    QPoint m_centre; ///< where the frame's centre belongs, globally
    int m_result = -1;
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
    HICON m_windowIcon = nullptr; ///< the one the window shows
    QPaintEvent* m_paintEvent = nullptr;
};
