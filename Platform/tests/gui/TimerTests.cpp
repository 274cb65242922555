// Window timers: WM_TIMER through the window procedure, the 10 ms floor, and the event boundary.
#include <chrono>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Exception.h"
#include "Platform/MessageBox.h"
#include "Platform/Window.h"
#include "testing/TestEnv.h"

using namespace plat;
using Clock = std::chrono::steady_clock;

namespace {

// Keeps the id and arrival time of each WM_TIMER in two vectors that grow together, so times[i]
// belongs to ticks[i]. Other messages go on to the base class.
class Ticker : public MessageTarget {
public:
    std::vector<WPARAM> ticks;
    std::vector<Clock::time_point> times;
    // Optional hook. It runs after the tick is stored, so on the first tick it sees ticks.size()
    // == 1, and a throw from it does not lose the tick.
    std::function<void(Ticker&, WPARAM)> onTick;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg != WM_TIMER)
            return MessageTarget::WindowProc(msg, w, l);
        ticks.push_back(w);
        times.push_back(Clock::now());
        if (onTick)
            onTick(*this, w);
        return 0;
    }
};

} // namespace

TEST(Timers, ZeroMillisecondsFiresAfterAboutTenAndRepeats) {
    Ticker t;
    // Taken before SetTimer, so the measured span covers the whole wait.
    const auto start = Clock::now();
    EXPECT_EQ(t.SetTimer(300, 0), 300u);
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return t.ticks.size() >= 3; }));
    EXPECT_EQ(t.ticks[0], 300u);
    // The bound of 9.0 checked below tolerates a first tick up to 1 ms short of the 10 ms floor.
    const double first = std::chrono::duration<double, std::milli>(t.times[0] - start).count();
    std::printf("0 ms timer: first tick after %.1f ms\n", first);
    // Only the floor is checked: a loaded machine may be late, but the timer must never come early.
    EXPECT_GE(first, 9.0);
    EXPECT_TRUE(t.KillTimer(300));
    EXPECT_FALSE(t.KillTimer(300));
    const size_t count = t.ticks.size();
    // The condition never holds, so only the limit of 60 can end this run.
    suitetest::RunEventLoopUntil([] { return false; }, 60);
    EXPECT_EQ(t.ticks.size(), count) << "a killed timer stays quiet";
}

TEST(Timers, OneShotKillsItselfAndTimersDieWithTheirTarget) {
    auto t = std::make_unique<Ticker>();
    t->onTick = [](Ticker& self, WPARAM id) {
        if (id == 1)
            self.KillTimer(1);
    };
    EXPECT_EQ(SetTimer(t->GetSafeHwnd(), 1, 10), 1u);
    t->SetTimer(2, 10);
    // Timer 2 has the same interval as timer 1, so its three ticks give timer 1 time to repeat if
    // killing it from inside its own handler had failed.
    ASSERT_TRUE(
        suitetest::RunEventLoopUntil([&] { return std::count(t->ticks.begin(), t->ticks.end(), 2u) >= 3; }));
    EXPECT_EQ(std::count(t->ticks.begin(), t->ticks.end(), 1u), 1) << "timer 1 ran once";

    // Static because a member function of a local struct cannot use the enclosing function's
    // automatic variables.
    static int afterDeath = 0;
    struct Counting : MessageTarget {
        LRESULT WindowProc(UINT msg, WPARAM, LPARAM) override { return msg == WM_TIMER ? ++afterDeath : 0; }
    };
    auto doomed = std::make_unique<Counting>();
    doomed->SetTimer(5, 10);
    // No event loop has run since SetTimer, so the target dies with its first tick still to come.
    doomed.reset();
    suitetest::RunEventLoopUntil([] { return false; }, 60);
    EXPECT_EQ(afterDeath, 0);
}

TEST(Timers, AnExceptionInATimerIsReportedAndTheLoopGoesOn) {
    Ticker t;
    t.onTick = [](Ticker& self, WPARAM) {
        if (self.ticks.size() == 1)
            throw Exception("Time-out while reading");
    };
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    t.SetTimer(199, 10);
    // Waiting for three ticks proves that the timer outlives the throw on the first one. Only that
    // tick throws, hence exactly one box.
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return t.ticks.size() >= 3; }));
    t.KillTimer(199);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Time-out while reading");
    EXPECT_EQ(boxes.Calls()[0].style, MB_OK | MB_ICONEXCLAMATION);
}
