// The RadioReference list against a loopback directory that speaks the SOAP service: the account check, the
// walk over a whole state or one county, the rows kept and their records, faults, no answer, cancel, and the
// search dialog with its stored choices.
#include <atomic>
#include <map>

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "Listmill/RadioReferenceLogin.h"
#include "Listmill/RadioReferenceView.h"
#include "Platform/MessageBox.h"
#include "Platform/Packed.h"
#include "Platform/Registry.h"
#include "Platform/Resources.h"
#include "testing/DialogAnswerer.h"
#include "testing/HttpServer.h"
#include "testing/MemorySecretStore.h"
#include "testing/UserActions.h"

namespace {

// The dynamic_cast yields null when the id is missing or the control is of another class, so the
// template argument must be the control's real class: callers use the result without a check.
template <class T> T* Item(wxWindow* dialog, int id) {
    return dynamic_cast<T*>(plat::GetDlgItem(dialog, id));
}

using suitetest::LoopbackHttpServer;

const char* const kPath = "/soap2/index.php";

// Wraps the body in an element named after the operation plus "Response", so
// Envelope("getStateInfo", x) holds x inside ns1:getStateInfoResponse. The body goes in as raw XML
// and must already be well formed.
std::string Envelope(const std::string& operation, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns1=\"urn:rr\"><SOAP-ENV:Body>"
           "<ns1:" +
           operation + "Response>" + body + "</ns1:" + operation +
           "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Carries no operation name, so one fault can stand in for any answer. Answer sends it with status
// 500 for a refused account; a fault stored in the answers map goes out with status 200 instead.
std::string Fault(const std::string& text) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><SOAP-ENV:Fault>"
           "<faultcode>SOAP-ENV:Server</faultcode><faultstring>" +
           text + "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The input frequency stays empty, so the list has to derive the transmit side itself. Texts are
// pasted in unescaped: an ampersand or angle bracket in alpha or descr would break the whole
// answer.
std::string Record(int mode, const std::string& out, const std::string& alpha, const std::string& tone,
                   int tag, const std::string& descr) {
    return "<item><fid>1</fid><out>" + out + "</out><in></in><alpha>" + alpha + "</alpha><mode>" +
           std::to_string(mode) + "</mode><tone>" + tone + "</tone><descr>" + descr +
           "</descr><class>BM</class><tags><item><tagId>" + std::to_string(tag) +
           "</tagId></item></tags></item>";
}

// The directory: a state with two counties and a statewide agency, each with its subcategories.
class FakeDirectory {
public:
    // The answers are in place before the handler is installed, and the settings come last because
    // they need the server's port. The fixture holds this object as a member, so host and key are
    // stored before SetUp creates the view.
    FakeDirectory() {
        Set("getStateInfo", "8",
            "<return><stid>8</stid><countyList><item><ctid>241</ctid><countyName>Adams</countyName></item>"
            "<item><ctid>247</ctid><countyName>Boulder</countyName></item></countyList><agencyList><item>"
            "<aid>50</aid><aName>State Patrol</aName></item></agencyList></return>");
        // The spaces around 11 are deliberate: Calls reports ids untrimmed and the tests expect
        // "getSubcatFreqs:11", so the code that reads this id has to trim it before sending it
        // back.
        Set("getCountyInfo", "241",
            "<return><cats><item><cName>Fire</cName><subcats><item><scid> 11 </scid><scName>Fire "
            "Dispatch</scName></item></subcats></item></cats><agencyList><item><aid>60</aid><aName>Sheriff"
            "</aName></item></agencyList></return>");
        // This category has no name and the agency list is empty, two gaps the walk must pass over
        // while still reaching subcategory 12.
        Set("getCountyInfo", "247",
            "<return><cats><item><subcats><item><scid>12</scid><scName>Law</scName></item></subcats></item>"
            "</cats><agencyList/></return>");
        Set("getAgencyInfo", "60",
            "<return><subcats><item><scid>21</scid><scName>Dispatch</scName></item></subcats></return>");
        Set("getAgencyInfo", "50",
            "<return><subcats><item><scid>31</scid><scName>Troop A</scName></item></subcats></return>");
        // Each pair of records here mixes one that becomes a row with one that does not: mode 5 in
        // subcategory 11, mode 6 in 12 and mode 0 in 31 are counted as records but get no row.
        Set("getSubcatFreqs", "11",
            "<return>" + Record(1, "146.52", "ADAMS FIRE DISPATCH1", "100.0 PL", 3, "Main dispatch") +
                Record(5, "150.0", "TELEMETRY", "", 35, "") + "</return>");
        Set("getSubcatFreqs", "12",
            "<return>" + Record(6, "450.1", "DMR", "", 2, "") +
                Record(4, "155.0", "BOULDER LAW", "023 DPL", 2, "Law") + "</return>");
        Set("getSubcatFreqs", "21",
            "<return>" + Record(1, "155.0", "SO DISP", "100.0 PL", 2, "") + "</return>");
        Set("getSubcatFreqs", "31",
            "<return>" + Record(0, "155.5", "NONE", "", 2, "") + Record(3, "121.5", "GUARD", "", 99, "") +
                "</return>");
        // The handler looks into the map at each request, so a test that replaces an entry after
        // construction changes the next answer. It captures this, which ties the object to its
        // address.
        server.ServeWith(kPath,
                         [this](const LoopbackHttpServer::Request& request) { return Answer(request); });
        plat::Registry::User().WriteString(rrservice::kSettingsKey, "ServiceHost", server.Url().substr(7));
        plat::Registry::User().WriteString(rrservice::kSettingsKey, "AppKey", "12345678");
    }

    // Keys have the same "operation:id" form that Calls reports. Tests that need a fault or broken
    // XML assign to the map directly, since this would wrap their text in a normal envelope.
    void Set(const std::string& operation, const std::string& id, const std::string& body) {
        answers[operation + ":" + id] = Envelope(operation, body);
    }

    // The operations asked, as "operation:id", in order.
    std::vector<std::string> Calls() const {
        // Rebuilt from the server's log of request bodies, so it includes the getUserData call
        // made by the account check before any walk.
        std::vector<std::string> out;
        for (const auto& request : server.FullRequests()) {
            pugi::xml_document doc;
            doc.load_string(request.body.c_str());
            // The path is envelope, body, then the operation's element, taken by position so that
            // namespace prefixes do not matter.
            const pugi::xml_node call = doc.document_element().first_child().first_child();
            const pugi::xml_node id = call.first_child();
            std::string name = call.name();
            name.erase(0, 5); // "soap:"
            // An operation with an id has it as the first child, before authInfo. When authInfo
            // itself comes first there is no id, as with getUserData, and the bare name is
            // reported.
            out.push_back(std::string(id.name()) == "authInfo" ? name : name + ":" + id.text().as_string());
        }
        return out;
    }

    LoopbackHttpServer server;
    std::map<std::string, std::string> answers;
    // The account the directory accepts. It is compared on every request, not just in the account
    // check, so the walk must send it with each call too.
    std::string user = "ham", password = "secret";
    std::function<void(const std::string&)> onCall; // on the server's thread
    std::string heldCall;                           // "operation:id" whose answer comes only after 40 s

private:
    // Handles one request in a fixed order: the callback, the account, the operation without an
    // id, then the lookup by "operation:id".
    LoopbackHttpServer::Response Answer(const LoopbackHttpServer::Request& request) {
        pugi::xml_document doc;
        doc.load_string(request.body.c_str());
        const pugi::xml_node call = doc.document_element().first_child().first_child();
        const pugi::xml_node auth = call.child("authInfo");
        std::string name = call.name();
        name.erase(0, 5);
        // Called before anything is decided, so the client is still waiting for its answer when
        // the callback runs. Tests rely on this to act in the middle of a call.
        if (onCall)
            onCall(name);
        // user and password are std::string, so these compare text. The key is compared with a
        // literal and needs the explicit std::string, or two pointers would be compared.
        if (auth.child("username").text().as_string() != user ||
            auth.child("password").text().as_string() != password ||
            std::string(auth.child("appKey").text().as_string()) != "12345678")
            return {500, Fault("Invalid username or password"), "text/xml"};
        // This must come before the id is read: with no id, the first child of the call is
        // authInfo.
        if (name == "getUserData")
            return {200, Envelope(name, "<return><username>ham</username></return>"), "text/xml"};
        wxString id = wxString::FromUTF8(call.first_child().text().as_string());
        const std::string key = name + ":" + id.Trim(true).Trim(false).ToStdString();
        const auto found = answers.find(key);
        // An id without an entry gets a valid but empty return rather than a fault. County 9999 is
        // answered this way, so asking for it gives no records and no error.
        LoopbackHttpServer::Response response{
            200, found == answers.end() ? Envelope(name, "<return/>") : found->second, "text/xml"};
        // The stall is set after the callback has run, so a Cancel posted from there arrives while
        // the client is waiting on this answer.
        if (key == heldCall) {
            response.stallAfter = 0;
            response.stallMs = 40000;
        }
        return response;
    }
};

// The service at a host, with the key the directory knows.
rrservice::ServiceSettings ServiceAt(const std::string& host) {
    return {host, "12345678"};
}

// Call succeeds when the body can be read as XML, whatever the HTTP status. It is up to its caller
// to look for a fault inside.
TEST(RadioReferenceService, OnlyAnXmlAnswerIsAnAnswer) {
    LoopbackHttpServer server;
    const rrservice::ServiceSettings s = ServiceAt(server.Url().substr(7)); // 127.0.0.1:port
    pugi::xml_document answer;
    wxString failure;

    server.Serve("/soap2/index.php",
                 {500, "<Envelope><Fault><faultstring>No</faultstring></Fault></Envelope>", "text/xml"});
    // Status 500 with a readable fault still counts as an answer; this is how a refused account is
    // told apart from a service that cannot be reached.
    EXPECT_TRUE(rrservice::Call(s, {"u", "p"}, "getUserData", "", "", answer, failure)) << failure;
    EXPECT_TRUE(rrservice::FindFirst(answer, "faultstring"));
    const auto requests = server.FullRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.at("content-type"), "text/xml");
    // The SOAPAction header carries the endpoint address, not the operation; the operation is
    // named in the body alone.
    EXPECT_EQ(requests[0].headers.at("soapaction"), s.Endpoint());

    // A page that is not XML (a proxy's error page), an empty answer or one of another format is no answer,
    // so it can never pass for a valid account.
    for (const char* body : {"<html><body>Bad Gateway", "", "{\"return\":{\"username\":\"ham\"}}"}) {
        server.Serve("/soap2/index.php", {200, body, "text/html"});
        EXPECT_FALSE(rrservice::Call(s, {"u", "p"}, "getUserData", "", "", answer, failure)) << body;
        EXPECT_EQ(failure,
                  "The RadioReference service gave an answer that cannot be read (HTTP status 200).");
        // On the first pass the document still holds the fault read above, so this also checks
        // that a failed call empties it and leaves no old answer to be mistaken for a new one.
        EXPECT_FALSE(answer.document_element()) << body;
    }

    // The text left by the loop is cleared so that the next check can pass only on a message set
    // by this call.
    failure.clear();
    EXPECT_FALSE(rrservice::Call(ServiceAt(""), {"u", "p"}, "getUserData", "", "", answer, failure));
    EXPECT_TRUE(failure.Contains("not set up"));
    // A server is started just to obtain a port and is gone at the end of the block, so the call
    // below meets a port where nothing is listening any more.
    int port = 0;
    {
        LoopbackHttpServer gone;
        port = gone.Port();
    }
    EXPECT_FALSE(rrservice::Call(ServiceAt("127.0.0.1:" + std::to_string(port)), {"u", "p"}, "getUserData",
                                 "", "", answer, failure));
}

// Members are built before SetUp and outlive TearDown, so the directory, the secret store and the
// scripted boxes are in place for the whole life of the view.
class RadioReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Wavesmith", wxDefaultPosition, wxSize(900, 700));
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        view = new CRadioReferenceView();
        // A fatal failure here skips the test body but still runs TearDown, so the frame is
        // destroyed either way.
        ASSERT_TRUE(view->Create(frame));
    }
    // The view is not deleted here, because it is a child window and goes with the frame. The
    // application drops its pointer to the frame first, as a top-level window may be deleted later
    // than the Destroy call.
    void TearDown() override {
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
    }
    // Takes the column first, then the row. Reading goes through the grid's current cell, so each
    // call moves it.
    wxString Cell(int col, int row) {
        plat::CSpreadSheet* grid = view->GetGrid();
        grid->SetCol(col);
        grid->SetRow(row);
        return grid->GetText();
    }
    // Returns a reference into the grid's own row data, so it holds only while that row exists.
    // The row must have a record attached, since the pointer is dereferenced unchecked.
    const StdMemory& RecordOf(int row) {
        view->GetGrid()->SetRow(row);
        return *reinterpret_cast<const StdMemory*>(view->GetGrid()->GetRowItemData());
    }

    FakeDirectory directory;
    // Replaces the system's secret store for one test, so passwords stay in memory and a test
    // cannot see what another one kept.
    plat::ScopedSecretStore secrets{std::make_unique<suitetest::MemorySecretStore>()};
    plat::ScriptedMessageBoxes boxes;
    wxFrame* frame = nullptr;
    CRadioReferenceView* view = nullptr;
};

