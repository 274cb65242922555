// The FTM-300 record's fields: frequency, offset, name, character table, bands and frequency checks.
#include <gtest/gtest.h>

#include "RadioModules/Yaesu/Tunerdeck/Ftm300ChannelCodec.h"
#include "RadioModules/Yaesu/Tunerdeck/tests/FakeDocumentServices.h"

using namespace tunerdeck;
using tunerdeck::test::FakeDocumentServices;

namespace {

using Bytes = std::vector<BYTE>;

// The codec reads its settings from services at the time of each call, so a test may change the
// variant or the blocking switch after construction. Both are built afresh for each test, with
// services first because the codec is given it.
struct CodecFixture : ::testing::Test {
    FakeDocumentServices services;
    Ftm300ChannelCodec codec{services};
};

} // namespace

using FrequencyField = CodecFixture;

// The field holds five decimal digits for the 10 kHz steps, and the high half of byte 0 holds a
// code for the rest. 145512500 Hz splits into 14551 and 2500: code 4 and digit 1 make 41, then
// follow 45 and 51. What has no code is lost, so the value read back may differ from the one
// written.
TEST_F(FrequencyField, SubTenKilohertzCodesWriteAndReadBack) {
    const struct {
        DWORD written;
        Bytes field;
        DWORD read;
    } cases[] = {
        {145512500, {0x41, 0x45, 0x51}, 145512500}, // code 4, digits 14551
        {118008330, {0xD1, 0x18, 0x00}, 118008333}, // code 13 reads back as 8333 Hz
        {146521000, {0x01, 0x46, 0x52}, 146520000}, // no code for 1000 Hz: dropped
        {144000000, {0x01, 0x44, 0x00}, 144000000},
        {999990000, {0x09, 0x99, 0x99}, 999990000},
        {144001250, {0x21, 0x44, 0x00}, 144001250},
        {144001660, {0x31, 0x44, 0x00}, 144001666},
        {144001666, {0x31, 0x44, 0x00}, 144001666},
        {144002500, {0x41, 0x44, 0x00}, 144002500},
        {144003330, {0x51, 0x44, 0x00}, 144003333},
        {144003333, {0x51, 0x44, 0x00}, 144003333},
        {144003750, {0x61, 0x44, 0x00}, 144003750},
        {144005000, {0x81, 0x44, 0x00}, 144005000},
        {144006250, {0xA1, 0x44, 0x00}, 144006250},
        {144006660, {0xB1, 0x44, 0x00}, 144006666},
        {144006666, {0xB1, 0x44, 0x00}, 144006666},
        {144007500, {0xC1, 0x44, 0x00}, 144007500},
        {144008330, {0xD1, 0x44, 0x00}, 144008333},
        {144008333, {0xD1, 0x44, 0x00}, 144008333},
        {144008750, {0xE1, 0x44, 0x00}, 144008750},
        {144001000, {0x01, 0x44, 0x00}, 144000000},
        // Air-band 8.33 kHz channels as the grid shows them (rounded to 10 Hz) or as their names give them
        // (whole kHz): the channel, not the 10 kHz step below it.
        {119766670, {0xB1, 0x19, 0x76}, 119766666},
        {118016670, {0xB1, 0x18, 0x01}, 118016666},
        {118008000, {0xD1, 0x18, 0x00}, 118008333},
    };
    for (const auto& c : cases) {
        // Filled with EE so that a byte SetFrequency leaves untouched shows up as a mismatch.
        Bytes field(3, 0xEE);
        codec.SetFrequency(field.data(), c.written);
        EXPECT_EQ(field, c.field) << c.written;
        // Reads from the expected field, not from the one just written, so an encoding error does
        // not also appear as a decoding error.
        EXPECT_EQ(codec.GetFrequency(c.field.data()), c.read) << c.written;
    }
}

// These four codes stand for no remainder. Reading one is no error: the digits alone count, here
// 14400 for 144 MHz.
TEST_F(FrequencyField, CodesWithoutAValueAddNothing) {
    for (BYTE code : {1, 7, 9, 15}) {
        const Bytes field = {static_cast<BYTE>((code << 4) | 0x01), 0x44, 0x00};
        EXPECT_EQ(codec.GetFrequency(field.data()), 144000000u) << int(code);
    }
}

