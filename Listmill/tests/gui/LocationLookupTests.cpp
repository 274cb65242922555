// The location lookup against a loopback geocoder: the request, one place, a choice among several in
// "Select Location", and the answers that locate nothing.
#include <wx/frame.h>
#include <wx/listbox.h>

#include "Listmill/RFinder.h"
#include "Listmill/RepeaterBook.h"
#include "Listmill/tests/gui/DirectoryTestSupport.h"
#include "Platform/MessageBox.h"
#include "testing/DialogAnswerer.h"

using namespace dirtest;

namespace {

// Address, latitude and longitude in the order GeocodeXml takes them. The coordinates stay texts
// because the view hands them back digit for digit.
const std::vector<std::string> kBoulder = {"Boulder, CO, USA", "40.0149856", "-105.2705456"};
const std::vector<std::string> kDenver = {"Denver, CO, USA", "39.7392358", "-104.990251"};

// Puts an RFinder view in a frame that is never shown, and calls its lookup directly, without the
// search dialog around it. The view keeps the coordinates of the last place taken, and several
// tests depend on that from one lookup to the next.
class LocationLookup : public DirectoryTest {
protected:
    void SetUp() override {
        DirectoryTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "list");
        view = new CRFinderView();
        ASSERT_TRUE(view->Create(frame));
    }
    void TearDown() override {
        frame->Destroy();
        DirectoryTest::TearDown();
    }
    wxFrame* frame = nullptr;
    CRFinderView* view = nullptr;
};

TEST_F(LocationLookup, OnePlaceIsTakenWithoutAsking) {
    server.Serve(kGeocodePath, GeocodeXml({kBoulder}));
    // The two spaces are deliberate: the request below carries %20%20, so the text goes out
    // without being trimmed or joined.
    EXPECT_EQ(view->GeocodeLocation("Boulder  CO"), "Boulder, CO, USA");
    EXPECT_EQ(view->GetChosenLatitude(), "40.0149856");
    EXPECT_EQ(view->GetChosenLongitude(), "-105.2705456");
    EXPECT_EQ(RequestsTo(kGeocodePath),
              std::vector<std::string>{"/maps/api/geocode/xml?key=GENERALKEY&address=Boulder%20%20CO"});

    // The RepeaterBook view asks with its own key.
    CRepeaterBookView rb;
    ASSERT_TRUE(rb.Create(frame));
    // A long place is cut to 120 characters before it is sent: of the 150 letters typed, the
    // request below holds 120.
    EXPECT_EQ(rb.GeocodeLocation(std::string(150, 'a')), "Boulder, CO, USA");
    const auto requests = RequestsTo(kGeocodePath);
    ASSERT_EQ(requests.size(), 2u);
    std::string expected = "/maps/api/geocode/xml?key=RBKEY&address=";
    expected.append(120, 'a');
    EXPECT_EQ(requests[1], expected);
}

TEST_F(LocationLookup, SeveralPlacesAreOfferedInTheAnswersOrder) {
    std::string xml = GeocodeXml({kBoulder, {"Nowhere", "1", "2"}, kDenver});
    // The middle result loses its geometry.
    const size_t from = xml.find("<geometry><location><lat>1<");
    // Removes everything from the opening geometry tag through its closing tag, whose own length
    // is the 11. The search for the end starts at the found place, so the first result's closing
    // tag is not taken by mistake. A result without coordinates must then be missing from the
    // choice.
    xml.erase(from, xml.find("</geometry>", from) + 11 - from);
    server.Serve(kGeocodePath, xml);

    // The order of the cases matters, because they share one view: the cancelled third case
    // expects Denver's latitude, which the second case left there.
    struct Case {
        int select; // -1: leave the selection as it opened
        int button;
        wxString result;
        wxString latitude;
    } cases[] = {{-1, wxID_OK, "Boulder, CO, USA", "40.0149856"},
                 {1, wxID_OK, "Denver, CO, USA", "39.7392358"},
                 {0, wxID_CANCEL, "", "39.7392358"}};
    for (const Case& c : cases) {
        std::vector<wxString> shown;
        suitetest::DialogAnswerer answer([&](wxDialog* d) -> int {
            // Without the list there is nothing to choose from, so the callback ends the dialog
            // instead of using a null pointer.
            auto* list = Item<wxListBox>(d, 1040);
            if (!list)
                return wxID_ABORT;
            EXPECT_EQ(d->GetTitle(), "Select Location");
            EXPECT_EQ(suitetest::CutTexts(d), std::vector<std::string>{});
            shown = suitetest::Entries(list);
            // The first place is selected as the dialog opens, which is why OK alone returns
            // Boulder in the first case.
            EXPECT_EQ(list->GetSelection(), 0);
            if (c.select >= 0)
                suitetest::Choose(list, c.select);
            Click(d, c.button);
            return ResultOf(d);
        });
        EXPECT_EQ(view->GeocodeLocation("Springfield"), c.result);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(shown, (std::vector<wxString>{"Boulder, CO, USA", "Denver, CO, USA"}));
        // A cancelled choice leaves the coordinates of the last one.
        EXPECT_EQ(view->GetChosenLatitude(), c.latitude);
    }
}

