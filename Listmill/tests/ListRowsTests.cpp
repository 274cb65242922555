// One row of a list: bands, tone and code indexes, name and comment into the channel record, D-STAR
// repeater texts and the frequency text of special rows (through the real band plan).
#include <gtest/gtest.h>

#include "Listmill/ListRows.h"
#include "Platform/Packed.h"
#include "Services/IBandPlan.h"

using namespace listmill;

namespace {

// Pairs one hertz apart fix which side an edge belongs to: 54000000 is still band 2 and 54000001
// is not. Band 8 takes what falls between or above the others, such as 30000000. The frequency is
// unsigned because 3000000000 does not fit a signed 32-bit integer.
TEST(ListRows, ClassifyBandEdges) {
    const struct {
        uint32_t hz;
        int band;
    } cases[] = {{0, 1},         {29999999, 1},   {30000000, 8},   {50000000, 2},   {54000000, 2},
                 {54000001, 8},  {148000000, 3},  {148000001, 8},  {222000000, 4},  {446000000, 5},
                 {920000000, 6}, {1500000000, 7}, {1500000001, 8}, {3000000000u, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyBand(c.hz), c.band) << c.hz;
    EXPECT_EQ(GetBandName(1), " 28MHz or Lower");
    EXPECT_EQ(GetBandName(7), "1.2 GHz");
    EXPECT_EQ(GetBandName(8), "General");
}

// Text that matches no tone gives index 8, the same index as 88.5, so a caller cannot tell the two
// apart. Text after the number is ignored: 151.4 Hz gives 24.
TEST(ListRows, ToneAndCodeIndexes) {
    const struct {
        const char* text;
        int index;
    } tones[] = {{"88.5", 8},   {"885", 8}, {"100", 12}, {"62.5", 8},           {"67", 0},       {"67.0", 0},
                 {"254.1", 49}, {"", 8},    {"abc", 8},  {"99999999999999", 8}, {"151.4 Hz", 24}};
    for (const auto& t : tones)
        EXPECT_EQ(GetCtcssToneIndex(t.text), t.index) << t.text;
    // An unknown or empty code gives index 0, which is also the index of 023; a trailing letter,
    // as in 754N, does not matter.
    const struct {
        const char* text;
        int index;
    } codes[] = {{"754", 103}, {"024", 0}, {"023", 0}, {"025", 1}, {"", 0}, {"754N", 103}};
    for (const auto& c : codes)
        EXPECT_EQ(GetDcsCodeIndex(c.text), c.index) << c.text;
}

// The first text is the yes/no flag, the second may carry the code. Trailing blanks on the flag
// are ignored but its case counts, so a small y gives nothing. A set flag without a complete
// DCS(...) gives Yes, and an unset flag hides even a complete code.
TEST(ListRows, DcsText) {
    EXPECT_EQ(FormatDcsText("Y  ", "CSQ DCS(023) x"), "023");
    EXPECT_EQ(FormatDcsText("y", "DCS(023)"), "");
    EXPECT_EQ(FormatDcsText("Y", "88.5"), "Yes");
    EXPECT_EQ(FormatDcsText("Y", "DCS(023"), "Yes");
    EXPECT_EQ(FormatDcsText("N", "DCS(023)"), "");
}

TEST(ListRows, HeaderMarkers) {
    EXPECT_EQ(DecorateHeader("Callsign", "Callsign", "Repeater Notes"), "Callsign\n(Name)");
    EXPECT_EQ(DecorateHeader("Repeater Notes", "Callsign", "Repeater Notes"), "Repeater Notes\n(Comment)");
    // The column is matched by its caption with the line break still in it; the break then becomes
    // a blank so that the marker has the second line to itself.
    EXPECT_EQ(DecorateHeader("Output\nFrequency", "City", "Output\nFrequency"),
              "Output Frequency\n(Comment)");
    // One column chosen for both carries only the name marker.
    EXPECT_EQ(DecorateHeader("City", "City", "City"), "City\n(Name)");
    EXPECT_EQ(DecorateHeader("State", "City", "Callsign"), "State");
}

// A name is split over two fields: 14 characters in name and up to 10 more in nameExtension. The
// reads ask for 15 and 11 units to take in the terminating zero.
TEST(ListRows, NameIntoRecord) {
    StdMemory rec{};
    // Old contents are planted first, so the checks below show that a name of 14 characters leaves
    // them alone.
    plat::WriteUtf16LE(rec.Bytes() + offsetof(StdMemory, nameExtension), 11, "OLD");
    rec.longName = 1;
    ApplyName(rec, "ABCDEFGHIJKLMN", true); // 14: extension and bit stay
    EXPECT_EQ(plat::ReadUtf16LE(rec.Bytes() + offsetof(StdMemory, name), 15), "ABCDEFGHIJKLMN");
    EXPECT_EQ(plat::ReadUtf16LE(rec.Bytes() + offsetof(StdMemory, nameExtension), 11), "OLD");
    EXPECT_EQ(rec.longName, 1);
    EXPECT_EQ(rec.showName, 1);

    rec = StdMemory{};
    ApplyName(rec, "ABCDEFGHIJKLMNO", false);
    EXPECT_EQ(plat::ReadUtf16LE(rec.Bytes() + offsetof(StdMemory, name), 15), "ABCDEFGHIJKLMN");
    EXPECT_EQ(plat::ReadUtf16LE(rec.Bytes() + offsetof(StdMemory, nameExtension), 11), "O");
    EXPECT_EQ(rec.longName, 1);
    EXPECT_EQ(rec.showName, 0);

    rec = StdMemory{};
    // Of 30 characters, 14 go to the name and 10 to the extension; the last six are dropped. The
    // unit at index 10 must remain zero, or the extension would have no end.
    ApplyName(rec, "123456789012345678901234567890", true);
    EXPECT_EQ(plat::ReadUtf16LE(rec.Bytes() + offsetof(StdMemory, name), 15), "12345678901234");
    EXPECT_EQ(plat::ReadUtf16LE(rec.Bytes() + offsetof(StdMemory, nameExtension), 11), "5678901234");
    EXPECT_EQ(plat::GetLE16(rec.Bytes() + offsetof(StdMemory, nameExtension) + 2 * 10), 0);

    // A shorter name over a longer one leaves nothing of the old one behind.
    ApplyName(rec, "AB", true);
    EXPECT_EQ(plat::ReadUtf16LE(rec.Bytes() + offsetof(StdMemory, name), 15), "AB");
    // An empty name switches showName off even though the caller asks for it.
    ApplyName(rec, "", true);
    EXPECT_EQ(rec.showName, 0);

    // One character over the limit of 80 is cut. The offset is doubled because each UTF-16 unit
    // takes two bytes.
    ApplyComment(rec, wxString('c', 81));
    EXPECT_EQ(plat::ReadUtf16LE(rec.Bytes() + offsetof(StdMemory, comment), 81), wxString('c', 80));
    EXPECT_EQ(plat::GetLE16(rec.Bytes() + offsetof(StdMemory, comment) + 2 * 80), 0); // packed: read as bytes
}

// The result has eight characters: the call cut or padded to six, a blank, and the letter.
// KD0ABCDE therefore becomes KD0ABC, a blank and B. The letter follows the frequency, C below 200
// MHz, then B, and A from 500 MHz, unless the last argument is true, which gives G.
TEST(ListRows, RepeaterCalls) {
    EXPECT_EQ(MakeRepeaterCall("W1AW", 145000000, false), "W1AW   C");
    EXPECT_EQ(MakeRepeaterCall("W1AW", 145000000, true), "W1AW   G");
    EXPECT_EQ(MakeRepeaterCall("W1AW", 440000000, false), "W1AW   B");
    EXPECT_EQ(MakeRepeaterCall("W1AW", 1293000000, false), "W1AW   A");
    EXPECT_EQ(MakeRepeaterCall("KD0ABC", 199999999, false), "KD0ABC C");
    EXPECT_EQ(MakeRepeaterCall("KD0ABCDE", 200000000, false), "KD0ABC B");
    EXPECT_EQ(MakeRepeaterCall("", 500000000, false), "       A");
}

TEST(ListRows, SpecialRowFrequencies) {
    auto made = svc::CreateService<svc::IBandPlan>(svc::BandPlanService);
    ASSERT_TRUE(made) << made.description;
    svc::IBandPlan& bp = *made.service;
    // Shared by all calls below and written by some of them, so each check of last must stay
    // directly after the call it belongs to.
    wxString last;
    const auto text = [&](const char* category, const wxString& freq, const char* note = "") {
        return GetRowFrequencyText(bp, '.', last, category, freq, note);
    };
    // Frequencies slightly off a channel are moved onto it: 146.52505 and 146.52495 both show
    // 146.52500, and 446.0063 becomes 446.00625. A larger offset, as in 146.5251, is shown as
    // given.
    EXPECT_EQ(text("Repeater", "146.52505"), "146.52500");
    EXPECT_EQ(text("Repeater", "146.52495"), "146.52500");
    EXPECT_EQ(text("IRLP", "446.0063"), "446.00625");
    EXPECT_EQ(text("Simplex", "446.0062"), "446.00625");
    EXPECT_EQ(text("Simplex", "146.525"), "146.52500");
    EXPECT_EQ(text("Simplex", "146.5251"), "146.52510");
    EXPECT_EQ(text("TV Broadcast", "55.25", "Ch 2 Audio=59.75 analog"), "59.75000");
    EXPECT_EQ(last, "59.75");
    EXPECT_EQ(text("TV Broadcast", "55.25", "Audio=59.75"), "59.75000");
    // Without an audio carrier the row shows its own frequency, not the previous row's.
    EXPECT_EQ(text("TV Broadcast", "55.25", "no carrier"), "55.25000");
    // AM rows give kilohertz, so 1010 shows as 1.01000 MHz, while last receives the kilohertz text
    // with its unit.
    EXPECT_EQ(text("AM Commercial", "1010"), "1.01000");
    EXPECT_EQ(last, "1010 Khz");
    // The separator affects only the text returned; the frequency passed in still has a point.
    EXPECT_EQ(GetRowFrequencyText(bp, ',', last, "Repeater", "146.52505", ""), "146,52500");
}

} // namespace
