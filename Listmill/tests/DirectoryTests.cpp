// What the online directory views do apart from any window: query values and addresses, the '|' tables,
// the geocoder's XML answer, the RepeaterBook query, the RFinder route text and password digest.
#include <gtest/gtest.h>

#include "Listmill/LocationLookup.h"
#include "Listmill/RFinder.h"
#include "Listmill/RepeaterBook.h"
#include "Listmill/WebDirectory.h"

using namespace listmill;

namespace {

// Both blanks of a run are kept, each as its own %20, and a percent sign in the input is encoded
// like other bytes, so text that already looks encoded is encoded again.
TEST(WebDirectory, QueryValuesCannotAddParameters) {
    EXPECT_EQ(EncodeQueryValue("Denver, CO"), "Denver,%20CO");
    EXPECT_EQ(EncodeQueryValue("a  b"), "a%20%20b");
    EXPECT_EQ(EncodeQueryValue("x&key=1#y?z/|\"%+"), "x%26key%3D1%23y%3Fz%2F%7C%22%25%2B");
    EXPECT_EQ(EncodeQueryValue("-._~09AZaz"), "-._~09AZaz");
    // The function works on bytes and does not convert to UTF-8: the single byte E9 must come out
    // as one escape, not as the two of its UTF-8 form.
    EXPECT_EQ(EncodeQueryValue("M\xE9rida"), "M%E9rida"); // ANSI bytes stay bytes
}

// The scheme argument counts only for a setting without one: the HTTPS address stays HTTPS
// although http is passed. Trailing slashes are all removed, however many there are, because
// callers append paths that begin with a slash.
TEST(WebDirectory, ServiceAddresses) {
    EXPECT_EQ(ServiceBase("", "https"), "");
    EXPECT_EQ(ServiceBase("  ", "https"), "");
    EXPECT_EQ(ServiceBase("geo.example.org", "https"), "https://geo.example.org");
    EXPECT_EQ(ServiceBase("dir.example.org:8080/", "http"), "http://dir.example.org:8080");
    EXPECT_EQ(ServiceBase("HTTPS://dir.example.org/base//", "http"), "HTTPS://dir.example.org/base");
    EXPECT_EQ(ServiceBase("http://127.0.0.1:1234", "https"), "http://127.0.0.1:1234");
}

TEST(WebDirectory, DelimitedTables) {
    // Six lines with text or a line end between them give five rows, because the blank second line
    // is skipped. The line holding only a delimiter is not blank: it gives two empty fields. The
    // last row has no line end and must still be kept.
    const auto table = ReadDelimitedTable("a|b|c\r\n\r\nd||\"e|f\"\n\"say \"\"hi\"\"\"|x\n|\nlast", '|');
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0], (std::vector<wxString>{"a", "b", "c"}));
    EXPECT_EQ(table[1], (std::vector<wxString>{"d", "", "e|f"}));
    EXPECT_EQ(table[2], (std::vector<wxString>{"say \"hi\"", "x"}));
    EXPECT_EQ(table[3], (std::vector<wxString>{"", ""}));
    EXPECT_EQ(table[4], (std::vector<wxString>{"last"}));
    EXPECT_TRUE(ReadDelimitedTable("\n\r\n", '|').empty());
    // A quote that never closes keeps the rest as the field instead of running past the text.
    const auto open = ReadDelimitedTable("a|\"b|c\nd", '|');
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0], (std::vector<wxString>{"a", "b|c\nd"}));
    EXPECT_EQ(FieldOf(table[0], 2), "c");
    // Row 0 has fields 0 to 2, so index 3 is the first one past its end.
    EXPECT_EQ(FieldOf(table[0], 3), "");
}

// Reading stops at the first character that is not a digit, so 12ab gives 12, while ab has no
// leading digit and gives 0. Blanks are skipped only in front.
TEST(WebDirectory, LeadingNumbers) {
    const struct {
        const char* text;
        long value;
    } cases[] = {{"", 0}, {"25", 25}, {"12ab", 12}, {"ab", 0}, {" 7", 7}, {"-3", -3}};
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
    // Only the sign is checked because the value depends on the size of long: reading stops after
    // nine nines where it has 32 bits and after eighteen where it has 64.
    EXPECT_GT(LeadingNumber("99999999999999999999"), 0); // stops before it overflows
}

TEST(WebDirectory, AnswerTextIsUtf8OrAnsi) {
    // The literal is split after A9 because a hex escape takes in all hex digits that follow, and
    // the a of "al" is one.
    EXPECT_EQ(AnswerText("Montr\xC3\xA9"
                         "al"),
              wxString::FromUTF8("Montr\xC3\xA9"
                                 "al"));
    // E9 followed by a plain letter is not valid UTF-8, so this takes the ANSI path; the expected
    // text assumes a code page where E9 is é, as in windows-1252.
    EXPECT_EQ(AnswerText("Montr\xE9"
                         "al"),
              wxString::FromUTF8("Montr\xC3\xA9"
                                 "al"));
    EXPECT_EQ(AnswerText(""), "");
}

// The middle result has no geometry, so of three results two are usable. The status test below
// edits a copy of this text and needs the status to read exactly OK.
constexpr const char* kThreePlaces = R"(<?xml version="1.0" encoding="UTF-8"?>
<GeocodeResponse>
 <status>OK</status>
 <result><formatted_address>Springfield, IL, USA</formatted_address>
  <geometry><location><lat>39.7817213</lat><lng>-89.6501481</lng></location></geometry></result>
 <result><formatted_address>Springfield, MO, USA</formatted_address></result>
 <!-- a comment between results -->
 <result><formatted_address>Springfield, MA, USA</formatted_address>
  <geometry><location><lat>42.1014831</lat><lng>-72.589811</lng></location></geometry></result>