TEST_F(RadioReferenceTest, AWholeStateWalksEveryCountyThenTheStatewideAgencies) {
    // The account check comes first because it also gives the view the state, county and account
    // that the walk in OnInitialUpdate uses. County -1 asks for the whole state.
    ASSERT_TRUE(view->VerifyAccount(8, "Colorado", -1, "", "ham", "secret"));
    bool ownerDisabled = false;
    // This runs on the server's thread, so the look at the frame is posted to the main thread. It
    // gets its turn during the walk because waiting for an answer still processes events. The "or"
    // keeps one sighting even if a later look finds the frame enabled.
    directory.onCall = [&](const std::string& operation) {
        if (operation == "getSubcatFreqs")
            wxTheApp->CallAfter([&] { ownerDisabled = ownerDisabled || !frame->IsEnabled(); });
    };
    view->OnInitialUpdate();
    EXPECT_TRUE(ownerDisabled); // while the prompt is up
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ(view->GetPrompt(), nullptr);
    // The walk goes depth first: a county's own subcategories, then that county's agencies, then
    // the next county. Agency 50 belongs to the state and comes after both counties.
    EXPECT_EQ(
        directory.Calls(),
        (std::vector<std::string>{"getUserData", "getStateInfo:8", "getCountyInfo:241", "getSubcatFreqs:11",
                                  "getAgencyInfo:60", "getSubcatFreqs:21", "getCountyInfo:247",
                                  "getSubcatFreqs:12", "getAgencyInfo:50", "getSubcatFreqs:31"}));
    // Counts every record received, kept or not: two each from subcategories 11, 12 and 31 and one
    // from 21.
    EXPECT_EQ(view->GetRecordCount(), 7);
    // Telemetry, DMR and mode 0 are dropped: four rows.
    ASSERT_EQ(view->GetGrid()->GetMaxRows(), 4);
    // The tone text "100.0 PL" shows as Tone in the first row and Tone Squelch in the second, so
    // that column depends on more than the text. Agency rows put the agency's name before the
    // subcategory, as in "Sheriff: Dispatch". Tag 99 leaves its column empty.
    const char* const expected[4][12] = {
        {"146.52000", "FM", "ADAMS FIRE DISPATCH1", "BM", "Tone", "100.0", "", "Fire Dispatch",
         "Main dispatch", "Adams", "Fire Dispatch"},
        {"155.00000", "FM", "SO DISP", "BM", "Tone Squelch", "100.0", "", "Law Dispatch", "", "Adams",
         "Sheriff: Dispatch"},
        {"155.00000", "FMN", "BOULDER LAW", "BM", "DCS", "", "023", "Law Dispatch", "Law", "Boulder", "Law"},
        {"121.50000", "AM", "GUARD", "BM", "None", "", "", "", "", "Statewide", "State Patrol: Troop A"}};
    // Grid rows count from 1 and the checked columns from 2, hence the shifts: row 3, column 11 is
    // expected[2][9], "Boulder". Eleven of the twelve places are filled and read.
    for (int row = 1; row <= 4; ++row)
        for (int col = 2; col <= 12; ++col)
            EXPECT_EQ(Cell(col, row), expected[row - 1][col - 2]) << "row " << row << " col " << col;

    // Fields of the packed record are read by value: they sit at unaligned offsets.
    const StdMemory& first = RecordOf(1);
    // Frequencies are held in hertz, so 146.52 MHz becomes 146520000. The record had an empty
    // input frequency, and the transmit side takes the receive frequency.
    EXPECT_EQ(uint32_t{first.rxFrequency}, 146520000u);
    EXPECT_EQ(uint32_t{first.txFrequency}, 146520000u);
    EXPECT_EQ(first.inUse, 1);
    EXPECT_EQ(first.txPower, 2);
    EXPECT_EQ(first.toneMode, 1);
    EXPECT_EQ(int32_t{first.bank}, 0xFF);
    EXPECT_EQ(int32_t{first.bankChannel}, -1);
    // The Name column is the name source in force: its 20 characters fill the name and its extension.
    EXPECT_EQ(first.GetName(), "ADAMS FIRE DISPATCH1");
    EXPECT_EQ(first.longName, 1);
    EXPECT_EQ(first.GetComment(), "Main dispatch");
    // Row 3 is the FMN row with a DCS code. Its ctcssTone is 8 although its tone column is empty,
    // so that field alone does not show that a tone is in use.
    EXPECT_EQ(RecordOf(3).operatingMode, 3);
    EXPECT_EQ(RecordOf(3).toneMode, 3);
    EXPECT_EQ(RecordOf(3).ctcssTone, 8);
    EXPECT_EQ(RecordOf(4).operatingMode, 1);
    // No stored sources: both lists offer this list's columns and select the first, "Name".
    EXPECT_EQ(view->GetNameList()->GetStringSelection(), "Name");
    EXPECT_EQ(view->GetCommentList()->GetStringSelection(), "Name");
    EXPECT_EQ(view->GetNameList()->GetCount(), 5u);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(RadioReferenceTest, OneCountyAndAFaultShownUnderLoginError) {
    // Stored without an envelope of its own, this fault arrives with status 200, so it has to be
    // recognised by its content.
    directory.answers["getCountyInfo:247"] = Fault("County not found");
    ASSERT_TRUE(view->VerifyAccount(8, "Colorado", 247, "Boulder", "ham", "secret"));
    // The reply is queued beforehand because the box opens inside OnInitialUpdate, which does not
    // return until it is answered.
    boxes.Answer(IDOK);
    view->OnInitialUpdate();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "County not found");
    EXPECT_EQ(boxes.Calls()[0].caption, "Login Error");
    EXPECT_EQ(view->GetRecordCount(), 0); // an empty list, no further message
    EXPECT_EQ(view->GetGrid()->GetMaxRows(), 0);
}

