// The wizard pages' help: the library's help book opened at the page's context, nothing without a book; the
// shown pages' Help buttons.
#include <gtest/gtest.h>

#include <fstream>

#include <wx/html/helpfrm.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include "Comport/MfcimportApp.h"
#include "Comport/Portwiz.h"
#include "Platform/Help.h"
#include "WizardDriver.h"
#include "testing/DialogAnswerer.h"
#include "testing/HelpBook.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

// Checks the wizard's help on two levels. The first test asks CMfcimportApp directly for a
// context, once without a help book and once with one written beside the library's path. The
// second runs the real wizard through ImportData: a DialogAnswerer walks three pages and presses
// Help on each, while a timer plays the reader who closes the help viewer. Answerer and timer
// share the waiting flag and the stopwatch, and the timer collects the page names that the last
// check compares in order.
TEST(WizardHelp, ThePagesContextOpensInTheLibrarysBook) {
    const std::string folder = suitetest::MakeTempDir();
    CMfcimportApp app;
    app.InitInstance(folder + "/Portwiz.so");
    app.ShowHelp(nullptr, 1, 10); // no book: nothing to show
    EXPECT_TRUE(plat::ShownHelpPage(app.GetHelpFilePath()).empty());

    ASSERT_TRUE(
        suitetest::WriteHelpBook(folder + "/Portwiz.htb", {{"import_start.htm", 10}, {"columns.htm", 11}}));
    // The app is initialised again once the book is on disk, so the check does not rest on a
    // running app noticing a book that appears later.
    app.InitInstance(folder + "/Portwiz.so");
    app.ShowHelp(nullptr, 1, 11);
    EXPECT_TRUE(plat::ShownHelpPage(app.GetHelpFilePath()).EndsWith("#zip:columns.htm"))
        << plat::ShownHelpPage(app.GetHelpFilePath());
}

// The answerer callback and the timer callback take turns here: one sets waiting and blocks in
// WaitFor, the other clears it after the viewer has a page.
TEST(WizardHelp, EachPagesHelpButtonOpensItsContext) {
    const std::string folder = suitetest::MakeTempDir();
    ASSERT_TRUE(suitetest::WriteHelpBook(folder + "/Portwiz.htb",
                                         {{"skip.htm", 201}, {"delimiters.htm", 202}, {"columns.htm", 203}}));
    TheMfcimportApp().InitInstance(folder + "/Portwiz.so");
    const wxString book = TheMfcimportApp().GetHelpFilePath();
    std::ofstream(folder + "/list.tab") << "146.52\tA\n";
    wiztest::FakeView view;
    ImportDataStruct data{};
    data.owner = view.GetSafeHwnd();
    data.columnCount = 1;
    data.totalChannels = 10;
    // Over the modal wizard the viewer keeps the input until it is closed: the user reads it and closes it.
    std::vector<wxString> shown;
    bool waiting = false;
    wxStopWatch watch;
    wxTimer reader;
    reader.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* viewer = dynamic_cast<wxHtmlHelpFrame*>(w); viewer && viewer->IsShown()) {
                const wxString page = plat::ShownHelpPage(book);
                // A viewer without a page yet is looked at again on the next 10 ms tick. After 10
                // seconds it is closed anyway, so that a page that never loads ends in a failed
                // comparison and not in a hang.
                if (!page.empty() || watch.Time() > 10000) {
                    if (waiting)
                        shown.push_back(page.AfterLast(':'));
                    // Cleared before Close, so a later tick that still finds the viewer on screen
                    // adds no second entry for the same press.
                    waiting = false;
                    viewer->Close();
                }
            }
    });
    reader.Start(10);
    suitetest::DialogAnswerer answer([&](wxDialog* d) {
        wiztest::Driver wizard(d);
        for (int page = 0; page < 3; ++page) {
            if (page > 0)
                wizard.Next();
            // Restarted for each page, so the 10 seconds count from this press; both lines come
            // before the click because the timer may fire as soon as the click handles events.
            watch.Start();
            waiting = true;
            // The wizard's own Help button (a page's control may carry the same number).
            suitetest::Click(d->FindWindow(wxID_HELP));
            suitetest::WaitFor([&] { return !waiting; });
        }
        wizard.Cancel();
        return d->GetReturnCode();
    });
    const wchar_t* names[] = {L"Name"};
    int widths[] = {10};
    const wxString file = wxString::FromUTF8(folder + "/list.tab");
    EXPECT_FALSE(ImportData(data, const_cast<wchar_t**>(names), widths, file.wc_str(), wiztest::RecordRow));
    EXPECT_EQ(shown, (std::vector<wxString>{"skip.htm", "delimiters.htm", "columns.htm"}));
}
