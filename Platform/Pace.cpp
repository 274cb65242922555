#include "Platform/Pace.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/timer.h>

namespace plat {
namespace {

thread_local OwedWaits* t_innermost = nullptr;
std::atomic<int> g_divisor{1};
int g_pacedWaits = 0; // window thread only

} // namespace

void OweWait(std::chrono::milliseconds wait) {
    if (t_innermost && wait.count() > 0)
        t_innermost->m_total += wait;
}

OwedWaits::OwedWaits() : m_outer(t_innermost) {
    t_innermost = this;
}

OwedWaits::~OwedWaits() {
    t_innermost = m_outer;
}

std::chrono::milliseconds PacedLength(std::chrono::milliseconds wait) {
    const int divisor = g_divisor;
    if (wait.count() <= 0 || divisor <= 1)
        return wait;
    return std::max(std::chrono::milliseconds(1), wait / divisor);
}

void WaitPaced(std::chrono::milliseconds wait) {
    const std::chrono::milliseconds length = PacedLength(wait);
    if (length.count() <= 0)
        return;
    // The instance is a console one in a program without windows, so it is not asked as a wxApp.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app || !app->IsGUI() || !wxIsMainThread()) {
        std::this_thread::sleep_for(length);
        return;
    }
    struct Depth {
        Depth() { ++g_pacedWaits; }
        ~Depth() { --g_pacedWaits; }
    } depth;
    bool over = false;
    wxEventLoopBase* loop = nullptr;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        over = true;
        // Not necessarily the active loop: a window opened meanwhile may run its own inside this one.
        if (loop)
            loop->ScheduleExit();
    });
    timer.StartOnce(static_cast<int>(length.count()));
    // Until the wait is over: a loop that some other window's end quit early is run again.
    while (!over) {
        wxGUIEventLoop nested;
        loop = &nested;
        nested.Run();
        loop = nullptr;
    }
}

bool InPacedWait() {
    return g_pacedWaits > 0;
}

TestPace::TestPace(int divisor) : m_previous(g_divisor.exchange(std::max(divisor, 1))) {}

TestPace::~TestPace() {
    g_divisor = m_previous;
}

} // namespace plat
