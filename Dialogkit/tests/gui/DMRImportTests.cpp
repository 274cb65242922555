// The DMR directory dialogs against a loopback directory: the query, the grid, what the owner is sent on
// Apply and close, and what a failed or unreadable answer does.
#include <gtest/gtest.h>

#include <memory>

#include <cstddef>
#include <cstring>

#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "Dialogkit/DMRImport.h"
#include "Dialogkit/tests/gui/DialogTestSupport.h"
#include "Platform/CommandIds.h"
#include "Platform/Grid/SpreadSheet.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Respack/Respack.h"
#include "Services/ServiceFactory.h"
#include "Sheetbase/StdMemory.h"
#include "testing/FakeBandPlan.h"
#include "testing/HttpServer.h"
#include "testing/TestEnv.h"
#include "testing/UserActions.h"

namespace {

using dktest::Click;
using dktest::FakeView;
using dktest::Sent;

// The contacts dialog keeps its Country, State and City values under this key, from which the next
// dialog fills its fields.
const char* const kContactsKey = "Software\\Vantrel V5\\Wavesmith\\DMRContacts";
const char* const kRepeatersKey = "Software\\Vantrel V5\\Wavesmith\\DMRRepeaters";

// Each odd record stands for one case: texts too long for their fields, an id sent as a string, a
// missing first name, a null surname and an unknown member. The count of 3 disagrees with the five
// results on purpose of the checks, which expect five rows. Tests address these records by row, so
// their order matters.
const char* const kUsers = R"({"count": 3, "results": [
 {"id": 3112345, "callsign": "K2ABC", "fname": "Ann", "surname": "Miller", "city": "Albany",
  "state": "New York", "country": "United States"},
 {"id": 3112346, "callsign": "W2XYZ", "fname": "Christopher Alexander Johnson", "surname": "Smith",
  "city": "A city with a very long name that goes on and on and on past it", "state": "New York",
  "country": "United States"},
 {"id": "3112347", "callsign": "N2Q", "surname": null, "city": "Troy", "state": "New York",
  "country": "United States", "extra": 1},
 {"id": 3112348, "callsign": "KC2D", "fname": "Dan", "surname": "Ng", "city": "Utica", "state": "New York",
  "country": "United States"},
 {"id": 3112349, "callsign": "KD2E", "fname": "Eve", "surname": "Ode", "city": "Rome", "state": "New York",
  "country": "United States"}]})";

// Row 1 has a minus offset and a name that is too long, row 2 an offset in whole MHz, row 3 none,
// row 4 a frequency the fake owner refuses and row 5 an offset in kHz with its colour code as a
// string. The Apply tests pick rows by these numbers.
const char* const kRepeaters = R"({"results": [
 {"frequency": "146.940", "offset": "-0.600", "callsign": "W2ABC-REPEATER-LONG", "color_code": 12,
  "ts_linked": "TS1 TS2", "city": "Albany", "state": "New York", "country": "United States",
  "details": "Brandmeister"},
 {"frequency": "444.100", "offset": "+5", "callsign": "K2B", "color_code": 1, "details": ""},
 {"frequency": "146.520", "offset": "0", "callsign": "K2C", "color_code": 0},
 {"frequency": "28.400", "offset": "0", "callsign": "HF"},
 {"frequency": "147.000", "offset": "+600", "callsign": "K2E", "color_code": "3"}]})";

// A band plan whose parser hands back small whole numbers as they are, as some parsers do.
class RawNumberBandPlan : public suitetest::FakeBandPlan {
public:
    // With this parser "+5" comes back as 5 and "+600" as 600, not as hertz, so the dialog itself
    // has to settle the unit. Texts with a decimal point are no whole numbers and take the base
    // parser's way.
    LONG ParseFrequency(const wxString& text) override {
        long v = 0;
        if (text.ToLong(&v) && v >= 0 && v < 1000)
            return v;
        return FakeBandPlan::ParseFrequency(text);
    }
};

