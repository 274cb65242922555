#include "Platform/Window.h"

#include "Platform/CommandIds.h"

#include <mutex>
#include <unordered_map>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "Platform/Exception.h"

namespace plat {

// A wx timer that delivers WM_TIMER to its target's window procedure.
class TargetTimer : public wxTimer {
public:
    TargetTimer(HWND hwnd, UINT_PTR id) : m_hwnd(hwnd), m_id(id) {}
    void Notify() override {
        // The handler may kill this timer or destroy the target: nothing of this object is used after the
        // call.
        const HWND hwnd = m_hwnd;
        const UINT_PTR id = m_id;
        ::SendMessage(hwnd, WM_TIMER, id, 0);
    }

private:
    HWND m_hwnd;
    UINT_PTR m_id;
};

namespace {

// Handles are numbered from here upwards, so that no small integer or null passes for one.
constexpr uintptr_t kFirstHandle = 0x10000;

struct Registry {
    std::mutex lock;
    uintptr_t next = kFirstHandle;
    std::unordered_map<uintptr_t, MessageTarget*> targets;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

uintptr_t Key(HWND hwnd) {
    return reinterpret_cast<uintptr_t>(hwnd);
}

} // namespace

MessageTarget::MessageTarget() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    const uintptr_t key = r.next++;
    m_hwnd = reinterpret_cast<HWND>(key);
    r.targets.emplace(key, this);
}

MessageTarget::~MessageTarget() {
    {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> guard(r.lock);
        r.targets.erase(Key(m_hwnd));
    }
    m_timers.clear();
}

LRESULT MessageTarget::WindowProc(UINT message, WPARAM wParam, LPARAM) {
    wxWindow* window = GetTargetWindow();
    if (!window)
        return 0;
    switch (message) {
    case WM_CLOSE:
        window->Close();
        return 0;
    case WM_COMMAND: {
        // wParam carries the command's own number; wx knows it by its toolkit id.
        wxCommandEvent event(wxEVT_MENU, CommandToId(LOWORD(wParam)));
        event.SetEventObject(window);
        return window->ProcessWindowEvent(event) ? 1 : 0;
    }
    default:
        return 0;
    }
}

wxString MessageTarget::GetWindowTitle() const {
    const wxWindow* window = GetTargetWindow();
    if (auto* frame = dynamic_cast<const wxTopLevelWindow*>(window))
        return frame->GetTitle();
    return window ? window->GetLabel() : wxString();
}

wxWindow* MessageTarget::GetTargetWindow() const {
    return dynamic_cast<wxWindow*>(const_cast<MessageTarget*>(this));
}

UINT_PTR MessageTarget::SetTimer(UINT_PTR id, UINT ms) {
    if (id == 0)
        return 0;
    // Windows never fires a timer more often than every 10 ms; 0 ms means "as soon as possible", i.e. 10 ms.
    const int interval = ms < 10 ? 10 : static_cast<int>(std::min<UINT>(ms, 0x7FFFFFFF));
    auto& timer = m_timers[id];
    if (!timer)
        timer = std::make_unique<TargetTimer>(m_hwnd, id);
    timer->Start(interval, wxTIMER_CONTINUOUS);
    return id;
}

BOOL MessageTarget::KillTimer(UINT_PTR id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return FALSE;
    m_timers.erase(it);
    return TRUE;
}

namespace {

MessageTarget* Registered(HWND hwnd) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.targets.find(Key(hwnd));
    return it == r.targets.end() ? nullptr : it->second;
}

// A wx window is gone for messages from the moment Destroy() is called on it or a parent, as DestroyWindow
// would have it, though wx deletes top-level windows later.
bool Dying(wxWindow* window) {
    if (window->IsBeingDeleted())
        return true;
    for (wxWindow* w = window; w; w = w->GetParent())
        if (wxTheApp && wxTheApp->IsScheduledForDestruction(w))
            return true;
    return false;
}

} // namespace

MessageTarget* TargetFromHandle(HWND hwnd) {
    MessageTarget* target = Registered(hwnd);
    if (wxWindow* window = target ? target->GetTargetWindow() : nullptr; window && Dying(window))
        return nullptr;
    return target;
}

wxWindow* WindowFromHandle(HWND hwnd) {
    MessageTarget* target = TargetFromHandle(hwnd);
    return target ? target->GetTargetWindow() : nullptr;
}

namespace {

// The oldest live target that matches, as the registry's order is not stable.
template <typename Match> HWND FindTarget(Match match) {
    std::vector<std::pair<uintptr_t, MessageTarget*>> targets;
    {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> guard(r.lock);
        targets.assign(r.targets.begin(), r.targets.end());
    }
    std::sort(targets.begin(), targets.end());
    for (const auto& [key, target] : targets) {
        wxWindow* window = target->GetTargetWindow();
        if (!(window && Dying(window)) && match(*target, window))
            return reinterpret_cast<HWND>(key);
    }
    return nullptr;
}

} // namespace

HWND HandleFromWindow(const wxWindow* window) {
    if (!window)
        return nullptr;
    return FindTarget([window](MessageTarget&, wxWindow* own) { return own == window; });
}

HWND FindWindowByTitle(const wxString& title) {
    return FindTarget(
        [&title](MessageTarget& target, wxWindow*) { return target.GetWindowTitle() == title; });
}

} // namespace plat

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    wxASSERT_MSG(wxIsMainThread(), "SendMessage from a worker thread");
    plat::MessageTarget* target = plat::TargetFromHandle(hwnd);
    if (!target)
        return 0;
    LRESULT result = 0;
    plat::GuardedCall([&] { result = target->WindowProc(message, wParam, lParam); });
    return result;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd) || !wxTheApp)
        return FALSE;
    // SendMessage finds the target again when the message is due, so a target gone by then never sees it.
    wxTheApp->CallAfter([=] { SendMessage(hwnd, message, wParam, lParam); });
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    // Off the UI thread a window's own state must not be touched: the registry alone answers.
    const bool live =
        wxIsMainThread() ? plat::TargetFromHandle(hwnd) != nullptr : plat::Registered(hwnd) != nullptr;
    return live ? TRUE : FALSE;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms) {
    plat::MessageTarget* target = plat::TargetFromHandle(hwnd);
    return target ? target->SetTimer(id, ms) : 0;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    plat::MessageTarget* target = plat::TargetFromHandle(hwnd);
    return target ? target->KillTimer(id) : FALSE;
}

UINT RegisterWindowMessage(const wxString& name) {
    static std::mutex lock;
    static std::map<wxString, UINT> ids;
    if (name.empty())
        return 0;
    std::lock_guard<std::mutex> guard(lock);
    return ids.emplace(name.Lower(), 0xC000 + static_cast<UINT>(ids.size())).first->second;
}