// 600000 / 50000 = 12, stored as 00 0C. The largest case is 32767 * 50000 = 1638350000, which
// fills the positive half of the 16-bit field and still fits an int32_t; one unit more would set
// the sign bit.
TEST(OffsetField, FiftyKilohertzUnitsBigEndianSigned) {
    const struct {
        DWORD hz;
        Bytes field;
        int32_t read;
    } cases[] = {
        {600000, {0x00, 0x0C}, 600000},         {1600000, {0x00, 0x20}, 1600000},
        {5000000, {0x00, 0x64}, 5000000},       {0, {0x00, 0x00}, 0},
        {620000, {0x00, 0x0C}, 600000}, // below 50 kHz is dropped
        {1638350000, {0x7F, 0xFF}, 1638350000},
    };
    for (const auto& c : cases) {
        Bytes field(2, 0xEE);
        EncodeOffset(c.hz, field.data());
        EXPECT_EQ(field, c.field) << c.hz;
        EXPECT_EQ(DecodeOffset(c.field.data()), c.read) << c.hz;
    }
    // FFF4 is -12 as a signed 16-bit number, and -12 * 50000 = -600000. EncodeOffset takes an
    // unsigned value, so the negative side is tested by decoding alone.
    const Bytes negative = {0xFF, 0xF4};
    EXPECT_EQ(DecodeOffset(negative.data()), -600000);
}

// The cases sit mostly at the ends of each run of characters, where a shift by one would show. The
// zero stands apart from the other digits, at 191 instead of before the 1, so an index cannot be
// worked out from a digit by adding a constant. FF fills places without a character.
TEST(NameTable, HoldsTheRadioCodes) {
    const auto& t = NameCharacterTable();
    const struct {
        int index;
        char16_t c;
    } cases[] = {
        {0, 0xFF},  {1, u'1'},  {9, u'9'},  {10, u'A'},  {35, u'Z'},  {36, u'a'},  {61, u'z'},
        {62, u'!'}, {76, u'/'}, {77, u':'}, {83, u'@'},  {84, u'['},  {89, u'`'},  {90, u'{'},
        {93, u'~'}, {94, 0x82}, {99, 0x87}, {100, u' '}, {101, 0xFF}, {190, 0xFF}, {191, u'0'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t[c.index], c.c) << c.index;
    for (char16_t c : {u'0', u'5', u'Q', u'q', u' ', u'#', u'~', char16_t(0x85)})
        EXPECT_TRUE(IsInNameCharacterTable(c)) << int(c);
    // 0x81 and 0x88 lie just outside the run 0x82 to 0x87, which is in the table.
    for (char16_t c : {char16_t(0x7F), char16_t(0x81), char16_t(0x88), char16_t(0xE9), u'\t', u'\x7f'})
        EXPECT_FALSE(IsInNameCharacterTable(c)) << int(c);
}

using ChannelName = CodecFixture;

// Beside the 16 name bytes goes a word with one bit per character, the highest bit of its first
// byte for character 0. A 0 bit means stored and a 1 bit means none, so three letters give 0001
// 1111 1111 1111, or 1F FF.
TEST_F(ChannelName, ThreeLettersFillTheRestWithFF) {
    Bytes name(16, 0), word(2, 0);
    EncodeChannelName(name.data(), word.data(), "ABC", "");
    Bytes expected = {0x41, 0x42, 0x43};
    expected.resize(16, 0xFF);
    EXPECT_EQ(name, expected);
    EXPECT_EQ(word, (Bytes{0x1F, 0xFF}));
    EXPECT_EQ(codec.DecodeChannelName(name.data(), word.data(), true), "ABC");
    EXPECT_EQ(codec.LastDecodedName(), "ABC");
}

// The two parts are joined before the cut: 14 and 7 characters make 21, of which the first 16
// stay. With all places used, each bit of the word is 0 and no FF closes the name.
TEST_F(ChannelName, PartsJoinAndLongTextsAreCutToSixteen) {
    Bytes name(16, 0), word(2, 0);
    EncodeChannelName(name.data(), word.data(), "ABCDEFGHIJKLMN", "OPQRSTU");
    EXPECT_EQ(std::string(name.begin(), name.end()), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(word, (Bytes{0x00, 0x00}));
    EXPECT_EQ(codec.DecodeChannelName(name.data(), word.data(), true), "ABCDEFGHIJKLMNOP");
}

TEST_F(ChannelName, EmptyNameAndCharacterCodes) {
    Bytes name(16, 0), word(2, 0);
    EncodeChannelName(name.data(), word.data(), "", "");
    EXPECT_EQ(name, Bytes(16, 0xFF));
    EXPECT_EQ(word, (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(codec.DecodeChannelName(name.data(), word.data(), true), "");

    // A code unit keeps its low 8 bits; a byte reads as the character of the same code.
    EncodeChannelName(name.data(), word.data(), wxString(wxUniChar(0x83)) + wxUniChar(0x141), "");
    EXPECT_EQ(name[0], 0x83);
    // 0x141 loses its upper bits and becomes 0x41, so it reads back as a plain A. Such a character
    // does not survive the round trip.
    EXPECT_EQ(name[1], 0x41);
    EXPECT_EQ(codec.DecodeChannelName(name.data(), word.data(), true), wxString(wxUniChar(0x83)) + "A");
}

TEST_F(ChannelName, DecodingStopsAndTrims) {
    // The space inside the name must stay while the two behind the A are trimmed. The word marks
    // eight characters as stored, so the FF at index 7 lies within the marked part and still must
    // not appear in the text.
    Bytes name = {'R', 'P', 'T', ' ', 'A', ' ', ' ', 0xFF};
    name.resize(16, 0xFF);
    const Bytes word = {0x00, 0xFF}; // characters 0-7 stored
    EXPECT_EQ(codec.DecodeChannelName(name.data(), word.data(), true), "RPT A");

    // Stops at the first word bit that says no character, whatever the byte holds.
    Bytes full(16, 'X');
    // 07 is 0000 0111 in bits: five zeros, then the first 1 ends the name, although all 16 bytes
    // hold an X.
    const Bytes fiveStored = {0x07, 0xFF};
    EXPECT_EQ(codec.DecodeChannelName(full.data(), fiveStored.data(), true), "XXXXX");

    // Empty: not allowed, no field, word FF FF, first byte FF.
    EXPECT_EQ(codec.DecodeChannelName(full.data(), fiveStored.data(), false), "");
    // The call before the refused one had left XXXXX here, so an empty result also replaces the
    // remembered name.
    EXPECT_EQ(codec.LastDecodedName(), "");
    EXPECT_EQ(codec.DecodeChannelName(nullptr, fiveStored.data(), true), "");
    const Bytes none = {0xFF, 0xFF};
    EXPECT_EQ(codec.DecodeChannelName(full.data(), none.data(), true), "");
    // The word still marks five characters as stored, so it is the first byte alone that makes the
    // name empty.
    full[0] = 0xFF;
    EXPECT_EQ(codec.DecodeChannelName(full.data(), fiveStored.data(), true), "");
}

// Each limit is tested from both sides, 1 Hz apart: a band includes its lowest frequency and ends
// 1 Hz below the next one. Outside 108 MHz to just under 1000 MHz the answer is -1.
TEST(Bands, LimitsOfEachBand) {
    const struct {
        DWORD hz;
        int band;
    } cases[] = {
        {107999999, -1}, {108000000, 0},   {136999999, 0}, {137000000, 1}, {173999999, 1},
        {174000000, 2},  {399999999, 2},   {400000000, 3}, {479999999, 3}, {480000000, 4},
        {999999999, 4},  {1000000000, -1}, {0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetBand(c.hz), c.band) << c.hz;
}

using FrequencyCheck = CodecFixture;

// A frequency passes if it lies in the band asked for, is not blocked, and fits the 5 or 6.25 kHz
// steps or, in the airband, the 8.33 kHz raster. Band -1 leaves the band open. So 118016000 passes
// as the whole kHz of 16.666, while 137008000 fails because the airband ends at 137 MHz.
TEST_F(FrequencyCheck, AcceptsAndRejects) {
    const struct {
        DWORD hz;
        int band;
        bool valid;
    } cases[] = {
        {118008000, -1, true},  {118016000, -1, true}, {118009000, -1, false}, {118024000, -1, false},
        {144000000, -1, true},  {145006250, -1, true}, {100000000, -1, false}, {1000000000, -1, false},
        {440000000, 1, false},  {440000000, 3, true},  {0, -1, false},         {108000000, 0, true},
        {999999935, -1, false}, {999995000, -1, true}, {144001000, -1, false}, {137008000, -1, false},
        {136991000, -1, true},  {118008333, -1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codec.ValidateFrequency(c.hz, c.band), c.valid) << c.hz << " band " << c.band;
}

TEST_F(FrequencyCheck, AirbandAcceptsTheEightPointThreeThreeRaster) {
    // One Hz above each kHz step keeps the 5 and 6.25 kHz multiples out of the way.
    std::vector<int> accepted;
    for (int r = 0; r < 100; ++r)
        if (codec.ValidateFrequency(118000001 + r * 1000, -1))
            accepted.push_back(r);
    // These are multiples of 8.333 kHz cut to whole kHz, such as 2 * 8.333 = 16.666 giving 16. The
    // raster leaves out 25, 50 and 75; those pass only as exact multiples of 5 kHz, which the
    // extra Hz prevents here.
    EXPECT_EQ(accepted, (std::vector<int>{0, 8, 16, 33, 41, 58, 66, 83, 91}));
    // Only the airband has the raster.
    EXPECT_FALSE(codec.ValidateFrequency(144008001, -1));
}

// Keeps FrequenciesOfBand and ValidateFrequency in agreement: a change to the limits or steps in
// one of them has to be made in the other. Only band 0 lists the 8333 step.
TEST_F(FrequencyCheck, WhatABandIsSaidToTakeIsWhatTheCheckTakes) {
    const struct {
        int band;
        DWORD low, high;
        std::vector<DWORD> steps;
    } cases[] = {
        {0, 108000000, 136995000, {5000, 6250, 8333}}, {1, 137000000, 173995000, {5000, 6250}},
        {2, 174000000, 399995000, {5000, 6250}},       {3, 400000000, 479995000, {5000, 6250}},
        {4, 480000000, 999995000, {5000, 6250}},       {-1, 108000000, 999995000, {5000, 6250}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        const BandFrequencies said = FrequenciesOfBand(c.band);
        EXPECT_EQ(said.low, c.low);
        EXPECT_EQ(said.high, c.high);
        EXPECT_EQ(said.steps, c.steps);
        // Both ends are taken, nothing a step beyond them, and every step from the lowest frequency on.
        EXPECT_TRUE(codec.ValidateFrequency(said.low, c.band));
        EXPECT_TRUE(codec.ValidateFrequency(said.high, c.band));
        // A step outside either end leaves the band. For band 0, 136995000 + 5000 is 137000000,
        // which already belongs to band 1.
        EXPECT_FALSE(codec.ValidateFrequency(said.low - 5000, c.band));
        for (DWORD step : {5000u, 6250u})
            EXPECT_FALSE(codec.ValidateFrequency(said.high + step, c.band)) << step;
        // This works from the low end because each one is a multiple of both 5000 and 6250, so
        // adding either step lands on a frequency that fits. In band 0, 108008333 passes by its 8
        // kHz in the raster.
        for (DWORD step : said.steps)
            EXPECT_TRUE(codec.ValidateFrequency(said.low + step, c.band)) << step;
    }
}

TEST_F(FrequencyCheck, CellularBlockingDependsOnVariant) {
    EXPECT_TRUE(codec.IsFrequencyBlocked(835000000));
    // 835 MHz lies in range and on a 5 kHz step, so blocking is the only thing that can refuse it.
    EXPECT_FALSE(codec.ValidateFrequency(835000000, -1));
    EXPECT_FALSE(codec.IsFrequencyBlocked(850000000));
    services.variant = 1;
    EXPECT_FALSE(codec.IsFrequencyBlocked(835000000));
    EXPECT_TRUE(codec.ValidateFrequency(835000000, -1));
    // Goes back to the variant that blocks, so that the next result depends on blockCellular
    // alone.
    services.variant = 0;
    services.blockCellular = false;
    EXPECT_FALSE(codec.IsFrequencyBlocked(835000000));

    // The outer limits hold even with cellular blocking switched off. The upper one lies a little
    // below 1000 MHz: 999999936 is blocked and 999999935 is not, though ValidateFrequency refuses
    // the latter for fitting no step.
    for (DWORD hz : {107999999u, 999999936u, 0u})
        EXPECT_TRUE(codec.IsFrequencyBlocked(hz)) << hz;
    for (DWORD hz : {108000000u, 999999935u})
        EXPECT_FALSE(codec.IsFrequencyBlocked(hz)) << hz;
}
