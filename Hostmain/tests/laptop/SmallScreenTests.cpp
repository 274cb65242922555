// The program on a laptop's screen (1366x768): the radio menu settings window, opened from the FTM-300 menu,
// fits the screen; its pages keep their lists at their templates' sizes and scroll instead, and what they
// hold below the room left to them is reached by scrolling the page or by Tab.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <utility>
#include <vector>

#include <wx/choice.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>

#include "Hostmain/tests/program/ProgramHost.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/Resources.h"
#include "testing/DialogAnswerer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

constexpr UINT kRadioMenuSettings = 32776;
constexpr int kTabs = 1004;

class SmallScreen : public programtest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The main window where a user has moved it, a little down the screen; the settings window opens
        // centred on it.
        Frame()->SetSize(wxRect(150, 160, 1000, 600));
        suitetest::WaitFor([&] { return Frame()->GetScreenPosition().y >= 160; }, 2000);
    }
};

// The display's usable area, where the window opened.
wxRect ClientAreaOf(wxWindow* window) {
    const int display = wxDisplay::GetFromWindow(window);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

// What the user sees of a page: its client area, as far as its window and the display show it.
wxRect VisibleOnScreen(wxWindow* page) {
    wxRect shown(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
    wxWindow* top = wxGetTopLevelParent(page);
    shown.Intersect(wxRect(top->ClientToScreen(wxPoint(0, 0)), top->GetClientSize()));
    return shown.Intersect(ClientAreaOf(top));
}

// Where a control lies on screen. (The toolkit's own screen rectangle of a group box starts below its
// title.)
wxRect RectOnScreen(wxWindow* control) {
    return wxRect(control->GetParent()->ClientToScreen(control->GetPosition()), control->GetSize());
}

// The control of the page that lies lowest, the one a user scrolls down to last.
wxWindow* LowestControl(wxWindow* page) {
    wxWindow* lowest = nullptr;
    std::function<void(wxWindow*)> visit = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            if (!child->IsShown() || child->IsTopLevel())
                continue;
            if (dynamic_cast<wxControl*>(child) || dynamic_cast<plat::CSpreadSheet*>(child)) {
                if (!lowest || RectOnScreen(child).GetBottom() > RectOnScreen(lowest).GetBottom())
                    lowest = child;
            } else {
                visit(child);
            }
        }
    };
    visit(page);
    return lowest;
}

// Selects the tab of a page, as a click on it does, and waits for the focus to arrive in the page, as it does
// once the page is shown.
bool ShowPage(wxNotebook* tabs, int index) {
    wxWindow* page = tabs->GetPage(index);
    bool arrived = false;
    auto note = [&](wxChildFocusEvent& event) {
        event.Skip();
        arrived = arrived || event.GetWindow() == wxWindow::FindFocus();
    };
    page->Bind(wxEVT_CHILD_FOCUS, note);
    const bool selected = suitetest::SelectTab(tabs, index);
    if (selected)
        suitetest::WaitFor([&] { return arrived; }, 2000);
    EXPECT_TRUE(page->Unbind(wxEVT_CHILD_FOCUS, note));
    return selected;
}

// Drags the page's vertical scroll bar to its end, as the user does to see the page's foot. False, with a
// test failure, when the page shows no scroll bar.
bool ScrollToEnd(wxWindow* page) {
    GtkWidget* widget = page->GetHandle();
    GtkWidget* bar = GTK_IS_SCROLLED_WINDOW(widget)
                         ? gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(widget))
                         : nullptr;
    if (!bar || !gtk_widget_get_visible(bar)) {
        ADD_FAILURE() << "the page shows no scroll bar";
        return false;
    }
    GtkAdjustment* range = gtk_range_get_adjustment(GTK_RANGE(bar));
    gtk_range_set_value(GTK_RANGE(bar),
                        gtk_adjustment_get_upper(range) - gtk_adjustment_get_page_size(range));
    auto* scrolled = dynamic_cast<wxScrollHelperBase*>(page);
    suitetest::WaitFor(
        [scrolled] {
            int x = 0, y = 0;
            scrolled->GetViewStart(&x, &y);
            return y > 0;
        },
        2000);
    return true;
}

