// The RFinder window end to end: the search dialog (account, place or route, waypoints, settings and the
// earlier version's key), the requests a loopback server receives, the rows and records, and the errors.
#include <wx/listbox.h>
#include <wx/spinbutt.h>

#include "Dialogkit/GroupCheck.h"
#include "Listmill/CheckComboBox.h"
#include "Listmill/RFinder.h"
#include "Listmill/tests/gui/DirectoryTestSupport.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "testing/DialogAnswerer.h"

using namespace dirtest;

namespace {

const char* const kNoInformation = "There is no frequency information available in the list";
// The queries carry this hash where the password would be, so the expected requests are built with
// it.
const std::string kSecretHash = "5eb65d433a752f20d1da4eb86c784c8a"; // MD5 of "secret"

// One repeater per line, with fields split by bars and counted from 0: 1 is the callsign, 2 the
// frequency, 12 the direction, 13 an offset or transmit frequency, 14 and 15 the tones, and 17 the
// band code. Each of the four rows takes a different way through the offset, tone and band rules,
// which the first test checks row by row.
std::string RFinderAnswer() {
    return "1|W0\"ABC\"|146.940|Denver|CO|Front Range|39.7|-104.9|DRC|linked|Open|x|-|0.600|100.0|0|FM|3||\n"
           "2|K0SPL|146.940|Denver|CO|||||||x|-|147.390|0.0|0|FM|3||\n"
           "3|N0DV|447.000|Boulder|CO||40.0|-105.2|club|gateway|has dstar and AllStar|x|+||0|023|YSF "
           "digital|5||\n"
           "4|W9LONG|52.525|Chicago|IL||||||" +
           std::string(150, 'n') + "|x||||||9||\n";
}

// Runs the whole search against the loopback server. Place and route queries get the same four
// repeaters, so the tests tell the two kinds apart by the requests and the stored settings. Pages
// that would open in the browser are collected in a vector instead.
class RFinderWindow : public DirectoryTest {
protected:
    void SetUp() override {
        DirectoryTest::SetUp();
        server.Serve(kGeocodePath, GeocodeXml({{"Denver, CO, USA", "39.7392358", "-104.990251"}}));
        server.Serve("/query.php", RFinderAnswer());
        server.Serve("/routequery.php", RFinderAnswer());
        // The opener is shared by the program and this one points into the fixture, so the
        // previous one is kept and put back in TearDown.
        previousOpener = listmill::SetBrowserOpener([this](const wxString& url) { opened.push_back(url); });
    }
    void TearDown() override {
        listmill::SetBrowserOpener(previousOpener);
        DirectoryTest::TearDown();
    }
    // Opens the search window, lets the test fill in the dialog, and presses OK. The return value
    // is the list window, or null if none was opened. The check for cut texts runs before the test
    // changes anything, so every search made this way also tests the dialog's layout.
    CWayfarerFrame* Search(const std::function<void(wxDialog*)>& fill) {
        suitetest::DialogAnswerer answer([&](wxDialog* d) -> int {
            EXPECT_EQ(suitetest::CutTexts(d), std::vector<std::string>{});
            fill(d);
            Click(d, wxID_OK);
            return ResultOf(d);
        });
        return Open("RFinder Web Search");
    }
    static void Account(wxDialog* d) {
        SetText(d, 1005, "ham@example.org");
        SetText(d, 1010, "secret");
    }
    static wxString StoredText(const char* name) {
        return plat::Registry::User().ReadString(listmill::kRFinderKey, name).value_or("<none>");
    }
    static DWORD Stored(const char* name) {
        return plat::Registry::User().ReadDword(listmill::kRFinderKey, name).value_or(0xFFFF);
    }
    static wxString KeptPassword(const wxString& user) {
        wxString secret = "<none>";
        plat::Secrets().Lookup(listmill::kRFinderPasswordService, user, secret);
        return secret;
    }
    static std::vector<wxString> Waypoints(wxDialog* d) {
        std::vector<wxString> out;
        auto* list = Item<wxListBox>(d, 1061);
        for (unsigned i = 0; i < list->GetCount(); ++i)
            out.push_back(list->GetString(i));
        return out;
    }

    std::vector<wxString> opened;
    listmill::BrowserOpener previousOpener;
};

TEST_F(RFinderWindow, LocationSearchListsTheRepeaters) {
    // Nothing is stored yet, so these are the dialog's own defaults: the Location group (1050) is
    // on, the Route group (1053) is off with its fields disabled, and the route width is 10.
    CWayfarerFrame* frame = Search([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "RFinder Web Search");
        EXPECT_EQ(Item<wxWindow>(d, 1038)->GetLabel(), "Click here");
        EXPECT_EQ(Item<wxTextCtrl>(d, 1065)->GetValue(), "10");
        EXPECT_EQ(Item<CGroupCheck>(d, 1050)->GetCheck(), BST_CHECKED);
        EXPECT_EQ(Item<CGroupCheck>(d, 1053)->GetCheck(), BST_UNCHECKED);
        EXPECT_FALSE(Item<wxWindow>(d, 1054)->IsEnabled());
        EXPECT_TRUE(Item<wxWindow>(d, 1015)->IsEnabled());
        Account(d);
        SetText(d, 1015, "Denver CO");
        // Larger than the search allows: the request below asks for a radius of 90, while the
        // setting keeps the 150 that was typed.
        SetText(d, 1016, "150");
    });
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(RequestsTo(kGeocodePath),
              std::vector<std::string>{"/maps/api/geocode/xml?key=GENERALKEY&address=Denver%20CO"});
    // The coordinates are the geocoder's texts passed on unchanged, the at sign is escaped as %40,
    // and the password appears as its hash.
    EXPECT_EQ(
        RequestsTo("/query.php"),
        std::vector<std::string>{"/query.php?lat=39.7392358&lon=-104.990251&radius=90&email=ham%40example.org"
                                 "&pass=" +
                                 kSecretHash + "&vers=VntR1.0"});
    EXPECT_EQ(StoredText("UserId"), "ham@example.org");
    // The place is stored as the geocoder named it, not as it was typed.
    EXPECT_EQ(StoredText("Location"), "Denver, CO, USA");
    EXPECT_EQ(StoredText("Radius"), "150");
    // 0 stands for a search around a place; a route search stores 1.
    EXPECT_EQ(Stored("RouteLocation"), 0u);
    EXPECT_EQ(Stored("RouteWidth"), 10u);
    // The password is in the keyring, not in the settings.
    EXPECT_EQ(KeptPassword("ham@example.org"), "secret");
    EXPECT_EQ(StoredText("Password"), "<none>");

    auto* view = dynamic_cast<CRFinderView*>(frame->GetView());
    ASSERT_NE(view, nullptr);
    plat::CSpreadSheet* grid = view->GetGrid();
    // Fatal, because the checks below read rows 1 to 4.
    ASSERT_EQ(grid->GetMaxRows(), 4);
    EXPECT_EQ(grid->GetMaxCols(), 15);
    // Row 0 holds the column headings.
    EXPECT_EQ(Cell(grid, 5, 0), "Callsign\n(Name)");
    EXPECT_EQ(Cell(grid, 11, 0), "Repeater Notes\n(Comment)");
    EXPECT_EQ(Cell(grid, 13, 0), "Latitude");
    // The item data belongs to the current column, so the column is chosen first.
    grid->SetCol(14);
    EXPECT_EQ(grid->GetColItemData(), 156);
    EXPECT_EQ(view->GetNameList()->GetCount(), 6u);

    // Row 1: an offset in field 13 and "-": Minus; the quotes of the answer are gone.
    const StdMemory* rec = RecordOf(grid, 1);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(plat::ReadUtf16LE(rec->Bytes() + 15, 15), "W0ABC");
    // The unary plus turns the record's field into a plain number for the comparison.
    EXPECT_EQ(+rec->offsetFrequency, 600000u);
    EXPECT_EQ(+rec->offsetDirection, 1);
    // 146.940 MHz less the offset of 0.600 gives 146.340 MHz, kept in hertz.
    EXPECT_EQ(+rec->txFrequency, 146340000u);
    EXPECT_EQ(+rec->toneMode, 1);
    // Tones are stored as an index: 100.0 becomes 12.
    EXPECT_EQ(+rec->ctcssTone, 12);
    EXPECT_EQ(Cell(grid, 1, 1), "144MHz");
    // Two fields are joined here, the notes in field 10 first and then field 9.
    EXPECT_EQ(Cell(grid, 11, 1), "Open linked");
    EXPECT_EQ(Cell(grid, 12, 1), "DRC");
    EXPECT_EQ(Cell(grid, 8, 1), "Denver");
    EXPECT_EQ(+rec->column86Value, 1);
    EXPECT_EQ(+rec->latitudeFlag, 1);
    // The record does not hold the decimal text exactly, so a small difference is allowed.
    EXPECT_NEAR(rec->latitude, 39.7, 1e-4);

    // Row 2: field 13 inside the band: Split with that transmit frequency; tone "0.0" leaves index 8.
    rec = RecordOf(grid, 2);
    // The minus in the direction field does not count here: 147.390 is a frequency of its own, so
    // no offset is kept.
    EXPECT_EQ(+rec->offsetDirection, 5);
    EXPECT_EQ(+rec->offsetFrequency, 0u);
    EXPECT_EQ(+rec->txFrequency, 147390000u);
    EXPECT_EQ(Cell(grid, 4, 2), "Split");
    EXPECT_EQ(+rec->toneMode, 0);
    EXPECT_EQ(+rec->ctcssTone, 8);
    EXPECT_EQ(+rec->column86Value, 0);

    // Row 3: band 5 without field 13: 5 MHz, Plus; DCS; dstar in lower case makes it DV.
    rec = RecordOf(grid, 3);
    EXPECT_EQ(+rec->offsetFrequency, 5000000u);
    EXPECT_EQ(+rec->offsetDirection, 2);
    // 447.000 MHz plus the 5 MHz of its band gives 452.000 MHz.
    EXPECT_EQ(+rec->txFrequency, 452000000u);
    EXPECT_EQ(Cell(grid, 4, 3), "Plus");
    EXPECT_EQ(+rec->toneMode, 3);
    // DCS codes are stored as an index too, and 023 is index 0.
    EXPECT_EQ(+rec->dcsCodeLow, 0);
    EXPECT_EQ(+rec->operatingMode, kOperatingModeDV);
    // The word YSF in field 16 decides this column, ahead of the band that code 5 would give.
    EXPECT_EQ(Cell(grid, 1, 3), "Yaesu System Fusion");

    // Row 4: an unknown band code gives no band; the notes are cut to 80 characters.
    rec = RecordOf(grid, 4);
    EXPECT_EQ(Cell(grid, 1, 4), "");
    EXPECT_EQ(+rec->offsetDirection, 0);
    // Without a direction or an offset the repeater transmits and receives on the same frequency.
    EXPECT_EQ(+rec->txFrequency, +rec->rxFrequency);
    EXPECT_EQ(Cell(grid, 11, 4), wxString('n', 80));
    EXPECT_EQ(rec->GetComment(), wxString('n', 80));

    std::vector<wxString> bands;
    // Four rows give five entries: rows 1 and 2 share 144MHz, row 3 counts for 420MHz, DStar,
    // AllStar and Yaesu System Fusion, and row 4 adds none. They are looked up one by one, so
    // their order does not matter.
    view->GetBandFilter()->GetCheckedTexts(bands);
    EXPECT_EQ(bands.size(), 5u);
    for (const char* band : {"144MHz", "420MHz", "DStar", "AllStar", "Yaesu System Fusion"})
        EXPECT_NE(std::find(bands.begin(), bands.end(), band), bands.end()) << band;
    frame->Close();
}

