// Window handles, the window-procedure chain, sent and posted messages.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "Platform/CommandIds.h"
#include "Platform/Exception.h"
#include "Platform/MessageBox.h"
#include "Platform/Window.h"
#include "testing/TestEnv.h"

using namespace plat;

namespace {

// Each name tells which of the three classes below answer that message themselves. The last is
// answered by none of them and ends in MessageTarget::WindowProc.
constexpr UINT kBaseOnly = 0x8001;
constexpr UINT kMiddleAndBase = 0x8002;
constexpr UINT kAllThree = 0x8003;
constexpr UINT kNobody = 0x8004;

// Three levels as a radio module's view, its module base view and the framework view stand.
class Framework : public MessageTarget {
public:
    // Each level adds its name on entry, before it decides whether to answer, so the vector shows
    // the path of a message from the most derived class down.
    std::vector<std::string> seen;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        seen.push_back("framework");
        switch (msg) {
        case kBaseOnly:
        case kMiddleAndBase:
        case kAllThree:
            return 1;
        default:
            return MessageTarget::WindowProc(msg, w, l);
        }
    }
};

class ModuleBase : public Framework {
public:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        seen.push_back("module base");
        // Answering here keeps the message from Framework, which would return 1 for the same two
        // ids.
        if (msg == kMiddleAndBase || msg == kAllThree)
            return 2;
        return Framework::WindowProc(msg, w, l);
    }
};

class ModuleView : public ModuleBase {
public:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        seen.push_back("module view");
        // Both parameters go into the answer, so a sender can check that they arrive unchanged: w
        // = 4 and l = 5 give 3 + 4 + 5 = 12.
        if (msg == kAllThree)
            return 3 + static_cast<LRESULT>(w) + l;
        return ModuleBase::WindowProc(msg, w, l);
    }
};

// Records what reaches it, and on which thread.
class Recorder : public MessageTarget {
public:
    struct Message {
        UINT msg;
        WPARAM w;
        LPARAM l;
        bool onUiThread;
    };
    std::vector<Message> received;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        // The thread is checked at delivery, so the flag describes the thread that runs WindowProc
        // and not the one that posted.
        received.push_back({msg, w, l, wxIsMainThread()});
        return 42;
    }
};

} // namespace

TEST(MessageChain, MostDerivedAnswersFirstAndTheRestFallsThrough) {
    const struct {
        UINT msg;
        LRESULT answer;
        std::vector<std::string> seen;
    } cases[] = {
        {kAllThree, 3 + 4 + 5, {"module view"}},
        {kMiddleAndBase, 2, {"module view", "module base"}},
        {kBaseOnly, 1, {"module view", "module base", "framework"}},
        {kNobody, 0, {"module view", "module base", "framework"}},
    };
    for (const auto& c : cases) {
        // A new view for each case, so that seen starts empty.
        ModuleView view;
        EXPECT_EQ(SendMessage(view.GetSafeHwnd(), c.msg, 4, 5), c.answer) << std::hex << c.msg;
        EXPECT_EQ(view.seen, c.seen) << std::hex << c.msg;
    }
}

TEST(MessageChain, GoneTargetAnswersZeroAndItsHandleIsNeverReused) {
    HWND gone;
    {
        ModuleView view;
        gone = view.GetSafeHwnd();
        EXPECT_TRUE(IsWindow(gone));
        EXPECT_EQ(TargetFromHandle(gone), &view);
    }
    // Created once the first view is gone, so it may occupy the same storage. The handles must
    // differ even then.
    ModuleView next;
    EXPECT_NE(next.GetSafeHwnd(), gone);
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_EQ(TargetFromHandle(gone), nullptr);
    // A live ModuleView would answer 3 here, so 0 shows that no handler ran.
    EXPECT_EQ(SendMessage(gone, kAllThree, 0, 0), 0);
    EXPECT_FALSE(PostMessage(gone, kAllThree, 0, 0));
    EXPECT_EQ(SetTimer(gone, 1, 10), 0u);
    EXPECT_FALSE(KillTimer(gone, 1));
    EXPECT_EQ(SendMessage(nullptr, kAllThree, 0, 0), 0);
    EXPECT_FALSE(IsWindow(nullptr));
    // A made-up value that was not obtained from any target must be turned down as well.
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(1)));
}