// Whether all of the control is in sight on the page.
::testing::AssertionResult InSight(wxWindow* control, wxWindow* page) {
    const wxRect where = RectOnScreen(control);
    const wxRect shown = VisibleOnScreen(page);
    if (shown.Contains(where))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "control " << control->GetName() << " at (" << where.x << "," << where.y << " " << where.width
           << "x" << where.height << ") lies outside what the page shows (" << shown.x << "," << shown.y
           << " " << shown.width << "x" << shown.height << ")";
}

// Clicks the grid's last row and checks that the click selected it.
void ClickLastRow(plat::CSpreadSheet* grid) {
    ASSERT_NE(grid, nullptr);
    wxGrid* sheet = grid->GetSheetGrid(grid->GetActiveSheet());
    const int last = sheet->GetNumberRows();
    ASSERT_TRUE(suitetest::ClickCell(grid, 1, last));
    EXPECT_EQ(sheet->GetGridCursorRow(), last - 1) << "the click did not reach the grid's last row";
}

// Checks the shown settings window: it lies on the screen, and each of its pages shows its lowest control
// once the page is scrolled to its foot; the grids at the feet of the APRS and GM pages take a click on their
// last rows there. Counts the pages that were taller than their room.
void CheckPagesReachable(wxDialog* d, int& tallPages) {
    // Where the window lies on screen as the display has it, with the frame the window manager puts round it.
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gtk_widget_get_window(d->GetHandle()), &frame);
    const wxRect onScreen(frame.x, frame.y, frame.width, frame.height);
    EXPECT_TRUE(ClientAreaOf(d).Contains(onScreen))
        << "the window at (" << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height
        << ") does not fit the screen";
    auto* tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(d, kTabs));
    ASSERT_NE(tabs, nullptr);
    for (size_t i = 0; i < tabs->GetPageCount(); ++i) {
        SCOPED_TRACE(tabs->GetPageText(i).utf8_string());
        if (!ShowPage(tabs, static_cast<int>(i)))
            continue;
        wxWindow* page = tabs->GetPage(i);
        wxWindow* lowest = LowestControl(page);
        if (!lowest) {
            ADD_FAILURE() << "an empty page";
            continue;
        }
        if (InSight(lowest, page))
            continue;
        ++tallPages;
        if (ScrollToEnd(page)) {
            EXPECT_TRUE(InSight(lowest, page));
        }
    }

    for (const auto& [at, grids] : {std::pair<int, std::vector<int>>{3, {1002}}, {5, {1021, 1013}}}) {
        ASSERT_TRUE(ShowPage(tabs, at));
        wxWindow* page = tabs->GetPage(at);
        for (int id : grids) {
            SCOPED_TRACE(id);
            auto* grid = dynamic_cast<plat::CSpreadSheet*>(plat::GetDlgItem(page, id));
            ASSERT_NE(grid, nullptr);
            if (!InSight(grid, page))
                ScrollToEnd(page);
            EXPECT_TRUE(InSight(grid, page));
            EXPECT_GE(grid->GetSize().y, grid->GetMinSize().y)
                << "the list is squeezed below its template's size";
            ClickLastRow(grid);
        }
    }
}

TEST_F(SmallScreen, SettingsWindowFitsTheScreenAndEveryPageScrollsToItsFoot) {
    ASSERT_LE(wxDisplay(0u).GetGeometry().GetHeight(), 768) << "a laptop test runs on a laptop's screen";
    int tallPages = 0;
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        CheckPagesReachable(d, tallPages);
        return wxID_CANCEL;
    });
    ASSERT_TRUE(ChooseMenu(kRadioMenuSettings));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_GT(tallPages, 0) << "no page was taller than the room left to it: the test shows nothing";
}