// One county chosen: its id comes from the state's own county list, else from the built-in table.
struct CountyCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* label;
    // The id handed to VerifyAccount, standing for the built-in table's value. 9999 is unknown to
    // the directory, which shows which of the two ids was used.
    int tableId;
    std::string stateInfo; // the getStateInfo answer; empty keeps the directory's
    int countyCalled;
    const char* box; // the fault shown, or null
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failure would print the raw bytes of the case.
void PrintTo(const CountyCase& c, std::ostream* out) {
    *out << c.label;
}

class RadioReferenceCountyTest : public RadioReferenceTest,
                                 public ::testing::WithParamInterface<CountyCase> {};

TEST_P(RadioReferenceCountyTest, TheStatesListGivesTheCountysId) {
    const CountyCase& c = GetParam();
    if (!c.stateInfo.empty())
        directory.answers["getStateInfo:8"] = c.stateInfo;
    ASSERT_TRUE(view->VerifyAccount(8, "Colorado", c.tableId, "Boulder", "ham", "secret"));
    boxes.Answer(IDOK);
    view->OnInitialUpdate();
    // No walk over the state's agencies.
    const std::string county = "getCountyInfo:" + std::to_string(c.countyCalled);
    // 247 is the one id among the cases with data behind it. Its subcategory 12 holds two records,
    // so the count is 2 even though the DMR one gets no row.
    const bool found = c.countyCalled == 247;
    std::vector<std::string> expected{"getUserData", "getStateInfo:8", county};
    if (found)
        expected.push_back("getSubcatFreqs:12");
    EXPECT_EQ(directory.Calls(), expected);
    EXPECT_EQ(view->GetRecordCount(), found ? 2 : 0);
    // The 9999 case ends with an empty list and still no box: every answer was readable and no
    // fault came, so there is nothing to report.
    if (c.box) {
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.box);
        EXPECT_EQ(boxes.Calls()[0].caption, "Login Error");
    } else {
        EXPECT_TRUE(boxes.Calls().empty());
    }
}

