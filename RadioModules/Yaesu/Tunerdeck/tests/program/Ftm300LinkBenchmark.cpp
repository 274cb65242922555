// Figures, not checks: how the program answers while the FTM-300 window reads and then writes the whole
// radio at the radio's pace, the simulated radio on a pseudo-terminal as the cable. For each transfer, and
// first for a window that does nothing, as the measure of what the machine and the display allow:
// - the longest time the event loop was held by one round of work (a click or a repaint waits that long);
// - the longest time the transfer window went without a repaint while it asked for one every frame;
// - how long the transfer window was up, and for the write that time against the waits the radio's pace sets
//   (768 blocks of 150 ms: 50 ms before each block and 50 ms after each of the document's two answers).
// It runs when LINK_BENCHMARK is set (it takes about two and a half minutes); LINK_BENCHMARK_LOAD=<n> keeps n
// busy threads running meanwhile, as a loaded machine does.
#include <gtk/gtk.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include <wx/modalhook.h>
#include <wx/timer.h>

#include "Platform/MessageBox.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/program/Ftm300LinkFixture.h"

using namespace tunerdeck;
using namespace ftm300test;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Stretches of time: the longest, and how many went over the 50 ms in which a window should answer.
struct Gaps {
    Clock::duration longest{};
    int over50 = 0;
    int count = 0;

    void Add(Clock::duration gap) {
        longest = std::max(longest, gap);
        over50 += gap > std::chrono::milliseconds(50) ? 1 : 0;
        ++count;
    }
};

// The stretches between the end of the event loop's wait and the start of its next round: the time it spent
// in one go on the work that had come due, and of that the time the program's thread was on a processor
// (the rest it waited for one). A source of its own that takes part in every round tells the times.
class LoopWatch {
public:
    LoopWatch() {
        static GSourceFuncs funcs = {&Prepare, &Check, nullptr, nullptr, nullptr, nullptr};
        m_source = reinterpret_cast<Source*>(g_source_new(&funcs, sizeof(Source)));
        m_source->watch = this;
        g_source_attach(&m_source->base, nullptr);
    }
    ~LoopWatch() {
        g_source_destroy(&m_source->base);
        g_source_unref(&m_source->base);
    }
    LoopWatch(const LoopWatch&) = delete;
    LoopWatch& operator=(const LoopWatch&) = delete;

    const Gaps& Held() const { return m_held; }
    Clock::duration LongestWork() const { return m_longestWork; }

private:
    struct Source {
        GSource base;
        LoopWatch* watch;
    };
    static Clock::duration ThreadTime() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }
    static gboolean Prepare(GSource* source, gint* timeout) {
        LoopWatch* w = reinterpret_cast<Source*>(source)->watch;
        if (w->m_awake != Clock::time_point()) {
            w->m_held.Add(Clock::now() - w->m_awake);
            w->m_longestWork = std::max(w->m_longestWork, ThreadTime() - w->m_awakeWork);
        }
        *timeout = -1;
        return FALSE;
    }
    static gboolean Check(GSource* source) {
        LoopWatch* w = reinterpret_cast<Source*>(source)->watch;
        w->m_awake = Clock::now();
        w->m_awakeWork = ThreadTime();
        return FALSE;
    }

    Source* m_source;
    Clock::time_point m_awake;
    Clock::duration m_awakeWork{};
    Gaps m_held;
    Clock::duration m_longestWork{};
};

// The window asks to be repainted at every frame, as an animation does (one pixel of it, so that the asking
// costs next to nothing); the longest time between two repaints that it got.
class RepaintWatch {
public:
    explicit RepaintWatch(wxWindow* window)
        : m_window(window), m_draws(window, [this] {
              const Clock::time_point now = Clock::now();
              if (m_last != Clock::time_point())
                  m_gaps.Add(now - m_last);
              m_last = now;
          }) {
        m_tick = gtk_widget_add_tick_callback(window->GetHandle(), &Tick, nullptr, nullptr);
    }
    ~RepaintWatch() {
        if (m_window)
            gtk_widget_remove_tick_callback(m_window->GetHandle(), m_tick);
    }
    RepaintWatch(const RepaintWatch&) = delete;
    RepaintWatch& operator=(const RepaintWatch&) = delete;

    const Gaps& Unpainted() const { return m_gaps; }

private:
    static gboolean Tick(GtkWidget* widget, GdkFrameClock*, gpointer) {
        gtk_widget_queue_draw_area(widget, 0, 0, 1, 1);
        return G_SOURCE_CONTINUE;
    }

    wxWeakRef<wxWindow> m_window;
    suitetest::DrawWatch m_draws;
    guint m_tick = 0;
    Clock::time_point m_last;
    Gaps m_gaps;
};