TEST_F(SmallScreen, TabIntoAControlBelowThePagesRoomBringsItIntoSight) {
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        auto* tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(d, kTabs));
        if (!tabs || !ShowPage(tabs, 3)) {
            ADD_FAILURE() << "no APRS page";
            return wxID_CANCEL;
        }
        wxWindow* page = tabs->GetPage(3);
        // From the message box's last field on to the message group list at the page's foot.
        wxWindow* field = plat::GetDlgItem(page, 1306);
        wxWindow* groups = plat::GetDlgItem(page, 1002);
        if (!field || !groups) {
            ADD_FAILURE() << "no message field or message group list";
            return wxID_CANCEL;
        }
        EXPECT_FALSE(InSight(groups, page)) << "the list is in sight already: the test shows nothing";
        wxWindow* at = field;
        for (int presses = 0; presses < 5 && at && !suitetest::HasFocus(groups); ++presses) {
            EXPECT_TRUE(suitetest::PressKey(at, WXK_TAB));
            suitetest::WaitFor([&] { return wxWindow::FindFocus() != at; }, 500);
            at = wxWindow::FindFocus();
        }
        EXPECT_TRUE(suitetest::HasFocus(groups)) << "Tab did not reach the message group list";
        EXPECT_TRUE(suitetest::WaitFor([&] { return InSight(groups, page); }, 2000));
        EXPECT_TRUE(InSight(groups, page));
        return wxID_CANCEL;
    });
    ASSERT_TRUE(ChooseMenu(kRadioMenuSettings));
    EXPECT_EQ(answer.calls, 1);
}

// Turns the mouse wheel down over the middle of the control, notch by notch, as the user does: the laptop
// display is this test's own, so the pointer is too.
void TurnWheelDownOver(wxWindow* control, int notches) {
    const wxRect where = RectOnScreen(control);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XTestFakeMotionEvent(display, -1, where.x + where.width / 2, where.y + where.height / 2, CurrentTime);
    for (int i = 0; i < notches; ++i) {
        XTestFakeButtonEvent(display, 5, True, CurrentTime);
        XTestFakeButtonEvent(display, 5, False, CurrentTime);
    }
    XSync(display, False);
    XCloseDisplay(display);
}

TEST_F(SmallScreen, TheWheelOverAListTheUserHasNotGoneIntoScrollsThePageAndKeepsTheListsValue) {
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        auto* tabs = dynamic_cast<wxNotebook*>(plat::GetDlgItem(d, kTabs));
        if (!tabs || !ShowPage(tabs, 3)) {
            ADD_FAILURE() << "no APRS page";
            return wxID_CANCEL;
        }
        wxWindow* page = tabs->GetPage(3);
        auto* speed = dynamic_cast<wxChoice*>(plat::GetDlgItem(page, 1297)); // "Com Port Speed"
        if (!speed) {
            ADD_FAILURE() << "no Com Port Speed list";
            return wxID_CANCEL;
        }
        EXPECT_FALSE(suitetest::HasFocus(speed));
        const int before = speed->GetSelection();
        TurnWheelDownOver(speed, 3);
        auto* scrolled = dynamic_cast<wxScrollHelperBase*>(page);
        EXPECT_TRUE(suitetest::WaitFor(
            [scrolled] {
                int x = 0, y = 0;
                scrolled->GetViewStart(&x, &y);
                return y > 0;
            },
            2000))
            << "the page did not scroll";
        EXPECT_EQ(speed->GetSelection(), before) << "the wheel changed a setting the user did not choose";
        return wxID_CANCEL;
    });
    ASSERT_TRUE(ChooseMenu(kRadioMenuSettings));
    EXPECT_EQ(answer.calls, 1);
}

} // namespace