TEST_F(RFinderWindow, RouteSearchSendsTheRouteAndShowsItsPreview) {
    plat::Registry& registry = plat::Registry::User();
    // Written before the window opens, because the dialog fills its fields from the settings as it
    // comes up. RouteLocation 1 makes it open on the Route group.
    registry.WriteString(listmill::kRFinderKey, "UserId", "ham@example.org");
    registry.WriteString(listmill::kRFinderKey, "RouteStart", "Denver, CO");
    registry.WriteString(listmill::kRFinderKey, "RouteEnd", "Dallas, TX");
    registry.WriteDword(listmill::kRFinderKey, "RouteLocation", 1);
    registry.WriteDword(listmill::kRFinderKey, "RouteWidth", 25);
    // The keyring entry is found by the user name, so it has to match the UserId written above.
    plat::Secrets().Store(listmill::kRFinderPasswordService, "ham@example.org", "secret");
    // Spaces are escaped, commas stay as they are, and waypoints are joined by a bar in the order
    // they were added. The preview page and the query must both carry exactly this text.
    const std::string route =
        "origin=Denver,%20CO&destination=Dallas,%20TX&waypoints=Limon,%20CO|Amarillo,%20TX";

    CWayfarerFrame* frame = Search([&](wxDialog* d) {
        EXPECT_EQ(Item<wxTextCtrl>(d, 1005)->GetValue(), "ham@example.org");
        EXPECT_EQ(Item<wxTextCtrl>(d, 1010)->GetValue(), "secret");
        EXPECT_EQ(Item<CGroupCheck>(d, 1053)->GetCheck(), BST_CHECKED);
        EXPECT_EQ(Item<CGroupCheck>(d, 1050)->GetCheck(), BST_UNCHECKED);
        EXPECT_FALSE(Item<wxWindow>(d, 1015)->IsEnabled());
        EXPECT_EQ(Item<wxSpinButton>(d, 1066)->GetValue(), 25);
        EXPECT_EQ(Item<wxTextCtrl>(d, 1065)->GetValue(), "25");
        EXPECT_EQ(Item<wxTextCtrl>(d, 1054)->GetValue(), "Denver, CO");
        // Each press of Add (1058) moves the entry to the list and empties the field, as the check
        // after the loop shows.
        for (const char* place : {"Limon, CO", "Amarillo, TX"}) {
            SetText(d, 1057, place);
            Click(d, 1058);
        }
        EXPECT_EQ(Item<wxTextCtrl>(d, 1057)->GetValue(), "");
        // Opens the route's preview page, which reaches the opener set in SetUp rather than a
        // browser.
        Click(d, 1067);
    });
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], wxString::FromUTF8(server.Url("/showroute.php?") + route));
    // A route is sent by its place names, so nothing has to be located first.
    EXPECT_TRUE(RequestsTo(kGeocodePath).empty());
    EXPECT_EQ(RequestsTo("/routequery.php"),
              std::vector<std::string>{"/routequery.php?email=ham%40example.org&pass=" + kSecretHash +
                                       "&vers=VntVX1&radius=25&" + route});
    auto* view = dynamic_cast<CRFinderView*>(frame->GetView());
    EXPECT_TRUE(view->IsRouteSearch());
    EXPECT_EQ(view->GetRecordCount(), 4);
    EXPECT_EQ(Stored("RouteLocation"), 1u);
    // The route's width is sent as the radius and is also stored under that name, besides its own
    // value.
    EXPECT_EQ(StoredText("Radius"), "25");
    EXPECT_EQ(Stored("RouteWidth"), 25u);
    frame->Close();
}

TEST_F(RFinderWindow, WaypointButtons) {
    // The controls live only while the dialog is open, so the whole test runs inside this
    // callback. List positions count from 0, so w1 is at 0 and w8 at 7.
    suitetest::DialogAnswerer answer([&](wxDialog* d) -> int {
        wxWindow* add = Item<wxWindow>(d, 1058);
        auto* list = Item<wxListBox>(d, 1061);
        Click(d, 1053); // the Route group
        Click(d, 1053); // clicked again it stays the search
        EXPECT_EQ(Item<CGroupCheck>(d, 1053)->GetCheck(), BST_CHECKED);
        EXPECT_TRUE(Item<wxWindow>(d, 1061)->IsEnabled());
        EXPECT_EQ(Item<CGroupCheck>(d, 1050)->GetCheck(), BST_UNCHECKED);
        Click(d, 1058); // an empty entry adds nothing
        EXPECT_TRUE(Waypoints(d).empty());
        for (int i = 1; i <= 8; ++i) {
            SetText(d, 1057, wxString::Format("w%d", i));
            Click(d, 1058);
        }
        // Eight is the most: a ninth cannot be added.
        SetText(d, 1057, "w9");
        EXPECT_EQ(Waypoints(d).size(), 8u);
        // The button is off although the entry holds a text, so the limit alone decides.
        EXPECT_FALSE(add->IsEnabled());
        // Nothing chosen yet: the moves do nothing.
        const std::vector<wxString> added = Waypoints(d);
        EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
        // 1064 moves the selected waypoint down and 1062 moves it up.
        Click(d, 1064);
        Click(d, 1062);
        EXPECT_EQ(Waypoints(d), added);

        suitetest::Choose(list, 7);
        Click(d, 1059); // the last one goes; the new last is selected
        EXPECT_EQ(Waypoints(d).size(), 7u);
        EXPECT_EQ(list->GetSelection(), 6);
        EXPECT_TRUE(add->IsEnabled());
        // Takes out w3 at position 2; w4 moves up into its place and is selected there.
        suitetest::Choose(list, 2);
        Click(d, 1059);
        EXPECT_EQ(list->GetSelection(), 2);
        EXPECT_EQ(list->GetString(2), "w4");

        const std::vector<wxString> before = Waypoints(d);
        suitetest::Choose(list, static_cast<int>(before.size()) - 1);
        Click(d, 1064); // down from the last: nothing
        EXPECT_EQ(Waypoints(d), before);
        suitetest::Choose(list, 0);
        Click(d, 1062); // up from the first: nothing
        EXPECT_EQ(Waypoints(d), before);
        // Swaps w1 with w2 below it. The selection follows w1 to position 1, so the next press of
        // Up moves the same waypoint back and restores the order.
        Click(d, 1064);
        EXPECT_EQ(list->GetSelection(), 1);
        EXPECT_EQ(list->GetString(0), "w2");
        EXPECT_EQ(list->GetString(1), "w1");
        Click(d, 1062);
        EXPECT_EQ(Waypoints(d), before);
        EXPECT_EQ(list->GetSelection(), 0);

        // Empties the list in one step, whatever is selected.
        Click(d, 1060);
        EXPECT_TRUE(Waypoints(d).empty());
        ClickCheck(d, 1050, true); // back to the Location group
        EXPECT_EQ(Item<CGroupCheck>(d, 1053)->GetCheck(), BST_UNCHECKED);
        EXPECT_FALSE(Item<wxWindow>(d, 1061)->IsEnabled());
        Click(d, wxID_CANCEL);
        return ResultOf(d);
    });
    EXPECT_EQ(Open("RFinder Web Search"), nullptr);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(server.Requests().empty());
    // Cancel writes nothing, not even the key itself.
    EXPECT_FALSE(plat::Registry::User().KeyExists(listmill::kRFinderKey));
}

TEST_F(RFinderWindow, EarlierSettingsMoveOverAndTheClearPasswordGoes) {
    plat::Registry& registry = plat::Registry::User();
    // The earlier key held the password as plain text beside the other values.
    registry.WriteString(listmill::kRFinderOldKey, "UserId", "old@example.org");
    registry.WriteString(listmill::kRFinderOldKey, "Password", "oldpw");
    registry.WriteString(listmill::kRFinderOldKey, "Radius", "30");
    registry.WriteString(listmill::kRFinderOldKey, "Location", "Limon, CO");
    // The callback changes nothing, so OK searches with exactly the values that were moved over.
    CWayfarerFrame* frame = Search([](wxDialog* d) {
        EXPECT_EQ(Item<wxTextCtrl>(d, 1005)->GetValue(), "old@example.org");
        EXPECT_EQ(Item<wxTextCtrl>(d, 1010)->GetValue(), "oldpw");
        EXPECT_EQ(Item<wxTextCtrl>(d, 1016)->GetValue(), "30");
        EXPECT_EQ(Item<wxTextCtrl>(d, 1015)->GetValue(), "Limon, CO");
        // Both keys are gone by the time the dialog shows, so the move happens before the user
        // presses anything.
        EXPECT_FALSE(plat::Registry::User().KeyExists(listmill::kRFinderOldKey));
        EXPECT_FALSE(plat::Registry::User().KeyExists(listmill::kRFinderOldParentKey));
    });
    ASSERT_NE(frame, nullptr);
    frame->Close();
    EXPECT_EQ(KeptPassword("old@example.org"), "oldpw");
    EXPECT_EQ(StoredText("Password"), "<none>");

    // A password an earlier version left in clear under the current key is read, then kept in the keyring.
    plat::Secrets().Remove(listmill::kRFinderPasswordService, "old@example.org");
    registry.WriteString(listmill::kRFinderKey, "Password", "clearpw");
    frame = Search([](wxDialog* d) { EXPECT_EQ(Item<wxTextCtrl>(d, 1010)->GetValue(), "clearpw"); });
    ASSERT_NE(frame, nullptr);
    frame->Close();
    EXPECT_EQ(KeptPassword("old@example.org"), "clearpw");
    EXPECT_EQ(StoredText("Password"), "<none>");
    // The radius 30 of the earlier key went out; an empty radius goes out as 10.
    const auto queries = RequestsTo("/query.php");
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_NE(queries[0].find("&radius=30&"), std::string::npos);
    // Hashed here because the constant at the top fits just the password "secret".
    EXPECT_NE(queries[0].find("&pass=" + listmill::HashPasswordHex("oldpw")), std::string::npos);
}