</GeocodeResponse>)";

// The result without a location is left out whole instead of appearing with empty coordinates, so
// the third result moves up to index 1. Coordinates stay text, digit for digit as received.
TEST(Geocoder, ResultsLackingAPartAddNothing) {
    const GeocodeAnswer answer = ParseGeocodeAnswer(kThreePlaces);
    EXPECT_TRUE(answer.statusOk);
    ASSERT_EQ(answer.places.size(), 2u);
    EXPECT_EQ(answer.places[0].address, "Springfield, IL, USA");
    EXPECT_EQ(answer.places[0].latitude, "39.7817213");
    EXPECT_EQ(answer.places[0].longitude, "-89.6501481");
    EXPECT_EQ(answer.places[1].address, "Springfield, MA, USA");
}

TEST(Geocoder, StatusAndMalformedAnswers) {
    std::string denied = kThreePlaces;
    // The 4 is the length of the searched text, angle brackets included; they tie the match to an
    // element's whole content.
    denied.replace(denied.find(">OK<"), 4, ">ZERO_RESULTS<");
    const GeocodeAnswer notOk = ParseGeocodeAnswer(denied);
    EXPECT_FALSE(notOk.statusOk);

    const GeocodeAnswer noStatus = ParseGeocodeAnswer(
        "<r><result><formatted_address>A</formatted_address><geometry><location><lat>1</lat><lng>2</lng>"
        "</location></geometry></result></r>");
    // A missing status counts as OK; only a status that says something else is a refusal. The root
    // element's name does not matter either.
    EXPECT_TRUE(noStatus.statusOk);
    ASSERT_EQ(noStatus.places.size(), 1u);

    // Only the places are checked here: input that is empty, not XML or cut short must give none.
    for (const char* bad : {"", "not xml at all", "<a><b>", "<status>OK</status><result>"}) {
        const GeocodeAnswer answer = ParseGeocodeAnswer(bad);
        EXPECT_TRUE(answer.places.empty()) << bad;
    }
}

TEST(Geocoder, RequestCutsTheLocationAt120Bytes) {
    EXPECT_EQ(GeocodeRequestUrl("https://g.example", "K&1", "Boulder  CO"),
              "https://g.example/maps/api/geocode/xml?key=K%261&address=Boulder%20%20CO");
    // The letter x needs no encoding, so the 120 bytes kept are also 120 characters in the
    // address.
    const std::string long150(150, 'x');
    std::string expected = "https://g.example/maps/api/geocode/xml?key=k&address=";
    expected.append(120, 'x');
    EXPECT_EQ(GeocodeRequestUrl("https://g.example", "k", long150), expected);
}

// The third argument is a bit mask: bit 0 asks for all bands and bits such as 3, 5 and 7 for one
// band each. The fourth is the radius, where 0 becomes 25 and other values used here pass
// unchanged.
TEST(RepeaterBook, QueryBands) {
    const std::string head = "/repeaters/downloads/Vnt/app_direct2.php?lat=39.7&long=-104.9";
    const std::string all = "&band[]=29&band[]=5&band[]=14&band[]=22&band[]=44&band[]=9&band[]=12";
    // All bands with 2 meter also checked asks for all seven; an empty selection too.
    EXPECT_EQ(RepeaterBookQuery("39.7", "-104.9", 1 | (1 << 3), 0), head + all + "&radius=25&Dunit=m");
    EXPECT_EQ(RepeaterBookQuery("39.7", "-104.9", 0, 40), head + all + "&radius=40&Dunit=m");
    // 2 meter and 70 cm.
    EXPECT_EQ(RepeaterBookQuery("39.7", "-104.9", (1 << 3) | (1 << 5), 15),
              head + "&band[]=14&band[]=44&radius=15&Dunit=m");
    // Coordinates from an answer cannot add parameters.
    EXPECT_EQ(RepeaterBookQuery("1&x=2", "3", 1 << 7, 5),
              "/repeaters/downloads/Vnt/app_direct2.php?lat=1%26x%3D2&long=3&band[]=12&radius=5&Dunit=m");
}

TEST(RFinder, PasswordDigest) {
    EXPECT_EQ(HashPasswordHex("password"), "5f933566e6a228758725650790720349");
    EXPECT_EQ(HashPasswordHex(""), "d47674ac2c7e54972b55dccb0338e717");
    // The windows-1252 bytes are hashed: "é" is the one byte E9.
    EXPECT_EQ(HashPasswordHex(wxString::FromUTF8("\xC3\xA9")), "3406877694691ddd1dfb0aca54681407");
    // The view's static function must give the same digest as the free one.
    EXPECT_EQ(CRFinderView::HashPasswordHex("password"), HashPasswordHex("password"));
}

// The bar between waypoints stays bare as the separator, while a bar inside a place name becomes
// %7C, so a name cannot split into two waypoints. With no waypoints the parameter is still sent,
// with an empty value.
TEST(RFinder, RouteText) {
    EXPECT_EQ(RFinderRouteText("Denver, CO", "Dallas, TX", {"Limon, CO", "Amarillo, TX"}),
              "origin=Denver,%20CO&destination=Dallas,%20TX&waypoints=Limon,%20CO|Amarillo,%20TX");
    EXPECT_EQ(RFinderRouteText("A&B", "C|D", {}), "origin=A%26B&destination=C%7CD&waypoints=");
}

} // namespace