// Reading goes through the grid's current cell, so the call leaves that cell on the last row of
// the column. Row 0 holds the headings and is left out: element 0 of the result is grid row 1.
std::vector<wxString> Column(plat::CSpreadSheet* grid, int col) {
    std::vector<wxString> out;
    for (int row = 1; row <= grid->GetMaxRows(); ++row) {
        grid->SetCol(col);
        grid->SetRow(row);
        out.push_back(grid->GetText());
    }
    return out;
}

// Selects rows as the user does: a click on the first, Ctrl+click on each further one.
void SelectRows(plat::CSpreadSheet* grid, std::initializer_list<int> rows) {
    int modifiers = wxMOD_NONE;
    for (int row : rows) {
        suitetest::ClickCell(grid, 1, row, modifiers);
        modifiers = wxMOD_CONTROL;
    }
}

// Replaces what an edit box holds by typing; an empty text is typed as Delete over the old one.
void TypeInto(wxWindow* edit, const wxString& text) {
    // An empty text has no keys to send, so without this branch the old contents would stay in the
    // box.
    if (text.empty())
        suitetest::PressKey(edit, WXK_DELETE);
    else
        suitetest::TypeKeys(edit, text);
}

// The directory address in the registry points at a loopback server, and a fake view plays the
// dialogs' owner. Tests make dialogs through Make, which records them for TearDown, and drive them
// by control id as a user would.
class DMRDirectory : public testing::Test {
protected:
    void SetUp() override {
        // The address must be stored before a search is made; a dialog that finds none asks
        // nothing and reports an error.
        plat::Registry::User().WriteString(kDMRDirectoryKey, kDMRDirectoryValue,
                                           wxString::FromUTF8(server.Url("/")));
        server.Serve("/api/dmr/user/", kUsers);
        server.Serve("/api/dmr/repeater/", kRepeaters);
    }
    // A dialog that has closed and destroyed itself leaves a null weak reference, so it is not
    // destroyed twice. Destroy only schedules the deletion of a top-level window, hence the event
    // loop, which runs while the view and the server still exist.
    void TearDown() override {
        for (wxWeakRef<wxDialog>& d : open)
            if (d)
                d->Destroy();
        suitetest::RunEventLoopUntil([] { return wxTopLevelWindows.IsEmpty(); }, 2000);
    }

    // Makes the dialog as its caller does and waits until it is on screen, laid out whole.
    template <class D> D* Make() {
        auto* d = new D(view.GetSafeHwnd());
        open.push_back(d);
        EXPECT_TRUE(d->Create());
        d->Show();
        // The dialog outlives this call: what its idle handler sets must too.
        auto idle = std::make_shared<bool>(false);
        d->Bind(wxEVT_IDLE, [idle](wxIdleEvent& e) {
            *idle = true;
            // Skipping lets the dialog's own idle processing go on.
            e.Skip();
        });
        // Being shown is not enough: the first idle event comes once pending events are handled,
        // and the layout is checked only then. EXPECT is used because the ASSERT macros return
        // without a value, which a method returning a pointer does not allow.
        EXPECT_TRUE(suitetest::RunEventLoopUntil([&] { return d->IsShownOnScreen() && *idle; }, 5000));
        EXPECT_EQ(suitetest::LayoutProblems(d), std::vector<std::string>{});
        return d;
    }
    static plat::CSpreadSheet* Grid(wxDialog* d) {
        return dynamic_cast<plat::CSpreadSheet*>(plat::GetDlgItem(d, 1107));
    }
    // The search fields as the user fills them: a country from the list (or typed when the list lacks
    // it), state and city typed.
    static void Fill(wxDialog* d, const wxString& country, const wxString& state, const wxString& city) {
        // The search for the name is case-sensitive. An empty country that is not in the list ends
        // up in TypeInto, which clears the box.
        auto* countries = dynamic_cast<wxComboBox*>(plat::GetDlgItem(d, 1112));
        if (countries->FindString(country, true) != wxNOT_FOUND)
            suitetest::Choose(countries, country);
        else
            TypeInto(countries, country);
        TypeInto(plat::GetDlgItem(d, 1104), state);
        TypeInto(plat::GetDlgItem(d, 1105), city);
    }
    static wxString Text(wxDialog* d, int id) {
        return dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(d, id))->GetValue();
    }

    suitetest::LoopbackHttpServer server;
    FakeView view;
    // Weak references, because a dialog may be gone before the test ends.
    std::vector<wxWeakRef<wxDialog>> open;
};

// A city without a state is dropped, as "Berlin" is here, and without a country there is no
// address at all, not even the host. The base ends with a slash and the path begins with one, yet
// the result has a single slash between them.
TEST(DMRDirectoryQuery, ValuesAreEncodedAndCityGoesOnlyWithState) {
    const struct {
        const char* country;
        const char* state;
        const char* city;
        const char* query;
    } cases[] = {
        {"United States", "New York", "", "/api/dmr/user/?country=United%20States&state=New%20York"},
        {"Germany", "", "Berlin", "/api/dmr/user/?country=Germany"},
        {"Germany", "Bayern", "M\xC3\xBCnchen",
         "/api/dmr/user/?country=Germany&state=Bayern&city=M%C3%BCnchen"},
        // A value cannot add a parameter of its own.
        {"Chad&state=x", "a=b", "c#d", "/api/dmr/user/?country=Chad%26state%3Dx&state=a%3Db&city=c%23d"},
        {"", "New York", "Albany", ""},
    };
    for (const auto& c : cases) {
        const std::string url = dialogkit::DMRDirectoryDialog::SearchUrl(
            "https://dir.example/", "/api/dmr/user/", wxString::FromUTF8(c.country),
            wxString::FromUTF8(c.state), wxString::FromUTF8(c.city));
        EXPECT_EQ(url, *c.query ? std::string("https://dir.example") + c.query : "") << c.country;
    }
}

TEST_F(DMRDirectory, ContactsSearchFillsTheGridAndRemembersTheFields) {
    auto* d = Make<CDMRContacts>();
    auto* country = dynamic_cast<wxComboBox*>(plat::GetDlgItem(d, 1112));
    EXPECT_EQ(country->GetCount(), 165u);
    EXPECT_EQ(country->GetString(0), "Algeria"); // shown sorted
    EXPECT_NE(country->FindString("Korea Republic of"), wxNOT_FOUND);
    plat::CSpreadSheet* grid = Grid(d);
    EXPECT_EQ(grid->GetMaxCols(), 7);
    EXPECT_EQ(grid->GetUserColAction(), 1);
    // Row 0 is the heading row, so this reads the title of column 4.
    grid->SetRow(0);
    grid->SetCol(4);
    EXPECT_EQ(grid->GetText(), "Last Name");

    Fill(d, "United States", "New York", "");
    ASSERT_TRUE(Click(d, wxID_OK));
    EXPECT_EQ(server.Requests(),
              std::vector<std::string>{"/api/dmr/user/?country=United%20States&state=New%20York"});
    EXPECT_EQ(grid->GetMaxRows(), 5);
    // An id gives the same text whether the answer holds it as a number or as a string, as in the
    // third record.
    EXPECT_EQ(Column(grid, 1),
              (std::vector<wxString>{"3112345", "3112346", "3112347", "3112348", "3112349"}));
    EXPECT_EQ(Column(grid, 3)[2], ""); // missing
    EXPECT_EQ(Column(grid, 4)[2], ""); // null
    EXPECT_EQ(Column(grid, 7)[0], "United States");

    plat::Registry& r = plat::Registry::User();
    // The "?" fallback tells a value that was not written from one stored empty, which matters for
    // City below: an empty field must be saved too.
    EXPECT_EQ(r.ReadString(kContactsKey, "Country").value_or("?"), "United States");
    EXPECT_EQ(r.ReadString(kContactsKey, "State").value_or("?"), "New York");
    EXPECT_EQ(r.ReadString(kContactsKey, "City").value_or("?"), "");

    // The next dialog starts with what was searched.
    auto* again = Make<CDMRContacts>();
    EXPECT_EQ(dynamic_cast<wxComboBox*>(plat::GetDlgItem(again, 1112))->GetValue(), "United States");
    EXPECT_EQ(Text(again, 1104), "New York");
}

TEST_F(DMRDirectory, ContactsApplySendsOneRecordPerSelectedRow) {
    auto* d = Make<CDMRContacts>();
    Fill(d, "United States", "New York", "");
    Click(d, wxID_OK);
    plat::CSpreadSheet* grid = Grid(d);

    std::vector<DMRCONTACT> got;
    WPARAM count = 0;
    // The message carries the number of records in wParam and the address of the first in lParam.
    view.answer = [&](UINT message, WPARAM n, LPARAM records) -> LRESULT {
        if (message == UM_DMR_CONTACTS_APPLY) {
            // The array belongs to the dialog: copied during the call.
            count = n;
            const auto* p = reinterpret_cast<const DMRCONTACT*>(records);
            got.assign(p, p + n);
        }
        return 0;
    };
    // Rows 1, 3 and 5 do not touch, so they form three selections, and each selection becomes one
    // record.
    SelectRows(grid, {1, 3, 5});
    ASSERT_TRUE(Click(d, 1108));
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(plat::ReadUtf16(got[0].id, 8), "3112345");
    EXPECT_EQ(plat::ReadUtf16(got[0].callsign, 10), "K2ABC");
    EXPECT_EQ(plat::ReadUtf16(got[0].fname, 25), "Ann");
    EXPECT_EQ(plat::ReadUtf16(got[0].country, 25), "United States");
    EXPECT_EQ(plat::ReadUtf16(got[1].city, 50), "Troy");
    EXPECT_EQ(plat::ReadUtf16(got[2].surname, 25), "Ode");
    // Every unit after a terminator is zero.
    for (const DMRCONTACT& c : got) {
        // The record is read as one run of UTF-16 units. The widths below must follow the order
        // and sizes of the fields in DMRCONTACT, since their running sum in "at" finds where each
        // field starts.
        const auto* units = reinterpret_cast<const char16_t*>(&c);
        const size_t widths[] = {8, 10, 25, 25, 50, 50, 25};
        size_t at = 0;
        for (size_t w : widths) {
            bool ended = false;
            for (size_t i = 0; i < w; ++i) {
                if (ended) {
                    EXPECT_EQ(units[at + i], 0) << "field at " << at;
                }
                // The flag is set after the check, so the terminator itself is not tested but the
                // units after it are. "K2ABC" in its ten-unit field ends at unit 5, and units 6 to
                // 9 must be zero.
                ended = ended || units[at + i] == 0;
            }
            // A terminator must lie within the field: the seven digits of an id and their
            // terminator fill its eight units exactly.
            EXPECT_TRUE(ended);
            at += w;
        }
    }
    EXPECT_EQ(grid->GetSelectionCount(), 0); // cleared

    // Long texts arrive cut to their fields.
    SelectRows(grid, {2});
    Click(d, 1108);
    ASSERT_EQ(count, 1u);
    // A field of 25 units holds 24 characters and a terminator, so the 29-character name arrives
    // as "Christopher Alexander Jo".
    EXPECT_EQ(plat::ReadUtf16(got[0].fname, 25), wxString("Christopher Alexander Johnson").Left(24));
    EXPECT_EQ(plat::ReadUtf16(got[0].city, 50).length(), 49u);

    // A block of two rows is refused, and an empty record takes its place.
    suitetest::ClickCell(grid, 1, 1);
    // Shift extends the first click to a block, which is one selection two rows high, unlike the
    // separate selections that Ctrl makes. The owner is still sent a count of 1, with an all-zero
    // record.
    suitetest::ClickCell(grid, 1, 2, wxMOD_SHIFT);
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Click(d, 1108);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Rowcount greater than 1");
    ASSERT_EQ(count, 1u);
    DMRCONTACT zero;
    // memcmp compares every byte, so the whole object is cleared, including padding if there is
    // any.
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&got[0], &zero, sizeof zero), 0);
}

TEST_F(DMRDirectory, SelectAllAndUnselect) {
    auto* d = Make<CDMRContacts>();
    Fill(d, "United States", "", "");
    Click(d, wxID_OK);
    plat::CSpreadSheet* grid = Grid(d);
    Click(d, 1109);
    EXPECT_EQ(grid->GetSelectionCount(), 5); // one selection per row, as Apply takes them
    for (int row = 1; row <= 5; ++row) {
        grid->SetRow(row);
        EXPECT_TRUE(grid->GetSelModeSelected()) << row;
    }
    Click(d, 1110);
    EXPECT_EQ(grid->GetSelectionCount(), 0);
    EXPECT_FALSE(d->GetAcceleratorTable()->IsOk()); // no main window names a language module

    // With the host's language module the dialog takes its accelerators, Ctrl+A's command selecting every
    // row too.
    auto* main = new dktest::FakeMainFrame(GetLangResInst());
    d = Make<CDMRContacts>();
    Fill(d, "United States", "", "");
    Click(d, wxID_OK);
    grid = Grid(d);
    EXPECT_EQ(main->asked, 1);
    EXPECT_TRUE(d->GetAcceleratorTable()->IsOk());
    // The key goes to a button rather than the grid, so the rows are selected by the dialog's
    // accelerator and not by a key the grid handles itself.
    suitetest::PressKey(plat::GetDlgItem(d, 1110), 'a', wxMOD_CONTROL);
    grid->SetRow(3);
    EXPECT_TRUE(grid->GetSelModeSelected());
    // TearDown destroys only the dialogs that Make recorded, so the frame is destroyed here.
    main->Destroy();
}

TEST_F(DMRDirectory, FailedAndUnreadableAnswersSaySoAndKeepTheGrid) {
    const char* const kUnreadable =
        "DMR Directory sent an answer that cannot be read: it is not a list of contacts.";
    auto* d = Make<CDMRContacts>();
    // A good search comes first, so that the grid has rows which the failures below could lose.
    Fill(d, "United States", "New York", "");
    Click(d, wxID_OK);
    plat::CSpreadSheet* grid = Grid(d);
    ASSERT_EQ(grid->GetMaxRows(), 5);

    // The cases are an HTTP error, an empty body, a body that is no JSON, JSON without results,
    // results that are no list, and a good answer that is not asked for because the country is
    // empty. An empty body has its own text and caption; the other unreadable ones share one
    // message.
    const struct {
        suitetest::LoopbackHttpServer::Response response;
        const char* country;
        const char* text;
        const char* caption;
    } cases[] = {
        {{404, "gone"}, "Canada", "Error", "Contact Error"},
        {{200, ""},
         "Canada",
         "An error has occurred.\nThe DMR directory is not returning any data at this time.",
         "DMR Directory Error"},
        {{200, "<html>busy</html>"}, "Canada", kUnreadable, "Contact Error"},
        {{200, R"({"count": 0})"}, "Canada", kUnreadable, "Contact Error"},
        {{200, R"({"results": 5})"}, "Canada", kUnreadable, "Contact Error"},
        {{200, kUsers}, "", "Error", "Contact Error"}, // no country: no address
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.response.body);
        // The new response replaces the one served at this path before, so it must be set before
        // the click.
        server.Serve("/api/dmr/user/", c.response);
        Fill(d, c.country, "Ontario", "");
        plat::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        Click(d, wxID_OK);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.text);
        EXPECT_EQ(boxes.Calls()[0].caption, c.caption);
        EXPECT_EQ(Column(grid, 2)[0], "K2ABC");
        // The fields are remembered whatever the search gave.
        EXPECT_EQ(plat::Registry::User().ReadString(kContactsKey, "Country").value_or("?"), c.country);
    }

    // Without a directory address nothing is asked.
    plat::Registry::User().DeleteValue(kDMRDirectoryKey, kDMRDirectoryValue);
    // The earlier searches have already left requests behind, so the count is compared rather than
    // checked for zero.
    const size_t asked = server.Requests().size();
    plat::ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Fill(d, "Canada", "", "");
    Click(d, wxID_OK);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Contact Error");
    EXPECT_EQ(server.Requests().size(), asked);
}

TEST_F(DMRDirectory, ASlowDirectoryShowsProgressAndItsCancelEndsTheSearchAtOnce) {
    auto* d = Make<CDMRContacts>();
    Fill(d, "United States", "New York", "");
    ASSERT_TRUE(Click(d, wxID_OK));
    plat::CSpreadSheet* grid = Grid(d);
    ASSERT_EQ(grid->GetMaxRows(), 5);

    // The directory answers only after 40 seconds.
    suitetest::LoopbackHttpServer::Response slow{200, R"({"results": []})", "application/json"};
    slow.stallAfter = 0;
    slow.stallMs = 40000;
    server.Serve("/api/dmr/user/", slow);
    bool cancelled = false;
    wxTimer watch;
    // Click on the search button returns only when the search is over, so the progress window has
    // to be found and cancelled from a timer that fires while the search runs.
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDialog* progress = suitetest::ShownModelessDialog("DMR Directory");
        // The first ticks may come before the progress window is up; they do nothing and the next
        // one, 20 ms later, looks again.
        if (!progress || cancelled)
            return;
        // The timer is stopped and the flag set before the click on Cancel, so that events handled
        // during that click cannot start a second cancel.
        watch.Stop();
        cancelled = true;
        // The search cannot be asked again meanwhile.
        EXPECT_FALSE(d->IsEnabled());
        EXPECT_EQ(suitetest::LayoutProblems(progress), std::vector<std::string>{});
        EXPECT_TRUE(suitetest::ClickButton(progress, wxID_CANCEL));
    });
    watch.Start(20);
    // No answer is scripted, since a cancelled search must show no message box.
    plat::ScriptedMessageBoxes boxes;
    Fill(d, "Canada", "", "");
    Click(d, wxID_OK);
    // If no progress window came up the timer is still running, and its handler refers to locals
    // of this test.
    watch.Stop();
    ASSERT_TRUE(cancelled) << "no progress window while the directory was asked";
    // Nothing said, the grid as it was, the dialog ready for another search.
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;
    EXPECT_EQ(suitetest::ShownModelessDialog("DMR Directory"), nullptr);
    EXPECT_EQ(Column(grid, 2)[0], "K2ABC");
    EXPECT_TRUE(d->IsEnabled());
    EXPECT_EQ(plat::Registry::User().ReadString(kContactsKey, "Country").value_or("?"), "Canada");
}

TEST_F(DMRDirectory, ClosingTellsTheOwner) {
    for (UINT expected : {UM_DMR_CONTACTS_CANCEL, UM_DMR_REPEATERS_CANCEL}) {
        // What the previous round sent is dropped, so the count below belongs to this dialog
        // alone.
        view.sent.clear();
        svc::ScopedServiceOverride plan(svc::BandPlanService,
                                        [] { return std::make_unique<suitetest::FakeBandPlan>(); });
        // The two dialog classes are different pointer types; the cast on one arm gives the
        // conditional its common type, wxDialog*.
        wxDialog* d = expected == UM_DMR_CONTACTS_CANCEL ? static_cast<wxDialog*>(Make<CDMRContacts>())
                                                         : Make<CDMRRepeaters>();
        ASSERT_TRUE(Click(d, wxID_CANCEL));
        // The message may come after Click has returned, so the event loop runs until it is seen.
        // The next line then checks that it was sent once.
        EXPECT_TRUE(suitetest::RunEventLoopUntil([&] { return !view.Of(expected).empty(); }));
        EXPECT_EQ(view.Of(expected).size(), 1u);
    }
    // The closed dialogs must go away by themselves, before TearDown would destroy them.
    EXPECT_TRUE(suitetest::RunEventLoopUntil([] { return wxTopLevelWindows.IsEmpty(); }));
}

class DMRRepeaterDirectory : public DMRDirectory {
protected:
    // As a member the override is in force before any dialog is made and stays until the test is
    // over.
    svc::ScopedServiceOverride plan{svc::BandPlanService,
                                    [] { return std::make_unique<RawNumberBandPlan>(); }};
    std::vector<StdMemory> written;
    std::vector<WPARAM> channels;
    // The lambda in Searched captures the fixture and reads this at each question, so a test can
    // change the sheet's size after the search.
    LRESULT sheetChannels = 200;

    CDMRRepeaters* Searched() {
        view.answer = [this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            switch (message) {
            case UM_GET_MEMORY_SHEET:
                return 1;
            case UM_GET_CHANNEL_COUNT:
                return sheetChannels;
            case UM_CHECK_FREQUENCY:
                // lParam is the frequency in hertz: the 28.400 MHz of row 4 is below the limit and
                // refused.
                return lParam >= 144000000 ? 1 : 0; // no HF on this radio
            case UM_WRITE_CHANNEL:
                channels.push_back(wParam);
                // The record is copied while the message is handled, so the tests do not depend on
                // how long the dialog keeps it.
                written.push_back(*reinterpret_cast<const StdMemory*>(lParam));
                return 1;
            default:
                return 0;
            }
        };
        auto* d = Make<CDMRRepeaters>();
        Fill(d, "United States", "New York", "Albany");
        Click(d, wxID_OK);
        EXPECT_EQ(server.Requests().back(),
                  "/api/dmr/repeater/?country=United%20States&state=New%20York&city=Albany");
        return d;
    }
};

// The field shows one more than the owner's answer, so 9 gives channel 10.
TEST_F(DMRRepeaterDirectory, StartChannelComesFromTheOwner) {
    view.answers[UM_DMR_REPEATERS_INIT] = 9;
    EXPECT_EQ(Text(Make<CDMRRepeaters>(), 1113), "10");
    view.answers.clear();
    EXPECT_EQ(Text(Make<CDMRRepeaters>(), 1113), "1"); // nobody answers
}

TEST_F(DMRRepeaterDirectory, ApplyWritesAcceptedRowsFromTheStartChannel) {
    auto* d = Searched();
    plat::CSpreadSheet* grid = Grid(d);
    ASSERT_EQ(grid->GetMaxRows(), 5);
    EXPECT_EQ(Column(grid, 5)[0], "TS1 TS2");
    TypeInto(plat::GetDlgItem(d, 1113), "10");
    // Messages sent while the dialog was made and searched are dropped, so the order checked below
    // is that of Apply alone.
    view.sent.clear();
    SelectRows(grid, {1, 3, 4, 5}); // row 4 is refused by the radio
    Click(d, 1108);

    // A refused row uses up no channel: rows 1, 3 and 5 go to 10, 11 and 12 without a gap, and the
    // start field moves on to 13.
    ASSERT_EQ(channels, (std::vector<WPARAM>{10, 11, 12}));
    EXPECT_EQ(Text(d, 1113), "13");
    // The order of the conversation with the owner.
    std::vector<UINT> order;
    for (const Sent& s : view.sent)
        order.push_back(s.message);
    // The writes stand between two bulk-update messages, the first with lParam 1 and the last with
    // 0. The third frequency check is row 4's and has no write after it.
    EXPECT_EQ(order,
              (std::vector<UINT>{UM_GET_MEMORY_SHEET, UM_ACTIVATE_SHEET, UM_GET_CHANNEL_COUNT, UM_BULK_UPDATE,
                                 UM_CHECK_FREQUENCY, UM_WRITE_CHANNEL, UM_CHECK_FREQUENCY, UM_WRITE_CHANNEL,
                                 UM_CHECK_FREQUENCY, UM_CHECK_FREQUENCY, UM_WRITE_CHANNEL, UM_BULK_UPDATE}));
    EXPECT_EQ(view.Of(UM_GET_CHANNEL_COUNT)[0], (Sent{UM_GET_CHANNEL_COUNT, 1, 1}));
    EXPECT_EQ(view.Of(UM_BULK_UPDATE)[0].lParam, 1);
    EXPECT_EQ(view.Of(UM_BULK_UPDATE)[1].lParam, 0);
    EXPECT_EQ(view.Of(UM_CHECK_FREQUENCY)[0], (Sent{UM_CHECK_FREQUENCY, 1, 146940000}));

    const StdMemory& a = written[0];
    const auto* bytes = reinterpret_cast<const uint8_t*>(&a);
    EXPECT_EQ(static_cast<uint32_t>(a.rxFrequency), 146940000u);
    EXPECT_EQ(a.offsetDirection, 1);
    EXPECT_EQ(static_cast<uint32_t>(a.offsetFrequency), 600000u);
    // The offset is subtracted for direction 1: 146940000 - 600000 = 146340000. Direction 2 adds
    // it and 0 leaves both frequencies equal.
    EXPECT_EQ(static_cast<uint32_t>(a.txFrequency), 146340000u);
    // The name is cut to 14 characters, and the rest is not carried into nameExtension, which
    // stays empty.
    EXPECT_EQ(plat::ReadUtf16LE(bytes + offsetof(StdMemory, name), 15), "W2ABC-REPEATER");
    EXPECT_EQ(plat::ReadUtf16LE(bytes + offsetof(StdMemory, comment), 81), "Brandmeister");
    // The upper half of byte 76 holds the colour code less one. Code 0 is stored as 0 and not as
    // -1, so codes 0 and 1 look the same in the record.
    EXPECT_EQ(bytes[76] >> 4, 11); // colour code 12
    EXPECT_EQ(a.operatingMode, 31);
    EXPECT_EQ(bytes[77], 0x02);
    EXPECT_EQ(bytes[79], 0x10);
    EXPECT_EQ(a.inUse, 0);
    EXPECT_EQ(plat::ReadUtf16LE(bytes + offsetof(StdMemory, nameExtension), 11), "");

    const StdMemory& simplex = written[1];
    EXPECT_EQ(simplex.offsetDirection, 0);
    EXPECT_EQ(static_cast<uint32_t>(simplex.txFrequency), 146520000u);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&simplex)[76] >> 4, 0); // colour code 0

    const StdMemory& khz = written[2];
    EXPECT_EQ(khz.offsetDirection, 2);
    EXPECT_EQ(static_cast<uint32_t>(khz.offsetFrequency), 600000u); // 600 read as kHz
    EXPECT_EQ(static_cast<uint32_t>(khz.txFrequency), 147600000u);

    // A second Apply goes on from the next free channel.
    Click(d, 1110);
    // The start field is left alone here, so the write to channel 13 shows that the number put
    // there by the first Apply is used.
    SelectRows(grid, {2});
    Click(d, 1108);
    ASSERT_EQ(channels.back(), 13u);
    EXPECT_EQ(static_cast<uint32_t>(written.back().offsetFrequency), 5000000u); // 5 read as MHz
    EXPECT_EQ(written.back().offsetDirection, 2);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&written.back())[76] >> 4, 0); // colour code 1
}