TEST_F(LocationLookup, AnswersThatLocateNothing) {
    const char* const unreadable =
        "The location service sent an answer that cannot be read: it is not a list of places.";
    // One answer from the server with the boxes it should cause. The view is asked with every
    // answer twice, first in normal mode and then in debug mode.
    struct Case {
        suitetest::LoopbackHttpServer::Response response;
        const char* message;   // said in any mode; null: none
        const char* debugText; // said in debug mode only; null: none
    } cases[] = {
        {{200, GeocodeXml({kBoulder, kDenver}, "ZERO_RESULTS"), "text/xml"}, nullptr, "bufStatus not OK"},
        {{200, "<GeocodeResponse><status>OK</status></GeocodeResponse>", "text/xml"}, nullptr, nullptr},
        {{200, "this is not XML", "text/plain"}, unreadable, nullptr},
        {{200, "", "text/xml"}, unreadable, nullptr},
        {{500, "server trouble", "text/plain"},
         "The location service could not be asked at its server 127.0.0.1.",
         nullptr},
    };
    // A lookup that succeeds comes first, so the view holds Denver's coordinates. The checks in
    // the loop then show that a failed lookup leaves them as they were.
    server.Serve(kGeocodePath, GeocodeXml({kDenver}));
    ASSERT_EQ(view->GeocodeLocation("Denver"), "Denver, CO, USA");
    // Normal mode has to come first, as the test switches debug mode on and does not switch it off
    // again.
    for (bool debug : {false, true}) {
        if (debug)
            SetDebug("RFinder");
        for (const Case& c : cases) {
            server.Serve(kGeocodePath, c.response);
            // Builds the boxes expected in this mode. The ZERO_RESULTS answer, for example, gives
            // none in normal mode and one in debug mode.
            std::vector<wxString> expected;
            if (c.message)
                expected.push_back(c.message);
            if (debug && c.debugText)
                expected.push_back(c.debugText);
            // Made anew for each case, so the calls counted below belong to this lookup alone,
            // with one OK queued for each expected box.
            plat::ScriptedMessageBoxes boxes;
            for (size_t i = 0; i < expected.size(); ++i)
                boxes.Answer(IDOK);
            // No "Select Location" either: a status other than OK ends the lookup before any choice.
            EXPECT_EQ(view->GeocodeLocation("Denver"), "") << c.response.body;
            EXPECT_EQ(view->GetChosenLatitude(), "39.7392358");
            // Fatal, because the loop below indexes the calls by the number expected.
            ASSERT_EQ(boxes.Calls().size(), expected.size()) << c.response.body;
            // Only the beginning is compared, so a message may go on with further detail.
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_TRUE(boxes.Calls()[i].text.StartsWith(expected[i])) << boxes.Calls()[i].text;
        }
    }
}

TEST_F(LocationLookup, CancelledChoiceInDebugModeSaysSo) {
    SetDebug("RFinder");
    server.Serve(kGeocodePath, GeocodeXml({kBoulder, kDenver}));
    // Cancel gives the same empty result as in normal mode; debug mode adds one box, for which one
    // answer is queued.
    suitetest::DialogAnswerer answer([](wxDialog* d) -> int {
        Click(d, wxID_CANCEL);
        return ResultOf(d);
    });
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(view->GeocodeLocation("Springfield"), "");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "nothing selected from list");
}

TEST_F(LocationLookup, WithoutAServiceAddressItSaysWhatIsMissing) {
    SetService(listmill::kGeocodeServerValue, "");
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    EXPECT_EQ(view->GeocodeLocation("Denver"), "");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The box has to name the setting that is missing, and the lookup has to stop before any
    // request is made.
    EXPECT_TRUE(boxes.Calls()[0].text.Contains("GeocodeServer"));
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace
