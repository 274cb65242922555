// The D-STAR dialogs' shared rules: route-field padding, module frequency texts, the channel record built
// from a module text, the hotspot digits and the DR regions.
#include <gtest/gtest.h>

#include "Dialogkit/DStarCalc.h"
#include "Services/IBandPlan.h"

namespace {

// The padding is eight less the lengths of the call sign and the letter text, and not less than
// zero. "W0ABC" with "B" gets 8 - 5 - 1 = 2 spaces, with "UU" only one. The eight-character
// "DB0ABCDE" gets none, so its letter lands ninth.
TEST(DStarHelpers, SpacePadsACallSignSoTheLetterIsEighth) {
    const struct {
        const char* call;
        const char* letter;
        const char* padded;
    } cases[] = {
        {"W0ABC", "B", "W0ABC  B"},     {"KD0ABC", "G", "KD0ABC G"}, {"DB0ABCD", "C", "DB0ABCDC"},
        {"DB0ABCDE", "A", "DB0ABCDEA"}, {"/W0ABC", "C", "/W0ABC C"}, {"W0ABC", "UU", "W0ABC UU"},
        {"", "U", "       U"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call + dstar::Space(c.call, c.letter) + c.letter, c.padded);
}

// Both numbers arrive as text in hertz, and the third argument goes before the offset as it
// stands, so an empty one leaves no sign. A receive frequency that is zero, empty or unreadable
// empties the whole result, whatever the offset.
TEST(DStarHelpers, FormatFrequenciesGivesMHzWithFourPlacesOrNothing) {
    EXPECT_EQ(dstar::FormatFrequencies("145340000", "600000", "-"), "145.3400 -0.6000");
    EXPECT_EQ(dstar::FormatFrequencies("1293000000", "20000000", "+"), "1293.0000 +20.0000");
    EXPECT_EQ(dstar::FormatFrequencies("438012500", "0", ""), "438.0125 0.0000");
    EXPECT_EQ(dstar::FormatFrequencies("0", "600000", "-"), "");
    EXPECT_EQ(dstar::FormatFrequencies("", "", ""), "");
    EXPECT_EQ(dstar::FormatFrequencies("junk", "600000", "-"), "");
}

class RecordFromText : public testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs with a null plan.
    void SetUp() override {
        svc::Created<svc::IBandPlan> made = svc::CreateService<svc::IBandPlan>(svc::BandPlanService.name);
        ASSERT_TRUE(made);
        plan = std::move(made.service);
        dstar::InitDigitalVoiceRecord(record);
    }
    std::unique_ptr<svc::IBandPlan> plan;
    StdMemory record{};
};

TEST_F(RecordFromText, ADigitalVoiceRecordStartsInUseOnDV) {
    EXPECT_EQ(record.inUse, 1);
    EXPECT_EQ(record.operatingMode, kOperatingModeDV);
    EXPECT_EQ(record.ctcssTone, 10);
    EXPECT_EQ(record.rxCtcssTone, 10);
    EXPECT_EQ(record.txPower, 2);
    EXPECT_EQ(+record.bank, 0xFF);
    EXPECT_EQ(+record.rxFrequency, 0u);
}

TEST_F(RecordFromText, ModuleTextsGiveFrequenciesAndDirection) {
    // One record goes through all three texts, so each call must replace what the last one left.
    // Here 145340000 - 600000 gives 144740000; a minus is stored as direction 3, a plus as 4.
    dstar::SetFrequencies(record, "145.3400 -0.6000", plan.get());
    EXPECT_EQ(+record.rxFrequency, 145340000u);
    EXPECT_EQ(+record.offsetFrequency, 600000u);
    EXPECT_EQ(record.offsetDirection, 3);
    EXPECT_EQ(+record.txFrequency, 144740000u);

    dstar::SetFrequencies(record, "447.9750 +5.0000", plan.get());
    EXPECT_EQ(record.offsetDirection, 4);
    EXPECT_EQ(+record.txFrequency, 452975000u);

    // Without an offset: simplex on the receive frequency; the reverse bit is kept.
    record.offsetReverse = 1;
    // The record still holds the 5 MHz offset and direction 4 from the text before, so the zeros
    // below show that both are cleared.
    dstar::SetFrequencies(record, "438.0125", plan.get());
    EXPECT_EQ(+record.rxFrequency, 438012500u);
    EXPECT_EQ(+record.txFrequency, 438012500u);
    EXPECT_EQ(+record.offsetFrequency, 0u);
    EXPECT_EQ(record.offsetDirection, 0);
    EXPECT_EQ(record.offsetReverse, 1);
}

// The correction is not a general rounding: 50 Hz above or below a step moves onto it, but
// 145006275, only 25 Hz off, stays as it is.
TEST(DStarHelpers, FrequenciesFiftyHertzOffTheStepMoveOntoIt) {
    EXPECT_EQ(SnapToRaster(145006300), 145006250);
    EXPECT_EQ(SnapToRaster(145006250 - 50), 145006250);
    EXPECT_EQ(SnapToRaster(145000050), 145000000);
    EXPECT_EQ(SnapToRaster(145006275), 145006275);
}

TEST(DStarHelpers, HotspotDigits) {
    EXPECT_EQ(dstar::MaskedDigits("145.12345"), "14512345");
    EXPECT_EQ(dstar::MaskedDigits("145.1"), "1451");
    EXPECT_EQ(dstar::MaskedDigits("14"), "14");
    // Reading ends at the first character that does not fit; the digits after it are not picked
    // up.
    EXPECT_EQ(dstar::MaskedDigits("1x5.000"), "1");
    EXPECT_EQ(dstar::MaskedText("14500000"), "145.00000");
    EXPECT_EQ(dstar::MaskedText("14"), "14");
    const struct {
        const char* entered;
        int bands;
        const char* digits;
        const char* mhz;
    } cases[] = {
        {"", 7, "14400000", "144.000000"},    {"", 2, "44000000", "440.000000"},
        {"", 3, "44000000", "440.000000"},    {"", 1, "120000000", "1200.000000"},
        {"145", 4, "14500000", "145.000000"}, {"4391234", 2, "43912340", "439.123400"},
    };
    // An empty entry takes a default that depends on the band number, and a typed one is filled
    // with zeros on the right to eight digits. The digits count tens of hertz, so the point goes
    // before the last five and one zero is added: "120000000" reads 1200.000000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        const wxString digits = dstar::HotspotDigits(c.entered, c.bands);
        EXPECT_EQ(digits, c.digits);
        EXPECT_EQ(dstar::HotspotFrequencyText(digits), c.mhz);
    }
}

// A name that belongs to no known group comes back unchanged, and a character that is no call area
// digit gives an empty text.
TEST(DStarHelpers, DRRegionsAndJapaneseCallAreas) {
    EXPECT_EQ(CDRMemDStarCalc::RegionOf("USA Midwest"), "North America");
    EXPECT_EQ(CDRMemDStarCalc::RegionOf("Europe Western "), "Europe");
    EXPECT_EQ(CDRMemDStarCalc::RegionOf("Latin America"), "South America");
    EXPECT_EQ(CDRMemDStarCalc::RegionOf("Africa"), "Africa");
    EXPECT_EQ(CDRMemDStarCalc::RegionOf("Atlantis"), "Atlantis");
    EXPECT_EQ(CDRMemDStarCalc::JapaneseCallArea('3'), "JA3 : Kansai");
    EXPECT_EQ(CDRMemDStarCalc::JapaneseCallArea('0'), "JA0 : Shinestu");
    EXPECT_EQ(CDRMemDStarCalc::JapaneseCallArea('X'), "");
}

} // namespace
