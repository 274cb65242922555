// The pace of a device on the line: the waits it needs between the steps of a transfer (a radio that takes
// 50 ms to store a block before it takes the next), kept without sleeping. The window thread never sleeps, so
// a wait is owed instead: code that must not be followed by the next step before some time has passed calls
// OweWait; the code that runs the steps collects what its calls owed with an OwedWaits around them, and runs
// the next step from a one-shot timer once the wait is over. The window repaints and answers meanwhile.
//
// Test clock. A paced wait lasts PacedLength(wait): the wait itself, unless a test runs the pace faster with
// a TestPace. While a TestPace(n) lives, every paced wait lasts an n-th of its length (at least 1 ms); the
// order of every step and every byte on the line stays the same. For tests that move many blocks:
//     plat::TestPace fast(25); // the 150 ms a block waits become 6 ms
// Keep one test of each transfer at the full pace.
//
// UI thread only, but for TestPace, which may be made on any thread, and WaitPaced.
#pragma once

#include <chrono>

namespace plat {

// Owes a wait to the innermost OwedWaits of this thread; without one, no one paces the steps and the wait
// is dropped.
void OweWait(std::chrono::milliseconds wait);

// Adds up the waits owed while it lives: around the calls whose answers have to wait.
class OwedWaits {
public:
    OwedWaits();
    ~OwedWaits();
    OwedWaits(const OwedWaits&) = delete;
    OwedWaits& operator=(const OwedWaits&) = delete;

    std::chrono::milliseconds Total() const { return m_total; }

private:
    friend void OweWait(std::chrono::milliseconds wait);
    std::chrono::milliseconds m_total{0};
    OwedWaits* m_outer;
};

// How long a paced wait lasts on the test clock.
std::chrono::milliseconds PacedLength(std::chrono::milliseconds wait);

// A paced wait for the synchronous port calls that run on the window thread and must give the device time
// before they look again: the window's events are handled meanwhile (a nested event loop, as under a modal
// dialog), so it repaints and answers; the caller keeps whatever must not start again meanwhile disabled.
// Off the window thread, or in a program without windows, the thread sleeps.
void WaitPaced(std::chrono::milliseconds wait);

// Whether the window thread is inside a paced wait's loop: a modal dialog ended there would not leave its own
// loop, which runs under it.
bool InPacedWait();

// Runs the paced waits faster for as long as it lives (see above).
class TestPace {
public:
    explicit TestPace(int divisor);
    ~TestPace();
    TestPace(const TestPace&) = delete;
    TestPace& operator=(const TestPace&) = delete;

private:
    int m_previous;
};

} // namespace plat
