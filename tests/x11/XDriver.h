#pragma once
// A keyboard, a mouse and an outside client on the X server that $DISPLAY
// names. Everything goes through the server (XTest), so the program receives
// exactly what real hardware and other programs would send it. One driver per
// thread; the X headers stay in the .cpp, away from Qt's.

#include <string>
#include <string_view>

namespace xdriver {

enum Modifier : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };

/// An X window id.
using Window = unsigned long;

class XDriver {
  public:
    XDriver();
    ~XDriver();
    XDriver(const XDriver&) = delete;
    XDriver& operator=(const XDriver&) = delete;

    /// False when the display could not be opened or lacks XTest.
    bool Ok() const { return m_display != nullptr; }

    /// Presses and releases the key with this keysym name ("Tab", "F1",
    /// "Menu", "space", "a"), holding the modifiers down around it.
    void Key(const char* keysym, unsigned modifiers = kNoModifier);
    /// One key per character; characters are their own keysym names.
    void Type(std::string_view text);
    /// Moves the pointer to a root position.
    void MoveTo(int rootX, int rootY);
    /// Moves the pointer to a root position and clicks a button there
    /// (1 left, 3 right).
    void Click(int rootX, int rootY, int button);
    /// Waits until the server has handled everything sent so far.
    void Sync();

    /// The window that has the server's keyboard focus.
    Window FocusedWindow();
    /// The window that the window manager calls active (_NET_ACTIVE_WINDOW),
    /// or 0 without one.
    Window ActiveWindow();
    /// True while another client holds the keyboard (a menu's grab).
    bool KeyboardGrabbed();
    /// Asks a window to close as a window manager's close button does: a
    /// WM_DELETE_WINDOW message.
    void RequestClose(Window window);
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    /// The window's outermost frame on the root window, as the server has
    /// it: the window manager's frame around it where one runs, borders
    /// included; the window itself without one.
    Rect FrameOnRoot(Window window);
    /// The root window's work area (_NET_WORKAREA), else the whole screen.
    Rect WorkArea();
    /// The first top-level client window whose title is exactly this, or 0.
    Window FindWindowByTitle(const std::string& title);

  private:
    void* m_display = nullptr; // Display*
};

} // namespace xdriver