// A desktop without a keyring: nothing can be kept there.
class NoKeyring : public plat::ISecretStore {
public:
    plat::SecretStatus Store(const wxString&, const wxString&, const wxString&) override {
        return plat::SecretStatus::NoKeyring;
    }
    // Leaves the text it was given as it was, so the caller has to go by the status and not by the
    // text.
    plat::SecretStatus Lookup(const wxString&, const wxString&, wxString&) override {
        return plat::SecretStatus::NoKeyring;
    }
    plat::SecretStatus Remove(const wxString&, const wxString&) override {
        return plat::SecretStatus::NoKeyring;
    }
};

TEST_F(RFinderWindow, WithoutAKeyringTheEarlierPasswordStaysWhereItWasUntilOneTakesIt) {
    plat::Registry& registry = plat::Registry::User();
    registry.WriteString(listmill::kRFinderOldKey, "UserId", "old@example.org");
    registry.WriteString(listmill::kRFinderOldKey, "Password", "oldpw");
    registry.WriteString(listmill::kRFinderOldKey, "Radius", "30");
    registry.WriteString(listmill::kRFinderOldKey, "Location", "Limon, CO");
    {
        // Stands in for the program's secret store until the end of this block; the search after
        // it has a working keyring again.
        plat::ScopedSecretStore none{std::make_unique<NoKeyring>()};
        // The first run moves the other settings to the current key. The second has to put the
        // dialog together from both places: the user name from the current key and the password
        // from the earlier one.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            suitetest::DialogAnswerer answer([](wxDialog* d) -> int {
                EXPECT_EQ(Item<wxTextCtrl>(d, 1005)->GetValue(), "old@example.org");
                EXPECT_EQ(Item<wxTextCtrl>(d, 1010)->GetValue(), "oldpw");
                EXPECT_EQ(Item<wxTextCtrl>(d, 1016)->GetValue(), "30");
                EXPECT_EQ(Item<wxTextCtrl>(d, 1015)->GetValue(), "Limon, CO");
                // The dialog is cancelled in both runs, so what moved did so on opening and not
                // because of a search.
                Click(d, wxID_CANCEL);
                return ResultOf(d);
            });
            EXPECT_EQ(Open("RFinder Web Search"), nullptr);
            EXPECT_EQ(answer.calls, 1);
            // The rest moved; the password is written nowhere new, and stays only where it was.
            EXPECT_EQ(StoredText("UserId"), "old@example.org");
            EXPECT_EQ(StoredText("Radius"), "30");
            EXPECT_EQ(StoredText("Location"), "Limon, CO");
            EXPECT_EQ(StoredText("Password"), "<none>");
            // The earlier key has to survive with this one value, as the password would otherwise
            // be lost.
            EXPECT_EQ(registry.EnumValues(listmill::kRFinderOldKey), std::vector<wxString>{"Password"});
        }
    }
    // Once a keyring runs, the search stores the password there and the earlier key goes.
    CWayfarerFrame* frame = Search([](wxDialog* d) {
        // The callback sets just the place. The password is still read from the earlier key and
        // goes to the keyring when the search is made.
        EXPECT_EQ(Item<wxTextCtrl>(d, 1010)->GetValue(), "oldpw");
        SetText(d, 1015, "Denver");
    });
    ASSERT_NE(frame, nullptr);
    frame->Close();
    EXPECT_EQ(KeptPassword("old@example.org"), "oldpw");
    EXPECT_EQ(StoredText("Password"), "<none>");
    EXPECT_FALSE(registry.KeyExists(listmill::kRFinderOldKey));
    EXPECT_FALSE(registry.KeyExists(listmill::kRFinderOldParentKey));
}

