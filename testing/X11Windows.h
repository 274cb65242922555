// Finding, closing and typing into the top-level windows of another process on the test display.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace suitetest {

// The top-level X11 windows of the display, found through a fresh connection, as a window manager and the
// user at the keyboard reach the windows of another process.
class X11Windows {
public:
    X11Windows() : m_display(XOpenDisplay(nullptr)) {}
    ~X11Windows() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    // The first mapped window of process pid with exactly that title, 0 when none. Tests share the display,
    // so the title alone could name another test's window.
    Window Find(const std::string& title, long pid) {
        if (!m_display)
            return 0;
        return Search(DefaultRootWindow(m_display), title, pid);
    }

    // Waits up to limitMs for such a window.
    Window WaitFor(const std::string& title, long pid, int limitMs = 15000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            if (Window w = Find(title, pid))
                return w;
            if (std::chrono::steady_clock::now() > end)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Asks the window to close, as a window manager's close button does.
    void Close(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    // Gives the window the keyboard and presses the keys on it, one after the other (needs libXtst).
    void Press(Window window, const std::vector<KeySym>& keys) {
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        XSync(m_display, False);
        for (KeySym key : keys) {
            const KeyCode code = XKeysymToKeycode(m_display, key);
            XTestFakeKeyEvent(m_display, code, True, CurrentTime);
            XTestFakeKeyEvent(m_display, code, False, CurrentTime);
            XSync(m_display, False);
        }
    }

private:
    std::string TitleOf(Window w) {
        std::string title;
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        if (XGetWindowProperty(m_display, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            title.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
            return title;
        }
        char* name = nullptr;
        if (XFetchName(m_display, w, &name) && name) {
            title = name;
            XFree(name);
        }
        return title;
    }

    long PidOf(Window w) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(m_display, w, XInternAtom(m_display, "_NET_WM_PID", False), 0, 1, False,
                               XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
            data) {
            if (count == 1 && format == 32)
                pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
            XFree(data);
        }
        return pid;
    }

    Window Search(Window w, const std::string& title, long pid) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_display, w, &attributes) && attributes.map_state == IsViewable &&
            TitleOf(w) == title && PidOf(w) == pid)
            return w;
        Window root, parent, *children = nullptr;
        unsigned int n = 0;
        Window found = 0;
        if (XQueryTree(m_display, w, &root, &parent, &children, &n)) {
            for (unsigned int i = 0; i < n && !found; ++i)
                found = Search(children[i], title, pid);
            if (children)
                XFree(children);
        }
        return found;
    }

    Display* m_display;
};

} // namespace suitetest
