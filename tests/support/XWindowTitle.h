#pragma once
// The title of an X window as a window manager shows it: _NET_WM_NAME in
// UTF-8 where the client set one, else the older WM_NAME; empty for a
// window without either. For files that speak Xlib already: the X headers
// come with it, and they are kept away from Qt's.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

inline std::string ReadWindowTitle(Display* display, Window window)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && type == utf8) {
        title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
        return title;
    }
    if (data)
        XFree(data);
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}
