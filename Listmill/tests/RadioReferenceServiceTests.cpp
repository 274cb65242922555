// The RadioReference service client without windows: the request envelope, where requests go, what counts as
// an answer, the built-in state and county tables and the tone texts.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "Listmill/RadioReferenceService.h"
#include "Listmill/RadioReferenceTables.h"
#include "Listmill/RadioReferenceView.h"
#include "Platform/Registry.h"
#include "testing/Digest.h"

namespace {

// Gives the tests a complete set of settings in which only the host varies; the envelope test
// expects this application key in its text.
rrservice::ServiceSettings Settings(const std::string& host) {
    rrservice::ServiceSettings s;
    s.host = host;
    s.appKey = "12345678";
    return s;
}

TEST(RadioReferenceService, TheEnvelopeCarriesTheOperationItsIdAndTheAccountInOrder) {
    const rrservice::ServiceSettings s = Settings("api.example.org");
    EXPECT_EQ(s.Namespace(), "http://api.example.org/soap2");
    EXPECT_EQ(s.Endpoint(), "http://api.example.org/soap2/index.php");
    EXPECT_EQ(s.RequestUrl(), "http://api.example.org/soap2/index.php");
    EXPECT_EQ(rrservice::SoapAction(s, "getUserData"), "http://api.example.org/soap2/index.php");
    // The action text depends on the operation: getUserData uses the endpoint address, while
    // getSubcatFreqs uses the namespace with #getInfo after it.
    EXPECT_EQ(rrservice::SoapAction(s, "getSubcatFreqs"), "http://api.example.org/soap2#getInfo");
    // A host set with https:// keeps the namespace the service knows but is reached over TLS.
    EXPECT_EQ(Settings("https://api.example.org/").RequestUrl(), "https://api.example.org/soap2/index.php");
    EXPECT_EQ(Settings("https://api.example.org/").Namespace(), "http://api.example.org/soap2");

    // Texts the user typed are escaped, never markup.
    const std::string envelope =
        rrservice::BuildEnvelope(s, {"ham<&>", "p\"w"}, "getSubcatFreqs", "scid", " 1234 ");
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the declaration comes first, with nothing before it.
    EXPECT_EQ(envelope.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    // The whole body is compared as one string because the order of the elements matters: the id
    // first, then the account. The quote in the password stays as it is, since element text needs
    // only the angle bracket and ampersand escaped here, and the blanks around the id are kept.
    EXPECT_NE(envelope.find("<soapenv:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                            "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                            "xmlns:soap=\"http://api.example.org/soap2\"><soapenv:Body><soap:getSubcatFreqs>"
                            "<scid> 1234 </scid><authInfo><username>ham&lt;&amp;&gt;</username>"
                            "<password>p\"w</password><appKey>12345678</appKey><version>latest</version>"
                            "<style>doc</style></authInfo></soap:getSubcatFreqs></soapenv:Body>"
                            "</soapenv:Envelope>"),
              std::string::npos)
        << envelope;
    // With an empty id name the id element is left out altogether, so authInfo directly follows
    // the operation.
    const std::string noId = rrservice::BuildEnvelope(s, {"ham", "pw"}, "getUserData", "", "");
    EXPECT_NE(noId.find("<soap:getUserData><authInfo>"), std::string::npos) << noId;
}

TEST(RadioReferenceService, TheServiceIsASetting) {
    // This must run before the writes below, and needs a registry in which neither value is set
    // yet.
    EXPECT_FALSE(rrservice::ReadServiceSettings().Complete()); // nothing built in
    // The blanks around the host must be gone when it is read back, since it becomes part of an
    // address.
    plat::Registry::User().WriteString(rrservice::kSettingsKey, "ServiceHost", " api.example.org ");
    plat::Registry::User().WriteString(rrservice::kSettingsKey, "AppKey", "87654321");
    const rrservice::ServiceSettings s = rrservice::ReadServiceSettings();
    EXPECT_EQ(s.host, "api.example.org");
    EXPECT_EQ(s.appKey, "87654321");
}

TEST(RadioReferenceTables, StatesInTheirOrderAndATableForEachOfThem) {
    const auto& states = rrtables::StateTable();
    // Stops the test on a wrong count, because the lines below index up to 68.
    ASSERT_EQ(states.size(), 69u);
    EXPECT_STREQ(states[0].name, "Alabama");
    EXPECT_STREQ(states[5].name, "Baja California");
    EXPECT_EQ(states[5].id, 501u);
    EXPECT_STREQ(states[68].name, "Yukon Territory");
    size_t rows = 0;
    for (const auto& state : states) {
        const rrtables::CountyRow* table = rrtables::GetCountyTable(state.id);
        // Without a table the inner loop would read through a null pointer, so the test has to
        // stop here.
        ASSERT_NE(table, nullptr) << state.name;
        // The tables carry no length; a row with the id kEndOfTable ends each one and is not
        // counted as a county.
        for (; table->id != rrtables::kEndOfTable; ++table) {
            ++rows;
            EXPECT_LE(table->name.length(), 32u) << table->name;
        }
    }
    EXPECT_EQ(rows, 3932u);
    // State ids have gaps, and an id without a state must give a null pointer instead of an empty
    // table or a neighbour's.
    for (const uint32_t none : {0u, 3u, 7u, 14u, 43u, 52u, 58u, 100u, 114u, 180u, 500u, 1000u})
        EXPECT_EQ(rrtables::GetCountyTable(none), nullptr) << none;

    const rrtables::CountyRow* alabama = rrtables::GetCountyTable(1);
    EXPECT_EQ(alabama[0].name, "Autauga");
    EXPECT_EQ(alabama[0].id, 1u);
    EXPECT_EQ(alabama[2].name, "Barbour");
    EXPECT_EQ(alabama[67].name, "Statewide");
    EXPECT_EQ(alabama[67].id, 3311u);
    EXPECT_EQ(alabama[68].name, "UNKNOWN");
    // Rows 0 to 68 are Alabama's 69 entries, the last two being Statewide and UNKNOWN, so the end
    // marker sits at index 69.
    EXPECT_EQ(alabama[69].id, rrtables::kEndOfTable);
    const rrtables::CountyRow* alberta = rrtables::GetCountyTable(101);
    EXPECT_EQ(alberta[0].name, "Provincewide");
    EXPECT_EQ(alberta[2].id, 3569u);
    // Colorado keeps the directory's order: a county made later sits in its alphabetical place.
    const rrtables::CountyRow* colorado = rrtables::GetCountyTable(8);
    EXPECT_EQ(colorado[6].id, 247u); // Boulder
    EXPECT_EQ(colorado[7].name, "Broomfield");
    EXPECT_EQ(colorado[7].id, 4775u);
    EXPECT_EQ(colorado[8].id, 248u); // Chaffee
    const rrtables::CountyRow* baja = rrtables::GetCountyTable(501);
    EXPECT_EQ(baja[0].id, 4369u);
    EXPECT_EQ(baja[1].name, "N/A");
    // Even the shortest table checked here, with two rows, has its end marker.
    EXPECT_EQ(baja[2].id, rrtables::kEndOfTable);
}

// Every county row, read back in the states' order, against a digest of the rows as first written: a row
// lost, added, reordered or changed by a byte changes it.
TEST(RadioReferenceTables, EveryCountyRowReadsBackUnchanged) {
    suitetest::Digest digest; // over "state<TAB>county<TAB>name\n" in UTF-8
    size_t rows = 0;
    for (const auto& state : rrtables::StateTable()) {
        for (const rrtables::CountyRow* row = rrtables::GetCountyTable(state.id);
             row->id != rrtables::kEndOfTable; ++row, ++rows)
            digest.Add((wxString::Format("%u\t%u\t", state.id, row->id) + row->name + "\n").utf8_string());
    }
    // Checked apart from the digest to help tell failures apart: a wrong count means rows were
    // lost or added, while a right count with a wrong digest points to changed text, ids or order.
    EXPECT_EQ(rows, 3932u);
    // The value also depends on the line layout fed in above: other separators or another encoding
    // would change it even with the tables untouched.
    EXPECT_EQ(digest.Value(), 0x68ff443ed478058bu);
}

// The kinds are 1 for PL within the ham bands, 2 for PL elsewhere, 3 for DPL and 0 for no tone.
// The band edges 144000000, 148000000 and 420000000 count as inside, and 450000001 is outside. The
// suffix must be in capitals, and a number without a suffix is not taken as a tone.
TEST(RadioReferenceTone, PlIsATonePairOnlyOnTheHamBands) {
    struct Case {
        const char* text;
        uint32_t hz;
        int kind;
        const char* value;
    };
    const Case cases[] = {{"100.0 PL", 146520000, 1, "100.0"},
                          {"100.0 PL", 155000000, 2, "100.0"},
                          {"  100.0   PL", 144000000, 1, "100.0"},
                          {"100.0 PL", 148000000, 1, "100.0"},
                          {"100.0 PL", 420000000, 1, "100.0"},
                          {"100.0 PL", 450000001, 2, "100.0"},
                          {"023 DPL", 155000000, 3, "023"},
                          {"100.0", 146520000, 0, ""},
                          {"100.0 pl", 146520000, 0, ""},
                          {"", 146520000, 0, ""},
                          {"CSQ", 146520000, 0, ""}};
    for (const Case& c : cases) {
        // Starting from old text shows that the value is emptied when no tone is found, not left
        // as the caller had it.
        wxString value = "stale";
        EXPECT_EQ(CRadioReferenceView::ParseToneText(c.text, value, c.hz), c.kind) << c.text << " " << c.hz;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace
