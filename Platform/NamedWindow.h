// Windows that other processes of the suite find by class and title ("Refresher V5", the debug-log window,
// Relaunch's window to close): each is a local socket in the user's runtime folder, reachable by its owner
// only. A message sent to one is answered synchronously, as SendMessage is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"

namespace plat {

// One message as it crosses. A copy-data message carries its record's code and bytes instead of a pointer.
struct CrossMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool hasData = false;
    uint64_t dataCode = 0;
    std::vector<uint8_t> data;
};

// The largest record a message may carry.
inline constexpr size_t kMaxCrossData = 1 << 20;

// The folder of the named windows: "Vantrel V5" in $XDG_RUNTIME_DIR, or in a private folder of /tmp when that
// is not set or not private; created owner-only. Empty when no private folder can be had.
wxString NamedWindowFolder();
// The socket of a window; empty when it would not fit a socket address.
wxString NamedWindowPath(const wxString& className, const wxString& title);

// The window side. Messages are handled one at a time on the server's own thread; the handler's answer goes
// back to the sender. Only processes of the same user are served.
class NamedWindowServer {
public:
    using Handler = std::function<LRESULT(const CrossMessage&)>;

    NamedWindowServer() = default;
    ~NamedWindowServer();
    NamedWindowServer(const NamedWindowServer&) = delete;
    NamedWindowServer& operator=(const NamedWindowServer&) = delete;

    // Creates the window. False when a live window of that class and title exists already, or on a system
    // error. A socket left behind by a program that ended is replaced.
    bool Open(const wxString& className, const wxString& title, Handler handler);
    // Removes the window; messages being handled finish first.
    void Close();
    bool IsOpen() const { return m_listen >= 0; }

private:
    void Run();

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    wxString m_path;
    Handler m_handler;
    std::thread m_thread;
};

// The sending side: a connection to one window, made once. A window that closes later is not reached again,
// even when a new one of the same name appears.
class NamedWindowLink {
public:
    ~NamedWindowLink();
    NamedWindowLink(const NamedWindowLink&) = delete;
    NamedWindowLink& operator=(const NamedWindowLink&) = delete;

    // nullptr when no such window runs (or its socket is not this user's).
    static std::unique_ptr<NamedWindowLink> Connect(const wxString& className, const wxString& title);
    // The same for the first window with that title, whatever its class.
    static std::unique_ptr<NamedWindowLink> ConnectByTitle(const wxString& title);

    // Sends and waits for the answer. A window that has gone answers 0 and the link stays down.
    LRESULT Send(const CrossMessage& message);
    LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COPYDATA: the record's code and bytes.
    LRESULT SendCopyData(WPARAM wParam, uint64_t code, const void* data, size_t size);
    bool IsConnected() const { return m_fd >= 0; }

private:
    explicit NamedWindowLink(int fd) : m_fd(fd) {}
    int m_fd;
};

// Whether a window of that class and title runs now.
bool NamedWindowExists(const wxString& className, const wxString& title);
// Whether a window with that title runs now, whatever its class.
bool NamedWindowExistsWithTitle(const wxString& title);

} // namespace plat
