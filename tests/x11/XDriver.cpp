/*
 * Drives an X server from a test: the constructor opens the display and keeps it only when the
 * XTest extension is present, the input methods fake key, motion and button events through XTest,
 * and the query methods read focus, EWMH root properties, window geometry and titles. Every method
 * after the constructor uses the stored display unchecked, so callers test Ok() first. Input is
 * only flushed, not waited on; Sync, RequestClose and KeyboardGrabbed are the calls that wait for
 * the server.
 */
#include "x11/XDriver.h"

#include "support/XWindowTitle.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <string>
#include <vector>

namespace xdriver {

namespace {

// The header keeps the display as void* so that no X type leaks into it; every use casts it back
// here.
Display* D(void* display)
{
    return static_cast<Display*>(display);
}

// A keysym with no keycode on the server's current map gives code 0, and no event is faked for it.
void Press(Display* display, KeySym sym, bool down)
{
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (code != 0)
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
}

::Window Search(Display* display, ::Window window, const std::string& title)
{
    // The window itself is compared before its children, so the search is depth-first in pre-order
    // from the root, and the first match in that order wins.
    if (ReadWindowTitle(display, window) == title)
        return window;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // A failed query, such as for a window that vanished meanwhile, ends only this branch with 0.
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    // The ids are copied and the server-allocated list freed before recursing, so no Xlib buffer
    // is held across deeper calls.
    const std::vector<::Window> list(children, children + count);
    if (children)
        XFree(children);
    for (::Window child : list) {
        if (::Window found = Search(display, child, title))
            return found;
    }
    return 0;
}

} // namespace

XDriver::XDriver()
{
    Display* display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    // Without XTest nothing could be faked, so the connection is dropped and m_display stays null,
    // which Ok() reports.
    if (display && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        display = nullptr;
    }
    m_display = display;
}

XDriver::~XDriver()
{
    if (m_display)
        XCloseDisplay(D(m_display));
}

// Modifiers go down in the fixed order Shift, Control, Alt and come up in that same order after
// the key: Key("Tab", kShift | kControl) sends Shift, Control, Tab down, Tab up, Shift up, Control
// up.
void XDriver::Key(const char* keysym, unsigned modifiers)
{
    Display* display = D(m_display);
    const KeySym sym = XStringToKeysym(keysym);
    const std::pair<unsigned, KeySym> held[] = {
        {kShift, XK_Shift_L}, {kControl, XK_Control_L}, {kAlt, XK_Alt_L}};
    for (const auto& [flag, modifier] : held) {
        if (modifiers & flag)
            Press(display, modifier, true);
    }
    Press(display, sym, true);
    Press(display, sym, false);
    for (const auto& [flag, modifier] : held) {
        if (modifiers & flag)
            Press(display, modifier, false);
    }
    XFlush(display);
}

void XDriver::Type(std::string_view text)
{
    // Each character becomes a one-character keysym name, so "ab" is sent as Key("a") then
    // Key("b"), without modifiers.
    for (const char c : text) {
        const char name[2] = {c, '\0'};
        Key(name);
    }
}

void XDriver::MoveTo(int rootX, int rootY)
{
    // Screen -1 tells XTest to use the pointer's current screen.
    XTestFakeMotionEvent(D(m_display), -1, rootX, rootY, CurrentTime);
    XFlush(D(m_display));
}

void XDriver::Click(int rootX, int rootY, int button)
{
    Display* display = D(m_display);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    XFlush(display);
}

void XDriver::Sync()
{
    XSync(D(m_display), False);
}

Window XDriver::FocusedWindow()
{
    ::Window focus = 0;
    int revert = 0;
    // The revert mode is discarded; None or PointerRoot come back as window ids unchanged.
    XGetInputFocus(D(m_display), &focus, &revert);
    return focus;
}

Window XDriver::ActiveWindow()
{
    Display* display = D(m_display);
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window window = 0;
    // One 32-bit item is requested and used only when it really is a single WINDOW; Xlib returns
    // format-32 data as unsigned longs, hence the cast. Any other outcome leaves 0.
    if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && type == XA_WINDOW && format == 32 && count == 1)
        window = *reinterpret_cast<const unsigned long*>(data);
    if (data)
        XFree(data);
    return window;
}

bool XDriver::KeyboardGrabbed()
{
    Display* display = D(m_display);
    // A grab on the root succeeds only while no other client holds the keyboard; a successful
    // probe is released at once.
    const int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (result == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    // Only AlreadyGrabbed and GrabFrozen count as held; other failures, such as GrabNotViewable,
    // report false.
    return result == AlreadyGrabbed || result == GrabFrozen;
}

void XDriver::RequestClose(Window window)
{
    Display* display = D(m_display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask delivers the event to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    // This waits only until the server has handled the send; whether the window closes is up to
    // its owner.
    XSync(display, False);
}

XDriver::Rect XDriver::FrameOnRoot(Window window)
{
    Display* display = D(m_display);
    const ::Window root = DefaultRootWindow(display);
    ::Window outer = window;
    // Climbs parent links until the next parent is the root, so a window manager's reparenting
    // frame is what gets measured; a failed query or a zero parent also stops it.
    for (;;) {
        ::Window rootReturn = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, outer, &rootReturn, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        outer = parent;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, outer, &attributes))
        return {};
    // Width and height add the border on both sides: 400 by 300 with a 2-pixel border gives 404 by
    // 304. On failure above, an all-zero Rect comes back.
    const int border = attributes.border_width;
    return {attributes.x, attributes.y, attributes.width + 2 * border,
            attributes.height + 2 * border};
}

XDriver::Rect XDriver::WorkArea()
{
    Display* display = D(m_display);
    const ::Window root = DefaultRootWindow(display);
    // With only_if_exists set, the atom is None when no window manager created it, and the whole
    // screen is returned.
    const Atom workArea = XInternAtom(display, "_NET_WORKAREA", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Rect area{0, 0, DisplayWidth(display, DefaultScreen(display)),
              DisplayHeight(display, DefaultScreen(display))};
    // Only the first four values, the first desktop's x, y, width and height, are used; fewer
    // values or another format keep the whole-screen default.
    if (workArea != None &&
        XGetWindowProperty(display, root, workArea, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count >= 4) {
        const auto* values = reinterpret_cast<const long*>(data);
        area = {static_cast<int>(values[0]), static_cast<int>(values[1]),
                static_cast<int>(values[2]), static_cast<int>(values[3])};
    }
    if (data)
        XFree(data);
    return area;
}

Window XDriver::FindWindowByTitle(const std::string& title)
{
    Display* display = D(m_display);
    return Search(display, DefaultRootWindow(display), title);
}

} // namespace xdriver
