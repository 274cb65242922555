// How the directory windows wait for an online service: a slow service leaves the other windows usable,
// shows a progress window whose Cancel ends the search at once, and an answer that is not what was asked
// for is said, naming the service, without listing anything.
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "Listmill/RFinder.h"
#include "Listmill/RepeaterBook.h"
#include "Listmill/tests/gui/DirectoryTestSupport.h"
#include "Platform/MessageBox.h"
#include "testing/DialogAnswerer.h"

using namespace dirtest;

namespace {

constexpr const char* kExportPath = "/repeaters/downloads/Vnt/app_direct2.php";
constexpr const char* kRFinderPath = "/query.php";
// The text of the box that follows the error message when a directory window ends up with nothing
// to list.
const char* const kNoInformation = "There is no frequency information available in the list";
// The smallest list RepeaterBook's reader accepts in these tests: a header line and one repeater,
// fields split by bars and lines ended by CR LF.
const char* const kRepeaterBookList =
    "State ID|Receive Frequency|Transmit Frequency|Offset|Callsign\r\n08|146.94000|146.34000|-|W0ABC\r\n";

// The texts a window shows in its labels.
wxString LabelsOf(wxWindow* window) {
    // Only direct children are read; a label nested in a panel would be missed.
    wxString texts;
    for (wxWindow* child : window->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            texts += label->GetLabel() + "\n";
    return texts;
}

// The repeaters a directory window lists; -1 when it lists none.
int RecordCount(CWayfarerFrame* frame) {
    if (auto* view = dynamic_cast<CRepeaterBookView*>(frame->GetView()))
        return view->GetRecordCount();
    auto* view = dynamic_cast<CRFinderView*>(frame->GetView());
    // Gives -2 when the frame holds neither kind of view, so a wrong or absent view cannot pass
    // for the -1 of an empty list.
    return view ? view->GetRecordCount() : -2;
}

// Adds to the shared fixture a location that can be found and a menu command that counts its uses.
// Tests replace single server answers, so whatever they leave alone keeps working.
class DirectoryFetch : public DirectoryTest {
protected:
    void SetUp() override {
        // Has to run first: it creates the host that gets the menu bar and points the three
        // services at the loopback server.
        DirectoryTest::SetUp();
        server.Serve(kGeocodePath, GeocodeXml({{"Denver, CO, USA", "39.7392358", "-104.990251"}}));
        // The host's menu: one command the test can choose while a search waits.
        auto* menu = new wxMenu();
        menu->Append(wxID_ABOUT, "About");
        auto* bar = new wxMenuBar();
        bar->Append(menu, "Help");
        host->SetMenuBar(bar);
        host->Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ++commandsTaken; }, wxID_ABOUT);
    }
    // Opens a directory window, its search dialog filled by fill and confirmed with OK (and then cancelled,
    // should it stay open).
    CWayfarerFrame* Search(const wxString& title, const std::function<void(wxDialog*)>& fill) {
        suitetest::DialogAnswerer answer([&](wxDialog* d) -> int {
            fill(d);
            Click(d, wxID_OK);
            // A return code other than OK after the click means the dialog refused to close, as
            // after a failed place lookup. Without the Cancel the modal dialog would wait forever.
            if (d->GetReturnCode() != wxID_OK)
                Click(d, wxID_CANCEL);
            return ResultOf(d);
        });
        return Open(title);
    }
    static void RepeaterBookPlace(wxDialog* d) { SetText(d, 1015, "Denver"); }
    // Both dialogs take the place in box 1015; this one has two more boxes filled, 1005 and 1010.
    static void RFinderPlace(wxDialog* d) {
        SetText(d, 1005, "ham@example.org");
        SetText(d, 1010, "secret");
        SetText(d, 1015, "Denver");
    }

    int commandsTaken = 0;
};