TEST(PostedMessages, ArriveLaterInOrderOnTheUiThread) {
    Recorder target;
    EXPECT_TRUE(PostMessage(target.GetSafeHwnd(), 0x8010, 1, 2));
    EXPECT_TRUE(PostMessage(target.GetSafeHwnd(), 0x8011, 3, 4));
    EXPECT_TRUE(target.received.empty()) << "a posted message must not run inside PostMessage";
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return target.received.size() == 2; }));
    EXPECT_EQ(target.received[0].msg, 0x8010u);
    EXPECT_EQ(target.received[0].l, 2);
    EXPECT_EQ(target.received[1].msg, 0x8011u);
    EXPECT_EQ(target.received[1].w, 3u);
}

TEST(PostedMessages, WorkerThreadPostsReachTheUiThread) {
    Recorder target;
    // Fetched before the worker starts, so the worker uses only the handle and does not touch the
    // target.
    const HWND hwnd = target.GetSafeHwnd();
    constexpr int kCount = 200;
    std::atomic<int> accepted{0};
    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i)
            accepted += PostMessage(hwnd, 0x8033, 0, i);
    });
    // Joining before the loop runs means that all 200 posts are queued before the first is
    // delivered. The worker's index travels in l, so received[i].l == i proves that the order was
    // kept.
    worker.join();
    EXPECT_EQ(accepted, kCount);
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return target.received.size() == kCount; }));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(target.received[i].l, i);
        EXPECT_TRUE(target.received[i].onUiThread);
    }
}

TEST(PostedMessages, TargetGoneBeforeDeliveryNeverSeesIt) {
    static int delivered = 0;
    struct Counting : MessageTarget {
        LRESULT WindowProc(UINT, WPARAM, LPARAM) override { return ++delivered; }
    };
    auto target = std::make_unique<Counting>();
    Recorder witness;
    EXPECT_TRUE(PostMessage(target->GetSafeHwnd(), 0x8020, 0, 0));
    EXPECT_TRUE(PostMessage(witness.GetSafeHwnd(), 0x8020, 0, 0));
    // The target dies between posting and delivery, while its message is still waiting.
    target.reset();
    // The witness was posted after the dropped message, so once it arrives the other one is settled.
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return !witness.received.empty(); }));
    EXPECT_EQ(delivered, 0);
}

namespace {

// A wx frame that is also a message target. Its handlers are ordinary wx bindings, so the tests
// can see WM_COMMAND and WM_CLOSE turn into wx events.
class RadioFrame : public wxFrame, public MessageTarget {
public:
    explicit RadioFrame(const wxString& title) : wxFrame(nullptr, wxID_ANY, title) {
        // Bound under the wx id that CommandToId gives for 32771. A WM_COMMAND with 32771 must
        // lead to this same id or the count stays put.
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ++getData; }, plat::CommandToId(32771));
        // This handler does not skip the event, so the default close handling does not run and
        // Destroy() has to be called here.
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
            closed = true;
            Destroy();
        });
    }
    int getData = 0;
    bool closed = false;
};

} // namespace

TEST(WxWindows, FoundByTitleAndAnswerCommandAndClose) {
    // Allocated with new because Destroy() leaves the deletion to wx. The test must not delete it
    // itself.
    auto* frame = new RadioFrame("Wayfarer List");
    Recorder plain;
    const HWND hwnd = frame->GetSafeHwnd();
    EXPECT_EQ(FindWindowByTitle("Wayfarer List"), hwnd);
    EXPECT_EQ(FindWindowByTitle("RFinder Web Search"), nullptr);
    EXPECT_EQ(WindowFromHandle(hwnd), frame);
    EXPECT_EQ(WindowFromHandle(plain.GetSafeHwnd()), nullptr);

    // The answer tells whether a handler took the command: 1 here, 0 for 32999 below. The posted
    // command then raises getData from 1 to 2 once the loop runs.
    EXPECT_EQ(SendMessage(hwnd, WM_COMMAND, 32771, 0), 1);
    EXPECT_EQ(frame->getData, 1);
    EXPECT_EQ(SendMessage(hwnd, WM_COMMAND, 32999, 0), 0) << "no handler for that command";
    EXPECT_TRUE(PostMessage(hwnd, WM_COMMAND, 32771, 0));
    ASSERT_TRUE(suitetest::RunEventLoopUntil([&] { return frame->getData == 2; }));

    EXPECT_EQ(SendMessage(hwnd, WM_CLOSE, 0, 0), 0);
    // The frame can still be read here because wx deletes it only when the event loop next runs.
    // After the last wait in this test the pointer is dangling.
    EXPECT_TRUE(frame->closed);
    // Destroy() ends the window for messages at once, though wx deletes it later.
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(FindWindowByTitle("Wayfarer List"), nullptr);
    EXPECT_TRUE(suitetest::RunEventLoopUntil([] { return wxTopLevelWindows.IsEmpty(); }));
}

namespace {

// A target that is no window itself but shows one, as a document view shows its form.
class ShowsAWindow : public MessageTarget {
public:
    wxWindow* window = nullptr;
    // Reads the pointer at each call, so a target can gain or lose its window after its handle has
    // been handed out. Null means that it has none.
    wxWindow* GetTargetWindow() const override { return window; }
};

} // namespace

TEST(WxWindows, ATargetThatShowsAWindowAnswersForIt) {
    ShowsAWindow view;
    const HWND hwnd = view.GetSafeHwnd();
    EXPECT_EQ(WindowFromHandle(hwnd), nullptr) << "no window yet";
    EXPECT_TRUE(IsWindow(hwnd));

    auto* frame = new RadioFrame("Memories");
    view.window = frame;
    EXPECT_EQ(WindowFromHandle(hwnd), frame);
    // Sent to the view's handle, yet counted by the frame's own menu binding.
    EXPECT_EQ(SendMessage(hwnd, WM_COMMAND, 32771, 0), 1);
    EXPECT_EQ(frame->getData, 1);

    // The target's window closing ends the target for messages, as the window's own handle does.
    EXPECT_EQ(SendMessage(hwnd, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(frame->closed);
    EXPECT_EQ(TargetFromHandle(hwnd), nullptr);
    // Cleared before the loop runs and wx deletes the frame, so the view is not left with a
    // dangling pointer.
    view.window = nullptr;
    EXPECT_TRUE(suitetest::RunEventLoopUntil([] { return wxTopLevelWindows.IsEmpty(); }));
}

namespace {

int g_deleted = 0;

struct CountedException : Exception {
    using Exception::Exception;
    // Exceptions thrown by value run this destructor too, so the count is checked only for the
    // allocated case.
    ~CountedException() override { ++g_deleted; }
};

class Thrower : public MessageTarget {
public:
    // Must be set before a message arrives, since calling an empty std::function throws an
    // exception of its own.
    std::function<void()> action;
    LRESULT WindowProc(UINT, WPARAM, LPARAM) override {
        action();
        // Reached only when the action returns normally. An answer of 0 therefore comes from the
        // boundary and not from this handler.
        return 7;
    }
};

} // namespace

TEST(Boundaries, AnExceptionFromAHandlerIsReportedAndAnswersZero) {
    // One row for each kind of throw. The first three carry their own text to the box, while a
    // thrown int has none and gets the general sentence.
    const struct {
        const char* name;
        std::function<void()> action;
        wxString text;
    } cases[] = {
        {"by value", [] { throw CountedException("Check sum error."); }, "Check sum error."},
        {"allocated", [] { throw new CountedException("Allocated report"); }, "Allocated report"},
        {"std", [] { throw std::runtime_error("disk full"); }, "disk full"},
        {"other", [] { throw 5; }, "An unexpected error occurred."},
    };
    for (const auto& c : cases) {
        // The counter is shared by the whole file, so it starts again for each case.
        g_deleted = 0;
        Thrower target;
        target.action = c.action;
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        EXPECT_EQ(SendMessage(target.GetSafeHwnd(), 0x8001, 0, 0), 0) << c.name;
        ASSERT_EQ(boxes.Calls().size(), 1u) << c.name;
        EXPECT_EQ(boxes.Calls()[0].text, c.text) << c.name;
        // The mask keeps only the button bits, so the icon is not compared here.
        EXPECT_EQ(boxes.Calls()[0].style & MB_TYPEMASK, MB_OK) << c.name;
        if (std::string(c.name) == "allocated") {
            EXPECT_EQ(g_deleted, 1) << "the report deletes an allocated exception";
        }
    }
}

TEST(Boundaries, AnExceptionFromAWxEventHandlerIsReportedAndTheProgramGoesOn) {
    // A plain wx handler, not a MessageTarget, so the exception is raised in wx event dispatch and
    // not in a window procedure.
    wxEvtHandler handler;
    int after = 0;
    handler.Bind(
        wxEVT_MENU, [](wxCommandEvent&) { throw Exception("Your are required to do it first."); }, 1);
    handler.Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++after; }, 2);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    wxCommandEvent first(wxEVT_MENU, 1);
    // ProcessEvent has to return normally here. If the exception came through, the test would end
    // before the second event.
    handler.ProcessEvent(first);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Your are required to do it first.");
    wxCommandEvent second(wxEVT_MENU, 2);
    handler.ProcessEvent(second);
    EXPECT_EQ(after, 1);
}
