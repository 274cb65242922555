// Window handles and messages: every object that receives window messages is a MessageTarget with an HWND
// from one process-wide registry. A handle is never reused, so a handle of a destroyed target stays dead.
#pragma once

#include <map>
#include <memory>

#include <wx/string.h>

#include "Platform/Messages.h"
#include "Platform/Types.h"

class wxWindow;

namespace plat {

class TargetTimer;

// Mix-in for anything that receives window messages (frames, views, dialogs, plain objects).
// Registers itself on construction and deregisters on destruction; its timers die with it. A wx window lists
// its wx base first (class CView : public wxPanel, public plat::MessageTarget), so that it leaves the
// registry before its window part is torn down; from Destroy() on it already answers as gone.
class MessageTarget {
public:
    MessageTarget();
    virtual ~MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    // This target's handle.
    HWND GetSafeHwnd() const { return m_hwnd; }

    // The window procedure. An override answers its own messages and returns its base's WindowProc for the
    // rest. This base answers WM_CLOSE by closing the target's window (0), WM_COMMAND by routing the menu
    // command numbered LOWORD(wParam) (under its toolkit id, CommandToId) through that window (1 when
    // handled), everything else with 0.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The title FindWindowByTitle compares: a top-level window's title, another window's label, else empty.
    virtual wxString GetWindowTitle() const;

    // The wx window this target stands for: the target itself when it is a wxWindow. A target that is not a
    // window (a document view) answers the window it shows, or nullptr while it has none.
    virtual wxWindow* GetTargetWindow() const;

    // Starts (or restarts) timer id: WM_TIMER with wParam = id every ms milliseconds, below 10 ms every 10
    // ms. Returns id, or 0 for id 0.
    UINT_PTR SetTimer(UINT_PTR id, UINT ms);
    // Stops timer id; FALSE when it was not running. Safe inside the timer's own WM_TIMER.
    BOOL KillTimer(UINT_PTR id);

private:
    HWND m_hwnd;
    std::map<UINT_PTR, std::unique_ptr<TargetTimer>> m_timers;
};

// The live target of a handle, nullptr when it is gone or unknown. UI thread only.
MessageTarget* TargetFromHandle(HWND hwnd);
// The wx window behind a handle (the target's GetTargetWindow()), else nullptr. UI thread only.
wxWindow* WindowFromHandle(HWND hwnd);
// The handle of the oldest live target that stands for window (its GetTargetWindow()), else nullptr.
// UI thread only.
HWND HandleFromWindow(const wxWindow* window);
// The handle of the first live target whose GetWindowTitle() equals title, else nullptr. UI thread only.
HWND FindWindowByTitle(const wxString& title);

} // namespace plat

// Runs the target's window procedure now and returns its answer; 0 for a gone or unknown handle.
// An exception escaping the procedure is reported and answers 0. UI thread only.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the UI thread and returns TRUE, or FALSE when the handle is already gone. A message
// whose target is gone by the time it is due is dropped. Safe from any thread.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE while the handle belongs to a live target. Safe from any thread.
BOOL IsWindow(HWND hwnd);
// The target's SetTimer/KillTimer by handle; 0/FALSE for a gone handle. UI thread only.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// The process-wide id of a registered window message: the same name (any case) always gives the same id,
// from 0xC000 up. Safe from any thread.
UINT RegisterWindowMessage(const wxString& name);