// A usable state list that names the county overrides the table's id; otherwise the table's id is
// used. The fault is shown and the walk still goes on, while the unreadable answer stays silent
// because records are found afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, RadioReferenceCountyTest,
    ::testing::Values(
        CountyCase{"TableIdDiffers", 9999, "", 247, nullptr},
        CountyCase{"NameMatchedIgnoringCaseAndSpaces", 9999,
                   Envelope("getStateInfo",
                            "<return><countyList><item><ctid>241</ctid><countyName>Adams"
                            "</countyName></item><item><ctid> 247 </ctid><countyName> BOULDER "
                            "</countyName></item></countyList></return>"),
                   247, nullptr},
        CountyCase{"CountyMissingFallsBack", 9999,
                   Envelope("getStateInfo", "<return><countyList><item><ctid>241</ctid><countyName>Adams"
                                            "</countyName></item></countyList></return>"),
                   9999, nullptr},
        CountyCase{"FaultShownAndFallsBack", 247, Fault("Service unavailable"), 247, "Service unavailable"},
        CountyCase{"UnreadableAnswerFallsBack", 247, "<html><body>Server busy", 247, nullptr}),
    [](const ::testing::TestParamInfo<CountyCase>& info) { return std::string(info.param.label); });

// A refusal is an answer and leaves the failure text empty; an unreachable host sets it. The
// second check fails with the right password, which shows that the host setting is read anew for
// each check.
TEST_F(RadioReferenceTest, AWrongAccountOrNoServiceFailsTheCheck) {
    EXPECT_FALSE(view->VerifyAccount(8, "Colorado", -1, "", "ham", "wrong"));
    EXPECT_TRUE(view->GetLastFailure().empty()); // refused, not unreachable
    plat::Registry::User().WriteString(rrservice::kSettingsKey, "ServiceHost", "127.0.0.1:1");
    EXPECT_FALSE(view->VerifyAccount(8, "Colorado", -1, "", "ham", "secret"));
    EXPECT_FALSE(view->GetLastFailure().empty());
}

TEST_F(RadioReferenceTest, AMalformedAnswerGivesNothingTheWalkGoesOnAndAnEmptyListSaysWhy) {
    // Adams has two sources, its subcategory 11 and agency 60. One is made unreadable and the
    // other valid but without subcategories, so the list ends up empty for a known reason.
    directory.answers["getSubcatFreqs:11"] = "<html><body>Server busy";
    directory.answers["getAgencyInfo:60"] = Envelope("getAgencyInfo", "<return><nothing/></return>");
    ASSERT_TRUE(view->VerifyAccount(8, "Colorado", 241, "Adams", "ham", "secret"));
    boxes.Answer(IDOK);
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetRecordCount(), 0);
    // The agency is asked after the unreadable answer, so one bad answer does not end the walk.
    // The box below shows the earlier failure even though this later call succeeded.
    EXPECT_EQ(directory.Calls().back(), "getAgencyInfo:60");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "RadioReference Error");
    EXPECT_EQ(boxes.Calls()[0].text,
              "The RadioReference service gave an answer that cannot be read (HTTP status 200).");
}

TEST_F(RadioReferenceTest, CancelEndsTheCallUnderWayAndKeepsWhatWasFoundSoFar) {
    ASSERT_TRUE(view->VerifyAccount(8, "Colorado", -1, "", "ham", "secret"));
    // The sheriff's frequencies would come only after 40 seconds; Cancel is pressed while they are awaited.
    directory.heldCall = "getSubcatFreqs:21";
    // Atomic because the callback counts on the server's thread. The first subcategory call is for
    // 11 and the second for 21, the held one, so the Cancel is posted exactly then.
    std::atomic<int> subcats{0};
    directory.onCall = [&](const std::string& operation) {
        if (operation == "getSubcatFreqs" && ++subcats == 2)
            wxTheApp->CallAfter([this] {
                if (CSearchPrompt* prompt = view->GetPrompt()) {
                    EXPECT_EQ(suitetest::LayoutProblems(prompt), std::vector<std::string>{});
                    EXPECT_EQ(suitetest::CutTexts(prompt), std::vector<std::string>{});
                    EXPECT_EQ(Item<wxTextCtrl>(prompt, IDC_RR_PROMPT_STATE)->GetValue(), "Colorado");
                    // The sheriff's agency belongs to Adams, so the prompt still names that county
                    // during the agency's calls.
                    EXPECT_EQ(Item<wxTextCtrl>(prompt, IDC_RR_PROMPT_COUNTY)->GetValue(), "Adams");
                    // Twice: the second press changes nothing.
                    for (int i = 0; i < 2; ++i)
                        suitetest::ClickButton(prompt, wxID_CANCEL);
                    EXPECT_TRUE(prompt->IsShown()); // until the walk reaches its next cancel point
                }
            });
    };
    view->OnInitialUpdate();
    // Adams' own subcategory; the sheriff's call ended unanswered by the Cancel, not by the time limit, and
    // the walk stopped before Boulder.
    EXPECT_EQ(view->GetLastFailure(), "Stopped by the user.");
    EXPECT_EQ(directory.Calls().back(), "getSubcatFreqs:21");
    // Both records of subcategory 11 had arrived before the Cancel; the telemetry one gets no row,
    // which leaves two records and one row.
    EXPECT_EQ(view->GetRecordCount(), 2);
    EXPECT_EQ(view->GetGrid()->GetMaxRows(), 1);
    EXPECT_EQ(view->GetPrompt(), nullptr);
}