TEST_F(DirectoryFetch, ASlowDirectoryShowsProgressLeavesTheMenusWorkingAndCancelsAtOnce) {
    // The export answers only after 40 seconds.
    suitetest::LoopbackHttpServer::Response slow{200, kRepeaterBookList, "text/plain"};
    slow.stallAfter = 0;
    // Far longer than the timer needs to find the progress window, so the answer cannot arrive
    // before Cancel is pressed.
    slow.stallMs = 40000;
    server.Serve(kExportPath, slow);

    // While the search waits: the progress window comes, the host's menu answers, then Cancel is pressed.
    bool cancelled = false;
    // The test itself is stuck inside Search while the directory is asked, so the user's actions
    // come from a timer whose events are handled during that wait.
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDialog* progress = suitetest::ShownModelessDialog("RepeaterBook");
        // Nothing is done until the progress window is up. The flag also turns away a tick that
        // arrives while the steps below handle events.
        if (!progress || cancelled)
            return;
        // Stopped before the menu and button are used, since WaitFor lets further events run and a
        // second pass would press Cancel again.
        watch.Stop();
        cancelled = true;
        // The progress window belongs to a request already on its way, and there is exactly one.
        EXPECT_EQ(RequestsTo(kExportPath).size(), 1u);
        EXPECT_TRUE(LabelsOf(progress).Contains("RepeaterBook")) << LabelsOf(progress);
        EXPECT_EQ(suitetest::LayoutProblems(progress), std::vector<std::string>{});
        EXPECT_TRUE(suitetest::ChooseMenuBarItem(host, wxID_ABOUT));
        EXPECT_TRUE(suitetest::WaitFor([&] { return commandsTaken == 1; }));
        // Cancel comes last, because it ends the search and takes away the window that the checks
        // above look at.
        EXPECT_TRUE(suitetest::ClickButton(progress, wxID_CANCEL));
    });
    watch.Start(20);

    plat::ScriptedMessageBoxes boxes;
    CWayfarerFrame* frame = Search("RepeaterBook Search", RepeaterBookPlace);
    // Needed when the progress window did not appear: the timer would otherwise still run, and its
    // handler uses locals of this test.
    watch.Stop();
    // Checked before the rest, as a search that failed for another reason would also give no
    // frame.
    ASSERT_TRUE(cancelled) << "no progress window while the directory was asked";
    // Cancel ends the search: no window, nothing said, the progress window gone.
    EXPECT_EQ(frame, nullptr);
    // The streamed text is evaluated only when the check fails, so Calls()[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;
    EXPECT_EQ(suitetest::ShownModelessDialog("RepeaterBook"), nullptr);
    EXPECT_EQ(commandsTaken, 1);
}

TEST_F(DirectoryFetch, ASlowLocationLookupCancelledKeepsTheSearchDialogOpen) {
    suitetest::LoopbackHttpServer::Response slow{200, GeocodeXml({{"Denver, CO, USA", "39.7", "-104.9"}}),
                                                 "text/xml"};
    slow.stallAfter = 0;
    slow.stallMs = 40000;
    // Replaces the quick answer from SetUp, so the wait now happens inside the search dialog,
    // before the directory's turn.
    server.Serve(kGeocodePath, slow);
    bool cancelled = false;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // The progress window carries the name of the service being waited for, here the geocoder
        // and not RepeaterBook.
        wxDialog* progress = suitetest::ShownModelessDialog("The location service");
        if (!progress || cancelled)
            return;
        watch.Stop();
        cancelled = true;
        EXPECT_TRUE(suitetest::ClickButton(progress, wxID_CANCEL));
    });
    watch.Start(20);
    bool stayedOpen = false;
    // Written out instead of using Search, because the dialog's state has to be looked at between
    // the OK and the Cancel.
    suitetest::DialogAnswerer answer([&](wxDialog* d) -> int {
        RepeaterBookPlace(d);
        Click(d, wxID_OK);
        // The click on OK returns once the lookup has been cancelled by the timer. Both conditions
        // count: the dialog has not accepted, and it is still on the screen.
        stayedOpen = d->GetReturnCode() != wxID_OK && d->IsShown();
        Click(d, wxID_CANCEL);
        return ResultOf(d);
    });
    plat::ScriptedMessageBoxes boxes;
    EXPECT_EQ(Open("RepeaterBook Search"), nullptr);
    watch.Stop();
    ASSERT_TRUE(cancelled) << "no progress window while the place was looked up";
    // The lookup ended without a word; the dialog stayed open for another try and nothing was searched.
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(RequestsTo(kExportPath).empty());
}