TEST_F(RFinderWindow, RadiusLimits) {
    // An empty radius and a zero both go out as 10. The second pass opens with what the first one
    // stored, so all the fields are filled in again.
    for (const char* radius : {"", "0"}) {
        CWayfarerFrame* frame = Search([&](wxDialog* d) {
            Account(d);
            SetText(d, 1015, "Denver");
            SetText(d, 1016, radius);
        });
        ASSERT_NE(frame, nullptr);
        frame->Close();
    }
    const auto queries = RequestsTo("/query.php");
    ASSERT_EQ(queries.size(), 2u);
    for (const auto& q : queries)
        EXPECT_NE(q.find("&radius=10&"), std::string::npos) << q;
}

TEST_F(RFinderWindow, ErrorsAreShownAndListNothing) {
    // A null message means that the wording is not fixed and the box just has to say something.
    struct Case {
        suitetest::LoopbackHttpServer::Response response;
        const char* message;
    } cases[] = {
        {{200, "Error: \"Incorrect Username or Password\""},
         "RFinder reports incorrect Username or Password.\n\nCheck Username and Passord and try again."},
        {{200, "status OVER_QUERY_LIMIT"},
         "RFinder failed to return repeater list due to internal error with RFinder.\nError: "
         "OVER_QUERY_LIMIT\n\nContact RFinder for more information."},
        {{200, "\"\""}, "RFinder sent an empty answer."},
        {{500, "trouble"}, nullptr},
    };
    for (const Case& c : cases) {
        server.Serve("/query.php", c.response);
        plat::ScriptedMessageBoxes boxes;
        // Two boxes come up for each case, the error itself and then the one about the empty list,
        // and each needs its answer.
        boxes.Answer(IDOK).Answer(IDOK);
        CWayfarerFrame* frame = Search([](wxDialog* d) {
            Account(d);
            SetText(d, 1015, "Denver");
        });
        // The list window opens even though the search failed.
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(boxes.Calls().size(), 2u) << c.response.body;
        EXPECT_EQ(boxes.Calls()[0].caption, "RFinder Error");
        if (c.message)
            EXPECT_EQ(boxes.Calls()[0].text, c.message);
        else
            EXPECT_FALSE(boxes.Calls()[0].text.empty());
        EXPECT_EQ(boxes.Calls()[1].text, kNoInformation);
        // A failed search leaves the count at -1, which is not the same as a list with 0 rows.
        EXPECT_EQ(dynamic_cast<CRFinderView*>(frame->GetView())->GetRecordCount(), -1);
        frame->Close();
    }
}

TEST_F(RFinderWindow, ARouteTooLongIsNotSent) {
    plat::ScriptedMessageBoxes boxes;
    // One answer for the box about the length and one for the box about the empty list that
    // follows.
    boxes.Answer(IDOK).Answer(IDOK);
    CWayfarerFrame* frame = Search([](wxDialog* d) {
        Account(d);
        ClickCheck(d, 1053, true);
        // The two ends and eight waypoints make 99 + 99 + 8 * 40 = 518 characters before any
        // parameter names are added.
        SetText(d, 1054, wxString('s', 99));
        SetText(d, 1055, wxString('e', 99));
        for (int i = 0; i < 8; ++i) {
            SetText(d, 1057, wxString('w', 40));
            Click(d, 1058);
        }
    });
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_TRUE(boxes.Calls()[0].text.StartsWith("The route is too long"));
    EXPECT_EQ(boxes.Calls()[1].text, kNoInformation);
    // The length is checked before sending, so the server sees no route query at all.
    EXPECT_TRUE(RequestsTo("/routequery.php").empty());
    frame->Close();
}

TEST_F(RFinderWindow, APlaceNotFoundKeepsTheDialogOpen) {
    server.Serve(kGeocodePath, GeocodeXml({}, "ZERO_RESULTS"));
    suitetest::DialogAnswerer answer([](wxDialog* d) -> int {
        Account(d);
        SetText(d, 1015, "Atlantis");
        Click(d, wxID_OK);
        // A return code of 0 after OK shows that the dialog has not been ended, so the user can
        // correct the place.
        EXPECT_EQ(d->GetReturnCode(), 0);
        // The dialog is still open at this point and has to be closed by the test.
        Click(d, wxID_CANCEL);
        return ResultOf(d);
    });
    EXPECT_EQ(Open("RFinder Web Search"), nullptr);
    EXPECT_TRUE(RequestsTo("/query.php").empty());
    // The account typed in is not stored either, since no search was made.
    EXPECT_FALSE(plat::Registry::User().KeyExists(listmill::kRFinderKey));
}

} // namespace
