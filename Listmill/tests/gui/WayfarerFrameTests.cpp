// The list-window frame inside a real MDI parent that stands for the host's main frame: the view chosen by
// the title, a cancelled search leaving no window, and the notices the host receives.
#include <vector>

#include <gtest/gtest.h>
#include <wx/mdi.h>

#include "Listmill/BaseView.h"
#include "Listmill/WayfarerFrame.h"
#include "testing/TestEnv.h"

namespace {

// Notes each message before passing it on, so a test can check both how often the frame reported
// something and what came last.
class HostFrame : public wxMDIParentFrame, public plat::MessageTarget {
public:
    HostFrame() : wxMDIParentFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(900, 700)) {}
    std::vector<std::pair<UINT, WPARAM>> received;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        received.emplace_back(message, wParam);
        return plat::MessageTarget::WindowProc(message, wParam, lParam);
    }
    // Counts from the start or from the last clear of received, so a test that wants only later
    // messages has to clear the list first.
    int Count(UINT message) const {
        int n = 0;
        for (const auto& r : received)
            n += r.first == message;
        return n;
    }
};

// Replaces the real view and its dialog. The frame makes the view itself through the registered
// factory, so a test can only steer it through static members. These outlive a test, and each test
// that counts updates resets the counter first.
class SearchView : public CBaseView {
public:
    static inline bool searchAnswer = true;
    static inline int initialUpdates = 0;
    UINT GetCloseNotification() const override { return UM_REPEATERBOOK_FRAME_CLOSED; }
    bool RunSearchDialog() override { return searchAnswer; }
    void OnInitialUpdate() override {
        ++initialUpdates;
        CBaseView::OnInitialUpdate();
    }
};

class WayfarerFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before any frame is created, because the frame gets its view for this kind of
        // list from the factory.
        CWayfarerFrame::RegisterView(ListKind::RepeaterBook, [] { return new SearchView(); });
        host = new HostFrame();
        host->Show();
    }
    void TearDown() override { host->Destroy(); }
    BOOL Open(CWayfarerFrame* frame, const wxString& title) {
        return frame->Create1(wxString(), title, 0x50CF0000, wxRect(), host);
    }
    HostFrame* host = nullptr;
};

// The title must match exactly: other letter case, other words and one trailing space are each
// refused. No view is initialised and the host hears of no closing.
TEST_F(WayfarerFrameTest, OnlyAListTitleMakesAWindow) {
    SearchView::initialUpdates = 0;
    const wxString titles[] = {"repeaterbook search", "Something else", "RepeaterBook Search "};
    for (const auto& title : titles) {
        auto* frame = new CWayfarerFrame();
        EXPECT_FALSE(Open(frame, title)) << title;
    }
    EXPECT_EQ(SearchView::initialUpdates, 0);
    EXPECT_EQ(host->Count(UM_REPEATERBOOK_FRAME_CLOSED), 0);
}

TEST_F(WayfarerFrameTest, CancelledSearchLeavesNoWindow) {
    SearchView::searchAnswer = false;
    SearchView::initialUpdates = 0;
    EXPECT_FALSE(Open(new CWayfarerFrame(), "RepeaterBook Search"));
    // Put back at once, before the checks, so that the next test finds a search that succeeds.
    SearchView::searchAnswer = true;
    // The condition never comes true, so the loop runs for its full time and pending window
    // deletions can take place before the host is examined.
    suitetest::RunEventLoopUntil([] { return false; }, 100);
    EXPECT_EQ(host->GetActiveChild(), nullptr);
    EXPECT_EQ(SearchView::initialUpdates, 0);
    EXPECT_EQ(host->Count(UM_REPEATERBOOK_FRAME_CLOSED), 0);
}

// Closing must send the host exactly one notice.
TEST_F(WayfarerFrameTest, ClosingTellsTheHostOnce) {
    SearchView::initialUpdates = 0;
    auto* frame = new CWayfarerFrame();
    ASSERT_TRUE(Open(frame, "RepeaterBook Search"));
    EXPECT_EQ(SearchView::initialUpdates, 1);
    ASSERT_NE(frame->GetView(), nullptr);
    EXPECT_EQ(frame->GetView()->GetParent(), frame);

    // Opening the window has already sent messages, so the list is emptied to count only those
    // caused by the two activations. The lParam of WM_MDIACTIVATE names the window being
    // activated: the host's handle brings no menu change, the frame's own brings one.
    host->received.clear();
    ::SendMessage(frame->GetSafeHwnd(), WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(host->GetSafeHwnd()));
    EXPECT_EQ(host->Count(WM_MDISETMENU), 0);
    ::SendMessage(frame->GetSafeHwnd(), WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(frame->GetSafeHwnd()));
    ASSERT_EQ(host->Count(WM_MDISETMENU), 1);
    EXPECT_EQ(host->received.back().second, 1000u);

    frame->Close();
    EXPECT_EQ(host->Count(UM_REPEATERBOOK_FRAME_CLOSED), 1);
    // Gives the closed frame time to be deleted; its destruction must not send the notice again.
    suitetest::RunEventLoopUntil([] { return false; }, 100);
    EXPECT_EQ(host->Count(UM_REPEATERBOOK_FRAME_CLOSED), 1);
}

} // namespace