TEST_F(DMRRepeaterDirectory, TheRunStopsPastTheSheetAndAnEmptyStartIsChannelOne) {
    auto* d = Searched();
    plat::CSpreadSheet* grid = Grid(d);
    sheetChannels = 12;
    TypeInto(plat::GetDlgItem(d, 1113), "11");
    SelectRows(grid, {1, 3, 5});
    Click(d, 1108);
    // Three rows from channel 11 would need 11, 12 and 13, but the sheet has 12 channels, so the
    // third row is not written. The closing bulk-update message is still sent, which the count of
    // two confirms.
    EXPECT_EQ(channels, (std::vector<WPARAM>{11, 12}));
    EXPECT_EQ(view.Of(UM_BULK_UPDATE).size(), 2u);

    channels.clear();
    // An owner that answers -1 sets no limit that would stop the run: channel 1 is written all the
    // same.
    sheetChannels = -1;
    TypeInto(plat::GetDlgItem(d, 1113), "");
    Click(d, 1110);
    SelectRows(grid, {1});
    Click(d, 1108);
    EXPECT_EQ(channels, (std::vector<WPARAM>{1}));
}

TEST_F(DMRDirectory, RepeatersWithoutTheBandPlanSayWhy) {
    // The plain DMRDirectory fixture is used because the repeater fixture would supply a working
    // band plan. The failure has to be in place before the dialog is made, since the first message
    // box appears then.
    svc::ScopedServiceOverride failing(svc::BandPlanService, E_FAIL, "Band plan not registered");
    plat::ScriptedMessageBoxes boxes;
    // One answer is for the box shown on creation and one for the box shown on Apply. The search
    // between them needs no band plan and fills the grid as usual.
    boxes.Answer(IDOK).Answer(IDOK);
    auto* d = Make<CDMRRepeaters>();
    ASSERT_GE(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Band plan not registered");
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    Fill(d, "United States", "", "");
    Click(d, wxID_OK);
    SelectRows(Grid(d), {1});
    view.sent.clear();
    Click(d, 1108);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_TRUE(view.Of(UM_WRITE_CHANNEL).empty());
}

} // namespace