TEST_F(DirectoryFetch, AnswersThatCannotBeReadAreSaidNamingTheServiceAndListNothing) {
    const std::string html = "<html><body><h1>502 Bad Gateway</h1></body></html>";
    const std::string json = R"({"count":1,"results":[{"Frequency":"146.94000","Callsign":"W0ABC"}]})";
    // Seven cases spoil the directory's answer and four the geocoder's. A proper header is not
    // enough: the row Please|try|later has no frequency and makes the whole answer unreadable. An
    // empty body has its own message at each directory, while the location service treats it like
    // any other unreadable one.
    struct Case {
        const char* title; // the window searched in
        const char* path;  // the service answering
        std::string body;
        const char* message;
    } cases[] = {
        {"RepeaterBook Search", kExportPath, html,
         "RepeaterBook sent an answer that cannot be read: it is not a list of repeaters."},
        {"RepeaterBook Search", kExportPath, json,
         "RepeaterBook sent an answer that cannot be read: it is not a list of repeaters."},
        {"RepeaterBook Search", kExportPath,
         "State ID|Receive Frequency|Transmit Frequency\r\nPlease|try|later\r\n",
         "RepeaterBook sent an answer that cannot be read: it is not a list of repeaters."},
        {"RepeaterBook Search", kExportPath, "",
         "RepeaterBook is at this time returning no data.\n\nA solution is being worked on."},
        {"RFinder Web Search", kRFinderPath, html,
         "RFinder sent an answer that cannot be read: it is not a list of repeaters."},
        {"RFinder Web Search", kRFinderPath, "ID|Call|Frequency|City\nRows|follow|on|request\n",
         "RFinder sent an answer that cannot be read: it is not a list of repeaters."},
        {"RFinder Web Search", kRFinderPath, "", "RFinder sent an empty answer."},
        {"RepeaterBook Search", kGeocodePath, "this is not XML",
         "The location service sent an answer that cannot be read: it is not a list of places."},
        {"RFinder Web Search", kGeocodePath, json,
         "The location service sent an answer that cannot be read: it is not a list of places."},
        {"RepeaterBook Search", kGeocodePath, "",
         "The location service sent an answer that cannot be read: it is not a list of places."},
        {"RFinder Web Search", kGeocodePath, html,
         "The location service sent an answer that cannot be read: it is not a list of places."},
    };
    for (const Case& c : cases) {
        // Good answers are put back first, and the case's own goes in last so that it wins on a
        // shared path. The RFinder path needs no reset, as its geocoder cases stop before reaching
        // it.
        server.Serve(kGeocodePath, GeocodeXml({{"Denver, CO, USA", "39.7392358", "-104.990251"}}));
        server.Serve(kExportPath, kRepeaterBookList);
        server.Serve(c.path, c.body);
        // Turned into std::string because comparing two const char pointers would compare
        // addresses, not texts.
        const bool rfinder = std::string(c.title) == "RFinder Web Search";
        const bool geocoder = std::string(c.path) == kGeocodePath;
        const auto directoryRequests = [this] {
            return RequestsTo(kExportPath).size() + RequestsTo(kRFinderPath).size();
        };
        // One server serves all the cases and its request log keeps growing, so the count before
        // the search is the baseline.
        const size_t asked = directoryRequests();
        plat::ScriptedMessageBoxes boxes;
        // Enough for the directory cases, which show two boxes: the error, then the notice that
        // there is nothing to list. A geocoder case uses just one.
        boxes.Answer(IDOK).Answer(IDOK);
        CWayfarerFrame* frame = Search(c.title, rfinder ? RFinderPlace : RepeaterBookPlace);
        const auto& calls = boxes.Calls();
        // Fatal, since calls[0] is read next; the body is printed to tell which case failed.
        ASSERT_FALSE(calls.empty()) << c.body;
        EXPECT_EQ(calls[0].text, c.message) << c.body;
        if (geocoder) {
            // The place was not found: the dialog stayed open and was cancelled; the directory never asked.
            EXPECT_EQ(frame, nullptr) << c.body;
            EXPECT_EQ(calls.size(), 1u) << c.body;
            EXPECT_EQ(directoryRequests(), asked) << c.body;
            // There is no frame to look at or close in this case.
            continue;
        }
        // Unlike a failed lookup, a bad directory answer still opens the window, only with nothing
        // in it.
        ASSERT_NE(frame, nullptr) << c.body;
        EXPECT_EQ(calls[0].caption, rfinder ? "RFinder Error" : "RepeaterBook Error");
        ASSERT_EQ(calls.size(), 2u) << c.body;
        EXPECT_EQ(calls[1].text, kNoInformation);
        EXPECT_EQ(RecordCount(frame), -1) << c.body;
        frame->Close();
    }
}

TEST_F(DirectoryFetch, AServiceThatCannotBeReachedIsNamedWithItsServer) {
    int port = 0;
    {
        // Started just to obtain a port and gone at the end of the block, so a connection to that
        // port finds nobody listening.
        suitetest::LoopbackHttpServer gone;
        port = gone.Port();
    }
    // Only RepeaterBook's address changes. The geocoder still answers, so the search gets past the
    // dialog and fails at the directory.
    SetService(listmill::kRepeaterBookServerValue, "http://127.0.0.1:" + std::to_string(port));
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    CWayfarerFrame* frame = Search("RepeaterBook Search", RepeaterBookPlace);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    // Only the beginning is compared, which names the service and its server; whatever follows is
    // left open.
    EXPECT_TRUE(boxes.Calls()[0].text.StartsWith("RepeaterBook could not be asked at its server 127.0.0.1."))
        << boxes.Calls()[0].text;
    EXPECT_EQ(boxes.Calls()[1].text, kNoInformation);
    frame->Close();
}

// Neither of the first two lines has a frequency in its third field, so they are passed over; the
// third line has 146.940 there. One readable repeater is enough for the answer to count as a list.
TEST_F(DirectoryFetch, RFinderRowsWithoutAFrequencyAreNoChannels) {
    // An answer that starts with lines of another format: only the repeaters are listed.
    server.Serve(kRFinderPath, "RFinder repeater list|version 2\n"
                               "ID|Call|Frequency|City\n"
                               "1|W0ABC|146.940|Denver|CO||||||||-|0.600|100.0|0|FM|3||\n");
    CWayfarerFrame* frame = Search("RFinder Web Search", RFinderPlace);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CRFinderView*>(frame->GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetRecordCount(), 1);
    // The sheet must agree with the record count, so the skipped lines leave no blank rows behind.
    ASSERT_EQ(view->GetGrid()->GetMaxRows(), 1);
    // Column 2 is the frequency, shown with five decimals although the answer gave three.
    EXPECT_EQ(Cell(view->GetGrid(), 2, 1), "146.94000");
    frame->Close();
}

} // namespace