// When the watched window (any but the instructions) came up and went away; gone is told at once.
class TransferTimes : public wxModalDialogHook {
public:
    explicit TransferTimes(std::function<void()> gone) : m_gone(std::move(gone)) { Register(); }
    ~TransferTimes() override { Unregister(); }
    Clock::time_point up, down;

protected:
    int Enter(wxDialog* dialog) override {
        if (!dynamic_cast<CIOPrompt*>(dialog))
            up = Clock::now();
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dynamic_cast<CIOPrompt*>(dialog))
            return;
        down = Clock::now();
        m_gone();
    }

private:
    std::function<void()> m_gone;
};

// Busy threads that take the processors from the program, as other work on the machine does.
class Load {
public:
    Load() {
        const char* text = std::getenv("LINK_BENCHMARK_LOAD");
        const int n = text ? std::atoi(text) : 0;
        for (int i = 0; i < n; ++i)
            m_threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!m_stop)
                    spin = spin + 1;
            });
    }
    ~Load() {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }
    size_t Threads() const { return m_threads.size(); }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

class LinkBenchmark : public Ftm300LinkTest {
protected:
    // Runs what start shows (Get Data or Send Data from the menu) and leaves the window to work by itself,
    // with the watches on it, the instructions answered with OK; prints what the watches saw.
    void Measure(const std::function<void()>& start, const char* what, double paceSeconds) {
        std::unique_ptr<LoopWatch> loop;
        std::unique_ptr<RepaintWatch> repaints;
        Gaps held, unpainted;
        Clock::duration work{};
        // What the program does afterwards (taking in the image, filling the grid) is not measured.
        TransferTimes times([&] {
            if (!loop || !repaints)
                return;
            held = loop->Held();
            work = loop->LongestWork();
            unpainted = repaints->Unpainted();
            loop.reset();
            repaints.reset();
        });
        bool shown = false;
        {
            suitetest::DialogAnswerer user([&](wxDialog* d) {
                if (dynamic_cast<CIOPrompt*>(d)) {
                    suitetest::ClickButton(d, wxID_OK);
                    suitetest::WaitUntilClosed(d, 240000);
                    return d->GetReturnCode();
                }
                shown = true;
                loop = std::make_unique<LoopWatch>();
                repaints = std::make_unique<RepaintWatch>(d);
                return static_cast<int>(wxID_NONE);
            });
            start();
        }
        ASSERT_TRUE(shown) << "the " << what << " window never came on screen";
        const double seconds = std::chrono::duration<double>(times.down - times.up).count();
        std::printf("[link] %s: %.1f s", what, seconds);
        if (paceSeconds > 0)
            std::printf(" = %.4f x the %.1f s of the radio's pace", seconds / paceSeconds, paceSeconds);
        std::printf(
            "; event loop held at most %.1f ms (%d of %d rounds over 50 ms; the longest work %.1f ms); "
            "repaint gap at most %.1f ms (%d of %d over 50 ms)\n",
            Ms(held.longest), held.over50, held.count, Ms(work), Ms(unpainted.longest), unpainted.over50,
            unpainted.count);
        std::fflush(stdout);
    }
    std::function<void()> Menu(UINT command) {
        return [this, command] {
            suitetest::ChooseMenuBarItem(dynamic_cast<wxFrame*>(view->GetFrame()),
                                         plat::CommandToId(command));
        };
    }
};

} // namespace

TEST_F(LinkBenchmark, AWholeReadAndWriteAtTheRadiosPace) {
    if (!std::getenv("LINK_BENCHMARK"))
        GTEST_SKIP() << "set LINK_BENCHMARK=1 for the figures of a whole read and write at the radio's pace";
    Load load;
    std::printf("[link] %zu busy threads beside the program\n", load.Threads());
    // The same watches on a window that does nothing: what the machine and the display allow.
    Measure(
        [] {
            wxDialog idle(nullptr, wxID_ANY, "Idle", wxDefaultPosition, wxSize(300, 120));
            wxTimer end;
            end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { idle.EndModal(wxID_OK); });
            end.StartOnce(10000);
            idle.ShowModal();
        },
        "idle window", 0);

    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    radio.SendClone(StreamOf(RadioImage()));
    Measure(Menu(ID_RADIO_GETDATAFROM), "read", 0);
    ASSERT_TRUE(radio.Wait());
    ASSERT_TRUE(radio.Result().finished) << radio.Result().error;
    ASSERT_TRUE(doc->IsModified()) << "the read was not taken";

    radio.ReceiveClone();
    Measure(Menu(ID_RADIO_SENDDATATO), "write", kBlockCount * 0.150);
    ASSERT_TRUE(radio.Wait(60000));
    EXPECT_TRUE(radio.Result().finished) << radio.Result().error;
}