TEST_F(RadioReferenceTest, WithoutASearchTheListSaysSo) {
    boxes.Answer(IDOK);
    // The grid set up without a search (as when the prompt could not open).
    view->CBaseView::OnInitialUpdate();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "There is no frequency information available in the list");
}

// ---------------------------------------------------------------------------------------------------------
// The search dialog

int Index(wxChoice* list, const wxString& text) {
    // The second argument asks for a case-sensitive match, which is not the default of FindString.
    // A text not in the list gives wxNOT_FOUND.
    return list->FindString(text, true);
}

TEST_F(RadioReferenceTest, FirstUseOffersAlabamaAndAllWithEmptyFields) {
    // The answerer must exist before the dialog opens, since RunSearchDialog blocks until it
    // closes. Any other dialog is sent away with wxID_ABORT, so an unexpected one cannot hang the
    // test.
    suitetest::DialogAnswerer answer([](wxDialog* d) -> int {
        auto* login = dynamic_cast<CRadioReferenceLogin*>(d);
        if (!login)
            return wxID_ABORT;
        EXPECT_EQ(suitetest::CutTexts(d), std::vector<std::string>{});
        auto* states = login->GetStateList();
        auto* counties = login->GetCountyList();
        EXPECT_EQ(states->GetCount(), 69u);
        EXPECT_EQ(states->GetStringSelection(), "Alabama");
        EXPECT_EQ(states->GetString(5), "Baja California"); // table order, not sorted
        EXPECT_EQ(counties->GetStringSelection(), "All");
        EXPECT_EQ(counties->GetCount(), 68u); // All and 67 counties, no Statewide or UNKNOWN
        EXPECT_EQ(Index(counties, "Statewide"), wxNOT_FOUND);
        EXPECT_EQ(Item<wxTextCtrl>(d, IDC_RR_USER)->GetValue(), "");
        EXPECT_EQ(Item<wxTextCtrl>(d, IDC_RR_PASSWORD)->GetValue(), "");
        // A state without counties leaves only All; changing the state selects All again.
        for (const char* state : {"Yukon Territory", "Baja California", "Chihuahua", "Sonora"}) {
            // The states are chosen one after another in the same dialog, so entries left over
            // from the state before would show up in the comparison.
            suitetest::Choose(states, state);
            EXPECT_EQ(suitetest::Entries(counties), std::vector<wxString>{"All"}) << state;
        }
        suitetest::Choose(states, "Colorado");
        EXPECT_EQ(counties->GetCount(), 65u);
        EXPECT_NE(Index(counties, "Broomfield"), wxNOT_FOUND);
        // A county is picked first so that the selection has something to lose; otherwise "All"
        // could simply be left from before.
        suitetest::Choose(counties, "Boulder");
        suitetest::Choose(states, "Alabama");
        EXPECT_EQ(counties->GetStringSelection(), "All");
        suitetest::ClickButton(d, wxID_CANCEL);
        return d->GetReturnCode();
    });
    EXPECT_FALSE(view->RunSearchDialog());
    EXPECT_EQ(answer.calls, 1);
    // After Cancel the setting does not exist at all, so the next search counts as a first use
    // again.
    EXPECT_FALSE(plat::Registry::User().ReadDword(rrservice::kSettingsKey, "StateNdx").has_value());
}

TEST_F(RadioReferenceTest, AWrongPasswordKeepsTheDialogOpenAndARightOneStoresTheChoices) {
    const wxString key = rrservice::kSettingsKey;
    int step = 0;
    suitetest::DialogAnswerer answer([&](wxDialog* d) -> int {
        auto* login = dynamic_cast<CRadioReferenceLogin*>(d);
        if (!login)
            return wxID_ABORT;
        // The state has to be chosen before the county, because changing it refills the county
        // list and resets the selection.
        suitetest::Choose(login->GetStateList(), "Colorado");
        suitetest::Choose(login->GetCountyList(), "Boulder");
        suitetest::Type(Item<wxTextCtrl>(d, IDC_RR_USER), "ham");
        suitetest::Type(Item<wxTextCtrl>(d, IDC_RR_PASSWORD), "wrong");
        boxes.Answer(IDOK);
        // OK asks the service before closing. The refusal opens a box, so its reply is queued
        // first, and the dialog stays modal for the second try.
        suitetest::ClickButton(d, wxID_OK);
        EXPECT_EQ(boxes.Calls().size(), 1u);
        EXPECT_TRUE(d->IsModal());
        EXPECT_FALSE(plat::Registry::User().ReadDword(key, "StateNdx").has_value()); // nothing saved
        suitetest::Type(Item<wxTextCtrl>(d, IDC_RR_PASSWORD), "secret");
        suitetest::ClickButton(d, wxID_OK);
        ++step;
        return d->GetReturnCode();
    });
    EXPECT_TRUE(view->RunSearchDialog());
    // One run of the handler covers both presses of OK, which shows that the dialog stayed open
    // rather than being opened again.
    EXPECT_EQ(step, 1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Invalid User ID or Password");
    EXPECT_EQ(boxes.Calls()[0].caption, "Login Error");
    plat::Registry& registry = plat::Registry::User();
    // The stored value is the position in the list, 9, not the service's own id for the state,
    // which is 8 in the calls.
    EXPECT_EQ(registry.ReadDword(key, "StateNdx"), 9u); // Colorado's place in the list
    EXPECT_EQ(registry.ReadString(key, "UserId"), "ham");
    EXPECT_FALSE(registry.Read(key, "Password").has_value()); // never in the settings
    wxString kept;
    // The secret is filed under the user id, so the UserId setting is needed to find it again.
    EXPECT_EQ(plat::Secrets().Lookup(kPasswordService, "ham", kept), plat::SecretStatus::Ok);
    EXPECT_EQ(kept, "secret");

    // The next search starts from the stored choices, and searches the county chosen.
    suitetest::DialogAnswerer again([&](wxDialog* d) -> int {
        auto* login = dynamic_cast<CRadioReferenceLogin*>(d);
        EXPECT_EQ(login->GetStateList()->GetStringSelection(), "Colorado");
        EXPECT_EQ(login->GetCountyList()->GetStringSelection(), "Boulder");
        // The settings hold no password, so this value can only have come from the secret store.
        EXPECT_EQ(Item<wxTextCtrl>(d, IDC_RR_PASSWORD)->GetValue(), "secret");
        suitetest::ClickButton(d, wxID_OK);
        return d->GetReturnCode();
    });
    EXPECT_TRUE(view->RunSearchDialog());
    // The dialog checks the account and stores the choices; the records are fetched here.
    // Subcategory 12 belongs to Boulder, so the chosen county reached the walk.
    view->OnInitialUpdate();
    EXPECT_EQ(directory.Calls().back(), "getSubcatFreqs:12");
    EXPECT_EQ(view->GetRecordCount(), 2);
}

TEST_F(RadioReferenceTest, AClearPasswordOfAnEarlierVersionIsReadAndMovedToTheKeyring) {
    const wxString key = rrservice::kSettingsKey;
    plat::Registry& registry = plat::Registry::User();
    // Written before the dialog opens, because it fills its fields from these values. 9 is
    // Colorado's place in the list.
    registry.WriteDword(key, "StateNdx", 9);
    registry.WriteDword(key, "CountyNdx", 500); // beyond the list: no county, the whole state
    registry.WriteString(key, "UserId", "ham");
    registry.WriteString(key, "Password", "secret");
    suitetest::DialogAnswerer answer([&](wxDialog* d) -> int {
        auto* login = dynamic_cast<CRadioReferenceLogin*>(d);
        // An index out of range leaves nothing selected, not even "All", and OK must accept that
        // state.
        EXPECT_EQ(login->GetCountyList()->GetSelection(), wxNOT_FOUND);
        EXPECT_EQ(Item<wxTextCtrl>(d, IDC_RR_PASSWORD)->GetValue(), "secret");
        suitetest::ClickButton(d, wxID_OK);
        return d->GetReturnCode();
    });
    EXPECT_TRUE(view->RunSearchDialog());
    // Once the account is accepted, the clear copy is gone from the settings and the secret is
    // found under the same user id.
    EXPECT_FALSE(registry.Read(key, "Password").has_value());
    wxString kept;
    EXPECT_EQ(plat::Secrets().Lookup(kPasswordService, "ham", kept), plat::SecretStatus::Ok);
    view->OnInitialUpdate();
    EXPECT_EQ(directory.Calls()[1], "getStateInfo:8"); // the whole state
}

} // namespace
